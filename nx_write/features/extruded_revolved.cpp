// Prisms and vases of a CSG solid as NX extrusions and revolutions, one
// feature per contour. A prism may run up to faces of the other operand
// (trimmed by NX and combined with it at once, retried reversed and then
// untrimmed) or be made longer and split by trim objects. When NX makes no
// solid, a profile of pcurves goes to the GCO-to-Parasolid converter.
#include "nx_write/features/swept_features.h"

#include "brep/check/primitive_contours.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/core/solid_converter.h"
#include "nx_write/features/feature_vectors.h"
#include "parasolid/sweeps/ps_sweep_services.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The contour curves contour by contour, with the pcurve records as they
// were before the contour was fixed.
struct sweep_profile {
    std::vector<int> ids;
    std::vector<int> first, count;  // per contour
    std::vector<pcurve *> saved;    // deep copies, by position in ids (null: not a pcurve)
    bool all_pcurves = true;
    ~sweep_profile()
    {
        for (pcurve *&p : saved)
            if (p)
                free_pcurve(&p);
    }
};

void gather_profile(gco_data *entries, int num_ents, const cont_def *c, sweep_profile &prof, bool save = true)
{
    for (int s = 0; c && s < c->num_sols; ++s) {
        const cont_sol *sol = c->sols ? c->sols[s] : nullptr;
        prof.first.push_back(static_cast<int>(prof.ids.size()));
        for (int d = 0; sol && d < sol->num_doms; ++d) {
            const cont_dom *dom = sol->doms ? sol->doms[d] : nullptr;
            for (int k = 0; dom && k < dom->num_curves; ++k)
                prof.ids.push_back(dom->curve_ids[k]);
        }
        prof.count.push_back(static_cast<int>(prof.ids.size()) - prof.first.back());
    }
    for (int id : prof.ids) {
        pcurve *copy = nullptr;
        if (!save) {
            prof.saved.push_back(nullptr);
            continue;
        }
        if (id >= 0 && id < num_ents && entries[id].header && entries[id].header->entity_type == PCURVE &&
            entries[id].entity) {
            // The fix of the contour may free the record: keep a copy.
            pcurve *held = static_cast<pcurve *>(entries[id].entity);
            copy = copy_pcurve(&held);
        } else {
            prof.all_pcurves = false;
        }
        prof.saved.push_back(copy);
    }
}

// The contour as it was read, for the converter.
void restore_pcurves(gco_data *entries, sweep_profile &prof)
{
    for (size_t i = 0; i < prof.ids.size(); ++i) {
        if (!prof.saved[i])
            continue;
        const int id = prof.ids[i];
        if (entries[id].entity != nullptr)
            free_gco_entity(entries, id);
        entries[id].header->entity_type = PCURVE;
        entries[id].entity = prof.saved[i];
        prof.saved[i] = nullptr;
    }
}

// The fix of the contour on the store as it stands: new entries go into
// no slot (the model pass holds the entry array by address).
void fix_contour(gco_data *entries, int num_ents, int id)
{
    gco_block view{};
    view.gco_data = entries;
    view.num_ents = num_ents;
    view.capacity = num_ents;
    int next_free = -1;
    fix_primitive_contour(&view, &next_free, id, translator_options.feat_diags != 0);
}

// A vase's contour fixed on a longer copy of the entry array, so that the
// lines that close an open profile along the axis have entries of their
// own while the model pass keeps the store where it is: the entries of the
// store take the fixed records back, the new ones live in the copy until
// the feature is made (release_grown_contour).
struct grown_contour {
    gco_block copy{};
    int base = 0;
    std::vector<std::pair<cont_dom *, int>> counts;  // each domain's curve count before
};

gco_data *fix_contour_grown(gco_data *entries, int num_ents, int id, cont_def *c, grown_contour &g)
{
    for (int s = 0; c && s < c->num_sols; ++s)
        for (int d = 0; c->sols[s] && d < c->sols[s]->num_doms; ++d)
            if (c->sols[s]->doms[d])
                g.counts.push_back({c->sols[s]->doms[d], c->sols[s]->doms[d]->num_curves});
    init_gco_block(&g.copy, 0);
    if (expand_gco_block(&g.copy, num_ents + 8) != 0) {
        fix_contour(entries, num_ents, id);
        return entries;
    }
    std::memcpy(g.copy.gco_data, entries, sizeof(gco_data) * num_ents);
    g.copy.num_ents = num_ents;
    g.base = num_ents;
    int next_free = num_ents;
    fix_primitive_contour(&g.copy, &next_free, id, translator_options.feat_diags != 0);
    std::memcpy(entries, g.copy.gco_data, sizeof(gco_data) * num_ents);
    return g.copy.gco_data;
}

