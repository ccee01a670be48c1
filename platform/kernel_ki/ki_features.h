// Bodies for modelling features: primitive solids, the intersection of
// solids, splits and patches, extrusions, revolutions, sweeps, tubes,
// thickened sheets and placed copies, with the history of the faces and
// edges of each result. The NX stand-in's `feat` module calls these
// (`UF_MODL_create_block1`, `_cone1`, `_sphere1`, `UF_MODL_create_extrusion`,
// `UF_MODL_create_revolution`, `UF_MODL_create_tube`,
// `UF_MODL_create_thicken_sheet`, `UF_MODL_intersect_bodies`,
// `UF_MODL_trim_body`, `UF_MODL_patch_body`, `UF_MODL_create_mirror_body`,
// `UF_MODL_create_uniform_scale`, `UF_MODL_ask_feat_faces`,
// `_feat_edges`); the layouts are fixed here for it. The solid cylinder is
// CRCYSO (ki_sweeps.h), the union UNIBYS and the subtraction SUBBYS
// (ki_body_ops.h), the clash enquiries CLENEN and CLPTFA (ki_clash.h).
//
// Every function returns 0 or a code (the failure text from
// kernel_failure_text), is journaled, and can be failed by a queued answer
// (kernel_test_fail_next with the function's name). Lengths in metres,
// angles in radians, directions need not be unit vectors (a zero one
// answers KI_bad_parameter). Every result has passed the modelling
// library's checker: a result it refuses is not kept and the call answers
// KI_invalid_bodies. A case the stand-in does not serve answers
// KI_not_implemented_in_standin. After any failure every body is as it was
// and nothing is made.
//
// Arrays of tags handed out are released with PK_MEMORY_free.
#ifndef QX_PLATFORM_KERNEL_KI_KI_FEATURES_H
#define QX_PLATFORM_KERNEL_KI_KI_FEATURES_H

#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_clash.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_sweeps.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Primitive solids (new bodies) ----

// A block: from `corner` along three directions by three lengths (each
// above 0). The directions must be independent; at right angles they give
// a rectangular block, otherwise a parallelepiped.
int KF_make_block(const double corner[3], const double x_direction[3], const double y_direction[3],
                  const double z_direction[3], const double lengths[3], int *body);
// A cone or frustum: from the base centre along `axis` for `height`
// (above 0), radius `base_radius` at the base and `top_radius` at the top
// (each 0 or above, not both 0; equal radii make a cylinder).
int KF_make_cone(const double base_centre[3], const double axis[3], double base_radius, double top_radius,
                 double height, int *body);
// A sphere about a centre.
int KF_make_sphere(const double centre[3], double radius, int *body);
// A torus about the axis through `centre`: its tube of `minor_radius`
// round a circle of `major_radius` (above the minor radius).
int KF_make_torus(const double centre[3], const double axis[3], double major_radius, double minor_radius, int *body);

// ---- Booleans, splits and patches on a target ----

// Intersects a solid (`target`) with the solids of a tag list: the target
// keeps its tag for the first piece, further pieces become new bodies, the
// tools are deleted. Out: the result bodies, target first. A tool that
// meets the target nowhere answers KI_tool_outside_target (the NX
// stand-in's 670030); a common part of no volume KI_empty_body; pieces that
// touch KI_non_manifold.
int KF_intersect(int target, int tools, int *n_bodies, int **bodies);

// What cuts in a split: a plane (point and normal) or a sheet body.
typedef struct KF_cutter_s {
    int sheet;        // a sheet body's tag, or 0 for the plane
    double point[3];  // the plane (when sheet is 0)
    double normal[3];
} KF_cutter_t;
// Which side of the cutter is kept: the side its normal points to (a
// sheet's face normals), or the other side.
enum { KF_keep_front = 1, KF_keep_back = 0 };
// Splits a solid by a cutter and keeps one side: the body keeps its tag for
// the first kept piece, further kept pieces become new bodies; the cutter
// stays as it was. A cutter that meets nothing of the body answers
// KI_tool_outside_target (the body unchanged); nothing kept on the side
// asked KI_empty_body. `UF_MODL_trim_body` calls it.
int KF_split(int body, const KF_cutter_t *cutter, int keep, int *n_bodies, int **bodies);
// Splits a sheet by a plane (the cutter's sheet 0) and keeps one side: the
// faces the plane crosses are cut along it, the body keeps its tag. A plane
// that meets nothing of the sheet answers KI_tool_outside_target, a face
// lying in the plane KI_cant_do_intersect, a sheet cutter or a solid body
// KI_bad_parameter. `UF_MODL_trim_body` calls it for sheets.
int KF_split_sheet(int body, const KF_cutter_t *cutter, int keep, int *n_bodies, int **bodies);
// Patches a solid with a sheet whose boundary lies on the body's faces: the
// sheet becomes part of the body's boundary, with its face normals pointing
// out of the material (turned round when `reverse` is 1), adding or taking
// away the material between the sheet and the body. The body keeps its tag;
// the sheet stays. `UF_MODL_patch_body` calls it.
int KF_patch(int body, int sheet, int reverse);

