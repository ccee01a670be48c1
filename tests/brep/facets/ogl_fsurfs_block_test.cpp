// The facet block of the GCO dump file: the items of the store in order,
// a fine and a coarse record each, read back by a small reader of the
// text form of its own; whole surfaces on their grids (thinned above
// 30000 triangles), facetted solids triangulated, records beyond the
// 16-bit point indexes split, and items that cannot be facetted reported,
// counted and left empty.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "brep/facets/brep_facets.h"
#include "brep/facets/facet_records.h"
#include "brep/facets/ogl_fsurfs_block.h"
#include "brep/facets/surface_facets.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_facets.h"
#include "gco/dump/dump_file.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "tests/brep/brep_test_store.h"
#include "tests/brep/facets/facet_test_options.h"
#include "tests/gco/capture.h"

namespace {

// One record of the block as the reader sees it.
struct block_record_read {
    int npts = 0;
    int nfacets = 0;
    std::vector<double> points;
    std::vector<std::vector<int>> loops;  // one loop a facet
    std::vector<int> face_ids;
};

// A reader of the text form's facet block, independent of the dump reader:
// the items after "QXL OGL " are comma-separated; a line of 80 characters
// is cut, a shorter one ends its last item.
struct block_read {
    std::string magic;
    int version = -1;
    std::vector<block_record_read> records;
    bool ok = false;
};

block_read read_text_block(const std::string &path, bool with_normals)
{
    block_read out;
    std::ifstream in(path);
    std::string line, all;
    bool in_block = false;
    while (std::getline(in, line)) {
        if (!in_block && line.find("QXL OGL ") != std::string::npos) {
            in_block = true;
            line = line.substr(line.find("QXL OGL ") - 2);  // from the string's length "8,"
        }
        // A full line was cut inside the item stream; a shorter one ended
        // where the writer began a new line, which also ends an item.
        if (in_block)
            all += line.size() < 80 && !line.empty() && line.back() != ',' ? line + "," : line;
    }
    std::vector<std::string> items;
    std::stringstream ss(all);
    for (std::string item; std::getline(ss, item, ',');)
        items.push_back(item);
    size_t at = 0;
    auto next_int = [&]() { return at < items.size() ? std::stoi(items[at++]) : -999999; };
    auto next_double = [&]() { return at < items.size() ? std::stod(items[at++]) : NAN; };
    if (items.size() < 4 || items[0] != "8")
        return out;
    out.magic = items[1];
    at = 2;
    out.version = next_int();
    const int m = next_int();
    for (int r = 0; r < m; r++) {
        block_record_read rec;
        if (next_int() != 1) {
            return out;
        }
        rec.npts = next_int();
        rec.nfacets = next_int();
        for (int i = 0; i < 3 * rec.npts; i++)
            rec.points.push_back(next_double());
        at += size_t(2 * rec.npts);
        for (int f = 0; f < rec.nfacets; f++) {
            at += 3;
            const int nloops = next_int();
            std::vector<int> loop;
            for (int l = 0; l < nloops; l++) {
                const int k = next_int();
                for (int j = 0; j < k; j++)
                    loop.push_back(next_int());
            }
            rec.loops.push_back(loop);
            rec.face_ids.push_back(next_int());
            if (with_normals && !loop.empty())
                at += 3 * loop.size();
        }
        out.records.push_back(rec);
    }
    out.ok = at == items.size() || (at + 1 == items.size() && items.back().empty());
    return out;
}

double block_record_area(const block_record_read &r)
{
    double area = 0;
    for (const auto &loop : r.loops) {
        if (loop.size() != 3)
            continue;
        const double *a = &r.points[3 * loop[0]], *b = &r.points[3 * loop[1]], *c = &r.points[3 * loop[2]];
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    }
    return area;
}

// A flat bilinear psurface over [0, w] x [0, h] at height z.
psurface *block_flat_psurface(double w, double h, double z)
{
    const double poles[16] = {0, 0, z, 1, w, 0, z, 1, 0, h, z, 1, w, h, z, 1};
    const double knots[2] = {0, 1}, origin[3] = {0, 0, 0};
    return create_psurface(802, 1, 1, 2, 2, poles, 0.0, knots, knots, origin, 0, 0, 0, 0, 0, 0, 0);
}

// A one-shell B-rep solid over the faces.
brep *block_solid_record(const std::vector<int> &faces)
{
    brep *b = static_cast<brep *>(calloc(1, sizeof(brep)));
    b->ent_type = 26;
    b->nshells = 1;
    b->nfaces = static_cast<int32_t *>(malloc(sizeof(int32_t)));
    b->nfaces[0] = int32_t(faces.size());
    b->faceid = static_cast<int32_t *>(malloc(faces.size() * sizeof(int32_t)));
    for (size_t k = 0; k < faces.size(); k++)
        b->faceid[k] = faces[k];
    return b;
}

class FacetBlockTest : public FacetOptionsTest {
protected:
    brep_test_store st;
    ProgressCapture log;
    std::string path;

