// The solid fixer's driver: surface redefinition, the fixer's tables, the
// constraint pass, the vertices on more than three surfaces, then vertex
// and edge passes with their checks until the solid is within tolerance.
#include "brep/fix/solid_fixer.h"

#include "brep/fix_passes/edge_fix_pass.h"
#include "brep/fix_passes/fixer_checks.h"
#include "brep/fix_passes/fixer_face_index.h"
#include "brep/fix_passes/multi_surface_vertices.h"
#include "brep/fix_passes/ring_vertices.h"
#include "brep/fix_passes/vertex_origin_pass.h"
#include "brep/fix_passes/zero_length_edges.h"
#include "brep/fix/constraint_groups.h"
#include "brep/prep/surface_redefinition.h"
#include "brep/split/split_journal.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

fix_solid_checks g_checks = {check_edge_surface_dists, check_vertex_surface_dists};
fix_solid_body_check g_body_check = nullptr;

// The fixer's tables of one call. Vertex rows hold lists only up to
// vlive (0 after they were freed and not built again).
struct fs_tables {
    gco_block *store = nullptr;
    int solid = -1;
    int nfaces = 0, nedges = 0, nverts = 0;
    int *edge_ids = nullptr, *vertex_ids = nullptr;
    face_data *faces = nullptr;
    edge_data *edges = nullptr;
    vertex_data *verts = nullptr;
    int vlive = 0;
    fixer_face_index index{};
    bool have_index = false;

    ~fs_tables()
    {
        free_vertex_rows();
        if (have_index)
            free_fixer_face_index(&index);
        std::free(edges);
        std::free(verts);
        if (faces || edge_ids || vertex_ids)
            free_solid_check_tables(nfaces, edge_ids, vertex_ids, faces);
    }
    void free_vertex_rows()
    {
        if (verts)
            free_vertex_data_lists(verts, vlive);
        vlive = 0;
    }
    // Faces with their edge and vertex id lists, and the face lookups.
    int build_faces()
    {
        gco_data *E = store->gco_data;
        if (build_solid_check_tables(E, store->num_ents, solid, &nfaces, &nedges, &nverts, &edge_ids, &vertex_ids,
                                     &faces) != 0)
            return -1;
        if (build_fixer_face_index(E, store->num_ents, nfaces, faces, 1, &index) != 0)
            return -1;
        have_index = true;
        edges = static_cast<edge_data *>(std::calloc(size_t(std::max(nedges, 1)), sizeof(edge_data)));
        verts = static_cast<vertex_data *>(std::calloc(size_t(std::max(nverts, 1)), sizeof(vertex_data)));
        return edges && verts ? 0 : -1;
    }
    int build_edges() { return calc_edge_gaps(store->gco_data, nedges, edge_ids, edges); }
    // Vertex rows from the store, then the links both ways.
    int build_vertices()
    {
        free_vertex_rows();
        vlive = nverts;
        const int r = calc_vertex_surface_gaps(store->gco_data, nverts, vertex_ids, verts);
        if (r != 0)
            return r;
        return link_vertex_edges(store->gco_data, nverts, nedges, nfaces, verts, edges);
    }
};

// Every entry the solid reaches: its faces and their surfaces, the loops'
// edges with their curves and vertices. The fixer changes no other entry
// in place (the solid's own face list stays as it is).
std::vector<int> fs_solid_reach(gco_block *store, int solid)
{
    gco_data *E = store->gco_data;
    const int n = store->num_ents;
    std::vector<char> seen(size_t(n), 0);
    std::vector<int> ids;
    auto add = [&](int id) {
        if (id >= 0 && id < n && !seen[size_t(id)]) {
            seen[size_t(id)] = 1;
            ids.push_back(id);
        }
    };
    auto type_of = [&](int id) {
        return id >= 0 && id < n && E[id].header && E[id].entity ? int(E[id].header->entity_type) : -1;
    };
    const brep *b = static_cast<const brep *>(E[solid].entity);
    int total = 0;
    for (int s = 0; s < b->nshells; s++)
        total += b->nfaces[s];
    for (int k = 0; k < total; k++) {
        const int fid = b->faceid[k];
        if (type_of(fid) != FACE)
            continue;
        add(fid);
        const face *f = static_cast<const face *>(E[fid].entity);
        add(f->surfid);
        const int entries = face_entry_count(f);
        for (int j = 0; j < entries; j++) {
            const int e = f->edgeptr[j];
            if (e < 0) {
                add(-e);
            } else if (type_of(e) == EDGE) {
                add(e);
                const edge *r = static_cast<const edge *>(E[e].entity);
                add(r->curvid);
                add(r->vertid[0]);
                add(r->vertid[1]);
            }
        }
    }
    return ids;
}

