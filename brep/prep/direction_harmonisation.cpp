// Direction and plane-offset harmonisation of the solid fixer.
#include "brep/prep/direction_harmonisation.h"

#include "brep/prep/constraint_common.h"
#include "brep/prep/pair_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/record_vectors.h"
#include "gco/records/surface_caches.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/edge_param_ranges.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Threshold handed to util_unit_cross_product by dh_unit_cross, below which two vectors count as
// parallel.
const double kCross = 1e-9;

// Turns the 0-for-success status into a bool, so that callers can chain a second choice with &&.
// The order of a and b fixes the sign of the normal.
bool dh_unit_cross(const double a[3], const double b[3], double out[3])
{
    return util_unit_cross_product(a, b, out, kCross) == 0;
}

// Stores the plane as dot(normal, x) + d = 0. A fourth plane is dropped silently. The apply
// functions read planes[0] alone, so a collector has to add the surface's main plane before the
// others.
void dh_add_plane(face_directions *f, const double n[3], const double point[3])
{
    if (f->nplanes >= 3)
        return;
    face_plane &p = f->planes[f->nplanes++];
    for (int x = 0; x < 3; x++) {
        p.normal[x] = n[x];
        p.point[x] = point[x];
    }
    p.d = -dot(n, point);
}

// The two points of a one-section two-point string, or false.
bool dh_line_points(const string *s, double p0[3], double p1[3])
{
    if (!s || s->nsections != 1 || !s->sections || s->sections[0].npoints != 2)
        return false;
    double ends[6], dir[3];
    if (get_line_from_string(s, ends, dir) != 0)
        return false;
    for (int x = 0; x < 3; x++)
        p0[x] = ends[x], p1[x] = ends[3 + x];
    return true;
}

// Unit direction from a to b, or false when the difference can't be normalised, as for coincident
// points.
bool dh_unit(const double a[3], const double b[3], double out[3])
{
    for (int x = 0; x < 3; x++)
        out[x] = b[x] - a[x];
    return util_normalise_vector(out) == 0;
}

// Poles are stored four doubles apart and relative to the curve's origin, so the origin is added
// to get a point in space.
void dh_first_pole(const pcurve *pc, double P[3])
{
    for (int x = 0; x < 3; x++)
        P[x] = pc->points[x] + pc->origin[x];
}

// Exactly two components below 1e-10: a coordinate axis.
bool dh_is_axis(const double v[3])
{
    int small = 0;
    for (int x = 0; x < 3; x++)
        small += std::fabs(v[x]) < 1e-10;
    return small == 2;
}

// Meant for vectors that passed dh_is_axis: any component of 1e-10 or more becomes a full 1 or -1,
// so a slanted vector would not stay a unit vector. (1e-12, -0.9999999, 0) becomes (0, -1, 0).
void dh_snap_axis(double v[3])
{
    for (int x = 0; x < 3; x++)
        v[x] = std::fabs(v[x]) < 1e-10 ? 0.0 : (v[x] > 0 ? 1.0 : -1.0);
}

// Both strings are printf formats taking three doubles each.
void dh_debug_point(const char *first, const char *second, const double a[3], const double b[3])
{
    if (!cc_debug())
        return;
    progress_info(first, a[0], a[1], a[2]);
    progress_info(second, b[0], b[1], b[2]);
}

// Poles (origin added) moved onto the plane along its normal.
void dh_poles_onto_plane(pcurve *pc, const face_plane &p, const char *first, const char *second)
{
    for (int i = 0; i < pc->npoints; i++) {
        double *q = pc->points + 4 * i, P[3], M[3];
        for (int x = 0; x < 3; x++)
            P[x] = q[x] + pc->origin[x];
        // With a unit normal h is the signed distance to the plane. For normal (0, 0, 1) and d =
        // -5, a pole at z = 5.002 has h = 0.002 and ends at z = 5. The curve's origin stays put,
        // so only the relative poles are rewritten.
        const double h = dot(p.normal, P) + p.d;
        for (int x = 0; x < 3; x++) {
            M[x] = P[x] - h * p.normal[x];
            q[x] = M[x] - pc->origin[x];
        }
        if (std::fabs(h) > 1e-9)
            dh_debug_point(first, second, P, M);
    }
}

// Relies on a unit normal, as the pole version does; with a longer one the step would overshoot
// the plane.
void dh_point_onto_plane(double P[3], const face_plane &p)
{
    const double h = dot(p.normal, P) + p.d;
    for (int x = 0; x < 3; x++)
        P[x] -= h * p.normal[x];
}

