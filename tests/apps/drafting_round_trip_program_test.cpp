// The drafting example there and back as a new user would run it:
// make_example_model --drafting, v4read_vo2406 with the words draft and
// all_views (TOP shows no model entity, so the default words merge it into
// the sheet), then vo2406_v4write with draft. The model that comes back
// holds the draft and its views under their CATIA names and, view by view,
// the 2D elements of the first model at the same coordinates (1e-9 mm),
// under their identifiers.
// What the way through NX changes by rule is checked as such: the grid and
// the symbol come back as their points and lines on layer 0, drafting aids
// and dimensions are not read back yet. A turned view keeps its axes and
// its angle. Written for MVS the draft is the same, its 2D standard in the
// machine's form.
#include "cat_read_back.h"
#include "drafting_table_checks.h"
#include "run_program.h"

#include "catia4_read/draft_decode/dim_graphic_counts.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A view of a cat_elements listing.
struct listed_view {
    std::string filter;
    double u[3] = {0, 0, 0}, v[3] = {0, 0, 0};
    double clip[4] = {0, 0, 0, 0};  // x min, x max, y min, y max
    double turn = 0;                // degrees
};

// The views of the draft named `draft` in a cat_elements listing, by ident.
std::map<std::string, listed_view> draft_views(const std::string &listing, const std::string &draft)
{
    std::map<std::string, listed_view> out;
    std::istringstream in(listing);
    std::string line, current;
    bool in_draft = false;
    while (std::getline(in, line)) {
        if (line.rfind("draft ", 0) == 0) {
            in_draft =
                line.size() >= draft.size() && line.compare(line.size() - draft.size(), draft.size(), draft) == 0;
            current.clear();
        } else if (in_draft && line.rfind("  view ", 0) == 0) {
            size_t at = line.find("ident ");
            current = at == std::string::npos ? "" : line.substr(at + 6);
            out[current];
        } else if (in_draft && !current.empty() && line.rfind("    filter shows ", 0) == 0) {
            out[current].filter = line.substr(17);
        } else if (in_draft && !current.empty() && line.rfind("    plane origin ", 0) == 0) {
            std::istringstream f(line.substr(line.find(" u ") + 3));
            listed_view &lv = out[current];
            std::string v_word;
            f >> lv.u[0] >> lv.u[1] >> lv.u[2] >> v_word >> lv.v[0] >> lv.v[1] >> lv.v[2];
        } else if (in_draft && !current.empty() && line.rfind("    clip ", 0) == 0) {
            std::istringstream f(line.substr(9));
            listed_view &lv = out[current];
            f >> lv.clip[0] >> lv.clip[1] >> lv.clip[2] >> lv.clip[3];
        } else if (in_draft && !current.empty() && line.rfind("    turn ", 0) == 0) {
            std::istringstream f(line.substr(9));
            f >> out[current].turn;
        } else if (line.rfind("2d element", 0) == 0 || line.rfind("layer filter", 0) == 0) {
            in_draft = false;
        }
    }
    return out;
}

// One 2D element of a view as the CATIA reader gives it: kind 'p' point,
// 'l' line (its end points), 'a' arc (centre, radius, end angles), with
// its identifier ("" without one).
struct element_2d {
    char kind = 0;
    int layer = 0;
    std::vector<double> values;
    std::string name;
};

