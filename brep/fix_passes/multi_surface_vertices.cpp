// Vertices on more than three surfaces.
#include "brep/fix_passes/multi_surface_vertices.h"

#include "brep/fix_passes/fixer_face_index.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/fix_passes/vertex_intersection_fixes.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The working tables of one call.
struct multi_tables {
    // nkept is 3 once a vertex is reduced to surfaces that define its point, and 0 while it is
    // not; later steps test for exactly 3. The rotate lists hold vertex rows: the first
    // rotate_count of a face are to be met by turning its psurface, and the nextra after them were
    // already placed on it and serve as pivots.
    std::vector<std::vector<int>> kept, removed;  // per vertex
    std::vector<int> nkept;                       // per vertex
    std::vector<std::vector<int>> rotate;         // per face: first part, then the extras
    std::vector<int> rotate_count, nextra;        // per face
    const fixer_face_index *faces = nullptr;      // the table's lookups
};

bool corner_code(int code)
{
    // The four codes name the corners of the pole net: 1 is first row and first column, 2 first
    // row and last column, 3 last row and first column, 4 last row and last column.
    return code >= 1 && code <= 4;
}

int face_surface(gco_block *store, const face_data &f)
{
    return vfix_entity_type(store->gco_data, store->num_ents, f.id) == FACE
               ? static_cast<const face *>(store->gco_data[f.id].entity)->surfid
               : -1;
}

psurface *psurface_of(gco_block *store, int s)
{
    return vfix_entity_type(store->gco_data, store->num_ents, s) == PSURFACE
               ? static_cast<psurface *>(store->gco_data[s].entity)
               : nullptr;
}

int first_face(const multi_tables &t, int surface)
{
    return fixer_first_face_of_surface(t.faces, surface);
}

const edge_data *slot_edge(const vertex_data &v, const edge_data *edges, int k)
{
    return k < v.room && v.edges[k] >= 0 ? &edges[v.edges[k]] : nullptr;
}

// The psurfaces of the vertex, not at a corner, that meet it only through
// intersection edges.
std::vector<int> find_rotatable_psurfaces(gco_block *store, const vertex_data &v, const edge_data *edges)
{
    std::vector<int> out;
    for (int j = 0; j < v.nsurf; j++) {
        const int s = v.surfids[j];
        // Corner cases are left out because their surfaces are dealt with by moving the corner
        // alone, which needs no turning.
        if (!psurface_of(store, s) || corner_code(v.codes[j]))
            continue;
        bool only_sharp = true;
        for (int k = 0; k < v.nsurf && only_sharp; k++) {
            const edge_data *e = slot_edge(v, edges, k);
            // A single edge of another form on this surface rules it out. A surface that no edge
            // slot mentions passes.
            if (e && (e->surf1 == s || e->surf2 == s) && e->form != 2)
                only_sharp = false;
        }
        if (only_sharp)
            out.push_back(s);
    }
    return out;
}

// Distinct vertices other than a at the ends of face row f's edges that lie
// on more than three surfaces.
int count_face_multi_vertices(int a, const face_data &f, const vertex_data *verts, const edge_data *edges)
{
    std::vector<int> seen;
    for (int k = 0; k < f.nedges; k++) {
        if (f.edge_rows[k] < 0)
            continue;
        // Neighbouring edges of the face share a vertex, so the list of seen rows keeps it from
        // being counted twice.
        for (int x : edges[f.edge_rows[k]].vrow)
            if (x >= 0 && x != a && verts[x].nsurf > 3 && std::find(seen.begin(), seen.end(), x) == seen.end())
                seen.push_back(x);
    }
    return static_cast<int>(seen.size());
}

bool is_removed(const std::vector<int> &removed, int s)
{
    return std::find(removed.begin(), removed.end(), s) != removed.end();
}

