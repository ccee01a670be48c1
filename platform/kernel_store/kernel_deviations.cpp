// The deviation enquiry of the test hooks: how far a body's vertices and
// edges lie off the curves and surfaces they sit on, measured on the
// body's records by the modelling library's projections.
#include "platform/kernel_store/kernel_occt.h"

#include <ElCLib.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Surface.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

using namespace kernel;

namespace kernel {

// The library's extrema search can miss the foot on a part turn of a swung
// surface and answer a point of its boundary instead; the surface analysis
// projection is asked too and the nearer of the two answers is taken (each
// is a point of the surface, so the nearer is the better).
bool point_surface_foot(const Handle(Geom_Surface) & s, const gp_Pnt &p, gp_Pnt2d *uv, double *d)
{
    // A foot stored by an earlier call ends the search here; both ways of finding one below store
    // theirs through keep_point_foot.
    if (kept_point_foot(s, p, uv, d))
        return true;
    double box[4] = {0, 0, 0, 0};
    s->Bounds(box[0], box[1], box[2], box[3]);
    // The quick way is given the bounds as u low, u high, v low, v high. When it answers, neither
    // projection runs and note_foot is not called.
    if (quick_surface_foot(s, p, box, uv, d)) {
        keep_point_foot(s, p, *uv, *d);
        return true;
    }
    // Infinity stands for no foot yet, so the first finite distance wins, and a search that finds
    // nothing hands back an infinite *d with false.
    double best = std::numeric_limits<double>::infinity();
    GeomAPI_ProjectPointOnSurf &foot = surface_projection(s);
    foot.Perform(p);
    // LowerDistance raises an exception when there are no points, so the count is asked first.
    if (foot.NbPoints() > 0) {
        best = foot.LowerDistance();
        double u = 0, v = 0;
        foot.LowerDistanceParameters(u, v);
        *uv = gp_Pnt2d(u, v);
    }
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    // Only a surface bounded in both directions gets the second projection; a plane or an
    // untrimmed cylinder runs to infinity and keeps the first answer.
    if (!Precision::IsInfinite(u0) && !Precision::IsInfinite(u1) && !Precision::IsInfinite(v0) &&
        !Precision::IsInfinite(v1)) {
        const gp_Pnt2d other = surface_analysis(s)->ValueOfUV(p, Precision::Confusion());
        // The distance is measured from the surface's own point at those parameters, so it
        // compares fairly with the extrema's. On a tie the first answer stays.
        const double d2 = p.Distance(s->Value(other.X(), other.Y()));
        if (d2 < best) {
            best = d2;
            *uv = other;
        }
    }
    *d = best;
    if (!std::isfinite(best))
        return false;
    keep_point_foot(s, p, *uv, best);
    note_foot(s, p, *uv);
    return true;
}

bool point_surface_distance(const Handle(Geom_Surface) & s, const gp_Pnt &p, double *d)
{
    gp_Pnt2d uv;
    return point_surface_foot(s, p, &uv, d);
}

}  // namespace kernel

