// Sweeps along guides, pipes, offsets and pyramids of a CSG solid: a
// profile swept along its guides (a free-form sweep, else a sweep along a
// guide), a tube along the pipe's centre curves, a thickened sheet of the
// offset's base, and the pyramid as a B-rep through the converter.
#include "nx_write/features/swept_features.h"

#include "brep/check/primitive_contours.h"
#include "brep/primitives/block_primitives.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/transform_entity.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "geometry/entity_ops/curve_eval.h"
#include "nx_write/core/csys_writers.h"
#include "nx_write/core/curve_writers.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/core/open_solid_writer.h"
#include "nx_write/core/solid_converter.h"
#include "nx_write/core/surface_writers.h"
#include "nx_write/features/feature_vectors.h"
#include "parasolid/sweeps/ps_sweep_services.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const void *record_of(gco_data *entries, int num_ents, int id, int kind)
{
    if (id < 0 || id >= num_ents || !entries[id].header || entries[id].header->entity_type != PRIMSOL)
        return nullptr;
    const psol *p = static_cast<const psol *>(entries[id].entity);
    return p && p->psol_type == kind ? p->prim : nullptr;
}

bool is_type(gco_data *entries, int num_ents, int id, int type)
{
    return id >= 0 && id < num_ents && entries[id].header && entries[id].entity &&
           entries[id].header->entity_type == type;
}

gco_block view_of(gco_data *entries, int num_ents)
{
    gco_block view{};
    view.gco_data = entries;
    view.num_ents = num_ents;
    view.capacity = num_ents;
    return view;
}

// A written guide or centre curve named by its TAG attribute, else ENT<tag>.
void name_curve(gco_data *entries, int id, tag_t tag)
{
    char *text = get_tag_attribute(entries, id);
    bool named = false;
    if (text && text[0]) {
        char name[UF_OBJ_NAME_BUFSIZE];
        std::strncpy(name, text, sizeof name - 1);
        name[sizeof name - 1] = '\0';
        clean_ug_obj_name(name);
        named = name[0] && UF_OBJ_set_name(tag, name) == 0;
    }
    std::free(text);
    if (!named)
        set_ent_name_ug(tag);
}

bool solid_body(tag_t body)
{
    int type = 0;
    if (check_uf_status("Failure to ask feature body type", UF_MODL_ask_body_type(body, &type)) != 0) {
        set_write_error_indicator();
        return false;
    }
    return type == UF_MODL_SOLID_BODY;
}

// What the steps of wr_guided_sweep_ug share: the record and the model,
// the profile's curves by contour, the guides and the reference
// direction, the offsets and what the passes made.
struct guided_sweep_work {
    gco_data *entries = nullptr;
    int *num_ents = nullptr;
    int id = 0;
    bool diags = false;
    double uf = 1.0;
    const pswgd *g = nullptr;
    std::vector<tag_t> bodies;
    // The profile's curve ids, contour by contour: first index, count and
    // domains of each.
    std::vector<int> ids, first, count, domains;
    const cont_def *c = nullptr;
    double A[3] = {0, 0, 0};
    int axis_id = 0, ref_id = 0;
    std::vector<tag_t> guides;
    int status = 0;
    UF_STRING_t guide_string;
    double r[3] = {0, 0, 1};
    char *off0[2] = {nullptr, nullptr}, *off1[2] = {nullptr, nullptr};
    // The passes: the profile curves in NX, contour by contour.
    std::vector<tag_t> curves;
    std::vector<int> cfirst, ccount;
    std::vector<tag_t> results, written, solids;
    tag_t sketch = NULL_TAG;
    bool sketch_removed = false, rebuild = true;
};

}  // namespace

// 1. The other operand's bodies, for the sketches.
static void guided_sweep_other_bodies(guided_sweep_work *w, csg_op_state *op, int position)
{
    if (op && position >= 0 && position <= 1 && op->operand_bodies[1 - position]) {
        int n = 0;
        if (check_uf_status("Failure to ask body count for trim sweep",
                            UF_MODL_ask_list_count(op->operand_bodies[1 - position], &n)) != 0)
            n = 0;
        for (int k = 0; k < n; ++k) {
            tag_t t = NULL_TAG;
            if (check_uf_status("Failure to ask sweep body list item",
                                UF_MODL_ask_list_item(op->operand_bodies[1 - position], k, &t)) == 0)
                w->bodies.push_back(t);
        }
    }
}

