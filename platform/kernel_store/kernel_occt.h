// Inside the kernel stand-in, the modelling library's side: the geometry
// objects behind geometry tags, the shapes of bodies built from their
// records, and bodies made from shapes (sewing, receiving). Included only by
// the stand-in's sources that work with Open CASCADE.
#ifndef QX_PLATFORM_KERNEL_STORE_KERNEL_OCCT_H
#define QX_PLATFORM_KERNEL_STORE_KERNEL_OCCT_H

#include "platform/kernel_store/kernel_model.h"

#include <Geom2d_BSplineCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Geometry.hxx>
#include <Geom_Surface.hxx>
#include <GProp_GProps.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kernel {

// Geometry objects by tag.
int add_geometry(const Handle(Geom_Geometry) & object, int cls, int type);
Handle(Geom_Geometry) geometry_object(int tag);
// The object behind a surface or curve tag of a received body whose shape
// was let go goes with the shape (the shape holds it) and comes back from
// the shape's text when asked (geometry_back_from_shelf, kernel_transmit.cpp).
// let_geometry_object_go drops the tag's object when it is `held`: true when
// it did; put_geometry_object_back puts one back behind a live curve or
// surface tag that has none.
bool let_geometry_object_go(int tag, const Geom_Geometry *held);
void put_geometry_object_back(int tag, const Handle(Geom_Geometry) & object);
// Puts back the objects of the body a geometry tag of a shape let go is
// attached to; false when the tag is none of those.
bool geometry_back_from_shelf(int tag);
gp_Pnt point_of(int tag);
Handle(Geom_Curve) curve_of(int tag);
Handle(Geom_Surface) surface_of(int tag);
// Drops every geometry object (a new session).
void forget_geometry_objects();
// Puts a new object behind a tag. Objects are never changed in place once
// they have a tag: a roll-back mark keeps the handles it saw.
void replace_geometry_object(int tag, const Handle(Geom_Geometry) & object);
// KI_curve_... / KI_surface_... of an object (0 for a kind the stand-in
// does not type yet).
int curve_type(const Handle(Geom_Curve) & curve);
int surface_type(const Handle(Geom_Surface) & surface);
// The period over which a surface closes in u (or v), 0 where it does not:
// its period, or the span of its parameters where the lines at both ends
// coincide (a profile circle trimmed to a whole turn and swung).
double closing_period(const Handle(Geom_Surface) & s, bool in_u);

// Arguments of the routines: text for the journal, checks that answer the
// routine's code with the failure text written.
std::string vector_text(const double *v);
bool finite3(const double *v);
int check_position(const char *routine, const char *what, const double *p);
int check_direction(const char *routine, const char *what, const double *d, gp_Dir *out);
int check_radius(const char *routine, const char *what, const double *r);
int check_spline_sizes(const char *routine, const int *dimension, const int *order, const int *n_poles);
int split_knots(const char *routine, const double *flat, int n, int order, std::vector<double> *knots,
                std::vector<int> *mults);
void put3(double out[3], const gp_XYZ &v);
// Runs a creator: its tag output is zeroed first and written on success.
void create(const char *routine, const std::string &arguments, int *tag, int *ifail,
            const std::function<int(int *)> &work);
