// Facetted solid conversion: the attempts, the face table and the record.
#include "catia4_write/solids/fsol_conversion.h"

#include "brep/facets/boundary_overlaps.h"
#include "brep/facets/edge_points.h"
#include "brep/facets/edge_segments.h"
#include "brep/facets/facet_records.h"
#include "brep/facets/solid_ogl_init.h"
#include "catia4_write/solids/fsol_budget.h"
#include "catia4_write/solids/fsol_checks.h"
#include "catia4_write/solids/fsol_face_facets.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_topology.h"
#include "gco/transforms/face_loops.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Turns the B-rep solid of a store entry into a facetted record that takes its place in the entry.
// The edge, vertex and face tables are built once, and then up to five attempts are made with
// them. An attempt estimates the size, makes the points and facets, checks closed solids and fills
// the record. One that comes out too large hands back a factor for a coarser tolerance, and the
// edge arrays and face grids are dropped before the next. The old record is freed only once the
// new one is complete, so a failure leaves it in the entry.
enum { FSOL_LIMIT = 32768 };

// The tables of one conversion, released on every return.
struct fsol_tables {
    ogl_id_map map{nullptr, 0, -1};
    ogl_edge *edges = nullptr;
    ogl_vertex *vertices = nullptr;
    ogl_face *faces = nullptr;
    int nedges = 0, nverts = 0, nfaces = 0;
    // The counts are set before the tables are allocated, so a missing table can come with a count
    // above zero. That is why the vertex loop tests the pointer and the release call gets 0 for a
    // null table.
    ~fsol_tables()
    {
        for (int v = 0; vertices && v < nverts; v++) {
            std::free(vertices[v].edges);
            std::free(vertices[v].ends);
        }
        std::free(vertices);
        free_ogl_solid_records(faces, edges, faces ? nfaces : 0, edges ? nedges : 0);
        std::free(map.slots);
    }
};

// The per-attempt state of the edges dropped: their arrays, their point
// counts and matched counts.
void reset_edge_attempt(ogl_edge *edges, int nedges)
{
    // This runs after every attempt, even one that ended before the arrays were given. Null
    // pointers make that harmless, as free ignores them. A matched count of 0 makes the array
    // sizing fall back on npts.
    for (int i = 0; i < nedges; i++) {
        ogl_edge &e = edges[i];
        std::free(e.t);
        std::free(e.ipts);
        std::free(e.uv);
        e.t = nullptr;
        e.ipts = nullptr;
        e.uv = nullptr;
        e.npts = e.npts_plan = 0;
    }
}

void free_face_grids(ogl_face *faces, int nfaces)
{
    for (int i = 0; i < nfaces; i++) {
        if (faces[i].nuvals > 0) {
            std::free(faces[i].uvals);
            std::free(faces[i].vvals);
        }
        faces[i].uvals = faces[i].vvals = nullptr;
        faces[i].nuvals = faces[i].nvvals = 0;
    }
}

int give_edges_arrays(ogl_edge *edges, int nedges, int most)
{
    // On failure the arrays already given stay with their edges, and the caller's reset after the
    // attempt frees them.
    for (int i = 0; i < nedges; i++) {
        ogl_edge &e = edges[i];
        e.t = static_cast<double *>(std::calloc(size_t(most), sizeof(double)));
        e.ipts = static_cast<int32_t *>(std::calloc(size_t(most), sizeof(int32_t)));
        e.uv = static_cast<double *>(std::calloc(4 * size_t(most), sizeof(double)));
        if (!e.t || !e.ipts || !e.uv) {
            progress_error("Failure to allocate memory for points array\n");
            return -1;
        }
    }
    return 0;
}

// A closed solid's facets follow its faces' loops, which run one way
// round the whole solid; whether that way is out is told by the volume
// they enclose, and the facets are all turned when it is negative.
void turn_build_outward(ogl_point_store *build)
{
    // Each loop is split into a fan from its first point, and a . (b x c) is summed, which gives
    // six times the volume. For an outward tetrahedron with corners at the origin and at 1 on each
    // axis, only the face away from the origin counts, giving v = 1. Inner loops run the other way
    // and so subtract.
    double v = 0.0;
    for (int i = 0; i < build->npolys; i++) {
        const ogl_polygon &p = build->polys[i];
        for (int l = 0, at = 0; l < p.nloops; l++) {
            const int n = p.loops[at];
            const double *a = build->points + 3 * size_t(p.loops[at + 1]);
            for (int k = 1; k + 1 < n; k++) {
                const double *b = build->points + 3 * size_t(p.loops[at + 1 + k]);
                const double *c = build->points + 3 * size_t(p.loops[at + 2 + k]);
                v += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                     a[2] * (b[0] * c[1] - b[1] * c[0]);
            }
            at += n + 1;
        }
    }
    if (!(v < 0.0))
        return;
    for (int i = 0; i < build->npolys; i++) {
        ogl_polygon &p = build->polys[i];
        for (int l = 0, at = 0; l < p.nloops; l++) {
            const int n = p.loops[at];
            // Only the ids are reversed; the count in front of them stays. The normals have to be
            // turned along with the loops, or the facet check would find the circulation wrong.
            std::reverse(p.loops + at + 1, p.loops + at + 1 + n);
            at += n + 1;
        }
        for (double &c : p.normal)
            c = -c;
    }
}

