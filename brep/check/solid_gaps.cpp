// Edge and vertex gap rows of a solid.
#include "brep/check/solid_gaps.h"

#include "brep/check/edge_tolerance.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/edge_param_ranges.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace {

// Returns null for anything but a live edge entry, and also when the entry is an edge without a
// record, so callers test a single result. Only the lower end of the id is tested, so it must lie
// within the store.
edge *sg_edge(gco_data *entries, int id)
{
    if (id <= 0 || !entries[id].header || entries[id].header->entity_type != EDGE)
        return nullptr;
    return static_cast<edge *>(entries[id].entity);
}

const vertex *sg_vertex(gco_data *entries, int id)
{
    if (id <= 0 || !entries[id].header || entries[id].header->entity_type != VERTEX)
        return nullptr;
    return static_cast<const vertex *>(entries[id].entity);
}

int sg_face_surface(gco_data *entries, int id)
{
    // The record pointer is tested here, unlike in sg_edge and sg_vertex, because surfid is read
    // from it at once. -1 thus covers a missing face as well as an entry of another type.
    if (id <= 0 || !entries[id].header || entries[id].header->entity_type != FACE || !entries[id].entity)
        return -1;
    return static_cast<const face *>(entries[id].entity)->surfid;
}

// A length in millimetres in model units: the feet converge to a length,
// and one in model units would be 25 times coarser in an inch model.
double sg_mm(double mm)
{
    return mm / effective_units_factor(translator_options.units_factor);
}

// The vertex's distance to surface s (0 when the projection fails) and
// its box position code there.
double sg_vertex_surface_distance(gco_data *entries, const vertex *v, int s, double tol, int *code)
{
    double out9[9], uv[2] = {0.0, 0.0};
    if (project_point_to_gco_surface(v->org, entries, s, tol, 0, 1, out9, uv) != 0) {
        // A failed projection reads like a vertex lying on the surface away from its sides.
        // Callers that keep the larger of two distances therefore lose nothing by it.
        if (code)
            *code = 0;
        return 0.0;
    }
    if (code) {
        double box[4];
        get_gco_surface_extents(entries, s, box);
        *code = vertex_box_code(uv, box);
    }
    double d2 = 0.0;
    for (int c = 0; c < 3; c++)
        d2 += (v->org[c] - out9[c]) * (v->org[c] - out9[c]);
    return std::sqrt(d2);
}

// i at the first free (-1) entry of the list unless it is listed before
// it; twice (there and in the next entry) for a closed edge.
void sg_list_edge(vertex_data &row, int i, int twice)
{
    // The list fills from the front, so everything after the first -1 is free and the second copy
    // can go into the next entry unchecked. With room 3, {4, -1, -1} and a closed edge in row 7
    // become {4, 7, 7}. A full list drops the edge silently, and a closed edge that finds only the
    // last entry free is listed once.
    for (int k = 0; k < row.room; k++) {
        if (row.edges[k] == i)
            return;
        if (row.edges[k] == -1) {
            row.edges[k] = i;
            if (twice && k + 1 < row.room)
                row.edges[k + 1] = i;
            return;
        }
    }
}

}  // namespace

// Each direction is first sorted on its own: 1 near the lower side, 2 near the upper, 0 elsewhere.
// Near means within 1e-4 of the box's width in that direction, so in a u range of 0 to 10 a value
// of 0.0005 counts as u min. A direction of zero width never matches, because the comparison is
// strict.
int vertex_box_code(const double uv[2], const double box[4])
{
    const double eu = 1e-4 * (box[2] - box[0]), ev = 1e-4 * (box[3] - box[1]);
    const int t = std::fabs(uv[0] - box[0]) < eu ? 1 : std::fabs(uv[0] - box[2]) < eu ? 2 : 0;
    const int w = std::fabs(uv[1] - box[1]) < ev ? 1 : std::fabs(uv[1] - box[3]) < ev ? 2 : 0;
    // Corners come before sides, since a corner satisfies both tests. For u max and v min, t = 2
    // and w = 1 give 2 + 2 - 2 = 2; for u max and v max, 2 + 4 - 2 gives 4.
    if (t && w)
        return t + 2 * w - 2;
    if (t)
        return t + 4;
    if (w)
        return w + 6;
    return 0;
}

