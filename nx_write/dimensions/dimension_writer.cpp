// The dimension writer's decision tree and the preparation of the record
// it relies on.
#include "nx_write/dimensions/dimension_writer.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/asian_notes.h"
#include "nx_write/dimensions/assoc_3d_dims.h"
#include "nx_write/dimensions/assoc_dims.h"
#include "nx_write/dimensions/asian_text_kind.h"
#include "nx_write/dimensions/assorted_parts.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dim_graphics.h"
#include "nx_write/dimensions/framed_labels.h"
#include "nx_write/dimensions/pt_assoc_dims.h"
#include "nx_write/dimensions/id_symbols.h"
#include "nx_write/dimensions/labels.h"
#include "nx_write/dimensions/drafting_prefs.h"
#include "nx_write/dimensions/font_sampling.h"
#include "nx_write/dimensions/tol_texts.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

// A single null or unframed sub-text makes the whole block fail, as does a null or empty block.
// After a true result, callers may use stxt[0] and every other element without checking for null.
bool all_framed(const Gco_char_block2 *b)
{
    if (!b || b->nstxt < 1 || !b->stxt)
        return false;
    for (int s = 0; s < b->nstxt; s++)
        if (!b->stxt[s] || !b->stxt[s]->frame)
            return false;
    return true;
}

int line_count(const Gco_char_block2 *b)
{
    int n = 1;
    for (int s = 1; s < b->nstxt; s++)
        if (b->stxt[s]->nline != b->stxt[s - 1]->nline)
            ++n;
    return n;
}

// The option word "assoc" sets dim_assoc to 0; its default and "non_assoc"
// leave the dimensions non-associative.
const int NON_ASSOCIATIVE = 25497;

// Read afresh on each call, because wr_dimension_ug can change the option from the environment
// while the run goes on.
bool associative_dims()
{
    return translator_options.dim_assoc == 0;
}

// The font-sampling run is made once; later entities are left alone.
bool sampling_done = false;

}  // namespace

// Looks only for the presence of a block of text type 1, not for characters in it. A null record
// or null text array gives 0.
int has_dim_value_text(const dimension2 *d)
{
    for (int b = 0; d && d->text && b < d->ntext; b++)
        if (d->text[b] && d->text[b]->text_type == 1)
            return 1;
    return 0;
}

// Changes the record in place: framed blocks that stand close together become one block with
// consecutive line numbers. The result is 0 whether or not anything was merged, and -1 only when
// memory ran out.
int merge_framed_text_blocks(dimension2 *d)
{
    bool merged = false;
    for (int i = 0; d && d->text && i < d->ntext; i++) {
        if (!all_framed(d->text[i]))
            continue;
        int lines_i = line_count(d->text[i]);
        for (int l = i + 1; l < d->ntext; l++) {
            Gco_char_block2 *bi = d->text[i], *bl = d->text[l];
            if (!all_framed(bl))
                continue;
            const dim2_subtext *first = bl->stxt[0];
            // Both limits come from the first sub-text of the later block. The origins must differ
            // by less than its width in x, and in y by less than 2.5 heights for each line of
            // block i: with height 4 and two lines, less than 20. The comparisons are strict, so a
            // zero width or height never merges.
            if (!(first->params.width > std::fabs(bi->origin[0] - bl->origin[0])) ||
                !(std::fabs(bi->origin[1] - bl->origin[1]) < first->params.height * 2.5 * lines_i))
                continue;
            // Printed once, ahead of the first change, so that the log holds the record as it was;
            // the print after the loops shows the result.
            if (!merged)
                print_dimension2(d);
            merged = true;
            progress_info("Merge frame %d and %d for dim2\n", i, l);
            int lines_l = line_count(bl);
            // The block with the larger y must come first, as its lines keep their numbers. The
            // array entries and the line counts are swapped together, and both pointers are
            // fetched again, so that bi is the upper block from here on.
            if (bl->origin[1] > bi->origin[1]) {
                std::swap(d->text[i], d->text[l]);
                std::swap(lines_i, lines_l);
                bi = d->text[i], bl = d->text[l];
            }
            // Only y is taken from the lower block; x stays that of the upper one.
            bi->origin[1] = bl->origin[1];
            for (int s = 0; s < bl->nstxt; s++)
                bl->stxt[s]->nline += lines_i;
            dim2_subtext **all =
                static_cast<dim2_subtext **>(malloc(sizeof(dim2_subtext *) * (size_t)(bi->nstxt + bl->nstxt)));
            if (!all)
                return -1;
            // Only the pointers are copied, so the sub-texts themselves now belong to the merged
            // block.
            memcpy(all, bi->stxt, sizeof(dim2_subtext *) * (size_t)bi->nstxt);
            memcpy(all + bi->nstxt, bl->stxt, sizeof(dim2_subtext *) * (size_t)bl->nstxt);
            free(bi->stxt);
            bi->stxt = all;
            bi->nstxt += bl->nstxt;
            // The lower block is emptied before it is deleted, so that it no longer refers to the
            // sub-texts the merged block has taken over.
            free(bl->stxt);
            bl->stxt = nullptr;
            bl->nstxt = 0;
            delete_dim2_text(d, l);
            // The merged block's lines count from now on, so that a third
            // block merged lands below the second.
            lines_i += lines_l;
        }
    }
    if (merged)
        print_dimension2(d);
    return 0;
}

