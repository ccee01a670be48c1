// Swept pipe walls along Bezier segments; see pipe_surfaces.h.
#include "brep/primitives/pipe_surfaces.h"

#include <cmath>
#include <string>
#include <vector>

#include "brep/primitives/pipe_positions.h"
#include "brep/primitives/pipe_work.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/bspline_eval.h"
#include "platform/os/math_constants.h"

namespace {

// Limit handed to the cross products that form the section frames; a failure there means two
// directions too close to parallel.
const double kFrameTol = 0.001;
// A half turn in make_arc_pcurve comes out as three quadratic pieces, hence 2 * 3 + 1 poles. The
// two must be changed together.
const int kSectionPoles = 7;
// Right-hand sides per position: two halves of seven poles of x, y, z.
const int kSectionValues = 2 * kSectionPoles * 3;
// Three places below the diagonal, the diagonal at index 3 and three above. Element (i, c) is
// stored at i * 7 + c - i + 3, so (5, 4) is at 37.
const int kBand = 7;

// The plane through P with axes u, v and the half circles of radius r
// about P in that frame. -1 (nothing made) when a record cannot be made.
int make_section(const double P[3], double r, const double u[3], const double v[3], plane **section_plane,
                 pcurve **half0, pcurve **half1)
{
    double n[3];
    if (util_unit_cross_product(u, v, n, kFrameTol) != 0)
        return -1;
    plane *pl = create_plane(2500, n[0], n[1], n[2], -(n[0] * P[0] + n[1] * P[1] + n[2] * P[2]), P, u, v);
    pcurve *h0 = make_arc_pcurve(0.0, QX_PI, r, P, u, v);
    pcurve *h1 = make_arc_pcurve(QX_PI, 2.0 * QX_PI, r, P, u, v);
    // Records that could be made are released when another is missing, and the outputs are written
    // after this test.
    if (!pl || !h0 || !h1) {
        free_pipe_work(pl, free_plane);
        free_pipe_work(h0, free_pcurve);
        free_pipe_work(h1, free_pcurve);
        return -1;
    }
    *section_plane = pl;
    *half0 = h0;
    *half1 = h1;
    return 0;
}

// The section at P in the new frame (nu, nv), which becomes the frame
// (u, v) when the section could be made.
int adopt_frame(const double P[3], double r, const double nu[3], const double nv[3], double u[3], double v[3],
                plane **section_plane, pcurve **half0, pcurve **half1)
{
    // u and v keep the previous frame when the section fails.
    if (make_section(P, r, nu, nv, section_plane, half0, half1) != 0)
        return -1;
    util_copy_vector(nu, u);
    util_copy_vector(nv, v);
    return 0;
}

// The first pole of a half circle in model space.
void first_point(const pcurve *pc, double *out)
{
    // Poles are stored relative to the curve's origin. The first one has weight 1 and lies on the
    // circle, so no division is needed.
    for (int d = 0; d < 3; d++)
        out[d] = pc->origin[d] + pc->points[d];
}

void dump_band_rows(int n, const double *band)
{
    // Prints the full n by n square, with zeros for places the band does not store.
    for (int i = 0; i < n; i++) {
        std::string row;
        char value[64];
        for (int c = 0; c < n; c++) {
            const int b = c - i + 3;
            snprintf(value, sizeof value, " %f", b >= 0 && b < kBand ? band[i * kBand + b] : 0.0);
            row += value;
        }
        progress_error("%s \n", row.c_str());
    }
}

}  // namespace

pcurve *make_arc_pcurve(double a, double b, double r, const double C[3], const double U[3], const double V[3])
{
    // Pieces of about 60 degrees at most, with 0.1 radian of slack so that an exact multiple does
    // not gain a piece: for pi, 3.04 / 1.047 is cut to 2 and s is 3.
    int s = 1 + (int)((b - a - 0.1) / (QX_PI / 3.0));
    if (s < 1)
        s = 1;
    const double delta = (b - a) / s;
    const int np = 2 * s + 1;
    std::vector<double> pts((size_t)(4 * np)), knots((size_t)(2 * s + 2));
    for (int i = 0; i < np; i++) {
        // Even poles lie on the circle with weight 1. Odd poles lie where the tangents at their
        // neighbours meet, at r / cos(delta / 2): for 60 degrees the weight is 0.866 and the
        // distance 1.155 r. Coordinates are not multiplied by the weight.
        const double w = i % 2 == 0 ? 1.0 : std::cos(delta / 2.0);
        const double theta = a + i * delta / 2.0;
        for (int d = 0; d < 3; d++)
            pts[(size_t)(4 * i + d)] = r / w * (std::cos(theta) * U[d] + std::sin(theta) * V[d]);
        pts[(size_t)(4 * i + 3)] = w;
    }
    // Double knots make the curve pass through the joints of its pieces. The parameter starts at 0
    // whatever a is, so both halves of a section get the same knots when their spans are equal.
    for (int k = 0; k <= s; k++) {
        knots[(size_t)(2 * k)] = k * delta;
        knots[(size_t)(2 * k + 1)] = k * delta;
    }
    const double range[2] = {0.0, s * delta};
    return create_pcurve(702, 2, np, pts.data(), knots.data(), C, 0, range, 0, 1, 0, 2, 0);
}

