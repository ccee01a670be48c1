// Primitive solids of a CSG history (PRIMSOL, type 29): the psol record, the
// feature_info every primitive carries, the contour sub-records of sweeps,
// the solid primitives (kinds 1 to 13) and the machining and dressing
// features (kinds 16 to 31).
//
// Every constructor takes a mode first (16-bit): -1 and 0 the default record,
// 2600 the fields from the arguments in record order (an expression-valued
// parameter is a double followed by its text), anything else reports code 2
// and gives the default record. Records, arrays and texts passed in are
// copied; the caller keeps what it passed. A null text stays null.
#ifndef QX_GCO_REC_PSOL_H
#define QX_GCO_REC_PSOL_H

#include <cstdint>

struct fillet_edge;

enum { PSOL_FULL = 2600 };

struct feature_info {
    int32_t info_id;
    int32_t num_edges;
    int32_t *edge_ids;  // edges the feature acts on
    int32_t num_faces;
    int32_t *face_ids;    // parent faces; -1 where not found
    int32_t *face_flags;  // 1 read as a B-rep face, 0 not
    double location[3];
    double x_direction[3];
    double y_direction[3];
    int32_t num_ref_ids;
    int32_t *ref_ids;
    int32_t num_feat_faces;
    int32_t *feat_face_ids;  // faces the feature produced
};

// One loop of a profile.
struct cont_dom {
    int32_t num_curves;
    int32_t *curve_ids;
    double *curve_values;
    char **curve_value_exps;
};

// The loops of one profile region.
struct cont_sol {
    int32_t num_doms;
    cont_dom **doms;
    int32_t sol_flag;
};

// A whole profile on its plane (origin, X axis, Y axis).
struct cont_def {
    int32_t num_sols;
    cont_sol **sols;
    double plane[9];
};

// Kinds 1, 3, 4, 5: sphere, cylinder, cone, torus.
struct prot {
    feature_info *info;
    double point1[3];
    double point2[3];
    double radius1;
    char *radius1_exp;
    double radius2;
    char *radius2_exp;
    double height;
    char *height_exp;
};

// Kind 2: block.
struct ppipd {
    feature_info *info;
    double origin[3];
    double x_axis[3];
    double y_axis[3];
    double z_axis[3];
    double lengths[3];
    char *length_exps[3];
    double extra;
    char *extra_exp;
};

// Kind 6: rotational sweep.
struct prswp {
    feature_info *info;
    cont_def *contour;
    double axis_point[3];
    double axis_dir[3];  // unit length
    double start_angle;
    char *start_angle_exp;
    double end_angle;
    char *end_angle_exp;
    double offset1;
    char *offset1_exp;
    double offset2;
    char *offset2_exp;
};

// Kind 7: pipe along centre-line curves.
struct ppipe {
    feature_info *info;
    int32_t num_curves;
    int32_t *curve_ids;
    double outer_radius;
    char *outer_radius_exp;
    double inner_radius;
    char *inner_radius_exp;
    double extra;
};

// Kind 8: linear sweep.
struct plswp {
    feature_info *info;
    cont_def *contour;
    double direction[3];  // unit length
    int32_t sweep_mode;
    double start_limit;
    char *start_limit_exp;
    double end_limit;
    char *end_limit_exp;
    double start_plane[9];
    double end_plane[9];
    double offset1;
    char *offset1_exp;
    double offset2;
    char *offset2_exp;
    double taper_angle;
    char *taper_angle_exp;
    int32_t end_flag;
};

// Kind 9: pyramid.
struct prmd {
    feature_info *info;
    int32_t num_curves;
    int32_t *curve_ids;
    double base_plane[9];
    double top_point[3];
};

// Kind 11: close solid.
struct pclos {
    feature_info *info;
    int32_t surface_id;
};

// Kind 12: offset solid.
struct pofst {
    feature_info *info;
    int32_t surface_id;
    double offset1;
    char *offset1_exp;
    double offset2;
    char *offset2_exp;
};

// Kind 13: project solid.
struct pproj {
    feature_info *info;
    int32_t surface_id;
    double direction[3];
    double plane[9];
};

// Kind 16: hole.
struct phole {
    feature_info *info;
    int32_t subtype;
    double diameter;
    char *diameter_exp;
    double depth;
    char *depth_exp;
    double tip_angle;
    char *tip_angle_exp;
    int32_t through_flag;
    double csink_diameter;
    char *csink_diameter_exp;
    double cbore_diameter;
    char *cbore_diameter_exp;
    double cbore_depth;
    char *cbore_depth_exp;
    double csink_angle;
    char *csink_angle_exp;
};

// Kind 17: slot.
struct pslot {
    feature_info *info;
    int32_t subtype;
    double width;
    char *width_exp;
    double depth;
    char *depth_exp;
    double distance;
    char *distance_exp;
    int32_t through_flag;
    double bottom_width;
    char *bottom_width_exp;
    double bottom_depth;
    char *bottom_depth_exp;
    double corner_radius;
    char *corner_radius_exp;
    double angle;
    char *angle_exp;
};

// Kind 18: groove.
struct pgrve {
    feature_info *info;
    int32_t subtype;
    double diameter;
    char *diameter_exp;
    double width;
    char *width_exp;
    double corner_radius;
    char *corner_radius_exp;
};

// Kind 25: chamfer (the groove's layout).
struct pchmf {
    feature_info *info;
    int32_t subtype;
    double offset1;
    char *offset1_exp;
    double offset2;
    char *offset2_exp;
    double theta;
    char *theta_exp;
};

// Kind 19: pocket.
struct ppock {
    feature_info *info;
    int32_t subtype;
    double diameter;
    char *diameter_exp;
    double length;
    char *length_exp;
    double width;
    char *width_exp;
    double depth;
    char *depth_exp;
    double floor_radius;
    char *floor_radius_exp;
    double corner_radius;
    char *corner_radius_exp;
    double taper_angle;
    char *taper_angle_exp;
};