// 2. Profile and guides cleaned: 0, or -1 when the profile has no curves
// or its pcurves cannot be kept apart.
static int guided_sweep_clean_profile(guided_sweep_work *w)
{
    gco_data *entries = w->entries;
    gco_block view = view_of(entries, *w->num_ents);
    int next_free = -1;
    fix_primitive_contour(&view, &next_free, w->id, w->diags);
    std::vector<int> &ids = w->ids;
    const cont_def *c = w->c = w->g->contour;
    for (int s = 0; s < c->num_sols; ++s) {
        const cont_sol *sol = c->sols ? c->sols[s] : nullptr;
        w->first.push_back(static_cast<int>(ids.size()));
        w->domains.push_back(sol ? sol->num_doms : 0);
        for (int d = 0; sol && d < sol->num_doms; ++d)
            for (int k = 0; sol->doms[d] && k < sol->doms[d]->num_curves; ++k)
                ids.push_back(sol->doms[d]->curve_ids[k]);
        w->count.push_back(static_cast<int>(ids.size()) - w->first.back());
    }
    if (ids.empty() || separate_coincident_pcurve_end_poles(static_cast<int>(ids.size()), ids.data(), entries) != 0) {
        progress_error("ERROR : in contour curves for sweep primitive\n");
        return -1;
    }
    fix_primitive_guide(&view, &next_free, w->id, w->diags);
    double ends[6] = {0, 0, 0, 0, 0, 0};
    get_curve_end_points(entries, ids[0], ends);
    w->A[0] = ends[0], w->A[1] = ends[1], w->A[2] = ends[2];
    return 0;
}

// 3. The profile placed on the guide's end nearest to the axis origin.
static void guided_sweep_place_profile(guided_sweep_work *w)
{
    gco_data *entries = w->entries;
    const pswgd *g = w->g;
    const bool diags = w->diags;
    const int axis_id = w->axis_id = g->guide_ref2;
    if (axis_id > 0 && is_type(entries, *w->num_ents, axis_id, ESPACE)) {
        const espace *ax = static_cast<const espace *>(entries[axis_id].entity);
        if (diags) {
            double mt[9];
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k)
                    mt[3 * r + k] = ax->mapping[k][r];
            tag_t csys = NULL_TAG;
            create_csys_ug(ax->offset, mt, &csys);
        }
        double best = -1.0, point[3] = {0, 0, 0}, grad[3] = {0, 0, 1};
        for (int q = 0; q < g->num_guides; ++q) {
            const double params[2] = {0.0, 1.0};
            double out[12];
            if (eval_gco_curve_deriv(entries, g->guide_ids[q], 2, params, 1, out) != 0)
                continue;
            for (int e = 0; e < 2; ++e) {
                double v[3];
                fv_sub(out + 6 * e, ax->offset, v);
                const double dd = fv_len(v);
                if (best < 0 || dd < best) {
                    best = dd;
                    for (int k = 0; k < 3; ++k) {
                        point[k] = out[6 * e + k];
                        grad[k] = out[6 * e + 3 + k];
                    }
                }
            }
        }
        fv_unit(grad);
        double T[3];
        fv_sub(point, ax->offset, T);
        if (diags) {
            progress_debug("<FEAT> : Guide Curve[0] Point : %f : %f : %f\n", point[0], point[1], point[2]);
            progress_debug("<FEAT> : Guide Curve[0] Grad. : %f : %f : %f\n", grad[0], grad[1], grad[2]);
            progress_debug("<FEAT> : Reference Axis Point : %f : %f : %f\n", ax->offset[0], ax->offset[1],
                           ax->offset[2]);
            progress_debug("<FEAT> : Reference Axis Z-vec : %f : %f : %f\n", ax->mapping[2][0], ax->mapping[2][1],
                           ax->mapping[2][2]);
            progress_debug("<FEAT> : Translation vector   : %f : %f : %f\n", T[0], T[1], T[2]);
            progress_debug("<FEAT> : Dot Product          : %f \n", fv_dot(grad, ax->mapping[2]));
        }
        if (best >= 0 && fv_len(T) > 0.001 / w->uf) {
            const double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, T[0], T[1], T[2]};
            for (int cid : w->ids) {
                const int r = transform_entity(&entries[cid], m);
                if (r != 0)
                    progress_error("ERROR : applying transform to contour curves %d\n", r);
            }
        }
    }
}

