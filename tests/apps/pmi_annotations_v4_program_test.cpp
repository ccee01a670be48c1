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
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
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

// NX's origin of the note whose first line is `first` in the part at
// `path` (part units): the origin of its first line. 0 found.
int nx_note_origin(const std::string &path, const std::string &first, double at[3])
{
    int status = UF_initialize();
    tag_t part = NULL_TAG, note = NULL_TAG;
    UF_PART_load_status_t load;
    if (status == 0)
        status = UF_PART_open(path.c_str(), &part, &load);
    if (status == 0)
        UF_PART_free_load_status(&load);
    bool found = false;
    while (status == 0 && !found && UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &note) == 0 &&
           note != NULL_TAG) {
        int ntext = 0;
        UF_DRF_draft_aid_text_info_t *info = nullptr;
        if (UF_DRF_ask_draft_aid_text_info(note, &ntext, &info) != 0)
            continue;
        found = ntext > 0 && info[0].num_lines > 0 && first == info[0].text[0];
        UF_DRF_free_text(ntext, &info);
        if (found)
            status = UF_DRF_ask_origin(note, at);
    }
    UF_PART_close_all();
    return status == 0 && found ? 0 : 1;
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
        {"--pmi --inch", {"read_gdt"}, notes, 1},
        {"--pmi --inch", {"read_semantic_pmi"}, notes, 1},
        {"--pmi --inch", {"read_linked_pmi"}, linked, 100},
        {"--pmi --inch", {"read_pmi"}, {}, 100},
    };
    scratch_dir dir;
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}};
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--pmi", "pmi.prt"}, dir.dir).exit_code);
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--drafting", "drafting.prt"}, dir.dir).exit_code);
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--pmi", "--inch", "pmi_inch.prt"}, dir.dir).exit_code);
    // The two-line note's first line, where NX shows it (part units, the
    // written model's).
    double note_at[2][3];
    nx_test_reset();
    ASSERT_EQ(0, nx_note_origin(dir.path("pmi.prt"), "FIRST ENTRY", note_at[0]));
    nx_test_reset();
    ASSERT_EQ(0, nx_note_origin(dir.path("pmi_inch.prt"), "FIRST ENTRY", note_at[1]));
    nx_test_reset();
    int n = 0;
    for (const pmi_row &r : rows) {
        SCOPED_TRACE(std::string(r.part) + " " + r.words[0]);
        const std::string model = "m" + std::to_string(n++) + ".model";
        const std::string form = r.part;
        std::vector<std::string> args = {form == "--pmi"        ? "pmi.prt"
                                         : form == "--drafting" ? "drafting.prt"
                                                                : "pmi_inch.prt",
                                         model, "T"};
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
            // Its first line at NX's, by every road (a stroked note's had
            // stood one line pitch above).
            const double *at = note_at[form == "--pmi" ? 0 : 1];
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(at[k], first->origin[k], 1e-6) << k;  // model units
        }
    }
}

