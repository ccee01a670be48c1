// Tabulated-cylinder fix of type 12 and its ruling refit.
#include "brep/fix_solvers/tcyl_type12_fix.h"

#include "brep/fix_solvers/tcyl_fix_frames.h"
#include "brep/fix_solvers/tcyl_records.h"
#include "brep/fix_solvers/tcyl_ruling_refit.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/surface_iso_curves.h"
#include "platform/os/vec3.h"

#include <cmath>

namespace {

// A point moved by less than kShiftMm along every axis (mm, taken into
// model units) is not traced; a direction's change is traced at 1e-8 of its
// unit length.
constexpr double kShiftMm = 1e-8;
// Stands for no movement: comparing a shift with it through t12_changed tests the shift's size on
// each axis.
const double kOrigin[3] = {0, 0, 0};

// The test is made per axis and is strict, so a difference of exactly tol, or a longer diagonal
// whose components each stay within tol, counts as unchanged.
bool t12_changed(const double a[3], const double b[3], double tol)
{
    return std::fabs(a[0] - b[0]) > tol || std::fabs(a[1] - b[1]) > tol || std::fabs(a[2] - b[2]) > tol;
}

// Reads the cylinder only to print it, so it has to run after the new direction is set for the
// second line to show the resulting record.
void t12_trace_direction(const double was[3], const double d[3], const tcylinder *t)
{
    if (!t12_changed(was, d, 1e-8))
        return;
    tfix_trace_vec("tcyl type12 original vec %-.8f %-.8f %-.8f, %-.8f %-.8f\n", was, t);
    tfix_trace_vec("tcyl type12 reset vec %-.8f %-.8f %-.8f, %-.8f %-.8f\n", d, t);
}

// The caller passes back the a and b it read with the old direction, so turning the cylinder keeps
// its extent along the ruling. On failure the cache is left alone.
int t12_set_direction(tcylinder *t, double d[3], double a, double b)
{
    if (set_tcyl_line_vec(t, d, a, b) != 0)
        return -1;
    // The cache was built for the earlier direction; the projections that follow a turn must not
    // work from it.
    free_tcylinder_cache(&t->cache);
    return 0;
}

// Only traces; the caller still has to return -1 itself.
void t12_refused(int surf, int other)
{
    if (vfix_debug())
        progress_debug("Error in tcyl type12 processing for tcyls surf %d %d\n", surf, other);
}

// This tcylinder is the planar one: its plane turned to hold e and moved
// through the neighbour's ruling at value2.
int t12_planar(const constraint_entry &c, int surf, tcylinder *t, tcylinder *N, const double e[3])
{
    // d, a and b are read together because a and b must go back unchanged with whichever direction
    // replaces d.
    double d[3], a = 0, b = 0;
    if (get_tcyl_line_dir(t, d, &a, &b) != 0)
        return -1;
    // Copied before either branch overwrites d, since the trace needs the direction as it was.
    const double was[3] = {d[0], d[1], d[2]};
    // The cast relies on fix_tcyl_type12 having checked that the generator is a STRING with a
    // curve.
    string *g = static_cast<string *>(t->generator->curve);
    // With iso_type 1 the neighbour's direction is taken over as it stands, sense included, and
    // the generator line keeps its own direction.
    if (c.iso_type == 1) {
        double v[3] = {e[0], e[1], e[2]};
        if (t12_set_direction(t, v, a, b) != 0)
            return -1;
        d[0] = v[0], d[1] = v[1], d[2] = v[2];
    } else {
        // Otherwise the plane itself is turned. Its normal n comes from the generator line f and
        // the direction d, so a line parallel to the direction spans no plane and is refused.
        double ends[6], f[3], n[3], k[3], dn[3];
        if (get_line_from_string(g, ends, f) != 0 || util_unit_cross_product(f, d, n, 1e-9) != 0) {
            t12_refused(surf, c.gco_id);
            return -1;
        }
        // e x (n x e) is n without its part along e, so the new plane holds e. Then n x f gives
        // the new direction and dn x n the line's direction flattened into that plane. With f =
        // (1,0,0), d = (0,1,0) and e = (0,0.6,0.8), n goes from (0,0,1) to (0,-0.8,0.6), dn
        // becomes (0,0.6,0.8) and f stays. An e along the old normal leaves no k and fails.
        if (util_unit_cross_product(n, e, k, 1e-9) != 0 || util_unit_cross_product(e, k, n, 1e-9) != 0 ||
            util_unit_cross_product(n, f, dn, 1e-9) != 0 || util_unit_cross_product(dn, n, f, 1e-9) != 0 ||
            t12_set_direction(t, dn, a, b) != 0)
            return -1;
        d[0] = dn[0], d[1] = dn[1], d[2] = dn[2];
        // A plain two-point line is turned about its first point. The second point goes to the
        // projection of the old span on f: a span of (3,4,0) with f = (1,0,0) gives along = 3 and
        // puts it 3 along x from the first.
        if (g->nsections == 1 && g->sections[0].npoints == 2) {
            double *L0 = g->sections[0].points, *L1 = L0 + 3;
            const double old[3] = {L1[0], L1[1], L1[2]};
            const double w[3] = {L1[0] - L0[0], L1[1] - L0[1], L1[2] - L0[2]}, along = dot(w, f);
            for (int x = 0; x < 3; x++)
                L1[x] = L0[x] + along * f[x];
            if (t12_changed(old, L1, vfix_mm(kShiftMm)) && vfix_debug()) {
                progress_debug("tcyl type12 original string %-.8f %-.8f %-.8f, %-.8f %-.8f %-.8f\n", L0[0], L0[1],
                               L0[2], old[0], old[1], old[2]);
                progress_debug("tcyl type12 modified string %-.8f %-.8f %-.8f, %-.8f %-.8f %-.8f\n", L0[0], L0[1],
                               L0[2], L1[0], L1[1], L1[2]);
            }
        }
    }
    t12_trace_direction(was, d, t);
    double X[3], out9[9], uv[2];
    // Must follow the turn, because the foot of the neighbour's point depends on the new direction
    // of t.
    if (tfix_generator_point(N, c.value2, X) != 0 || project_point_to_tcylinder(X, t, 1e-9, 0, 0, out9, uv) != 0)
        return -1;
    // Runs from the foot on t to the neighbour's point, since t is the surface that moves;
    // t12_curved subtracts the other way round because there the foot lies on the neighbour.
    const double v[3] = {X[0] - out9[0], X[1] - out9[1], X[2] - out9[2]};
    if (vfix_debug() && t12_changed(v, kOrigin, vfix_mm(kShiftMm)))
        progress_debug("tcyl type 12 generator string shift %.8f %.8f %.8f\n", v[0], v[1], v[2]);
    return tfix_move_generator(t, v, true);
}

// The neighbour is the planar one: this direction turned into its plane and
// the ruling at value1 moved into it.
int t12_curved(const constraint_entry &c, int surf, tcylinder *t, tcylinder *N, const double e[3])
{
    // Only t changes here as well; the neighbour supplies the plane and is never written.
    double d[3], a = 0, b = 0, ends[6], f[3], n[3], k[3];
    if (get_tcyl_line_dir(t, d, &a, &b) != 0)
        return -1;
    // The neighbour's plane is spanned by its generator line f and its direction e, so it needs a
    // string generator that reads as a line not parallel to e.
    if (!N->generator || N->generator->type != STRING ||
        get_line_from_string(static_cast<const string *>(N->generator->curve), ends, f) != 0 ||
        util_unit_cross_product(f, e, n, 1e-9) != 0) {
        t12_refused(surf, c.gco_id);
        return -1;
    }
    const double was[3] = {d[0], d[1], d[2]};
    // n x (d x n) is d without its part along the normal, which is the nearest direction lying in
    // the plane. For n = (0,0,1) and d = (0,0.6,0.8), k is (1,0,0) and d becomes (0,1,0). A
    // direction along n has no such part and fails.
    if (util_unit_cross_product(d, n, k, 1e-9) != 0 || util_unit_cross_product(n, k, d, 1e-9) != 0 ||
        t12_set_direction(t, d, a, b) != 0)
        return -1;
    t12_trace_direction(was, d, t);
    double G[3], out9[9], uv[2];
    // G is taken after the turn, and its foot on the neighbour shows how far the ruling at value1
    // stands off the plane.
    if (tfix_generator_point(t, c.value1, G) != 0 || project_point_to_tcylinder(G, N, 1e-9, 0, 0, out9, uv) != 0)
        return -1;
    const double v[3] = {out9[0] - G[0], out9[1] - G[1], out9[2] - G[2]};
    if (vfix_debug() && t12_changed(v, kOrigin, vfix_mm(kShiftMm)))
        progress_debug("tcyl type 12 generator curve shift %.8f %.8f %.8f\n", v[0], v[1], v[2]);
    return tfix_move_generator(t, v, true);
}

// A curve record made here and not wanted.
void t12_free_curve(int type, void *made)
{
    // The untyped pointer has to be cast by the reported type, as each record kind has its own
    // release call.
    if (type == STRING) {
        string *s = static_cast<string *>(made);
        free_string(&s);
    } else if (type == CONIC) {
        conic *c = static_cast<conic *>(made);
        free_conic(&c);
    } else if (type == PCURVE) {
        pcurve *p = static_cast<pcurve *>(made);
        free_pcurve(&p);
    }
}

}  // namespace