// The entries the fix added released, and the contour as long as before.
void release_grown_contour(grown_contour &g)
{
    if (!g.copy.gco_data)
        return;
    for (int i = g.base; i < g.copy.num_ents; ++i) {
        free_gco_entity(g.copy.gco_data, i);
        free_entity_header(&g.copy.gco_data[i].header);
    }
    std::free(g.copy.gco_data);
    g.copy = gco_block{};
    for (auto &dc : g.counts) {
        cont_dom *dom = dc.first;
        for (int k = dc.second; k < dom->num_curves; ++k)
            if (dom->curve_value_exps) {
                std::free(dom->curve_value_exps[k]);
                dom->curve_value_exps[k] = nullptr;
            }
        if (dom->num_curves > dc.second)
            dom->num_curves = dc.second;
    }
}

// The other operand's bodies.
std::vector<tag_t> other_bodies(const csg_op_state *op, int position, const char *count_text, const char *item_text,
                                bool warn)
{
    std::vector<tag_t> out;
    if (!op || position < 0 || position > 1 || !op->operand_bodies[1 - position])
        return out;
    uf_list_p_t list = op->operand_bodies[1 - position];
    int n = 0;
    if (check_uf_status(count_text, UF_MODL_ask_list_count(list, &n)) != 0)
        n = 0;
    if (warn && n != 1)
        progress_warning("WARNING : More than one trim body \n");
    for (int k = 0; k < n; ++k) {
        tag_t t = NULL_TAG;
        if (check_uf_status(item_text, UF_MODL_ask_list_item(list, k, &t)) == 0)
            out.push_back(t);
    }
    return out;
}

// The solid bodies' features among those made.
std::vector<tag_t> solid_features(const std::vector<tag_t> &features)
{
    std::vector<tag_t> out;
    for (tag_t f : features) {
        tag_t body = NULL_TAG;
        int type = 0;
        if (check_uf_status("Failure to ask feature body", UF_MODL_ask_feat_body(f, &body)) != 0) {
            set_write_error_indicator();
            continue;
        }
        if (check_uf_status("Failure to ask feature body type", UF_MODL_ask_body_type(body, &type)) != 0) {
            set_write_error_indicator();
            continue;
        }
        if (type == UF_MODL_SOLID_BODY)
            out.push_back(f);
    }
    return out;
}

void hand_out(const std::vector<tag_t> &tags, int *n, tag_t **out)
{
    *n = 0;
    *out = nullptr;
    if (tags.empty())
        return;
    *out = static_cast<tag_t *>(std::malloc(sizeof(tag_t) * tags.size()));
    if (!*out)
        return;
    std::memcpy(*out, tags.data(), sizeof(tag_t) * tags.size());
    *n = static_cast<int>(tags.size());
}

// The primitive through the GCO-to-Parasolid converter: one body.
int through_converter(gco_data *entries, int num_ents, int id, std::vector<tag_t> &out)
{
    const char usage = entries[id].header->usage;
    entries[id].header->usage = 'n';
    tag_t body = NULL_TAG;
    const int status = wr_solid_ug(entries, num_ents, id, &body);
    entries[id].header->usage = usage;
    out.clear();
    if (status == 0 && body != NULL_TAG)
        out.push_back(body);
    return status;
}

// The profile curves of each contour in NX: *made all of them, per contour
// its first index and count into tags.
int write_profile(gco_data *entries, const sweep_profile &prof, const double plane[9], std::vector<tag_t> &tags,
                  std::vector<int> &first, std::vector<int> &count)
{
    tags.assign(prof.ids.size(), NULL_TAG);
    first.clear();
    count.clear();
    int at = 0;
    for (size_t c = 0; c < prof.first.size(); ++c) {
        int made = 0;
        if (create_contour_curves_ug(prof.count[c], prof.ids.data() + prof.first[c], entries, plane, &made,
                                     tags.data() + at) != 0)
            return -1;
        first.push_back(at);
        count.push_back(made);
        at += made;
    }
    tags.resize(at);
    return 0;
}

bool profile_tagged(gco_data *entries, const sweep_profile &prof, std::vector<tag_t> &tags, std::vector<int> &first,
                    std::vector<int> &count)
{
    tags.clear();
    for (int id : prof.ids) {
        if (entries[id].tg_id < 1)
            return false;
        tags.push_back(static_cast<tag_t>(entries[id].tg_id));
    }
    first = prof.first;
    count = prof.count;
    return !tags.empty();
}

