// GD&T shown in a member view of a drawing: NX draws the display
// instance's texts, frame curves and hatching on the sheet at the model
// point they stand for; the entries read from them are taken onto the
// sheet through the member view's transform, as the view shows the model
// (member_view_gdt.h).
#include "nx_read/views/member_view_gdt.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_view.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/transform_entity.h"
#include "nx_read/core/tag_map.h"
#include "nx_read/views/drawing_read.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <unordered_map>

namespace {

// Model (part units) to sheet (drawing units) of one member view:
// sheet = origin + scale x (rows . model point); rows are the view's
// turned axes times the part-to-drawing factor. `turn` is the angle the
// model's annotation x axis takes on the sheet for a record frame.
struct sheet_map {
    double rows[3][3];
    double origin[2];
    double scale;
};

// The member view of each GD&T text and curve shown in a member view of
// the drawing, by tag.
std::unordered_map<int32_t, tag_t> member_view_objects(const gco_block *store, tag_t drawing)
{
    std::unordered_map<int32_t, tag_t> out;
    tag_t part = UF_PART_ask_display_part(), instance = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_tol_feature_instance_type, &instance) == 0 && instance != NULL_TAG) {
        UF_GDT_instance_t data;
        UF_VIEW_type_t type = 0;
        UF_VIEW_subtype_t subtype = 0;
        if (UF_GDT_ask_instance(instance, &data) != 0 || data.view == NULL_TAG ||
            UF_VIEW_ask_type(data.view, &type, &subtype) != 0 || type != UF_VIEW_DRAWING_MEMBER_TYPE)
            continue;
        const int v = find_gco_id_by_tag(store->gco_data, store->num_ents, (int32_t)data.view, VIEW);
        const view *rd = v >= 0 ? static_cast<const view *>(store->gco_data[v].entity) : nullptr;
        if (!rd || rd->drawing_id != (int32_t)drawing)
            continue;
        tag_t *curves = nullptr, *texts = nullptr;
        int ncurves = 0, ntexts = 0;
        if (UF_GDT_ask_tags(instance, &curves, &ncurves, &texts, &ntexts) == 0) {
            for (int i = 0; i < ncurves && curves; i++)
                out[(int32_t)curves[i]] = data.view;
            for (int i = 0; i < ntexts && texts; i++)
                out[(int32_t)texts[i]] = data.view;
        }
        UF_free(curves);
        UF_free(texts);
    }
    return out;
}

bool view_sheet_map(const gco_block *store, tag_t member, int unit_code, sheet_map *m)
{
    const int v = find_gco_id_by_tag(store->gco_data, store->num_ents, (int32_t)member, VIEW);
    const view *rd = v >= 0 ? static_cast<const view *>(store->gco_data[v].entity) : nullptr;
    if (!rd)
        return false;
    const double f = part_to_drawing_factor(translator_options.units_factor, unit_code);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            m->rows[r][c] = f * rd->model_to_draw[r][c];
    m->origin[0] = rd->model_origin.x;
    m->origin[1] = rd->model_origin.y;
    m->scale = rd->scale.x;
    return true;
}

// The 4x3 transform (p.M + T) taking a model point to (sheet x, sheet y,
// depth): the view's rows scaled, its origin the translation.
void model_to_sheet_matrix(const sheet_map &m, double out[12])
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            out[3 * i + j] = m.scale * m.rows[j][i];
    out[9] = m.origin[0];
    out[10] = m.origin[1];
    out[11] = 0.0;
}

// The record's own frame: a point (x, y) of it is the model point
// origin-depth + x col0 + y col1 of its first block (a record without a
// block lies in the model's XY plane).
struct record_frame {
    double axes[3][3];  // columns x, y, normal as rows here
    double depth;
};

record_frame frame_of(const dimension2 *d)
{
    record_frame f{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0.0};
    const Gco_char_block2 *b = d->ntext > 0 && d->text ? d->text[0] : nullptr;
    if (!b)
        return f;
    for (int c = 0; c < 3; c++)
        for (int r = 0; r < 3; r++)
            f.axes[c][r] = b->orient[r][c];
    f.depth = b->origin[2];
    return f;
}