// A conic's frame rebuilt with the normal n, its first axis kept as near
// as it goes; its centre stays. 0 or -1 (the conic unchanged).
int dh_conic_normal(conic *c, const double n[3], double tol)
{
    double C[3], x[3], y[3], z[3];
    pair_conic_frame(c, C, x, y, z);
    double ny[3], nx[3];
    // Both products are taken before the conic is touched, so a normal parallel to the old first
    // axis leaves it as it was. nx, ny and n form a right-handed frame.
    if (util_unit_cross_product(n, x, ny, tol) || util_unit_cross_product(ny, n, nx, tol))
        return -1;
    for (int r = 0; r < 3; r++) {
        c->orient[r][0] = nx[r];
        c->orient[r][1] = ny[r];
        c->orient[r][2] = n[r];
    }
    // The centre is stored in the conic's own axes, so it has to be expressed anew in the turned
    // frame; otherwise the conic would move in space.
    c->vertex.x = dot(C, nx);
    c->vertex.y = dot(C, ny);
    c->vertex.z = dot(C, n);
    return 0;
}

// Pointer into the string's own storage: writing through it changes the line. The string must have
// a first section with more than k points.
double *dh_string_point(string *s, int k)
{
    return s->sections[0].points + 3 * k;
}

}  // namespace

// Returns 2 for a straight curve with its direction in out, 1 for a planar one with normal and
// offset, 0 for neither with out untouched, and -1 when no direction can be formed. Poles are
// taken relative to the origin and pole 0 isn't tested, so the first pole is expected to lie at
// the origin, as fit_cubic_through_points_tangents makes it.
int classify_pcurve_shape(const pcurve *pc, double tol, double out[4])
{
    if (!pc || !pc->points || pc->npoints < 2)
        return -1;
    // A middle pole gives the reference direction because on a closed curve the last pole would
    // fall on the first and have no direction. Five poles give m = 2, two poles give m = 1.
    const int m = pc->npoints > 2 ? pc->npoints / 2 : 1;
    double r[3] = {pc->points[4 * m], pc->points[4 * m + 1], pc->points[4 * m + 2]};
    if (util_normalise_vector(r))
        return -1;
    int far = -1;
    double far2 = -1;
    for (int i = 1; i < pc->npoints; i++) {
        const double *q = pc->points + 4 * i;
        // Subtracting the part along r leaves the pole's offset from the line; the largest offset
        // decides between line and plane and later spans the plane.
        const double s = dot(q, r);
        const double e[3] = {q[0] - s * r[0], q[1] - s * r[1], q[2] - s * r[2]};
        const double d2 = dot(e, e);
        if (d2 > far2)
            far2 = d2, far = i;
    }
    if (far2 < tol * tol) {
        for (int x = 0; x < 3; x++)
            out[x] = r[x];
        out[3] = 0;
        return 2;
    }
    // The farthest pole gives the best conditioned normal. For poles (0,0,0), (1,1,0), (2,0,0) r
    // points to (1,1,0), the last pole leaves (1,-1,0), and r x perp gives the normal (0,0,-1).
    const double *q = pc->points + 4 * far;
    const double s = dot(q, r);
    double perp[3] = {q[0] - s * r[0], q[1] - s * r[1], q[2] - s * r[2]}, n[3];
    if (util_normalise_vector(perp) || !dh_unit_cross(r, perp, n))
        return -1;
    for (int i = 1; i < pc->npoints; i++)
        if (std::fabs(dot(pc->points + 4 * i, n)) > tol)
            return 0;
    double P[3];
    dh_first_pole(pc, P);
    for (int x = 0; x < 3; x++)
        out[x] = n[x];
    out[3] = -dot(n, P);
    return 1;
}

// The normal comes from the u and v vectors, not from the stored a, b, c, which
// apply_plane_direction rewrites later. Point and offset come from the plane's origin.
int collect_plane_direction(gco_data *entries, int surface, face_directions *out)
{
    const plane *p = cc_record<plane>(entries, surface, PLANE);
    double n[3];
    if (!p || !dh_unit_cross(p->uvec, p->vvec, n))
        return -1;
    dh_add_plane(out, n, p->org);
    return 0;
}

