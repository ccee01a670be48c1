// The B-rep preparation driver: survey and in-place surface preparation,
// the renumbered copy, pole splits and edge data, psurface face splits,
// vertex reach, edge curve division and the final decision.
#include "brep/prep/brep_preparation.h"

#include "brep/check/face_curvelist.h"
#include "brep/split/partial_degeneracy.h"
#include "brep/check/pole_splits.h"
#include "brep/prep/closed_face_conditioning.h"
#include "brep/prep/degenerate_edge_data.h"
#include "brep/prep/edge_curve_division.h"
#include "brep/prep/exact_psurfaces.h"
#include "brep/prep/psurface_face_split.h"
#include "brep/split/split_check_points.h"
#include "brep/split/split_journal.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// Readies a B-rep solid for writing by conditioning its surfaces and splitting its faces and edges
// where they need it. prepare_brep first surveys the caller's solid, preparing surfaces in place
// and estimating how many entities splitting would add. If that is not zero, the solid is copied
// under new ids into a store of its own, with the solid in slot 0, and pole splits, face splits,
// curve extension and edge division then work on the copy in that order. The copy goes to the
// caller only when something in it changed; otherwise it is freed and the caller keeps its own
// solid.
const long long PREP_RESERVE_CAP = 1000000;

// Holds the table's address and bound by value, so a view must be taken anew once the store has
// grown, as the pole-split loop does for each face.
struct SolidView {
    gco_data *entries;
    int bound;  // ids below it are in the store
};

bool prep_live(const SolidView &v, int id, int type)
{
    return id >= 0 && id < v.bound && v.entries[id].header != nullptr && v.entries[id].entity != nullptr &&
           (type < 0 || v.entries[id].header->entity_type == type);
}

// Looks at the header and not at the entity, so a caller that goes on to read the record has to
// know that it is there.
int prep_type(const SolidView &v, int id)
{
    return id >= 0 && id < v.bound && v.entries[id].header != nullptr ? v.entries[id].header->entity_type : -1;
}

// The solid's faces, shell after shell.
std::vector<int> solid_faces(gco_data *entries, int solid_id)
{
    const brep *b = static_cast<const brep *>(entries[solid_id].entity);
    std::vector<int> out;
    // The index runs on across the shells because faceid is one flat list: with nfaces 2 and 3,
    // entries 0 and 1 belong to the first shell and 2 to 4 to the second.
    int k = 0;
    for (int s = 0; s < b->nshells; s++)
        for (int j = 0; j < b->nfaces[s]; j++)
            out.push_back(b->faceid[k++]);
    return out;
}

// Surfaces whose edges may reach a collapsed side: a surface of revolution
// of a conic, a sphere, a psurface.
bool may_have_poles(const SolidView &v, int s)
{
    int t = prep_type(v, s);
    if (t == SPHERE || t == PSURFACE)
        return true;
    if (t != SREVOLUTION || v.entries[s].entity == nullptr)
        return false;
    const generator *g = static_cast<const srevolution *>(v.entries[s].entity)->generator;
    return g != nullptr && g->type == CONIC;
}

// Every id the face refers to, through fn(id); false on an id outside the
// store or of the wrong kind.
template <typename F>
bool face_ids(const SolidView &v, int fid, F fn)
{
    // The ids are handed out while the face is still being checked, so fn may have run before
    // false comes back. It may also get an id more than once, for instance a vertex shared by two
    // edges.
    if (!prep_live(v, fid, FACE))
        return false;
    const face *f = static_cast<const face *>(v.entries[fid].entity);
    fn(fid);
    if (!prep_live(v, f->surfid, -1))
        return false;
    fn(f->surfid);
    const int n = face_entry_count(f);
    for (int k = 0; k < n; k++) {
        // The sign tells the kind of entry: 12 is edge 12, -12 is vertex 12, and 0 is passed over.
        int e = f->edgeptr[k];
        if (e > 0) {
            if (!prep_live(v, e, EDGE))
                return false;
            const edge *ed = static_cast<const edge *>(v.entries[e].entity);
            if (!prep_live(v, ed->curvid, -1) || !prep_live(v, ed->vertid[0], VERTEX) ||
                !prep_live(v, ed->vertid[1], VERTEX))
                return false;
            fn(e), fn(ed->curvid), fn(ed->vertid[0]), fn(ed->vertid[1]);
        } else if (e < 0) {
            if (!prep_live(v, -e, VERTEX))
                return false;
            fn(-e);
        }
    }
    return true;
}