    void SetUp() override
    {
        FacetOptionsTest::SetUp();
        translator_options.quiet = 1;
        translator_options.facet_block_flag = 1;
        translator_options.write_status = 0;
        use_ogl_fsurfs_block_in_dumps();
        path = ::testing::TempDir() + "facet_block_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
               ".gco";
    }
    void TearDown() override
    {
        std::remove(path.c_str());
        gco_dump_facet_builder = nullptr;
        FacetOptionsTest::TearDown();
    }
    // An item of the model standing on its own.
    int add_item(int type, void *record)
    {
        const int id = st.add(type, record);
        st.block.gco_data[id].header->usage = 'n';
        return id;
    }
    block_read dump(bool with_normals = true)
    {
        EXPECT_EQ(put_gco_file(path.c_str(), GCO_DUMP_TEXT, st.block.gco_data, st.block.num_ents), 0);
        return read_text_block(path, with_normals);
    }
};

}  // namespace

TEST_F(FacetBlockTest, StoreWithoutItemsWritesAnEmptyBlock)
{
    const double o[3] = {1, 2, 3};
    add_item(VERTEX, create_vertex(2300, o, 0, 0, nullptr));
    const block_read b = dump();
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.magic, "QXL OGL ");
    EXPECT_EQ(b.version, 1);
    EXPECT_TRUE(b.records.empty());
    EXPECT_EQ(translator_options.write_status, 0);
}

// Three faces, then a psurface: the faces' pairs (which cannot be facetted
// here) are reported, counted and written empty; the surface's pair holds
// its triangles, area 50.
TEST_F(FacetBlockTest, SolidOfThreeFacesAndAPsurfaceGiveEightRecords)
{
    const int plane_srf = st.add(PSURFACE, block_flat_psurface(1, 1, 0));
    std::vector<int> faces;
    for (int k = 0; k < 3; k++)
        faces.push_back(st.add_face(plane_srf, {}, {}));
    const int solid = add_item(BREPSOL, block_solid_record(faces));
    const int surface = add_item(PSURFACE, block_flat_psurface(10, 5, 2));

    const block_read r = dump();
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.records.size(), 8u);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(r.records[size_t(i)].nfacets, 0) << i;
    for (int i = 6; i < 8; i++) {
        const block_record_read &s = r.records[size_t(i)];
        EXPECT_GT(s.nfacets, 0) << i;
        EXPECT_NEAR(block_record_area(s), 50.0, 1e-9) << i;
        for (int id : s.face_ids)
            EXPECT_EQ(id, surface);
    }
    EXPECT_EQ(st.block.gco_data[solid].tg_id, 0);
    EXPECT_EQ(st.block.gco_data[surface].tg_id, 3);
    EXPECT_EQ(st.block.gco_data[plane_srf].tg_id, -1);  // used by the faces, not an item
    const std::string said = log.text();
    for (int f : faces)
        EXPECT_NE(said.find("Error in processing face " + std::to_string(f) + " of solid " + std::to_string(solid)),
                  std::string::npos)
            << said;
    EXPECT_EQ(translator_options.write_status, 1);
}