// Collects the axis direction and one plane for the generator. The generator's type decides how
// its curve is read: 6 a pcurve, 3 a string, 2 a conic. A pcurve that is neither straight nor
// planar contributes the axis alone and leaves shape at 0.
int collect_srev_directions(gco_data *entries, int surface, double t, face_directions *out, int *shape)
{
    srevolution *s = cc_record<srevolution>(entries, surface, SREVOLUTION);
    double p0[3], p1[3], a[3];
    if (!s || !dh_line_points(s->axis, p0, p1) || !dh_unit(p0, p1, a) || !s->generator || !s->generator->curve)
        return -1;
    const generator *g = s->generator;
    if (g->type == 6) {
        const pcurve *pc = static_cast<const pcurve *>(g->curve);
        double o[4], P[3];
        const int k = classify_pcurve_shape(pc, t, o);
        if (k < 0)
            return -1;
        dh_first_pole(pc, P);
        if (k == 1) {
            dh_add_plane(out, o, P);
            *shape = 1;
        } else if (k == 2) {
            double n[3], w[3] = {P[0] - p0[0], P[1] - p0[1], P[2] - p0[2]};
            // The plane holding both line and axis is wanted. A line parallel to the axis, as on a
            // cylinder, has no cross product with it, so the vector w from the axis start to the
            // line is used instead. A line on the axis itself fails both ways.
            if (!dh_unit_cross(o, a, n) && !dh_unit_cross(o, w, n))
                return -1;
            dh_add_plane(out, n, P);
            *shape = 2;
        }
    } else if (g->type == 3) {
        double g0[3], g1[3], n[3];
        if (!dh_line_points(static_cast<const string *>(g->curve), g0, g1))
            return -1;
        const double l[3] = {g1[0] - g0[0], g1[1] - g0[1], g1[2] - g0[2]};
        const double w[3] = {g0[0] - p0[0], g0[1] - p0[1], g0[2] - p0[2]};
        if (!dh_unit_cross(l, a, n) && !dh_unit_cross(l, w, n))
            return -1;
        dh_add_plane(out, n, g0);
        // The offset goes through g0; the point kept is the line's middle.
        const double mid[3] = {0.5 * (g0[0] + g1[0]), 0.5 * (g0[1] + g1[1]), 0.5 * (g0[2] + g1[2])};
        // The line lies in the plane, so its middle gives the same offset. harmonise_directions
        // turns the plane about this point, which shares the shift evenly between the two ends.
        for (int x = 0; x < 3; x++)
            out->planes[out->nplanes - 1].point[x] = mid[x];
    } else if (g->type == 2) {
        double C[3], x[3], y[3], n[3];
        pair_conic_frame(static_cast<const conic *>(g->curve), C, x, y, n);
        dh_add_plane(out, n, C);
    } else {
        return -1;
    }
    for (int c = 0; c < 3; c++)
        out->dirs[0][c] = a[c];
    out->ndirs = 1;
    return 0;
}

// Collects the sweep direction from the straight directrix and the planes of the generator. The
// generator's own plane goes in first, as apply_tcyl_directions works with planes[0]; the two
// end-tangent planes after it just fill the three places and take part in the clustering.
int collect_tcyl_directions(gco_data *entries, int surface, double t, face_directions *out, int *shape)
{
    tcylinder *tc = cc_record<tcylinder>(entries, surface, TCYLINDER);
    double d0[3], d1[3], r[3];
    if (!tc || !tc->directrix || tc->directrix->type != 3 ||
        !dh_line_points(static_cast<const string *>(tc->directrix->curve), d0, d1) || !dh_unit(d0, d1, r) ||
        !tc->generator || !tc->generator->curve)
        return -1;
    const generator *g = tc->generator;
    // The end-tangent planes of a planar generator: through each end,
    // spanned by r and the end tangent.
    auto tangent_planes = [&](const double *pts) {
        // Each evaluated end takes six doubles, the point and then its tangent. An end whose
        // tangent runs along r spans no plane and is passed over.
        for (int e = 0; e < 2; e++) {
            const double T[3] = {pts[6 * e + 3], pts[6 * e + 4], pts[6 * e + 5]},
                         P[3] = {pts[6 * e], pts[6 * e + 1], pts[6 * e + 2]};
            double n[3];
            if (dh_unit_cross(T, r, n))
                dh_add_plane(out, n, P);
        }
    };
    if (g->type == 6) {
        pcurve *pc = static_cast<pcurve *>(g->curve);
        double o[4], P[3];
        const int k = classify_pcurve_shape(pc, t, o);
        if (k < 0)
            return -1;
        dh_first_pole(pc, P);
        // Leaves before the sweep direction is recorded, so such a face brings no item into the
        // harmonisation and its geometry is not turned afterwards.
        if (k == 0)
            return 0;
        if (k == 2) {
            double n[3];
            // A straight generator and the sweep direction span a flat surface. Its plane is
            // recorded without the sweep direction, so the apply step drops the directrix points
            // onto the plane instead of turning them.
            if (!dh_unit_cross(o, r, n))
                return -1;
            dh_add_plane(out, n, P);
            *shape = 2;
            return 0;
        }
        dh_add_plane(out, o, P);
        *shape = 1;
        const double at[2] = {0, 1};
        double pts[12];
        if (eval_pcurve_deriv(pc, 2, at, 1, pts) == 0)
            tangent_planes(pts);
    } else if (g->type == 2) {
        const conic *c = static_cast<const conic *>(g->curve);
        double C[3], x[3], y[3], n[3];
        pair_conic_frame(c, C, x, y, n);
        dh_add_plane(out, n, C);
        const double at[2] = {0, 1};
        double pts[12];
        if (eval_conic_deriv(c, 2, at, 1, pts) == 0)
            tangent_planes(pts);
    } else if (g->type == 3) {
        double g0[3], g1[3], n[3];
        if (!dh_line_points(static_cast<const string *>(g->curve), g0, g1))
            return -1;
        const double l[3] = {g1[0] - g0[0], g1[1] - g0[1], g1[2] - g0[2]};
        if (!dh_unit_cross(l, r, n))
            return -1;
        const double mid[3] = {0.5 * (g0[0] + g1[0]), 0.5 * (g0[1] + g1[1]), 0.5 * (g0[2] + g1[2])};
        dh_add_plane(out, n, mid);
    } else {
        return -1;
    }
    for (int c = 0; c < 3; c++)
        out->dirs[0][c] = r[c];
    out->ndirs = 1;
    return 0;
}

