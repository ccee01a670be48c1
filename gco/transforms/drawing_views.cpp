// Drawings moved to an origin, view-space texts placed on their drawing,
// and the view queries of the writers.
#include "gco/transforms/drawing_views.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "frame/log/run_log.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_text.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/transform_entity.h"
#include "platform/os/math_constants.h"

namespace {

// A negative type accepts any entity type. An entry with he_id below 0, or without its header or
// its entity, does not count as live.
bool live_record(const gco_data *e, int type)
{
    return e->he_id >= 0 && e->header && e->entity && (type < 0 || e->header->entity_type == type);
}

// The box and model_origin move by the same step because map_model_point_to_drawing adds
// model_origin to each point it maps; a box shifted alone would no longer surround the mapped
// content.
void shift_view(view *v, double dx, double dy)
{
    v->extents.min_extent.x += dx;
    v->extents.min_extent.y += dy;
    v->extents.max_extent.x += dx;
    v->extents.max_extent.y += dy;
    v->model_origin.x += dx;
    v->model_origin.y += dy;
}

const view *view_numbered(gco_data *entries, int count, int number)
{
    for (int i = 0; i < count; i++)
        if (entries[i].header && entries[i].header->entity_type == VIEW && entries[i].entity &&
            static_cast<const view *>(entries[i].entity)->number == number)
            return static_cast<const view *>(entries[i].entity);
    return nullptr;
}

// Scans as view_numbered does but gives the entry's index, which locate_view_drawing prints in its
// warning. When two views share a number, both functions stop at the first.
int view_index_numbered(gco_data *entries, int count, int number)
{
    for (int i = 0; i < count; i++)
        if (entries[i].header && entries[i].header->entity_type == VIEW && entries[i].entity &&
            static_cast<const view *>(entries[i].entity)->number == number)
            return i;
    return -1;
}

}  // namespace

int reset_drawing_origin(gco_block *block, const double origin[2])
{
    if (!block || !block->gco_data || !origin)
        return 0;
    gco_data *entries = block->gco_data;
    const int n = block->num_ents;
    // One pass indexes what each drawing carries: the entities of its
    // drawing space by drawing number, its views by the drawing's he_id,
    // so that every drawing is moved without a scan of the store.
    std::unordered_map<int, std::vector<int>> by_number, views_of;
    std::vector<int> drawings;
    for (int i = 0; i < n; i++) {
        gco_data *e = &entries[i];
        if (e->he_id < 0 || !e->header)
            continue;
        int type = e->header->entity_type;
        if (type == DRAWING && e->entity)
            drawings.push_back(i);
        // A view in realm 'd' goes into by_number alone, and the else keeps it out of views_of;
        // listed in both, it could be shifted twice when its drawing moves.
        if (e->header->realm == 'd' && type != DETAIL && type != DRAWING && e->entity)
            by_number[e->header->realm_id].push_back(i);
        else if (type == VIEW && e->entity)
            views_of[static_cast<const view *>(e->entity)->drawing_id].push_back(i);
    }
    int failures = 0;
    // Both maps must be complete before this loop, since a member may stand after its drawing in
    // the store.
    for (int d : drawings) {
        drawing *dw = static_cast<drawing *>(entries[d].entity);
        // The step carries the lower-left corner to the origin: a corner at (10, 5) and an origin
        // of (0, 0) give dx = -10 and dy = -5.
        const double dx = origin[0] - dw->extents.min_extent.x;
        const double dy = origin[1] - dw->extents.min_extent.y;
        if (std::fabs(dx) <= 1e-6 && std::fabs(dy) <= 1e-6)
            continue;
        // Nine terms of an identity matrix, then the translation in the last three places; z does
        // not move.
        const double move[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, dx, dy, 0};
        auto members = by_number.find(dw->number);
        if (members != by_number.end())
            for (int i : members->second) {
                int type = entries[i].header->entity_type;
                if (type == VIEW) {
                    shift_view(static_cast<view *>(entries[i].entity), dx, dy);
                } else if (transform_entity_by_matrix(entries, i, move) != 0) {
                    progress_error(
                        "Error in transformation for id %d (type %d) to reset drawing "
                        "origin (dwg id %d)\n",
                        i, type, d);
                    // A failed entity is counted and the loop goes on, so the drawing's other
                    // members and its extents still change.
                    failures++;
                }
            }
        auto views = views_of.find(entries[d].he_id);
        if (views != views_of.end())
            for (int i : views->second)
                shift_view(static_cast<view *>(entries[i].entity), dx, dy);
        // The old minimum must come off the maximum before it is zeroed: x from 10 to 110 becomes
        // 0 to 100.
        dw->extents.max_extent.x -= dw->extents.min_extent.x;
        dw->extents.max_extent.y -= dw->extents.min_extent.y;
        dw->extents.min_extent.x = 0.0;
        dw->extents.min_extent.y = 0.0;
    }
    return failures;
}

