// Records the model pass gives back once their NX objects exist.
#include "nx_write/core/written_records.h"

#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_topology.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

void find_kept_records(const gco_data *entries, int num_ents, std::vector<char> *kept)
{
    kept->assign(num_ents > 0 ? (size_t)num_ents : 0, 0);
    auto keep = [&](int32_t id) {
        if (id >= 0 && id < num_ents)
            (*kept)[(size_t)id] = 1;
    };
    for (int i = 0; i < num_ents; i++) {
        const gco_data *e = &entries[i];
        if (!e->header)
            continue;
        if (e->relations && e->relations->items)
            for (int k = 0; k < e->relations->count; k++)
                keep(e->relations->items[k].value);
        const int type = e->header->entity_type;
        // A dimension's datums name the geometry it measures by GCO id: the
        // dimension pass and the GD&T writer (a datum target's point) read
        // their records after the model pass.
        if (type == DIMENSION2 && e->entity) {
            const dimension2 *d = static_cast<const dimension2 *>(e->entity);
            for (int k = 0; d->datum && k < d->ndatum; k++)
                if (d->datum[k])
                    keep(d->datum[k]->he_id);
        }
        if (type == DIMENSION && e->entity) {
            const dimension *d = static_cast<const dimension *>(e->entity);
            for (int k = 0; d->datum && k < d->ndatum; k++)
                if (d->datum[k])
                    keep(d->datum[k]->he_id);
        }
        if ((type == GROUP || type == DETAIL) && e->entity) {
            const detail *d = static_cast<const detail *>(e->entity);
            for (int k = 0; d->ents && k < d->num_ents; k++)
                keep(d->ents[k]);
        }
    }
}

int store_without_views(const gco_data *entries, int num_ents)
{
    for (int i = 0; i < num_ents; i++) {
        const gco_data *e = &entries[i];
        if (e->he_id < 0 || !e->header)
            continue;
        const int type = e->header->entity_type;
        if (type == VIEW || type == VIEW_3D || type == DRAWING)
            return 0;
    }
    return 1;
}

namespace {

// A written view-dependent point or curve of usage 'n', without relations,
// not kept.
bool releasable_view_entry(const gco_data *e, int id, const std::vector<char> &kept)
{
    if (!e->header || e->tg_id <= 0 || e->relations || ((size_t)id < kept.size() && kept[(size_t)id]))
        return false;
    const entity_header *h = e->header;
    const int type = h->entity_type;
    const bool geometry = type == POINT || type == STRING || type == CONIC || type == PCURVE;
    return h->realm == 'v' && h->usage == 'n' && geometry;
}

}  // namespace

void find_view_kept_records(const gco_data *entries, int num_ents, std::vector<char> *kept)
{
    find_kept_records(entries, num_ents, kept);
    // The boundaries are named by their header ids.
    std::unordered_set<int32_t> boundaries;
    for (int i = 0; i < num_ents; i++) {
        const gco_data *e = &entries[i];
        if (!e->header || e->header->entity_type != X_HATCH || !e->entity)
            continue;
        const xhatch *x = static_cast<const xhatch *>(e->entity);
        for (int k = 0; x->ent_list && k < x->nents; k++)
            boundaries.insert(x->ent_list[k]);
    }
    for (int j = 0; j < num_ents && !boundaries.empty(); j++)
        if (entries[j].header && boundaries.count(entries[j].he_id))
            (*kept)[(size_t)j] = 1;
}