// A facetted solid of two quadrilaterals: its fine record holds four
// triangles over its points, its coarse record nothing.
TEST_F(FacetBlockTest, FacettedSolidIsTriangulatedAndItsCoarseRecordIsEmpty)
{
    fsol *fs = create_fsol(FSOL_FULL, 6, 2);
    const double pts[6][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 6; i++)
        for (int k = 0; k < 3; k++)
            fs->points[i][k] = pts[i][k];
    const int quads[2][4] = {{0, 1, 4, 5}, {1, 2, 3, 4}};
    for (int f = 0; f < 2; f++) {
        fs->facets[f].nloops = 1;
        fs->facets[f].loops = static_cast<int32_t *>(malloc(5 * sizeof(int32_t)));
        fs->facets[f].loops[0] = 4;
        for (int k = 0; k < 4; k++)
            fs->facets[f].loops[1 + k] = quads[f][k];
        fs->facets[f].normal[2] = 1;
    }
    add_item(FCETSOL, fs);
    const block_read r = dump(false);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[0].npts, 6);
    ASSERT_EQ(r.records[0].nfacets, 4);
    for (const auto &loop : r.records[0].loops)
        EXPECT_EQ(loop.size(), 3u);
    EXPECT_NEAR(block_record_area(r.records[0]), 2.0, 1e-12);
    EXPECT_EQ(r.records[1].npts, 0);
    EXPECT_EQ(r.records[1].nfacets, 0);
    EXPECT_EQ(translator_options.write_status, 0);
}

// A detail placed by two dittos is one item, numbered where its first
// ditto stands; a ditto of scale 2 gives the non-unit scale line.
TEST_F(FacetBlockTest, DetailPlacedByTwoDittosIsFacettedOnce)
{
    const int member = st.add(PSURFACE, block_flat_psurface(2, 3, 0));
    const int32_t members[1] = {member};
    const int det = st.add(DETAIL, create_detail(2700, 1, members));
    const double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    add_item(DITTO, create_ditto(2710, det, 1.0, m));
    add_item(DITTO, create_ditto(2710, det, 2.0, m));
    testing::internal::CaptureStdout();
    const block_read r = dump();
    const std::string screen = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_NEAR(block_record_area(r.records[0]), 6.0, 1e-9);
    EXPECT_EQ(st.block.gco_data[det].tg_id, -2);
    EXPECT_EQ(st.block.gco_data[member].tg_id, 0);
    EXPECT_NE(screen.find("Error - non unit scale 2.000000"), std::string::npos) << screen;
}

// A pipe is facetted through its B-rep table: a hollow straight pipe (no
// tolerance of its own) gives the facets of its two walls and two annular
// caps, and no failure is counted.
TEST_F(FacetBlockTest, PipeIsFacettedThroughItsBrep)
{
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    const double line_pts[6] = {0, 0, 0, 0, 0, 50};
    const int32_t centre[1] = {st.add(STRING, create_string(303, line_pts, 304))};
    const int32_t none[1] = {0}, flags[1] = {1};
    feature_info *info = create_feature_info(PSOL_FULL, 0, 0, none, 0, none, flags, o, z, z, 0, none, 0, none);
    psol *p = create_psol(PSOL_FULL, 7);
    p->prim = create_ppipe(PSOL_FULL, info, 1, centre, 5.0, "5", 4.0, "4", 0.0);
    free_feature_info(&info);
    const int pipe = add_item(PRIMSOL, p);
    dump();
    const std::string said = log.text();
    // Six faces facetted: two caps, two outer and two inner half walls.
    EXPECT_NE(said.find("face 5 number of facets"), std::string::npos) << said;
    EXPECT_EQ(said.find("Failure to create OGL facetted definition"), std::string::npos) << said;
    EXPECT_EQ(said.find("Error in conversion of pipe primitive gco id " + std::to_string(pipe)), std::string::npos)
        << said;
    EXPECT_EQ(translator_options.write_status, 0);
}