// Clears the result first, so each way out leaves valid counts. Surface kinds other than the three
// listed give 0 with nothing collected, which harmonise_directions then passes over.
int collect_face_directions(gco_data *entries, int face_gco_id, double t, face_directions *out, int *shape)
{
    std::memset(out, 0, sizeof *out);
    *shape = 0;
    const face *f = cc_record<face>(entries, face_gco_id, FACE);
    if (!f)
        return -1;
    int status = 0;
    switch (cc_kind(entries, f->surfid)) {
    case TCYLINDER:
        status = collect_tcyl_directions(entries, f->surfid, t, out, shape);
        break;
    case SREVOLUTION:
        status = collect_srev_directions(entries, f->surfid, t, out, shape);
        break;
    case PLANE:
        status = collect_plane_direction(entries, f->surfid, out);
        break;
    default:
        break;
    }
    if (status != 0) {
        // A face that failed takes no part in the harmonisation.
        std::memset(out, 0, sizeof *out);
        *shape = 0;
    }
    return status;
}

// Clusters all planes and directions that are parallel or opposite within tolerance, gives each
// cluster one direction, squares up nearly perpendicular clusters and finally joins nearly equal
// plane offsets. Offsets come last because they depend on the final normals. Earlier items lead,
// so the order of the faces affects the result.
int harmonise_directions(face_directions *all, int nfaces, double t, double zero_tol)
{
    struct item {
        double dir[3];
        double offset;
        double point[3];
        int plane;  // 1 plane, 0 direction
        int sign;
        int cluster;  // leader item, -1 none
        int face, slot;
    };
    std::vector<item> it;
    for (int f = 0; f < nfaces; f++) {
        for (int p = 0; p < all[f].nplanes; p++) {
            item x{};
            const face_plane &fp = all[f].planes[p];
            for (int c = 0; c < 3; c++)
                x.dir[c] = fp.normal[c], x.point[c] = fp.point[c];
            x.offset = fp.d, x.plane = 1, x.sign = 1, x.cluster = -1, x.face = f, x.slot = p;
            it.push_back(x);
        }
        // Pure directions keep plane = 0 and no offset; they influence the normals of their
        // cluster but take no part in the merging of offsets.
        for (int d = 0; d < all[f].ndirs; d++) {
            item x{};
            for (int c = 0; c < 3; c++)
                x.dir[c] = all[f].dirs[d][c];
            x.sign = 1, x.cluster = -1, x.face = f, x.slot = d;
            it.push_back(x);
        }
    }
    const size_t n = it.size();
    // For unit vectors 1 - cos(angle) is about angle squared / 2, so the limit 10 t^2 accepts
    // angles up to about 4.5 t. With t = 0.001 it is 1e-5, or roughly 0.0045 radians.
    const double u = 10 * t * t;
    // The directions in one flat array: the scans run over it.
    std::vector<double> flat(3 * n);
    for (size_t i = 0; i < n; i++)
        for (int c = 0; c < 3; c++)
            flat[3 * i + c] = it[i].dir[c];
    std::vector<double> lead(3 * n, 0.0);
    std::vector<int> count(n, 0);
    for (size_t i = 0; i < n; i++) {
        if (it[i].cluster >= 0)
            continue;
        it[i].cluster = int(i), it[i].sign = 1;
        int members = 1;
        // s is the cluster's running direction, started from the leader and kept at unit length,
        // since the test on D below assumes unit vectors.
        double s[3] = {it[i].dir[0], it[i].dir[1], it[i].dir[2]};
        if (dh_is_axis(s))
            dh_snap_axis(s);
        // s shifts while members join, so a second scan can catch items that the first passed
        // before s came within reach of them.
        for (int scan = 0; scan < 2; scan++)
            for (size_t j = i + 1; j < n; j++) {
                const double *dj = &flat[3 * j];
                const double D = s[0] * dj[0] + s[1] * dj[1] + s[2] * dj[2];
                // An opposite direction joins too, with sign -1. The sign is applied before
                // averaging and again when the result is written back, so each item keeps its own
                // side.
                const int sign = std::fabs(D - 1) < u ? 1 : std::fabs(D + 1) < u ? -1 : 0;
                if (!sign)
                    continue;
                it[j].cluster = int(i), it[j].sign = sign;
                if (dh_is_axis(s)) {
                    // The cluster's direction stays an exact axis.
                } else if (!dh_is_axis(it[j].dir)) {
                    for (int c = 0; c < 3; c++)
                        s[c] = (members * s[c] + sign * it[j].dir[c]) / (members + 1);
                    util_normalise_vector(s);
                } else {
                    // One exact axis outweighs the average so far: s becomes that axis and stays
                    // there for the rest of the scans. flat is updated along with the item because
                    // the second scan reads from it.
                    dh_snap_axis(it[j].dir);
                    for (int c = 0; c < 3; c++) {
                        flat[3 * j + c] = it[j].dir[c];
                        s[c] = sign * it[j].dir[c];
                    }
                }
                members++;
            }
        // Tiny components are cleared before the last normalisation, so that a direction lying
        // almost in a coordinate plane ends up exactly in it.
        for (int c = 0; c < 3; c++)
            if (std::fabs(s[c]) < zero_tol)
                s[c] = 0;
        util_normalise_vector(s);
        for (int c = 0; c < 3; c++)
            lead[3 * i + c] = s[c];
        count[i] = members;
    }
    // Nearly perpendicular leaders made exactly perpendicular.
    std::vector<char> treated(n, 0);
    std::vector<size_t> leaders;
    // Only leaders carry their own index as cluster, and only their slots in lead hold a
    // direction; the others stay zero.
    for (size_t i = 0; i < n; i++)
        if (it[i].cluster == int(i))
            leaders.push_back(i);
    for (size_t a = 0; a < leaders.size(); a++) {
        double *di = &lead[3 * leaders[a]];
        std::vector<size_t> listed;
        // For unit vectors the dot product is the cosine, so below t means within about t radians
        // of a right angle. A leader already treated isn't listed again, so a later partner can't
        // turn it a second time as dw.
        for (size_t b = a + 1; b < leaders.size(); b++)
            if (!treated[leaders[b]] && std::fabs(dot(di, &lead[3 * leaders[b]])) < t)
                listed.push_back(leaders[b]);
        for (size_t w : listed) {
            if (treated[w])
                continue;
            treated[w] = 1;
            double *dw = &lead[3 * w], c1[3], c2[3];
            if (!dh_is_axis(dw)) {
                // c1 is normal to both and c2 = c1 x di is dw without its part along di, so dw
                // turns by the least angle and keeps its side. If either product fails, dw stays
                // as it is.
                if (dh_unit_cross(di, dw, c1) && dh_unit_cross(c1, di, c2))
                    for (int c = 0; c < 3; c++)
                        dw[c] = c2[c];
            } else if (!dh_is_axis(di)) {
                if (dh_unit_cross(dw, di, c1) && dh_unit_cross(c1, dw, c2))
                    for (int c = 0; c < 3; c++)
                        di[c] = c2[c];
            }
        }
    }
    // The plane turns about its stored point, so its offset has to be computed anew from the new
    // normal.
    for (item &x : it) {
        for (int c = 0; c < 3; c++)
            x.dir[c] = lead[3 * size_t(x.cluster) + c] * x.sign;
        if (x.plane)
            x.offset = -dot(x.dir, x.point);
    }
    // Nearly coplanar planes of one cluster get one offset, rounded to a
    // multiple of 0.01 when one of them lies on it.
    std::vector<char> merged(n, 0);
    for (size_t i = 0; i < n; i++) {
        if (!it[i].plane || merged[i])
            continue;
        // Multiplying by the sign measures the offset along the leader's direction, so planes
        // facing opposite ways can be compared: d = -5 with sign 1 and d = 5 with sign -1 are the
        // same plane.
        double E = it[i].offset * it[i].sign;
        // The push of 0.1 t away from zero keeps a value just short of a hundredth from being cut
        // to the one below. With t = 0.001, 4.99995 becomes 5.00005 and then 5.00.
        const double G = std::trunc((E < 0 ? E - 0.1 * t : E + 0.1 * t) * 100.0) / 100.0;
        bool H = std::fabs(E - G) < zero_tol;
        std::vector<size_t> joined;
        double sum = E;
        for (size_t j = i + 1; j < n; j++) {
            if (!it[j].plane || merged[j] || it[j].cluster != it[i].cluster)
                continue;
            const double Ej = it[j].offset * it[j].sign;
            // Compared with the mean of the planes joined so far, not with the first one, so the
            // result depends on the order of the items.
            if (std::fabs(Ej - E) >= t)
                continue;
            joined.push_back(j);
            sum += Ej;
            E = sum / double(joined.size() + 1);
            H = H || std::fabs(Ej - G) < zero_tol;
        }
        // A plane without partners keeps its own offset, even when that is close to a multiple of
        // 0.01.
        if (joined.empty())
            continue;
        // With t = 0.001, offsets -12.5 and -12.50008 have the mean -12.50004. The first lies on G
        // = -12.5 and the mean is within 0.0001 of it, so both planes get -12.5.
        if (H && std::fabs(E - G) < 0.1 * t)
            E = G;
        // The sign is 1 or -1, so dividing by it returns the offset to the item's own orientation.
        it[i].offset = E / it[i].sign;
        for (size_t j : joined) {
            it[j].offset = E / it[j].sign;
            merged[j] = 1;
        }
    }
    // Only normals, offsets and directions go back. The stored points are left alone and may now
    // lie slightly off their planes, so later steps have to use d.
    for (const item &x : it) {
        face_directions &f = all[x.face];
        if (x.plane) {
            for (int c = 0; c < 3; c++)
                f.planes[x.slot].normal[c] = x.dir[c];
            f.planes[x.slot].d = x.offset;
        } else {
            for (int c = 0; c < 3; c++)
                f.dirs[x.slot][c] = x.dir[c];
        }
    }
    return 0;
}

