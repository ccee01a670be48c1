// Model-level interface routines: the calls a CATIA V4 interface program
// makes around its elements (logon, create the model, standards and
// tolerances, close), in the interface's calling style: every argument by
// pointer, the model number first (not read), the error code ier last.
// Opening or extending an existing model is not supported: the model is
// always created new, in work files, and assembled at close.
#ifndef QX_CATIA4_WRITE_ELEMENTS_MODEL_ROUTINES_H
#define QX_CATIA4_WRITE_ELEMENTS_MODEL_ROUTINES_H

#include "catia4_write/file/write_state.h"

void cat_wr_noop0(void);
void cat_wr_noop(void *anything);
void cat_wr_noop2(void *first, void *second);
void init_cat_interface(void);
// The first 8 characters of the system name, blank-padded, become the logon
// name that the model standards element carries.
void cat_logon_wr(cat_write_state *ws, const char *kind, const char *field1, const char *system_name,
                  const char *field2, int *ier);
void cat_open_model_wr(cat_write_state *ws, int *model, const char *name, const char *title, const char *path,
                       int *ier);
void cat_extend_model_wr(cat_write_state *ws, int *model, const char *name, const char *title, int *data_size,
                         int *index_size, int *ier);
// Opens the work files for the units and the model dimension and writes the
// initial records; ier 0 or the first failure.
void cat_create_model_wr(cat_write_state *ws, int *model, double *model_dim, double *units, double *space1,
                         double *space2, int *ier);
// Work files T1 to T5 opened for update, then the initial records.
int init_cat_model(cat_write_state *ws);
void cat_get_tolerance_wr(cat_write_state *ws, int *model, double *curve_tol, double *point_tol,
                          double *intersection_tol, double *sag, double *distance, int *ier);
void set_cat_tolerances(cat_write_state *ws, int *model, double *curve_tol, double *point_tol, double *intersection_tol,
                        double *sag, double *distance, int *ier);
void set_cat_cur_workspace(cat_write_state *ws, int *model, int *workspace, int *ier);
void set_cat_graphics_standard(cat_write_state *ws, int *model, const int values[8], int *ier);
// Puts the 80-character title into the header (EBCDIC), closes the sections,
// writes the header records and assembles the model file; ier 0 or the
// first failure, after which nothing of the model is left behind.
void cat_close_model_wr(cat_write_state *ws, int *model, const char *name, const char *title, int *count, int *updated,
                        int *ier);
// C = B followed by A (4x3 transforms, rows 0-2 the rotation, row 3 the
// translation), the rotation rows of C normalised.
void compose_cat_transform(const cat_write_state *ws, const double a[4][3], const double b[4][3], double c[4][3]);

// The symbol-chain header element "CH-SYMBD".
int build_cat_symchain_rec(cat_write_state *ws, unsigned char **rec, int *size);
int build_cat_symchain_index(cat_write_state *ws, int data_size, unsigned char **entry);
// Builds and writes it: 0 or the first failure.
int write_cat_symchain(cat_write_state *ws);

#endif
