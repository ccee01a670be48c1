// Drawing and view entities written as 2D elements of a draft made by the
// drafts writer, and read back with the project's reader: drawing points,
// lines, ellipses and B-spline curves at their place, a view arc turned by
// its view's angle, a view string turned into its drawing plane and, with
// per-view visibility, written as its two shown pieces; entities of no view
// of the drawing refused; the store left as it was; points, lines and arcs
// under their TAG identifiers; in both model forms.
#include "tests/catia4_write/drawing_fixtures.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_write/elements/view_elements.h"
#include "catia4_write/entities/draft_writer.h"
#include "catia4_write/entities/drawing_entities_2d.h"
#include "catia4_write/entities/view_curves_2d.h"
#include "tools/cat_draft_lines.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes_numbered.h"
#include "geometry/entity_ops/curve_eval.h"

#include <cmath>

namespace {

int de2_add(test_store &s, int type, void *record, char realm, int realm_id)
{
    const int id = s.add(type, record, 3, 'y');
    s.entries[size_t(id)].header->realm = realm;
    s.entries[size_t(id)].header->realm_id = realm_id;
    return id;
}

// A 2D element read back as the reader reads drafting: with its
// background plane current.
int de2_read(int element, gco_data *e)
{
    int plane = get_cat_ent_plane(cat_entry_of_element(element));
    set_cat_cur_bpln(&plane);
    return read_back_entity(element, e);
}

bool de2_near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

}  // namespace

class DrawingEntities2D : public CatWriteTest {
protected:
    // The five values (centre x, y, radius, start, end) of the 2D arc
    // written for the view arc entry `arc` of the drawing, in a model of
    // that file name; empty when the model could not be written.
    std::vector<double> written_view_arc(test_store &s, int drawing_id, int arc, const char *file)
    {
        translator_options.draw_lines = 0;
        std::vector<double> values;
        cwf_model m = model(file);
        m.writes = [&](cat_write_state *ws) {
            int model_number = 1;
            cat_draft_views list{0, nullptr};
            EXPECT_EQ(0, wr_draft_catia(ws, &model_number, drawing_id, s.entries.data(), int(s.entries.size()), nullptr,
                                        &list.count, &list.items));
            EXPECT_EQ(
                0, wr_2d_entity_catia(ws, &model_number, s.entries.data(), int(s.entries.size()), arc, 1, list.items));
            const std::string rec = written_record(ws, s.entries[size_t(arc)].tg_id);
            for (int k = 0; k < 5; ++k)
                values.push_back(model_double(rec, 24 + 8 * size_t(k)));
            free_cat_draft_views(&list);
            return 0;
        };
        if (!cwf_write_model(m).ok())
            values.clear();
        return values;
    }
};

