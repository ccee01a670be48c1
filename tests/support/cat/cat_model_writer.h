// Test support: builds CATIA V4 model files byte by byte, in AIX form
// (big-endian IEEE doubles, ASCII identifiers) or MVS form (IBM hexadecimal
// doubles, EBCDIC identifiers), from the file layout alone: 80-byte records,
// title, "CATIA" marker, date record, then the MODEL, DATA and INDEX sections
// each behind a pointer record, and a closing record. A file may hold any
// number of models and other objects between them, and each kind of damage
// can be put into it afterwards through the record numbers it reports.
#ifndef QX_TESTS_SUPPORT_CAT_MODEL_WRITER_H
#define QX_TESTS_SUPPORT_CAT_MODEL_WRITER_H

#include <cstdint>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <utility>
#include <vector>

enum { TMW_AIX = 0, TMW_MVS = 1 };

using tmw_bytes = std::vector<uint8_t>;

// Encoders of values as a model in the given form holds them.
void tmw_put_u8(tmw_bytes &out, int value);
void tmw_put_u16(tmw_bytes &out, int value);
void tmw_put_u32(tmw_bytes &out, uint32_t value);
void tmw_put_double(tmw_bytes &out, double value, int form);
// A 4-byte real at byte `at` (out grown to hold it): big-endian IEEE
// single, or the short IBM form (the first four bytes of the long one).
void tmw_put_real4_at(tmw_bytes &out, size_t at, double value, int form);
// Text in the form's identifier set (ASCII or EBCDIC), blank-padded to width.
void tmw_put_text(tmw_bytes &out, const std::string &text, int width, int form);
// IBM System/370 long hexadecimal bytes of a value, and EBCDIC of a text.
void tmw_ibm_bytes(double value, uint8_t out[8]);
std::string tmw_ebcdic(const std::string &ascii);

struct tmw_sub_record {
    int number;
    tmw_bytes data;  // padded to whole double words when written
};

struct tmw_pointer {
    int tag;
    int target;  // element position in the model (0-based); -1 for a zero pointer
};

struct tmw_element {
    int type = 1;
    int subtype = 0;
    int plane = 0;
    int layer = 0;
    int flags = 0x01 | 0x22 | 0x44;  // pickable and shown
    int colour = 0;                  // byte 13 as written
    int thickness = 2;
    int line = 0;          // byte 15 as written
    int chain_next = -1;   // element position of the next in its chain
    int link = -1;         // element position named by entry word 6
    int entry_dw = 0;      // 0: just long enough for the pointers
    bool no_data = false;  // entry with DATA address 0
    std::vector<tmw_pointer> pointers;
    std::vector<tmw_sub_record> subs;
    // Filled when the model is built:
    int index_dw = 0;  // dw number of the INDEX entry
    int data_dw = 0;   // dw number of the DATA record (the element number)
};

struct tmw_model {
    std::string title = "TEST MODEL";
    int form = TMW_AIX;
    double units = 1.0;  // millimetres per model unit
    double dimension = 1000.0;
    int model_length = 1568;  // MODEL section length in bytes
    int layer = 0;
    int bpln_number = 1;                                        // plane number kept in the view entry
    int bpln_dw = 0;                                            // MODEL 612; 0: the view element's entry
    int master_wsp = -1;                                        // element position of the master workspace
    int chain_heads[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};  // element positions
    std::vector<tmw_element> elements;
};

struct tmw_model_records {
    int title;  // record numbers, 1-based
    int marker;
    int model_pointer;
    int data_pointer;
    int index_pointer;
    int closing;
    int data_first_byte;  // file offset of the DATA section
    int index_first_byte;
};

// Entries name other entries by 24 bits of their double-word address, so a
// model's INDEX ends at this address at the latest.
enum { TMW_INDEX_LAST_ADDRESS = 0xFFFFFF };

struct tmw_file {
    tmw_bytes bytes;
    std::vector<tmw_model_records> models;
    bool too_large = false;  // a model's INDEX would pass TMW_INDEX_LAST_ADDRESS: not added, none written
};

// Appends a model. Elements get their INDEX and DATA addresses; a model
// without elements gets a view element for its background plane. A model
// too large for the INDEX's addresses is not added and marks the file
// too_large, which tmw_write then refuses.
void tmw_add_model(tmw_file &file, tmw_model &model);
// Appends another kind of object: three header records, sections behind
// pointer records, then a record whose word 0 is -1.
void tmw_add_foreign_object(tmw_file &file, int sections);
// Appends the record whose word 0 is -1 that ends the list of models.
void tmw_end_models(tmw_file &file);

// Damage and inspection by record.
void tmw_set_word(tmw_file &file, int record, int word, uint32_t value);
uint32_t tmw_get_word(const tmw_file &file, int record, int word);
void tmw_cut(tmw_file &file, size_t bytes);
bool tmw_write(const tmw_file &file, const std::string &path);

// Element builders: a point (sub-record 2, three doubles), a line (sub-record
// 2 its unit direction and first end, sub-record 3 its parameter range from 0
// to its length), a composite curve of
// line members (raw type 12, member count in sub-record 2, members of raw type
// 246 chained through pointer word 11; returns the curve's position), and the
// master workspace whose chain rings through the given element positions.
tmw_element tmw_point_element(const std::string &name, double x, double y, double z, int form);
tmw_element tmw_line_element(const std::string &name, const double a[3], const double b[3], int form);
int tmw_add_composite_curve(tmw_model &m, const std::string &name, const std::vector<double> &corners);
void tmw_chain_workspace(tmw_model &m, const std::vector<int> &members);
// A model of the elements, chained on the master workspace in this order.
tmw_model tmw_workspace_model(const std::string &title, int form, const std::vector<tmw_element> &elements);
// Appends the element to the model and chains it in after the element at
// position after; returns its position.
int tmw_chain_after(tmw_model &m, int after, const tmw_element &e);

// A CSG primitive (raw type 232 with the primitive subtype): its defining
// values in sub-record 2 (12 dw) and, when given, its stored placement
// matrix in sub-record 34 (12 dw, a 3 x 4 matrix by columns).
tmw_element tmw_csg_primitive(const std::string &name, int subtype, const double values[12], const double *placement,
                              int form);
// The kind-14 sub-record of a CSG primitive: bytes long in all (its 8-byte
// header included, a multiple of 8), zero but for the doubles placed at
// their byte offsets, counted from the header.
tmw_sub_record tmw_csg_sub14(int bytes, const std::vector<std::pair<int, double>> &doubles, int form);
// A CSG solid (raw type 17) whose operation tree (sub-record 11: the count,
// then the words) names its operands by pointer word k + 11 (operand k,
// element positions). Returns its position.
int tmw_add_csg_solid(tmw_model &m, const std::string &name, const std::vector<int> &tree,
                      const std::vector<int> &operands);
// Sub-record of raw bytes, and the 16-bit words of one.
tmw_sub_record tmw_words_sub(int number, const std::vector<int> &half_words);

// A 3D text block of sub-record 4 (any element may carry such texts): its
// position, angle and characters, and, with `attributes`, the attribute
// part after the characters. Characters and font name are written in the
// form's character set.
struct tmw_text_block {
    std::string chars;
    double position[3] = {0, 0, 0};
    int angle = 0;  // whole degrees
    bool attributes = false;
    int colour = 1;          // colour index (stored as index - 1)
    bool no_colour = false;  // flag bit 7: no colour of its own
    int size = 1;
    int thickness = 1;
    bool centred = true;
    bool fixed = false;
    bool shown = true;
    bool italic = false;
    std::string font = "CHR_DSUS";  // blank-padded to 8
    double base[3] = {1, 0, 0};
    double up[3] = {0, 0, 1};
    int stored_chars = -1;    // the count as stored; -1: the characters'
    int length_words = -1;    // the block length as stored; -1: its real length
    bool host_codes = false;  // chars are host double-byte codes (KANJ fonts), stored as they stand
};
tmw_sub_record tmw_texts_sub(const std::vector<tmw_text_block> &blocks, int form);
// An axis element (raw type 8): sub-record 2 holds the X, Y and Z
// directions as stored and the origin (12 dw).
tmw_element tmw_axis_element(const std::string &name, const double x[3], const double y[3], const double z[3],
                             const double origin[3], int form);