// Step 1: the survey, with the in-place preparation of the surfaces. -1 on
// an invalid face; else 0 with the estimate of new entities and the id range.
int survey_solid(const SolidView &v, int solid_id, long long *estimate, int *lo, int *hi)
{
    *estimate = 0;
    *lo = INT_MAX, *hi = -1;
    const brep *b = static_cast<const brep *>(v.entries[solid_id].entity);
    int k = 0, counter = 0;
    for (int s = 0; s < b->nshells; s++)
        for (int j = 0; j < b->nfaces[s]; j++, counter++) {
            const int fid = b->faceid[k++];
            if (!prep_live(v, fid, FACE) || v.entries[fid].he_id < 0) {
                progress_error("Error: brep face[%d] (%d) is invalid\n", counter, fid);
                return -1;
            }
            auto widen = [&](int id) { *lo = std::min(*lo, id), *hi = std::max(*hi, id); };
            if (!face_ids(v, fid, widen)) {
                progress_error("Error in prepare brep - face %d refers to an entry that is missing\n", fid);
                return -1;
            }
            const int sid = static_cast<face *>(v.entries[fid].entity)->surfid;
            // These stay 0 for surfaces that are not counted in pieces, which keeps them out of
            // the piece estimate below.
            int nu = 0, nv = 0, m = 0;
            switch (prep_type(v, sid)) {
            case PSURFACE:
                count_psurface_pieces(static_cast<psurface *>(v.entries[sid].entity), &nu, &nv);
                m = std::max(nu, nv);
                break;
            case TCYLINDER:
                // A surface that cannot be prepared marks the write status and leaves m at 0. The
                // survey still goes on to the next face.
                if (prepare_tcylinder_face(v.entries, v.bound, fid, &nu, &nv) != 0)
                    translator_options.write_status = 1;
                else
                    m = std::max(nu, nv);
                break;
            case SREVOLUTION:
                if (prepare_srevolution_face(v.entries, v.bound, fid, &nu, &nv) != 0)
                    translator_options.write_status = 1;
                else
                    m = std::max(nu, nv);
                break;
            default:
                progress_debug("INFO : Surface %d is type %d\n", sid, prep_type(v, sid));
                if (condition_closed_face(v.entries, v.bound, fid) != 0)
                    translator_options.write_status = 1;
                break;
            }
            if (may_have_poles(v, sid))
                *estimate += 6;
            const face *f = static_cast<const face *>(v.entries[fid].entity);
            int e = 0, first = 0;
            // first is where the domain's entries start in the flat edge list. e is not reset
            // between domains, so later domains are estimated with the entries of the earlier ones
            // included.
            for (int d = 0; d < f->ndom; first += std::max(0, f->nedges[d]), d++) {
                for (int p = first; p < first + f->nedges[d]; p++, e++) {
                    const int id = f->edgeptr[p];
                    if (id <= 0)
                        continue;
                    const int c = static_cast<const edge *>(v.entries[id].entity)->curvid;
                    if (prep_type(v, c) == PCURVE) {
                        int w = 1;
                        count_pcurve_pieces(static_cast<pcurve *>(v.entries[c].entity), &w);
                        // Three new entities for each piece, so a curve in 4 pieces adds 12.
                        if (w > 1)
                            *estimate += 3LL * w;
                    }
                }
                // With nu = 2, nv = 1 and 4 entries so far, m is 2 and the domain adds 3*4*2 +
                // 5*3*2 = 54. The sum also decides whether a copy is made at all.
                if (nu * nv > 1)
                    *estimate += 3LL * e * m + 5LL * (nu + 1) * (nv + 1);
            }
        }
    return 0;
}

// The kinds whose records are copied whole by their own copy routine. Vertices, edges and faces
// are not among them, because the ids they hold must be renumbered, which copy_solid does itself.
bool copyable_geometry(int type)
{
    switch (type) {
    case CONIC:
    case STRING:
    case PCURVE:
    case PSURFACE:
    case TCYLINDER:
    case SREVOLUTION:
    case RSURFACE:
    case PLANE:
    case CYLINDER:
    case CONE:
    case SPHERE:
    case TORUS:
        return true;
    default:
        return false;
    }
}