// 5. The guides, written where they have no tag yet, in one string list:
// 0, or the failure of a guide that could not be written.
static int guided_sweep_guides(guided_sweep_work *w)
{
    gco_data *entries = w->entries;
    const pswgd *g = w->g;
    std::vector<tag_t> &guides = w->guides;
    for (int q = 0; q < g->num_guides; ++q) {
        const int gid = g->guide_ids[q];
        tag_t t = entries[gid].tg_id >= 1 ? static_cast<tag_t>(entries[gid].tg_id) : NULL_TAG;
        if (t == NULL_TAG) {
            gco_data copy = entries[gid];
            w->status = wr_curve_ug(&copy, &t);
            if (w->status != 0 || t == NULL_TAG) {
                progress_error("ERROR : creating guide curve %d for Sweep Solid\n", gid);
                set_write_error_indicator();
                return w->status != 0 ? w->status : -1;
            }
            name_curve(entries, gid, t);
            // A guide written for the sweep alone is no curve of the model:
            // blanked with the profile's curves once the sweep is made.
            w->written.push_back(t);
        }
        if (w->diags)
            progress_debug("<FEAT> : Guide curve %d - tag id %d\n", gid, static_cast<int>(t));
        guides.push_back(t);
    }
    UF_STRING_t &guide_string = w->guide_string;
    UF_MODL_init_string_list(&guide_string);
    UF_MODL_create_string_list(1, static_cast<int>(guides.size()), &guide_string);
    guide_string.string[0] = static_cast<int>(guides.size());
    guide_string.dir[0] = 1;
    for (size_t k = 0; k < guides.size(); ++k)
        guide_string.id[k] = guides[k];
    return 0;
}

// 6. The reference direction and its datum axis.
static void guided_sweep_reference_direction(guided_sweep_work *w)
{
    gco_data *entries = w->entries;
    double *r = w->r;
    const double *A = w->A;
    const int ref_id = w->ref_id = w->g->guide_ref1;
    if (ref_id >= 0) {
        if (is_type(entries, *w->num_ents, ref_id, PLANE)) {
            const plane *pl = static_cast<const plane *>(entries[ref_id].entity);
            fv_cross(pl->uvec, pl->vvec, r);
            fv_unit(r);
        } else {
            progress_error("ERROR : Unrecognised reference type for Sweep Feature\n");
        }
    }
    {
        const double P2[3] = {A[0] + r[0], A[1] + r[1], A[2] + r[2]};
        tag_t daxis = NULL_TAG;
        if (check_uf_status("Failure creating Datum axis for Free Form Swept feature",
                            UF_MODL_create_fixed_daxis(A, P2, &daxis)) != 0)
            set_write_error_indicator();
    }
}

// 8. The profile: the curves' tags where they have them, else the
// contours written (and their sketch made, unless it was removed).
static void guided_sweep_profile(guided_sweep_work *w, int pass)
{
    gco_data *entries = w->entries;
    const std::vector<int> &ids = w->ids, &first = w->first, &count = w->count;
    std::vector<tag_t> &curves = w->curves;
    bool tagged = true;
    for (size_t k = 0; k < ids.size() && (pass == 0 || w->rebuild); ++k) {
        if (entries[ids[k]].tg_id < 1)
            tagged = false;
        else
            curves[k] = static_cast<tag_t>(entries[ids[k]].tg_id);
    }
    if (pass > 0 && w->rebuild) {
        curves.assign(ids.size(), NULL_TAG);
        tagged = false;
    }
    if (!tagged) {
        int at = 0;
        for (size_t s = 0; s < first.size(); ++s) {
            int made = 0;
            if (create_contour_curves_ug(count[s], ids.data() + first[s], entries, w->c->plane, &made,
                                         curves.data() + at) != 0) {
                progress_error("ERROR : creating contour for Sweep Solid\n");
                set_write_error_indicator();
                w->status = -1;
                break;
            }
            w->cfirst[s] = at;
            w->ccount[s] = made;
            at += made;
        }
        if (w->status == 0) {
            curves.resize(at);
            w->written.insert(w->written.end(), curves.begin(), curves.end());
            if (!w->sketch_removed && create_sketch_from_curves_ug(curves.data(), at, w->c->plane, &w->sketch) != 0)
                progress_error("Error creating sketch from curves - using curves\n");
        }
    }
}

