// Kernel geometry: the objects behind geometry tags, their creators and the
// enquiries that give their data back.
#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/os/math_constants.h"

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_CartesianPoint.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <cmath>
#include <unordered_map>

namespace kernel {

// The one table from geometry tag to library object. It is a static inside the function, so it is
// made at the first call and does not depend on the order in which other statics are set up.
UndoMap<std::unordered_map<int, Handle(Geom_Geometry)>> &geometry_objects()
{
    static UndoMap<std::unordered_map<int, Handle(Geom_Geometry)>> m;
    return m;
}

namespace {

UndoMap<std::unordered_map<int, Handle(Geom_Geometry)>> &objects()
{
    return geometry_objects();
}

}  // namespace

// Puts another object behind an existing tag. The searches kept for the old object are dropped
// while the table still holds it; after the assignment its handle would be gone. The class and
// type recorded for the tag are left as they are, so the new object has to suit them.
void replace_geometry_object(int tag, const Handle(Geom_Geometry) & object)
{
    Handle(Geom_Geometry) &kept = objects()[tag];
    forget_searches_of(kept);
    kept = object;
}

// Gives an object its tag and enters it in two places: the session's record keeps class and type,
// the table here keeps the object itself. The enquiries need both, as find_geometry checks the tag
// and geometry_object fetches what is behind it.
int add_geometry(const Handle(Geom_Geometry) & object, int cls, int type)
{
    int tag = new_tag(cls);
    Geometry &g = session().geometry[tag];
    g.cls = cls;
    g.type = type;
    objects()[tag] = object;
    return tag;
}

Handle(Geom_Geometry) geometry_object(int tag)
{
    // Read through a const table: a read writes nothing down under a mark.
    const auto &kept = objects();
    // The usual case: the object is in the table and is returned without any change to it.
    auto it = kept.find(tag);
    if (it != kept.end())
        return it->second;
    // The object of a received body's surface or curve goes with the body's
    // shape when that is let go, and comes back from the shape's text.
    if (!geometry_back_from_shelf(tag))
        return Handle(Geom_Geometry)();
    // The table is searched again because the object was entered after the first search, whose
    // result says nothing about it. If it is still not there, the caller gets a null handle.
    it = kept.find(tag);
    return it == kept.end() ? Handle(Geom_Geometry)() : it->second;
}

// Takes an object out of the table while its tag stays as it is, so that geometry_object can fetch
// it back later. `held` names the object the caller means to release: if the tag has been given
// another object since, the pointers differ, nothing is removed and the answer is false.
bool let_geometry_object_go(int tag, const Geom_Geometry *held)
{
    auto it = objects().find(tag);
    if (held == nullptr || it == objects().end() || it->second.get() != held)
        return false;
    objects().erase(tag);
    return true;
}

// The counterpart of let_geometry_object_go. An object is entered only for a tag that is still
// live and is a point, curve or surface, so an entity deleted in the meantime does not get its
// object back.
void put_geometry_object_back(int tag, const Handle(Geom_Geometry) & object)
{
    const TagEntry *e = live(tag);
    if (object.IsNull() || e == nullptr ||
        (e->cls != KI_class_point && e->cls != KI_class_curve && e->cls != KI_class_surface))
        return;
    // An object already in the table wins. It may have been set by replace_geometry_object since,
    // and overwriting it would undo that change.
    if (objects().find(tag) == objects().end())
        objects()[tag] = object;
}

// Makes sure that the table itself holds the object, fetching it back if it was let go. Tag 0
// stands for no geometry and is passed over. The outcome is not reported.
void keep_geometry_object(int tag)
{
    if (tag != 0 && objects().find(tag) == objects().end())
        geometry_back_from_shelf(tag);
}

// A tag without a point gives the origin, which cannot be told from a real point there. A caller
// that must know the difference checks the tag first, as OUTPOI does with find_geometry.
gp_Pnt point_of(int tag)
{
    Handle(Geom_CartesianPoint) p = Handle(Geom_CartesianPoint)::DownCast(geometry_object(tag));
    return p.IsNull() ? gp_Pnt() : p->Pnt();
}

// Null for a tag whose object is missing or is not a curve, since the downcast of either is null.
// surface_of works the same way for surfaces.
Handle(Geom_Curve) curve_of(int tag)
{
    return Handle(Geom_Curve)::DownCast(geometry_object(tag));
}

Handle(Geom_Surface) surface_of(int tag)
{
    return Handle(Geom_Surface)::DownCast(geometry_object(tag));
}

// Sorts a library curve into the kernel's types; the handle must not be null. Bezier curves count
// as B-splines. A trimmed curve is reported as trimmed, whatever it is cut from, and a kind not
// listed, such as a parabola, gives 0.
int curve_type(const Handle(Geom_Curve) & c)
{
    if (c->IsKind(STANDARD_TYPE(Geom_Line)))
        return KI_curve_line;
    if (c->IsKind(STANDARD_TYPE(Geom_Circle)))
        return KI_curve_circle;
    if (c->IsKind(STANDARD_TYPE(Geom_Ellipse)))
        return KI_curve_ellipse;
    if (c->IsKind(STANDARD_TYPE(Geom_BSplineCurve)) || c->IsKind(STANDARD_TYPE(Geom_BezierCurve)))
        return KI_curve_bspline;
    if (c->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
        return KI_curve_trimmed;
    return 0;
}

// Unlike curve_type, this looks through trimming: a trimmed cylinder is reported as a cylinder,
// and the call repeats until it reaches a surface that is not trimmed. OUTSUR likewise goes to the
// basis surface for its data.
int surface_type(const Handle(Geom_Surface) & s)
{
    Handle(Geom_RectangularTrimmedSurface) t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s);
    if (!t.IsNull())
        return surface_type(t->BasisSurface());
    if (s->IsKind(STANDARD_TYPE(Geom_Plane)))
        return KI_surface_plane;
    if (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface)))
        return KI_surface_cylinder;
    if (s->IsKind(STANDARD_TYPE(Geom_ConicalSurface)))
        return KI_surface_cone;
    if (s->IsKind(STANDARD_TYPE(Geom_SphericalSurface)))
        return KI_surface_sphere;
    if (s->IsKind(STANDARD_TYPE(Geom_ToroidalSurface)))
        return KI_surface_torus;
    if (s->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) || s->IsKind(STANDARD_TYPE(Geom_BezierSurface)))
        return KI_surface_bspline;
    if (s->IsKind(STANDARD_TYPE(Geom_OffsetSurface)))
        return KI_surface_offset;
    if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion)))
        return KI_surface_swept;
    if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution)))
        return KI_surface_swung;
    return 0;
}

