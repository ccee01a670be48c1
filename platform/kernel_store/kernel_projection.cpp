// The point searches of surfaces and curves, kept per object. The library
// builds a search structure for every projection it is asked for (on a
// free-form surface a grid of samples and a tree over it, some milliseconds
// each); the stand-in asks for thousands per body, so each surface and
// curve keeps its structures from the first projection on, and they go
// when the geometry or the body they belong to goes.
#include "platform/kernel_store/kernel_occt.h"

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomProjLib.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kernel {

namespace {

// Searches restricted to a parameter box: a face usually has one, a
// surface shared by faces one per face.
struct BoxSearch {
    double box[4] = {0, 0, 0, 0};
    std::unique_ptr<GeomAPI_ProjectPointOnSurf> search;
};

// A curve's projection onto the surface over a range, as asked with a
// tolerance, and what it answered.
struct OnSurface {
    Handle(Geom_Curve) curve;
    double first = 0, last = 0, asked = 0;
    Handle(Geom2d_Curve) uv;
    double reached = 0;
};

// A point asked of a surface and the nearest foot found for it.
struct KeptFoot {
    double p[3] = {0, 0, 0};
    gp_Pnt2d uv;
    double d = 0;
};

// A Newton foot asked of a B-spline surface (direct_surface_foot): the
// question to the bit, and what it answered.
struct KeptNewtonFoot {
    double question[NEWTON_QUESTION] = {};
    bool used = false, found = false;
    gp_Pnt2d uv;
    double d = 0;
};

// So many Newton feet are kept per surface, each in the slot its question
// hashes to: a face's edges are measured, their curves on the surface found
// and the face built in turn, each asking the feet of the same points from
// the same starts, some hundred a face.
const size_t NEWTON_SLOTS = 256;

// The feet of this many points are kept per surface, the oldest given up
// first: a face's vertices and the ends of its edges are asked again by the
// calls that follow one another on it.
const size_t KEPT_FEET = 32;

// What the searches of a surface found and keep: shared by the surface
// objects of one B-spline geometry (the converter copies a face's surface
// for its sheet), since the same data answers the same feet.
struct SurfaceSearches {
    Handle(Geom_Surface) surface;  // the first object of the geometry
    uint64_t serial = 0;           // its own among every searches made
    std::unique_ptr<GeomAPI_ProjectPointOnSurf> whole;
    Handle(ShapeAnalysis_Surface) analysis;
    std::vector<BoxSearch> boxes;
    std::vector<KeptFoot> feet;
    size_t next_foot = 0;  // the slot the next foot takes once all are used
    // The foot last found on the surface by any search: where Newton starts
    // for a point not far from it.
    KeptFoot recent;
    bool has_recent = false;
    // The period over which it closes in u and v (seam_period), once asked:
    // a B-spline tells whether it closes by comparing its end lines.
    double seams[2] = {0, 0};
    bool has_seams = false;
    // The period over which it closes in u and v (closing_period), once asked.
    double closing[2] = {0, 0};
    bool has_closing[2] = {false, false};
    Handle(GeomAdaptor_Surface) evaluator;
    std::vector<KeptNewtonFoot> newton;  // NEWTON_SLOTS once one is kept
};

// One surface object's own: its shared searches, and what is made of it.
struct ObjectSearches {
    Handle(Geom_Surface) surface;  // keeps the key's object alive
    std::shared_ptr<SurfaceSearches> found;
    Handle(Geom_Surface) u_reversed;
    std::vector<OnSurface> on_surface;
};

struct CurveSearches {
    Handle(Geom_Curve) curve;
    std::unique_ptr<GeomAPI_ProjectPointOnCurve> whole;
    Handle(Geom_Curve) reversed;
};

// The searches of this many surfaces and as many curves are kept at most
// (a solid's faces and edges are far fewer): when a new one would pass it,
// all are dropped and built again as asked, so that a session of many
// bodies holds its memory to those it is working on.
const size_t MOST_KEPT = 256;

// A point of a B-spline surface as one of its evaluations gave it: the
// surface's searches (serial * 2, + 1 through its adaptor), the parameters
// to the bit, the point.
struct KeptValue {
    uint64_t key = 0;  // 0 for an empty slot
    double uv[2] = {0, 0};
    gp_Pnt p;
};

// So many points are kept in all, each in the slot its question hashes to:
// an edge's distance off its face's surface is measured at the same feet
// as its curve on the surface is made and again as its face is made, some
// hundred points a face.
const size_t VALUE_SLOTS = 2048;

struct Searches {
    std::unordered_map<const Standard_Transient *, ObjectSearches> surfaces;
    std::unordered_map<const Standard_Transient *, CurveSearches> curves;
    // The shared searches of B-spline geometries by a hash of their data,
    // while a surface object of the geometry keeps them.
    std::unordered_multimap<size_t, std::weak_ptr<SurfaceSearches>> by_geometry;
    uint64_t serials = 0;           // searches made so far
    std::vector<KeptValue> values;  // VALUE_SLOTS once one is kept
};

Searches &searches()
{
    static Searches s;
    return s;
}

void hash_in(size_t *h, double x)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    *h ^= std::hash<uint64_t>()(bits) + 0x9e3779b97f4a7c15ULL + (*h << 6) + (*h >> 2);
}

size_t geometry_hash(const Geom_BSplineSurface &b)
{
    size_t h = static_cast<size_t>(b.UDegree() * 31 + b.VDegree());
    for (int i = 1; i <= b.NbUPoles(); i++)
        for (int j = 1; j <= b.NbVPoles(); j++) {
            const gp_Pnt &p = b.Pole(i, j);
            hash_in(&h, p.X());
            hash_in(&h, p.Y());
            hash_in(&h, p.Z());
            hash_in(&h, b.Weight(i, j));
        }
    for (int i = 1; i <= b.NbUKnots(); i++)
        hash_in(&h, b.UKnot(i) + 7 * b.UMultiplicity(i));
    for (int i = 1; i <= b.NbVKnots(); i++)
        hash_in(&h, b.VKnot(i) + 7 * b.VMultiplicity(i));
    return h;
}

// Whether two B-spline surfaces hold the same data, to the bit.
bool same_geometry(const Geom_BSplineSurface &a, const Geom_BSplineSurface &b)
{
    if (a.UDegree() != b.UDegree() || a.VDegree() != b.VDegree() || a.NbUPoles() != b.NbUPoles() ||
        a.NbVPoles() != b.NbVPoles() || a.NbUKnots() != b.NbUKnots() || a.NbVKnots() != b.NbVKnots() ||
        a.IsUPeriodic() != b.IsUPeriodic() || a.IsVPeriodic() != b.IsVPeriodic() ||
        a.IsURational() != b.IsURational() || a.IsVRational() != b.IsVRational())
        return false;
    for (int i = 1; i <= a.NbUPoles(); i++)
        for (int j = 1; j <= a.NbVPoles(); j++)
            if (!a.Pole(i, j).IsEqual(b.Pole(i, j), 0) || a.Weight(i, j) != b.Weight(i, j))
                return false;
    for (int i = 1; i <= a.NbUKnots(); i++)
        if (a.UKnot(i) != b.UKnot(i) || a.UMultiplicity(i) != b.UMultiplicity(i))
            return false;
    for (int i = 1; i <= a.NbVKnots(); i++)
        if (a.VKnot(i) != b.VKnot(i) || a.VMultiplicity(i) != b.VMultiplicity(i))
            return false;
    return true;
}

std::shared_ptr<SurfaceSearches> shared_searches(const Handle(Geom_Surface) & s)
{
    Searches &all = searches();
    Handle(Geom_BSplineSurface) b = Handle(Geom_BSplineSurface)::DownCast(s);
    std::shared_ptr<SurfaceSearches> made = std::make_shared<SurfaceSearches>();
    made->surface = s;
    made->serial = ++all.serials;
    if (b.IsNull())
        return made;
    const size_t h = geometry_hash(*b);
    auto range = all.by_geometry.equal_range(h);
    for (auto it = range.first; it != range.second;) {
        std::shared_ptr<SurfaceSearches> held = it->second.lock();
        if (!held) {
            it = all.by_geometry.erase(it);
            continue;
        }
        if (same_geometry(*b, *Handle(Geom_BSplineSurface)::DownCast(held->surface)))
            return held;
        ++it;
    }
    if (all.by_geometry.size() >= MOST_KEPT)
        all.by_geometry.clear();
    all.by_geometry.emplace(h, made);
    return made;
}

ObjectSearches &object_searches(const Handle(Geom_Surface) & s)
{
    Searches &all = searches();
    if (all.surfaces.size() >= MOST_KEPT && all.surfaces.count(s.get()) == 0) {
        all.surfaces.clear();
        all.by_geometry.clear();
    }
    ObjectSearches &kept = all.surfaces[s.get()];
    if (kept.surface.IsNull()) {
        kept.surface = s;
        kept.found = shared_searches(s);
    }
    return kept;
}

SurfaceSearches &surface_searches(const Handle(Geom_Surface) & s)
{
    return *object_searches(s).found;
}

bool same_box(const double a[4], const double b[4])
{
    for (int i = 0; i < 4; i++)
        if (std::fabs(a[i] - b[i]) > Precision::PConfusion())
            return false;
    return true;
}

// The parameter moved by whole periods to lie within lo .. hi where it can
// (a periodic direction); as it is otherwise.
double into_range(double t, bool periodic, double period, double lo, double hi)
{
    if (!periodic || period <= 0)
        return t;
    const double slack = Precision::PConfusion();
    if (t >= lo - slack && t <= hi + slack)
        return t;
    double moved = ElCLib::InPeriod(t, lo, lo + period);
    // Just short of a period past the start: the start's side of the seam.
    if (moved > hi + slack && moved - period >= lo - slack)
        moved -= period;
    return moved <= hi + slack ? moved : t;
}

bool in_box(const gp_Pnt2d &uv, const double box[4], double slack)
{
    return uv.X() >= box[0] - slack && uv.X() <= box[1] + slack && uv.Y() >= box[2] - slack && uv.Y() <= box[3] + slack;
}

}  // namespace

