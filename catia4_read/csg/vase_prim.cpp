// The vase reader: the kind-14 sub-record (axis, angles, curve count), the
// axis checked against the contour plane, the contour chain closed through
// the axis and oriented, and the PRIMSOL entry.
#include "catia4_read/csg/vase_prim.h"

#include "catia4_read/csg/basic_primitives.h"
#include "catia4_read/csg/contour_chain.h"
#include "catia4_read/csg/contour_curves.h"
#include "catia4_read/csg/contour_split.h"
#include "catia4_read/csg/placement_plane.h"
#include "catia4_read/csg/prism_pyramid.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {

// Builds a rotational sweep from a planar profile and an axis, working in two coordinate frames.
// The axis is first checked against the contour plane in the element's own coordinates, which may
// shift the placement; only then are axis and curves placed, joined into a chain, closed through
// the axis and oriented. Each of these steps uses what the one before left behind: the joined
// order of the ids, the plane, and the closing points. The chain is a list of ids into the store's
// entries, so snapping an end onto the axis changes the stored curve itself.
double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The product is built in a local array, so out may be the same array as a or b.
void cross3(const double a[3], const double b[3], double out[3])
{
    const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    memcpy(out, c, sizeof c);
}

// A vector of zero, infinite or NaN length gives false and is left unchanged.
bool unit3(double v[3])
{
    const double l = std::sqrt(dot3(v, v));
    if (!(l > 0) || !std::isfinite(l))
        return false;
    for (int i = 0; i < 3; ++i)
        v[i] /= l;
    return true;
}

// The end (last false: first) point of a curve entry in model space, and
// where it is stored so that it can be moved (null for a curve kept in
// another form, whose end is evaluated and not moved).
bool curve_end(gco_data *entries, int id, bool last, double out[3], double **stored, const double **origin)
{
    gco_data *e = &entries[id];
    *stored = nullptr;
    *origin = nullptr;
    static const double zero[3] = {0, 0, 0};
    if (e->header && e->header->entity_type == PCURVE) {
        pcurve *p = static_cast<pcurve *>(e->entity);
        if (p->npoints < 1)
            return false;
        *stored = p->points + 4 * (last ? p->npoints - 1 : 0);
        *origin = p->origin;
    } else if (e->header && e->header->entity_type == STRING) {
        string *s = static_cast<string *>(e->entity);
        if (s->nsections < 1 || s->sections[0].npoints < 1)
            return false;
        section &sec = s->sections[last ? s->nsections - 1 : 0];
        *stored = sec.points + 3 * (last ? sec.npoints - 1 : 0);
        *origin = zero;
    } else {
        // Both ends are evaluated in one call, at parameters 0 and 1, so pt holds the first point
        // in its first three values and the last point in the other three.
        double pt[6];
        const double params[2] = {0.0, 1.0};
        if (eval_gco_curve(entries, id, 2, params, 1, pt) != 0)
            return false;
        memcpy(out, pt + (last ? 3 : 0), 3 * sizeof(double));
        return true;
    }
    // A PCURVE's points are kept relative to its origin. Moving the stored point by some vector
    // therefore moves the model point by the same vector.
    for (int i = 0; i < 3; ++i)
        out[i] = (*stored)[i] + (*origin)[i];
    return true;
}

// A straight piece of two points both nearer than e to the axis, measured
// along the radial direction r.
bool curve_on_axis(gco_data *e, const double p[3], const double r[3], double e_tol)
{
    const double *pts[2] = {nullptr, nullptr};
    int stride = 0;
    double origin[3] = {0, 0, 0};
    if (e->header && e->header->entity_type == STRING) {
        const string *s = static_cast<const string *>(e->entity);
        if (s->nsections != 1 || s->sections[0].npoints != 2)
            return false;
        pts[0] = s->sections[0].points;
        stride = 3;
    } else if (e->header && e->header->entity_type == PCURVE) {
        const pcurve *c = static_cast<const pcurve *>(e->entity);
        if (c->npoints != 2)
            return false;
        pts[0] = c->points;
        stride = 4;
        memcpy(origin, c->origin, sizeof origin);
    } else {
        return false;
    }
    // Points are 3 doubles apart in a STRING and 4 in a PCURVE; only the first three of each are
    // used.
    pts[1] = pts[0] + stride;
    for (const double *q : pts) {
        const double d[3] = {q[0] + origin[0] - p[0], q[1] + origin[1] - p[1], q[2] + origin[2] - p[2]};
        // The negated comparison also rejects a NaN distance.
        if (!(std::fabs(dot3(d, r)) < e_tol))
            return false;
    }
    return true;
}

}  // namespace