// Drops what is kept for one tag. The searches go first because they are found through the object,
// which is out of reach once the entry is erased.
void shape_forget_geometry(int tag)
{
    auto kept = objects().find(tag);
    if (kept != objects().end())
        forget_searches_of(kept->second);
    objects().erase(tag);
    forget_sp_curve(tag);
}

// Empties the object table together with what is kept beside it, the curves and the searches.
// Leaving either behind would keep results for objects that are no longer in the table.
void forget_geometry_objects()
{
    objects().clear();
    forget_sp_curves();
    forget_all_searches();
}

}  // namespace kernel

using namespace kernel;

namespace kernel {

const int MAX_ORDER = 26;       // degree 25, the most the library takes
const int MAX_POLES = 1000000;  // per curve, and per surface in all

// Text of a vector for a call's arguments. With the journal off it returns at once and spends no
// time on formatting. Seventeen significant digits are enough to read the same double back.
std::string vector_text(const double *v)
{
    if (!session().journal_on)
        return std::string();
    if (v == nullptr)
        return "null";
    // A number in this format takes at most 24 characters, as in -1.2345678901234567e-308. Three
    // of them with two spaces, two brackets and the closing zero make 77, which fits.
    char text[96];
    std::snprintf(text, sizeof text, "(%.17g %.17g %.17g)", v[0], v[1], v[2]);
    return text;
}

bool finite3(const double *v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The common check of points, centres and poles. The finite test has to come before the range
// test, because a comparison with a value that is not a number is false and would let it pass.
int check_position(const char *routine, const char *what, const double *p)
{
    if (p == nullptr)
        return fail(KI_bad_parameter, "%s: no %s given", routine, what);
    if (!finite3(p))
        return fail(KI_bad_parameter, "%s: the %s is not a number", routine, what);
    // The limit holds for each coordinate, so the modelling space is a cube from -SIZE_BOX to
    // SIZE_BOX with its faces included.
    for (int i = 0; i < 3; i++)
        if (std::fabs(p[i]) > SIZE_BOX)
            return fail(KI_bad_position, "%s: the %s (%g %g %g) lies outside the modelling space", routine, what, p[0],
                        p[1], p[2]);
    return 0;
}

int check_direction(const char *routine, const char *what, const double *d, gp_Dir *out)
{
    if (d == nullptr)
        return fail(KI_bad_parameter, "%s: no %s given", routine, what);
    // The caller's vector may have any length; dividing by it gives a unit direction, (0, 0, 5)
    // becoming (0, 0, 1). A length below 1e-14 is taken as zero. A component of 1e200 overflows
    // when squared, so the length is infinite and the vector is refused.
    double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!std::isfinite(n) || n < 1e-14)
        return fail(KI_bad_parameter, "%s: the %s is zero or not a number", routine, what);
    *out = gp_Dir(d[0] / n, d[1] / n, d[2] / n);
    return 0;
}

int check_radius(const char *routine, const char *what, const double *r)
{
    if (r == nullptr)
        return fail(KI_bad_parameter, "%s: no %s given", routine, what);
    if (!std::isfinite(*r))
        return fail(KI_bad_parameter, "%s: the %s is not a number", routine, what);
    // Zero and negative radii share one code. The upper limit is the edge length of the modelling
    // cube and is itself accepted.
    if (*r <= 0)
        return fail(KI_radius_eq_0, "%s: the %s %g is not positive", routine, what, *r);
    if (*r > 2 * SIZE_BOX)
        return fail(KI_radius_too_large, "%s: the %s %g exceeds the modelling space", routine, what, *r);
    return 0;
}

// Runs a creator: its tag output is zeroed first and written on success.
void create(const char *routine, const std::string &arguments, int *tag, int *ifail,
            const std::function<int(int *)> &work)
{
    // Without a place for the code nothing is created, as a failure could not be reported. The
    // missing tag output is tested inside the call instead, so `work` can write through its
    // pointer freely.
    if (ifail == nullptr)
        return;
    if (tag != nullptr)
        *tag = 0;
    *ifail = run_call(routine, arguments, [&](const KernelTestAnswer *) {
        if (tag == nullptr)
            return fail(KI_bad_parameter, "%s: no place for the new tag", routine);
        return work(tag);
    });
}

// Distinct knots and multiplicities of a flat knot vector, checked for an
// order: non-decreasing, distinct values apart, inner multiplicity below
// the order, end multiplicity at most the order.
int split_knots(const char *routine, const double *flat, int n, int order, std::vector<double> *knots,
                std::vector<int> *mults)
{
    // Works on at least one knot and on empty output vectors. The creators call check_spline_sizes
    // first: with an order of 2 or more and no fewer poles than the order, there are at least 4
    // knots.
    for (int i = 0; i < n; i++)
        if (!std::isfinite(flat[i]))
            return fail(KI_bad_knots, "%s: knot %d is not a number", routine, i + 1);
    // Needed before the loop, which measures closeness against the whole span. Knots that are all
    // equal fail here.
    double span = flat[n - 1] - flat[0];
    if (!(span > 0))
        return fail(KI_bad_knots, "%s: the knots do not increase", routine);
    for (int i = 0; i < n; i++) {
        if (i > 0 && flat[i] < flat[i - 1])
            return fail(KI_bad_knots, "%s: knot %d is below the one before", routine, i + 1);
        // Only exactly equal values count as one repeated knot. The first knot has none before it,
        // so `back()` is not reached on an empty vector.
        if (i > 0 && flat[i] == flat[i - 1]) {
            mults->back()++;
            continue;
        }
        // A gap too small to be a step but not zero is refused rather than merged. Over a span of
        // 10 the limit is 1e-11. The message counts knots from 1, so `i` is the one before and `i
        // + 1` the current one.
        if (i > 0 && flat[i] - flat[i - 1] <= 1e-12 * span)
            return fail(KI_bad_knots, "%s: knots %d and %d are too close to tell apart", routine, i, i + 1);
        knots->push_back(flat[i]);
        mults->push_back(1);
    }
    // For order 4 the flat knots 0 0 0 0 1 1 2 2 2 2 give the values 0, 1, 2 with multiplicities
    // 4, 2, 4 and pass. If 1 came four times the curve could break apart there; a value that comes
    // five times is refused even at an end.
    for (size_t i = 0; i < mults->size(); i++) {
        bool end = i == 0 || i + 1 == mults->size();
        if ((*mults)[i] > order)
            return fail(KI_repeated_knots, "%s: knot value %g is repeated %d times", routine, (*knots)[i], (*mults)[i]);
        if (!end && (*mults)[i] == order)
            return fail(KI_discontinuous_curve, "%s: inner knot value %g is repeated %d times", routine, (*knots)[i],
                        (*mults)[i]);
    }
    return 0;
}

// Checks the sizes of one direction before they are used to compute how many knots and poles to
// read. Dimension 4 means that a weight follows the three coordinates. CRBSPS calls this once for
// u and once for v.
int check_spline_sizes(const char *routine, const int *dimension, const int *order, const int *n_poles)
{
    if (dimension == nullptr || order == nullptr || n_poles == nullptr)
        return fail(KI_bad_parameter, "%s: an argument is missing", routine);
    if (*dimension != 3 && *dimension != 4)
        return fail(KI_bad_parameter, "%s: dimension %d (3 or 4)", routine, *dimension);
    if (*order < 2)
        return fail(KI_order_lt_2, "%s: order %d", routine, *order);
    if (*order > MAX_ORDER)
        return fail(KI_bad_order, "%s: order %d exceeds %d", routine, *order, MAX_ORDER);
    if (*n_poles < *order)
        return fail(KI_insufficient_points, "%s: %d poles for order %d", routine, *n_poles, *order);
    if (*n_poles > MAX_POLES)
        return fail(KI_too_many_control_pts, "%s: %d poles", routine, *n_poles);
    return 0;
}

// Pole i of a row-by-row array of `dimension` values per pole.
int read_pole(const char *routine, const double *poles, int dimension, long i, gp_Pnt *p, double *w)
{
    // Poles are packed without gaps: with dimension 4, pole 2 starts at value 8. The index counts
    // from 0 here, while the message below counts from 1.
    const double *v = poles + i * dimension;
    int code = check_position(routine, "pole", v);
    if (code != 0)
        return code;
    *p = gp_Pnt(v[0], v[1], v[2]);
    *w = dimension == 4 ? v[3] : 1.0;
    // A rational curve or surface divides by a weighted sum, and weights above zero keep that sum
    // from vanishing. The first three values are used as the pole's position and are not divided
    // by the weight.
    if (!std::isfinite(*w) || *w <= 0)
        return fail(KI_bad_parameter, "%s: pole %ld has the weight %g", routine, i + 1, *w);
    return 0;
}

// A B-curve whose last `degree` poles repeat its first ones and whose
// knots repeat with one period is closed with all its continuity: it is
// kept as a periodic curve (what OUBSPC reports as periodic). Null when the
// curve is not of that form. `open` is the same curve as given, against
// which the periodic one is checked.
Handle(Geom_BSplineCurve) periodic_form(const double *flat, const TColgp_Array1OfPnt &p, const TColStd_Array1OfReal &w,
                                        int degree, const Handle(Geom_BSplineCurve) & open)
{
    // `unique` counts the poles without the repeated ones. A cubic with 8 poles has 5, and poles
    // 6, 7 and 8 must equal 1, 2 and 3.
    int n = p.Length();
    int unique = n - degree;
    if (degree < 1 || unique < 2)
        return nullptr;
    // The poles and weights must match exactly. A curve that is closed merely to within a
    // tolerance stays open.
    for (int i = 1; i <= degree; i++)
        if (!p(i).IsEqual(p(unique + i), 0) || w(i) != w(unique + i))
            return nullptr;
    double period = flat[unique] - flat[0];
    if (!(period > 0))
        return nullptr;
    // A flat vector has `unique + 2 * degree + 1` knots, so this loop ends at the last of them.
    // For the cubic with 8 poles and knots 0 to 11 the period is 5, and seven pairs such as 0 and
    // 5 or 6 and 11 must lie 5 apart.
    for (int j = 0; j <= 2 * degree; j++)
        if (std::fabs(flat[j + unique] - flat[j] - period) > 1e-12 * period)
            return nullptr;
    // One period of knots, from knot `degree` on.
    std::vector<double> knots;
    std::vector<int> mults;
    // In that example this takes the knots 3 to 8, both ends included: the stretch on which the
    // open curve is defined, and one whole period.
    for (int j = degree; j <= degree + unique; j++) {
        if (!knots.empty() && flat[j] == knots.back())
            mults.back()++;
        else
            knots.push_back(flat[j]), mults.push_back(1);
    }
    // The two ends are the same knot seen a period apart, and the library refuses a periodic curve
    // whose end multiplicities differ.
    if (mults.front() != mults.back())
        return nullptr;
    TColStd_Array1OfReal kv(1, static_cast<int>(knots.size()));
    TColStd_Array1OfInteger mv(1, static_cast<int>(mults.size()));
    for (size_t i = 0; i < knots.size(); i++) {
        kv(static_cast<int>(i) + 1) = knots[i];
        mv(static_cast<int>(i) + 1) = mults[i];
    }
    // Which pole the periodic form starts from depends on how the library
    // counts them: the shift that gives the same curve.
    double size = 0;
    // The largest distance of a pole from the origin sets the scale of the comparison below, since
    // rounding errors grow with the coordinates.
    for (int i = 1; i <= n; i++)
        size = std::max(size, p(i).XYZ().Modulus());
    // Tries the possible starting poles in turn and returns the first curve that agrees with the
    // open one.
    for (int shift = 0; shift < unique; shift++) {
        TColgp_Array1OfPnt q(1, unique);
        TColStd_Array1OfReal qw(1, unique);
        for (int i = 1; i <= unique; i++) {
            // The poles are taken round the ring. With 5 of them and a shift of 2, the new order
            // is 3, 4, 5, 1, 2; the weights must move with their poles.
            q(i) = p((i - 1 + shift) % unique + 1);
            qw(i) = w((i - 1 + shift) % unique + 1);
        }
        Handle(Geom_BSplineCurve) c = open->IsRational() ? new Geom_BSplineCurve(q, qw, kv, mv, degree, Standard_True)
                                                         : new Geom_BSplineCurve(q, kv, mv, degree, Standard_True);
        bool same = true;
        // Compares 17 evenly spaced points, both ends among them, at the same parameters. A
        // shifted curve can have the same shape and still run differently, so equal points at
        // equal parameters are what counts. The first mismatch ends the loop.
        for (int k = 0; k <= 16 && same; k++) {
            double t = open->FirstParameter() + (open->LastParameter() - open->FirstParameter()) * k / 16;
            same = c->Value(t).Distance(open->Value(t)) <= 1e-12 * std::max(1.0, size);
        }
        if (same)
            return c;
    }
    // No shift gave the same curve, so the caller keeps the open one.
    return nullptr;
}

void put3(double out[3], const gp_XYZ &v)
{
    out[0] = v.X();
    out[1] = v.Y();
    out[2] = v.Z();
}

}  // namespace kernel

