// Drawing and view entities as 2D elements of the draft.
#include "catia4_write/entities/drawing_entities_2d.h"

#include "catia4_write/elements/dimension_elements.h"
#include "catia4_write/elements/display_settings.h"
#include "catia4_write/elements/view_elements.h"
#include "catia4_write/entities/draft_writer.h"
#include "catia4_write/entities/entity_colour.h"
#include "catia4_write/entities/entity_dispatch.h"
#include "catia4_write/entities/frame_services.h"
#include "catia4_write/entities/view_curves_2d.h"
#include "catia4_write/entities/values_past_model.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_view.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/curve_transformers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A copy of the entity's record that the writing may turn and trim; the
// store keeps its own.
struct record_copy {
    int type = 0;
    point *p = nullptr;
    conic *c = nullptr;
    string *s = nullptr;
    pcurve *pc = nullptr;
    ~record_copy()
    {
        if (p)
            free_point(&p);
        if (c)
            free_conic(&c);
        if (s)
            free_string(&s);
        if (pc)
            free_pcurve(&pc);
    }
};

bool copy_record(gco_data &e, record_copy *out)
{
    out->type = e.header->entity_type;
    void *record = e.entity;
    switch (out->type) {
    case POINT:
        out->p = qx_copy_point(reinterpret_cast<point **>(&record));
        return out->p != nullptr;
    case CONIC:
        out->c = copy_conic(reinterpret_cast<conic **>(&record));
        return out->c != nullptr;
    case STRING:
        out->s = copy_string(reinterpret_cast<string **>(&record));
        return out->s != nullptr;
    case PCURVE:
        out->pc = copy_pcurve(reinterpret_cast<pcurve **>(&record));
        return out->pc != nullptr;
    default:
        return false;
    }
}

void print_record(const record_copy &r)
{
    if (r.p)
        print_point(r.p);
    else if (r.c)
        print_conic(r.c);
    else if (r.s)
        print_string(r.s);
    else if (r.pc)
        print_pcurve(r.pc);
}

// The view's rotation into its background plane (the view's axes before
// its turn on the drawing, which the CATIA view adds): the points turn by
// that frame T, i.e. row vectors by the transpose of T.
int rotate_into_view(const view *v, record_copy *r)
{
    double T[3][3], degrees = 0.0;
    cat_view_plane_frame(v, T, &degrees);
    double m[12] = {0};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            m[3 * i + j] = T[j][i];
    if (r->p)
        return transform_point(m, &r->p);
    if (r->s)
        return transform_string(m, &r->s);
    if (r->pc)
        return transform_pcurve(m, &r->pc);
    return 0;
}

// A view conic turned into its view: its frame goes through the view's
// plane frame (the centre and the axes with it), its parameters stay. A turn
// by an angle alone (its cosine from the rotation) lost the angle's sign
// (views at -90 degrees) and, for views not looking along z, a quarter
// turn; the 2D writers take the drawn frame's x and y as they come.
void turn_conic_into_view(const view *v, conic *c)
{
    double T[3][3], degrees = 0.0;
    cat_view_plane_frame(v, T, &degrees);
    double turned[3][3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            turned[i][j] = T[i][0] * c->orient[0][j] + T[i][1] * c->orient[1][j] + T[i][2] * c->orient[2][j];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            c->orient[i][j] = turned[i][j];
}

// A pcurve trimmed to a piece that lies within it.
void trim_to_piece(pcurve *pc, double start, double end)
{
    if (pc->trim == 1) {
        if (start > pc->trim_start && start < pc->trim_end)
            pc->trim_start = start;
        if (end > pc->trim_start && end < pc->trim_end)
            pc->trim_end = end;
        return;
    }
    if (!pc->knots)
        return;
    const double first = pc->knots[0], last = pc->knots[pc->npoints + pc->degree - 2];
    if (start > first && start < last) {
        pc->trim_start = start;
        pc->trim = 1;
    }
    if (end > first && end < last) {
        pc->trim_end = end;
        pc->trim = 1;
    }
}

const char *type_word(const record_copy &r)
{
    switch (r.type) {
    case POINT:
        return "2d Point";
    case STRING:
        return "2d String";
    case PCURVE:
        return "2d Pcurve";
    default:
        switch (r.c ? r.c->type : 0) {
        case 'a':
            return "2d Arc";
        case 'e':
            return "2d Ellipse";
        case 'h':
            return "2d Hyperbola";
        case 'p':
            return "2d Parabola";
        default:
            return "2d Conic";
        }
    }
}

int create_piece(cat_write_state *ws, int *model, record_copy &r, double t0, double t1, int *element)
{
    int status = 0;
    switch (r.type) {
    case POINT: {
        const double xy[2] = {r.p->x, r.p->y};
        cat_create_dim_point(ws, model, xy, element, &status);
        return status;
    }
    case STRING:
        return wr_str_2d_catia(ws, model, r.s, t0, t1, element);
    case PCURVE:
        return wr_pcurve_2d_catia(ws, model, r.pc, element);
    default:
        switch (r.c->type) {
        case 'a':
            return wr_circle_2d_catia(ws, model, r.c, element);
        case 'e':
            return wr_ellipse_2d_catia(ws, model, r.c, element);
        case 'h':
            return wr_hyperbola_2d_catia(ws, model, r.c, element);
        case 'p':
            return wr_parabola_2d_catia(ws, model, r.c, element);
        default:
            return -1;
        }
    }
}

}  // namespace