// ---- Swept bodies (new bodies; the profile is not changed) ----

// A piece of a curve: the curve's tag (CRLICU, CRCICU, CRELCU, CRBSPC) and
// the points where the piece starts and ends on it, as SCRIBE takes them (a
// closed curve from a point back to it is the whole curve).
typedef struct KF_curve_piece_s {
    int curve;
    double start[3];
    double end[3];
} KF_curve_piece_t;
// A profile: pieces of curves that join end to end into closed loops
// (or one open chain), or else a body (a sheet: its faces; a wire: its
// edges) when `body` is not 0. Closed planar loops make faces, a loop
// inside another a hole in it; an open chain makes a sheet.
typedef struct KF_profile_s {
    int n_pieces;
    const KF_curve_piece_t *pieces;
    int body;
} KF_profile_t;

// Extrudes a profile along `direction` from the signed distance `start` to
// `end` (start below end), the sides leaning in by `taper` (radians, -pi/2
// to pi/2; positive narrows the section along the direction, measured from
// the profile's plane). Closed loops give solids, an open chain a sheet.
int KF_extrude(const KF_profile_t *profile, const double direction[3], double start, double end, double taper,
               int *n_bodies, int **bodies);
// Revolves a profile about the axis through `point` along `axis` from
// `start_angle` to `end_angle` (anticlockwise seen from the axis' tip; the
// span above 0 and at most a whole turn). An open chain whose two ends lie
// on the axis, turned a whole turn, encloses a solid, as in NX.
int KF_revolve(const KF_profile_t *profile, const double point[3], const double axis[3], double start_angle,
               double end_angle, int *n_bodies, int **bodies);
// Sweeps a profile along a guide (pieces of curves joined end to end); the
// profile is swept as it lies, keeping its angle to the guide's tangent.
int KF_sweep(const KF_profile_t *profile, int n_guide, const KF_curve_piece_t guide[], int *n_bodies, int **bodies);
// A tube along a guide: a ring of `outer_diameter` and `inner_diameter`
// (0 for a solid rod) swept along it at right angles.
int KF_make_tube(int n_guide, const KF_curve_piece_t guide[], double outer_diameter, double inner_diameter, int *body);
// Thickens a sheet into a solid between its offsets `first` and `second`
// along its face normals (signed, not equal). The sheet stays.
int KF_thicken(int sheet, double first, double second, int *body);

// ---- Placed copies (new bodies; the original stays) ----

// A copy moved by a rigid transform: the 3 x 4 matrix row by row (rotation
// and translation); a matrix that is not a rotation answers
// KI_non_orth_matrix.
int KF_copy_transformed(int body, const double matrix[12], int *copy);
// A copy mirrored in the plane through `point` with normal `normal`.
int KF_copy_mirrored(int body, const double point[3], const double normal[3], int *copy);
// A copy scaled by `factor` (above 0) about `centre`.
int KF_copy_scaled(int body, const double centre[3], double factor, int *copy);

// ---- Blends, chamfers, tapers, hollows and face offsets (the body keeps
// its tag) ----
//
// Each acts on one solid and changes it in place: the edges or faces given
// are tags of that body, each once (a tag of another body answers
// KI_topol_not_from_body, a tag given twice KI_duplicate_item). The NX
// stand-in's `UF_MODL_create_blend`, `_edge_blend`, `_chamfer`,
// `_face_taper`, `_hollow` and `_face_offset` call them. What the modelling
// library cannot make answers a code of its own (KI_blend_failed,
// KI_taper_failed, KI_offset_failed) with a text; the body is then as it
// was.

// Rounds edges with one radius (above 0). Edges running on tangent to a
// given edge are rounded with it. A blend that fails with a radius as large
// as one of the faces at the edges (the largest side of its box) answers
// KI_radius_too_large.
int KF_blend_edges(int body, int n_edges, const int edges[], double radius);