TEST(FacetBlockGrid, GridsAboveThirtyThousandTrianglesAreThinned)
{
    struct grid_case {
        int nu, nv, want_u, want_v;
    };
    const grid_case cases[] = {{201, 101, 101, 51}, {101, 101, 101, 101}, {2, 1, 2, 1}, {1000, 2, 1000, 2}};
    for (const grid_case &c : cases) {
        SCOPED_TRACE(std::to_string(c.nu) + " x " + std::to_string(c.nv));
        std::vector<double> u(size_t(c.nu)), v(size_t(c.nv));
        for (int i = 0; i < c.nu; i++)
            u[size_t(i)] = i;
        for (int j = 0; j < c.nv; j++)
            v[size_t(j)] = j;
        ogl_face g{};
        g.nuvals = c.nu;
        g.nvvals = c.nv;
        g.uvals = u.data();
        g.vvals = v.data();
        thin_ogl_surface_grid(&g);
        EXPECT_EQ(g.nuvals, c.want_u);
        EXPECT_EQ(g.nvvals, c.want_v);
        EXPECT_EQ(g.uvals[0], 0);
        EXPECT_EQ(g.uvals[g.nuvals - 1], c.nu - 1);  // the last value always stays
        EXPECT_EQ(g.vvals[g.nvvals - 1], c.nv - 1);
        EXPECT_LE(2L * (g.nuvals - 1) * (g.nvvals - 1), 30000L + 2L * (c.nu + c.nv));
    }
}

// The triangles of a grid: two a cell, unit vertex normals, one row gives
// points and no facets.
TEST_F(FacetBlockTest, SurfaceGridGivesTwoTrianglesACellAndOneRowNone)
{
    const int s = st.add(PSURFACE, block_flat_psurface(4, 2, 0));
    double u[5] = {0, 0.25, 0.5, 0.75, 1}, v[3] = {0, 0.5, 1};
    ogl_face g{};
    g.surfid = s;
    g.nuvals = 5;
    g.uvals = u;
    g.vvals = v;
    for (int nv : {3, 1}) {
        g.nvvals = nv;
        ogl_fsurf f;
        init_ogl_fsurf(&f);
        ASSERT_EQ(facet_ogl_surface_grid(st.block.gco_data, &g, &f), 0);
        EXPECT_EQ(f.npts, 5 * nv);
        EXPECT_EQ(f.nfacets, 2 * 4 * (nv - 1));
        for (int k = 0; k < f.nfacets; k++) {
            EXPECT_NEAR(std::fabs(f.facets[k].normal[2]), 1.0, 1e-12);
            for (int j = 0; j < 3; j++)
                EXPECT_NEAR(std::fabs(f.facets[k].normals[3 * j + 2]), 1.0, 1e-12);
        }
        free_ogl_fsurf(&f);
    }
}

// A face of 40,000 points is written as records of at most 32,767 points
// whose triangles are those of the face.
TEST_F(FacetBlockTest, RecordOfFortyThousandPointsIsSplitWithinTheIndexes)
{
    const int s = st.add(PSURFACE, block_flat_psurface(1, 1, 0));
    std::vector<double> u(200), v(200);
    for (int i = 0; i < 200; i++)
        u[size_t(i)] = v[size_t(i)] = i / 199.0;
    ogl_face g{};
    g.surfid = s;
    g.nuvals = g.nvvals = 200;
    g.uvals = u.data();
    g.vvals = v.data();
    ogl_fsurf *whole = static_cast<ogl_fsurf *>(calloc(1, sizeof(ogl_fsurf)));
    init_ogl_fsurf(whole);
    ASSERT_EQ(facet_ogl_surface_grid(st.block.gco_data, &g, whole), 0);
    ASSERT_EQ(whole->npts, 40000);
    using tri = std::tuple<double, double, double, double, double, double>;
    auto key = [](const ogl_fsurf *r, const int32_t *loop) {
        const double *a = r->points + 3 * loop[1], *b = r->points + 3 * loop[2], *c = r->points + 3 * loop[3];
        return tri{a[0] + b[0] + c[0], a[1] + b[1] + c[1], a[0] * b[1], b[0] * c[1], c[0] * a[1], a[0] * c[1]};
    };
    std::multiset<tri> before, after;
    for (int k = 0; k < whole->nfacets; k++)
        before.insert(key(whole, whole->facets[k].loops));
    const int nfacets = whole->nfacets;
    std::vector<ogl_fsurf *> parts;
    ASSERT_EQ(split_ogl_fsurf(whole, OGL_BLOCK_MAX_POINTS, parts), 0);
    EXPECT_EQ(whole->nfacets, 0);
    ASSERT_GE(parts.size(), 2u);
    int total = 0;
    for (ogl_fsurf *p : parts) {
        EXPECT_LE(p->npts, OGL_BLOCK_MAX_POINTS);
        total += p->nfacets;
        for (int k = 0; k < p->nfacets; k++) {
            for (int j = 1; j <= 3; j++)
                ASSERT_LT(p->facets[k].loops[j], p->npts);
            after.insert(key(p, p->facets[k].loops));
        }
    }
    EXPECT_EQ(total, nfacets);
    EXPECT_TRUE(before == after);
    for (ogl_fsurf *p : parts)
        free_ogl_fsurf(p), free(p);
    free_ogl_fsurf(whole);
    free(whole);
}