// Turns and moves surf first and refits the shared edges last, because the refit reads the ruling
// from the corrected records. The neighbour is taken as right and stays as it is.
int fix_tcyl_type12(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                    const edge_data *edges, vertex_data *verts)
{
    const constraint_entry &c = table[row].constraints[col];
    tcylinder *t = tfix_tcylinder(store, surf), *N = tfix_tcylinder(store, c.gco_id);
    double e[3], ea = 0, eb = 0;
    if (!t || !N || !t->generator || !t->generator->curve || get_tcyl_line_dir(N, e, &ea, &eb) != 0)
        return -1;
    if (c.iso_type == 0 && c.value1 == 0 && c.value2 == 0) {
        // A pair of parallel line faces ordered by the fillet block check
        // names no ruling; solving it at parameter 0 would move the face.
        if (vfix_debug())
            progress_debug("tcyl type12 constraint of surf %d on %d names no ruling\n", surf, c.gco_id);
        return -1;
    }
    // T and x name the surface and generator parameter whose ruling the shared edges become.
    int T = 0;
    double x = 0;
    if (t->generator->type == STRING) {
        if (t12_planar(c, surf, t, N, e) != 0)
            return -1;
        // The neighbour has not moved, and t has just been passed through this ruling, so the
        // neighbour's own parameter value2 describes the common line.
        T = c.gco_id;
        x = c.value2;
    } else {
        if (t12_curved(c, surf, t, N, e) != 0)
            return -1;
        // Here t carries the ruling, read at value1 after t has been moved into the neighbour's
        // plane.
        T = surf;
        x = c.value1;
    }
    return tfix_refit_shared(
        faces[row], edges, surf, c.gco_id,
        [&](int edge) { return refit_tcyl_type12_edge(store, T, x, edge, edges, verts); },
        "Error in refix of tcyl type12 edge %d\n", "Error in location of tcyl type12 constraint edge\n", false);
}