enum attempt_result { ATTEMPT_DONE, ATTEMPT_FAILED, ATTEMPT_RETRY };

// One attempt at the option state's facet tolerance: the record made
// (ATTEMPT_DONE), a failure, or a failure the caller may retry with a
// larger tolerance by *factor.
attempt_result facet_attempt(gco_data *entries, int id, fsol_tables &t, const std::vector<int32_t> &vertex_ids,
                             double sol_tol, double max_tol, double *factor)
{
    // The ids saved after the tables were built are put back, so that every attempt starts from
    // the same ones.
    for (int v = 0; v < t.nverts; v++)
        t.vertices[v].id = vertex_ids[size_t(v)];
    int max_segs = 1, total = 0;
    if (t.nedges > 0 && calc_edge_segment_counts(entries, t.nedges, t.edges, &max_segs, &total) != 0)
        return ATTEMPT_FAILED;
    int points = total, facets = 0;
    estimate_fsol_size(entries, t.nedges, t.nfaces, t.edges, t.faces, sol_tol, &points, &facets);
    if (points > FSOL_POINT_BUDGET || facets > FSOL_FACET_BUDGET) {
        // At or near the largest tolerance a retry could gain nothing. With a positive sol_tol, a
        // max_tol of zero or less ends here too.
        if (sol_tol > 0.99 * max_tol) {
            progress_error("Error in facetted model size - model too big\n");
            return ATTEMPT_FAILED;
        }
        *factor = 5.0;
        return ATTEMPT_RETRY;
    }
    // An edge of n segments has n + 1 points. All edges get arrays of one common length, which has
    // to cover the matched counts too, as these can exceed the edge's own count.
    int most = std::max(max_segs, 1) + 1;
    for (int i = 0; i < t.nedges; i++)
        most = std::max(most, t.edges[i].npts_plan > 0 ? t.edges[i].npts_plan : t.edges[i].npts);
    ogl_point_store build{};
    // Declared ahead of the allocation, so that the store is released on every return below,
    // including when the allocation itself fails.
    struct build_release {
        ogl_point_store *b;
        ~build_release() { free_ogl_point_store(b); }
    } release{&build};
    if (give_edges_arrays(t.edges, t.nedges, most) != 0 ||
        alloc_ogl_point_store(&build, std::max(points, 8), std::max(facets, 4), std::max(2 * t.nedges, 1)) != 0)
        return ATTEMPT_FAILED;
    if (make_solid_edge_points(entries, most - 1, t.nedges, t.edges, t.nverts, t.vertices, &build) != 0 ||
        make_face_boundaries(entries, t.faces, t.nfaces, t.edges, &build) != 0)
        return ATTEMPT_FAILED;
    std::vector<int32_t> first_facet(size_t(t.nfaces) + 1, 0);
    if (facet_solid_faces_catia(entries, t.faces, t.nfaces, t.edges, &build, first_facet.data()) != 0)
        return ATTEMPT_FAILED;
    // The extra entry closes the last face's range: face i owns the facets from first_facet[i] up
    // to, but not including, first_facet[i + 1].
    first_facet[size_t(t.nfaces)] = build.npolys;
    // An open solid encloses no volume and has border edges used only once, so both the turning
    // and the topology check are kept to closed ones. Its size is tested only when the record is
    // made, where being too large is a failure and not a retry.
    if (entries[id].header->entity_type == BREPSOL)
        turn_build_outward(&build);
    if (entries[id].header->entity_type == BREPSOL && check_fsol_topology(&build) != 0) {
        // The counts tell a size failure, which a coarser tolerance may cure, from a real topology
        // fault, which ends the conversion.
        if (build.npts >= FSOL_LIMIT || build.npolys >= FSOL_LIMIT) {
            // The factor grows with the square of the excess: 65536 points give p = 2 and a factor
            // of 4, and 65536 facets give 4.4. The point count may have been raised by the
            // topology check to stand for the edges.
            const double p = double(build.npts) / FSOL_LIMIT, f = double(build.npolys) / FSOL_LIMIT;
            *factor = build.npts > build.npolys ? p * p : 1.1 * f * f;
            if (max_tol < 0.0)
                progress_error("Error in solid facetting\n");
            return ATTEMPT_RETRY;
        }
        progress_error("Solid size  %d points,  %d facets\n", build.npts, build.npolys);
        progress_error("Error - Solid topology check failed\n");
        return ATTEMPT_FAILED;
    }
    if (create_fsol_from_facets(&build, &entries[id]) != 0) {
        progress_error("Failure to create gco solid\n");
        return ATTEMPT_FAILED;
    }
    // The first facet of every face is marked, so that the faces can be
    // told apart in the written solid.
    fsol *rec = static_cast<fsol *>(entries[id].entity);
    // A face without facets is passed over, since its start index belongs to the next face or, for
    // the last face, lies past the end. The mark is a negative loop count, 2 becoming -2, so
    // readers of the record need the absolute value.
    for (int i = 0; i < t.nfaces; i++)
        if (first_facet[size_t(i)] < first_facet[size_t(i) + 1]) {
            Facet &fc = rec->facets[first_facet[size_t(i)]];
            fc.nloops = -std::abs(fc.nloops);
        }
    return ATTEMPT_DONE;
}

