// The NX example parts with notes, dimensions, GD&T, surface finishes and
// drawings to CATIA V4 as a new user runs them, one word each, judged from
// the written model's own records (the test decoder, not the project's
// reader): every string the store gave is written in the order NX lists
// it, no model text is blank, a multi-line note's first line stands above
// its second, a rendered read gives the strokes, and the run ends with 0
// exactly when its progress file holds no ERROR line.
#include "tests/apps/run_program.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "platform/os/math_constants.h"
#include "tests/support/cat/cat_written_texts.h"
#include "tests/support/nx/nx_gdt_example.h"
#include "tests/support/nx/nx_pmi_example.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct pmi_row {
    const char *part;  // the make_example_part form
    std::vector<std::string> words;
    std::vector<std::string> strings;  // found in this order among the model's texts
    int least_lines;                   // 3D lines at least (strokes, frames, leaders)
};

bool pmi_blank(const std::string &s)
{
    return s.find_first_not_of(' ') == std::string::npos;
}

// Whether want is found in got in its order (other strings between).
bool pmi_in_order(const std::vector<std::string> &want, const std::vector<std::string> &got, std::string *missing)
{
    size_t at = 0;
    for (const std::string &w : want) {
        while (at < got.size() && got[at] != w)
            ++at;
        if (at == got.size()) {
            *missing = w;
            return false;
        }
        ++at;
    }
    return true;
}

}  // namespace

TEST(PmiAnnotationsToV4, EveryStringTheStoreGivesIsWritten)
{
    const std::vector<std::string> notes = {"FIRST ENTRY", "SECOND ENTRY", "NOTE 1", "WELD",
                                            "DEPTH 10",    "Ra 1.6",       "MILLED", "=",
                                            "X 10.00",     "Y 20.00",      "Z 0.00", "ACME (X1) B, C - D",
                                            "X 10.000",    "K 0.000",      "A1"};
    // A linked read gives the semantic records only (its notes are the
    // reading side's).
    const std::vector<std::string> linked = {"Ra 1.6", "MILLED", "=", "ACME (X1) B, C - D", "A1"};
    const pmi_row rows[] = {
        {"--pmi", {"read_gdt"}, notes, 1},
        {"--pmi", {"read_semantic_pmi"}, notes, 1},
        {"--pmi", {"read_linked_pmi"}, linked, 100},
        {"--pmi", {"read_pmi"}, {}, 100},
        {"--drafting", {"draft"}, {"AB", "30", "7", "L"}, 0},
    };
    scratch_dir dir;
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}};
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--pmi", "pmi.prt"}, dir.dir).exit_code);
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--drafting", "drafting.prt"}, dir.dir).exit_code);
    int n = 0;
    for (const pmi_row &r : rows) {
        SCOPED_TRACE(std::string(r.part) + " " + r.words[0]);
        const std::string model = "m" + std::to_string(n++) + ".model";
        std::vector<std::string> args = {std::string(r.part) == "--pmi" ? "pmi.prt" : "drafting.prt", model, "T"};
        args.insert(args.end(), r.words.begin(), r.words.end());
        const program_run run = run_program(V4WRITE_PROGRAM, args, dir.dir, env);
        const std::string log = read_file(dir.path("qxcprogressuc.log"));
        const bool errors = log.find("\nERROR") != std::string::npos || log.find("\nError") != std::string::npos;
        EXPECT_EQ(errors ? 1 : 0, run.exit_code) << log;

        const cwt_model m = read_cat_written_texts(dir.path(model));
        ASSERT_EQ(0, m.status);
        EXPECT_TRUE(m.faults.empty()) << m.faults[0];
        std::vector<std::string> strings;
        for (const cwt_text3d &t : m.texts) {
            EXPECT_FALSE(pmi_blank(t.chars)) << "a blank model text at " << t.origin[0] << " " << t.origin[1];
            strings.push_back(t.chars);
        }
        for (const cwt_text2d &t : m.texts2d)
            strings.push_back(t.chars);
        std::string missing;
        EXPECT_TRUE(pmi_in_order(r.strings, strings, &missing)) << "'" << missing << "' missing";
        EXPECT_GE(int(m.lines.size()), r.least_lines);
        // The two-line note: its first line above its second, one pitch.
        const cwt_text3d *first = nullptr, *second = nullptr;
        for (const cwt_text3d &t : m.texts) {
            first = t.chars == "FIRST ENTRY" ? &t : first;
            second = t.chars == "SECOND ENTRY" ? &t : second;
        }
        if (first && second) {
            EXPECT_GT(first->origin[1], second->origin[1]);
            EXPECT_TRUE(first->angle_form && second->angle_form);
        }
    }
}