// The parameter of a point on a curve: the foot of its perpendicular.
bool parameter_on(const Handle(Geom_Curve) & c, const gp_Pnt &p, double *t);
// The distance of a point from a surface (its nearest foot found by the
// library's extrema and by its surface analysis, the nearer taken); false
// when neither finds one.
bool point_surface_distance(const Handle(Geom_Surface) & s, const gp_Pnt &p, double *d);
// The same with the foot's parameters.
bool point_surface_foot(const Handle(Geom_Surface) & s, const gp_Pnt &p, gp_Pnt2d *uv, double *d);
// The point searches of a surface or curve, built at its first projection
// and kept with it (the library builds a new structure per projection
// otherwise): over its whole range, within a parameter box, and the
// surface analysis. Perform a point on them and read the answers before
// asking for the searches of another object: a few hundred objects keep
// theirs at most, and a new one past that drops them all.
GeomAPI_ProjectPointOnSurf &surface_projection(const Handle(Geom_Surface) & s);
GeomAPI_ProjectPointOnSurf &surface_projection_in(const Handle(Geom_Surface) & s, const double box[4]);
Handle(ShapeAnalysis_Surface) surface_analysis(const Handle(Geom_Surface) & s);
GeomAPI_ProjectPointOnCurve &curve_projection(const Handle(Geom_Curve) & c);
// The curve's kept searches noted as curve_projection notes them, without
// the projection: a caller that answers without the library keeps the
// same objects alive and drops the same searches as one that asks it.
void note_curve_searched(const Handle(Geom_Curve) & c);
// A surface turned in u and a curve turned round, made once per object and
// kept with it, so that a body built again from its records meets the same
// objects (and their kept searches).
const Handle(Geom_Surface) & kept_u_reversed(const Handle(Geom_Surface) & s);
const Handle(Geom_Curve) & kept_reversed(const Handle(Geom_Curve) & c);
// A body's own copy of a surface searched through the surface it was copied
// from while the body is made: the copy's geometry is the same, and the
// first search of a new object builds its whole sampling grid again (most
// of a one-face sheet's cost on a B-spline surface). A null original ends
// it (the copy's own searches serve it again). `searched_surface` answers
// the object whose searches serve `s` (s itself when none is set).
void search_surface_as(const Handle(Geom_Surface) & copy, const Handle(Geom_Surface) & original);
Handle(Geom_Surface) searched_surface(const Handle(Geom_Surface) & s);
// The library's projection of a curve over first .. last onto a surface
// (GeomProjLib::Curve2d), kept with the surface: asked again for the same
// curve object, range and tolerance it answers the same curve and the
// tolerance reached without projecting again.
Handle(Geom2d_Curve) kept_curve_on_surface(const Handle(Geom_Curve) & c, double first, double last,
                                           const Handle(Geom_Surface) & s, double *tolerance);
// The nearest foot of a point on a surface as point_surface_foot found it,
// kept with the surface for the last few points asked: the same point (to
// the bit) answers the same foot without searching again. False when the
// point is not among them.
bool kept_point_foot(const Handle(Geom_Surface) & s, const gp_Pnt &p, gp_Pnt2d *uv, double *d);
void keep_point_foot(const Handle(Geom_Surface) & s, const gp_Pnt &p, const gp_Pnt2d &uv, double d);
// The searches go with the geometry object, or with the surfaces and
// curves of a shape's faces and edges, or all at once (a new session).
void forget_searches_of(const Handle(Geom_Geometry) & object);
void forget_searches_of(const TopoDS_Shape &shape);
void forget_all_searches();
// The nearest foot of a point within a parameter box {u0, u1, v0, v1} of a
// surface: the feet of both searches, moved by whole periods into the box
// where the surface is periodic (so a box across a seam answers the side it
// holds), nearest kept; false when no foot lies in the box.
bool point_surface_foot_in_box(const Handle(Geom_Surface) & s, const gp_Pnt &p, const double box[4], gp_Pnt2d *uv,
                               double *d);
// A point this near a surface lies on it (metres): a foot at an end of a
// meridian or profile counts for it.
const double ON_SURFACE = 0.01 * LEAST_TOLERANCE;
// A foot Newton's steps find on a free-form surface counts as the nearest
// within this of the point (metres): another sheet of the surface that near
// is a seam or a collapsed side, which are left to the whole search.
const double NEWTON_REACH = 100 * LEAST_TOLERANCE;
// The nearest foot of a point on a surface within a box {u0, u1, v0, v1}
// found without the library's sampled search (kernel_surface_feet.cpp):
// in closed form on elementary, swung and extruded surfaces, else by
// Newton's steps from start (when given) landing within reach of the point.
// False wherever the whole search could answer otherwise (a pole, an axis,
// two feet as near, an end or side the point does not lie on, and unless
// either_side next to a seam); then the caller asks the whole search.
bool direct_surface_foot(const Handle(Geom_Surface) & s, const gp_Pnt &p, const double box[4], const gp_Pnt2d *start,
                         double reach, bool either_side, gp_Pnt2d *uv, double *d);
