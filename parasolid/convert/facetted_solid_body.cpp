// A facetted solid of the store (a CATIA V4 mock-up solid, asked for as a
// body with no_poly_sol) laid down in the kernel as a solid of planar faces:
// the table of entities for CRTOBY first, then a plane for every facet, a
// line for every edge and a point for every vertex.
#include "parasolid/convert/facetted_solid_body.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_fsol.h"
#include "gco/store/entity_header.h"
#include "parasolid/write/ps_topology_table.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

// One loop of a facet: its point numbers in order.
typedef std::vector<int> facet_loop;

// The loops of every facet, read from the record's packed lists; false when
// a loop is shorter than three points or names a point the record has not.
bool facet_loops(const fsol *rd, std::vector<std::vector<facet_loop>> *out)
{
    out->assign(size_t(rd->nfac), {});
    for (int f = 0; f < rd->nfac; f++) {
        const Facet &facet = rd->facets[f];
        // A negative count marks one loop of more than three points.
        const int nloops = facet.nloops < 0 ? 1 : facet.nloops;
        if (nloops < 1 || !facet.loops)
            return false;
        int at = 0;
        for (int l = 0; l < nloops; l++) {
            const int n = facet.loops[at];
            if (n < 3)
                return false;
            facet_loop loop(facet.loops + at + 1, facet.loops + at + 1 + n);
            for (int p : loop)
                if (p < 0 || p >= rd->npts)
                    return false;
            (*out)[size_t(f)].push_back(std::move(loop));
            at += n + 1;
        }
    }
    return true;
}

// The normal of a loop by Newell's rule (its length twice the area).
void loop_normal(const fsol *rd, const facet_loop &loop, double n[3])
{
    n[0] = n[1] = n[2] = 0;
    for (size_t k = 0; k < loop.size(); k++) {
        const double *a = rd->points[loop[k]], *b = rd->points[loop[(k + 1) % loop.size()]];
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
}

}  // namespace