extern "C" {

// Checks the coordinates and stores the point. Points have no kinds as curves and surfaces do, so
// the type is 0.
void CRCAPO(const double coordinates[3], int *point, int *ifail)
{
    create("CRCAPO", vector_text(coordinates), point, ifail, [&](int *tag) {
        int code = check_position("CRCAPO", "point", coordinates);
        if (code != 0)
            return code;
        gp_Pnt p(coordinates[0], coordinates[1], coordinates[2]);
        *tag = add_geometry(new Geom_CartesianPoint(p), KI_class_point, 0);
        return 0;
    });
}

// The checks run in order and stop at the first failure, whose code is returned. The direction is
// stored as a unit vector, so the line's parameter is a length measured from the given point.
void CRLICU(const double point[3], const double direction[3], int *line, int *ifail)
{
    create("CRLICU", vector_text(point) + " " + vector_text(direction), line, ifail, [&](int *tag) {
        gp_Dir d;
        int code = check_position("CRLICU", "point", point);
        if (code == 0)
            code = check_direction("CRLICU", "direction", direction, &d);
        if (code != 0)
            return code;
        gp_Pnt p(point[0], point[1], point[2]);
        *tag = add_geometry(new Geom_Line(p, d), KI_class_curve, KI_curve_line);
        return 0;
    });
}

void CRCICU(const double centre[3], const double axis[3], const double *radius, int *circle, int *ifail)
{
    create("CRCICU", vector_text(centre) + " " + vector_text(axis) + " " + real_text(radius), circle, ifail,
           [&](int *tag) {
               gp_Dir a;
               int code = check_position("CRCICU", "centre", centre);
               if (code == 0)
                   code = check_direction("CRCICU", "axis", axis, &a);
               if (code == 0)
                   code = check_radius("CRCICU", "radius", radius);
               if (code != 0)
                   return code;
               // No reference direction is given, so the library chooses the x axis of the frame,
               // and with it the point where the circle's parameter is 0. OUTCUR returns that axis
               // as its second direction.
               gp_Ax2 frame(gp_Pnt(centre[0], centre[1], centre[2]), a);
               *tag = add_geometry(new Geom_Circle(frame, *radius), KI_class_curve, KI_curve_circle);
               return 0;
           });
}

void CRELCU(const double centre[3], const double axis[3], const double major_direction[3], const double *major_radius,
            const double *minor_radius, int *ellipse, int *ifail)
{
    create("CRELCU",
           vector_text(centre) + " " + vector_text(axis) + " " + vector_text(major_direction) + " " +
               real_text(major_radius) + " " + real_text(minor_radius),
           ellipse, ifail, [&](int *tag) {
               gp_Dir a, x;
               int code = check_position("CRELCU", "centre", centre);
               if (code == 0)
                   code = check_direction("CRELCU", "axis", axis, &a);
               if (code == 0)
                   code = check_direction("CRELCU", "major direction", major_direction, &x);
               if (code == 0)
                   code = check_radius("CRELCU", "major radius", major_radius);
               if (code == 0)
                   code = check_radius("CRELCU", "minor radius", minor_radius);
               if (code != 0)
                   return code;
               // Both directions are unit vectors, so the product is the cosine of the angle
               // between them. Near a right angle the limit of 1e-9 is therefore about 1e-9
               // radians.
               if (std::fabs(a.Dot(x)) > 1e-9)
                   return fail(KI_bad_parameter, "CRELCU: the major direction is not perpendicular to the axis");
               // The library refuses an ellipse whose minor radius is the larger one. Equal radii
               // are accepted, and the curve is still kept as an ellipse.
               if (*minor_radius > *major_radius)
                   return fail(KI_bad_parameter, "CRELCU: minor radius %g above major radius %g", *minor_radius,
                               *major_radius);
               // The frame keeps the axis as given and makes the x direction exactly perpendicular
               // to it, which takes out the small tilt the check above allows.
               gp_Ax2 frame(gp_Pnt(centre[0], centre[1], centre[2]), a, x);
               *tag = add_geometry(new Geom_Ellipse(frame, *major_radius, *minor_radius), KI_class_curve,
                                   KI_curve_ellipse);
               return 0;
           });
}

void CRBSPC(const int *dimension, const int *order, const int *n_poles, const double poles[], const double knots[],
            int *curve, int *ifail)
{
    create("CRBSPC", int_text(dimension) + " " + int_text(order) + " " + int_text(n_poles), curve, ifail,
           [&](int *tag) {
               // Has to come first: the number of knots and poles read from the caller's arrays is
               // computed from these values.
               int code = check_spline_sizes("CRBSPC", dimension, order, n_poles);
               if (code != 0)
                   return code;
               if (poles == nullptr || knots == nullptr)
                   return fail(KI_bad_parameter, "CRBSPC: no poles or knots given");
               std::vector<double> k;
               std::vector<int> m;
               // The caller gives a flat knot vector of poles plus order values, while the library
               // wants distinct values with multiplicities. A cubic with 5 poles has 9 knots.
               code = split_knots("CRBSPC", knots, *n_poles + *order, *order, &k, &m);
               if (code != 0)
                   return code;
               TColgp_Array1OfPnt p(1, *n_poles);
               TColStd_Array1OfReal w(1, *n_poles);
               for (int i = 0; i < *n_poles; i++) {
                   code = read_pole("CRBSPC", poles, *dimension, i, &p(i + 1), &w(i + 1));
                   if (code != 0)
                       return code;
               }
               TColStd_Array1OfReal kv(1, static_cast<int>(k.size()));
               TColStd_Array1OfInteger mv(1, static_cast<int>(m.size()));
               for (size_t i = 0; i < k.size(); i++) {
                   kv(static_cast<int>(i) + 1) = k[i];
                   mv(static_cast<int>(i) + 1) = m[i];
               }
               // For dimension 3 the weights in `w` are all 1 and the plain constructor is used.
               // Degree is order minus 1.
               Handle(Geom_BSplineCurve) c = *dimension == 4 ? new Geom_BSplineCurve(p, w, kv, mv, *order - 1)
                                                             : new Geom_BSplineCurve(p, kv, mv, *order - 1);
               // The flat knots are passed, not the split ones, because the period is looked for
               // among the repeated values. A null result leaves the open curve in place.
               Handle(Geom_BSplineCurve) periodic = periodic_form(knots, p, w, *order - 1, c);
               if (!periodic.IsNull())
                   c = periodic;
               *tag = add_geometry(c, KI_class_curve, KI_curve_bspline);
               return 0;
           });
}

// The frame built from the point and the normal is right-handed, so the plane's own normal is the
// one given. The library chooses its x and y directions, and the u and v of the plane follow them.
void CRPLSU(const double point[3], const double normal[3], int *plane, int *ifail)
{
    create("CRPLSU", vector_text(point) + " " + vector_text(normal), plane, ifail, [&](int *tag) {
        gp_Dir n;
        int code = check_position("CRPLSU", "point", point);
        if (code == 0)
            code = check_direction("CRPLSU", "normal", normal, &n);
        if (code != 0)
            return code;
        gp_Ax3 frame(gp_Pnt(point[0], point[1], point[2]), n);
        *tag = add_geometry(new Geom_Plane(frame), KI_class_surface, KI_surface_plane);
        return 0;
    });
}

// The radius is checked last, so a bad axis is reported first. The axis point is where v is 0, and
// the library chooses the direction in which u is 0.
void CRCYSU(const double point[3], const double axis[3], const double *radius, int *cylinder, int *ifail)
{
    create("CRCYSU", vector_text(point) + " " + vector_text(axis) + " " + real_text(radius), cylinder, ifail,
           [&](int *tag) {
               gp_Dir a;
               int code = check_position("CRCYSU", "axis point", point);
               if (code == 0)
                   code = check_direction("CRCYSU", "axis", axis, &a);
               if (code == 0)
                   code = check_radius("CRCYSU", "radius", radius);
               if (code != 0)
                   return code;
               gp_Ax3 frame(gp_Pnt(point[0], point[1], point[2]), a);
               *tag = add_geometry(new Geom_CylindricalSurface(frame, *radius), KI_class_surface, KI_surface_cylinder);
               return 0;
           });
}

void CRCOSU(const double point[3], const double axis[3], const double *radius, const double *half_angle, int *cone,
            int *ifail)
{
    create("CRCOSU",
           vector_text(point) + " " + vector_text(axis) + " " + real_text(radius) + " " + real_text(half_angle), cone,
           ifail, [&](int *tag) {
               gp_Dir a;
               int code = check_position("CRCOSU", "axis point", point);
               if (code == 0)
                   code = check_direction("CRCOSU", "axis", axis, &a);
               if (code != 0)
                   return code;
               if (radius == nullptr || half_angle == nullptr)
                   return fail(KI_bad_parameter, "CRCOSU: no radius or half angle given");
               // Zero is allowed here, which is why check_radius is not used: a cone of radius 0
               // has its apex at the given point.
               if (!std::isfinite(*radius) || *radius < 0 || *radius > 2 * SIZE_BOX)
                   return fail(KI_bad_parameter, "CRCOSU: radius %g", *radius);
               double h = *half_angle;
               // An angle near 0 would make a cylinder and one near a right angle a plane; the
               // library accepts neither as a cone. The sign is free, and a negative angle gives a
               // cone that widens along its axis.
               if (!std::isfinite(h) || std::fabs(h) < 1e-9 || std::fabs(h) > QX_PI / 2 - 1e-9)
                   return fail(KI_bad_angle, "CRCOSU: half angle %g", h);
               gp_Ax3 frame(gp_Pnt(point[0], point[1], point[2]), a);
               // The kernel's cone narrows along its axis for a positive half
               // angle (the store's widens: the writer negates the angle and
               // the reader the axis); the library's widens.
               *tag = add_geometry(new Geom_ConicalSurface(frame, -h, *radius), KI_class_surface, KI_surface_cone);
               return 0;
           });
}

void CRSPSU(const double centre[3], const double *radius, int *sphere, int *ifail)
{
    create("CRSPSU", vector_text(centre) + " " + real_text(radius), sphere, ifail, [&](int *tag) {
        int code = check_position("CRSPSU", "centre", centre);
        if (code == 0)
            code = check_radius("CRSPSU", "radius", radius);
        if (code != 0)
            return code;
        // A sphere is given without an axis, so its poles are put along z. This fixes how u and v
        // run over it, not its shape.
        gp_Ax3 frame(gp_Pnt(centre[0], centre[1], centre[2]), gp_Dir(0, 0, 1));
        *tag = add_geometry(new Geom_SphericalSurface(frame, *radius), KI_class_surface, KI_surface_sphere);
        return 0;
    });
}

void CRTOSU(const double centre[3], const double axis[3], const double *major_radius, const double *minor_radius,
            int *torus, int *ifail)
{
    create(
        "CRTOSU",
        vector_text(centre) + " " + vector_text(axis) + " " + real_text(major_radius) + " " + real_text(minor_radius),
        torus, ifail, [&](int *tag) {
            gp_Dir a;
            int code = check_position("CRTOSU", "centre", centre);
            if (code == 0)
                code = check_direction("CRTOSU", "axis", axis, &a);
            if (code == 0)
                code = check_radius("CRTOSU", "major radius", major_radius);
            if (code == 0)
                code = check_radius("CRTOSU", "minor radius", minor_radius);
            if (code != 0)
                return code;
            // The axis goes through the centre as the frame's main direction, and the library
            // chooses where u starts around it.
            gp_Ax3 frame(gp_Pnt(centre[0], centre[1], centre[2]), a);
            *tag = add_geometry(new Geom_ToroidalSurface(frame, *major_radius, *minor_radius), KI_class_surface,
                                KI_surface_torus);
            return 0;
        });
}

void CRBSPS(const int *dimension, const int *u_order, const int *v_order, const int *n_u_poles, const int *n_v_poles,
            const double poles[], const double u_knots[], const double v_knots[], int *surface, int *ifail)
{
    create("CRBSPS",
           int_text(dimension) + " " + int_text(u_order) + " " + int_text(v_order) + " " + int_text(n_u_poles) + " " +
               int_text(n_v_poles),
           surface, ifail, [&](int *tag) {
               int code = check_spline_sizes("CRBSPS", dimension, u_order, n_u_poles);
               if (code == 0)
                   code = check_spline_sizes("CRBSPS", dimension, v_order, n_v_poles);
               if (code != 0)
                   return code;
               // Each direction has passed the limit on its own, but the limit is meant for the
               // whole net: 2000 by 2000 poles make 4000000 and are refused.
               long n = static_cast<long>(*n_u_poles) * *n_v_poles;
               if (n > MAX_POLES)
                   return fail(KI_too_many_control_pts, "CRBSPS: %ld poles", n);
               if (poles == nullptr || u_knots == nullptr || v_knots == nullptr)
                   return fail(KI_bad_parameter, "CRBSPS: no poles or knots given");
               std::vector<double> uk, vk;
               std::vector<int> um, vm;
               code = split_knots("CRBSPS", u_knots, *n_u_poles + *u_order, *u_order, &uk, &um);
               if (code == 0)
                   code = split_knots("CRBSPS", v_knots, *n_v_poles + *v_order, *v_order, &vk, &vm);
               // split_knots serves curves as well and reports a full inner knot as a
               // discontinuous curve. For a surface that code is exchanged for its own; the others
               // pass unchanged.
               if (code != 0)
                   return code == KI_discontinuous_curve ? KI_discontinuous_surface : code;
               TColgp_Array2OfPnt p(1, *n_u_poles, 1, *n_v_poles);
               TColStd_Array2OfReal w(1, *n_u_poles, 1, *n_v_poles);
               for (int j = 0; j < *n_v_poles; j++)
                   for (int i = 0; i < *n_u_poles; i++) {
                       // The u index runs fastest, as in hand_out_bsurface. With 4 poles in u, the
                       // pole at i = 1, j = 2 is number 9 of the array, counted from 0.
                       long index = static_cast<long>(j) * *n_u_poles + i;
                       code = read_pole("CRBSPS", poles, *dimension, index, &p(i + 1, j + 1), &w(i + 1, j + 1));
                       if (code != 0)
                           return code;
                   }
               // The library's arrays count from 1 and the vectors from 0. `ints` below does the
               // same for the multiplicities.
               auto array = [](const std::vector<double> &v) {
                   TColStd_Array1OfReal a(1, static_cast<int>(v.size()));
                   for (size_t i = 0; i < v.size(); i++)
                       a(static_cast<int>(i) + 1) = v[i];
                   return a;
               };
               auto ints = [](const std::vector<int> &v) {
                   TColStd_Array1OfInteger a(1, static_cast<int>(v.size()));
                   for (size_t i = 0; i < v.size(); i++)
                       a(static_cast<int>(i) + 1) = v[i];
                   return a;
               };
               TColStd_Array1OfReal ukv = array(uk), vkv = array(vk);
               TColStd_Array1OfInteger umv = ints(um), vmv = ints(vm);
               // The surface is made open in both directions; there is no search for a periodic
               // form as in CRBSPC.
               Handle(Geom_BSplineSurface) s =
                   *dimension == 4 ? new Geom_BSplineSurface(p, w, ukv, vkv, umv, vmv, *u_order - 1, *v_order - 1)
                                   : new Geom_BSplineSurface(p, ukv, vkv, umv, vmv, *u_order - 1, *v_order - 1);
               *tag = add_geometry(s, KI_class_surface, KI_surface_bspline);
               return 0;
           });
}

// The coordinates are cleared before the checks, so a failed call leaves zeros. The class check
// has to precede point_of, which would answer with the origin for a tag that is not a point.
void OUTPOI(const int *point, double coordinates[3], int *ifail)
{
    if (ifail == nullptr)
        return;
    if (coordinates != nullptr)
        coordinates[0] = coordinates[1] = coordinates[2] = 0;
    *ifail = run_call("OUTPOI", int_text(point), [&](const KernelTestAnswer *) {
        if (point == nullptr || coordinates == nullptr)
            return fail(KI_bad_parameter, "OUTPOI: an argument is missing");
        Geometry *g = nullptr;
        int code = find_geometry("OUTPOI", *point, KI_class_point, &g);
        if (code != 0)
            return code;
        put3(coordinates, point_of(*point).XYZ());
        return 0;
    });
}

void OUTCUR(const int *curve, int *type, double point[3], double direction_1[3], double direction_2[3], double reals[2],
            int *ifail)
{
    if (ifail == nullptr)
        return;
    if (type != nullptr)
        *type = 0;
    // The clearing also covers values that a kind does not have. After a successful call for a
    // line, the second direction and both reals are still 0.
    for (double *a : {point, direction_1, direction_2})
        if (a != nullptr)
            a[0] = a[1] = a[2] = 0;
    if (reals != nullptr)
        reals[0] = reals[1] = 0;
    *ifail = run_call("OUTCUR", int_text(curve), [&](const KernelTestAnswer *) {
        if (curve == nullptr || type == nullptr || point == nullptr || direction_1 == nullptr ||
            direction_2 == nullptr || reals == nullptr)
            return fail(KI_bad_parameter, "OUTCUR: an argument is missing");
        Geometry *g = nullptr;
        int code = find_geometry("OUTCUR", *curve, KI_class_curve, &g);
        if (code != 0)
            return code;
        Handle(Geom_Curve) c = curve_of(*curve);
        *type = g->type;
        // Lines, circles and ellipses have data that fit these outputs. For other kinds, such as
        // B-splines, the type alone is given.
        if (Handle(Geom_Line) l = Handle(Geom_Line)::DownCast(c)) {
            put3(point, l->Position().Location().XYZ());
            put3(direction_1, l->Position().Direction().XYZ());
        } else if (Handle(Geom_Circle) k = Handle(Geom_Circle)::DownCast(c)) {
            put3(point, k->Location().XYZ());
            // For a circle the first direction is the axis and the second the x direction of its
            // frame.
            put3(direction_1, k->Axis().Direction().XYZ());
            put3(direction_2, k->XAxis().Direction().XYZ());
            reals[0] = k->Radius();
        } else if (Handle(Geom_Ellipse) e = Handle(Geom_Ellipse)::DownCast(c)) {
            put3(point, e->Location().XYZ());
            // For an ellipse the two directions are the major and minor axes, in contrast to the
            // circle above. The axis of its plane is not given, but it is the first crossed with
            // the second, as the frame is right-handed.
            put3(direction_1, e->XAxis().Direction().XYZ());
            put3(direction_2, e->YAxis().Direction().XYZ());
            reals[0] = e->MajorRadius();
            reals[1] = e->MinorRadius();
        }
        return 0;
    });
}

void OUTSUR(const int *surface, int *type, double point[3], double direction[3], double reals[2], int *sense,
            int *ifail)
{
    if (ifail == nullptr)
        return;
    if (type != nullptr)
        *type = 0;
    if (sense != nullptr)
        *sense = 0;
    for (double *a : {point, direction})
        if (a != nullptr)
            a[0] = a[1] = a[2] = 0;
    if (reals != nullptr)
        reals[0] = reals[1] = 0;
    *ifail = run_call("OUTSUR", int_text(surface), [&](const KernelTestAnswer *) {
        if (surface == nullptr || type == nullptr || point == nullptr || direction == nullptr || reals == nullptr ||
            sense == nullptr)
            return fail(KI_bad_parameter, "OUTSUR: an argument is missing");
        Geometry *g = nullptr;
        int code = find_geometry("OUTSUR", *surface, KI_class_surface, &g);
        if (code != 0)
            return code;
        Handle(Geom_Surface) s = surface_of(*surface);
        *type = g->type;
        *sense = 1;
        // The data come from the surface under the trimming, in keeping with surface_type. One
        // level is taken off here.
        if (Handle(Geom_RectangularTrimmedSurface) t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s))
            s = t->BasisSurface();
        // An extruded surface has a direction but no point of its own, so the point stays 0.
        if (Handle(Geom_SurfaceOfLinearExtrusion) x = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(s)) {
            put3(direction, x->Direction().XYZ());
            return 0;
        }
        if (Handle(Geom_SurfaceOfRevolution) r = Handle(Geom_SurfaceOfRevolution)::DownCast(s)) {
            put3(point, r->Location().XYZ());
            put3(direction, r->Direction().XYZ());
            return 0;
        }
        Handle(Geom_ElementarySurface) e = Handle(Geom_ElementarySurface)::DownCast(s);
        // B-spline and offset surfaces have no frame. The call succeeds for them with the type and
        // a sense of 1.
        if (e.IsNull())
            return 0;
        const gp_Ax3 &frame = e->Position();
        put3(point, frame.Location().XYZ());
        put3(direction, frame.Direction().XYZ());
        // A plane shows a left-handed frame by its reversed direction and keeps the sense 1. The
        // kinds below keep their direction and show it by a sense of 0.
        if (Handle(Geom_Plane)::DownCast(s)) {
            // A plane's normal is x cross y: reversed in a left-handed frame.
            if (!frame.Direct())
                put3(direction, frame.Direction().Reversed().XYZ());
            return 0;
        }
        *sense = frame.Direct() ? 1 : 0;
        if (Handle(Geom_CylindricalSurface) y = Handle(Geom_CylindricalSurface)::DownCast(s)) {
            reals[0] = y->Radius();
        } else if (Handle(Geom_ConicalSurface) k = Handle(Geom_ConicalSurface)::DownCast(s)) {
            reals[0] = k->RefRadius();
            // Takes back the sign change made in CRCOSU: a half angle of 0.5 is stored as -0.5 and
            // comes out as 0.5. The two places must be changed together.
            reals[1] = -k->SemiAngle();
        } else if (Handle(Geom_SphericalSurface) p = Handle(Geom_SphericalSurface)::DownCast(s)) {
            reals[0] = p->Radius();
        } else if (Handle(Geom_ToroidalSurface) t = Handle(Geom_ToroidalSurface)::DownCast(s)) {
            reals[0] = t->MajorRadius();
            reals[1] = t->MinorRadius();
        }
        return 0;
    });
}

}  // extern "C"