// The point of a surface at u, v as the surface's own evaluation gives it
// (or its kept adaptor's, surface_evaluator, through_evaluator): on a
// B-spline kept for the last points asked of every surface, so that the
// same parameters to the bit answer the same point without evaluating the
// poles again; any other surface is evaluated afresh.
gp_Pnt kept_surface_value(const Handle(Geom_Surface) & s, double u, double v, bool through_evaluator);
// The answers of direct_surface_foot on a B-spline surface, kept with its
// searches for the last questions asked (the point, the box, the start,
// the reach and the side, to the bit): the same question answers the same
// foot, or none, without Newton's steps. False when it is not kept.
const int NEWTON_QUESTION = 12;
bool kept_newton_foot(const Handle(Geom_Surface) & s, const double question[NEWTON_QUESTION], bool *found, gp_Pnt2d *uv,
                      double *d);
void keep_newton_foot(const Handle(Geom_Surface) & s, const double question[NEWTON_QUESTION], bool found,
                      const gp_Pnt2d &uv, double d);
// The same from the nearest of the surface's kept feet, the foot noted.
bool quick_surface_foot(const Handle(Geom_Surface) & s, const gp_Pnt &p, const double box[4], gp_Pnt2d *uv, double *d);
// The start a new point's Newton steps take on a surface (the foot of the
// nearest of its kept points), and the foot noted as the surface's latest.
bool foot_start(const Handle(Geom_Surface) & s, const gp_Pnt &p, gp_Pnt2d *start);
void note_foot(const Handle(Geom_Surface) & s, const gp_Pnt &p, const gp_Pnt2d &uv);
// The period over which a surface closes in u (or v): its period, or the
// span of its parameters where its end lines meet; 0 where it does not
// close. Kept with the surface's searches.
double seam_period(const Handle(Geom_Surface) & s, bool in_u);
// An adaptor that evaluates the surface quickly anywhere on it (a B-spline
// from its kept span), kept with its searches.
const Handle(GeomAdaptor_Surface) & surface_evaluator(const Handle(Geom_Surface) & s);
double kept_seam_period(const Handle(Geom_Surface) & s, bool in_u);
// The period over which a surface closes (closing_period), kept with its
// searches once measured: false when it has not been kept yet.
bool kept_closing_period(const Handle(Geom_Surface) & s, bool in_u, double *period);
void keep_closing_period(const Handle(Geom_Surface) & s, bool in_u, double period);
// The surface analysis's ValueOfUV and NextValueOfUV (kept analysis),
// answered by direct_surface_foot where it can.
gp_Pnt2d surface_value_of_uv(const Handle(Geom_Surface) & s, const gp_Pnt &p, double precision);
gp_Pnt2d surface_next_value_of_uv(const Handle(Geom_Surface) & s, const gp_Pnt2d &before, const gp_Pnt &p,
                                  double precision);
// Parameters moved by whole periods into a box {u0, u1, v0, v1} where the
// surface is periodic and they fit; as they are otherwise.
gp_Pnt2d moved_into_box(const Handle(Geom_Surface) & s, const gp_Pnt2d &uv, const double box[4]);
// The same within a face's parameter box (its curves on its surface).
bool point_face_foot(const TopoDS_Face &face, const gp_Pnt &p, gp_Pnt2d *uv, double *d);
// Whether a curve on a surface runs over the whole range f..l (a periodic
// one runs over any).
bool covers(const Handle(Geom2d_Curve) & uv, double f, double l);
// The curve on a surface of a curve in space that runs straight in the
// surface's parameters (uniformly over f..l, from the foot of its start on
// round to the foot of its end), or null when the curve does not run so
// within the tolerance.
Handle(Geom2d_Curve) straight_on_surface(const Handle(Geom_Curve) & c, double f, double l,
                                         const Handle(Geom_Surface) & s, double tolerance);
