// The offset primitive on a face base; see offset_face_base.h.
#include "brep/primitives/offset_face_base.h"

#include "brep/primitives/base_face_loops.h"
#include "brep/primitives/offset_primitive.h"
#include "brep/primitives/offset_surfaces.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/services/edge_curve_pcurves.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_conversions.h"
#include "geometry/entity_ops/surface_eval.h"

#include <cmath>
#include <vector>

namespace {

// Converts an offset primitive on a base face into a B-rep solid with two caps offset from the
// base surface, a ruled side face per boundary segment and straight edges joining the caps.
// offset_face_to_brep checks the surface type and prepares the loops; build_face_case then makes
// the surfaces and corners and fills in edges, faces and vertices. Edges come before faces because
// the sides are ruled between cap curves read back from the table. For n segments the entries are
// the solid at 0, caps at 1 to 4, side surface and face pairs from 5, edges from 2n + 5, curves
// from 5n + 5 and vertices from 8n + 5.
pcurve *uv_side(double u0, double v0, double u1, double v1)
{
    const double pts[8] = {u0, v0, 0, 1, u1, v1, 0, 1};
    const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, range[2] = {0, 1};
    return create_pcurve(702, 1, 2, pts, knots, origin, 0, range, 0, 0, 0, 0, 0);
}

// The segments in loop order, each with its loop's first and last.
struct face_segments {
    int n = 0;
    std::vector<int> use;     // segment -> prepared use
    std::vector<int> first;   // segment -> first segment of its loop
    std::vector<int> last;    // segment -> last segment of its loop
    std::vector<int> of_use;  // prepared use -> segment, or -1
    // The step wraps within the segment's own loop, so outer and inner loops never chain together:
    // in a loop of segments 3 to 5, next(5) is 3 and prev(3) is 5. In a loop of one segment both
    // return the segment itself.
    int next(int c) const { return c == last[c] ? first[c] : c + 1; }
    int prev(int c) const { return c == first[c] ? last[c] : c - 1; }
};

// Uses whose edgeptr is not positive give no segment and keep -1 in of_use. With loops of 3 and 2
// uses and edgeptr 11, 0, 12, 13, 14, of_use becomes 0, -1, 1, 2, 3, use becomes 0, 2, 3, 4, first
// 0, 0, 2, 2 and last 1, 1, 3, 3.
face_segments segments_of(const base_face_loops &loops)
{
    face_segments s;
    s.of_use.assign(loops.nuses, -1);
    int at = 0;
    for (int d = 0; d < loops.ndom; d++) {
        const int start = s.n;
        // The use index runs on across loops, as the uses of all loops lie in one flat array. It
        // must advance over skipped uses too.
        for (int e = 0; e < loops.nedges[d]; e++, at++)
            if (loops.edgeptr[at] > 0) {
                s.of_use[at] = s.n++;
                s.use.push_back(at);
            }
        // A second pass, because a loop's last segment is known only once all its uses have been
        // counted.
        for (int c = start; c < s.n; c++) {
            s.first.push_back(start);
            s.last.push_back(s.n - 1);
        }
    }
    return s;
}

// Each curve keeps its poles relative to its own origin, so the target goes to model space and
// then into this curve's frame: a first pole 0 with origin 10 becomes a last pole 6 for a curve
// with origin 4. The weight is left alone.
void move_last_pole_onto(pcurve *pc, const pcurve *next)
{
    double *P = pc->points + 4 * (pc->npoints - 1);
    for (int x = 0; x < 3; x++)
        P[x] = next->points[x] + next->origin[x] - pc->origin[x];
}

// The surfaces in work belong to this case until free_work. Their type must be set before that
// call, since it picks the free function.
struct face_case {
    int n = 0;
    gco_data work[2] = {};        // the offset surfaces as entries of the base's type
    int type = 0;                 // PSURFACE or PLANE
    std::vector<double> corners;  // 2n points: cap 0, then cap 1
};

// Needs the corners and both work surfaces. With n = 4, segment 1 of cap 0 gets edge 14 with its
// curve at 26, between faces 2 and 8, from vertex 38 to 39.
int make_face_case_edges(const face_case &w, const base_face_loops &loops, const face_segments &seg, double tol,
                         gco_block *table)
{
    const int n = w.n;
    gco_data *T = table->gco_data;
    for (int k = 0; k < 2; k++) {
        // All curves of a cap are made before any is closed, since a segment's end is moved onto
        // the start of the next one and the last segment of a loop needs the first.
        for (int c = 0; c < n; c++) {
            pcurve *pc = nullptr;
            gco_data surface = w.work[k];
            if (uv_curve_to_pcurve(loops.edgecurve[seg.use[c]], &surface, tol, &pc) != 0 || !pc) {
                free_pcurve(&pc);
                progress_error("Error - offset face solid cap %d curve of segment %d not made\n", k, c);
                return -1;
            }
            const int entry = (2 + k) * n + 5 + c;
            // Until this call succeeds the curve is still owned here, so a failure frees it;
            // afterwards it goes with the table. The other records follow the same pattern.
            if (set_brep_entry(table, entry + 3 * n, PCURVE, pc) != 0) {
                free_pcurve(&pc);
                return -1;
            }
            const int32_t faces[2] = {2 + 2 * k, 2 * c + 6};
            const int32_t verts[2] = {(8 + k) * n + 5 + c, (8 + k) * n + 5 + seg.next(c)};
            edge *e = create_edge(2200, entry + 3 * n, 2, faces, verts);
            if (!e || set_brep_entry(table, entry, EDGE, e) != 0) {
                free_edge(&e);
                return -1;
            }
        }
        // The caps close exactly in model space.
        for (int c = 0; c < n; c++)
            move_last_pole_onto(static_cast<pcurve *>(T[(5 + k) * n + 5 + c].entity),
                                static_cast<const pcurve *>(T[(5 + k) * n + 5 + seg.next(c)].entity));
    }
    for (int c = 0; c < n; c++) {
        const double *a = &w.corners[3 * c], *b = &w.corners[3 * (n + c)];
        string *s = create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304);
        if (!s || set_brep_entry(table, 7 * n + 5 + c, STRING, s) != 0) {
            free_string(&s);
            return -1;
        }
        // A joining edge stands at the start of segment c, so it lies between the side of the
        // segment before and the side of c. With n = 4 in one loop, edge 21 for c = 0 has faces 12
        // and 6 and runs from vertex 37 on cap 0 to 41 on cap 1.
        const int32_t faces[2] = {2 * seg.prev(c) + 6, 2 * c + 6};
        const int32_t verts[2] = {8 * n + 5 + c, 9 * n + 5 + c};
        edge *e = create_edge(2200, 7 * n + 5 + c, 2, faces, verts);
        if (!e || set_brep_entry(table, 4 * n + 5 + c, EDGE, e) != 0) {
            free_edge(&e);
            return -1;
        }
    }
    return 0;
}

