// Extents of realms, views and drawings: the boxes of the entities of one
// realm, views fitted to what they show, drawings to their views.
#include <cfloat>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "geometry/entity_ops/record_boxes.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"
#include "gco/transforms/placed_extents.h"
#include "geometry/entity_ops/edge_face_boxes.h"
#include "geometry/kernels/compound_extents.h"

namespace {

const int k_skip_member_code = 30318;

struct RealmBox {
    double b[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
    bool added = false;
    std::vector<int> dittos;  // measured together at the end

    void add_entry(gco_data *entries, int count, int i, int skip_marked);
    void finish(gco_data *entries, int count, int skip_marked)
    {
        if (dittos.empty())
            return;
        calc_ditto_list_extents(entries, count, dittos.data(), (int)dittos.size(), skip_marked, b);
        if (b[0] <= b[3])
            added = true;
        dittos.clear();
    }
};

bool marked(const gco_data *e)
{
    const attributes *a = e->attributes;
    for (int k = 0; a && a->items && k < a->count; k++)
        if (a->items[k].code == k_skip_member_code && a->items[k].type == 'i')
            return true;
    return false;
}

bool counts_in_realms(const gco_data *e, int skip_marked)
{
    return e->he_id >= 0 && e->header && e->header->usage != 'g' && e->entity && !(skip_marked && marked(e));
}

// The box of one entry by its kind; false for kinds without one.
bool widen_by_entry(gco_data *entries, int count, int i, int skip_marked, double box[6])
{
    const gco_data *e = &entries[i];
    switch (e->header->entity_type) {
    case POINT:
    case CONIC:
    case STRING:
    case PCURVE:
    case PSURFACE:
    case FCETSOL:
        return calc_simple_entity_extents(e, box) != 0;
    case TEXT:
        calc_text_extents(e, box);
        return true;
    case FACE:
        calc_face_extents(entries, count, i, box);
        return true;
    case BREPSOL:
    case OPENSOL:
        calc_brep_extents_in(entries, count, i, box);
        return true;
    case DIMENSION:
        calc_dimension_extents(e, box);
        return true;
    case DIMENSION2:
        calc_dimension2_extents(e, box);
        return true;
    case X_HATCH:
        calc_xhatch_extents(e, box);
        return true;
    case CST:
        calc_cst_extents(e, box);
        return true;
    case COMP_CRV:
        calc_comp_crv_extents(entries, count, i, box);
        return true;
    case GROUP:
        calc_detail_extents(entries, count, i, skip_marked, box);
        return true;
    case FSOL2:
        calc_fsol2_extents(e, box);
        return true;
    default:
        return false;
    }
}

void RealmBox::add_entry(gco_data *entries, int count, int i, int skip_marked)
{
    // Dittos wait for one walk over all of them: a detail is measured once
    // per placement class, not once per ditto.
    if (entries[i].header->entity_type == DITTO)
        dittos.push_back(i);
    else if (widen_by_entry(entries, count, i, skip_marked, b))
        added = true;
}

void default_realm_box(double box[6])
{
    for (int k = 0; k < 3; k++) {
        box[k] = -1.0;
        box[k + 3] = 1.0;
    }
}

bool is_default_box(const double box[6])
{
    for (int k = 0; k < 3; k++)
        if (box[k] != -1.0 || box[k + 3] != 1.0)
            return false;
    return true;
}

// The boxes of realms 'v' and 'd' by realm_id, and of realm 'm', in one
// pass over the store.
struct RealmIndex {
    RealmBox model;
    std::unordered_map<int, RealmBox> views, drawings;
    // Annotations carried from a view's space onto its drawing, by the
    // view's number: their boxes are already drawing positions.
    std::unordered_map<int, RealmBox> moved;

    void build(gco_data *entries, int count, const int *moved_from, const view_content_boxes *given)
    {
        // Boxes of entries whose records are gone, as their records gave.
        if (given)
            for (const auto &g : given->by_view) {
                RealmBox &r = views[g.first];
                for (int k = 0; k < 6; k++)
                    r.b[k] = g.second.b[k];
                r.added = true;
            }
        for (int i = 0; i < count; i++) {
            const gco_data *e = &entries[i];
            if (!counts_in_realms(e, 0))
                continue;
            if (moved_from && moved_from[i] >= 0 && e->header->realm == 'd')
                moved[moved_from[i]].add_entry(entries, count, i, 0);
            RealmBox *r = nullptr;
            switch (e->header->realm) {
            case 'm':
                r = &model;
                break;
            case 'v':
                r = &views[e->header->realm_id];
                break;
            case 'd':
                r = &drawings[e->header->realm_id];
                break;
            default:
                break;
            }
            if (r)
                r->add_entry(entries, count, i, 0);
        }
        model.finish(entries, count, 0);
        for (auto &v : views)
            v.second.finish(entries, count, 0);
        for (auto &d : drawings)
            d.second.finish(entries, count, 0);
        for (auto &m : moved)
            m.second.finish(entries, count, 0);
    }