// Prepares a copy of the record for create_pt_assoc_dimension2_ug: a missing value is read from
// the text, and a linear sub-type is settled from the drawn lines. On -1 *copy is left as it was;
// on 0 it holds the new copy, which the caller must free.
int make_pt_assoc_dim_copy(gco_data *entries, int, int id, dimension2 **copy)
{
    dimension2 *d = static_cast<dimension2 *>(entries[id].entity);
    double value = 0;
    bool read = false;
    // Stored values take precedence: the text is read only when the record has none. Just the
    // first sub-text of the first value block is used.
    if (d->nvals == 0 && has_dim_value_text(d)) {
        const Gco_char_block2 *vt = nullptr;
        for (int b = 0; b < d->ntext && !vt; b++)
            if (d->text[b] && d->text[b]->text_type == 1)
                vt = d->text[b];
        if (!vt || vt->nstxt < 1 || !vt->stxt[0] || !vt->stxt[0]->string)
            return -1;
        const dim2_string *s = vt->stxt[0]->string;
        std::string taken;
        int nsep = 0, nsign = 0, decimals = 0;
        bool started = false;
        // Characters before the number are skipped, and the first foreign one after it ends the
        // scan, so "R12,5 mm" gives "12.5". The comma is turned into a point for atof.
        for (int k = 0; k < s->nchars; k++) {
            int c = s->gco_chars[k];
            bool ok = (c >= '0' && c <= '9') || c == ':' || c == '+' || c == '-' || c == ',' || c == '.';
            if (!ok) {
                if (started)
                    break;
                continue;
            }
            started = true;
            bool sep = c == ',' || c == '.', sign = c == '+' || c == '-';
            // A second separator or a second sign ends the number and keeps what was read so far:
            // "1.234,5" gives "1.234".
            if ((sep && nsep) || (sign && nsign)) {
                progress_debug("DEBUG : multiple signs/separators in text value (nsep=%d,nsign=%d)\n", nsep, nsign);
                break;
            }
            nsep += sep, nsign += sign;
            taken += c == ',' ? '.' : (char)c;
        }
        if (taken.empty())
            return -1;
        dim2_value_format *fv = d->appearance ? d->appearance->first_value : nullptr;
        int precision = fv ? fv->linear_precision : 0;
        progress_debug("DEBUG : Linear precision specified = %d\n", precision);
        size_t dot = taken.rfind('.');
        // The precision is raised to the decimals the text shows, never lowered: "12.50" turns 1
        // into 2 but leaves 3 alone. This writes to the source record, and it must precede
        // copy_dimension2 for the copy to have it too.
        if (dot != std::string::npos) {
            for (size_t k = dot + 1; k < taken.size() && isdigit((unsigned char)taken[k]); k++)
                ++decimals;
            progress_debug("DEBUG : No of dec chars in value text = %d\n", decimals);
            if (decimals > precision && fv)
                fv->linear_precision = decimals;
        }
        value = atof(taken.c_str());
        // The text shows degrees while the value is kept in radians, so 90 becomes about 1.5708.
        if (d->dim_type == DIM2_KIND_ANGULAR)
            value *= QX_PI / 180;
        progress_debug("DEBUG : Dim value extracted from text = %f\n", value);
        read = true;
    }
    dimension2 *source = d;
    dimension2 *c = copy_dimension2(&source);
    if (!c)
        return -1;
    // The copy gets one-element value arrays of its own in place of those it came with, with
    // tolerances starting at -1 and 1. The steps that follow work on the copy, not on the source
    // record.
    if (read) {
        free(c->value), free(c->lower_tol_value), free(c->upper_tol_value);
        c->nvals = 1;
        c->value = static_cast<double *>(malloc(sizeof(double)));
        c->lower_tol_value = static_cast<double *>(malloc(sizeof(double)));
        c->upper_tol_value = static_cast<double *>(malloc(sizeof(double)));
        if (c->value && c->lower_tol_value && c->upper_tol_value) {
            c->value[0] = value, c->lower_tol_value[0] = -1.0, c->upper_tol_value[0] = 1.0;
        }
        c->value_factor = 1.0;
        // The copy's own tolerance texts give its tolerance type and values.
        int tt = get_dim_tol_type_from_texts(c);
        progress_debug("DEBUG : Dim tol type = %d\n", tt);
        // Type 0 leaves the tolerance settings of the copied appearance as they are.
        if (tt != 0 && c->appearance && c->appearance->first_value) {
            c->appearance->first_value->tolerance_type = tt;
            c->appearance->first_value->tolerance_site = 2;
        }
    }
    // A linear dimension of another kind than horizontal or vertical takes
    // the direction its first straight dimension or extension line shows.
    if (c->dim_type == DIM2_KIND_LINEAR && c->sub_type != 0 && c->sub_type != 1) {
        for (int g = 0; g < c->ngraphics && c->graphics; g++) {
            const dim2_graphics *gr = c->graphics[g];
            if (!gr || gr->sub_type != DIM2_LINE || (gr->type != 0 && gr->type != 1))
                continue;
            const dim2_line &l = gr->dim_graphics.dim_line;
            // A line counts as upright or level when its ends differ by less than 0.001 in x or y.
            // An upright dimension line, say from (10, 0) to (10, 50), means a vertical dimension
            // (1). Extension lines run across the measured direction, so the same line as an
            // extension line means horizontal (0).
            bool dx0 = std::fabs(l.start.x - l.end.x) < 0.001, dy0 = std::fabs(l.start.y - l.end.y) < 0.001;
            int direction = -1;
            if (gr->type == 0)
                direction = dx0 ? 1 : dy0 ? 0 : -1;
            else
                direction = dx0 ? 0 : dy0 ? 1 : -1;
            // A slanted line decides nothing and the next graphic is tried. If no line decides,
            // the sub-type stays unchanged.
            if (direction < 0)
                continue;
            progress_debug("DEBUG : Dim subtype changed from %d to type %d\n", c->sub_type, direction);
            c->sub_type = direction;
            break;
        }
    }
    // A copy the associative attempt left (its suffix or frames resolved)
    // gives way to the point-associative one.
    free_dimension2(copy);
    *copy = c;
    return 0;
}