int make_face_case_faces(const face_case &w, const base_face_loops &loops, const face_segments &seg, gco_block *table)
{
    const int n = w.n;
    for (int k = 0; k < 2; k++) {
        // The table gets copies, because free_work releases the originals whatever the outcome.
        void *src = w.work[k].entity, *copy = nullptr;
        if (w.type == PSURFACE) {
            psurface *p = static_cast<psurface *>(src);
            copy = copy_psurface(&p);
        } else {
            plane *p = static_cast<plane *>(src);
            copy = copy_plane(&p);
        }
        if (set_brep_entry(table, 2 * k + 1, w.type, copy) != 0)
            return -1;
        // The last argument is opposite for the two caps, although both carry the same loops and
        // the same uv curves.
        face *f = create_face(2100, 0, 2 * k + 1, loops.ndom, loops.nuses, k == 0 ? -1 : 1);
        if (!f || set_brep_entry(table, 2 * k + 2, FACE, f) != 0) {
            free_face(&f);
            return -1;
        }
        for (int d = 0; d < loops.ndom; d++)
            f->nedges[d] = loops.nedges[d];
        // Every prepared use is kept, also one without a segment, which gets edge 0. This keeps
        // the cap's arrays in step with nedges, which counts those uses too. The direction is 1
        // throughout because the cap edges were made from these same uv curves.
        for (int u = 0; u < loops.nuses; u++) {
            const int c = seg.of_use[u];
            f->edgeptr[u] = c < 0 ? 0 : (2 + k) * n + 5 + c;
            f->direction[u] = 1;
            pcurve *uv = loops.edgecurve[u];
            if (!(f->edgecurve[u] = copy_pcurve(&uv)))
                return -1;
        }
    }
    const gco_data *T = table->gco_data;
    for (int c = 0; c < n; c++) {
        // The way round the side: along the cap 0 edge, across at its end, back along the cap 1
        // edge, and across at its start. With n = 4 in one loop and c = 3 this is 16, 21, 20, 24.
        // make_ruled_side_face relies on this order for its directions.
        const int e[4] = {2 * n + 5 + c, 4 * n + 5 + seg.next(c), 3 * n + 5 + c, 4 * n + 5 + c};
        psurface *s = nullptr;
        face *f = nullptr;
        // The cap curves are read after their ends were closed, so neighbouring sides are ruled
        // from curves that meet at the shared corner.
        if (make_ruled_side_face(static_cast<const pcurve *>(T[5 * n + 5 + c].entity),
                                 static_cast<const pcurve *>(T[6 * n + 5 + c].entity), e, 0, 2 * c + 5, &s, &f) != 0)
            return -1;
        // Both records are still owned here if this fails; once the surface is in the table, only
        // the face is left to free.
        if (set_brep_entry(table, 2 * c + 5, PSURFACE, s) != 0) {
            free_psurface(&s);
            free_face(&f);
            return -1;
        }
        if (set_brep_entry(table, 2 * c + 6, FACE, f) != 0) {
            free_face(&f);
            return -1;
        }
    }
    return 0;
}

