// Profiles and guides of swept primitives cleaned for the NX writer: gaps
// closed or left by their size and the primitive's kind, an open profile of
// a revolution closed through its axis, B-spline lines and arcs made lines
// and arcs, and the sweep vector turned to the profile's normal.
#include "brep/check/primitive_contours.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "geometry/entity_ops/curve_end_points.h"

#include "tests/brep/brep_test_store.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int pcf_line(brep_test_store &s, const double *a, const double *b)
{
    const double six[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    return s.add(STRING, create_string(303, six, 304));
}

// An arc of radius r about the origin in the x z plane, angles measured
// from +x towards +z.
int pcf_xz_arc(brep_test_store &s, double r, double from, double to)
{
    const double c[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    return s.add(CONIC, create_conic(200, c, r, from, to, orient));
}

// A primitive of the kind over one loop of the curves; a Vase about the z
// axis, a guided sweep with the guides given.
int pcf_primitive(brep_test_store &s, int kind, const std::vector<int32_t> &loop,
                  const std::vector<int32_t> &guides = {})
{
    const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int32_t count = (int32_t)loop.size();
    cont_def *def =
        loop.empty() ? build_cont_def(0, nullptr, nullptr, 0, plane) : build_cont_def(1, &count, loop.data(), 0, plane);
    psol *ps = create_psol(PSOL_FULL, kind);
    if (kind == 6) {
        prswp *v = create_prswp(0);
        v->contour = def;
        v->axis_dir[0] = v->axis_dir[1] = 0.0;
        v->axis_dir[2] = 1.0;
        ps->prim = v;
    } else if (kind == 8) {
        plswp *p = create_plswp(0);
        p->contour = def;
        ps->prim = p;
    } else {
        pswgd *g = create_pswgd(0);
        g->contour = def;
        g->num_guides = (int32_t)guides.size();
        g->guide_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * (guides.size() + 1)));
        for (size_t k = 0; k < guides.size(); k++)
            g->guide_ids[k] = guides[k];
        ps->prim = g;
    }
    return s.add(PRIMSOL, ps);
}

cont_dom *pcf_loop(brep_test_store &s, int prim)
{
    const psol *ps = static_cast<const psol *>(s.block.gco_data[prim].entity);
    const cont_def *def = ps->psol_type == 6   ? static_cast<prswp *>(ps->prim)->contour
                          : ps->psol_type == 8 ? static_cast<plswp *>(ps->prim)->contour
                                               : static_cast<pswgd *>(ps->prim)->contour;
    return def->sols[0]->doms[0];
}

void pcf_ends(brep_test_store &s, int id, double ends[6])
{
    ASSERT_EQ(get_curve_end_points(s.block.gco_data, id, ends), 0);
}

struct PcfOptions {
    PcfOptions()
    {
        set_default_translator_options();
        translator_options.units_factor = 1.0;
    }
};

}  // namespace

// Four lines of a square with a gap between lines 1 and 2: line 1's end
// moves onto line 2's start when the gap lies above 1e-8 (Fix 2); a Vase
// leaves a gap of 0.5 open, a Prism and a guided sweep close it.
TEST(PrimitiveContours, GapsClosedByTheirSizeAndKind)
{
    PcfOptions opts;
    const struct {
        const char *name;
        int kind;
        double gap;
        bool closed;
    } rows[] = {
        {"prism 1e-3", 8, 1e-3, true}, {"prism 1e-9", 8, 1e-9, false}, {"prism 0.5", 8, 0.5, true},
        {"vase 1e-3", 6, 1e-3, true},  {"vase 0.5", 6, 0.5, false},    {"guided sweep 0.5", 27, 0.5, true},
    };
    for (const auto &r : rows) {
        brep_test_store s;
        const double p0[3] = {10, 0, 0}, p1[3] = {20, 0, 0}, p2[3] = {20, 10, 0}, p2b[3] = {20, 10 + r.gap, 0},
                     p3[3] = {10, 10, 0};
        std::vector<int32_t> loop = {pcf_line(s, p0, p1), pcf_line(s, p1, p2), pcf_line(s, p2b, p3),
                                     pcf_line(s, p3, p0)};
        const int prim = pcf_primitive(s, r.kind, loop);
        int next = s.block.num_ents;
        ProgressCapture cap;
        g_run_log.progress_debug_enabled = 1;
        EXPECT_EQ(fix_primitive_contour(&s.block, &next, prim, 1), 0) << r.name;
        const std::string log = cap.text();
        double e1[6], e2[6];
        pcf_ends(s, loop[1], e1);
        pcf_ends(s, loop[2], e2);
        EXPECT_EQ(e1[4] == e2[1], r.closed) << r.name << ": " << e1[4] << " " << e2[1];
        EXPECT_EQ(e2[1], 10 + r.gap) << r.name << ": line 2 stays";
        EXPECT_EQ(log.find("<FEAT> : Fix 2 : Fixing curve 1 gco id 1 he_id 1 end to be at point X "
                           "20.000000 Y ") != std::string::npos,
                  r.closed)
            << r.name << "\n"
            << log;
        EXPECT_NE(log.find("<FEAT> : Begin fixing contour for primitive " + std::to_string(prim)), std::string::npos);
        EXPECT_EQ(pcf_loop(s, prim)->num_curves, 4) << r.name << ": no lines added";
    }
}