// The default axis system "*AXS1" every real model holds: global axes at
// the origin.
tmw_element tmw_default_axis(int form);

// One direction of a NURBS element: its degree, the separate knots with
// their multiplicities, and the parameter range.
struct tmw_nurbs_knots {
    int degree;
    std::vector<int> mults;
    std::vector<double> knots;
    double initial;
    double final_;
};
// The separate knots and multiplicities of a full (repeated) knot vector.
tmw_nurbs_knots tmw_knots_from_vector(int degree, const std::vector<double> &full, double initial, double final_);
// A NURBS curve (raw type 46): sub-record 2 holds the sizes, the poles (x,
// y, z each), the multiplicities (padded to 8 bytes), the separate knots and
// the weights; sub-record 3 the parameter range.
tmw_element tmw_nurbs_curve_element(const std::string &name, const std::vector<double> &poles,
                                    const std::vector<double> &weights, const tmw_nurbs_knots &k, bool rational,
                                    int form);
// A NURBS surface (raw type 47): nu x nv poles in file order (nv rows of nu
// poles), U then V knots, the weights; sub-record 3 both ranges.
tmw_element tmw_nurbs_surface_element(const std::string &name, int nu, int nv, const std::vector<double> &poles,
                                      const std::vector<double> &weights, const tmw_nurbs_knots &u,
                                      const tmw_nurbs_knots &v, bool rational, int form);
// A structure element (raw type 18): the sweep from p0 to p1 and the
// profile x direction in sub-record 2, the profile points (u, v) in
// sub-record 41.
tmw_element tmw_structure_element(const std::string &name, const double p0[3], const double p1[3], const double u[3],
                                  const std::vector<double> &profile, int form);
// A GPR element (raw type 21, subtype 101): kind 1 straight (third = the
// profile y direction, value = the length) or 2 bent (third = the plane
// normal, value = the angle in degrees, radius the bend radius).
tmw_element tmw_gpr_element(const std::string &name, int kind, const double p[3], const double u[3],
                            const double third[3], double half_width, double half_height, double value, double radius,
                            int form);

// A polynomial segment: its order k and k coefficients of each dimension
// (x, y, z for curves; x, y for drafting curves; u, v for edges, local to
// the patch (patch_u, patch_v)).
struct tmw_poly_segment {
    int order;
    std::vector<double> coeffs;
    int patch_u = 1;
    int patch_v = 1;
};
// The used range of sub-record 3: first and last segment (from 1; last 0
// for the last segment) and the local start and end parameters.
struct tmw_curve_range {
    int first = 1;
    int last = 0;
    double q = 0.0;
    double r = 1.0;
};
// A polynomial curve (raw type 3), surface edge (raw type 249) or drafting
// curve (raw type 89): sub-record 3 the used range, sub-record 2 the
// segment count and the segments (one header word, two for edges).
tmw_element tmw_polynomial_element(const std::string &name, int raw_type, const std::vector<tmw_poly_segment> &segs,
                                   const tmw_curve_range &range, int form);
// One direction of a B-spline block (sub-record 75): point count, degree,
// rationality (3 polynomial), knot type (1 uniform: no knots stored),
// parameter range and, when not uniform, npt + ndeg + 1 knots.
struct tmw_bspline_block {
    int npt;
    int ndeg;
    int irat = 3;
    int itype = 1;
    double vdeb = 0.0;
    double vfin = 1.0;
    std::vector<double> knots;
};
// The block of a curve (v null) or surface; with swapped, its first eight
// 16-bit values are written in the other byte order.
tmw_sub_record tmw_bspline_block_sub(const tmw_bspline_block &u, const tmw_bspline_block *v, bool swapped, int form);

// A polynomial patch of orders ku x kv: ku kv coefficients of x (the u
// index running fastest), then of y, then of z.
struct tmw_patch {
    int ku;
    int kv;
    std::vector<double> coeffs;
};
// A polynomial surface (raw type 5): sub-record 2 the patch counts and the
// patches from word 4, for each u patch all its v patches (patches[iu * nv
// + iv]), each behind a five-word header.
tmw_element tmw_surface_element(const std::string &name, int nu, int nv, const std::vector<tmw_patch> &patches,
                                int form);
// The patches of one polynomial surface over [0, nu] x [0, nv] whose
// coefficient of U^a V^b is poly[b * (degu + 1) + a] for each of x, y, z
// (poly holds 3 such blocks), cut at the integers.
std::vector<tmw_patch> tmw_patches_of(int nu, int nv, int degu, int degv, const std::vector<double> &poly);

// One segment of a pipe: a contour edge (raw type 24) of the kind (1 line,
// 2 conic, 3 curve, 4 bend) between two vertices (raw type 21) that hold
// its end points and directions and, in sub-record 41, the outside
// diameter. A conic's edge holds its 16 values (7 conic, 9 frame) in
// sub-record 2; a curve's edge its one polynomial segment; a bend is a
// conic by its vertices alone.
struct tmw_pipe_segment {
    int kind = 1;
    std::string name;  // the edge's identifier, "" none
    double a[3] = {0, 0, 0};
    double b[3] = {1, 0, 0};
    double da[3] = {1, 0, 0};  // directions at a and b
    double db[3] = {1, 0, 0};
    std::vector<double> conic;      // kind 2
    tmw_poly_segment curve{2, {}};  // kind 3
    double diameter = 10.0;
    int group = -1;  // element position of the pipe group, -1 none
    int layer = 0;
    int colour = -1;  // byte 13 of the edge, -1 none of its own
};
// A pipe group element (raw type 24, subtype 4); returns its position.
int tmw_add_pipe_group(tmw_model &m, const std::string &name);
// A pipe (a contour, raw type 131, over a raw type 23 element whose chain
// rings through the segments' edges); returns the pipe's position. The
// pipe is not put on a workspace chain.
int tmw_add_pipe(tmw_model &m, const std::string &name, const std::vector<tmw_pipe_segment> &segs);
// A workspace model (AIX, millimetres) of one pipe PIPE1 of the diameter:
// S1 a line of 10 mm along x to the origin, S2 a quarter bend of centre
// radius `bend` to (bend, bend, 0), S3 a line of 10 mm along y; the bend as
// a conic arc with its frame (conic) or as a V4 bend by its vertices alone
// (cat_model_bend_pipes.cpp).
tmw_model tmw_bend_pipe_model(double diameter, double bend, bool conic);

// A ditto (raw type 28): sub-record 2 its placement (twelve doubles, rows
// 0 to 2 the 3x3 part, row 3 the translation), its first pointer (tag 0)
// the head of the detail workspace at position detail.
tmw_element tmw_ditto_element(const std::string &name, int detail, const double placement[12], int form);

// A model of a few points, lines and a composite curve with line members,
// in the given form and unit, and the default axis; its title is given.
tmw_model tmw_example_model(const std::string &title, int form, double units);

// Elements of the simple kinds that element decoding reads; values are
// given as the element's sub-record 2 stores them.
// A plane (raw type 4): origin o, first and second axis u and v, laid out
// component by component (o.x, u.x, v.x, o.y, ...).
tmw_element tmw_plane_element(const std::string &name, const double o[3], const double u[3], const double v[3],
                              int form);