int make_face_case_vertices(const face_case &w, const face_segments &seg, gco_block *table)
{
    const int n = w.n;
    for (int k = 0; k < 2; k++)
        for (int c = 0; c < n; c++) {
            // The edge that starts here, the one that ends here and the joining edge. With n = 4
            // in one loop, cap 1 and c = 0, vertex 41 lists 17, 20 and 21. In a loop of one
            // segment the first two are the same edge.
            const int32_t edges[3] = {(2 + k) * n + 5 + c, (2 + k) * n + 5 + seg.prev(c), 4 * n + 5 + c};
            vertex *v = create_vertex(2300, &w.corners[3 * ((size_t)k * n + c)], 0, 3, edges);
            if (!v || set_brep_entry(table, (8 + k) * n + 5 + c, VERTEX, v) != 0) {
                free_vertex(&v);
                return -1;
            }
        }
    return 0;
}

int eval_work_surface(const face_case &w, int k, int count, const double *uv, double *out)
{
    return w.type == PSURFACE ? eval_psurface(static_cast<const psurface *>(w.work[k].entity), count, uv, out)
                              : eval_plane(static_cast<const plane *>(w.work[k].entity), count, uv, out);
}

// Only the entity pointers are freed, as the rest of each work entry, the header included, was
// copied from the base surface's entry and is shared with it. With type still 0 nothing is freed.
void free_work(face_case *w)
{
    for (gco_data &e : w->work) {
        if (w->type == PSURFACE) {
            psurface *p = static_cast<psurface *>(e.entity);
            free_psurface(&p);
        } else if (w->type == PLANE) {
            plane *p = static_cast<plane *>(e.entity);
            free_plane(&p);
        }
        e.entity = nullptr;
    }
}