TEST_F(DrawingEntities2D, DrawingAndViewEntitiesReadBack)
{
    test_store s;
    std::vector<dwf_view> views(2);
    views[0].number = 1;
    views[1].number = 2;
    // View 2 looks along y: its drawing x is the model x, its y the model z.
    const double front[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    std::copy(front, front + 9, views[1].rotation);
    const double sheet[4] = {0, 0, 420, 297};
    const int drawing_id = dwf_add_drawing(s, "SHEET", 1, 1.0, sheet, views);
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int pt = de2_add(s, POINT, create_point(100, 10.0, 20.0, 0.0), 'd', 1);
    const int line = de2_add(s, STRING, create_string(302, 5.0, 5.0, 0.0, 50.0, 5.0, 0.0, 304), 'd', 1);
    const double centre[3] = {100, 80, 0};
    const int tall = de2_add(s, CONIC, create_conic(204, centre, 0.0, 4.0, 8.0, 0.5, 2.0, identity), 'd', 1);
    double poles[5 * 4] = {0, 0, 0, 1, 10, 20, 0, 1, 20, 0, 0, 1, 30, 20, 0, 1, 40, 0, 0, 1};
    const int spline = de2_add(s, PCURVE, create_pcurve(700, 3, 5, poles), 'd', 1);
    // A view string along model x at depth y = 7 and height z = 4, its
    // middle third hidden in view 2.
    const int view_string = de2_add(s, STRING, create_string(302, 0.0, 7.0, 4.0, 30.0, 7.0, 4.0, 304), 'v', 2);
    const int32_t cells[8] = {2, 0, 0, 0, 0, 0, 1, 0};
    ASSERT_EQ(0, append_attribute(&s.entries[size_t(view_string)].attributes, ATTR_DISPLAY_RECORD, 'k', "DISPLAY", 'i',
                                  8, cells));
    s.entries[size_t(view_string)].attributes->items[0].values[2].d = 1.0 / 3.0;
    s.entries[size_t(view_string)].attributes->items[0].values[4].d = 2.0 / 3.0;
    const double vertex[3] = {60, 40, 0};
    const int parab = de2_add(s, CONIC, create_conic(208, vertex, 0.0, 2.0, -4.0, 6.0, identity), 'd', 1);
    const int stray = de2_add(s, POINT, create_point(100, 1.0, 1.0, 0.0), 'v', 9);
    const int odd = de2_add(s, CONIC, create_conic(0), 'd', 1);

    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        const std::string name = "drawing2d" + std::to_string(mvs) + ".model";
        translator_options.draw_lines = 2;
        const size_t logged = progress_text().size();
        std::vector<int> status;
        std::vector<int> planes;
        cwf_model m = model(name, mvs);
        m.options = [](cat_write_options *o) { o->draft = 1; };
        m.writes = [&](cat_write_state *ws) {
            int model_number = 1;
            cat_draft_views list{0, nullptr};
            EXPECT_EQ(0, wr_draft_catia(ws, &model_number, drawing_id, s.entries.data(), int(s.entries.size()), nullptr,
                                        &list.count, &list.items));
            planes = {list.items[0].plane, list.items[2].plane};
            // As the drafting pass does: the sheet view current for each.
            for (int id : {pt, line, tall, spline, view_string, stray, odd, parab}) {
                int sheet = list.items[0].view_id, ier = 0;
                set_cat_cur_view(ws, &model_number, &sheet, &ier);
                status.push_back(
                    wr_2d_entity_catia(ws, &model_number, s.entries.data(), int(s.entries.size()), id, 2, list.items));
            }
            free_cat_draft_views(&list);
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0, -1, -1, 0}), status);
        // Two shown pieces of the view string, each reported.
        const std::string log = progress_text().substr(logged);
        size_t strings = 0;
        for (size_t at = log.find("ent type 2d String"); at != std::string::npos;
             at = log.find("ent type 2d String", at + 1))
            ++strings;
        EXPECT_EQ(3u, strings) << log;  // the drawing line and the two pieces
        // The store keeps its own geometry.
        const string *vs = static_cast<const string *>(s.entries[size_t(view_string)].entity);
        EXPECT_EQ(7.0, vs->sections[0].points[1]);

        ASSERT_EQ(0, open_model(path(name)));
        gco_data e;
        ASSERT_EQ(0, de2_read(s.entries[size_t(pt)].tg_id, &e));
        const point *p = static_cast<const point *>(e.entity);
        EXPECT_TRUE(de2_near(10.0, p->x) && de2_near(20.0, p->y)) << p->x << " " << p->y;
        free_read_back(&e);
        ASSERT_EQ(0, de2_read(s.entries[size_t(line)].tg_id, &e));
        const string *l = static_cast<const string *>(e.entity);
        ASSERT_GE(l->sections[0].npoints, 2);
        EXPECT_TRUE(de2_near(5.0, l->sections[0].points[0]) && de2_near(5.0, l->sections[0].points[1]));
        EXPECT_TRUE(de2_near(50.0, l->sections[0].points[3]) && de2_near(5.0, l->sections[0].points[4]));
        free_read_back(&e);
        // The ellipse read back passes through the source's points.
        ASSERT_EQ(0, de2_read(s.entries[size_t(tall)].tg_id, &e));
        const conic *back = static_cast<const conic *>(e.entity);
        EXPECT_TRUE(de2_near(8.0, back->hmajor)) << back->hmajor;
        EXPECT_TRUE(de2_near(4.0, back->hminor)) << back->hminor;
        double source_pts[6], read_pts[6];
        const double t_source[2] = {0.5, 2.0};
        const double t_read[2] = {back->start_angle, back->end_angle};
        ASSERT_EQ(0,
                  eval_conic(static_cast<const conic *>(s.entries[size_t(tall)].entity), 2, t_source, 0, source_pts));
        ASSERT_EQ(0, eval_conic(back, 2, t_read, 0, read_pts));
        for (int k : {0, 1, 3, 4})
            EXPECT_NEAR(source_pts[k], read_pts[k], 1e-9 * 100) << k;
        free_read_back(&e);
        {
            ASSERT_EQ(0, de2_read(s.entries[size_t(parab)].tg_id, &e));
            const conic *rp = static_cast<const conic *>(e.entity);
            double sp[6], rpts[6];
            const double ts[2] = {-4.0, 6.0}, tr[2] = {rp->start_angle, rp->end_angle};
            eval_conic(static_cast<const conic *>(s.entries[size_t(parab)].entity), 2, ts, 0, sp);
            eval_conic(rp, 2, tr, 0, rpts);
            // The parabola's parameters (-start / p, -end / p) read back as
            // the same range and the same end points.
            EXPECT_DOUBLE_EQ(-4.0, rp->start_angle);
            EXPECT_DOUBLE_EQ(6.0, rp->end_angle);
            for (int k : {0, 1, 3, 4})
                EXPECT_NEAR(sp[k], rpts[k], 1e-9) << k;
            free_read_back(&e);
        }
        ASSERT_EQ(0, de2_read(s.entries[size_t(spline)].tg_id, &e));
        EXPECT_EQ(PCURVE, e.header->entity_type);
        free_read_back(&e);
        // The element listing shows the 2D elements on their planes: the
        // drawing's on its sheet view's, the view string's on view 2's.
        const std::string lines = cat_draft_lines();
        char want[80];
        snprintf(want, sizeof want, "2d element %6d  raw 80  plane %d\n", s.entries[size_t(pt)].tg_id, planes[0]);
        EXPECT_NE(std::string::npos, lines.find(want)) << want << lines;
        snprintf(want, sizeof want, "2d element %6d  raw 81  plane %d\n", s.entries[size_t(view_string)].tg_id,
                 planes[1]);
        EXPECT_NE(std::string::npos, lines.find(want)) << want << lines;
        for (int raw : {81, 86, 87, 89}) {
            snprintf(want, sizeof want, "raw %d  plane %d\n", raw, planes[0]);
            EXPECT_NE(std::string::npos, lines.find(want)) << want;
        }
        // The last piece of the view string: 2/3 to 1 of it, in the view's
        // drawing plane (x, z of the model).
        ASSERT_EQ(0, de2_read(s.entries[size_t(view_string)].tg_id, &e));
        const string *piece = static_cast<const string *>(e.entity);
        EXPECT_TRUE(de2_near(20.0, piece->sections[0].points[0])) << piece->sections[0].points[0];
        EXPECT_TRUE(de2_near(4.0, piece->sections[0].points[1])) << piece->sections[0].points[1];
        EXPECT_TRUE(de2_near(30.0, piece->sections[0].points[3])) << piece->sections[0].points[3];
        free_read_back(&e);
    }
}

