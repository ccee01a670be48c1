// The edges, edge curves and vertices of an open-contour rotational
// sweep; see rotational_sweep_open.h.
#include "brep/primitives/rotational_sweep_open.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"

namespace {

// Fills the edge, curve and vertex entries of one open-contour block, every index coming from the
// open_block numbering. The edge pass takes the profile edges station by station, then the arcs
// piece by piece, then for a part turn the edge on the axis, each curve lying E() entries after
// its edge. The vertex pass lists the edges meeting at each point by computing the same indices
// anew, so both passes must agree on the numbering. A failed entry sets the status to -1 and the
// passes go on.
int put_edge(gco_block *t, int id, int curve, int32_t f0, int32_t f1, int32_t v0, int32_t v1)
{
    const int32_t faces[2] = {f0, f1}, verts[2] = {v0, v1};
    return set_brep_edge_entry(t, id, curve, faces, verts);
}

// The block owns the new string only once the entry is set; on failure it is still held here and
// is freed.
int put_line(gco_block *t, int id, const double A[3], const double B[3])
{
    string *s = create_string(302, A[0], A[1], A[2], B[0], B[1], B[2], 304);
    if (set_brep_entry(t, id, STRING, s) == 0)
        return 0;
    if (s)
        free_string(&s);
    return -1;
}

// The face of element k (case 4: of curve k, or a disc for k = -1 or a)
// on piece q.
int face_of(const open_block &b, int q, int k)
{
    // An end on the axis has no disc, but it has no arc either, so -1 or a comes in only where
    // that disc exists.
    if (b.full())
        return k < 0 ? b.start_disc() : k == b.a ? b.end_disc() : b.swept(q, k);
    return b.swept(q, k);
}

}  // namespace

int build_open_edges(gco_block *t, const open_block &b, const open_sweep &w)
{
    const int a = b.a, last = b.K();
    int status = 0;
    auto note = [&status](int r) {
        if (r != 0)
            status = -1;
    };
    // Profile edges, station by station.
    for (int st = 0; st < b.Nd(); st++)
        for (int k = 0; k < b.np(); k++) {
            const int e = b.profile(st, k), c = b.curve_of(e);
            // With a = 3 and both ends off the axis, k = 0..4 gives j = -1, 0, 1, 2, 3: start
            // line, three curves, end line. A full turn has no lines, so j stays below a.
            const int j = b.full() ? k : b.curve_of_element(k);
            int f0, f1;
            if (b.full()) {
                f0 = b.swept(0, k);
                f1 = b.swept(1, k);
            } else if (st == 0) {
                f0 = b.swept(0, k);
                f1 = b.start_side();
                if (j < 0 || j == a)  // the lines list the side first
                    std::swap(f0, f1);
            } else if (st < last) {
                // Only the wide case gets here: its middle station parts piece 0 from piece 1 and
                // touches no side face.
                f0 = b.swept(0, k);
                f1 = b.swept(1, k);
            } else {
                f0 = b.swept(last - 1, k);
                f1 = b.end_side();
                if (j == a && b.kind == 6)
                    std::swap(f0, f1);
            }
            int v0, v1;
            if (j < 0) {
                v0 = b.F0();
                v1 = b.vertex(st, 0);
                note(put_line(t, c, w.F0, w.point(st, 0)));
            } else if (j == a) {
                // Both closing lines run from the foot outwards, so this one goes against the
                // contour. The foot lies on the axis, hence one point and one vertex serve all
                // stations.
                v0 = b.F1();
                v1 = b.vertex(st, a);
                note(put_line(t, c, w.F1, w.point(st, a)));
            } else {
                v0 = b.vertex(st, j);
                v1 = b.vertex(st, j + 1);
                // Each station's copy is made with that station's own turn.
                note(make_profile_edge_curve(t, w.entries, w.curve_ids[j], w.turn_at(st), true, c));
            }
            note(put_edge(t, e, c, f0, f1, v0, v1));
        }
    // Arcs of the points off the axis, piece by piece.
    for (int q = 0; q < b.K(); q++)
        for (int i = 0; i <= a; i++) {
            if (!b.has_arc(i))
                continue;
            const int e = b.arc(q, i), c = b.curve_of(e);
            // Point i lies between curves i - 1 and i; in a part turn a start line shifts the
            // elements by c0.
            const int before = b.full() ? i - 1 : b.c0 + i - 1, after = b.full() ? i : b.c0 + i;
            note(make_arc_edge_curve(t, w.f, w.point(0, i), w.angle[q], w.angle[q + 1], c));
            // In a full turn vertex(2, i) wraps to station 0, which closes the second arc on the
            // first one's start.
            note(put_edge(t, e, c, face_of(b, q, before), face_of(b, q, after), b.vertex(q, i), b.vertex(q + 1, i)));
        }
    if (!b.full()) {
        const int e = b.axis_edge(), c = b.curve_of(e);
        const double *from = b.c1 ? w.F1 : w.point(0, a), *to = b.c0 ? w.F0 : w.point(0, 0);
        note(put_line(t, c, from, to));
        note(put_edge(t, e, c, b.start_side(), b.end_side(), b.end_axis_vertex(), b.start_axis_vertex()));
    }
    return status;
}

