// Direction and plane-offset harmonisation of the solid fixer's surface
// redefinition: the planes and directions that define each face's surface
// (plane normals, an srev's meridian plane and axis, a tcyl's planes and
// direction) are collected, directions parallel within a tolerance are
// clustered and given one exact direction (an exact coordinate axis when
// a member lies on one), nearly perpendicular cluster directions are made
// exactly perpendicular, nearly coplanar planes get one offset, and the
// results are written back into the surface records.
#ifndef QX_BREP_PREP_DIRECTION_HARMONISATION_H
#define QX_BREP_PREP_DIRECTION_HARMONISATION_H

struct gco_data;
struct pcurve;
struct string;
struct conic;

// A plane normal . p + d = 0 with a point of it.
struct face_plane {
    double normal[3];
    double d;
    double point[3];
};

// The planes (up to three) and direction (0 or 1) of one face's surface.
struct face_directions {
    int nplanes;
    int ndirs;
    face_plane planes[3];
    double dirs[1][3];
};

// By the face's surface kind (tcyl, srev, plane; nothing for others);
// shape receives the generator shape: 0, 1 a planar pcurve, 2 a straight
// pcurve. 0, or -1 for a form not handled (the face then collects nothing).
int collect_face_directions(gco_data *entries, int face_gco_id, double t, face_directions *out, int *shape);
int collect_srev_directions(gco_data *entries, int surface, double t, face_directions *out, int *shape);
int collect_tcyl_directions(gco_data *entries, int surface, double t, face_directions *out, int *shape);
int collect_plane_direction(gco_data *entries, int surface, face_directions *out);

// Clusters, snaps and merges the planes and directions of all faces in
// place (t the harmonisation tolerance, zero_tol the value below which a
// component counts as 0). 0, or -1 when memory runs out (nothing changed).
int harmonise_directions(face_directions *all, int nfaces, double t, double zero_tol);

// Writes the face's harmonised values into its surface, by kind. 0 or -1.
int apply_face_directions(gco_data *entries, int surface, double t, const face_directions *dirs, int shape);
int apply_plane_direction(gco_data *entries, int surface, const face_directions *dirs);
int apply_srev_directions(gco_data *entries, int surface, double t, const face_directions *dirs, int shape);
int apply_tcyl_directions(gco_data *entries, int surface, double t, const face_directions *dirs, int shape);

// 2 when every pole lies on one line through the pcurve's origin (out: its
// unit direction), 1 when they lie in one plane (out: unit normal and
// offset d of the plane through the first pole, origin added), 0
// otherwise, -1 when the reference pole lies at the origin.
int classify_pcurve_shape(const pcurve *pc, double tol, double out[4]);

// Debug prints of a line or conic before (call 1 saves it) and after
// (call 2 writes both when a value moved by more than tol).
void print_line_change(const string *line, int call, double tol, const char *label);
void print_conic_change(const conic *c, int call, double tol, const char *label);

#endif
