// NX ID symbols from DIMENSION2 records.
#include "nx_write/dimensions/id_symbols.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dim_graphics.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "nx_write/dimensions/drf_pref_listing.h"
#include "nx_write/dimensions/labels.h"
#include "nx_write/dimensions/text_controls.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Turns a dimension record whose text sits in a circle into an NX ID symbol. write_id_symbol_ug
// checks the record, gathers its sub-texts into two text rows and finds the origin, then
// create_id_symbol_ug works out attachment and leader, creates the object, and colours and names
// it. Colour, name and offsets pass between the two through the shared current_symbol, which
// therefore has to be read before the creation. For model labels the WCS is switched to the text
// plane during this work and put back at the end.
const int FRAME_GRAPHIC = 4;
const int CIRCLE_FRAME = 7;
// The limits count the characters of text codes as well as visible text.
const size_t UPPER_CHARS_MAX = 31;
const size_t LOWER_CHARS_MAX = 23;

int symbols_created = 0;

// The first framed block decides. Frame type 7 is a symbol at once; type -1 counts only on block
// 0, and then the first graphic of type 4 must be an arc. Any other frame ends the search with no.
bool is_id_symbol(const dimension2 *d)
{
    for (int b = 0; b < d->ntext && d->text; b++) {
        const Gco_char_block2 *blk = d->text[b];
        if (!blk || !blk->frame)
            continue;
        if (blk->frame->type == CIRCLE_FRAME)
            return true;
        if (b != 0 || blk->frame->type != -1)
            return false;
        for (int g = 0; g < d->ngraphics && d->graphics; g++)
            if (d->graphics[g] && d->graphics[g]->type == FRAME_GRAPHIC)
                return d->graphics[g]->sub_type == DIM2_ARC;
        return false;
    }
    return false;
}

bool absolute(const dim2_subtext *s)
{
    return s->origin_in_use == 1;
}

// The text cut to `max` characters, never inside a code ("<...>"), so
// that what NX gets stays well formed.
std::string cut_text(const char *text, size_t max)
{
    std::string s(text);
    if (s.size() <= max)
        return s;
    s.resize(max);
    // If the last code lost its closing bracket, the cut moves back to where that code opens:
    // "ab<C>d" cut to 4 is "ab<C" and becomes "ab", while cut to 5 it stays "ab<C>".
    size_t open = s.rfind('<');
    if (open != std::string::npos && s.find('>', open) == std::string::npos)
        s.resize(open);
    return s;
}

// The colour and name of the symbol being written.
label_entity current_symbol;

}  // namespace

int id_symbols_created(void)
{
    return symbols_created;
}

// Clears the label data too, so that no colour or name of an earlier run carries over.
void reset_id_symbols_ug(void)
{
    symbols_created = 0;
    current_symbol = label_entity();
}

int is_new_text_row(const dim2_subtext *s, int row, const Gco_char_block2 *block, double coordinate, char direction)
{
    if (direction == 'n')
        return 0;
    if (row + 1 < s->nline)
        return 1;
    double at;
    if (absolute(s))
        at = direction == 'x' ? s->origin.x : s->origin.y;
    else
        at = direction == 'x' ? block->origin[0] : block->origin[1];
    // More than one unit from the current row means a new one: with direction 'y' and a coordinate
    // of 50, a text at 44 starts a row and one at 49.5 does not.
    return std::fabs(at - coordinate) > 1 ? 1 : 0;
}