// A view arc is not turned but takes the view's angle on both ends: row 2
// of the view's rotation (0, 0, 1) and T[0][0] = 0.5 give pi/3.
TEST_F(DrawingEntities2D, ViewArcsTakeTheViewsAngle)
{
    test_store s;
    std::vector<dwf_view> views(1);
    views[0].number = 4;
    const double c = 0.5, sn = std::sqrt(0.75);
    const double turned[9] = {c, -sn, 0, sn, c, 0, 0, 0, 1};
    std::copy(turned, turned + 9, views[0].rotation);
    const double sheet[4] = {0, 0, 420, 297};
    const int drawing_id = dwf_add_drawing(s, "SHEET", 1, 1.0, sheet, views);
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, centre[3] = {0, 0, 0};
    const int arc = de2_add(s, CONIC, create_conic(200, centre, 10.0, 0.25, 1.0, identity), 'v', 4);
    const std::vector<double> values = written_view_arc(s, drawing_id, arc, "arc2d.model");
    ASSERT_EQ(5u, values.size());
    const double pi = 3.141592653589793;
    EXPECT_NEAR(0.25 + pi / 3, values[3], 1e-7);
    EXPECT_NEAR(1.0 + pi / 3, values[4], 1e-7);
    EXPECT_EQ(0.25, static_cast<const conic *>(s.entries[size_t(arc)].entity)->start_angle);
}

