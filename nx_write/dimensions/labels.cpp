// NX labels from DIMENSION2 records.
#include "nx_write/dimensions/labels.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/csys_writers.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dim_graphics.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "nx_write/dimensions/framed_labels.h"
#include "nx_write/dimensions/dim_record_queries.h"
#include "nx_write/dimensions/label_frames.h"
#include "nx_write/dimensions/drawing_view_map.h"
#include "nx_write/dimensions/drf_pref_listing.h"
#include "nx_write/dimensions/value_texts.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Values of the graphic type field tested in this file. leader_point_ug and first_leader_line
// compare with the literal 2 for the same leader type, so a change here has to be made there as
// well.
const int LEADER_GRAPHIC = 2;
const int FRAME_GRAPHIC = 4;

// Null stands for a missing array, an index at or past the count and an empty slot alike, so
// callers need one test only. There is no lower bound check: i must not be negative.
const dim2_graphics *graphic(const dimension2 *d, int i)
{
    return d->graphics && i < d->ngraphics ? d->graphics[i] : nullptr;
}

// A null graphic gives false, so a result of graphic() can be passed straight in.
bool is_line_of(const dim2_graphics *g, int type)
{
    return g && g->type == type && g->sub_type == DIM2_LINE;
}

// The box of the lines and arcs of one graphic type: false when none.
bool graphics_box(const dimension2 *d, int type, double mn[2], double mx[2])
{
    // mn and mx are left unset when no graphic matches; callers must check the result before
    // reading them.
    bool any = false;
    auto take = [&](double x, double y) {
        // The first point seeds both corners, so no artificial start values can leak into the box.
        if (!any) {
            mn[0] = mx[0] = x, mn[1] = mx[1] = y;
            any = true;
        }
        mn[0] = std::min(mn[0], x), mn[1] = std::min(mn[1], y);
        mx[0] = std::max(mx[0], x), mx[1] = std::max(mx[1], y);
    };
    for (int i = 0; i < d->ngraphics; i++) {
        const dim2_graphics *g = graphic(d, i);
        if (!g || g->type != type)
            continue;
        if (g->sub_type == DIM2_LINE) {
            take(g->dim_graphics.dim_line.start.x, g->dim_graphics.dim_line.start.y);
            take(g->dim_graphics.dim_line.end.x, g->dim_graphics.dim_line.end.y);
        } else if (g->sub_type == DIM2_ARC) {
            // An arc counts as its full circle whatever part of it is drawn. Origin (10,5) with
            // radius 2 adds (8,3) and (12,7).
            const dim2_arc &a = g->dim_graphics.dim_arc;
            take(a.origin.x - a.radius, a.origin.y - a.radius);
            take(a.origin.x + a.radius, a.origin.y + a.radius);
        }
    }
    return any;
}

// Any character code other than 32 counts as text. A record without blocks, subtexts or strings is
// blank too, because the loops then find nothing to object to.
bool blank_texts(const dimension2 *d)
{
    for (int b = 0; b < d->ntext && d->text; b++)
        for (int s = 0; d->text[b] && s < d->text[b]->nstxt && d->text[b]->stxt; s++) {
            const dim2_subtext *st = d->text[b]->stxt[s];
            for (int c = 0; st && st->string && c < st->string->nchars; c++)
                if (st->string->gco_chars[c] != 32)
                    return false;
        }
    return true;
}

// Returns 1 with *value set when the variable exists; otherwise 0 with *value untouched. A setting
// that is not a number reads as 0 through atoi, which as a limit in wr_label_ug refuses every
// label with at least one such graphic.
int env_int(const char *name, int *value)
{
    const char *v = getenv(name);
    if (!v)
        return 0;
    *value = atoi(v);
    return 1;
}

void dump_label(const dimension2 *d)
{
    if (nx_writer.debug && getenv("QXL_PRINT_DIM2_LABEL") && !translator_options.dim_diags)
        print_dimension2(d);
}

// The same code opens and closes a score: process_label_frame_text_ug adds it before the text and
// again after it. Null means the type has no code, and callers must not add it.
const char *score_text(int type)
{
    return type == 0 ? "<U>" : type == 2 ? "<A>" : nullptr;
}

// Accepts the types that the text building can open a frame for; 0 and 12 are treated alike and 20
// is the composite one. *type is written only when the result is true.
bool frame_kind(const dim2_frame *f, int *type)
{
    if (!f || (f->type != 0 && f->type != 12 && f->type != 20))
        return false;
    *type = f->type;
    return true;
}

// A null name becomes an empty string. The cast to unsigned char is needed because toupper is
// undefined for negative char values.
std::string upper(const char *s)
{
    std::string u = s ? s : "";
    for (char &c : u)
        c = (char)toupper((unsigned char)c);
    return u;
}

}  // namespace