// A radius at a point along an edge: `parameter` from 0 at the edge's
// start vertex to 1 at its end vertex (a share of the edge's parameter
// range).
typedef struct KF_radius_point_s {
    double parameter;
    double radius;
} KF_radius_point_t;
// An edge to round with radii at points along it (parameters rising; the
// radius runs on unchanged before the first point and after the last; one
// point gives one radius).
typedef struct KF_blend_edge_s {
    int edge;
    int n_points;
    const KF_radius_point_t *points;
} KF_blend_edge_t;
// Rounds edges, each with its own radii along it. Radii at points along an
// edge that tangent edges not given run on from answer
// KI_not_implemented_in_standin.
int KF_blend_edges_varying(int body, int n_edges, const KF_blend_edge_t edges[]);
// Rounds one straight convex edge between planes with `radius` (metres)
// tangent to one of its faces (the floor) and through `cliff_edge`, the
// far side of the other face (the cliff): the cliff face must be the strip
// between the two edges, no higher than the radius, and the faces at the
// edge's ends planes square to it. The cliff face goes and the blend meets
// the face beyond the cliff edge there. Other cases answer
// KI_not_implemented_in_standin; a radius that cannot reach the cliff edge
// or that runs off the floor KI_radius_too_large.
int KF_blend_edge_to_cliff(int body, int edge, int cliff_edge, double radius);

// How a chamfer is measured from its edge: one distance on both faces, two
// distances (the first on the face named for the edge), or a distance on
// the named face and the angle between that face and the chamfer
// (radians, above 0 and below pi/2; the other face then holds the
// distance times its tangent).
enum { KF_chamfer_one_distance = 1, KF_chamfer_two_distances = 2, KF_chamfer_distance_angle = 3 };
typedef struct KF_chamfer_s {
    int kind;       // KF_chamfer_...
    double first;   // the distance (on the named face)
    double second;  // the second distance, or the angle
} KF_chamfer_t;
// Bevels edges. `faces` names per edge one of the two faces it bounds (may
// be null for one distance). A chamfer that fails with a distance as large
// as a face at the edges answers KI_distance_too_large.
int KF_chamfer_edges(int body, int n_edges, const int edges[], const int faces[], const KF_chamfer_t *chamfer);

// Tapers faces by `angle` (radians, between -pi/2 and pi/2, not 0) about
// the neutral plane through `point` square to the pull `direction`: each
// face turns about its line in the neutral plane, a positive angle leaning
// it in so that the body narrows along the direction.
int KF_taper_faces(int body, int n_faces, const int faces[], const double point[3], const double direction[3],
                   double angle);

// Hollows a solid into walls of `thickness` (above 0) with the faces given
// removed (at least one, not all): inside the body's faces, or outside
// them (the faces offset outward, their edges extended to meet).
enum { KF_hollow_inside = 0, KF_hollow_outside = 1 };
int KF_hollow(int body, int n_faces, const int faces[], double thickness, int side);

// Offsets faces by `distance` (not 0; positive out of the material), the
// faces round them extended or cut back to meet them. OFFABY offsets every
// face of a body.
int KF_offset_faces(int body, int n_faces, const int faces[], double distance);

// ---- History ----

// One entry of an operation's history: an entity of a result made from an
// entity of the input (generated: a face from a profile edge, a side from
// its curve, any face of a primitive from nothing, source 0), an entity of
// the input that goes on as an entity of the result, changed or not, under
// a new tag (modified; also an entity of a copy from the original's), or
// an entity of a target or tool that is gone (deleted, result 0; a
// profile, cutter, patching or thickened sheet and a copied body stay, and
// none of their entities is deleted). Sources are the tags the inputs had
// before the operation (they are dead afterwards when their body was
// changed).
enum { KF_generated = 1, KF_modified = 2, KF_deleted = 3 };
typedef struct KF_history_entry_s {
    int kind;
    int source;
    int result;
} KF_history_entry_t;

// The face (KI_class_face) or edge (KI_class_edge) history of the
// operation that last made or changed `body`: the functions above, UNIBYS,
// SUBBYS and CRCYSO. It covers every body that operation gave. A body that
// something else changed since (or made otherwise) has none: 0 entries.
// The entries are handed out (PK_MEMORY_free).
int KF_ask_history(int body, int entity_class, int *n_entries, KF_history_entry_t **entries);

#ifdef __cplusplus
}
#endif

#endif