int check_vase_axis(const double p[3], const double d[3], double placement[9], double t)
{
    double plane[12];
    if (make_placement_plane(placement, plane) != 0) {
        progress_error("Error: in contour plane - degenerate vectors\n");
        return -1;
    }
    const double *n = plane + 9;
    const double off[3] = {p[0] - plane[0], p[1] - plane[1], p[2] - plane[2]};
    // h is the axis point's signed distance from the plane, k the part of the direction that
    // leaves the plane. The direction is used as given, without being brought to unit length here.
    const double h = dot3(off, n), k = dot3(d, n);
    if (std::fabs(k) > t) {
        progress_error("Error: in contour plane - axis is not parallel to plane\n");
        progress_error("Error: is %f per unit axis\n", k);
        progress_error("Invalid rotational solid\n");
        return -1;
    }
    if (std::fabs(h) > t) {
        progress_error("Error: in rotational solid definition - axis is not in contour plane\n");
        progress_error("Error: is %f \n", h);
        progress_error("Warning: only - continuing with corrected plane definition\n");
        translator_options.read_status = 1;
    }
    // The origin's coordinates sit at 0, 3 and 6. With normal (0, 0, 1) and h 5, placement[6]
    // grows by 5 and the plane then contains the axis point. The shift is made for a distance
    // within t too, just without the warning.
    for (int c = 0; c < 3; ++c)
        placement[3 * c] += h * n[c];
    return 0;
}

int close_vase_contour(gco_data *entries, int32_t *ids, int *count, int *closed, const double p[3], double d[3],
                       const double plane[12], double closing[12])
{
    const double uf = effective_units_factor(translator_options.units_factor);
    const double e = 0.001 / uf;
    memset(closing, 0, 12 * sizeof(double));
    double n[3], r[3];
    // r points away from the axis within the plane, and n x r is d without its part along the
    // normal. For d (0, 0, 1) and n (0, 1, 0), r is (-1, 0, 0) and d stays (0, 0, 1). r has to be
    // formed before d is overwritten.
    cross3(plane + 3, plane + 6, n);
    cross3(d, n, r);
    cross3(n, r, d);
    unit3(r);
    unit3(d);
    int m = *count;
    if (*closed == 1) {
        int k = 0;
        while (k < m && !curve_on_axis(&entries[ids[k]], p, r, e))
            ++k;
        // A closed chain with no edge on the axis needs no closing: it stays closed, and closing
        // stays all zero.
        if (k == m)
            return 0;
        // Open the chain after the edge on the axis: it starts with the
        // curve after it and ends with the one before.
        std::vector<int32_t> turned(ids + k + 1, ids + m);
        // With ids 10, 11, 12, 13 and 11 on the axis, the chain becomes 12, 13, 10, so neighbours
        // still meet end to end.
        turned.insert(turned.end(), ids, ids + k);
        m -= 1;
        std::copy(turned.begin(), turned.end(), ids);
        *closed = 0;
    } else {
        if (m > 0 && curve_on_axis(&entries[ids[0]], p, r, e)) {
            memmove(ids, ids + 1, size_t(m - 1) * sizeof(int32_t));
            --m;
        }
        // m is tested again because dropping the first curve may have emptied the chain. At most
        // one curve is dropped at either end.
        if (m > 0 && curve_on_axis(&entries[ids[m - 1]], p, r, e))
            --m;
    }
    *count = m;
    if (m < 1) {
        progress_error("Invalid rotational solid\n");
        return -1;
    }
    double a[3], b[3], da = 0, db = 0;
    double *sa = nullptr, *sb = nullptr;
    const double *oa = nullptr, *ob = nullptr;
    const bool have_a = curve_end(entries, ids[0], false, a, &sa, &oa);
    const bool have_b = curve_end(entries, ids[m - 1], true, b, &sb, &ob);
    // Without both end points the chain is accepted as it is, with closing all zero.
    if (!have_a || !have_b)
        return 0;
    const double va[3] = {a[0] - p[0], a[1] - p[1], a[2] - p[2]};
    const double vb[3] = {b[0] - p[0], b[1] - p[1], b[2] - p[2]};
    da = dot3(va, r);
    db = dot3(vb, r);
    // Filled before the snapping below, so closing keeps the ends as they were, each followed by
    // its foot on the axis.
    for (int i = 0; i < 3; ++i) {
        closing[i] = a[i];
        closing[3 + i] = a[i] - da * r[i];
        closing[6 + i] = b[i];
        closing[9 + i] = b[i] - db * r[i];
    }
    // Subtracting da * r puts the stored point on its foot. An evaluated curve has no stored point
    // (sa null) and is not moved.
    if (std::fabs(da) < e && sa)
        for (int i = 0; i < 3; ++i)
            sa[i] -= da * r[i];
    if (std::fabs(db) < e && sb)
        for (int i = 0; i < 3; ++i)
            sb[i] -= db * r[i];
    double gap = 0;
    for (int i = 0; i < 3; ++i)
        gap += (closing[3 + i] - closing[9 + i]) * (closing[3 + i] - closing[9 + i]);
    // gap is the squared distance between the two feet, hence e * e. A chain with an end on the
    // axis passes, as da or db is then not above e.
    if (gap < e * e && da > e && db > e) {
        progress_error("Error: in open contour closure - end points coincident\n");
        progress_error("Invalid rotational solid\n");
        return -1;
    }
    return 0;
}