int fs_solid_type(const gco_block *store, int solid_id)
{
    if (!store || !store->gco_data || solid_id < 0 || solid_id >= store->num_ents)
        return -1;
    const gco_data &e = store->gco_data[solid_id];
    return e.header && e.entity ? e.header->entity_type : -1;
}

// Steps 4 and 5: the tables, the constraint pass and the vertices on more
// than three surfaces. The first failing status, else 0.
int fs_constraint_stage(fs_tables &t, double heal_tol, double fix_tol, constraint_group_counts *groups)
{
    int status = t.build_faces();
    // A ring edge's vertex moved beside its curve's seam goes back onto it
    // before anything is measured; a curve that cannot be evaluated is
    // left to the table builders to report.
    if (status == 0)
        snap_ring_vertices(t.store, t.nverts, t.vertex_ids, heal_tol);
    if (status == 0)
        status = t.build_edges();
    if (status == 0)
        status = t.build_vertices();
    if (status != 0)
        return status;
    solve_solid_constraint_groups(t.store, t.solid, heal_tol, fix_tol, t.edges, t.verts, t.faces, t.nfaces, groups);
    status = t.build_vertices();
    if (status != 0)
        return status;
    return fix_multi_surface_vertices(t.store, fix_tol, heal_tol, t.nverts, t.nfaces, t.verts, t.edges, t.faces);
}

// The kernel's tokens as one line: " 13826 13826" (and "..." past those kept).
void fs_token_text(const fix_solid_kernel_check &k, char *text, size_t room)
{
    size_t at = 0;
    text[0] = 0;
    const int kept = std::min(k.nfaults, int(FIX_SOLID_KERNEL_TOKENS));
    for (int i = 0; i < kept && at + 8 < room; i++)
        at += size_t(std::snprintf(text + at, room - at, " %d", k.tokens[i]));
    if (k.nfaults > kept && at + 5 < room)
        std::snprintf(text + at, room - at, " ...");
}

// The kernel's verdict on the solid as the passes left it, into out. True
// when no check is set or the kernel accepts the body.
bool fs_kernel_accepts(gco_block *store, int solid_id, fix_solid_outcome &out)
{
    if (!g_body_check)
        return true;
    out.kernel_asked = 1;
    fix_solid_kernel_check &k = out.kernel;
    k = fix_solid_kernel_check{};
    const int r = g_body_check(store, solid_id, &k);
    if (r != 0 || !k.built) {
        progress_error("ERROR : Solid %d could not be made a body of the kernel to be checked (code %d)\n", solid_id,
                       k.code != 0 ? k.code : r);
        return false;
    }
    if (k.nfaults == 0)
        return true;
    char tokens[FIX_SOLID_KERNEL_TOKENS * 8 + 8];
    fs_token_text(k, tokens, sizeof tokens);
    progress_error("ERROR : Solid %d fails the kernel's check with %d faults:%s\n", solid_id, k.nfaults, tokens);
    return false;
}

}  // namespace

void set_fix_solid_body_check(fix_solid_body_check check)
{
    g_body_check = check;
}

fix_solid_body_check fix_solid_body_check_in_use(void)
{
    return g_body_check;
}

void set_fix_solid_checks(const fix_solid_checks *checks)
{
    g_checks = checks ? *checks : fix_solid_checks{check_edge_surface_dists, check_vertex_surface_dists};
    if (!g_checks.edge_check)
        g_checks.edge_check = check_edge_surface_dists;
    if (!g_checks.vertex_check)
        g_checks.vertex_check = check_vertex_surface_dists;
}