// The foot of a point where the surface collapses (a pole, an apex), its
// parameter along the collapsed side taken from the foot `next` beside it
// and moved by whole periods next to it; false when the surface does not
// collapse at the point.
bool collapsed_foot(const Handle(Geom_Surface) & s, const gp_Pnt &p, double precision, const gp_Pnt2d &next,
                    gp_Pnt2d *foot);
// Whether a curve on a surface covers f..l and stays within the tolerance
// of the curve in space at the same parameters.
bool follows_on_surface(const Handle(Geom_Curve) & c, const Handle(Geom2d_Curve) & uv, const Handle(Geom_Surface) & s,
                        double f, double l, double tolerance);
// The curve on a surface of a curve in space, fitted through the feet of
// points of the curve, each found next to the one before so that it stays
// on one side of a seam; null unless it follows the curve within the
// tolerance. The library's curve projection can stop part way along a
// meridian of a surface of revolution, or fail outright, where the curve
// lies on the surface all the same.
Handle(Geom2d_BSplineCurve) spline_through_feet(const Handle(Geom_Curve) & c, const Handle(Geom_Surface) & s, double f,
                                                double l, double tolerance);

// SP-curves: a curve in the parameters of a surface. Its tag's object is a
// curve in space that follows it (for bodies); enquiries use these.
struct SpCurve {
    int surface = 0;             // the basis surface's tag
    Handle(Geom_Surface) basis;  // its object when the SP-curve was made
    Handle(Geom2d_BSplineCurve) uv;
};
const SpCurve *sp_curve_of(int tag);
void keep_sp_curve(int tag, const SpCurve &sp);
void forget_sp_curve(int tag);
void forget_sp_curves();
// A point of a curve at a parameter (an SP-curve through its surface).
gp_Pnt curve_point(int tag, double t);

// A B-spline curve handed out as lists (the layout of OUBSPC).
struct SplineLists {
    int poles = 0, dimension = 0, order = 0, n_poles = 0, knots = 0, properties = 0;
};
SplineLists hand_out_bspline(const Handle(Geom_BSplineCurve) & curve);
// The part of a curve between two of its parameters as a B-curve, as the
// library's conversion of the trimmed curve gives it.
Handle(Geom_BSplineCurve) bspline_between(const Handle(Geom_Curve) & c, double first, double last);
// A periodic B-spline is handed out with pole j starting its span at knot
// j - degree of the knots handed out (the first knot repeated once per
// multiplicity): the library's poles are taken from this many places on
// when the first knot is repeated.
int periodic_pole_shift(int first_multiplicity);
// Writes the lists to the outputs of OUBSPC, OUBSCU and OUBSED (null ones
// are skipped) and zeroes them first.
void put_spline_lists(const SplineLists &lists, int *poles, int *dimension, int *order, int *n_poles, int *knots,
                      int *properties);

// A box in metres: low corner, then high; void when there is no geometry.
struct ShapeBox {
    bool is_void = true;
    double box[6] = {0, 0, 0, 0, 0, 0};
    double diagonal() const;
};

// A number no shape made in this process had before (shape_serial).
inline long long next_shape_serial()
{
    static long long made = 0;
    return ++made;
}