// A curve (raw type 3) whose one segment is a conic: sub-record 2 holds
// eccentricity, centre offsets along u and v, size a, rotation, start and
// end; entry word 14 names the element whose sub-record 2 holds the frame
// (a plane element's position).
tmw_element tmw_conic_element(const std::string &name, int frame, const double values[7], int form);
// A drafting element (raw types 80 to 88) on background plane plane.
tmw_element tmw_drafting_element(const std::string &name, int raw_type, int plane, const std::vector<double> &values,
                                 int form);
// A curve through points with constraints (raw type 14): per point its
// lock code, coordinates and constraint blocks (kind, then 3 values for
// kinds 1 to 4, 1 for kind 5).
struct tmw_cst_block {
    int kind;
    std::vector<double> values;
};
struct tmw_cst_point {
    int lock;
    double xyz[3];
    std::vector<tmw_cst_block> blocks;
};
tmw_element tmw_constraint_element(const std::string &name, const std::vector<tmw_cst_point> &points, int form);
// A model of one element of each simple kind on the master workspace:
// points, lines, a plane, a circle, an ellipse, a parabola and a hyperbola
// (conic curves on the plane), a curve through points and the drafting
// elements on the background plane.
tmw_model tmw_simple_kinds_model(const std::string &title, int form);

// Workspaces with sub-chains, standards records and model bytes, for the
// element scan and colour tests. A sub-chain is a header entry (raw type 0
// with the given subtype; 35 to 37 make it a set) ringing through its
// members; the workspace head rings through its own members and leads
// through pointer word 11 to the first header, each header to the next and
// the last back to the head. Returns the head's position; the head becomes
// the master workspace when master is set.
struct tmw_chain {
    int subtype;
    std::vector<int> members;
};
int tmw_add_workspace(tmw_model &m, const std::string &name, const std::vector<int> &own,
                      const std::vector<tmw_chain> &chains, bool master);
// A standards record (raw type 202 of the given subtype, 0 "misc1") on
// chain 0 of the model, holding the sub-records; returns its position.
int tmw_add_standards_record(tmw_model &m, int subtype, const std::vector<tmw_sub_record> &subs);
// Colour table sub-record 17 of "misc1": entry i (6 to 125) from rgb[i - 6]
// as levels 0-15, the sub-record cut to `bytes` bytes (512 for all).
tmw_sub_record tmw_colour_table_sub(const std::vector<std::vector<int>> &rgb, int bytes);
// Sets byte `byte` of the MODEL section of model k (0-based) of the file.
void tmw_set_model_byte(tmw_file &file, int k, int byte, int value);

// ---- points and lines on layers, coloured and in no-show, for the reader
// pass tests ----------------------------------------------------------------
// INDEX byte 12: 0x04 shown, 0x02 pickable, 0x80 a colour of its own in
// byte 13 (colour index = byte 13 + 1).
struct tmw_shown_element {
    const char *name;
    bool line;
    int layer;
    int colour;  // byte 13; -1 no colour of its own
    bool shown;
};
// P1 (layer 1, colour 2), P2 (1, 3), P3 (2, none), P4 (2, 4, no-show), L1
// (3, 5), L2 (3, none), L3 (4, 6, no-show): element positions 0 to 6, on
// the master workspace in this order, then the default axis (position 7).
extern const std::vector<tmw_shown_element> tmw_shown_elements;
tmw_model tmw_points_and_lines_model(int form);
// PS1 (bicubic over 2 x 3 patches, layer 5, colour 3), PS2 (degree 2 x 1
// over 1 x 2 patches away from the origin, layer 17, colour 9, no-show), NS1
// (a rational quarter cylinder, layer 6, colour 4) and NS2 (a polynomial
// NURBS patch, layer 300, colour 12) on the master workspace, then the
// default axis.
tmw_model tmw_surfaces_model(int form);

// ---- user attributes: the project attribute table and the attribute
// sub-records of elements --------------------------------------------------
struct tmw_attr_def {
    int number;
    std::string ident;
    std::string text;                 // value text, or a numeric one's comment
    std::string unit;                 // numeric
    std::vector<std::string> values;  // discrete; their count is the value count
    std::string added_by = "USER";
};
struct tmw_attr_table {
    std::vector<tmw_attr_def> discrete, numeric, alphanumeric, binary;
};
// The table as stored: per kind a count, 4 unused bytes and 120-byte
// records, then the value blocks of the discrete definitions (80 bytes for
// one value, 152 for two); texts blank-padded in the form's set.
tmw_bytes tmw_attr_table_bytes(const tmw_attr_table &t, int form);
// The project model element (raw type 143) holding the table in its
// sub-record 280 after 128 bytes; the master workspace (made before) names
// it through its entry word 6. Returns its position.
int tmw_add_project_element(tmw_model &m, const tmw_attr_table &t);
// A project site file (".Attribute.project"): 440 bytes, then the table.
tmw_bytes tmw_attr_site_file(const tmw_attr_table &t);
// Attribute sub-records of an element: 52 discrete (number, unused word),
// 53 numeric (number, unused word, the value), 54 alphanumeric (number,
// length n, the text in (n + 8) / 8 double words), 55 binary (number and
// three unused words).
tmw_sub_record tmw_discrete_attrs(const std::vector<int> &numbers);
tmw_sub_record tmw_numeric_attrs(const std::vector<std::pair<int, double>> &values, int form);
// A numeric entry whose value words are given as they are stored.
tmw_sub_record tmw_numeric_attr_words(int number, uint32_t high, uint32_t low);
tmw_sub_record tmw_alphanumeric_attrs(const std::vector<std::pair<int, std::string>> &values, int form);
tmw_sub_record tmw_binary_attrs(const std::vector<int> &numbers);
// A large model for timing and killing whole runs: `points` points named
// P0, P1, ... on layers 0 to 9, then `lines` lines named L0, L1, ... on
// layers 10 to 19, all on the master workspace, in the given form.
tmw_model tmw_bulk_model(int points, int lines, int form);
// A large model of the kinds a production model mixes, element i by i % 4:
// the point (i, 0.5 i, 1), the line (i, 0, 0)-(i, 10, 0), an arc of the XY
// plane (centre (i, 20, 0), radius 2 + i % 5 mm, from 0.1 (i % 7) radians
// over a full turn when i % 3 is 0, else over (i % 3) pi / 2), and a cubic
// B-spline of poles (i + k, k^2 % 5, 0.25 k), k = 0 to 5, on the knots 0,
// 0, 0, 0, 1, 2, 3, 3, 3, 3; `elements` in all after the arcs' plane, all
// on the master workspace. tmw_mixed_arc gives arc i's values.
tmw_model tmw_mixed_model(int elements, int form);
struct tmw_mixed_arc {
    double centre[2], radius, start, end;
};
tmw_mixed_arc tmw_mixed_arc_of(int i);
// A large model fed as production models are: element i by its slot
// i % 100, the first `surface_percent` slots surfaces (a bicubic patch in
// power form and a NURBS surface of the same Bezier poles in turn), the
// others in turn a point, a line, a circle or arc that reaches past the box
// of its ends, an ellipse, a parabola, a hyperbola and a cubic B-spline, all
// conics on one plane; `elements` in all after the plane, all on the master
// workspace. Element i lies in the cell of 9 mm at tmw_fed_origin (rows of
// 1,000 cells), so that a model of a million elements stays within 9 m of
// the origin, inside the default model dimension. The functions below give
// each element's values. With rational_surfaces, every surface is a
// rational bicubic NURBS surface of 5 x 5 poles over 2 x 2 spans with
// weights 1 to 1.5, its range trimmed to 0.1 to 1.9 both ways
// (tmw_fed_rational_poles), as a V4 round trip of NURBS elements gives.
tmw_model tmw_fed_mixed_model(int elements, int surface_percent, int form, bool rational_surfaces = false);
enum tmw_fed_kind {
    TMW_FED_POINT,
    TMW_FED_LINE,
    TMW_FED_CIRCLE,
    TMW_FED_ELLIPSE,
    TMW_FED_PARABOLA,
    TMW_FED_HYPERBOLA,
    TMW_FED_BSPLINE,
    TMW_FED_POWER_PATCH,
    TMW_FED_NURBS_SURFACE
};
tmw_fed_kind tmw_fed_kind_of(int i, int surface_percent);
// The corner (mm, in the XY plane) of element i's cell.
void tmw_fed_origin(int i, double o[2]);
// A conic's seven values as its element stores them (eccentricity, centre
// along the plane's axes, size a, rotation, start, end; mm and radians).
void tmw_fed_conic_of(int i, tmw_fed_kind kind, double values[7]);
// A surface's 4 x 4 Bezier poles (mm), u running fastest, x, y, z each.
std::vector<double> tmw_fed_surface_poles(int i);
// A rational surface's 5 x 5 poles (mm, x, y, z each, u fastest) and
// weights, on the knots 0, 0, 0, 0, 1, 2, 2, 2, 2 both ways.
std::vector<double> tmw_fed_rational_poles(int i, std::vector<double> *weights);
// A B-spline curve's six poles (mm, x, y, z each) on the knots 0, 0, 0, 0, 1, 2, 3, 3, 3, 3.
std::vector<double> tmw_fed_bspline_poles(int i);

