// The geometric tests of the edge search on generated models: curves
// meeting end to end (ends exactly 0.01 mm apart meet, farther do not;
// with QX_CHECK_CURVES_ARE_TANGENTIAL their tangents must agree within its
// limit: 10 degrees pass 0.05, 30 do not), an edge's ends against its trim
// surfaces (touching one trim at one end, lying on the first of two), and
// the faces whose extents cross a box (one ending exactly at its bound is
// no candidate). Lengths in model units (millimetres).
#include "catia4_read/csg/edge_search.h"
#include "catia4_read/csg/scratch_faces.h"
#include "gco/records/rec_topology.h"
#include "tests/catia4_read/id_map_fixture.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

class EdgeSearchTest : public StoreReadTest {
protected:
    void TearDown() override
    {
        unsetenv("QX_CHECK_CURVES_ARE_TANGENTIAL");
        StoreReadTest::TearDown();
    }
    int line(tmw_model &m, const double a[3], const double b[3])
    {
        m.elements.push_back(tmw_line_element("L" + std::to_string(m.elements.size()), a, b, m.form));
        tmw_chain_first(m, int(m.elements.size()) - 1);
        return int(m.elements.size()) - 1;
    }
    // A face on the plane through o spanned by u and v, with its extents.
    int face(tmw_model &m, const double o[3], const double u[3], const double v[3], const double *extents = nullptr)
    {
        m.elements.push_back(tmw_face_plane_element("PLN", o, u, v, m.form));
        const int f = tmw_add_face_on(m, "F", int(m.elements.size()) - 1);
        if (extents)
            m.elements[size_t(f)].subs.push_back(tmw_face_extents_sub(extents, m.form));
        return f;
    }
    int dw(int position) const { return model_.elements[size_t(position)].data_dw; }
    // The store entry the wire reader made of the element.
    int entry_of(int position) const
    {
        for (int id = 1; id < store_.num_ents; ++id)
            if (store_.gco_data[id].he_id == dw(position) && store_.gco_data[id].header)
                return id;
        return -1;
    }
    // The surface entry of the face, read for good into the store.
    int surface_of(int position)
    {
        int bound = 0;
        for (const tmw_element &e : model_.elements)
            bound = std::max(bound, e.data_dw);
        test_id_map ids;
        ids.reset(bound + 64);
        int surface = -1, status = -1, at = store_.num_ents;
        EXPECT_NE(nullptr, read_scratch_face_cat(0, dw(position), &store_, ids.data(), &at, &surface, &status))
            << read_progress();
        store_.num_ents = at;
        return surface;
    }
};

