// The face tests of the model analysis report.
#include "gco/reports/face_exception_tests.h"

#include "brep/check/face_corners.h"
#include "brep/check/solid_check_attributes.h"
#include "frame/log/run_log.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/edge_param_ranges.h"
#include "gco/records/rec_topology.h"
#include "gco/reports/report_entries.h"
#include "gco/store/attribute_info.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// The outcome of reading an attribute of n doubles: absent, unreadable, or
// read.
enum { ATTR_ABSENT = 0, ATTR_BAD = -1, ATTR_READ = 1 };

// Turns the measurements that the model analysis left as attributes on faces, edges and vertices
// into report messages and counts. run_face_exception_tests runs the tests for one face in turn,
// and each test fetches its values, mostly through read_doubles, compares them with the tolerance
// and adds to the caller's analysis_counts. A missing attribute is passed over in silence, while
// an unreadable one or one with the wrong number of values gives an ERROR message. The exported
// functions also classify edges, compute the edge angles of a face and print sampled points along
// its edges.
int read_doubles(gco_data *entries, int id, int code, int n, double *values)
{
    int row = -1;
    if (get_attribute_index(entries, id, code, &row) != 0)
        return ATTR_ABSENT;
    int got = n;
    if (get_attribute_double_values(entries, id, row, &got, values) != 0 || got != n)
        return ATTR_BAD;
    return ATTR_READ;
}

// Sorts a value into four bands by its fraction of the limit: below a thousandth, a hundredth, a
// tenth, or the rest. With a limit of 5 the bounds are 0.005, 0.05 and 0.5, so 0.3 falls in band
// 2.
int band_of(double value, double limit)
{
    return value < limit * 0.001 ? 0 : value < limit * 0.01 ? 1 : value < limit * 0.1 ? 2 : 3;
}

// Gives the position of a vertex, or a static zero point when the id does not lead to a vertex
// record. Messages can therefore print coordinates without a test, but 0, 0, 0 may mean that no
// position is known.
const double *org_of(gco_data *entries, int num_ents, int v)
{
    static const double none[3] = {0, 0, 0};
    const vertex *V = report_record<vertex>(entries, num_ents, v, VERTEX);
    return V ? V->org : none;
}

void test_vertex_gap(gco_data *entries, int num_ents, int v, int e, int f, double tol, analysis_counts *c)
{
    const vertex *V = report_record<vertex>(entries, num_ents, v, VERTEX);
    // The gap is reported from the first edge in the vertex's own list and passed over from the
    // others, so a vertex shared by three edges is not reported from each of them.
    if (!V || V->ncurves < 1 || !V->edgelist || V->edgelist[0] != e)
        return;
    double g = 0.0;
    const int r = read_doubles(entries, v, CHECK_VERTEX_TOL, 1, &g);
    if (r == ATTR_BAD) {
        progress_info("#AMSG01 Vertex %d edge %d face %d vertex tol value - ERROR\n", v, e, f);
    } else if (r == ATTR_READ && g > tol) {
        progress_info("#AMSG02 Vertex %d tolerance (gap) %f\n", v, g);
        progress_info("#AMSG02 Vertex position %.3f,%.3f,%.3f\n", V->org[0], V->org[1], V->org[2]);
        c->vertex_gaps++;
    }
}

// Calls test(e, E) for every edge of the face's loops that has the face as
// its first face, so that each edge is examined once, from that face.
template <typename Test>
void for_first_face_edges(gco_data *entries, int num_ents, int f, const face *F, Test test)
{
    const int n = face_entry_count(F);
    for (int p = 0; p < n; p++) {
        const int e = F->edgeptr[p];
        const edge *E = report_record<edge>(entries, num_ents, e, EDGE);
        // The other face of a shared edge fails this test, so the edge is not reported again when
        // that face has its turn.
        if (E && E->faceid[0] == f)
            test(e, E);
    }
}