// A loop whose last curve ends 1e-3 short of the first curve's start is
// closed (Fix ends); one 0.5 short is not.
TEST(PrimitiveContours, LoopEndsJoinedWhenClose)
{
    PcfOptions opts;
    for (double gap : {1e-3, 0.5}) {
        brep_test_store s;
        const double p0[3] = {0, 0, 0}, p1[3] = {5, 0, 0}, p2[3] = {5, 5, 0}, p3[3] = {gap, 0, 0};
        std::vector<int32_t> loop = {pcf_line(s, p0, p1), pcf_line(s, p1, p2), pcf_line(s, p2, p3)};
        const int prim = pcf_primitive(s, 8, loop);
        int next = s.block.num_ents;
        ProgressCapture cap;
        g_run_log.progress_debug_enabled = 1;
        fix_primitive_contour(&s.block, &next, prim, 1);
        double e[6];
        pcf_ends(s, loop[2], e);
        EXPECT_EQ(e[3] == 0.0, gap < 0.1) << gap;
        EXPECT_EQ(cap.text().find("<FEAT> : Fix ends : Fixing curve 2 gco id 2 he_id 2 end") != std::string::npos,
                  gap < 0.1)
            << cap.text();
    }
}

// An open Vase profile: an arc from the axis to the axis gets one axis line
// between its ends; an arc whose ends lie off the axis gets a join line from
// its end to the axis, the axis line and a join line back to its start.
TEST(PrimitiveContours, OpenVaseProfileClosedThroughTheAxis)
{
    PcfOptions opts;
    const struct {
        const char *name;
        double from, to;
        int added;
        const char *first;
    } rows[] = {
        {"axis to axis", -M_PI / 2, M_PI / 2, 1, "<FEAT> : Add 1 : Adding axis line  between point"},
        {"off the axis", -M_PI / 3, M_PI / 3, 3, "<FEAT> : Add 0 : Adding join line  between point"},
    };
    for (const auto &r : rows) {
        brep_test_store s;
        const int arc = pcf_xz_arc(s, 5.0, r.from, r.to);
        const int prim = pcf_primitive(s, 6, {arc});
        const int before = s.block.num_ents;
        int next = before;
        ProgressCapture cap;
        g_run_log.progress_debug_enabled = 1;
        ASSERT_EQ(fix_primitive_contour(&s.block, &next, prim, 1), 0);
        EXPECT_EQ(next, before + r.added) << r.name;
        EXPECT_EQ(s.block.num_ents, before + r.added) << r.name;
        const cont_dom *dom = pcf_loop(s, prim);
        ASSERT_EQ(dom->num_curves, 1 + r.added) << r.name;
        EXPECT_NE(cap.text().find(r.first), std::string::npos) << cap.text();
        // The lines run on from the arc's end back to its start, each
        // starting where the one before ends.
        double arc_ends[6], prev[3];
        pcf_ends(s, arc, arc_ends);
        for (int k = 0; k < 3; k++)
            prev[k] = arc_ends[3 + k];
        for (int c = 1; c < dom->num_curves; c++) {
            const int id = dom->curve_ids[c];
            const gco_data &e = s.block.gco_data[id];
            EXPECT_EQ(e.header->entity_type, STRING);
            EXPECT_EQ(e.header->usage, 'g');
            EXPECT_EQ(e.header->layer_number, 1);
            EXPECT_EQ(e.he_id, 0);
            EXPECT_STREQ(dom->curve_value_exps[c], "0.0");
            double l[6];
            pcf_ends(s, id, l);
            for (int k = 0; k < 3; k++) {
                EXPECT_NEAR(l[k], prev[k], 1e-12) << r.name << " curve " << c;
                prev[k] = l[3 + k];
            }
        }
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(prev[k], arc_ends[k], 1e-12) << r.name << ": back at the start";
    }
}