    static void result(const RealmBox *r, double box[6])
    {
        if (r && r->added && r->b[0] <= r->b[3]) {
            for (int k = 0; k < 6; k++)
                box[k] = r->b[k];
        } else {
            default_realm_box(box);
        }
    }

    void view_box(int number, double box[6]) const
    {
        auto it = views.find(number);
        result(it == views.end() ? nullptr : &it->second, box);
    }
    void drawing_box(int number, double box[6]) const
    {
        auto it = drawings.find(number);
        result(it == drawings.end() ? nullptr : &it->second, box);
    }
    void moved_box(int number, double box[6]) const
    {
        auto it = moved.find(number);
        result(it == moved.end() ? nullptr : &it->second, box);
    }
};

// A boundary the view does not know: an empty (inverted) or non-finite
// rectangle, or one that spans the whole model space either way.
bool boundary_undetermined(const view *v)
{
    const double uf = effective_units_factor(translator_options.units_factor);
    const double huge = DBL_MAX / uf;
    const sheet_point &lo = v->extents.min_extent, &hi = v->extents.max_extent;
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y))
        return true;
    // A box of no area (a view written without a boundary of its own)
    // clips nothing that could be shown either.
    if (lo.x >= hi.x || lo.y >= hi.y)
        return true;
    return lo.x <= -huge && lo.y <= -huge && hi.x >= huge && hi.y >= huge;
}

// A model box seen in the view on its drawing: its centre through
// model_to_draw, half its diagonal as the radius, the x scale for both.
void box_on_drawing(const view *v, const double box[6], double out[4])
{
    double c[3], d2 = 0.0;
    for (int k = 0; k < 3; k++) {
        c[k] = 0.5 * (box[k] + box[k + 3]);
        d2 += (box[k + 3] - box[k]) * (box[k + 3] - box[k]);
    }
    const double r = 0.5 * std::sqrt(d2);
    double p[3];
    for (int i = 0; i < 3; i++)
        p[i] = v->model_to_draw[i][0] * c[0] + v->model_to_draw[i][1] * c[1] + v->model_to_draw[i][2] * c[2];
    out[0] = (p[0] - r) * v->scale.x + v->model_origin.x;
    out[1] = (p[1] - r) * v->scale.x + v->model_origin.y;
    out[2] = (p[0] + r) * v->scale.x + v->model_origin.x;
    out[3] = (p[1] + r) * v->scale.x + v->model_origin.y;
}

bool model_seen_in_view(const gco_data *v, const std::vector<int> &model_entries)
{
    for (int i : model_entries)
        if (!is_ent_erased_in_view(v->attributes, i))
            return true;
    return false;
}

bool live_view(const gco_data *e)
{
    return e->he_id >= 0 && e->header && e->header->entity_type == VIEW && e->entity && e->header->usage != 'g';
}

