// solidconv361 on primitives named by "from" / "to": a pipe and a project
// primitive become one checked solid each in the transmit file (filed as
// sound), a primitive whose conversion fails is counted as a failed solid,
// and the other kinds are still not converted. A facetted solid becomes a solid of its facets.
#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/apps/run_program.h"
#include "tests/support/store/project_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const double kPrimPi = 3.14159265358979323846;

int prim_entry(gco_block *store, int type, void *record)
{
    int id = add_gco_entry(store);
    store->gco_data[id].he_id = 500 + id;
    store->gco_data[id].header =
        create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', type == PRIMSOL ? 'n' : 'g');
    store->gco_data[id].entity = record;
    return id;
}

// Every primitive the reader makes carries its feature information.
template <class T>
int prim_psol(gco_block *store, int kind, T *record)
{
    record->info = create_feature_info(0);
    psol *p = create_psol(PSOL_FULL, kind);
    p->prim = record;
    return prim_entry(store, PRIMSOL, p);
}

// A dump of: 0 a line of length 50 along x, 1 a pipe of radius 2 along it,
// 2 a close primitive of that line (which closes nothing), 3 a sphere.
void write_primitive_dump(const std::string &path)
{
    gco_block store{};
    init_gco_block(&store, 1);
    int line = prim_entry(&store, STRING, create_string(302, 0.0, 0.0, 0.0, 50.0, 0.0, 0.0, 304));
    ppipe *pipe = create_ppipe(0);
    pipe->num_curves = 1;
    pipe->curve_ids = static_cast<int32_t *>(std::malloc(2 * sizeof(int32_t)));
    pipe->curve_ids[0] = line;
    pipe->outer_radius = 2;
    prim_psol(&store, 7, pipe);
    pclos *close = create_pclos(0);
    close->surface_id = line;
    prim_psol(&store, 11, close);
    prot *ball = create_prot(0);
    ball->radius1 = 3;
    prim_psol(&store, 1, ball);
    translator_options.quiet = 1;
    ASSERT_EQ(0, put_gco_file(path.c_str(), GCO_DUMP_BINARY, store.gco_data, store.num_ents));
    free_gco_block(&store);
}

