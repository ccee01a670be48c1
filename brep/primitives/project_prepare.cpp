// Preparation of a project primitive and its base face; see
// project_prepare.h.
#include "brep/primitives/project_prepare.h"

#include "brep/primitives/close_boundaries.h"
#include "brep/primitives/project_uses.h"
#include "brep/split/uv_hermite_fit.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// Cleans up a project primitive and its base face by moving coordinates in the records themselves.
// One group of functions snaps nearly axis-aligned vectors, another mirrors poles that fold back
// next to a curve or boundary end, and the last fits boundaries and edge curves to a line or
// plane. Pole pointers into the records are passed around instead of copies, so a change made by
// one step is what the next step reads. Only x, y and z are written; weights stay as they are.
double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The end fix at one end of a control polygon: Pb the end point, Pa its
// neighbour, Pc the next one.
void fix_reentrant_end(const double *Pb, double *Pa, const double *Pc, const double d[3], double x, const char *warning)
{
    const double w[3] = {Pc[0] - Pb[0], Pc[1] - Pb[1], Pc[2] - Pb[2]};
    double dw[3], r[3];
    util_cross_product(d, w, dw);
    // (d x w) x d is the part of w perpendicular to d, so r points across the project vector
    // towards the next pole. If w is parallel to d or zero there is no such direction, and the end
    // is left alone.
    util_cross_product(dw, d, r);
    if (util_normalise_vector(r) != 0)
        return;
    const double reach = dot3(w, r);
    const double back[3] = {Pa[0] - Pb[0], Pa[1] - Pb[1], Pa[2] - Pb[2]};
    const double e = dot3(back, r);
    if (!(e < 0))
        return;
    const double f = -e;
    // With r = (1, 0, 0), reach 5 and x = 0.5, a neighbour 0.2 behind the end pole moves by 0.4 to
    // 0.2 in front of it. One that is within x but not short of reach is left without a warning.
    if (f < x && f < reach) {
        for (int i = 0; i < 3; i++)
            Pa[i] += 2 * f * r[i];
    } else if (f > x) {
        progress_warning("%s", warning);
        progress_warning("    %f %f %f\n", Pa[0], Pa[1], Pa[2]);
    }
}

double *pole(psurface *s, int row, int col)
{
    return s->rows[row] + 4 * col;
}

// The poles of one boundary line: row `line` (row true) or column `line`.
std::vector<double *> boundary_line(psurface *s, bool row, int line)
{
    const int n = row ? s->ncols : s->nrows;
    std::vector<double *> out(n);
    for (int k = 0; k < n; k++)
        out[k] = row ? pole(s, line, k) : pole(s, k, line);
    return out;
}

// Points (x, y, z) moved onto the line or plane they lie on within tol:
// 1 moved onto the line, 2 into the plane, 0 neither (left), -1 the ends
// meet within tol (left).
int straighten_points(std::vector<double *> &points, double tol, double snap)
{
    const int n = static_cast<int>(points.size());
    if (n < 2)
        return 0;
    // The poles lie scattered in the record, while the fitting routines take packed triples.
    std::vector<double> xyz(3 * static_cast<size_t>(n)), t(n), s(n);
    for (int k = 0; k < n; k++)
        for (int i = 0; i < 3; i++)
            xyz[3 * k + i] = points[k][i];
    double O[3], a[3], b[3];
    int far = 0;
    // This call also supplies O, a, t and the index far, which the plane fit below takes over, so
    // it has to run first.
    const int line = util_max_chord_deviation(xyz.data(), n, tol, O, a, t.data(), &far);
    if (line == -1)
        return -1;
    if (line == 1) {
        snap_unit_vector(a, snap);
        // Points are rebuilt from the fitted parameters along the snapped direction, which puts
        // them exactly on one line.
        for (int k = 0; k < n; k++)
            for (int i = 0; i < 3; i++)
                points[k][i] = O[i] + t[k] * a[i];
        return 1;
    }
    if (fit_points_to_plane(xyz.data(), n, tol, O, a, t.data(), far, b, s.data()) != 1)
        return 0;
    snap_unit_vector(a, snap);
    snap_unit_vector(b, snap);
    for (int k = 0; k < n; k++)
        for (int i = 0; i < 3; i++)
            points[k][i] = O[i] + t[k] * a[i] + s[k] * b[i];
    return 2;
}

pcurve *use_pcurve(gco_data *entries, const project_use &use)
{
    const int c = project_use_curve(entries, use);
    if (entries[c].header->entity_type != PCURVE)
        return nullptr;
    return static_cast<pcurve *>(entries[c].entity);
}

}  // namespace

int snap_unit_vector(double c[3], double tol)
{
    bool small[3];
    int count = 0;
    for (int i = 0; i < 3; i++) {
        small[i] = std::fabs(c[i]) < tol;
        count += small[i] ? 1 : 0;
    }
    if (count == 3)
        return -1;
    // With tol 0.001, (0.9999, 0.0005, 0) becomes (1, 0, 0), while (3, 0.0005, 4) becomes (3, 0,
    // 4) and keeps its length of 5.
    for (int i = 0; i < 3; i++)
        if (small[i])
            c[i] = 0;
    const double L = std::sqrt(dot3(c, c));
    if (std::fabs(L - 1) < tol)
        for (int i = 0; i < 3; i++)
            c[i] /= L;
    return 0;
}