int fix_brep_solid_outcome(gco_block *store, int solid_id, int, double heal_tol, double fix_tol, fix_solid_outcome *out)
{
    fix_solid_outcome result{};
    if (out)
        *out = result;
    const int type = fs_solid_type(store, solid_id);
    if (type != BREPSOL && type != OPENSOL)
        return -1;
    translator_options.fix_solid_debug = translator_options.fix_solid_debug_env;
    progress_debug("Solid fixer: solid %d, healing tolerance %g, accuracy %g\n", solid_id, heal_tol, fix_tol);

    // The solid as it came, to put back when it cannot be made valid.
    split_journal journal;
    begin_split_journal(&journal, store);
    const std::vector<int> reach = fs_solid_reach(store, solid_id);
    const bool kept = journal_split_entries(&journal, reach.data(), int(reach.size())) == 0;
    if (!kept)
        progress_warning("WARNING : No copy of solid %d could be kept - a failed fix stays in it\n", solid_id);

    const double redefine_tol = std::min(0.001 / effective_units_factor(translator_options.units_factor), heal_tol);
    if (redefine_solid_surfaces(store, solid_id, redefine_tol) != 0)
        progress_error("Error in fix processing for solid surfaces\n");

    fs_tables t;
    t.store = store;
    t.solid = solid_id;
    constraint_group_counts groups{};
    int status = fs_constraint_stage(t, heal_tol, fix_tol, &groups);
    result.groups = groups.needing_fix;
    result.failed_groups = groups.failed;
    int edge_check = 0, vertex_check = 0;
    for (int n = 1; n <= FIX_SOLID_MAX_PASSES; n++) {
        result.passes = n;
        // After a failure the vertex rows are not built again: none count.
        if (status != 0 && t.vlive == 0)
            t.nverts = 0;
        if (status == 0) {
            status = t.build_edges();
            if (status == 0)
                status = t.build_vertices();
            else
                t.free_vertex_rows();
            if (status == 0)
                status = fix_vertex_orgs(store, fix_tol, t.nverts, t.nfaces, t.verts, t.edges, t.faces);
            // An edge fit meets the accuracy at its own samples; when the
            // check, which samples the edge elsewhere, still finds it off,
            // the same fit would only come back the same: each later pass
            // fits the edges to half the tolerance of the one before, down to
            // an eighth.
            const double edge_tol = fix_tol / double(1 << std::min(n - 1, 3));
            if (status == 0)
                status = fix_edges_pass(store, edge_tol, t.nedges, t.verts, t.edges);
        }
        progress_debug("Vertex and edge check - pass %d\n", n);
        edge_check = status == 0 ? g_checks.edge_check(store, t.nedges, fix_tol, t.edge_ids, t.edges) : 0;
        vertex_check = g_checks.vertex_check(store, fix_tol, t.vlive ? t.nverts : 0, t.verts, t.edges);
        const bool last = vertex_check == 0 && edge_check != 1;
        if (status == 0) {
            status = delete_zero_length_edges(store, fix_tol, &t.nedges, &t.nverts, t.nfaces, t.verts, t.edges, t.faces,
                                              t.edge_ids, t.vertex_ids);
            // The rows past the compacted count are stale copies.
            t.vlive = std::min(t.vlive, t.nverts);
        }
        if (last)
            break;
        if (status != 0)
            t.free_vertex_rows();
    }
    result.status = status;
    result.checks_within = status == 0 && vertex_check == 0 && edge_check == 0;
    // The kernel judges every solid the passes finished, healed or not, so
    // that one left unhealed is reported with the kernel's own faults.
    const bool kernel_ok = fs_kernel_accepts(store, solid_id, result);
    result.within = result.checks_within && result.failed_groups == 0 && kernel_ok;

    int answer = status;
    if (!result.within) {
        if (status != 0) {
            progress_error("ERROR : Solid %d could not be healed (status %d) - it is left as it was\n", solid_id,
                           status);
        } else if (!result.checks_within) {
            answer = FIX_SOLID_NOT_WITHIN;
            progress_error("ERROR : Solid %d is not within %g after %d passes - it is left as it was\n", solid_id,
                           fix_tol, result.passes);
        } else if (result.failed_groups > 0) {
            answer = FIX_SOLID_GROUP_FAILED;
            progress_error(
                "ERROR : Solid %d is not healed: %d of its %d tangent face groups could not be solved - it "
                "is left as it was\n",
                solid_id, result.failed_groups, result.groups);
        } else {
            answer = FIX_SOLID_KERNEL_FAULTS;
            progress_error("ERROR : Solid %d is not healed: the kernel does not accept it - it is left as it was\n",
                           solid_id);
        }
    } else if (!result.kernel_asked) {
        progress_debug("Solid fixer: solid %d within %g by the fixer's own checks (no kernel check)\n", solid_id,
                       fix_tol);
    }
    if (!result.within && kept) {
        rollback_split_journal(&journal);
        result.restored = 1;
    } else {
        end_split_journal(&journal);
    }
    if (out)
        *out = result;
    return answer;
}

int fix_brep_solid(gco_block *store, int solid_id, int copied, double heal_tol, double fix_tol)
{
    return fix_brep_solid_outcome(store, solid_id, copied, heal_tol, fix_tol, nullptr);
}
