// Readers of the contour primitives prism (one outer contour and holes
// swept along a vector between two limit planes) and pyramid (a contour
// joined to an apex) of a CATIA V4 CSG history. Each reads its profile's
// curves into the store, chains, places and orients them, and appends one
// PRIMSOL entry (kind 8 or 9) on the solid's layer, he_id the solid.
#ifndef QX_CATIA4_READ_CSG_PRISM_PYRAMID_H
#define QX_CATIA4_READ_CSG_PRISM_PYRAMID_H

#include <cstdint>
#include <vector>

#include "catia4_read/csg/basic_primitives.h"
#include "catia4_read/file/element_id_map.h"

struct gco_block;

enum { PSOL_PRISM = 8, PSOL_PYRAMID = 9 };
enum { CSG_PRIM_BAD_COUNTS = 1995 };  // counts beyond the sub-record or the element

// What every contour primitive (prism, pyramid, vase, pipe) reads first:
// the kind-14 sub-record with the element whose record holds it (0 or a
// walk code), curve k the element INDEX pointer k + 1 of that element names
// (0 or CSG_PRIM_BAD_COUNTS when total is below 1 or beyond the pointers,
// or a pointer names nothing), and the profile's placement (nine host
// doubles by coordinate), closed flag and number of contours (0 or the
// profile reader's status).
struct contour_sub14 : csg_sub14_values {
    int owner = -1;  // INDEX offset of that element
};
int open_contour_sub14(int primitive, contour_sub14 *v);
int contour_curve_ids(const contour_sub14 &v, int total, std::vector<int32_t> *ids);
int contour_profile_of(int model, int solid, int primitive, int *count, double placement[9], int *closed, int *ncont);
// The curves of a profile of one contour read into the store: the elements
// found (contour_curve_ids) read with read_profile_curves_catia, *count
// updated, a closed contour of one curve split into halves when split_lone
// is set. The GCO ids (malloc'd, the caller frees them), or null with
// *status non-zero.
int32_t *read_one_contour_catia(int model, const std::vector<int32_t> &found, bool split_lone, int *count,
                                cat_id_map *ids_map, gco_block *store, int *status);

// The values of a prism's kind-14 sub-record, as host doubles.
struct prism_data {
    std::vector<int> counts;   // curves per contour
    std::vector<int32_t> ids;  // element ids, contour after contour
    double sweep[3] = {0, 0, 0};
    double limit1[9] = {0};  // placements (by coordinate) of the limit planes
    double limit2[9] = {0};
};
// 0, a walk code, CSG_PRIM_CUT_SHORT or CSG_PRIM_BAD_COUNTS.
int read_prism_data_catia(int primitive, prism_data *out);

// The lengths along the unit sweep direction w from the contour plane
// (origin, axes, normal) to the limit planes lp1 and lp2 (same form; their
// normals turned towards the contour's, their axes made the contour's when
// both are parallel to it, swapped with the lengths into increasing
// order). w is turned to the contour normal's side. 0, or -1 with "Sweep
// vector in plane of contour".
int check_prism_limits(const double contour[12], double lp1[12], double lp2[12], double w[3], double *l1, double *l2,
                       int *parallel);

void read_prism_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                      cat_id_map *ids, gco_block *store, int *status);
void read_pyramid_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                        cat_id_map *ids, gco_block *store, int *status);

#endif
