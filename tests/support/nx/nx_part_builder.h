// Test support: builds a stand-in NX part from a table of objects through
// the stand-in's own calls, as the NX writer would, so that the reader's
// tests start from parts nobody wrote by hand.
#ifndef QX_TESTS_SUPPORT_NX_PART_BUILDER_H
#define QX_TESTS_SUPPORT_NX_PART_BUILDER_H

#include <string>
#include <vector>

#include "platform/nx_ugopen/uf_defs.h"

// Rows of the table that are no objects of their own.
enum {
    NXB_EXPRESSION = -1,      // `name` holds the equation "name=value"
    NXB_VIEW_LAYERS = -2,     // `name` names a view; `layers` its own visible layers
    NXB_PART_ATTRIBUTE = -3,  // `attrs` go on the part
    NXB_FEATURE = -4,         // a solid feature (nx_part_features.cpp): `feature` its kind
    NXB_EXPLOSION = -5        // an explosion's component (nx_part_explosions.cpp)
};

// An explosion row: `name` the explosion (made by its first row), `text`
// the model view that shows it (empty: none), members[0] the row of a
// component instance of the part, moved to `values` (origin xyz, part
// units) and `matrix` (its rows; empty the identity). The row's tag is the
// explosion. 0 or the failing status.
int nxb_add_explosion(const struct nxb_object &row, const std::vector<tag_t> &made, tag_t *tag);

// One user attribute; type 1 integer, 2 real, 3 time, 4 null, 5 string,
// 7 reference. An attribute with index >= 0 is one element of an array.
struct nxb_attribute {
    std::string title;
    int type = 5;
    int integer = 0;
    double real = 0.0;
    int time[2] = {0, 0};
    std::string text;
    int index = -1;
};

// One row. By type:
//   2 point       values x y z
//   3 line        values start xyz, end xyz
//   5 arc         values start angle, end angle, centre xyz, radius; matrix
//   6 conic       subtype 2/3/4; values rotation, start, end, centre xyz, k1, k2; matrix
//   9 spline      order, knots (poles + order), poles (x w, y w, z w, w)
//   45 csys       values origin xyz; matrix
//   70 body       text a kernel transmit file: its bodies are imported
//                 into the part, the row's tag is the first (name, layer,
//                 colour and attributes go on it)
//   196 datum axis values point1 xyz, point2 xyz (a fixed datum axis and its feature)
//   12 category   name, text (its description), layers
//   68 instance   a component: text its part file (in the part's folder),
//                 refset, name the instance name, values origin xyz,
//                 matrix its rows, layer_option (-1 original layers, 0 the
//                 work layer, 1-256 that layer); layer, colour and blank
//                 are the instance's display
//   64 ref set    name, values origin xyz, matrix, members (row numbers of
//                 objects made before it, counted from 0)
//   165 tabular note values its upper left corner xyz (WCS), text height,
//                 aspect ratio (0: 1); order its header rows; poles the
//                 row heights (header rows first), knots the column widths;
//                 texts the cell texts row by row (part units)
// `matrix` holds nine values row by row; empty means the identity.
// layer 0, colour 0, font -1 and width -1 keep the part's defaults.
struct nxb_object {
    int type = 0;
    int subtype = 0;
    std::vector<double> values;
    std::vector<double> matrix;
    int order = 0;
    std::vector<double> knots;
    std::vector<double> poles;
    int layer = 0;
    int colour = 0;
    int blank = 0;
    int font = -1;
    int width = -1;
    std::string name;
    std::string text;
    std::vector<int> layers;
    std::vector<nxb_attribute> attrs;
    std::string refset;
    int layer_option = -1;
    std::vector<int> members;
    // Feature rows: the kind ("BLOCK", "CYLINDER", "CONE", "SPHERE",
    // "EXTRUDED", "REVOLVED", "UNITE", "SUBTRACT", "INTERSECT", "TRIM") and
    // its parameter texts; `subtype` the sign (0 none, 1 unite, 2
    // subtract, 3 intersect) or a trim's direction flag. By kind:
    //   BLOCK      values corner xyz; texts the three lengths
    //   CYLINDER   values origin xyz, direction xyz; texts diameter, height
    //   CONE       values origin xyz, direction xyz; texts base and top
    //              diameter, height
    //   SPHERE     values centre xyz; texts diameter
    //   EXTRUDED   members the profile's curve rows; values direction xyz;
    //              texts start and end limit
    //   REVOLVED   members the profile's curve rows; values axis point xyz,
    //              direction xyz; texts start and end angle
    //   UNITE ...  members the target's and the tool's feature rows
    //   TRIM       members the target's feature row; values three points
    //              of the plane (its normal (p2 - p1) x (p3 - p1))
    //   SCALE      members the body's feature row; values the centre xyz;
    //              texts the factor; `subtype` 0 about the WCS moved to the
    //              centre for the call, 1 about a point object made there
    //   MIRROR     members the body's feature row; values a point of the
    //              mirror plane xyz and its normal xyz (a fixed datum plane)
    std::string feature;
    std::vector<std::string> texts;
};