int facetted_solid_to_ps_body(gco_data *entries, int id, int *body)
{
    *body = 0;
    const fsol *rd = static_cast<const fsol *>(entries[id].entity);
    std::vector<std::vector<facet_loop>> loops;
    if (!rd || rd->npts < 4 || rd->nfac < 4 || !rd->points || !rd->facets || !facet_loops(rd, &loops)) {
        progress_error("ERROR : Facetted solid %d has no facets that bound a body\n", id);
        return -1;
    }
    // Rows: the body, its shell, the faces, the loops, the edges, the
    // vertices (the points the facets use, in point order).
    const int F = rd->nfac;
    int L = 0;
    for (const auto &f : loops)
        L += int(f.size());
    std::map<std::pair<int, int>, int> edge_of;  // lower point, higher point -> edge number
    std::vector<std::pair<int, int>> edges;
    std::vector<int> uses;
    std::vector<std::vector<int>> loop_edges;
    for (const auto &f : loops)
        for (const facet_loop &loop : f) {
            std::vector<int> signed_edges;
            for (size_t k = 0; k < loop.size(); k++) {
                const int a = loop[k], b = loop[(k + 1) % loop.size()];
                const std::pair<int, int> key(a < b ? a : b, a < b ? b : a);
                auto found = edge_of.emplace(key, int(edges.size()));
                if (found.second) {
                    edges.push_back(key);
                    uses.push_back(0);
                }
                uses[size_t(found.first->second)]++;
                signed_edges.push_back(a < b ? found.first->second + 1 : -(found.first->second + 1));
            }
            loop_edges.push_back(std::move(signed_edges));
        }
    for (size_t e = 0; e < edges.size(); e++)
        if (uses[e] != 2) {
            progress_error(
                "ERROR : Facetted solid %d does not close: the side from point %d to point %d bounds %d "
                "facets\n",
                id, edges[e].first + 1, edges[e].second + 1, uses[e]);
            return -1;
        }
    std::vector<int> vertex_row(size_t(rd->npts), -1), vertex_point;
    for (const auto &e : edges)
        for (int p : {e.first, e.second})
            if (vertex_row[size_t(p)] < 0) {
                vertex_row[size_t(p)] = int(vertex_point.size());
                vertex_point.push_back(p);
            }
    const int E = int(edges.size()), V = int(vertex_point.size());
    const int first_face = 2, first_loop = first_face + F, first_edge = first_loop + L, first_vertex = first_edge + E;
    const int N = first_vertex + V;
    const size_t rows = static_cast<size_t>(N);
    std::vector<int> classes(rows);
    std::vector<std::vector<int>> child(rows);
    child[0] = {2};
    for (int f = 0; f < F; f++)
        child[1].push_back(first_face + f + 1);
    for (int f = 0, l = 0; f < F; f++)
        for (size_t k = 0; k < loops[size_t(f)].size(); k++, l++)
            child[size_t(first_face + f)].push_back(first_loop + l + 1);
    for (int l = 0; l < L; l++)
        for (int e : loop_edges[size_t(l)])
            child[size_t(first_loop + l)].push_back(e > 0 ? first_edge + e : -(first_edge - e));
    for (int e = 0; e < E; e++)
        child[size_t(first_edge + e)] = {first_vertex + vertex_row[size_t(edges[size_t(e)].first)] + 1,
                                         first_vertex + vertex_row[size_t(edges[size_t(e)].second)] + 1};
    std::vector<const std::vector<int> *> children(rows, nullptr);
    for (int k = 0; k < N; k++) {
        classes[size_t(k)] = k == 0             ? KI_class_body
                             : k == 1           ? KI_class_shell
                             : k < first_loop   ? KI_class_face
                             : k < first_edge   ? KI_class_loop
                             : k < first_vertex ? KI_class_edge
                                                : KI_class_vertex;
        if (!child[size_t(k)].empty())
            children[size_t(k)] = &child[size_t(k)];
    }
    std::vector<int> tags;
    int state = 0, failing = 0, ifail = 0;
    if (lay_down_ps_table(classes, children, KI_crtoby_solid, &tags, &state, &failing, &ifail) != 0 || tags[0] == 0) {
        progress_error("ERROR : Facetted solid %d: the kernel refused its topology (state %d, entity %d, code %d)\n",
                       id, state, failing, ifail);
        return -1;
    }

    const double scale = translator_options.scale_factor > 0 ? translator_options.scale_factor : 1.0;
    auto kernel_point = [&](int p, double out[3]) {
        for (int i = 0; i < 3; i++)
            out[i] = rd->points[p][i] / scale;
    };
    const int sense = 1;
    for (int f = 0; f < F && ifail == 0; f++) {
        // The plane of the facet's outer loop, so that the face lies on the
        // left of its loop seen from outside.
        double n[3], origin[3];
        loop_normal(rd, loops[size_t(f)][0], n);
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (!(len > 0)) {
            progress_error("ERROR : Facetted solid %d: facet %d encloses no area\n", id, f);
            ifail = -1;
            break;
        }
        for (double &c : n)
            c /= len;
        kernel_point(loops[size_t(f)][0][0], origin);
        int plane = 0;
        CRPLSU(origin, n, &plane, &ifail);
        if (ifail == 0)
            ATTGEO(&tags[size_t(first_face + f)], &plane, &sense, &ifail);
    }
    for (int e = 0; e < E && ifail == 0; e++) {
        double a[3], b[3], d[3];
        kernel_point(edges[size_t(e)].first, a);
        kernel_point(edges[size_t(e)].second, b);
        for (int i = 0; i < 3; i++)
            d[i] = b[i] - a[i];
        int line = 0;
        CRLICU(a, d, &line, &ifail);
        if (ifail == 0)
            ATTGEO(&tags[size_t(first_edge + e)], &line, &sense, &ifail);
    }
    for (int v = 0; v < V && ifail == 0; v++) {
        double p[3];
        kernel_point(vertex_point[size_t(v)], p);
        int point = 0;
        CRCAPO(p, &point, &ifail);
        if (ifail == 0)
            ATTGEO(&tags[size_t(first_vertex + v)], &point, &sense, &ifail);
    }
    if (ifail != 0) {
        progress_error("ERROR : Facetted solid %d: error %d attaching its planes, lines and points\n", id, ifail);
        int b = tags[0], dfail = 0;
        DELENT(&b, &dfail);
        return -1;
    }
    *body = tags[0];
    return 0;
}