// ---- faces of solids: a face element (raw type 6, subtype 1) pointing to
// its edge elements (raw type 249), each of which points to the base
// surface and rings, through ring pointers (tag 0x7C) in entry words 10
// and 11, with the other use of the same edge or with the geometry
// sub-element of the edge's curve element -------------------------------
// A face-support plane (raw type 4, subtype 24) through o with axes u, v.
tmw_element tmw_face_plane_element(const std::string &name, const double o[3], const double u[3], const double v[3],
                                   int form);
// An edge curve element as CATIA keeps one: a line element (raw type 2,
// identifier only) owning a geometry sub-element (raw type 246) that holds
// sub-records 3 and 2, or a curve element (raw type 3) owning a polynomial
// geometry sub-element (raw type 247). The element points to its
// geometry by entry words 10 and 11 (tag 0x7A); the geometry points back
// by words 10 and 11 and rings its edges by words 12 and 13. Both are
// appended; the element's position is returned.
int tmw_add_edge_line(tmw_model &m, const std::string &name, const double a[3], const double b[3]);
int tmw_add_edge_curve(tmw_model &m, const std::string &name, const std::vector<tmw_poly_segment> &segs,
                       const tmw_curve_range &range);
// One use of an edge by a face: its u,v segments (local to their patches),
// the used range, the curve element it lies on (-1 none) and the edge
// element of the same edge on the neighbouring face (-1 none, or when the
// edge has a curve).
struct tmw_face_edge {
    std::vector<tmw_poly_segment> uv;
    tmw_curve_range range;
    int curve = -1;
    int twin = -1;
};
// Appends the edge element on the surface element at position surface
// (tag 24 on a face-support plane) and rings it in; returns its position.
int tmw_add_face_edge(tmw_model &m, int surface, const tmw_face_edge &edge);
// Appends a face element: identifier, loop table (sub-record 2: the loop
// count, then each loop's edge count, padded), the extra sub-records given,
// and one plain pointer per edge in loop order. Returns its position.
int tmw_add_face(tmw_model &m, const std::string &name, const std::vector<int> &loop_counts,
                 const std::vector<int> &edges, const std::vector<tmw_sub_record> &extra = {});
// Sub-record 13 of a face: one unused double word, then area, centre of
// gravity x, y, z, six inertia values (zero) and the area again.
tmw_sub_record tmw_face_mass_sub(double area, double x, double y, double z, int form);
// Sub-record 173, the face's shading: words 1, 1, two doubles (0.2 and
// 100000), then the seventh word: 1 for a translucent face, else the two
// half-words -1; the float 0.7, 129 and 0.
tmw_sub_record tmw_face_shading_sub(bool translucent, int form);
// The shell table of a volume: the shell count and each shell's face count
// as 16-bit words, then from byte ((shells + 1) / 4) * 8 + 8 one byte per
// face (1 for sense 1, 0 reversed), padded to whole double words.
tmw_sub_record tmw_volume_shell_table_sub(const std::vector<int> &shell_counts, const std::vector<int> &senses,
                                          int number);
// Appends a volume element (raw type 7, subtype 0): identifier, the shell
// table as its description (sub-record 2) and, unless table_number is 2,
// again as sub-record table_number (59 in newer models), then one plain
// pointer per face, shell after shell. Returns its position.
int tmw_add_volume(tmw_model &m, const std::string &name, const std::vector<int> &shell_counts,
                   const std::vector<int> &faces, const std::vector<int> &senses, int table_number = 59);

// ---- exact solids, skins and polyhedra (cat_model_solids.cpp) ----------
// Puts the element at position on the master workspace's chain, right
// after the workspace element.
void tmw_chain_first(tmw_model &m, int position);
// Sub-record 13 of a solid or volume: one unused double word, then the
// volume, centre of gravity x, y, z, six inertia values (zero) and the area.
tmw_sub_record tmw_solid_mass_sub(double volume, const double cog[3], double area, int form);
// A volume companion (raw type 254, subtype 0): sub-record 2 (face count,
// shell count, the box and one 24-byte record per face), sub-record 59 (the
// shell table), two ring pointers to itself and one plain pointer per face.
// Faces that have no companion of their own are pointed to directly.
int tmw_add_volume_companion(tmw_model &m, const std::vector<int> &shell_counts, const std::vector<int> &faces,
                             const std::vector<int> &senses, const double box[6]);
// One body of a solide: its shells over face elements, with their senses.
struct tmw_solide_body {
    std::vector<int> shell_counts;
    std::vector<int> faces;
    std::vector<int> senses;
};
// A solide (raw type 17, subtype 0, identifier name) over the bodies, as
// the V4 writer makes it: a link element (254/1) ringed with the solide and
// pointing to each body's volume companion (254/0), a body element (255/16
// in mode 2, 255/46 in mode 3) and in mode 3 a second link (254/2). In mode
// 2 the volume element (7/0, written not shown) sits beside the companion
// and the body element points to it. extra: more sub-records of the solide
// (its mass properties). Returns the solide's position; it is put on the
// workspace chain.
int tmw_add_solide(tmw_model &m, const std::string &name, int mode, const std::vector<tmw_solide_body> &bodies,
                   const std::vector<tmw_sub_record> &extra = {});
// A skin (raw type 13, subtype 0) over faces with their orientations
// (sub-record 31: two floats, then one float per face). scale: the first
// half-word of sub-record 31 (0 as written); with it non-zero the reader
// takes each face's float times scale as the face's offset, so values
// (one per face, else the orientations) give the offsets. Returns its
// position; chained when chained is true.
int tmw_add_skin(tmw_model &m, const std::string &name, const std::vector<int> &faces,
                 const std::vector<int> &orientations, bool chained = true, int scale = 0,
                 const std::vector<float> &values = {});
// A skin definition (raw type 35) over skin members (raw 253/52, each
// listing its faces like a skin); hidden[i] writes member i not shown.
// Returns the SKD's position, chained.
int tmw_add_skd(tmw_model &m, const std::string &name, const std::vector<std::vector<int>> &member_faces,
                const std::vector<bool> &hidden);
