// The params block of a drafting object and the graphics of its strokes.
#include "nx_read/stroking/dim2_params.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/stroking/dim2_lettering.h"
#include "nx_read/stroking/dim2_text.h"
#include "nx_read/stroking/nx_drf_conventions.h"
#include "nx_read/stroking/subtext_runs.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/os/math_constants.h"

#include <cstdlib>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// The object's preferences, else the part's, else the fixed defaults.
void read_params_prefs(int tag, nx_drf_prefs *prefs)
{
    *prefs = nx_drf_prefs{};
    int status = UF_DRF_ask_object_preferences(tag, prefs->mpi, prefs->mpr, prefs->radius, prefs->diameter);
    // This failure has a fallback, so it is reported under QXL_DEBUG alone.
    if (status != 0 && getenv("QXL_DEBUG"))
        check_uf_status("UF_DRF_ask_object_preferences", status);
    // A successful call with MPI[1] at 0 counts as no preferences too and falls through to the
    // part's.
    if (status == 0 && drf_mpi(*prefs, 1) != 0)
        return;
    *prefs = nx_drf_prefs{};
    status = check_uf_status("UF_DRF_ask_preferences",
                             UF_DRF_ask_preferences(prefs->mpi, prefs->mpr, prefs->radius, prefs->diameter));
    if (status == 0)
        return;
    *prefs = nx_drf_prefs{};
    // The defaults cover the two lettering sets add_dim2_params_text can ask for, dimension and
    // drafting aid; the tolerance and appended sets stay zero. In set_block_layout, 1 in MPI[10]
    // and MPI[11] means the default orientation and left justification.
    drf_mpi(*prefs, 10) = 1;
    drf_mpi(*prefs, 11) = 1;
    for (int n : {79, 80, 81, 88, 89, 90})
        drf_mpi(*prefs, n) = 1;
    drf_mpr(*prefs, 4) = 0;
    drf_mpr(*prefs, 7) = 0.5;
    for (int n : {33, 34, 35, 36, 45, 46, 47, 48})
        drf_mpr(*prefs, n) = 1.0;
}

dim2_graphics *new_stroke(int sub_type, const int cfw[3], int colour)
{
    // calloc leaves the fields not set below at zero. The colour arrives already converted, so a
    // caller with many strokes looks it up once; cfw[0] is not read here.
    dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    if (!g)
        return nullptr;
    g->type = DIM2_RENDERED_TEXT_GRAPHICS;
    g->sub_type = sub_type;
    g->visible = 'y';
    g->colour = colour;
    g->line_font = cfw[1];
    g->line_density = cfw[2];
    g->line_width = -1.0;
    return g;
}

// The block is the params block as add_dim2_params_text made it: one
// sub-text of one blank.
bool is_blank_params_block(const dimension2 *record)
{
    // Every pointer is tested before it is followed, so a partly built record is answered with
    // false. A block that already holds real text fails the test and is not filled twice.
    if (!record || record->ntext != 1 || !record->text || !record->text[0])
        return false;
    const Gco_char_block2 *b = record->text[0];
    if (b->text_type != DIM2_PARAMS_TEXT_TYPE || b->nstxt != 1 || !b->stxt || !b->stxt[0])
        return false;
    const dim2_string *s = b->stxt[0]->string;
    return s && s->nchars == 1 && s->gco_chars && s->gco_chars[0] == ' ';
}

// The codes of each line of the texts read from `lines`, by line number.
std::vector<std::vector<int32_t>> line_codes(int tag, int kind, const char *const *lines, int count)
{
    std::vector<std::vector<int32_t>> out;
    // The lines go through the ordinary text reader into a throwaway record, so the codes come out
    // as that reader makes them, with the text controls handled its way. An empty result also
    // stands for a lack of memory.
    dimension2 *scratch = create_dimension2(0);
    if (!scratch)
        return out;
    int ann_data[10] = {};
    double origin[3] = {0, 0, 0}, value = 0;
    dr_ug_dim2_text(scratch, kind, tag, ann_data, lines, count, 0, origin, &value);
    for (int t = 0; t < scratch->ntext && scratch->text; t++) {
        const Gco_char_block2 *b = scratch->text[t];
        for (int k = 0; b && k < b->nstxt && b->stxt; k++) {
            const dim2_subtext *s = b->stxt[k];
            if (!s || !s->string || s->string->nchars <= 0 || !s->string->gco_chars)
                continue;
            // nline counts from 1; a sub-text without a line number is put on the first line.
            const size_t line = (size_t)(s->nline > 0 ? s->nline - 1 : 0);
            if (out.size() <= line)
                out.resize(line + 1);
            // Sub-texts of one line are joined in the order they are met. The codes are copied, so
            // the scratch record can be freed afterwards.
            out[line].insert(out[line].end(), s->string->gco_chars, s->string->gco_chars + s->string->nchars);
        }
    }
    free_dimension2(&scratch);
    return out;
}