int apply_plane_direction(gco_data *entries, int surface, const face_directions *dirs)
{
    plane *p = cc_record<plane>(entries, surface, PLANE);
    // A valid plane whose face brought no direction is left as it is and counts as success.
    if (!p || dirs->nplanes != 1)
        return p ? 0 : -1;
    const face_plane &q = dirs->planes[0];
    const double old[4] = {p->a, p->b, p->c, p->d}, now[4] = {q.normal[0], q.normal[1], q.normal[2], q.d};
    bool moved = false;
    // The comparison only decides about the log lines; the new coefficients are stored either way.
    for (int k = 0; k < 4; k++)
        moved = moved || std::fabs(old[k] - now[k]) > 1e-10;
    if (moved && cc_debug()) {
        progress_debug(" Plane %d\n", surface);
        progress_debug(" Plane fixes a %-.9f to %-.9f\n", old[0], now[0]);
        progress_debug("             b %-.9f to %-.9f\n", old[1], now[1]);
        progress_debug("             c %-.9f to %-.9f\n", old[2], now[2]);
        progress_debug("             d %-.9f to %-.9f\n", old[3], now[3]);
    }
    p->a = now[0], p->b = now[1], p->c = now[2], p->d = now[3];
    dh_point_onto_plane(p->org, q);
    double v[3], u[3];
    // v = n x u and then u = v x n keep the u direction as near as the new normal allows, with u x
    // v pointing along it. On failure the coefficients and the origin have already been changed.
    if (util_unit_cross_product(q.normal, p->uvec, v, 1e-6) || util_unit_cross_product(v, q.normal, u, 1e-6))
        return -1;
    for (int c = 0; c < 3; c++)
        p->vvec[c] = v[c], p->uvec[c] = u[c];
    return 0;
}