// The 2D elements of each view of the model (by view name) as
// v4read_vo2406 reads them with the word draft.
bool read_views_2d(const std::string &path, std::map<std::string, std::vector<element_2d>> *out)
{
    gco_block store;
    init_gco_block(&store, 1);
    set_default_translator_options();
    translator_options.draft_mode = 2;
    reset_cat_state();
    reset_selection_masks_cat();
    read_mask_file_catia("");
    char title[CAT_TITLE_SIZE] = "";
    bool ok = open_cat_model("MODEL   ", title, path.c_str(), 1) == 0;
    if (ok) {
        free(current_model_path);
        current_model_path = strdup(path.c_str());
        ok = get_cat_gco(&store) == 0;
    }
    std::map<int, std::string> view_names;
    for (int i = 0; ok && i < store.num_ents; i++) {
        const gco_data &e = store.gco_data[i];
        if (e.he_id >= 0 && e.header && e.header->entity_type == VIEW && e.entity) {
            const view *v = static_cast<const view *>(e.entity);
            view_names[v->number] = v->name ? v->name : "";
        }
    }
    for (int i = 0; ok && i < store.num_ents; i++) {
        const gco_data &e = store.gco_data[i];
        if (e.he_id < 0 || !e.header || !e.entity || e.header->realm != 'v')
            continue;
        element_2d el;
        el.layer = e.header->layer_number;
        char *tag = get_tag_attribute(store.gco_data, i);
        el.name = tag ? tag : "";
        free(tag);
        if (e.header->entity_type == POINT) {
            const point *p = static_cast<const point *>(e.entity);
            el.kind = 'p', el.values = {p->x, p->y, p->z};
        } else if (e.header->entity_type == STRING) {
            const string *s = static_cast<const string *>(e.entity);
            el.kind = 'l';
            for (int k = 0; k < s->nsections; k++)
                el.values.insert(el.values.end(), s->sections[k].points,
                                 s->sections[k].points + 3 * s->sections[k].npoints);
        } else if (e.header->entity_type == CONIC && static_cast<const conic *>(e.entity)->type == 'a') {
            // Model centre, radius, the plane's normal (made to point to
            // +x, +y or +z first) and the swept angle: the arc's own frame
            // may turn in its plane on the way.
            const conic *c = static_cast<const conic *>(e.entity);
            double centre[3], normal[3];
            for (int r = 0; r < 3; r++) {
                centre[r] =
                    c->orient[r][0] * c->vertex.x + c->orient[r][1] * c->vertex.y + c->orient[r][2] * c->vertex.z;
                normal[r] = c->orient[r][2];
            }
            const int big = std::fabs(normal[0]) > 0.5 ? 0 : std::fabs(normal[1]) > 0.5 ? 1 : 2;
            const double sign = normal[big] < 0 ? -1.0 : 1.0;
            el.kind = 'a';
            el.values = {centre[0],        centre[1],        centre[2],        c->hmajor,
                         sign * normal[0], sign * normal[1], sign * normal[2], c->end_angle - c->start_angle};
        } else {
            continue;
        }
        (*out)[view_names.count(e.header->realm_id) ? view_names[e.header->realm_id]
                                                    : "? " + std::to_string(e.header->realm_id)]
            .push_back(el);
    }
    reset_cat_state();
    reset_selection_masks_cat();
    free(current_model_path);
    current_model_path = nullptr;
    set_default_translator_options();
    free_gco_block(&store);
    return ok;
}

std::string describe(const element_2d &e)
{
    std::ostringstream o;
    o.precision(12);
    o << e.kind << " '" << e.name << "' layer " << e.layer;
    for (double v : e.values)
        o << " " << v;
    return o.str();
}

std::string describe(const std::vector<element_2d> &list)
{
    std::string out;
    for (const element_2d &e : list)
        out += "  " + describe(e) + "\n";
    return out;
}

bool near_all(const double *a, const double *b, size_t n)
{
    for (size_t k = 0; k < n; k++)
        if (std::fabs(a[k] - b[k]) > 1e-9)
            return false;
    return true;
}

// The same element: a line by its end points in their order (mm: a line
// keeps its direction), an arc by its radius, plane and swept angle, and
// also its centre when asked.
bool same_element(const element_2d &a, const element_2d &b, bool arc_centre)
{
    if (a.kind != b.kind || a.values.size() != b.values.size())
        return false;
    const double *x = a.values.data(), *y = b.values.data();
    if (a.kind == 'a')
        return near_all(x + 3, y + 3, 5) && (!arc_centre || near_all(x, y, 3));
    return near_all(x, y, a.values.size());
}

// The layers a cat_elements filter shows ("0-3 7 255"); all of 0 to 255
// for a view without a filter ("- (status ...)").
std::vector<int> filter_layers(const std::string &text)
{
    std::vector<int> out;
    if (text.rfind("-", 0) == 0) {
        for (int l = 0; l < 256; l++)
            out.push_back(l);
        return out;
    }
    std::istringstream in(text);
    std::string run;
    while (in >> run) {
        size_t dash = run.find('-');
        int from = std::atoi(run.c_str()), to = dash == std::string::npos ? from : std::atoi(run.c_str() + dash + 1);
        for (int l = from; l <= to; l++)
            out.push_back(l);
    }
    return out;
}