// Picks the leader side by comparing the end of the last leader with the centre of the frame along
// the text axis. For axis 'x', a leader ending at x = 10 and a frame centred at 25 gives option 3;
// a centre at 4 gives 7, and so does an exact tie. Returns the UF status, or 0 with the NX option
// left as it was when there is no leader, no frame or no usable axis.
int set_text_leader_ug(const dimension2 *d)
{
    const char *forced = getenv("QX_TEXT_LEADER");
    if (translator_options.krw_option && forced)
        return UF_DRF_set_text_above_leader(atoi(forced));
    if (d->ngraphics < 1 || !d->graphics)
        return 0;
    int leaders = 0, frames = 0, lines = 0, others = 0;
    count_dim2_graphics(d, &leaders, &frames, &lines, &others);
    if (leaders == 0 || frames == 0)
        return 0;
    char axis = dim2_text_axis(d);
    if (axis == 'n')
        return 0;
    double end[2] = {0, 0}, centre[2] = {0, 0};
    for (int i = 0; i < d->ngraphics; i++) {
        const dim2_graphics *g = graphic(d, i);
        if (!g)
            continue;
        // Relies on the leader graphics standing first in the array: with three leaders only index
        // 2 is read.
        if (i == leaders - 1 && is_line_of(g, LEADER_GRAPHIC)) {
            end[0] = g->dim_graphics.dim_line.end.x, end[1] = g->dim_graphics.dim_line.end.y;
        } else if (is_line_of(g, FRAME_GRAPHIC)) {
            // Each frame graphic overwrites the centre, so the last one decides. For a line this
            // is the midpoint of that single line, not of the whole frame.
            const dim2_line &l = g->dim_graphics.dim_line;
            centre[0] = 0.5 * (l.start.x + l.end.x), centre[1] = 0.5 * (l.start.y + l.end.y);
        } else if (g->type == FRAME_GRAPHIC && g->sub_type == DIM2_ARC) {
            centre[0] = g->dim_graphics.dim_arc.origin.x, centre[1] = g->dim_graphics.dim_arc.origin.y;
        }
    }
    int k = axis == 'y' ? 1 : 0;
    int option = centre[k] > end[k] ? 3 : 7;
    if (nx_writer.debug)
        progress_debug("<DIM_INFO> - Text leader set to  %d\n", option);
    return UF_DRF_set_text_above_leader(option);
}

// Gathers colour, name and drawing offset before any NX object exists. The result is reset first,
// so a reused struct carries nothing over from an earlier label.
void read_label_entity_ug(gco_data *entries, int id, int drawing_id, label_entity *ent)
{
    *ent = label_entity();
    int32_t kind = 0, value = 0;
    // A negative colour value counts as no colour, and the label then keeps the one NX gives it.
    if (get_colour_attribute(entries, id, &kind, &value) == 0 && value >= 0) {
        ent->coloured = true;
        map_gco_colour_ug(kind, value, &ent->colour);
    }
    // The attribute text is allocated for the caller: it is cleaned in place, copied into the
    // string and then freed here.
    if (char *text = get_tag_attribute(entries, id)) {
        clean_ug_obj_name(text);
        ent->name = text;
        ent->named = true;
        free(text);
    }
    ent->model = entries[id].header->realm != 'd';
    // Only entities in realm 'd' on a known drawing are shifted. The creators subtract this
    // offset: with minimum extents (100,50), a text at (130,80) lands at (30,30).
    if (!ent->model && drawing_id >= 0 && entries[drawing_id].entity) {
        const drawing *dw = static_cast<const drawing *>(entries[drawing_id].entity);
        ent->xoff = dw->extents.min_extent.x, ent->yoff = dw->extents.min_extent.y;
    }
}

void colour_and_name_label_ug(const label_entity &ent, tag_t tag)
{
    if (ent.coloured)
        UF_OBJ_set_color(tag, ent.colour);
    // set_ent_name_ug is the fallback both for a label without a name attribute and for a name
    // that NX refuses.
    if (!ent.named || UF_OBJ_set_name(tag, ent.name.c_str()) != 0)
        set_ent_name_ug(tag);
}

// Type 0 marks a symbol that is not drawn, so it is passed over. Null when none is left.
const dim2_term_symbol *first_drawn_terminator(const dimension2 *d)
{
    for (int k = 0; d->term_symbols && k < d->nsymbols; k++)
        if (d->term_symbols[k] && d->term_symbols[k]->type != 0)
            return d->term_symbols[k];
    return nullptr;
}