// The attribute has the null type and carries no value: its presence alone is the mark.
// is_pt_assoc_dim_ug looks for the same title and type, so the two must change together.
int set_pt_assoc_attr_ug(tag_t tag)
{
    UF_ATTR_value_t v{};
    v.type = UF_ATTR_null;
    int status = UF_ATTR_assign(tag, "QX_PT_ASSOC", v);
    check_uf_status("UF_ATTR_assign for pt_assoc ", status);
    if (status == 0 && nx_writer.debug)
        progress_debug("<ATTR> - pt_assoc attr successfully assigned\n");
    return status;
}

// A failed query is logged and gives 0, the same answer as for an object without the mark.
int is_pt_assoc_dim_ug(tag_t tag)
{
    logical has = FALSE, locked = FALSE;
    int status = UF_ATTR_get_user_attribute_lock_with_title_and_type(tag, "QX_PT_ASSOC", UF_ATTR_null,
                                                                     UF_ATTR_NOT_ARRAY, &has, &locked);
    check_uf_status("UF_ATTR_find_attribute", status);
    if (status != 0 || !has)
        return 0;
    if (nx_writer.debug) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        if (UF_OBJ_ask_name(tag, name) != 0)
            progress_debug("Error %d trying to obtain Pt name\n", (int)tag);
        progress_debug("Dim Tag %d, name '%s' is a PT_ASSOC dim\n", (int)tag, name);
    }
    return 1;
}