// The names cross over here: the result's type is the row's form, and the result's form pair
// becomes the two boundary codes. The large bits are translated one by one, so the two enums may
// number their bits independently.
void set_edge_row_tolerance(edge_data *row, const edge_tolerance_result *t)
{
    row->form = t->type;
    row->bnd1 = t->form[0];
    row->bnd2 = t->form[1];
    row->iso1 = t->iso[0];
    row->iso2 = t->iso[1];
    row->tol = t->tol;
    row->gap1 = t->gap[0];
    row->gap2 = t->gap[1];
    row->large = (t->large & EDGE_LARGE_TOL ? GAP_LARGE_TOL : 0) | (t->large & EDGE_LARGE_GAP_A ? GAP_LARGE_GAP1 : 0) |
                 (t->large & EDGE_LARGE_GAP_B ? GAP_LARGE_GAP2 : 0);
}

// Works through all the edges even after a failure, so rows[n] always belongs to edge_ids[n] and
// the status only tells that at least one went wrong. link_vertex_edges later needs the ids,
// surfaces and boundary codes set here.
int calc_edge_gaps(gco_data *entries, int nedges, const int *edge_ids, edge_data *rows)
{
    int status = 0;
    for (int n = 0; n < nedges; n++) {
        edge_data &r = rows[n];
        // The row is cleared and then marked with -1 before anything can fail, so an edge that is
        // skipped below cannot pass for one with zero gaps or for one linked to vertex row 0.
        r = edge_data{};
        r.id = edge_ids[n];
        r.vrow[0] = r.vrow[1] = -1;
        r.surf1 = r.surf2 = -1;
        r.gap1 = r.gap2 = r.tol = -1.0;
        edge *e = sg_edge(entries, r.id);
        if (!e) {
            progress_error("Error %d in evaluation of edge for surfaces %d,%d curve %d\n", -1, -1, -1, -1);
            status = -1;
            continue;
        }
        r.surf1 = sg_face_surface(entries, e->faceid[0]);
        // This changes the edge in the store, not just its row: calc_vertex_surface_gaps reads
        // nface again and then sees one face.
        if (e->nface == 2) {
            if (e->faceid[1] == -1)
                e->nface = 1;
            else
                r.surf2 = sg_face_surface(entries, e->faceid[1]);
        }
        // A range that ends before it starts stands for no known range. It is set again after a
        // failure, in case the call had already written to it.
        double range[2] = {0.0, -1.0};
        if (get_edge_param_range(entries, r.id, range) != 0) {
            range[0] = 0.0;
            range[1] = -1.0;
        }
        edge_tolerance_result t{};
        // Without a first surface there is nothing to measure against, so the edge goes straight
        // to the error branch.
        const int got = r.surf1 < 0 ? -1 : calc_edge_tolerance(entries, e->curvid, r.surf1, r.surf2, range, &t);
        if (got != 0) {
            progress_error("Error %d in evaluation of edge for surfaces %d,%d curve %d\n", -1, r.surf1, r.surf2,
                           e->curvid);
            status = -1;
        } else {
            set_edge_row_tolerance(&r, &t);
        }
        // An edge without a second surface has no second gap to report, so these fields become 0
        // even when the evaluation failed. Only gap1 and tol then still show the failure as -1.
        if (r.surf2 < 0) {
            r.bnd2 = 0;
            r.iso2 = 0.0;
            r.gap2 = 0.0;
        }
    }
    return status;
}