void snap_project_vectors(pproj *p, double tol)
{
    // Each vector is snapped by itself, so the plane's two directions need not come out
    // perpendicular.
    snap_unit_vector(p->direction, tol);
    snap_unit_vector(p->plane + 3, tol);
    snap_unit_vector(p->plane + 6, tol);
}

void fix_reentrant_surface_ends(psurface *s, const double d[3], double tol)
{
    const char *warning = "Warning for project surface edge - reentrant at\n";
    const int nc = s->ncols, nr = s->nrows;
    // Three poles are needed to judge an end. They also ensure that the moved pole is an inner
    // one, so the corners shared by rows and columns stay put.
    if (nc > 2)
        for (int row : {0, nr - 1}) {
            fix_reentrant_end(pole(s, row, 0), pole(s, row, 1), pole(s, row, 2), d, tol, warning);
            fix_reentrant_end(pole(s, row, nc - 1), pole(s, row, nc - 2), pole(s, row, nc - 3), d, tol, warning);
        }
    if (nr > 2)
        for (int col : {0, nc - 1}) {
            fix_reentrant_end(pole(s, 0, col), pole(s, 1, col), pole(s, 2, col), d, tol, warning);
            fix_reentrant_end(pole(s, nr - 1, col), pole(s, nr - 2, col), pole(s, nr - 3, col), d, tol, warning);
        }
}

void fix_reentrant_curve_ends(gco_data *entries, const face *f, const double d[3], double tol)
{
    const char *warning = "Warning for project primitive edge curve - reentrant at\n";
    std::vector<project_use> uses;
    if (list_project_uses(entries, -1, f, &uses, nullptr) != 0)
        return;
    for (const project_use &use : uses) {
        pcurve *c = use_pcurve(entries, use);
        if (!c || c->npoints <= 2)
            continue;
        // The curve's origin is left out because only differences between poles count.
        double *P = c->points;
        const int m = c->npoints;
        fix_reentrant_end(P, P + 4, P + 8, d, tol, warning);
        fix_reentrant_end(P + 4 * (m - 1), P + 4 * (m - 2), P + 4 * (m - 3), d, tol, warning);
    }
}

int straighten_psurface_boundary(psurface *s, double tol)
{
    const struct {
        bool row;
        int line;
    } lines[4] = {{true, 0}, {true, s->nrows - 1}, {false, 0}, {false, s->ncols - 1}};
    for (const auto &l : lines) {
        // Neighbouring lines share a corner pole, and each line is fitted to the poles as the
        // previous one left them, so the order affects the result.
        std::vector<double *> poles = boundary_line(s, l.row, l.line);
        if (straighten_points(poles, tol, tol / 100) != -1)
            continue;
        // Ends that meet: a side collapsed to a point is put exactly on its
        // first pole; a closed boundary (a whole turn) is a real curve and
        // keeps its poles.
        bool collapsed = true;
        for (const double *p : poles) {
            const double d[3] = {p[0] - poles[0][0], p[1] - poles[0][1], p[2] - poles[0][2]};
            collapsed = collapsed && std::sqrt(dot3(d, d)) < tol;
        }
        if (!collapsed) {
            progress_warning("Warning for project surface edge - closed boundary not straightened\n");
            continue;
        }
        for (double *p : poles)
            for (int i = 0; i < 3; i++)
                p[i] = poles[0][i];
    }
    return 0;
}

int straighten_project_face(gco_data *entries, int face_id)
{
    const double u = translator_options.units_factor;
    // The tolerances scale inversely with the units factor: a factor of 10 gives T = 0.001 and T2
    // = 0.00001.
    const double T = 0.01 / u, T2 = 1e-4 / u;
    const face *f = static_cast<const face *>(entries[face_id].entity);
    if (f->surfid >= 0 && entries[f->surfid].header && entries[f->surfid].entity &&
        entries[f->surfid].header->entity_type == PSURFACE)
        straighten_psurface_boundary(static_cast<psurface *>(entries[f->surfid].entity), T);
    std::vector<project_use> uses;
    // A failure here comes after the surface boundary has been straightened, and that change
    // stays.
    if (list_project_uses(entries, face_id, f, &uses, nullptr) != 0)
        return -1;
    int result = 0;
    for (const project_use &use : uses) {
        pcurve *c = use_pcurve(entries, use);
        if (!c || c->npoints < 1 || !c->points)
            continue;
        std::vector<double *> points(c->npoints);
        for (int k = 0; k < c->npoints; k++)
            points[k] = c->points + 4 * k;
        // The poles are fitted without the curve's origin, since a shift changes neither
        // straightness nor direction.
        if (straighten_points(points, T, T2) == -1) {
            progress_warning("Warning for project primitive edge curve - closed curve %d not straightened\n",
                             project_use_curve(entries, use));
            // The loop goes on, so one closed curve does not keep the others from being
            // straightened.
            result = -1;
        }
    }
    return result;
}