// Expects the caller to have checked that the base surface is a PSURFACE or a PLANE: the branches
// below treat whatever is not a PSURFACE as a plane. On failure the table may be partly filled,
// and clearing it is left to the caller.
int build_face_case(prim_brep_context context, gco_data *entries, double tol, const base_face_loops &loops,
                    gco_block *table)
{
    const pofst *o = static_cast<const pofst *>(static_cast<const psol *>(context.entity)->prim);
    const int face_id = o->surface_id;
    const face *F = static_cast<const face *>(entries[face_id].entity);
    const gco_data &S = entries[F->surfid];
    const face_segments seg = segments_of(loops);
    face_case w;
    w.n = seg.n;
    w.type = S.header->entity_type;
    const int n = w.n;
    if (n < 1) {
        progress_error("Error - offset base face gco id %d has no boundary segment\n", face_id);
        return -1;
    }
    if (alloc_brep_table(context, 10 * n + 5, table) != 0)
        return -1;
    table->gco_data[1].he_id = table->gco_data[3].he_id = S.he_id;
    table->gco_data[2].he_id = table->gco_data[4].he_id = entries[face_id].he_id;
    double inner = 0, outer = 0;
    offset_distances(context, &inner, &outer);
    void *s0 = nullptr, *s1 = nullptr;
    if (w.type == PSURFACE) {
        psurface *a = nullptr, *b = nullptr;
        // A failure here also marks the base face's header usage 'n', a change to the store that
        // outlasts this call. The plane branch makes no such mark.
        if (make_offset_surfaces(static_cast<const psurface *>(S.entity), inner, outer, &a, &b) != 0) {
            progress_info("Surface gco id %d\n", face_id);
            entries[face_id].header->usage = 'n';
            return -1;
        }
        s0 = a;
        s1 = b;
    } else {
        plane *a = nullptr, *b = nullptr;
        if (offset_plane_pair(static_cast<const plane *>(S.entity), inner, outer, &a, &b) != 0)
            return -1;
        s0 = a;
        s1 = b;
    }
    for (int k = 0; k < 2; k++) {
        // The whole entry is copied and only the entity replaced, so that uv_curve_to_pcurve sees
        // an entry with the base surface's header and type.
        w.work[k] = S;
        w.work[k].entity = k ? s1 : s0;
    }
    std::vector<double> uv(2 * (size_t)n);
    for (int c = 0; c < n; c++) {
        // A corner is the start of its segment, so the prepared uv curves have to begin at
        // parameter 0. The same uv is then evaluated on both offset surfaces, which pairs corner c
        // of cap 0 with corner n + c.
        const double t = 0;
        double p[3];
        if (eval_pcurve(loops.edgecurve[seg.use[c]], 1, &t, 1, p) != 0) {
            progress_error("Error - offset base face gco id %d: segment %d cannot be evaluated\n", face_id, c);
            free_work(&w);
            return -1;
        }
        uv[2 * c] = p[0];
        uv[2 * c + 1] = p[1];
    }
    w.corners.resize(6 * (size_t)n);
    int status = eval_work_surface(w, 0, n, uv.data(), w.corners.data()) == 0 &&
                         eval_work_surface(w, 1, n, uv.data(), &w.corners[3 * (size_t)n]) == 0
                     ? 0
                     : -1;
    if (status != 0)
        progress_error("Error - offset base face gco id %d: corner points cannot be evaluated\n", face_id);
    // The solid has n sides and two caps. From here on failures only set status, so that control
    // reaches free_work.
    if (status == 0)
        status = set_brep_solid_entry(table, 0, n + 2);
    if (status == 0)
        status = make_face_case_edges(w, loops, seg, tol, table);
    if (status == 0)
        status = make_face_case_faces(w, loops, seg, table);
    if (status == 0)
        status = make_face_case_vertices(w, seg, table);
    free_work(&w);
    return status;
}

}  // namespace

int offset_plane_pair(const plane *base, double d1, double d2, plane **p0, plane **p1)
{
    const double d[2] = {d1, d2};
    plane **out[2] = {p0, p1};
    for (int k = 0; k < 2; k++) {
        double org[3] = {base->org[0], base->org[1], base->org[2]}, dd = base->d;
        // An offset of 0.001 or less either way leaves that plane where the base is. Otherwise the
        // origin moves along the normal, which must have unit length for d to be a distance, and
        // the constant falls by as much: z = 5, held as c = 1 and d = -5, offset by 2 gives origin
        // z = 7 and d = -7.
        if (std::fabs(d[k]) > 0.001) {
            org[0] += d[k] * base->a;
            org[1] += d[k] * base->b;
            org[2] += d[k] * base->c;
            dd -= d[k];
        }
        *out[k] = create_plane(2500, base->a, base->b, base->c, dd, org, base->uvec, base->vvec);
    }
    // If either plane is missing both are released, so the caller gets a pair or nothing.
    if (!*p0 || !*p1) {
        free_plane(p0);
        free_plane(p1);
        return -1;
    }
    return 0;
}