void build_open_vertices(gco_block *t, const open_block &b, const open_sweep &w, int *status)
{
    const int a = b.a, n = b.n();
    auto put = [&](int id, const double *at, const std::vector<int32_t> &list) {
        vertex *v = create_vertex(2300, at, b.B, static_cast<int>(list.size()), list.data());
        if (set_brep_entry(t, id, VERTEX, v) != 0) {
            if (v)
                free_vertex(&v);
            *status = -1;
        }
    };
    if (b.full()) {
        for (int st = 0; st < 2; st++)
            for (int i = 0; i <= a; i++) {
                // The turn leaves a point on the axis in place, so it gets one vertex, shared by
                // the end curve's profile edges at both stations.
                if (b.on_axis(i)) {
                    if (st == 0)
                        put(b.vertex(0, i), w.point(0, i),
                            {b.profile(0, i == 0 ? 0 : a - 1), b.profile(1, i == 0 ? 0 : a - 1)});
                    continue;
                }
                std::vector<int32_t> list;
                if (i < a)
                    list.push_back(b.profile(st, i));
                if (i > 0)
                    list.push_back(b.profile(st, i - 1));
                list.push_back(b.arc(0, i));
                list.push_back(b.arc(1, i));
                put(b.vertex(st, i), w.point(st, i), list);
            }
        return;
    }
    for (int st = 0; st < b.Nd(); st++)
        for (int i = 0; i <= a; i++) {
            if (b.on_axis(i))
                continue;
            std::vector<int32_t> list = {b.profile(st, b.c0 + i - 1), b.profile(st, b.c0 + i)};
            // Wide case: station 1 takes arc 1, which starts there, then arc 0 below, which ends
            // there; station 2 takes arc 1. Narrow case: station 1 takes arc 0.
            if (st > 0)
                list.push_back(b.arc(st - 1 + (st < b.K() ? 1 : 0), i));
            if (st > 0 && st < b.K())
                list.push_back(b.arc(0, i));
            if (st == 0)
                list.push_back(b.arc(0, i));
            put(b.vertex(st, i), w.point(st, i), list);
        }
    // Element 0 and element n - 1 touch the axis at every station, be they closing lines or
    // curves, so each axis vertex has Nd() + 1 edges: 4 in the wide case, 3 in the narrow.
    std::vector<int32_t> start, end;
    for (int st = 0; st < b.Nd(); st++) {
        start.push_back(b.profile(st, 0));
        end.push_back(b.profile(st, n - 1));
    }
    start.push_back(b.axis_edge());
    end.push_back(b.axis_edge());
    put(b.start_axis_vertex(), b.c0 ? w.F0 : w.point(0, 0), start);
    put(b.end_axis_vertex(), b.c1 ? w.F1 : w.point(0, a), end);
}