void blank_all(const std::vector<tag_t> &tags)
{
    for (tag_t t : tags)
        UF_OBJ_set_blank_status(t, UF_OBJ_BLANKED);
}

// The expression texts of contour c: contour 0 those given, contour 1 new
// ones referring to the first feature's expressions, later contours those
// of contour 1.
struct exp_texts {
    std::vector<char *> first, second;
    ~exp_texts()
    {
        for (char *t : first)
            std::free(t);
        for (char *t : second)
            std::free(t);
    }
    const std::vector<char *> &for_contour(int c, const std::vector<double> &values)
    {
        if (c == 0)
            return first;
        if (second.empty())
            for (size_t k = 0; k < first.size(); ++k)
                second.push_back(feature_exp_string_ug(first[k], values[k]));
        return second;
    }
};

const psol *primitive_of(gco_data *entries, int num_ents, int id, int kind)
{
    if (id < 0 || id >= num_ents || !entries[id].header || entries[id].header->entity_type != PRIMSOL)
        return nullptr;
    const psol *p = static_cast<const psol *>(entries[id].entity);
    return p && p->psol_type == kind && p->prim ? p : nullptr;
}

// What the steps of wr_linear_sweep_ug share: the prism and the model, its
// limits and trim objects, the faces it runs up to, its direction, limits
// and expression texts on copies, the profile and what the passes made.
struct linear_sweep_work {
    gco_data *entries = nullptr;
    int *num_ents = nullptr;
    int id = 0;
    csg_op_state *op = nullptr;
    bool diags = false;
    const plswp *p = nullptr;
    tag_t trims[2] = {NULL_TAG, NULL_TAG};
    int dirs[2] = {1, 1};
    double computed[2] = {0, 0};
    int status = 0;
    bool nx_failed = false;
    std::vector<tag_t> trim_bodies, trim_faces;
    UF_MODL_SWEEP_TRIM_object_t trim{};
    bool trimmed = false;
    UF_FEATURE_SIGN sign = UF_NULLSIGN;
    int op_code = 0;
    double dir[3] = {0, 0, 0};
    double limits[2] = {0, 0};
    double taper = 0;
    bool taper_negated = false;
    bool limit_changed[2] = {false, false};
    sweep_profile prof;
    std::vector<tag_t> curves;
    std::vector<int> first, count;
    exp_texts texts;
    std::vector<double> values;
    tag_t sketch = NULL_TAG;
    bool sketch_removed = false;
    bool rebuild = false;
    std::vector<tag_t> made, solids;
    std::vector<tag_t> written_curves;  // the writer's own profile curves, blanked at the end
};

}  // namespace

// The features, and a body a feature made alone, deleted.
void delete_features(const std::vector<tag_t> &features, const char *context)
{
    for (tag_t f : features) {
        UF_FEATURE_SIGN sign = UF_NULLSIGN;
        tag_t body = NULL_TAG;
        if (UF_MODL_ask_feature_boolean(f, &sign) == 0 && sign == UF_NULLSIGN && UF_MODL_ask_feat_body(f, &body) == 0 &&
            body != NULL_TAG)
            check_uf_status(context, UF_OBJ_delete_object(body));
        check_uf_status(context, UF_OBJ_delete_object(f));
    }
}

// The operator's code given back when the feature was to combine the
// operands itself and does not.
static void linear_sweep_give_back_op_code(linear_sweep_work *w)
{
    if (w->op && w->sign != UF_NULLSIGN)
        w->op->op_code = w->op_code;
}

// 1. Limits and trim objects.
static void linear_sweep_limits(linear_sweep_work *w)
{
    gco_data *entries = w->entries;
    const int id = w->id;
    w->status = w->p->sweep_mode == 1
                    ? analyse_prism_trims_ug(entries, *w->num_ents, id, w->trims, w->dirs, w->computed)
                    : create_limit_planes_ug(entries, *w->num_ents, id, w->trims, w->dirs, w->computed);
    w->nx_failed = w->status != 0;
}