// Step 2: the renumbered copy in work. 0, or -1 with work freed.
int copy_solid(const SolidView &v, int solid_id, int lo, int hi, long long estimate, gco_block *work)
{
    // Indexed by old id minus lo. It first holds a mark for each id in use, then the new number,
    // counted up from 1 because slot 0 is the solid's. With lo = 10 and ids 10, 13 and 14 in use,
    // these become 1, 2 and 3; 0 means not copied.
    std::vector<int> map(static_cast<size_t>(hi - lo + 1), 0);
    const std::vector<int> faces = solid_faces(v.entries, solid_id);
    for (int fid : faces)
        face_ids(v, fid, [&](int id) { map[static_cast<size_t>(id - lo)] = 1; });
    int marked = 0;
    for (int &m : map)
        if (m)
            m = ++marked;
    auto to_new = [&](int id) { return id >= lo && id <= hi ? map[static_cast<size_t>(id - lo)] : 0; };
    // Twice the estimate as room for the splits, but no more than the cap, so that a huge estimate
    // does not ask for a huge store.
    const long long reserve = std::min(2 * estimate, PREP_RESERVE_CAP);
    if (reserve_gco_entries(work, static_cast<int32_t>(1 + marked + reserve)) != 0) {
        progress_error("Error in prepare brep - insufficient memory to perform split\n");
        translator_options.write_status = 1;
        return -1;
    }
    // The slots are made before the copying starts, so no entry is added while the loop below
    // holds a reference into the table.
    for (int i = 0; i < 1 + marked; i++) {
        int id = add_gco_entry(work);
        work->gco_data[id].he_id = 0;
        work->gco_data[id].tg_id = 0;
    }
    for (int old = lo; old <= hi; old++) {
        const int nid = to_new(old);
        if (nid == 0)
            continue;
        gco_data &src = v.entries[old];
        gco_data &dst = work->gco_data[nid];
        const int type = src.header->entity_type;
        void *record = nullptr;
        if (copyable_geometry(type)) {
            const gco_kind_ops *ops = gco_kind(type);
            record = ops != nullptr && ops->copy != nullptr ? ops->copy(&src.entity) : nullptr;
        } else if (type == VERTEX) {
            const vertex *vx = static_cast<const vertex *>(src.entity);
            std::vector<int32_t> list;
            // Edges that belong to no face of this solid have no new id and are dropped from the
            // list.
            for (int i = 0; i < vx->ncurves; i++)
                if (to_new(vx->edgelist[i]) > 0)
                    list.push_back(to_new(vx->edgelist[i]));
            record =
                create_vertex(2300, vx->org, 0, static_cast<int>(list.size()), list.empty() ? nullptr : list.data());
        } else if (type == EDGE) {
            const edge *ed = static_cast<const edge *>(src.entity);
            int32_t fids[2] = {-1, -1}, vids[2] = {to_new(ed->vertid[0]), to_new(ed->vertid[1])};
            const int nface = std::min(2, std::max(0, ed->nface));
            // A face outside this solid has no counterpart in the copy, so that side of the edge
            // is set to -1.
            for (int i = 0; i < nface; i++)
                fids[i] = to_new(ed->faceid[i]) > 0 ? to_new(ed->faceid[i]) : -1;
            record = create_edge(2200, to_new(ed->curvid), nface, fids, vids);
        } else if (type == FACE) {
            face *f = copy_face(reinterpret_cast<face **>(&src.entity));
            if (f != nullptr) {
                f->solid = 0;
                f->surfid = to_new(f->surfid);
                const int n = face_entry_count(f);
                // The sign is taken off for the lookup and put back, so vertex entries stay
                // negative.
                for (int k = 0; k < n; k++)
                    if (f->edgeptr[k] > 0)
                        f->edgeptr[k] = to_new(f->edgeptr[k]);
                    else if (f->edgeptr[k] < 0)
                        f->edgeptr[k] = -to_new(-f->edgeptr[k]);
            }
            record = f;
            if (src.attributes != nullptr)
                dst.attributes = copy_attributes(&src.attributes);
        } else {
            progress_error("Error in prepare brep - unsupported type %d\n", type);
            free_gco_block(work);
            return -1;
        }
        // The original he_id goes along with the new number, and messages about the copy can still
        // name the face by it.
        dst.he_id = src.he_id;
        dst.header = copy_entity_header(&src.header);
        dst.entity = record;
        if (record == nullptr || dst.header == nullptr) {
            progress_error("Error in prepare brep - insufficient memory to perform split\n");
            translator_options.write_status = 1;
            free_gco_block(work);
            return -1;
        }
    }
    const brep *b = static_cast<const brep *>(v.entries[solid_id].entity);
    std::vector<int32_t> fids;
    for (int fid : faces)
        fids.push_back(to_new(fid));
    gco_data &slot = work->gco_data[0];
    slot.he_id = v.entries[solid_id].he_id;
    slot.header = copy_entity_header(&v.entries[solid_id].header);
    // The faces were renumbered in their old order, so the old per-shell counts still divide the
    // list correctly.
    slot.entity = create_bsolid(2400, b->complet, b->nshells, b->nfaces, fids.data());
    if (slot.header == nullptr || slot.entity == nullptr) {
        free_gco_block(work);
        return -1;
    }
    return 0;
}