namespace {

// 33 samples make 32 equal steps with both ends included. The step divides by this count less one,
// so it must be at least 2.
const int kEdgeSamples = 33;

// DownCast gives a null handle for any other type, so a trimmed line or circle does not count and
// takes the general path of curve_distance.
bool analytic(const Handle(Geom_Curve) & c)
{
    return !Handle(Geom_Line)::DownCast(c).IsNull() || !Handle(Geom_Circle)::DownCast(c).IsNull() ||
           !Handle(Geom_Ellipse)::DownCast(c).IsNull();
}

// The distance of p from the curve: the nearest foot of a perpendicular, or
// an end of a bounded curve when that is nearer. False when neither exists.
bool curve_distance(const Handle(Geom_Curve) & c, const gp_Pnt &p, double *d)
{
    double t = 0;
    // These curves have no ends to compare, so the distance at the parameter of p is the answer.
    if (analytic(c)) {
        if (!parameter_on(c, p, &t))
            return false;
        *d = p.Distance(c->Value(t));
        return std::isfinite(*d);
    }
    double best = std::numeric_limits<double>::infinity();
    GeomAPI_ProjectPointOnCurve &foot = curve_projection(c);
    foot.Perform(p);
    if (foot.NbPoints() > 0)
        best = foot.LowerDistance();
    // Past the end of a bounded curve there may be no perpendicular. For a segment along x from 0
    // to 10 and p at (13, 4), no foot exists and the end at 10 gives the distance 5.
    const double t0 = c->FirstParameter(), t1 = c->LastParameter();
    if (!Precision::IsInfinite(t0) && !Precision::IsInfinite(t1))
        best = std::min({best, p.Distance(c->Value(t0)), p.Distance(c->Value(t1))});
    *d = best;
    return std::isfinite(best);
}

// The curve of an edge running the way the edge does, and the edge's range
// on it between its vertices' feet (a whole period for a ring).
bool edge_span(const Body &b, const Edge &e, Handle(Geom_Curve) * curve, double *t0, double *t1)
{
    Handle(Geom_Curve) c = curve_of(e.curve);
    // Sense 0 is an edge running against its curve; with the curve reversed, the parameter grows
    // from vertex[0] to vertex[1].
    if (e.sense == 0)
        c = kept_reversed(c);
    *curve = c;
    const gp_Pnt p0 = point_of(b.vertices[e.vertex[0]].point);
    const gp_Pnt p1 = point_of(b.vertices[e.vertex[1]].point);
    const bool ring = e.vertex[0] == e.vertex[1];
    // Both ends of a ring are one vertex and would give one parameter, an empty span, so a curve
    // without a period is taken over its whole range.
    if (ring && !c->IsPeriodic()) {
        *t0 = c->FirstParameter();
        *t1 = c->LastParameter();
        return !Precision::IsInfinite(*t0) && !Precision::IsInfinite(*t1);
    }
    if (!parameter_on(c, p0, t0) || !parameter_on(c, p1, t1))
        return false;
    // The end's foot may come out before the start's. On a circle with feet at 5 and 1, the end
    // moves on by 6.283 to 7.283, a span of 2.283. The small margin makes feet that all but
    // coincide a full turn.
    if (c->IsPeriodic()) {
        const double period = c->Period();
        if (ring)
            *t1 = *t0 + period;
        else
            while (*t1 <= *t0 + 1e-12 * period)
                *t1 += period;
    }
    return true;
}

// The largest distance and the tag it was found at, where tag 0 means nothing taken yet. The first
// take records its tag even at distance 0, and a tie keeps the earlier one: 0, 0.2, 0.2 at tags 7,
// 8, 9 gives 0.2 at 8.
struct Worst {
    double value = 0;
    int at = 0;
    void take(double d, int tag)
    {
        if (d > value || at == 0) {
            value = std::max(value, d);
            at = tag;
        }
    }
};

int measure(const Body &b, KernelDeviations *out)
{
    // Geometry tag 0 means none. All three kinds are checked before measuring, since the loops
    // below look up points, curves and surfaces without asking again.
    for (const Vertex &v : b.vertices)
        if (v.point == 0)
            return fail(KI_missing_geom, "kernel_test_deviations: vertex %d has no point", v.tag);
    for (const Edge &e : b.edges)
        if (e.curve == 0)
            return fail(KI_missing_geom, "kernel_test_deviations: edge %d has no curve", e.tag);
    for (const Face &f : b.faces)
        if (f.surface == 0)
            return fail(KI_missing_geom, "kernel_test_deviations: face %d has no surface", f.tag);
    Worst vc, vf, ef;
    // Per vertex, the faces around it.
    std::vector<std::set<int>> faces_at(b.vertices.size());
    // A loop reaches its vertices either directly, when it is a single vertex, or through both
    // ends of each fin's edge. The sets drop the repeats, so a vertex is measured once for each
    // face.
    for (const Loop &l : b.loops) {
        if (l.vertex >= 0)
            faces_at[static_cast<size_t>(l.vertex)].insert(l.face);
        for (int i : l.fins)
            for (int v : b.edges[static_cast<size_t>(b.fins[static_cast<size_t>(i)].edge)].vertex)
                faces_at[static_cast<size_t>(v)].insert(l.face);
    }
    for (const Edge &e : b.edges) {
        Handle(Geom_Curve) c;
        double t0 = 0, t1 = 0;
        if (!edge_span(b, e, &c, &t0, &t1))
            return fail(KI_projection_failed,
                        "kernel_test_deviations: the vertices of edge %d have no foot on its curve", e.tag);
        // A ring names its vertex twice; the second take equals the first and changes nothing.
        for (int k = 0; k < 2; k++) {
            const Vertex &v = b.vertices[static_cast<size_t>(e.vertex[k])];
            double d = 0;
            if (!curve_distance(c, point_of(v.point), &d))
                return fail(KI_projection_failed,
                            "kernel_test_deviations: vertex %d has no foot on the curve of edge %d", v.tag, e.tag);
            vc.take(d, v.tag);
        }
        // An edge with two fins on the same face is sampled against that face once.
        std::set<int> faces;
        for (int i : e.fins)
            faces.insert(b.loops[static_cast<size_t>(b.fins[static_cast<size_t>(i)].loop)].face);
        for (int f : faces) {
            Handle(Geom_Surface) s = surface_of(b.faces[static_cast<size_t>(f)].surface);
            for (int i = 0; i < kEdgeSamples; i++) {
                // The product with the double comes before the division, so no integer division
                // occurs; i = 0 gives t0, 16 the middle and 32 the far end.
                const gp_Pnt p = c->Value(t0 + (t1 - t0) * i / (kEdgeSamples - 1));
                double d = 0;
                if (!point_surface_distance(s, p, &d))
                    return fail(KI_projection_failed,
                                "kernel_test_deviations: a point of edge %d has no foot on the surface of face %d",
                                e.tag, b.faces[static_cast<size_t>(f)].tag);
                ef.take(d, e.tag);
            }
        }
    }
    for (size_t v = 0; v < b.vertices.size(); v++) {
        const gp_Pnt p = point_of(b.vertices[v].point);
        for (int f : faces_at[v]) {
            double d = 0;
            if (!point_surface_distance(surface_of(b.faces[static_cast<size_t>(f)].surface), p, &d))
                return fail(KI_projection_failed,
                            "kernel_test_deviations: vertex %d has no foot on the surface of face %d",
                            b.vertices[v].tag, b.faces[static_cast<size_t>(f)].tag);
            vf.take(d, b.vertices[v].tag);
        }
    }
    // Written only once everything has been measured. A tag of 0 tells that nothing of that kind
    // was there to measure, as for the edges of a body without any.
    out->vertex_curve = vc.value;
    out->vertex_curve_at = vc.at;
    out->vertex_face = vf.value;
    out->vertex_face_at = vf.at;
    out->edge_face = ef.value;
    out->edge_face_at = ef.at;
    return 0;
}

}  // namespace

extern "C" int kernel_test_deviations(int body, KernelDeviations *out)
{
    if (out == nullptr)
        return fail(KI_bad_parameter, "kernel_test_deviations: no output");
    *out = KernelDeviations();
    // The measuring fills this local record, so a failure part way leaves the caller's output at
    // its defaults.
    KernelDeviations found = KernelDeviations();
    int code = run_call("kernel_test_deviations", int_text(&body), [&](const KernelTestAnswer *) {
        Body *b = nullptr;
        int c = find_body("kernel_test_deviations", body, &b);
        return c != 0 ? c : measure(*b, &found);
    });
    if (code == 0)
        *out = found;
    return code;
}