// 9, the free-form sweep of contour s: whether it made a solid.
static bool guided_sweep_free_form(guided_sweep_work *w, size_t s)
{
    const bool diags = w->diags;
    const std::vector<int> &cfirst = w->cfirst, &ccount = w->ccount;
    bool done = false;
    if ((w->axis_id > 0 || w->ref_id > 0) && w->domains[s] == 1) {
        if (diags)
            progress_debug("<FEAT> : Creating Sweep as Swept Free-Form Feature\n");
        UF_STRING_t section, spine;
        UF_MODL_init_string_list(&section);
        UF_MODL_init_string_list(&spine);
        UF_MODL_create_string_list(1, ccount[s], &section);
        section.string[0] = ccount[s];
        section.dir[0] = 1;
        for (int k = 0; k < ccount[s]; ++k)
            section.id[k] = w->curves[cfirst[s] + k];
        UF_METHOD_t orientation{}, scaling{};
        orientation.method = 2;
        for (int k = 0; k < 3; ++k)
            orientation.value[k] = w->r[k];
        scaling.method = UF_SWEEP_SCALE_CONSTANT;
        scaling.value[0] = 1.0;
        int alignment = 1, inter = 2, body_type = 1;
        double tol[3] = {0.01, 0.01, 0.01};
        tag_t feature = NULL_TAG;
        const int made = UF_MODL_create_sweep(&w->guide_string, &section, &spine, &orientation, &scaling, &alignment,
                                              &inter, &body_type, UF_NULLSIGN, tol, &feature);
        if (made != 0) {
            // The sweep along the guides follows: only its failure fails
            // the run, so this one is a warning that says what comes next.
            char message[UF_UI_MAX_STRING_BUFSIZE] = "";
            UF_get_fail_message(made, message);
            progress_warning("WARNING : Failure creating Free Form Swept feature - %s - retrying along the guide\n",
                             message);
        } else {
            tag_t body = NULL_TAG;
            UF_MODL_ask_feat_body(feature, &body);
            if (solid_body(body)) {
                if (w->results.size() >= cfirst.size())
                    progress_warning("WARNING : more solids than expected from sweep feature\n");
                w->results.push_back(feature);
                done = true;
            } else {
                progress_error("ERROR : Sheet body created as Swept Feature\n");
            }
        }
        UF_MODL_free_string_list(&section);
    } else if (w->domains[s] > 1) {
        progress_warning("WARNING : Multiple Domains are not allowed in Free-Form Swept Feature\n");
    } else if (diags) {
        progress_debug("<FEAT> : NOT Creating Sweep as Swept Free-Form Feature\n");
        progress_debug("<FEAT> : no reference or axis information available\n");
    }
    return done;
}

// 9, the sweep of contour s along the guides; a failure counted in *failed.
static void guided_sweep_along_guides(guided_sweep_work *w, size_t s, int *failed)
{
    const pswgd *g = w->g;
    char **off = w->off0;
    if (s >= 1) {
        if (!w->off1[0])
            for (int k = 0; k < 2; ++k)
                w->off1[k] = feature_exp_string_ug(w->off0[k], k == 0 ? g->offset1 : g->offset2);
        off = w->off1;
    }
    if (w->diags)
        progress_debug("<FEAT> : Retry as Sweep Along Guide Feature\n");
    double region[3] = {0, 0, 0};
    tag_t *out = nullptr;
    int n_out = 0;
    int st = check_uf_status("Creating Sweep along a Guide Solid",
                             UF_MODL_create_extrusion_path1(w->curves.data() + w->cfirst[s], w->ccount[s],
                                                            w->guides.data(), static_cast<int>(w->guides.size()),
                                                            nullptr, off, region, false, true, 0, 0, &out, &n_out));
    if (st != 0) {
        w->status = st;
        ++*failed;
        return;
    }
    for (int k = 0; k < n_out; ++k)
        w->results.push_back(out[k]);
    UF_free(out);
}