// Counts distinct positions, not symbols: each drawn symbol is compared with the drawn ones before
// it and skipped when both coordinates agree within 1e-9. Symbols at (5,5), (5,5) and (9,5) give
// 2, which is enough for wr_label_ug to refuse the label.
int count_label_terminators(const dimension2 *d)
{
    int n = 0;
    for (int k = 0; d->term_symbols && k < d->nsymbols; k++) {
        const dim2_term_symbol *s = d->term_symbols[k];
        if (!s || s->type == 0)
            continue;
        bool repeat = false;
        for (int j = 0; j < k && !repeat; j++) {
            const dim2_term_symbol *o = d->term_symbols[j];
            repeat = o && o->type != 0 && std::fabs(o->position.x - s->position.x) < 1e-9 &&
                     std::fabs(o->position.y - s->position.y) < 1e-9;
        }
        n += repeat ? 0 : 1;
    }
    return n;
}

// Finds the point the leader aims at, with the drawing offset removed. A drawn terminator wins;
// otherwise it is the end of the first graphic that lies farther from the text at (x, y). With
// text at (0,0) and a line from (3,4) to (30,40) the distances are 5 and 50, so the end point is
// taken. Only the first two coordinates are written, and none when the result is false.
bool leader_point_ug(const dimension2 *d, double x, double y, double xoff, double yoff, double point[3])
{
    const dim2_graphics *first = d->ngraphics > 0 && d->graphics ? d->graphics[0] : nullptr;
    if (const dim2_term_symbol *s = first_drawn_terminator(d)) {
        point[0] = s->position.x - xoff;
        point[1] = s->position.y - yoff;
        return true;
    }
    // Only graphic 0 is considered, so a leader line standing later in the array does not give a
    // point here.
    if (!first || first->type != 2 || first->sub_type != DIM2_LINE)
        return false;
    const dim2_line &l = first->dim_graphics.dim_line;
    double ds = std::hypot(l.start.x - x, l.start.y - y), de = std::hypot(l.end.x - x, l.end.y - y);
    const dim2_point2 &p = ds > de ? l.start : l.end;
    point[0] = p.x - xoff, point[1] = p.y - yoff;
    return true;
}

namespace {

// Two store views of one cleaned, upper-cased name.
bool same_store_view(const gco_data *entries, int a, int b)
{
    // Anything that is not a view with data gets an empty key.
    auto key = [entries](int id) -> std::string {
        if (id < 0 || !entries[id].header || entries[id].header->entity_type != VIEW || !entries[id].entity)
            return std::string();
        return store_view_name_key(static_cast<const view *>(entries[id].entity)->name);
    };
    // Equal indices match at once. Otherwise the keys must be equal and not empty, so that two
    // entries without a usable name are not taken for one view.
    return a >= 0 && b >= 0 && (a == b || (!key(a).empty() && key(a) == key(b)));
}

// Searches the whole array, unlike leader_point_ug, which looks at the first graphic only.
const dim2_graphics *first_leader_line(const dimension2 *d)
{
    for (int g = 0; g < d->ngraphics && d->graphics; g++)
        if (d->graphics[g] && d->graphics[g]->type == 2 && d->graphics[g]->sub_type == DIM2_LINE)
            return d->graphics[g];
    return nullptr;
}

}  // namespace

