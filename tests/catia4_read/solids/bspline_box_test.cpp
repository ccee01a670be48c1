// A box whose top is a bicubic surface written as polynomial patches with
// a B-spline block (non-uniform knots: spans 1, 2.5, 0.5 in u and 0.3, 1.7
// in v; and uniform ones), its sides and bottom on face-support planes,
// read by the volume pass with and without continuity mode, in millimetre
// and inch models and as a box of 0.05 inch: one closed solid whose top
// face, trimmed where its edges lie, gives the volume and area of the
// closed integrals.
#include "catia4_read/file/masks.h"
#include "catia4_read/solids/solid_passes.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/catia4_read/solids/bspline_face_parts.h"
#include "tests/catia4_read/solids/plane_face_models.h"

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// The top: x = ax U, y = by V, z = hz (1 + a small cubic) over [0, U1] x
// [0, V1], as frt_bicubic's coefficients.
std::vector<double> bbt_poly(double ax, double by, double hz)
{
    std::vector<double> poly = frt_bicubic(10.0);
    poly[1] = ax;
    poly[16 + 4] = by;
    for (int i = 0; i < 16; ++i)
        poly[32 + size_t(i)] *= hz;
    return poly;
}

std::array<double, 3> bbt_point(const std::vector<double> &poly, double U, double V)
{
    std::array<double, 3> p{};
    for (int d = 0; d < 3; ++d)
        for (int b = 0; b < 4; ++b)
            for (int a = 0; a < 4; ++a)
                p[size_t(d)] += poly[size_t(d * 16 + b * 4 + a)] * std::pow(U, a) * std::pow(V, b);
    return p;
}

// The volume under the top over the footprint: ax by times the integral of
// z over [0, U1] x [0, V1], in closed form.
double bbt_volume(const std::vector<double> &poly, double U1, double V1)
{
    double integral = 0;
    for (int b = 0; b < 4; ++b)
        for (int a = 0; a < 4; ++a)
            integral += poly[size_t(32 + b * 4 + a)] * std::pow(U1, a + 1) / (a + 1) * std::pow(V1, b + 1) / (b + 1);
    return poly[1] * poly[20] * integral;
}

// A planar face's u,v segment of a 3D segment (order k, x then y then z
// coefficients) on the plane through o with unit axes u, v.
tmw_poly_segment bbt_on_plane(const tmw_poly_segment &s, const double o[3], const double u[3], const double v[3])
{
    const int k = s.order;
    tmw_poly_segment out{k, std::vector<double>(2 * size_t(k), 0.0)};
    for (int j = 0; j < k; ++j)
        for (int d = 0; d < 3; ++d) {
            const double c = s.coeffs[size_t(d * k + j)] - (j == 0 ? o[d] : 0.0);
            out.coeffs[size_t(j)] += c * u[d];
            out.coeffs[size_t(k + j)] += c * v[d];
        }
    return out;
}

tmw_poly_segment bbt_line(const std::array<double, 3> &a, const std::array<double, 3> &b)
{
    return tmw_poly_segment{2, {a[0], b[0] - a[0], a[1], b[1] - a[1], a[2], b[2] - a[2]}};
}

struct bbt_case {
    const char *what;
    std::vector<double> uk, vk;
    bool uniform_block;
    double units;
    double ax, by, hz;
};

