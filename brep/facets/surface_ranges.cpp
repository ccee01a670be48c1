// A face's surface cut down or stretched to the face's u,v box before its
// grid is made, the face's u,v curves remapped, and the range setters by
// surface kind.
#include "brep/facets/surface_ranges.h"

#include "gco/records/distinct_knots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/rsurface_ranges.h"
#include "geometry/kernels/surface_closure.h"

#include <cstdlib>

// One flag for the whole program that holds the outcome of the latest trim only, so it has to be
// read before the next face is trimmed. It can be 1 although that call returned -1, when a later
// step failed after a cut.
int surface_trimmed_flag = 0;

namespace {

// Gives -1 for an entry with a negative he_id or without header or entity, so a result of 0 or
// more lets the callers use the entity pointer. The id itself is not range checked and must be a
// valid index.
int type_of(gco_data *entries, int id)
{
    const gco_data &e = entries[id];
    return e.he_id >= 0 && e.header && e.entity ? e.header->entity_type : -1;
}

face *face_of(gco_data *entries, int id)
{
    return type_of(entries, id) == FACE ? static_cast<face *>(entries[id].entity) : nullptr;
}

// Relies on the type codes from CYLINDER to TORUS being contiguous; a new kind numbered between
// them would be accepted here as needing no range.
bool analytic_or_plane(int type)
{
    return type == PLANE || (type >= CYLINDER && type <= TORUS);
}

// A psurface cut in one direction keeps the parameter values it had: its
// knots there (made uniform first when it had none) start again at a.
void keep_psurface_parameters(psurface *s, int direction, double a)
{
    // Both directions need a knot vector before the form can become 'n', so the one that is not
    // being cut gets its uniform knots here too.
    if (!s->uknots || !s->vknots) {
        if (!s->uknots) {
            s->uknots = static_cast<double *>(malloc(sizeof(double) * size_t(s->ncols + s->degree_u - 1)));
            if (s->uknots)
                make_uniform_knots(s->degree_u, s->ncols + s->degree_u - 1, s->uknots);
        }
        if (!s->vknots) {
            s->vknots = static_cast<double *>(malloc(sizeof(double) * size_t(s->nrows + s->degree_v - 1)));
            if (s->vknots)
                make_uniform_knots(s->degree_v, s->nrows + s->degree_v - 1, s->vknots);
        }
        if (!s->uknots || !s->vknots)
            return;
        s->form = 'n';
    }
    double *knots = direction == 1 ? s->uknots : s->vknots;
    const int count = direction == 1 ? s->ncols + s->degree_u - 1 : s->nrows + s->degree_v - 1;
    // Shifting every knot by the same a leaves the spacing, and with it the shape, unchanged.
    // Knots 0, 0, 1, 1 with a = 2 become 2, 2, 3, 3, and the face's u,v curves still fit without
    // being remapped.
    for (int i = 0; i < count; i++)
        knots[i] += a;
    // A piece cut out of a closed direction no longer meets itself, so the closed mark has to go.
    if (direction == 1)
        s->uclosed = 0;
    else
        s->vclosed = 0;
}

// Whether a direction of the surface may be cut for the face box F (lo, hi
// in that direction, moved by a period where the face lies one period off).
bool may_cut(bool closed, double s_lo, double s_hi, double *f_lo, double *f_hi)
{
    if (!closed)
        return true;
    // For a range 0 .. 1, m is 0.05 and s is 0.0005. A box -0.2 .. 0.3 or 0.7 .. 1.2 reaches more
    // than m to both sides of a seam and is refused, as one cut interval could not hold it.
    const double W = s_hi - s_lo, m = 0.05 * W, s = 0.01 * m;
    if ((*f_lo<s_lo - m && * f_hi> s_lo + m) || (*f_lo<s_hi - m && * f_hi> s_hi + m))
        return false;
    // A box lying wholly before the start, by no more than a period and m, is moved up: -0.6 ..
    // -0.1 becomes 0.4 .. 0.9. The caller's box is changed in place, so its later cut limits lie
    // within the surface's own range.
    if (*f_lo<s_lo - m && * f_lo> s_lo - W - m && *f_hi < s_lo + s) {
        *f_lo += W;
        *f_hi += W;
        return true;
    }
    if (*f_hi > s_hi + m && *f_hi<s_hi + W + m && * f_lo> s_hi - s) {
        *f_lo -= W;
        *f_hi -= W;
        return true;
    }
    // What is left neither crosses a seam clearly nor lies a period off; it may be cut only if its
    // middle falls on the surface.
    const double mid = 0.5 * (*f_lo + *f_hi);
    return mid >= s_lo && mid <= s_hi;
}

}  // namespace

