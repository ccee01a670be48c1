// The facet block of the dump file. A facetted surface's point indexes are
// held in 16 bits, so a surface that names a point above 32767 (or outside
// its own points) is refused with a message instead of being written with
// indexes that wrap. Read back, records with per-index normals (those of
// faces, here on a plane whose normals are whole numbers) and without
// (those of facetted solids), in either order and both forms, come back as
// written, so writing them again gives the same bytes; every cut in the
// block is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "frame/log/translator_options.h"
#include "gco/dump/dump_facets.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_point.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/gco/capture.h"
#include "tests/gco/dump/dump_sample_store.h"
#include "tests/gco/dump/dump_stream_writer.h"

TEST(DumpFacets, PointIndexesAbove32767AreRefusedNotWrapped)
{
    struct index_case {
        const char *name;
        int32_t last_index;
        int status;
    };
    const index_case cases[] = {
        {"largest index that fits", 32767, 0},
        {"first index that does not", 32768, -1},
        {"well beyond", 39999, -1},
    };
    for (const index_case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgressCapture log;
        StreamWriter out(GCO_DUMP_TEXT);
        std::vector<double> points(3 * 40000, 0.0), uv(2 * 40000, 0.0);
        points[3 * c.last_index] = 7.5;
        int32_t loop[4] = {3, 0, 1, c.last_index};
        ogl_facet facet = {{0, 0, 1}, 1, loop, 12, nullptr};
        ogl_fsurf surface = {};
        surface.npts = 40000;
        surface.nfacets = 1;
        surface.points = points.data();
        surface.uvpts = uv.data();
        surface.facets = &facet;
        put_facet_surface(&out.w, &surface);
        EXPECT_EQ(out.w.status, c.status);
        const std::string text = out.text(), said = log.text();
        if (c.status == 0) {
            EXPECT_NE(text.find(std::to_string(c.last_index)), std::string::npos);
            EXPECT_EQ(said.find("facet block not written"), std::string::npos) << said;
        } else {
            // Nothing of the surface, and no wrapped index, reaches the file.
            EXPECT_TRUE(text.empty()) << text.substr(0, 200);
            EXPECT_NE(said.find("Error - facetted surface of 40000 points has point indexes above "
                                "32767 - facet block not written\n"),
                      std::string::npos)
                << said;
        }
    }
}