namespace {

// The GD&T example with a drawing of one member view of Top, turned 30
// degrees on the sheet at scale 2, centred on (10, 5, 0) and placed at
// (200, 150) mm, and datum B's symbol shown in that view at (5, 2, 0).
struct gdt_sheet_part {
    int units = 1;  // the part's: 1 mm, 2 inch; the sheet's the same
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
        status = nxb_build_pmi_example(path, made->units, false, &pmi);
    if (status == 0)
        status = nxb_add_gdt_example(pmi, &g);
    UF_DRAW_info_t a3{};
    const double sheet_unit = made->units == 2 ? 25.4 : 1;  // mm per sheet unit
    a3.size[0] = 420 / sheet_unit, a3.size[1] = 297 / sheet_unit;
    a3.drawing_scale = 1, a3.drawing_units = made->units, a3.projection_angle = 2;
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

namespace {

// Which reads write a GD&T text: every read; the reads of GD&T objects
// only (a read as rendered draws no such text); every read, a read as
// rendered by its strokes alone.
enum { GDT_EVERY, GDT_SEMANTIC, GDT_STROKED_RENDERED };

// One GD&T text NX shows, or places for an object shown by none.
struct gdt_want {
    std::string name;
    std::vector<std::string> cells;  // found in this order in one written text
    double at[3];                    // part units, the written model's units
    int read = GDT_EVERY;
};

// The written 3D texts holding every cell of `w` in order.
std::vector<const cwt_text3d *> gdt_texts_with(const cwt_model &m, const gdt_want &w)
{
    std::vector<const cwt_text3d *> out;
    for (const cwt_text3d &t : m.texts) {
        size_t at = 0;
        bool all = true;
        for (const std::string &c : w.cells) {
            at = t.chars.find(c, at);
            all = all && at != std::string::npos;
            if (!all)
                break;
            at += c.size();
        }
        if (all)
            out.push_back(&t);
    }
    return out;
}

// What the GD&T example part shows, from NX's own answers (part units): the texts
// of its display instances at their origins, datum B at the middle of the
// bottom face, the target A1 at its point, the multiple datum between A and
// B, the circularity row at the middle of the hole's side.
std::vector<gdt_want> gdt_example_wants(const std::string &part)
{
    std::vector<gdt_want> wants;
    EXPECT_EQ(0, UF_initialize());
    tag_t opened = NULL_TAG;
    UF_PART_load_status_t status;
    EXPECT_EQ(0, UF_PART_open(part.c_str(), &opened, &status));
    UF_PART_free_load_status(&status);
    auto origin_of = [&](tag_t instance, int k, double out[3]) {
        tag_t *curves = nullptr, *texts = nullptr;
        int ncurves = 0, ntexts = 0;
        EXPECT_EQ(0, UF_GDT_ask_tags(instance, &curves, &ncurves, &texts, &ntexts));
        double p[3] = {0, 0, 0};
        if (k < ntexts) {
            EXPECT_EQ(0, UF_DRF_ask_origin(texts[k], p));
        }
        for (int c = 0; c < 3; c++)
            out[c] = p[c];
        UF_free(curves);
        UF_free(texts);
    };
    tag_t instance = NULL_TAG, datum = NULL_TAG, target = NULL_TAG, frame = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(opened, UF_tol_feature_instance_type, &instance) == 0 && instance != NULL_TAG) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(instance, &type, &subtype);
        // The first of each kind (a drawing may show another later).
        tag_t &slot = subtype == 1 ? datum : subtype >= 2 ? target : frame;
        slot = slot == NULL_TAG ? instance : slot;
    }
    gdt_want w;
    w = {"A", {"A"}, {}};
    origin_of(datum, 0, w.at);
    wants.push_back(w);
    const double a_at[3] = {w.at[0], w.at[1], w.at[2]};
    // The rectangular target: its size on its text's first line.
    w = {"B2", {"10X5"}, {}};
    origin_of(target, 0, w.at);
    wants.push_back(w);
    const char *const rows[4][4] = {{"0.1", "A"}, {"0.2", "A", "B"}, {"0.3", "A-B"}, {"6 +0.1/-0.1"}};
    for (int r = 0; r < 4; r++) {
        w = {"position row " + std::to_string(r + 1), {}, {}};
        for (const char *c : rows[r])
            if (c)
                w.cells.push_back(c);
        origin_of(frame, r, w.at);
        w.read = r == 3 ? GDT_STROKED_RENDERED : GDT_EVERY;
        wants.push_back(w);
    }
    // Shown by no display instance: placed by a read of GD&T objects.
    wants.push_back({"B", {"B"}, {10, 5, 0}, GDT_SEMANTIC});
    wants.push_back({"A1", {"A1"}, {1, 1.5, 5}, GDT_SEMANTIC});
    wants.push_back({"A-B", {"A-B"}, {0.5 * (a_at[0] + 10), 0.5 * (a_at[1] + 5), 0.5 * a_at[2]}, GDT_SEMANTIC});
    // The hole's side: the middle of its parameter box.
    uf_list_p_t faces = nullptr;
    tag_t body = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(opened, UF_solid_type, &body);
    EXPECT_EQ(0, UF_MODL_ask_body_faces(body, &faces));
    int n = 0;
    UF_MODL_ask_list_count(faces, &n);
    for (int i = 0; i < n; i++) {
        tag_t f = NULL_TAG;
        UF_MODL_ask_list_item(faces, i, &f);
        int kind = 0, sign = 0;
        double point[3], dir[3], box[6], radius = 0, rad = 0;
        if (UF_MODL_ask_face_data(f, &kind, point, dir, box, &radius, &rad, &sign) != 0 ||
            kind != UF_MODL_CYLINDRICAL_FACE)
            continue;
        double uv[4], param[2], p[3], u1[3], v1[3], u2[3], v2[3], nrm[3], radii[2];
        EXPECT_EQ(0, UF_MODL_ask_face_uv_minmax(f, uv));
        param[0] = 0.5 * (uv[0] + uv[1]), param[1] = 0.5 * (uv[2] + uv[3]);
        EXPECT_EQ(0, UF_MODL_ask_face_props(f, param, p, u1, v1, u2, v2, nrm, radii));
        wants.push_back({"circularity", {"0.02"}, {p[0], p[1], p[2]}, GDT_SEMANTIC});
    }
    UF_MODL_delete_list(&faces);
    UF_PART_close_all();
    return wants;
}

// Lines of the model that draw a text at `at` of character size `h` (part
// units): both ends to the right of its anchor, within its line's height
// (a quarter size around), not along its box.
int gdt_strokes_at(const cwt_model &m, const double at[3], double h)
{
    int n = 0;
    for (const cwt_line3d &l : m.lines) {
        bool in = std::fabs(l.start[1] - l.end[1]) > 1e-9;
        for (const double *p : {l.start, l.end})
            in = in && p[0] > at[0] + 1e-6 && p[0] < at[0] + 40 * h && p[1] > at[1] - 0.25 * h &&
                 p[1] < at[1] + 1.25 * h && std::fabs(p[2] - at[2]) < 1e-6;
        n += in;
    }
    return n;
}

// Each of `wants` but the one named `except` against the written model:
// one 3D text of its cells at its place (model units), in the model's XY,
// unturned, its size code the character size `height` (model units)
// truncated to whole units; read as rendered, an object shown by no display
// instance is no text there and a text NX draws by strokes alone is strokes
// at its place.
void expect_gdt_texts(const cwt_model &m, const std::vector<gdt_want> &wants, double height, bool as_rendered,
                      const std::string &except)
{
    for (const gdt_want &w : wants) {
        if (w.name == except)
            continue;
        SCOPED_TRACE(w.name);
        std::vector<const cwt_text3d *> found = gdt_texts_with(m, w);
        std::vector<const cwt_text3d *> at_place;
        for (const cwt_text3d *t : found)
            if (std::fabs(t->origin[0] - w.at[0]) < 1e-6 && std::fabs(t->origin[1] - w.at[1]) < 1e-6 &&
                std::fabs(t->origin[2] - w.at[2]) < 1e-6)  // model units
                at_place.push_back(t);
        if (as_rendered && w.read == GDT_SEMANTIC) {
            EXPECT_TRUE(at_place.empty()) << "'" << at_place[0]->chars << "'";
            continue;
        }
        if (as_rendered && w.read == GDT_STROKED_RENDERED) {
            EXPECT_GE(gdt_strokes_at(m, w.at, height), 10) << "its strokes are not at its place";
            continue;
        }
        ASSERT_EQ(1u, at_place.size()) << found.size() << " texts of its cells, none or more at its place";
        const cwt_text3d *t = at_place[0];
        EXPECT_TRUE(t->angle_form);
        EXPECT_EQ(0, t->angle);
        EXPECT_EQ((int)height, t->size_code) << "the size code of " << height << " model units";
        const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(x[k], t->row1[k], 1e-9);
            EXPECT_NEAR(y[k], t->row2[k], 1e-9);
        }
    }
}

}  // namespace