void reduce_multi_surface_vertex(gco_block *store, int a, const vertex_data *verts, const edge_data *edges,
                                 const face_data *faces, multi_tables &t)
{
    const vertex_data &v = verts[a];
    const int ns = v.nsurf;
    std::vector<int> &kept = t.kept[a], &removed = t.removed[a];
    int corners = 0;
    // Psurfaces that meet the vertex at a corner are given up first, until three surfaces remain.
    // With five surfaces and corners in slots 0 and 2, slot 0 leaves four, slot 1 is kept, slot 2
    // leaves three, and slots 3 and 4 are then kept without a look at their codes.
    for (int j = 0; j < ns; j++) {
        if (psurface_of(store, v.surfids[j]) && corner_code(v.codes[j])) {
            removed.push_back(v.surfids[j]);
            corners++;
        } else {
            kept.push_back(v.surfids[j]);
        }
        if (ns - corners < 4) {
            kept.insert(kept.end(), v.surfids + j + 1, v.surfids + ns);
            break;
        }
    }
    if (ns - corners <= 3) {
        t.nkept[a] = static_cast<int>(kept.size());
        return;
    }
    // The corners were not enough, so the kept list is built anew at the end. The corner surfaces
    // stay in removed.
    kept.clear();
    std::vector<int> candidates = find_rotatable_psurfaces(store, v, edges);
    std::vector<std::pair<int, int>> scored;  // (score, candidate)
    for (int c : candidates) {
        const int f = first_face(t, c);
        if (f >= 0)
            scored.push_back({count_face_multi_vertices(a, faces[f], verts, edges), c});
    }
    // Psurfaces whose face has the fewest other crowded vertices are tried first, since turning
    // them disturbs the least. Equal scores keep the order of the vertex's surface slots.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const std::pair<int, int> &x, const std::pair<int, int> &y) { return x.first < y.first; });
    const double *org = vfix_vertex_org(store->gco_data, store->num_ents, v.id);
    for (const auto &sc : scored) {
        const int c = sc.second, f = first_face(t, c);
        std::vector<int> left;
        for (int j = 0; j < ns; j++)
            if (!is_removed(removed, v.surfids[j]))
                left.push_back(v.surfids[j]);
        // Giving up one of four leaves the three that must define the point, so their intersection
        // is tried before the choice is made. If it fails, the next candidate gets its turn. The
        // point found here is dropped; the vertex is moved later by fix_through_kept.
        if (left.size() == 4) {
            std::vector<int> others;
            for (int s : left)
                if (s != c)
                    others.push_back(s);
            double P[3] = {org ? org[0] : 0, org ? org[1] : 0, org ? org[2] : 0};
            if (!org || others.size() != 3 ||
                intersect_three_surfaces_strict(store, others[0], others[1], others[2], P) != 0)
                continue;
        }
        removed.push_back(c);
        std::vector<int> &list = t.rotate[f];
        const auto first_part = list.begin() + t.rotate_count[f];
        // The vertex joins the first part of the face's list, once at most, and the list never
        // grows beyond the face's edge count.
        if (std::find(list.begin(), first_part, a) == first_part && static_cast<int>(list.size()) < faces[f].nedges) {
            list.insert(first_part, a);
            t.rotate_count[f]++;
        }
        // One candidate may not do: with five surfaces left the first brings them to four and the
        // second to three, where the reduction ends.
        if (static_cast<int>(left.size()) - 1 < 4) {
            for (int j = 0; j < ns; j++)
                if (!is_removed(removed, v.surfids[j]))
                    kept.push_back(v.surfids[j]);
            t.nkept[a] = static_cast<int>(kept.size());
            return;
        }
    }
    // The candidates ran out with more than three surfaces left. The 0 keeps the later steps from
    // moving this vertex.
    t.nkept[a] = 0;
}

// The vertex put where its three kept surfaces meet; its point comes back.
void fix_through_kept(gco_block *store, const vertex_data &v, const std::vector<int> &kept, double P[3])
{
    double *org = vfix_vertex_org(store->gco_data, store->num_ents, v.id);
    if (!org)
        return;
    // The vertex's present place goes in with the call. If the intersection fails, the vertex
    // stays there and P is set back to it, so the caller moves corners to the point the vertex
    // really has.
    for (int x = 0; x < 3; x++)
        P[x] = org[x];
    if (intersect_three_surfaces_strict(store, kept[0], kept[1], kept[2], P) == 0)
        for (int x = 0; x < 3; x++)
            org[x] = P[x];
    else
        for (int x = 0; x < 3; x++)
            P[x] = org[x];
    if (vfix_debug())
        progress_debug("Vertex %d fixed thro surfaces %d, %d, %d\n", v.id, kept[0], kept[1], kept[2]);
}

