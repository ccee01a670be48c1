// Plane elements: a local frame of origin and two unit axes, in the named
// form ("*PLN", the plane options, chain row 1) or the unnamed face-support
// form (subtype 24, chain row 0).
#ifndef QX_CATIA4_WRITE_ELEMENTS_PLANE_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_PLANE_ELEMENTS_H

#include "catia4_write/file/write_state.h"

// element[0] on entry: 0 the named form, else the face-support form; on
// return the plane's element id, element[1] the exact-solid copy's.
void cat_create_plane(cat_write_state *ws, int *model, const double origin[3], const double u[3], const double v[3],
                      int element[2], int *ier);
// The nine plane doubles (origin, u, v by coordinate) and, in the named
// form, the identifier (its counter advanced). 0.
int make_plane_ident(cat_write_state *ws, int face_support, const double origin[3], const double u[3],
                     const double v[3], int *ident_length, char *ident, int *count, double doubles[9]);
void swap_cat_double_array(double *doubles, int n);
int ibm_cat_double_array(double *doubles, int n);
int build_plane_data_rec(cat_write_state *ws, int ident_length, const char *ident, int count, const double *doubles,
                         unsigned char **record, int *size, int face_support);
int build_plane_index_entry(cat_write_state *ws, unsigned char **entry, int data_size, int *element, int face_support);

#endif
