// Edge and vertex tolerances for tolerant modelling.
#include "brep/fix_passes/edge_vertex_tols.h"

#include "brep/check/solid_check.h"
#include "brep/check/solid_check_attributes.h"
#include "brep/fix_passes/fixer_checks.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Below this an error is not listed.
constexpr double kListedError = 1e-9;

// The edge's error: its largest gap, or -1 when it was never measured. A
// gap that reached the large limit keeps its value in the row and counts.
double evt_edge_error(const edge_data &e)
{
    // One measured value is enough to make the row count: tol -1, gap1 0.002 and gap2 0 give
    // 0.002. Three negative values give -1, which the caller can tell apart from a measured error
    // of 0.
    if (e.tol < 0 && e.gap1 < 0 && e.gap2 < 0)
        return -1;
    return std::max({0.0, e.tol, e.gap1, e.gap2});
}

void evt_set_tolerance(gco_data *entries, int id, int code, double value)
{
    // The earlier attribute goes first, so that a second run leaves one value under this code
    // instead of two. A measured 0.002 is stored as 0.0022.
    delete_attributes_by_code(entries, id, code);
    add_double_attribute(entries, id, code, solid_check_attribute_name(code), PS_TOLERANCE_FACTOR * value);
}

}  // namespace

double write_ps_edge_vertex_tols(gco_data *entries, int nedges, const edge_data *edges, int nverts,
                                 const vertex_data *verts, int report)
{
    double largest = 0;
    // Kept by edge row, because the vertices below look their edges up by row. A row that is
    // skipped stays 0 and so raises no vertex.
    std::vector<double> errors(size_t(std::max(nedges, 0)), 0.0);
    for (int k = 0; k < nedges; k++) {
        const double e = evt_edge_error(edges[k]);
        if (e < 0)
            continue;
        errors[size_t(k)] = e;
        largest = std::max(largest, e);
        if (report && e > kListedError)
            progress_error("edge %d error %.9f\n", edges[k].id, e);
        evt_set_tolerance(entries, edges[k].id, CHECK_EDGE_TOL, e);
    }
    for (int k = 0; k < nverts; k++) {
        const vertex_data &v = verts[k];
        double worst = 0;
        for (int j = 0; j < v.nsurf && j < v.room; j++) {
            worst = std::max(worst, v.dists[j]);
            const int r = v.edges ? v.edges[j] : -1;
            // A vertex is at least as loose as the edges linked to it: a surface distance of 0.001
            // and an edge error of 0.003 give 0.003, stored as 0.0033.
            if (r >= 0 && r < nedges)
                worst = std::max(worst, errors[size_t(r)]);
        }
        largest = std::max(largest, worst);
        if (report && worst > kListedError)
            progress_error("vertex %d error %.9f\n", v.id, worst);
        evt_set_tolerance(entries, v.id, CHECK_VERTEX_TOL, worst);
    }
    return largest;
}

int calc_ps_edge_vertex_tols(gco_block *store, int solid_id, double *out_max_gap)
{
    // Set ahead of the early returns, so that the caller reads 0 when one of them is taken.
    if (out_max_gap)
        *out_max_gap = 0;
    if (!store || !store->gco_data || solid_id < 0 || solid_id >= store->num_ents)
        return -1;
    gco_data *E = store->gco_data;
    int nfaces = 0, nedges = 0, nverts = 0;
    int *edge_ids = nullptr, *vertex_ids = nullptr;
    face_data *faces = nullptr;
    if (build_solid_check_tables(E, store->num_ents, solid_id, &nfaces, &nedges, &nverts, &edge_ids, &vertex_ids,
                                 &faces) != 0)
        return -1;
    // At least one row, so that data() is a real pointer even for a solid without edges or
    // vertices.
    std::vector<edge_data> edges(size_t(std::max(nedges, 1)));
    std::vector<vertex_data> verts(size_t(std::max(nverts, 1)));
    int sum = calc_edge_gaps(E, nedges, edge_ids, edges.data());
    sum += calc_vertex_surface_gaps(E, nverts, vertex_ids, verts.data());
    sum += link_vertex_edges(E, nverts, nedges, nfaces, verts.data(), edges.data());
    // This has to stand between the builders and the writing: it raises dists[0] to the vertex's
    // distance from its curves, and the writing takes the vertex errors from dists. It follows the
    // linked edge rows, so it runs only when the builders' results sum to 0.
    if (sum == 0 && check_vertex_data(store, nverts, verts.data(), edges.data()) != 0)
        progress_error("Error in processing vertex - surface/curve extents\n");
    const double gap =
        write_ps_edge_vertex_tols(E, nedges, edges.data(), nverts, verts.data(), translator_options.ps_edges_report);
    if (out_max_gap)
        *out_max_gap = gap;
    free_vertex_data_lists(verts.data(), nverts);
    free_solid_check_tables(nfaces, edge_ids, vertex_ids, faces);
    return sum;
}
