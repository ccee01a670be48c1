// Builders of the CATIA V4 elements that become more than one decoded
// record: NURBS curves and surfaces, composite curves and contours (their
// member curves), and the structure and GPR sweep profiles (their edge
// curves and a prism or vase primitive). Each appends its entries to the
// store through reserve_cat_entry, which grows the store, so that no
// builder writes past it.
#ifndef QX_CATIA4_READ_CURVE_RECORDS_H
#define QX_CATIA4_READ_CURVE_RECORDS_H

struct cat_id_map;
struct gco_block;

// Statuses of the NURBS data readers (besides the access layer's).
enum {
    CAT_NURBS_BAD_SIZE = 4501,      // a count or degree out of range
    CAT_NURBS_SHORT = 4502,         // the data run past the sub-record
    CAT_NURBS_MULTIPLICITY = 4503,  // multiplicities below 1 or not adding up to n + p + 1
    CAT_NURBS_BAD_NUMBER = 4504,    // a value that is not a number
    CAT_NURBS_NO_RANGE = 4505,      // no parameter range (sub-record 3)
    CAT_NURBS_INVALID = 4508,       // a surface whose two degrees are 0
};

// Knot forms of the data readers: the separate knots each repeated by its
// multiplicity (n + p + 1 values), or the separate knots alone.
enum { CAT_KNOTS_SEPARATE = 0, CAT_KNOTS_EXPANDED = 1 };

// One direction of a NURBS element. The caller gives mults (s values) and
// knots (n + p + 1 values expanded, s separate) sized from the size reader.
struct cat_nurbs_direction {
    int n;        // control points
    int p;        // degree
    int s;        // separate knots
    int uniform;  // always 0
    int *mults;
    double *knots;
    double initial;  // parameter range
    double final_;
};

// The size words of sub-record 2. The sub-record must hold everything they
// announce, so that buffers sized from them are bounded by the file.
void get_cat_nurbs_curve_size(int model, int jent, int *word0, int *n, int *rational, int *p, int *s, int *uniform,
                              int *ier);
void get_cat_nurbs_surf_size(int model, int jent, int *rational, int *word0, int *nu, int *pu, int *su, int *uniform_u,
                             int *word1, int *nv, int *pv, int *sv, int *uniform_v, int *ier);
// The whole data into the caller's buffers: poles (x, y, z each) and
// weights (n, nU x nV), the directions. Every size and multiplicity is
// checked before a buffer is written; *ier 0 or a status above.
void get_cat_nurbs_curve_data(int model, int jent, int knot_form, double *poles, double *weights, int *rational,
                              cat_nurbs_direction *d, int *ier);
void get_cat_nurbs_surf_data(int model, int jent, int knot_form_u, int knot_form_v, double *poles, double *weights,
                             int *rational, cat_nurbs_direction *u, cat_nurbs_direction *v, int *ier);

// The knot vector in the store's form (n + p - 1 values, the outer knot at
// each end left out) from the full vector src (n + p + 1 values, clamped
// within 1e-5 at both ends), or uniform over [a, b] when src is null. 0, or
// -1 for an unclamped vector, n <= p, or b <= a without src.
int util_nurbs_knots(int p, int n, double a, double b, const double *src, double *dst);

// The builders: colour is the element's CATIA colour index; ids the
// CATIA-id map. 0, or -1 (reported) with the entries made before kept.
int dr_cat_nurbs_curve(int model, int jent, int ptype, int lay, int colour, int sho, cat_id_map *ids, gco_block *store);
int dr_cat_nurbs_surface(int model, int jent, int ptype, int lay, int colour, int sho, cat_id_map *ids,
                         gco_block *store);
// The members of a composite curve (24) or contour (212), usage as given,
// each named after the composite ("ID", "ID#1", ...).
int dr_cat_ccv(int model, int jent, int lay, int colour, int usage, gco_block *store);
// Structure (18) and GPR (165) profiles from their description: *ier 0, or
// non-zero (reported) when the element yields no solid.
void dr_cat_str(double *data, int lmat, int jent, int lay, int colour, gco_block *store, int *ier);
void dr_cat_gpr(double *data, int lmat, int jent, int lay, int colour, gco_block *store, int *ier);

// Pipe elements from their description: per segment a centre curve and a
// Pipe primitive (dr_cat_pipe), or per connected run of each pipe group's
// centre curves (dr_cat_pipe_group); a detail and ditto where pipes are
// grouped. colour is the pipe's colour index. *ier 0, -1 when a segment
// failed or the description is too short, or a failing decoder's code.
void dr_cat_pipe(double *data, int lmat, int jent, int lay, int colour, gco_block *store, int *ier);
void dr_cat_pipe_group(double *data, int lmat, int jent, int lay, int colour, gco_block *store, int *ier);

#endif
