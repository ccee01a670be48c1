// vo2406_v4write on an NX part whose parabola, hyperbola and ellipse lie
// beyond the model dimension, as a user runs it: each is written as a curve,
// and read back from the CATIA V4 model it lies within the model's curve
// tolerance of its closed form at 200 points.
#include "cat_read_back.h"
#include "run_program.h"
#include "tests/support/nx/nx_part_builder.h"

#include "gco/store/entity_header.h"
#include "geometry/entity_ops/curve_eval.h"
#include "platform/nx_core/nx_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// One NX conic with an identity matrix: its point at t is the centre plus
// the local point turned by the rotation.
struct far_conic {
    const char *name;
    int subtype;  // 2 ellipse, 3 parabola, 4 hyperbola
    double rotation, start, end, centre[3], k1, k2;
};

void far_conic_point(const far_conic &c, double t, double out[3])
{
    double x, y;
    if (c.subtype == 2)
        x = c.k1 * std::cos(t), y = c.k2 * std::sin(t);
    else if (c.subtype == 3)
        x = t * t / (4 * c.k1), y = t;  // k1 the focal length
    else
        x = c.k1 / std::cos(t), y = c.k2 * std::tan(t);
    const double cr = std::cos(c.rotation), sr = std::sin(c.rotation);
    out[0] = c.centre[0] + cr * x - sr * y;
    out[1] = c.centre[1] + sr * x + cr * y;
    out[2] = c.centre[2];
}

// Dense polylines of the curves of a CATIA V4 model, by name, and the
// model's curve tolerance.
struct far_curves_read {
    std::map<std::string, std::vector<double>> polylines;
    double curve_tolerance = 0.0;
};

far_curves_read read_far_curves(const std::string &path)
{
    far_curves_read out;
    const int n = 20000;
    std::vector<double> params(n + 1);
    for (int i = 0; i <= n; i++)
        params[i] = double(i) / n;
    read_back_cat_model(
        path, "", false,
        [&](gco_block *store, int i, const char *tag) {
            gco_data &e = store->gco_data[i];
            std::vector<double> points(3 * (n + 1));
            if (e.header->entity_type == PCURVE &&
                eval_pcurve(static_cast<pcurve *>(e.entity), n + 1, params.data(), 1, points.data()) == 0)
                out.polylines[tag] = points;
        },
        &out.curve_tolerance);
    return out;
}

// The distance of p from the polyline.
double far_distance(const std::vector<double> &line, const double p[3])
{
    double best = 1e300;
    for (size_t i = 0; i + 5 < line.size(); i += 3) {
        const double *a = &line[i], *b = &line[i + 3];
        double ab[3], ap[3], len2 = 0, dot = 0;
        for (int k = 0; k < 3; k++) {
            ab[k] = b[k] - a[k];
            ap[k] = p[k] - a[k];
            len2 += ab[k] * ab[k];
            dot += ab[k] * ap[k];
        }
        const double s = len2 > 0 ? std::fmin(1.0, std::fmax(0.0, dot / len2)) : 0.0;
        double d2 = 0;
        for (int k = 0; k < 3; k++)
            d2 += (ap[k] - s * ab[k]) * (ap[k] - s * ab[k]);
        best = std::fmin(best, d2);
    }
    return std::sqrt(best);
}

TEST(V4writeFarConics, ConicsBeyondTheModelDimensionKeepTheirShape)
{
    // A millimetre part: the model dimension is 10 m, its curve tolerance
    // 0.1 mm.
    const far_conic conics[] = {
        {"PARABOLA_FAR", 3, 0.3, -900.0, 1200.0, {12000.0, -300.0, 40.0}, 25.0, 0.0},
        {"PARABOLA_WIDE", 3, -2.0, -2500.0, 400.0, {-7600.0, 10500.0, 0.0}, 800.0, 0.0},
        {"HYPERBOLA_FAR", 4, 0.0, -1.2, 1.3, {-15000.0, 200.0, 0.0}, 300.0, 150.0},
        {"ELLIPSE_FAR", 2, 1.0, 0.5, 5.5, {8000.0, 11000.0, -20.0}, 3000.0, 800.0},
    };
    scratch_dir s;
    std::vector<nxb_object> rows;
    for (const far_conic &c : conics) {
        nxb_object o;
        o.type = 6;
        o.subtype = c.subtype;
        o.values = {c.rotation, c.start, c.end, c.centre[0], c.centre[1], c.centre[2], c.k1, c.k2};
        o.name = c.name;
        rows.push_back(o);
    }
    nx_test_reset();
    ASSERT_EQ(0, nxb_build_part(s.path("far.prt"), 1, rows, nullptr));
    nx_test_reset();
    program_run r = run_program(V4WRITE_PROGRAM, {"far.prt", "far.model", "", "noditto"}, s.dir,
                                {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
    const std::string log = read_file(s.path("qxcprogressuc.log"));
    EXPECT_EQ(r.exit_code, 0) << log;
    EXPECT_EQ(log.find("beyond the tolerance"), std::string::npos) << log;
    far_curves_read got = read_far_curves(s.path("far.model"));
    EXPECT_NEAR(got.curve_tolerance, 0.1, 1e-12);
    for (const far_conic &c : conics) {
        SCOPED_TRACE(c.name);
        auto g = got.polylines.find(c.name);
        ASSERT_TRUE(g != got.polylines.end()) << log;
        double worst = 0.0;
        for (int i = 0; i < 200; i++) {
            double p[3];
            far_conic_point(c, c.start + (c.end - c.start) * i / 199.0, p);
            worst = std::fmax(worst, far_distance(g->second, p));
        }
        EXPECT_LE(worst, got.curve_tolerance);
    }
}

}  // namespace
