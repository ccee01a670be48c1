// Tabulated cylinder fix type 4: parallel tabulated cylinders meeting
// along ruling lines.
#include "brep/fix_solvers/tcyl_type4_fix.h"

#include "brep/fix_passes/plane_fix_geometry.h"
#include "brep/fix_solvers/tcyl_records.h"
#include "brep/fix_solvers/tcyl_ruling_refit.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/line_pcurves.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/surface_trims.h"

#include <cmath>

namespace {

// The step below which the touch search has settled: the double one unit
// in the last place above 1e-10.
const double kSettled = 1.0000000000000002e-10;

// The direction made the neighbour's (its sense kept). 0, or -1.
int align_direction(tcylinder *t, const tcylinder *n, double d[3])
{
    // d is also the result: it returns the aligned direction, which the callers use for their
    // rulings. The bounds a and b are t's own and are put back with it.
    double e[3], a = 0, b = 0, na = 0, nb = 0;
    if (get_tcyl_line_dir(t, d, &a, &b) != 0 || get_tcyl_line_dir(n, e, &na, &nb) != 0)
        return -1;
    // Keeps t pointing the way it did: with d = (0,0,1) and e = (0,0,-1), s is -1 and d stays
    // (0,0,1).
    const double s = d[0] * e[0] + d[1] * e[1] + d[2] * e[2] > 0 ? 1 : -1;
    bool changed = false;
    // Decides only what is traced; the neighbour's direction is set even when the difference is
    // below 1e-9, so the two end up parallel to rounding.
    for (int k = 0; k < 3; k++)
        changed = changed || std::fabs(s * e[k] - d[k]) > 1e-9;
    if (vfix_debug()) {
        if (changed)
            progress_debug("tcyl type4 orig vec %-.9f %-.9f %-.9f, %-.9f %-.9f\n", d[0], d[1], d[2], t->low_bound,
                           t->high_bound);
        else
            progress_debug("tcyl type4 vector does not change\n");
    }
    for (int k = 0; k < 3; k++)
        d[k] = s * e[k];
    if (set_tcyl_line_vec(t, d, a, b) != 0)
        return -1;
    if (changed && vfix_debug())
        progress_debug("tcyl type4 reset vec %-.9f %-.9f %-.9f, %-.9f %-.9f\n", d[0], d[1], d[2], t->low_bound,
                       t->high_bound);
    return 0;
}

// The generator moved by shift: a conic's centre, a pcurve's origin. 0, or
// -1 for another kind.
int shift_generator(tcylinder *t, const double shift[3])
{
    // A pure translation: the conic keeps its axes and the pcurve its points, and only the centre
    // or origin moves.
    generator *g = t->generator;
    if (g && g->type == CONIC && g->curve) {
        conic *c = static_cast<conic *>(g->curve);
        double C[3], x[3], y[3], z[3];
        tfix_conic_frame(c, C, x, y, z);
        for (int k = 0; k < 3; k++)
            C[k] += shift[k];
        if (tfix_set_conic_frame(c, C, x, y) != 0)
            return -1;
    } else if (g && g->type == PCURVE && g->curve) {
        pcurve *p = static_cast<pcurve *>(g->curve);
        for (int k = 0; k < 3; k++)
            p->origin[k] += shift[k];
    } else {
        return -1;
    }
    // Needed after either kind of change, since data derived from the old generator no longer
    // fits.
    tfix_generator_changed(t);
    return 0;
}

// An edge lies between two surfaces and stores one boundary form for each; when surf is not the
// first, it is taken to be the second.
int side_form(const edge_data &e, int surf)
{
    return e.surf1 == surf ? e.bnd1 : e.bnd2;
}

}  // namespace