bool shows(const std::vector<int> &layers, int layer)
{
    return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

struct round_trip {
    scratch_dir dir;
    program_run there{0, ""}, back{0, ""};
    std::string progress;
    std::map<std::string, std::vector<element_2d>> first, again;
};

// The example there (with all_views) and back; false when a leg cannot run.
bool run_round_trip(round_trip *t)
{
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", t->dir.dir}, {"TEMP", t->dir.dir}};
    if (run_program(MAKE_EXAMPLE_PROGRAM, {"--drafting", "m.model"}, t->dir.dir).exit_code != 0)
        return false;
    t->there = run_program(V4READ_PROGRAM, {"m.model", "m.prt", "draft", "all_views"}, t->dir.dir, env);
    t->back = run_program(V4WRITE_PROGRAM, {"m.prt", "back.model", "T", "draft"}, t->dir.dir, env);
    t->progress = read_file(t->dir.path("qxcprogressuc.log"));
    return read_views_2d(t->dir.path("m.model"), &t->first) && read_views_2d(t->dir.path("back.model"), &t->again);
}

// The 2D elements of each view of the model at path are those of want, one
// for one in order, under their names and on their layers.
void expect_views_2d_equal(const std::string &path, const std::map<std::string, std::vector<element_2d>> &want,
                           const char *what)
{
    std::map<std::string, std::vector<element_2d>> got_2d;
    ASSERT_TRUE(read_views_2d(path, &got_2d)) << what;
    ASSERT_EQ(want.size(), got_2d.size()) << what;
    for (const auto &kv : want) {
        SCOPED_TRACE(kv.first);
        const std::vector<element_2d> &got = got_2d[kv.first];
        ASSERT_EQ(kv.second.size(), got.size()) << describe(kv.second) << what << ":\n" << describe(got);
        for (size_t k = 0; k < got.size(); k++)
            EXPECT_TRUE(got[k].name == kv.second[k].name && got[k].layer == kv.second[k].layer &&
                        same_element(kv.second[k], got[k], true))
                << describe(kv.second[k]) << "\n"
                << what << ": " << describe(got[k]);
    }
}

}  // namespace