GeomAPI_ProjectPointOnSurf &surface_projection(const Handle(Geom_Surface) & s)
{
    SurfaceSearches &kept = surface_searches(s);
    if (!kept.whole) {
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        s->Bounds(u0, u1, v0, v1);
        kept.whole = std::make_unique<GeomAPI_ProjectPointOnSurf>();
        kept.whole->Init(kept.surface, u0, u1, v0, v1);
    }
    return *kept.whole;
}

GeomAPI_ProjectPointOnSurf &surface_projection_in(const Handle(Geom_Surface) & s, const double box[4])
{
    SurfaceSearches &kept = surface_searches(s);
    for (BoxSearch &b : kept.boxes)
        if (same_box(b.box, box))
            return *b.search;
    kept.boxes.emplace_back();
    BoxSearch &b = kept.boxes.back();
    for (int i = 0; i < 4; i++)
        b.box[i] = box[i];
    b.search = std::make_unique<GeomAPI_ProjectPointOnSurf>();
    b.search->Init(kept.surface, box[0], box[1], box[2], box[3]);
    return *b.search;
}

Handle(ShapeAnalysis_Surface) surface_analysis(const Handle(Geom_Surface) & s)
{
    SurfaceSearches &kept = surface_searches(s);
    if (kept.analysis.IsNull())
        kept.analysis = new ShapeAnalysis_Surface(kept.surface);
    return kept.analysis;
}