// A facetted solid of 40,000 points leaves the builder as records within
// the 16-bit point indexes, every triangle kept, and the dump takes them.
TEST_F(FacetBlockTest, BuilderSplitsAFacettedSolidBeyondTheIndexes)
{
    const int n = 200;
    fsol *fs = create_fsol(FSOL_FULL, n * n, (n - 1) * (n - 1));
    for (int j = 0; j < n; j++)
        for (int i = 0; i < n; i++) {
            fs->points[j * n + i][0] = i;
            fs->points[j * n + i][1] = j;
        }
    for (int j = 0; j + 1 < n; j++)
        for (int i = 0; i + 1 < n; i++) {
            Facet *f = &fs->facets[j * (n - 1) + i];
            f->nloops = 1;
            f->normal[2] = 1;
            f->loops = static_cast<int32_t *>(malloc(5 * sizeof(int32_t)));
            const int32_t quad[5] = {4, j * n + i, j * n + i + 1, (j + 1) * n + i + 1, (j + 1) * n + i};
            memcpy(f->loops, quad, sizeof quad);
        }
    add_item(FCETSOL, fs);
    ogl_fsurf **records = nullptr;
    int length = 0;
    ASSERT_EQ(build_ogl_fsurfs_block(&st.block, &records, &length), 0);
    ASSERT_GE(length, 3);  // the fine record in parts, then the empty coarse one
    int facets = 0;
    double area = 0;
    for (int i = 0; i < length; i++) {
        EXPECT_LE(records[i]->npts, OGL_BLOCK_MAX_POINTS);
        facets += records[i]->nfacets;
        block_record_read r;
        r.points.assign(records[i]->points, records[i]->points + 3 * records[i]->npts);
        for (int k = 0; k < records[i]->nfacets; k++)
            r.loops.push_back(std::vector<int>(records[i]->facets[k].loops + 1, records[i]->facets[k].loops + 4));
        area += block_record_area(r);
    }
    EXPECT_EQ(records[length - 1]->nfacets, 0);
    EXPECT_EQ(facets, 2 * (n - 1) * (n - 1));
    EXPECT_NEAR(area, double(n - 1) * (n - 1), 1e-6);
    free_read_facet_block(&records, length);
    EXPECT_EQ(put_gco_file(path.c_str(), GCO_DUMP_BINARY, st.block.gco_data, st.block.num_ents), 0);
    EXPECT_EQ(log.text().find("facet block not written"), std::string::npos);
}

// A solid's faces into one record: a face that cannot be facetted is named
// and left out alone, the solid still gives 0; an entry that is no solid
// gives -1 and leaves the record alone.
TEST_F(FacetBlockTest, BrepFacetsLeaveOutOnlyTheFacesThatFail)
{
    const int srf = st.add(PSURFACE, block_flat_psurface(1, 1, 0));
    const int f0 = st.add_face(srf, {}, {}), f1 = st.add_face(srf, {}, {});
    const int solid = st.add(BREPSOL, block_solid_record({f0, f1}));
    g_run_log.progress_info_enabled = 1;
    ogl_fsurf r;
    init_ogl_fsurf(&r);
    EXPECT_EQ(create_ogl_brep_facets(st.block.gco_data, solid, &r), 0);
    EXPECT_EQ(r.nfacets, 0);
    const std::string said = log.text();
    EXPECT_NE(said.find("Failure to create OGL facetted definition of face 0 surface block " + std::to_string(srf)),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Failure to create OGL facetted definition of face 1 surface block"), std::string::npos);
    EXPECT_NE(said.find("brep " + std::to_string(solid) + " fsol points total 0  facets total 0"), std::string::npos);
    EXPECT_EQ(create_ogl_brep_facets(st.block.gco_data, srf, &r), -1);
    free_ogl_fsurf(&r);
}
