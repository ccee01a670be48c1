// Edge curves of kernel bodies into store curves.
#include "parasolid/read/ps_edge_curves.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/services/edge_curve_pcurves.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "parasolid/read/ps_curve_readers.h"
#include "parasolid/read/ps_edge_reader.h"
#include "parasolid/read/ps_read_store.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Turns the curve of a kernel edge into a store entry through a chain of fallbacks.
// rd_edge_curve_ps asks for a B-spline of the edge and otherwise hands over to rd_fin_curve_ps or
// rd_create_curve_ps; the latter samples intersection curves with ps_curve_points and fits a cubic
// through the samples. Kernel points and lengths are in metres and store values in model units, so
// what goes to a kernel call stays unscaled and scale() is applied afterwards. rd_curve leaves its
// curve as the last entry, which callers find as num_ents - 1, so nothing may be appended between
// reading a curve and adjusting it.
double scale()
{
    return translator_options.scale_factor;
}

// A degree-1 pcurve entry between two points (model units).
int straight_edge_curve(const double a[3], const double b[3], gco_block *store)
{
    double six[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    string *s = create_string(303, six, 304);
    pcurve *p = nullptr;
    int result = s != nullptr ? string_to_pcurve(s, &p) : -1;
    // The string is just a carrier for the two points, so it is released whether or not the
    // conversion worked.
    free_string(&s);
    if (result != 0 || p == nullptr)
        return -1;
    return add_ps_read_entry(store, PCURVE, p, 'g', 0) >= 0 ? 0 : -1;
}

double polyline_length(const std::vector<double> &v)
{
    double length = 0;
    // Starts at the second point and stops before an incomplete triple; an empty list or a single
    // point gives 0.
    for (size_t i = 3; i + 2 < v.size(); i += 3)
        length += dist(&v[i - 3], &v[i]);
    return length;
}

}  // namespace

// Repeats the kernel request with changed settings until it yields a list to keep. Four retries
// exist (looser tolerance, swapped ends and two thinning steps), and each sets a flag that is not
// cleared here, so the loop ends after at most five requests. On success the caller owns the
// malloc'ed array.
int ps_curve_points(int curve, const double start[3], const double end[3], double length, int last_pass, int coarse,
                    double *values_out[], int *count, int *swapped)
{
    *values_out = nullptr;
    *count = 0;
    // The length picks both settings: 0.05 m gives tolerance 1e-6 and step 0.001, while 0.5 m
    // gives 1e-5 (1e-4 when coarse) and step 0.005.
    double tolerance = length < 0.1 ? 1e-6 : (coarse ? 1e-4 : 1e-5);
    double step = length < 0.1 ? 0.001 : length * 0.01, angle = 0.05;
    const double *a = start, *b = end;
    bool tight = false, fivefold = false, finer = false;
    for (;;) {
        int list = 0, n = 0, ifail = 0, ignored = 0;
        OUCOCU(&curve, a, b, &tolerance, &angle, &step, &list, &n, &ifail);
        if (ifail == KI_tolerances_too_tight && !tight) {
            tight = true;
            // Tolerance and step grow together here and below, so that neither one alone keeps the
            // point list dense. The tight flag also rules out the later fivefold step.
            tolerance *= 50, step *= 50;
            continue;
        }
        if (ifail == 961 && !*swapped) {
            // Just the local pointers change places; the flag tells the caller that the points now
            // run from end to start.
            std::swap(a, b);
            *swapped = 1;
            continue;
        }
        if (ifail != 0)
            return ifail;
        double factor = 1;
        // n counts values, three a point. In the last pass 1200 values first repeat with factor 5;
        // if 600 still come back, factor 2 follows, ten times the first tolerance in all. After a
        // too-tight code the 1200 values go straight to factor 3.
        if (last_pass && n > 1000 && !tight && !fivefold)
            factor = 5, fivefold = true;
        else if (last_pass && n > 500 && !finer)
            factor = n < 901 ? 2 : n < 2001 ? 3 : 10, finer = true;
        if (factor > 1) {
            // The dense list is given up before the next request overwrites its tag.
            DELENT(&list, &ignored);
            tolerance *= factor, step *= factor;
            continue;
        }
        // At least one value is allocated, because malloc(0) may return null and that would be
        // taken for a failure below.
        double *values = static_cast<double *>(std::malloc(sizeof(double) * (n > 0 ? n : 1)));
        int start_at = 1;
        if (values != nullptr && n > 0)
            GTRLLI(&list, &start_at, &n, values, &ifail);
        // The list is deleted before the result is looked at, so the failure return below leaves
        // no list behind.
        DELENT(&list, &ignored);
        if (values == nullptr || ifail != 0) {
            std::free(values);
            return ifail != 0 ? ifail : -1;
        }
        *values_out = values;
        *count = n;
        return 0;
    }
}