int set_surface_u_range(gco_data *entries, int surface_id, double a, double b)
{
    const int type = type_of(entries, surface_id);
    void *record = type >= 0 ? entries[surface_id].entity : nullptr;
    switch (type) {
    case PSURFACE:
        return trim_psurface_u_in_domain(static_cast<psurface *>(record), a, b);
    case TCYLINDER:
        return trim_tcylinder_u(static_cast<tcylinder *>(record), a, b);
    case SREVOLUTION:
        return set_srev_u_range(static_cast<srevolution *>(record), a, b);
    case RSURFACE:
        return set_rsurface_u_range(static_cast<rsurface *>(record), a, b);
    default:
        return analytic_or_plane(type) ? 0 : -1;
    }
}

int set_surface_v_range(gco_data *entries, int surface_id, double a, double b)
{
    const int type = type_of(entries, surface_id);
    void *record = type >= 0 ? entries[surface_id].entity : nullptr;
    switch (type) {
    case PSURFACE:
        return trim_psurface_v_in_domain(static_cast<psurface *>(record), a, b);
    case TCYLINDER:
        return trim_tcylinder_v(static_cast<tcylinder *>(record), a, b);
    case SREVOLUTION:
        return trim_srevolution_v(static_cast<srevolution *>(record), a, b);
    // An rsurface ends up here and gives -1, so stretching one in v makes
    // extend_surface_to_face_box fail.
    default:
        return analytic_or_plane(type) ? 0 : -1;
    }
}

int map_face_curves_to_box(face *f, int which, const double old_box[4], const double new_box[4])
{
    // Boxes are ordered u low, v low, u high, v high, so axis and axis + 2 are the two ends of one
    // direction.
    const bool do_u = which == 1 || which == 3, do_v = which == 2 || which == 3;
    double su = 1.0, sv = 1.0;
    if (do_u) {
        const double w = old_box[2] - old_box[0];
        // Written as a negated comparison so that a NaN width is refused as well. Both widths are
        // checked before any curve is touched, so a -1 leaves the face as it was.
        if (!(w >= 1e-6))
            return -1;
        su = (new_box[2] - new_box[0]) / w;
    }
    if (do_v) {
        const double w = old_box[3] - old_box[1];
        if (!(w >= 1e-6))
            return -1;
        sv = (new_box[3] - new_box[1]) / w;
    }
    if (!f->edgecurve || !f->nedges)
        return 0;
    // edgecurve is one flat array over all the face's domains, hence the sum of their edge counts.
    int total = 0;
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges[d];
    for (int k = 0; k < total; k++) {
        pcurve *c = f->edgecurve[k];
        if (!c || !c->points || c->npoints <= 0)
            continue;
        for (int axis = 0; axis < 2; axis++) {
            if ((axis == 0 && !do_u) || (axis == 1 && !do_v))
                continue;
            const double scale = axis == 0 ? su : sv;
            const double old_lo = old_box[axis], new_lo = new_box[axis];
            const double origin = c->origin[axis];
            // Points are stored relative to the curve's origin. The mapped first point becomes the
            // new origin, and it must be computed before the loop overwrites that point. With old
            // range 2 .. 4, new range 0 .. 1, origin 2.5 and points 0 and 1, start is 0.25 and the
            // points become 0 and 0.5.
            const double start = (origin + c->points[axis] - old_lo) * scale + new_lo;
            for (int p = 0; p < c->npoints; p++) {
                double &x = c->points[4 * p + axis];
                x = (origin + x - old_lo) * scale + new_lo - start;
            }
            c->origin[axis] = start;
        }
    }
    return 0;
}