void read_vase_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                     cat_id_map *ids_map, gco_block *store, int *status)
{
    int count = 0, closed = 1, ncont = 1;
    double placement[9];
    if ((*status = contour_profile_of(model, solid, primitive, &count, placement, &closed, &ncont)) != 0) {
        progress_error("Error: reading vase contour data - solid %d\n", solid);
        return;
    }
    contour_sub14 v;
    std::vector<int32_t> found;
    double axis_dir[3], axis_point[3], a1 = 0, a2 = 0;
    int st = open_contour_sub14(primitive, &v);
    if (st == 0) {
        v.point(32, axis_dir);
        v.point(56, axis_point);
        a1 = v.at(80);
        a2 = v.at(88);
        count = v.half(130);
        // v.ok is looked at once, after all the values have been taken. The curve count from this
        // sub-record replaces the one the profile gave.
        st = !v.ok ? CSG_PRIM_CUT_SHORT : contour_curve_ids(v, count, &found);
    }
    if (st != 0) {
        progress_error("Error: reading vase data - solid %d\n", solid);
        *status = st;
        return;
    }
    const int layer = csg_solid_layer(model, solid);
    const double uf = translator_options.units_factor;
    // This must come before the curves are joined, since it may move the placement they are joined
    // with. The tolerance shrinks with the units factor: 0.01 at a factor of 1, 0.001 at 10.
    if (check_vase_axis(axis_point, axis_dir, placement, uf > 0.1 ? 0.01 / uf : 0.01) != 0) {
        *status = -1;
        return;
    }
    int counts[1] = {count};
    int32_t *ids = read_one_contour_catia(model, found, closed == 1, counts, ids_map, store, status);
    if (!ids)
        return;
    *status = -1;
    // The status is already -1 here, so the early returns below report failure without setting it.
    double p[3], d[3], plane[12], closing[12];
    place_point_4x3(trasfc, axis_point, p);
    place_direction_4x3(trasfc, axis_dir, d);
    // The steps are chained through ok, so that plane and closing are read only after the calls
    // that fill them have succeeded.
    bool ok = dot3(d, d) >= 1e-7 && unit3(d);
    ok = ok && join_contour_curves(store->gco_data, ids, &counts[0], closed, placement, traspa, trasfc, plane) == 0;
    ok = ok && close_vase_contour(store->gco_data, ids, &counts[0], &closed, p, d, plane, closing) == 0;
    if (ok)
        orient_contour(store->gco_data, ids, counts[0], closed, closing, plane, 1);
    cont_def *contour = ok ? build_cont_def(1, counts, ids, closed, plane) : nullptr;
    free(ids);
    if (!contour)
        return;
    // The angles are stored in degrees' texts; a mirroring transform turns
    // the sweep the other way.
    if (transform_4x3_determinant(trasfc) < 0) {
        // The limits swap as well as change sign, which keeps their order: 10 to 90 degrees
        // becomes -90 to -10.
        const double t = a1;
        a1 = -a2;
        a2 = -t;
    }
    char t1[32], t2[32];
    // Only the texts are in degrees; the numbers a1 and a2 go into the record in radians.
    csg_value_text(a1 * 180 / QX_PI, t1);
    csg_value_text(a2 * 180 / QX_PI, t2);
    feature_info *info = create_feature_info(0);
    prswp *r = info ? create_prswp(PSOL_FULL, info, contour, p, d, a1, t1, a2, t2, 0.0, "0.0", 0.0, "0.0") : nullptr;
    // Both helpers are released whether or not the sweep record was created.
    free_feature_info(&info);
    free_cont_def(&contour);
    if (!r)
        return;
    if (file_csg_primsol(store, PSOL_REVOLVED, r, layer, solid) != 0)
        return;
    *status = 0;
}
