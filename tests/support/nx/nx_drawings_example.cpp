// The example NX master part with drawings, views, notes, a group and a
// pattern of a pattern part.
#include "tests/support/nx/nx_drawings_example.h"

#include "platform/nx_drafting/nx_seed.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_patt.h"
#include "platform/nx_ugopen/uf_view.h"

#include <string>

namespace {

// Writes the pattern part and the seed part to disk first, then a master that is filled in this
// order: model geometry, model views, drawing D1, drawing D2. The notes and sheet lines name no
// drawing, so they must be made between the creation of their own drawing and that of the next.
// Each wrapped call returns its nonzero status from the enclosing function at once, so the macro
// fits only functions that return such a status.
#define NXB_TRY(call)             \
    do {                          \
        int nxb_status_ = (call); \
        if (nxb_status_ != 0)     \
            return nxb_status_;   \
    } while (0)

int line(double x0, double y0, double x1, double y1, tag_t *made)
{
    UF_CURVE_line_t l = {{x0, y0, 0}, {x1, y1, 0}};
    return UF_CURVE_create_line(&l, made);
}

// The pattern part: a 40 x 20 mm frame.
int write_frame(const std::string &file)
{
    tag_t part = NULL_TAG, edge = NULL_TAG;
    NXB_TRY(UF_PART_new(file.c_str(), 1, &part));
    // The first corner is repeated at the end so that four passes close the outline: the last one,
    // i = 3, draws from (0, 20) back to (0, 0).
    const double corners[5][2] = {{0, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}};
    for (int i = 0; i < 4; i++)
        NXB_TRY(line(corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1], &edge));
    NXB_TRY(UF_PART_save());
    return UF_PART_close(part, 0, 1);
}

int note(const char *text, double x, double y, tag_t *made)
{
    // The note call takes writable text, so the constant is copied into a string that lives until
    // the call is done.
    std::string line_text = text;
    char *lines[1] = {&line_text[0]};
    double origin[3] = {x, y, 0};
    return UF_DRF_create_note(1, lines, origin, 0, made);
}

int member(tag_t drawing, const char *view, double x, double y)
{
    tag_t v = NULL_TAG, placed = NULL_TAG;
    // The view is found by name, so it must already have been made in the work part.
    NXB_TRY(UF_VIEW_ask_tag_of_view_name(view, &v));
    UF_DRAW_view_info_t info;
    NXB_TRY(UF_DRAW_initialize_view_info(&info));
    const double at[2] = {x, y};
    return UF_DRAW_import_view_nocheck(drawing, v, at, &info, &placed);
}

}  // namespace

int nxb_build_drawings_example(const char *master, nxb_drawings_example *out)
{
    nxb_drawings_example ex;
    std::string file = master;
    size_t slash = file.rfind('/');
    // The folder keeps its slash, so names can be appended directly: "a/b.prt" gives "a/". Without
    // a slash it stays empty and the files go to the current directory.
    std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    std::string frame = folder + "frame.prt";
    NXB_TRY(UF_initialize());
    NXB_TRY(write_frame(frame));
    NXB_TRY(nx_write_drawing_seed_part((folder + NXB_DRAWING_SEED).c_str(), 1));

    tag_t part = NULL_TAG, point = NULL_TAG;
    NXB_TRY(UF_PART_new(master, 1, &part));
    NXB_TRY(line(0, 0, 80, 0, &ex.model_line));
    NXB_TRY(UF_OBJ_set_layer(ex.model_line, 5));
    const double at[3] = {80, 30, 0};
    NXB_TRY(UF_CURVE_create_point(at, &point));
    NXB_TRY(uc6450("Front", "FRONT", 0, 0));
    NXB_TRY(uc6450("Top", "TOP", 0, 0));
    // FRONT shows layer 1 only: the line on layer 5 is TOP's alone.
    int layers[256] = {0};
    // Entry 0 stands for layer 1, so the index is the layer number less one.
    layers[0] = 1;
    NXB_TRY(uc6447("FRONT", 2, layers));

    UF_DRAW_info_t a3{};
    a3.size[0] = 420, a3.size[1] = 297;
    a3.drawing_scale = 1, a3.drawing_units = 1, a3.projection_angle = 2;
    NXB_TRY(UF_DRAW_create_drawing("D1", &a3, &ex.d1));
    NXB_TRY(member(ex.d1, "FRONT", 150, 150));
    // References into ex, so the tags made below land in the result as well as in the group's
    // member list.
    tag_t &n1 = ex.note_d1, &sheet_line = ex.sheet_line;
    NXB_TRY(note("GENERAL TOLERANCES ISO 2768-m", 20, 20, &n1));
    NXB_TRY(line(10, 10, 410, 10, &sheet_line));
    const tag_t members[2] = {n1, sheet_line};
    NXB_TRY(UF_GROUP_create_group(members, 2, &ex.group));
    NXB_TRY(UF_OBJ_set_name(ex.group, "TITLE_BLOCK"));
    // Orientation (rows), origin on the drawing (mm) and scale.
    const double placement[UF_PATT_PLACEMENT_VALUES] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 110, 50, 0, 2};
    // The 13 values are 9 of orientation, 3 of origin and 1 of scale. At scale 2 the 40 x 20 frame
    // measures 80 x 40 on the sheet. The pattern part is named by its path, so it has to be
    // written beforehand.
    NXB_TRY(uc5823(frame.c_str(), "", 1, placement, &ex.pattern));

    NXB_TRY(UF_DRAW_create_drawing("D2", &a3, &ex.d2));
    NXB_TRY(member(ex.d2, "TOP", 200, 150));
    NXB_TRY(note("SEE D1 FOR TOLERANCES", 20, 20, &ex.note_d2));
    NXB_TRY(UF_PART_save());
    // The tags are handed out only here, so a failure further up leaves the caller's struct as it
    // was.
    if (out != nullptr) {
        *out = ex;
        return 0;
    }
    NXB_TRY(UF_PART_close_all());
    return 0;
}