TEST(DraftingRoundTrip, DraftViewsAndTheirElementsComeBack)
{
    round_trip t;
    ASSERT_TRUE(run_round_trip(&t)) << t.there.output << t.back.output;
    ASSERT_EQ(0, t.there.exit_code) << t.there.output << read_file(t.dir.path("qxcprogresscu.log"));
    // The drafting aids (the cross-hatch, the arrow) and dimensions are read
    // without an error.
    EXPECT_EQ(0, t.back.exit_code) << t.back.output << t.progress;
    std::istringstream log(t.progress);
    for (std::string line; std::getline(log, line);)
        EXPECT_NE(0u, line.rfind("ERROR", 0)) << line;

    // The draft and its views, under the CATIA names.
    const program_run listed_first = run_program(CAT_ELEMENTS_PROGRAM, {"m.model"}, t.dir.dir);
    const program_run listed_back = run_program(CAT_ELEMENTS_PROGRAM, {"back.model"}, t.dir.dir);
    ASSERT_EQ(0, listed_back.exit_code) << listed_back.output;
    std::map<std::string, listed_view> views_first = draft_views(listed_first.output, "SHEET 1");
    std::map<std::string, listed_view> views_back = draft_views(listed_back.output, "SHEET 1");
    ASSERT_EQ(2u, views_first.size()) << listed_first.output;
    for (const auto &kv : views_back)
        EXPECT_TRUE(views_first.count(kv.first) || kv.first.rfind("*VU", 0) == 0)
            << "only the draft's own first and sheet views are new: " << kv.first << "\n"
            << listed_back.output;
    ASSERT_TRUE(views_back.count("FRONT") && views_back.count("TOP")) << listed_back.output;
    const listed_view &front = views_back["FRONT"], &top = views_back["TOP"];
    EXPECT_TRUE(near_all(views_first["FRONT"].u, front.u, 3) && near_all(views_first["FRONT"].v, front.v, 3))
        << listed_back.output;
    // TOP comes back on its own axes, turned by its 90 degrees on the sheet.
    const listed_view &top_first = views_first["TOP"];
    EXPECT_TRUE(near_all(top_first.u, top.u, 3) && near_all(top_first.v, top.v, 3)) << listed_back.output;
    EXPECT_NEAR(90.0, top_first.turn, 1e-5) << listed_first.output;  // degrees, as 4-byte reals hold it
    EXPECT_NEAR(top_first.turn, top.turn, 1e-5) << listed_back.output;
    EXPECT_NEAR(0.0, front.turn, 1e-5) << listed_back.output;
    // TOP shows layer 2 alone of the model's layers, FRONT every layer.
    const std::vector<int> top_layers = filter_layers(top.filter), front_layers = filter_layers(front.filter);
    EXPECT_TRUE(shows(top_layers, 2) && !shows(top_layers, 1) && !shows(top_layers, 3)) << top.filter;
    for (int layer = 1; layer <= 254; layer++)
        EXPECT_TRUE(shows(front_layers, layer)) << layer << ": " << front.filter;
    // The sheet view spans the sheet, wider than high, every member view on it.
    const listed_view *sheet = nullptr;
    for (const auto &kv : views_back)
        if (kv.first.rfind("*VU", 0) == 0 && kv.second.clip[1] < 1e4)
            sheet = &kv.second;
    ASSERT_NE(nullptr, sheet) << listed_back.output;
    EXPECT_GT(sheet->clip[1] - sheet->clip[0], sheet->clip[3] - sheet->clip[2]) << listed_back.output;
    for (const listed_view *v : {&front, &top}) {
        EXPECT_LE(v->clip[1], sheet->clip[1] + 1e-6) << listed_back.output;
        EXPECT_LE(v->clip[3], sheet->clip[3] + 1e-6) << listed_back.output;
    }

    // View by view, every 2D element of the first model comes back once
    // and nothing else: on its own layer, layer 0 included (the grid's
    // points and the symbol's lines, which NX keeps on layer 256);
    // under its own identifier, or, without one, under the name NX gave it
    // ("ENT" and its tag).
    for (const char *name : {"FRONT", "TOP"}) {
        SCOPED_TRACE(name);
        const std::vector<element_2d> &want = t.first[name], &got = t.again[name];
        // The named ones: FRONT's line, circle and its detail's line, TOP's line and circle.
        std::vector<std::string> names;
        for (const element_2d &w : want)
            if (!w.name.empty())
                names.push_back(w.name);
        std::sort(names.begin(), names.end());
        const std::vector<std::string> front_names = {"DCF", "DETLINE", "DLF"}, top_names = {"DCT", "DLT"};
        EXPECT_EQ(std::string(name) == "FRONT" ? front_names : top_names, names) << describe(want);
        EXPECT_EQ(want.size(), got.size()) << "first:\n" << describe(want) << "back:\n" << describe(got);
        std::vector<bool> used(got.size(), false);
        for (const element_2d &w : want) {
            bool found = false;
            for (size_t k = 0; k < got.size() && !found; k++) {
                const int layer = w.layer;
                const bool named = w.name.empty() ? got[k].name.rfind("ENT", 0) == 0 : got[k].name == w.name;
                if (!used[k] && got[k].layer == layer && named && same_element(w, got[k], false))
                    used[k] = found = true;
            }
            EXPECT_TRUE(found) << describe(w) << "\nback:\n" << describe(got);
        }
    }
    // The sheet holds the cross-hatch's boundary, drawn as four lines, its
    // three hatch lines at 135 degrees and the arrow's line: the drafting
    // aids are read.
    size_t on_sheet = 0, hatch = 0;
    for (const auto &kv : t.again) {
        if (kv.first == "FRONT" || kv.first == "TOP")
            continue;
        on_sheet += kv.second.size();
        for (const element_2d &e : kv.second)
            if (e.kind == 'l' && e.values.size() >= 6 &&
                std::fabs((e.values[3] - e.values[0]) + (e.values[4] - e.values[1])) < 1e-6 &&
                std::fabs(e.values[3] - e.values[0]) > 1e-6)
                hatch++;
    }
    EXPECT_EQ(8u, on_sheet);
    EXPECT_EQ(3u, hatch);
}

// The arcs of a view come back at their centre too: FRONT's circle at
// (10, 0, 10), TOP's at (10, 10, 0) through its turned axes.
TEST(DraftingRoundTrip, ViewArcsComeBackAtTheirCentre)
{
    round_trip t;
    ASSERT_TRUE(run_round_trip(&t));
    for (const char *name : {"FRONT", "TOP"}) {
        SCOPED_TRACE(name);
        for (const element_2d &w : t.first[name]) {
            if (w.kind != 'a')
                continue;
            bool found = false;
            for (const element_2d &g : t.again[name])
                found = found || same_element(w, g, true);
            EXPECT_TRUE(found) << describe(w) << "\nback:\n" << describe(t.again[name]);
        }
    }
}

