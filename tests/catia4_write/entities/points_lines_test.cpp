// Points, lines and strings: the line's geometry and its records with the
// exact-solid copies, pending curve portions, strings section by section
// (a degenerate section left out, the rest written), and points and lines
// read back by the project's reader in both forms.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/reader_services.h"
#include "catia4_write/entities/points_lines.h"
#include "catia4_write/entities/point_writers.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "tools/cat_element_lines.h"

#include <cmath>

namespace {
// A pending curve portion (32-byte item) with its start and end parameter.
void add_portion(cat_write_state *ws, double start, double end)
{
    // Grows the pending list by one 32-byte item; crv_vis_size counts bytes, not items. The first
    // call passes a null list, which realloc treats as a plain allocation.
    ws->crv_vis_list = static_cast<unsigned char *>(realloc(ws->crv_vis_list, size_t(ws->crv_vis_size) + 32));
    // Taken only after the realloc, which may have moved the list; the old size is the offset of
    // the new item.
    unsigned char *item = ws->crv_vis_list + ws->crv_vis_size;
    // The grown bytes are indeterminate, so the first half of the item is zeroed before the
    // parameters go in at bytes 16 and 24.
    memset(item, 0, 16);
    memcpy(item + 16, &start, 8);
    memcpy(item + 24, &end, 8);
    ws->crv_vis_size += 32;
}
}  // namespace

// Pins the eight values a line is reduced to: 0, the length, the unit direction, then the origin.
// For (10,0,0) to (1,0,0) the second end is nearer, so the result is 1, length 9, direction +x,
// origin (1,0,0). In the third case both ends are 3 away and the tie goes to the first end.
TEST(LineGeometry, OriginIsTheEndNearerTheModelOrigin)
{
    struct {
        double p1[3], p2[3];
        int from_p2;
        double g[8];
    } cases[] = {
        {{10, 0, 0}, {1, 0, 0}, 1, {0, 9, 1, 0, 0, 1, 0, 0}},
        {{1, 0, 0}, {10, 0, 0}, 0, {0, 9, 1, 0, 0, 1, 0, 0}},
        {{0, 3, 0}, {3, 0, 0}, 0, {0, 3 * std::sqrt(2.0), std::sqrt(0.5), -std::sqrt(0.5), 0, 0, 3, 0}},
    };
    for (const auto &c : cases) {
        double g[8];
        EXPECT_EQ(c.from_p2, make_line_geometry(c.p1, c.p2, g));
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR(c.g[k], g[k], 1e-15) << k;
    }
}