// Step 4 for one psurface face: split, the new faces given the face's
// attributes and he_id and its surface check points. -1 at once on a
// memory failure (*fatal), else the split's result.
int split_one_face(gco_block *work, int fid, int *changed, prep_face_list *list, int *nnew, bool *fatal)
{
    *fatal = false;
    gco_block temp;
    init_gco_block(&temp, -1);
    // Stays false when surface checking is off or the points' parameters cannot be updated. The
    // split then goes ahead without check points to share out.
    bool have_copy = false;
    if (translator_options.surf_check && update_face_point_uv(work, fid) == 0 &&
        copy_face_surface_for_check(work, fid, &temp, &have_copy) != 0) {
        progress_error("Memory allocation error in surface split process for face %d\n", fid);
        translator_options.write_status = 1;
        *fatal = true;
        free_gco_block(&temp);
        return -1;
    }
    // The split appends its new faces to the list, so this face's pieces are the nnew ids from
    // here on.
    const int start = list->count;
    int rc = split_psurface_face(work, fid, changed, nnew, list);
    if (rc == 0 && *nnew > 0) {
        for (int i = start; i < start + *nnew; i++) {
            gco_data &nf = work->gco_data[list->ids[i]];
            if (work->gco_data[fid].attributes != nullptr && nf.attributes == nullptr)
                nf.attributes = copy_attributes(&work->gco_data[fid].attributes);
            nf.he_id = work->gco_data[fid].he_id;
        }
        if (have_copy) {
            // The original face remains as one of the pieces and comes first: face 7 with new
            // faces 40 and 41 gives 7, 40, 41.
            std::vector<int> all = {fid};
            all.insert(all.end(), list->ids + start, list->ids + start + *nnew);
            apportion_surface_check_data(work->gco_data, all.data(), static_cast<int>(all.size()), &temp, 0);
        }
    }
    free_gco_block(&temp);
    return rc;
}

// Saves, before a face split, every entry the split may change in place:
// the face, its surface, its edges with their curves and vertices and the
// faces on the other side of its edges. 0, or -1 when a copy cannot be made.
int journal_face_split(split_journal *j, gco_block *work, int fid)
{
    SolidView v{work->gco_data, work->num_ents};
    int rc = 0;
    // After the first failed copy the remaining calls do nothing, so rc keeps the failure.
    auto save = [&](int id) {
        if (rc == 0 && journal_split_entry(j, id) != 0)
            rc = -1;
    };
    if (!face_ids(v, fid, save))
        return rc;
    const face *f = static_cast<const face *>(work->gco_data[fid].entity);
    const int n = face_entry_count(f);
    for (int k = 0; k < n && rc == 0; k++) {
        const int e = f->edgeptr[k];
        if (e <= 0 || !prep_live(v, e, EDGE))
            continue;
        const edge *ed = static_cast<const edge *>(work->gco_data[e].entity);
        for (int s = 0; s < std::min(2, ed->nface); s++)
            if (ed->faceid[s] != fid && prep_live(v, ed->faceid[s], FACE))
                save(ed->faceid[s]);
    }
    return rc;
}