// Brings axis and generator into line with the harmonised directions. A face that collected no
// plane, such as one with a free-form generator, gets -1 with nothing changed.
int apply_srev_directions(gco_data *entries, int surface, double t, const face_directions *dirs, int shape)
{
    srevolution *s = cc_record<srevolution>(entries, surface, SREVOLUTION);
    double a0[3], a1[3];
    if (!s || !dh_line_points(s->axis, a0, a1) || dirs->nplanes < 1 || !s->generator || !s->generator->curve)
        return -1;
    const face_plane &q = dirs->planes[0];
    const bool debug = cc_debug();
    if (debug)
        print_line_change(s->axis, 1, 1e-9, "srev axis");
    const double *a = dirs->ndirs > 0 ? dirs->dirs[0] : nullptr;
    // Keeps the axis start and puts the second point one unit along the new direction, so the old
    // distance between the two points is not preserved.
    auto set_axis = [&]() {
        if (!a)
            return;
        double *p0 = dh_string_point(s->axis, 0), *p1 = dh_string_point(s->axis, 1);
        for (int c = 0; c < 3; c++)
            p1[c] = p0[c] + a[c];
    };
    generator *g = s->generator;
    if (g->type == 6) {
        if (shape == 1 || shape == 2) {
            dh_poles_onto_plane(static_cast<pcurve *>(g->curve), q, "srev pcurve start point %-.9f, %-.9f, %-.9f\n",
                                "           modded point %-.9f, %-.9f, %-.9f\n");
            set_axis();
        }
    } else if (g->type == 3) {
        set_axis();
    } else if (g->type == 2) {
        conic *c = static_cast<conic *>(g->curve);
        if (debug)
            print_conic_change(c, 1, 1e-9, "srev conic");
        double C[3], x[3], y[3], f[3];
        pair_conic_frame(c, C, x, y, f);
        // The harmonised normal is the default. When the conic's own normal f is already
        // perpendicular to the axis within 1e-7, w x a gives f without its remaining part along a,
        // so that the conic's plane becomes parallel to the axis.
        double n[3] = {q.normal[0], q.normal[1], q.normal[2]}, w[3];
        if (a && std::fabs(dot(a, f)) < 1e-7 && dh_unit_cross(a, f, w))
            dh_unit_cross(w, a, n);
        dh_conic_normal(c, n, 1e-9);
        set_axis();
        // The frame is read again because dh_conic_normal may have turned it. The axis points go
        // onto the conic's plane only when both are within 10 t of it; moving just one would tilt
        // the axis away from a.
        pair_conic_frame(c, C, x, y, f);
        double *p0 = dh_string_point(s->axis, 0), *p1 = dh_string_point(s->axis, 1);
        const double h0 = dot(f, p0) - dot(f, C), h1 = dot(f, p1) - dot(f, C);
        if (std::fabs(h0) <= 10 * t && std::fabs(h1) <= 10 * t)
            for (int k = 0; k < 3; k++)
                p0[k] -= h0 * f[k], p1[k] -= h1 * f[k];
        if (debug)
            print_conic_change(c, 2, 1e-9, "srev conic");
    } else {
        return -1;
    }
    // The cache belongs to a record whose axis and generator may just have changed, so it is
    // dropped before the generator is checked against the axis.
    free_srevolution_cache(&s->cache);
    if (debug)
        print_line_change(s->axis, 2, 1e-9, "srev axis");
    int ends = 0, second = 0;
    double box[4];
    // A failure here is reported in debug mode only and doesn't change the return value.
    if (check_srevolution_generator_on_axis(s, 10 * t, &ends, &second, box) != 0 && debug)
        progress_debug("Error in surface degeneracy constraint for surface %d\n", surface);
    return 0;
}