// Looks at two gaps for each edge, edge to surface and face to face, then at the vertices on its
// ends. Either gap marks the edge as reported, which adds one set of details below both messages.
void test_edge_gaps(gco_data *entries, int num_ents, int f, const face *F, double tol, analysis_counts *c)
{
    for_first_face_edges(entries, num_ents, f, F, [&](int e, const edge *E) {
        bool reported = false;
        double g = 0.0;
        int r = read_doubles(entries, e, CHECK_EDGE_TOL, 1, &g);
        if (r == ATTR_BAD) {
            progress_info("#AMSG01 Edge %d edge tol value - ERROR\n", e);
        } else if (r == ATTR_READ && g > tol) {
            // An edge with a single face has no second face id worth printing, so the message
            // names just the first.
            if (E->nface <= 1)
                progress_info("#AMSG02 Edge %d face %d edge to surface tol (gap) %f\n", e, E->faceid[0], g);
            else
                progress_info("#AMSG02 Edge %d faces %d %d edge to surface tol (gap) %f\n", e, E->faceid[0],
                              E->faceid[1], g);
            c->edge_gaps++;
            reported = true;
        }
        r = read_doubles(entries, e, CHECK_FACE_EDGE_TOL, 1, &g);
        if (r == ATTR_BAD) {
            progress_info("#AMSG01 Edge %d face edge tol value - ERROR\n", e);
        } else if (r == ATTR_READ && g > tol) {
            progress_info("#AMSG02 Edge %d face %d to face %d edge tol (gap) %f\n", e, E->faceid[0], E->faceid[1], g);
            reported = true;
        }
        if (reported) {
            int row = -1, count = 1;
            int32_t code = 0;
            // The classification is printed when the attribute holds exactly one integer. If it is
            // missing or has another size, the line is left out without an error message.
            if (get_attribute_index(entries, e, CHECK_EDGE_TYPE_AND_FORM, &row) == 0 &&
                get_int_arr_attribute(entries, e, row, &count, &code) == 0 && count == 1)
                print_edge_classification(e, E->faceid[0], E->faceid[1], code);
            const double *a = org_of(entries, num_ents, E->vertid[0]);
            const double *b = org_of(entries, num_ents, E->vertid[1]);
            progress_info("#AMSG02 Edge %d ends at %.3f,%.3f,%.3f :", e, a[0], a[1], a[2]);
            progress_info(" %.3f,%.3f,%.3f\n", b[0], b[1], b[2]);
        }
        // The end vertices are tested even when the edge itself is within tolerance. Negative ids
        // mean no vertex at that end.
        for (int k = 0; k < 2; k++)
            if (E->vertid[k] >= 0)
                test_vertex_gap(entries, num_ents, E->vertid[k], e, f, tol, c);
    });
}

// Reports angles below 5 degrees between neighbouring edges of the face. It can also write to the
// store, because a stored list of the wrong length is computed again first.
void test_edge_angles(gco_data *entries, int num_ents, int f, const face *F, double tol, analysis_counts *c)
{
    int row = -1;
    if (get_attribute_index(entries, f, CHECK_FACE_EDGE_ANGLES, &row) != 0)
        return;
    const int n = face_entry_count(F);
    // At least one element is allocated, so data() points to real storage even for a face without
    // entries.
    std::vector<double> angles(n > 0 ? n : 1);
    int code = 0, count = 0;
    char type = 0;
    // The stored angles must match the face's entries one to one. When the counts differ, they are
    // recalculated and saved before the read below, which would otherwise report an error.
    if (get_attribute_info(entries, f, row, &code, &type, &count) == 0 && count != n &&
        calc_face_edge_angles(entries, num_ents, f, tol, angles.data()) == 0)
        set_attribute_double_values(entries, f, row, n, angles.data());
    int got = n;
    if (get_attribute_double_values(entries, f, row, &got, angles.data()) != 0 || got != n) {
        progress_info("#AMSG01 Face %d edge angle values - ERROR\n", f);
        return;
    }
    for (int i = 0; i < n; i++) {
        const edge *E = report_record<edge>(entries, num_ents, F->edgeptr[i], EDGE);
        // Entries of zero or below name no edge, but they still take up a place in the angle list,
        // so the index must keep counting over them.
        if (F->edgeptr[i] <= 0)
            continue;
        // Stored angles are in radians. A value of 0.005 gives about 0.29 degrees, which is
        // reported and falls in band 2.
        const double degrees = angles[i] * 180.0 / 3.14159;
        if (degrees >= 5.0)
            continue;
        progress_info("#AMSG03 Face %d edge %d has angle value %f degrees\n", f, F->edgeptr[i], degrees);
        // The angle belongs to the start of the edge as the face runs along it, which is the first
        // vertex for a positive direction and the second for a reversed one.
        const double *o = org_of(entries, num_ents, E ? (F->direction[i] > 0 ? E->vertid[0] : E->vertid[1]) : -1);
        progress_info("#AMSG03     at vertex position %.4f, %.4f, %.4f\n", o[0], o[1], o[2]);
        c->small_angles++;
        c->angle_bands[band_of(degrees, 5.0)]++;
    }
}