// 3. Faces of those bodies the prism runs up to.
static void linear_sweep_trim_faces(linear_sweep_work *w)
{
    const plswp *p = w->p;
    const bool diags = w->diags;
    csg_op_state *op = w->op;
    std::vector<tag_t> &trim_bodies = w->trim_bodies, &trim_faces = w->trim_faces;
    if (p->info && p->info->num_faces > 0 && !w->nx_failed && !trim_bodies.empty()) {
        int match = 0;
        uf_list_p_t *lists = nullptr;
        find_feature_faces_ug(w->entries, *w->num_ents, w->id, static_cast<int>(trim_bodies.size()), trim_bodies.data(),
                              &match, &lists);
        for (size_t b = 0; lists && b < trim_bodies.size(); ++b) {
            int n = 0;
            if (match != 3 && lists[b] &&
                check_uf_status("Failure to ask prism trim body face count", UF_MODL_ask_list_count(lists[b], &n)) ==
                    0) {
                if (diags)
                    progress_debug("<FEAT> : No. of faces in prism trim body = %d\n", n);
                for (int k = 0; k < n; ++k) {
                    tag_t f = NULL_TAG;
                    if (check_uf_status("Failure to ask body face list item", UF_MODL_ask_list_item(lists[b], k, &f)) ==
                            0 &&
                        f != NULL_TAG) {
                        if (diags)
                            progress_debug("<FEAT> : Trim face found tag = %d\n", static_cast<int>(f));
                        trim_faces.push_back(f);
                    }
                }
            }
            if (lists[b])
                UF_MODL_delete_list(&lists[b]);
        }
        std::free(lists);
    }
    UF_MODL_SWEEP_TRIM_object_t &trim = w->trim;
    const int op_code = w->op_code = op ? op->op_code : 0;
    if (!trim_faces.empty()) {
        w->trimmed = true;
        trim.trim_objects = trim_faces.data();
        trim.trim_count = static_cast<int>(trim_faces.size());
        trim.sign = trim.trim_count == 1   ? UF_MODL_TRIM_UP_TO
                    : trim.trim_count == 2 ? UF_MODL_TRIM_BETWEEN
                                           : UF_MODL_TRIM_AS_GIVEN;
        w->sign = op_code == CSG_UNION       ? UF_POSITIVE
                  : op_code == CSG_SUBTRACT  ? UF_NEGATIVE
                  : op_code == CSG_INTERSECT ? UF_UNSIGNED
                                             : UF_NULLSIGN;
        // The feature combines the operands itself.
        if (w->sign != UF_NULLSIGN && op)
            op->op_code = CSG_NULL;
        w->trims[0] = w->trims[1] = NULL_TAG;
    }
}

// 4. Direction and limits, on copies: the store keeps the prism as read.
static void linear_sweep_direction_and_limits(linear_sweep_work *w)
{
    const plswp *p = w->p;
    double *dir = w->dir, *limits = w->limits;
    dir[0] = p->direction[0], dir[1] = p->direction[1], dir[2] = p->direction[2];
    double start_plane[9], end_plane[9];
    std::memcpy(start_plane, p->start_plane, sizeof start_plane);
    std::memcpy(end_plane, p->end_plane, sizeof end_plane);
    limits[0] = p->start_limit, limits[1] = p->end_limit;
    w->taper = p->taper_angle;
    if (!w->trimmed && w->trims[0] == NULL_TAG && w->trims[1] == NULL_TAG) {
        align_sweep_vector_to_contour(p->contour->plane, start_plane, end_plane, dir, limits);
        w->limit_changed[0] = limits[0] != p->start_limit;
        w->limit_changed[1] = limits[1] != p->end_limit;
        if (w->limit_changed[0] && w->taper != 0.0) {
            w->taper = -w->taper;
            w->taper_negated = true;
        }
    }
}

// 4. A prism run up to one plane that lies behind its start. NX's extrusion
// trimmed up to a face runs from its start limit along its direction only;
// so that the end facing the plane runs up to it and the other end stays,
// the prism is extruded from its end along the reversed direction, its
// limits read the other way round (model units). A taper, a curved face, a
// plane along the direction or one ahead of the start keep the prism as
// read.
static void linear_sweep_face_the_plane(linear_sweep_work *w)
{
    if (!w->trimmed || w->trim.trim_count != 1 || w->taper != 0.0)
        return;
    int type = 0, norm_dir = 0;
    double point[3], normal[3], box[6], radius = 0, rad_data = 0, A[3];
    if (check_uf_status(
            "Failure to ask prism trim face data",
            UF_MODL_ask_face_data(w->trim_faces[0], &type, point, normal, box, &radius, &rad_data, &norm_dir)) != 0 ||
        type != UF_MODL_PLANAR_FACE || prism_contour_start(w->entries, w->p->contour, A) != 0)
        return;
    double d[3] = {w->dir[0], w->dir[1], w->dir[2]}, q[3];
    if (!(fv_unit(d) > 0) || !(fv_unit(normal) > 0))
        return;
    const double c = fv_dot(normal, d);
    if (std::fabs(c) < 1e-9)
        return;
    fv_sub(point, A, q);
    const double at = fv_dot(q, normal) / c;  // the plane along the direction from A
    if (!(at < w->limits[0]))
        return;
    for (double &v : w->dir)
        v = -v;
    const double start = w->limits[0];
    w->limits[0] = -w->limits[1];
    w->limits[1] = -start;
    w->limit_changed[0] = w->limit_changed[1] = true;
    if (w->diags)
        progress_debug("<FEAT> : Trim plane %f behind the start %f - extruding from the end, reversed\n", at, start);
}