// Step 7: edge curves trimmed of short end spans and divided. 0 or -1.
int divide_solid_edges(gco_block *work, int *changed)
{
    const std::vector<int> faces = solid_faces(work->gco_data, 0);
    for (int fid : faces) {
        if (work->gco_data[fid].he_id < 0 || work->gco_data[fid].entity == nullptr)
            continue;
        const face *f = static_cast<const face *>(work->gco_data[fid].entity);
        // A copy of the entry list, because dividing an edge may alter the face's own list while
        // this loop runs.
        std::vector<int> edges(f->edgeptr, f->edgeptr + face_entry_count(f));
        for (int e : edges) {
            if (e <= 0 || e >= work->num_ents || work->gco_data[e].entity == nullptr)
                continue;
            const edge *ed = static_cast<const edge *>(work->gco_data[e].entity);
            const int c = ed->curvid;
            // An edge between two faces is handled from its first face alone, so its curve is not
            // trimmed and divided a second time from the other side.
            if (ed->faceid[0] != fid || c < 0 || c >= work->num_ents || work->gco_data[c].header == nullptr ||
                work->gco_data[c].header->entity_type != PCURVE)
                continue;
            // A failure here is reported and the division still tried; a failed division ends the
            // step and with it the preparation.
            const bool spans_failed =
                trim_short_end_spans(reinterpret_cast<pcurve **>(&work->gco_data[c].entity), 0.0005) != 0;
            if (spans_failed)
                progress_error("Error in curve segment checks\n");
            if (divide_edge_curve(work, e, changed) != 0) {
                progress_error("Error in curve division at multiple knot\n");
                if (work->gco_data[c].entity != nullptr)
                    print_pcurve(static_cast<pcurve *>(work->gco_data[c].entity));
                return -1;
            }
        }
    }
    return 0;
}

// The final conditioning of the psurface faces of a solid.
void condition_psurface_faces(gco_data *entries, int bound, int solid_id)
{
    SolidView v{entries, bound};
    for (int fid : solid_faces(entries, solid_id)) {
        if (!prep_live(v, fid, FACE))
            continue;
        if (prep_type(v, static_cast<face *>(entries[fid].entity)->surfid) != PSURFACE)
            continue;
        if (condition_closed_psurface_face(entries, bound, fid) != 0)
            translator_options.write_status = 1;
    }
}

}  // namespace

