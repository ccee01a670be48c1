// A facetted surface of the dump's facet block: its point indexes are held
// in 16 bits, so a surface that names a point above 32767 is refused with a
// message instead of being written with indexes that wrap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/dump/dump_facets.h"
#include "tests/gco/capture.h"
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