// The shape of a body and which tag answers for each of its sub-shapes (a
// seam the stand-in added answers with its face's tag).
struct BodyShape {
    TopoDS_Shape shape;
    // This shape's own number: a shape is never changed but for what drops
    // its text, so a body's text made of the shape of this number, while
    // that text lasts, is made of the same sub-shapes and tags.
    long long serial = next_shape_serial();
    std::vector<TopoDS_Vertex> vertices;         // per vertex record
    std::vector<TopoDS_Edge> edges;              // per edge record
    std::vector<TopoDS_Face> faces;              // per face record
    std::vector<TopoDS_Shell> shells;            // per shell record
    std::unordered_map<const void *, int> tags;  // TShape address -> tag
    int tag_of(const TopoDS_Shape &s) const;
    // The boxes of the whole shape and of each face, measured when first
    // asked (body_box, face_box) and kept while the shape is current.
    mutable bool boxes_measured = false;
    mutable ShapeBox box;
    mutable std::vector<ShapeBox> face_boxes;
    // The sign of each shell (KI_shell_...), measured when first asked
    // (the volume each closed shell bounds) and kept while the shape is.
    mutable bool signs_measured = false;
    mutable std::vector<int> shell_signs;
    // The mass properties at unit density and the periphery, integrated
    // when first asked for the body type named (0: not yet) and kept while
    // the shape is: the writer asks for a body's several times.
    mutable int mass_type = 0;
    mutable GProp_GProps mass;
    mutable double periphery = 0;
    // The check's findings (CHCKEN), made when first asked and kept while
    // the shape is: a sheet or solid is checked by its maker, then by the
    // sewing and the import. A tolerance set in the shape in place (SETLEN,
    // a roll-back) drops them.
    struct Finding {
        int token = 0, entity = 0;
        bool has_position = false;
        double position[3] = {0, 0, 0};
    };
    mutable bool checked = false;
    mutable std::vector<Finding> findings;
    // The sign of the volume a solid's shape bounds where its maker already
    // took it (the sewing turns a closed shell the right way out by it): 1,
    // or 0 where it was not taken. The check's inside-out test takes it
    // rather than integrate again; tolerances set in place leave it true.
    int settled_sign = 0;
    // The shape's B-rep text, written when the body is first filed and kept
    // while the shape is, on a scratch file's shelf (at `text_at`, of
    // `text_size` bytes) rather than in memory: filing it again reads that
    // same text back. (The text a body was received from is it only where
    // the check of that text found that the writer gives it again: the
    // library's reader derives some directions again, so a shape read back
    // may write zeros of another sign or other last digits.) Whatever changes
    // the shape in place (SETLEN, a roll-back, a mesh, an algorithm that may
    // widen its tolerances) drops it.
    mutable bool has_text = false;
    mutable long long text_at = 0;
    mutable size_t text_size = 0;
    mutable long text_owner = 0;  // the process whose shelf holds it
    // A shape received from a transmit file keeps the place on the shelf of
    // the B-rep text it was read from while it is as that text (and its
    // exact vertices) gave it, so that it can be let go and read back the
    // same to the bit (`let_received_shape_go`). What changes the shape in
    // place drops this with its own text.
    mutable bool as_received = false;
    mutable long long received_at = 0;
    mutable size_t received_size = 0;
    mutable long received_owner = 0;
    void drop_text() const
    {
        has_text = false;
        as_received = false;
    }
};
// The volume a closed shell of planar faces with straight edges bounds
// (positive when its faces look out), computed exactly; false, with
// nothing set, for any other shell, and for one with edges written as
// two-pole B-splines whose sum nearly cancels.
bool planar_shell_volume(const TopoDS_Shape &shell, double *volume);
// Whether the library's analyser certainly finds a shape sound without
// running it: a one-face sheet, or a solid of one closed shell, whose every
// face is a plane bounded by one simple polygon of straight edges, every
// corner on its edges and the plane well within tolerance, sides clear of
// each other by a wide margin (kernel_polygon_faces.cpp). False leaves the
// verdict to the analyser.
bool polygon_faces_sound(const TopoDS_Shape &shape);
// Whether the library's analyser finds a face, shell or solid sound, its
// tests run one by one: each the library's own, except that a loop whose
// curves on the face are straight or polynomial B-splines running forward,
// meeting end to end and clear of each other by a wide margin, is known not
// to cross itself, and a face holding one such loop running anticlockwise,
// or a convex polygon round clockwise holes well inside it, on a surface
// open both ways, is known to hold its loops the right way
// (kernel_polygon_faces.cpp). False at the first finding, or where no face
// has such a loop: the verdict is then the analyser's, run as before.
bool sound_by_parts(const TopoDS_Shape &shape);
// The sign of the volume a closed shape bounds: 1 when its faces look out,
// -1 when it is inside out, 0 for none. Exact for planes with straight
// edges, else by a quick integration wherever that settles the sign, else
// by the library's fixed rule (kernel_volume_sign.cpp).
int closed_volume_sign(const TopoDS_Shape &shape);
// The quick integration's sign alone: 0 where it cannot settle it.
int quick_volume_sign(const TopoDS_Shape &shape);
// The span (metres, the diagonal of the inputs' box) that an algorithm's
// inputs are scaled up to lie within, and the check judges a body at. The
// library resolves lengths to its own fixed tolerance (1e-7 in the shapes'
// units), which is 5e-5 of a 2 mm part laid out in metres: the volume of
// two crossing cylinders of that radius came out in the fifth digit, and a
// pipe of a profile edge below some 1e-4 of them crashed the library.
// Scaled by a power of two (exact in floating point) until they span
// between half this and this, the inputs are resolved to about 1e-8 of
// their size, as a part laid out in millimetres is.
const double FITTED_SPAN = 8.0;
// The span (metres) that the inputs of a boolean are scaled up to lie
// within. The library's face/face intersection fits each section edge's
// curves on its faces to its fixed 1e-7 in the shapes' units, so what a
// boolean encloses is off by a share of about 1e-7 over the shapes' size in
// those units: two crossing cylinders of radius 1 have their common part
// 1.3e-9 small, and so had a 2 mm pair scaled to FITTED_SPAN (a radius of
// 1.024). Scaled to between 16 and 32, crossing cylinders (of equal radii
// and not), balls and blocks hold their closed forms to 1e-10 and better,
// for about a tenth more time.
const double BOOLEAN_SPAN = 32.0;
// The power of two that brings the shapes' span up to `span` (metres);
// 1 for shapes that span half of it or more (kernel_boxes.cpp).
double fitting_scale(const std::vector<TopoDS_Shape> &shapes, double span = FITTED_SPAN);
// The library's optimal box (no shape tolerance) of a body's shape and of
// one of its faces, kept with the shape.
const ShapeBox &body_box(const BodyShape &shape);
const ShapeBox &face_box(const BodyShape &shape, size_t face);
// The same measured on any shape, not kept.
ShapeBox measure_box(const TopoDS_Shape &shape);