bool set_codes(dim2_subtext *sub, const std::vector<int32_t> &codes)
{
    // The new array is allocated before the old one is freed, so on failure the sub-text keeps its
    // string. An empty line gets a null array and a count of 0.
    int32_t *chars = codes.empty() ? nullptr : static_cast<int32_t *>(malloc(codes.size() * sizeof(int32_t)));
    if (!codes.empty() && !chars)
        return false;
    if (!codes.empty())
        memcpy(chars, codes.data(), codes.size() * sizeof(int32_t));
    free(sub->string->gco_chars);
    sub->string->gco_chars = chars;
    sub->string->nchars = (int32_t)codes.size();
    return true;
}

}  // namespace

int put_params_block_strings(dimension2 *record, int tag, int kind, const char *const *lines, int count)
{
    if (!is_blank_params_block(record) || !lines || count <= 0)
        return 0;
    std::vector<std::vector<int32_t>> codes = line_codes(tag, kind, lines, count);
    // Empty lines after the last line with characters draw nothing.
    while (!codes.empty() && codes.back().empty())
        codes.pop_back();
    if (codes.empty())
        return 0;
    Gco_char_block2 *block = record->text[0];
    dim2_subtext *first = block->stxt[0];
    bool made = true;
    for (size_t i = 1; i < codes.size() && made; i++) {
        dim2_subtext *sub = append_subtext_copy(block, first, 0);
        made = sub && set_codes(sub, codes[i]);
        if (sub)
            sub->nline = (int32_t)i + 1;
    }
    // The first line last: the copies took the blank block's lettering.
    if (!made || !set_codes(first, codes[0])) {
        // Dropping the copies restores the record: the first sub-text still has its blank, because
        // a failed set_codes changes nothing.
        while (block->nstxt > 1)
            drop_last_subtext(block);
        progress_error("Error - Out of memory keeping the strings of drafting object %d\n", tag);
        return 0;
    }
    first->nline = 1;
    block->nlines = (int32_t)codes.size();
    // NX's origin is its first line's; a note's block stands at its last
    // line, the earlier lines a line pitch each above it along the text's
    // turn, so the block moves down to the last line (kept at NX's origin,
    // the first line had been written a pitch too high per extra line).
    const double feed = (double)(codes.size() - 1) * first->params.height * first->params.line_spacing;
    // The angle is in radians. Three lines of height 3.5 and line spacing 1.5 give a feed of 10.5:
    // at angle 0 the origin goes down by 10.5 in y, at 90 degrees it moves by +10.5 in x. The
    // depth stays.
    const double a = block->params.base_angle;
    block->origin[0] += feed * std::sin(a);
    block->origin[1] -= feed * std::cos(a);
    return 1;
}

int add_dim2_params_text(dimension2 *record, const double origin[3], int tag)
{
    // If the type cannot be read it stays 0, and the drafting aid lettering is used unless that is
    // NX's dimension type.
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
    const dim2_lettering_kind kind = type == NX_DIMENSION_TYPE ? LETTERING_DIMENSION : LETTERING_DRAFT_AID;
    if (record->ntext > 0) {
        progress_error("Expecting  ntext==0 => this is a params only routine\n");
        return 1;
    }
    Gco_char_block2 **texts = static_cast<Gco_char_block2 **>(realloc(record->text, sizeof(Gco_char_block2 *)));
    Gco_char_block2 *block = texts ? create_dim2_text(0) : nullptr;
    dim2_subtext *sub = block ? create_dim2_subtext(0) : nullptr;
    int32_t *blank = sub ? static_cast<int32_t *>(malloc(sizeof(int32_t))) : nullptr;
    // Stored at once, even if a later allocation failed, because realloc may have released the old
    // array. ntext is still 0, so the empty slot is not taken for a block.
    if (texts)
        record->text = texts;
    // All allocations are settled here, before the record counts the block. Once append_subtext
    // succeeds the sub-text belongs to the block, while the blank is still separate and is
    // attached at the end.
    if (!blank || append_subtext(block, sub) != 0) {
        free(blank);
        free_dim2_subtext(&sub);
        free_dim2_text(&block);
        progress_error("Error - Out of memory making the text parameters of drafting object %d\n", tag);
        return 1;
    }
    record->text[0] = block;
    record->ntext = 1;

    nx_drf_prefs prefs;
    read_params_prefs(tag, &prefs);
    int char_ints[UF_DRF_CHAR_INTS] = {};
    double char_reals[UF_DRF_CHAR_REALS] = {};
    uf5523(char_ints, char_reals);

    block->text_type = DIM2_PARAMS_TEXT_TYPE;
    block->nlines = 1;
    memcpy(block->origin, origin, sizeof block->origin);
    double matrix[9];
    // Asked without warnings; a failure leaves the identity. dr_ug_dim2_origin has already asked
    // for the same matrix with warnings on.
    ask_annotation_matrix(tag, matrix, 0);
    set_block_layout(block, prefs, matrix);

    const dim2_lettering_values set = dim2_lettering_of(prefs, kind);
    sub->nline = 1;
    sub->origin_in_use = 0;
    set_subtext_lettering(sub, set);
    // The slant comes from NX's current character settings, not from the object's preferences, and
    // is turned from degrees into radians.
    sub->params.slant = char_reals[0] * QX_RADIANS_PER_DEGREE;
    char name[48];
    if (ask_nx_font_name(set.font, name, sizeof name) == 0)
        store_subtext_font_name(sub, name, tag);
    blank[0] = ' ';
    sub->string->gco_chars = blank;
    sub->string->nchars = 1;
    return 0;
}

