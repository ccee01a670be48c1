// Drawings written as CATIA V4 drafts and read back with the project's
// reader: the draft names (a drawing named by one character takes its
// number), the sheet view and one view per store view with its plane, show
// state, scale and clip box, the layer filter of each view, the view list
// handed to the later passes, and the failures that stop a drawing.
#include "tests/catia4_write/drawing_fixtures.h"
#include "tests/catia4_write/start_part_fixtures.h"
#include "tools/cat_draft_lines.h"

#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_write/elements/view_elements.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/entities/draft_writer.h"
#include "catia4_write/file/start_part.h"
#include "tests/support/cat/cat_model_writer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

// What one model of drawings became: each drawing's list and status.
struct dvt_written {
    std::vector<int> status;
    std::vector<cat_draft_views> lists;
    ~dvt_written()
    {
        for (cat_draft_views &v : lists)
            free_cat_draft_views(&v);
    }
};

// The draft list of the model opened last: per draft its element, then
// (view element, plane) pairs.
std::vector<std::vector<int>> dvt_read_drafts()
{
    std::vector<std::vector<int>> out;
    const int built = build_cat_draft_table();
    EXPECT_EQ(0, built);
    if (built != 0)
        return out;
    int cells = 0, workspaces = 0;
    const int *t = get_cat_draft_table(&cells, &workspaces);
    for (int at = 0; t && at + 3 <= cells;) {
        std::vector<int> draft{t[at]};
        const int views = t[at + 2];
        for (int k = 0; k < views && at + 4 + 2 * k < cells; ++k) {
            draft.push_back(t[at + 3 + 2 * k]);
            draft.push_back(t[at + 4 + 2 * k]);
        }
        out.push_back(draft);
        at += 3 + 2 * views;
    }
    return out;
}

// The layers a view's filter shows, as the reader finds them.
std::vector<int> dvt_filter_layers(int view)
{
    int kind = 0, status = 0, flags[CAT_FILTER_LAYERS] = {0};
    get_current_layer_filter_cat(view, &kind, flags, &status);
    std::vector<int> shown;
    for (int layer = 0; status == 0 && layer < CAT_FILTER_LAYERS; ++layer)
        if (flags[layer])
            shown.push_back(layer);
    return shown;
}

}  // namespace

class DraftsViews : public CatWriteTest {
protected:
    // Writes the store's drawings into one model in the given form.
    void write_drawings(const std::string &name, test_store &s, const std::vector<int> &drawings, dvt_written &out,
                        int mvs = 0, cat_start_part *start = nullptr)
    {
        cwf_model m = model(name, mvs);
        m.start_part = start;
        m.options = [](cat_write_options *o) { o->draft = 1; };
        m.writes = [&](cat_write_state *ws) {
            int model_number = 1;
            for (int id : drawings) {
                cat_draft_views v{0, nullptr};
                out.status.push_back(wr_draft_catia(ws, &model_number, id, s.entries.data(), int(s.entries.size()),
                                                    nullptr, &v.count, &v.items));
                out.lists.push_back(v);
            }
            return 0;
        };
        cwf_result r = cwf_write_model(m);
        ASSERT_TRUE(r.ok()) << r.create << " " << r.close;
    }
};