// When a body cannot be laid out, what is wrong: a fault of the body (a
// CHCKEN token and the entity it names) or, with token 0, only the code.
struct BuildFault {
    int token = 0;
    int entity = 0;
};

// The shape of a body, built from its records when they changed since.
// 0, or a code with the failure text and `fault` filled.
int body_shape(const char *routine, Body &body, const BodyShape **shape, BuildFault *fault);
// The shape without building: null when there is none.
BodyShape *stored_shape(int body);
// Keeps a shape for a body (made elsewhere from the body's records).
BodyShape &store_shape(int body);

// Shapes of received bodies let go (kernel_transmit.cpp). A run that
// receives many bodies from transmit files and keeps them all (the
// translator's import, each body held until the part is saved) holds only
// the latest received shapes; an older one that is still as it was received
// is let go once its own B-rep text is on the shelf, and read back from the
// text it was received from when it is asked for again (stored_shape), the
// same shape to the bit with the same tags. Nothing is let go while a
// roll-back mark is live.
// The shape of a body let go, read back and kept again; false when the body
// has none let go (or it cannot be read back).
bool shape_back_from_shelf(int body);
// Forgets what was kept to read a body's shape back (a new shape is kept
// for it, it is forgotten, the session starts over).
void forget_shape_let_go(int body);
void forget_shapes_let_go();