// Makes a feature row in the work part; `made` the tags of the rows before
// it. The row's tag is the feature. 0 or the failing status.
int nxb_add_feature(const nxb_object &row, const std::vector<tag_t> &made, tag_t *tag);
// A feature row: its kind, values, expression texts, the rows it takes
// (members) and a subtype.
nxb_object nxb_feature_row(const char *kind, std::vector<double> values, std::vector<std::string> texts,
                           std::vector<int> members = {}, int subtype = 0);

// Rows of features on a solid's own edges or faces (nx_part_local_features.cpp):
//   BLEND      members the body's feature row; values points on the edges;
//              texts the radius
//   CHAMFER    the same, `subtype` the chamfer's; texts offset 1, offset 2,
//              angle
//   TAPER      values origin xyz, direction xyz, then points on the faces;
//              texts the angle
//   HOLLOW     values points on the faces left open; texts the thickness
//   OFFSET     values points on the faces; texts the offset
bool nxb_is_local_feature(const nxb_object &row);
int nxb_add_local_feature(const nxb_object &row, const std::vector<tag_t> &made, tag_t *tag);
// Appends their rows of the example part: blended, chamfered and hollowed
// cubes.
void nxb_add_local_example_rows(std::vector<nxb_object> &rows);

// Form feature rows (nx_part_form_features.cpp): holes, bosses, pads,
// pockets, slots, grooves and circular instance sets.
//   SIMPLE HOLE, CBORE_HOLE, CSUNK_HOLE, BOSS, RECT_PAD, RECT_POCKET,
//   CYL_POCKET, RECT_SLOT, BALL_END_SLOT, U_SLOT, T_SLOT, DOVE_TAIL_SLOT,
//   RECT_GROOVE, BALL_END_GROOVE, U_GROOVE
//              members the body's feature row; values location xyz,
//              direction xyz, length direction xyz, a point of the
//              placement face xyz; texts the parameters in the order of
//              the feature's create call
//   CIRCULAR_ISET members the feature rows to repeat; values the axis'
//              point xyz and direction xyz; texts number and angle
bool nxb_is_form_feature(const nxb_object &row);
int nxb_add_form_feature(const nxb_object &row, const std::vector<tag_t> &made, tag_t *tag);
// Appends their rows of the example part: a cube with a hole, one with a
// pocket, one with a boss, one with a circular set of six holes, one with
// a U slot and one with a tapered pad.
void nxb_add_form_example_rows(std::vector<nxb_object> &rows);

// The rows of the example part with solid features (make_example_part
// --features): a block and cylinder united, a block with a through hole,
// an extruded square and a revolved rectangle, in millimetres.
std::vector<nxb_object> nxb_feature_example_rows();
// Appends the example part's cubes of operations on whole bodies and their
// faces, after every other row (so that the others keep their feature
// names): drafted, offset, scaled and mirrored.
void nxb_add_operation_example_rows(std::vector<nxb_object> &rows);
// The point a SCALE feature names as its centre (UF_MODL_ask_scale), the
// scale's type into *type when given; NULL_TAG when the enquiry refuses.
tag_t nxb_scale_point(tag_t scale, int *type = nullptr);

// Swept feature rows (nx_part_sweeps.cpp); `order` counts the profile's
// members, the members after them are the others:
//   EXTRUDED_UP_TO   members the profile's curve rows, then a feature row
//                    whose body's face at the point cuts; values direction
//                    xyz, a point of that face xyz; texts start and end limit
//   EXTRUDED_BETWEEN members the profile's curve rows, then two plane or
//                    datum plane rows; values direction xyz; texts limits
//   SWEEP            members the profile's curve rows, then the guide's;
//                    texts the two offsets
//   TUBE             members the path's curve rows; texts outer and inner
//                    diameter
//   THICKEN          members a feature row whose body's face at the point
//                    is made a sheet; values the point; texts the two
//                    thicknesses
//   PLANE, DATUM_PLANE values a point xyz, the normal xyz; a datum
//                    plane's may go on with the four corners xyz of its
//                    displayed border
int nxb_add_swept_feature(const nxb_object &row, const std::vector<tag_t> &made, tag_t *tag);
// The face of a feature's body on which a point lies (NULL_TAG: none).
tag_t nxb_face_at(tag_t feature, const double point[3]);
// The example rows of them, for a part whose rows before them are `first`
// (their members count from 0 of the whole part): a square extruded up to
// a block's far face (1500) and between two planes (500), a circle swept
// along a quarter arc (5 pi^2), a tube (30 pi) and a thickened face (12),
// in millimetres.
std::vector<nxb_object> nxb_swept_example_rows(int first);