// Samples the curve in one or more passes, then makes a straight pcurve or a fitted cubic. With
// two passes the first runs on a nominal length and serves to measure the curve; the second
// samples with settings that suit the measured length.
int approximate_ps_edge_curve(int edge_tag, int curve, const double start[3], const double end[3], double length,
                              int passes, const double vertices[6], gco_block *store)
{
    int id = ps_identifier_of(edge_tag);
    std::vector<double> values;
    int swapped = 0, trim_to_vertices = 0;
    bool coarse = false;
    double tolerance = 0;
    for (int pass = 0; pass < passes; pass++) {
        int last = pass == passes - 1, count = 0;
        double *raw = nullptr;
        const double *a = start, *b = end;
        int ifail = ps_curve_points(curve, a, b, length, last, coarse, &raw, &count, &swapped);
        if (ifail != 0) {
            double p[3], d1[3], d2[3], r[2];
            int type = 0, code = 0;
            // The second attempt runs between the two points that the curve record itself carries.
            // These need not be the edge's ends, hence the trim to the vertices at the end.
            OUTCUR(&curve, &type, p, d1, d2, r, &code);
            ifail = ps_curve_points(curve, p, d1, length, last, coarse, &raw, &count, &swapped);
            if (ifail != 0)
                return progress_error("Error %d in read for curve points for edge id %d", ifail, id), -1;
            trim_to_vertices = 1;
        }
        values.assign(raw, raw + count);
        std::free(raw);
        // Six values are two points, the least that describe a line; fewer cannot give a curve.
        if (count < 6)
            return progress_error("Error in point definition - %d - for edge id %d", count, id), -1;
        if (count == 6) {
            // The line joins the vertices instead of the two samples, so it meets the edge's ends
            // exactly.
            double va[3] = {vertices[0] * scale(), vertices[1] * scale(), vertices[2] * scale()};
            double vb[3] = {vertices[3] * scale(), vertices[4] * scale(), vertices[5] * scale()};
            return straight_edge_curve(va, vb, store);
        }
        // Set before length is replaced below, so that it belongs to the length this pass was
        // sampled with.
        tolerance = length < 0.1 ? 1e-6 : 1e-5;
        if (!last) {
            // More than 1000 values (over 333 points) in the measuring pass make the next one
            // start from the coarse tolerance. The measured polyline length replaces the nominal
            // one and so sets the next step size.
            coarse = count > 1000;
            length = polyline_length(values);
        }
    }
    for (double &x : values)
        x *= scale();
    pcurve *p = nullptr;
    // The fit distance is in model units like the points: a length of 0.5 m gives tolerance 1e-5,
    // and with a scale factor of 1000 the distance is 5 * 1e-5 * 1000 = 0.05.
    if (fit_cubic_pcurve_through_points(values.data(), static_cast<int>(values.size() / 3), 5 * tolerance * scale(),
                                        &p) != 0)
        return progress_error("Error in creation of intersection curve for edge %d", id), -1;
    int entry = add_ps_read_entry(store, PCURVE, p, 'g', 0);
    if (entry < 0)
        return -1;
    if (trim_to_vertices) {
        double ends[6];
        for (int i = 0; i < 6; i++)
            ends[i] = vertices[i] * scale();
        return trim_curve_to_vertices(store, entry, ends, edge_tag);
    }
    // After a swapped request the samples run against the edge, and reversing the fitted curve
    // restores the direction from start to end.
    if (swapped)
        reverse_pcurve(reinterpret_cast<pcurve **>(&store->gco_data[entry].entity));
    return 0;
}