void test_face_shape(gco_data *entries, int num_ents, int f, double tol, analysis_counts *c)
{
    double w = 0.0;
    int r = read_doubles(entries, f, CHECK_FACE_SLIVER_WIDTH, 1, &w);
    if (r == ATTR_BAD) {
        // The lower bound leaves out widths that are practically zero, and the upper one lets in a
        // width equal to the tolerance. With a tolerance of 0.01, widths between 1e-10 and 0.01001
        // count as slivers.
        progress_info("#AMSG01 Face %d sliver width value - ERROR\n", f);
    } else if (r == ATTR_READ && w > tol * 1e-8 && w < tol * 1.001) {
        progress_info("#AMSG04 Face %d has sliver width value %f\n", f, w);
        print_face_edge_points(entries, num_ents, f, 5, tol, "#AMSG04         ");
        c->slivers++;
        c->sliver_bands[band_of(w, tol)]++;
    }
    // Sized for the longest attribute read into it, the nine minimum width values, and reused for
    // the shorter ones.
    double v[9];
    r = read_doubles(entries, f, CHECK_FACE_SELF_INTERSECT, 5, v);
    if (r == ATTR_BAD) {
        progress_info("#AMSG01 Face %d self intersect values - ERROR\n", f);
    } else if (r == ATTR_READ) {
        progress_info("#AMSG05 Pinched face %d has self intersect at %.4f, %.4f, %.4f\n", f, v[2], v[3], v[4]);
        c->self_intersecting_faces++;
    }
    r = read_doubles(entries, f, CHECK_FACE_MIN_WIDTH, 9, v);
    if (r == ATTR_BAD) {
        progress_info("#AMSG01 Face %d minimum width values - ERROR\n", f);
    } else if (r == ATTR_READ) {
        // A minimum width below a hundred-thousandth of the tolerance is taken as the face
        // touching itself, so it is reported and counted as a self intersection. With a tolerance
        // of 0.01 the boundary is 1e-7.
        if (v[2] < tol * 1e-5) {
            progress_info("#AMSG05 Pinched face %d has self intersect at %.4f, %.4f, %.4f\n", f, v[3], v[4], v[5]);
            c->self_intersecting_faces++;
        } else {
            progress_info("#AMSG06 Pinched face %d has minimum width %f\n", f, v[2]);
            progress_info("#AMSG06                 at %.4f, %.4f, %.4f\n", v[3], v[4], v[5]);
            c->pinched_faces++;
        }
    }
    r = read_doubles(entries, f, CHECK_FACE_SPLIT_DOMAINS, 3, v);
    if (r == ATTR_BAD) {
        // The third value is a vertex id stored as a double. It is checked for being finite and
        // within int range first, because converting an out-of-range double to int is undefined.
        progress_info("#AMSG01 Face %d split domain values - ERROR\n", f);
    } else if (r == ATTR_READ && std::isfinite(v[2]) && std::fabs(v[2]) < 2e9) {
        const vertex *V = report_record<vertex>(entries, num_ents, static_cast<int>(v[2]), VERTEX);
        if (V) {
            progress_info("#AMSG06 Split domain face %d has self intersect at %.4f, %.4f, %.4f\n", f, V->org[0],
                          V->org[1], V->org[2]);
            c->pinched_faces++;
        }
    }
}

// Reports places where the face narrows to a spike between neighbouring edges. The widths run
// parallel to the face's edge entries, and a list of another length is an error rather than
// something to recalculate, as test_edge_angles does.
void test_spikes(gco_data *entries, int num_ents, int f, const face *F, double tol, analysis_counts *c)
{
    int row = -1;
    if (get_attribute_index(entries, f, CHECK_FACE_EDGE_EDGE_WIDTH, &row) != 0)
        return;
    const int n = face_entry_count(F);
    std::vector<double> widths(n > 0 ? n : 1);
    int got = n;
    if (get_attribute_double_values(entries, f, row, &got, widths.data()) != 0 || got != n) {
        progress_info("#AMSG01 Face %d edge-edge width values - ERROR\n", f);
        return;
    }
    for (int i = 0; i < n; i++) {
        const int e = F->edgeptr[i];
        if (e <= 0)
            continue;
        double w = widths[i], length = 0.0;
        // A narrow width beside an edge that is itself short is no spike, so the width is raised
        // to ten times the tolerance and fails the next test. With a tolerance of 0.01 and a width
        // of 0.004, an edge of length 0.008 is skipped and one of length 0.5 is reported. If the
        // length cannot be read, the width stands.
        if (w > tol * 1e-5 && w < tol * 1.01 &&
            read_doubles(entries, e, CHECK_EDGE_CURVE_LENGTH, 1, &length) == ATTR_READ && length < tol * 1.01)
            w = tol * 10.0;
        if (w > tol * 1e-5 && w < tol * 1.01) {
            progress_info("#AMSG07 Face %d edge %d spike width %f\n", f, e, w);
            print_edge_points(entries, num_ents, e, F->direction[i], 5, tol, "#AMSG07         ");
            c->face_spikes++;
        }
    }
}