int make_ruled_side_face(const pcurve *c0, const pcurve *c1, const int e[4], int solid, int surface_id,
                         psurface **surface_out, face **face_out)
{
    *surface_out = nullptr;
    *face_out = nullptr;
    // create_ruled_psurface takes its curves by address, so it is given copies; c0 and c1 may
    // belong to a table and must stay as they are. The const_cast only suits copy_pcurve's
    // parameter.
    pcurve *a0 = const_cast<pcurve *>(c0), *a1 = const_cast<pcurve *>(c1);
    pcurve *w0 = copy_pcurve(&a0), *w1 = copy_pcurve(&a1);
    psurface *s = nullptr;
    // The -6 stands for a failed copy and ends up in the last of the three messages below.
    const int made = w0 && w1 ? create_ruled_psurface(&w0, &w1, &s) : -6;
    free_pcurve(&w0);
    free_pcurve(&w1);
    if (made != 0 || !s) {
        if (made == -2)
            progress_error("Error in offset face solid curves - non-equal degree\n");
        else if (made == -3)
            progress_error("Error in rationalisation of offset face solid curve knot vectors\n");
        else
            progress_error("Error in rationalisation of offset face solid curve pole points\n");
        free_psurface(&s);
        return -1;
    }
    face *f = create_face(2100, solid, surface_id, 1, 4, 1);
    if (!f) {
        free_psurface(&s);
        return -1;
    }
    f->nedges[0] = 4;
    // The box from the first to the last knot each way, wherever they start.
    const double u0 = s->uknots[0], u1 = s->uknots[s->ncols + s->degree_u - 2];
    const double v0 = s->vknots[0], v1 = s->vknots[s->nrows + s->degree_v - 2];
    // The corners go round the parameter box with the first repeated, so side k runs from c[k] to
    // c[k + 1]. Side 0 lies along c0 and side 2 runs back along c1.
    const double c[5][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, {u0, v0}};
    for (int k = 0; k < 4; k++) {
        f->edgeptr[k] = e[k];
        // Edges 2 and 3 are passed against their own sense: the cap 1 edge runs the same way as
        // the cap 0 edge, and both joining edges run from cap 0 to cap 1.
        f->direction[k] = k < 2 ? 1 : -1;
        if (!(f->edgecurve[k] = uv_side(c[k][0], c[k][1], c[k + 1][0], c[k + 1][1]))) {
            free_face(&f);
            free_psurface(&s);
            return -1;
        }
    }
    *surface_out = s;
    *face_out = f;
    return 0;
}

int offset_face_to_brep(prim_brep_context context, gco_data *entries, double tol, gco_block *table)
{
    const pofst *o = static_cast<const pofst *>(static_cast<const psol *>(context.entity)->prim);
    const int face_id = o->surface_id;
    const face *F = static_cast<const face *>(entries[face_id].entity);
    // A face without a surface, or whose surface entry has no header or entity, ends up as type 0
    // and is refused by the same test as an unsupported type.
    const gco_data *S = F->surfid >= 0 ? &entries[F->surfid] : nullptr;
    const int type = S && S->header && S->entity ? S->header->entity_type : 0;
    if (type != PSURFACE && type != PLANE) {
        progress_error("Error - cannot create offset solid from face of surface type %d\n", type);
        return -1;
    }
    base_face_loops loops;
    if (prepare_base_face_loops(F, face_id, entries, &loops) != 0)
        return -1;
    // The loops are needed only while the table is built, since the caps hold copies of the uv
    // curves. They are freed on success and failure alike, and a table left half filled is
    // released before returning.
    const int status = build_face_case(context, entries, tol, loops, table);
    free_base_face_loops(&loops);
    if (status != 0)
        free_brep_table(table);
    return status;
}