// The transform (p.M + T) of a record's plane points (x, y, 0) onto the
// sheet: frame to model, then model to sheet.
void record_to_sheet_matrix(const record_frame &f, const sheet_map &m, double out[12])
{
    double model[12];
    model_to_sheet_matrix(m, model);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            double v = 0;
            for (int k = 0; k < 3; k++)
                v += f.axes[i][k] * model[3 * k + j];
            out[3 * i + j] = v;
        }
    for (int j = 0; j < 3; j++) {
        double v = model[9 + j];
        for (int k = 0; k < 3; k++)
            v += f.depth * f.axes[2][k] * model[3 * k + j];
        out[9 + j] = v;
    }
}

void sheet_point(const double m[12], dim2_point2 *p)
{
    const double x = p->x, y = p->y;
    p->x = x * m[0] + y * m[3] + m[9];
    p->y = x * m[1] + y * m[4] + m[10];
}

// A record of the frame's plane laid on the sheet: every point through the
// transform, lengths and text sizes times its scale, angles turned by the
// turn of the frame's x axis; the blocks then lie in the sheet's axes.
void record_to_sheet(dimension2 *d, const sheet_map &m)
{
    double t[12];
    record_to_sheet_matrix(frame_of(d), m, t);
    const double s = std::hypot(t[0], t[1]);
    const double turn = std::atan2(t[1], t[0]);
    for (int i = 0; i < d->ntext && d->text; i++) {
        Gco_char_block2 *b = d->text[i];
        if (!b)
            continue;
        dim2_point2 o = {b->origin[0], b->origin[1]};
        sheet_point(t, &o);
        b->origin[0] = o.x, b->origin[1] = o.y, b->origin[2] = 0.0;
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                b->orient[r][c] = r == c ? 1.0 : 0.0;
        b->params.base_angle = std::remainder(b->params.base_angle + turn, QX_TWO_PI);
        if (b->params.base_angle < 0)
            b->params.base_angle += QX_TWO_PI;
        for (int k = 0; k < b->nstxt && b->stxt; k++) {
            dim2_subtext *st = b->stxt[k];
            if (!st)
                continue;
            st->params.height *= s;
            st->params.width *= s;
            if (st->origin_in_use == 1)
                sheet_point(t, &st->origin);
        }
    }
    for (int i = 0; i < d->ngraphics && d->graphics; i++) {
        dim2_graphics *g = d->graphics[i];
        if (!g)
            continue;
        if (g->sub_type == DIM2_LINE) {
            sheet_point(t, &g->dim_graphics.dim_line.start);
            sheet_point(t, &g->dim_graphics.dim_line.end);
        } else if (g->sub_type == DIM2_ARC) {
            sheet_point(t, &g->dim_graphics.dim_arc.origin);
            g->dim_graphics.dim_arc.radius *= s;
            g->dim_graphics.dim_arc.start_angle += turn;
            g->dim_graphics.dim_arc.end_angle += turn;
        }
    }
    for (int i = 0; i < d->nsymbols && d->term_symbols; i++) {
        dim2_term_symbol *sym = d->term_symbols[i];
        if (!sym)
            continue;
        sheet_point(t, &sym->position);
        sym->length *= s;
        sym->diam *= s;
        sym->angle = std::fmod(sym->angle + turn * QX_DEGREES_PER_RADIAN + 720.0, 360.0);
    }
}

}  // namespace

int place_member_view_gdt_on_sheet(gco_block *store, int first, tag_t drawing, int unit_code)
{
    if (!store || first >= store->num_ents)
        return 0;
    const std::unordered_map<int32_t, tag_t> shown = member_view_objects(store, drawing);
    if (shown.empty())
        return 0;
    int moved = 0;
    for (int i = first < 0 ? 0 : first; i < store->num_ents; i++) {
        gco_data &e = store->gco_data[i];
        if (!e.header || !e.entity || e.header->realm != 'd' || e.header->realm_id != (int32_t)drawing)
            continue;
        auto hit = shown.find(e.he_id);
        sheet_map m;
        if (hit == shown.end() || !view_sheet_map(store, hit->second, unit_code, &m))
            continue;
        int status = 0;
        double t[12];
        switch (e.header->entity_type) {
        case DIMENSION2:
            record_to_sheet(static_cast<dimension2 *>(e.entity), m);
            break;
        default:
            // Curves and hatching: their model points onto the sheet.
            model_to_sheet_matrix(m, t);
            status = transform_entity(&e, t);
            break;
        }
        if (status != 0) {
            progress_warning("WARNING : GD&T object %d of a member view could not be placed on its sheet\n", e.he_id);
            continue;
        }
        progress_debug("INFO : GD&T object %d of view %d placed on its sheet (gco id %d)\n", e.he_id, (int)hit->second,
                       i);
        moved++;
    }
    return moved;
}
