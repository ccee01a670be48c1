// The drafting example part: in the model, the note "AB" lettered 2 high at
// (10, 20) on the XY plane, the same note turned a quarter about Z, "<$s>45",
// a two-line note and an empty note, a horizontal dimension "30" between
// the ends of a line, an ID symbol of type 3 with the text "7" and a label
// "L" with one leader, a user-defined symbol at (100, 80) whose font is
// move, draw, draw, move, draw (three lines of 5 part units), a tabular note of 3
// rows and 2 columns; then a note, a dimension, an ID symbol, a label, the
// user-defined symbol and the table (its corner at (10, 140) in drawing
// coordinates) on the sheet of drawing "SHT1".
#include "tools/make_example_nx_drafting.h"

#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_tabnot.h"
#include "tests/support/nx/nx_part_builder.h"

#include <string>
#include <vector>

namespace {

int note(std::vector<std::string> lines, double x, double y, tag_t *made)
{
    std::vector<char *> text;
    for (std::string &l : lines)
        text.push_back(&l[0]);
    double origin[3] = {x, y, 0};
    return UF_DRF_create_note((int)text.size(), text.data(), origin, 0, made);
}

UF_DRF_object_t end_of(tag_t line, int modifier)
{
    UF_DRF_object_t o;
    UF_DRF_init_object_structure(&o);
    o.object_tag = line;
    o.object_assoc_type = UF_DRF_end_point;
    o.object_assoc_modifier = modifier;
    return o;
}

// A dimension of 30 along x at y, an ID symbol and a label near x0.
int measured_kinds(double x0, double y)
{
    UF_CURVE_line_t l = {{x0, y, 0}, {x0 + 30, y, 0}};
    tag_t line = NULL_TAG, made = NULL_TAG;
    int status = UF_CURVE_create_line(&l, &line);
    UF_DRF_object_t a = end_of(line, 1), b = end_of(line, 2);
    const double dim_at[3] = {x0 + 15, y + 10, 0}, id_at[3] = {x0 + 50, y, 0}, label_at[3] = {x0 + 50, y + 20, 0};
    const double leader[3] = {x0 + 30, y, 0};
    if (status == 0)
        status = UF_DRF_create_horizontal_dim(&a, &b, nullptr, dim_at, &made);
    if (status == 0)
        status = UF_DRF_create_id_symbol(3, "7", "", id_at, 1, 2, &a, leader, &made);
    char row[1][UF_DRF_NOTE_ROW_BUFSIZE] = {"L"};
    if (status == 0)
        status = UF_DRF_create_label(1, row, label_at, 2, &a, leader, &made);
    return status;
}

// "FLAG" anchored at (x, y): 127 font units to 12.7 mm, so that its
// strokes run from the anchor to (x + 5, y), on to (x + 5, y + 5), and from
// (x, y + 5) back to the anchor.
int ud_symbol(double x, double y)
{
    const UF_DRF_ud_symbol_point_t points[5] = {{1, 0, 0}, {0, 50, 0}, {0, 50, 50}, {1, 0, 50}, {0, 0, 0}};
    const UF_DRF_ud_symbol_font_info_t entry = {0, 5, const_cast<UF_DRF_ud_symbol_point_t *>(points)};
    const nx_test_ud_symbol_t symbol = {"FLAG", {x, y, 0}, 0, 12.7, 12.7, 1, &entry};
    tag_t made = NULL_TAG;
    return nx_test_create_ud_symbol(&symbol, &made);
}

}  // namespace

int make_example_nx_drafting(const char *path, bool inch)
{
    int status = UF_initialize();
    tag_t part = NULL_TAG, made = NULL_TAG;
    if (status == 0)
        status = UF_PART_new(path, inch ? 2 : 1, &part);
    // The notes letter 2 high (part units).
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    if (status == 0)
        status = uc5520(mpi, mpr, radius, diameter);
    mpr[44] = 2;  // MPR[45] drafting aid text size
    mpi[90] = 1;  // MPI[91] trailing zeros suppressed: the dimension reads "30"
    if (status == 0)
        status = uc5521(mpi, mpr, radius, diameter);
    if (status == 0)
        status = note({"AB"}, 10, 20, &made);
    tag_t turned = NULL_TAG, quarter = NULL_TAG;
    const double rows[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    if (status == 0)
        status = note({"AB"}, 10, 20, &turned);
    if (status == 0)
        status = UF_CSYS_create_matrix(rows, &quarter);
    if (status == 0)
        status = UF_CSYS_edit_matrix_of_object(turned, quarter);
    if (status == 0)
        status = note({"<$s>45"}, 10, 40, &made);
    if (status == 0)
        status = note({"FIRST LINE", "SECOND"}, 10, 60, &made);
    if (status == 0)
        status = note({""}, 10, 80, &made);
    if (status == 0)
        status = measured_kinds(60, 20);
    if (status == 0)
        status = ud_symbol(100, 80);
    // A table of three rows 10 high and two columns 30 and 20 wide, its
    // upper left corner at (10, 140), lettered 2 high.
    nxb_object table;
    table.type = UF_tabular_note_type;
    table.values = {10, 140, 0, 2};
    table.poles = {10, 10, 10};
    table.knots = {30, 20};
    table.texts = {"PART", "QTY", "BOLT", "4", "NUT", "8"};
    if (status == 0)
        status = nxb_add_object(table, &made);
    // The same kinds on a drawing sheet.
    UF_DRAW_info_t info = {inch ? 2 : 1, {inch ? 17.0 : 420.0, inch ? 11.0 : 297.0}, 1, 1};
    tag_t drawing = NULL_TAG;
    if (status == 0)
        status = UF_DRAW_create_drawing("SHT1", &info, &drawing);
    if (status == 0)
        status = note({"AB"}, 10, 20, &made);
    if (status == 0)
        status = measured_kinds(60, 20);
    if (status == 0)
        status = ud_symbol(100, 80);
    if (status == 0)
        status = nxb_add_object(table, &made);
    if (status == 0)
        status = UF_DRAW_set_display_state(UF_DRAW_MODELING_STATE);
    if (status == 0)
        status = UF_PART_save();
    return status;
}