int pipe_start_frame(const double P[3], const double t[3], double r, double u[3], double v[3], plane **section_plane,
                     pcurve **half0, pcurve **half1)
{
    // Takes the coordinate axis least aligned with the tangent, which keeps the cross product well
    // away from zero. For t = (0, 0, 1) that is x, giving u = (0, -1, 0) and v = (1, 0, 0), with u
    // x v along t.
    int k = 0;
    for (int i = 1; i < 3; i++) {
        if (std::fabs(t[i]) < std::fabs(t[k]))
            k = i;
    }
    double e[3] = {0.0, 0.0, 0.0};
    e[k] = 1.0;
    double nu[3], nv[3];
    if (util_unit_cross_product(e, t, nu, kFrameTol) != 0 || util_unit_cross_product(t, nu, nv, kFrameTol) != 0)
        return -1;
    return adopt_frame(P, r, nu, nv, u, v, section_plane, half0, half1);
}

int pipe_next_frame(const double P[3], const double t[3], double r, double u[3], double v[3], plane **section_plane,
                    pcurve **half0, pcurve **half1)
{
    // Projects the old u onto the plane normal to the new tangent, so the section follows the bend
    // without added twist. If u has become nearly parallel to t, the old v serves instead; v x t
    // gives the same hand.
    double nu[3], nv[3];
    if (util_unit_cross_product(t, u, nv, kFrameTol) != 0 || util_unit_cross_product(nv, t, nu, kFrameTol) != 0) {
        if (util_unit_cross_product(v, t, nu, kFrameTol) != 0 || util_unit_cross_product(t, nu, nv, kFrameTol) != 0)
            return -1;
    }
    return adopt_frame(P, r, nu, nv, u, v, section_plane, half0, half1);
}

int pipe_interp_matrix(int n, const double *tau, int degree, const double *knots, double *band)
{
    std::fill(band, band + (size_t)n * kBand, 0.0);
    // The first and last rows are those of the identity: with clamped knots the end poles are the
    // end sections themselves.
    band[3] = 1.0;
    band[(size_t)(n - 1) * kBand + 3] = 1.0;
    for (int i = 1; i + 1 < n; i++) {
        double basis[8];
        int first = 0;
        // Any other degree is refused, as four basis values and the band width are fixed for
        // cubics.
        if (degree != 3 || eval_bspline_basis(n + 2, 3, knots, tau[i], 0, basis, &first) != 0)
            return -1;
        for (int c = 0; c <= 3; c++) {
            // Column of the basis value measured from the diagonal. A zero that falls outside the
            // band is skipped; a nonzero one would be lost, so the matrix is turned down.
            const int b = first + c - i + 3;
            if (b < 0 || b >= kBand) {
                if (basis[c] != 0.0)
                    return -1;
                continue;
            }
            band[(size_t)i * kBand + b] = basis[c];
        }
    }
    // A B-spline collocation matrix is totally positive: elimination needs
    // no row exchanges and keeps within the band.
    std::vector<double> input(band, band + (size_t)n * kBand);
    for (int k = 0; k < n; k++) {
        const double pivot = band[(size_t)k * kBand + 3];
        // Both the matrix as filled and the partly eliminated one are printed, which is why input
        // was copied before the elimination.
        if (std::fabs(pivot) < 1e-7) {
            progress_error("Pipe primitive surface matrix inversion failed\n");
            progress_error("input mat\n");
            dump_band_rows(n, input.data());
            progress_error("output mat\n");
            dump_band_rows(n, band);
            return -1;
        }
        for (int r = k + 1; r <= k + 3 && r < n; r++) {
            // The multiplier stays in the place of the element it removes. pipe_interp_solve reads
            // it from there to repeat the same steps on the right-hand sides.
            double &l = band[(size_t)r * kBand + (k - r + 3)];
            if (l == 0.0)
                continue;
            l /= pivot;
            for (int c = k + 1; c <= k + 3 && c < n; c++)
                band[(size_t)r * kBand + (c - r + 3)] -= l * band[(size_t)k * kBand + (c - k + 3)];
        }
    }
    return 0;
}