int dr_ug_dim2_origin(int tag, dimension2 *record)
{
    double origin[3] = {0, 0, 0};
    tag_t prototype = NULL_TAG;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    int ntext = 0;
    int status = UF_DRF_ask_origin(tag, origin);
    if (status != 0) {
        // For an occurrence the origin is pieced together from its prototype, so the failed call
        // is reported for other objects alone.
        if (UF_ASSEM_is_occurrence(tag))
            prototype = UF_ASSEM_ask_prototype_of_occ(tag);
        else
            check_uf_status("UF_DRF_ask_origin", status);
        if (prototype != NULL_TAG) {
            int type = 0, subtype = 0;
            check_uf_status("UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(prototype, &type, &subtype));
            check_uf_status("UF_DRF_ask_draft_aid_text_info", UF_DRF_ask_draft_aid_text_info(prototype, &ntext, &info));
            double transform[4][4];
            // Column 3 of the transform is the occurrence's translation, used as the starting
            // point in model space.
            if (check_uf_status("UF_ASSEM_ask_transform_of_occ", UF_ASSEM_ask_transform_of_occ(tag, transform)) == 0)
                for (int r = 0; r < 3; ++r)
                    origin[r] = transform[r][3];
        } else {
            progress_warning("Warning - Failure to obtain 3D drafting object origin for tag %d\n", tag);
        }
    }
    double matrix[9];
    ask_annotation_matrix(tag, matrix, 1);
    // Takes the model point into the annotation plane, with the depth as z. The result overwrites
    // its own input.
    util_matrix3_times_vector(matrix, origin, origin);
    // Added after the matrix is applied, so the first text's origin is taken as plane coordinates
    // and is not turned again.
    if (prototype != NULL_TAG && info && ntext > 0)
        for (int r = 0; r < 3; ++r)
            origin[r] += info[0].origin[r];
    if (info)
        UF_DRF_free_text(ntext, &info);
    return add_dim2_params_text(record, origin, tag);
}

int add_pen_data_to_dim2(dimension2 *record, const pen_data *strokes, const int cfw[3])
{
    if (!record || !strokes)
        return 0;
    const pen_lines &l = strokes->line;
    int added = 0;
    // Point k with a non-zero pen draws a line from point k - 1, so the count starts at 1. Pens 0,
    // 1, 1, 0, 1 give three lines: 0 to 1, 1 to 2 and 3 to 4.
    for (int k = 1; k < l.n; ++k)
        added += l.pen[k] != 0;
    added += strokes->arc.n;
    if (added == 0)
        return 0;
    // Grown once for the lines and arcs together. ngraphics rises as each slot is filled, so
    // stopping early leaves no counted slot empty.
    dim2_graphics **list = static_cast<dim2_graphics **>(
        realloc(record->graphics, sizeof(dim2_graphics *) * (size_t)(record->ngraphics + added)));
    if (!list) {
        progress_error("Error - Out of memory adding %d text strokes to a drafting record\n", added);
        return 0;
    }
    record->graphics = list;
    const int colour = get_ug_colour_rgb(cfw[0]);
    for (int k = 1; k < l.n; ++k) {
        if (l.pen[k] == 0)
            continue;
        dim2_graphics *g = new_stroke(DIM2_LINE, cfw, colour);
        if (!g)
            break;
        g->dim_graphics.dim_line.start = {l.loc[k - 1][0], l.loc[k - 1][1]};
        g->dim_graphics.dim_line.end = {l.loc[k][0], l.loc[k][1]};
        list[record->ngraphics++] = g;
    }
    const pen_arcs &a = strokes->arc;
    for (int k = 0; k < a.n; ++k) {
        dim2_graphics *g = new_stroke(DIM2_ARC, cfw, colour);
        if (!g)
            break;
        g->dim_graphics.dim_arc = {{a.centre[k][0], a.centre[k][1]}, a.radius[k], a.start[k], a.end[k]};
        list[record->ngraphics++] = g;
    }
    return 0;
}