// With validate the writer keeps its map of the CATIA elements each entity
// became and the drafting pass finds a drawing's first view through it: the
// model written is the one written without it, view by view and element by
// element, and the run ends as that run does.
TEST(DraftingRoundTrip, ValidateWritesTheSameDraft)
{
    round_trip t;
    ASSERT_TRUE(run_round_trip(&t)) << t.there.output << t.back.output;
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", t.dir.dir}, {"TEMP", t.dir.dir}};
    const program_run checked =
        run_program(V4WRITE_PROGRAM, {"m.prt", "checked.model", "T", "draft", "validate"}, t.dir.dir, env);
    const std::string progress = read_file(t.dir.path("qxcprogressuc.log"));
    EXPECT_EQ(t.back.exit_code, checked.exit_code) << checked.output << progress;
    EXPECT_EQ(std::string::npos, progress.find("translation validation")) << progress;
    EXPECT_EQ(std::string::npos, progress.find("invalid drawing id")) << progress;

    const program_run listed_back = run_program(CAT_ELEMENTS_PROGRAM, {"back.model"}, t.dir.dir);
    const program_run listed_checked = run_program(CAT_ELEMENTS_PROGRAM, {"checked.model"}, t.dir.dir);
    ASSERT_EQ(0, listed_checked.exit_code) << listed_checked.output;
    const std::map<std::string, listed_view> views_back = draft_views(listed_back.output, "SHEET 1");
    const std::map<std::string, listed_view> views_checked = draft_views(listed_checked.output, "SHEET 1");
    ASSERT_EQ(views_back.size(), views_checked.size()) << listed_checked.output;
    for (const auto &kv : views_back) {
        ASSERT_TRUE(views_checked.count(kv.first)) << kv.first << "\n" << listed_checked.output;
        const listed_view &a = kv.second, &b = views_checked.at(kv.first);
        EXPECT_EQ(a.filter, b.filter) << kv.first;
        EXPECT_TRUE(near_all(a.u, b.u, 3) && near_all(a.v, b.v, 3) && near_all(a.clip, b.clip, 4)) << kv.first;
    }

    expect_views_2d_equal(t.dir.path("checked.model"), t.again, "with validate");
}

// Written for MVS (word mvs) the draft is the one written for AIX, view by
// view and element by element, and the 2D standard's arrowheads read back
// in the machine's form: 3 mm long, their half-angle 10 degrees (an IEEE
// single read as an IBM one gave another angle).
TEST(DraftingRoundTrip, AnMvsModelHoldsTheSameDraftAndItsArrowheads)
{
    round_trip t;
    ASSERT_TRUE(run_round_trip(&t)) << t.there.output << t.back.output;
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", t.dir.dir}, {"TEMP", t.dir.dir}};
    const program_run mvs = run_program(V4WRITE_PROGRAM, {"m.prt", "mvs.model", "T", "draft", "mvs"}, t.dir.dir, env);
    EXPECT_EQ(t.back.exit_code, mvs.exit_code) << mvs.output << read_file(t.dir.path("qxcprogressuc.log"));
    expect_views_2d_equal(t.dir.path("mvs.model"), t.again, "for mvs");
    reset_cat_state();
    set_default_translator_options();
    char title[CAT_TITLE_SIZE] = "";
    ASSERT_EQ(0, open_cat_model("MODEL   ", title, t.dir.path("mvs.model").c_str(), 1));
    dim_standards st;
    ASSERT_EQ(0, read_dim_standards_catia(&st));
    EXPECT_NEAR(3.0, st.arrow_length, 1e-6);     // mm
    EXPECT_NEAR(0.174533, st.half_angle, 1e-6);  // radians
}