// Decides whether the label can be tied to its datum: *attach ends as 1 for an association or 2
// for none. A datum or view that cannot be found is logged and falls back to 2 with result 0; only
// a failed view name query returns -1. The object structure is initialised in every case, so it
// can be passed on even without an association.
int find_datum_attachment_ug(gco_data *entries, int num_ents, int id, int drawing_id, const char *what,
                             UF_DRF_object_t *object, int *attach)
{
    const dimension2 *d = static_cast<const dimension2 *>(entries[id].entity);
    UF_DRF_init_object_structure(object);
    *attach = 2;
    if (d->associative == 'y' && d->ndatum > 0 && d->datum && d->datum[0]) {
        *attach = 1;
        // Placeholder until the datum entry is found. create_label_or_gdt_ug checks for this value
        // as well as for NULL_TAG before it attaches.
        object->object_tag = (tag_t)-1;
        int datum = -1, view_entry = -1;
        // One pass looks for both the datum and its view; the tests for a negative index keep the
        // first match of each.
        for (int i = 0; i < num_ents; i++) {
            const gco_data &e = entries[i];
            if (datum < 0 && e.he_id == d->datum[0]->he_id)
                datum = i;
            if (view_entry < 0 && e.header && e.header->entity_type == VIEW && e.entity &&
                static_cast<const view *>(e.entity)->number == d->datum[0]->picture)
                view_entry = i;
        }
        bool datum_on_drawing = datum >= 0 && entries[datum].header && entries[datum].header->realm == 'd';
        if (datum < 0) {
            progress_error("Error - Cannot find datum object for UG %s %d\n", what, id);
            *attach = 2;
        } else {
            // Only a positive tg_id is used as an NX tag. With NULL_TAG, create_label_or_gdt_ug
            // later drops the association.
            object->object_tag = entries[datum].tg_id > 0 ? (tag_t)entries[datum].tg_id : NULL_TAG;
            // A datum that lies on the drawing itself has no view entry to match, so a view name
            // is built from the upper-cased drawing name: "sheet1" gives "SHEET1@0".
            if (view_entry < 0 && datum_on_drawing) {
                std::string name;
                if (drawing_id >= 0 && entries[drawing_id].entity)
                    name = upper(static_cast<const drawing *>(entries[drawing_id].entity)->name);
                name += "@0";
                tag_t view_tag = NULL_TAG;
                int status = UF_VIEW_ask_tag_of_view_name(name.c_str(), &view_tag);
                if (status != 0) {
                    check_uf_status("calling UF_VIEW_ask_tag_of_view_name", status);
                    set_write_error_indicator();
                    return -1;
                }
            } else if (view_entry < 0) {
                progress_error("Error - Cannot find datum view for UG %s %d\n", what, id);
                *attach = 2;
            } else {
                // The member view of the drawing that stands for the datum's
                // store view (by its whole name: "VIEW1" is not "VIEW10").
                int *list = nullptr, n = 0;
                // The store views in list and the NX views in tags are matched by position: entry
                // i of one stands for entry i of the other. The search therefore stops at the
                // shorter count, and a change in the order of either would attach labels to the
                // wrong view.
                get_drawing_views_ug(entries, num_ents, drawing_id, &list, &n);
                tag_t *tags = nullptr;
                int ntags = 0;
                // A failed query counts as no views, which ends in the "finding view name" message
                // and no association.
                if (n > 0 && UF_DRAW_ask_views((tag_t)entries[drawing_id].tg_id, &ntags, &tags) != 0)
                    ntags = 0;
                int slot = -1;
                for (int i = 0; i < n && i < ntags && slot < 0; i++)
                    if (same_store_view(entries, list[i], view_entry))
                        slot = i;
                // The tag is copied out before the arrays are released. The two need different
                // calls: free for the store list, UF_free for the array allocated by NX.
                tag_t member = slot >= 0 ? tags[slot] : NULL_TAG;
                free(list);
                if (tags)
                    UF_free(tags);
                if (member == NULL_TAG) {
                    progress_error("Error - in finding view name for %s %d\n", what, id);
                    *attach = 2;
                } else {
                    object->object_view_tag = member;
                    object->object_assoc_type = 5;
                    object->object_assoc_modifier = 0;
                    // The position comes from the first symbol, whatever its type, or else from
                    // the start of the first leader line. With neither there is nothing to attach
                    // at. These are record coordinates; create_label_or_gdt_ug replaces them with
                    // the offset leader point.
                    if (d->nsymbols > 0 && d->term_symbols && d->term_symbols[0]) {
                        object->assoc_dwg_pos[0] = d->term_symbols[0]->position.x;
                        object->assoc_dwg_pos[1] = d->term_symbols[0]->position.y;
                    } else if (const dim2_graphics *g = first_leader_line(d)) {
                        object->assoc_dwg_pos[0] = g->dim_graphics.dim_line.start.x;
                        object->assoc_dwg_pos[1] = g->dim_graphics.dim_line.start.y;
                    } else {
                        *attach = 2;
                    }
                }
            }
        }
    }
    return 0;
}