// 5. The contour: 0, or -1 when it has no curves or its pcurves cannot be
// kept apart.
static int linear_sweep_contour(linear_sweep_work *w)
{
    gco_data *entries = w->entries;
    sweep_profile &prof = w->prof;
    gather_profile(entries, *w->num_ents, w->p->contour, prof);
    if (prof.ids.empty() ||
        separate_coincident_pcurve_end_poles(static_cast<int>(prof.ids.size()), prof.ids.data(), entries) != 0) {
        progress_error("ERROR : in contour curves for prism primitive\n");
        linear_sweep_give_back_op_code(w);
        return -1;
    }
    fix_contour(entries, *w->num_ents, w->id);
    return 0;
}

// 7. Expression texts: taper, limits, offsets. 0, or -1 when a parameter
// has none.
static int linear_sweep_expression_texts(linear_sweep_work *w)
{
    const plswp *p = w->p;
    exp_texts &texts = w->texts;
    std::vector<double> &values = w->values;
    double *limits = w->limits;
    if (w->taper_negated) {
        char *scaled = create_scaled_exp_ug(p->taper_angle_exp, p->taper_angle, -1.0);
        delete_exp_string_ug(scaled);
        texts.first.push_back(scaled ? strdup(scaled) : feature_exp_string_ug(nullptr, w->taper));
        if (scaled)
            UF_free(scaled);
    } else {
        texts.first.push_back(feature_exp_string_ug(p->taper_angle_exp, w->taper));
    }
    values.push_back(w->taper);
    const char *limit_text[2] = {p->start_limit_exp, p->end_limit_exp};
    for (int k = 0; k < 2; ++k) {
        if (w->trims[k] != NULL_TAG) {
            limits[k] = w->computed[k];
            texts.first.push_back(feature_exp_string_ug(nullptr, limits[k]));
        } else {
            texts.first.push_back(feature_exp_string_ug(w->limit_changed[k] ? nullptr : limit_text[k], limits[k]));
        }
        values.push_back(limits[k]);
    }
    texts.first.push_back(feature_exp_string_ug(p->offset1_exp, p->offset1));
    texts.first.push_back(feature_exp_string_ug(p->offset2_exp, p->offset2));
    values.push_back(p->offset1);
    values.push_back(p->offset2);
    for (char *t : texts.first)
        if (!t) {
            progress_error("ERROR : in Extruded Solid definition - no expression for a parameter\n");
            linear_sweep_give_back_op_code(w);
            return -1;
        }
    return 0;
}

// 8. The profile as curves on the contour plane: 0, or -1 when they cannot
// be written.
static int linear_sweep_profile(linear_sweep_work *w)
{
    const plswp *p = w->p;
    std::vector<tag_t> &curves = w->curves;
    if (w->rebuild) {
        if (write_profile(w->entries, w->prof, p->contour->plane, curves, w->first, w->count) != 0) {
            progress_error("ERROR : creating contour for Extruded Solid\n");
            set_write_error_indicator();
            linear_sweep_give_back_op_code(w);
            return -1;
        }
        w->written_curves.insert(w->written_curves.end(), curves.begin(), curves.end());
        if (!w->sketch_removed && create_sketch_from_curves_ug(curves.data(), static_cast<int>(curves.size()),
                                                               p->contour->plane, &w->sketch) != 0) {
            progress_error("Error creating sketch from curves - using curves\n");
            w->sketch = NULL_TAG;
        }
    }
    return 0;
}