// A polyhedral solid (solide 17/0 ringed with a polyhedral element 254/0
// holding the record): points, and per face its facets as loops of point
// numbers (from 0) with their outward normals; colours[f] the colour value
// of face f (0: facet colours off). Returns the solide's position, chained.
struct tmw_poly_face {
    std::vector<std::vector<int>> facets;
    std::vector<std::array<double, 3>> normals;
    int colour = 0;
};
int tmw_add_polyhedron(tmw_model &m, const std::string &name, const std::vector<std::array<double, 3>> &points,
                       const std::vector<tmw_poly_face> &faces);
// The six faces of the box [lo, lo + size] on face-support planes, each
// plane's normal pointing out, their edges on line elements shared by the
// two faces that meet there. Returns the faces' positions.
std::vector<int> tmw_add_box_faces(tmw_model &m, const double lo[3], const double size[3]);
// Line elements that the faces meeting on them share, found by their end
// points either way round (to 1e-6 model units).
struct tmw_edge_lines {
    std::vector<std::pair<std::array<long, 6>, int>> lines;
};
int tmw_shared_edge_line(tmw_model &m, tmw_edge_lines &lines, const double a[3], const double b[3]);
// The faces of that box in the order bottom, top, -y, +y, -x, +x, only
// those whose keep[i] is set, their edges on lines found in or added to
// lines.
std::vector<int> tmw_add_box_side_faces(tmw_model &m, const double lo[3], const double size[3], const bool keep[6],
                                        tmw_edge_lines &lines);
// The six faces of that box with its corner lo + size moved by `moved`: the
// three lines ending there end at the moved point, the planes and the
// faces' u,v curves stay those of the box, so the edges leave their faces
// by up to |moved| (a gap for the model analysis to find).
std::vector<int> tmw_add_moved_vertex_box_faces(tmw_model &m, const double lo[3], const double size[3],
                                                const double moved[3]);
// The power coefficients (in t on [0, 1]) of the degree-n polynomial that
// interpolates f at the Chebyshev points.
std::vector<double> tmw_power_fit(const std::function<double(double)> &f, int n);
// The six faces of the cylinder of the radius and height standing on the
// plane z = 0 around the axis through centre (x, y): its side in four
// quarter faces on polynomial surfaces (degree 9 around, 1 along), each
// quarter's circular edges on degree-9 polynomial curves within 1e-10 of
// the circle, the quarters meeting on line elements; a bottom and a top
// face on face-support planes bounded by the same arcs. Normals point out.
// Returns the faces' positions.
std::vector<int> tmw_add_cylinder_faces(tmw_model &m, const double centre[2], double radius, double height);
// ---- more exact solids (cat_model_exact_solids.cpp) --------------------
// Each kind's faces, normals out, sides of revolution in four quarter faces
// on polynomial patches (degree 9 around the axis, the profile's arcs of
// degree 9 too, within 1e-10 of the exact shape), edges shared through
// curve and line elements; a side that collapses to a point on the axis
// has no edge, as CATIA leaves it. The axis of revolution is z through
// (centre[0], centre[1]).
// A sphere: eight faces, two per quarter, meeting on the equator.
std::vector<int> tmw_add_sphere_faces(tmw_model &m, const double centre[3], double radius);
// A cone standing on z = 0: the bottom disk, four side quarters and, when
// r_top > 0 (a frustum), the top disk; with r_top = 0 the side ends in the
// apex at z = height.
std::vector<int> tmw_add_cone_faces(tmw_model &m, const double centre[2], double r_bottom, double r_top, double height);
// A torus about the axis, its tube centred on z = centre[2]: sixteen faces.
std::vector<int> tmw_add_torus_faces(tmw_model &m, const double centre[3], double major, double minor);
// The box [lo, lo + size] pierced along z by a cylindrical hole of the
// radius about the middle of its bottom: top and bottom planes with an
// inner loop of four arcs, the hole's side in four quarters facing the axis.
std::vector<int> tmw_add_holed_box_faces(tmw_model &m, const double lo[3], const double size[3], double radius);
// The box [lo, lo + size] united with the ball of the radius (below the
// box's smallest size) about its high corner: the ball's seven octants
// outside the box, the bottom, -y and -x sides whole and the top, +y and
// +x sides less the quarter disk the ball covers, bounded by the ball's
// equator and seams.
std::vector<int> tmw_add_ball_cornered_box_faces(tmw_model &m, const double lo[3], const double size[3], double radius);
// The cone standing on z = 0 about z through centre (radius r_bottom there,
// r_top at cone_height) cut by the box of half width `half` about the axis
// from z = 0 to `height`, where the cone is no wider than the box's corner
// at z = 0 and narrower than its sides at the top: the bottom square, the
// top disk, the cone in four quarters from each side's apex over the
// corner and the four sides under their hyperbolas (in halves).
std::vector<int> tmw_add_boxed_cone_faces(tmw_model &m, const double centre[2], double r_bottom, double r_top,
                                          double cone_height, double half, double height);
// The box [lo, lo + size] whose top face lies on a bicubic polynomial
// surface of subtype 2 with its B-spline block on the non-uniform knots
// 0, 1, 3, 3.5 in U and 0, 0.4, 2 in V (x quadratic in U, y linear in V, z
// the box's top); its edges are given in patch numbers.
std::vector<int> tmw_add_bspline_top_box_faces(tmw_model &m, const double lo[3], const double size[3]);
// The exact solids the example writer knows by word: "sphere" (radius 5),
// "ball" (a sphere of radius 0.25),
// "cone" (frustum of radii 4 and 2, height 6), "apex" (radius 3, height
// 4), "torus" (radii 6 and 2), "hole" (box 10 x 8 x 6 with a hole of
// radius 2), "bspline" (box 10 x 8 x 6 with a B-spline top); sizes in
// model units, the closed-form volume and area in model units cubed and
// squared.
struct tmw_exact_solid_kind {
    const char *word;
    const char *name;  // the solide's identifier
    double volume;
    double area;
};
const std::vector<tmw_exact_solid_kind> &tmw_exact_solid_kinds(void);
// A model of the kind's solide (mode 3, with its mass properties) and the
// default axis, in the form and unit (millimetres per model unit); false
// for a word not known.
bool tmw_exact_solid_model(const std::string &word, int form, double units, tmw_model *out);

// The unit cube [0, 1]^3 as a polyhedron: its 8 corners (corner i at
// x = i & 1, y = (i >> 1) & 1, z = i >> 2) and 6 faces of two triangles
// each, outward; colours[f] the colour of face f (missing: 0).
std::vector<std::array<double, 3>> tmw_cube_points(void);
std::vector<tmw_poly_face> tmw_cube_faces(const std::vector<int> &colours = {});
// The polyhedral record of those points and faces as sub-record 2 data.
tmw_sub_record tmw_polyhedron_sub(const std::vector<std::array<double, 3>> &points,
                                  const std::vector<tmw_poly_face> &faces, int form);