CurveSearches &curve_searches(const Handle(Geom_Curve) & c)
{
    Searches &all = searches();
    if (all.curves.size() >= MOST_KEPT && all.curves.count(c.get()) == 0)
        all.curves.clear();
    CurveSearches &kept = all.curves[c.get()];
    if (kept.curve.IsNull())
        kept.curve = c;
    return kept;
}

GeomAPI_ProjectPointOnCurve &curve_projection(const Handle(Geom_Curve) & c)
{
    CurveSearches &kept = curve_searches(c);
    if (!kept.whole) {
        kept.whole = std::make_unique<GeomAPI_ProjectPointOnCurve>();
        kept.whole->Init(c, c->FirstParameter(), c->LastParameter());
    }
    return *kept.whole;
}

void note_curve_searched(const Handle(Geom_Curve) & c)
{
    curve_searches(c);
}

const Handle(Geom_Surface) & kept_u_reversed(const Handle(Geom_Surface) & s)
{
    ObjectSearches &kept = object_searches(s);
    if (kept.u_reversed.IsNull())
        kept.u_reversed = s->UReversed();
    return kept.u_reversed;
}

const Handle(Geom_Curve) & kept_reversed(const Handle(Geom_Curve) & c)
{
    CurveSearches &kept = curve_searches(c);
    if (kept.reversed.IsNull())
        kept.reversed = c->Reversed();
    return kept.reversed;
}