// 9. Per contour: a free-form sweep, else a sweep along the guides. How
// many sweeps along the guides failed.
static int guided_sweep_contours(guided_sweep_work *w)
{
    int failed = 0;
    for (size_t s = 0; s < w->cfirst.size() && w->status == 0; ++s) {
        if (guided_sweep_free_form(w, s))
            continue;
        guided_sweep_along_guides(w, s, &failed);
    }
    return failed;
}

// 10, 11. Solids only.
static void guided_sweep_solids_only(guided_sweep_work *w, int failed)
{
    if (failed > 0) {
        set_write_error_indicator();
    } else if (w->status == 0) {
        const std::vector<tag_t> &results = w->results;
        if (results.size() > 1)
            progress_info("INFO : more than 1 Sweep along a Guide solid created\n");
        for (tag_t f : results) {
            tag_t body = f;
            if (UF_MODL_ask_feat_body(f, &body) != 0)
                body = f;
            if (solid_body(body))
                w->solids.push_back(f);
        }
        if (!results.empty() && w->solids.empty()) {
            progress_error("ERROR : Sheet body created as Sweep Feature\n");
            delete_features(results, "Failure to delete sheet body sweep feature");
            set_write_error_indicator();
            w->status = -1;
        }
    }
}

// 11. Sheets only: undone, then once more without the sketch. Whether to
// run the pass again.
static bool guided_sweep_retry_without_sketch(guided_sweep_work *w)
{
    if (w->status != -1 || w->results.empty() || !w->solids.empty())
        return false;
    if (w->sketch_removed) {
        progress_error("ERROR : Failed to create Sweep Feature\n");
        return false;
    }
    progress_info("INFO : Removing sketch and retrying\n");
    w->rebuild = check_uf_status("Failure to delete sketch for sweep feature", UF_OBJ_delete_object(w->sketch)) != 0;
    w->sketch = NULL_TAG;
    w->sketch_removed = true;
    w->status = 0;
    return true;
}

// 12. The written curves blanked, the offsets and guides released, and the
// solids' features handed over: the status.
static int guided_sweep_hand_over(guided_sweep_work *w, int *n_features, tag_t **features)
{
    for (tag_t t : w->written)
        UF_OBJ_set_blank_status(t, UF_OBJ_BLANKED);
    for (int k = 0; k < 2; ++k) {
        std::free(w->off0[k]);
        std::free(w->off1[k]);
    }
    UF_MODL_free_string_list(&w->guide_string);
    const std::vector<tag_t> &solids = w->solids;
    if (w->status == 0 && !solids.empty()) {
        *features = static_cast<tag_t *>(std::malloc(sizeof(tag_t) * solids.size()));
        if (!*features)
            return -1;
        std::memcpy(*features, solids.data(), sizeof(tag_t) * solids.size());
        *n_features = static_cast<int>(solids.size());
    } else if (w->status == 0) {
        progress_error("ERROR : Failed to create Sweep Feature\n");
        w->status = -1;
    }
    return w->status;
}