// ---- V4 annotation elements (cat_model_annotations.cpp) ----------------
// An annotation's sub-records 160 to 166: type, subtype, dimension standard,
// link flag, angle (radians) and position (160); empty value sections
// (161); the dimension line at 10 units above the measured points p1 and
// p2, its components as byte 5 holds them (1 + the secondary components;
// a chamfer's leader group size), two extension lines from the
// measured points and the symbol count (163); the values (164); the text
// items, characters in the form's set (165); the descriptions (166) as
// their half-words from half-word 5, with their count and presence masks.
struct tmw_ann_text {
    int kind;
    int group;
    std::string chars;
};
// How value k of an annotation is shown: display step or fraction
// denominator, display format code, precision type (1 decimal, 2
// fraction), angle sub-unit and character height factor.
struct tmw_ann_format {
    double precision = 0.01;
    int code = 1;
    int precision_type = 1;
    int sub_unit = 0;
    double height = 1.0;
};
// A tolerance entry: value number (1 or 2), kind (1 upper, 2 lower) and
// its value.
struct tmw_ann_tolerance {
    int value_number;
    int kind;
    double value;
};
struct tmw_annotation {
    int type = 1;
    int subtype = 0;
    int standard = 1;
    bool linked = false;
    double angle = 0;
    double position[2] = {0, 0};
    double p1[2] = {0, 0};
    double p2[2] = {0, 0};
    int components = 1;
    int symbols = 2;
    std::vector<double> values;
    // Formats by value (missing ones: the default format), tolerance
    // entries after the last value block, and the graphism id of the value
    // text (48 makes the value blocks 40 bytes long).
    std::vector<tmw_ann_format> formats;
    std::vector<tmw_ann_tolerance> tolerances;
    int graphism = 1;
    std::vector<tmw_ann_text> texts;
    int desc_count = 0;
    int masks = 0;
    std::vector<int> descs;
    // A text's anchor code (1 to 9, its place on the text box; 0 the anchor
    // itself) and direction reference (1 screen, 3 dimension line, 4 view),
    // in the value sections of 161 of a text without category or frame.
    int anchor_code = 0;
    int direction_ref = 0;
};
// The sub-records, padded to whole double words as an element holds them.
std::vector<tmw_sub_record> tmw_annotation_subs(const tmw_annotation &a, int form);
// An annotation element (raw 98 with the given subtype, 1 to 3) or chain
// member (raw 133) on background plane `plane`, identifier `name`.
tmw_element tmw_annotation_element(const std::string &name, const tmw_annotation &a, int raw_type, int subtype,
                                   int plane, int form);
// The memory image of the sub-records 160 to 166 that the drafts reader
// holds: eight double words whose 32-bit words 1, 3, ..., 13 give their
// lengths in double words, then the sub-records one after the other.
tmw_bytes tmw_annotation_description(const tmw_annotation &a, int form);
// A chain: its owner (raw 98, subtype 3, the chain kind in byte 4 of its
// sub-record 167) and members (raw 133), each linked to the one before by
// its first tag-122 pointer and to the one after by its second, in a ring
// through the owner. The owner is put on the master workspace's chain
// after element `after`; returns its position (the members follow it).
int tmw_add_annotation_chain(tmw_model &m, int after, const std::string &name, const tmw_annotation &owner,
                             const std::vector<tmw_annotation> &members, int chain_kind, int plane);
// The example annotations on background plane `plane`, chained after
// element `after`: a simple text "ABC" at 30 degrees, an ISO distance of
// 25.4 between (0, 0) and (25.4, 0), an ANSI one between (0, 10) and
// (25.4, 10), and a chain of three ISO distances; returns their positions
// (text, ISO, ANSI, chain owner).
std::vector<int> tmw_add_example_annotations(tmw_model &m, int after, int plane);
// Annotations that show their values in every display, chained after
// element `after`: a distance of 25.4 toleranced +0.1 / -0.1, a distance of
// 2.5 shown in sixteenths, an angle of 30 degrees 30 minutes (degrees and
// decimal minutes) and a chamfer of 2 at 45 degrees; their positions.
std::vector<int> tmw_add_example_value_annotations(tmw_model &m, int after, int plane);
// ---- CSG solids (cat_model_csg.cpp) ------------------------------------
// A CSG primitive of one of the basic kinds: its subtype (0 isolate, 99
// split plane, 3 parallelepiped, 5 sphere, 7 cylinder, 9 cone, 11 torus),
// its own transform trasfc in sub-record 2 (null: the identity), its
// stored placement in sub-record 34 (null: none), its colour byte, and its
// kind-14 sub-record: bytes long, the doubles at their byte offsets from
// the sub-record's header, the 16-bit flag at bytes 12-13. values_behind
// n > 0 puts that sub-record into the n-th of a chain of history elements
// behind the primitive (pointer word 11) instead.
struct tmw_csg_prim_spec {
    std::string name;
    int subtype = 3;
    const double *trasfc = nullptr;
    const double *placement = nullptr;
    int colour = 6;
    int bytes = 136;
    int flag = 0;
    int values_behind = 0;
    std::vector<std::pair<int, double>> values;
};
tmw_element tmw_csg_prim(const tmw_csg_prim_spec &p, int form);
// The kind-14 values of each basic kind at the offsets the reader takes:
// a parallelepiped by its centre and three edge vectors spanning it; a
// sphere by centre and radius (first value); a cylinder by its axis ends
// and radius; a cone by its first and second axis ends and their radii; a
// torus by centre, axis vector and its two radii; a split plane by its
// placement (origin, first and second direction) and flag.
tmw_csg_prim_spec tmw_csg_cuboid(const std::string &name, const double centre[3], const double e1[3],
                                 const double e2[3], const double e3[3]);
tmw_csg_prim_spec tmw_csg_sphere(const std::string &name, const double centre[3], double radius);
tmw_csg_prim_spec tmw_csg_cylinder(const std::string &name, const double a[3], const double b[3], double radius);
tmw_csg_prim_spec tmw_csg_cone(const std::string &name, const double a[3], const double b[3], double ra, double rb);
tmw_csg_prim_spec tmw_csg_torus(const std::string &name, const double centre[3], const double axis[3], double major,
                                double minor);
tmw_csg_prim_spec tmw_csg_split_plane(const std::string &name, const double o[3], const double u[3], const double v[3],
                                      int flag);
// Appends the primitive (with its history elements); returns its position.
int tmw_add_csg_prim(tmw_model &m, const tmw_csg_prim_spec &p);
// An isolate primitive (subtype 0) naming the isolated solid at position
// isolated (pointer word 10). Returns its position.
int tmw_add_csg_isolate(tmw_model &m, const std::string &name, int isolated);
// A CSG solid: its tree (prefix words, operators 0x8000 + code, operand k
// naming the element at position operands[k - 1]), its
// identifier, colour byte, layer, mass properties (sub-record 13), and,
// with exact, a link to its exact solid that gives it reader type 317.
// chain_after >= 0 chains it on the workspace after that position.
struct tmw_csg_solid_spec {
    std::string name;
    std::vector<int> tree;
    std::vector<int> operands;
    int colour = 0;
    int layer = 0;
    bool mass = true;
    double volume = 0, area = 0, cog[3] = {0, 0, 0};
    bool exact = false;
    int chain_after = -1;
};
int tmw_add_csg_solid_of(tmw_model &m, const tmw_csg_solid_spec &s);
// A smart solid: the solid of spec s whose INDEX pointer 1 names a
// smart-solid element (raw 254, subtype 2: reader type -2) and whose
// pointer 2 rings through its local solids (CSG solid elements off the
// workspace chain, each with its own history: tree and operand positions)
// back to that element; with not_updated, sub-record 202 (its history was
// not updated). Returns the solid's position.
struct tmw_csg_local_spec {
    std::vector<int> tree;
    std::vector<int> operands;
    std::vector<int> parts;  // its INDEX pointers from 3 on: the parts of its faces
};
int tmw_add_csg_smart_solid(tmw_model &m, const tmw_csg_solid_spec &s, const std::vector<tmw_csg_local_spec> &locals,
                            bool not_updated);
// A volume primitive (subtype 16) whose kind-14 sub-record's element names
// the element at position target (entry word 10): a volume, or anything
// else for the reader to refuse. trasfc null: the identity. Returns its
// position.
int tmw_add_csg_volume_prim(tmw_model &m, const std::string &name, int target, const double *trasfc = nullptr);
// An import primitive (subtype 46) with trasfc in sub-record 2 (null: the
// identity); the volume it brings in is the one its smart solid's tables
// link to it. Returns its position.
int tmw_add_csg_import_prim(tmw_model &m, const std::string &name, const double *trasfc = nullptr);
// A macro primitive (subtype 20): the space ditto of the workspace whose
// head is at position workspace (its INDEX pointer 1), placed by the
// matrix in sub-record 2 (null: the identity), which is also the
// primitive's own transform. Returns its position.
int tmw_add_csg_macro_prim(tmw_model &m, const std::string &name, int workspace, const double *placement = nullptr);
// A workspace of the name holding the CSG solids given (each solid's
// operands its primitives, in order; the solids ring through the workspace
// in this order) and its own axis system, off the master workspace's
// chain: the macro that names it reads it. Returns the workspace head's
// position; the solids' positions go to solids_at when given.
int tmw_add_csg_macro_space(tmw_model &m, const std::string &name,
                            const std::vector<std::pair<tmw_csg_solid_spec, std::vector<tmw_csg_prim_spec>>> &solids,
                            std::vector<int> *solids_at = nullptr);