// Follows one line through its records by address: the index entry, its data record, the geometry
// entry behind it and that entry's record. The second half repeats the line in the exact-solid
// modes on the same write state.
TEST_F(CatWriteTest, LineRecordsCopiesAndPortions)
{
    cwf_model m = model("l.model");
    m.writes = [](cat_write_state *ws) {
        int model = 1, ier = 0, one = 1;
        // A hidden portion 0.2-0.5 of a line drawn from (10,0,0) to (1,0,0)
        // runs 0.5-0.8 from (1,0,0) and is written as 4.5-7.2.
        add_portion(ws, 0.2, 0.5);
        // An all-zero portion must stay zero. Turned round like the first one it would become 1 -
        // 0, written as 9.0, where the check at 112 + 48 wants 0.0.
        add_portion(ws, 0.0, 0.0);
        const double a[3] = {10, 0, 0}, b[3] = {1, 0, 0};
        // -7 marks an id as untouched, so a copy that is not written shows up as a -7 left in
        // place.
        int ids[2] = {-7, -7};
        // Read before the call, because the next index entry is placed at this address.
        int line_entry = ws->next_index_addr;
        cat_create_line(ws, &model, a, &one, b, &one, ids, &ier);
        EXPECT_EQ(0, ier);
        EXPECT_EQ(-7, ids[1]);
        std::string rec = written_record(ws, ids[0]);
        EXPECT_EQ(4, be32(rec, 4));
        EXPECT_EQ("*LN1    ", rec.substr(24, 8));
        std::string e = written_entry(ws, line_entry);
        EXPECT_EQ(6, be16(e, 0));
        EXPECT_EQ(2, uint8_t(e[4]));
        EXPECT_EQ(0x67, uint8_t(e[12]));
        EXPECT_EQ(2, uint8_t(e[14]));
        // The line entry is 6 long, so the geometry entry starts at line_entry + 6. The two point
        // at each other, this one forward and the geometry entry back to line_entry.
        EXPECT_EQ(0x7A000000 | (line_entry + 6), be32(e, 40));
        EXPECT_EQ(0x7A000000 | (line_entry + 6), be32(e, 44));
        std::string ge = written_entry(ws, line_entry + 6);
        EXPECT_EQ(7, be16(ge, 0));
        EXPECT_EQ(246, uint8_t(ge[4]));
        EXPECT_EQ(0x7A000000 | line_entry, be32(ge, 40));
        EXPECT_EQ(0x7C000000 | (line_entry + 6), be32(ge, 48));
        std::string g = written_record(ws, be32(ge, 20));
        // The two portions take 32 bytes each after the first 112, so their parameters lie at 112
        // + 16 and 112 + 24, then 112 + 48 and 112 + 56.
        EXPECT_EQ(112 + 64, int(g.size()));
        EXPECT_EQ(2, be16(g, 8));
        EXPECT_EQ(3, be16(g, 10));
        EXPECT_EQ(9.0, model_double(g, 32));
        EXPECT_EQ(1.0, model_double(g, 56 + 0));
        EXPECT_EQ(1.0, model_double(g, 56 + 24));
        EXPECT_EQ(44, be16(g, 104 + 2));
        // The line runs from its nearer end, so 0.2-0.5 turns into (1 - 0.5) to (1 - 0.2), and
        // times the length 9 that gives 4.5 to 7.2.
        EXPECT_NEAR(4.5, model_double(g, 112 + 16), 1e-12);
        EXPECT_NEAR(7.2, model_double(g, 112 + 24), 1e-12);
        EXPECT_EQ(0.0, model_double(g, 112 + 48));
        // Creating the line uses up the pending portions; left in the list, they would be there
        // for the next line too.
        EXPECT_EQ(nullptr, ws->crv_vis_list);

        // Exact-solid modes: 2 writes both copies, the normal one not shown;
        // 3 only the solid copy, the first id untouched.
        for (int mode : {2, 3}) {
            ws->opts.solide_mode = mode;
            // Addresses are taken afresh in each mode, since the lines before have moved them on.
            int first = ws->next_index_addr, data_before = ws->next_data_addr;
            int row4 = ws->chains[4].last;
            ids[0] = ids[1] = -7;
            cat_create_line(ws, &model, b, &one, a, &one, ids, &ier);
            EXPECT_EQ(0, ier);
            EXPECT_GE(ids[1], data_before);
            if (mode == 2) {
                EXPECT_EQ(data_before, ids[0]);
                EXPECT_EQ(0x23, uint8_t(written_entry(ws, first)[12]));
                // Steps over the normal copy, a line entry of 6 and a geometry entry of 7, to
                // reach the solid copy behind it.
                first += 13;
            } else {
                EXPECT_EQ(-7, ids[0]);
            }
            std::string s = written_entry(ws, first);
            EXPECT_EQ(125, uint8_t(s[13]));
            EXPECT_EQ(0x67, uint8_t(s[12]));
            EXPECT_EQ(2, be32(written_record(ws, ids[1]), 4));
            std::string sg = written_entry(ws, first + 6);
            EXPECT_EQ(0x7F, uint8_t(sg[13]));
            EXPECT_EQ(0x8001, be16(written_record(ws, be32(sg, 20)), 8));
            // The chain grows by two in both modes, so the normal copy of mode 2 adds nothing to
            // it.
            EXPECT_EQ(row4 + 2, ws->chains[4].last);
        }
        ws->opts.solide_mode = 0;
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
}

// Each straight section becomes a line element of its own, and the id handed back is that of the
// last section, which is why the read-back compares with the last pair of points.
TEST_F(CatWriteTest, StringsSectionBySection)
{
    test_store store;
    // Two sections of two points meeting at (5,0,0); two_lines + 6 skips the first two triples.
    const double two_lines[] = {0, 0, 0, 5, 0, 0, 5, 0, 0, 5, 5, 0};
    int s1 = store.add(STRING, create_string(301, 2, two_lines, 301, 2, two_lines + 6, 304), 3, 'n');
    // A section of length 0 between two good ones.
    const double bad[] = {0, 0, 0, 7, 0, 0, 7, 0, 0, 7, 0, 0, 7, 0, 0, 7, 7, 0};
    int s2 = store.add(STRING, create_string(301, 2, bad, 301, 2, bad + 6, 301, 2, bad + 12, 304), 4);
    const double three[] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    int s3 = store.add(STRING, create_string(301, 3, three, 304), 4);
    cwf_model m = model("s.model");
    int ids[3] = {0, 0, 0}, status[3] = {-1, -1, -1};
    m.writes = [&](cat_write_state *ws) {
        int model = 1;
        int lines_before = ws->ident_counters[CAT_ID_LN];
        status[0] = wr_string_catia(ws, &model, store.at(s1), &ids[0]);
        EXPECT_EQ(lines_before + 2, ws->ident_counters[CAT_ID_LN]);
        // Only the last element of a hidden string is hidden.
        EXPECT_EQ(0x23, uint8_t(written_entry(ws, get_cat_word(reinterpret_cast<const unsigned char *>(
                                                      written_record(ws, ids[0]).data())))[12]));
        // The string still returns 0 although its middle section, from (7,0,0) to itself, is
        // dropped. The drop is counted in skipped_geometry and takes no line number, so three
        // sections raise the counter by two.
        status[1] = wr_string_catia(ws, &model, store.at(s2), &ids[1]);
        EXPECT_EQ(1, ws->skipped_geometry);
        EXPECT_EQ(lines_before + 4, ws->ident_counters[CAT_ID_LN]);
        status[2] = wr_string_catia(ws, &model, store.at(s3), &ids[2]);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    EXPECT_EQ(0, status[0]);
    EXPECT_EQ(0, status[1]);
    // A section of three points is a degree-1 curve.
    EXPECT_EQ(0, status[2]);
    std::string p = progress_text();
    EXPECT_NE(std::string::npos, p.find("Error - line length too small - 0.000000\n")) << p;

    // Read back: the lines end where the sections end, on their layers.
    ASSERT_EQ(0, open_model(m.path));
    for (int i = 0; i < 2; ++i) {
        gco_data e;
        ASSERT_EQ(0, read_back_entity(ids[i], &e));
        ASSERT_EQ(STRING, e.header->entity_type);
        const string *s = static_cast<const string *>(e.entity);
        ASSERT_EQ(1, s->nsections);
        ASSERT_EQ(2, s->sections[0].npoints);
        const double *want = i == 0 ? two_lines + 6 : bad + 12;
        double a[6];
        // Six doubles are copied, which the check for two points just above keeps in bounds.
        memcpy(a, s->sections[0].points, sizeof a);
        // The reader gives the line from its origin: either direction.
        bool same = std::fabs(a[0] - want[0]) < 1e-12 && std::fabs(a[4] - want[4]) < 1e-12;
        bool swapped = std::fabs(a[0] - want[3]) < 1e-12 && std::fabs(a[3] - want[0]) < 1e-12;
        EXPECT_TRUE(same || swapped) << a[0] << " " << a[1] << " " << a[3] << " " << a[4];
        free_read_back(&e);
    }
}

TEST_F(CatWriteTest, PointsAndLinesReadBackInBothFormsAndUnits)
{
    struct {
        int mvs;
        double units;
    } forms[] = {{0, 1.0}, {1, 1.0}, {0, 25.4}, {1, 25.4}};
    // The first line ends nearer the model origin than it starts, so it comes back turned round;
    // the second starts nearer and comes back as given. Both directions of the comparison are thus
    // used.
    const double ends[][6] = {{1.25, -3.5, 1e5, -7, 8.125, 0}, {0.001, 0.002, 0.003, 1e3, -2e3, 3e3}};
    for (const auto &f : forms) {
        SCOPED_TRACE(std::to_string(f.mvs) + " " + std::to_string(f.units));
        test_store store;
        int pt = store.add(POINT, create_point(100, 1.5, -2.25, 1e-3), 17, 'n');
        std::vector<int> strings;
        for (const auto &e : ends)
            strings.push_back(store.add(STRING, create_string(303, e, 304), 254));
        cwf_model m = model(f.mvs ? "mvs.model" : "aix.model", f.mvs, f.units);
        int point_id = 0;
        std::vector<int> line_ids(strings.size());
        m.writes = [&](cat_write_state *ws) {
            int model = 1;
            int r = wr_point_catia(ws, &model, store.at(pt), &point_id);
            // Stops at the first failing string, and that status becomes the result of the
            // callback.
            for (size_t i = 0; i < strings.size() && r == 0; ++i)
                r = wr_string_catia(ws, &model, store.at(strings[i]), &line_ids[i]);
            return r;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        ASSERT_EQ(0, open_model(m.path));
        gco_data e;
        ASSERT_EQ(0, read_back_entity(point_id, &e));
        const point *p = static_cast<const point *>(e.entity);
        // The point must come back exactly in each form and unit, while the lines are allowed a
        // small tolerance.
        EXPECT_EQ(1.5, p->x);
        EXPECT_EQ(-2.25, p->y);
        EXPECT_EQ(1e-3, p->z);
        free_read_back(&e);
        // show starts at 1 and layer at 0, so the expected 0 and 17 can only come from the two
        // calls.
        int layer = 0, show = 1, pick = 0, colour = 0, blank = 0, thickness = 0, line = 0, st = 0;
        cirlay(0, point_id, &layer, &st);
        cirvis(0, point_id, &show, &pick, &colour, &blank, &thickness, &line, &st);
        EXPECT_EQ(17, layer);
        EXPECT_EQ(0, show);
        for (size_t i = 0; i < strings.size(); ++i) {
            ASSERT_EQ(0, read_back_entity(line_ids[i], &e));
            const string *s = static_cast<const string *>(e.entity);
            const double *a = s->sections[0].points;
            // The reader gives the line from its origin end.
            const double *w = ends[i];
            // The x of the first point decides the direction. The line starting at x = 1.25 comes
            // back with -7 first, so its ends are swapped before comparing. The added 1e-12 keeps
            // the tolerance above zero where a coordinate is 0, as the z of that end is.
            bool forward = std::fabs(a[0] - w[0]) <= 1e-9 * std::fabs(w[0]) + 1e-12;
            const double *first = forward ? w : w + 3, *second = forward ? w + 3 : w;
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(first[k], a[k], 1e-9 * std::fabs(first[k]) + 1e-12) << i << " " << k;
                EXPECT_NEAR(second[k], a[3 + k], 1e-9 * std::fabs(second[k]) + 1e-12) << i << " " << k;
            }
            free_read_back(&e);
            cirlay(0, line_ids[i], &layer, &st);
            EXPECT_EQ(254, layer);
        }
        std::string lines = cat_element_lines();
        EXPECT_NE(std::string::npos, lines.find("raw   1/0  ")) << lines;
        EXPECT_NE(std::string::npos, lines.find("raw   2/0  ")) << lines;
    }
}