// 9, one extrusion per contour: how many failed.
static int linear_sweep_extrude_contours(linear_sweep_work *w)
{
    int failed = 0;
    w->made.clear();
    for (size_t c = 0; c < w->first.size(); ++c) {
        const std::vector<char *> &t = w->texts.for_contour(static_cast<int>(c), w->values);
        char *limit[2] = {t[1], t[2]};
        char *offsets[2] = {t[3], t[4]};
        double region[3] = {0, 0, 0};
        tag_t *out = nullptr;
        int n_out = 0;
        int s = check_uf_status(
            "Creating Extruded Solid",
            UF_MODL_create_extrusion(w->curves.data() + w->first[c], w->count[c], w->trimmed ? &w->trim : nullptr, t[0],
                                     limit, offsets, region, false, true, w->dir, w->sign, &out, &n_out));
        if (s != 0) {
            w->status = s;
            ++failed;
            continue;
        }
        for (int k = 0; k < n_out; ++k) {
            if (k == 0)
                w->made.push_back(out[k]);
            else
                progress_warning("WARNING : more solids than expected from extrude feature\n");
        }
        UF_free(out);
    }
    return failed;
}

// 9, 10. One extrusion per contour; a trimmed one retried reversed,
// then untrimmed. How many failed in the last attempt.
static int linear_sweep_extrusions(linear_sweep_work *w)
{
    int attempt = 0;
    int failed = 0;
    for (;;) {
        failed = linear_sweep_extrude_contours(w);
        if (failed == 0) {
            w->status = 0;
            if (w->made.size() > 1)
                progress_info("INFO : more than 1 Extruded solid created\n");
            break;
        }
        if (w->trimmed && attempt == 0) {
            delete_features(w->made, "Failure to delete extruded feature");
            progress_warning("WARNING : failure creating trimmed extrude feature\n");
            progress_warning("WARNING : retrying with reversed direction\n");
            for (double &v : w->dir)
                v = -v;
            attempt = 1;
            continue;
        }
        if (w->trimmed && attempt == 1) {
            for (double &v : w->dir)
                v = -v;
            delete_features(w->made, "Failure to delete extruded feature");
            progress_warning("WARNING : failure creating trimmed extrude feature\n");
            progress_warning("WARNING : retrying without any trimming\n");
            w->trimmed = false;
            linear_sweep_give_back_op_code(w);
            w->sign = UF_NULLSIGN;
            attempt = 2;
            continue;
        }
        set_write_error_indicator();
        break;
    }
    if (attempt == 1)
        for (double &v : w->dir)
            v = -v;
    return failed;
}

// 11. Only solids are handed on. Whether to run the pass again, without
// the sketch.
static bool linear_sweep_solids_only(linear_sweep_work *w, int failed)
{
    w->solids.clear();
    if (failed == 0)
        w->solids = solid_features(w->made);
    if (!w->made.empty() && w->solids.empty() && failed == 0) {
        progress_error("ERROR : Sheet body created as Extruded Feature\n");
        delete_features(w->made, "Failure to delete sheet body extruded feature");
        w->made.clear();
        set_write_error_indicator();
        w->status = -1;
        if (w->sketch != NULL_TAG && !w->sketch_removed) {
            progress_info("INFO : Removing sketch and retrying\n");
            check_uf_status("Failure to delete sketch for extruded feature", UF_OBJ_delete_object(w->sketch));
            w->sketch = NULL_TAG;
            w->sketch_removed = true;
            w->rebuild = true;
            return true;
        }
        if (w->prof.all_pcurves)
            progress_error("ERROR : Parasolid processing will be used for this feature\n");
    }
    return false;
}

// 12. The prism as read, through the converter, when NX made no solid.
static void linear_sweep_through_converter(linear_sweep_work *w)
{
    if (w->status != 0 && w->solids.empty() && w->prof.all_pcurves) {
        restore_pcurves(w->entries, w->prof);
        w->status = through_converter(w->entries, *w->num_ents, w->id, w->solids);
        if (w->status == 0)
            progress_info("INFO : Linear sweep solid successfully created via Parasolid\n");
    }
}