int is_ent_erased_in_view(const attributes *list, int index)
{
    if (!list || index < 0)
        return 0;
    const Gco_attribute *mask = nullptr;
    // There is no break at a match, so the last mask in the list wins when there are several.
    for (int k = 0; k < list->count && list->items; k++)
        if (list->items[k].code == ATTR_VIEW_VIS_BITMASK)
            mask = &list->items[k];
    if (!mask || mask->count < 2 || !mask->values || !mask->values[1].p)
        return 0;
    // values[0] holds the number of bits and values[1] points to the bytes, which is why a mask
    // with fewer than two values was turned away above.
    const int nbits = mask->values[0].i;
    if (nbits <= 0 || index >= nbits)
        return 0;
    const unsigned char *bytes = static_cast<const unsigned char *>(mask->values[1].p);
    // Bits count from the most significant end: index 10 lies in byte 1 and is shifted right by 5.
    // A set bit means shown, so the result is inverted, 1 giving 0 and 0 giving 1.
    return (bytes[index / 8] >> (7 - index % 8)) & 1 ? 0 : 1;
}

int map_model_point_to_drawing(gco_data *entries, int count, int view_number, double point[3])
{
    if (!entries || count <= 0 || !point)
        return -1;
    const view *v = view_numbered(entries, count, view_number);
    if (!v)
        return -1;
    // q holds the product until all three rows are done; writing straight into point would feed
    // changed coordinates to the later rows.
    double q[3];
    for (int r = 0; r < 3; r++)
        q[r] =
            v->model_to_draw[r][0] * point[0] + v->model_to_draw[r][1] * point[1] + v->model_to_draw[r][2] * point[2];
    point[0] = q[0] * v->scale.x + v->model_origin.x;
    point[1] = q[1] * v->scale.x + v->model_origin.y;
    point[2] = q[2];
    return 0;
}

void map_view_point_to_drawing(const view *v, int text, double *x, double *y)
{
    const bool placed = v->draw_data == 1;
    const double a = placed ? v->draw_angle : 0.0;
    const double tx = placed ? v->draw_tr[0] : v->model_origin.x;
    const double ty = placed ? v->draw_tr[1] : v->model_origin.y;
    // Both inputs are read into u and w before *x is overwritten, because the second formula needs
    // the old x too. With both scales 2, angle pi / 2 and translation (10, 5), the point (3, 0)
    // gives u = 6, w = 0 and lands at (10, 11).
    const double u = v->scale.x * *x, w = (text ? v->scale.x : v->scale.y) * *y;
    *x = u * cos(a) - w * sin(a) + tx;
    *y = u * sin(a) + w * cos(a) + ty;
}