// Collects surfaces by walking from the vertex to its edges, on to their faces and from there to
// the surfaces. Must come before link_vertex_edges, which writes into the edges lists allocated
// here and corrects the codes.
int calc_vertex_surface_gaps(gco_data *entries, int nverts, const int *vertex_ids, vertex_data *rows)
{
    int status = 0;
    // The limit is 0.01 divided by the units factor: with a factor of 25.4 it is about 0.00039.
    const double limit = 0.01 / translator_options.units_factor;
    for (int n = 0; n < nverts; n++) {
        vertex_data &r = rows[n];
        r = vertex_data{};
        r.cparam1 = r.cparam2 = -1.0;
        r.id = vertex_ids[n];
        const vertex *v = sg_vertex(entries, r.id);
        r.room = v ? v->ncurves : 0;
        // At least one element is asked for, because an allocation of size zero may return null
        // and would then be taken for a failure.
        const size_t room = r.room > 0 ? static_cast<size_t>(r.room) : 1;
        r.surfids = static_cast<int *>(std::calloc(room, sizeof(int)));
        r.dists = static_cast<double *>(std::calloc(room, sizeof(double)));
        r.codes = static_cast<int *>(std::calloc(room, sizeof(int)));
        r.edges = static_cast<int *>(std::malloc(room * sizeof(int)));
        // With room and nsurf at 0 the later passes find nothing to do in this row. Lists that
        // were obtained stay in it until free_vertex_data_lists releases them.
        if (!r.surfids || !r.dists || !r.codes || !r.edges) {
            r.room = 0;
            status = -1;
            continue;
        }
        // 0 is a valid edge row, so the cleared memory calloc gives would not do as a mark for a
        // free entry.
        for (size_t k = 0; k < room; k++)
            r.edges[k] = -1;
        if (!v)
            continue;
        for (int k = 0; k < v->ncurves; k++) {
            const edge *e = sg_edge(entries, v->edgelist[k]);
            if (!e)
                continue;
            for (int f = 0; f < e->nface && f < 2; f++) {
                if (e->faceid[f] == -1)
                    continue;
                const int s = sg_face_surface(entries, e->faceid[f]);
                if (s < 0)
                    continue;
                // Several faces may stand on one surface, and neighbouring edges share faces, so a
                // surface is measured only the first time it turns up.
                int seen = 0;
                for (int j = 0; j < r.nsurf && !seen; j++)
                    seen = r.surfids[j] == s;
                if (seen)
                    continue;
                // The lists hold one entry per edge of the vertex. At a vertex with three edges a
                // fourth distinct surface is reported and left out, while the surfaces already
                // found stay.
                if (r.nsurf == r.room) {
                    progress_error("Error in vertex %d surface identification\n", r.id);
                    status = -1;
                    continue;
                }
                const int j = r.nsurf++;
                r.surfids[j] = s;
                r.dists[j] = sg_vertex_surface_distance(entries, v, s, sg_mm(1e-8), &r.codes[j]);
                if (r.dists[j] >= limit) {
                    progress_debug("Found large vertex tolerance (%f) for vertex %d\n", r.dists[j], r.id);
                    r.large |= GAP_LARGE_VERTEX;
                }
            }
        }
    }
    return status;
}

// Expects finished rows from calc_edge_gaps and calc_vertex_surface_gaps. First it links the rows
// both ways, then it uses the new edge lists to correct the corner codes, so the second loop
// cannot run before the first is complete.
int link_vertex_edges(gco_data *entries, int nverts, int nedges, int, vertex_data *vrows, edge_data *erows)
{
    std::unordered_map<int, int> row_of;
    row_of.reserve(static_cast<size_t>(nverts > 0 ? nverts : 0));
    // emplace keeps the first entry, so if a vertex id occurs twice the edges are linked to its
    // first row.
    for (int k = 0; k < nverts; k++)
        row_of.emplace(vrows[k].id, k);
    for (int i = 0; i < nedges; i++) {
        const edge *e = sg_edge(entries, erows[i].id);
        if (!e)
            continue;
        // Handled apart because sg_list_edge refuses an edge that is already listed: two separate
        // calls would list a closed edge once instead of twice.
        if (e->vertid[0] == e->vertid[1]) {
            auto it = row_of.find(e->vertid[0]);
            if (it == row_of.end())
                continue;
            erows[i].vrow[0] = erows[i].vrow[1] = it->second;
            sg_list_edge(vrows[it->second], i, 1);
            continue;
        }
        for (int x = 0; x < 2; x++) {
            auto it = row_of.find(e->vertid[x]);
            // An end whose vertex has no row keeps vrow at -1.
            if (it == row_of.end())
                continue;
            erows[i].vrow[x] = it->second;
            sg_list_edge(vrows[it->second], i, 0);
        }
    }
    // A vertex where two edges run along two sides of a surface's box sits
    // at that corner, wherever its own projection fell.
    for (int k = 0; k < nverts; k++) {
        vertex_data &r = vrows[k];
        for (int j = 0; j < r.nsurf; j++) {
            const int S = r.surfids[j];
            int found[2], count = 0;
            // Only the first two listed edges on S are looked at. An edge with S on both sides
            // counts with its bnd1.
            for (int q = 0; q < r.room && count < 2; q++) {
                const int row = r.edges[q];
                if (row < 0 || row >= nedges)
                    continue;
                if (erows[row].surf1 == S)
                    found[count++] = erows[row].bnd1;
                else if (erows[row].surf2 == S)
                    found[count++] = erows[row].bnd2;
            }
            if (count < 2 || found[0] < 1 || found[0] > 4 || found[1] < 1 || found[1] > 4)
                continue;
            // Sorting the two codes makes the order of the edges irrelevant. Edges on v max and u
            // max give lo = 2 and hi = 4, hence corner 4. Two edges on the same side or on
            // opposite sides, such as 1 and 2, meet at no corner and leave the projected code
            // alone.
            const int lo = found[0] < found[1] ? found[0] : found[1];
            const int hi = found[0] < found[1] ? found[1] : found[0];
            if (lo == 1 && hi == 3)
                r.codes[j] = 1;
            else if (lo == 1 && hi == 4)
                r.codes[j] = 3;
            else if (lo == 2 && hi == 3)
                r.codes[j] = 2;
            else if (lo == 2 && hi == 4)
                r.codes[j] = 4;
        }
    }
    return 0;
}