std::vector<int> views_unread_before_view_pass(const gco_data *entries, int num_ents, int first, int last,
                                               int skip_empty_views)
{
    auto live = [&](int i) { return entries[i].he_id >= 0 && entries[i].header; };
    std::vector<const gco_data *> views;
    for (int i = 0; i < num_ents; i++) {
        if (!live(i))
            continue;
        const int type = entries[i].header->entity_type;
        if (type == VIEW && entries[i].entity)
            views.push_back(&entries[i]);
    }
    std::vector<int> model;
    for (int i = std::max(first, 0); skip_empty_views && i < last && i < num_ents; i++) {
        const entity_header *h = entries[i].header;
        if (live(i) && h->realm == 'm' && h->usage != 'g' && h->entity_type != DRAWING && h->entity_type != VIEW)
            model.push_back(i);
    }
    std::vector<int> numbers, shared, shown;
    for (const gco_data *v : views) {
        const int number = static_cast<const view *>(v->entity)->number;
        numbers.push_back(number);
        bool shows = !skip_empty_views;
        for (size_t k = 0; k < model.size() && !shows; k++)
            shows = !is_ent_erased_in_view(v->attributes, model[k]);
        if (shows)
            shown.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    for (size_t k = 1; k < numbers.size(); k++)
        if (numbers[k] == numbers[k - 1])
            shared.push_back(numbers[k]);
    std::sort(shown.begin(), shown.end());
    std::vector<int> out;
    for (int number : shown)
        if (!std::binary_search(shared.begin(), shared.end(), number) && (out.empty() || out.back() != number))
            out.push_back(number);
    return out;
}

view_content_boxes &released_view_boxes()
{
    static view_content_boxes boxes;
    return boxes;
}

int release_written_view_record(gco_data *entries, int id, const std::vector<char> &kept, const std::vector<int> &views,
                                view_content_boxes *boxes)
{
    gco_data *e = &entries[id];
    if (!e->entity || !releasable_view_entry(e, id, kept))
        return 0;
    const int number = e->header->realm_id;
    if (!std::binary_search(views.begin(), views.end(), number))
        return 0;
    const attributes *list = e->attributes;
    for (int k = 0; list && list->items && k < list->count; k++) {
        const Gco_attribute &a = list->items[k];
        if (a.code != ATTR_DISPLAY_RECORD)
            continue;
        // The view number is a display record's first value.
        if (a.count < 8 || !a.values || a.values[0].i == number)
            return 0;
    }
    // The drawing pass fits a drawing without a size to its views' content
    // (should the record stay after all, the fit widens by its box twice,
    // which changes nothing).
    add_view_content_box(boxes, entries, id);
    return release_view_dependent_record(entries, id, kept);
}

int release_view_dependent_record(gco_data *entries, int id, const std::vector<char> &kept)
{
    gco_data *e = &entries[id];
    if (!e->entity || !releasable_view_entry(e, id, kept))
        return 0;
    free_gco_entity(entries, id);
    if (e->entity)
        return 0;
    const int dead[2] = {ATTR_TAG, ATTR_DISPLAY_RECORD};
    delete_attributes_and_fit(entries, id, 2, dead);
    return 1;
}

namespace {

// A written standalone point or string of the model realm (with `no_views`
// also a conic, B-spline curve or surface) of usage 'n', without relations,
// not kept.
bool releasable_written_record(const gco_data *e, int id, const std::vector<char> &kept, int no_views)
{
    if (!e->header || !e->entity || e->tg_id <= 0 || e->relations)
        return false;
    if ((size_t)id < kept.size() && kept[(size_t)id])
        return false;
    const entity_header *h = e->header;
    const int type = h->entity_type;
    const bool geometry =
        type == POINT || type == STRING || (no_views && (type == CONIC || type == PCURVE || type == PSURFACE));
    return h->realm == 'm' && h->usage == 'n' && geometry;
}

}  // namespace

int release_written_record(gco_data *entries, int id, const std::vector<char> &kept, int no_views)
{
    gco_data *e = &entries[id];
    if (!releasable_written_record(e, id, kept, no_views))
        return 0;
    free_gco_entity(entries, id);
    if (e->entity)
        return 0;
    // Its identifier is the NX object's name now.
    const int dead[2] = {ATTR_TAG, ATTR_DISPLAY_RECORD};
    delete_attributes_and_fit(entries, id, no_views ? 2 : 1, dead);
    return 1;
}

namespace {

// Keeps entry id's colour in the table, which grows with the ids moved, a
// few thousand entries ahead, so that its pages come as the pass reaches
// them rather than for the whole store at its first entry.
void keep_moved_colour(moved_colours *moved, int num_ents, int id, int32_t kind, int32_t value)
{
    if (moved->kind_value.size() < 2 * (size_t)id + 2)
        moved->kind_value.resize(2 * std::min((size_t)num_ents, (size_t)id + 4096), INT32_MIN);
    moved->kind_value[2 * (size_t)id] = kind;
    moved->kind_value[2 * (size_t)id + 1] = value;
}

}  // namespace

int move_written_colour(gco_data *entries, int num_ents, int id, moved_colours *moved)
{
    gco_data *e = &entries[id];
    if (!moved || id < 0 || id >= num_ents || !e->attributes || e->entity)
        return 0;
    const attributes *list = e->attributes;
    int32_t kind = INT32_MIN, value = 0;
    if (list->count > 1)
        return 0;
    if (list->count == 1 && (!list->items || list->items[0].code != ATTR_COLOUR ||
                             get_colour_attribute(entries, id, &kind, &value) != 0 || kind == INT32_MIN))
        return 0;
    if (kind != INT32_MIN)
        keep_moved_colour(moved, num_ents, id, kind, value);
    free_attributes(&e->attributes);
    return 1;
}

int release_written_record_moving_colour(gco_data *entries, int num_ents, int id, const std::vector<char> &kept,
                                         moved_colours *moved)
{
    gco_data *e = &entries[id];
    if (!releasable_written_record(e, id, kept, 1))
        return 0;
    free_gco_entity(entries, id);
    if (e->entity)
        return 0;
    // The list goes whole when nothing but the identifier, the display
    // records and one COLOUR item is in it: no list fitted to the COLOUR
    // item alone only to be given back at once.
    attributes *list = e->attributes;
    if (moved && list && list->items && id < num_ents) {
        int left = 0;
        int colour_row = -1;
        for (int k = 0; k < list->count; k++) {
            const int code = list->items[k].code;
            if (code == ATTR_TAG || code == ATTR_DISPLAY_RECORD)
                continue;
            left++;
            if (code == ATTR_COLOUR)
                colour_row = k;
        }
        // The one COLOUR item left is the one get_colour_attribute reads.
        int32_t kind = INT32_MIN, value = 0;
        if (left == 1 && colour_row >= 0) {
            const Gco_attribute &a = list->items[colour_row];
            if (a.type == 'i' && a.count >= 2 && a.values) {
                kind = a.values[0].i;
                value = a.values[1].i;
            }
        }
        if (left == 0 || kind != INT32_MIN) {
            if (kind != INT32_MIN)
                keep_moved_colour(moved, num_ents, id, kind, value);
            free_attributes(&e->attributes);
            return 1;
        }
    }
    const int dead[2] = {ATTR_TAG, ATTR_DISPLAY_RECORD};
    delete_attributes_and_fit(entries, id, 2, dead);
    move_written_colour(entries, num_ents, id, moved);
    return 1;
}

int moved_colour(const moved_colours *moved, int id, int32_t *kind, int32_t *value)
{
    if (!moved || id < 0 || 2 * (size_t)id + 1 >= moved->kind_value.size() ||
        moved->kind_value[2 * (size_t)id] == INT32_MIN)
        return -1;
    *kind = moved->kind_value[2 * (size_t)id];
    *value = moved->kind_value[2 * (size_t)id + 1];
    return 0;
}

int set_moved_colour(moved_colours *moved, int id, int32_t kind, int32_t value)
{
    int32_t k = 0, v = 0;
    if (moved_colour(moved, id, &k, &v) != 0)
        return -1;
    moved->kind_value[2 * (size_t)id] = kind;
    moved->kind_value[2 * (size_t)id + 1] = value;
    return 0;
}

namespace {

// Calls visit(part) for every entry the faces of solid b name: the faces,
// their surfaces, edges and vertices, and the edges' curves and vertices.
template <typename Visit>
void visit_solid_parts(const gco_data *entries, int num_ents, const brep *b, Visit visit)
{
    auto named = [&](int32_t id, int type) {
        return id >= 0 && id < num_ents && entries[id].header && entries[id].header->entity_type == type &&
               entries[id].entity;
    };
    int at = 0;
    for (int s = 0; b->nfaces && b->faceid && s < b->nshells; s++)
        for (int k = 0; k < b->nfaces[s]; k++, at++) {
            const int32_t fid = b->faceid[at];
            if (!visit(fid) || !named(fid, FACE))
                continue;
            const face *f = static_cast<const face *>(entries[fid].entity);
            visit(f->surfid);
            const int32_t n = face_entry_count(f);
            for (int32_t j = 0; f->edgeptr && j < n; j++) {
                const int32_t ref = f->edgeptr[j];
                if (ref < 0) {
                    visit(-ref);
                    continue;
                }
                if (ref == 0 || !visit(ref) || !named(ref, EDGE))
                    continue;
                const edge *g = static_cast<const edge *>(entries[ref].entity);
                visit(g->curvid);
                visit(g->vertid[0]);
                visit(g->vertid[1]);
            }
        }
}

// The kinds whose records name no entry, or only through what
// find_kept_records keeps (a group's members): any other kind (a CSG,
// facetted or primitive solid, whose converter run files the whole store,
// an offset or a sweep of a face, a trimmed surface, a dimension, an open
// solid) may read a solid's parts after its body is written.
bool names_no_solid_part(int type)
{
    switch (type) {
    case UNKNOWN:
    case DESIGN:
    case POINT:
    case CONIC:
    case STRING:
    case PCURVE:
    case PSURFACE:
    case PLANE:
    case CYLINDER:
    case CONE:
    case SPHERE:
    case TORUS:
    case VERTEX:
    case EDGE:
    case FACE:
    case BREPSOL:
    case GROUP:
        return true;
    default:
        return false;
    }
}

}  // namespace

void find_solid_owners(const gco_data *entries, int num_ents, std::vector<int32_t> *owner)
{
    owner->clear();
    bool solids = false;
    for (int i = 0; i < num_ents; i++) {
        if (entries[i].header && !names_no_solid_part(entries[i].header->entity_type))
            return;
        solids = solids || (entries[i].header && entries[i].header->entity_type == BREPSOL);
    }
    // Without a B-rep solid there is nothing to give back: no table.
    if (!solids)
        return;
    owner->assign(num_ents > 0 ? (size_t)num_ents : 0, -1);
    for (int i = 0; i < num_ents; i++) {
        const gco_data *e = &entries[i];
        if (!e->header || e->header->entity_type != BREPSOL || !e->entity)
            continue;
        visit_solid_parts(entries, num_ents, static_cast<const brep *>(e->entity), [&](int32_t id) {
            if (id < 0 || id >= num_ents)
                return false;
            int32_t &o = (*owner)[(size_t)id];
            if (o == i)
                return false;  // met already: its parts are listed
            o = o == -1 ? i : -2;
            return true;
        });
    }
}

int release_written_solid(gco_data *entries, int num_ents, int id, const std::vector<char> &kept,
                          const std::vector<int32_t> &owner)
{
    gco_data *e = &entries[id];
    if (owner.size() != (size_t)num_ents || !e->header || !e->entity || e->tg_id <= 0 || e->relations)
        return 0;
    const entity_header *h = e->header;
    if (h->entity_type != BREPSOL || h->realm != 'm' || h->usage != 'n')
        return 0;
    if ((size_t)id < kept.size() && kept[(size_t)id])
        return 0;
    std::vector<int32_t> parts;
    std::unordered_set<int32_t> seen;
    bool alone = true;
    visit_solid_parts(entries, num_ents, static_cast<const brep *>(e->entity), [&](int32_t part) {
        if (part < 0 || part >= num_ents || owner[(size_t)part] != id) {
            alone = alone && part < 0;
            return false;
        }
        const gco_data *p = &entries[part];
        if (!p->header || p->header->usage != 'g' || p->relations || ((size_t)part < kept.size() && kept[(size_t)part]))
            alone = false;
        if (!seen.insert(part).second)
            return false;
        parts.push_back(part);
        return true;
    });
    if (!alone || parts.empty())
        return 0;
    for (int32_t part : parts)
        free_gco_entity(entries, part);
    return 1;
}