// Thins the points, places two poles around each kept inner point and one beside each end, and
// builds a cubic with double inner knots. Three collinear points at 0, 3 and 6 with a small d give
// poles 0, 0.5, 2, 4, 5.5, 6 and stored knots 0, 0, 0, 3, 3, 6, 6, 6.
int fit_cubic_pcurve_through_points(const double *points, int n, double d, pcurve **out)
{
    *out = nullptr;
    if (n < 3)
        return -1;
    auto P = [&](int i) { return points + 3 * i; };
    int c = -1, h = -1;
    // c is the first inner point farther than d from the start, h the last one farther than d from
    // the end. Points outside them crowd an end and would give very short spans.
    for (int i = 1; i < n - 1 && c < 0; i++)
        if (dist(P(i), P(0)) > d)
            c = i;
    for (int i = n - 2; i > 0 && h < 0; i--)
        if (dist(P(i), P(n - 1)) > d)
            h = i;
    // Happens when no inner point is clear of one of the ends, for example when all of them lie
    // within d of the start.
    if (c < 0 || h < 0)
        return -1;
    std::vector<int> kept = {0};
    if (c < h) {
        kept.push_back(c);
        // Distance is measured from the last kept point, not the previous sample, so a run of
        // closely spaced samples still yields a point once it has moved more than d.
        for (int i = c + 1; i <= h; i++)
            if (dist(P(i), P(kept.back())) > d)
                kept.push_back(i);
        // h must stay as the last inner point. When it lies within d/2 of the last kept point it
        // takes that point's place, which still leaves it more than d/2 from the one before.
        if (kept.back() != h) {
            if (dist(P(h), P(kept.back())) <= d / 2)
                kept.back() = h;
            else
                kept.push_back(h);
        }
    } else {
        // The two limits meet or cross, so one inner point has to do. With points at 0, 1, 2, 3, 4
        // and d = 1.5 both are index 2, and 0, 2, 4 are kept.
        kept.push_back((c + h) / 2);
    }
    kept.push_back(n - 1);
    // At least 3 here, since both branches above add an inner point; kept[1] and kept[m - 2] below
    // rely on that.
    int m = static_cast<int>(kept.size());
    std::vector<double> poles;  // x, y, z per pole, before the origin is taken off
    std::vector<double> chord(static_cast<size_t>(m), 0.0);
    // The cumulative chord length is the curve's parameter and later supplies the knots.
    for (int k = 1; k < m; k++)
        chord[k] = chord[k - 1] + dist(P(kept[k - 1]), P(kept[k]));
    for (int k = 1; k < m - 1; k++) {
        const double *prev = P(kept[k - 1]), *p = P(kept[k]), *next = P(kept[k + 1]);
        // H is the chord before the point and O the chord after it.
        double H = chord[k] - chord[k - 1], O = chord[k + 1] - chord[k], t[3];
        if (O + H < d)
            return -1;
        // Crossing the weights makes both chord directions count alike: each term has length H *
        // O, so the tangent bisects the two directions. It vanishes where the points double back
        // on themselves, which the test below rejects.
        for (int j = 0; j < 3; j++)
            t[j] = (O * (p[j] - prev[j]) + H * (next[j] - p[j])) / (O + H);
        double len2 = t[0] * t[0] + t[1] * t[1] + t[2] * t[2];
        if (len2 < d * d)
            return -1;
        double len = std::sqrt(len2);
        // The poles sit a third of the neighbouring chord away along the unit tangent, as in a
        // cubic Bezier segment. With p at 3 and H = O = 3 on a line they land at 2 and 4.
        for (int j = 0; j < 3; j++)
            poles.push_back(p[j] - H * t[j] / len / 3);
        for (int j = 0; j < 3; j++)
            poles.push_back(p[j] + O * t[j] / len / 3);
    }
    // The end poles: each end point, and next to it the neighbouring inner
    // point's pole on its side moved halfway towards the end.
    std::vector<double> all;
    const double *first = P(0), *last = P(n - 1), *in1 = P(kept[1]), *inl = P(kept[m - 2]);
    all.insert(all.end(), first, first + 3);
    for (int j = 0; j < 3; j++)
        all.push_back(poles[j] + 0.5 * (first[j] - in1[j]));
    all.insert(all.end(), poles.begin(), poles.end());
    // The last triple is the outgoing pole of the last inner point, the one next to the curve's
    // end.
    size_t back = poles.size() - 3;
    for (int j = 0; j < 3; j++)
        all.push_back(poles[back + j] + 0.5 * (last[j] - inl[j]));
    all.insert(all.end(), last, last + 3);
    int np = static_cast<int>(all.size() / 3);
    std::vector<double> record;
    // Poles are stored relative to the first point, which goes along as the origin, and each
    // carries weight 1.
    for (int i = 0; i < np; i++)
        record.insert(record.end(), {all[3 * i] - first[0], all[3 * i + 1] - first[1], all[3 * i + 2] - first[2], 1.0});
    // The stored knots (np + 2): 0 three times, each inner cumulative chord
    // twice, the total three times.
    std::vector<double> knots = {0, 0, 0};
    // A double knot at each kept inner point matches its two poles. With m kept points there are
    // 2m poles and 3 + 2(m - 2) + 3 = 2m + 2 knots; m = 3 gives 6 and 8.
    for (int k = 1; k < m - 1; k++)
        knots.insert(knots.end(), {chord[k], chord[k]});
    knots.insert(knots.end(), {chord[m - 1], chord[m - 1], chord[m - 1]});
    double range[2] = {0, chord[m - 1]}, origin[3] = {first[0], first[1], first[2]};
    *out = create_pcurve(702, 3, np, record.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
    return *out != nullptr ? 0 : -1;
}

// Tries the fins in turn until one gives a 3D curve. The entry is read first as the fin has it,
// and an SP-curve's record is then exchanged in place, so the entry's position does not change.
int rd_fin_curve_ps(int edge_tag, gco_block *store, ps_read_index *index)
{
    int id = ps_identifier_of(edge_tag);
    ps_read_trace("         rd_fin_curve_ps id %d\n", id);
    std::vector<int> fins;
    int ifail = ps_connected_tags(edge_tag, KI_class_fin, &fins);
    if (ifail != 0 || fins.empty())
        return progress_error("Error %d in read for fins for edge curve id %d", ifail, id), -1;
    if (fins.size() > 2)
        fins.resize(2);
    for (size_t k = 0; k < fins.size(); k++) {
        std::vector<int> curves;
        if ((ifail = ps_connected_tags(fins[k], KI_class_curve, &curves)) != 0 || curves.empty())
            return progress_error("Error %d in read for curve for edge curve id %d", ifail, id), -1;
        int type = 0;
        double p[3], d1[3], d2[3], r[2];
        OUTCUR(&curves[0], &type, p, d1, d2, r, &ifail);
        if (ifail != 0)
            return progress_error("Error %d in read of curve for edge curve id %d", ifail, id), -1;
        int basis = 0;
        if (rd_curve(curves[0], store, &basis) != 0)
            return -1;
        int entry = store->num_ents - 1;
        if (type != KI_curve_sp)
            return 0;
        pcurve **uv = reinterpret_cast<pcurve **>(&store->gco_data[entry].entity);
        // The second fin runs along the edge the other way, so its curve is turned round before it
        // is mapped to space.
        if (k == 1)
            reverse_pcurve(uv);
        int surface = find_ps_read_entry(index, PS_INDEX_SURFACE, ps_identifier_of(basis));
        if (surface < 0) {
            // The parameter curve is useless without its surface, and its entry is removed so that
            // the next fin does not leave two curves for one edge.
            drop_last_ps_read_entry(store);
            continue;
        }
        pcurve *space = nullptr;
        if (uv_curve_to_pcurve(*uv, &store->gco_data[surface], 1e-4, &space) != 0 || space == nullptr)
            return progress_error("Error in creation of geometry curve for SP curve id %d", id), -1;
        // The entry owns its record: the parameter curve is freed before the 3D curve takes its
        // slot.
        free_pcurve(uv);
        store->gco_data[entry].entity = space;
        return 0;
    }
    return progress_error("Error in definition of geometry curve for SP curve id %d", id), -1;
}

namespace {

// A circle read whole for an edge closed on one vertex starts at that
// vertex, so that the edge runs from its vertex back to it. 0 or -1.
int start_circle_at_vertex(int vertex_tag, gco_block *store)
{
    // Looks at the last entry, the curve just read. Anything but a circle record is left as it is
    // and counts as success.
    const int last = store->num_ents - 1;
    if (last < 0 || store->gco_data[last].header == nullptr || store->gco_data[last].header->entity_type != CONIC)
        return 0;
    conic *c = static_cast<conic *>(store->gco_data[last].entity);
    if (c == nullptr || c->type != 'a')
        return 0;
    int point = 0, ifail = 0;
    double at[3];
    IDPOFV(&vertex_tag, &point, &ifail);
    if (ifail == 0)
        OUTPOI(&point, at, &ifail);
    if (ifail != 0)
        return progress_error("Error in vertex processing for a ring edge\n"), -1;
    // The vertex in the circle's own frame (model = orient . local).
    double local[3] = {0, 0, 0};
    // orient is applied transposed, which for a rotation is its inverse, taking the scaled model
    // point into the circle's frame.
    for (int i = 0; i < 3; i++)
        for (int k = 0; k < 3; k++)
            local[i] += c->orient[k][i] * at[k] * scale();
    const double angle = std::atan2(local[1] - c->vertex.y, local[0] - c->vertex.x);
    // The span is kept and just the start moves: a circle from 0 to 2 pi with its vertex at a
    // quarter turn becomes pi/2 to 5 pi/2. A vertex below the centre gives a negative start, since
    // atan2 ranges from -pi to pi.
    const double span = c->end_angle - c->start_angle;
    c->start_angle = angle;
    c->end_angle = angle + span;
    return 0;
}

}  // namespace

// Chooses by what the edge has: no curve leads to its fins, fewer than two vertices to a whole
// closed curve, and two vertices to a line, a fitted cubic or a trimmed curve.
int rd_create_curve_ps(int edge_tag, gco_block *store, ps_read_index *index)
{
    int id = ps_identifier_of(edge_tag);
    ps_read_trace("         rd_create_curve_ps id %d\n", id);
    std::vector<int> curves, vertices;
    int ifail = ps_connected_tags(edge_tag, KI_class_curve, &curves);
    if (ifail != 0)
        return progress_error("Error %d in read for curve for edge id %d", ifail, id), -1;
    if (curves.empty())
        return rd_fin_curve_ps(edge_tag, store, index);
    if (curves.size() > 1)
        return progress_error("Error in count %d in read for curve for edge id %d", (int)curves.size(), id), -1;
    int curve = curves[0], type = 0;
    double p[3], d1[3], d2[3], r[2];
    OUTCUR(&curve, &type, p, d1, d2, r, &ifail);
    if (ifail != 0 || ps_connected_tags(edge_tag, KI_class_vertex, &vertices) != 0 || vertices.size() > 2)
        return progress_error("Error in vertex count for edge id %d", id), -1;
    // A ring edge, or an edge closed on one vertex: its whole closed curve.
    if (vertices.size() < 2) {
        if (type == KI_curve_intersection) {
            // The curve's own two points stand in for vertices. The length is unknown, so 1 is
            // passed as a nominal value and two passes let the first one measure it.
            double ends[6] = {p[0], p[1], p[2], d1[0], d1[1], d1[2]};
            return approximate_ps_edge_curve(edge_tag, curve, p, d1, 1, 2, ends, store);
        }
        // A closed curve bounds a ring edge whole: a B-spline, a circle (a
        // tube's end ring, a bore) or an ellipse, read from its start.
        if (type != KI_curve_bspline && type != KI_curve_circle && type != KI_curve_ellipse)
            return progress_error("Error in vertex count for edge id %d", id), -1;
        if (rd_curve(curve, store, nullptr) != 0)
            return -1;
        // Of the closed kinds just the circle is turned to its vertex; a ring edge without a
        // vertex keeps the start of the curve as read.
        if (vertices.size() == 1 && type == KI_curve_circle)
            return start_circle_at_vertex(vertices[0], store);
        return 0;
    }
    double ends[6];
    for (int k = 0; k < 2; k++) {
        int point = 0;
        IDPOFV(&vertices[k], &point, &ifail);
        if (ifail == 0)
            OUTPOI(&point, ends + 3 * k, &ifail);
        if (ifail != 0)
            return progress_error("Error in vertex processing for edge id %d", id), -1;
    }
    double scaled[6];
    for (int i = 0; i < 6; i++)
        scaled[i] = ends[i] * scale();
    // This is the straight distance between the vertices in metres, not the length along the
    // curve, and it is taken from the unscaled points because 5e-6 is a metre value.
    double length = dist(ends, ends + 3);
    if (length < 5e-6)
        return straight_edge_curve(scaled, scaled + 3, store);
    if (type == KI_curve_intersection)
        return approximate_ps_edge_curve(edge_tag, curve, ends, ends + 3, length, 1, ends, store);
    if (rd_curve(curve, store, nullptr) != 0)
        return progress_error("Error in curve data read - type %d for edge id %d", type, id), -1;
    // The entry is in model units by now, so the scaled vertices are used for the trim.
    return trim_curve_to_vertices(store, store->num_ents - 1, scaled, edge_tag);
}

// The first attempt at an edge's curve, with the other two readers as fallbacks. Too many poles is
// an error and not a reason to fall back.
int rd_edge_curve_ps(int edge_tag, gco_block *store, ps_read_index *index)
{
    int id = ps_identifier_of(edge_tag);
    ps_read_trace("         rd_edge_curve_ps id %d\n", id);
    double tolerance = translator_options.surf_tol_given ? translator_options.surf_tol : 1e-6;
    int poles = 0, dim = 0, order = 0, n = 0, knots = 0, props = 0, ifail = 0;
    OUBSED(&edge_tag, &tolerance, &poles, &dim, &order, &n, &knots, &props, &ifail);
    if (ifail == 914)
        return rd_fin_curve_ps(edge_tag, store, index);
    if (ifail != 0 || n < order || order < 2) {
        int ignored = 0;
        // A failed request may have filled some of the lists, so those with a tag are deleted
        // before the fallback starts.
        for (int list : {poles, knots, props})
            if (list != 0)
                DELENT(&list, &ignored);
        return rd_create_curve_ps(edge_tag, store, index);
    }
    if (n > 32760) {
        int ignored = 0;
        for (int list : {poles, knots, props})
            if (list != 0)
                DELENT(&list, &ignored);
        return progress_error("Error reading edge curve id %d - %d control points\n", id, n), -1;
    }
    int periodic = 0, count = 0, start = 1;
    COLIST(&props, &count, &ifail);
    // An empty property list leaves the curve non-periodic and skips the read.
    std::vector<int> values(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0)
        GTINLI(&props, &start, &count, values.data(), &ifail);
    for (int v : values)
        if (v == KI_property_periodic)
            periodic = 1;
    int ignored = 0;
    DELENT(&props, &ignored);
    int bad = 0;
    pcurve *c = nullptr;
    if (ps_bspline_lists_to_pcurve(poles, dim, order, n, knots, periodic, 1, &c, &bad, &ifail) != 0) {
        // The code names the list that could not be read, 1 the poles and 2 the knots; any other
        // value is reported as a trim failure.
        if (bad == 1)
            progress_error("Error %d in reading control points for edge id %d\n", ifail, id);
        else if (bad == 2)
            progress_error("Error %d in reading knot values for edge id %d\n", ifail, id);
        else
            progress_error("Error in trim of curve id %d\n", id);
        return -1;
    }
    if (trim_pcurve(&c) != 0) {
        // No entry holds the curve yet, so it has to be freed here.
        free_pcurve(&c);
        return progress_error("Error in trim of curve id %d\n", id), -1;
    }
    int entry = add_ps_read_entry(store, PCURVE, c, 'g', 0);
    if (entry < 0)
        return -1;
    trace_ps_entity(entry, "edge curve", edge_tag);
    ps_read_trace("         rd_edge_curve_ps end\n");
    return 0;
}