int extend_surface_to_face_box(gco_data *entries, int face_id)
{
    face *f = face_of(entries, face_id);
    if (!f)
        return -1;
    const int sid = f->surfid;
    int udeg = 0, vdeg = 0, uclosed = 0, vclosed = 0;
    double dbox[4] = {0, 0, 1, 1}, sbox[4], fbox[4];
    check_gco_surface_degenerate(entries, sid, &udeg, &vdeg, dbox);
    if (check_gco_surface_closed(entries, sid, &uclosed, &vclosed, sbox) != 0 || get_face_uv_box(f, fbox) != 0)
        return -1;
    for (int axis = 0; axis < 2; axis++) {
        const bool closed = axis == 0 ? uclosed : vclosed;
        if (closed)
            continue;
        const int deg = axis == 0 ? udeg : vdeg;
        const double f_lo = fbox[axis], f_hi = fbox[axis + 2];
        // The margin is taken from the face's width, not the surface's: a face 0 .. 2 on a surface
        // starting at 0.1 moves the start to -0.0001.
        const double m = 5e-5 * (f_hi - f_lo);
        double lo = sbox[axis], hi = sbox[axis + 2];
        bool changed = false;
        // Codes 1 and 3 hold the low end fixed, 2 and 3 the high end, because a collapsed end has
        // nothing beyond it to stretch into.
        if (deg != 1 && deg != 3 && f_lo < lo) {
            lo = f_lo - m;
            changed = true;
        }
        if (deg != 2 && deg != 3 && f_hi > hi) {
            hi = f_hi + m;
            changed = true;
        }
        // u is set before v, so a failure in v returns -1 with u already stretched.
        if (changed &&
            (axis == 0 ? set_surface_u_range(entries, sid, lo, hi) : set_surface_v_range(entries, sid, lo, hi)) != 0)
            return -1;
    }
    return 0;
}

int trim_surface_to_face_box(gco_data *entries, int face_id, double margin)
{
    surface_trimmed_flag = 0;
    face *f = face_of(entries, face_id);
    if (!f)
        return -1;
    const int sid = f->surfid;
    const int type = type_of(entries, sid);
    double F[4], S[4], closed_box[4];
    int uclosed = 0, vclosed = 0;
    if (get_face_uv_box(f, F) != 0)
        return -1;
    get_gco_surface_extents(entries, sid, S);
    if (check_gco_surface_closed(entries, sid, &uclosed, &vclosed, closed_box) != 0)
        return -1;
    // Both directions are judged before either is cut, from the extents and closure of the uncut
    // surface. may_cut may also move F by a period, which the limits below depend on.
    const bool cut_u = may_cut(uclosed != 0, S[0], S[2], &F[0], &F[2]);
    const bool cut_v = may_cut(vclosed != 0, S[1], S[3], &F[1], &F[3]);
    for (int axis = 0; axis < 2; axis++) {
        if (!(axis == 0 ? cut_u : cut_v) || (axis == 1 && type == RSURFACE))
            continue;
        const double lo = S[axis], hi = S[axis + 2], W = hi - lo, m = 0.05 * W;
        if (!(F[axis + 2] - F[axis] < 0.9 * W))
            continue;
        // A side is cut only with more than 5 % to spare, so a margin up to 0.05 keeps a and b
        // inside the old range. For a surface 0 .. 10, a face 3 .. 5 and margin 0.01, the cut is
        // 2.9 .. 5.1; a face 0.2 .. 5 keeps the start at 0.
        const bool room_hi = hi - F[axis + 2] > m, room_lo = F[axis] - lo > m;
        if (!room_hi && !room_lo)
            continue;
        const double b = room_hi ? F[axis + 2] + margin * W : hi;
        const double a = room_lo ? F[axis] - margin * W : lo;
        if ((axis == 0 ? trim_gco_surface_u(entries, sid, a, b) : trim_gco_surface_v(entries, sid, a, b)) != 0)
            return -1;
        surface_trimmed_flag = 1;
        if (type == PSURFACE)
            keep_psurface_parameters(static_cast<psurface *>(entries[sid].entity), axis + 1, a);
        if (axis == 0) {
            // Kinds whose u runs 0 .. 1 over the cut range after the trim.
            bool remap = type == RSURFACE;
            if (type == SREVOLUTION || type == TCYLINDER) {
                const generator *g = type == SREVOLUTION ? static_cast<srevolution *>(entries[sid].entity)->generator
                                                         : static_cast<tcylinder *>(entries[sid].entity)->generator;
                remap = g && g->type == STRING;
            }
            if (remap) {
                // Only u is mapped, so the v entries are mere placeholders. After a cut to 2 .. 4,
                // a curve point at u = 3 moves to 0.5.
                const double old_box[4] = {a, 0.0, b, 1.0}, new_box[4] = {0.0, 0.0, 1.0, 1.0};
                if (map_face_curves_to_box(f, 1, old_box, new_box) != 0)
                    return -1;
            }
        }
    }
    return 0;
}

int trim_surface_to_face_box_default(gco_data *entries, int face_id)
{
    // One percent stays well below the 5 % needed before a side is cut.
    return trim_surface_to_face_box(entries, face_id, 0.01);
}
