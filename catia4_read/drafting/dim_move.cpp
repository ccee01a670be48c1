// The views and drawings of the store by plane number, and the move of a
// view-space DIMENSION2 into its drawing.
#include "catia4_read/drafting/dim_views.h"
#include "catia4_read/drafting/dim_v4.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <unordered_map>

namespace {
// Filled from the entries added since the last question, so that each
// annotation costs no scan of the store.
struct plane_map {
    const gco_data *entries = nullptr;
    const void *first = nullptr;  // the first entry's header: a new store at the same address differs
    int scanned = 0;
    std::unordered_map<int, int> view_of_plane;     // first VIEW of each number
    std::unordered_map<int, int> drawing_of_plane;  // first DRAWING of each number
    std::unordered_map<int, int> drawing_of_id;     // DRAWING by he_id
};
plane_map g_map;

const plane_map &updated(const gco_data *entries, int count)
{
    const void *first = count > 0 ? entries[0].header : nullptr;
    if (g_map.entries != entries || g_map.first != first || count < g_map.scanned)
        g_map = plane_map{entries, first, 0, {}, {}, {}};
    for (; g_map.scanned < count; ++g_map.scanned) {
        const gco_data &e = entries[g_map.scanned];
        if (!e.header || !e.entity)
            continue;
        if (e.header->entity_type == VIEW)
            g_map.view_of_plane.emplace(static_cast<const view *>(e.entity)->number, g_map.scanned);
        else if (e.header->entity_type == DRAWING) {
            g_map.drawing_of_plane.emplace(static_cast<const drawing *>(e.entity)->number, g_map.scanned);
            g_map.drawing_of_id.emplace(e.he_id, g_map.scanned);
        }
    }
    return g_map;
}

int find(const std::unordered_map<int, int> &m, int key)
{
    auto f = m.find(key);
    return f == m.end() ? -1 : f->second;
}

// The entry found must still be of its type (a store changed in place is
// scanned again).
int checked(const gco_data *entries, int count, int type, int index)
{
    if (index < 0 || (entries[index].header && entries[index].header->entity_type == type && entries[index].entity))
        return index;
    g_map = plane_map{};
    updated(entries, count);
    return -2;
}

bool debug_at(int level)
{
    return translator_options.debug_level == level;
}

struct view_move {
    double s, c, n, tx, ty, radians;
};

void move_point(const view_move &m, double *x, double *y, const char *label, int index)
{
    if (label && debug_at(4))
        progress_debug("Debug: %s_text[%d]->origin %f, %f ", label, index, *x, *y);
    const double px = m.s * *x, py = m.s * *y;
    *x = px * m.c - py * m.n + m.tx;
    *y = px * m.n + py * m.c + m.ty;
    if (label && debug_at(4))
        progress_continue("Debug: => %f, %f \n", *x, *y);
}

double turn_degrees(double a, double by)
{
    a += by;
    if (a > 360)
        a -= 360;
    if (a > 180)
        a -= 180;
    if (a > 179)
        a = 0;
    return a;
}

double turn_text(double a, double by)
{
    a += by;
    if (a > 2 * QX_PI)
        a -= 2 * QX_PI;
    if (fabs(a - QX_PI) < 0.01)
        a = 0;
    if (fabs(a - 1.5 * QX_PI) < 0.01)
        a = QX_PI / 2;
    return a;
}
}  // namespace

int cat_view_of_plane(const gco_data *entries, int count, int plane)
{
    int i = checked(entries, count, VIEW, find(updated(entries, count).view_of_plane, plane));
    return i == -2 ? find(g_map.view_of_plane, plane) : i;
}

int cat_drawing_of_plane(const gco_data *entries, int count, int plane)
{
    int i = checked(entries, count, DRAWING, find(updated(entries, count).drawing_of_plane, plane));
    return i == -2 ? find(g_map.drawing_of_plane, plane) : i;
}

int cat_drawing_of_view(const gco_data *entries, int count, int view_index)
{
    const view *v = static_cast<const view *>(entries[view_index].entity);
    int i = checked(entries, count, DRAWING, find(updated(entries, count).drawing_of_id, v->drawing_id));
    return i == -2 ? find(g_map.drawing_of_id, v->drawing_id) : i;
}

