// The edge fitters by curve kind: a string maps point by point where its
// segments stay on the surface and says -1 where they leave it; the general
// method's polyline lies on the edge at every pole; a forced fit takes any
// fit; the dispatch takes a pcurve the tight fit refuses to the general
// method and says so, while the dispatch within a tolerance does not.
#include "brep/split/edge_fitters.h"

#include "brep/check/face_curvelist_tol.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/surface_eval.h"
#include "gco/records/polyline_pcurves.h"
#include "tests/gco/capture.h"
#include "tests/geometry/curve_entries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const double kEfPi = 3.14159265358979323846;

// Entries: 0 cylinder r 5 about z (u along z, v the angle from x), 1 sphere
// r 4 at the origin, 2 the curve under test.
struct EfEntries {
    test_entries e{3};
    cylinder *cyl;
    sphere *sph;
    void *curve = nullptr;
    int curve_type = 0;
    EfEntries()
    {
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
        cyl = create_cylinder(3000, 5.0, o, x, z);
        sph = create_sphere(3200, 4.0, o, x, z);
        e.set(0, CYLINDER, cyl);
        e.set(1, SPHERE, sph);
        set_default_translator_options();
        translator_options.units_factor = 1.0;
    }
    ~EfEntries()
    {
        free_cylinder(&cyl);
        free_sphere(&sph);
        if (curve_type == STRING) {
            string *s = static_cast<string *>(curve);
            free_string(&s);
        } else if (curve_type == CONIC) {
            conic *c = static_cast<conic *>(curve);
            free_conic(&c);
        } else if (curve_type == PCURVE) {
            pcurve *c = static_cast<pcurve *>(curve);
            free_pcurve(&c);
        }
    }
    void set_curve(int type, void *record)
    {
        curve = record;
        curve_type = type;
        e.set(2, type, record);
    }
    gco_data *entries() { return e.entries(); }
};

// Every pole of a uv polyline put on the surface.
void ef_poles_on_surface(gco_data *entries, int s, const pcurve *c, std::vector<double> &P)
{
    P.resize(3 * (size_t)c->npoints);
    for (int i = 0; i < c->npoints; i++) {
        const double uv[2] = {c->points[i * GCO_POLE_SIZE] + c->origin[0],
                              c->points[i * GCO_POLE_SIZE + 1] + c->origin[1]};
        ASSERT_EQ(0, eval_gco_surface(entries, s, 1, uv, &P[3 * (size_t)i]));
    }
}

}  // namespace

TEST(EdgeFitters, StringsMapPointByPointWhileTheirSegmentsStayOnTheSurface)
{
    struct string_case {
        const char *name;
        double a[3], b[3];
        int expect;
    } cases[] = {
        {"along the axis", {0, 5, 0}, {0, 5, 3}, 0},
        {"a chord inside the cylinder", {5, 0, 0}, {0, 5, 0}, -1},
        {"a point off the cylinder", {6, 0, 0}, {6, 0, 3}, -1},
    };
    for (const string_case &c : cases) {
        for (int direction : {1, -1}) {
            SCOPED_TRACE(std::string(c.name) + (direction < 0 ? " reversed" : ""));
            EfEntries t;
            t.set_curve(STRING, create_string(302, c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2], 304));
            pcurve *uv = nullptr;
            double ends[6];
            ASSERT_EQ(c.expect, map_string_edge_uv(t.entries(), 0, 2, direction, ends, &uv));
            if (c.expect != 0) {
                EXPECT_EQ(nullptr, uv);
                continue;
            }
            ASSERT_NE(nullptr, uv);
            std::vector<double> P;
            ef_poles_on_surface(t.entries(), 0, uv, P);
            const double *first = direction > 0 ? c.a : c.b, *last = direction > 0 ? c.b : c.a;
            for (int k = 0; k < 3; k++) {
                EXPECT_NEAR(first[k], P[k], 1e-9);
                EXPECT_NEAR(last[k], P[P.size() - 3 + k], 1e-9);
                EXPECT_NEAR(first[k], ends[k], 1e-12);
                EXPECT_NEAR(last[k], ends[3 + k], 1e-12);
            }
            free_pcurve(&uv);
        }
    }
    EfEntries t;
    const double c0[3] = {0, 0, 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    t.set_curve(CONIC, create_conic(200, c0, 5.0, 0.0, 1.0, I));
    pcurve *uv = nullptr;
    EXPECT_EQ(-1, map_string_edge_uv(t.entries(), 0, 2, 1, nullptr, &uv));
}

