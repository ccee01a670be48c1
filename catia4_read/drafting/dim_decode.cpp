// The default decoding table of the V4 dimension reader: the annotation
// routines of catia4_read/draft_decode, one call each.
#include "catia4_read/drafting/dim_decode.h"

#include "catia4_read/drafting/ann_parameters.h"

#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_chain_counts.h"
#include "catia4_read/draft_decode/ann_frames.h"
#include "catia4_read/draft_decode/ann_geom_components.h"
#include "catia4_read/draft_decode/ann_masks.h"
#include "catia4_read/draft_decode/ann_symbols.h"
#include "catia4_read/draft_decode/ann_text_block.h"
#include "catia4_read/draft_decode/dim_line_components.h"
#include "catia4_read/draft_decode/ext_lines.h"
#include "catia4_read/file/element_interface_codes.h"
#include "catia4_read/wire/element_identity.h"
#include "frame/log/run_log.h"

#include <cstdlib>
#include <cstring>

namespace {
// Adapts the annotation routines, which take their arguments by address and report errors through
// them, to plain calls that return a status. The wrappers are gathered in one constant table, and
// a file-wide pointer selects the table in use. The readers fetch that pointer through
// cat_dim_decode, and the parameter helper at the end also goes through it, so a replaced table
// affects both. Buffers returned for parameters belong to the caller. The offset used for counting
// takes element ids from 1 in steps of 8, so id 3 gives 16.
int offset_of(int jent)
{
    return (jent - 1) * 8;
}

// The routine also reports kind, subtype, constant, arrangement and plot, which are dropped here.
int decode_type(int jent, int *ann_type, int *ann_subtype)
{
    int kind = 0, subtype = 0, constant = 0, arrangement = 0, plot = 0, error = 0;
    gyratp(&jent, &jent, &kind, &subtype, &constant, ann_type, ann_subtype, &arrangement, &plot, &error);
    return error;
}

int decode_next(int head, int previous, int *next, int *last)
{
    int error = 0;
    *last = 0;
    get_next_ann_catia(&head, &head, &previous, next, last, &error);
    return error;
}

// Simple texts count their text items and frames; texts with leader add
// their lines and symbols; dimensions every piece. Frames and geometric
// components whose count fails are left out with a warning: the rest of
// the annotation still arrives.
void optional_count(int jent, const char *what, int status, int *count)
{
    // The count routine has already run as an argument of this call and may have written a partial
    // number, which a failing status resets to zero.
    if (status == 0)
        return;
    *count = 0;
    progress_warning("Warning: annotation catia id %d: %s not read - their count fails with %d\n", jent, what, status);
}

// Types 9 and 15 are texts, any other type is treated as a dimension. The struct is cleared first
// and the early returns leave the remaining counts at zero, so a reader can loop over them without
// checking the type. After an unreadable status the counts may be partly filled.
int decode_counts(int jent, int ann_type, dim_counts *out)
{
    *out = dim_counts{};
    const int offset = offset_of(jent);
    const bool text = ann_type == 9 || ann_type == 15;
    // The two text types count text items, while dimensions count texts with another routine.
    if ((text ? count_ann_text_items_catia(offset, &out->texts) : count_ann_texts_catia(offset, &out->texts)) != 0)
        return CAT_ELEMENT_UNREADABLE;
    optional_count(jent, "frames", count_ann_frames_catia(offset, &out->frames), &out->frames);
    if (ann_type == 9)
        return 0;
    // These counts are not optional: a failure of one makes the whole element unreadable, unlike
    // frames and geometric components.
    if (count_ann_ext_lines_catia(offset, &out->extensions) != 0 ||
        count_ann_dim_line_components_catia(offset, &out->lines) != 0 ||
        count_ann_symbols_catia(offset, &out->symbols) != 0)
        return CAT_ELEMENT_UNREADABLE;
    if (ann_type == 15)
        return 0;
    if (count_ann_masks_catia(offset, &out->masks) != 0)
        return CAT_ELEMENT_UNREADABLE;
    optional_count(jent, "geometric components", count_ann_geom_components_catia(offset, &out->geometry),
                   &out->geometry);
    return 0;
}

int decode_text(int jent, int i, ann_text_desc *out)
{
    int status = 0;
    get_ann_text_catia(&jent, &jent, &i, out, &status);
    return status;
}

int decode_line_count(int jent, int text_number, int kind, int *lines)
{
    int status = 0;
    get_ann_text_line_count_catia(&jent, &jent, &text_number, &kind, lines, &status);
    return status;
}

// The routine reports no status, so 0 is returned whatever happens.
int decode_subtext_count(int jent, int text_number, int kind, int line, int *count)
{
    get_ann_sub_text_count_catia(&jent, &jent, &text_number, &kind, &line, count);
    return 0;
}

int decode_subtext_string(int jent, int kind, int line, int subtext, int *count, char *chars)
{
    const int reference[4] = {0, kind, line, subtext};
    int flag = 0, present = 0, status = 0;
    get_ann_sub_text_flags_catia(&jent, &jent, reference, &flag, &present, &status);
    // The flags are asked for first, so the string routine is not called for a sub text that is
    // absent. Absence without an error still has to give a non-zero status, hence the substitute
    // code.
    if (status != 0 || !present)
        return status != 0 ? status : CAT_ELEMENT_UNREADABLE;
    get_ann_sub_text_string_catia(&jent, &jent, reference, count, chars, &status);
    return status;
}

// The decoding gives no score kind of its own (-1): no score.
int decode_subtext_details(int jent, int kind, int line, int subtext, dim_subtext_details *out)
{
    const int reference[4] = {0, kind, line, subtext};
    ann_text_attr attr;
    int status = 0;
    get_ann_sub_text_attr_catia(&jent, &jent, reference, &attr, &status);
    *out = dim_subtext_details{};
    out->score = attr.code_a;
    for (int k = 0; k < 3; ++k) {
        out->colour[k] = attr.colour[k];
        out->width[k] = attr.thickness[k];
    }
    return status;
}

// The struct is not cleared here, so a field the routine does not write keeps the caller's value.
// dr_cat_dim_lines_v4 relies on this by putting the previous thickness in beforehand.
int decode_line(int jent, int i, dim_component *out)
{
    int error = 0;
    cygadk(&jent, &jent, &i, &out->kind, &out->thickness, &out->colour, &out->texture, &out->plot, out->xy, &error);
    return error;
}

int decode_extension(int jent, int j, dim_component *out)
{
    int error = 0;
    get_ext_line_component_catia(&jent, &jent, &j, &out->kind, &out->thickness, &out->colour, &out->texture, &out->plot,
                                 out->xy, &error);
    return error;
}

// The mask's lines (4 round an ANSI value, else none) stand for its kind.
int decode_mask(int jent, int *number, int *kind)
{
    int type = 0, lines = 0, spare = 0, error = 0;
    cygami(&jent, &jent, &jent, &type, &lines, &spare, &error);
    *number = type;
    *kind = error == 0 ? lines : 0;
    return error;
}

// The mask number is not used, as the element id and the edge select the line. The routine fills
// six values, of which the first four, the two end points, are passed on.
int decode_mask_edge(int jent, int, int edge, int *present, double xy[4])
{
    double line[6] = {0, 0, 0, 0, 0, 0};
    int error = 0;
    *present = 0;
    cygamg(&jent, &jent, &jent, &edge, present, line, &error);
    for (int k = 0; k < 4; ++k)
        xy[k] = line[k];
    return error;
}

int decode_symbol(int jent, int i, dim_symbol_data *out)
{
    double angles[4] = {0, 0, 0, 0};
    int error = 0;
    *out = dim_symbol_data{};
    cygayi(&jent, &jent, &i, &out->type, &out->width, &out->colour, &out->int_colour, &out->font, angles,
           &out->graphics, &out->kind, &out->number, &error);
    // One array of four carries two different things: the angles in its first two places and the
    // position in its last two.
    out->vertex_angle = angles[0];
    out->implant_angle = angles[1];
    out->position[0] = angles[2];
    out->position[1] = angles[3];
    return error;
}

int decode_geometry(int jent, int i, dim_component *out)
{
    int error = 0;
    get_ann_geom_component_catia(&jent, &jent, &i, &out->kind, &out->thickness, &out->colour, &out->texture, &out->plot,
                                 out->xy, &error);
    return error;
}

int decode_frame(int jent, int i, dim_frame_data *out)
{
    int error = 0;
    *out = dim_frame_data{};
    get_ann_frame_catia(&jent, &jent, &i, &out->type, &out->thickness, &out->contour, &out->interior, &out->texture,
                        &out->segments, &out->owner, &error);
    return error;
}

int decode_frame_segment(int jent, int i, int j, int *plot, double xy[6])
{
    int error = 0;
    get_ann_frame_segment_catia(&jent, &jent, &i, &j, plot, xy, &error);
    return error;
}

// The buffer comes back as it is, and the caller must free it.
void *decode_parameter(int model, int jent, const char *code, int kind, int count, const char *label, int *status)
{
    int out = 0;
    return util_dim_yrepn(&model, &jent, code, &kind, &count, label, &out, status);
}

// The entries are matched by position with the members of dim_decode_ops. Line, extension and
// geometry have the same signature, so swapping them would compile and silently read the wrong
// pieces.
const dim_decode_ops k_default = {
    decode_type,          decode_next,           decode_counts,          decode_text,     decode_line_count,
    decode_subtext_count, decode_subtext_string, decode_subtext_details, decode_line,     decode_extension,
    decode_mask,          decode_mask_edge,      decode_symbol,          decode_geometry, decode_frame,
    decode_frame_segment, decode_parameter,
};

// The pointer is shared by the whole program and does not own its table, so a table set by a test
// must outlive its use.
const dim_decode_ops *g_ops = &k_default;
}  // namespace

const dim_decode_ops *cat_dim_decode(void)
{
    return g_ops;
}

void set_cat_dim_decode(const dim_decode_ops *ops)
{
    g_ops = ops ? ops : &k_default;
}

const dim_decode_ops *cat_dim_decode_default(void)
{
    return &k_default;
}

// Index 0 means no colour of its own and never reaches the colour lookup, which replaces the index
// in c by the colour.
int dim_packed_colour(int model, int index, int fallback)
{
    if (index == 0)
        return fallback;
    int c = index;
    get_cat_colour(&model, &c);
    return c;
}

// The position counts from 0 and must be below count: with count 1 only position 0 is accepted.
// The buffer is freed on both outcomes, and the value is written only on success, so callers can
// preset a default.
int dim_int_parameter(int model, int jent, const char *code, int count, int position, const char *label, int *value)
{
    int status = 0;
    int *v = static_cast<int *>(g_ops->parameter(model, jent, code, ANN_PARAM_INT, count, label, &status));
    const bool ok = status == 0 && v && position >= 0 && position < count;
    if (ok)
        *value = v[position];
    free(v);
    return ok ? 0 : 1;
}
