// Facetted solids written as facetted solides: the packed buffer, edges
// shared between facets and numbered, face groups by facet colour, the
// edge limit, and the polyhedron read back by the project's reader.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_write/elements/fsolide_elements.h"
#include "catia4_write/entities/solid_writers.h"
#include "gco/records/rec_fsol.h"
#include "tests/support/store/fsol_records.h"

namespace {
// The unit cube, six quadrilateral facets (outward), facet colours given.
fsol *fsolide_cube(const std::vector<int32_t> &colours)
{
    const std::vector<double> xyz = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    const double normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
    std::vector<test_facet> facets;
    for (int f = 0; f < 6; ++f) {
        test_facet t{};
        t.loops = {{quads[f][0], quads[f][1], quads[f][2], quads[f][3]}};
        t.nloops = -2;
        for (int k = 0; k < 3; ++k)
            t.normal[k] = normals[f][k];
        t.colour = colours[size_t(f)];
        facets.push_back(t);
    }
    return test_fsol(xyz, facets);
}
}  // namespace

TEST_F(CatWriteTest, FacettedCubeAsSolide)
{
    struct cube_case {
        const char *name;
        std::vector<int32_t> colours;
        int groups;
        int flags;              // the edge flags, all the same (-1: mixed)
        std::vector<int> read;  // the colour bytes the reader gives back
    };
    // A group takes the colour of its last facet; the facets after the
    // first of a group hold 256 - c, as the reader gives them back.
    const int32_t none = FACET_COLOUR_DEFAULT;
    const cube_case cases[] = {
        {"six colours", {1, 2, 3, 4, 5, 6}, 6, 0, {1, 2, 3, 4, 5, 6}},
        {"no colours after the first", {3, none, none, none, none, none}, 1, 1, {128, 128, 128, 128, 128, 128}},
        {"two coloured groups", {5, 251, 251, 7, 249, 249}, 2, -1, {5, 251, 251, 7, 249, 249}},
    };
    for (const cube_case &c : cases) {
        SCOPED_TRACE(c.name);
        fsol *cube = fsolide_cube(c.colours);
        translator_options.facet_colour = 1;
        int size = 0;
        get_fsol_buffer_size(cube, &size);
        EXPECT_EQ(61 * 8, size);
        cwf_model m = model("fcube.model");
        int element = 0;
        m.writes = [&](cat_write_state *ws) {
            int model = 1;
            EXPECT_EQ(0, wr_fsolide_catia(ws, &model, cube, &element));
            std::string rec = written_record(ws, element);
            EXPECT_EQ(c.groups, be16(rec, sub_record_body(rec, 1)));
            std::string e = written_entry(ws, be32(rec, 0));
            EXPECT_EQ(17, uint8_t(e[4]));
            EXPECT_EQ(6, be16(e, 0));
            // The polyhedral element right after, its record as laid out.
            std::string pe = written_entry(ws, be32(rec, 0) + 6);
            EXPECT_EQ(254, uint8_t(pe[4]));
            std::string poly = written_record(ws, be32(pe, 20));
            size_t body = sub_record_body(poly, 0);
            EXPECT_EQ(8, be16(poly, body));
            EXPECT_EQ(c.groups, be16(poly, body + 2));
            EXPECT_EQ(12, be16(poly, body + 4));
            const int P = be32(poly, body + 8);
            EXPECT_EQ(61 + 2 * c.groups + 5, P);
            EXPECT_EQ(61 + 2 * c.groups + 6 + 9, be32(poly, body - 4) - 1);
            for (int k = 0; k < 12 && c.flags >= 0; ++k)
                EXPECT_EQ(c.flags, be16(poly, body + 8 * size_t(P - 1) + 6 * size_t(k) + 4)) << k;
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        // The reader's polyhedron: 8 points, 6 facets, the colours back.
        ASSERT_EQ(0, open_model(m.path));
        translator_options.facet_colour = 1;
        double *desc = nullptr;
        int dw = 0, lmat = 0, st = 0;
        cirsiz(0, element, &lmat, &st);
        EXPECT_EQ(0, get_cat_ent_desc_buf(1, element, lmat, &desc, &dw));
        free(desc);
        int count = 0;
        const unsigned char *colours = get_cat_facet_colours(&count);
        ASSERT_EQ(6, count);
        for (int f = 0; f < 6; ++f)
            EXPECT_EQ(c.read[size_t(f)], colours[f]) << f;
        release_cat_facet_colours();
        gco_data e;
        ASSERT_EQ(0, read_back_entity(element, &e));
        ASSERT_EQ(FCETSOL, e.header->entity_type);
        const fsol *back = static_cast<const fsol *>(e.entity);
        EXPECT_EQ(8, back->npts);
        EXPECT_EQ(6, back->nfac);
        free_read_back(&e);
        free_fsol(&cube);
    }
}

TEST_F(CatWriteTest, FacettedSolideEdgeLimit)
{
    for (int edges : {32767, 32768}) {
        SCOPED_TRACE(edges);
        // Two open facets over a chain of points: every edge its own.
        const int first = 16384, second = edges - first;
        std::vector<double> xyz;
        for (int i = 0; i < first + second - 1; ++i)
            xyz.insert(xyz.end(), {double(i), double(i % 7), double(i % 3)});
        test_facet a{}, b{};
        a.loops.push_back({});
        b.loops.push_back({});
        for (int i = 0; i < first; ++i)
            a.loops[0].push_back(i);
        for (int i = first - 1; i < first - 1 + second; ++i)
            b.loops[0].push_back(i);
        a.nloops = b.nloops = -2;
        a.normal[2] = b.normal[2] = 1;
        a.colour = b.colour = FACET_COLOUR_DEFAULT;
        fsol *rd = test_fsol(xyz, {a, b});
        cwf_model m = model("limit.model");
        m.writes = [&](cat_write_state *ws) {
            int model = 1, element = -1, before = ws->next_data_addr;
            int status = wr_fsolide_catia(ws, &model, rd, &element);
            if (edges <= 32767) {
                EXPECT_EQ(0, status);
                EXPECT_GT(element, 0);
            } else {
                EXPECT_EQ(0x8000, status);
                EXPECT_EQ(before, ws->next_data_addr);  // nothing written
            }
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        EXPECT_EQ(edges > 32767, progress_text().find("limit on number of edges reached") != std::string::npos);
        free_fsol(&rd);
    }
    // More points than a polyhedron numbers: refused before packing.
    std::vector<double> xyz(3 * 32768, 0.0);
    test_facet t{};
    t.loops = {{0, 1, 2}};
    t.nloops = 1;
    fsol *big = test_fsol(xyz, {t});
    cwf_model m = model("points.model");
    m.writes = [&](cat_write_state *ws) {
        int model = 1, element = -1;
        EXPECT_EQ(0x8000, wr_fsolide_catia(ws, &model, big, &element));
        EXPECT_EQ(0, element);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    EXPECT_NE(std::string::npos, progress_text().find("32768 points and 1 facets too big"));
    free_fsol(&big);
}
