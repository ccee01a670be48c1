// Enquiries of the edge reader.
#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"

#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>

#include <algorithm>
#include <cmath>

using namespace kernel;

namespace {

// A live edge: its body and record.
int find_edge(const char *routine, const int *tag, Body **body, Edge **edge, int *index)
{
    if (tag == nullptr)
        return fail(KI_bad_parameter, "%s: no edge given", routine);
    // A dead tag and a live tag of the wrong class get different codes, so the caller can tell a
    // deleted edge from a mixed-up argument.
    const TagEntry *e = live(*tag);
    if (e == nullptr)
        return fail(KI_dead_tag, "%s: tag %d names no live entity", routine, *tag);
    // The class must be settled before the index is used: an index counts within the entity's own
    // class, and a fin's index would pick an unrelated edge.
    if (e->cls != KI_class_edge)
        return fail(KI_bad_parameter, "%s: tag %d is a %s, not an edge", routine, *tag, class_name(e->cls));
    *body = &session().bodies.at(e->body);
    *edge = &(*body)->edges[e->index];
    *index = e->index;
    return 0;
}

}  // namespace

namespace kernel {

// Gives the part of a curve from first to last as a B-spline of its own, which the caller may
// change without touching c. The parameters are those of the basis when c is trimmed.
Handle(Geom_BSplineCurve) bspline_between(const Handle(Geom_Curve) & c, double first, double last)
{
    // A bounded B-curve cut within its range is what the library's
    // conversion of the trimmed curve makes: a copy of the curve cut at the
    // trim held to its range. Done here, the trimmed curve's own copy of the
    // curve is not made. A trim the trimmed curve would turn or refuse goes
    // the library's way.
    // A trimmed curve is cut on its basis, as the library's trimmed curve does.
    Handle(Geom_TrimmedCurve) trimmed = Handle(Geom_TrimmedCurve)::DownCast(c);
    Handle(Geom_BSplineCurve) spline =
        Handle(Geom_BSplineCurve)::DownCast(trimmed.IsNull() ? c : trimmed->BasisCurve());
    // Ends may overshoot the range by OCCT's parameter confusion, 1e-9. For a spline over 0 to 1,
    // a start of -5e-10 stays on this path and is moved to 0, while -1e-6 goes to the library.
    // Periodic splines also go there, as their cut may cross the seam.
    if (!spline.IsNull() && !spline->IsPeriodic() && first < last &&
        !(spline->FirstParameter() - first > Precision::PConfusion()) &&
        !(last - spline->LastParameter() > Precision::PConfusion())) {
        // Segment cuts in place, and the spline may be shared with the session's geometry, so the
        // copy has to come first.
        Handle(Geom_BSplineCurve) cut = Handle(Geom_BSplineCurve)::DownCast(spline->Copy());
        const double from = std::max(first, spline->FirstParameter()), to = std::min(last, spline->LastParameter());
        // Cut at its own ends, a curve whose end knots are full already is
        // left as it is: the cut would insert no knot and keep every pole.
        const int degree = spline->Degree();
        // Full end knots have multiplicity degree + 1: 4 for a cubic. A spline with fewer is still
        // cut at its own ends, since the cut raises them to full and makes the curve begin and end
        // on its outer poles.
        const bool whole = from == spline->FirstParameter() && to == spline->LastParameter() &&
                           spline->Multiplicity(1) == degree + 1 &&
                           spline->Multiplicity(spline->NbKnots()) == degree + 1;
        if (!whole)
            cut->Segment(from, to);
        return cut;
    }
    // Lines, circles and other curves that are not B-splines come this way too, as do reversed or
    // empty ranges.
    return GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, first, last));
}

}  // namespace kernel