// 14. Splits by the trim objects.
static void linear_sweep_splits(linear_sweep_work *w)
{
    const tag_t *trims = w->trims;
    const int *dirs = w->dirs;
    if (w->status == 0) {
        std::vector<tag_t> bodies;
        for (tag_t f : w->solids) {
            tag_t b = f;
            int type = 0, sub = 0;
            if (UF_OBJ_ask_type_and_subtype(f, &type, &sub) == 0 && type == UF_feature_type)
                UF_MODL_ask_feat_body(f, &b);
            bodies.push_back(b);
        }
        for (int k = 0; k < 2; ++k) {
            if (trims[k] == NULL_TAG || bodies.empty())
                continue;
            const int code = dirs[k] < 0 ? CSG_SPLIT_NEG : CSG_SPLIT_POS;
            if (w->diags)
                progress_debug("<FEAT> : Trim extrude(s) with trim object = %d\n", static_cast<int>(trims[k]));
            char name[CSG_NAME_SIZE] = "";
            int n_out = 0;
            tag_t *out = nullptr;
            int s = wr_csg_split_ug(code, trims[k], static_cast<int>(bodies.size()), bodies.data(), name, &n_out, &out);
            std::free(out);
            if (s != 0) {
                progress_error("ERROR : Failure to trim extrude %d with trim object = %d\n", k + 1,
                               static_cast<int>(trims[k]));
                w->status = s;
            } else {
                progress_info("INFO : SPLIT%cVE Operation successful - Feature Name %s\n", dirs[k] < 0 ? '-' : '+',
                              name);
            }
        }
    }
}

int wr_linear_sweep_ug(gco_data *entries, int *num_ents, int id, csg_op_state *op, int position, int *n_features,
                       tag_t **features)
{
    *n_features = 0;
    *features = nullptr;
    linear_sweep_work w;
    w.entries = entries, w.num_ents = num_ents, w.id = id, w.op = op;
    w.diags = translator_options.feat_diags != 0;
    const psol *ps = primitive_of(entries, *num_ents, id, 8);
    if (!ps) {
        progress_error("ERROR : primitive gco id %d is no linear sweep\n", id);
        return -1;
    }
    const plswp *p = w.p = static_cast<const plswp *>(ps->prim);
    if (!p->contour) {
        progress_error("ERROR : in contour curves for prism primitive\n");
        return -1;
    }
    linear_sweep_limits(&w);
    // 2. The other operand's bodies.
    w.trim_bodies = other_bodies(op, position, "Failure to ask body count for trim prism",
                                 "Failure to ask prism body list item", true);
    linear_sweep_trim_faces(&w);
    linear_sweep_direction_and_limits(&w);
    linear_sweep_face_the_plane(&w);
    if (linear_sweep_contour(&w) != 0)
        return -1;
    // 6. The GCO sketches of this primitive.
    wr_primitive_sketches_ug(entries, *num_ents, id, static_cast<int>(w.trim_bodies.size()), w.trim_bodies.data());
    const bool tagged = profile_tagged(entries, w.prof, w.curves, w.first, w.count);
    if (linear_sweep_expression_texts(&w) != 0)
        return -1;

    w.rebuild = !tagged;
    for (;;) {
        if (linear_sweep_profile(&w) != 0)
            return -1;
        const int failed = linear_sweep_extrusions(&w);
        if (!linear_sweep_solids_only(&w, failed))
            break;
    }
    linear_sweep_through_converter(&w);
    // 13.
    blank_all(w.written_curves);
    linear_sweep_splits(&w);
    hand_out(w.solids, n_features, features);
    return w.status;
}