// An index outside the surface's own points, negative or not, is refused
// as well: a reader would take it for a point that is not there.
TEST(DumpFacets, PointIndexesOutsideTheSurfaceAreRefused)
{
    const int32_t bad[] = {-1, 3, -32768};
    for (int32_t index : bad) {
        SCOPED_TRACE(index);
        ProgressCapture log;
        StreamWriter out(GCO_DUMP_TEXT);
        double points[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, uv[6] = {};
        int32_t loop[4] = {3, 0, 1, index};
        ogl_facet facet = {{0, 0, 1}, 1, loop, 12, nullptr};
        ogl_fsurf surface = {};
        surface.npts = 3;
        surface.nfacets = 1;
        surface.points = points;
        surface.uvpts = uv;
        surface.facets = &facet;
        put_facet_surface(&out.w, &surface);
        EXPECT_EQ(out.w.status, -1);
        EXPECT_TRUE(out.text().empty());
        EXPECT_NE(log.text().find("has point index " + std::to_string(index) + " outside its points"),
                  std::string::npos)
            << log.text();
    }
}

namespace {

// A square of two triangles on z = 0, with or without the surface normal
// at each corner, and a facet of a loop without indexes.
struct drf_surface {
    std::vector<double> points, uv, normals0, normals1;
    std::vector<int32_t> loops0, loops1, empty_loop;
    std::vector<ogl_facet> facets;
    ogl_fsurf s{};
    drf_surface(bool with_normals, int32_t face_id)
    {
        points = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
        uv = {0, 0, 1, 0, 1, 1, 0, 1};
        loops0 = {3, 0, 1, 2};
        loops1 = {3, 0, 2, 3};
        empty_loop = {0};
        normals0 = {0, 0, 1, 0, 0, 1, 0, 0, 1};
        normals1 = normals0;
        facets.push_back({{0, 0, 1}, 1, loops0.data(), face_id, with_normals ? normals0.data() : nullptr});
        facets.push_back({{0, 0, 1}, 1, loops1.data(), face_id, with_normals ? normals1.data() : nullptr});
        facets.push_back({{0, 0, -1}, 1, empty_loop.data(), face_id, nullptr});
        s.npts = 4;
        s.nfacets = int32_t(facets.size());
        s.points = points.data();
        s.uvpts = uv.data();
        s.facets = facets.data();
    }
};

// The facet block as the dump writer writes it after the entities.
std::string drf_block(int form, const std::vector<const ogl_fsurf *> &surfaces)
{
    StreamWriter out(form);
    gco_put_string(&out.w, "QXL OGL ");
    gco_put_int(&out.w, 1);
    gco_put_int(&out.w, int32_t(surfaces.size()));
    for (const ogl_fsurf *s : surfaces)
        put_facet_surface(&out.w, s);
    return out.text();
}

std::string drf_entities(int form)
{
    gco_block store{};
    init_gco_block(&store, 1);
    add_sample_entry(&store, POINT, create_point(100, 1.0, 2.0, 3.0));
    const std::string path = std::string(::testing::TempDir()) + "facets_" + std::to_string(getpid());
    EXPECT_EQ(0, put_gco_file(path.c_str(), form, store.gco_data, store.num_ents));
    free_gco_block(&store);
    const std::string bytes = read_whole_file(path);
    remove(path.c_str());
    return bytes;
}

}  // namespace

TEST(DumpReadFacets, RecordsWithAndWithoutNormalsReadBackAsWritten)
{
    set_default_translator_options();
    translator_options.quiet = 1;
    drf_surface face(true, 7), solid(false, 0), none(false, 0);
    none.s.npts = 0;
    none.s.nfacets = 0;
    const std::vector<std::vector<const ogl_fsurf *>> orders = {
        {&face.s, &solid.s, &none.s}, {&solid.s, &face.s}, {&face.s}, {&solid.s}, {}};
    for (int form : {GCO_DUMP_BINARY, GCO_DUMP_TEXT}) {
        for (size_t o = 0; o < orders.size(); ++o) {
            SCOPED_TRACE(std::to_string(form) + " order " + std::to_string(o));
            const std::string block = drf_block(form, orders[o]);
            const std::string file = drf_entities(form) + block;
            gco_block read{};
            init_gco_block(&read, 1);
            int facets = -1;
            ogl_fsurf **surfaces = nullptr;
            ASSERT_EQ(0, get_gco_bytes(reinterpret_cast<const unsigned char *>(file.data()), int64_t(file.size()),
                                       &read, nullptr, &facets, &surfaces));
            ASSERT_EQ(int(orders[o].size()), facets);
            std::vector<const ogl_fsurf *> again;
            for (int i = 0; i < facets; ++i) {
                const ogl_fsurf *want = orders[o][size_t(i)], *got = surfaces[i];
                ASSERT_EQ(want->nfacets, got->nfacets);
                for (int f = 0; f < want->nfacets; ++f) {
                    EXPECT_EQ(want->facets[f].face_id, got->facets[f].face_id);
                    EXPECT_EQ(want->facets[f].normals != nullptr, got->facets[f].normals != nullptr) << f;
                }
                again.push_back(got);
            }
            EXPECT_EQ(block, drf_block(form, again));
            free_read_facet_block(&surfaces, facets);
            free_gco_block(&read);
        }
    }
}

TEST(DumpReadFacets, EveryCutOfTheBlockIsRefused)
{
    set_default_translator_options();
    translator_options.quiet = 1;
    drf_surface face(true, 7), solid(false, 0);
    for (int form : {GCO_DUMP_BINARY, GCO_DUMP_TEXT}) {
        SCOPED_TRACE(form);
        const std::string entities = drf_entities(form);
        const std::string file = entities + drf_block(form, {&face.s, &solid.s});
        for (size_t cut = entities.size() + 1; cut + 1 < file.size(); ++cut) {
            if (form == GCO_DUMP_TEXT && file[cut] != ',' && file[cut] != '\n')
                continue;
            ProgressCapture log;
            gco_block read{};
            init_gco_block(&read, 1);
            EXPECT_EQ(-1, get_gco_bytes(reinterpret_cast<const unsigned char *>(file.data()), int64_t(cut), &read))
                << cut;
            EXPECT_EQ(0, read.num_ents);
            free_gco_block(&read);
        }
    }
}
