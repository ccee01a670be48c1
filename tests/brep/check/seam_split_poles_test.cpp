// A face on a closed surface that reaches a cone's apex through a vertex
// loop, split at its seam by the solid's face validation: the split lines
// run from the circle to the apex vertex itself (each edge's curve ends at
// its vertices), the two halves share the line between them, and every
// loop closes through its vertices, in millimetre and inch models.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "brep/check/face_validation.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/store_scaling.h"
#include "geometry/entity_ops/curve_eval.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/topology_checker.h"

namespace {

int pole_split_type(const gco_block *s, int id)
{
    return id > 0 && id < s->num_ents && s->gco_data[id].he_id >= 0 && s->gco_data[id].header && s->gco_data[id].entity
               ? s->gco_data[id].header->entity_type
               : -1;
}

}  // namespace

TEST(SeamSplitPoles, AFaceRoundAnApexSplitsIntoHalvesThatMeetAtTheApexVertex)
{
    struct size_case {
        const char *name;
        double scale;  // model units per millimetre
        double units;  // millimetres per model unit
    } sizes[] = {{"mm", 1.0, 1.0}, {"inch", 1.0 / 25.4, 25.4}};
    for (const size_case &c : sizes) {
        SCOPED_TRACE(c.name);
        set_default_translator_options();
        translator_options.units_factor = c.units;
        gco_block s{};
        init_gco_block(&s, 1);
        ASSERT_EQ(0, make_brep_fixture("cone_apex_cap", &s));
        ASSERT_EQ(0, scale_gco_block(&s, c.scale));
        int solid = -1, apex = -1;
        for (int id = 0; id < s.num_ents; id++) {
            if (pole_split_type(&s, id) == OPENSOL)
                solid = id;
            if (pole_split_type(&s, id) == VERTEX) {
                const vertex *v = static_cast<const vertex *>(s.gco_data[id].entity);
                if (std::hypot(v->org[0], v->org[1], v->org[2]) < 1e-12)
                    apex = id;
            }
        }
        ASSERT_GE(solid, 0);
        ASSERT_GE(apex, 0);
        ProgressCapture log;
        ASSERT_EQ(0, validate_solid_faces_block(&s, solid)) << log.text();
        const brep *b = static_cast<const brep *>(s.gco_data[solid].entity);
        ASSERT_EQ(2, b->nfaces[0]);
        std::string why;
        EXPECT_EQ(0, check_brep_topology(&s, solid, 0, &why)) << why;
        // Length tolerance in model units: 1e-9 mm.
        const double tol = 1e-9 * c.scale;
        std::map<int, int> uses;  // edge -> faces using it
        int at_apex = 0;
        for (int f = 0; f < b->nfaces[0]; f++) {
            const face *fr = static_cast<const face *>(s.gco_data[b->faceid[f]].entity);
            int first_vertex = -1, last_vertex = -1;
            for (int k = 0; k < fr->nedges[0]; k++) {
                const int e = fr->edgeptr[k];
                if (e <= 0)
                    continue;  // the collapsed side at the apex
                uses[e]++;
                const edge *ed = static_cast<const edge *>(s.gco_data[e].entity);
                double ends[6];
                const double t[2] = {0, 1};
                ASSERT_EQ(0, eval_gco_curve(s.gco_data, ed->curvid, 2, t, 1, ends));
                for (int end = 0; end < 2; end++) {
                    const vertex *v = static_cast<const vertex *>(s.gco_data[ed->vertid[end]].entity);
                    EXPECT_NEAR(0.0,
                                std::hypot(v->org[0] - ends[3 * end], v->org[1] - ends[3 * end + 1],
                                           v->org[2] - ends[3 * end + 2]),
                                tol)
                        << "edge " << e << " end " << end;
                    at_apex += ed->vertid[end] == apex;
                }
                const int from = ed->vertid[fr->direction[k] > 0 ? 0 : 1];
                const int to = ed->vertid[fr->direction[k] > 0 ? 1 : 0];
                if (first_vertex < 0)
                    first_vertex = from;
                else
                    EXPECT_TRUE(from == last_vertex || (last_vertex == apex && from == apex)) << "edge " << e;
                last_vertex = to;
            }
            EXPECT_EQ(first_vertex, last_vertex) << "face " << b->faceid[f];
        }
        // Two arcs used once, two lines from the apex used by both halves.
        int shared = 0;
        for (const auto &u : uses)
            shared += u.second == 2;
        EXPECT_EQ(4u, uses.size());
        EXPECT_EQ(2, shared);
        EXPECT_EQ(4, at_apex);  // each line's apex end, in both faces
        free_gco_block(&s);
    }
    set_default_translator_options();
}
