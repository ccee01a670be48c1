// The faces of an open-contour rotational sweep: the swept faces of the
// contour curves, the discs and sectors at the ends off the axis and the
// side faces of a part turn; see rotational_sweep_open.h.
#include "brep/primitives/rotational_sweep_open.h"

#include "brep/primitives/plane_pcurves.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "platform/os/math_constants.h"

#include <cmath>

namespace {

double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The plane through the foot C of P on the axis, normal along the axis,
// u along r and v along axis x r, with its face after it; the face's loop
// of `uses` uses is left for the caller. Also gives the foot.
face *make_axis_plane_face(gco_block *t, const revolution_frame &f, const double P[3], int solid, int plane_id,
                           int uses, int dirn, double C[3])
{
    const double d[3] = {P[0] - f.axis_pt[0], P[1] - f.axis_pt[1], P[2] - f.axis_pt[2]};
    const double h = dot3(d, f.axis_dir);
    for (int i = 0; i < 3; i++)
        C[i] = f.axis_pt[i] + h * f.axis_dir[i];
    const double *A = f.axis_dir, *r = f.r;
    const double v[3] = {A[1] * r[2] - A[2] * r[1], A[2] * r[0] - A[0] * r[2], A[0] * r[1] - A[1] * r[0]};
    plane *pl = create_plane(2500, A[0], A[1], A[2], -dot3(A, C), C, r, v);
    if (set_brep_entry(t, plane_id, PLANE, pl) != 0) {
        if (pl)
            free_plane(&pl);
        progress_error("Error - end plane of rotational sweep not made\n");
        return nullptr;
    }
    face *fc = create_face(2100, solid, plane_id, 1, uses, dirn);
    if (set_brep_entry(t, plane_id + 1, FACE, fc) != 0) {
        if (fc)
            free_face(&fc);
        return nullptr;
    }
    fc->nedges[0] = uses;
    return fc;
}

// A planar uv curve of degree 1 or 2 from its poles (x, y) and weights.
pcurve *plane_uv_pcurve(int degree, int npoles, const double *xy, const double *w, const double *knots, double u0,
                        double u1)
{
    std::vector<double> pts(4 * static_cast<size_t>(npoles));
    for (int i = 0; i < npoles; i++) {
        pts[4 * i] = xy[2 * i];
        pts[4 * i + 1] = xy[2 * i + 1];
        pts[4 * i + 2] = 0;
        pts[4 * i + 3] = w ? w[i] : 1.0;
    }
    const double origin[3] = {0, 0, 0}, range[2] = {u0, u1};
    return create_pcurve(702, degree, npoles, pts.data(), knots, origin, 0, range, 0, w ? 1 : 0, 0, w ? 2 : 1, 1);
}

pcurve *uv_line(double x0, double y0, double x1, double y1)
{
    const double xy[4] = {x0, y0, x1, y1}, knots[2] = {0, 1};
    return plane_uv_pcurve(1, 2, xy, nullptr, knots, 0, 1);
}

// The arc of radius R from polar angle t0 to t1 in h equal rational
// quadratic segments.
pcurve *uv_arc(double R, double t0, double t1, int h)
{
    const double D = (t1 - t0) / h, c = std::cos(D / 2);
    const int np = 2 * h + 1;
    std::vector<double> xy(2 * static_cast<size_t>(np)), w(np), knots(np + 1);
    for (int i = 0; i < np; i++) {
        const double t = t0 + i * D / 2, rho = i % 2 ? R / c : R;
        xy[2 * i] = rho * std::cos(t);
        xy[2 * i + 1] = rho * std::sin(t);
        w[i] = i % 2 ? c : 1.0;
    }
    for (int i = 0; i <= h; i++) {
        knots[2 * i] = i * D;
        if (2 * i + 1 <= np)
            knots[2 * i + 1] = i * D;
    }
    return plane_uv_pcurve(2, np, xy.data(), w.data(), knots.data(), 0, h * D);
}

// The disc of a full turn closing the end P off the axis: two half
// circles, the first from P's own side.
int make_axis_disc_face(gco_block *t, const revolution_frame &f, int solid, int plane_id, int e0, int e1, int dirn,
                        const double P[3])
{
    double C[3];
    face *fc = make_axis_plane_face(t, f, P, solid, plane_id, 2, dirn, C);
    if (!fc)
        return -1;
    const double d[3] = {P[0] - f.axis_pt[0], P[1] - f.axis_pt[1], P[2] - f.axis_pt[2]};
    const double l = dot3(d, f.r);
    const int edges[2] = {e0, e1};
    for (int k = 0; k < 2; k++) {
        fc->edgeptr[k] = edges[k];
        fc->direction[k] = 1;
        // The first half circle starts at (l, 0) and runs through (0, l);
        // the second is it turned by pi.
        const double t0 = (l >= 0 ? 0.0 : QX_PI) + k * QX_PI;
        fc->edgecurve[k] = uv_arc(std::fabs(l), t0, t0 + QX_PI, 3);
        if (!fc->edgecurve[k])
            return -1;
    }
    return 0;
}

// The sector that the line from the foot of P to P sweeps from polar angle
// t0 to t1: line out, arc, line back.
int make_axis_sector_face(gco_block *t, const revolution_frame &f, int solid, int plane_id, const int edges[3],
                          int dirn, double t0, double t1, const double P[3])
{
    double C[3];
    face *fc = make_axis_plane_face(t, f, P, solid, plane_id, 3, dirn, C);
    if (!fc)
        return -1;
    double R2 = 0;
    for (int i = 0; i < 3; i++)
        R2 += (P[i] - C[i]) * (P[i] - C[i]);
    const double R = std::sqrt(R2);
    const int senses[3] = {1, 1, -1};
    fc->edgecurve[0] = uv_line(0, 0, R * std::cos(t0), R * std::sin(t0));
    fc->edgecurve[1] = uv_arc(R, t0, t1, sector_arc_segments(t0, t1));
    fc->edgecurve[2] = uv_line(R * std::cos(t1), R * std::sin(t1), 0, 0);
    for (int k = 0; k < 3; k++) {
        fc->edgeptr[k] = edges[k];
        fc->direction[k] = senses[k];
        if (!fc->edgecurve[k])
            return -1;
    }
    return 0;
}

// The side face of a part turn in the contour plane turned to station st:
// the profile edges in element order, then the axis edge. An unsupported
// contour curve is reported and its use left without a curve; -1 then, or
// when a curve could not be made.
int make_contour_side_face(gco_block *t, const open_block &b, const open_sweep &w, int st, int dirn, int plane_id)
{
    const int n = b.n();
    double U[3], V[3];
    face *fc = nullptr;
    if (make_turned_contour_face(t, w.vase, n + 1, dirn, b.B, plane_id, w.turn[st], &fc, U, V) != 0)
        return -1;
    const double *place = w.vase->contour->plane;
    int status = 0;
    for (int k = 0; k <= n; k++) {
        fc->edgeptr[k] = k < n ? b.profile(st, k) : b.axis_edge();
        const int j = b.curve_of_element(k);
        int made;
        if (k == n || j < 0 || j == b.a) {
            const string *line = k == n ? w.axis_line : j < 0 ? w.start_line : w.end_line;
            made = string_to_plane_pcurve(line, place, U, V, &fc->edgecurve[k]);
        } else {
            const gco_data &e = w.entries[w.curve_ids[j]];
            made = contour_plane_pcurve(e, place, U, V, &fc->edgecurve[k]);
            if (made == -2)
                progress_error("Unsupported curve type %d\n", e.header ? e.header->entity_type : 0);
        }
        if (made != 0)
            status = -1;
    }
    if (b.c1)
        fc->direction[n - 1] = -1;
    return status;
}

}  // namespace