namespace {
// Two drawings of three views each: named, unnamed and hidden.
int dvt_two_drawings(test_store &s, int *second)
{
    const double sheet_a[4] = {0, 0, 420, 297}, sheet_b[4] = {0, 0, 297, 210};
    std::vector<dwf_view> a(3), b(3);
    a[0].name = "FRONT";
    a[0].number = 1;
    a[0].scale = 0.5;
    a[0].origin[0] = 100;
    a[0].origin[1] = 80;
    a[0].shown_layers = {0, 1, 5};
    a[1].number = 7;
    a[1].extents[0] = -50, a[1].extents[1] = -40, a[1].extents[2] = -10, a[1].extents[3] = -5;
    const double top[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    std::copy(top, top + 9, a[1].rotation);
    a[2].name = "SIDE";
    a[2].number = 3;
    a[2].visible = 'n';
    const double side[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    std::copy(side, side + 9, a[2].rotation);
    a[2].shown_layers = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    b[0].name = "ISO";
    b[0].number = 4;
    b[1].number = 5;
    b[2].name = "HIDDEN";
    b[2].number = 6;
    b[2].visible = 'n';
    const int first = dwf_add_drawing(s, "SHEET1", 1, 1.0, sheet_a, a);
    *second = dwf_add_drawing(s, "DETAILS", 2, 1.0, sheet_b, b);
    return first;
}
}  // namespace

// The round trip: a start part that holds a draft SHEET1, and a store of two
// drawings written after it. The reader finds both drafts with every view on
// the plane the writer gave it, each view's identifier and layer filter.
TEST_F(DraftsViews, TwoDrawingsReadBackAfterTheStartPartsDrafts)
{
    // Its second draft is SHEET1, with a view that refers to the master
    // workspace as every view of a draft does.
    tmw_model start = spf_rich_start_model(1.0);
    start.elements[15].subs[0] = spf_ident("SHEET1");
    start.elements[16].pointers = {{0x50, 4}};
    ASSERT_TRUE(tmw_write(spf_start_part_file(start), path("start.model")));
    cat_start_part sp{};
    ASSERT_EQ(0, open_start_part(&sp, path("start.model").c_str(), 0));
    test_store s;
    int second = 0;
    const int first = dvt_two_drawings(s, &second);
    dvt_written out;
    write_drawings("drafts.model", s, {first, second}, out, 0, &sp);
    close_start_part(&sp);
    ASSERT_EQ((std::vector<int>{0, 0}), out.status);
    ASSERT_EQ(4, out.lists[0].count);
    ASSERT_EQ(4, out.lists[1].count);
    // Item 0 is the drawing with its sheet view; the views follow in store
    // order with their numbers.
    EXPECT_EQ(first, out.lists[0].items[0].gco_id);
    EXPECT_EQ(second + 3, out.lists[1].items[3].gco_id);
    EXPECT_EQ(7, out.lists[0].items[2].number);
    // Each view takes the next background plane: the second drawing's sheet
    // view follows the last view of the first.
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(out.lists[0].items[k - 1].plane + 1, out.lists[0].items[k].plane) << k;
    EXPECT_EQ(out.lists[0].items[3].plane + 1, out.lists[1].items[0].plane);
    EXPECT_EQ(out.lists[1].items[1].view_id, s.entries[size_t(second + 1)].tg_id);

    ASSERT_EQ(0, open_model(path("drafts.model")));
    std::map<std::string, std::vector<int>> drafts;
    for (const std::vector<int> &d : dvt_read_drafts())
        drafts[read_cat_ident(d[0])] = d;
    ASSERT_EQ(1u, drafts.count("SHEET1_00       ")) << drafts.size();
    ASSERT_EQ(1u, drafts.count("DETAILS "));
    EXPECT_EQ(1u, drafts.count("SHEET1  "));  // the start part's own
    const char *names[2][3] = {{"FRONT   ", "", "SIDE    "}, {"ISO     ", "", "HIDDEN  "}};
    const std::vector<int> *read[2] = {&drafts["SHEET1_00       "], &drafts["DETAILS "]};
    for (int d = 0; d < 2; ++d) {
        // The draft's first view, its sheet view and its three views.
        ASSERT_EQ(1u + 2u * 5u, read[d]->size()) << d;
        // The drawing stands for the draft's first view.
        EXPECT_EQ((*read[d])[1], s.entries[size_t(d == 0 ? first : second)].tg_id);
        for (int k = 0; k < 4; ++k) {
            const cat_draft_view_item &item = out.lists[size_t(d)].items[k];
            EXPECT_EQ(item.view_id, (*read[d])[3 + 2 * size_t(k)]) << d << " " << k;
            EXPECT_EQ(item.plane, (*read[d])[4 + 2 * size_t(k)]) << d << " " << k;
            if (k > 0) {
                EXPECT_EQ(names[d][k - 1], read_cat_ident(item.view_id));
            }
        }
    }
    // Layer filters: FRONT shows layers 0, 1 and 5, SIDE 0 to 9, the others
    // all; layer 255 is always shown. The model's current layer 0 counts as
    // shown only on the current plane, which no view here is on.
    EXPECT_EQ((std::vector<int>{1, 5, 255}), dvt_filter_layers(out.lists[0].items[1].view_id));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 255}), dvt_filter_layers(out.lists[0].items[3].view_id));
    EXPECT_EQ(255u, dvt_filter_layers(out.lists[1].items[2].view_id).size());

    // The element listing shows the drafts, the views and their filters.
    program_run r = run_program(CAT_ELEMENTS_PROGRAM, {"drafts.model"}, scratch_.dir);
    ASSERT_EQ(0, r.exit_code) << r.output;
    for (const std::string line : {"views 5  ident SHEET1_00\n", "views 5  ident DETAILS\n",
                                   "ident FRONT\n"
                                   "    filter shows 1 5 255\n",
                                   "ident SIDE\n    filter shows 1-9 255\n", "ident HIDDEN\n", "ident f_FRONT\n",
                                   "ident f_SIDE\n", "ident f_         7\n", "ident f_         5\n"})
        EXPECT_NE(std::string::npos, r.output.find(line)) << line << "\n" << r.output;
}