// Kind 20: boss.
struct pboss {
    feature_info *info;
    double diameter;
    char *diameter_exp;
    double height;
    char *height_exp;
    double taper_angle;
    char *taper_angle_exp;
};

// Kind 21: pad.
struct ppad {
    feature_info *info;
    int32_t subtype;
    double length;
    char *length_exp;
    double width;
    char *width_exp;
    double height;
    char *height_exp;
    double corner_radius;
    char *corner_radius_exp;
    double taper_angle;
    char *taper_angle_exp;
};

// Kind 22: user feature.
struct puser {
    feature_info *info;
    int32_t surface_id;
};

// Kind 23: fillet.
struct pfill {
    feature_info *info;
    double radius;
    char *radius_exp;
};

// Kind 24: draft.
struct pdrft {
    feature_info *info;
    double angle;
    char *angle_exp;
};

// Kind 31, and a shell's per-face thicknesses: info->num_faces entries each.
struct pthck {
    feature_info *info;
    double *thicknesses;
    char **thickness_exps;
};

// Kind 26: shell.
struct pshll {
    feature_info *info;
    double thickness;
    char *thickness_exp;
    double offset2;
    char *offset2_exp;
    int32_t num_face_thicks;
    pthck **face_thicks;
};

// Kind 27: sweep along guide curves.
struct pswgd {
    feature_info *info;
    cont_def *contour;
    double offset1;
    char *offset1_exp;
    double offset2;
    char *offset2_exp;
    double value3;
    char *value3_exp;
    int32_t num_guides;
    int32_t *guide_ids;
    int32_t guide_ref1;
    int32_t guide_ref2;
};

// Kind 28: instance pattern.
struct pinst {
    feature_info *info;
    int32_t inst_type;
    int32_t num_instances;
    char *num_instances_exp;
    int32_t num_x;
    char *num_x_exp;
    int32_t num_y;
    char *num_y_exp;
    double radius;
    char *radius_exp;
    double angle;
    char *angle_exp;
    double x_offset;
    char *x_offset_exp;
    double y_offset;
    char *y_offset_exp;
};

// Kind 29: transform.
struct ptransf {
    feature_info *info;
    int32_t transform_type;
    int32_t int_param;
    char *int_param_exp;
    double factor;
    char *factor_exp;
    double matrix[12];
};

// Kind 30: variable-radius fillet.
struct pvfll {
    feature_info *info;
    int32_t blend_flags[5];
    double tolerance;
    int32_t num_fillet_edges;
    fillet_edge **fillet_edges;
};

// The PRIMSOL record: the kind and its primitive (kinds 14 and 15 hold a gco
// id of a volume or a facetted solid instead of a record).
struct psol {
    int32_t ent_type;  // 29
    int32_t psol_type;
    union {
        void *prim;
        int32_t prim_id;
    };
};

// Mode 2600 (kind); the caller sets prim.
psol *create_psol(int mode, ...);
psol *copy_psol(psol **address);
void free_psol(psol **address);
// Words of a kind: the entity listing's ("Sphere", ...; null outside 1..15)
// and the CSG history's ("sphere", ...; null where there is none).
const char *psol_listing_word(int kind);
const char *psol_history_word(int kind);

feature_info *create_feature_info(int mode, ...);
feature_info *copy_feature_info(const feature_info *source);
void free_feature_info(feature_info **address);

cont_dom *create_cont_dom(int mode, ...);
cont_sol *create_cont_sol(int mode, ...);
cont_def *create_cont_def(int mode, ...);
cont_def *copy_cont_def(cont_def **address);
void free_cont_dom(cont_dom **address);
void free_cont_sol(cont_sol **address);
void free_cont_def(cont_def **address);
// One region with one loop per entry of counts, taking the next ids of
// curve_ids for each; every curve value 0.0 with the text "0.0".
cont_def *build_cont_def(int num_loops, const int32_t *counts, const int32_t *curve_ids, int32_t sol_flag,
                         const double plane[9]);

// Releases a sphere, cylinder, cone or torus record.
void free_psol_body_common(prot **address);

#define QX_PSOL_FAMILY(T)         \
    T *create_##T(int mode, ...); \
    T *copy_##T(T **address);     \
    void free_##T(T **address);
QX_PSOL_FAMILY(prot)
QX_PSOL_FAMILY(ppipd)
QX_PSOL_FAMILY(prswp)
QX_PSOL_FAMILY(ppipe)
QX_PSOL_FAMILY(plswp)
QX_PSOL_FAMILY(prmd)
QX_PSOL_FAMILY(pclos)
QX_PSOL_FAMILY(pofst)
QX_PSOL_FAMILY(pproj)
QX_PSOL_FAMILY(phole)
QX_PSOL_FAMILY(pslot)
QX_PSOL_FAMILY(pgrve)
QX_PSOL_FAMILY(pchmf)
QX_PSOL_FAMILY(ppock)
QX_PSOL_FAMILY(pboss)
QX_PSOL_FAMILY(ppad)
QX_PSOL_FAMILY(puser)
QX_PSOL_FAMILY(pfill)
QX_PSOL_FAMILY(pdrft)
QX_PSOL_FAMILY(pthck)
QX_PSOL_FAMILY(pshll)
QX_PSOL_FAMILY(pswgd)
QX_PSOL_FAMILY(pinst)
QX_PSOL_FAMILY(ptransf)
QX_PSOL_FAMILY(pvfll)
#undef QX_PSOL_FAMILY

// The pyramid's copy keeps its historical name.
prmd *copy_pprmd(prmd **address);

#endif