// Reports edges shorter than the tolerance, with both end positions. The comparison is strict, so
// an edge exactly as long as the tolerance passes.
void test_small_edges(gco_data *entries, int num_ents, int f, const face *F, double tol, analysis_counts *c)
{
    for_first_face_edges(entries, num_ents, f, F, [&](int e, const edge *E) {
        double length = 0.0;
        const int r = read_doubles(entries, e, CHECK_EDGE_CURVE_LENGTH, 1, &length);
        if (r == ATTR_BAD) {
            progress_info("#AMSG01 Edge %d length value - ERROR\n", e);
        } else if (r == ATTR_READ && length < tol) {
            progress_info("#AMSG08 Small edge %d curve %d - length %f\n", e, E->curvid, length);
            for (int k = 0; k < 2; k++) {
                const double *o = org_of(entries, num_ents, E->vertid[k]);
                progress_info("#AMSG08         %.4f, %.4f, %.4f\n", o[0], o[1], o[2]);
            }
            c->small_edges++;
            c->small_edge_bands[band_of(length, tol)]++;
        }
    });
}

// Spaces n parameters evenly from the start of the range and leaves out its end. The range 0 to 1
// with n = 5 gives 0, 0.2, 0.4, 0.6 and 0.8. Edges printed one after another round a loop thus do
// not repeat their shared vertex. A descending range works as well.
void sample_params(const double range[2], int n, std::vector<double> &t)
{
    t.resize(n);
    for (int k = 0; k < n; k++)
        t[k] = range[0] + k * (range[1] - range[0]) / n;
}

}  // namespace

// Puts an edge's classification code into words. Codes 100 to 999 describe an edge between two
// faces and codes from 1000 an edge on a single face, while 1 is an intersecting edge. Codes 2 to
// 99 print nothing.
void print_edge_classification(int e, int f0, int f1, int c)
{
    if (c >= 200 && c <= 999) {
        progress_info("#AMSG02 Edge %d is partially parallel edge for faces\n", e);
        // Brings the partially parallel codes down by 100 so that the tests below can share one
        // decoding. Code 237 becomes 137, and 200 becomes 100, which is a general curve for both
        // faces.
        c -= 100;
    } else if (c >= 100 && c <= 999) {
        progress_info("#AMSG02 Edge %d is parallel edge for faces\n", e);
    }
    if (c == 1)
        progress_info("#AMSG02 Edge %d is intersecting edge for faces\n", e);
    if (c >= 101 && c <= 999) {
        // The tens describe the curve on the first face and the units on the second. Code 137
        // gives t = 3 and u = 7, a boundary curve for f0. Code 153 gives 5 and 3, a boundary curve
        // for f1. Code 167 gives 6 and 7, isoparametric on both.
        const int t = (c - 100) / 10, u = (c - 100) % 10;
        if (t < 5 && u >= 1 && u <= 4)
            progress_info("#AMSG02 Edge %d is surface boundary curve for both faces\n", e);
        else if (t < 5)
            progress_info("#AMSG02 Edge %d is surface boundary curve for face %d\n", e, f0);
        else if (u >= 1 && u <= 4)
            progress_info("#AMSG02 Edge %d is surface boundary curve for face %d\n", e, f1);
        else {
            progress_info("#AMSG02 Edge %d is isoparametric curve for face %d\n", e, f0);
            if (u >= 5)
                progress_info("#AMSG02        and isoparametric curve for face %d\n", f1);
        }
    }
    if (c == 100)
        progress_info("#AMSG02 Edge %d is general curve for both faces\n", e);
    else if (c == 1000)
        progress_info("#AMSG02 Edge %d is general curve on a single face\n", e);
    else if (c >= 1001 && c <= 1004)
        progress_info("#AMSG02 Edge %d is boundary curve on a single face\n", e);
    else if (c >= 1005)
        progress_info("#AMSG02 Edge %d is isoparametric curve on a single face\n", e);
}