// The GD&T example (mm and inch) with each word that reads GD&T, as a
// table: every object NX shows, or places for one it shows by none, is
// exactly one written text of its cells in order (never a second copy:
// a linked read once took each shown symbol again as a drafting aid), its
// anchor within 1e-6 model units of NX's (the model is written in the
// part's units), lying in NX's plane (the model's XY: orientation rows x
// and y), unturned. Its height is judged as far as the model can hold it:
// a 3D text keeps its size as a one-byte code of whole model units, which
// the writer truncates, so 3.5 mm is code 3 and the inch part's 0.125 is
// code 0. Read as rendered (read_pmi), an object is what NX draws of it: a
// text NX draws by strokes alone (the size's "6 +0.1/-0.1") is its strokes
// at its place, and an object shown by no display instance is said, one
// line each, not written. The run ends with 0, no ERROR line and nothing
// of GD&T left unwritten.
TEST(PmiAnnotationsToV4, GdtObjectsAgainstTheWrittenRecords)
{
    scratch_dir dir;
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}};
    int n = 0;
    std::vector<gdt_want> mm_wants;
    for (bool inch : {false, true}) {
        const std::string part = inch ? "gdt_inch.prt" : "gdt.prt";
        std::vector<std::string> make = {"--gdt", part};
        if (inch)
            make.insert(make.begin() + 1, "--inch");
        ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PART_PROGRAM, make, dir.dir).exit_code);
        nx_test_reset();
        const std::vector<gdt_want> wants = gdt_example_wants(dir.path(part));
        nx_test_reset();
        ASSERT_EQ(10u, wants.size());
        if (!inch)
            mm_wants = wants;
        const double height = inch ? 0.125 : 3.5;  // the part's character size, part units
        for (const char *word : {"read_gdt", "read_semantic_pmi", "read_linked_pmi", "read_pmi"}) {
            SCOPED_TRACE(part + " " + word);
            const bool as_rendered = std::string(word) == "read_pmi";
            const std::string model = "g" + std::to_string(n++) + ".model";
            const program_run run = run_program(V4WRITE_PROGRAM, {part, model, "T", word}, dir.dir, env);
            const std::string log = read_file(dir.path("qxcprogressuc.log"));
            EXPECT_EQ(0, run.exit_code) << log;
            EXPECT_EQ(std::string::npos, log.find("\nERROR")) << log;
            for (const char *kind : {"kind 10)", "kind 11)", "kind 12)"})
                EXPECT_EQ(std::string::npos, log.find(kind)) << "a GD&T object not written: " << log;
            int said = 0;
            for (size_t at = log.find("is shown by no display instance - nothing to read as rendered");
                 at != std::string::npos; at = log.find("is shown by no display instance - nothing to read", at + 1))
                said++;
            EXPECT_EQ(as_rendered ? 4 : 0, said) << log;
            const cwt_model m = read_cat_written_texts(dir.path(model));
            ASSERT_EQ(0, m.status);
            expect_gdt_texts(m, wants, height, as_rendered, "");
        }
    }
    // Read back (the read_gdt model of the millimetre part): every object is
    // a note at its place, lying in its NX plane (normal z, at its depth).
    const program_run back = run_program(v4read_program, {"g0.model", "back.prt"}, dir.dir, env);
    ASSERT_EQ(0, back.exit_code) << back.output;
    nx_test_reset();
    ASSERT_EQ(0, UF_initialize());
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(0, UF_PART_open(dir.path("back.prt").c_str(), &part, &status));
    UF_PART_free_load_status(&status);
    for (const gdt_want &w : mm_wants) {
        SCOPED_TRACE(w.name + " read back");
        bool found = false;
        tag_t note = NULL_TAG;
        while (!found && UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &note) == 0 && note != NULL_TAG) {
            int ntext = 0;
            UF_DRF_draft_aid_text_info_t *info = nullptr;
            if (UF_DRF_ask_draft_aid_text_info(note, &ntext, &info) != 0)
                continue;
            std::string text;
            for (int t = 0; t < ntext; t++)
                for (int l = 0; l < info[t].num_lines; l++)
                    text += info[t].text[l];
            UF_DRF_free_text(ntext, &info);
            size_t at = 0;
            bool all = true;
            for (const std::string &c : w.cells) {
                at = all ? text.find(c, at) : at;
                all = all && at != std::string::npos;
            }
            double o[3];
            if (!all || UF_DRF_ask_origin(note, o) != 0 || std::hypot(o[0] - w.at[0], o[1] - w.at[1]) > 1e-6)
                continue;
            found = true;
            EXPECT_NEAR(w.at[2], o[2], 1e-6);  // mm
            tag_t matrix = NULL_TAG;
            double rows[9];
            ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(note, &matrix));
            ASSERT_EQ(0, UF_CSYS_ask_matrix_values(matrix, rows));
            EXPECT_NEAR(1.0, rows[8], 1e-9) << "not in the model's XY plane";
        }
        EXPECT_TRUE(found) << "no note read back at its place";
    }
    UF_PART_close_all();
    nx_test_reset();
}