int sector_arc_segments(double t0, double t1)
{
    // The guard keeps a span of exactly pi/3 + 0.1 from rounding down.
    const int h = static_cast<int>(std::floor(1 + (t1 - t0 - 0.1) / (QX_PI / 3) + 1e-9));
    return h < 1 ? 1 : h;
}

int build_open_faces(gco_block *t, const open_block &b, const open_sweep &w)
{
    const revolution_frame &f = w.f;
    const int p = f.p, a = b.a;
    int status = 0;
    auto note = [&status](int r) {
        if (r != 0)
            status = -1;
    };
    if (b.full()) {
        if (b.c0)
            note(make_axis_disc_face(t, f, b.B, b.start_disc() - 1, b.arc(0, 0), b.arc(1, 0), p, w.point(0, 0)));
        for (int q = 0; q < 2; q++)
            for (int j = 0; j < a; j++) {
                const int edges[4] = {b.profile(q, j), b.on_axis(j + 1) ? 0 : b.arc(q, j + 1), b.profile(q + 1, j),
                                      b.on_axis(j) ? 0 : b.arc(q, j)};
                note(make_revolution_face(t, w.entries, w.curve_ids[j], f, w.angle[q], w.angle[q + 1], b.B,
                                          b.swept(q, j) - 1, edges));
            }
        if (b.c1)
            note(make_axis_disc_face(t, f, b.B, b.end_disc() - 1, b.arc(0, a), b.arc(1, a), -p, w.point(0, a)));
        return status;
    }
    const double shift = p > 0 ? QX_PI : 0.0;
    const int n = b.n();
    for (int q = 0; q < b.K(); q++) {
        const double t0 = w.angle[q] + shift, t1 = w.angle[q + 1] + shift;
        if (b.c0) {
            const int edges[3] = {b.profile(q, 0), b.arc(q, 0), b.profile(q + 1, 0)};
            note(make_axis_sector_face(t, f, b.B, b.swept(q, 0) - 1, edges, p, t0, t1, w.point(0, 0)));
        }
        for (int j = 0; j < a; j++) {
            const int k = b.c0 + j;
            const int edges[4] = {b.profile(q, k), b.on_axis(j + 1) ? 0 : b.arc(q, j + 1), b.profile(q + 1, k),
                                  b.on_axis(j) ? 0 : b.arc(q, j)};
            note(make_revolution_face(t, w.entries, w.curve_ids[j], f, w.angle[q], w.angle[q + 1], b.B,
                                      b.swept(q, k) - 1, edges));
        }
        if (b.c1) {
            const int edges[3] = {b.profile(q, n - 1), b.arc(q, a), b.profile(q + 1, n - 1)};
            note(make_axis_sector_face(t, f, b.B, b.swept(q, n - 1) - 1, edges, -p, t0, t1, w.point(0, a)));
        }
    }
    note(make_contour_side_face(t, b, w, 0, -p, b.start_side() - 1));
    note(make_contour_side_face(t, b, w, b.K(), p, b.end_side() - 1));
    return status;
}