namespace {

// A 2D element as its record holds it in a cat_elements listing, with the
// frame of its plane (origin, u, v).
struct recorded_2d {
    int raw = 0;
    std::vector<double> values, frame;
};

// The 2D elements of a cat_elements listing by identifier, each with the
// frame of its plane as the listing of the drafts' views gives it.
std::map<std::string, recorded_2d> recorded_elements(const std::string &listing)
{
    std::map<int, std::vector<double>> frames;
    std::map<std::string, recorded_2d> out;
    std::istringstream in(listing);
    std::string line;
    int plane = -1, raw = 0, element_plane = -1;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string word;
        if (line.rfind("  view ", 0) == 0) {
            int id = 0;
            f >> word >> id >> word >> plane;
        } else if (line.rfind("    plane origin ", 0) == 0 && plane >= 0) {
            std::vector<double> fr(9);
            std::string u, v;
            f >> word >> word >> fr[0] >> fr[1] >> fr[2] >> u >> fr[3] >> fr[4] >> fr[5] >> v >> fr[6] >> fr[7] >>
                fr[8];
            frames[plane] = fr;
        } else if (line.rfind("2d element ", 0) == 0) {
            int id = 0;
            f >> word >> word >> id >> word >> raw >> word >> element_plane;
        } else if (line.rfind("    ident ", 0) == 0 && element_plane >= 0) {
            std::string name;
            f >> word >> name >> word;
            recorded_2d &r = out[name];
            r.raw = raw;
            r.frame = frames[element_plane];
            for (double x; f >> x;)
                r.values.push_back(x);
            element_plane = -1;
        }
    }
    return out;
}

// Model points of a recorded line (its start and end: P(t) = d n + t (n.y,
// -n.x) in its plane) or arc (its start, middle and end), with the part
// along the plane's normal taken away: a view's plane may come back through
// the origin.
std::vector<std::array<double, 3>> recorded_points(const recorded_2d &r)
{
    std::vector<std::array<double, 2>> flat;
    const std::vector<double> &v = r.values;
    if (r.raw == 81 && v.size() >= 5) {
        for (double t : {v[3], v[4]})
            flat.push_back({v[2] * v[0] + t * v[1], v[2] * v[1] - t * v[0]});
    } else if (r.raw == 82 && v.size() >= 5) {
        const double end = v[4] < v[3] ? v[4] + 2 * M_PI : v[4];
        for (double a : {v[3], 0.5 * (v[3] + end), end})
            flat.push_back({v[0] + v[2] * std::cos(a), v[1] + v[2] * std::sin(a)});
    }
    std::vector<std::array<double, 3>> out;
    if (r.frame.size() != 9)
        return out;
    const double *o = r.frame.data(), *u = o + 3, *w = o + 6;
    const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    for (const auto &p : flat) {
        std::array<double, 3> m;
        for (int k = 0; k < 3; k++)
            m[size_t(k)] = o[k] + p[0] * u[k] + p[1] * w[k];
        const double along = m[0] * n[0] + m[1] * n[1] + m[2] * n[2];
        for (int k = 0; k < 3; k++)
            m[size_t(k)] -= along * n[k];
        out.push_back(m);
    }
    return out;
}

// The drawings of an nxpart_list listing: name and sheet size.
std::vector<std::string> listed_drawings(const std::string &listing)
{
    std::vector<std::string> out;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find(" type 62/0 name ");
        if (at != std::string::npos)
            out.push_back(line.substr(at, line.find(" scale ") - at));
    }
    return out;
}

}  // namespace

// Fifteen views on the xy, xz and yz planes, at 0, 30, 90, -90 and 180
// degrees and scales 0.25, 0.5 and 2, each with a line from (2, 3) to (-7,
// 11) and an arc from 0.3 to 2.1 radians, there and back three times: the
// written records (read as the listing walks them, not through the reader)
// hold every line from its start to its end and every arc with its start
// and end where the first model has them in space (1e-6 mm), the drawing
// keeps its name and its sheet, and every run ends with code 0. On the
// first trip every element stands in its own member view where the V4 view
// shows it, and every trip brings back each view on its axes at its angle
// (drafting_table_checks.h).
TEST(DraftingRoundTrip, TurnedViewsKeepTheirArcsAndLinesOverThreeTrips)
{
    scratch_dir dir;
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}};
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--drafting", "--turned-views", "m0.model"}, dir.dir).exit_code);
    const program_run first = run_program(CAT_ELEMENTS_PROGRAM, {"m0.model"}, dir.dir);
    std::map<std::string, recorded_2d> want = recorded_elements(first.output);
    want.erase("-");  // the views' axes
    ASSERT_EQ(30u, want.size()) << first.output;
    std::vector<std::string> drawings_first;
    for (int trip = 1; trip <= 3; trip++) {
        SCOPED_TRACE(trip);
        const std::string from = "m" + std::to_string(trip - 1) + ".model", part = "p" + std::to_string(trip) + ".prt",
                          to = "m" + std::to_string(trip) + ".model";
        const program_run there = run_program(V4READ_PROGRAM, {from, part, "draft"}, dir.dir, env);
        ASSERT_EQ(0, there.exit_code) << read_file(dir.path("qxcprogresscu.log"));
        const std::string part_listing = run_program(NXPART_LIST_PROGRAM, {part}, dir.dir).output;
        const std::vector<std::string> drawings = listed_drawings(part_listing);
        if (trip == 1) {
            const double corner[2] = {-500, -500};  // mm: the views' clip boxes of +-500
            dtab_check_there(first.output, part_listing, corner);
        }
        if (trip == 1)
            drawings_first = drawings;
        EXPECT_EQ(1u, drawings.size());
        EXPECT_EQ(drawings_first, drawings);
        const program_run back = run_program(V4WRITE_PROGRAM, {part, to, "T", "draft"}, dir.dir, env);
        ASSERT_EQ(0, back.exit_code) << read_file(dir.path("qxcprogressuc.log"));
        const program_run listed = run_program(CAT_ELEMENTS_PROGRAM, {to}, dir.dir);
        const std::map<std::string, recorded_2d> got = recorded_elements(listed.output);
        dtab_check_back(first.output, listed.output);
        for (const auto &kv : want) {
            auto found = got.find(kv.first);
            ASSERT_NE(found, got.end()) << kv.first << "\n" << listed.output;
            EXPECT_EQ(kv.second.raw, found->second.raw) << kv.first;
            const auto a = recorded_points(kv.second), b = recorded_points(found->second);
            ASSERT_EQ(a.size(), b.size()) << kv.first;
            ASSERT_FALSE(a.empty()) << kv.first;
            for (size_t k = 0; k < a.size(); k++)
                for (size_t c = 0; c < 3; c++)
                    EXPECT_NEAR(a[k][c], b[k][c], 1e-6) << kv.first << " point " << k;
        }
    }
}