// undetermined: 1 for a view whose boundary is its content; empty: 1 for
// a view that shows nothing, which then does not size its drawing.
void fit_views(gco_data *entries, int count, const RealmIndex &realms, std::vector<char> &undetermined,
               std::vector<char> &empty)
{
    double model_box[6];
    RealmIndex::result(&realms.model, model_box);
    const bool model_empty = is_default_box(model_box);
    std::vector<int> model_entries;
    for (int i = 0; i < count && !model_empty; i++) {
        const gco_data *e = &entries[i];
        if (e->he_id >= 0 && e->header && e->header->realm == 'm' && e->header->usage != 'g' &&
            e->header->entity_type != DRAWING && e->header->entity_type != VIEW)
            model_entries.push_back(i);
    }
    for (int i = 0; i < count; i++) {
        gco_data *e = &entries[i];
        if (!live_view(e))
            continue;
        view *v = static_cast<view *>(e->entity);
        undetermined[i] = boundary_undetermined(v) ? 1 : 0;
        const bool seen = !model_empty && model_seen_in_view(e, model_entries);
        double own[6], carried[6];
        realms.view_box(v->number, own);
        realms.moved_box(v->number, carried);
        const bool has_own = !is_default_box(own);
        const bool has_carried = !is_default_box(carried);
        if (!seen && !has_own && !has_carried) {
            empty[i] = 1;
            if (undetermined[i]) {
                e->he_id = GCO_ID_FREE;
                progress_warning("Warning - View %d - %s removed from drawing\n", i, v->name ? v->name : "");
                progress_warning("          as it contains no model or view entities\n");
                progress_warning("          and its boundaries cannot be determined.\n");
            }
            continue;
        }
        double content[4] = {DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
        double part[4];
        if (seen) {
            box_on_drawing(v, model_box, part);
            for (int k = 0; k < 2; k++) {
                content[k] = std::fmin(content[k], part[k]);
                content[k + 2] = std::fmax(content[k + 2], part[k + 2]);
            }
        }
        if (has_own) {
            box_on_drawing(v, own, part);
            for (int k = 0; k < 2; k++) {
                content[k] = std::fmin(content[k], part[k]);
                content[k + 2] = std::fmax(content[k + 2], part[k + 2]);
            }
        }
        if (has_carried) {
            // Already on the drawing: no view mapping.
            content[0] = std::fmin(content[0], carried[0]);
            content[1] = std::fmin(content[1], carried[1]);
            content[2] = std::fmax(content[2], carried[3]);
            content[3] = std::fmax(content[3], carried[4]);
        }
        sheet_point &lo = v->extents.min_extent, &hi = v->extents.max_extent;
        if (undetermined[i]) {
            // Nothing to clip: the content is the boundary.
            lo = {content[0], content[1]};
            hi = {content[2], content[3]};
            continue;
        }
        // Content that lies beside the box is not shown through it: the box
        // stays the view's boundary (the content clipped away would leave
        // min above max, a rectangle no drawing takes).
        if (content[0] > hi.x || content[2] < lo.x || content[1] > hi.y || content[3] < lo.y)
            continue;
        if (content[0] > lo.x)
            lo.x = content[0];
        if (content[1] > lo.y)
            lo.y = content[1];
        if (content[2] < hi.x)
            hi.x = content[2];
        if (content[3] < hi.y)
            hi.y = content[3];
    }
    for (int i = 0; i < count; i++) {
        if (!undetermined[i] || !live_view(&entries[i]))
            continue;
        view *v = static_cast<view *>(entries[i].entity);
        sheet_point &lo = v->extents.min_extent, &hi = v->extents.max_extent;
        const double wx = 0.05 * (hi.x - lo.x), wy = 0.05 * (hi.y - lo.y);
        lo.x -= wx;
        lo.y -= wy;
        hi.x += wx;
        hi.y += wy;
    }
}

void fit_drawings(gco_data *entries, int count, const RealmIndex &realms, const std::vector<char> &empty)
{
    std::unordered_map<int, std::vector<int>> views_by_he_id;
    for (int i = 0; i < count; i++)
        if (entries[i].he_id >= 0 && entries[i].header && entries[i].header->entity_type == VIEW && entries[i].entity)
            views_by_he_id[entries[i].he_id].push_back(i);
    for (int i = 0; i < count; i++) {
        gco_data *e = &entries[i];
        if (e->he_id < 0 || !e->header || e->header->entity_type != DRAWING || !e->entity)
            continue;
        drawing *d = static_cast<drawing *>(e->entity);
        double lo[2] = {1000, 1000}, hi[2] = {-1000, -1000};
        int kept = 0;
        for (int k = 0; k < d->view_count && d->view_ids; k++) {
            const int id = d->view_ids[k];
            const view *found = nullptr;
            int found_at = -1;
            auto it = views_by_he_id.find(id);
            for (size_t j = 0; it != views_by_he_id.end() && j < it->second.size() && !found; j++) {
                const view *v = static_cast<const view *>(entries[it->second[j]].entity);
                if (v->drawing_id == e->he_id) {
                    found = v;
                    found_at = it->second[j];
                }
            }
            if (!found) {
                progress_warning("Warning - View he_id %d removed from drawing\n", id);
                continue;
            }
            d->view_ids[kept++] = id;
            // A view that shows nothing keeps its place in the drawing but
            // does not size the sheet (its box may be the +-100000 default).
            if (empty[size_t(found_at)])
                continue;
            lo[0] = std::fmin(lo[0], found->extents.min_extent.x);
            lo[1] = std::fmin(lo[1], found->extents.min_extent.y);
            hi[0] = std::fmax(hi[0], found->extents.max_extent.x);
            hi[1] = std::fmax(hi[1], found->extents.max_extent.y);
        }
        if (d->view_ids)
            d->view_count = kept;
        // The drawing's own entities widen it; an empty drawing realm's
        // default box (-1 to 1) only stands in when nothing else sizes the
        // drawing: added to views that start at the sheet's corner, it grew
        // the sheet by a millimetre with every trip through V4 and back.
        double own[6];
        realms.drawing_box(d->number, own);
        if (!is_default_box(own) || lo[0] > hi[0] || lo[1] > hi[1]) {
            lo[0] = std::fmin(lo[0], own[0]);
            lo[1] = std::fmin(lo[1], own[1]);
            hi[0] = std::fmax(hi[0], own[3]);
            hi[1] = std::fmax(hi[1], own[4]);
        }
        d->extents.min_extent = {lo[0], lo[1]};
        d->extents.max_extent = {hi[0], hi[1]};
    }
}

}  // namespace

