// Block and pyramid primitives as B-rep entry blocks: the fixed layout,
// loops that close through their vertices, left-handed axes turning every
// face, parallel axes refused; each block handed to the kernel stand-in is a
// valid solid of the block's volume; so is a pyramid, apex up or down.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "brep/primitives/block_primitives.h"
#include "brep/check/solid_check_attributes.h"
#include "brep/primitives/brep_linkage.h"
#include "gco/store/attributes.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mass.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "tests/brep/kernel_filing.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/store/brep_euler.h"

namespace {

// Owns the source block of a test and frees it on leaving. The blocks filled by the create
// functions are separate, and the tests free those themselves.
struct BpStore {
    gco_block block{};
    BpStore() { init_gco_block(&block, 1); }
    ~BpStore() { free_gco_block(&block); }
};

// The triple product (a1 x a2) . a3. Its sign tells the handedness and its size the volume spanned
// by the axes: 1 for the unit axes x, y, z and -1 once two of them are swapped.
double bp_triple(const brep_fixture_block &b)
{
    const double *a1 = b.axes[0], *a2 = b.axes[1], *a3 = b.axes[2];
    return (a1[1] * a2[2] - a1[2] * a2[1]) * a3[0] + (a1[2] * a2[0] - a1[0] * a2[2]) * a3[1] +
           (a1[0] * a2[1] - a1[1] * a2[0]) * a3[2];
}

// Gives -1 when the kernel call fails, which no expected count can match.
int bp_kernel_count(int body, int cls)
{
    int list = 0, n = 0, ifail = 0;
    IDCOEN(&body, &cls, &list, &n, &ifail);
    return ifail == 0 ? n : -1;
}

double bp_kernel_volume(int body)
{
    // The kernel hands its results back as list tags, not numbers. The volume is the first real,
    // counted from 1, of the second list. A failed mass call gives -1, which cannot equal a
    // volume.
    int lists[5] = {0, 0, 0, 0, 0}, ifail = 0, selector = KI_mass_centre;
    double density = 1, accuracy = 1;
    MASSPR(&body, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    if (ifail != 0)
        return -1;
    double volume = 0;
    int start = 1, one = 1;
    GTRLLI(&lists[1], &start, &one, &volume, &ifail);
    return volume;
}

}  // namespace

TEST(BlockPrimitives, LayoutAndLoopsOfEveryBlock)
{
    for (const char *name : {"box", "skew_box", "skew_box_left"}) {
        SCOPED_TRACE(name);
        const brep_fixture_block &blk = *brep_fixture_block_of(name);
        BpStore src;
        const int prim = add_block_primitive(&src.block, blk);
        // A mark on the source entry; the loop below expects to find it on the solid and on its
        // dependents.
        src.block.gco_data[prim].header->layer_number = 17;
        gco_block out{};
        int count = 0;
        ASSERT_EQ(0, create_block_primitive_brep(&src.block.gco_data[prim], &out, &count));
        // 1 solid, 6 planes, 6 faces, 12 edges, 12 lines and 8 vertices make 45.
        ASSERT_EQ(45, count);
        gco_data *E = out.gco_data;
        for (int i = 0; i < 45; i++) {
            // Entry 0 is the solid, 1 to 12 alternate plane and face, 13 to 24 are edges, 25 to 36
            // their lines and 37 to 44 the vertices. The casts further down rely on these
            // positions, hence the fatal check.
            const int type = i == 0    ? BREPSOL
                             : i <= 12 ? (i % 2 ? PLANE : FACE)
                             : i <= 24 ? EDGE
                             : i <= 36 ? STRING
                                       : VERTEX;
            ASSERT_EQ(type, E[i].header->entity_type) << i;
            EXPECT_EQ(17, E[i].header->layer_number) << i;
            EXPECT_EQ(i == 0 ? 'n' : 'g', E[i].header->usage) << i;
        }
        // Left-handed axes have a negative triple product and must turn the faces to -1.
        const int want_dirn = bp_triple(blk) < 0 ? -1 : 1;
        // Each loop is closed: every use ends where the next one starts, and
        // every edge's curve runs between its vertices.
        for (int f = 2; f <= 12; f += 2) {
            const face *fr = static_cast<const face *>(E[f].entity);
            EXPECT_EQ(want_dirn, fr->dirn) << f;
            // A plane sits directly ahead of its face: face 2 lies on plane 1, face 12 on plane
            // 11.
            EXPECT_EQ(f - 1, fr->surfid);
            for (int k = 0; k < 4; k++) {
                // The vertex where a use of an edge starts (which = 0) or ends (which = 1), seen
                // along the loop. A forward use ends at vertid[1]; a reversed one ends at
                // vertid[0] and starts at vertid[1].
                auto end_of = [&](int slot, int which) {
                    const edge *e = static_cast<const edge *>(E[fr->edgeptr[slot]].entity);
                    const int forwards = fr->direction[slot] == 1;
                    return e->vertid[forwards == (which == 1) ? 1 : 0];
                };
                // The remainder takes the fourth use back to the first, which closes the loop.
                EXPECT_EQ(end_of(k, 1), end_of((k + 1) % 4, 0)) << f << " " << k;
            }
        }
        for (int e = 13; e <= 24; e++) {
            const edge *er = static_cast<const edge *>(E[e].entity);
            // The lines follow the edges in the same order, 12 entries later: edge 13 has curve
            // 25, edge 24 has curve 36.
            EXPECT_EQ(e + 12, er->curvid);
            double ends[6];
            // Parameters 0 and 1 are the ends of the line, so ends[0..2] belongs to vertid[0] and
            // ends[3..5] to vertid[1].
            const double t[2] = {0, 1};
            ASSERT_EQ(0, eval_gco_curve(E, er->curvid, 2, t, 1, ends));
            for (int k = 0; k < 2; k++) {
                const vertex *v = static_cast<const vertex *>(E[er->vertid[k]].entity);
                for (int x = 0; x < 3; x++)
                    EXPECT_NEAR(v->org[x], ends[3 * k + x], 1e-12);
            }
        }
        free_gco_block(&out);
    }
}

TEST(BlockPrimitives, ParallelAxesAreRefused)
{
    // Must exist before the call, since the message is looked up in what it has captured.
    ProgressCapture capture;
    brep_fixture_block flat = *brep_fixture_block_of("box");
    // With two equal axes their cross product is zero, so the plane they span has no normal. The
    // fixture was copied by value, so the shared one keeps its axes.
    for (int k = 0; k < 3; k++)
        flat.axes[1][k] = flat.axes[0][k];
    BpStore src;
    const int prim = add_block_primitive(&src.block, flat);
    gco_block out{};
    // A value no successful call would give. Finding it again shows that a refused call leaves the
    // count alone.
    int count = -7;
    EXPECT_EQ(-1, create_block_primitive_brep(&src.block.gco_data[prim], &out, &count));
    EXPECT_EQ(-7, count);
    EXPECT_EQ(nullptr, out.gco_data);
    EXPECT_NE(std::string::npos, capture.text().find("  Degenerate plane defined\n"));
    // A block entry without room for the answer, and an entry that is no
    // primitive, are refused.
    EXPECT_EQ(-1, create_block_primitive_brep(&src.block.gco_data[prim], nullptr, &count));
    src.block.gco_data[prim].header->entity_type = POINT;
    EXPECT_EQ(-1, create_block_primitive_brep(&src.block.gco_data[prim], &out, &count));
    // Puts the type back, so header and record agree again when the block is freed at the end of
    // the test.
    src.block.gco_data[prim].header->entity_type = PRIMSOL;
}

TEST(BlockPrimitives, TheKernelTakesEachBlockAsAValidSolidOfItsVolume)
{
    for (const char *name : {"box", "skew_box", "skew_box_left"}) {
        SCOPED_TRACE(name);
        kernel_test_reset();
        BpStore s;
        ASSERT_EQ(0, make_brep_fixture(name, &s.block));
        const std::string path = ::testing::TempDir() + "brep_block_" + name + ".xmt_txt";
        std::string why;
        ASSERT_EQ(0, write_store_bodies(&s.block, path.c_str(), &why)) << why;
        // The session is reset between writing and receiving, so the body examined below is the
        // one read from the file.
        kernel_test_reset();
        int n = 0, *bodies = nullptr;
        ASSERT_EQ(0, kernel_receive(path.c_str(), &n, &bodies));
        ASSERT_EQ(1, n);
        int type = 0, ifail = 0;
        ENBYTY(&bodies[0], &type, &ifail);
        EXPECT_EQ(KI_body_solid, type);
        EXPECT_EQ(6, bp_kernel_count(bodies[0], KI_class_face));
        EXPECT_EQ(12, bp_kernel_count(bodies[0], KI_class_edge));
        EXPECT_EQ(8, bp_kernel_count(bodies[0], KI_class_vertex));
        const brep_fixture_block &b = *brep_fixture_block_of(name);
        // The factor 1e-9 is the cube of 1e-3, as lengths in the kernel are a thousandth of those
        // in the store. Sides 10, 20, 30 on unit axes would give 6000 * 1e-9 = 6e-6. The absolute
        // value keeps the left-handed block positive.
        const double want = b.lengths[0] * b.lengths[1] * b.lengths[2] * std::fabs(bp_triple(b)) * 1e-9;
        EXPECT_EQ(0, brep_kernel_faults(bodies[0]));
        // The tolerance is relative: the volumes are so small that a fixed one of 1e-9 could hide
        // a real difference.
        EXPECT_NEAR(want, bp_kernel_volume(bodies[0]), 1e-9 * want);
        PK_MEMORY_free(bodies);
        std::remove(path.c_str());
    }
    kernel_test_reset();
}

TEST(BlockPrimitives, AVertexToleranceCoversAnOffCorner)
{
    // The corner of box_perturbed is 0.001 off its three planes (0.0017 in
    // all): a VERTEX_TOL of 0.002 on it makes the kernel take the box.
    for (double tol : {0.0, 0.002}) {
        SCOPED_TRACE(tol);
        kernel_test_reset();
        BpStore s;
        ASSERT_EQ(0, make_brep_fixture("box_perturbed", &s.block));
        if (tol > 0) {
            // Entry 44 is the last vertex of the 45-entry layout, the corner that is off its
            // planes.
            ASSERT_EQ(0, add_double_attribute(s.block.gco_data, 44, CHECK_VERTEX_TOL, "VERTEX_TOL", tol));
        }
        const int faults = brep_filed_body_faults(&s.block, "brep_block_tolerant");
        if (tol > 0) {
            EXPECT_EQ(0, faults);
        } else {
            // The run without a tolerance must show faults; otherwise the run with it would prove
            // nothing.
            EXPECT_GT(faults, 0);
        }
    }
    kernel_test_reset();
}

TEST(BlockPrimitives, APyramidIsASoundSolidOfItsVolume)
{
    // A square base of four lines and an apex above or below its middle.
    for (const double height : {5.0, -5.0}) {
        SCOPED_TRACE(height);
        ProgressCapture capture;
        BpStore s;
        auto add = [&](int type, void *record) {
            // The entry is addressed through the block after it has been added, not through a
            // pointer taken earlier.
            const int id = add_gco_entry(&s.block);
            s.block.gco_data[id].he_id = id;
            s.block.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'g');
            s.block.gco_data[id].entity = record;
            return id;
        };
        // The first corner is repeated as a fifth row, so side k can run from c[k] to c[k + 1] and
        // the last one closes the square.
        const double c[5][3] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}};
        std::vector<int32_t> ids;
        for (int k = 0; k < 4; k++)
            ids.push_back(
                add(STRING, create_string(302, c[k][0], c[k][1], c[k][2], c[k + 1][0], c[k + 1][1], c[k + 1][2], 304)));
        prmd *p = create_prmd(0);
        p->num_curves = 4;
        // Allocated with malloc and handed over with the record; the test does not free it itself.
        p->curve_ids = static_cast<int32_t *>(malloc(4 * sizeof(int32_t)));
        for (int k = 0; k < 4; k++)
            p->curve_ids[k] = ids[k];
        // A point followed by two directions, x and y, which describe the plane z = 0 that holds
        // the four base corners.
        const double frame[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        for (int k = 0; k < 9; k++)
            p->base_plane[k] = frame[k];
        p->top_point[0] = p->top_point[1] = 2;
        p->top_point[2] = height;
        psol *ps = create_psol(0);
        ps->psol_type = 9;
        ps->prim = p;
        const int prim = add(PRIMSOL, ps);
        gco_block out{};
        int count = -7;
        ASSERT_EQ(0, create_pyramid_primitive_brep(&s.block.gco_data[prim], s.block.gco_data, &out, &count))
            << capture.text();
        // 1 solid, 5 planes, 5 faces, 8 edges, 8 lines and 5 vertices make 32.
        EXPECT_EQ(32, count);
        EXPECT_EQ(0, check_brep_linkage_default(&out, 0)) << capture.text();
        brep_euler_counts e{};
        ASSERT_EQ(0, count_brep_euler(&out, 0, &e));
        // Vertices less edges plus faces: 5 - 8 + 5 = 2, as for a closed body without holes.
        EXPECT_EQ(2, e.value);
        const int side = height > 0 ? 1 : -1;
        // Entry 2 is the base. Its frame has the normal +z, while outwards is -z under an apex
        // above, hence -1; with the apex below, outwards is +z and the sign turns. The four sides,
        // at entries 4, 6, 8 and 10, carry the opposite sign.
        EXPECT_EQ(-side, static_cast<const face *>(out.gco_data[2].entity)->dirn);
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(side, static_cast<const face *>(out.gco_data[2 * k + 4].entity)->dirn);
        EXPECT_EQ(0, brep_filed_body_faults(&out, "pyramid")) << capture.text();
        free_gco_block(&out);
    }
}