namespace {
// A view as the element listing shows it: plane, identifier, the plane's
// origin and axes, and the clip box (x min, x max, y min, y max).
struct dvt_listed_view {
    int plane = 0;
    std::string ident;
    double frame[9] = {0};
    double clip[4] = {0};
};

std::map<int, dvt_listed_view> dvt_listed_views(const std::string &listing)
{
    std::map<int, dvt_listed_view> out;
    std::istringstream in(listing);
    dvt_listed_view *v = nullptr;
    for (std::string line; std::getline(in, line);) {
        int element = 0, plane = 0;
        char ident[100] = "";
        if (sscanf(line.c_str(), "  view %d plane %d ident %99s", &element, &plane, ident) == 3) {
            v = &out[element];
            v->plane = plane;
            v->ident = ident;
        } else if (v && line.rfind("    plane origin", 0) == 0) {
            double *f = v->frame;
            sscanf(line.c_str(), "    plane origin %lf %lf %lf u %lf %lf %lf v %lf %lf %lf", f, f + 1, f + 2, f + 3,
                   f + 4, f + 5, f + 6, f + 7, f + 8);
        } else if (v && line.rfind("    clip", 0) == 0) {
            // The start part's own views carry no view body: "clip -".
            sscanf(line.c_str(), "    clip %lf %lf %lf %lf", v->clip, v->clip + 1, v->clip + 2, v->clip + 3);
        }
    }
    return out;
}

// The show half-word of a written view (the flags of its kind-6 body).
int dvt_view_show_word(cat_write_state *ws, int view)
{
    const std::string rec = written_record(ws, view);
    const int at = find_cat_sub_record(reinterpret_cast<const unsigned char *>(rec.data()), int(rec.size()), 6);
    return at < 0 ? -1 : be16(rec, size_t(at) + 8);
}
}  // namespace

