// One-face open solids over whole surfaces: seams where a surface closes,
// 0 loop entries where a side collapses (by its collapse code or by being
// shorter than 0.001), edges that end at their vertices, a face whose u,v
// curves span the surface's box, and a store that cannot grow.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "brep/check/open_solids.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_trims.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

struct OsStore {
    gco_block block{};
    OsStore() { init_gco_block(&block, 1); }
    ~OsStore() { free_gco_block(&block); }
    gco_data *e() { return block.gco_data; }
};

// The face's loop with edges lettered in id order: "A+ B+ A- 0".
std::string os_loop_pattern(const face *f)
{
    std::map<int, char> letter;
    for (int k = 0; k < f->nedges[0]; k++)
        if (f->edgeptr[k] > 0)
            letter[f->edgeptr[k]] = 0;
    char next = 'A';
    for (auto &l : letter)
        l.second = next++;
    std::string s;
    for (int k = 0; k < f->nedges[0]; k++) {
        if (!s.empty())
            s += ' ';
        if (f->edgeptr[k] == 0)
            s += '0';
        else
            s += std::string(1, letter[f->edgeptr[k]]) + (f->direction[k] == 1 ? "+" : "-");
    }
    return s;
}

void os_expect_near3(const double *a, const double *b, const char *what)
{
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(a[k], b[k], 1e-9) << what << " " << k;
}

}  // namespace

TEST(OpenSolids, EachSurfaceKindGetsSeamsAndCollapsedSidesRight)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    struct os_case {
        const char *fixture;
        const char *loop;
        int edges, vertices, complet;
    } cases[] = {
        {"psurf_face", "A+ B+ C+ D+", 4, 4, 1},
        // Closed in v: the ruling at v = 0 is the seam, the end circles are
        // closed edges at their own vertices.
        {"cyl_face", "A+ B+ A- C+", 3, 2, 1},
        // The apex side is a 0 entry.
        {"cone_face", "A+ B+ A- 0", 2, 2, 1},
        // Both poles collapse: the meridian seam runs from pole to pole.
        {"sphere_face", "A+ 0 A- 0", 1, 2, 1},
        // Closed both ways: two seams closed at one vertex.
        {"torus_face", "A+ B+ A- B-", 2, 1, 0},
    };
    for (const os_case &c : cases) {
        SCOPED_TRACE(c.fixture);
        OsStore s;
        ASSERT_EQ(0, make_brep_fixture(c.fixture, &s.block));
        const int surface = 0, first = s.block.num_ents;
        int solid = -1, next = first;
        ASSERT_EQ(0, create_open_solid_from_surface(&s.block, surface, &solid, &next));
        EXPECT_EQ(next, s.block.num_ents);
        const int face_id = next - 1;
        EXPECT_EQ(face_id, solid + 1);
        ASSERT_EQ(OPENSOL, s.e()[solid].header->entity_type);
        EXPECT_EQ('n', s.e()[solid].header->usage);
        EXPECT_EQ('g', s.e()[surface].header->usage);
        const brep *b = static_cast<const brep *>(s.e()[solid].entity);
        EXPECT_EQ(c.complet, b->complet);
        ASSERT_EQ(1, b->nshells);
        ASSERT_EQ(face_id, b->faceid[0]);
        const face *f = static_cast<const face *>(s.e()[face_id].entity);
        ASSERT_EQ(1, f->ndom);
        ASSERT_EQ(4, f->nedges[0]);
        EXPECT_EQ(c.loop, os_loop_pattern(f));
        std::map<int, int> count;
        for (int id = first; id < next; id++)
            count[s.e()[id].header->entity_type]++;
        EXPECT_EQ(c.edges, count[EDGE]);
        EXPECT_EQ(c.vertices, count[VERTEX]);
        // Every edge runs from its first vertex to its second, and every
        // vertex lists each edge end that lies at it.
        std::map<int, int> ends_at;
        for (int id = first; id < next; id++) {
            if (s.e()[id].header->entity_type != EDGE)
                continue;
            const edge *e = static_cast<const edge *>(s.e()[id].entity);
            double ends[6];
            const double t[2] = {0.0, 1.0};
            ASSERT_EQ(0, eval_gco_curve(s.e(), e->curvid, 2, t, 1, ends));
            for (int k = 0; k < 2; k++) {
                const vertex *v = static_cast<const vertex *>(s.e()[e->vertid[k]].entity);
                os_expect_near3(ends + 3 * k, v->org, "edge end");
                ends_at[e->vertid[k]]++;
            }
            int uses = 0;
            for (int k = 0; k < 4; k++)
                uses += f->edgeptr[k] == id;
            EXPECT_EQ(uses, e->nface);
        }
        for (const auto &v : ends_at)
            EXPECT_EQ(v.second, static_cast<const vertex *>(s.e()[v.first].entity)->ncurves);
        // The u,v curves span the box the face was made over.
        int uc = 0, vc = 0;
        double closed_box[4] = {0, 0, 1, 1}, box[4];
        if (check_gco_surface_closed(s.e(), surface, &uc, &vc, closed_box) != 0 || !(uc || vc))
            get_gco_surface_extents(s.e(), surface, closed_box);
        ASSERT_EQ(0, get_face_uv_box(f, box));
        for (int k = 0; k < 4; k++)
            EXPECT_NEAR(closed_box[k], box[k], 1e-12) << k;
    }
}