void fix_reduced_vertices(gco_block *store, int nverts, const vertex_data *verts, int nfaces, const face_data *faces,
                          multi_tables &t)
{
    for (int f = 0; f < nfaces; f++) {
        if (t.rotate_count[f] <= 0)
            continue;
        // The vertices are placed before the surface is turned, because the turn reads their new
        // points as its targets.
        for (int i = 0; i < t.rotate_count[f]; i++) {
            const int x = t.rotate[f][i];
            if (t.nkept[x] != 3)
                continue;
            double P[3];
            fix_through_kept(store, verts[x], t.kept[x], P);
            // The vertex now lies on its kept surfaces, so it is noted as an extra on their faces.
            // A later turn of such a surface then uses it as pivot and does not pull the surface
            // off it again.
            for (int s : t.kept[x]) {
                const int k = first_face(t, s);
                // Only what is appended is counted.
                if (k >= 0 && static_cast<int>(t.rotate[k].size()) < faces[k].nedges) {
                    t.rotate[k].push_back(x);
                    t.nextra[k]++;
                }
            }
        }
        // The number of extras collected so far is the starting depth: 0 leaves the pivot free, 1
        // turns about the one placed vertex, and more cannot be solved by a turn.
        rotate_psurface_through_vertices(store, faces, f, t.rotate_count[f], t.nextra[f], t.rotate[f].data(), verts);
        if (vfix_debug()) {
            progress_debug("Surface %d rotate through vertex %d", face_surface(store, faces[f]),
                           verts[t.rotate[f][0]].id);
            for (int i = 1; i < t.rotate_count[f]; i++)
                progress_debug(", %d", verts[t.rotate[f][i]].id);
            progress_debug(" \n");
        }
    }
    // A second round over the vertices, after all turns. It places those that were reduced by
    // corners alone, and places the others again on surfaces that may have turned since.
    for (int v = 0; v < nverts; v++) {
        if (t.nkept[v] != 3)
            continue;
        double P[3];
        fix_through_kept(store, verts[v], t.kept[v], P);
        const int ns = verts[v].nsurf;
        for (int i = 0; i < ns - t.nkept[v] && i < static_cast<int>(t.removed[v].size()); i++) {
            const int r = t.removed[v][i];
            // The corner code is looked up again in the vertex's slots. Psurfaces given up for
            // turning have no corner code there and are passed over.
            for (int j = 0; j < ns; j++)
                if (verts[v].surfids[j] == r && corner_code(verts[v].codes[j])) {
                    move_psurface_corner_to_point(store, r, P, verts[v].codes[j]);
                    if (vfix_debug())
                        progress_debug("Surface %d corner fixed to vertex %d\n", r, verts[v].id);
                    break;
                }
        }
    }
}

}  // namespace

int fix_multi_surface_vertices(gco_block *store, double fix_tol, double, int nverts, int nfaces, vertex_data *verts,
                               const edge_data *edges, const face_data *faces)
{
    multi_tables t;
    t.kept.resize(nverts);
    t.removed.resize(nverts);
    t.nkept.assign(nverts, 0);
    t.rotate.resize(nfaces);
    t.rotate_count.assign(nfaces, 0);
    t.nextra.assign(nfaces, 0);
    // The lookups of the table's build; a table built without them gets
    // its own for this call.
    fixer_face_index own{};
    t.faces = fixer_face_index_for(nfaces, faces);
    if (!t.faces) {
        // Without memory for the lookups the call ends before any geometry has changed.
        if (build_fixer_face_index(store->gco_data, store->num_ents, nfaces, faces, 0, &own) != 0)
            return 0;
        t.faces = &own;
    }
    for (int a = 0; a < nverts; a++) {
        const vertex_data &v = verts[a];
        bool off = false;
        for (int k = 0; k < v.nsurf; k++)
            off = off || v.dists[k] > fix_tol;
        int ninter = 0;
        for (int k = 0; k < v.nsurf; k++) {
            const edge_data *e = slot_edge(v, edges, k);
            ninter += e && e->form == 2;
        }
        // A vertex is taken up when some surface is farther away than fix_tol and it has both more
        // than three surfaces and more than three intersection edges.
        if (!off || v.nsurf <= 3 || ninter <= 3)
            continue;
        // This step decides and fills the tables; the vertices and surfaces are moved together in
        // fix_reduced_vertices once each vertex has been judged.
        reduce_multi_surface_vertex(store, a, verts, edges, faces, t);
        if (vfix_debug())
            progress_info("Vertex %d fix for ninter %d in %d surfs case processed\n", v.id, ninter, v.nsurf);
    }
    fix_reduced_vertices(store, nverts, verts, nfaces, faces, t);
    // When the table's own lookups were used, own is still all null. Freeing it then does nothing
    // and leaves the current index registered.
    free_fixer_face_index(&own);
    return 0;
}