// The caller must have checked index and the entry's header, as begin_view_move does; neither is
// tested here. When -1 is returned, *v and *number have not been written.
int locate_view_drawing(gco_data *entries, int count, int index, int kind, const view **v, int *number)
{
    static const char *const view_errors[3] = {"Error locating text view \n", "Error locating dimension view \n",
                                               "Error locating cross hatch view \n"};
    static const char *const debug_words[3] = {"text", "dim2", "xhatch"};
    static const char *const drawing_errors[3] = {"Error in finding drawing for text\n",
                                                  "Error in finding drawing for dimension\n",
                                                  "Error in finding drawing for cross hatch\n"};
    // A kind outside 0 to 2 takes the text messages instead of reading past the tables.
    const int k = (kind >= 0 && kind < 3) ? kind : 0;
    const gco_data *e = &entries[index];
    int vi = view_index_numbered(entries, count, e->header->realm_id);
    if (vi < 0) {
        progress_error("%s", view_errors[k]);
        return -1;
    }
    *v = static_cast<const view *>(entries[vi].entity);
    // This only warns: the view is still used, and map_view_point_to_drawing falls back to angle 0
    // and model_origin for it.
    if ((*v)->draw_data != 1) {
        progress_warning("Warning - No draw_data for view (gco id %d)\n", vi);
        if (getenv("QXL_DEBUG")) {
            progress_debug("          Moving %s (he_id %d) to drawing id (%d)\n", debug_words[k], e->he_id,
                           (*v)->drawing_id);
            progress_debug("          - assuming zero draw angle and view model_origin\n");
        }
    }
    *number = -1;
    // drawing_id is matched against the entry's he_id, but what is handed back is the drawing's
    // own number, the key that realm_id carries for entities in drawing space.
    for (int i = 0; i < count; i++)
        if (entries[i].he_id == (*v)->drawing_id && live_record(&entries[i], DRAWING)) {
            *number = static_cast<const drawing *>(entries[i].entity)->number;
            return 0;
        }
    progress_error("%s", drawing_errors[k]);
    return 0;
}

double drawing_base_angle_turned(double a, double b, int *turned)
{
    // fmod keeps the sign of the sum, so -pi / 2 stays negative and needs the full turn added
    // below to become 3 pi / 2.
    b = std::fmod(a + b, 2 * QX_PI);
    if (b < 0.0)
        b += 2 * QX_PI;
    // A tiny negative sum such as -1e-17 rounds to exactly 2 pi when the full turn is added, which
    // would fall outside the half-open range.
    if (b >= 2 * QX_PI)
        b = 0.0;
    int half = 0;
    if (std::fabs(b - QX_PI) < 0.01) {
        b = 0.0;
        half = 1;
    }
    // A view turned by pi / 2 with a text at pi gives 3 pi / 2, which becomes pi / 2 with half =
    // 1. An angle folded to 0 just above cannot match here, so at most one fold happens.
    if (std::fabs(b - 1.5 * QX_PI) < 0.01) {
        b = 0.5 * QX_PI;
        half = 1;
    }
    if (turned)
        *turned = half;
    return b;
}

double drawing_base_angle(double a, double b)
{
    return drawing_base_angle_turned(a, b, nullptr);
}

void opposite_text_anchor(char *horizontal, char *vertical)
{
    // The outer test protects the other codes: without it a 'c' would fall into the second branch
    // and become 'l'.
    if (*horizontal == 'l' || *horizontal == 'r')
        *horizontal = *horizontal == 'l' ? 'r' : 'l';
    if (*vertical == 't' || *vertical == 'b')
        *vertical = *vertical == 't' ? 'b' : 't';
}

int begin_view_move(gco_data *entries, int count, int index, int type, const char *wrong_type, int kind, const view **v,
                    int *number)
{
    if (!entries || index < 0 || index >= count)
        return -1;
    gco_data *e = &entries[index];
    if (!e->header || e->header->entity_type != type || !e->entity) {
        progress_error("%s", wrong_type);
        return -1;
    }
    if (e->header->realm != 'v')
        return 0;
    if (locate_view_drawing(entries, count, index, kind, v, number) != 0)
        return -1;
    // The header changes only once the view is found, so an entity that failed above keeps realm
    // 'v'. After the change a second call returns 0, which keeps the geometry from being mapped
    // twice.
    e->header->realm = 'd';
    e->header->realm_id = *number;
    return 1;
}

int move_text_to_drawing(gco_data *entries, int count, int index)
{
    const view *v = nullptr;
    int number = -1;
    const int rc = begin_view_move(entries, count, index, TEXT, "Error GCO object is not a text \n", 0, &v, &number);
    // Both -1 and 0 leave here; v may be used only after a 1.
    if (rc <= 0)
        return rc;
    text *t = static_cast<text *>(entries[index].entity);
    map_view_point_to_drawing(v, 1, &t->origin.x, &t->origin.y);
    int turned = 0;
    // The folding applies even when the view is not turned: a text at pi comes out at 0 and has
    // its anchor swapped.
    t->params.base_angle =
        drawing_base_angle_turned(v->draw_data == 1 ? v->draw_angle : 0.0, t->params.base_angle, &turned);
    if (turned)
        opposite_text_anchor(&t->params.justification, &t->params.vjustification);
    return 0;
}