// The model: the top face, four sides and the bottom, and a volume over
// them, chained. The poly comes back for the integrals.
void bbt_model(fst_model &fm, const bbt_case &c, std::vector<double> *poly_out)
{
    tmw_model &m = fm.m;
    const std::vector<double> poly = bbt_poly(c.ax, c.by, c.hz);
    *poly_out = poly;
    const int nu = int(c.uk.size()) - 1, nv = int(c.vk.size()) - 1;
    const double U1 = c.uk.back(), V1 = c.vk.back();
    tmw_element top = frt_bspline_surface_element("TOPSUR", c.uk, c.vk, c.uniform_block, poly, m.form);
    const int surface = int(m.elements.size());
    m.elements.push_back(top);

    // Corners: knot values and patch parameters of the top's, the top and
    // bottom points.
    const double K[4][2] = {{0, 0}, {U1, 0}, {U1, V1}, {0, V1}};
    const double P[4][2] = {{0, 0}, {double(nu), 0}, {double(nu), double(nv)}, {0, double(nv)}};
    std::array<double, 3> T[4], B[4];
    for (int i = 0; i < 4; ++i) {
        T[i] = bbt_point(poly, K[i][0], K[i][1]);
        B[i] = {T[i][0], T[i][1], 0.0};
    }
    std::map<std::pair<int, int>, int> lines;
    auto line = [&](int a, int b, bool vertical) {
        const std::pair<int, int> key{vertical ? 10 + a : std::min(a, b), vertical ? 10 + a : std::max(a, b)};
        auto found = lines.find(key);
        if (found != lines.end())
            return found->second;
        const std::array<double, 3> &p = B[a], &q = vertical ? T[a] : B[b];
        const int at = tmw_add_edge_line(m, "LN", p.data(), q.data());
        lines[key] = at;
        return at;
    };
    // The top: curve k from corner k to k + 1 along the boundary.
    std::vector<tmw_poly_segment> top_curve;
    std::vector<int> curves, top_edges;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        top_curve.push_back(frt_iso_segment(poly, 4, 4, K[i][0], K[j][0] - K[i][0], K[i][1], K[j][1] - K[i][1], 4));
        curves.push_back(tmw_add_edge_curve(m, "CRV" + std::to_string(i + 1), {top_curve.back()}, {}));
        tmw_face_edge e;
        e.curve = curves.back();
        e.uv = frt_boundary_uv(P[i], P[j], nu, nv);
        top_edges.push_back(tmw_add_face_edge(m, surface, e));
    }
    fm.faces.push_back(tmw_add_face(m, "TOP", {4}, top_edges));
    // Side k: T[k+1] -> T[k] along the top curve backwards, down, along
    // the bottom, up; its plane's u along the bottom, v up (normal out).
    for (int k = 0; k < 4; ++k) {
        const int j = (k + 1) % 4;
        double u[3], len = 0;
        for (int d = 0; d < 3; ++d) {
            u[d] = B[j][size_t(d)] - B[k][size_t(d)];
            len += u[d] * u[d];
        }
        for (double &x : u)
            x /= std::sqrt(len);
        const double v[3] = {0, 0, 1};
        const int plane = int(m.elements.size());
        m.elements.push_back(tmw_face_plane_element("PLN", B[k].data(), u, v, m.form));
        const tmw_poly_segment back =
            frt_iso_segment(poly, 4, 4, K[j][0], K[k][0] - K[j][0], K[j][1], K[k][1] - K[j][1], 4);
        const tmw_poly_segment segs[4] = {back, bbt_line(T[k], B[k]), bbt_line(B[k], B[j]), bbt_line(B[j], T[j])};
        const int on[4] = {curves[size_t(k)], line(k, k, true), line(k, j, false), line(j, j, true)};
        std::vector<int> edges;
        for (int i = 0; i < 4; ++i) {
            tmw_face_edge e;
            e.uv = {bbt_on_plane(segs[i], B[k].data(), u, v)};
            e.curve = on[i];
            edges.push_back(tmw_add_face_edge(m, plane, e));
        }
        fm.faces.push_back(tmw_add_face(m, "SIDE", {4}, edges));
    }
    // The bottom: B0 -> B3 -> B2 -> B1, its plane's axes y, x (normal -z).
    const double o[3] = {0, 0, 0}, ey[3] = {0, 1, 0}, ex[3] = {1, 0, 0};
    const int plane = int(m.elements.size());
    m.elements.push_back(tmw_face_plane_element("PLN", o, ey, ex, m.form));
    std::vector<int> edges;
    const int order[5] = {0, 3, 2, 1, 0};
    for (int i = 0; i < 4; ++i) {
        tmw_face_edge e;
        e.uv = {bbt_on_plane(bbt_line(B[order[i]], B[order[i + 1]]), o, ey, ex)};
        e.curve = line(order[i], order[i + 1], false);
        edges.push_back(tmw_add_face_edge(m, plane, e));
    }
    fm.faces.push_back(tmw_add_face(m, "BOTTOM", {4}, edges));
    const int volume = tmw_add_volume(m, "BOXVOL", {6}, fm.faces, {1, 1, 1, 1, 1, 1});
    tmw_chain_first(m, volume);
}