int wr_guided_sweep_ug(gco_data *entries, int *num_ents, int id, csg_op_state *op, int position, int *n_features,
                       tag_t **features)
{
    *n_features = 0;
    *features = nullptr;
    guided_sweep_work w;
    w.entries = entries, w.num_ents = num_ents, w.id = id;
    w.diags = translator_options.feat_diags != 0;
    w.uf = effective_units_factor(translator_options.units_factor);
    const pswgd *g = w.g = static_cast<const pswgd *>(record_of(entries, *num_ents, id, 27));
    if (!g || !g->contour || g->num_guides < 1 || !g->guide_ids) {
        progress_error("ERROR : in contour curves for sweep primitive\n");
        return -1;
    }
    guided_sweep_other_bodies(&w, op, position);
    if (guided_sweep_clean_profile(&w) != 0)
        return -1;
    guided_sweep_place_profile(&w);
    // 4. The GCO sketches of this primitive.
    wr_primitive_sketches_ug(entries, *num_ents, id, static_cast<int>(w.bodies.size()), w.bodies.data());
    if (int rc = guided_sweep_guides(&w); rc != 0)
        return rc;
    guided_sweep_reference_direction(&w);
    // 7. Offsets.
    w.off0[0] = feature_exp_string_ug(g->offset1_exp, g->offset1);
    w.off0[1] = feature_exp_string_ug(g->offset2_exp, g->offset2);
    // 8 to 11, twice at most: a pass that makes sheets only is undone and
    // run once more without the profile's sketch.
    w.curves.assign(w.ids.size(), NULL_TAG);
    w.cfirst = w.first, w.ccount = w.count;
    for (int pass = 0; pass < 2; ++pass) {
        w.results.clear();
        w.solids.clear();
        guided_sweep_profile(&w, pass);
        const int failed = guided_sweep_contours(&w);
        guided_sweep_solids_only(&w, failed);
        if (!guided_sweep_retry_without_sketch(&w))
            break;
    }
    return guided_sweep_hand_over(&w, n_features, features);
}

namespace {

// Whether the tube maker's last refusal is of this pipe's sizes: its text
// names the smallest size of the tube's section in metres (the outer
// diameter, the wall, the bore), which must be this pipe's own, so that
// an earlier pipe's refusal is never taken for this one's. Then the line
// that refuses the pipe by name, with its diameter and bore and the
// kernel's reason, is written: no other route builds what the kernel
// cannot resolve.
bool tube_refused_for_size(gco_data *entries, int id, const ppipe *p)
{
    static const char kSizeRefusal[] = "KF_make_tube: the profile's smallest size ";
    const char *why = kernel_failure_text();
    if (std::strncmp(why, kSizeRefusal, sizeof kSizeRefusal - 1) != 0)
        return false;
    const double said = std::strtod(why + sizeof kSizeRefusal - 1, nullptr);
    const double outer = 2 * p->outer_radius, bore = 2 * p->inner_radius;
    double shortest = std::min(outer, (outer - bore) / 2);
    if (bore > 0)
        shortest = std::min(shortest, bore);
    shortest /= translator_options.scale_factor;
    if (!(shortest > 0) || !(std::fabs(said - shortest) <= 1e-5 * shortest))
        return false;
    char name[128] = "";
    if (copy_tag_attribute(entries, id, name, sizeof name) != 0)
        name[0] = '\0';
    progress_error(
        "ERROR : the pipe primitive %d (he_id %d%s%s) of diameter %g and bore %g model units is "
        "refused: %s\n",
        id, entries[id].he_id, name[0] != '\0' ? ", named " : "", name, outer, bore, why);
    return true;
}

}  // namespace

