// Enquiries of faces and surfaces: a face's surface, parameter boxes and
// B-spline forms.
#include "platform/kernel_ki/ki_face_enquiry.h"
#include "platform/kernel_store/kernel_occt.h"

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <TopLoc_Location.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>

#include <algorithm>
#include <cmath>

using namespace kernel;

namespace {

// The radius of the sphere about the origin that holds the modelling space.
const double REACH = SIZE_BOX * 1.7320508075688772;

// The stretch of a parameter that moves a point `at` along `d` (unit):
// where the point can lie in the modelling space.
void stretch(const gp_Pnt &at, const gp_Dir &d, double scale, double *lo, double *hi)
{
    // The mid value is where the point comes nearest the origin. With `at` = (5, 0, 0) and `d`
    // along x, mid is -5, so at scale 1 the parameter runs from -5 - REACH to -5 + REACH and x
    // itself from -REACH to REACH. The scale is the distance moved along `d` for one unit of the
    // parameter.
    double mid = -at.XYZ().Dot(d.XYZ());
    *lo = (mid - REACH) / scale;
    *hi = (mid + REACH) / scale;
}

// The parameter box of a surface (u0, u1, v0, v1), bounds that run off to
// infinity cut to the modelling space.
void surface_box(const Handle(Geom_Surface) & s, double box[4])
{
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    if (s->IsUPeriodic())
        u1 = u0 + s->UPeriod();
    if (s->IsVPeriodic())
        v1 = v0 + s->VPeriod();
    // Both flags are read before the branches below overwrite the bounds. The plane and cone
    // branches do without them, since Open CASCADE's planes have no end in u or v and its cones
    // none in v.
    bool open_u = Precision::IsInfinite(u0) || Precision::IsInfinite(u1);
    bool open_v = Precision::IsInfinite(v0) || Precision::IsInfinite(v1);
    if (Handle(Geom_Plane) p = Handle(Geom_Plane)::DownCast(s)) {
        stretch(p->Location(), p->Position().XDirection(), 1, &u0, &u1);
        stretch(p->Location(), p->Position().YDirection(), 1, &v0, &v1);
    } else if (Handle(Geom_ConicalSurface) c = Handle(Geom_ConicalSurface)::DownCast(s)) {
        // A cone's v is measured along the slant, so one unit of v climbs cos(a) along the axis.
        // That is why the stretch is divided by the cosine.
        double a = c->SemiAngle();
        stretch(c->Location(), c->Position().Direction(), std::cos(a), &v0, &v1);
        // The radius at v is RefRadius + v sin(a), which is zero at the apex. With radius 2 and an
        // angle of 30 degrees the apex is at v = -4 and bounds v from below; at -30 degrees it is
        // at v = 4 and bounds it from above. The box thus stays on the half of the cone that
        // carries the reference circle.
        double apex = -c->RefRadius() / std::sin(a);
        if (a > 0)
            v0 = std::max(v0, apex);
        else
            v1 = std::min(v1, apex);
    } else if (Handle(Geom_ElementarySurface) e = Handle(Geom_ElementarySurface)::DownCast(s)) {
        // Of the elementary surfaces left here a cylinder is open in v. A sphere and a torus have
        // finite bounds in v, which stay as they are.
        if (open_v)
            stretch(e->Location(), e->Position().Direction(), 1, &v0, &v1);
    } else if (Handle(Geom_SurfaceOfLinearExtrusion) x = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(s)) {
        if (open_v)
            stretch(x->BasisCurve()->Value(u0), x->Direction(), 1, &v0, &v1);
    } else {
        // The other kinds have no common point or direction to measure from, so an open direction
        // gets a symmetric range and a bounded one is left alone.
        if (open_u)
            u0 = -REACH, u1 = REACH;
        if (open_v)
            v0 = -REACH, v1 = REACH;
    }
    box[0] = u0;
    box[1] = u1;
    box[2] = v0;
    box[3] = v1;
}

// Turns a caller's surface tag into its object for the enquiries below. A null pointer is refused
// before it is read, find_geometry checks the tag and its class, and `*s` is set only when that
// gave 0.
int the_surface(const char *routine, const int *tag, Handle(Geom_Surface) * s)
{
    if (tag == nullptr)
        return fail(KI_bad_parameter, "%s: no surface given", routine);
    Geometry *g = nullptr;
    int code = find_geometry(routine, *tag, KI_class_surface, &g);
    if (code == 0)
        *s = surface_of(*tag);
    return code;
}

// A live face: its body and record.
int the_face(const char *routine, int tag, Body **body, int *index)
{
    // The entry is tested before its class is read, as a dead tag has no entry. The body pointer
    // handed back points into the session's own table, so a caller must not keep it past a change
    // to the bodies.
    const TagEntry *e = live(tag);
    if (e == nullptr)
        return fail(KI_dead_tag, "%s: tag %d names no live entity", routine, tag);
    if (e->cls != KI_class_face)
        return fail(KI_bad_parameter, "%s: tag %d is a %s, not a face", routine, tag, class_name(e->cls));
    *body = &session().bodies.at(e->body);
    *index = e->index;
    // Surface tag 0 stands for no surface. Callers that get 0 back can therefore use the face's
    // surface tag without testing it again; on this failure the body and index have already been
    // written.
    if ((*body)->faces[*index].surface == 0)
        return fail(KI_missing_geom, "%s: face %d has no surface", routine, tag);
    return 0;
}

// The face's box in its surface's parameters (u0, v0, u1, v1).
int face_box(const char *routine, int tag, double uv[4])
{
    Body *b = nullptr;
    int index = 0;
    int code = the_face(routine, tag, &b, &index);
    if (code != 0)
        return code;
    const BodyShape *shape = nullptr;
    BuildFault fault;
    // The bounds come from the library's shape of the whole body. Its faces are indexed as the
    // body's records are, so `index` serves both lists.
    code = body_shape(routine, *b, &shape, &fault);
    if (code != 0)
        return code;
    const Face &f = b->faces[index];
    double u0, u1, v0, v1;
    // UVBounds gives u0, u1, v0, v1, while this function hands out u0, v0, u1, v1; the assignments
    // at the end change the order.
    BRepTools::UVBounds(shape->faces.at(index), u0, u1, v0, v1);
    TopLoc_Location where;
    Handle(Geom_Surface) s = surface_of(f.surface);
    // This compares handles, not shapes. The overload that takes a location returns the surface as
    // the face stores it; the one without it can return a transformed copy, which would differ
    // from `s` even for a face that is not reversed.
    if (BRep_Tool::Surface(shape->faces.at(index), where) != s) {
        // The library's face lies on a copy of the surface reversed in u.
        double a = s->UReversedParameter(u1), c = s->UReversedParameter(u0);
        // Reversal swaps the ends, so the new lower bound comes from the old upper one. On a
        // cylinder u becomes 2 pi - u: a range of [1, 2] turns into about [4.28, 5.28]. The v
        // bounds are not touched by a reversal in u.
        u0 = a;
        u1 = c;
    }
    uv[0] = u0;
    uv[1] = v0;
    uv[2] = u1;
    uv[3] = v1;
    return 0;
}

// The lists of OUBSPS.
struct SurfaceLists {
    // Poles, knots and properties are tags of lists, the rest plain numbers. The zero defaults
    // matter: zero_outputs writes a default-made object to clear a caller's outputs.
    int poles = 0, dimension = 0, u_order = 0, v_order = 0, n_u = 0, n_v = 0;
    int u_knots = 0, v_knots = 0, properties = 0, n_properties = 0;
};

std::vector<double> flat_knots(const TColStd_Array1OfReal &knots, const TColStd_Array1OfInteger &mults, bool periodic,
                               double period, int n_flat)
{
    std::vector<double> out;
    // In a periodic direction the last knot is the first one a period later, so it is left out of
    // the repeats and added once at the end. Knots 0, 1, 2, 3 with multiplicities 2, 1, 1, 2 give
    // 0, 0, 1, 2, 3: one value more than there are poles.
    int last = periodic ? knots.Upper() - 1 : knots.Upper();
    for (int i = knots.Lower(); i <= last; i++)
        for (int m = 0; m < mults(i); m++)
            out.push_back(knots(i));
    if (periodic)
        out.push_back(knots(knots.Lower()) + period);
    else
        out.resize(static_cast<size_t>(n_flat));
    return out;
}

SurfaceLists hand_out_bsurface(const Handle(Geom_BSplineSurface) & s)
{
    SurfaceLists out;
    // One rational direction is enough to give all poles a fourth value. The coordinates are
    // handed out as they are, not multiplied by the weight, which is also how read_pole takes them
    // in.
    out.dimension = s->IsURational() || s->IsVRational() ? 4 : 3;
    out.u_order = s->UDegree() + 1;
    out.v_order = s->VDegree() + 1;
    out.n_u = s->NbUPoles();
    out.n_v = s->NbVPoles();
    // A periodic direction's poles start where the handed-out knots say.
    int su = s->IsUPeriodic() ? periodic_pole_shift(s->UMultiplicity(1)) : 0;
    int sv = s->IsVPeriodic() ? periodic_pole_shift(s->VMultiplicity(1)) : 0;
    std::vector<double> poles;
    poles.reserve(static_cast<size_t>(out.n_u) * out.n_v * out.dimension);
    // The u index runs fastest, the same order in which CRBSPS reads its poles.
    for (int j = 0; j < out.n_v; j++)
        for (int i = 0; i < out.n_u; i++) {
            // The remainder of a negative number is negative in C++, hence the second one. With 5
            // poles and a shift of 1, i = 0 gives -1, then 4, and so library pole 5.
            int pi = 1 + ((i - su) % out.n_u + out.n_u) % out.n_u;
            int pj = 1 + ((j - sv) % out.n_v + out.n_v) % out.n_v;
            gp_Pnt p = s->Pole(pi, pj);
            poles.insert(poles.end(), {p.X(), p.Y(), p.Z()});
            if (out.dimension == 4)
                poles.push_back(s->Weight(pi, pj));
        }
    TColStd_Array1OfReal uk(1, s->NbUKnots()), vk(1, s->NbVKnots());
    TColStd_Array1OfInteger um(1, s->NbUKnots()), vm(1, s->NbVKnots());
    s->UKnots(uk);
    s->VKnots(vk);
    s->UMultiplicities(um);
    s->VMultiplicities(vm);
    bool up = s->IsUPeriodic(), vp = s->IsVPeriodic();
    out.poles = make_real_list(poles);
    // The period is asked for only in a periodic direction, because the library raises an
    // exception for the others.
    out.u_knots = make_real_list(flat_knots(uk, um, up, up ? s->UPeriod() : 0, out.n_u + out.u_order));
    out.v_knots = make_real_list(flat_knots(vk, vm, vp, vp ? s->VPeriod() : 0, out.n_v + out.v_order));
    std::vector<int> properties;
    if (up)
        properties.push_back(KI_property_u_periodic);
    if (vp)
        properties.push_back(KI_property_v_periodic);
    out.n_properties = static_cast<int>(properties.size());
    out.properties = make_int_list(KI_list_integer, properties);
    return out;
}

// The caller's output pointers, gathered so that clearing and filling go through one function. A
// null pointer is skipped, so a caller may leave out what it does not need.
struct SurfaceOutputs {
    int *poles, *dimension, *u_order, *v_order, *n_u, *n_v, *u_knots, *v_knots, *properties, *n_properties;
    void put(const SurfaceLists &l) const
    {
        if (poles)
            *poles = l.poles;
        if (dimension)
            *dimension = l.dimension;
        if (u_order)
            *u_order = l.u_order;
        if (v_order)
            *v_order = l.v_order;
        if (n_u)
            *n_u = l.n_u;
        if (n_v)
            *n_v = l.n_v;
        if (u_knots)
            *u_knots = l.u_knots;
        if (v_knots)
            *v_knots = l.v_knots;
        if (properties)
            *properties = l.properties;
        if (n_properties)
            *n_properties = l.n_properties;
    }
};

// A surface over a box (u0, v0, u1, v1) as a B-surface handed out. The box
// may pass the surface's range by the parameter distance of `reach`
// (metres): the kernel's linear tolerance, or a face's largest edge
// tolerance when its edges are tolerant.
int convert_over(const char *routine, int tag, const Handle(Geom_Surface) & s, const double uv[4],
                 const double *tolerance, const SurfaceOutputs &out, double reach = Precision::Confusion())
{
    // The negated comparison also refuses a tolerance that is not a number, which `*tolerance <=
    // 0` would let through.
    if (tolerance == nullptr || !(*tolerance > 0) || !std::isfinite(*tolerance))
        return fail(KI_bad_parameter, "%s: the tolerance must be a positive number", routine);
    for (int i = 0; i < 4; i++)
        if (!std::isfinite(uv[i]))
            return fail(KI_bad_parameter, "%s: the box is not numbers", routine);
    double whole[4];
    surface_box(s, whole);
    const double eps = 1e-9;
    bool periodic[2] = {s->IsUPeriodic(), s->IsVPeriodic()};
    // A box within the parameter tolerance of the surface's range (the
    // parameter distance of the kernel's linear tolerance, as Open CASCADE
    // takes a face's parameter tolerance) is the range itself: the box is
    // clamped to it.
    double box[4] = {uv[0], uv[1], uv[2], uv[3]};
    // From here on `uv` means the local copy, so the clamping below reaches the conversion while
    // the caller's array stays unchanged.
    uv = box;
    double resolution[2] = {0, 0};
    try {
        GeomAdaptor_Surface adaptor(s);
        resolution[0] = adaptor.UResolution(reach);
        resolution[1] = adaptor.VResolution(reach);
    } catch (const Standard_Failure &) {
        // Without a resolution from the library the check falls back on the relative tolerance
        // alone.
        resolution[0] = resolution[1] = 0;
    }
    // Direction 0 is u and 1 is v. The two boxes are laid out differently: the ends of a direction
    // are at d and d + 2 in `uv`, but at 2d and 2d + 1 in `whole`.
    for (int d = 0; d < 2; d++) {
        double lo = uv[d], hi = uv[d + 2];
        double period = d == 0 ? (periodic[0] ? s->UPeriod() : 0) : (periodic[1] ? s->VPeriod() : 0);
        double span_eps = std::max(eps * std::max(1.0, std::fabs(hi - lo)), resolution[d]);
        // On a periodic direction only the length counts, so [6, 7] is accepted on a cylinder
        // although it crosses 2 pi. Elsewhere both ends must lie in the range: for a range of [0,
        // 1] and a tolerance of 1e-7, a box from -5e-8 passes and is then clamped to 0.
        bool inside = periodic[d] ? hi - lo <= period + span_eps
                                  : lo >= whole[2 * d] - span_eps && hi <= whole[2 * d + 1] + span_eps;
        if (!(hi > lo) || !inside)
            return fail(KI_bad_parameter, "%s: the %c range [%g, %g] does not lie on surface %d", routine,
                        d == 0 ? 'u' : 'v', lo, hi, tag);
        if (!periodic[d]) {
            box[d] = std::max(lo, whole[2 * d]);
            box[d + 2] = std::min(hi, whole[2 * d + 1]);
        } else if (hi - lo > period) {
            // A span past one period by no more than the tolerance (a whole
            // turn of a bend's tube ends a rounding past 2 pi) is one period:
            // Open CASCADE converts no more than a period of a closed surface.
            box[d + 2] = lo + period;
        }
    }
    Handle(Geom_BSplineSurface) b;
    try {
        if (Handle(Geom_BSplineSurface) own = Handle(Geom_BSplineSurface)::DownCast(s)) {
            // Segment changes the surface it is called on, so it must work on a copy; `own` is the
            // object behind the tag.
            b = Handle(Geom_BSplineSurface)::DownCast(own->Copy());
            double bu0, bu1, bv0, bv1;
            own->Bounds(bu0, bu1, bv0, bv1);
            // A periodic direction spanned whole stays as it is.
            bool whole_u = own->IsUPeriodic() && uv[2] - uv[0] >= own->UPeriod() - eps;
            bool whole_v = own->IsVPeriodic() && uv[3] - uv[1] >= own->VPeriod() - eps;
            // A direction spanned whole takes the surface's own bounds, even if the box starts
            // elsewhere. With a period of 1 the box [0.25, 1.25] becomes [0, 1], the test below
            // sees no change there, and a surface whole in both directions is handed out uncut.
            double u0 = whole_u ? bu0 : uv[0], u1 = whole_u ? bu1 : uv[2];
            double v0 = whole_v ? bv0 : uv[1], v1 = whole_v ? bv1 : uv[3];
            if (u0 != bu0 || u1 != bu1 || v0 != bv0 || v1 != bv1)
                b->Segment(u0, u1, v0, v1);
        } else {
            // The conversion needs a bounded surface, and a plane or cylinder has no end of its
            // own, so the surface is first trimmed to the box.
            Handle(Geom_RectangularTrimmedSurface) t =
                new Geom_RectangularTrimmedSurface(s, uv[0], uv[2], uv[1], uv[3]);
            b = GeomConvert::SurfaceToBSplineSurface(t);
        }
    } catch (const Standard_Failure &) {
        b.Nullify();
    }
    if (b.IsNull())
        return fail(KI_cant_make_bspline, "%s: no B-spline form of surface %d", routine, tag);
    out.put(hand_out_bsurface(b));
    return 0;
}

void zero_outputs(const SurfaceOutputs &out)
{
    out.put(SurfaceLists());
}

}  // namespace

