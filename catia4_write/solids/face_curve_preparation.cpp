// The face curve pass for CATIA V4: curve lists, pole splits, degenerate
// sides, surface trimming, rational psurface simplification, analytic
// surfaces to surfaces of revolution, closed-face splits.
#include "catia4_write/solids/face_curve_preparation.h"
#include "catia4_write/solids/edge_preparation.h"
#include "catia4_write/solids/face_definition_prep.h"
#include "catia4_write/solids/fine_solid_refusal.h"
#include "catia4_write/solids/surface_to_psurface.h"
#include "brep/check/degenerate_sides.h"
#include "brep/check/double_edges.h"
#include "brep/check/face_curvelist_tol.h"
#include "brep/check/face_period_alignment.h"
#include "brep/check/pole_splits.h"
#include "brep/facets/surface_ranges.h"
#include "brep/prep/closed_face_conditioning.h"
#include "brep/check/surface_simplification.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_conversions.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_trims.h"
#include "parasolid/read/ps_read_validation.h"
#include "parasolid/read/ps_surface_readers.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct curve_pass {
    gco_block *store;
    int *errors;
    double c;  // point tolerance
    bool rebuild_all;
    std::unordered_map<int, std::vector<int>> faces_on_surface;
};

gco_data *ents(curve_pass &s)
{
    return s.store->gco_data;
}

face *live_face(gco_data *entries, int count, int id)
{
    if (id < 0 || id >= count)
        return nullptr;
    gco_data &e = entries[id];
    if (e.he_id < 0 || !e.header || e.header->entity_type != FACE || !e.entity)
        return nullptr;
    return static_cast<face *>(e.entity);
}

face *live_face(curve_pass &s, int id)
{
    return live_face(ents(s), s.store->num_ents, id);
}