int wr_tube_ug(gco_data *entries, int *num_ents, int id, tag_t *tag)
{
    *tag = NULL_TAG;
    const ppipe *p = static_cast<const ppipe *>(record_of(entries, *num_ents, id, 7));
    if (!p || p->num_curves < 1 || !p->curve_ids)
        return -1;
    // 1. The centre curves.
    uf_list_p_t path = nullptr;
    int status = check_uf_status("Failure to create guide curve list", UF_MODL_create_list(&path));
    if (status != 0)
        return status;
    std::vector<tag_t> centre;
    int failure = 0;
    // The centre curves as lines and arcs where they are straight or
    // circular, cleaned on copies of their entries: NX's tube follows them
    // exactly, and the store keeps them as read for the Parasolid route.
    gco_block copies{};
    init_gco_block(&copies, 0);
    std::vector<int32_t> valid;
    for (int k = 0; k < p->num_curves; ++k) {
        const int cid = p->curve_ids[k];
        if (cid < 0 || cid >= *num_ents || !entries[cid].header || !entries[cid].entity)
            failure = -1;
        else {
            valid.push_back(cid);
        }
    }
    const bool copied =
        !valid.empty() &&
        copy_gco_entity_list(entries, valid.data(), static_cast<int>(valid.size()), &copies, *num_ents) == 0 &&
        copies.num_ents == static_cast<int>(valid.size());
    if (copied) {
        pswgd *guide = create_pswgd(0);
        psol *holder = create_psol(0);
        const int at = add_gco_entry(&copies);
        if (guide && holder && at >= 0) {
            guide->num_guides = static_cast<int32_t>(valid.size());
            guide->guide_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * valid.size()));
            for (size_t k = 0; guide->guide_ids && k < valid.size(); ++k)
                guide->guide_ids[k] = static_cast<int32_t>(k);
            holder->psol_type = 27;
            holder->prim = guide;
            copies.gco_data[at].header = create_entity_header(HEADER_FIELDS, PRIMSOL, 1, 'm', 'y', 'y', 'n');
            copies.gco_data[at].entity = holder;
            copies.gco_data[at].he_id = 0;
            int next_free = -1;
            if (copies.gco_data[at].header && guide->guide_ids)
                fix_primitive_guide(&copies, &next_free, at, translator_options.feat_diags != 0);
        } else {
            free_pswgd(&guide);
            free_psol(&holder);
        }
    }
    for (size_t k = 0; k < valid.size(); ++k) {
        const int cid = valid[k];
        gco_data copy = copied ? copies.gco_data[k] : entries[cid];
        tag_t t = NULL_TAG;
        const int s = wr_curve_ug(&copy, &t);
        if (s != 0 || t == NULL_TAG) {
            failure = s != 0 ? s : -1;
            continue;
        }
        centre.push_back(t);
        check_uf_status("adding guide curve to list", UF_MODL_put_list_item(path, t));
        if (nx_writer.debug) {
            progress_debug("<FEAT> - Guide curve %d - tag id %d\n", cid, static_cast<int>(t));
            set_ent_name_ug(t);
        }
    }
    free_gco_block(&copies);
    if (failure != 0) {
        UF_MODL_delete_list(&path);
        return failure;
    }
    // 2. Diameters.
    char *outer = create_scaled_exp_ug(p->outer_radius_exp, p->outer_radius, 2.0);
    char *inner = create_scaled_exp_ug(p->inner_radius_exp, p->inner_radius, 2.0);
    delete_exp_string_ug(outer);
    delete_exp_string_ug(inner);
    uf_list_p_t made = nullptr;
    if (!outer || !inner) {
        progress_error("ERROR : in Tube/Cable definition - no expression for the diameter %g\n",
                       2.0 * (outer ? p->inner_radius : p->outer_radius));
        status = -1;
    } else {
        // 3.
        char *limit[2] = {outer, inner};
        status = check_uf_status("UF_MODL_create_tube", UF_MODL_create_tube(path, limit, UF_NULLSIGN, &made));
        if (status != 0) {
            check_uf_status("Creating Tube/Cable", status);
            set_write_error_indicator();
            if (tube_refused_for_size(entries, id, p))
                status = TUBE_REFUSED_FOR_SIZE;
        }
    }
    int n = 0;
    if (status == 0 && made)
        check_uf_status("UF_MODL_ask_list_count", UF_MODL_ask_list_count(made, &n));
    if (status == 0 && n == 1) {
        // 4. One feature: its body when solid.
        tag_t feature = NULL_TAG, body = NULL_TAG;
        int type = 0;
        if (check_uf_status("UF_MODL_ask_list_item", UF_MODL_ask_list_item(made, 0, &feature)) != 0 ||
            check_uf_status("Failure to ask feature body", UF_MODL_ask_feat_body(feature, &body)) != 0 ||
            check_uf_status("Failure to ask feature body type", UF_MODL_ask_body_type(body, &type)) != 0) {
            set_write_error_indicator();
            status = -1;
        } else if (type == UF_MODL_SOLID_BODY) {
            *tag = body;
        } else {
            progress_error("ERROR : Sheet body created as Tube/Cable Feature\n");
            progress_error("ERROR : Tube/Cable primitive processing will be used for this feature\n");
            check_uf_status("Failure to delete sheet body Tube/Cable feature", UF_OBJ_delete_object(body));
            check_uf_status("Failure to delete sheet body Tube/Cable feature", UF_OBJ_delete_object(feature));
            set_write_error_indicator();
            status = -1;
        }
    } else if (status == 0) {
        // 5. Not one tube: the Parasolid pipe route makes the body.
        progress_error("ERROR : more than 1 Extruded solid created\n");
        set_write_error_indicator();
        status = -1;
    }
    // 6.
    for (tag_t t : centre)
        UF_OBJ_set_blank_status(t, UF_OBJ_BLANKED);
    if (outer)
        UF_free(outer);
    if (inner)
        UF_free(inner);
    UF_MODL_delete_list(&path);
    if (made)
        UF_MODL_delete_list(&made);
    return status;
}