class BsplineBoxTest : public PlaneFaceModelTest {
protected:
    // The top face's volume and area integrals over its domain: the u,v
    // box its edge curves span, by composite Gauss quadrature.
    void top_integrals(int face_id, double *volume, double *area)
    {
        const face *f = rec<face>(face_id);
        double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
        for (int k = 0; k < face_entry_count(f); ++k)
            for (int i = 0; i <= 20; ++i) {
                const double t = i / 20.0;
                double uv[3];
                ASSERT_EQ(0, eval_pcurve(f->edgecurve[k], 1, &t, 1, uv));
                for (int d = 0; d < 2; ++d) {
                    lo[d] = std::min(lo[d], uv[d]);
                    hi[d] = std::max(hi[d], uv[d]);
                }
            }
        std::vector<double> x, w;
        frt_gauss(&x, &w);
        const int cells = 8;
        const double du = (hi[0] - lo[0]) / cells, dv = (hi[1] - lo[1]) / cells;
        *volume = *area = 0;
        for (int cu = 0; cu < cells; ++cu)
            for (int cv = 0; cv < cells; ++cv)
                for (size_t i = 0; i < x.size(); ++i)
                    for (size_t j = 0; j < x.size(); ++j) {
                        const double uv[2] = {lo[0] + (cu + x[i]) * du, lo[1] + (cv + x[j]) * dv};
                        double D[9];
                        ASSERT_EQ(0, eval_gco_surface_deriv(e(), f->surfid, 1, uv, D));
                        const double *su = D + 3, *sv = D + 6;
                        const double n[3] = {su[1] * sv[2] - su[2] * sv[1], su[2] * sv[0] - su[0] * sv[2],
                                             su[0] * sv[1] - su[1] * sv[0]};
                        const double wt = w[i] * w[j] * du * dv;
                        *volume += wt * f->dirn * D[2] * n[2];
                        *area += wt * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                    }
    }
};

}  // namespace

TEST_F(BsplineBoxTest, TopOnItsKnotsGivesTheVolumeAndAreaOfTheIntegrals)
{
    const double inch = 25.4;
    const std::vector<double> uk = {0, 1, 3.5, 4}, vk = {0, 0.3, 2};
    const bbt_case cases[] = {
        {"non-uniform knots", uk, vk, false, 1.0, 10, 10, 10},
        {"uniform knots", {0, 1, 2, 3}, {0, 1, 2}, true, 1.0, 10, 10, 10},
        {"non-uniform knots, inch", uk, vk, false, inch, 10 / inch, 10 / inch, 10 / inch},
        {"box of 0.05 inch", uk, vk, false, inch, 0.05 / 4, 0.05 / 2, 0.05},
    };
    for (const bbt_case &c : cases)
        for (int cont : {0, 1}) {
            const std::string what = std::string(c.what) + (cont ? ", cont" : "");
            fst_model fm;
            fm.m = frt_base_model(TMW_AIX, c.units);
            std::vector<double> poly;
            bbt_model(fm, c, &poly);
            load_face_model(fm);
            mark_ = progress_text().size();
            reset_selection_masks_cat();
            translator_options.cont = cont;
            ASSERT_EQ(0, read_vol_gco(translator_options.model_number, ids_.data(), &store_, 0, nullptr)) << what;
            translator_options.cont = 0;
            const std::string said = since();
            EXPECT_EQ(0, translator_options.read_status) << what << said;
            ASSERT_EQ(1, fst_live(store_, BREPSOL)) << what << said;
            EXPECT_EQ(6, fst_live(store_, FACE)) << what;
            EXPECT_EQ(12, fst_live(store_, EDGE)) << what;
            EXPECT_EQ(8, fst_live(store_, VERTEX)) << what;
            EXPECT_EQ(std::string::npos, said.find("Warning: VOLUME")) << what << said;
            int top = -1;
            for (int i = 0; i < store_.num_ents; ++i)
                if (e()[i].header && e()[i].header->entity_type == FACE &&
                    e()[rec<face>(i)->surfid].header->entity_type == PSURFACE)
                    top = i;
            ASSERT_GE(top, 0) << what;
            std::vector<int32_t> faces;
            for (int i = 0; i < store_.num_ents; ++i)
                if (e()[i].header && e()[i].header->entity_type == FACE)
                    faces.push_back(i);
            expect_closed_and_consistent(faces);
            double volume = 0, area = 0;
            top_integrals(top, &volume, &area);
            const double U1 = c.uk.back(), V1 = c.vk.back();
            const double want_volume = bbt_volume(poly, U1, V1), want_area = frt_area(poly, U1, V1);
            EXPECT_LT(std::fabs(volume - want_volume) / want_volume, 1e-6)
                << what << " " << volume << " " << want_volume;
            EXPECT_LT(std::fabs(area - want_area) / want_area, 1e-6) << what << " " << area << " " << want_area;
        }
}