// First decides whether the surfaces share two opposite boundary rulings, which goes to
// fix_tcyl_type4b. Otherwise it treats the contact as a single touching ruling: direction aligned,
// touching point found, generator moved there, edges refitted.
int fix_tcyl_type4(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                   const edge_data *edges, vertex_data *verts)
{
    const constraint_entry &c = table[row].constraints[col];
    tcylinder *t = tfix_tcylinder(store, surf), *n = tfix_tcylinder(store, c.gco_id);
    if (!t || !n) {
        progress_error("Error in tcyl type 4 surface type\n");
        return -1;
    }
    const std::vector<int> shared = pfix_shared_edges(faces[row], edges, surf, c.gco_id);
    int pair[2] = {-1, -1}, own_forms[2] = {0, 0}, other_forms[2] = {0, 0};
    bool refused = false;
    for (size_t k = 0; k < shared.size(); k++) {
        // Edges past the second are not classified, but the refit loop below still includes them.
        if (k >= 2) {
            if (vfix_debug())
                progress_debug("Error in tcyl type4 edge processing - multi match\n");
            continue;
        }
        const edge_data &e = edges[shared[k]];
        pair[k] = shared[k];
        own_forms[k] = side_form(e, surf);
        other_forms[k] = e.surf1 == surf ? e.bnd2 : e.bnd1;
        // A form other than 1 or 2 rules out only the two-edge route; the touching search still
        // runs.
        if (own_forms[k] != 1 && own_forms[k] != 2) {
            refused = true;
            if (vfix_debug())
                progress_debug("Error in tcyl type4 edge iso0 processing\n");
        }
        if (other_forms[k] != 1 && other_forms[k] != 2) {
            refused = true;
            if (vfix_debug())
                progress_debug("Error in tcyl type4 edge iso1 processing\n");
        }
    }
    // As both forms are 1 or 2 here, a sum of 3 means one of each, the two edges lying on opposite
    // boundaries; 1 + 1 or 2 + 2 would put both on the same one. This must hold on both surfaces.
    if (shared.size() == 2 && !refused && own_forms[0] + own_forms[1] == 3 && other_forms[0] + other_forms[1] == 3)
        return fix_tcyl_type4b(store, row, table, surf, col, faces, edges, verts, pair, own_forms, other_forms);

    double d[3];
    // Has to precede the search, which compares feet on two surfaces assumed parallel.
    if (align_direction(t, n, d) != 0)
        return -1;
    // The touching point: from the edge's point, back and forth between
    // the two surfaces until it settles.
    double P[3] = {c.org[0], c.org[1], c.org[2]}, F1[3] = {0, 0, 0}, F2[3] = {0, 0, 0};
    double uv1[2] = {0, 0}, uv2[2] = {0, 0}, out9[9];
    // Each pass drops P onto t (F1) and that foot onto the neighbour (F2), which becomes the next
    // P. After five passes the latest feet are used even if the step has not settled.
    for (int pass = 0; pass < 5; pass++) {
        if (project_point_to_tcylinder(P, t, 1e-9, pass > 0, 0, out9, uv1) != 0)
            return -1;
        for (int k = 0; k < 3; k++)
            F1[k] = out9[k];
        if (project_point_to_tcylinder(F1, n, 1e-9, pass > 0, 0, out9, uv2) != 0)
            return -1;
        for (int k = 0; k < 3; k++)
            F2[k] = out9[k];
        // The movement of P over the whole round. On the first pass it includes the distance of
        // the edge's point from the neighbour, so a start that is too far off is already rejected.
        const double step = std::sqrt(vfix_dist2(F2, P));
        for (int k = 0; k < 3; k++)
            P[k] = F2[k];
        // Written as a negated comparison so that a NaN step is refused too.
        if (!(step <= 0.01)) {
            // A search that wanders off found no touching point to move to.
            if (vfix_debug())
                progress_debug("Error in tcyl type4 iso definition\n");
            return -1;
        }
        if (step < kSettled)
            break;
    }
    // Carries t's foot onto the neighbour's foot: F1 = (1,0,0) and F2 = (1.002,0,0) move the
    // generator by 0.002 along x. The neighbour stays put.
    const double shift[3] = {F2[0] - F1[0], F2[1] - F1[1], F2[2] - F1[2]};
    const double moved = std::sqrt(shift[0] * shift[0] + shift[1] * shift[1] + shift[2] * shift[2]);
    if (moved > 1e-9 && vfix_debug())
        progress_debug("Tcyl type 4 generator curve shift %.9f\n", moved);
    if (shift_generator(t, shift) != 0) {
        if (vfix_debug())
            progress_debug("Error in tcyl type 4 generator type\n");
        return -1;
    }
    // Every shared edge becomes the ruling through F2 along d. A failed edge is reported and the
    // rest are still tried, without changing the return value.
    for (int r : shared)
        if (refit_tcyl_type4_edge(store, r, F2, d, edges, verts) != 0)
            progress_error("Error in refix of tcyl type4 edge %d\n", edges[r].id);
    // Checked after the move, so -1 here comes with the direction and generator already changed.
    if (shared.empty()) {
        progress_error("Error in location of tcyl type4 constraint edge\n");
        return -1;
    }
    return 0;
}