// The drawing views example to CATIA with draft: its member view FRONT@1,
// turned by 30 degrees on the sheet, is a CATIA view at 30 degrees whose
// plane keeps the modelling view FRONT's axes (x and z), and the bolt's
// shaft seen end-on on the sheet at (300, 60) is a line of no length there
// (it came out at (305.94, 0) and was refused when read again). The pattern
// part's own drawing is named in the progress file as not written.
TEST(DraftingRoundTrip, TheDrawingViewsExampleKeepsItsTurnAndItsEndOnLine)
{
    scratch_dir dir;
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}};
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--drawing-views", "e.prt"}, dir.dir).exit_code);
    const program_run back = run_program(V4WRITE_PROGRAM, {"e.prt", "e.model", "E", "draft"}, dir.dir, env);
    const std::string log = read_file(dir.path("qxcprogressuc.log"));
    ASSERT_EQ(0, back.exit_code) << log;
    // The pattern part bolt.prt keeps a drawing of its own, which no
    // pattern places: it is named, once for each of the two patterns.
    const std::string unwritten = "INFO : drawing 'BOLT_SHEET' of pattern part bolt not written - ";
    const size_t named = log.find(unwritten);
    ASSERT_NE(std::string::npos, named) << log;
    EXPECT_NE(std::string::npos, log.find(unwritten, named + 1)) << log;
    const std::string listing = run_program(CAT_ELEMENTS_PROGRAM, {"e.model"}, dir.dir).output;
    const std::map<std::string, listed_view> views = draft_views(listing, "SHT1");
    auto front = views.find("FRONT@1");
    ASSERT_NE(front, views.end()) << listing;
    EXPECT_NEAR(30.0, front->second.turn, 1e-5) << listing;  // degrees, as 4-byte reals hold it
    const double x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(x[k], front->second.u[k], 1e-9) << k;
        EXPECT_NEAR(z[k], front->second.v[k], 1e-9) << k;
    }
    // Every line of the listing (raw 81): normal, distance, end parameters.
    std::istringstream in(listing);
    bool end_on = false, line_next = false;
    for (std::string text; std::getline(in, text);) {
        if (text.rfind("2d element ", 0) == 0) {
            line_next = text.find(" raw 81 ") != std::string::npos;
            continue;
        }
        const size_t at = text.find("  values ");
        if (!line_next || text.rfind("    ident ", 0) != 0 || at == std::string::npos)
            continue;
        line_next = false;
        std::istringstream f(text.substr(at + 9));
        double n[2] = {0, 0}, d = 0, t[2] = {0, 0};
        f >> n[0] >> n[1] >> d >> t[0] >> t[1];
        if (std::fabs(t[0] - t[1]) > 1e-12)
            continue;
        // P(t) = d n + t (n.y, -n.x) on the sheet's plane.
        EXPECT_NEAR(300.0, d * n[0] + t[0] * n[1], 1e-9) << text;  // mm
        EXPECT_NEAR(60.0, d * n[1] - t[0] * n[0], 1e-9) << text;   // mm
        end_on = true;
    }
    EXPECT_TRUE(end_on) << listing;
}