TEST(SolidConverterPrimitives, NamedPrimitivesGoThroughTheirConverters)
{
    const struct {
        const char *name;
        const char *from, *to;
        int exit_code;
        const char *says;
        int bodies;
    } cases[] = {
        {"pipe", "1", "1", 0, "Primitive solid 1 (he_id 501): 1 body made", 1},
        {"close of a line", "2", "2", 255, "No body made for primitive solid 2", 0},
        {"sphere", "3", "3", 255, "Primitive solid 3 is not converted yet", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        scratch_dir scratch;
        write_primitive_dump(scratch.path("p.gco"));
        program_run r = run_program(
            SOLIDCONV_PROGRAM, {"p.gco", "out", "progress_file", "out.la6", "from", c.from, "to", c.to}, scratch.dir);
        std::string progress = read_file(scratch.path("out.la6"));
        EXPECT_EQ(c.exit_code, r.exit_code) << progress;
        EXPECT_NE(std::string::npos, progress.find(c.says)) << progress;
        if (c.bodies == 0)
            continue;
        // The converter checked the body before filing it: the file says it
        // is sound, so the translator that imports it does not check it
        // again. The word is of the format's version 4.
        const std::string filed = read_file(scratch.path("out.xmt_txt"));
        const size_t head = filed.find("\nbody ");
        ASSERT_NE(std::string::npos, head) << filed.substr(0, 200);
        const std::string heading = filed.substr(head + 1, filed.find('\n', head + 1) - head - 1);
        EXPECT_EQ(" sound", heading.substr(heading.size() - 6)) << heading;
        EXPECT_EQ(0u, filed.find("qx-kernel-transmit 4 m")) << filed.substr(0, 40);
        program_run list = run_program(KERNEL_LIST_PROGRAM, {"--mm", "out.xmt_txt"}, scratch.dir);
        ASSERT_EQ(0, list.exit_code) << list.output;
        std::vector<std::string> bodies;
        std::istringstream in(list.output);
        for (std::string line; std::getline(in, line);)
            if (line.find("body ") == 0)
                bodies.push_back(line);
        ASSERT_EQ(1u, bodies.size()) << list.output;
        EXPECT_NE(std::string::npos, bodies[0].find(": solid,")) << bodies[0];
        EXPECT_NE(std::string::npos, bodies[0].find("check valid")) << bodies[0];
        size_t at = bodies[0].find("volume ");
        ASSERT_NE(std::string::npos, at);
        const double volume = kPrimPi * 4 * 50;
        EXPECT_NEAR(volume, std::atof(bodies[0].c_str() + at + 7), volume * 1e-6) << bodies[0];
    }
}

// The unit cube (millimetres) as twelve triangles, the mock-up solid of the
// CATIA V4 example; without its two top triangles when `open`.
fsol *prim_cube_fsol(bool open)
{
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    const double normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    fsol *rd = create_fsol(FSOL_FULL, 8, open ? 10 : 12);
    for (int i = 0; i < 8; i++) {
        rd->points[i][0] = i & 1;
        rd->points[i][1] = (i >> 1) & 1;
        rd->points[i][2] = i >> 2;
    }
    int f = 0;
    for (int q = 0; q < 6; q++) {
        if (open && q == 1)
            continue;
        const int *v = quads[q];
        const int tris[2][3] = {{v[0], v[1], v[2]}, {v[0], v[2], v[3]}};
        for (const auto &tri : tris) {
            Facet &facet = rd->facets[f++];
            facet.nloops = 1;
            facet.loops = static_cast<int32_t *>(std::malloc(4 * sizeof(int32_t)));
            facet.loops[0] = 3;
            for (int k = 0; k < 3; k++) {
                facet.loops[1 + k] = tri[k];
                facet.normal[k] = normals[q][k];
            }
        }
    }
    return rd;
}

// A closed polyhedron becomes one valid solid of its facets at the cube's
// volume of 1 mm^3; one with sides that bound a single facet makes no body
// and says which side is open.
TEST(SolidConverterPrimitives, AFacettedSolidBecomesASolidOfItsFacets)
{
    const struct {
        const char *name;
        const char *id;
        int exit_code;
        const char *says;
    } cases[] = {
        {"closed cube", "0", 0, "Facetted solid 0 (he_id 500): 1 body made"},
        {"cube without its top", "1", 255, "Facetted solid 1 does not close: the side from point "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        scratch_dir scratch;
        gco_block store{};
        init_gco_block(&store, 1);
        prim_entry(&store, FCETSOL, prim_cube_fsol(false));
        prim_entry(&store, FCETSOL, prim_cube_fsol(true));
        translator_options.quiet = 1;
        ASSERT_EQ(0, put_gco_file(scratch.path("f.gco").c_str(), GCO_DUMP_BINARY, store.gco_data, store.num_ents));
        free_gco_block(&store);
        program_run r = run_program(
            SOLIDCONV_PROGRAM, {"f.gco", "out", "progress_file", "out.la6", "from", c.id, "to", c.id}, scratch.dir);
        std::string progress = read_file(scratch.path("out.la6"));
        EXPECT_EQ(c.exit_code, r.exit_code) << progress;
        EXPECT_NE(std::string::npos, progress.find(c.says)) << progress;
        if (c.exit_code != 0)
            continue;
        program_run list = run_program(KERNEL_LIST_PROGRAM, {"--mm", "out.xmt_txt"}, scratch.dir);
        ASSERT_EQ(0, list.exit_code) << list.output;
        const size_t body = list.output.find("body ");
        ASSERT_NE(std::string::npos, body) << list.output;
        const std::string line = list.output.substr(body, list.output.find('\n', body) - body);
        EXPECT_NE(std::string::npos, line.find(": solid,")) << line;
        EXPECT_NE(std::string::npos, line.find("check valid")) << line;
        const size_t at = line.find("volume ");
        ASSERT_NE(std::string::npos, at) << line;
        EXPECT_NEAR(1.0, std::atof(line.c_str() + at + 7), 1e-9) << line;  // mm^3
    }
}

// A square face pushed from z = 0 up to the plane z = 10, dumped as the
// reader leaves it, becomes the box of volume 10.
TEST(SolidConverterPrimitives, AProjectPrimitiveBecomesItsPrism)
{
    scratch_dir scratch;
    gco_block store{};
    init_gco_block(&store, 1);
    const int prim = add_project_fixture(&store, project_fixture_spec());
    ASSERT_GE(prim, 0);
    static_cast<pproj *>(static_cast<psol *>(store.gco_data[prim].entity)->prim)->info = create_feature_info(0);
    translator_options.quiet = 1;
    ASSERT_EQ(0, put_gco_file(scratch.path("p.gco").c_str(), GCO_DUMP_BINARY, store.gco_data, store.num_ents));
    free_gco_block(&store);
    const std::string id = std::to_string(prim);
    program_run r =
        run_program(SOLIDCONV_PROGRAM, {"p.gco", "out", "progress_file", "out.la6", "from", id, "to", id}, scratch.dir);
    const std::string progress = read_file(scratch.path("out.la6"));
    EXPECT_EQ(0, r.exit_code) << progress;
    EXPECT_NE(std::string::npos, progress.find("Primitive solid " + id + " (he_id " + id + "): 1 body made"))
        << progress;
    program_run list = run_program(KERNEL_LIST_PROGRAM, {"--mm", "out.xmt_txt"}, scratch.dir);
    ASSERT_EQ(0, list.exit_code) << list.output;
    EXPECT_NE(std::string::npos, list.output.find("1 body")) << list.output;
    EXPECT_NE(std::string::npos, list.output.find("check valid")) << list.output;
    const size_t at = list.output.find("volume ");
    ASSERT_NE(std::string::npos, at) << list.output;
    EXPECT_NEAR(10, std::atof(list.output.c_str() + at + 7), 1e-5) << list.output;
}

}  // namespace