// Both boundary rulings of t have to land on those of the neighbour, which one translation cannot
// do in general, so each end of the generator gets its own shift and the curve between is adjusted
// to match.
int fix_tcyl_type4b(gco_block *store, int row, constraint *table, int surf, int col, const face_data *,
                    const edge_data *edges, vertex_data *verts, const int pair[2], const int own_forms[2],
                    const int other_forms[2])
{
    tcylinder *t = tfix_tcylinder(store, surf), *n = tfix_tcylinder(store, table[row].constraints[col].gco_id);
    double d[3];
    if (!t || !n || align_direction(t, n, d) != 0)
        return -1;
    // E[0] runs along this surface's u minimum, E[1] along its u maximum.
    const int first = own_forms[0] == 1 ? 0 : 1;
    // Both arrays are put in the same order, so index k means the same end throughout: own forms
    // {2,1} give first = 1 and E = {pair[1], pair[0]}.
    const int E[2] = {pair[first], pair[1 - first]}, other[2] = {other_forms[first], other_forms[1 - first]};
    double box[4], Q[2][3];
    get_tcylinder_extents(n, box);
    for (int k = 0; k < 2; k++) {
        // A point on the neighbour's matching boundary ruling, at its lower v bound. Any v would
        // do, as only the line through the point along d is used.
        const double uv[2] = {other[k] == 1 ? box[0] : box[2], box[1]};
        if (eval_tcylinder(n, 1, uv, Q[k]) != 0)
            return -1;
    }
    // The generator's ends (and a conic's middle). The directrix now starts
    // on its line, so the ends need no placing for their feet on rulings
    // along it.
    generator *g = t->generator;
    double ends[6], middle[3] = {0, 0, 0};
    if (g && g->type == PCURVE && g->curve) {
        if (get_pcurve_end_points(static_cast<const pcurve *>(g->curve), ends) != 0)
            return -1;
    } else if (g && g->type == CONIC && g->curve) {
        // The ends are asked for before the middle, so the first two points fall straight into
        // ends and the third into middle.
        const double at[3] = {0.0, 1.0, 0.5};
        double pts[9];
        if (eval_conic(static_cast<const conic *>(g->curve), 3, at, 1, pts) != 0)
            return -1;
        for (int k = 0; k < 3; k++) {
            ends[k] = pts[k];
            ends[3 + k] = pts[3 + k];
            middle[k] = pts[6 + k];
        }
    } else {
        if (vfix_debug())
            progress_debug("Error in tcyl type 4b generator type\n");
        return -1;
    }
    double foot[2][3], shift[2][3];
    bool moves = false;
    for (int k = 0; k < 2; k++) {
        double at = 0, dist = 0;
        // The foot is the nearest point of the neighbour's ruling to this generator end, so the
        // shift is square to d and slides nothing along it.
        project_point_to_line_dir(Q[k], d, ends + 3 * k, 3, foot[k], &at, &dist);
        for (int x = 0; x < 3; x++) {
            shift[k][x] = foot[k][x] - ends[3 * k + x];
            moves = moves || std::fabs(shift[k][x]) > 1e-9;
        }
    }
    if (moves && vfix_debug()) {
        progress_debug(g->type == PCURVE ? "tcyl type4b end shifts\n" : "tcyl type4b generator curve end shifts\n");
        progress_debug("%.9f %.9f %.9f,  %.9f %.9f %.9f\n", shift[0][0], shift[0][1], shift[0][2], shift[1][0],
                       shift[1][1], shift[1][2]);
    }
    if (g->type == PCURVE) {
        pcurve *p = static_cast<pcurve *>(g->curve);
        const int m = p->npoints - 1;
        // The shift is blended by point index from one end to the other: with m = 4, point 1 takes
        // 3/4 of the first shift and 1/4 of the second. Points have a stride of four and the
        // fourth value is left alone; m > 0 keeps the division valid.
        for (int j = 0; m > 0 && j <= m; j++)
            for (int x = 0; x < 3; x++)
                p->points[4 * j + x] += (shift[1][x] * j + shift[0][x] * (m - j)) / m;
        tfix_generator_changed(t);
    } else {
        double p3[9];
        // Three points in order along the arc, start, middle and end. The middle takes the mean
        // shift, so end shifts of 0.002 and 0.004 move it by 0.003.
        for (int x = 0; x < 3; x++) {
            p3[x] = ends[x] + shift[0][x];
            p3[3 + x] = middle[x] + (shift[0][x] + shift[1][x]) / 2;
            p3[6 + x] = ends[3 + x] + shift[1][x];
        }
        conic *arc = nullptr;
        // The old conic is given up only once the new arc exists; on failure it stays as the
        // generator and the edges are still refitted.
        if (create_arc_from_3_points(p3, &arc) == 0 && arc) {
            conic *old = static_cast<conic *>(g->curve);
            if (vfix_debug()) {
                progress_debug("Tcyl type4b original conic\n");
                print_conic(old);
                progress_debug("Tcyl type4b modified conic\n");
                print_conic(arc);
            }
            free_conic(&old);
            g->curve = arc;
            tfix_generator_changed(t);
        } else if (vfix_debug()) {
            progress_debug("Error in type4b conic redefinition\n");
        }
    }
    // foot[k] lies on the neighbour's ruling for edge E[k], so each edge is refitted to the line
    // its own end of the generator was moved to.
    for (int k = 0; k < 2; k++)
        if (refit_tcyl_type4_edge(store, E[k], foot[k], d, edges, verts) != 0)
            progress_error("Error in refix of tcyl type4b edge %d\n", edges[E[k]].id);
    return 0;
}