const brep *solid_of(gco_data *entries, int count, int id)
{
    if (!entries || id < 0 || id >= count || entries[id].he_id < 0 || !entries[id].header || !entries[id].entity)
        return nullptr;
    // A converted entry has the type FCETSOL, so converting it a second time is refused here.
    const int type = entries[id].header->entity_type;
    return type == BREPSOL || type == OPENSOL ? static_cast<const brep *>(entries[id].entity) : nullptr;
}

}  // namespace

int build_fsol_face_table(gco_data *entries, const int32_t *face_ids, int nfaces, ogl_id_map *map, int nedges,
                          ogl_edge *edges, ogl_face *faces)
{
    return init_ogl_faces(entries, map, face_ids, nfaces, faces, nedges, edges);
}

int create_fsol_from_facets(const ogl_point_store *build, gco_data *entry)
{
    if (build->npts >= FSOL_LIMIT || build->npolys >= FSOL_LIMIT) {
        progress_error("Error in size of facetted solid\n");
        progress_error("      Solid requires %d points,  %d facets\n", build->npts, build->npolys);
        return -1;
    }
    fsol *rec = create_fsol(FSOL_FULL, build->npts, build->npolys);
    bool ok = rec != nullptr;
    for (int i = 0; ok && i < build->npolys; i++) {
        const ogl_polygon &p = build->polys[i];
        Facet &f = rec->facets[i];
        std::memcpy(f.normal, p.normal, sizeof f.normal);
        f.nloops = p.nloops;
        f.colour = FACET_COLOUR_DEFAULT;
        const int len = facet_loops_length(p.loops, p.nloops);
        // At least one entry is asked for, because malloc may return null for size zero and that
        // would be taken as a failure. The loops are copied since the attempt releases the build
        // on return.
        f.loops = static_cast<int32_t *>(std::malloc(size_t(std::max(len, 1)) * sizeof(int32_t)));
        ok = f.loops != nullptr;
        if (ok)
            std::memcpy(f.loops, p.loops, size_t(len) * sizeof(int32_t));
    }
    if (!ok) {
        if (rec)
            free_fsol(&rec);
        progress_error("Unable to allocate sufficient memory for solid\n");
        return -1;
    }
    for (int k = 0; k < build->npts; k++)
        std::memcpy(rec->points[k], build->points + 3 * size_t(k), 3 * sizeof(double));
    progress_info("Solid creation   %d points,  %d facets\n", build->npts, build->npolys);
    // The entry must hold a B-rep record, as it is cast and freed as one. Pointers to that record
    // held by callers are dead from here on.
    brep *old = static_cast<brep *>(entry->entity);
    free_bsolid(&old);
    entry->entity = rec;
    entry->header->entity_type = FCETSOL;
    return 0;
}

