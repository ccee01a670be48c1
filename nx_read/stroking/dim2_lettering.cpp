// A drafting object's lettering and text layout as its texts are read.
#include "nx_read/stroking/dim2_lettering.h"

#include "frame/log/run_log.h"
#include "nx_read/core/display_setup.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ugfont.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Turns a drafting object's NX preferences into the lettering and layout stored in its text
// blocks. dim2_lettering_of picks one of four sets out of the preference arrays,
// set_subtext_lettering scales it into a sub-text, and the set's font number becomes a name
// through ask_nx_font_name and store_subtext_font_name. ask_annotation_matrix supplies the matrix
// that set_block_layout writes into the block, so it has to run first. The table is indexed by the
// enum's value, so its rows must stay in the enum's order: LETTERING_TOLERANCE reads MPR[37..40]
// and MPI[82..84].
dim2_lettering_values dim2_lettering_of(const nx_drf_prefs &prefs, dim2_lettering_kind kind)
{
    static const int first[][2] = {{33, 79}, {37, 82}, {41, 85}, {45, 88}};
    const int mpr = first[kind][0];
    const int mpi = first[kind][1];
    dim2_lettering_values v;
    v.size = drf_mpr(prefs, mpr);
    v.aspect = drf_mpr(prefs, mpr + 1);
    v.gap = drf_mpr(prefs, mpr + 2);
    v.spacing = drf_mpr(prefs, mpr + 3);
    v.colour = drf_mpi(prefs, mpi);
    v.font = drf_mpi(prefs, mpi + 1);
    v.density = drf_mpi(prefs, mpi + 2);
    return v;
}

void set_subtext_lettering(dim2_subtext *sub, const dim2_lettering_values &set)
{
    dim2_subtext_params &p = sub->params;
    p.height = set.size;
    // The aspect is a ratio to the height: size 3.5 and aspect 0.8 give a width of 2.8.
    p.width = set.aspect * set.size;
    p.line_spacing = set.spacing * 1.5;
    // The variable's presence decides, whatever its value: a gap factor of 1 gives 1.1 with it and
    // 1.333 without.
    p.inter_char_spacing = getenv("QX_UG_STEP_GAP_FIX") ? 1 + 0.1 * set.gap : set.gap * 1.333;
    p.colour = get_ug_colour_rgb(set.colour);
    p.font_id = set.font;
    p.text_density = set.density >= 1 && set.density <= 3 ? set.density : 1;
}

int ask_nx_font_name(int font, char *name, size_t size)
{
    name[0] = '\0';
    tag_t table = NULL_TAG;
    // A null tag starts the cycle and the first table found is used. The cycle ends with status 0
    // and a null tag, hence the separate test that follows.
    int status = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), NX_FONT_TABLE_TYPE, &table);
    if (status == 0 && table == NULL_TAG)
        status = NX_ERR_NOT_FOUND;
    char *held = nullptr;
    if (status == 0)
        status = UF_UGFONT_ask_font_name(table, font, &held);
    if (status == 0 && held) {
        strncpy(name, held, size - 1);
        // strncpy writes no terminator when the name fills the buffer, so the last byte is set
        // here; size must be at least 1.
        name[size - 1] = '\0';
    }
    if (held)
        UF_free(held);
    return status;
}

void store_subtext_font_name(dim2_subtext *sub, const char *name, int tag)
{
    char *field = sub->params.font_name;
    if (strlen(name) > DIM2_FONT_NAME_MAX)
        progress_warning("Warning - Font name '%s' of drafting object %d cut to %d characters\n", name, tag,
                         (int)DIM2_FONT_NAME_MAX);
    // The first DIM2_FONT_NAME_MAX characters, the rest of the field zeros.
    const size_t n = std::min(strlen(name), size_t(DIM2_FONT_NAME_MAX));
    memcpy(field, name, n);
    // n is at most the limit, so at least one zero ends the field: with a limit of 15, a name of
    // 20 characters leaves one zero and a name of 5 leaves eleven.
    memset(field + n, 0, size_t(DIM2_FONT_NAME_MAX) + 1 - n);
}

int ask_annotation_matrix(int tag, double matrix[9], int warn)
{
    static const double IDENTITY[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    memcpy(matrix, IDENTITY, sizeof IDENTITY);
    tag_t matrix_tag = NULL_TAG;
    int status = UF_CSYS_ask_matrix_of_object(tag, &matrix_tag);
    if (status != 0 || matrix_tag == NULL_TAG) {
        if (warn) {
            char message[UF_UI_MAX_STRING_BUFSIZE] = "";
            UF_get_fail_message(status, message);
            progress_warning("Warning - Failure to obtain 3D drafting object matrix tag for tag %d\n", tag);
            progress_warning("%s\n", message);
        }
        return status != 0 ? status : NX_ERR_NOT_FOUND;
    }
    // Read into a local array so that a failed call cannot disturb the identity already in the
    // caller's matrix.
    double values[9];
    status = UF_CSYS_ask_matrix_values(matrix_tag, values);
    if (status != 0) {
        if (warn) {
            char message[UF_UI_MAX_STRING_BUFSIZE] = "";
            UF_get_fail_message(status, message);
            progress_warning("Warning - Failure to obtain 3D drafting object matrix for tag %d\n", tag);
            progress_warning("%s\n", message);
        }
        return status;
    }
    memcpy(matrix, values, sizeof values);
    return 0;
}

void set_block_layout(Gco_char_block2 *block, const nx_drf_prefs &prefs, const double matrix[9])
{
    block->params.justification = 'l';
    block->params.vjustification = 'b';
    int h = drf_mpi(prefs, 11);
    block->params.horiz_just = h == 2 ? 'c' : h == 3 ? 'r' : 'l';
    block->params.proportional = 'n';
    block->params.mirror = 'n';
    block->params.direction = 'l';
    block->params.base_angle = drf_mpr(prefs, 4) / QX_DEGREES_PER_RADIAN;
    // Row i of the matrix becomes column i of orient: matrix[3], the first value of the second
    // row, goes to orient[0][1].
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            block->orient[j][i] = matrix[3 * i + j];
    // These starting values stand for 1 and for values outside 2 to 5. MPR[7] is read for value 3
    // alone; the other cases keep a distance of 0.
    int relative = 2, orientation = 1;
    double distance = 0;
    switch (drf_mpi(prefs, 10)) {
    case 2:
        relative = 3;
        break;
    case 3:
        relative = 3;
        distance = drf_mpr(prefs, 7);
        break;
    case 4:
        orientation = 3;
        break;
    case 5:
        relative = 3;
        orientation = 2;
        break;
    default:
        break;
    }
    block->orientation_relative_to = relative;
    block->text_orientation = orientation;
    block->text_to_dim_line_dist = distance;
}