extern "C" {

// Gives a face's surface tag and its sense from the body's record, without asking for the
// library's shape. The outputs are cleared before the call runs, so a failure leaves zeros, and
// without `ifail` nothing is done.
void IDSOFF(const int *face, int *surface, int *sense, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (surface != nullptr)
        *surface = 0;
    if (sense != nullptr)
        *sense = 0;
    *ifail = run_call("IDSOFF", int_text(face), [&](const KernelTestAnswer *) {
        if (face == nullptr || surface == nullptr || sense == nullptr)
            return fail(KI_bad_parameter, "IDSOFF: an argument is missing");
        Body *b = nullptr;
        int index = 0;
        int code = the_face("IDSOFF", *face, &b, &index);
        if (code != 0)
            return code;
        *surface = b->faces[index].surface;
        *sense = b->faces[index].sense;
        return 0;
    });
}

// Hands out surface_box as it stands, in the order u0, u1, v0, v1. PK_SURF_ask_uvbox gives the
// same numbers as u0, v0, u1, v1.
void ENSUPA(const int *surface, double range[4], int *ifail)
{
    if (ifail == nullptr)
        return;
    if (range != nullptr)
        range[0] = range[1] = range[2] = range[3] = 0;
    *ifail = run_call("ENSUPA", int_text(surface), [&](const KernelTestAnswer *) {
        Handle(Geom_Surface) s;
        int code = the_surface("ENSUPA", surface, &s);
        if (code != 0)
            return code;
        if (range == nullptr)
            return fail(KI_bad_parameter, "ENSUPA: no place for the ranges");
        surface_box(s, range);
        return 0;
    });
}

// Hands out a B-surface as it is stored, whole and uncut. Other surfaces are refused here and get
// a B-spline form from OUBSSU, over a box.
void OUBSPS(const int *surface, int *poles, int *dimension, int *u_order, int *v_order, int *n_u_poles, int *n_v_poles,
            int *u_knots, int *v_knots, int *properties, int *n_properties, int *ifail)
{
    if (ifail == nullptr)
        return;
    SurfaceOutputs out{poles,     dimension, u_order, v_order,    n_u_poles,
                       n_v_poles, u_knots,   v_knots, properties, n_properties};
    zero_outputs(out);
    *ifail = run_call("OUBSPS", int_text(surface), [&](const KernelTestAnswer *) {
        Handle(Geom_Surface) s;
        int code = the_surface("OUBSPS", surface, &s);
        if (code != 0)
            return code;
        Handle(Geom_BSplineSurface) b = Handle(Geom_BSplineSurface)::DownCast(s);
        if (b.IsNull())
            return fail(KI_bad_parameter, "OUBSPS: surface %d is not a B-surface", *surface);
        out.put(hand_out_bsurface(b));
        return 0;
    });
}

// The box is read as u0, v0, u1, v1. That is the order of PK_SURF_ask_uvbox, so a range from
// ENSUPA must have its two middle values exchanged first.
void OUBSSU(const int *surface, const double box[4], const double *tolerance, int *poles, int *dimension, int *u_order,
            int *v_order, int *n_u_poles, int *n_v_poles, int *u_knots, int *v_knots, int *properties,
            int *n_properties, int *ifail)
{
    if (ifail == nullptr)
        return;
    SurfaceOutputs out{poles,     dimension, u_order, v_order,    n_u_poles,
                       n_v_poles, u_knots,   v_knots, properties, n_properties};
    zero_outputs(out);
    *ifail = run_call("OUBSSU", int_text(surface) + " " + real_text(tolerance), [&](const KernelTestAnswer *) {
        Handle(Geom_Surface) s;
        int code = the_surface("OUBSSU", surface, &s);
        if (code != 0)
            return code;
        if (box == nullptr)
            return fail(KI_bad_parameter, "OUBSSU: no box given");
        return convert_over("OUBSSU", *surface, s, box, tolerance, out);
    });
}

void OUBSFA(const int *face, const double *tolerance, int *poles, int *dimension, int *u_order, int *v_order,
            int *n_u_poles, int *n_v_poles, int *u_knots, int *v_knots, int *properties, int *n_properties, int *ifail)
{
    if (ifail == nullptr)
        return;
    SurfaceOutputs out{poles,     dimension, u_order, v_order,    n_u_poles,
                       n_v_poles, u_knots,   v_knots, properties, n_properties};
    zero_outputs(out);
    *ifail = run_call("OUBSFA", int_text(face) + " " + real_text(tolerance), [&](const KernelTestAnswer *) {
        if (face == nullptr)
            return fail(KI_bad_parameter, "OUBSFA: no face given");
        double uv[4];
        int code = face_box("OUBSFA", *face, uv);
        if (code != 0)
            return code;
        // The tag has just passed the checks in the_face, through face_box, so the entry is used
        // without a test.
        const TagEntry *e = live(*face);
        Body &b = session().bodies.at(e->body);
        int surface = b.faces[e->index].surface;
        // The face's curves on its surface run as far off its range as its
        // edges are tolerant.
        double reach = Precision::Confusion();
        const BodyShape *shape = nullptr;
        BuildFault fault;
        // If the shape cannot be had, the reach stays at the library's linear tolerance. Otherwise
        // the largest edge tolerance counts when it is greater: an edge tolerance of 1e-5 lets the
        // box pass the surface's range by the parameter distance of 1e-5 instead of 1e-7.
        if (body_shape("OUBSFA", b, &shape, &fault) == 0)
            reach = std::max(reach, BRep_Tool::MaxTolerance(shape->faces.at(e->index), TopAbs_EDGE));
        return convert_over("OUBSFA", surface, surface_of(surface), uv, tolerance, out, reach);
    });
}

// Returns its code instead of writing an `ifail`. The box is not cleared first: face_box writes it
// after its last check, so a failure leaves the caller's values as they were.
int PK_FACE_find_uvbox(int face, double uvbox[4])
{
    return run_call("PK_FACE_find_uvbox", std::to_string(face), [&](const KernelTestAnswer *) {
        if (uvbox == nullptr)
            return fail(KI_bad_parameter, "PK_FACE_find_uvbox: no place for the box");
        return face_box("PK_FACE_find_uvbox", face, uvbox);
    });
}

int PK_SURF_ask_uvbox(int surface, double uvbox[4])
{
    return run_call("PK_SURF_ask_uvbox", std::to_string(surface), [&](const KernelTestAnswer *) {
        Handle(Geom_Surface) s;
        int code = the_surface("PK_SURF_ask_uvbox", &surface, &s);
        if (code != 0)
            return code;
        if (uvbox == nullptr)
            return fail(KI_bad_parameter, "PK_SURF_ask_uvbox: no place for the box");
        double r[4];
        surface_box(s, r);
        // Exchanges the middle two values: (0, 6.28, -1, 1) from surface_box becomes (0, -1, 6.28,
        // 1).
        uvbox[0] = r[0];
        uvbox[1] = r[2];
        uvbox[2] = r[1];
        uvbox[3] = r[3];
        return 0;
    });
}

}  // extern "C"