// Adds to the counts in c without clearing them, so one structure can collect the results of many
// faces. The order of the calls is the order of the messages in the report.
void run_face_exception_tests(gco_data *entries, int num_ents, int face_id, double tol, analysis_counts *c)
{
    const face *F = report_record<face>(entries, num_ents, face_id, FACE);
    if (!F)
        return;
    test_edge_gaps(entries, num_ents, face_id, F, tol, c);
    test_edge_angles(entries, num_ents, face_id, F, tol, c);
    test_face_shape(entries, num_ents, face_id, tol, c);
    test_spikes(entries, num_ents, face_id, F, tol, c);
    test_small_edges(entries, num_ents, face_id, F, tol, c);
}

// Writes one angle in radians for each entry of the face, so the array must have room for
// face_entry_count values. An id that is not a face writes nothing and still returns 0.
int calc_face_edge_angles(gco_data *entries, int num_ents, int face_id, double tol, double *angles)
{
    const face *F = report_record<face>(entries, num_ents, face_id, FACE);
    const int n = F ? face_entry_count(F) : 0;
    for (int i = 0; i < n; i++) {
        double a = 0.0;
        int wedge = 0;
        // A full turn stands for an entry without an edge or an angle that could not be computed.
        // It keeps the list aligned with the entries, and at 360 degrees it stays clear of the
        // small angle test.
        angles[i] = F->edgeptr[i] < 1 || calc_face_edge_angle(entries, num_ents, face_id, i, tol, &a, &wedge) != 0
                        ? QX_TWO_PI
                        : a;
    }
    return 0;
}

// Prints the points edge by edge in the order and direction in which the face runs along them. The
// count and spacing apply to each edge, not to the face as a whole.
void print_face_edge_points(gco_data *entries, int num_ents, int face_id, int count, double spacing, const char *prefix)
{
    const face *F = report_record<face>(entries, num_ents, face_id, FACE);
    const int n = F ? face_entry_count(F) : 0;
    for (int i = 0; i < n; i++)
        if (F->edgeptr[i] > 0)
            print_edge_points(entries, num_ents, F->edgeptr[i], F->direction[i], count, spacing, prefix);
}

void print_edge_points(gco_data *entries, int num_ents, int edge_id, int sense, int count, double spacing,
                       const char *prefix)
{
    const edge *E = report_record<edge>(entries, num_ents, edge_id, EDGE);
    double range[2];
    if (!E || E->curvid < 0 || E->curvid >= num_ents || get_edge_param_range(entries, edge_id, range) != 0)
        return;
    // Swapping the ends makes the samples run backwards along the curve, so the points follow the
    // face's direction.
    if (sense < 0)
        std::swap(range[0], range[1]);
    print_sampled_curve_points(entries, E->curvid, range, count, spacing, prefix);
}

// Prints up to count points along a curve, and fewer when they would lie closer together than the
// spacing. It evaluates once to estimate the length and, if needed, a second time with a smaller
// number of points.
void print_sampled_curve_points(gco_data *entries, int curve_id, const double range[2], int count, double spacing,
                                const char *prefix)
{
    int n = count < 1 ? 1 : count > 20 ? 20 : count;
    // Storage for the maximum of 20 points, so the second evaluation fits without resizing.
    std::vector<double> t, points(3 * 20);
    sample_params(range, n, t);
    if (eval_gco_curve(entries, curve_id, n, t.data(), 0, points.data()) != 0)
        return;
    // The length is the sum of the straight distances between samples. It stops at the last
    // sample, short of the end of the range, and is an estimate rather than the true curve length.
    double length = 0.0;
    for (int k = 1; k < n; k++) {
        const double *a = &points[3 * (k - 1)], *b = &points[3 * k];
        length +=
            std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
    }
    if (length < (n - 1) * spacing) {
        if (spacing > length) {
            // One point is enough for a curve shorter than the spacing. The first sample is the
            // start of the range whatever n is, so nothing needs to be evaluated again.
            n = 1;
        } else {
            // Finds how many points fit at the given spacing. With a spacing of 0.01 and a length
            // of 0.025 this gives 2 + 1 = 3 points. The small amount taken off keeps a length that
            // is an exact multiple from gaining a point: 0.03 also gives 3.
            n = static_cast<int>((length - spacing * 0.001) / spacing) + 1;
            n = n < 1 ? 1 : n > 20 ? 20 : n;
            sample_params(range, n, t);
            if (eval_gco_curve(entries, curve_id, n, t.data(), 0, points.data()) != 0)
                return;
        }
    }
    for (int k = 0; k < n; k++)
        progress_info("%s%.4f, %.4f, %.4f\n", prefix, points[3 * k], points[3 * k + 1], points[3 * k + 2]);
}