extern "C" {

// Takes a live tag of whatever class and reads the identifier straight from its tag entry, so no
// body has to be looked up.
void OUIDEN(const int *entity, int *identifier, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (identifier != nullptr)
        *identifier = 0;
    *ifail = run_call("OUIDEN", int_text(entity), [&](const KernelTestAnswer *) {
        if (entity == nullptr || identifier == nullptr)
            return fail(KI_bad_parameter, "OUIDEN: an argument is missing");
        const TagEntry *e = live(*entity);
        if (e == nullptr)
            return fail(KI_dead_tag, "OUIDEN: tag %d names no live entity", *entity);
        *identifier = e->ident;
        return 0;
    });
}

void IDCOFE(const int *edge, int *curve, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (curve != nullptr)
        *curve = 0;
    *ifail = run_call("IDCOFE", int_text(edge), [&](const KernelTestAnswer *) {
        Body *b = nullptr;
        Edge *e = nullptr;
        int index = 0;
        // Nothing is read through the body and edge pointers until the code is known to be 0, as
        // they stay null on failure.
        int code = find_edge("IDCOFE", edge, &b, &e, &index);
        if (code != 0)
            return code;
        if (curve == nullptr)
            return fail(KI_bad_parameter, "IDCOFE: no place for the curve");
        // A curve tag of 0 marks an edge without geometry; it is reported as a failure, so a
        // successful call never returns 0.
        if (e->curve == 0)
            return fail(KI_missing_geom, "IDCOFE: edge %d has no curve", *edge);
        *curve = e->curve;
        return 0;
    });
}

// Answers the curve of an edge or fin with the parameters and points of its two ends, in the order
// the edge or fin runs. The sense is 1 when that direction follows the curve and 0 when it goes
// against it, in which case the first parameter may be the larger.
void OUGEEF(const int *entity, int *curve, int *type, int *sense, double parameters[2], double ends[6], int *ifail)
{
    if (ifail == nullptr)
        return;
    for (int *out : {curve, type, sense})
        if (out != nullptr)
            *out = 0;
    if (parameters != nullptr)
        parameters[0] = parameters[1] = 0;
    if (ends != nullptr)
        std::fill(ends, ends + 6, 0.0);
    *ifail = run_call("OUGEEF", int_text(entity), [&](const KernelTestAnswer *) {
        Body *b = nullptr;
        Edge *e = nullptr;
        int index = 0;
        // A fin answers its edge's geometry the way the fin runs.
        int edge_tag = entity != nullptr ? *entity : 0, fin_sense = 1;
        const TagEntry *given = entity != nullptr ? live(*entity) : nullptr;
        // A fin is turned into its edge's tag here, so the rest of the call handles both kinds
        // alike and just fin_sense remembers the difference.
        if (given != nullptr && given->cls == KI_class_fin) {
            Body &owner = session().bodies.at(given->body);
            const Fin &fin = owner.fins.at(given->index);
            // A negative index marks a fin without an edge; it must be caught before it is used to
            // index the edges.
            if (fin.edge < 0)
                return fail(KI_missing_geom, "OUGEEF: fin %d has no edge", *entity);
            edge_tag = owner.edges.at(fin.edge).tag;
            fin_sense = fin.sense;
        }
        // A missing entity is passed on as null, so find_edge reports it as a missing argument and
        // not as dead tag 0.
        int code = find_edge("OUGEEF", entity != nullptr ? &edge_tag : nullptr, &b, &e, &index);
        if (code != 0)
            return code;
        if (!curve || !type || !sense || !parameters || !ends)
            return fail(KI_bad_parameter, "OUGEEF: an argument is missing");
        if (e->curve == 0)
            return fail(KI_missing_geom, "OUGEEF: edge %d has no curve", *entity);
        // Vertices hold point tags, with 0 for none, so both are tested before point_of is called.
        int p0 = b->vertices[e->vertex[0]].point, p1 = b->vertices[e->vertex[1]].point;
        if (p0 == 0 || p1 == 0)
            return fail(KI_missing_geom, "OUGEEF: a vertex of edge %d has no point", *entity);
        Handle(Geom_Curve) c = curve_of(e->curve);
        gp_Pnt a = point_of(p0), z = point_of(p1);
        double t[2];
        bool along = e->sense != 0;
        // Against the edge, both the ends and the sense flip. An edge from A to B along its curve,
        // asked through a fin of sense -1, answers B, A and sense 0.
        if (fin_sense < 0) {
            along = !along;
            std::swap(a, z);
        }
        // Vertices store positions, not parameters, so each end is projected onto the curve to
        // find its parameter.
        if (!parameter_on(c, a, &t[0]) || !parameter_on(c, z, &t[1]))
            return fail(KI_bad_geom_topol, "OUGEEF: the vertices of edge %d have no foot on its curve", edge_tag);
        // A projection gives a parameter within one period, which loses which way round the edge
        // goes; whole periods are added or taken until the second end lies on the proper side.
        // With period 6.283, feet at 5 and 1 become 5 and 7.283 along the curve, and feet at 1 and
        // 5 become 1 and -1.283 against it. A ring edge with one vertex has equal feet and comes
        // out as a full turn.
        if (c->IsPeriodic()) {
            double period = c->Period(), slack = 1e-12 * period;
            if (along)
                while (t[1] <= t[0] + slack)
                    t[1] += period;
            else
                while (t[1] >= t[0] - slack)
                    t[1] -= period;
        }
        *curve = e->curve;
        *type = session().geometry.at(e->curve).type;
        *sense = along ? 1 : 0;
        parameters[0] = t[0];
        parameters[1] = t[1];
        put3(ends, a.XYZ());
        put3(ends + 3, z.XYZ());
        return 0;
    });
}

void OUBSED(const int *edge, const double *tolerance, int *poles, int *dimension, int *order, int *n_poles, int *knots,
            int *properties, int *ifail)
{
    if (ifail == nullptr)
        return;
    // Empty lists go out first, so a failed call does not leave the caller with old values.
    put_spline_lists(SplineLists(), poles, dimension, order, n_poles, knots, properties);
    *ifail = run_call("OUBSED", int_text(edge) + " " + real_text(tolerance), [&](const KernelTestAnswer *) {
        Body *b = nullptr;
        Edge *e = nullptr;
        int index = 0;
        int code = find_edge("OUBSED", edge, &b, &e, &index);
        if (code != 0)
            return code;
        if (!tolerance || !poles || !dimension || !order || !n_poles || !knots || !properties)
            return fail(KI_bad_parameter, "OUBSED: an argument is missing");
        if (e->curve == 0)
            return fail(KI_missing_geom, "OUBSED: edge %d has no curve", *edge);
        const BodyShape *shape = nullptr;
        BuildFault fault;
        // The curve is read from the body's built shape, whose edges stand in the same order as
        // the body's own, so the index from find_edge fits both. The shape also supplies the
        // edge's range on the curve.
        code = body_shape("OUBSED", *b, &shape, &fault);
        if (code != 0)
            return code;
        double first = 0, last = 0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(shape->edges[index], first, last);
        if (c.IsNull())
            return fail(KI_missing_geom, "OUBSED: edge %d has no curve", *edge);
        // A trimmed curve is cut on its basis, as the library's trimmed curve does.
        Handle(Geom_TrimmedCurve) trimmed = Handle(Geom_TrimmedCurve)::DownCast(c);
        Handle(Geom_BSplineCurve) spline =
            Handle(Geom_BSplineCurve)::DownCast(trimmed.IsNull() ? c : trimmed->BasisCurve());
        // A ring edge once round a periodic B-curve from one of its period's
        // ends is that curve.
        bool whole = false;
        if (!spline.IsNull() && spline->IsPeriodic()) {
            double period = spline->Period();
            // The remainder is signed and at most half a period, so a start just below the seam
            // counts as close to it, where a plain modulo would give almost a full period. With
            // period 6.283 and a curve starting at 0, a start of 12.566 gives offset 0.
            double offset = std::remainder(first - spline->FirstParameter(), period);
            whole = std::fabs(offset) <= 1e-9 * period && std::fabs(last - first - period) <= 1e-9 * period;
        }
        // The whole curve is copied as it stands and remains periodic; sent through
        // bspline_between it would come back cut open at the seam.
        if (whole)
            spline = Handle(Geom_BSplineCurve)::DownCast(spline->Copy());
        else
            spline = bspline_between(c, first, last);
        put_spline_lists(hand_out_bspline(spline), poles, dimension, order, n_poles, knots, properties);
        return 0;
    });
}

}  // extern "C"