// Must run before calc_vertex_curve_gaps, which puts curve distances into the same dists list.
int recheck_vertex_surface_gaps(gco_data *entries, int nverts, vertex_data *rows)
{
    // Distances stay distances here: the rows are read as lengths, and
    // VERTEX_TOL takes their largest.
    const double limit = 0.01 / translator_options.units_factor;
    for (int n = 0; n < nverts; n++) {
        vertex_data &r = rows[n];
        const vertex *v = sg_vertex(entries, r.id);
        if (!v)
            continue;
        for (int j = 0; j < r.nsurf; j++) {
            // No code is asked for, so the corner codes set by link_vertex_edges survive. A failed
            // projection gives 0 and cannot lower the distance already held.
            const double d = sg_vertex_surface_distance(entries, v, r.surfids[j], sg_mm(1e-7), nullptr);
            if (d > r.dists[j])
                r.dists[j] = d;
            if (r.dists[j] >= limit)
                r.large |= GAP_LARGE_VERTEX;
        }
    }
    return 0;
}

// Changes the meaning of dists: entry k now belongs to edges[k] and no longer to surfids[k].
// Whoever needs the surface distances must read them before this call; the large flag still tells
// of them.
int calc_vertex_curve_gaps(gco_data *entries, int nverts, int nedges, vertex_data *vrows, edge_data *erows)
{
    for (int n = 0; n < nverts; n++) {
        vertex_data &r = vrows[n];
        const vertex *v = sg_vertex(entries, r.id);
        // Every edge ending here, not only as many as there are surfaces:
        // the tolerances read the largest gap of all.
        for (int k = 0; k < r.room; k++) {
            const int row = r.edges[k];
            // An entry without an edge keeps its former value, so dists[k] is a curve distance
            // only where edges[k] names a row.
            if (row < 0 || row >= nedges)
                continue;
            // Stays 0 when the vertex or edge is missing or the projection fails.
            r.dists[k] = 0.0;
            const edge *e = sg_edge(entries, erows[row].id);
            double foot[3], t, d;
            if (v && e && project_point_to_gco_curve(entries, e->curvid, v->org, foot, &t, &d) == 0)
                r.dists[k] = d;
            // A check of the links only: the edge row should name this vertex row in turn. A
            // mismatch is reported, but the distance stays and the result is still 0.
            if (erows[row].vrow[0] != n && erows[row].vrow[1] != n)
                progress_error("error in vertex-edge ids\n");
        }
    }
    return 0;
}

// Accepts null rows, and rows whose allocation failed, since free ignores null. Clearing the
// pointers and lengths lets it be called twice on the same rows.
void free_vertex_data_lists(vertex_data *rows, int nverts)
{
    for (int n = 0; rows && n < nverts; n++) {
        std::free(rows[n].surfids);
        std::free(rows[n].dists);
        std::free(rows[n].codes);
        std::free(rows[n].edges);
        rows[n].surfids = rows[n].codes = rows[n].edges = nullptr;
        rows[n].dists = nullptr;
        rows[n].room = rows[n].nsurf = 0;
    }
}