// A view arc's centre goes into the view's drawing plane as a line's end
// would: a front view (looking along y) draws the model's (10, 0, 10) at
// (10, 10), a view turned 60 degrees about z draws (10, 0, 0) at
// (5, 8.66); the arc keeps its radius.
TEST_F(DrawingEntities2D, ViewArcCentresAreDrawnWhereTheViewShowsThem)
{
    const double c = 0.5, sn = std::sqrt(0.75);
    struct row {
        const char *what;
        double view_rows[9], arc_rows[9], vertex[3], drawn[2];
    } rows[] = {
        {"front view, arc in the XZ plane",
         {1, 0, 0, 0, 0, 1, 0, -1, 0},
         {1, 0, 0, 0, 0, -1, 0, 1, 0},
         {10, 10, 0},
         {10, 10}},
        {"view turned about z", {c, -sn, 0, sn, c, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {10, 0, 0}, {5, 10 * sn}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        test_store s;
        std::vector<dwf_view> views(1);
        views[0].number = 4;
        std::copy(r.view_rows, r.view_rows + 9, views[0].rotation);
        const double sheet[4] = {0, 0, 420, 297};
        const int drawing_id = dwf_add_drawing(s, "SHEET", 1, 1.0, sheet, views);
        const int arc = de2_add(s, CONIC, create_conic(200, r.vertex, 5.0, 0.0, 1.0, r.arc_rows), 'v', 4);
        const std::vector<double> values = written_view_arc(s, drawing_id, arc, "arc2d_centre.model");
        ASSERT_EQ(5u, values.size());
        EXPECT_NEAR(r.drawn[0], values[0], 1e-6);
        EXPECT_NEAR(r.drawn[1], values[1], 1e-6);
        EXPECT_NEAR(5.0, values[2], 1e-6);
    }
}

// Drawing arcs run counter-clockwise from start to end, an end below the
// start lying a turn further round: read back, each passes through the
// source's end points and middle, in both model forms; a mirrored arc too.
// An arc of no length is refused and nothing is written for it.
TEST_F(DrawingEntities2D, ArcsRunCounterClockwiseThroughAFullTurn)
{
    test_store s;
    std::vector<dwf_view> views(1);
    views[0].number = 1;
    const double sheet[4] = {0, 0, 420, 297};
    const int drawing_id = dwf_add_drawing(s, "SHEET", 1, 1.0, sheet, views);
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double mirror[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    const double centre[3] = {150, 100, 0};
    struct {
        double start, end;
        const double *orient;
        int status;
    } cases[] = {
        {5.5, 0.5, identity, 0},
        {0.5, 5.5, identity, 0},
        {-0.5, 0.5, identity, 0},
        {5.5, 0.5, mirror, 0},
        {1.0, 1.0, identity, CAT_2D_TOO_SHORT},
    };
    std::vector<int> ids;
    for (const auto &c : cases)
        ids.push_back(de2_add(s, CONIC, create_conic(200, centre, 20.0, c.start, c.end, c.orient), 'd', 1));

    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        const std::string name = "arcs2d" + std::to_string(mvs) + ".model";
        translator_options.draw_lines = 2;
        std::vector<int> status;
        cwf_model m = model(name, mvs);
        m.options = [](cat_write_options *o) { o->draft = 1; };
        m.writes = [&](cat_write_state *ws) {
            int model_number = 1;
            cat_draft_views list{0, nullptr};
            EXPECT_EQ(0, wr_draft_catia(ws, &model_number, drawing_id, s.entries.data(), int(s.entries.size()), nullptr,
                                        &list.count, &list.items));
            for (int id : ids) {
                int sheet_view = list.items[0].view_id, ier = 0;
                set_cat_cur_view(ws, &model_number, &sheet_view, &ier);
                status.push_back(
                    wr_2d_entity_catia(ws, &model_number, s.entries.data(), int(s.entries.size()), id, 0, list.items));
            }
            free_cat_draft_views(&list);
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        ASSERT_EQ(ids.size(), status.size());
        ASSERT_EQ(0, open_model(path(name)));
        for (size_t k = 0; k < ids.size(); k++) {
            SCOPED_TRACE(k);
            EXPECT_EQ(cases[k].status, status[k]);
            const gco_data &entry = s.entries[size_t(ids[k])];
            const conic *source = static_cast<const conic *>(entry.entity);
            // The store keeps its own angles.
            EXPECT_EQ(cases[k].start, source->start_angle);
            EXPECT_EQ(cases[k].end, source->end_angle);
            if (cases[k].status != 0) {
                EXPECT_EQ(CAT_2D_NOT_WRITTEN, entry.tg_id);
                continue;
            }
            gco_data e;
            ASSERT_EQ(0, de2_read(entry.tg_id, &e));
            const conic *back = static_cast<const conic *>(e.entity);
            EXPECT_TRUE(de2_near(20.0, back->hmajor)) << back->hmajor;
            const double end = cases[k].end < cases[k].start ? cases[k].end + 2.0 * M_PI : cases[k].end;
            const double t_source[3] = {cases[k].start, (cases[k].start + end) / 2.0, end};
            const double t_read[3] = {back->start_angle, (back->start_angle + back->end_angle) / 2.0, back->end_angle};
            double source_pts[9], read_pts[9];
            ASSERT_EQ(0, eval_conic(source, 3, t_source, 0, source_pts));
            ASSERT_EQ(0, eval_conic(back, 3, t_read, 0, read_pts));
            // A mirrored arc is read back running the other way round.
            const bool reversed = source->orient[2][2] < 0.0;
            for (int p = 0; p < 3; p++) {
                const int q = reversed ? 2 - p : p;
                EXPECT_NEAR(source_pts[3 * p], read_pts[3 * q], 1e-9 * 150) << p;
                EXPECT_NEAR(source_pts[3 * p + 1], read_pts[3 * q + 1], 1e-9 * 150) << p;
            }
            free_read_back(&e);
        }
    }
}

// Points, lines and arcs of the sheet and of a view take the entity's TAG
// as their identifier, in both model forms; an entity without one gets
// none, and the identifier pending before (a model entity's) is kept.
TEST_F(DrawingEntities2D, ViewAndSheetElementsTakeTheirTagIdentifier)
{
    test_store s;
    std::vector<dwf_view> views(2);
    views[0].number = 1;
    views[1].number = 2;
    const double front[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    std::copy(front, front + 9, views[1].rotation);
    const double sheet[4] = {0, 0, 420, 297};
    const int drawing_id = dwf_add_drawing(s, "SHEET", 1, 1.0, sheet, views);
    // An arc in the model's XZ plane, drawn by view 2 at (10, 10).
    const double centre[3] = {10, 10, 0}, xz[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    const int pt = de2_add(s, POINT, create_point(100, 10.0, 20.0, 0.0), 'd', 1);
    const int line = de2_add(s, STRING, create_string(302, 50.0, 5.0, 0.0, 5.0, 5.0, 0.0, 304), 'd', 1);
    const int arc = de2_add(s, CONIC, create_conic(200, centre, 5.0, 0.0, 1.0, xz), 'v', 2);
    const int bare = de2_add(s, STRING, create_string(302, 0.0, 7.0, 4.0, 30.0, 7.0, 4.0, 304), 'v', 2);
    const struct {
        int id;
        const char *tag, *ident;
    } rows[] = {{pt, "p2d", "P2D"}, {line, "DLF", "DLF"}, {arc, "DCF", "DCF"}, {bare, nullptr, ""}};
    for (const auto &r : rows)
        if (r.tag) {
            ASSERT_EQ(0, add_tag_attribute(s.entries.data(), r.id, r.tag));
        }
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        const std::string name = "idents2d" + std::to_string(mvs) + ".model";
        translator_options.draw_lines = 0;
        std::string pending_after;
        cwf_model m = model(name, mvs);
        m.options = [](cat_write_options *o) { o->draft = 1; };
        m.writes = [&](cat_write_state *ws) {
            int model_number = 1;
            cat_draft_views list{0, nullptr};
            EXPECT_EQ(0, wr_draft_catia(ws, &model_number, drawing_id, s.entries.data(), int(s.entries.size()), nullptr,
                                        &list.count, &list.items));
            memcpy(ws->tag_ident, "MODEL   ", 8);
            ws->tag_ident_len = 8;
            for (const auto &r : rows) {
                int sheet_view = list.items[0].view_id, ier = 0;
                set_cat_cur_view(ws, &model_number, &sheet_view, &ier);
                EXPECT_EQ(0, wr_2d_entity_catia(ws, &model_number, s.entries.data(), int(s.entries.size()), r.id, 2,
                                                list.items));
            }
            pending_after.assign(ws->tag_ident, size_t(ws->tag_ident_len));
            free_cat_draft_views(&list);
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        EXPECT_EQ("MODEL   ", pending_after);
        ASSERT_EQ(0, open_model(path(name)));
        for (const auto &r : rows) {
            SCOPED_TRACE(r.ident);
            const int element = s.entries[size_t(r.id)].tg_id;
            std::string ident = read_cat_ident(element);
            if (!r.tag && ident == "(unreadable)")
                ident.clear();  // an element without an identifier has none to read
            while (!ident.empty() && (ident.back() == ' ' || ident.back() == '\0'))
                ident.pop_back();
            EXPECT_EQ(r.ident, ident);
            // The geometry reads back behind the identifier.
            gco_data e;
            ASSERT_EQ(0, de2_read(element, &e));
            if (r.id == pt) {
                const point *p = static_cast<const point *>(e.entity);
                EXPECT_TRUE(de2_near(10.0, p->x) && de2_near(20.0, p->y)) << p->x << " " << p->y;
            } else if (r.id == line) {
                // Its ends in either order: the stored line keeps its normal's
                // y component not negative.
                const double *q = static_cast<const string *>(e.entity)->sections[0].points;
                const bool forward =
                    de2_near(50.0, q[0]) && de2_near(5.0, q[1]) && de2_near(5.0, q[3]) && de2_near(5.0, q[4]);
                const bool back =
                    de2_near(5.0, q[0]) && de2_near(5.0, q[1]) && de2_near(50.0, q[3]) && de2_near(5.0, q[4]);
                EXPECT_TRUE(forward || back) << q[0] << " " << q[1] << " " << q[3] << " " << q[4];
            } else if (r.id == arc) {
                const conic *c = static_cast<const conic *>(e.entity);
                EXPECT_TRUE(de2_near(5.0, c->hmajor)) << c->hmajor;
                EXPECT_TRUE(de2_near(10.0, c->vertex.x) && de2_near(10.0, c->vertex.y))
                    << c->vertex.x << " " << c->vertex.y;
            }
            free_read_back(&e);
        }
    }
}