TEST(OpenSolids, ASideShorterThanAThousandthIsCollapsedWhateverItsCode)
{
    set_default_translator_options();
    // At 100 units a millimetre the collapse tolerance is 1e-5: the side of
    // 0.0005 keeps collapse code 0, and only its length collapses it.
    translator_options.units_factor = 100.0;
    OsStore s;
    const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 5, 0, 1, 0.0005, 5, 0, 1};
    const int id = add_gco_entry(&s.block);
    s.e()[id].he_id = 7;
    s.e()[id].header = create_entity_header(HEADER_FIELDS, PSURFACE, 3, 'm', 'y', 'y', 'n');
    s.e()[id].entity = create_psurface(800, 1, 1, 2, 2, poles, 0.0);
    int solid = -1, next = s.block.num_ents;
    ASSERT_EQ(0, create_open_solid_from_surface(&s.block, id, &solid, &next));
    const face *f = static_cast<const face *>(s.e()[next - 1].entity);
    EXPECT_EQ("A+ B+ 0 C+", os_loop_pattern(f));
    for (int k = id + 1; k < next; k++) {
        EXPECT_EQ(7, s.e()[k].he_id) << k;
        if (k != solid && k != next - 1) {
            EXPECT_EQ(3, s.e()[k].header->layer_number) << k;
        }
    }
    EXPECT_EQ(0, s.e()[next - 1].header->layer_number);
    translator_options.units_factor = 1.0;
}

TEST(OpenSolids, AStoreThatCannotGrowGetsNothingWritten)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    OsStore s;
    ASSERT_EQ(0, make_brep_fixture("torus_face", &s.block));
    // Fill the store to its capacity so that the solid needs a growth.
    while (s.block.num_ents < s.block.capacity) {
        const int id = add_gco_entry(&s.block);
        s.e()[id].he_id = id;
        s.e()[id].header = create_entity_header(HEADER_TYPE, POINT);
        s.e()[id].entity = create_point(100, 0.0, 0.0, 0.0);
    }
    const int before = s.block.num_ents;
    gco_fail_growth_after(0);
    int solid = -1, next = before;
    EXPECT_EQ(-1, create_open_solid_from_surface(&s.block, 0, &solid, &next));
    gco_fail_growth_after(-1);
    EXPECT_EQ(before, s.block.num_ents);
    EXPECT_EQ(before, next);
    EXPECT_EQ(-1, solid);
    EXPECT_EQ('n', s.e()[0].header->usage);
    // A plane has no iso curves to bound it; a range that is not free and an
    // entry that is no surface are refused.
    {
        OsStore p;
        ASSERT_EQ(0, make_brep_fixture("plane_face", &p.block));
        int pnext = p.block.num_ents;
        EXPECT_EQ(-1, create_open_solid_from_surface(&p.block, 0, &solid, &pnext));
    }
    next = 1;
    EXPECT_EQ(-1, create_open_solid_from_surface(&s.block, 0, &solid, &next));
    next = s.block.num_ents;
    EXPECT_EQ(-1, create_open_solid_from_surface(&s.block, 1, &solid, &next));
}