int prepare_brep(gco_data *entries, int solid_id, int *new_block, gco_data **new_entries, int *count, int *capacity)
{
    *new_block = 0;
    *new_entries = nullptr;
    const int caller_count = *count;
    // Without a count there is no upper limit yet, and ids are tested by their header and entity
    // alone until the bound is narrowed below.
    SolidView v{entries, caller_count > 0 ? caller_count : INT_MAX};
    const int stype = entries != nullptr ? prep_type(v, solid_id) : -1;
    if ((stype != BREPSOL && stype != OPENSOL) || entries[solid_id].entity == nullptr) {
        progress_error("Error in prepare brep - entry %d is no B-rep solid\n", solid_id);
        return -1;
    }
    long long estimate = 0;
    int lo = 0, hi = -1;
    // Without the caller's count the solid's own highest id bounds it.
    if (caller_count <= 0) {
        int top = solid_id;
        for (int fid : solid_faces(entries, solid_id))
            if (!face_ids(v, fid, [&](int id) { top = std::max(top, id); })) {
                progress_error("Error: brep face (%d) is invalid\n", fid);
                return -1;
            }
        v.bound = top + 1;
    }
    if (survey_solid(v, solid_id, &estimate, &lo, &hi) != 0)
        return -1;
    // No new entities expected, so no copy is made and new_block stays 0. What the survey did to
    // the surfaces in place remains.
    if (estimate == 0 || hi < lo)
        return 0;

    gco_block work;
    init_gco_block(&work, -1);
    if (copy_solid(v, solid_id, lo, hi, estimate, &work) != 0)
        return -1;

    // Step 3: pole splits and face edge data.
    const std::vector<int> faces = solid_faces(work.gco_data, 0);
    SolidView w{work.gco_data, work.num_ents};
    for (int fid : faces) {
        // Splitting at poles can add entries, so the view is renewed before the next face is
        // looked at.
        w = SolidView{work.gco_data, work.num_ents};
        if (may_have_poles(w, static_cast<face *>(work.gco_data[fid].entity)->surfid))
            split_edges_at_surface_poles(&work, fid);
        if (make_face_curvelist(work.gco_data, work.num_ents, fid) != 0)
            make_degenerate_edge_data(work.gco_data, work.num_ents, fid);
    }

    // Step 4: face splits, new faces kept per shell.
    int changed = 0;
    const brep *b = static_cast<const brep *>(work.gco_data[0].entity);
    const int nshells = b->nshells;
    // New faces are gathered by shell because the flat face list needs them beside their own
    // shell's faces, not at the end.
    std::vector<std::vector<int>> shell_new(static_cast<size_t>(nshells));
    prep_face_list list{0, 0, nullptr};
    int k = 0;
    for (int s = 0; s < nshells; s++) {
        const int nf = static_cast<const brep *>(work.gco_data[0].entity)->nfaces[s];
        for (int j = 0; j < nf; j++) {
            const int fid = faces[static_cast<size_t>(k++)];
            const int sid = static_cast<face *>(work.gco_data[fid].entity)->surfid;
            if (sid >= 0 && sid < work.num_ents && work.gco_data[sid].header != nullptr &&
                work.gco_data[sid].header->entity_type == PSURFACE) {
                int nnew = 0;
                bool fatal = false;
                // The list length and the change flag as they were before this face, to return to
                // if its split is refused.
                const int start = list.count, changed_before = changed, he = work.gco_data[fid].he_id;
                // A split refused half-way is undone whole, so that no piece
                // is left outside the solid and the face keeps its surface.
                split_journal j;
                begin_split_journal(&j, &work);
                int rc = -1;
                if (journal_face_split(&j, &work, fid) != 0) {
                    progress_error("Memory allocation error in surface split process for face %d\n", fid);
                    translator_options.write_status = 1;
                    fatal = true;
                } else {
                    rc = split_one_face(&work, fid, &changed, &list, &nnew, &fatal);
                }
                if (fatal) {
                    // Nothing is rolled back here, since the whole copy is freed two lines on.
                    end_split_journal(&j);
                    std::free(list.ids);
                    free_gco_block(&work);
                    *count = caller_count;
                    return -1;
                }
                if (rc != 0) {
                    rollback_split_journal(&j);
                    // Cutting the list back drops pieces listed before the failure, so they join
                    // no shell. A refused split marks the write status but does not end the
                    // preparation; the next face is still tried.
                    list.count = start;
                    changed = changed_before;
                    translator_options.write_status = 1;
                    progress_error("Error in split of brep face %d - the face is kept unsplit\n", he);
                } else {
                    end_split_journal(&j);
                    shell_new[static_cast<size_t>(s)].insert(shell_new[static_cast<size_t>(s)].end(), list.ids + start,
                                                             list.ids + start + nnew);
                }
            } else {
                extend_open_surface_range(work.gco_data, work.num_ents, fid);
            }
        }
    }
    // The ids have been copied into shell_new by now, so the list is no longer needed.
    std::free(list.ids);

    // Step 5: every curve reaches its vertices.
    for (int id = 0; id < work.num_ents; id++)
        if (work.gco_data[id].header != nullptr && work.gco_data[id].header->entity_type == VERTEX)
            extend_edge_curves_to_vertex(work.gco_data, work.num_ents, id);

    // Step 6: the new faces join their shells.
    size_t total = 0;
    for (const auto &sn : shell_new)
        total += sn.size();
    if (total > 0) {
        brep *sb = static_cast<brep *>(work.gco_data[0].entity);
        // The flat list is rebuilt shell by shell, old faces first. Shells of 2 and 1 faces with
        // new face 40 in the first give f0, f1, 40, f2 and counts 3 and 1.
        std::vector<int32_t> fids, nfaces;
        int at = 0;
        for (int s = 0; s < nshells; s++) {
            for (int j = 0; j < sb->nfaces[s]; j++)
                fids.push_back(sb->faceid[at++]);
            fids.insert(fids.end(), shell_new[static_cast<size_t>(s)].begin(), shell_new[static_cast<size_t>(s)].end());
            nfaces.push_back(sb->nfaces[s] + static_cast<int>(shell_new[static_cast<size_t>(s)].size()));
        }
        brep *nb = create_bsolid(2400, sb->complet, nshells, nfaces.data(), fids.data());
        if (nb != nullptr) {
            // The old record is freed only once its replacement exists and its lists have been
            // copied out.
            free_bsolid(&sb);
            work.gco_data[0].entity = nb;
            changed = 1;
        }
    }

    // Step 7: edge curves divided at creases and closure.
    const int before_division = work.num_ents;
    int result = divide_solid_edges(&work, &changed);
    if (result != 0)
        changed = 0;

    // Step 8: the copy handed back, or thrown away.
    if (work.num_ents > before_division)
        changed = 1;
    // An unchanged copy is dropped too, so the caller goes on with its own solid; the final
    // conditioning is then done on that one in place.
    if (changed != 1 || result != 0) {
        // A failed preparation hands nothing back: the caller writes its own solid.
        free_gco_block(&work);
        *count = caller_count;
        condition_psurface_faces(entries, v.bound, solid_id);
        return result;
    }
    condition_psurface_faces(work.gco_data, work.num_ents, 0);
    *new_block = 1;
    *new_entries = work.gco_data;
    *count = work.num_ents;
    *capacity = work.capacity;
    // The work store is not freed on this path: its table now belongs to the caller, who finds the
    // solid in slot 0.
    return 0;
}