// Makes one NX object from finished text rows: a label when there is a leader, otherwise a GDT
// symbol. x and y are record coordinates, and the offset is subtracted here. On a failed creation
// *tag is null and the result is -1.
int create_label_or_gdt_ug(gco_data *entries, int num_ents, int id, char (*rows)[TEXT_ROW_BUFSIZE], int nrows, double x,
                           double y, double z, double xoff, double yoff, int drawing_id, tag_t *tag)
{
    *tag = NULL_TAG;
    const dimension2 *d = static_cast<const dimension2 *>(entries[id].entity);
    UF_DRF_object_t object;
    int attach = 2;
    if (find_datum_attachment_ug(entries, num_ents, id, drawing_id, "label", &object, &attach) != 0)
        return -1;
    // This setting overrides the datum search, so the label is created without an association.
    if (translator_options.krw_option && getenv("QXL_ATTACH_LABEL_TO_DWG_POS"))
        attach = 2;
    if (translator_options.dim_diags && print_drf_prefs_ug(id, NULL_TAG, 0) != 0)
        progress_error("Error in printing old drafting parameters\n");
    double origin[3] = {x - xoff, y - yoff, z};
    // Starts at the text origin because leader_point_ug may leave it untouched and never sets z;
    // the GDT call passes this value on as it is.
    double leader[3] = {origin[0], origin[1], origin[2]};
    bool label = true;
    const dim2_graphics *first = graphic(d, 0);
    if (!leader_point_ug(d, x, y, xoff, yoff, leader)) {
        // Leader graphics of an unsupported kind still make a label, with the leader point left at
        // the text origin. Only a record without any leader graphics becomes a GDT symbol.
        int leaders = 0, frames = 0, lines = 0, others = 0;
        count_dim2_graphics(d, &leaders, &frames, &lines, &others);
        if (leaders > 0)
            progress_warning("Warning - leader graphics type (%d) unsupported\n", first ? first->type : -1);
        else
            label = false;
    }
    // An association needs a real NX tag, so both NULL_TAG and the placeholder are ruled out. The
    // position is given in the same offset coordinates as the leader.
    if (label && attach == 1 && object.object_tag != NULL_TAG && object.object_tag != (tag_t)-1) {
        object.object_assoc_type = 5;
        object.object_assoc_modifier = 0;
        object.assoc_dwg_pos[0] = leader[0], object.assoc_dwg_pos[1] = leader[1];
    } else if (attach == 1) {
        attach = 2;  // no NX object to attach to
    }
    if (nx_writer.debug) {
        int option = 0;
        UF_DRF_ask_text_above_leader(&option);
        progress_debug("<DIM_INFO> - text above leader option = %d\n", option);
    }
    int status;
    if (!label) {
        if (nx_writer.debug)
            progress_debug(
                "<DIM_INFO> - GDT info :\n<DIM_INFO> - originx = %f, originy = %f\n"
                "<DIM_INFO> - model_pos[0] = %f, model_pos[1] = %f\n"
                "<DIM_INFO> - origin[0], [1] = %f %f\n",
                x, y, leader[0], leader[1], origin[0], origin[1]);
        status = UF_DRF_create_gdt_symbol(nrows, rows, origin, 1, attach, &object, leader, 0, tag);
        check_uf_status("UF_DRF_create_gdt_symbol", status);
    } else {
        if (nx_writer.debug)
            progress_debug(
                "<DIM_INFO> - Label info :\n<DIM_INFO> - originx = %f, originy = %f\n"
                "<DIM_INFO> - model_pos[0] = %f, model_pos[1] = %f\n"
                "<DIM_INFO> - leader_attach_type = %d\n",
                x, y, leader[0], leader[1], attach);
        // The text position relative to the leader is a drafting setting, not an argument of the
        // create call, so it has to be set beforehand.
        if (translator_options.krw_option)
            set_text_leader_ug(d);
        else
            check_uf_status("UF_DRF_set_text_above_leader", UF_DRF_set_text_above_leader(0));
        status = UF_DRF_create_label(nrows, rows, origin, attach, &object, leader, tag);
        check_uf_status("UF_DRF_create_label", status);
    }
    // A zero status with a null tag counts as failure too.
    if (status != 0 || *tag == NULL_TAG) {
        *tag = NULL_TAG;
        progress_error("Error : Failure creating GCO Text \n");
        set_write_error_indicator();
        return -1;
    }
    // Without a drawing the label must not stay dependent on a view. If this step fails the result
    // is -1, but *tag still holds the created label, and wr_label_ug goes on to colour and name
    // it.
    if (drawing_id < 0) {
        status = uc6401("", *tag);
        if (status != 0) {
            progress_error("Error %d removing view dependency from UG entity %d \n", status, (int)*tag);
            set_write_error_indicator();
            return -1;
        }
    }
    if (nx_writer.debug) {
        progress_debug("<DIM_INFO> - drafting parameters of created label\n");
        print_drf_prefs_ug(id, *tag, 0);
    }
    return 0;
}