// Extrusions described by a section (nx_part_extrude.cpp):
//   EXTRUDE    members the section's curve rows, then, up to a face, a
//              feature row whose body's face at the point is the end
//              limit; values direction xyz, the first rule's curve count
//              (the rest make a second rule), start and end limit type,
//              offset type, taper type (uf_modl_mswp.h), the face's point
//              xyz; texts start and end limit, start and end offset, taper;
//              `subtype` the sign
bool nxb_is_extrude(const nxb_object &row);
int nxb_add_extrude(const nxb_object &row, const std::vector<tag_t> &made, tag_t *tag);
// The example rows of them (make_example_part --extrude), in millimetres:
// a 10 x 20 rectangle extruded 0 to 50 from two rules of 3 and 2 lines
// (10000), -20 to 20 (8000), up to a block's face 30 away (6000), 0 to 50
// between offsets 1 and 2 (3600) and 0 to 50 tapered by 5 degrees.
std::vector<nxb_object> nxb_extrude_example_rows();
// The volume of an a x b rectangle extruded h with a taper (degrees).
double nxb_extrude_taper_volume(double a, double b, double h, double degrees);

// The example part of body features (make_example_part --body-features,
// nx_part_body_features.cpp), in millimetres, saved at `path`: six sheets
// sewn into a 10 mm cube (SEW, 1000), a ball of radius 5 read from a
// transmit file (BREP), a frustum of radii 5 and 3 and height 10 through
// two circles (THRU_CURVE), a 10 x 10 x 2 flange on a block's top face
// (FLANGE, 200), a cylinder of radius 2 and length 10 (SKIN, 40 pi) and
// the cube's top face split by a line (SUBDIVIDE_FACE, the cube's body)
// and a 10 x 20 x 10 block patched across its middle (PATCH, 1000), a
// 10 mm cube trimmed by a datum plane at 6 mm keeping the side below
// (TRIM_SHT, 600) and a 10 mm square sheet trimmed by a datum plane at 4 mm
// keeping the side in front (TRIM_SHT, a sheet of 60 mm^2: volume 0).
// `features` their nine features in that order; the volumes of their
// bodies from nxb_body_features_volumes. 0 or the failing status.
int nxb_build_body_features_example(const std::string &path, std::vector<tag_t> *features);
std::vector<double> nxb_body_features_volumes();
// The example part of a trimmed B-surface (make_example_part
// --trimmed-sheet), in millimetres, saved at `path`: the bilinear B-surface
// of the plane z = 0 over 0 .. 10 in x and y, named PLATE, trimmed
// (uf5409, tolerance 0.001 mm) to the square 1 .. 9 with a round hole of
// radius 1 about (5, 5): a sheet of 64 - pi mm^2; and the rational
// B-surface SHELL, the quarter of the cylinder of radius 5 about z from the
// x to the y axis, z 0 .. 10, trimmed to z 1 .. 9 (20 pi mm^2). The loop
// curves are deleted after the trims. 0 or the failing status.
int nxb_build_trimmed_sheet_example(const std::string &path);
// A 10 mm square sheet body made by no feature in the work part: the
// segment from `a` along the unit `u` 10 mm swept along the unit `v` 10 mm
// (millimetres).
int nxb_square_sheet(const double a[3], const double u[3], const double v[3], tag_t *sheet);

// Makes a new part (units 1 mm, 2 inch) holding the rows in order and, when
// `save` is set, saves it. `tags` receives one tag per row (0 for rows that
// are no objects). 0, or the status of the first call that failed.
int nxb_build_part(const std::string &path, int units, const std::vector<nxb_object> &rows, std::vector<tag_t> *tags,
                   bool save = true);

// Makes one row's object in the work part; 0 or the failing status.
int nxb_add_object(const nxb_object &row, tag_t *tag);

// Puts the attributes on an object or on a part (its tag).
int nxb_add_attributes(tag_t tag, const std::vector<nxb_attribute> &attrs);

#endif