namespace {

// The GD&T example with a drawing of one member view of Top, turned 30
// degrees on the sheet at scale 2, centred on (10, 5, 0) and placed at
// (200, 150) mm, and datum B's symbol shown in that view at (5, 2, 0).
struct gdt_sheet_part {
    double centre[3] = {10, 5, 0}, ref[2] = {200, 150}, scale = 2, degrees = 30;
    double symbol_at[3] = {5, 2, 0};
    tag_t text = NULL_TAG;  // the symbol's text
};

int build_gdt_sheet_part(const std::string &path, gdt_sheet_part *made)
{
    nxb_pmi_example pmi;
    nxb_gdt_example g;
    int status = UF_initialize();
    if (status == 0)
        status = nxb_build_pmi_example(path, 1, false, &pmi);
    if (status == 0)
        status = nxb_add_gdt_example(pmi, &g);
    UF_DRAW_info_t a3{};
    a3.size[0] = 420, a3.size[1] = 297;
    a3.drawing_scale = 1, a3.drawing_units = 1, a3.projection_angle = 2;
    tag_t drawing = NULL_TAG, top = NULL_TAG, member = NULL_TAG, shown = NULL_TAG;
    UF_DRAW_view_info_t info;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (status == 0)
        status = UF_DRAW_create_drawing("SHEET1", &a3, &drawing);
    if (status == 0)
        status = UF_VIEW_ask_tag_of_view_name("Top", &top);
    if (status == 0)
        status = UF_DRAW_initialize_view_info(&info);
    if (status == 0)
        status = UF_DRAW_import_view_nocheck(drawing, top, made->ref, &info, &member);
    if (status == 0)
        status = UF_OBJ_ask_name(member, name);
    if (status == 0)
        status = uc6431(name, made->centre, made->scale);
    if (status == 0)
        status = uc6443(name, made->ref, made->scale);
    if (status == 0)
        status = UF_DRAW_set_view_angle(member, made->degrees);
    if (status == 0)
        status = UF_GDT_create_instance(3, g.b, member, g.bottom_face, made->symbol_at, made->symbol_at, &shown);
    tag_t *curves = nullptr, *texts = nullptr;
    int ncurves = 0, ntexts = 0;
    if (status == 0)
        status = UF_GDT_ask_tags(shown, &curves, &ncurves, &texts, &ntexts);
    if (status == 0 && ntexts > 0)
        made->text = texts[0];
    UF_free(curves);
    UF_free(texts);
    if (status == 0)
        status = UF_PART_save();
    return status;
}

}  // namespace

// Datum B's symbol shown in a member view turned 30 degrees at scale 2: its
// text stands on the sheet where the view shows its model point, turned
// with the view, inside its frame, the frame's sides along the view's turned
// axes; before, it stood at its model coordinates (5, 2), unturned.
TEST(PmiAnnotationsToV4, GdtInADrawingViewStandsWhereTheViewShowsIt)
{
    scratch_dir dir;
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}};
    nx_test_reset();
    gdt_sheet_part part;
    ASSERT_EQ(0, build_gdt_sheet_part(dir.path("sheet.prt"), &part));
    double at[3];  // NX's text origin (part units, mm)
    ASSERT_EQ(0, UF_DRF_ask_origin(part.text, at));
    nx_test_reset();
    // By hand: sheet = reference point + scale x turn(30) . (point - centre)
    // in the Top view's axes (the model's x and y), mm.
    const double a = part.degrees * QX_RADIANS_PER_DEGREE, c = std::cos(a), s = std::sin(a);
    const double dx = at[0] - part.centre[0], dy = at[1] - part.centre[1];
    const double want[2] = {part.ref[0] + part.scale * (c * dx - s * dy), part.ref[1] + part.scale * (s * dx + c * dy)};

    const program_run run =
        run_program(V4WRITE_PROGRAM, {"sheet.prt", "s.model", "T", "draft", "read_gdt"}, dir.dir, env);
    EXPECT_EQ(0, run.exit_code) << read_file(dir.path("qxcprogressuc.log"));
    const cwt_model m = read_cat_written_texts(dir.path("s.model"));
    ASSERT_EQ(0, m.status);
    const cwt_text2d *b = nullptr;
    for (const cwt_text2d &t : m.texts2d)
        b = t.chars == "B" ? &t : b;
    ASSERT_NE(nullptr, b) << "datum B is not on the sheet";
    EXPECT_NEAR(want[0], b->position[0], 1e-6);  // mm
    EXPECT_NEAR(want[1], b->position[1], 1e-6);
    EXPECT_NEAR(a, b->angle, 1e-9);  // radians
    // Its frame: four sides on its plane, each along or across the turn,
    // the text's anchor inside.
    int sides = 0;
    double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
    for (const cwt_line2d &l : m.lines2d) {
        if (l.plane != b->plane)
            continue;
        sides++;
        const double ux = l.end[0] - l.start[0], uy = l.end[1] - l.start[1], n = std::hypot(ux, uy);
        ASSERT_GT(n, 1e-9);
        const double along = std::fabs(ux * c + uy * s) / n, across = std::fabs(-ux * s + uy * c) / n;
        EXPECT_NEAR(1.0, std::max(along, across), 1e-9) << "a side off the view's axes";
        for (const double *p : {l.start, l.end}) {
            // In the turned axes about the anchor.
            const double u = (p[0] - b->position[0]) * c + (p[1] - b->position[1]) * s;
            const double v = -(p[0] - b->position[0]) * s + (p[1] - b->position[1]) * c;
            lo[0] = std::min(lo[0], u), lo[1] = std::min(lo[1], v);
            hi[0] = std::max(hi[0], u), hi[1] = std::max(hi[1], v);
        }
    }
    EXPECT_EQ(4, sides);
    EXPECT_TRUE(lo[0] < 0 && hi[0] > 0 && lo[1] < 0 && hi[1] > 0) << "the anchor is outside its frame";
}