int wr_thicken_sheet_ug(gco_data *entries, int *num_ents, int id, tag_t *tag)
{
    *tag = NULL_TAG;
    const pofst *p = static_cast<const pofst *>(record_of(entries, *num_ents, id, 12));
    if (!p)
        return -1;
    // 1. The sheet: a face stands for its whole open solid.
    tag_t sheet = NULL_TAG;
    int base = p->surface_id;
    int status = 0;
    if (is_type(entries, *num_ents, base, FACE))
        base = static_cast<const face *>(entries[base].entity)->solid;
    // The sheet is made here for the thickening alone: the store keeps the
    // body its own entry was written as.
    const int32_t written = base >= 0 && base < *num_ents ? entries[base].tg_id : 0;
    if (is_type(entries, *num_ents, p->surface_id, FACE)) {
        status = is_type(entries, *num_ents, base, OPENSOL) || is_type(entries, *num_ents, base, BREPSOL)
                     ? wr_opensolid_ug(entries, *num_ents, base, &sheet)
                     : -1;
    } else if (is_type(entries, *num_ents, base, OPENSOL)) {
        status = wr_opensolid_ug(entries, *num_ents, base, &sheet);
    } else if (is_type(entries, *num_ents, base, PSURFACE)) {
        status = wr_bsurface_ug(static_cast<const psurface *>(entries[base].entity), &sheet);
    }
    // 2.
    char *t1 = nullptr, *t2 = nullptr;
    if (status == 0) {
        t1 = feature_exp_string_ug(p->offset1_exp, p->offset1);
        t2 = feature_exp_string_ug(p->offset2_exp, p->offset2);
        status = check_uf_status("Failure to create thicken sheet feature",
                                 t1 && t2 ? UF_MODL_create_thicken_sheet(sheet, t1, t2, UF_NULLSIGN, tag) : -1);
    }
    std::free(t1);
    std::free(t2);
    // 3. The thickening consumes its sheet: made, the feature keeps the
    // sheet as its parent, so it is blanked as a swept profile is (the
    // history reads it there, and no shown sheet of no mass stands beside
    // the solid); not made (or a sheet written in part), it is deleted, so
    // none is left beside the kernel's retry.
    if (sheet != NULL_TAG) {
        if (status == 0)
            UF_OBJ_set_blank_status(sheet, UF_OBJ_BLANKED);
        else
            check_uf_status("Failure to delete sheet body of thicken sheet feature", UF_OBJ_delete_object(sheet));
        if (base >= 0 && base < *num_ents)
            entries[base].tg_id = written;
    }
    return status;
}

int wr_pyramid_ug(gco_data *entries, int id, tag_t *tag)
{
    *tag = NULL_TAG;
    const psol *ps = static_cast<const psol *>(entries[id].entity);
    const prmd *p = ps && ps->psol_type == 9 ? static_cast<const prmd *>(ps->prim) : nullptr;
    if (!p || p->num_curves < 1 || !p->curve_ids ||
        separate_coincident_pcurve_end_poles(p->num_curves, p->curve_ids, entries) != 0) {
        progress_error("ERROR : in contour curves for pyramid primitive\n");
        return -1;
    }
    gco_block block{};
    int count = 0;
    if (create_pyramid_primitive_brep(&entries[id], entries, &block, &count) != 0)
        return -1;
    const int status = wr_solid_ug(block.gco_data, count, 0, tag);
    if (status == 0)
        progress_info("INFO : Pyramid solid successfully created via Parasolid\n");
    free_gco_block(&block);
    return status;
}