int create_id_symbol_ug(gco_data *entries, int num_ents, int id, const char *upper, const char *lower, double x,
                        double y, double z, double xoff, double yoff, int drawing_id, tag_t *tag)
{
    *tag = NULL_TAG;
    const dimension2 *d = static_cast<const dimension2 *>(entries[id].entity);
    const int type = 1;
    int leader_mode = 2, attach = 2;
    UF_DRF_object_t object;
    if (find_datum_attachment_ug(entries, num_ents, id, drawing_id, "symbol", &object, &attach) != 0)
        return -1;
    // Both a null tag and -1 stand for an object that NX does not have.
    bool attached_object = attach == 1 && object.object_tag != NULL_TAG && object.object_tag != (tag_t)-1;
    if (attach == 1 && !attached_object)
        attach = 2;  // the datum has no NX object to attach to
    if (attach == 1) {
        object.object_assoc_type = 5;
        object.object_assoc_modifier = 0;
        if (d->nsymbols > 0 && d->term_symbols && d->term_symbols[0]) {
            object.assoc_dwg_pos[0] = d->term_symbols[0]->position.x;
            object.assoc_dwg_pos[1] = d->term_symbols[0]->position.y;
        }
    }
    // Comes after the object was looked up, so that it overrides even a valid attachment.
    if (translator_options.krw_option && getenv("QXL_ATTACH_LABEL_TO_DWG_POS"))
        attach = 2;
    if (translator_options.dim_diags && print_drf_prefs_ug(id, NULL_TAG, 0) != 0)
        progress_error("Error in printing old drafting parameters\n");
    double origin[3] = {x - xoff, y - yoff, z};
    // Starts at the symbol's own origin, before leader_point_ug gets the chance to set a leader
    // point.
    double model_pos[3] = {origin[0], origin[1], origin[2]};
    if (!leader_point_ug(d, x, y, xoff, yoff, model_pos)) {
        int leaders = 0, frames = 0, lines = 0, others = 0;
        count_dim2_graphics(d, &leaders, &frames, &lines, &others);
        // Leader mode 1 is used only when there is neither a leader point nor a leader graphic.
        if (leaders == 0)
            leader_mode = 1;
    }
    if (translator_options.krw_option)
        set_text_leader_ug(d);
    else
        check_uf_status("UF_DRF_set_text_above_leader", UF_DRF_set_text_above_leader(0));
    if (nx_writer.debug) {
        int option = 0;
        UF_DRF_ask_text_above_leader(&option);
        progress_debug("<DIM_INFO> - text above leader option = %d\n", option);
        progress_debug(
            "<DIM_INFO> - GDT info :\n<DIM_INFO> - originx = %f, originy = %f\n"
            "<DIM_INFO> - model_pos[0] = %f, model_pos[1] = %f\n"
            "<DIM_INFO> - origin[0], [1] = %f %f\n",
            x, y, model_pos[0], model_pos[1], origin[0], origin[1]);
    }
    int status = UF_DRF_create_id_symbol(type, upper, lower, origin, leader_mode, attach, &object, model_pos, tag);
    check_uf_status("UF_DRF_create_id_symbol", status);
    // A zero status with a null tag is a failure as well.
    if (status != 0 || *tag == NULL_TAG) {
        *tag = NULL_TAG;
        progress_error("Error : Failure creating GCO Text \n");
        set_write_error_indicator();
        return -1;
    }
    // Counted before naming, so the first symbol of a run gets the suffix "#1".
    ++symbols_created;
    if (drawing_id < 0) {
        status = uc6401("", *tag);
        if (status != 0) {
            progress_error("Error %d removing view dependency from UG entity %d \n", status, (int)*tag);
            set_write_error_indicator();
            return -1;
        }
    }
    if (current_symbol.coloured)
        UF_OBJ_set_color(*tag, current_symbol.colour);
    bool named = false;
    if (current_symbol.named) {
        char suffix[16];
        snprintf(suffix, sizeof suffix, "#%d", symbols_created);
        std::string name = current_symbol.name;
        // The name is shortened, not the suffix, because the number tells symbols of the same name
        // apart. "#12" leaves the name UF_OBJ_NAME_NCHARS less 3 characters.
        if (name.size() + strlen(suffix) > (size_t)UF_OBJ_NAME_NCHARS)
            name.resize((size_t)UF_OBJ_NAME_NCHARS - strlen(suffix));
        named = UF_OBJ_set_name(*tag, (name + suffix).c_str()) == 0;
    }
    // Reached when the record gives no name and also when NX refused the one built above.
    if (!named)
        set_ent_name_ug(*tag);
    if (nx_writer.debug) {
        progress_debug("<DIM_INFO> - drafting parameters of created symbol\n");
        print_drf_prefs_ug(id, *tag, 0);
    }
    return 0;
}