int wr_2d_entity_catia(cat_write_state *ws, int *model, gco_data *entries, int count, int id, int views,
                       const cat_draft_view_item *items)
{
    gco_data &e = entries[id];
    const entity_header *h = e.header;
    const bool debug = ws->opts.debug_level == 20;
    if (!h || !e.entity)
        return -1;
    bool in_pass = h->realm == 'd' ? h->realm_id == items[0].number : false;
    for (int k = 1; h->realm != 'd' && k <= views && !in_pass; ++k)
        in_pass = items[k].number == h->realm_id;
    // Refused before anything of it is written: the run ends with errors.
    if (in_pass && refuse_entry_past_model(&e, id)) {
        e.tg_id = -3;
        translator_options.write_status = 1;
        return CAT_PAST_MODEL_STATUS;
    }
    record_copy r;
    if (!copy_record(e, &r))
        return -1;
    if (debug) {
        progress_info("GCO id %d (he_id=%d)\n", id, e.he_id);
        print_record(r);
    }
    int ier = 0;
    // Layer 0 is set as every other layer: the layers are brought into
    // 0..254 before the model is written (NX's 256 to 0), so left as it
    // was, a layer-0 entity took the layer of whatever was written before.
    if (h->layer_number >= 0 && h->layer_number <= 254) {
        int layer = h->layer_number;
        set_cat_layer(ws, model, &layer, &ier);
    } else if (h->layer_number == 256) {
        int layer = 0;
        set_cat_layer(ws, model, &layer, &ier);
    }
    const bool pieces_wanted = translator_options.draw_lines == 2;
    int32_t *flags = nullptr;
    double *ranges = nullptr;
    int status = 0;
    double angle = 0.0;
    if (h->realm == 'd') {
        if (h->realm_id != items[0].number)
            return -1;
        if (pieces_wanted)
            calc_view_vis_ranges(ws, -1, entries, id, &flags, &ranges);
    } else {
        int k = 1;
        while (k <= views && items[k].number != h->realm_id)
            k++;
        if (k > views)
            return -1;
        if (pieces_wanted)
            calc_view_vis_ranges(ws, items[k].number, entries, id, &flags, &ranges);
        int view_id = items[k].view_id;
        set_cat_cur_view(ws, model, &view_id, &status);
        const gco_data &w = entries[items[k].gco_id];
        const view *v = w.header && w.header->entity_type == VIEW ? static_cast<const view *>(w.entity) : nullptr;
        if (v && r.c) {
            turn_conic_into_view(v, r.c);
        } else if (v) {
            status = rotate_into_view(v, &r);
        }
    }
    const int n = pieces_wanted ? (flags ? flags[0] : 0) : 1;
    const double saved_start = r.c ? r.c->start_angle : 0.0, saved_end = r.c ? r.c->end_angle : 0.0;
    const int16_t saved_trim = r.pc ? r.pc->trim : 0;
    const double saved_trim_start = r.pc ? r.pc->trim_start : 0.0, saved_trim_end = r.pc ? r.pc->trim_end : 0.0;
    const char *word = type_word(r);
    // Points, lines and arcs take the entity's TAG as their identifier, as
    // model elements do; the identifier pending before is kept for after.
    char kept_ident[sizeof ws->tag_ident];
    memcpy(kept_ident, ws->tag_ident, sizeof kept_ident);
    const int kept_length = ws->tag_ident_len;
    if (ws->opts.use_tag)
        set_tag_ident_catia(ws, entries, id);
    else
        ws->tag_ident_len = 0;
    // A piece that fails does not stop the others; the last status counts.
    const bool placed = status == 0;
    for (int p = 0; placed && p < n; p++) {
        if (pieces_wanted && flags[1 + p] != 0)
            continue;
        double t0 = 0.0, t1 = 1.0;
        if (pieces_wanted) {
            t0 = ranges[2 * p];
            t1 = ranges[2 * p + 1];
            if (r.c) {
                r.c->start_angle = angle + t0;
                r.c->end_angle = angle + t1;
            } else if (r.pc) {
                trim_to_piece(r.pc, t0, t1);
            }
        }
        if (debug) {
            progress_info("GCO id %d\n", id);
            print_record(r);
        }
        int element = -2;
        ws->tag_ident_2d = true;
        status = create_piece(ws, model, r, t0, t1, &element);
        ws->tag_ident_2d = false;
        if (n > 1 || element >= 0) {
            if (element == CAT_2D_NOT_WRITTEN) {
                progress_debug("INFO : set gco_data[%d].he_id (%d) '%s', nbit = %d, jent = tg_id = %d\n", id, e.he_id,
                               word, n, CAT_2D_NOT_WRITTEN);
                e.tg_id = CAT_2D_NOT_WRITTEN;
            } else {
                e.tg_id = map_catia_tgid(id, element);
            }
        } else {
            e.tg_id = element;
        }
        if (element >= 0 && status == 0) {
            if (h->visible == 'n') {
                int hidden = 0, show_ier = 0;
                set_cat_show(ws, model, &element, &hidden, &show_ier);
                if (show_ier != 0)
                    progress_warning("Warning failed to noshow string entity\n");
            }
            status = attach_cat_colour(ws, entries, id, model, &element);
            status = set_vis_attr_style_catia(ws, model, &element, entries, count, id);
        }
        report_cat_write(ws, model, id, e.he_id, element, status, word);
        if (pieces_wanted && r.c) {
            r.c->start_angle = saved_start;
            r.c->end_angle = saved_end;
        } else if (pieces_wanted && r.pc) {
            r.pc->trim = saved_trim;
            r.pc->trim_start = saved_trim_start;
            r.pc->trim_end = saved_trim_end;
        }
    }
    memcpy(ws->tag_ident, kept_ident, sizeof kept_ident);
    ws->tag_ident_len = kept_length;
    if (pieces_wanted && n == 1 && e.tg_id == -2 && flags && flags[1] != 0)
        e.tg_id = -5;
    free(flags);
    free(ranges);
    return status;
}