// Turns the sweep line first and fits the generator to its plane afterwards, since the straight
// case adds the new sweep start to the generator's points.
int apply_tcyl_directions(gco_data *entries, int surface, double t, const face_directions *dirs, int shape)
{
    tcylinder *tc = cc_record<tcylinder>(entries, surface, TCYLINDER);
    if (!tc || !tc->directrix || tc->directrix->type != 3 || !tc->generator || !tc->generator->curve)
        return -1;
    string *dx = static_cast<string *>(tc->directrix->curve);
    double d0[3], d1[3];
    if (!dh_line_points(dx, d0, d1))
        return -1;
    const bool debug = cc_debug();
    double *p0 = dh_string_point(dx, 0), *p1 = dh_string_point(dx, 1);
    if (dirs->ndirs > 0) {
        if (debug)
            print_line_change(dx, 1, 1e-9, "tcyl vector");
        const double *r = dirs->dirs[0];
        // d0 and d1 are copies made before the points are overwritten, so the old length is still
        // available. The start becomes its projection on the line through the coordinate origin
        // along r.
        double len = 0;
        for (int c = 0; c < 3; c++)
            len += (d1[c] - d0[c]) * (d1[c] - d0[c]);
        len = std::sqrt(len);
        const double s = dot(r, p0);
        for (int c = 0; c < 3; c++) {
            p0[c] = s * r[c];
            p1[c] = p0[c] + len * r[c];
        }
        if (debug)
            print_line_change(dx, 2, 1e-9, "tcyl vector");
    }
    generator *g = tc->generator;
    const bool plane = dirs->nplanes > 0;
    if (g->type == 6) {
        if ((shape == 1 || shape == 2) && plane) {
            dh_poles_onto_plane(static_cast<pcurve *>(g->curve), dirs->planes[0],
                                "pcurve start point %-.8f, %-.8f, %-.8f\n",
                                "       modded point %-.8f, %-.8f, %-.8f\n");
            // A straight generator came without a sweep direction, so the block above was skipped;
            // putting both directrix points on the plane makes the sweep run parallel to it.
            if (shape == 2) {
                dh_point_onto_plane(p0, dirs->planes[0]);
                dh_point_onto_plane(p1, dirs->planes[0]);
            }
        }
    } else if (g->type == 2) {
        if (plane) {
            conic *c = static_cast<conic *>(g->curve);
            if (debug)
                print_conic_change(c, 1, 1e-9, "tcyl conic");
            dh_conic_normal(c, dirs->planes[0].normal, t);
            if (debug)
                print_conic_change(c, 2, 1e-9, "tcyl conic");
        }
    } else if (g->type == 3) {
        string *gs = static_cast<string *>(g->curve);
        if (plane && gs->nsections == 1 && gs->sections[0].npoints == 2) {
            if (debug)
                print_line_change(gs, 1, 1e-9, "tcyl generator");
            double *g0 = dh_string_point(gs, 0), *g1 = dh_string_point(gs, 1);
            const face_plane &q = dirs->planes[0];
            // The generator's points are tested with the sweep start added, and that start is
            // taken off again before they are stored.
            for (double *P : {g0, g1}) {
                double W[3] = {P[0] + p0[0], P[1] + p0[1], P[2] + p0[2]};
                dh_point_onto_plane(W, q);
                for (int c = 0; c < 3; c++)
                    P[c] = W[c] - p0[c];
            }
            if (debug)
                print_line_change(gs, 2, 1e-9, "tcyl generator");
            // Uses g0 as the loop above left it. p0 + g0 is then already on the plane, so this
            // mainly corrects p1 and with it the sweep direction.
            for (double *P : {p0, p1}) {
                double W[3] = {P[0] + g0[0], P[1] + g0[1], P[2] + g0[2]};
                dh_point_onto_plane(W, q);
                for (int c = 0; c < 3; c++)
                    P[c] = W[c] - g0[c];
            }
        }
    } else {
        return -1;
    }
    free_tcylinder_cache(&tc->cache);
    return 0;
}

