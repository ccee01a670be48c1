// The default decoding table of the V4 dimension reader: the annotation
// routines of catia4_read/draft_decode where they exist; masks, symbols,
// geometric components and frames answer DIM_DECODE_NOT_BUILT until their
// decoders are built (each then replaces its gap below by one line).
#include "catia4_read/drafting/dim_decode.h"

#include "catia4_read/drafting/ann_parameters.h"

#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_chain_counts.h"
#include "catia4_read/draft_decode/ann_text_block.h"
#include "catia4_read/draft_decode/dim_line_components.h"
#include "catia4_read/draft_decode/ext_lines.h"
#include "catia4_read/wire/element_identity.h"

#include <cstdlib>
#include <cstring>

namespace {
int offset_of(int jent)
{
    return (jent - 1) * 8;
}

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

// Simple texts count their text items only; texts with leader add their
// lines and symbols; dimensions every piece. Frames and geometric
// components are counted by their decoders, not built yet (0).
int decode_counts(int jent, int ann_type, dim_counts *out)
{
    *out = dim_counts{};
    const int offset = offset_of(jent);
    const bool text = ann_type == 9 || ann_type == 15;
    if ((text ? count_ann_text_items_catia(offset, &out->texts) : count_ann_texts_catia(offset, &out->texts)) != 0)
        return 1994;
    if (ann_type == 9)
        return 0;
    if (count_ann_ext_lines_catia(offset, &out->extensions) != 0 ||
        count_ann_dim_line_components_catia(offset, &out->lines) != 0 ||
        count_ann_symbols_catia(offset, &out->symbols) != 0)
        return 1994;
    if (ann_type == 15)
        return 0;
    if (count_ann_masks_catia(offset, &out->masks) != 0)
        return 1994;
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
    if (status != 0 || !present)
        return status != 0 ? status : 1994;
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

int mask_not_built(int, int *number, int *kind)
{
    *number = 0;
    *kind = 0;
    return DIM_DECODE_NOT_BUILT;
}

int mask_edge_not_built(int, int, int, int *present, double *)
{
    *present = 0;
    return DIM_DECODE_NOT_BUILT;
}

int symbol_not_built(int, int, dim_symbol_data *)
{
    return DIM_DECODE_NOT_BUILT;
}

int component_not_built(int, int, dim_component *)
{
    return DIM_DECODE_NOT_BUILT;
}

int frame_not_built(int, int, dim_frame_data *)
{
    return DIM_DECODE_NOT_BUILT;
}

int segment_not_built(int, int, int, int *, double *)
{
    return DIM_DECODE_NOT_BUILT;
}

void *decode_parameter(int model, int jent, const char *code, int kind, int count, const char *label, int *status)
{
    int out = 0;
    return util_dim_yrepn(&model, &jent, code, &kind, &count, label, &out, status);
}

const dim_decode_ops k_default = {
    decode_type,          decode_next,           decode_counts,          decode_text,         decode_line_count,
    decode_subtext_count, decode_subtext_string, decode_subtext_details, decode_line,         decode_extension,
    mask_not_built,       mask_edge_not_built,   symbol_not_built,       component_not_built, frame_not_built,
    segment_not_built,    decode_parameter,
};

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

int dim_packed_colour(int model, int index, int fallback)
{
    if (index == 0)
        return fallback;
    int c = index;
    get_cat_colour(&model, &c);
    return c;
}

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
