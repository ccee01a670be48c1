// Side faces of a projection; see project_sides.h.
#include "brep/primitives/project_sides.h"

#include "brep/primitives/plane_pcurves.h"
#include "brep/primitives/project_caps.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"

#include <cmath>
#include <vector>

namespace {

double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void control_point(const pcurve *c, int j, double P[3])
{
    for (int i = 0; i < 3; i++)
        P[i] = c->points[4 * j + i] + c->origin[i];
}

const int kSlotSense[4] = {1, 1, -1, -1};  // times a for slots 0 and 2

int slot_direction(int slot, int a)
{
    return slot == 0 || slot == 2 ? kSlotSense[slot] * a : kSlotSense[slot];
}

// The face of one loop over the given slots, with their u,v curves (taken).
face *side_face(int solid, int surface, int dirn, int a, const int slots[4], bool all, pcurve *const uv[4])
{
    int count = 0;
    for (int j = 0; j < 4; j++)
        count += all || slots[j] != 0 ? 1 : 0;
    face *f = create_face(2100, solid, surface, 1, count, dirn);
    if (!f)
        return nullptr;
    f->nedges[0] = count;
    for (int j = 0, at = 0; j < 4; j++) {
        if (!all && slots[j] == 0)
            continue;
        f->edgeptr[at] = slots[j];
        f->direction[at] = slot_direction(j, a);
        f->edgecurve[at] = uv[j];
        at++;
    }
    return f;
}

void free_uv(pcurve *uv[4])
{
    for (int j = 0; j < 4; j++)
        free_pcurve(&uv[j]);
}

// The four straight u,v curves round the box [0, Lu] x [0, 1].
bool rectangle_uv(double Lu, pcurve *uv[4])
{
    uv[0] = make_uv_line_pcurve(0, 0, Lu, 0, 0);
    uv[1] = make_uv_line_pcurve(Lu, 0, Lu, 1, 0);
    uv[2] = make_uv_line_pcurve(Lu, 1, 0, 1, 0);
    uv[3] = make_uv_line_pcurve(0, 1, 0, 0, 0);
    return uv[0] && uv[1] && uv[2] && uv[3];
}

// The u,v curve along v = const of a string's side surface: degree 1, one
// pole (j, v) per point j (from m - 1 down to 0 when backwards), knots 0 ..
// m - 1, as the cap faces lay a string's u,v curve.
pcurve *string_side_uv(int m, double v, bool backwards)
{
    std::vector<double> poles(4 * static_cast<size_t>(m)), knots(m);
    for (int j = 0; j < m; j++) {
        poles[4 * j] = backwards ? m - 1 - j : j;
        poles[4 * j + 1] = v;
        poles[4 * j + 2] = 0;
        poles[4 * j + 3] = 1;
        knots[j] = j;
    }
    const double origin[3] = {0, 0, 0}, range[2] = {0, double(m - 1)};
    return create_pcurve(702, 1, m, poles.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
}

// A ruled surface of degree g in u over the rows of poles (x, y, z, w in
// model space): its origin the first pole.
psurface *ruled_surface(int g, int m, std::vector<double> poles, const std::vector<double> &uknots, int rational,
                        int iges_type)
{
    const double origin[3] = {poles[0], poles[1], poles[2]};
    for (int j = 0; j < 2 * m; j++)
        for (int i = 0; i < 3; i++)
            poles[4 * j + i] -= origin[i];
    const double vknots[2] = {0, 1};
    return create_psurface(802, g, 1, m, 2, poles.data(), 0.0, uknots.data(), vknots, origin, 0, 0, rational, 0, 0,
                           iges_type, 0);
}

int finish_ruled(psurface *s, double Lu, int a, int solid, int surface, int dirn, const int slots[4],
                 psurface **surface_out, face **face_out)
{
    pcurve *uv[4] = {nullptr, nullptr, nullptr, nullptr};
    if (!s || !rectangle_uv(Lu, uv)) {
        free_psurface(&s);
        free_uv(uv);
        return -1;
    }
    face *f = side_face(solid, surface, dirn, a, slots, true, uv);
    if (!f) {
        free_psurface(&s);
        free_uv(uv);
        return -1;
    }
    *surface_out = s;
    *face_out = f;
    return 0;
}

}  // namespace

int make_side_plane_face(const pcurve *src, const pcurve *projected, int a, int solid, int surface, int dirn,
                         const int slots[4], plane **surface_out, face **face_out)
{
    *surface_out = nullptr;
    *face_out = nullptr;
    const int m = src->npoints;
    if (m < 2 || projected->npoints != m)
        return -1;
    double O[3], last[3], Q[3], q[3], r[3], s[3];
    control_point(src, 0, O);
    control_point(src, m - 1, last);
    control_point(projected, (m + 1) / 2, Q);
    for (int i = 0; i < 3; i++) {
        q[i] = last[i] - O[i];
        r[i] = Q[i] - O[i];
    }
    if (util_normalise_vector(q) != 0 || util_normalise_vector(r) != 0)
        return -1;
    if (util_unit_cross_product(q, r, s, 1e-5) != 0)
        return -1;
    const double tol = 0.01 / translator_options.units_factor;
    for (int j = 0; j < m; j++) {
        double P[3];
        for (int which = 0; which < 2; which++) {
            if (which == 0 && (j == 0 || j == m - 1))
                continue;
            control_point(which == 0 ? src : projected, j, P);
            const double d[3] = {P[0] - O[0], P[1] - O[1], P[2] - O[2]};
            if (std::fabs(dot3(d, s)) > tol)
                return -1;
        }
    }
    if (util_unit_cross_product(s, q, r, 1e-5) != 0)
        return -1;
    // A use against the curve runs its loop clockwise about q x r: the
    // plane is turned over (r and the normal reversed) so that the loop runs
    // anticlockwise about the plane's normal, as every loop of the store
    // does, and the face's sense keeps pointing out of the solid.
    if (a < 0)
        for (int i = 0; i < 3; i++) {
            r[i] = -r[i];
            s[i] = -s[i];
        }
    plane *pl = create_plane(2500, s[0], s[1], s[2], -dot3(s, O), O, q, r);
    if (!pl)
        return -1;
    pcurve *uv[4] = {nullptr, nullptr, nullptr, nullptr};
    int made = project_pcurve_to_plane(src, a, O, q, r, s, s, 0, &uv[0], nullptr);
    if (made == 0)
        made = project_pcurve_to_plane(projected, -a, O, q, r, s, s, 0, &uv[2], nullptr);
    if (made == 0) {
        const pcurve *c0 = uv[0], *c2 = uv[2];
        const double *end0 = c0->points + 4 * (c0->npoints - 1), *start2 = c2->points;
        const double *end2 = c2->points + 4 * (c2->npoints - 1), *start0 = c0->points;
        if (slots[1] != 0 && !(uv[1] = make_uv_line_pcurve(end0[0], end0[1], start2[0], start2[1], 0)))
            made = -1;
        if (slots[3] != 0 && !(uv[3] = make_uv_line_pcurve(end2[0], end2[1], start0[0], start0[1], 0)))
            made = -1;
    }
    face *f = made == 0 ? side_face(solid, surface, dirn, a, slots, false, uv) : nullptr;
    if (!f) {
        free_uv(uv);
        free_plane(&pl);
        return -1;
    }
    *surface_out = pl;
    *face_out = f;
    return 0;
}

int make_side_ruled_face(const pcurve *src, const pcurve *projected, int a, int solid, int surface, int dirn,
                         const int slots[4], psurface **surface_out, face **face_out)
{
    *surface_out = nullptr;
    *face_out = nullptr;
    const int m = src->npoints, g = src->degree;
    if (m < 2 || g < 1 || projected->npoints != m || !src->knots)
        return -1;
    std::vector<double> poles(8 * static_cast<size_t>(m));
    for (int j = 0; j < m; j++) {
        const int from = a > 0 ? j : m - 1 - j;
        control_point(src, from, &poles[4 * j]);
        poles[4 * j + 3] = src->points[4 * from + 3];
        control_point(projected, from, &poles[4 * (m + j)]);
        poles[4 * (m + j) + 3] = projected->points[4 * from + 3];
    }
    const int nk = m + g - 1, L = nk - 1;
    std::vector<double> uknots(nk);
    for (int j = 0; j < nk; j++)
        uknots[j] = a > 0 ? src->knots[j] - src->knots[0] : src->knots[L] - src->knots[L - j];
    psurface *s = ruled_surface(g, m, poles, uknots, src->rational, src->iges_type);
    return finish_ruled(s, uknots[L], a, solid, surface, dirn, slots, surface_out, face_out);
}

int make_side_ruled_face_string(const string *src, const string *projected, int a, int solid, int surface, int dirn,
                                const int slots[4], psurface **surface_out, face **face_out)
{
    *surface_out = nullptr;
    *face_out = nullptr;
    if (src->nsections < 1 || projected->nsections < 1)
        return -1;
    const int m = src->sections[0].npoints;
    if (m < 2 || projected->sections[0].npoints != m)
        return -1;
    // One column per point of the string, in loop order, over its image:
    // degree 1 in u with knots 0 .. m - 1, so that u is the point's index
    // along the loop, one flat span per segment of the string.
    std::vector<double> poles(8 * static_cast<size_t>(m)), knots(m);
    for (int j = 0; j < m; j++) {
        const int from = a > 0 ? j : m - 1 - j;
        for (int i = 0; i < 3; i++) {
            poles[4 * j + i] = src->sections[0].points[3 * from + i];
            poles[4 * (m + j) + i] = projected->sections[0].points[3 * from + i];
        }
        poles[4 * j + 3] = poles[4 * (m + j) + 3] = 1;
        knots[j] = j;
    }
    // The surface keeps its origin at the string's first point, whichever
    // way the loop runs.
    const double *origin = src->sections[0].points;
    for (int j = 0; j < 2 * m; j++)
        for (int i = 0; i < 3; i++)
            poles[4 * j + i] -= origin[i];
    const double vknots[2] = {0, 1};
    psurface *s =
        create_psurface(802, 1, 1, m, 2, poles.data(), 0.0, knots.data(), vknots, origin, 0, 0, 0, 0, 0, 1, 0);
    const double Lu = m - 1;
    pcurve *uv[4] = {nullptr, nullptr, nullptr, nullptr};
    // The base and projected edges' u,v curves take one pole per point of
    // the string, as the cap faces' do, so that the edge's parameter and the
    // surface's u agree at every point; the lateral sides are straight.
    uv[0] = string_side_uv(m, 0, false);
    uv[1] = make_uv_line_pcurve(Lu, 0, Lu, 1, 0);
    uv[2] = string_side_uv(m, 1, true);
    uv[3] = make_uv_line_pcurve(0, 1, 0, 0, 0);
    face *f = s && uv[0] && uv[1] && uv[2] && uv[3] ? side_face(solid, surface, dirn, a, slots, true, uv) : nullptr;
    if (!f) {
        free_psurface(&s);
        free_uv(uv);
        return -1;
    }
    *surface_out = s;
    *face_out = f;
    return 0;
}