TEST(EdgeFitters, TheGeneralMethodsPolylineLiesOnTheEdgeAtEveryPole)
{
    // A latitude circle of the sphere r 4 at z = 2 (radius sqrt 12), whole
    // and across the seam; a circle 0.1 off the sphere is refused.
    struct alt_case {
        const char *name;
        double radius, from, to;
        int expect;
    } cases[] = {
        {"whole latitude", std::sqrt(12.0), 0.0, 2 * kEfPi, 0},
        {"across the seam", std::sqrt(12.0), -1.0, 1.0, 0},
        {"off the sphere", std::sqrt(12.0) + 0.1, 0.0, 1.0, -1},
    };
    for (const alt_case &c : cases) {
        SCOPED_TRACE(c.name);
        EfEntries t;
        const double centre[3] = {0, 0, 2}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        t.set_curve(CONIC, create_conic(200, centre, c.radius, c.from, c.to, I));
        pcurve *uv = nullptr;
        ASSERT_EQ(c.expect, fit_edge_curve_uv_alt(t.entries(), 1, 2, 1, nullptr, &uv));
        if (c.expect != 0)
            continue;
        ASSERT_NE(nullptr, uv);
        EXPECT_EQ(1, uv->degree);
        EXPECT_GE(uv->npoints, 9);
        std::vector<double> P;
        ef_poles_on_surface(t.entries(), 1, uv, P);
        for (int i = 0; i < uv->npoints; i++) {
            EXPECT_NEAR(c.radius, std::hypot(P[3 * i], P[3 * i + 1]), 1e-9) << i;
            EXPECT_NEAR(2.0, P[3 * i + 2], 1e-9) << i;
        }
        EXPECT_NEAR(c.radius * std::cos(c.from), P[0], 1e-9);
        EXPECT_NEAR(c.radius * std::sin(c.from), P[1], 1e-9);
        // The polyline runs on without a jump across the seam.
        for (int i = 1; i < uv->npoints; i++)
            EXPECT_LT(std::fabs(uv->points[i * GCO_POLE_SIZE + 1] - uv->points[(i - 1) * GCO_POLE_SIZE + 1]), 1.0);
        free_pcurve(&uv);
    }
}

TEST(EdgeFitters, ForcedFitsRelaxAndTheDispatchFallsBackOnlyWithoutATolerance)
{
    // A quarter circle 2e-4 off the cylinder: beyond the default fit,
    // within the relaxed one.
    {
        EfEntries t;
        const double c0[3] = {0, 0, 1}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        t.set_curve(CONIC, create_conic(200, c0, 5.0002, 0.0, kEfPi / 2, I));
        // Both forcing fields make any fit acceptable; one alone does not.
        for (int force : {0, 1}) {
            translator_options.make_face_force = force;
            translator_options.make_face_force_pass = force;
            pcurve *uv = nullptr;
            EXPECT_EQ(force ? 0 : -1, fit_edge_curve_uv(t.entries(), 0, 2, 1, nullptr, &uv)) << force;
            if (uv)
                free_pcurve(&uv);
        }
        translator_options.make_face_force = 0;
        translator_options.make_face_force_pass = 0;
    }
    // A straight pcurve 3e-3 outside the cylinder along its axis: the fits
    // refuse it, the general method takes it.
    ProgressCapture capture;
    EfEntries t;
    pcurve *line = nullptr;
    ASSERT_EQ(0, create_line_pcurve(5.003, 0, 0, 5.003, 0, 3, &line));
    t.set_curve(PCURVE, line);
    pcurve *uv = nullptr;
    EXPECT_NE(0, fit_pcurve_edge_uv(t.entries(), 0, 2, 1, nullptr, &uv));
    EXPECT_NE(0, create_edge_curve_by_type_tol(t.entries(), 0, 2, 1, 5e-5, nullptr, &uv));
    EXPECT_EQ(std::string::npos, capture.text().find("Alternate method OK"));
    ASSERT_EQ(0, create_edge_curve_by_type(t.entries(), 0, 2, -1, nullptr, &uv)) << capture.text();
    EXPECT_NE(std::string::npos, capture.text().find("  - Alternate method OK, ignore last error(s)\n"));
    // Reversed: it runs from z = 3 down to z = 0 (u is z on this cylinder).
    EXPECT_NEAR(3.0, uv->points[0] + uv->origin[0], 1e-9);
    EXPECT_NEAR(0.0, uv->points[(uv->npoints - 1) * GCO_POLE_SIZE] + uv->origin[0], 1e-9);
    free_pcurve(&uv);
}