int wr_rotational_sweep_ug(gco_data *entries, int *num_ents, int id, csg_op_state *op, int position, int *n_features,
                           tag_t **features)
{
    *n_features = 0;
    *features = nullptr;
    const psol *ps = primitive_of(entries, *num_ents, id, 6);
    if (!ps) {
        progress_error("ERROR : primitive gco id %d is no rotational sweep\n", id);
        return -1;
    }
    const prswp *v = static_cast<const prswp *>(ps->prim);
    // Angles in degrees: a turn that NX can take.
    double start = v->start_angle * 180.0 / QX_PI, end = v->end_angle * 180.0 / QX_PI;
    if (!std::isfinite(start) || !std::isfinite(end) || !v->contour) {
        progress_error("ERROR : in rotational sweep definition - angles %g and %g\n", start, end);
        return -1;
    }
    // 1. The other operand's bodies, for the sketches.
    std::vector<tag_t> bodies = other_bodies(op, position, "Failure to ask body count for trim prism",
                                             "Failure to ask prism body list item", false);
    // 2. The contour.
    sweep_profile prof;
    gather_profile(entries, *num_ents, v->contour, prof);
    if (prof.ids.empty() ||
        separate_coincident_pcurve_end_poles(static_cast<int>(prof.ids.size()), prof.ids.data(), entries) != 0) {
        progress_error("ERROR : in contour curves for vase primitive\n");
        return -1;
    }
    grown_contour grown;
    gco_data *fixed = entries;
    if (v->offset1 == 0.0 && v->offset2 == 0.0)
        fixed = fix_contour_grown(entries, *num_ents, id, v->contour, grown);
    // The profile as fixed, closing lines included.
    sweep_profile now;
    gather_profile(fixed, grown.copy.gco_data ? grown.copy.num_ents : *num_ents, v->contour, now, false);
    // 3. The profile.
    wr_primitive_sketches_ug(entries, *num_ents, id, static_cast<int>(bodies.size()), bodies.data());
    std::vector<tag_t> curves;
    std::vector<int> first, count;
    std::vector<tag_t> written_curves;
    int status = 0;
    if (!profile_tagged(fixed, now, curves, first, count)) {
        const int made = write_profile(fixed, now, v->contour->plane, curves, first, count);
        release_grown_contour(grown);
        if (made != 0) {
            progress_error("ERROR : creating contour for Revolved Solid\n");
            set_write_error_indicator();
            return -1;
        }
        written_curves = curves;
        tag_t sketch = NULL_TAG;
        if (create_sketch_from_curves_ug(curves.data(), static_cast<int>(curves.size()), v->contour->plane, &sketch) !=
            0)
            progress_error("Error creating sketch from curves - using curves\n");
    }
    release_grown_contour(grown);
    // 4. The angles normalised, without loops that never end.
    bool changed = false;
    if (start > end) {
        std::swap(start, end);
        changed = true;
    }
    if (start < 0.0 || start >= 360.0) {
        const double shifted = start - 360.0 * std::floor(start / 360.0);
        end += shifted - start;
        start = shifted >= 360.0 ? shifted - 360.0 : shifted;
        changed = true;
    }
    if (end - start < 0.0) {
        end = start + std::fmod(end - start, 360.0) + 360.0;
        changed = true;
    }
    if (end - start > 360.0) {
        end = start + 360.0;
        changed = true;
    }
    if (end - start >= 359.9999) {
        start = 0.0;
        end = 360.0;
        changed = true;
    }
    exp_texts texts;
    std::vector<double> values = {start, end, v->offset1, v->offset2};
    texts.first.push_back(feature_exp_string_ug(changed ? nullptr : v->start_angle_exp, start));
    texts.first.push_back(feature_exp_string_ug(changed ? nullptr : v->end_angle_exp, end));
    texts.first.push_back(feature_exp_string_ug(v->offset1_exp, v->offset1));
    texts.first.push_back(feature_exp_string_ug(v->offset2_exp, v->offset2));
    // 5. One revolution per contour.
    int failed = 0;
    std::vector<tag_t> made;
    for (size_t c = 0; c < first.size(); ++c) {
        const std::vector<char *> &t = texts.for_contour(static_cast<int>(c), values);
        char *limit[2] = {t[0], t[1]};
        char *offsets[2] = {t[2], t[3]};
        double region[3] = {0, 0, 0};
        double axis_point[3] = {v->axis_point[0], v->axis_point[1], v->axis_point[2]};
        double axis[3] = {v->axis_dir[0], v->axis_dir[1], v->axis_dir[2]};
        tag_t *out = nullptr;
        int n_out = 0;
        int s = check_uf_status(
            "Creating Revolved Solid",
            UF_MODL_create_revolution(curves.data() + first[c], count[c], nullptr, limit, offsets, region, false, true,
                                      axis_point, axis, UF_NULLSIGN, &out, &n_out));
        if (s != 0) {
            status = s;
            ++failed;
            continue;
        }
        for (int k = 0; k < n_out; ++k) {
            if (k == 0)
                made.push_back(out[k]);
            else
                progress_warning("WARNING : more solids than expected from extrude feature\n");
        }
        UF_free(out);
    }
    // 6, 7.
    std::vector<tag_t> solids;
    if (failed > 0) {
        set_write_error_indicator();
    } else {
        if (made.size() > 1)
            progress_info("INFO : more than 1 Revolved solid created\n");
        solids = solid_features(made);
    }
    if (!made.empty() && solids.empty()) {
        progress_error("ERROR : Sheet body created as Revolved Feature\n");
        progress_error("ERROR : Parasolid processing will be used for this feature\n");
        delete_features(made, "Failure to delete sheet body extruded feature");
        set_write_error_indicator();
        status = -1;
    }
    // 8. The converter whenever NX failed.
    if (status != 0) {
        restore_pcurves(entries, prof);
        status = through_converter(entries, *num_ents, id, solids);
        if (status == 0)
            progress_info("INFO : Rotational sweep solid successfully created via Parasolid\n");
    }
    blank_all(written_curves);
    hand_out(solids, n_features, features);
    return status;
}