// A body taken from a shape, before it gets tags. Seams and other edges the
// kernel's bodies do not have are left out of the records but kept with the
// face they lie in.
struct ShapeFace {
    TopoDS_Face face;
    int sense = 1;
    Handle(Geom_Surface) surface;
    std::vector<std::vector<std::pair<int, int>>> loops;  // per loop: (edge, sense)
    std::vector<TopoDS_Edge> hidden_edges;
    // Vertices of vertex loops (a minimum body's one loop, a cone's apex).
    std::vector<int> vertex_loops;
};
struct ShapeBody {
    int type = 0;
    TopoDS_Shape shape;
    std::vector<std::vector<int>> shells;  // face indexes
    std::vector<ShapeFace> faces;
    std::vector<TopoDS_Edge> edges;
    std::vector<std::array<int, 2>> edge_vertices;
    std::vector<Handle(Geom_Curve)> curves;
    std::vector<TopoDS_Vertex> vertices;
};
// Whether the face's own wires use the edge both ways: a seam of that face,
// where it wraps round its closed surface. An edge between two faces that
// lie on one closed surface has a curve on each side of the surface's seam
// line too (the library's own closed test holds for it), but it bounds
// both faces and is no seam of either.
bool is_seam_of(const TopoDS_Edge &edge, const TopoDS_Face &face);
// The face's seams (each edge is_seam_of it holds for), each once, as its
// wires first give them: one walk of the face's edges rather than one for
// each edge asked.
std::vector<TopoDS_Edge> seams_in_face(const TopoDS_Face &face);
// Reads the structure of a shape; 0, or a code with the failure text when
// the stand-in cannot take it as a body. An edge a face uses both ways
// (is_seam_of) is taken for the library's seam and left out, unless
// `own_seams` holds it (by its TShape): an edge of the body's own that a
// face uses both ways.
int analyse_shape(const char *routine, const TopoDS_Shape &shape, ShapeBody *out,
                  const std::unordered_set<const void *> *own_seams = nullptr);
// The edges of a body's own (each a live edge tag) that a face of its
// shape uses both ways: what a route through the library hands to
// analyse_shape as `own_seams`, through the images its algorithm made.
std::vector<TopoDS_Edge> own_seam_edges(const BodyShape &shape);
// Gives an analysed shape records, tags and geometry tags in `body` (whose
// tag is set and whose records are empty). Cannot fail. `kept` (may be
// null) names, by TShape, faces, edges and vertices of the shape that take
// a dead tag of the body's again instead of a new one.
void commit_shape(ShapeBody &in, Body &body, const std::unordered_map<const void *, int> *kept = nullptr);

// The modelling side's tables as a whole: the geometry objects, the
// SP-curves and the shapes of bodies (they write down their changes for
// roll-back marks, as the session's tables do).
UndoMap<std::unordered_map<int, Handle(Geom_Geometry)>> &geometry_objects();
UndoMap<std::unordered_map<int, SpCurve>> &sp_curves();
UndoMap<std::map<int, std::shared_ptr<BodyShape>>> &shapes();

// The fault tokens CHCKEN would give a body (none: valid); 0, or a code
// when the body cannot be laid out.
int body_fault_tokens(const char *routine, Body &body, std::vector<int> *tokens);

// The shape of a region of a body: a solid of its shells' faces (0, or a
// code: a dead tag, another class, a body that cannot be laid out).
int region_shape(const char *routine, int region, Body **body, TopoDS_Shape *out);

// The shape with the edges of every wire in the order they follow round
// their face (an algorithm's result may list them in another order).
TopoDS_Shape wires_in_loop_order(const TopoDS_Shape &shape);

// Turns the loops of a face that run the wrong way round (the outer loop
// anticlockwise about the face's normal, holes clockwise); `turned` says
// whether any was. 0, or a code when the body cannot be laid out.
int orient_face_loops(const char *routine, Body &body, int face, bool *turned);
// Turns a face over: its normal and each of its loops.
void turn_face(Body &body, Face &face);
// Whether a loop of a face crosses itself or another (the body laid out).
bool face_loops_cross(const BodyShape &shape, int face);

// A body's records and shape replaced by those of an analysed shape (its
// topology tags renewed, its own tag kept); the geometry it had goes. The
// faces, edges and vertices `kept` names (by TShape) keep the tag, and the
// identifier, of an entity of the body's old records: what an operation
// left in place, or the one of several pieces it merged.
void recommit_body(Body &body, ShapeBody &read, const std::unordered_map<const void *, int> *kept = nullptr);
// The shape of a body as its own copy, for an algorithm that may change
// its input; 0, or a code with the failure text (a fault of the body
// answers KI_bad_geom_topol).
int body_shape_copy(const char *routine, int body, TopoDS_Shape *copy);

}  // namespace kernel

#endif