// The example model of CSG solids in the form and unit: CSG1 a box minus a
// cylinder (with its exact solid), CSG2 a box union a sphere, CSG3 a cone
// intersect a box, CSG4 a lone torus, CSG5 a box split by a plane (layer
// 7), each with its mass properties, besides the elements of
// tmw_example_model.
tmw_model tmw_csg_example_model(int form, double units);
// The solids make_example_model --csg adds to tmw_csg_example_model's:
// VOL6 a box volume union a cylinder volume overlapping it, VOL7 a box
// volume split by the plane z = 5, IMP8 a smart solid whose import brings
// in a box volume (united with a box primitive), SMART9 a smart solid (a
// box union a sphere, with its local solids) whose history was not
// updated. Volumes stay off the workspace chain: their primitives read
// them. Sizes in model units.
void tmw_csg_example_add_volumes(tmw_model &m);
// The exact B-rep a CATIA V4 solid keeps beside its history: one body of
// the faces (each outward), named by a volume companion from the solid's
// link element at pointer word 10 (in a smart solid at word 11, in the
// ring of its local solids), which is made when the solid has none (its
// reader type is then 317). False when the position is no CSG solid.
bool tmw_csg_give_exact_body(tmw_model &m, int solid, const std::vector<int> &faces);
// The CSG solid element of the identifier; -1 when the model has none.
int tmw_csg_solid_named(const tmw_model &m, const std::string &name);
// The exact B-reps make_example_model --csg gives the example's solids:
// CSG1 the box with its hole, CSG2 the cube with the ball on its corner,
// CSG3 the cone cut by its box, CSG4 the torus (cat_model_csg_exact.cpp).
// The faces follow every element already there, so that no position moves.
void tmw_csg_example_add_exact_bodies(tmw_model &m);
// The exact bodies of CSG5, VOL6, VOL7, IMP8, SMART9, the macro solids
// MAC10 and MAC11 and their workspaces' MS1 to MS4, and XF12 to XF14
// (cat_model_csg_exact_volumes.cpp).
void tmw_csg_example_add_exact_bodies_volumes(tmw_model &m);
// Those of the contour, revolved, surface and sweep solids (PRISM10 to CLS19;
// cat_model_csg_exact_profiles.cpp).
void tmw_csg_example_add_exact_bodies_profiles(tmw_model &m);
// Those of the filleted, chamfered, drafted, shelled and thickened blocks
// FIL15 to THK20 (cat_model_csg_exact_features.cpp).
void tmw_csg_example_add_exact_bodies_features(tmw_model &m);
// ---- relimited edges and local solids (cat_model_relimited.cpp) -------
// A face (raw 6, subtype 1) of one edge on the surface element at position
// surface (a face-support plane or a surface), for lookups by surface.
int tmw_add_face_on(tmw_model &m, const std::string &name, int surface);
// The surface element a face made by the writer lies on (through its first
// edge), or -1.
int tmw_face_surface(const tmw_model &m, int face);
// A part of a composite local solid (raw 254, subtype 0: reader type -2,
// unless given): INDEX pointers 1 and 2 to itself, then one per face; its
// sub-record 2 the face positions, a group per position naming the part's
// faces by their index from 1. Returns its position.
struct tmw_face_group {
    int position;
    std::vector<int> faces;
};
int tmw_add_local_part(tmw_model &m, const std::vector<int> &faces, const std::vector<tmw_face_group> &groups,
                       int raw_type = 254, int subtype = 0);
// A relimited edge (raw 36, subtype 0) meaning face `number` of kind `kind`
// of the primitive at position primitive (its INDEX pointer 2): sub-record
// 190 of 40 bytes (form 4) or, long_form, of 56 (form 6).
tmw_element tmw_relimited_edge(const std::string &name, int primitive, int kind, int number, bool long_form, int form);
// Sub-record 206 of a primitive: rows (kind, number, new number).
tmw_sub_record tmw_renumber_sub(const std::vector<std::array<int, 3>> &rows);
// Sub-record 224 of a fillet-like primitive: its picks (pick type, number).
tmw_sub_record tmw_pick_table_sub(const std::vector<std::pair<int, int>> &picks);
// The macro solids make_example_model --csg adds: MAC10 a macro of the
// workspace MACWS3 (three boxes, each its own CSG solid, placed by the
// macro 400 mm along x) united with a box, MAC11 a macro of MACWS1 (one box
// and sphere solid, placed 400 mm along x and 100 along y) alone. Sizes in
// model units.
void tmw_csg_example_add_macros(tmw_model &m);
// ---- contour primitives of CSG solids (cat_model_csg_contours.cpp) ----
// A prism (subtype 4: the sweep vector at byte 32, the limit planes n, d at
// 56 and 88, the contour plane at 120, the number of contours and the
// curves per contour as 16-bit counts from byte 152) or a pyramid (subtype
// 6: the apex at 32, the contour plane at 56, the curve count at byte 90);
// byte offsets from the kind-14 sub-record's header. Curve k is the element
// at position curves[k], named by INDEX pointer k + 1 (entry word 10 + k).
struct tmw_csg_contour_spec {
    std::string name;
    int subtype = 4;
    std::vector<int> counts;
    std::vector<int> curves;
    double sweep[3] = {0, 0, 1};
    double limit1[4] = {0, 0, 1, 0};
    double limit2[4] = {0, 0, 1, -10};
    double plane[4] = {0, 0, 1, 0};
    double apex[3] = {0, 0, 10};
    const double *trasfc = nullptr;
};
int tmw_add_csg_contour_prim(tmw_model &m, const tmw_csg_contour_spec &s);
// Contour curves off the workspace chain: lines from corner to corner
// (closed: the last back to the first), a full circle about centre on the
// plane element at position plane, a straight polynomial curve of
// `segments` cubic segments. Their positions.
std::vector<int> tmw_add_contour_lines(tmw_model &m, const std::string &name, const std::vector<double> &corners,
                                       bool closed);
int tmw_add_contour_circle(tmw_model &m, const std::string &name, int plane, const double centre[2], double radius);
int tmw_add_contour_poly_line(tmw_model &m, const std::string &name, const double a[3], const double b[3],
                              int segments);
// The contour solids make_example_model --csg adds: PRISM10 an L-shaped
// prism (lines, a polynomial curve of two segments, a composite curve),
// HOLE11 a square prism with a round hole, PYR12 a square pyramid; all
// 10 mm high (the pyramid 15 mm) on the plane z = 0, sizes in millimetres.
void tmw_csg_example_add_contours(tmw_model &m);