// Builds the text rows with NX control codes, then has the label created. For each subtext the
// order is line change, frame end or start, score, text controls, characters, "<C><F>", cell
// separator, score again. Two subtexts A and B in one frame of type 0, without controls, give
// "<&70><+>A<C><F><+>B<C><F><+><&90>". The result is the status of the last append, or -1 for an
// unsupported frame; a failed creation shows only as a null *tag.
int process_label_frame_text_ug(gco_data *entries, int num_ents, int id, int drawing_id, dimension2 *d, double xoff,
                                double yoff, char axis, tag_t *tag)
{
    *tag = NULL_TAG;
    // One contiguous block viewed as an array of fixed-length rows, which is the layout the UF
    // calls take. The zero fill makes every unused row an empty string.
    std::vector<char> store((size_t)NOTE_ROWS * TEXT_ROW_BUFSIZE, '\0');
    auto rows = reinterpret_cast<char(*)[TEXT_ROW_BUFSIZE]>(store.data());
    int row = 0, last = 0;
    bool block_frame = false, sub_frame = false, block_score = false, sub_score = false;
    double origin[3] = {0, 0, 0};
    double running = 0;
    bool first_sub = true;
    int prev_nline = 0;
    // Appends to the current row and keeps the status in last, so last reflects only the most
    // recent append.
    auto add = [&](const char *text) {
        last = add_to_text_row(rows, NOTE_TEXT_ROWS, text, row);
        return last;
    };
    const Gco_char_block2 *last_block = nullptr;
    for (int b = 0; b < d->ntext && d->text; b++) {
        const Gco_char_block2 *blk = d->text[b];
        if (!blk)
            continue;
        last_block = blk;
        // The block origin counts only when its first subtext has no origin of its own; a zero
        // coordinate is read as not set. running follows the coordinate that get_stxt_line_depth
        // uses to detect a new line.
        if (blk->nstxt > 0 && blk->stxt && blk->stxt[0] && blk->stxt[0]->origin_in_use != 1 && blk->origin[0] != 0 &&
            blk->origin[1] != 0) {
            origin[0] = blk->origin[0], origin[1] = blk->origin[1], origin[2] = blk->origin[2];
            running = axis == 'x' ? blk->origin[0] : blk->origin[1];
        }
        if (blk->frame) {
            int type = blk->frame->type;
            // A frame on the block is opened here but closed only after all blocks, unlike a
            // subtext frame, which ends with its last framed subtext.
            if (type == 0 || type == 12) {
                add("<&70><+>");
                block_frame = true;
                if (nx_writer.debug)
                    progress_debug("<DIM_INFO> - Frame start, itext = %d\n", b);
            } else if (type == 20) {
                add("<&60><+>");
                block_frame = true;
                if (nx_writer.debug)
                    progress_debug("<DIM_INFO> - Frame (composite) start, itext = %d\n", b);
            } else if (type == -1) {
                // Leaves before anything is created, so *tag is still null.
                progress_info("INFO :  unsupported frame graphics in label - reverting to Assorted Part\n");
                return -1;
            }
        }
        if (blk->score) {
            if (const char *code = score_text(blk->score->type)) {
                add(code);
                block_score = true;
            } else {
                progress_warning("Warning - Score type not available \n");
            }
        }
        for (int s = 0; s < blk->nstxt && blk->stxt; s++) {
            const dim2_subtext *st = blk->stxt[s];
            if (!st)
                continue;
            bool absolute = st->origin_in_use == 1;
            int ft = 0;
            bool st_framed = frame_kind(st->frame, &ft);
            if (first_sub && absolute) {
                // The row is restarted unless a block frame has been opened, because clearing it
                // would lose the frame's start code.
                if (!block_frame) {
                    row = 0;
                    rows[0][0] = '\0';
                }
                running = axis == 'x' ? st->origin.x : st->origin.y;
            } else if (!first_sub) {
                // Depth 0 means the subtext continues the current line. This also runs for the
                // first subtext of later blocks, since first_sub is cleared once for the whole
                // record.
                int depth = get_stxt_line_depth(st, row, blk, running, axis);
                if (depth != 0) {
                    // Inside a frame a new line stays in the same text row and is marked with
                    // "<&80>", and only when the line number has grown.
                    if (sub_frame && st_framed) {
                        if (st->nline > prev_nline) {
                            add("<&80>");
                            if (nx_writer.debug)
                                progress_debug("<DIM_INFO> - sub text on new line, itext = %d, istxt = %d\n", b, s);
                        }
                    } else if (sub_frame) {
                        add("<&90>");
                        sub_frame = false;
                        if (nx_writer.debug)
                            progress_debug("<DIM_INFO> - frame end + sub text on new line, itext = %d, istxt = %d\n", b,
                                           s);
                    }
                    // Tested after the frame may have been closed just above, so rows advance only
                    // outside a subtext frame: from row 1, a depth of 2 moves to row 3.
                    if (!sub_frame)
                        row += depth;
                }
            }
            first_sub = false;
            prev_nline = st->nline;
            if (absolute) {
                // Keeps the smallest x and the smallest y of the absolute origins, which need not
                // come from one subtext: (20,30) and then (12,34) give (12,30). Zero means not set
                // yet, so the first origin is taken as it is.
                if (origin[0] != 0 && origin[1] != 0) {
                    origin[0] = std::min(origin[0], st->origin.x);
                    origin[1] = std::min(origin[1], st->origin.y);
                } else {
                    origin[0] = st->origin.x, origin[1] = st->origin.y;
                }
                running = axis == 'x' ? st->origin.x : st->origin.y;
            }
            // Catches a frame that ends without a line change; after a line change sub_frame has
            // already been cleared above.
            if (sub_frame && !st_framed) {
                add("<&90>");
                sub_frame = false;
                if (nx_writer.debug)
                    progress_debug("<DIM_INFO> - Frame end, itext = %d\n", b);
            }
            if (!sub_frame && st_framed) {
                add(ft == 20 ? "<&60><+>" : "<&70><+>");
                sub_frame = true;
                if (nx_writer.debug)
                    progress_debug(ft == 20 ? "<DIM_INFO> - Frame (composite) control, itext = %d\n"
                                            : "<DIM_INFO> - Frame control, itext = %d\n",
                                   b);
            }
            if (st->score) {
                if (const char *code = score_text(st->score->type)) {
                    add(code);
                    sub_score = true;
                } else {
                    progress_warning("Warning - Score type not available \n");
                }
            }
            char codes[TEXT_CODES_BUFSIZE];
            get_stxt_text_controls_ug(st, 0, codes);
            if (codes[0])
                add(codes);
            for (int c = 0; st->string && c < st->string->nchars; c++) {
                char ch[10];
                gco_char_to_ug_code(st->string->gco_chars[c], ch);
                // A refused append drops the rest of this string only; the closing codes below are
                // still attempted.
                if (add(ch) != 0)
                    break;
            }
            // Added even when the subtext has no characters, so that its text controls do not run
            // on into the following codes.
            add("<C><F>");
            if (sub_frame && st_framed) {
                add("<+>");
                if (nx_writer.debug)
                    progress_debug("<DIM_INFO> - Frame vert line, itext = %d\n", b);
            }
            if (sub_score && st->score) {
                if (const char *code = score_text(st->score->type))
                    add(code);
                sub_score = false;
            }
        }
    }
    // A large depth can carry row past the end; the scan below and the row count passed on both
    // depend on this limit.
    if (row >= NOTE_ROWS)
        row = NOTE_ROWS - 1;
    // Checked before the closing codes are added, since those would make an empty row look filled.
    // With nothing to show, no label is created and *tag stays null.
    bool any = false;
    for (int r = 0; r <= row && !any; r++)
        any = rows[r][0] != '\0';
    if (!any)
        return last;
    if (block_frame) {
        add("<+><&90>");
        if (nx_writer.debug)
            progress_debug("<DIM_INFO> - Frame End GDT\n");
    }
    if (sub_frame) {
        add("<&90>");
        if (nx_writer.debug)
            progress_debug("<DIM_INFO> - Sub-Frame End GDT\n");
    }
    if (block_score && last_block && last_block->score)
        if (const char *code = score_text(last_block->score->type))
            add(code);
    int result = last;
    create_label_or_gdt_ug(entries, num_ents, id, rows, row + 1, origin[0], origin[1], origin[2], xoff, yoff,
                           drawing_id, tag);
    return result;
}