// One pass over the blocks collects rows and origin together. The result of the creation shows
// only in *tag, while -1 is kept for records that are no symbol and for WCS trouble.
int write_id_symbol_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag)
{
    *tag = NULL_TAG;
    dimension2 *d = static_cast<dimension2 *>(entries[id].entity);
    if (!d || !is_id_symbol(d))
        return -1;
    read_label_entity_ug(entries, id, drawing_id, &current_symbol);
    set_dim_prefs_ug(entries, 0, id, 0, 0, 0, nullptr);
    double xoff = current_symbol.xoff, yoff = current_symbol.yoff;
    bool model = current_symbol.model;
    char dir = dim2_text_axis(d);
    char rows[2][TEXT_ROW_BUFSIZE] = {};
    int row = 0;
    double origin[3] = {0, 0, 0};
    bool origin_set = false;
    // The coordinate across the text of the row being filled, against which the next sub-text is
    // compared.
    double reference = 0;
    tag_t csys = NULL_TAG, saved = NULL_TAG;
    for (int b = 0; b < d->ntext && d->text; b++) {
        Gco_char_block2 *blk = d->text[b];
        if (!blk)
            continue;
        if (b == 0) {
            set_dim_text_prefs_ug(blk, AID_TEXT_MPI, AID_TEXT_MPR, 0, 0);
            begin_text_record_ug();
        }
        if (model) {
            // Each block's plane in turn; the WCS of before the first is the
            // one put back at the end.
            tag_t next = NULL_TAG, ignored = NULL_TAG;
            // Only the first switch stores the WCS in saved; later ones would store the plane of
            // an earlier block, so theirs goes to ignored.
            if (switch_wcs_to_text_plane_ug(blk->orient, &next, csys == NULL_TAG ? &saved : &ignored) != 0) {
                // An earlier block had already switched the WCS, so it has to be put back before
                // leaving.
                if (csys != NULL_TAG)
                    restore_wcs_from_text_plane_ug(csys, saved);
                if (next != NULL_TAG)
                    UF_OBJ_delete_object(next);
                return -1;
            }
            // The previous block's coordinate system is deleted only once the next one is in use.
            if (csys != NULL_TAG)
                UF_OBJ_delete_object(csys);
            csys = next;
        }
        if (blk->nstxt > 0 && blk->stxt && blk->stxt[0] && !absolute(blk->stxt[0]) && blk->origin[0] > 0 &&
            blk->origin[1] > 0) {
            if (!origin_set) {
                origin[0] = blk->origin[0], origin[1] = blk->origin[1], origin[2] = blk->origin[2];
                origin_set = true;
            } else {
                // The smallest value of each coordinate wins: blocks at (10, 40, 0) and (12, 34,
                // 0) give (10, 34, 0).
                for (int k = 0; k < 3; k++)
                    origin[k] = std::fmin(origin[k], blk->origin[k]);
            }
            reference = dir == 'x' ? blk->origin[0] : blk->origin[1];
        }
        for (int k = 0; k < blk->nstxt && blk->stxt; k++) {
            const dim2_subtext *s = blk->stxt[k];
            if (!s)
                continue;
            // The first sub-text opens row 0 and supplies the reference, so it needs no row test.
            if (b == 0 && k == 0 && absolute(s)) {
                reference = dir == 'x' ? s->origin.x : s->origin.y;
            } else {
                // Tested before the reference moves on to this sub-text below; the other way round
                // the distance would be zero.
                if (is_new_text_row(s, row, blk, reference, dir))
                    ++row;
                if (absolute(s)) {
                    if (!origin_set) {
                        origin[0] = s->origin.x, origin[1] = s->origin.y;
                        origin_set = true;
                    } else {
                        origin[0] = std::fmin(origin[0], s->origin.x);
                        origin[1] = std::fmin(origin[1], s->origin.y);
                    }
                    reference = dir == 'x' ? s->origin.x : s->origin.y;
                }
            }
            char prefix[TEXT_CODES_BUFSIZE];
            get_stxt_text_controls_ug(s, 1, prefix);
            add_to_text_row(rows, 2, prefix, row);
            for (int c = 0; s->string && c < s->string->nchars; c++) {
                char text[16];
                gco_char_to_ug_code(s->string->gco_chars[c], text);
                if (add_to_text_row(rows, 2, text, row) != 0)
                    break;
            }
            // Added even when the characters stopped early, so that the end codes are attempted
            // for each sub-text.
            add_to_text_row(rows, 2, "<C><F>", row);
        }
    }
    std::string upper = cut_text(rows[0], UPPER_CHARS_MAX), lower;
    // The lower text is filled for exactly two rows; with one row, or more than two, it stays
    // empty.
    if (row == 1)
        lower = cut_text(rows[1], LOWER_CHARS_MAX);
    create_id_symbol_ug(entries, num_ents, id, upper.c_str(), lower.c_str(), origin[0], origin[1], origin[2], xoff,
                        yoff, drawing_id, tag);
    // Runs whether or not the symbol was created, so that the WCS does not stay on the text plane.
    if (csys != NULL_TAG && restore_wcs_from_text_plane_ug(csys, saved) != 0)
        return -1;
    return 0;
}