void pipe_interp_solve(int n, const double *band, int k, double *rhs)
{
    // Forward pass with the stored multipliers, whose diagonal is an implied 1. Rows must run
    // upwards because each one uses finished rows above it. band has to be the factored result of
    // pipe_interp_matrix, not the raw matrix.
    for (int i = 0; i < n; i++) {
        for (int c = i - 3 < 0 ? 0 : i - 3; c < i; c++) {
            const double l = band[(size_t)i * kBand + (c - i + 3)];
            if (l != 0.0)
                for (int q = 0; q < k; q++)
                    rhs[(size_t)i * k + q] -= l * rhs[(size_t)c * k + q];
        }
    }
    // Backward pass over the upper part, from the last row. The pivots passed the size test during
    // elimination, so the division is by a nonzero value.
    for (int i = n - 1; i >= 0; i--) {
        for (int c = i + 1; c <= i + 3 && c < n; c++) {
            const double u = band[(size_t)i * kBand + (c - i + 3)];
            if (u != 0.0)
                for (int q = 0; q < k; q++)
                    rhs[(size_t)i * k + q] -= u * rhs[(size_t)c * k + q];
        }
        const double d = band[(size_t)i * kBand + 3];
        for (int q = 0; q < k; q++)
            rhs[(size_t)i * k + q] /= d;
    }
}

namespace {

// Section poles of the current halves, relative to B, into row k of rhs.
void put_section(const pcurve *const cur[2], const double B[3], double *row)
{
    // A row holds 42 values: half, then pole, then coordinate, at 21h + 3m + d. Half 1, pole 2, x
    // is at 27.
    for (int h = 0; h < 2; h++)
        for (int m = 0; m < kSectionPoles; m++)
            for (int d = 0; d < 3; d++)
                row[h * kSectionPoles * 3 + m * 3 + d] = cur[h]->points[4 * m + d] + cur[h]->origin[d] - B[d];
}

// Holds the current station's plane and half circles and owns them. There is no destructor, so the
// function that declares it must call release on its way out.
struct section_state {
    pcurve *half[2] = {nullptr, nullptr};
    plane *pl = nullptr;
    void replace(plane *p, pcurve *h0, pcurve *h1)
    {
        // The old section is freed first; anything that has to outlive it must have been copied
        // before.
        release();
        pl = p;
        half[0] = h0;
        half[1] = h1;
    }
    void release()
    {
        free_pipe_work(pl, free_plane);
        free_pipe_work(half[0], free_pcurve);
        free_pipe_work(half[1], free_pcurve);
    }
};

// The walls, seams and next station of segment j from its positions
// (n parameters t, points and derivatives pd); the section state moves to
// the segment's end.
int make_segment_walls(int j, int n, const double *t, const double *pd, double r, double u[3], double v[3],
                       section_state *sec, psurface **surfaces, pcurve **curves, double *vertex_points)
{
    // The segment's first point serves as origin for its walls and seams, which keeps the pole
    // coordinates small.
    const double *B = pd;
    std::vector<double> knots((size_t)(n + 2)), tau((size_t)n);
    for (int k = 0; k < n; k++)
        tau[(size_t)k] = t[k] - t[0];
    // Triple knots clamp both ends, which the identity rows of the matrix depend on.
    for (int k = 0; k < 3; k++) {
        knots[(size_t)k] = 0.0;
        knots[(size_t)(n - 1 + k)] = tau[(size_t)(n - 1)];
    }
    // Inner knots are the positions without the second and the last but one, so that knots and
    // poles match in number. For n = 6 the knots are 0, 0, 0, tau2, tau3, tau5, tau5, tau5; for n
    // = 4 there are none inside.
    for (int k = 2; k <= n - 3; k++)
        knots[(size_t)(k + 1)] = tau[(size_t)k];
    std::vector<double> rhs((size_t)n * kSectionValues);
    // The first row is the section left by the previous segment, not a new one, so neighbouring
    // walls meet in the same half circle.
    put_section(sec->half, B, rhs.data());
    for (int k = 1; k < n; k++) {
        plane *pl = nullptr;
        pcurve *h0 = nullptr, *h1 = nullptr;
        // Each frame is derived from the one before it, so positions have to be taken in order; u
        // and v end up at the segment's end.
        if (pipe_next_frame(pd + 6 * k, pd + 6 * k + 3, r, u, v, &pl, &h0, &h1) != 0) {
            progress_error("Error - pipe section cannot be carried along segment %d at position %d\n", j, k);
            return -1;
        }
        sec->replace(pl, h0, h1);
        put_section(sec->half, B, &rhs[(size_t)k * kSectionValues]);
    }
    std::vector<double> band((size_t)n * kBand);
    if (pipe_interp_matrix(n, tau.data(), 3, knots.data(), band.data()) != 0)
        return -1;
    // Turns sections to pass through into poles, 42 columns at once, and overwrites rhs.
    pipe_interp_solve(n, band.data(), kSectionValues, rhs.data());
    std::vector<double> poles((size_t)(4 * n * kSectionPoles));
    for (int h = 0; h < 2; h++) {
        const pcurve *half = sec->half[h];
        for (int m = 0; m < kSectionPoles; m++)
            for (int k = 0; k < n; k++) {
                // Poles run along the pipe fastest: pole m round the section at station k is
                // number m * n + k.
                double *p = &poles[(size_t)(4 * (m * n + k))];
                for (int d = 0; d < 3; d++)
                    p[d] = rhs[(size_t)k * kSectionValues + h * kSectionPoles * 3 + m * 3 + d];
                // The weight depends on the place round the section alone and is the same at each
                // station, so the positions could be interpolated without weights.
                p[3] = half->points[4 * m + 3];
            }
        surfaces[2 * j + h] = create_psurface(802, 3, 2, n, kSectionPoles, poles.data(), 0.0, knots.data(), half->knots,
                                              B, 0, 0, 1, 0, 0, 0, 0);
        if (!surfaces[2 * j + h])
            return -1;
    }
    const double range[2] = {0.0, tau[(size_t)(n - 1)]};
    std::vector<double> seam((size_t)(4 * n));
    for (int h = 0; h < 2; h++) {
        // The seams are the two borders of half 0, poles 0 and 6. They reuse the wall's own poles,
        // whose weight there is 1, so each seam lies on the wall's edge.
        const int m = h == 0 ? 0 : kSectionPoles - 1;
        for (int k = 0; k < n; k++) {
            for (int d = 0; d < 3; d++)
                seam[(size_t)(4 * k + d)] = rhs[(size_t)k * kSectionValues + m * 3 + d];
            seam[(size_t)(4 * k + 3)] = 1.0;
        }
        curves[4 * j + 2 + h] = create_pcurve(702, 3, n, seam.data(), knots.data(), B, 0, range, 0, 0, 0, 0, 0);
        // Copied because the section itself is released at the first position of the next segment.
        curves[4 * j + 4 + h] = copy_pcurve(&sec->half[h]);
        if (!curves[4 * j + 2 + h] || !curves[4 * j + 4 + h])
            return -1;
        first_point(sec->half[h], vertex_points + 3 * (2 * j + 2 + h));
    }
    return 0;
}

}  // namespace

