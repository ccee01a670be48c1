// A torus face between two circles of its tube on a large closed
// B-surface: the surface is trimmed to the band between them, its knots
// run over [0, 1] and the face is defined again on it; a smaller surface,
// or a face without the two opposite loops, is left as defined.
#include "parasolid/read/ps_torus_band.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_conversions.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/surface_closure.h"
#include "parasolid/read/ps_face_definition.h"
#include "platform/kernel_ki/ki_codes.h"
#include "tests/geometry/surface_records.h"
#include "tests/parasolid/ps_test_store.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class PsTorusBand : public PsKernelTest {};

const double kBandPi = 3.14159265358979323846;
const double kBandR = 20, kBandr = 5;

// A torus about z (major 20, minor 5) as a psurface: u round the tube, v
// round the axis.
psurface *band_torus_psurface()
{
    return ps_test_revolved_arc_psurface(kBandR, kBandr, 0.0, 2 * kBandPi);
}

// The circle of the tube at angle a, as an edge of the store.
int band_circle_edge(PsTestStore &st, double a)
{
    const double centre[3] = {0, 0, kBandr * std::sin(a)}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int curve = st.add(CONIC, create_conic(200, centre, kBandR + kBandr * std::cos(a), 0.0, 2 * kBandPi, I));
    double P[3] = {kBandR + kBandr * std::cos(a), 0, kBandr * std::sin(a)};
    int v = st.vertex_at(P);
    return st.edge_on(curve, v, v);
}

struct BandFace {
    int surface, face;
};

// A face of two loops, each one circle of the tube: at angle a against
// the turn and at angle b along it (directions per loop).
BandFace band_face(PsTestStore &st, double a, double b, int dir_a, int dir_b)
{
    int s = st.add(PSURFACE, band_torus_psurface());
    int ea = band_circle_edge(st, a), eb = band_circle_edge(st, b);
    face *f = create_face(2100, -1, s, 2, 2, 1);
    f->nedges[0] = f->nedges[1] = 1;
    f->edgeptr[0] = ea;
    f->direction[0] = dir_a;
    f->edgeptr[1] = eb;
    f->direction[1] = dir_b;
    int fid = st.add(FACE, f);
    return {s, fid};
}

// The diagonal of the box of the surface's poles.
double band_pole_diagonal()
{
    psurface *ps = band_torus_psurface();
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (int r = 0; r < ps->nrows; r++)
        for (int c = 0; c < ps->ncols; c++)
            for (int i = 0; i < 3; i++) {
                lo[i] = std::min(lo[i], ps->rows[r][4 * c + i]);
                hi[i] = std::max(hi[i], ps->rows[r][4 * c + i]);
            }
    free_psurface(&ps);
    return std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                     (hi[2] - lo[2]) * (hi[2] - lo[2]));
}

TEST_F(PsTorusBand, LargeTorusSurfaceIsTrimmedToTheBandOfItsFace)
{
    translator_options.scale_factor = 1;  // ten metres are ten model units
    PsTestStore st;
    PsLogCapture log;
    // Which loop runs forwards depends on how the circles meet the
    // surface's parameters: both pairings are tried, one must trim.
    bool trimmed = false;
    for (int flip = 0; flip < 2 && !trimmed; flip++) {
        BandFace bf = band_face(st, 0.4, 2.0, flip, 1 - flip);
        ASSERT_EQ(0, define_face_ps(&st.block, bf.face, KI_surface_torus)) << log.text();
        psurface *before = st.rec<psurface>(bf.surface);
        int nrows = before->nrows, ncols = before->ncols;
        ASSERT_EQ(0, retrim_torus_band_psurface(&st.block, bf.face, KI_surface_torus)) << log.text();
        psurface *ps = st.rec<psurface>(bf.surface);
        if (ps->nrows == nrows && ps->ncols == ncols)
            continue;
        trimmed = true;
        int uc = 0, vc = 0;
        double box[4];
        check_psurface_closed(ps, &uc, &vc, box);
        EXPECT_NEAR(0.0, box[0], 1e-12);
        EXPECT_NEAR(1.0, box[2], 1e-12);
        EXPECT_EQ(0, uc);
        EXPECT_EQ(1, vc);
        // The origin is the first pole.
        EXPECT_EQ(0.0, ps->rows[0][0]);
        EXPECT_EQ(0.0, ps->rows[0][1]);
        EXPECT_EQ(0.0, ps->rows[0][2]);
        // The surface still lies on the torus, between the two circles.
        for (int i = 0; i <= 8; i++)
            for (int j = 0; j <= 8; j++) {
                double uv[2] = {i / 8.0, box[1] + (box[3] - box[1]) * j / 8.0}, P[3];
                ASSERT_EQ(0, eval_gco_surface(st.entries(), bf.surface, 1, uv, P));
                double rho = std::hypot(P[0], P[1]);
                EXPECT_NEAR(kBandr, std::hypot(rho - kBandR, P[2]), 1e-4);
                double angle = std::atan2(P[2], rho - kBandR);
                EXPECT_GT(angle, 0.4 - 1e-4);
                EXPECT_LT(angle, 2.0 + 1e-4);
            }
        // The face's uv curves were made again and lie on its circles.
        face *f = st.rec<face>(bf.face);
        ASSERT_EQ(2, f->ndom);
        for (int k = 0; k < 2; k++) {
            ASSERT_NE(nullptr, f->edgecurve[k]);
            double t = 0.5, uv[3], P[3];
            ASSERT_EQ(0, eval_pcurve(f->edgecurve[k], 1, &t, 1, uv));
            ASSERT_EQ(0, eval_gco_surface(st.entries(), bf.surface, 1, uv, P));
            double a = f->edgeptr[k] == f->edgeptr[0] ? 0.4 : 2.0;
            EXPECT_NEAR(kBandr * std::sin(a), P[2], 1e-3);
        }
    }
    EXPECT_TRUE(trimmed);
}

TEST_F(PsTorusBand, SmallSurfaceOrLoopsOfOneSenseAreLeftAsDefined)
{
    // The pole box's diagonal just under ten metres.
    double under = band_pole_diagonal() / 10 * 1.0001;
    struct Case {
        const char *name;
        double scale;
        int dir_a, dir_b;
    } cases[] = {
        {"under ten metres", under, 0, 1},
        {"under ten metres, other pairing", under, 1, 0},
        {"both loops one way", 1, 1, 1},
        {"both loops the other way", 1, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        translator_options.scale_factor = c.scale;
        PsTestStore st;
        PsLogCapture log;
        BandFace bf = band_face(st, 0.4, 2.0, c.dir_a, c.dir_b);
        if (define_face_ps(&st.block, bf.face, KI_surface_torus) != 0)
            continue;
        psurface *ps = st.rec<psurface>(bf.surface);
        int nrows = ps->nrows, ncols = ps->ncols;
        double first = ps->uknots[0];
        pcurve *curve = st.rec<face>(bf.face)->edgecurve[0];
        EXPECT_EQ(0, retrim_torus_band_psurface(&st.block, bf.face, KI_surface_torus));
        ps = st.rec<psurface>(bf.surface);
        EXPECT_EQ(nrows, ps->nrows);
        EXPECT_EQ(ncols, ps->ncols);
        EXPECT_EQ(first, ps->uknots[0]);
        EXPECT_EQ(curve, st.rec<face>(bf.face)->edgecurve[0]);
    }
}

}  // namespace