Handle(Geom2d_Curve) kept_curve_on_surface(const Handle(Geom_Curve) & c, double first, double last,
                                           const Handle(Geom_Surface) & s, double *tolerance)
{
    ObjectSearches &kept = object_searches(s);
    for (const OnSurface &o : kept.on_surface)
        if (o.curve == c && o.first == first && o.last == last && o.asked == *tolerance) {
            *tolerance = o.reached;
            return o.uv;
        }
    OnSurface o;
    o.curve = c;
    o.first = first;
    o.last = last;
    o.asked = *tolerance;
    o.reached = *tolerance;
    // The library's projection raises on some curves that do lie on the
    // surface (a meridian of a swung surface ending at its pole): then
    // there is no projection, and the callers place the curve by points.
    try {
        o.uv = GeomProjLib::Curve2d(c, first, last, s, o.reached);
    } catch (const Standard_Failure &) {
        o.uv.Nullify();
        o.reached = *tolerance;
    }
    *tolerance = o.reached;
    kept.on_surface.push_back(o);
    return o.uv;
}

bool kept_point_foot(const Handle(Geom_Surface) & s, const gp_Pnt &p, gp_Pnt2d *uv, double *d)
{
    const SurfaceSearches &kept = surface_searches(s);
    const double at[3] = {p.X(), p.Y(), p.Z()};
    for (const KeptFoot &f : kept.feet)
        if (std::memcmp(f.p, at, sizeof at) == 0) {
            *uv = f.uv;
            *d = f.d;
            return true;
        }
    return false;
}

void keep_point_foot(const Handle(Geom_Surface) & s, const gp_Pnt &p, const gp_Pnt2d &uv, double d)
{
    SurfaceSearches &kept = surface_searches(s);
    KeptFoot f;
    f.p[0] = p.X();
    f.p[1] = p.Y();
    f.p[2] = p.Z();
    f.uv = uv;
    f.d = d;
    if (kept.feet.size() < KEPT_FEET) {
        kept.feet.push_back(f);
        return;
    }
    kept.feet[kept.next_foot] = f;
    kept.next_foot = (kept.next_foot + 1) % KEPT_FEET;
}

namespace {

size_t newton_slot(const double question[NEWTON_QUESTION])
{
    size_t h = 0;
    for (int i = 0; i < NEWTON_QUESTION; i++)
        hash_in(&h, question[i]);
    return h % NEWTON_SLOTS;
}

}  // namespace

gp_Pnt kept_surface_value(const Handle(Geom_Surface) & s, double u, double v, bool through_evaluator)
{
    if (Handle(Geom_BSplineSurface)::DownCast(s).IsNull())
        return through_evaluator ? surface_evaluator(s)->Value(u, v) : s->Value(u, v);
    const SurfaceSearches &kept = surface_searches(s);
    const uint64_t key = 2 * kept.serial + (through_evaluator ? 1 : 0);
    const double uv[2] = {u, v};
    Searches &all = searches();
    size_t h = static_cast<size_t>(key);
    hash_in(&h, u);
    hash_in(&h, v);
    if (all.values.empty())
        all.values.resize(VALUE_SLOTS);
    KeptValue &slot = all.values[h % VALUE_SLOTS];
    if (slot.key == key && std::memcmp(slot.uv, uv, sizeof uv) == 0)
        return slot.p;
    const gp_Pnt p = through_evaluator ? surface_evaluator(s)->Value(u, v) : s->Value(u, v);
    slot.key = key;
    std::memcpy(slot.uv, uv, sizeof uv);
    slot.p = p;
    return p;
}

bool kept_newton_foot(const Handle(Geom_Surface) & s, const double question[NEWTON_QUESTION], bool *found, gp_Pnt2d *uv,
                      double *d)
{
    const SurfaceSearches &kept = surface_searches(s);
    if (kept.newton.empty())
        return false;
    const KeptNewtonFoot &f = kept.newton[newton_slot(question)];
    if (!f.used || std::memcmp(f.question, question, sizeof f.question) != 0)
        return false;
    *found = f.found;
    if (f.found) {
        *uv = f.uv;
        *d = f.d;
    }
    return true;
}

void keep_newton_foot(const Handle(Geom_Surface) & s, const double question[NEWTON_QUESTION], bool found,
                      const gp_Pnt2d &uv, double d)
{
    SurfaceSearches &kept = surface_searches(s);
    if (kept.newton.empty())
        kept.newton.resize(NEWTON_SLOTS);
    KeptNewtonFoot &f = kept.newton[newton_slot(question)];
    std::memcpy(f.question, question, sizeof f.question);
    f.used = true;
    f.found = found;
    f.uv = uv;
    f.d = d;
}