// Draft and filter names, the show state of hidden views, and views listed
// by the drawing that the store does not hold.
TEST_F(DraftsViews, NamesShowStatesAndMissingViews)
{
    const std::string long_view(75, 'V');
    struct {
        const char *drawing;
        int number;
        std::string view;
        int view_number;
        char visible;
        bool missing;       // the drawing lists a view no entry carries
        const char *draft;  // as the reader finds it
        std::string view_ident;
        std::string filter;
        const char *warning;
    } cases[] = {
        {"X", 3, "FRONT", 1, 'y', false, "d_3", "FRONT", "f_FRONT",
         "Warning drawing name X invalid < 2 characters changed to d_3\n"},
        // An unnamed view has an empty identifier, listed as "-".
        {"ABCDEFGHIJKLMNOPQRST", 1, "", 7, 'n', false, "ABCDEFGHIJKLMNOP", "-", "f_         7", nullptr},
        {"SHEET", 2, long_view, 2, 'y', true, "SHEET", long_view.substr(0, 70), "f_" + long_view.substr(0, 68),
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.draft);
        test_store s;
        std::vector<dwf_view> views(1);
        views[0].name = c.view;
        views[0].number = c.view_number;
        views[0].visible = c.visible;
        const double sheet[4] = {0, 0, 420, 297};
        const int id = dwf_add_drawing(s, c.drawing, c.number, 1.0, sheet, views);
        if (c.missing) {
            drawing *d = static_cast<drawing *>(s.entries[size_t(id)].entity);
            int32_t *ids = static_cast<int32_t *>(realloc(d->view_ids, 2 * sizeof(int32_t)));
            ASSERT_NE(nullptr, ids);
            ids[1] = 999;
            d->view_ids = ids;
            d->view_count = 2;
        }
        const size_t logged = progress_text().size();
        int show_word = -1;
        cat_draft_views list{0, nullptr};
        int status = -1;
        cwf_model m = model("names.model");
        m.options = [](cat_write_options *o) { o->draft = 1; };
        m.writes = [&](cat_write_state *ws) {
            int model_number = 1;
            status = wr_draft_catia(ws, &model_number, id, s.entries.data(), int(s.entries.size()), nullptr,
                                    &list.count, &list.items);
            if (status == 0 && list.count > 1)
                show_word = dvt_view_show_word(ws, list.items[1].view_id);
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        ASSERT_EQ(0, status);
        EXPECT_EQ(2, list.count);
        EXPECT_EQ(c.visible == 'y' ? 256 : 0, show_word);
        const std::string log = progress_text().substr(logged);
        if (c.warning)
            EXPECT_NE(std::string::npos, log.find(c.warning)) << log;
        else
            EXPECT_EQ(std::string::npos, log.find("Warning drawing name")) << log;
        ASSERT_EQ(0, open_model(path("names.model")));
        const std::string lines = cat_draft_lines();
        EXPECT_NE(std::string::npos, lines.find("views 3  ident " + std::string(c.draft) + "\n")) << lines;
        EXPECT_NE(std::string::npos, lines.find("ident " + c.view_ident + "\n")) << lines;
        EXPECT_NE(std::string::npos, lines.find("layer filter")) << lines;
        EXPECT_NE(std::string::npos, lines.find("ident " + c.filter + "\n")) << lines;
        free_cat_draft_views(&list);
        reset_cat_state();
    }
}

// Every view reads back on a plane of its own that carries its axes, with
// its clip box (the default one where every extent is at or below 1e-5)
// and its name, an unnamed view with an empty one: after a start part whose
// plane table holds plane 1 only while its views use planes 2 and 3, and in
// a new model of the MVS form.
TEST_F(DraftsViews, ViewsReadBackWithTheirPlanesClipBoxesAndNames)
{
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        cat_start_part sp{};
        if (mvs == 0) {
            // Its second draft with a view that refers to the master
            // workspace, as every view of a draft does.
            tmw_model start = spf_rich_start_model(1.0);
            start.elements[15].subs[0] = spf_ident("SHEET1");
            start.elements[16].pointers = {{0x50, 4}};
            ASSERT_TRUE(tmw_write(spf_start_part_file(start), path("short.model")));
            ASSERT_EQ(0, open_start_part(&sp, path("short.model").c_str(), 0));
        }
        test_store s;
        int second = 0;
        const int first = dvt_two_drawings(s, &second);
        dvt_written out;
        const std::string name = "planes" + std::to_string(mvs) + ".model";
        write_drawings(name, s, {first, second}, out, mvs, mvs == 0 ? &sp : nullptr);
        if (mvs == 0)
            close_start_part(&sp);
        ASSERT_EQ((std::vector<int>{0, 0}), out.status);
        program_run r = run_program(CAT_ELEMENTS_PROGRAM, {name}, scratch_.dir);
        ASSERT_EQ(0, r.exit_code) << r.output;
        const std::map<int, dvt_listed_view> listed = dvt_listed_views(r.output);
        const double big = 100000;  // ten times the model's dimension
        for (int d = 0; d < 2; ++d) {
            const int drawing_entry = d == 0 ? first : second;
            for (int k = 0; k < out.lists[size_t(d)].count; ++k) {
                SCOPED_TRACE(std::to_string(d) + " " + std::to_string(k));
                const cat_draft_view_item &item = out.lists[size_t(d)].items[k];
                ASSERT_EQ(1u, listed.count(item.view_id)) << r.output;
                const dvt_listed_view &v = listed.at(item.view_id);
                EXPECT_EQ(item.plane, v.plane);
                double want[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, clip[4];
                std::string ident = "*VU";
                if (k == 0) {
                    const drawing *dr = static_cast<const drawing *>(s.entries[size_t(drawing_entry)].entity);
                    const double c[4] = {dr->extents.min_extent.x, dr->extents.max_extent.x, dr->extents.min_extent.y,
                                         dr->extents.max_extent.y};
                    std::copy(c, c + 4, clip);
                } else {
                    const view *w = static_cast<const view *>(s.entries[size_t(item.gco_id)].entity);
                    for (int row = 0; row < 2; ++row)
                        for (int c = 0; c < 3; ++c)
                            want[3 + 3 * row + c] = w->model_to_draw[row][c];
                    const double c[4] = {w->extents.min_extent.x, w->extents.max_extent.x, w->extents.min_extent.y,
                                         w->extents.max_extent.y};
                    const bool kept = std::max({c[0], c[1], c[2], c[3]}) <= 1e-5;
                    for (int j = 0; j < 4; ++j)
                        clip[j] = kept ? (j % 2 ? big : -big) : c[j];
                    ident = w->name && w->name[0] ? w->name : "-";
                }
                for (int j = 0; j < 9; ++j)
                    EXPECT_NEAR(want[j], v.frame[j], 1e-9) << j;
                for (int j = 0; j < 4; ++j)
                    EXPECT_NEAR(clip[j], v.clip[j], 1e-3 * (1 + std::fabs(clip[j]))) << j;
                if (k == 0) {
                    EXPECT_EQ(0u, v.ident.find("*VU")) << v.ident;
                } else {
                    EXPECT_EQ(ident, v.ident);
                }
            }
        }
    }
}

// What stops a drawing: an entry that is no live drawing leaves the outputs
// as they were, and every failure is reported and marks the run.
TEST_F(DraftsViews, EntriesThatAreNoLiveDrawingAreRefused)
{
    test_store s;
    std::vector<dwf_view> views(1);
    const double sheet[4] = {0, 0, 420, 297};
    const int id = dwf_add_drawing(s, "SHEET", 1, 1.0, sheet, views);
    const int erased = dwf_add_drawing(s, "GONE", 2, 1.0, sheet, {});
    s.entries[size_t(erased)].he_id = -1;
    for (int target : {id + 1, erased, -4, 1000}) {
        SCOPED_TRACE(target);
        translator_options.write_status = 0;
        int count = 77;
        cat_draft_view_item *items = reinterpret_cast<cat_draft_view_item *>(&count);
        int status = 0;
        cwf_model m = model("bad.model");
        m.writes = [&](cat_write_state *ws) {
            int model_number = 1;
            status = wr_draft_catia(ws, &model_number, target, s.entries.data(), int(s.entries.size()), nullptr, &count,
                                    &items);
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        EXPECT_EQ(CAT_DRAFT_BAD_DRAWING, status);
        EXPECT_EQ(77, count);
        EXPECT_EQ(reinterpret_cast<cat_draft_view_item *>(&count), items);
        EXPECT_EQ(1, translator_options.write_status);
        char line[80];
        snprintf(line, sizeof line, "Error 10001 invalid drawing id, id was %d\n", target);
        EXPECT_NE(std::string::npos, progress_text().find(line));
    }
}