// Does nothing unless the krw option is on and the environment variable is set, whatever its
// value. The dimension is marked only when exactly four frame graphics are counted; it must
// already exist in NX.
void set_dim_inspection_ug(const dimension2 *d, tag_t tag)
{
    if (!translator_options.krw_option || !getenv("QXL_SET_INSPECTION_DIMS"))
        return;
    int leaders = 0, frames = 0, lines = 0, others = 0;
    count_dim2_graphics(d, &leaders, &frames, &lines, &others);
    if (frames == 4)
        check_uf_status("UF_DRF_set_dim_inspection_type", UF_DRF_set_dim_inspection_type(tag, 1));
}

// Tries the ways of creating the object from the most specific to the plainest, each one running
// only if those before it did not finish. A creator can return 0 without an object, so *tag starts
// as null and is mostly tested along with the status. A result of 0 can therefore come with a null
// tag, and callers should look at both.
int wr_dimension_ug(gco_data *entries, int num_ents, int id, tag_t *tag)
{
    *tag = NULL_TAG;
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin wr_dimension_ug\n");
    gco_data &e = entries[id];
    if (!e.header || e.header->entity_type != DIMENSION2 || !e.entity) {
        set_write_error_indicator();
        progress_error("Error - Dimension %d does not have correct type\n", id);
        return -1;
    }
    const char *abc = getenv("QX_CREATE_ABC_FONT_FILE");
    if (abc && strcmp(abc, "ON") == 0) {
        // The sampling run is made once; the driver then saves the part and
        // ends the run as usual.
        if (sampling_done)
            return 0;
        sampling_done = true;
        int status = create_abc_font_table_ug(entries, num_ents, id);
        progress_info("The font sampling run (create_abc_font_table_ug) on dimension %d ended with %d\n", id, status);
        return status;
    }
    const char *non_assoc = getenv("QX_UG_CREATE_NON_ASSOCIATIVE");
    // This changes the shared option, not a local copy, so later dimensions are affected as well.
    if (non_assoc && strcmp(non_assoc, "ON") == 0)
        translator_options.dim_assoc = NON_ASSOCIATIVE;
    // Looked up once here and applied after creation, in the branches that set a colour; the
    // mapped colour means something only if coloured is true.
    int32_t kind = 0, value = 0;
    bool coloured = get_colour_attribute(entries, id, &kind, &value) == 0;
    int colour = 0;
    if (coloured)
        map_gco_colour_ug(kind, value, &colour);
    dimension2 *d = static_cast<dimension2 *>(e.entity);
    if (translator_options.dim_diags)
        print_dimension2(d);
    // Has to run before the texts and frames are examined, since it can reduce the blocks and
    // renumber their lines.
    merge_framed_text_blocks(d);
    int status = -1;
    // Realm 'm' is handled wholly inside this branch, which returns on every path. It belongs to
    // no drawing, so the creators are given -1 as the drawing.
    if (e.header->realm == 'm') {
        bool framed = false;
        for (int b = 0; b < d->ntext && d->text && !framed; b++)
            for (int s = 0; d->text[b] && s < d->text[b]->nstxt && !framed; s++)
                framed = d->text[b]->stxt[s] && d->text[b]->stxt[s]->frame;
        tag_t wcs = NULL_TAG;
        UF_CSYS_ask_wcs(&wcs);
        // A record of plain text only, without graphics, symbols or a single framed sub-text,
        // becomes a 3D note; everything else goes on as a dimension.
        if (d->ngraphics == 0 && d->nsymbols == 0 && !framed) {
            const int asian = asian_text_kind(d);
            status = asian != ASIAN_TEXT_NONE ? wr_asian_text_ug(entries, num_ents, id, -1, asian, tag)
                                              : wr_dim2_note_ug(entries, num_ents, id, -1, tag);
            if (status == 0 && *tag != NULL_TAG) {
                UF_CSYS_set_wcs(wcs);
                return 0;
            }
            progress_error("Error Creating UG 3D note entity %d\n", id);
            if (d->ntext < 1)
                progress_error("Error - Only 3D text is supported and this dimension has no text\n");
            return -1;
        }
        progress_debug("<INFO> - creating 3D dimension\n");
        // Only these kinds are offered to the associative 3D creator: linear sub-types 0 to 5,
        // radius sub-types 0 to 14, and angular, arc length and ordinate of any sub-type.
        bool kind3d = (d->dim_type == DIM2_KIND_LINEAR && d->sub_type >= 0 && d->sub_type <= 5) ||
                      (d->dim_type == DIM2_KIND_RADIUS && d->sub_type >= 0 && d->sub_type <= 14) ||
                      d->dim_type == DIM2_KIND_ANGULAR || d->dim_type == DIM2_KIND_ARC_LENGTH ||
                      d->dim_type == DIM2_KIND_ORDINATE;
        // Any flag other than 'n' is enough here, whereas the associative attempt on a drawing
        // requires 'y'.
        if (d->associative != 'n' && associative_dims() && kind3d) {
            status = create_3d_associative_dimension2_ug(entries, num_ents, id, -1, tag);
            if (status != 0 || *tag == NULL_TAG) {
                status = create_3d_non_associative_dimension2_ug(entries, num_ents, id, -1, tag);
                if (status == 0) {
                    progress_info("Error creating 3D associative dimension %d\n", id);
                    progress_info("Assorted parts dimension created successfully\n");
                }
            }
        } else {
            status = create_3d_non_associative_dimension2_ug(entries, num_ents, id, -1, tag);
        }
        // The coordinate system is set back first, so this happens even when creation failed. A
        // failure to set it back also gives -1.
        if (UF_CSYS_set_wcs(wcs) == 0 && status == 0 && *tag != NULL_TAG)
            return 0;
        progress_error("Error Creating UG 3D note entity %d\n", id);
        return -1;
    }

    int drawing_id = -1;
    if (find_drawing_of_ent(entries, num_ents, id, &drawing_id) != 0)
        return -1;
    // done means that no further creator is to be tried, not that one succeeded; status tells
    // that. A text_count of -1 means the texts were not counted, 0 that they were counted and are
    // all empty.
    bool done = false, label_tried = false;
    int text_count = -1;
    int leaders = 0, frames = 0, lines = 0, others = 0;
    const int asian = asian_text_kind(d);
    if (d->ntext > 0 && asian != ASIAN_TEXT_NONE) {
        status = wr_asian_text_ug(entries, num_ents, id, drawing_id, asian, tag);
        count_dim2_graphics(d, &leaders, &frames, &lines, &others);
        // With no graphics to draw, the text was the whole record, so nothing more is tried even
        // if writing it failed. Otherwise the dimension attempts below still run.
        done = leaders + frames + lines + others == 0;
    } else if (d->ntext > 0) {
        count_dim2_graphics(d, &leaders, &frames, &lines, &others);
        if (d->ngraphics == 0 && d->nsymbols == 0) {
            status = wr_dim2_note_ug(entries, num_ents, id, drawing_id, tag);
            done = true;
        } else if (d->dim_type == DIM2_KIND_TEXT || d->dim_type == DIM2_KIND_GDT) {
            if (leaders > 1)
                set_leader_stub_length_ug(entries, id);
            bool none = leaders + frames + lines + others == 0;
            // A balloon (text in a circle frame) is tried as an ID symbol
            // first; any other record is refused there at once.
            if ((d->nsymbols > 0 || !none) && write_id_symbol_ug(entries, num_ents, id, drawing_id, tag) == 0 &&
                *tag != NULL_TAG) {
                status = 0;
            } else if (d->nsymbols > 0 || (!none && (leaders > 0 || frames > 0))) {
                // Set before the call, because it is the failure of the label that opens the
                // fallbacks below.
                label_tried = true;
                status = wr_label_ug(entries, num_ents, id, drawing_id, tag);
            } else if (none) {
                status = wr_dim2_note_ug(entries, num_ents, id, drawing_id, tag);
            }
            // A record with only line or other graphics and no symbol, refused as an ID symbol,
            // took no further branch: its status is still -1, and it goes on to the dimension
            // attempts.
            if (status == 0 && *tag != NULL_TAG) {
                done = true;
            } else if (label_tried) {
                if (associative_dims())
                    progress_info("<INFO> - <NON ASSOC> - Creating label as 'Assorted Parts Dimension'\n");
                // Setting the variable to any value skips the framed label, so that the frames go
                // to the non-associative creator instead.
                if (frames > 0 && !getenv("QXL_USE_FRAME_GRAPHICS")) {
                    status = wr_framed_label_ug(entries, num_ents, id, drawing_id, tag);
                    done = status == 0 && *tag != NULL_TAG;
                }
                if (!done) {
                    status = create_non_associative_dimension2_ug(entries, num_ents, id, drawing_id, tag);
                    done = status == 0;
                    if (done && coloured && *tag != NULL_TAG)
                        UF_OBJ_set_color(*tag, colour);
                }
            }
        }
        // Only a step that ended without error and without an object
        // counts the texts: a failure stays a failure.
        if (status == 0 && *tag == NULL_TAG) {
            text_count = 0;
            for (int b = 0; b < d->ntext; b++)
                for (int s = 0; d->text[b] && s < d->text[b]->nstxt; s++)
                    if (d->text[b]->stxt[s] && d->text[b]->stxt[s]->string && d->text[b]->stxt[s]->string->nchars > 0)
                        ++text_count;
        }
    }
    // The associative attempt may leave a copy and frame adjustments here for the
    // point-associative one to use. The copy belongs to this function and is freed once, after the
    // last attempt.
    dimension2 *copy = nullptr;
    dim_frame_adjust adjust = {0, {0, 0}};
    int krw = translator_options.krw_option;
    bool assoc = associative_dims(), pt = translator_options.pt_assoc != 0;
    if (!done) {
        bool value_text = has_dim_value_text(d) != 0;
        bool try_pt = false;
        // The associative route normally needs a value text; with krw and QXL_IGNORE_FAKE set it
        // is tried without one.
        if (d->associative == 'y' && assoc && (value_text || (getenv("QXL_IGNORE_FAKE") && krw))) {
            int rc = create_associative_dimension2_ug(entries, num_ents, id, drawing_id, tag, &copy, &adjust);
            if (rc == 0) {
                done = true;
                status = 0;
                set_dim_inspection_ug(d, *tag);
            } else if (rc == -99) {
                // This code ends the associative attempts: no point-associative one follows, and
                // the non-associative creator takes over.
                progress_warning(
                    "<DIM_INFO> - Warning - dims with datum objects in different views are not exported\n");
            } else if (!(rc == -2 && (!pt || (krw && getenv("QXL_NO_POINT_ASSOC_DIMS"))))) {
                // Reached for every other error code, and for -2 only when point-associative
                // dimensions are on and not switched off through krw and QXL_NO_POINT_ASSOC_DIMS.
                // If pt is off, the next attempt still runs, but with whatever copy is already
                // there.
                progress_warning(
                    "<DIM_INFO> - Warning - Unable to create UG Associative Dimension %d "
                    "using supplied datum(s) (%d %d)\n",
                    id, rc, pt ? 1 : 0);
                if (pt) {
                    progress_debug("INFO : Attempting PT ASSOC dim create\n");
                    make_pt_assoc_dim_copy(entries, num_ents, id, &copy);
                }
                try_pt = true;
            }
        } else if (assoc && d->nvals != 0 && (value_text || (!getenv("QXL_NO_POINT_ASSOC_DIMS") && krw))) {
            progress_debug("INFO : attempting PT ASSOC dim create\n");
            if (pt)
                make_pt_assoc_dim_copy(entries, num_ents, id, &copy);
            try_pt = true;
        } else if (assoc && (d->associative == 'n' || d->ndatum == 0) && pt) {
            // Taken by records that failed the two tests above, for instance one with neither
            // stored values nor a flag of 'y'. The copy can then get its value from the text.
            progress_debug("INFO : Attempting PT ASSOC dim create\n");
            make_pt_assoc_dim_copy(entries, num_ents, id, &copy);
            try_pt = true;
        }
        if (try_pt) {
            if (create_pt_assoc_dimension2_ug(entries, num_ents, id, drawing_id, tag, &copy, &adjust) == 0) {
                done = true;
                status = 0;
                set_pt_assoc_attr_ug(*tag);
                set_dim_inspection_ug(d, *tag);
            } else {
                progress_warning(
                    "<DIM_INFO> - Warning - Unable to create UG Associative Dimension %d "
                    "using created points as datums\n",
                    id);
                progress_warning("Dimension will be created as a non-associative UG dimension\n");
            }
        }
        if (done && coloured && *tag != NULL_TAG)
            UF_OBJ_set_color(*tag, colour);
    }
    // The last resort, for records whose associative attempts failed or were never made, and for
    // all that arrive here with associativity turned off.
    if (!done) {
        if (assoc)
            progress_info("<INFO> - <NON ASSOC> - Creating dimension as 'Assorted Parts Dimension'\n");
        status = create_non_associative_dimension2_ug(entries, num_ents, id, drawing_id, tag);
        if (status == 0 && coloured && *tag != NULL_TAG)
            UF_OBJ_set_color(*tag, colour);
    }
    free_dimension2(&copy);
    if (status == 0 && *tag != NULL_TAG) {
        // Depends on a label having been tried, not on its success, so an object made by one of
        // the fallbacks gets the preferences too.
        if (label_tried && getenv("QX_REAPPLY_LABEL_PREFS"))
            reapply_label_prefs_ug(*tag);
        if (translator_options.dev_debug)
            progress_debug("DEBG : End wr_dimension_ug [0]\n");
        return 0;
    }
    // An empty text dimension is no error: it gives a warning and 0 with a null tag. A failed
    // creator leaves text_count at -1 and falls through to the error.
    if (text_count == 0) {
        progress_warning("Warning - Dimension %d is a text dim with no text\n", id);
        return 0;
    }
    progress_error("Error - Creating UG Non-associative Dimension %d\n", id);
    if (translator_options.dev_debug)
        progress_debug("DEBG : End wr_dimension_ug [-1]\n");
    return -1;
}