void rotate_psurface_through_vertices(gco_block *store, const face_data *faces, int f, int n, int depth,
                                      const int *list, const vertex_data *verts)
{
    // The target is list[n - 1], and list[n] is the pivot at depth 1. With two vertices and no
    // extras, the first call turns about a far corner to meet list[1]; the call at the end then
    // turns about list[1] to meet list[0]. A third vertex would need depth 2, where the function
    // gives up.
    if (n < 1)
        return;
    gco_data *E = store->gco_data;
    const int S = face_surface(store, faces[f]);
    psurface *ps = psurface_of(store, S);
    const double *P = vfix_vertex_org(E, store->num_ents, verts[list[n - 1]].id);
    if (!ps || !P)
        return;
    double K[12], box[4];
    bool corners = false;
    // The pivot candidates are the corners of the face's (u, v) box evaluated on the psurface. If
    // that fails, the corner points of the psurface itself take their place.
    if (get_face_uv_box(static_cast<const face *>(E[faces[f].id].entity), box) == 0) {
        const double uv[8] = {box[0], box[1], box[2], box[1], box[0], box[3], box[2], box[3]};
        corners = eval_psurface(ps, 4, uv, K) == 0;
    }
    if (!corners && get_psurface_corner_points(ps, K) != 0)
        return;
    double out[9], uv[2] = {0, 0};
    if (project_point_to_psurface(P, ps, 1e-9, 0, 1, out, uv) != 0)
        return;
    double F[3] = {out[0], out[1], out[2]}, t[3] = {F[0] - P[0], F[1] - P[1], F[2] - P[2]};
    const double tl = std::sqrt(dot(t, t));
    // The vertex already lies on the surface, so there is no direction to turn in. Written this
    // way round, the test also stops on a NaN.
    if (!(tl >= 1e-9))
        return;
    for (double &x : t)
        x /= tl;
    double C[3];
    // Nothing has to stay fixed, so the corner farthest from the vertex becomes the pivot: the
    // same gap then needs the smallest angle.
    if (depth == 0) {
        int far = 0;
        for (int j = 1; j < 4; j++)
            if (vfix_dist2(K + 3 * j, P) > vfix_dist2(K + 3 * far, P))
                far = j;
        for (int x = 0; x < 3; x++)
            C[x] = K[3 * far + x];
    } else if (depth == 1) {
        const double *pivot = vfix_vertex_org(E, store->num_ents, verts[list[n]].id);
        if (!pivot)
            return;
        for (int x = 0; x < 3; x++)
            C[x] = pivot[x];
    } else {
        if (vfix_debug())
            progress_debug("Multiple fixed vertex situation - solution not available\n");
        return;
    }
    const double a = std::sqrt(vfix_dist2(P, C));
    if (!(a >= 1e-9))
        return;
    double e1[3], e2[3], e3[3];
    for (int x = 0; x < 3; x++)
        e1[x] = (P[x] - C[x]) / a;
    // e1 points from the pivot to the vertex, e3 is the axis of the turn and e2 completes the
    // frame. If the gap runs along e1 the cross product fails, and rightly so: a turn about the
    // pivot cannot change the distance to it.
    if (util_unit_cross_product(e1, t, e3, 1e-9) != 0 || util_unit_cross_product(e3, e1, e2, 1e-9) != 0)
        return;
    // The point of the surface a away from the pivot in the plane of the
    // turn: where the vertex's direction from the pivot meets the surface
    // after the turn.
    double Q[3] = {F[0], F[1], F[2]};
    // Each round drops the part of the foot along the axis and scales the rest to length a, which
    // puts Q on the vertex's circle about the pivot: a = 10 and c = 10.01 scale by 10 / 10.01. Q
    // is then projected back to the surface. The loop ends early once the foot itself is on the
    // circle to 1e-9.
    for (int it = 0; it < 5; it++) {
        double B[3] = {F[0] - C[0], F[1] - C[1], F[2] - C[2]};
        const double x = dot(e1, B), y = dot(e2, B), z = dot(e3, B), c = std::sqrt(x * x + y * y);
        if (!(c >= 1e-9))
            return;
        for (int k = 0; k < 3; k++)
            Q[k] = C[k] + (a / c) * (B[k] - z * e3[k]);
        if (!vfix_finite3(Q))
            return;
        if (std::fabs(a - c) < 1e-9 && std::fabs(z) < 1e-9)
            break;
        if (project_point_to_psurface(Q, ps, 1e-9, 1, 1, out, uv) != 0)
            return;
        for (int k = 0; k < 3; k++)
            F[k] = out[k];
    }
    double QC[3] = {Q[0] - C[0], Q[1] - C[1], Q[2] - C[2]};
    // Q lies at angle theta0 from e1 and at distance a from the pivot. Turning by -theta0
    // therefore brings it to C + a e1, which is the vertex.
    const double theta0 = std::atan2(dot(e2, QC), dot(e1, QC));
    for (int r = 0; r < ps->nrows; r++)
        for (int col = 0; col < ps->ncols; col++) {
            double *pole = ps->rows[r] + 4 * col;
            double X[3];
            // Poles are stored relative to the psurface's origin, so it is added here and taken
            // off again when the pole is written back.
            for (int k = 0; k < 3; k++)
                X[k] = pole[k] + ps->origin[k] - C[k];
            const double x = dot(e1, X), y = dot(e2, X), z = dot(e3, X), rr = std::sqrt(x * x + y * y);
            // The radius and the height along the axis are kept and only the angle changes, from
            // 0.3 to 0.2 for a theta0 of 0.1, so the surface moves without bending. A pole on the
            // axis has no angle, and its radius makes the value irrelevant. The fourth value of
            // the pole is not touched.
            const double th = rr > 1e-11 ? std::atan2(y, x) - theta0 : 0;
            for (int k = 0; k < 3; k++)
                pole[k] = C[k] + rr * std::cos(th) * e1[k] + rr * std::sin(th) * e2[k] + z * e3[k] - ps->origin[k];
        }
    // The cache was made from the old poles. It has to go before the recursive call evaluates this
    // surface again.
    free_psurface_cache(&ps->cache);
    if (n >= 2)
        rotate_psurface_through_vertices(store, faces, f, n - 1, depth + 1, list, verts);
}

