// The named B-rep fixtures are sound: each face loop closes through its
// vertices, each edge's curve runs between its vertices, each vertex lists
// the edge ends at it, and the closed boxes have Euler characteristic 2.
#include <gtest/gtest.h>

#include <cstring>

#include <cmath>
#include <set>

#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "tests/support/store/brep_fixtures.h"

TEST(BrepFixtures, EveryFixtureIsSound)
{
    set_default_translator_options();
    for (int i = 0; brep_fixture_names[i]; i++) {
        const char *name = brep_fixture_names[i];
        SCOPED_TRACE(name);
        gco_block s{};
        init_gco_block(&s, 1);
        ASSERT_EQ(0, make_brep_fixture(name, &s));
        ASSERT_GT(s.num_ents, 0);
        gco_data *E = s.gco_data;
        int solids = 0;
        for (int id = 0; id < s.num_ents; id++) {
            EXPECT_EQ(id, E[id].he_id);
            const int type = E[id].header->entity_type;
            if (type == EDGE) {
                const edge *e = static_cast<const edge *>(E[id].entity);
                double ends[6];
                const double t[2] = {0, 1};
                ASSERT_EQ(0, eval_gco_curve(E, e->curvid, 2, t, 1, ends));
                for (int k = 0; k < 2; k++) {
                    const vertex *v = static_cast<const vertex *>(E[e->vertid[k]].entity);
                    // The perturbed corner is off by 0.001 on purpose, the
                    // sphere's pole vertices and the cone's apex by 0.01.
                    const bool pole = !std::strcmp(name, "sphere_meridians") ||
                                      !std::strcmp(name, "sphere_meridian_overrun") ||
                                      !std::strcmp(name, "cone_halves");
                    const double off = pole ? 1.1e-2 : 2e-3;
                    for (int x = 0; x < 3; x++)
                        EXPECT_NEAR(v->org[x], ends[3 * k + x], off) << id;
                    int listed = 0;
                    for (int j = 0; j < v->ncurves; j++)
                        listed += v->edgelist[j] == id;
                    EXPECT_GE(listed, 1) << "vertex " << e->vertid[k] << " edge " << id;
                }
            }
            if (type != BREPSOL && type != OPENSOL)
                continue;
            solids++;
            const brep *b = static_cast<const brep *>(E[id].entity);
            std::set<int> edges, vertices;
            int faces = 0;
            int loops = 0;
            for (int f = 0; f < b->nfaces[0]; f++, faces++) {
                const face *fr = static_cast<const face *>(E[b->faceid[f]].entity);
                loops += fr->ndom;
                EXPECT_EQ(id, fr->solid);
                for (int d = 0, first = 0; d < fr->ndom; first += fr->nedges[d], d++) {
                    const int n = fr->nedges[d];
                    if (n == 1 && fr->edgeptr[first] < 0) {
                        vertices.insert(-fr->edgeptr[first]);  // a vertex loop
                        continue;
                    }
                    for (int k = 0; k < n; k++) {
                        auto end_of = [&](int slot, int which) {
                            const edge *e = static_cast<const edge *>(E[fr->edgeptr[slot]].entity);
                            return e->vertid[(fr->direction[slot] == 1) == (which == 1) ? 1 : 0];
                        };
                        const int a = first + k, c = first + (k + 1) % n;
                        edges.insert(fr->edgeptr[a]);
                        EXPECT_EQ(end_of(a, 1), end_of(c, 0)) << "face " << b->faceid[f] << " slot " << a;
                        vertices.insert(end_of(a, 0));
                    }
                }
            }
            // Euler-Poincare for one shell without holes through it: a face
            // bounded by more than one loop (a band between two circles)
            // counts each loop beyond its first against it.
            if (type == BREPSOL) {
                EXPECT_EQ(2,
                          static_cast<int>(vertices.size()) - static_cast<int>(edges.size()) + faces - (loops - faces));
            }
        }
        const bool bare = std::string(name).find("_face") != std::string::npos;
        EXPECT_EQ(bare ? 0 : 1, solids);
        free_gco_block(&s);
    }
    gco_block s{};
    init_gco_block(&s, 1);
    EXPECT_EQ(-1, make_brep_fixture("no_such_fixture", &s));
    EXPECT_EQ(0, make_brep_fixture("box", &s));
    EXPECT_EQ(-1, make_brep_fixture("box", &s));  // not an empty store
    free_gco_block(&s);
}