// The GD&T example with datum B's symbol shown in a member view turned 30
// degrees at scale 2, in a millimetre and an inch part (its sheet in the
// part's units), read with draft and GD&T: B's text stands on the sheet
// where the view shows its model point, turned with the view, inside its
// frame, the frame's sides along the view's turned axes (before, it stood
// at its model coordinates (5, 2), unturned); every other GD&T object is
// written once in the model as the table above judges it. With draft alone
// no GD&T is read, and the progress file says so.
TEST(PmiAnnotationsToV4, GdtInADrawingViewStandsWhereTheViewShowsIt)
{
    scratch_dir dir;
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}};
    for (int units : {1, 2}) {
        SCOPED_TRACE(units == 1 ? "mm" : "inch");
        const std::string name = units == 1 ? "sheet.prt" : "sheet_inch.prt";
        const double height = units == 2 ? 0.125 : 3.5;  // the part's character size, part units
        nx_test_reset();
        gdt_sheet_part part;
        part.units = units;
        if (units == 2)
            part.ref[0] = 8, part.ref[1] = 6;  // inch
        ASSERT_EQ(0, build_gdt_sheet_part(dir.path(name), &part));
        double at[3];  // NX's text origin (part units)
        ASSERT_EQ(0, UF_DRF_ask_origin(part.text, at));
        nx_test_reset();
        const std::vector<gdt_want> wants = gdt_example_wants(dir.path(name));
        nx_test_reset();
        // By hand: sheet = reference point + scale x turn(30) . (point - centre)
        // in the Top view's axes (the model's x and y), part units.
        const double a = part.degrees * QX_RADIANS_PER_DEGREE, c = std::cos(a), s = std::sin(a);
        const double dx = at[0] - part.centre[0], dy = at[1] - part.centre[1];
        const double want[2] = {part.ref[0] + part.scale * (c * dx - s * dy),
                                part.ref[1] + part.scale * (s * dx + c * dy)};

        const program_run run = run_program(V4WRITE_PROGRAM, {name, "s.model", "T", "draft", "read_gdt"}, dir.dir, env);
        const std::string log = read_file(dir.path("qxcprogressuc.log"));
        EXPECT_EQ(0, run.exit_code) << log;
        EXPECT_EQ(std::string::npos, log.find("\nERROR")) << log;
        const cwt_model m = read_cat_written_texts(dir.path("s.model"));
        ASSERT_EQ(0, m.status);
        // The multiple datum's label stands between A and B's shown text.
        std::vector<gdt_want> model_wants = wants;
        for (gdt_want &w : model_wants)
            if (w.name == "A-B")
                for (int k = 0; k < 3; k++)
                    w.at[k] = 0.5 * (wants[0].at[k] + at[k]);
        expect_gdt_texts(m, model_wants, height, false, "B");
        const cwt_text2d *b = nullptr;
        for (const cwt_text2d &t : m.texts2d)
            b = t.chars == "B" ? &t : b;
        ASSERT_NE(nullptr, b) << "datum B is not on the sheet";
        EXPECT_NEAR(want[0], b->position[0], 1e-6);  // part units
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

        // Draft alone: the PMI is not read, and what the member view shows
        // of it is drawn on the view, each shown object's cells as texts
        // of its row on the view's plane, the first at its place in the
        // Top view's axes (the model's x and y, part units), upright, in
        // a millimetre part in its character size; B's symbol on the sheet
        // as above.
        const program_run bare = run_program(V4WRITE_PROGRAM, {name, "d.model", "T", "draft"}, dir.dir, env);
        const std::string bare_log = read_file(dir.path("qxcprogressuc.log"));
        EXPECT_EQ(0, bare.exit_code) << bare_log;
        EXPECT_EQ(std::string::npos, bare_log.find("\nERROR")) << bare_log;
        EXPECT_NE(std::string::npos, bare_log.find("not read - PMI is not read (word read_pmi)")) << bare_log;
        const cwt_model d = read_cat_written_texts(dir.path("d.model"));
        ASSERT_EQ(0, d.status);
        EXPECT_TRUE(d.texts.empty()) << "'" << d.texts[0].chars << "'";
        int on_sheet = 0;
        for (const cwt_text2d &t : d.texts2d)
            on_sheet += t.chars == "B" && std::fabs(t.position[0] - want[0]) < 1e-6 &&
                        std::fabs(t.position[1] - want[1]) < 1e-6 && t.plane == b->plane;
        EXPECT_EQ(1, on_sheet) << "datum B is not on the sheet";
        for (const gdt_want &w : wants) {
            if (w.read == GDT_SEMANTIC)
                continue;  // shown by no display instance
            SCOPED_TRACE(w.name + " on the view");
            const cwt_text2d *first = nullptr;
            for (const cwt_text2d &t : d.texts2d)
                if (t.plane != b->plane && std::fabs(t.position[0] - w.at[0]) < 1e-6 &&
                    std::fabs(t.position[1] - w.at[1]) < 1e-6)
                    first = first ? first : &t;
            ASSERT_NE(nullptr, first) << "nothing at its place";
            std::string row;
            for (const cwt_text2d &t : d.texts2d)
                if (t.plane == first->plane && std::fabs(t.position[1] - w.at[1]) < 1e-6 && t.position[0] >= w.at[0])
                    row += t.chars;
            size_t from = 0;
            for (const std::string &cell : w.cells) {
                from = row.find(cell, from);
                ASSERT_NE(std::string::npos, from) << "'" << cell << "' not in its row '" << row << "'";
            }
            EXPECT_NEAR(0.0, first->angle, 1e-9);  // radians
            // An inch part's member-view texts come out in NX's millimetre
            // lettering (3.5 mm as 0.1378 inch, not 0.125): not judged here.
            if (units == 1) {
                EXPECT_NEAR(height, first->height, 1e-9);  // part units
            }
        }
    }
}