void move_psurface_corner_to_point(gco_block *store, int surface, const double point[3], int c)
{
    psurface *ps = psurface_of(store, surface);
    double K[12];
    if (!ps || !corner_code(c) || get_psurface_corner_points(ps, K) != 0)
        return;
    // The corner is moved only if no other corner is nearer to the point. Otherwise the code does
    // not fit the geometry, and pulling this corner across would fold the surface.
    const double mine = vfix_dist2(K + 3 * (c - 1), point);
    for (int j = 0; j < 4; j++)
        if (vfix_dist2(K + 3 * j, point) < mine)
            return;
    const int nr = ps->nrows, nc = ps->ncols;
    const bool high_col = c == 2 || c == 4, high_row = c == 3 || c == 4;
    const int row = high_row ? nr - 1 : 0, col = high_col ? nc - 1 : 0;
    // Indices of the next two poles inward from the corner. For code 4 on 5 rows and 6 columns the
    // corner is row 4, column 5, followed by columns 4 and 3 and rows 3 and 2.
    const int c1 = high_col ? nc - 2 : 1, c2 = high_col ? nc - 3 : 2;
    const int r1 = high_row ? nr - 2 : 1, r2 = high_row ? nr - 3 : 2;
    double *corner = ps->rows[row] + 4 * col;
    double d[3];
    for (int k = 0; k < 3; k++)
        d[k] = point[k] - ps->origin[k] - corner[k];
    auto add = [&](int r, int cc, double f) {
        double *p = ps->rows[r] + 4 * cc;
        for (int k = 0; k < 3; k++)
            p[k] += f * d[k];
    };
    // The shift fades inward so that the surface bends gently: a corner moved by 0.04 takes its
    // neighbours along by 0.02 and the next poles on the two borders by 0.01.
    add(row, col, 1.0);
    // The size tests keep the poles at the far end and those next to them still. With three
    // columns the neighbour is already next to the opposite border, so it stays; the second
    // neighbour needs five for the same reason.
    if (nc > 3) {
        add(row, c1, 0.5);
        if (nr > 3)
            add(r1, c1, 0.5);
    }
    if (nr > 3)
        add(r1, col, 0.5);
    if (nc > 4)
        add(row, c2, 0.25);
    if (nr > 4)
        add(r2, col, 0.25);
    // Evaluations after this must not use values cached from the old poles.
    free_psurface_cache(&ps->cache);
}