int surface_type(gco_data *entries, int id)
{
    if (id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

int entry_total(const face *f)
{
    int total = 0;
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges[d] > 0 ? f->nedges[d] : 0;
    return total;
}

void erase_face(curve_pass &s, int id, const char *message)
{
    progress_error(message, id);
    ents(s)[id].he_id = -1;
    (*s.errors)++;
}

bool is_solid_type(const gco_data &e)
{
    return e.he_id >= 0 && e.header && e.entity &&
           (e.header->entity_type == BREPSOL || e.header->entity_type == OPENSOL);
}

// A face whose preparation failed: erased and counted, named by its gco
// id and its source id, so that it costs that face alone.
void leave_face_out(curve_pass &s, int id, const char *why)
{
    progress_error("Error - face %d (%s %d) %s - the face is left out\n", id, source_id_label, ents(s)[id].he_id, why);
    ents(s)[id].he_id = -1;
    (*s.errors)++;
}

bool rebuild_curves(curve_pass &s, int face_id)
{
    return make_face_curvelist_tol(ents(s), s.store->num_ents, face_id, 0.1 * s.c, 1) == 0;
}

// Step 2.1: edges split at the poles of spheres and of surfaces of
// revolution about conics; short psurface ranges rescaled and knot gaps
// looked for. False when the face was left out.
bool handle_poles(curve_pass &s, int face_id, int surf)
{
    const int type = surface_type(ents(s), surf);
    if (type == SPHERE || (type == SREVOLUTION && static_cast<const srevolution *>(ents(s)[surf].entity)->generator &&
                           static_cast<const srevolution *>(ents(s)[surf].entity)->generator->type == 2)) {
        if (split_edges_at_surface_poles(s.store, face_id) == 0)
            return true;
        leave_face_out(s, face_id, "cannot have its edges split at the surface poles");
        return false;
    }
    if (type != PSURFACE)
        return true;
    if (rescale_short_psurface_params(ents(s), s.store->num_ents, face_id, surf) != 0) {
        leave_face_out(s, face_id, "cannot have its short surface parameters rescaled");
        return false;
    }
    if (reduce_psurface_multiple_knots(static_cast<psurface *>(ents(s)[surf].entity), s.c) != 0) {
        leave_face_out(s, face_id, "lies on a surface with a gap at a multiple knot");
        return false;
    }
    return true;
}

// Step 2.2: a rational curve or one of degree above 8 cannot stay.
bool has_unusable_curve(gco_data *entries, const face *f)
{
    if (surface_type(entries, f->surfid) == PLANE || !f->edgecurve)
        return false;
    const int n = entry_total(f);
    for (int k = 0; k < n; k++) {
        const pcurve *pc = f->edgecurve[k];
        if (pc && (pc->rational == 1 || pc->degree > 8))
            return true;
    }
    return false;
}

// Step 2.3: the curve list made complete. False when the face was erased.
bool complete_curve_list(curve_pass &s, int face_id, bool marked)
{
    face *f = live_face(s, face_id);
    const int n = entry_total(f);
    bool missing = false;
    for (int k = 0; k < n; k++) {
        if (marked && f->edgecurve[k])
            free_pcurve(&f->edgecurve[k]);
        missing = missing || !f->edgecurve[k];
    }
    if (missing && !rebuild_curves(s, face_id)) {
        erase_face(s, face_id, "Error - face %d is not fully defined\n");
        return false;
    }
    return true;
}

bool curves_complete(const face *f)
{
    const int n = entry_total(f);
    for (int k = 0; k < n; k++)
        if (!f->edgecurve[k])
            return false;
    return true;
}

// Every other live face on the surface gets its curve list again after
// the surface's parameters changed; false when one cannot (then the caller
// puts the surface back and rebuilds again).
bool rebuild_faces_on(curve_pass &s, int surf)
{
    for (int id : s.faces_on_surface[surf])
        if (live_face(s, id) && !rebuild_curves(s, id))
            return false;
    return true;
}

// Step 2.9: a rational psurface that is a surface of revolution within tol
// replaced by the surface of revolution's psurface. Its faces' curve lists
// are rebuilt on the new parameters (every face on it, so that no face
// keeps curves of the old one).
void simplify_rational_surface(curve_pass &s, int surf, double tol)
{
    psurface *S = static_cast<psurface *>(ents(s)[surf].entity);
    srevolution *R = nullptr;
    if (simplify_psurface(S, &R, tol) != 0 || !R)
        return;
    const translator_option_state &o = translator_options;
    psurface *P = nullptr;
    if (!o.surfopt ||
        convert_srevolution_to_psurface(R, o.surfopt_tol > 0 ? o.surfopt_tol : 0.001 / o.units_factor, &P) != 0) {
        if (P)
            free_psurface(&P);
        srevolution_to_psurface_catia(R, &P);
    }
    free_srevolution(&R);
    if (!P)
        return;
    // A failed rebuild marks its face; the marks are taken back when the
    // surface goes back.
    std::vector<std::pair<int, int>> he_ids;
    for (int id : s.faces_on_surface[surf])
        he_ids.emplace_back(id, ents(s)[id].he_id);
    ents(s)[surf].entity = P;
    if (rebuild_faces_on(s, surf)) {
        free_psurface(&S);
        return;
    }
    ents(s)[surf].entity = S;
    free_psurface(&P);
    for (const auto &h : he_ids) {
        ents(s)[h.first].he_id = h.second;
        if (live_face(s, h.first) && !rebuild_curves(s, h.first)) {
            ents(s)[h.first].he_id = h.second;
            erase_face(s, h.first, "Error - face %d is not fully defined\n");
        }
    }
}

// Steps 2.9 to 2.11 for a face on a psurface.
void prepare_psurface(curve_pass &s, int face_id, int surf, bool shared)
{
    const translator_option_state &o = translator_options;
    psurface *S = static_cast<psurface *>(ents(s)[surf].entity);
    if (S->rational == 1) {
        double tol = 0.001 * s.c;
        if (o.surfopt && o.surfopt_tol > 100 * tol)
            tol = 0.01 * o.surfopt_tol;
        simplify_rational_surface(s, surf, tol);
        if (!live_face(s, face_id))
            return;
        if (surface_type(ents(s), surf) == PSURFACE && static_cast<psurface *>(ents(s)[surf].entity) == S &&
            o.catia_fillet && !shared &&
            refit_fillet_face_surface(ents(s), s.store->num_ents, face_id, o.catia_fillet_tol) == 1)
            progress_write_ents("Face %d surface id %d identified as fillet surface and modified\n", face_id, surf);
    }
    if (surface_type(ents(s), surf) == PSURFACE &&
        split_low_weight_patches(reinterpret_cast<psurface **>(&ents(s)[surf].entity)) != 0)
        progress_error("Error in rational surface split processing on face %s%d\n", source_id_label,
                       ents(s)[face_id].he_id);
}

// Step 2 for one face. A face that cannot be prepared is left out and
// counted; the other faces and elements go on.
void prepare_face(curve_pass &s, int face_id)
{
    const int surf = live_face(s, face_id)->surfid;
    if (!handle_poles(s, face_id, surf))
        return;
    face *f = live_face(s, face_id);
    if (!f)
        return;
    if (f->ndom >= 1 && entry_total(f) >= 1) {
        if (!complete_curve_list(s, face_id, s.rebuild_all || has_unusable_curve(ents(s), f)))
            return;
        f = live_face(s, face_id);
        if (curves_complete(f))
            align_face_curvelist_periods(f, ents(s));
    }
    if (!live_face(s, face_id))
        return;
    extend_open_surface_range(ents(s), s.store->num_ents, face_id);
    if (!live_face(s, face_id))
        return;
    if (fix_face_degenerate_sides(ents(s), s.store->num_ents, face_id, s.c) != 0) {
        leave_face_out(s, face_id, "cannot have the gaps along its collapsed sides filled");
        return;
    }
    const bool shared = s.faces_on_surface[surf].size() > 1;
    if (!shared && translator_options.trim_face_surfs_catia && trim_surface_to_face_box_default(ents(s), face_id) != 0)
        progress_error("Error in trimming surface for face extents on face %s%d\n", source_id_label,
                       ents(s)[face_id].he_id);
    if (surface_type(ents(s), surf) == PSURFACE)
        prepare_psurface(s, face_id, surf, shared);
}

// An erased face taken out of the face lists of its edges.
void unlink_erased_face(curve_pass &s, int fid)
{
    const int n = s.store->num_ents;
    if (fid < 0 || fid >= n || ents(s)[fid].he_id != -1 || !ents(s)[fid].header ||
        ents(s)[fid].header->entity_type != FACE || !ents(s)[fid].entity)
        return;
    const face *f = static_cast<const face *>(ents(s)[fid].entity);
    const int total = entry_total(f);
    for (int k = 0; k < total; k++) {
        const int e = f->edgeptr[k];
        if (e <= 0 || e >= n || !ents(s)[e].header || ents(s)[e].header->entity_type != EDGE || !ents(s)[e].entity)
            continue;
        edge *ed = static_cast<edge *>(ents(s)[e].entity);
        int m = 0;
        for (int i = 0; i < std::min(2, std::max(0, ed->nface)); i++)
            if (ed->faceid[i] != fid)
                ed->faceid[m++] = ed->faceid[i];
        for (int i = m; i < 2; i++)
            ed->faceid[i] = -1;
        ed->nface = m;
    }
}

// The faces erased so far taken out of their solids. A B-rep solid that
// lost a face no longer closes: it goes on as an open solid of the faces
// it kept, with a counted warning; one left without faces is erased.
void drop_erased_faces(curve_pass &s)
{
    for (int id = 0; id < s.store->num_ents; id++) {
        gco_data &e = ents(s)[id];
        if (!is_solid_type(e))
            continue;
        brep *b = static_cast<brep *>(e.entity);
        std::vector<int32_t> kept, counts;
        int k = 0, lost = 0;
        for (int sh = 0; sh < b->nshells; sh++) {
            int n = 0;
            for (int j = 0; j < b->nfaces[sh]; j++, k++) {
                const int fid = b->faceid[k];
                if (fid >= 0 && fid < s.store->num_ents && ents(s)[fid].he_id == -1 && ents(s)[fid].header &&
                    ents(s)[fid].header->entity_type == FACE)
                    lost++;
                else
                    kept.push_back(fid), n++;
            }
            if (n > 0)
                counts.push_back(n);
        }
        if (lost == 0)
            continue;
        for (int j = 0; j < k; j++)
            unlink_erased_face(s, b->faceid[j]);
        if (kept.empty()) {
            progress_error("Error - solid %d (%s %d) has no face left - the solid is left out\n", id, source_id_label,
                           e.he_id);
            e.he_id = -1;
            (*s.errors)++;
            continue;
        }
        brep *fresh = create_bsolid(2400, b->complet, static_cast<int>(counts.size()), counts.data(), kept.data());
        if (!fresh) {
            progress_error("Error - solid %d (%s %d) cannot be rebuilt without its lost faces\n", id, source_id_label,
                           e.he_id);
            e.he_id = -1;
            (*s.errors)++;
            continue;
        }
        free_bsolid(&b);
        e.entity = fresh;
        if (e.header->entity_type == BREPSOL) {
            e.header->entity_type = OPENSOL;
            progress_warning("Warning - solid %d (%s %d) lost %d face(s) and is written as its %d other faces\n", id,
                             source_id_label, e.he_id, lost, static_cast<int>(kept.size()));
            (*s.errors)++;
        }
    }
}

// The live faces a solid lists, with their source ids.
std::vector<std::pair<int, int>> solid_live_faces(curve_pass &s, int solid_id)
{
    const brep *b = static_cast<const brep *>(ents(s)[solid_id].entity);
    std::vector<std::pair<int, int>> out;
    int total = 0;
    for (int sh = 0; sh < b->nshells; sh++)
        total += std::max(0, b->nfaces[sh]);
    for (int k = 0; k < total; k++)
        if (live_face(s, b->faceid[k]))
            out.emplace_back(b->faceid[k], ents(s)[b->faceid[k]].he_id);
    return out;
}

// Step 4: the faces of solids marked as written with them, the solids'
// closed faces split and checked. A face the split erased is named and
// counted and leaves its solid afterwards (drop_erased_faces); a failure
// that erased none of the solid's faces loses the solid.
void validate_solids(curve_pass &s)
{
    const translator_option_state &o = translator_options;
    for (int id = 0; id < s.store->num_ents; id++) {
        if (!is_solid_type(ents(s)[id]))
            continue;
        if (o.entity_mask[11] == 1) {
            const brep *b = static_cast<const brep *>(ents(s)[id].entity);
            int total = 0;
            for (int sh = 0; sh < b->nshells; sh++)
                total += b->nfaces[sh];
            for (int k = 0; k < total; k++) {
                const int fid = b->faceid[k];
                if (fid >= 0 && fid < s.store->num_ents && ents(s)[fid].header)
                    ents(s)[fid].header->usage = 'g';
            }
        }
        const std::vector<std::pair<int, int>> before = solid_live_faces(s, id);
        if (catia_closed_face_split(s.store, id, 0, o.draw_lines) == 0)
            continue;
        int lost = 0;
        if (is_solid_type(ents(s)[id])) {
            const brep *b = static_cast<const brep *>(ents(s)[id].entity);
            int total = 0;
            for (int sh = 0; sh < b->nshells; sh++)
                total += std::max(0, b->nfaces[sh]);
            const std::vector<int32_t> listed(b->faceid, b->faceid + total);
            for (const auto &f : before) {
                const gco_data &e = ents(s)[f.first];
                if (e.he_id != -1 || !e.header || e.header->entity_type != FACE ||
                    std::find(listed.begin(), listed.end(), f.first) == listed.end())
                    continue;
                progress_error("Error - face %d (%s %d) cannot be split along its seam - the face is left out\n",
                               f.first, source_id_label, f.second);
                (*s.errors)++;
                lost++;
            }
        }
        if (lost == 0) {
            progress_error("Error - solid %d is not acceptably defined\n", id);
            ents(s)[id].he_id = -1;
            (*s.errors)++;
        }
    }
}

}  // namespace

int (*catia_closed_face_split)(gco_block *, int, int, int) = validate_closed_surface_split;

int fix_face_degenerate_sides(gco_data *entries, int count, int face_id, double tol)
{
    face *f = live_face(entries, count, face_id);
    if (!f || surface_type(entries, f->surfid) < 0)
        return 0;
    int ucode = 0, vcode = 0, uclosed = 0, vclosed = 0;
    double box[4] = {0, 0, 1, 1}, cbox[4];
    check_gco_surface_degenerate_tol(entries, f->surfid, tol, &ucode, &vcode, box);
    if (ucode == 0 && vcode == 0)
        return 0;
    if (check_gco_surface_closed(entries, f->surfid, &uclosed, &vclosed, cbox) != 0)
        return 0;
    int filled = 0;
    if (ucode != 0)
        return fill_degenerate_u_side_gaps(f, box, ucode, vclosed, &filled);
    return fill_degenerate_v_side_gaps(f, box, vcode, uclosed, &filled);
}

int prep_face_curves_catia(gco_block *store, int *errors)
{
    curve_pass s{store, errors, 1e-7 * catia_prep_model_dim, getenv("KOV_MAKE_FACE_CURVELIST") != nullptr, {}};
    refuse_fine_solids_catia(store, s.c, errors);
    std::vector<int> faces;
    for (int id = 0; id < store->num_ents; id++)
        if (face *f = live_face(s, id)) {
            faces.push_back(id);
            s.faces_on_surface[f->surfid].push_back(id);
        }
    for (int id : faces)
        if (live_face(s, id))
            prepare_face(s, id);
    for (int id = 0; id < store->num_ents; id++) {
        if (!live_face(s, id))
            continue;
        ents(s)[id].header->usage = 'n';
        if (convert_face_analytic_to_srev(ents(s), store->num_ents, id) != 0) {
            ents(s)[id].he_id = -1;
            (*errors)++;
        }
    }
    drop_erased_faces(s);
    validate_solids(s);
    drop_erased_faces(s);
    for (int id = 0; id < store->num_ents; id++)
        if (live_face(s, id) && split_single_edge_faces(store, id) != 0)
            erase_face(s, id, "Error - face %d is not acceptably defined\n");
    drop_erased_faces(s);
    return 0;
}
