// The object interface of the NX stand-in for PMI: the part's PMI manager
// (its PMIs with their sequence numbers and display instances), the
// annotations a PMI shows in model views (origin, associative origin,
// annotation plane, associated objects, views, leaders, lettering, texts),
// the casts of the annotation classes, and the builders that make and
// change them. A builder copies its annotation when it is made and changes
// the part only on commit; destroy discards it. Failures are thrown as
// nx_open::exception (an armed failure under the call's NX Open name
// first, then a dead tag, a wrong class or a bad value).
#ifndef QX_PLATFORM_NX_PMI_NX_OPEN_PMI_H
#define QX_PLATFORM_NX_PMI_NX_OPEN_PMI_H

#include <string>
#include <vector>

#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_ugopen/uf_defs.h"

namespace nx_open {

// The annotation classes. The abstract ones (ANNOTATION, DIMENSION,
// SIMPLE_DRAFTING_AID and the BASE_ dimensions) are only cast to; every other one is made by a
// builder. An object answers the cast to its own class and to the classes
// it derives from (pmi_class_base), never to a sibling.
enum pmi_class {
    PMI_ANNOTATION,
    PMI_DIMENSION,
    PMI_SIMPLE_DRAFTING_AID,
    PMI_BASE_HORIZONTAL_DIMENSION,
    PMI_BASE_VERTICAL_DIMENSION,
    PMI_BASE_PARALLEL_DIMENSION,
    PMI_BASE_PERPENDICULAR_DIMENSION,
    PMI_BASE_ANGULAR_DIMENSION,
    PMI_BASE_ARC_LENGTH_DIMENSION,
    PMI_BASE_RADIUS_DIMENSION,
    PMI_BASE_DIAMETER_DIMENSION,
    PMI_BASE_HOLE_DIMENSION,
    PMI_BASE_CONCENTRIC_CIRCLE_DIMENSION,
    PMI_BASE_FOLDED_RADIUS_DIMENSION,
    // Dimensions (type 26).
    PMI_HORIZONTAL_DIMENSION,
    PMI_VERTICAL_DIMENSION,
    PMI_PARALLEL_DIMENSION,
    PMI_PERPENDICULAR_DIMENSION,
    PMI_LINEAR_DIMENSION,  // NX's PmiPerpendicularDimension
    PMI_MINOR_ANGULAR_DIMENSION,
    PMI_MAJOR_ANGULAR_DIMENSION,
    PMI_ARC_LENGTH_DIMENSION,
    PMI_RADIUS_DIMENSION,
    PMI_FOLDED_RADIUS_DIMENSION,
    PMI_DIAMETER_DIMENSION,
    PMI_HOLE_DIMENSION,
    PMI_CONCENTRIC_CIRCLE_DIMENSION,
    // Drafting-aid annotations (type 25 with NX's drafting-aid subtypes; a
    // region is a drafting region, type 151).
    PMI_NOTE,
    PMI_LABEL,
    PMI_DATUM,
    PMI_DATUM_TARGET,
    PMI_FCF,
    PMI_CUSTOM_SYMBOL,
    PMI_CENTER_MARK,
    PMI_CENTERLINE_3D,
    PMI_BOLT_CIRCLE_CENTERLINE,
    PMI_LINE_WELD,
    PMI_REGION,
    PMI_CUTTING_PLANE_SYMBOL,
    // Attribute notes: smart model instances (type 158) with a product
    // definition (uf_pd.h).
    PMI_SURFACE_FINISH,
    PMI_BALLOON_NOTE,
    PMI_LOCATOR_DESIGNATOR,
    PMI_ENTERPRISE_IDENTIFICATION,
    PMI_PART_IDENTIFICATION,
    PMI_MATERIAL_SPECIFICATION,
    PMI_PROCESS_SPECIFICATION,
    PMI_GENERAL_NOTE,
    PMI_SPECIFIC_NOTE,
    PMI_EXPORT_CONTROL,
    PMI_GOVERNMENT_SECURITY_INFORMATION,
    PMI_COMPANY_PROPRIETARY_INFORMATION,
    PMI_STRING,
    PMI_INTEGER,
    PMI_NUMBER,
    PMI_URL_NOTE,
    PMI_COORDINATE_NOTE,
    PMI_CLASS_COUNT
};

// NX's measurement methods of a dimension (DimensionMeasurementBuilder's
// MeasurementMethod). A linear dimension builder (PMI_LINEAR_DIMENSION)
// makes the dimension its method names: horizontal a
// PmiHorizontalDimension, vertical a PmiVerticalDimension, point to point
// a PmiParallelDimension, perpendicular a PmiPerpendicularDimension;
// inferred keeps the class of the dimension it edits and makes a
// PmiPerpendicularDimension (the stand-in infers nothing from the
// geometry). The stand-in has no cylindrical PMI dimension.
enum pmi_measurement_method {
    PMI_METHOD_INFERRED,
    PMI_METHOD_HORIZONTAL,
    PMI_METHOD_VERTICAL,
    PMI_METHOD_POINT_TO_POINT,
    PMI_METHOD_PERPENDICULAR,
    PMI_METHOD_CYLINDRICAL,
    PMI_METHOD_ANGULAR,
    PMI_METHOD_RADIAL,
    PMI_METHOD_DIAMETRAL,
    PMI_METHOD_HOLE_CALLOUT
};

// NX's class name ("PmiPerpendicularDimension"), the class it derives
// from (-1 for PMI_ANNOTATION), the NX type and subtype of its objects (0
// for the abstract classes) and, for attribute notes, the product
// attribute type code they carry (-1 otherwise).
const char *pmi_class_name(int cls);
int pmi_class_base(int cls);
void pmi_class_type(int cls, int *type, int *subtype);
int pmi_class_attribute_type(int cls);

// Whether the object is an annotation of the class: false for any other
// object (a dead tag throws NX_ERR_BAD_TAG).
bool pmi_is(tag_t object, int cls);
// The annotation's own class; NX_ERR_WRONG_TYPE for an object that is no
// PMI annotation.
int pmi_class_of(tag_t annotation);

// An associated object with the view and model point it was picked at.
struct pmi_associativity {
    tag_t object = 0;
    tag_t pick_view = 0;
    double pick_point[3] = {0, 0, 0};
};

// Where an annotation's origin is tied: 0 none (drag), 1 offset from
// another annotation, 2 at a point of an object, 8 aligned with another
// annotation at an alignment position (NX's; 1 beside its text box).
struct pmi_associative_origin {
    int type = 0;
    tag_t annotation = 0;        // types 1 and 8
    int alignment_position = 0;  // type 8
    tag_t object = 0;            // type 2
    tag_t view = 0;
    double offset[3] = {0, 0, 0};
};

// A leader: what it points at (object, view, model point), its stub,
// arrowhead (NX's ArrowheadType 0 to 21), terminator type (0 plain, 1 all
// around, 2 plain without stub, 3 flag, 4 datum) and jogs (model points).
struct pmi_leader {
    tag_t object = 0;
    tag_t view = 0;
    double point[3] = {0, 0, 0};
    double stub_size = 0;
    int stub_side = 0;  // 0 left, 1 right
    int arrowhead = 0;
    int terminator_type = 0;
    std::vector<double> jogs;  // three per jog
};

// The lettering style: general text size in part units, its colour
// (red, green, blue in [0, 1]), font index and aspect ratio.
struct pmi_lettering {
    double size = 3.5;
    double color[3] = {0, 0, 0};
    int font = 1;
    double aspect = 1.0;
};

// A product attribute value ("value_dats" item): a title with its
// strings, of kind 0 integer, 1 number, 2 string or 4 URL (the integer or
// number held beside the strings).
struct pmi_value {
    int kind = 2;
    std::string title;
    std::vector<std::string> strings;
    long long integer = 0;
    double number = 0;
};

// One parameter of a hole callout's settings: NX's parameter type (0
// diameter, 1 depth, ... 10 line break, 11 thread size), whether it is
// displayed, its prefix and suffix texts, its value text (an expression
// name, which the callout shows as the expression's value, or the text
// itself) and its style's upper tolerance.
struct pmi_hole_parameter {
    int type = 0;
    bool display = true;
    std::vector<std::string> prefix, suffix;
    std::string value;
    double upper_tolerance = 0;
};
// The parameters shown for one hole feature type (NX's FeatureType: 0
// general hole, 1 drill size hole, ...).
struct pmi_hole_callout {
    int feature_type = 0;
    std::vector<pmi_hole_parameter> parameters;
};

// What an annotation draws, as its component data gives them: line
// components (NX's line type, start and end model points), text
// components (text and model origin) and arrow components. The stand-in draws no PMI: they are
// what the builder that made the annotation set.
struct pmi_line_component {
    int type = 0;
    double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
};
struct pmi_text_component {
    std::string text;
    double origin[3] = {0, 0, 0};
};
// An arrow component: NX's arrowhead type (ArrowheadType 0 to 21), the
// model point its tip is at and the direction it points, in radians from
// the annotation plane's X axis towards its Y axis.
struct pmi_arrow_component {
    int type = 0;
    double origin[3] = {0, 0, 0};
    double angle = 0;
};

// One component of a coordinate note's text (X, Y, Z, I, J, K, label,
// level, in that order): whether it is shown, its prefix and suffix.
struct pmi_coordinate_component {
    bool toggle = false;
    std::string prefix, suffix;
};
enum { PMI_COORDINATE_COMPONENTS = 8 };

// Everything an annotation holds. The annotation plane is an Xform:
// origin, X axis and Y axis (unit, square to each other), in that order.
struct pmi_annotation_data {
    int cls = PMI_NOTE;
    double origin[3] = {0, 0, 0};
    pmi_associative_origin associative_origin;
    double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::vector<pmi_associativity> associativities;
    std::vector<tag_t> views;
    std::vector<pmi_leader> leaders;
    pmi_lettering lettering;
    std::vector<std::string> texts;
    // Notes: how many of `texts` each entry of the note's draft-aid text
    // information holds, in order (NX begins a new entry where the note's
    // lettering changes); empty: one entry of all of them.
    std::vector<int> text_entries;
    // Dimensions: the nominal value and its tolerances in part units and
    // the places shown; a hole callout's feature.
    double value = 0;
    double upper_tolerance = 0, lower_tolerance = 0;
    int tolerance_type = 0;
    int precision = 2;
    tag_t hole_feature = 0;
    // The dimension's measurement method (pmi_measurement_method) and its
    // hole callout settings.
    int measurement_method = 0;
    std::vector<pmi_hole_callout> hole_callout;
    // Attribute notes: their values; a coordinate note's tracking point,
    // decimal places (0 until a builder sets them) and text components (X,
    // Y and Z shown, without prefixes or suffixes, until set).
    std::vector<pmi_value> values;
    double point[3] = {0, 0, 0};
    int decimal_place = 0;
    pmi_coordinate_component coordinate[PMI_COORDINATE_COMPONENTS] = {{true, "", ""}, {true, "", ""}, {true, "", ""}};
    // Surface finish: finish code, E text, tolerance type and tolerances;
    // the builder's Standard (NX's values: 0 ANSI, 1 ISO, 2 JIS, 3 DIN,
    // 4 ISO 1302:2002, 5 DIN EN ISO 1302:2002), the symbol's Angle in
    // degrees, and the symbol display name its product definition gives.
    int finish = 0;
    std::string e_text;
    int standard = 1;
    double angle = 0;
    std::string symbol_name;
    std::vector<pmi_line_component> line_components;
    std::vector<pmi_text_component> text_components;
    std::vector<pmi_arrow_component> arrow_components;
    // Datums and datum targets: label; datum targets: index, whether the
    // target point is drawn as an X, and the symbol style's ID symbol size
    // (part units; 0 until a builder sets it).
    std::string label;
    int index = 0;
    bool draw_x = false;
    double id_symbol_size = 0;
    // Regions: the region builder's type (0 rectangular, 1 circular, 2
    // annular, 3 cylindrical, 4 arbitrary).
    int region_type = 0;
    // and the builder's Origin (a point object of the part, 0 none), its
    // boundary curves and its hatch curves (curves of the part).
    tag_t region_origin = 0;
    std::vector<tag_t> boundary_curves, hatch_curves;
    // 3D centre lines: the cylindrical or conical face whose axis they
    // show, the lengths (part units) they run on past the face's start and
    // end, and their settings' colour (red, green, blue in [0, 1]).
    tag_t face = 0;
    double extensions[2] = {0, 0};
    double centerline_color[3] = {0, 0, 0};
    // Line welds: their builder's origin point (OriginBuilder's
    // OriginPoint, a point object of the part, 0 none), whose coordinates
    // are where the origin is placed.
    tag_t weld_origin_point = 0;
    // Custom symbols: the sketch of the part whose lines, arcs and conics
    // draw the symbol (0 none), and the notes and solid bodies of the part
    // it holds beside them (its pieces), which a smash copies as well.
    tag_t sketch = 0;
    std::vector<tag_t> pieces;
};

// ---- the PMI manager of a part ----

// The part's PMIs in creation order; every PMI has a sequence number,
// rising in creation order from 1, and one display instance or more.
std::vector<tag_t> pmi_pmis(tag_t part);
int pmi_sequence_number(tag_t pmi);
std::vector<tag_t> pmi_display_instances(tag_t pmi);
// The PMI of a display instance.
tag_t pmi_of_annotation(tag_t annotation);
// The part's display instances, datums and feature control frames, in
// creation order.
std::vector<tag_t> pmi_all_display_instances(tag_t part);
std::vector<tag_t> pmi_datums(tag_t part);
std::vector<tag_t> pmi_fcfs(tag_t part);
std::vector<tag_t> pmi_custom_symbols(tag_t part);
// A lightweight section view of the part by its exact name (FindObject of
// the PMI lightweight sections); NX_ERR_NOT_FOUND.
tag_t pmi_find_lightweight_section(tag_t part, const std::string &name);

// ---- an annotation ----

pmi_annotation_data pmi_annotation(tag_t annotation);
void pmi_origin(tag_t annotation, double origin[3]);
pmi_associative_origin pmi_get_associative_origin(tag_t annotation);
// The annotation plane as an Xform: origin, X axis, Y axis.
void pmi_annotation_plane(tag_t annotation, double xform[9]);
std::vector<pmi_associativity> pmi_associativities(tag_t annotation);
// HasAssociativeOrigin: whether its origin is tied (type not 0).
bool pmi_has_associative_origin(tag_t annotation);
// The annotation's AssociatedObject's GetObjects: the live objects of its
// associativities, in their order, each once.
std::vector<tag_t> pmi_associated_objects(tag_t annotation);
// The model views that show the annotation, in the order given.
std::vector<tag_t> pmi_views(tag_t annotation);
std::vector<tag_t> pmi_annotation_display_instances(tag_t annotation);
std::vector<pmi_leader> pmi_leaders(tag_t annotation);
// The annotation manager's CreateComponentData of an annotation, and the
// component data's GetLineComponents and GetTextComponents.
struct pmi_component_data {
    std::vector<pmi_line_component> lines;
    std::vector<pmi_text_component> texts;
    std::vector<pmi_arrow_component> arrows;
};
pmi_component_data pmi_create_component_data(tag_t annotation);
pmi_lettering pmi_lettering_style(tag_t annotation);

// ---- builders ----

// A builder of the class over a new annotation (annotation 0: lettered
// with the part's drafting character size and aspect ratio) or a copy of
// an existing one of exactly that class (else NX_ERR_WRONG_TYPE); a linear
// dimension builder (PMI_LINEAR_DIMENSION) also takes a horizontal,
// vertical or parallel dimension, its data's class staying the builder's.
// Its data may be changed freely; commit checks it and makes the PMI or
// changes the annotation, and the builder stays open; after destroy every
// call on it throws NX_ERR_BAD_STATE.
struct pmi_builder {
    tag_t part = 0;
    tag_t annotation = 0;
    pmi_annotation_data data;
    bool destroyed = false;
};
pmi_builder create_pmi_builder(tag_t part, int cls, tag_t annotation);
// The plane of a planar face as the builder's annotation plane: origin the
// face's point, normal the face's, X axis the part's X made square to the
// normal (its Y when X lies within 0.1 rad of the normal). A face that is
// not planar: NX_ERR_WRONG_TYPE.
void pmi_builder_plane_from_face(pmi_builder &builder, tag_t face);
// A leader to a point of an object seen in a view, with the part's
// drafting stub size.
void pmi_builder_add_leader(pmi_builder &builder, tag_t object, tag_t view, const double point[3]);
// Checks the data (the class: the builder's or, for a linear dimension
// builder, the one its measurement method names, where a cylindrical
// method, or one naming another class than the edited dimension's, is
// NX_ERR_NOT_SUPPORTED and a method that is no linear one
// NX_ERR_BAD_ARGUMENT; a unit square plane, live views that are model
// views of the part, live associated and leader objects, leaders'
// arrowheads 0 to 21, terminators 0 to 4, stub sides 0 or 1, finite
// numbers: else NX_ERR_BAD_ARGUMENT or NX_ERR_BAD_TAG), then makes the PMI
// (a new annotation) or replaces the annotation's data.
// Inside an undo mark a change is taken back by undoing to it.
tag_t commit(pmi_builder &builder);
void destroy(pmi_builder &builder);

// ---- hole callouts ----

// A hole callout on a hole feature of the builder's part: the feature
// becomes the dimension's hole feature and an associated object, the
// measurement method 9, and the settings those of the hole's package
// type: a drill size hole (type 1, a "SIMPLE HOLE") shows its diameter and
// depth, whose values are the names of the hole's expressions, without
// prefixes or suffixes. Another hole feature (counterbored, countersunk):
// NX_ERR_NOT_SUPPORTED; a feature that is no hole: NX_ERR_WRONG_TYPE.
void pmi_builder_hole_callout(pmi_builder &builder, tag_t hole);
// The settings' GetListOfFeatures, GetListOfParameters of a feature type
// and the parameter at a place of that list (GetNthParameter...): a
// feature type or place the settings lack throws NX_ERR_BAD_ARGUMENT.
std::vector<int> pmi_hole_callout_features(const pmi_builder &builder);
std::vector<int> pmi_hole_callout_parameters(const pmi_builder &builder, int feature_type);
pmi_hole_parameter pmi_hole_callout_parameter(const pmi_builder &builder, int feature_type, int n);

// An expression as a hole package builder gives it.
struct pmi_expression {
    std::string type;  // "Number"; empty when the hole has none
    double value = 0;
    std::string equation;  // "name=formula"
};
// The hole package builder of a hole feature: its type (1 drill size
// hole for a simple hole), depth limit option (3 through, 0 a value) and
// depth expression; a simple hole has no thread (its threaded depths are
// empty, its thread size ""). Other holes and features as above.
struct hole_package_builder {
    tag_t feature = 0;
    int type = 0;
    int depth_limit_option = 0;
    pmi_expression drill_size_hole_depth, threaded_hole_depth, thread_depth;
    std::string thread_size;
    bool destroyed = false;
};
hole_package_builder create_hole_package_builder(tag_t feature);
void destroy(hole_package_builder &builder);

// Deletes an annotation with its PMI when it was the PMI's last.
void pmi_delete(tag_t annotation);

// ---- regions ----

// A region's GetBoundaryCurves and GetHatchCurves: those of its curves
// that are still alive, in their order. NX_ERR_WRONG_TYPE for another
// annotation.
std::vector<tag_t> pmi_region_boundary_curves(tag_t region);
std::vector<tag_t> pmi_region_hatch_curves(tag_t region);

// ---- smashing custom symbols ----

// The smash builder of custom symbols: Symbol's list of symbols (each a
// live PmiCustomSymbol of the part), validated when it holds one or more
// and each has its sketch or a live piece. A commit makes, for every
// symbol in order, a plain copy of each line, arc and conic of its sketch
// in the part, then a copy of each live piece (a note as a note with its
// lines, lettering and plane, a solid body as a body), and answers them
// as committed objects (the symbol stays; its own texts are not smashed);
// an undo to a mark set before takes them away. A commit of an invalid
// builder throws NX_ERR_BAD_ARGUMENT and makes nothing.
struct smash_custom_symbol_builder {
    tag_t part = 0;
    std::vector<tag_t> symbols;
    std::vector<tag_t> committed;
    bool destroyed = false;
};
smash_custom_symbol_builder create_smash_custom_symbol_builder(tag_t part);
bool validate(const smash_custom_symbol_builder &builder);
tag_t commit(smash_custom_symbol_builder &builder);
std::vector<tag_t> get_committed_objects(const smash_custom_symbol_builder &builder);
void destroy(smash_custom_symbol_builder &builder);

// ---- 3D centre lines ----

// A 3D centre line's end points (model coordinates): the face's axis over
// the range its surface spans along it, run on by the start and end
// extensions. NX_ERR_WRONG_TYPE for another annotation. The information
// listing (platform/nx_assemblies) writes them.
void pmi_centerline_points(tag_t annotation, double start[3], double end[3]);

// ---- coordinate notes ----

// A coordinate note builder's members (nx_pmi_coordinate.cpp), each under
// its NX Open name: DecimalPlace and SetDecimalPlace (0 to 15, else
// NX_ERR_BAD_ARGUMENT), the toggle, prefix and suffix of a component (0 X,
// 1 Y, 2 Z, 3 I, 4 J, 5 K, 6 label, 7 level: ToggleX, SetToggleX,
// StringPrefixX, StringSuffixX ...; another component NX_ERR_BAD_ARGUMENT)
// and its TrackingPoint's Coordinates. A builder of another class answers
// NX_ERR_WRONG_TYPE, a destroyed one NX_ERR_BAD_STATE. Only the builder
// changes; the note changes on commit.
int pmi_coordinate_decimal_place(const pmi_builder &builder);
void pmi_coordinate_set_decimal_place(pmi_builder &builder, int places);
bool pmi_coordinate_toggle(const pmi_builder &builder, int component);
void pmi_coordinate_set_toggle(pmi_builder &builder, int component, bool on);
std::string pmi_coordinate_prefix(const pmi_builder &builder, int component);
std::string pmi_coordinate_suffix(const pmi_builder &builder, int component);
void pmi_coordinate_tracking_point(const pmi_builder &builder, double point[3]);

}  // namespace nx_open

#endif