int add_view_content_box(view_content_boxes *boxes, const gco_data *entries, int id)
{
    const gco_data *e = &entries[id];
    if (!boxes || !counts_in_realms(e, 0) || e->header->realm != 'v')
        return 0;
    const int type = e->header->entity_type;
    if (type != POINT && type != CONIC && type != STRING && type != PCURVE)
        return 0;
    auto found = boxes->by_view.find(e->header->realm_id);
    if (found == boxes->by_view.end()) {
        const RealmBox fresh;
        view_content_box box;
        for (int k = 0; k < 6; k++)
            box.b[k] = fresh.b[k];
        found = boxes->by_view.emplace(e->header->realm_id, box).first;
    }
    return calc_simple_entity_extents(e, found->second.b);
}

double calc_realm_extents(gco_data *entries, int first, int end, char realm, int realm_id, int skip_marked,
                          double box[6])
{
    RealmBox r;
    for (int i = first < 0 ? 0 : first; entries && i < end; i++) {
        const gco_data *e = &entries[i];
        if (!counts_in_realms(e, skip_marked) || e->header->realm != realm ||
            (realm != 'm' && e->header->realm_id != realm_id))
            continue;
        r.add_entry(entries, end, i, skip_marked);
    }
    r.finish(entries, end, skip_marked);
    RealmIndex::result(&r, box);
    return box[0];
}

double calc_realm_extents_all(gco_data *entries, int count, char realm, int realm_id, double box[6])
{
    return calc_realm_extents(entries, 0, count, realm, realm_id, 0, box);
}

void fit_drawing_view_extents(gco_data *entries, int count)
{
    fit_drawing_view_extents_moved(entries, count, nullptr);
}

void fit_drawing_view_extents_moved(gco_data *entries, int count, const int *moved_from,
                                    const view_content_boxes *given)
{
    if (!entries || count <= 0)
        return;
    RealmIndex realms;
    realms.build(entries, count, moved_from, given);
    std::vector<char> undetermined(static_cast<size_t>(count), 0), empty(static_cast<size_t>(count), 0);
    fit_views(entries, count, realms, undetermined, empty);
    fit_drawings(entries, count, realms, empty);
}

int check_layer_visibility(gco_data *entries, int index, int layer)
{
    const gco_data *e = (entries && index >= 0) ? &entries[index] : nullptr;
    const int type = (e && e->header && e->entity) ? e->header->entity_type : -1;
    int bits = 0;
    const uint16_t *mask = nullptr;
    if (type == VIEW) {
        const view *v = static_cast<const view *>(e->entity);
        bits = v->layer_mask_count < 0 ? -v->layer_mask_count : v->layer_mask_count;
        mask = v->layer_mask;
    } else if (type == DRAWING) {
        const drawing *d = static_cast<const drawing *>(e->entity);
        bits = d->layer_mask_count;
        mask = d->layer_mask;
    } else {
        progress_error("Error - wrong GCO type for layer visibility check\n");
        return -1;
    }
    if (layer < 0 || layer >= bits || !mask)
        return 1;
    return (mask[layer / 16] >> (15 - layer % 16)) & 1;
}
