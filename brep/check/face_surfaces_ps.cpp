// Face surfaces for the solid kernel.
#include "brep/check/face_surfaces_ps.h"

#include "brep/check/ruled_psurfaces.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/surface_closure.h"
#include "geometry/kernels/surface_deriv_eval.h"

#include <cmath>
#include <vector>

namespace {

// Squared distance: compare it with a squared tolerance.
double dist2(const double *a, const double *b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

// A negative he_id counts as an empty entry. The id is not checked against the number of entries,
// so the caller must keep it below that.
bool entry_of_type(const gco_data *entries, int id, int type)
{
    return id >= 0 && entries[id].he_id >= 0 && entries[id].header && entries[id].entity &&
           entries[id].header->entity_type == type;
}

// The psurface seen along one direction: "along" is the direction being
// trimmed (its knots and pole lines), "across" the other.
struct patch_view {
    const psurface *s;
    bool in_v;  // trimming v: pole lines are rows
    int n_along() const { return in_v ? s->nrows : s->ncols; }
    int deg_along() const { return in_v ? s->degree_v : s->degree_u; }
    int n_across() const { return in_v ? s->ncols : s->nrows; }
    int deg_across() const { return in_v ? s->degree_u : s->degree_v; }
    const double *knots_along() const { return in_v ? s->vknots : s->uknots; }
    const double *knots_across() const { return in_v ? s->uknots : s->vknots; }
    // Pole j of pole line i across the direction.
    const double *pole(int line, int j) const
    {
        // Rows run along u and are stacked along v, so trimming u takes its pole line as one pole
        // from each row.
        return in_v ? s->rows[line] + GCO_POLE_SIZE * j : s->rows[j] + GCO_POLE_SIZE * line;
    }
    // Point at the direction's parameter t and the other's value w; false
    // when it cannot be evaluated.
    bool point(double t, double w, double out[3]) const
    {
        // The evaluator expects u first, whichever direction is being trimmed.
        const double uv[2] = {in_v ? w : t, in_v ? t : w};
        return eval_psurface(s, 1, uv, out) == 0;
    }
};

// Whether the end (far: the last span) of the direction may be cut, with
// its new value.
bool small_end_patch(const patch_view &p, bool far, double tol, double *new_value)
{
    // There are n + d - 1 knots, with the end value held d times. For degree 3 and 5 poles that is
    // 7 knots: K[0] to K[2] the start, K[3] the one inner knot, K[4] to K[6] the end. The caller
    // ensures at least one inner knot, so vf lies inside the range.
    const int n = p.n_along(), d = p.deg_along();
    const double *K = p.knots_along();
    const double ve = far ? K[n + d - 2] : K[0];
    const double vf = far ? K[n - 2] : K[d];
    const double vg = far ? K[n - 3] : K[d + 1];
    // Share of the end span in the first two spans: knots 0, 0.1, 1 give 0.1, so a pole step of
    // 0.5 counts as 0.05. Degree 1, or a second knot equal to the end, takes the full step.
    const double r = (d >= 2 && vg != ve) ? (vf - ve) / (vg - ve) : 1.0;
    const double tol2 = tol * tol;
    const int end_line = far ? n - 1 : 0, next_line = far ? n - 2 : 1;
    // The pole steps are tested first because they need no surface evaluation; one long step
    // settles it.
    for (int j = 0; j < p.n_across(); j++) {
        const double *a = p.pole(end_line, j), *b = p.pole(next_line, j);
        const double diff[3] = {r * (a[0] - b[0]), r * (a[1] - b[1]), r * (a[2] - b[2])};
        if (diff[0] * diff[0] + diff[1] * diff[1] + diff[2] * diff[2] > tol2)
            return false;
    }
    // The distinct values of the other direction's knots over its range.
    const double *W = p.knots_across();
    const int m = p.n_across(), e = p.deg_across();
    std::vector<double> ws;
    // These indices run from the start value to the end value of the other direction: 2 to 4 for
    // degree 3 and 5 poles. Repeated knots are entered once.
    for (int k = e - 1; k <= m - 1; k++)
        if (k >= 0 && (ws.empty() || W[k] != ws.back()))
            ws.push_back(W[k]);
    // Every iso-curve across the end span stays within tol of its end. A
    // point that cannot be evaluated proves nothing: the end stays.
    for (double w : ws) {
        double P0[3], P1[3], P2[3];
        if (!p.point(ve, w, P0) || !p.point(0.5 * (ve + vf), w, P1) || !p.point(vf, w, P2))
            return false;
        if (dist2(P0, P1) > tol2 || dist2(P0, P2) > tol2)
            return false;
    }
    // Collapsed along the whole direction: that is the surface's shape, not
    // a small patch.
    const double other = far ? K[0] : K[n + d - 2];
    // With knots 0, 0.01, 1 the end span stops at 0.01, while this test looks at 0.5 and at the
    // far end 1. One iso-curve that leaves the tolerance there is enough to show that the surface
    // has real extent.
    const double middle = 0.5 * (K[0] + K[n + d - 2]);
    bool whole = true;
    for (double w : ws) {
        double P0[3], P1[3], P2[3];
        if (!p.point(ve, w, P0) || !p.point(middle, w, P1) || !p.point(other, w, P2))
            return false;
        if (dist2(P0, P1) > tol2 || dist2(P0, P2) > tol2) {
            whole = false;
            break;
        }
    }
    if (whole)
        return false;
    *new_value = vf;
    return true;
}

void trim_small_patches_in(psurface *s, bool in_v, double tol)
{
    const patch_view p{s, in_v};
    const double *K = p.knots_along();
    // With n equal to d + 1 there is a single span, and cutting it would leave nothing.
    if (!K || !s->rows || p.n_along() <= p.deg_along() + 1)
        return;
    if (!p.knots_across())
        return;
    const int n = p.n_along(), d = p.deg_along();
    // Both ends start at the full range and change only when their test succeeds, so an end that
    // is kept passes its old value to the trim. Both tests see the surface before any cut.
    double a = K[0], b = K[n + d - 2];
    const bool cut_start = small_end_patch(p, false, tol, &a);
    const bool cut_end = small_end_patch(p, true, tol, &b);
    if (!cut_start && !cut_end)
        return;
    if (in_v)
        trim_psurface_v_in_domain(s, a, b);
    else
        trim_psurface_u_in_domain(s, a, b);
}

// The axis is taken as the straight line through the first and last point of the axis curve's
// first section; points in between are ignored.
bool axis_points(const srevolution *s, double A0[3], double A1[3])
{
    if (!s->axis || s->axis->nsections < 1 || !s->axis->sections || s->axis->sections[0].npoints < 2 ||
        !s->axis->sections[0].points)
        return false;
    const section &sec = s->axis->sections[0];
    for (int x = 0; x < 3; x++) {
        A0[x] = sec.points[x];
        A1[x] = sec.points[3 * (sec.npoints - 1) + x];
    }
    return true;
}

// Steps shared by the face's generator fix and the plain snap: the
// generator's end points G (6 doubles) and which of them now lie on the
// axis. false when the generator cannot be evaluated.
bool snap_generator_ends(srevolution *s, double tol, bool skip_trimmed, double G[6], bool on_axis[2])
{
    on_axis[0] = on_axis[1] = false;
    const double t[2] = {0.0, 1.0};
    double A0[3], A1[3];
    // Both ends are evaluated in one call. G keeps them as they were before snapping, and later
    // tests in the face's fix use these values.
    if (!s->generator || eval_generator(s->generator, 2, t, 1, G) != 0 || !axis_points(s, A0, A1)) {
        progress_error("Error in evaluation of srev generator curve\n");
        return false;
    }
    generator *g = s->generator;
    for (int i = 0; i < 2; i++) {
        double foot[3], at = 0.0, dist = 0.0;
        util_project_point_to_line(A0, A1, G + 3 * i, 3, foot, &at, &dist);
        // Written as a negation so that a distance that is not a number also counts as off the
        // axis.
        if (!(dist < tol))
            continue;
        // Set for every end near the axis, even if the curve type below gives no pole to move.
        on_axis[i] = true;
        // Type 3 holds a string, whose points are plain triples in model space, so the foot is
        // stored as it is.
        if (g->type == 3) {
            string *str = static_cast<string *>(g->curve);
            if (str->nsections >= 1 && str->sections && str->sections[0].npoints >= 1) {
                double *P = str->sections[0].points + (i == 0 ? 0 : 3 * (str->sections[0].npoints - 1));
                for (int x = 0; x < 3; x++)
                    P[x] = foot[x];
            }
        } else if (g->type == 6) {
            pcurve *pc = static_cast<pcurve *>(g->curve);
            if (pc->trim == 1 && skip_trimmed)
                continue;
            // A pcurve with trim 1 keeps its poles in either case; for the others the end pole is
            // moved.
            if (pc->trim != 1 && pc->points && pc->npoints >= 1) {
                double *P = pc->points + (i == 0 ? 0 : GCO_POLE_SIZE * (pc->npoints - 1));
                // Poles are relative to the origin: a foot at z = 5 with origin z = 2 is stored as
                // 3.
                for (int x = 0; x < 3; x++)
                    P[x] = foot[x] - pc->origin[x];
                // The curve's own cache was built from the old pole and would give the old end.
                free_pcurve_cache(&pc->cache);
            }
        }
    }
    // Cached evaluation data describe the old generator.
    free_srevolution_cache(&s->cache);
    return true;
}

// New range [lo, hi] for one direction of a closed surface of period P
// whose face box runs [b0, b1] with margin m. false when it must stay.
bool fit_to_period(double P, double b0, double b1, double m, double *lo, double *hi)
{
    // Period 6.28 and box 1 to 7 give m = 0.0003: the box with both margins is shorter than the
    // period, so the range becomes 0.9997 to 7.0003.
    if (P - 2.0 * m > b1 - b0) {
        *lo = b0 - m;
        *hi = b1 + m;
        return true;
    }
    // The box fits but its margins do not: exactly one period from the box's start, so the surface
    // never overlaps itself. A box longer than the period is refused.
    if (P >= b1 - b0) {
        *lo = b0;
        *hi = b0 + P;
        return true;
    }
    return false;
}

// The widened range of one direction: E's [e0, e1] against the box's
// [b0, b1]. false when the box lies within.
bool widened(double e0, double e1, double b0, double b1, double *lo, double *hi)
{
    // The margin is a small part of the box's length: a box of 0 to 10 against 1 to 10 gives
    // -0.0005 to 10. A side that already covers the box stays, so the range never shrinks.
    const double m = (b1 - b0) * 5e-5;
    *lo = e0;
    *hi = e1;
    bool changed = false;
    if (b0 < e0) {
        *lo = b0 - m;
        changed = true;
    }
    if (b1 > e1) {
        *hi = b1 + m;
        changed = true;
    }
    return changed;
}

face *face_of(gco_data *entries, int face_id)
{
    return entry_of_type(entries, face_id, FACE) ? static_cast<face *>(entries[face_id].entity) : nullptr;
}

}  // namespace

void trim_psurface_small_patches(psurface *s, double tol)
{
    // Other forms are left alone. The u pass runs on the surface as the v pass left it.
    if (!s || s->form != 'n')
        return;
    trim_small_patches_in(s, true, tol);
    trim_small_patches_in(s, false, tol);
}

int snap_srev_generator_to_axis(srevolution *s, double tol)
{
    double G[6];
    bool on_axis[2];
    if (!s)
        return -1;
    // Success means that the generator and axis could be read, not that an end was moved.
    return snap_generator_ends(s, tol, true, G, on_axis) ? 0 : -1;
}

int fix_face_srev_generator(gco_data *entries, int face_id, double tol)
{
    face *f = face_of(entries, face_id);
    if (!f || !entry_of_type(entries, f->surfid, SREVOLUTION))
        return -1;
    srevolution *s = static_cast<srevolution *>(entries[f->surfid].entity);
    double G[6];
    bool on_axis[2];
    if (!snap_generator_ends(s, tol, false, G, on_axis))
        return -1;
    // A generator that ends on the axis just closes the surface there; only one that passes
    // through it needs the cut below.
    if (on_axis[0] || on_axis[1])
        return 0;
    double A0[3], A1[3];
    // The result needs no test: the snap above has already read the same axis successfully.
    axis_points(s, A0, A1);
    // The chord between the ends stands for the whole generator, so bends between them are not
    // seen by the crossing test.
    const double d1[3] = {G[3] - G[0], G[4] - G[1], G[5] - G[2]};
    const double d2[3] = {A1[0] - A0[0], A1[1] - A0[1], A1[2] - A0[2]};
    double t1 = 0.0, t2 = 0.0, X[3];
    // Both ends are excluded: the crossing must lie strictly between them.
    if (util_intersect_lines_3d(G, d1, A0, d2, &t1, &t2, X) != 1 || !(t1 > 0.0 && t1 < 1.0))
        return 0;
    // Skew lines give their closest points: only a real crossing counts.
    const double Y[3] = {A0[0] + t2 * d2[0], A0[1] + t2 * d2[1], A0[2] + t2 * d2[2]};
    if (dist2(X, Y) > tol * tol)
        return 0;
    double box[4];
    // Beyond the crossing the surface would run on through its axis, so u is cut to the range that
    // the face uses. Without a uv box the surface stays as it is, and the result is still 0.
    if (get_face_uv_box(f, box) == 0)
        set_srev_u_range(s, box[0], box[2]);
    return 0;
}

int extend_srev_to_face_box(gco_data *entries, int face_id)
{
    face *f = face_of(entries, face_id);
    if (!f || !entry_of_type(entries, f->surfid, SREVOLUTION))
        return -1;
    srevolution *s = static_cast<srevolution *>(entries[f->surfid].entity);
    // Extents and box are ordered u low, v low, u high, v high. Returns 1 when a range was
    // changed, 0 when the face already lay within, -1 on failure.
    double E[4], B[4];
    get_srevolution_extents(s, E);
    if (get_face_uv_box(f, B) != 0)
        return -1;
    bool asked = false;
    int uclosed = 0, vclosed = 0;
    double lo = 0.0, hi = 0.0;
    bool u_changed = widened(E[0], E[2], B[0], B[2], &lo, &hi);
    if (u_changed) {
        // A string generator is treated as open in u, so its range may grow freely.
        if (s->generator && s->generator->type != 3) {
            check_srevolution_closed(s, &uclosed, &vclosed, E);
            asked = true;
        }
        const double P = E[2] - E[0];
        // The present length serves as the period. Only a widened range longer than that needs
        // refitting; if the box itself is longer, u stays unchanged.
        if (uclosed && hi - lo > P)
            u_changed = fit_to_period(P, B[0], B[2], (B[2] - B[0]) * 5e-5, &lo, &hi);
        if (u_changed && set_srev_u_range(s, lo, hi) != 0)
            return -1;
    }
    double vlo = 0.0, vhi = 0.0;
    if (!widened(E[1], E[3], B[1], B[3], &vlo, &vhi))
        return u_changed ? 1 : 0;
    // Closure may not have been asked for yet, when u was wide enough or the generator is a
    // string.
    if (!asked)
        check_srevolution_closed(s, &uclosed, &vclosed, E);
    const double P = E[3] - E[1];
    // For example v from 0 to 6.28 and a box of 1 to 7 would widen to 0 to 7.0003, more than one
    // turn, so the range is moved to 0.9997 to 7.0003 instead. If no fit exists v stays, and the
    // result tells only of u.
    if (vclosed && vhi - vlo > P && !fit_to_period(P, B[1], B[3], (B[3] - B[1]) * 5e-5, &vlo, &vhi))
        return u_changed ? 1 : 0;
    // A failure here does not undo a change already made in u.
    if (trim_srevolution_v(s, vlo, vhi) != 0)
        return -1;
    return 1;
}

// Same scheme and return values as for the surface of revolution.
int extend_tcyl_to_face_box(gco_data *entries, int face_id)
{
    face *f = face_of(entries, face_id);
    if (!f || !entry_of_type(entries, f->surfid, TCYLINDER))
        return -1;
    tcylinder *t = static_cast<tcylinder *>(entries[f->surfid].entity);
    double E[4], B[4];
    get_tcylinder_extents(t, E);
    if (get_face_uv_box(f, B) != 0)
        return -1;
    double lo = 0.0, hi = 0.0;
    bool u_changed = widened(E[0], E[2], B[0], B[2], &lo, &hi);
    if (u_changed) {
        int uclosed = 0;
        check_tcylinder_closed(t, &uclosed, E);
        const double P = E[2] - E[0];
        // As there, a closed u range slides round with the box rather than growing past one
        // period.
        if (uclosed && hi - lo > P)
            u_changed = fit_to_period(P, B[0], B[2], (B[2] - B[0]) * 5e-5, &lo, &hi);
        if (u_changed && trim_tcylinder_u(t, lo, hi) != 0)
            return -1;
    }
    double vlo = 0.0, vhi = 0.0;
    // No closure test in v: this direction is simply widened.
    if (!widened(E[1], E[3], B[1], B[3], &vlo, &vhi))
        return u_changed ? 1 : 0;
    if (trim_tcylinder_v(t, vlo, vhi) != 0)
        return -1;
    return 1;
}

int prepare_face_surfaces_for_ps(gco_block *store)
{
    if (!store || !store->gco_data)
        return 0;
    // The tolerance shrinks as the units factor grows: a factor of 10 gives 0.0001.
    const double tol = 0.001 / translator_options.units_factor;
    gco_data *entries = store->gco_data;
    for (int id = 0; id < store->num_ents; id++) {
        // Handled for its own sake, whether or not a face uses it; the steps that need a face's uv
        // box come with the face below.
        if (entry_of_type(entries, id, SREVOLUTION)) {
            snap_srev_generator_to_axis(static_cast<srevolution *>(entries[id].entity), tol);
            continue;
        }
        face *f = face_of(entries, id);
        if (!f)
            continue;
        const int s = f->surfid;
        // The surface id comes from the face's data, so its range is checked here, before the
        // helpers index the entries with it.
        if (s < 0 || s >= store->num_ents || entries[s].he_id < 0 || !entries[s].header || !entries[s].entity)
            continue;
        switch (entries[s].header->entity_type) {
        case RSURFACE: {
            psurface *p = nullptr;
            // The new psurface takes over the same entry, so faces that refer to the id stay
            // valid. The old entity is freed only after a successful conversion; otherwise the
            // rsurface stays.
            if (convert_rsurface_to_psurface_ps(static_cast<rsurface *>(entries[s].entity), &p) == 0) {
                free_gco_entity(entries, s);
                entries[s].entity = p;
                entries[s].header->entity_type = PSURFACE;
            }
            break;
        }
        case PSURFACE: {
            psurface *p = static_cast<psurface *>(entries[s].entity);
            if (p->form != 'n')
                break;
            // The trim returns nothing, so a change in the pole counts is what shows that a patch
            // was cut.
            const int nc = p->ncols, nr = p->nrows;
            trim_psurface_small_patches(p, tol);
            if (p->ncols != nc || p->nrows != nr) {
                progress_info("Surface %s %d has been ", source_id_label, entries[s].he_id);
                progress_info("modified to avoid small patches\n");
            }
            break;
        }
        case SREVOLUTION:
            // The order matters: the fix may cut the u range, and the extension then reads the
            // extents it left. Their results are not used, so a face that fails does not stop the
            // others.
            fix_face_srev_generator(entries, id, tol);
            extend_srev_to_face_box(entries, id);
            break;
        case TCYLINDER:
            extend_tcyl_to_face_box(entries, id);
            break;
        default:
            break;
        }
    }
    return 0;
}