int brep_to_fsol_catia(gco_data *entries, int count, int id, double sol_tol, double max_tol)
{
    const brep *b = solid_of(entries, count, id);
    if (!b) {
        progress_error("Error - entity %d is not a B-rep solid - not facetted\n", id);
        return -1;
    }
    fsol_tables t;
    // The map spans the ids the solid uses, not the whole store.
    t.map.low = get_solid_min_gco_id(entries, count, id);
    t.map.high = get_solid_max_gco_id(entries, count, id);
    progress_write_ents("Solid conversion - brep solid %s %d gco id %d\n", source_id_label, entries[id].he_id, id);
    if (t.map.low < 0 || t.map.high < t.map.low ||
        !(t.map.slots = static_cast<int32_t *>(std::malloc(size_t(t.map.high - t.map.low + 1) * sizeof(int32_t))))) {
        progress_error("Error - solid %s %d has no faces to facet\n", source_id_label, entries[id].he_id);
        return -1;
    }
    // The face total spans all shells, and faceid is later read as one list of that length.
    // Negative counts add nothing.
    for (int s = 0; s < b->nshells && b->nfaces && b->faceid; s++)
        t.nfaces += std::max(b->nfaces[s], 0);
    mark_solid_edges_vertices(entries, id, &t.map, &t.nedges, &t.nverts);
    // The tables start zeroed, so the clean-up finds null pointers in records that were never
    // filled. Asking for at least one element keeps a count of zero from looking like a failed
    // allocation.
    t.edges = static_cast<ogl_edge *>(std::calloc(size_t(std::max(t.nedges, 1)), sizeof(ogl_edge)));
    t.vertices = static_cast<ogl_vertex *>(std::calloc(size_t(std::max(t.nverts, 1)), sizeof(ogl_vertex)));
    t.faces = static_cast<ogl_face *>(std::calloc(size_t(std::max(t.nfaces, 1)), sizeof(ogl_face)));
    std::vector<int32_t> edge_list;
    // Slots still holding -1 after the marking stand for edges, gathered in rising id order. The
    // list is passed on with nedges as its length, so the two have to agree.
    for (int g = t.map.low; g <= t.map.high; g++)
        if (t.map.slots[g - t.map.low] == -1)
            edge_list.push_back(g);
    if (!t.edges || !t.vertices || !t.faces || t.nfaces == 0) {
        progress_error("Unable to allocate sufficient memory for solid\n");
        return -1;
    }
    if (init_ogl_edges(entries, &t.map, edge_list.data(), t.nedges, t.edges) != 0 ||
        init_ogl_vertices(entries, &t.map, t.nverts, t.vertices, t.edges) != 0 ||
        repair_ogl_edge_vertex_links(entries, &t.map, t.nedges, t.edges, t.nverts, t.vertices) != 0 ||
        build_fsol_face_table(entries, b->faceid, t.nfaces, &t.map, t.nedges, t.edges, t.faces) != 0)
        return -1;
    std::vector<int32_t> vertex_ids(static_cast<size_t>(t.nverts));
    for (int v = 0; v < t.nverts; v++)
        vertex_ids[size_t(v)] = t.vertices[v].id;

    // Every step of an attempt, the edge point counts and the face grids
    // included, works at the attempt's tolerance.
    translator_option_state &opt = translator_options;
    // The tolerance is shared option state and is put back after the loop. Every way out of the
    // loop is therefore a break; a return inside it would leave the changed value behind.
    const double saved_tol = opt.surf_facet_tol;
    int result = -1;
    for (int attempt = 0; attempt < 5; attempt++) {
        opt.surf_facet_tol = sol_tol;
        double factor = 1.0;
        const attempt_result r = facet_attempt(entries, id, t, vertex_ids, sol_tol, max_tol, &factor);
        reset_edge_attempt(t.edges, t.nedges);
        if (r == ATTEMPT_DONE) {
            result = 0;
            break;
        }
        // Without a positive max_tol there is just one attempt, whatever its outcome.
        if (r != ATTEMPT_RETRY || !(max_tol > 0.0))
            break;
        if (!(sol_tol < 0.95 * max_tol)) {
            progress_error("Error in solid facetting\n");
            break;
        }
        sol_tol *= factor;
        // The tolerance is capped, and a value close to the cap is moved onto it. From 0.1 with a
        // cap of 1 and a factor of 5, the attempts run at 0.1, 0.5 and 1, and a further retry is
        // refused above.
        if (sol_tol > 0.95 * max_tol)
            sol_tol = max_tol;
        progress_info("  sol_tol increased to %f\n", sol_tol);
        // The grids were made for the old tolerance, so they are dropped and the next estimate
        // starts without them.
        free_face_grids(t.faces, t.nfaces);
    }
    opt.surf_facet_tol = saved_tol;
    return result;
}