int refit_tcyl_type12_edge(gco_block *store, int T, double x, int edge, const edge_data *edges, vertex_data *verts)
{
    // The vertices go first because the ruling's end points are copied from them below.
    if (fix_tcyl_iso_vertices(store, T, edge, 1, x, "tcyl type12", edges, verts) != 0)
        return -1;
    gco_data *E = store->gco_data;
    const edge_data &r = edges[edge];
    const int c = tfix_edge_curve(store, edges, edge);
    // A row of -1 means the edge has no vertex at that end, so it is tested before verts is
    // indexed.
    const double *V1 = r.vrow[0] >= 0 ? vfix_vertex_org(E, store->num_ents, verts[r.vrow[0]].id) : nullptr;
    const double *V2 = r.vrow[1] >= 0 ? vfix_vertex_org(E, store->num_ents, verts[r.vrow[1]].id) : nullptr;
    const tcylinder *t = tfix_tcylinder(store, T);
    if (!V1 || !V2 || !t || c < 0)
        return -1;
    if (vfix_debug())
        progress_debug("tcyl type1/2 curve %d fix\n", c);
    int type = 0;
    void *made = nullptr;
    // The extracted record belongs to this function until it is installed in the store or freed.
    if (extract_tcylinder_iso_curve(t, 1, x, 0, &type, &made) != 0 || !made)
        return -1;
    string *ruling = static_cast<string *>(made);
    // Anything but a string with two points is released and counts as success: the edge keeps its
    // curve, though its vertices have already been moved.
    if (type != STRING || ruling->nsections < 1 || ruling->sections[0].npoints < 2) {
        t12_free_curve(type, made);
        return 0;
    }
    // A curve that is already a string is kept and only has its points rewritten, so the extracted
    // one is freed; any other kind is replaced by it and the store takes it over.
    if (vfix_entity_type(E, store->num_ents, c) != STRING)
        tfix_install_curve(store, c, STRING, ruling);
    else
        free_string(&ruling);
    // Read from the store again, since the install may just have changed the entity.
    string *s = static_cast<string *>(E[c].entity);
    if (s->nsections < 1 || s->sections[0].npoints < 2)
        return -1;
    // Points lie as consecutive x, y, z, so V1 fills entries 0 to 2 and V2 entries 3 to 5. The
    // line thus ends exactly on the vertices.
    for (int k = 0; k < 3; k++) {
        s->sections[0].points[k] = V1[k];
        s->sections[0].points[3 + k] = V2[k];
    }
    return 0;
}