// Runs a label from record to named NX object: refuse unsuitable records, settle frames on a copy,
// set preferences and work plane, create, then colour and name. The refusals return -1 before any
// label is created, so the caller can handle the record another way. A result of 0 does not
// promise a label: the results of the creators are not passed on, so *tag has to be checked.
int wr_label_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag)
{
    *tag = NULL_TAG;
    dimension2 *d = static_cast<dimension2 *>(entries[id].entity);
    if (!d)
        return -1;
    dump_label(d);
    char axis = dim2_text_axis(d);
    int leaders = 0, frames = 0, lines = 0, others = 0;
    count_dim2_graphics(d, &leaders, &frames, &lines, &others);
    int limit = 0;
    // The limits apply only when their variables are set. With a limit of 2, two leaders pass and
    // three are refused.
    if (env_int("QXL_MAX_NUM_LABEL_LEADERS", &limit) && leaders > limit) {
        if (nx_writer.debug)
            progress_debug("<DIM_INFO> - No. of leaders (%d) is > max specified (%d)\n", leaders, limit);
        return -1;
    }
    if (env_int("QXL_MAX_NUM_FRAMES", &limit) && frames > limit) {
        if (nx_writer.debug)
            progress_debug("<DIM_INFO> - No. of frames (%d) is > max specified (%d)\n", frames, limit);
        return -1;
    }
    const int terminators = count_label_terminators(d);
    if (terminators >= 2) {
        if (nx_writer.debug)
            progress_debug("<DIM_INFO> - No. of termination symbols (%d) indicates non-standard label\n", terminators);
        return -1;
    }
    // Works on the stored record itself, not on a copy, so it must come before the blank text test
    // and the frame adjustment, which both read its result.
    if (translator_options.krw_option && !getenv("QXL_NOPREPROCESS_LABEL")) {
        int rc = preprocess_dim_text(d);
        if (rc != 0) {
            if (nx_writer.debug)
                progress_debug("<DIM_INFO> - Label preprocess text returns '%d'\n", rc);
            dump_label(d);
        }
    }
    if (leaders > 0 && frames > 0) {
        double fmn[2], fmx[2], lmn[2], lmx[2];
        bool fb = graphics_box(d, FRAME_GRAPHIC, fmn, fmx), lb = graphics_box(d, LEADER_GRAPHIC, lmn, lmx);
        if (fb && lb) {
            if (nx_writer.debug) {
                progress_debug("<DIM_INFO> - Frame min(%f,%f), max(%f,%f)\n", fmn[0], fmn[1], fmx[0], fmx[1]);
                progress_debug("<DIM_INFO> - Leader min(%f,%f), max(%f,%f)\n", lmn[0], lmn[1], lmx[0], lmx[1]);
            }
            // A leader box with no width means vertical leaders. They are accepted only for text
            // along 'x', and not even then when the environment setting forbids them.
            if (lmx[0] - lmn[0] < 1e-5 && (getenv("QXL_NO_VERT_LABEL_LEADERS") || axis != 'x')) {
                progress_warning("<DIM_INFO> - Label with vertical leaders => Assorted Parts\n");
                return -1;
            }
            // A leader box with no height is a horizontal leader; together with exactly four frame
            // graphics it is taken for a surface reference symbol instead of a label.
            if (lmx[1] - lmn[1] < 1e-5 && frames == 4) {
                progress_warning("<DIM_INFO> - Surface Reference symbol ? => Assorted Parts\n");
                return -1;
            }
        }
    }
    if (blank_texts(d)) {
        progress_error("<DIM_INFO> - No text in label\n");
        return -1;
    }
    // Text frames drawn by graphics become frame codes on a working copy.
    dimension2 *copy = nullptr;
    int frame_kind = 1, frame_lines = 1;
    // Frame graphics alone are not enough; they must also form at least one frame that
    // count_dim2_graphic_frames recognises.
    bool graphic_frames = frames > 0 && count_dim2_graphic_frames(d) > 0;
    if (graphic_frames) {
        if (adjust_dim2_frames_label(&d, &copy, &frame_kind, &frame_lines, frames) == 99) {
            free_dimension2(&copy);
            return -1;
        }
        if (copy) {
            if (nx_writer.debug)
                progress_debug("<DEBUG> - Copy of label dim\n");
            dump_label(copy);
        }
    }
    // Frees the working copy on every return from here on, including the early one when the work
    // plane switch fails. Nothing may therefore keep a pointer into record after this function
    // ends.
    struct release_copy {
        dimension2 **c;
        ~release_copy() { free_dimension2(c); }
    } release{&copy};
    // The copy is also absent after a successful adjustment when the text is neither horizontal
    // nor vertical; the stored record is then used directly.
    dimension2 *record = copy ? copy : d;
    label_entity ent;
    read_label_entity_ug(entries, id, drawing_id, &ent);
    // NX gives new drafting objects the preferences current at creation, so these and the text
    // preferences below have to be set before the label is made.
    set_dim_prefs_ug(entries, 0, id, 0, 0, 0, nullptr);
    double xoff = ent.xoff, yoff = ent.yoff;
    bool model = ent.model;
    tag_t csys = NULL_TAG, saved = NULL_TAG;
    bool switched = false;
    if (record->ntext > 0 && record->text && record->text[0]) {
        int tol =
            record->appearance && record->appearance->first_value ? record->appearance->first_value->tolerance_type : 0;
        set_dim_text_prefs_ug(record->text[0], AID_TEXT_MPI, AID_TEXT_MPR, 0, tol);
        begin_text_record_ug();
        // A model label is created in the plane of its text, which needs the work coordinate
        // system moved there first. switched records this, so that the restore at the end runs
        // only after a real switch.
        if (model) {
            if (switch_wcs_to_text_plane_ug(record->text[0]->orient, &csys, &saved) != 0)
                return -1;
            switched = true;
        }
    }
    // Chosen by graphic_frames, not by whether a copy exists, so framed text in an unusual
    // direction also goes to the framed label creator.
    if (graphic_frames) {
        if (nx_writer.debug)
            progress_debug("<DEBUG> - new label type with frame graphics\n");
        create_framed_label_ug(entries, num_ents, id, drawing_id, record, xoff, yoff, axis, frame_kind, frame_lines,
                               tag);
    } else {
        process_label_frame_text_ug(entries, num_ents, id, drawing_id, record, xoff, yoff, axis, tag);
    }
    if (*tag != NULL_TAG)
        colour_and_name_label_ug(ent, *tag);
    // The restore runs even when no label was created, or later objects would land in the text
    // plane. If it fails the result is -1, although *tag may already hold a finished label.
    if (switched && restore_wcs_from_text_plane_ug(csys, saved) != 0)
        return -1;
    return 0;
}