int move_dim_to_draw(int, gco_data *entries, int index, int back_plane)
{
    if (cat_drawing_of_plane(entries, index + 1, back_plane) >= 0)
        return 0;
    if (debug_at(4))
        progress_debug("Debug: in move_dim_to_draw\n");
    gco_data &e = entries[index];
    if (!e.header || e.header->entity_type != DIMENSION2 || !e.entity) {
        progress_error("Error: locating dimension view \n");
        return -1;
    }
    dimension2 *d = static_cast<dimension2 *>(e.entity);
    const int vi = cat_view_of_plane(entries, index + 1, d->picture_number);
    if (vi < 0) {
        progress_error("Error: locating dimension view \n");
        return -1;
    }
    // The view's own drawing: other sheets' dimensions stay on their sheets.
    const int di = cat_drawing_of_view(entries, index + 1, vi);
    if (di < 0) {
        progress_error("Error: locating drawing of dimension view \n");
        return -1;
    }
    const view *v = static_cast<const view *>(entries[vi].entity);
    const int number = static_cast<const drawing *>(entries[di].entity)->number;
    const double theta = v->draw_data ? v->draw_angle : 0.0;
    const view_move m = {
        v->scale.x, cos(theta), sin(theta), v->draw_data ? v->draw_tr[0] : 0.0, v->draw_data ? v->draw_tr[1] : 0.0,
        theta};
    const double degrees = theta * 180.0 / QX_PI;
    if (debug_at(4))
        progress_debug("Debug: tr[] = %f,%f ang = %f\n", m.tx, m.ty, degrees);
    d->picture_number = number;
    for (int k = 0; k < d->ntext; ++k) {
        Gco_char_block2 *b = d->text[k];
        if (!b)
            continue;
        move_point(m, &b->origin[0], &b->origin[1], "Dim2", k);
        b->params.base_angle = turn_text(b->params.base_angle, m.radians);
        b->orientation_relative_to = 2;
        for (int j = 0; j < b->nstxt; ++j)
            if (b->stxt[j])
                move_point(m, &b->stxt[j]->origin.x, &b->stxt[j]->origin.y, "Dim2", j);
    }
    d->dim_angle = turn_degrees(d->dim_angle, degrees);
    d->proj_angle = turn_degrees(d->proj_angle, degrees);
    for (int k = 0; k < d->ngraphics; ++k) {
        dim2_graphics *g = d->graphics[k];
        if (!g)
            continue;
        if (g->sub_type == DIM2_LINE) {
            move_point(m, &g->dim_graphics.dim_line.start.x, &g->dim_graphics.dim_line.start.y, nullptr, 0);
            move_point(m, &g->dim_graphics.dim_line.end.x, &g->dim_graphics.dim_line.end.y, nullptr, 0);
        } else if (g->sub_type == DIM2_ARC) {
            dim2_arc &a = g->dim_graphics.dim_arc;
            move_point(m, &a.origin.x, &a.origin.y, nullptr, 0);
            a.radius *= m.s;
            a.start_angle += m.radians;
            a.end_angle += m.radians;
        } else if (debug_at(4)) {
            progress_debug(g->sub_type == DIM2_CONIC ? "Debug: Warning conic not moved to drawing\n"
                                                     : "Debug: Warning pcurve not moved to drawing\n");
        }
    }
    // Terminators point along their lines: they turn with them.
    for (int k = 0; k < d->nsymbols; ++k) {
        dim2_term_symbol *s = d->term_symbols[k];
        if (!s)
            continue;
        move_point(m, &s->position.x, &s->position.y, nullptr, 0);
        s->angle += degrees;
        if (s->angle >= 360)
            s->angle -= 360;
    }
    if (debug_at(4))
        progress_debug("Debug: dim moved to DRAW\n");
    e.header->realm = 'd';
    e.header->realm_id = number;
    return 0;
}

int cat_add_dim_entry(gco_data *entries, int *count, int jent, int layer, int usage, int back_plane, dimension2 *record)
{
    const char realm = cat_drawing_of_plane(entries, *count, back_plane) >= 0 ? 'd' : 'v';
    entity_header *h = create_entity_header(HEADER_FIELDS, DIMENSION2, layer, realm, 'y', 'y', usage);
    if (!h) {
        free_dimension2(&record);
        return -1;
    }
    h->realm_id = back_plane;
    gco_data &slot = entries[*count];
    slot.header = h;
    slot.entity = record;
    slot.he_id = jent;
    slot.relations = nullptr;
    slot.attributes = nullptr;
    ++*count;
    return 0;
}
