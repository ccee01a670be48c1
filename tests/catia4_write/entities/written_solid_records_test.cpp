// The solid checker that reads a written model's own face, loop and edge
// records (tests/support/cat/cat_written_solids.h) on boxes written by the
// volume writer: a sound box in every solide mode and both machine forms is
// one closed shell of the box's volume, and the checker names the faults
// that a misreading CATIA would meet: a face turned inside out, a face left
// out of its solid.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/entities/solid_writers.h"
#include "gco/transforms/face_loops.h"
#include "tests/catia4_write/face_fixtures.h"
#include "tests/support/cat/cat_written_solids.h"

namespace {

// Millimetres: points of a 2 x 3 x 4 mm box closer than this are one.
const double kWsrTolerance = 1e-6;

struct wsr_case {
    const char *name;
    int mode;  // solide mode word: 0 volume, -2 solidv, -3 solide
    int mvs;
    int volumes;  // volume elements and companions the model holds
};

cws_model wsr_write_box(CatWriteTest *t, const std::string &name, const wsr_case &c,
                        const std::function<void(gco_block *, const box_fixture &)> &damage)
{
    gco_block s;
    init_gco_block(&s, 5);
    box_fixture box = make_box_fixture(&s, {1, 2, 3}, 2, 3, 4);
    if (damage)
        damage(&s, box);
    cwf_model m;
    m.path = name;
    m.title = "BOX";
    m.mvs = c.mvs;
    m.options = [&](cat_write_options *o) { o->solide_mode = c.mode; };
    m.writes = [&](cat_write_state *ws) {
        int model = 1, element = 0;
        WR_solide_CATIA(ws, &model, &s, box.solid, &element);
        return 0;
    };
    EXPECT_TRUE(cwf_write_model(m).ok());
    free_gco_block(&s);
    (void)t;
    return check_cat_written_solids(name, kWsrTolerance);
}

}  // namespace

TEST_F(CatWriteTest, WrittenBoxIsOneClosedShellOfItsVolume)
{
    const wsr_case cases[] = {
        {"volume", 0, 0, 1},  {"volume, MVS", 0, 1, 1},  {"solidv", -2, 0, 2},
        {"solide", -3, 0, 2}, {"solide, MVS", -3, 1, 2},
    };
    for (const wsr_case &c : cases) {
        SCOPED_TRACE(c.name);
        const cws_model m = wsr_write_box(this, path("box.model"), c, nullptr);
        ASSERT_EQ(0, m.status);
        EXPECT_EQ(c.mvs == 1, m.mvs);
        ASSERT_EQ(size_t(c.volumes), m.volumes.size()) << cws_report(m);
        for (const cws_volume &v : m.volumes) {
            EXPECT_TRUE(v.faults.empty()) << cws_report(m);
            ASSERT_EQ(1u, v.shells.size());
            const cws_shell &s = v.shells[0];
            EXPECT_EQ(6, s.faces);
            EXPECT_EQ(6, s.loops);
            EXPECT_EQ(12, s.edges);
            EXPECT_EQ(8, s.vertices);
            EXPECT_EQ(2, s.euler);
            EXPECT_EQ(1, s.pieces);
            EXPECT_EQ(24, v.edge_uses);
            // mm^3: planes hold the box exactly; only rounding is left.
            EXPECT_NEAR(24.0, v.volume, 1e-12 * 24);
            EXPECT_LT(v.largest_gap, 1e-12);
        }
    }
}

TEST_F(CatWriteTest, WrittenSolidFaultsAreNamedFromTheRecords)
{
    const wsr_case volume = {"volume", 0, 0, 1};
    {
        SCOPED_TRACE("a face turned inside out");
        // The top face (z = 7) says its material lies above it.
        const cws_model m = wsr_write_box(
            this, path("inside_out.model"), volume,
            [](gco_block *s, const box_fixture &b) { static_cast<face *>(s->gco_data[b.faces[1]].entity)->dirn = -1; });
        ASSERT_EQ(1u, m.volumes.size());
        const cws_volume &v = m.volumes[0];
        const std::string report = cws_report(m);
        // Its four edges run along with their twins, seen from both sides.
        int same_way = 0, on_top = 0;
        for (const std::string &f : v.faults) {
            same_way += f.find("runs the same way as its twin") != std::string::npos ? 1 : 0;
            on_top += f.rfind("face 2 ", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(8, same_way) << report;
        EXPECT_EQ(4, on_top) << report;
        EXPECT_EQ(2, v.shells[0].euler) << report;
        // mm^3: the top's share, 2 x 3 x 4 measured from the bottom, counts
        // against the box instead of for it.
        EXPECT_GT(std::fabs(v.volume - 24.0), 1.0) << report;
    }
    {
        SCOPED_TRACE("a face listing its edges clockwise");
        // The top face's loop turned in the store: edges, senses and u,v
        // curves run the other way, the face keeps its sense.
        const cws_model m =
            wsr_write_box(this, path("clockwise.model"), volume, [](gco_block *s, const box_fixture &b) {
                reverse_face_loops(reinterpret_cast<face **>(&s->gco_data[b.faces[1]].entity));
                static_cast<face *>(s->gco_data[b.faces[1]].entity)->dirn = 1;
            });
        ASSERT_EQ(1u, m.volumes.size());
        const cws_volume &v = m.volumes[0];
        const std::string report = cws_report(m);
        int clockwise = 0;
        for (const std::string &f : v.faults)
            clockwise += f.find("face 2 (entry") == 0 && f.find("loop 1: runs clockwise") != std::string::npos;
        EXPECT_EQ(1, clockwise) << report;
    }
    {
        SCOPED_TRACE("a face left out");
        const cws_model m = wsr_write_box(this, path("open.model"), volume, [](gco_block *s, const box_fixture &b) {
            brep *solid = static_cast<brep *>(s->gco_data[b.solid].entity);
            solid->nfaces[0] = 5;  // the last side goes
        });
        ASSERT_EQ(1u, m.volumes.size());
        const cws_volume &v = m.volumes[0];
        const std::string report = cws_report(m);
        ASSERT_EQ(1u, v.shells.size());
        EXPECT_EQ(5, v.shells[0].faces);
        int free_edges = 0;
        for (const std::string &f : v.faults)
            free_edges += f.find("free, no twin") != std::string::npos ? 1 : 0;
        EXPECT_EQ(4, free_edges) << report;
        EXPECT_NE(2, v.shells[0].euler) << report;
    }
    {
        SCOPED_TRACE("not a model");
        const std::string name = path("text.model");
        FILE *f = fopen(name.c_str(), "w");
        ASSERT_NE(nullptr, f);
        fputs("no CATIA model here\n", f);
        fclose(f);
        EXPECT_EQ(2, check_cat_written_solids(name, kWsrTolerance).status);
        EXPECT_EQ(1, check_cat_written_solids(path("missing.model"), kWsrTolerance).status);
    }
}