bool foot_start(const Handle(Geom_Surface) & s, const gp_Pnt &p, gp_Pnt2d *start)
{
    const SurfaceSearches &kept = surface_searches(s);
    double best = std::numeric_limits<double>::infinity();
    auto consider = [&](const KeptFoot &f) {
        const double d = p.SquareDistance(gp_Pnt(f.p[0], f.p[1], f.p[2]));
        if (d < best) {
            best = d;
            *start = f.uv;
        }
    };
    for (const KeptFoot &f : kept.feet)
        consider(f);
    if (kept.has_recent)
        consider(kept.recent);
    return std::isfinite(best);
}

const Handle(GeomAdaptor_Surface) & surface_evaluator(const Handle(Geom_Surface) & s)
{
    SurfaceSearches &kept = surface_searches(s);
    if (kept.evaluator.IsNull()) {
        // A B-spline adaptor evaluates a point on its bounds span by span
        // from the poles (it looks for the side of a knot there); over
        // bounds a little wider it takes its kept span everywhere.
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        kept.surface->Bounds(u0, u1, v0, v1);
        if (!Handle(Geom_BSplineSurface)::DownCast(kept.surface).IsNull()) {
            const double wu = 1e-6 * (1 + u1 - u0), wv = 1e-6 * (1 + v1 - v0);
            kept.evaluator = new GeomAdaptor_Surface(kept.surface, u0 - wu, u1 + wu, v0 - wv, v1 + wv);
        } else {
            kept.evaluator = surface_analysis(s)->Adaptor3d();
        }
    }
    return kept.evaluator;
}

bool kept_closing_period(const Handle(Geom_Surface) & s, bool in_u, double *period)
{
    const SurfaceSearches &kept = surface_searches(s);
    if (!kept.has_closing[in_u ? 0 : 1])
        return false;
    *period = kept.closing[in_u ? 0 : 1];
    return true;
}

void keep_closing_period(const Handle(Geom_Surface) & s, bool in_u, double period)
{
    SurfaceSearches &kept = surface_searches(s);
    kept.closing[in_u ? 0 : 1] = period;
    kept.has_closing[in_u ? 0 : 1] = true;
}

double kept_seam_period(const Handle(Geom_Surface) & s, bool in_u)
{
    SurfaceSearches &kept = surface_searches(s);
    if (!kept.has_seams) {
        kept.seams[0] = seam_period(s, true);
        kept.seams[1] = seam_period(s, false);
        kept.has_seams = true;
    }
    return kept.seams[in_u ? 0 : 1];
}

void note_foot(const Handle(Geom_Surface) & s, const gp_Pnt &p, const gp_Pnt2d &uv)
{
    SurfaceSearches &kept = surface_searches(s);
    kept.recent.p[0] = p.X();
    kept.recent.p[1] = p.Y();
    kept.recent.p[2] = p.Z();
    kept.recent.uv = uv;
    kept.has_recent = true;
}

namespace {

void whole_box(const Handle(Geom_Surface) & s, double box[4])
{
    s->Bounds(box[0], box[1], box[2], box[3]);
}

}  // namespace

bool quick_surface_foot(const Handle(Geom_Surface) & s, const gp_Pnt &p, const double box[4], gp_Pnt2d *uv, double *d)
{
    gp_Pnt2d start;
    const bool started = foot_start(s, p, &start);
    if (!direct_surface_foot(s, p, box, started ? &start : nullptr, NEWTON_REACH, false, uv, d))
        return false;
    note_foot(s, p, *uv);
    return true;
}

gp_Pnt2d surface_value_of_uv(const Handle(Geom_Surface) & s, const gp_Pnt &p, double precision)
{
    double box[4];
    whole_box(s, box);
    gp_Pnt2d uv;
    double d = 0;
    if (quick_surface_foot(s, p, box, &uv, &d))
        return uv;
    uv = surface_analysis(s)->ValueOfUV(p, precision);
    note_foot(s, p, uv);
    return uv;
}