// The NX drafting example to CATIA with draft and read_pmi, as a new user
// runs it: the 3 x 2 tabular note on sheet SHT1 comes into the sheet's
// draft as its strokes, two diagonals for each of the 15 glyphs of its six
// cell texts that are drawn as lines and the circle of BOLT's O, all inside
// the table, and its grid of 4 rows and 3 columns of lines (corner (10,
// 140), rows 10 high, columns 30 and 20 wide, mm).
TEST(DraftingRoundTrip, TheSheetTableOfTheNxDraftingExampleIsItsStrokesAndGrid)
{
    scratch_dir dir;
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}};
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--drafting", "n.prt"}, dir.dir).exit_code);
    const program_run back = run_program(V4WRITE_PROGRAM, {"n.prt", "o.model", "T", "draft", "read_pmi"}, dir.dir, env);
    ASSERT_EQ(0, back.exit_code) << read_file(dir.path("qxcprogressuc.log"));
    const std::string listing = run_program(CAT_ELEMENTS_PROGRAM, {"o.model"}, dir.dir).output;
    // The planes of the sheet draft's views.
    std::vector<int> planes;
    std::istringstream in(listing);
    bool in_sheet = false;
    std::vector<std::string> lines;
    for (std::string text; std::getline(in, text);) {
        lines.push_back(text);
        if (text.rfind("draft ", 0) == 0)
            in_sheet = text.size() >= 10 && text.compare(text.size() - 10, 10, "ident SHT1") == 0;
        int plane = 0;
        if (in_sheet && text.rfind("  view ", 0) == 0 && std::sscanf(text.c_str(), "  view %*d plane %d", &plane) == 1)
            planes.push_back(plane);
    }
    ASSERT_FALSE(planes.empty()) << listing;
    std::vector<std::array<double, 4>> grid;
    int strokes = 0, circles = 0;
    auto inside = [](double x, double y) { return x > 10 - 1e-9 && x < 60 + 1e-9 && y > 110 - 1e-9 && y < 140 + 1e-9; };
    for (size_t i = 0; i + 1 < lines.size(); i++) {
        int raw = 0, plane = 0;
        if (std::sscanf(lines[i].c_str(), "2d element %*d raw %d plane %d", &raw, &plane) != 2 ||
            std::find(planes.begin(), planes.end(), plane) == planes.end())
            continue;
        const size_t at = lines[i + 1].find("values ");
        if (at == std::string::npos)
            continue;
        std::istringstream f(lines[i + 1].substr(at + 7));
        if (raw == 82) {
            double c[2] = {0, 0};
            f >> c[0] >> c[1];
            circles += inside(c[0], c[1]);
            continue;
        }
        if (raw != 81)
            continue;
        // P(t) = d n + t (n.y, -n.x) on the sheet's plane.
        double n[2] = {0, 0}, d = 0, t[2] = {0, 0};
        f >> n[0] >> n[1] >> d >> t[0] >> t[1];
        const double x0 = d * n[0] + t[0] * n[1], y0 = d * n[1] - t[0] * n[0];
        const double x1 = d * n[0] + t[1] * n[1], y1 = d * n[1] - t[1] * n[0];
        if (!inside(x0, y0) || !inside(x1, y1))
            continue;
        if (std::fabs(n[0]) < 1e-12 || std::fabs(n[1]) < 1e-12)
            grid.push_back({x0, y0, x1, y1});
        else
            strokes++;
    }
    EXPECT_EQ(30, strokes) << listing;
    EXPECT_EQ(1, circles) << listing;
    const double want[7][4] = {{10, 140, 60, 140}, {10, 130, 60, 130}, {10, 120, 60, 120}, {10, 110, 60, 110},
                               {10, 140, 10, 110}, {40, 140, 40, 110}, {60, 140, 60, 110}};
    ASSERT_EQ(7u, grid.size()) << listing;
    for (size_t i = 0; i < 7; i++)
        for (int k = 0; k < 4; k++)
            EXPECT_NEAR(want[i][k], grid[i][k], 1e-9) << "grid line " << i;  // mm
}
