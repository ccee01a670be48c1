// Blends knocked off their neighbours and healed through the solid fixer's
// driver, whatever the blend's place among the solid's faces: fillet_box's
// round (a surface of revolution of a line, then a tabulated cylinder of a
// quarter circle) rolling between its two walls, and the rod's tabulated
// cylinder and surface of revolution meeting coaxially. The groups come
// from the driver's own detection and ordering, so a blend fitted to one
// wall while the other is moved onto it, or a row the solver cannot
// dispatch, shows as a body the kernel's checker refuses, a changed volume
// or a solid put back as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "brep/fix/solid_fixer.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_constraint_rows.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/store/kernel_body_report.h"

namespace {

const double kBlendPi = 3.14159265358979323846;

// The solid's face on a surface of the given type moved to position `to`
// of its face list (-1: last); its number from 1 in the fixer's rows, or
// -1 when the solid has no such face.
int bod_move_face(gco_block *s, int surface_type, int to)
{
    for (int id = 0; id < s->num_ents; id++) {
        if (!s->gco_data[id].header || s->gco_data[id].header->entity_type != BREPSOL)
            continue;
        brep *b = static_cast<brep *>(s->gco_data[id].entity);
        std::vector<int32_t> list(b->faceid, b->faceid + (b->nshells > 0 ? b->nfaces[0] : 0));
        for (size_t k = 0; k < list.size(); k++) {
            const face *f = static_cast<const face *>(s->gco_data[list[k]].entity);
            if (s->gco_data[f->surfid].header->entity_type != surface_type)
                continue;
            const int32_t moved = list[k];
            list.erase(list.begin() + long(k));
            const size_t at = to < 0 || size_t(to) > list.size() ? list.size() : size_t(to);
            list.insert(list.begin() + long(at), moved);
            std::copy(list.begin(), list.end(), b->faceid);
            return int(at) + 1;
        }
    }
    return -1;
}

// The number from 1 in the fixer's rows of the solid's face on a surface
// of the given type, or -1.
int bod_face_number(const gco_block *s, int surface_type)
{
    const int solid = last_brep_solid(s);
    if (solid < 0)
        return -1;
    const brep *b = static_cast<const brep *>(s->gco_data[solid].entity);
    for (int k = 0; b->nshells > 0 && k < b->nfaces[0]; k++) {
        const face *f = static_cast<const face *>(s->gco_data[b->faceid[k]].entity);
        if (s->gco_data[f->surfid].header->entity_type == surface_type)
            return k + 1;
    }
    return -1;
}

// What the kernel makes of the store's one solid: its largest deviation
// (mm), its check and its volume; false when no body could be had.
struct bod_body {
    double largest = 0;
    std::string check;
    double volume = 0;
};

bool bod_measure(gco_block *s, bod_body *out, std::string *why)
{
    kernel_test_reset();
    std::vector<int> bodies;
    if (make_store_bodies(s, &bodies, why) != 0 || bodies.size() != 1)
        return false;
    KernelDeviations d{};
    if (kernel_test_deviations(bodies[0], &d) != 0)
        return false;
    out->largest = 1000 * std::fmax(d.vertex_curve, std::fmax(d.vertex_face, d.edge_face));
    out->check = kernel_body_check(bodies[0]);
    const std::string measures = kernel_body_measures(bodies[0], 1000.0);
    const size_t at = measures.find("volume ");
    out->volume = at == std::string::npos ? 0 : std::atof(measures.c_str() + at + 7);
    *why = measures;
    kernel_test_reset();
    return true;
}

}  // namespace

TEST(BlendOrderDriver, BlendsKnockedOffTheirNeighboursHealWhereverTheyStand)
{
    const double box = 1000 - 10 * (4 - kBlendPi), rod = 90 * kBlendPi;
    struct {
        const char *fixture;
        int moved_type;    // the face moved in the solid's list (0: none)
        int to;            // its new place (-1: last)
        int damaged_type;  // the face whose surface is moved 5e-4 outward
        double volume;
    } cases[] = {
        // The round as made (between its walls), first and last.
        {"fillet_box", 0, 0, SREVOLUTION, box},
        {"fillet_box", SREVOLUTION, 0, SREVOLUTION, box},
        {"fillet_box", SREVOLUTION, -1, SREVOLUTION, box},
        // The tabulated round as made (first), between its walls and last.
        {"fillet_box_tcyl", 0, 0, TCYLINDER, box},
        {"fillet_box_tcyl", TCYLINDER, 2, TCYLINDER, box},
        {"fillet_box_tcyl", TCYLINDER, -1, TCYLINDER, box},
        // The rod: either part moved sideways, the tabulated part first (as
        // made) or last.
        {"rod", 0, 0, TCYLINDER, rod},
        {"rod", 0, 0, SREVOLUTION, rod},
        {"rod", TCYLINDER, -1, TCYLINDER, rod},
        {"rod", TCYLINDER, -1, SREVOLUTION, rod},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " moved " + std::to_string(c.moved_type) + " to " + std::to_string(c.to) +
                     " damaged " + std::to_string(c.damaged_type));
        set_default_translator_options();
        ProgressCapture log;
        g_run_log.progress_errors_enabled = 1;
        g_run_log.progress_warnings_enabled = 1;
        gco_block s{};
        init_gco_block(&s, 1);
        ASSERT_EQ(0, make_brep_fixture(c.fixture, &s));
        if (c.moved_type != 0) {
            ASSERT_GT(bod_move_face(&s, c.moved_type, c.to), 0);
        }
        const int damaged = bod_face_number(&s, c.damaged_type);
        ASSERT_GT(damaged, 0);
        const brep_damage d = make_brep_damage(BREP_DAMAGE_SHIFT_FACE, damaged, 5e-4);
        ASSERT_EQ(0, apply_brep_damage(&s, &d, nullptr));
        const int solid = last_brep_solid(&s);
        ASSERT_GE(solid, 0);
        std::string why;
        bod_body before;
        ASSERT_TRUE(bod_measure(&s, &before, &why)) << why;
        EXPECT_GT(before.largest, 4e-4);
        fix_solid_outcome out{};
        const double fix_tol = 2.5e-10 * translator_options.scale_factor;
        EXPECT_EQ(0, fix_brep_solid_outcome(&s, solid, 0, 0.001, fix_tol, &out)) << log.text();
        EXPECT_EQ(1, out.within);
        EXPECT_EQ(0, out.restored);
        EXPECT_EQ(std::string::npos, log.text().find("left unsolved")) << log.text();
        bod_body after;
        ASSERT_TRUE(bod_measure(&s, &after, &why)) << why;
        EXPECT_LE(after.largest, fix_tol);
        EXPECT_NE(std::string::npos, after.check.find("check valid")) << after.check;
        EXPECT_NEAR(c.volume, after.volume, 1e-9 * c.volume) << why;
        free_gco_block(&s);
    }
}