// ---- revolved and swept contour primitives (cat_model_csg_revolved.cpp)
// A vase (subtype 10): the axis direction at byte 32, the axis point at 56,
// the two angles (radians) at 80 and 88, the contour plane n, d at 96, the
// closed flag and the curve count as 16-bit values at 128 and 130; byte
// offsets from the kind-14 sub-record's header. Curve k is the element at
// position curves[k], named by INDEX pointer k + 1.
struct tmw_csg_vase_spec {
    std::string name;
    std::vector<int> curves;
    int closed = 1;
    double axis_dir[3] = {0, 0, 1};
    double axis_point[3] = {0, 0, 0};
    double angles_deg[2] = {0, 360};
    double plane[4] = {0, 1, 0, 0};
    const double *trasfc = nullptr;
};
int tmw_add_csg_vase_prim(tmw_model &m, const tmw_csg_vase_spec &s);
// A pipe (subtype 8): the count n as a 16-bit value at byte 30, the radius
// at 32, the closed flag and the curve count as 16-bit values at 40 and 42
// (the 32-bit value at 24 is left 0). Curve k is the element at position
// curves[k], named by INDEX pointer k + 1.
struct tmw_csg_pipe_spec {
    std::string name;
    std::vector<int> curves;
    int closed = 0;
    int n = 1;
    double radius = 1;
    const double *trasfc = nullptr;
};
int tmw_add_csg_pipe_prim(tmw_model &m, const tmw_csg_pipe_spec &s);
// The vase solids make_example_model --csg adds: VASE13 a rectangular
// half-section 10 mm wide and 20 mm high beside the z axis (its edge on the
// axis) turned 0 to 360 degrees, VASE14 the same turned 0 to 90 degrees;
// on the plane y = 0; PIPE15 a pipe of radius 1 mm along a line of 10 mm
// and a tangent quarter arc of radius 10 mm on the plane z = 0; sizes in
// millimetres.
void tmw_csg_example_add_revolved(tmw_model &m);
// ---- transform steps of smart histories (cat_model_transform.cpp) -----
// A transform primitive (subtype 44): its kind-14 sub-record of bytes
// (0: none) holds the copy count at bytes 36-37 and the code at 38-39 of
// its body (2 rotation, 1 translation, 4 scale, 0 mirror), the 3x3 part
// column by column and the translation; a mirror's INDEX pointer 1 names
// the element at position mirror_in (a plane or a relimited edge).
struct tmw_transform_spec {
    std::string name;
    int code = 1;
    int number = 1;
    double columns[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double translation[3] = {0, 0, 0};
    int bytes = 136;
    int mirror_in = -1;
    const double *trasfc = nullptr;  // the primitive's own transform; null: the identity
};
tmw_sub_record tmw_transform_sub(const tmw_transform_spec &t, int form);
int tmw_add_csg_transform_prim(tmw_model &m, const tmw_transform_spec &t);
// The transformed smart solids make_example_model --csg adds: XF12 a 2 x 3
// x 4 block translated by (5, 0, 0) with copy count 3, XF13 one scaled by
// 2, XF14 one lying at x from 1 to 3 mirrored in x = 0 (its mirror plane off
// the workspace chain). Sizes in model units.
void tmw_csg_example_add_transforms(tmw_model &m);
// ---- stored extents of faces and surfaces (cat_model_face_extents.cpp) -
// Sub-record 180 of a face holding its extents (x min, x max, y min, y
// max, z min, z max as model floats at body bytes 8 to 31), and the same
// six floats written into a sub-record at those bytes (a surface's
// sub-record 2).
tmw_sub_record tmw_face_extents_sub(const double extents[6], int form);
void tmw_set_extents(tmw_sub_record &s, const double extents[6], int form);

// ---- drafts, views, background planes and grids (cat_model_drafting.cpp)
// One view of a draft: its background plane (number and frame in model
// space), scale, angle in degrees, translation on the sheet, clip box (x
// minimum, x maximum, y maximum, y minimum), show state and the layers its
// filter shows (none listed: no filter, every layer).
struct tmw_view_def {
    std::string name;
    int plane = 2;
    double origin[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    double scale = 1.0, angle = 0.0, tr[2] = {0, 0}, clip[4] = {-500, 500, 500, -500};
    bool shown = true;
    std::vector<int> filter_layers;
};
// A draft (raw 0, subtype 161) whose chain rings through its views (raw 30:
// the plane at entry bytes 6-7, sub-record 6 the view body, a tag-80
// pointer to the master workspace, the layer filter in sub-record 21), each
// view's axis element (raw 83, subtype 129) on the master workspace's chain
// and its plane's frame in the workspace's sub-record 9. Call after
// tmw_chain_workspace. Returns the draft's position; the views' positions
// go to views_out.
int tmw_add_draft(tmw_model &m, const std::string &name, const std::vector<tmw_view_def> &views,
                  std::vector<int> *views_out = nullptr);
// A point grid (raw 85) or line grid (raw 92) on the plane: origin, the
// direction angles (radians), the steps, the four index values k and, for a
// point grid, the two subdivisions s (dw 7).
tmw_element tmw_grid_element(const std::string &name, int raw_type, int plane, const double origin[2], double a1,
                             double a2, double t1, double t2, const int k[4], const int s[2], int form);
// The drafting example: points P1 to P3 (layer 1) and draft "SHEET 1" with
// views FRONT (plane 2, scale 1, 0 degrees, at (100, 100)) and TOP (plane
// 3, scale 0.5, 90 degrees, at (300, 100), not shown, filter layer 2), each
// with a 2D line (0, 0)-(20, 0) and a circle of radius 5 about (10, 10) on
// layer 2, and in FRONT a point grid of ten points (x = 0, 5, ..., 20, y =
// 0, 10). Other writers place their drafting elements on the views'
// planes: tmw_drafting_plane gives the plane of "FRONT" or "TOP" (0 for
// another name), tmw_drafting_view the view element's position in m (-1
// none; after tmw_add_model its data_dw is the view's element address).
tmw_model tmw_drafting_model(int form);
int tmw_drafting_plane(const std::string &view);
int tmw_drafting_view(const tmw_model &m, const std::string &view);
// Draft "TURNED" of fifteen shown views V1 to V15 (planes 2 to 16, origin
// (5, -3, 2)) on the xy, xz and yz planes (five views each), at the angles
// 0, 30, 90, -90 and 180 degrees and the scales 0.25, 0.5 and 2 in turn,
// view i at (100 + 150 (i mod 5), 100 + 150 (i div 5)) on the sheet, each
// with the 2D line Li from (2, 3) to (-7, 11) and the arc Ai about (4, 5) of
// radius 3 from 0.3 to 2.1 radians, and the model point M1 at (10, 2, 7),
// which every view shows at (5, 5) on its plane. With clip_boxes the views'
// clip boxes (sheet mm) take turns by threes: V1 to V3 and V10 to V12
// around their content (their place +-40), V4 to V6 and V13 to V15 beside
// it (their place + 60 to + 100 both ways), V7 to V9 of no area (all 0, as
// a written view without a boundary has it); else every box is +-500. With
// inch the model is in inches (unit 25.4 mm, model dimension 40): the same
// numbers for the model and view-space geometry, the sheet lengths in round
// inches (view i at (4 + 6 (i mod 5), 4 + 6 (i div 5)), boxes +-1.5 around,
// + 2.5 to + 4 beside, else +-20).
tmw_model tmw_turned_views_model(int form, bool clip_boxes = false, bool inch = false);
// A draft of `views` views, each on a plane of its own with `lines` 2D
// lines on it (line i of view v from (i, v) to (i + 10, v)), for timing.
tmw_model tmw_bulk_drafting_model(int views, int lines, int form);
// Points P1 to P3 in the model and draft "VIEWS" of `views` shown views V1,
// V2, ... (plane v + 2 at height 10 (v - 1) over the xy plane, ten views a
// row on the sheet; past 100 views, drafts "VIEWS 2", "VIEWS 3", ... of the
// next hundred each), each with `elements` 2D elements on its plane: every
// fifth a circle of radius 2 about (i, v - 1), the others lines from
// (i, v - 1) to (i + 10, v - 1), i counting the view's elements from 0.
tmw_model tmw_views_drafting_model(int views, int elements, int form);

#endif