// A straight cubic becomes a line, a rational cubic that is a quarter
// circle an arc; a cubic arc of 0.3 degrees stays a pcurve. The guide of a
// guided sweep is converted the same way.
TEST(PrimitiveContours, SplinesBecomeLinesAndArcs)
{
    PcfOptions opts;
    // The quarter circle of radius 10 about the origin in z = 0: the
    // rational quadratic raised to degree 3 (homogeneous poles G1 = (H0 +
    // 2 H1) / 3, G2 = (2 H1 + H2) / 3).
    const double w = std::sqrt(0.5);
    double q3[16];
    const double W1 = (1 + 2 * w) / 3, W2 = (2 * w + 1) / 3;
    const double Q[4][3] = {{10, 0, 0},
                            {(10 + 2 * 10 * w) / 3 / W1, (2 * 10 * w) / 3 / W1, 0},
                            {(2 * 10 * w) / 3 / W2, (2 * 10 * w + 10) / 3 / W2, 0},
                            {0, 10, 0}};
    const double Ww[4] = {1, W1, W2, 1};
    for (int j = 0; j < 4; j++) {
        for (int k = 0; k < 3; k++)
            q3[4 * j + k] = Q[j][k];
        q3[4 * j + 3] = Ww[j];
    }
    const double knots[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0}, range[2] = {0, 1};
    // 0.3 degrees of a circle of radius 1000 as a cubic Bezier.
    const double a = 0.3 * M_PI / 180, kk = 4.0 / 3 * std::tan(a / 4), R = 1000;
    const double small[16] = {R,
                              0,
                              0,
                              1,
                              R,
                              R * kk,
                              0,
                              1,
                              R * (std::cos(a) + kk * std::sin(a)),
                              R * (std::sin(a) - kk * std::cos(a)),
                              0,
                              1,
                              R * std::cos(a),
                              R * std::sin(a),
                              0,
                              1};
    const double straight[16] = {0, 0, 0, 1, 1, 1, 0, 1, 2, 2, 0, 1, 3, 3, 0, 1};
    const struct {
        const char *name;
        const double *poles;
        int rational;
        int type;
    } rows[] = {
        {"quarter circle", q3, 1, CONIC},
        {"0.3 degree arc", small, 0, PCURVE},
        {"straight", straight, 0, STRING},
    };
    for (const auto &r : rows) {
        for (int kind : {8, 27}) {
            brep_test_store s;
            const int id =
                s.add(PCURVE, create_pcurve(702, 3, 4, r.poles, knots, origin, 0, range, 0, r.rational, 0, 0, 0));
            double before[6];
            pcf_ends(s, id, before);
            const int prim = kind == 8 ? pcf_primitive(s, 8, {id}) : pcf_primitive(s, 27, {}, {id});
            int next = s.block.num_ents;
            if (kind == 8)
                fix_primitive_contour(&s.block, &next, prim, 0);
            else
                fix_primitive_guide(&s.block, &next, prim, 0);
            EXPECT_EQ(s.block.gco_data[id].header->entity_type, r.type) << r.name << " kind " << kind;
            double after[6];
            pcf_ends(s, id, after);
            for (int k = 0; k < 6; k++)
                EXPECT_NEAR(after[k], before[k], 1e-6) << r.name;
            if (r.type == CONIC) {
                const conic *c = static_cast<const conic *>(s.block.gco_data[id].entity);
                EXPECT_NEAR(c->hmajor, 10.0, 1e-6);
                EXPECT_NEAR(c->end_angle - c->start_angle, M_PI / 2, 1e-6);
            }
        }
    }
}

// The sweep vector 1 degree off the profile's normal, pointing away from
// it, is reversed and the extents divided by its cosine (then swapped with
// the limit records); one 30 degrees off stays as it is.
TEST(PrimitiveContours, SweepVectorTurnedToTheProfileNormal)
{
    const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const double d = M_PI / 180;
    double first[9], last[9];
    for (int k = 0; k < 9; k++) {
        first[k] = k;
        last[k] = 10 + k;
    }
    double sweep[3] = {std::sin(d), 0, -std::cos(d)}, ext[2] = {0, 10};
    ASSERT_EQ(align_sweep_vector_to_contour(plane, first, last, sweep, ext), 0);
    const double c = -std::cos(d);
    EXPECT_DOUBLE_EQ(sweep[0], -std::sin(d));
    EXPECT_DOUBLE_EQ(sweep[2], std::cos(d));
    EXPECT_DOUBLE_EQ(ext[0], 10 / c);
    EXPECT_DOUBLE_EQ(ext[1], 0 / c);
    EXPECT_EQ(first[0], 10);
    EXPECT_EQ(last[8], 8);
    double off[3] = {std::sin(30 * d), 0, std::cos(30 * d)}, ext2[2] = {0, 10};
    ASSERT_EQ(align_sweep_vector_to_contour(plane, first, last, off, ext2), 0);
    EXPECT_EQ(off[0], std::sin(30 * d));
    EXPECT_EQ(ext2[1], 10);
}