// Takes the surface's id, not the face's as collect_face_directions does; t and shape should be
// those of that call. Kinds that collect nothing are left alone and give 0.
int apply_face_directions(gco_data *entries, int surface, double t, const face_directions *dirs, int shape)
{
    switch (cc_kind(entries, surface)) {
    case TCYLINDER:
        return apply_tcyl_directions(entries, surface, t, dirs, shape);
    case SREVOLUTION:
        return apply_srev_directions(entries, surface, t, dirs, shape);
    case PLANE:
        return apply_plane_direction(entries, surface, dirs);
    default:
        return 0;
    }
}

namespace {

// State held between the two calls of a print function. Lines and conics use separate fields, so a
// conic pair can run inside a line pair, as in apply_srev_directions.
struct dh_saved {
    double line[6];
    double origin[3], radius, orient[9];
};

// There is one slot for the whole program, so two line pairs must not overlap: a second call with
// 1 overwrites the first line's values.
dh_saved &dh_before()
{
    static dh_saved saved;
    return saved;
}

}  // namespace

// Call 1 stores the end points and any other value compares with them and logs if a coordinate
// moved by more than tol. Lines that aren't a single two-point section are ignored in both calls.
void print_line_change(const string *line, int call, double tol, const char *label)
{
    double p0[3], p1[3];
    if (!dh_line_points(line, p0, p1))
        return;
    dh_saved &s = dh_before();
    if (call == 1) {
        for (int c = 0; c < 3; c++)
            s.line[c] = p0[c], s.line[3 + c] = p1[c];
        return;
    }
    bool moved = false;
    for (int c = 0; c < 3; c++)
        moved = moved || std::fabs(s.line[c] - p0[c]) > tol || std::fabs(s.line[3 + c] - p1[c]) > tol;
    if (!moved)
        return;
    const double *o = s.line;
    progress_info("original %s\n   %-.9f, %-.9f, %-.9f   %-.9f, %-.9f, %-.9f\n", label, o[0], o[1], o[2], o[3], o[4],
                  o[5]);
    progress_info("modded %s\n   %-.9f, %-.9f, %-.9f   %-.9f, %-.9f, %-.9f\n", label, p0[0], p0[1], p0[2], p1[0], p1[1],
                  p1[2]);
}

// Works in the same two steps as print_line_change, for the centre, the three axes and hmajor,
// with one tolerance for lengths and axis components alike.
void print_conic_change(const conic *c, int call, double tol, const char *label)
{
    if (!c)
        return;
    double C[3], x[3], y[3], n[3];
    pair_conic_frame(c, C, x, y, n);
    // The axes are laid out one after another, so each logged row is one axis, whereas the record
    // keeps them as columns of orient.
    const double now[9] = {x[0], x[1], x[2], y[0], y[1], y[2], n[0], n[1], n[2]};
    dh_saved &s = dh_before();
    if (call == 1) {
        for (int k = 0; k < 3; k++)
            s.origin[k] = C[k];
        for (int k = 0; k < 9; k++)
            s.orient[k] = now[k];
        s.radius = c->hmajor;
        return;
    }
    bool moved = std::fabs(s.radius - c->hmajor) > tol;
    for (int k = 0; k < 3; k++)
        moved = moved || std::fabs(s.origin[k] - C[k]) > tol;
    for (int k = 0; k < 9; k++)
        moved = moved || std::fabs(s.orient[k] - now[k]) > tol;
    if (!moved)
        return;
    progress_info("%s start origin %-.9f %-.9f %-.9f  radius %.9f\n", label, s.origin[0], s.origin[1], s.origin[2],
                  s.radius);
    for (int k = 0; k < 3; k++)
        progress_info("conic orient start %-.9f %-.9f %-.9f\n", s.orient[3 * k], s.orient[3 * k + 1],
                      s.orient[3 * k + 2]);
    progress_info("%s modded origin %-.9f %-.9f %-.9f  radius %.9f\n", label, C[0], C[1], C[2], c->hmajor);
    for (int k = 0; k < 3; k++)
        progress_info("conic orient modded %-.9f %-.9f %-.9f\n", now[3 * k], now[3 * k + 1], now[3 * k + 2]);
}