// Works in two passes: the first projects both vertices and picks a mode for each without writing
// anything, the second moves them. A failure in the first pass therefore leaves both vertices as
// they were.
int fix_tcyl_iso_vertices(gco_block *store, int S, int edge, int k, double x, const char *label, const edge_data *edges,
                          vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const edge_data &r = edges[edge];
    const int c = tfix_edge_curve(store, edges, edge);
    const bool debug = vfix_debug();
    double uv[2][2], L[3] = {0, 0, 0};
    // 0 places the vertex freely on the iso line, 1 slides it along its present curve, 2 leaves it
    // where it is.
    int mode[2] = {0, 0};
    double *V[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; i++) {
        if (r.vrow[i] < 0 || !(V[i] = vfix_vertex_org(E, store->num_ents, verts[r.vrow[i]].id)))
            return -1;
        double out9[9];
        if (project_point_to_gco_surface(V[i], E, S, 1e-10, 0, 1, out9, uv[i]) != 0)
            return -1;
        // out9 holds the foot, then the u and the v derivative. A line of constant u runs along v,
        // so k = 1 takes entries 6 to 8. The direction at the first vertex serves for both.
        if (i == 0)
            for (int j = 0; j < 3; j++)
                L[j] = out9[k == 1 ? 6 + j : 3 + j];
        const vertex_data &v = verts[r.vrow[i]];
        if (v.ctype == 1) {
            // Slides along its curve when that crosses the iso line; a curve
            // that cannot be projected onto leaves it where it is.
            double F[3], T[3], t = 0;
            mode[i] = 2;
            if (vfix_curve_foot_tangent(E, v.ccurve1, V[i], 1e-10, F, T, &t) == 0) {
                // Below 1e-8 and 1e-9 mm^2 (in model units squared) the
                // derivative or the tangent counts as none.
                const double ll = dot(L, L), tt = dot(T, T);
                // The cosine between curve and iso line must stay below 0.9, roughly 26 degrees
                // apart or more: a crossing at 45 degrees (0.71) slides, one at 20 degrees (0.94)
                // stays fixed. The length tests come first and keep the division away from zero.
                if (ll > vfix_mm2(1e-8) && tt > vfix_mm2(1e-9) && std::fabs(dot(T, L)) / std::sqrt(tt * ll) < 0.9)
                    mode[i] = 1;
            }
        } else if (v.ctype == 2) {
            mode[i] = 2;
        }
    }
    bool over = false;
    // Only reported, with both ids on one line if both are off; the fix carries on and the result
    // is not affected.
    for (int i = 0; i < 2; i++)
        if (mode[i] == 2 && std::fabs(uv[i][k - 1] - x) > 1e-7) {
            if (!over)
                progress_error("Vertex error - over constrained vertices");
            over = true;
            progress_error(" %d", verts[r.vrow[i]].id);
        }
    if (over)
        progress_error(" \n");
    double box[4];
    get_gco_surface_extents(E, S, box);
    int result = 0;
    for (int i = 0; i < 2; i++) {
        vertex_data &v = verts[r.vrow[i]];
        // The projected parameters with the constrained one replaced by x, so the point lies on
        // the iso line itself.
        double at[2] = {uv[i][0], uv[i][1]}, P[3];
        at[k - 1] = x;
        const double was[3] = {V[i][0], V[i][1], V[i][2]};
        if (mode[i] == 0) {
            // The free parameter snapped onto a bound it nearly reaches.
            const int f = 2 - k, lo = f, hi = f + 2;
            if (std::fabs(at[f] - box[lo]) < 1e-5)
                at[f] = box[lo];
            else if (std::fabs(at[f] - box[hi]) < 1e-5)
                at[f] = box[hi];
            // A failed evaluation is remembered in result, and the other vertex is still handled.
            if (eval_gco_surface(E, S, 1, at, P) != 0) {
                result = -1;
                continue;
            }
            // V points into the store, so this writes the vertex record itself.
            for (int j = 0; j < 3; j++)
                V[i][j] = P[j];
            if (debug)
                progress_debug("%s vertex %d constrained to %d\n", label, v.id, c);
            tfix_trace_shift(label, v.id, was, V[i]);
            // The vertex now counts as placed on this edge's curve, with the end index 0 or 1 as
            // its parameter there, so a later fix can slide it along this curve.
            v.ctype = 1;
            v.ccurve1 = c;
            v.cparam1 = i;
        } else if (mode[i] == 1) {
            const int ct = vfix_entity_type(E, store->num_ents, v.ccurve1);
            double point[3] = {V[i][0], V[i][1], V[i][2]}, t = 0;
            // The search starts from the vertex and its projected parameters and looks for the
            // point where the vertex's curve meets the iso line. Failure returns at once, even
            // when the first vertex has already been moved.
            if (ct < 0 || iterate_point_onto_surface_curve(E[v.ccurve1].entity, ct, E, S, k, at, point, 1e-10, &t) != 0)
                return -1;
            if (debug)
                progress_debug("%s vertex %d constrained to %d and %d\n", label, v.id, v.ccurve1, c);
            for (int j = 0; j < 3; j++)
                V[i][j] = point[j];
            tfix_trace_shift(label, v.id, was, V[i]);
            // Two curves now determine the point; the first stays in ccurve1 and this edge's curve
            // joins as the second.
            v.ctype = 3;
            v.ccurve2 = c;
            v.cparam2 = i;
        } else {
            // Evaluated only to measure how far the vertex stands from the line; the vertex is not
            // written.
            if (eval_gco_surface(E, S, 1, at, P) != 0) {
                result = -1;
                continue;
            }
            const double err[3] = {P[0] - V[i][0], P[1] - V[i][1], P[2] - V[i][2]};
            if (debug) {
                if (std::fabs(err[0]) > 1e-9 || std::fabs(err[1]) > 1e-9 || std::fabs(err[2]) > 1e-9)
                    progress_debug("%s fixed vertex %d error %.10f %.10f %.10f\n", label, v.id, err[0], err[1], err[2]);
                else
                    progress_debug("%s fixed vertex %d on curves %d, %d\n", label, v.id, v.ccurve1, c);
            }
            // A vertex held by one curve gains this one as its second, while one already in state
            // 2 keeps its record.
            if (v.ctype < 2) {
                v.ctype = 3;
                v.ccurve2 = c;
                v.cparam2 = i;
            }
        }
    }
    return result;
}