int make_pipe_segment_surfaces(const ppipe *pipe, double radius, int N, pcurve **segments, psurface **surfaces,
                               pcurve **curves, double *vertex_points, plane **start_plane, plane **end_plane)
{
    section_state sec;
    // The frame lives outside the loop so that it carries over from one segment to the next.
    double u[3] = {0, 0, 0}, v[3] = {0, 0, 0};
    for (int j = 0; j < N; j++) {
        int n = 0;
        double *t = nullptr;
        // The pipe's extra field is used as the chord tolerance.
        if (pipe_calc_positions(segments[j], pipe->extra, &n, &t) != 0) {
            progress_error("Error in evaluating pipe calculation positions\n");
            sec.release();
            return -1;
        }
        // Point and derivative for each position, six values, as make_segment_walls reads them.
        std::vector<double> pd((size_t)(6 * n));
        const int evaluated = eval_nurbs_pcurve_deriv(segments[j], n, t, 0, pd.data());
        if (evaluated != 0) {
            delete[] t;
            progress_error("Error in evaluating pipe centre line points\n");
            sec.release();
            return -1;
        }
        if (j == 0) {
            plane *pl = nullptr;
            pcurve *h0 = nullptr, *h1 = nullptr;
            // sec is still empty at this point, so t is the one thing to free.
            if (pipe_start_frame(pd.data(), pd.data() + 3, radius, u, v, &pl, &h0, &h1) != 0) {
                delete[] t;
                progress_error("Error in calculating pipe starting plane\n");
                return -1;
            }
            sec.replace(pl, h0, h1);
            free_pipe_work(*start_plane, free_plane);
            *start_plane = copy_plane(&sec.pl);
            // Station 0 is filled here; make_segment_walls adds the later ones, each at the end of
            // its segment.
            for (int h = 0; h < 2; h++) {
                curves[h] = copy_pcurve(&sec.half[h]);
                first_point(sec.half[h], vertex_points + 3 * h);
            }
        }
        const int made = make_segment_walls(j, n, t, pd.data(), radius, u, v, &sec, surfaces, curves, vertex_points);
        delete[] t;
        if (made != 0) {
            sec.release();
            return -1;
        }
    }
    free_pipe_work(*end_plane, free_plane);
    *end_plane = sec.pl ? copy_plane(&sec.pl) : nullptr;
    sec.release();
    return *start_plane && *end_plane ? 0 : -1;
}