// Curve a from the origin to (10, 0, 0); curve b from (10, 0, gap) at the
// angle given in the x-y plane; reversed, b ends there instead.
TEST_F(EdgeSearchTest, CurvesMeetEndToEndAndTangentWhenAsked)
{
    const double pi = std::acos(-1.0);
    struct row {
        const char *name;
        double gap, degrees;
        bool reversed;
        const char *limit;  // QX_CHECK_CURVES_ARE_TANGENTIAL, null unset
        int want;
    } rows[] = {
        {"end to start", 0, 30, false, nullptr, 1},
        {"end to end", 0, 30, true, nullptr, 1},
        {"0.01 apart", 0.01, 0, false, nullptr, 1},
        {"0.011 apart", 0.011, 0, false, nullptr, 0},
        {"10 degrees within 0.05", 0, 10, false, "0.05", 1},
        {"30 degrees beyond 0.05", 0, 30, false, "0.05", 0},
        {"straight on within 0.05", 0, 0, false, "0.05", 1},
        {"a limit that is no number is 0.1: 30 degrees beyond", 0, 30, false, "tight", 0},
        {"a limit that is no number is 0.1: 10 degrees within", 0, 10, false, "tight", 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        tmw_model m = tmw_example_model("MEET", TMW_AIX, 1.0);
        const double a0[3] = {0, 0, 0}, a1[3] = {10, 0, 0};
        const double b0[3] = {10, 0, r.gap},
                     b1[3] = {10 + 10 * std::cos(r.degrees * pi / 180), 10 * std::sin(r.degrees * pi / 180), r.gap};
        const int a = line(m, a0, a1), b = r.reversed ? line(m, b1, b0) : line(m, b0, b1);
        ASSERT_EQ(0, read(m, "meet.model"));
        if (r.limit)
            setenv("QX_CHECK_CURVES_ARE_TANGENTIAL", r.limit, 1);
        else
            unsetenv("QX_CHECK_CURVES_ARE_TANGENTIAL");
        ASSERT_GT(entry_of(a), 0);
        ASSERT_GT(entry_of(b), 0);
        EXPECT_EQ(r.want, curves_meet_tangent_gco(entry_of(a), entry_of(b), 0.01, store_.gco_data));
    }
}

// The line (0, 0, 0)-(10, 0, 0) against trims: the plane x = 10 alone (it
// touches at its end: 1); the plane z = 0 (it lies on it) and x = 50 (both
// ends away): -3; the plane x = 50 alone (away: 0).
TEST_F(EdgeSearchTest, TrimsClassifyAnEdgesEnds)
{
    tmw_model m = tmw_example_model("TRIMS", TMW_AIX, 1.0);
    const double a0[3] = {0, 0, 0}, a1[3] = {10, 0, 0};
    const int l = line(m, a0, a1);
    // The trim planes as faces of boxes: the -x faces of boxes at x 10
    // and x 50, the top face of a slab below z = 0.
    const double lo10[3] = {10, -5, -5}, lo50[3] = {50, -5, -5}, cube[3] = {5, 10, 10};
    const double slab_lo[3] = {-5, -5, -5}, slab[3] = {60, 10, 5};
    const int at10 = tmw_add_box_faces(m, lo10, cube)[4], at50 = tmw_add_box_faces(m, lo50, cube)[4];
    const int floor = tmw_add_box_faces(m, slab_lo, slab)[1];
    ASSERT_EQ(0, read(m, "trims.model"));
    const int curve = entry_of(l);
    ASSERT_GT(curve, 0);
    const int s10 = surface_of(at10), s50 = surface_of(at50), s0 = surface_of(floor);
    struct row {
        const char *name;
        std::vector<int> trims;
        int want;
    } rows[] = {
        {"touching its one trim at its end", {s10}, 1},
        {"on the first of two, away from the second", {s0, s50}, -3},
        {"away from its one trim", {s50}, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.want, classify_edge_trims_gco(curve, int(r.trims.size()), r.trims.data(), 0.01, store_.gco_data));
    }
}

// Faces by their extents against the box [5, 10] x [-1, 6] x [-1, 1]: one
// across it, one inside, one ending exactly at x = 5 (tangent from
// outside: no candidate), one beyond it, one without extents.
TEST_F(EdgeSearchTest, CandidatesCrossTheBoxStrictly)
{
    tmw_model m = tmw_example_model("BOX", TMW_AIX, 1.0);
    const double o[3] = {0, 0, 0}, ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0};
    const double across[6] = {4, 6, 0, 5, 0, 0}, inside[6] = {6, 7, 1, 2, 0, 0}, touching[6] = {0, 5, 0, 5, 0, 0},
                 beyond[6] = {11, 12, 0, 5, 0, 0};
    const std::vector<int> faces = {face(m, o, ex, ey, across), face(m, o, ex, ey, inside),
                                    face(m, o, ex, ey, touching), face(m, o, ex, ey, beyond), face(m, o, ex, ey)};
    ASSERT_EQ(0, read(m, "box.model"));
    std::vector<int> local;
    for (int f : faces)
        local.push_back(dw(f));
    const double box[6] = {5, 10, -1, 6, -1, 1};
    int count = -1, status = 0;
    int *got = find_box_candidate_faces(0, int(local.size()), local.data(), box, 0, 0, &count, &status);
    EXPECT_EQ((std::vector<int>{local[0], local[1]}), std::vector<int>(got, got + count));
    free(got);
}