gp_Pnt2d surface_next_value_of_uv(const Handle(Geom_Surface) & s, const gp_Pnt2d &before, const gp_Pnt &p,
                                  double precision)
{
    double box[4];
    whole_box(s, box);
    gp_Pnt2d uv;
    double d = 0;
    // Off the surface by more than the precision the analysis takes its
    // whole search, whose foot Newton's finds within reach.
    if (direct_surface_foot(s, p, box, &before, std::max(precision, NEWTON_REACH), true, &uv, &d))
        return uv;
    // At a pole or an apex every parameter along the collapsed side is a
    // foot: the one next to the foot before, as the callers place an end
    // there, rather than whichever the analysis's whole search lands on.
    if (collapsed_foot(s, p, precision, before, &uv))
        return uv;
    return surface_analysis(s)->NextValueOfUV(before, p, precision);
}

void forget_searches_of(const Handle(Geom_Geometry) & object)
{
    if (object.IsNull())
        return;
    searches().surfaces.erase(object.get());
    searches().curves.erase(object.get());
}

void forget_searches_of(const TopoDS_Shape &shape)
{
    if (shape.IsNull() || (searches().surfaces.empty() && searches().curves.empty()))
        return;
    TopLoc_Location at;
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next())
        searches().surfaces.erase(BRep_Tool::Surface(TopoDS::Face(x.Current()), at).get());
    double f = 0, l = 0;
    for (TopExp_Explorer x(shape, TopAbs_EDGE); x.More(); x.Next())
        searches().curves.erase(BRep_Tool::Curve(TopoDS::Edge(x.Current()), at, f, l).get());
}

void forget_all_searches()
{
    searches() = Searches();
}

gp_Pnt2d moved_into_box(const Handle(Geom_Surface) & s, const gp_Pnt2d &uv, const double box[4])
{
    return gp_Pnt2d(into_range(uv.X(), s->IsUPeriodic(), s->IsUPeriodic() ? s->UPeriod() : 0, box[0], box[1]),
                    into_range(uv.Y(), s->IsVPeriodic(), s->IsVPeriodic() ? s->VPeriod() : 0, box[2], box[3]));
}

bool point_surface_foot_in_box(const Handle(Geom_Surface) & s, const gp_Pnt &p, const double box[4], gp_Pnt2d *uv,
                               double *d)
{
    if (quick_surface_foot(s, p, box, uv, d))
        return true;
    const double slack = Precision::PConfusion();
    double best = std::numeric_limits<double>::infinity();
    auto consider = [&](gp_Pnt2d q) {
        q = moved_into_box(s, q, box);
        if (!in_box(q, box, slack))
            return;
        const double dq = p.Distance(s->Value(q.X(), q.Y()));
        if (dq < best) {
            best = dq;
            *uv = q;
        }
    };
    GeomAPI_ProjectPointOnSurf &search = surface_projection_in(s, box);
    search.Perform(p);
    for (int i = 1; i <= search.NbPoints(); i++) {
        double u = 0, v = 0;
        search.Parameters(i, u, v);
        consider(gp_Pnt2d(u, v));
    }
    // The extrema of a swung surface can miss the near foot of a point in
    // the plane of its seam; the surface analysis is asked as well, and its
    // foot, moved by whole periods, counts where it lies in the box.
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    if (!Precision::IsInfinite(u0) && !Precision::IsInfinite(u1) && !Precision::IsInfinite(v0) &&
        !Precision::IsInfinite(v1))
        consider(surface_analysis(s)->ValueOfUV(p, Precision::Confusion()));
    *d = best;
    if (std::isfinite(best))
        note_foot(s, p, *uv);
    return std::isfinite(best);
}

bool point_face_foot(const TopoDS_Face &face, const gp_Pnt &p, gp_Pnt2d *uv, double *d)
{
    TopLoc_Location at;
    Handle(Geom_Surface) s = BRep_Tool::Surface(face, at);
    if (s.IsNull())
        return false;
    double box[4] = {0, 0, 0, 0};
    BRepTools::UVBounds(face, box[0], box[1], box[2], box[3]);
    const gp_Pnt local = at.IsIdentity() ? p : p.Transformed(at.Transformation().Inverted());
    return point_surface_foot_in_box(s, local, box, uv, d);
}

}  // namespace kernel

namespace kernel {
namespace {
int kept_count()
{
    return static_cast<int>(searches().surfaces.size() + searches().curves.size());
}
}  // namespace
}  // namespace kernel

extern "C" int kernel_test_kept_searches(void)
{
    return kernel::kept_count();
}
