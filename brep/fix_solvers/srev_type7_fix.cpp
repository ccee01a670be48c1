// Surface-of-revolution fixes against a neighbour sharing a circle.
#include "brep/fix_solvers/srev_type7_fix.h"

#include "brep/fix_passes/plane_fix_geometry.h"
#include "brep/fix_solvers/srev_fix_geometry.h"
#include "brep/fix_solvers/srev_type7_refits.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The foot of P on the line through X along unit d.
void s7f_foot(const double X[3], const double d[3], const double P[3], double F[3])
{
    // The offset t is a signed length along d only because d is unit. With X at the origin, d =
    // (0,0,1) and P = (3,4,5), t is 5 and F is (0,0,5).
    const double v[3] = {P[0] - X[0], P[1] - X[1], P[2] - X[2]}, t = dot(v, d);
    for (int k = 0; k < 3; k++)
        F[k] = X[k] + t * d[k];
}

bool s7f_line(const generator *g)
{
    // The type is tested ahead of the cast. s7f_write copies six coordinates over a generator's
    // first section, so a fix that rewrites its generator line needs this to hold first: one
    // section, two points.
    if (!g || !g->curve || g->type != STRING)
        return false;
    const string *s = static_cast<const string *>(g->curve);
    return s->nsections == 1 && s->sections[0].npoints == 2;
}

// Two points (six coordinates) that differ by more than 1e-8 mm along an
// axis, the length in model units.
bool s7f_moved(const double a[6], const double b[6])
{
    const double moved = vfix_mm(1e-8);
    for (int k = 0; k < 6; k++)
        if (std::fabs(a[k] - b[k]) > moved)
            return true;
    return false;
}

void s7f_trace(int channel, const char *label, const double P[6])
{
    // Silent unless debugging is on. Channel 4 goes to progress_info, any other number to
    // progress_debug.
    if (!vfix_debug())
        return;
    if (channel == 4) {
        progress_info("%s", label);
        progress_info("%-.8f %-.8f %-.8f, %-.8f %-.8f %-.8f\n", P[0], P[1], P[2], P[3], P[4], P[5]);
    } else {
        progress_debug("%s", label);
        progress_debug("%-.8f %-.8f %-.8f, %-.8f %-.8f %-.8f\n", P[0], P[1], P[2], P[3], P[4], P[5]);
    }
}

// A line generator laid at radius R about the axis (X, unit d) in the
// half-plane of its first end: N gets the two new ends. 0, or -1.
int s7f_generator_at(const double X[3], const double d[3], const double G[6], double R, double N[6])
{
    // Each end keeps its place along the axis, while both take the radial direction of the first
    // end, so the new line is parallel to the axis. With the z axis, R = 5 and ends (3,0,0) and
    // (3.1,0,10), N becomes (5,0,0) and (5,0,10).
    double F1[3], F2[3], r[3];
    s7f_foot(X, d, G, F1);
    s7f_foot(X, d, G + 3, F2);
    for (int k = 0; k < 3; k++)
        r[k] = G[k] - F1[k];
    // A first end lying on the axis leaves r without a direction, and then there is no half-plane
    // to lay the line in.
    if (util_normalise_vector(r) != 0)
        return -1;
    for (int k = 0; k < 3; k++) {
        N[k] = F1[k] + r[k] * R;
        N[3 + k] = F2[k] + r[k] * R;
    }
    return 0;
}

// What one fix hands to the shared-edge search and to the refit loop: the location text and
// channel to the first, the refit text (a format with one %d) and the same channel to the second.
struct s7f_messages {
    const char *refit, *location;
    int channel;
};

// The axis string's two points and the generator line's, written.
void s7f_write(srevolution *s, const double A[6], const double G[6])
{
    // The points are overwritten in place, so the strings stay the same objects. A null G leaves
    // the generator alone, as the 7c fix needs because its generator is a conic. With G given, the
    // generator must already have passed s7f_line.
    std::memcpy(s->axis->sections[0].points, A, 6 * sizeof(double));
    if (G)
        std::memcpy(static_cast<string *>(s->generator->curve)->sections[0].points, G, 6 * sizeof(double));
    sfix_touched(s);
}

}  // namespace

void line_pair_feet(const double A[3], const double a[3], const double B[3], const double b[3], double Fa[3],
                    double Fb[3])
{
    // Fb has to come first, since Fa is measured from it. For A = (0,3,5) along z and B = (2,0,0)
    // along y, Fb is (2,3,0) and Fa is (0,3,0). When the directions are not perpendicular, the
    // result depends on where A lies on its line.
    s7f_foot(B, b, A, Fb);
    s7f_foot(A, a, Fb, Fa);
}

int fix_srev_type7(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts)
{
    const int O = table[row].constraints[index].gco_id;
    const int ok = vfix_entity_type(store->gco_data, store->num_ents, O);
    const srevolution *s = sfix_srev(store, S);
    if (s && ok == TCYLINDER)
        return fix_srev_type7t(store, row, table, S, index, faces, edges, verts);
    // Between two surfaces of revolution the fix depends on which one has the arc: an arc on S
    // goes to 7c, an arc on the neighbour to 7s. Two lines or two arcs match neither and end in
    // the error below.
    if (s && ok == SREVOLUTION) {
        const srevolution *o = sfix_srev(store, O);
        const int own = sfix_generator_kind(s), other = sfix_generator_kind(o);
        if (own == CONIC && other == STRING)
            return fix_srev_type7c(store, row, table, S, index, faces, edges, verts);
        if (own == STRING && other == CONIC)
            return fix_srev_type7s(store, row, table, S, index, faces, edges, verts);
    }
    progress_error("Error in srev type7 surfaces or generator curves\n");
    return -1;
}

int fix_srev_type7t(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts)
{
    const int O = table[row].constraints[index].gco_id;
    srevolution *s = sfix_srev(store, S);
    if (!s || vfix_entity_type(store->gco_data, store->num_ents, O) != TCYLINDER)
        return -1;
    const tcylinder *t = static_cast<const tcylinder *>(store->gco_data[O].entity);
    if (sfix_generator_kind(s) != STRING || !t->generator || !t->generator->curve || t->generator->type != CONIC) {
        progress_error("Error in srev type7t generator curves\n");
        return -1;
    }
    if (!s7f_line(s->generator)) {
        progress_error("Error in srev type7t generator curve\n");
        return -1;
    }
    const conic *c = static_cast<const conic *>(t->generator->curve);
    double C[3], d[3], lo = 0, hi = 0, A[6], a[3], G[6], g[3], An[6], Gn[6];
    sfix_conic_centre(c, C);
    if (get_tcyl_line_dir(t, d, &lo, &hi) != 0 || get_line_from_string(s->axis, A, a) != 0 ||
        get_line_from_string(static_cast<const string *>(s->generator->curve), G, g) != 0)
        return -1;
    // The new axis is the line through the profile's centre along the cylinder's direction.
    // Dropping the old ends onto it keeps the axis' extent along that direction, and the generator
    // is then laid about it at the profile's radius.
    s7f_foot(C, d, A, An);
    s7f_foot(C, d, A + 3, An + 3);
    if (s7f_generator_at(An, d, G, c->hmajor, Gn) != 0)
        return -1;
    const s7f_messages m = {"Error in refix of srev type7t edge %d\n",
                            "Error in location of srev type7t constraint edge\n", 1};
    // The edges are looked up before S is written, so a pair of faces with no shared edge is
    // refused with S unchanged.
    const std::vector<int> shared = sfix_shared_edges(faces, row, edges, S, O, m.location, m.channel);
    if (shared.empty())
        return -1;
    s7f_trace(0, "srev type7t original axis \n", A);
    s7f_trace(0, "srev type7t original generator \n", G);
    // S must hold its new axis and generator before the refits run, because they project the
    // vertices onto S as it is stored.
    s7f_write(s, An, Gn);
    s7f_trace(0, "srev type7t modded axis \n", An);
    s7f_trace(0, "srev type7t modded generator \n", Gn);
    return sfix_refit_each(
        shared, edges, [&](int r) { return refit_srev_type7_edge(store, S, r, edges, verts); }, m.refit, m.channel);
}

int fix_srev_type7c(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts)
{
    const int O = table[row].constraints[index].gco_id;
    srevolution *s = sfix_srev(store, S);
    const srevolution *o = sfix_srev(store, O);
    const bool debug = vfix_debug();
    if (!s || !o)
        return -1;
    if (sfix_generator_kind(o) != STRING || sfix_generator_kind(s) != CONIC) {
        if (debug)
            progress_info("Error in srev type7c generator curves\n");
        return -1;
    }
    if (!s7f_line(o->generator)) {
        if (debug)
            progress_info("Error in srev type7c generator curve\n");
        return -1;
    }
    conic *c = static_cast<conic *>(s->generator->curve);
    double Q[3], x[3], y[3], z[3], A[6], a[3], B[6], b[3];
    sfix_conic_centre(c, Q);
    sfix_conic_column(c, 0, x), sfix_conic_column(c, 1, y), sfix_conic_column(c, 2, z);
    if (get_line_from_string(s->axis, A, a) != 0 || get_line_from_string(o->axis, B, b) != 0)
        return -1;
    // F lies on this surface's axis and H on the neighbour's. At this point F is just the pivot
    // for straightening the axis, as the two axes need not be perpendicular yet.
    double F[3], H[3], nrm[3], an[3], An[6];
    line_pair_feet(A, a, B, b, F, H);
    // b x (a x b) is a with its part along b removed, so the new direction is square to the
    // neighbour's axis and keeps the sense of a. For b = (0,0,1) and a = (0.6,0,0.8) it gives
    // (1,0,0). Parallel axes have no such direction and are refused.
    if (util_unit_cross_product(a, b, nrm, 1e-5) != 0 || util_unit_cross_product(b, nrm, an, 1e-5) != 0)
        return -1;
    s7f_foot(F, an, A, An);
    s7f_foot(F, an, A + 3, An + 3);
    // The feet are taken again because the axis has turned. With an perpendicular to b, F and H
    // are now the ends of the common perpendicular, which the offset K and the new centre rely on.
    line_pair_feet(An, an, B, b, F, H);
    // The arc centre's distance from the new axis; a centre on the axis
    // gives no radial direction to keep.
    double P[3];
    s7f_foot(An, an, Q, P);
    const double L = dist(Q, P), K = dist(F, H);
    if (!(L > 1e-9))
        return -1;
    // The arc centre goes level with F, on the side it was on, at distance K from the axis.
    // Revolved, it therefore passes through H on the neighbour's axis, where the swept section can
    // coincide with the neighbour's circle. A centre 9.98 out with axes 10 apart moves to 10.
    double N[3], Hf[3], Rn = 0, u = 0;
    for (int k = 0; k < 3; k++)
        N[k] = F[k] + (Q[k] - P[k]) * (K / L);
    // H is on the neighbour's axis, so its distance to the neighbour's generator line, when that
    // runs parallel to the axis, is the radius the arc must take. The parameter u of the foot also
    // says where on the neighbour the shared circle lies.
    if (project_point_to_string(static_cast<const string *>(o->generator->curve), H, Hf, &u, &Rn) != 0)
        return -1;
    // The arc's frame is turned to suit its new place: zn is z without its part along the radial
    // line from N to F, and xn is x without its part along zn. The arc's plane thus contains that
    // radial line, and the frame stays right-handed and close to the old one.
    double v[3] = {F[0] - N[0], F[1] - N[1], F[2] - N[2]}, h[3], zn[3], yn[3], xn[3];
    if (util_unit_cross_product(z, v, h, 1e-5) != 0 || util_unit_cross_product(v, h, zn, 1e-5) != 0 ||
        util_unit_cross_product(zn, x, yn, 1e-5) != 0 || util_unit_cross_product(yn, zn, xn, 1e-5) != 0)
        return -1;
    // Work goes on in a copy, so the refusals that follow leave the stored conic as it was. The
    // copy also carries over the fields not set here, such as the start and end angles.
    conic moved = *c;
    if (sfix_place_conic(&moved, N, xn, yn) != 0)
        return -1;
    moved.hmajor = Rn;
    const s7f_messages m = {"Error in refix of srev type7c edge %d\n",
                            "Error in location of srev type7c constraint edge\n", 4};
    const std::vector<int> shared = sfix_shared_edges(faces, row, edges, S, O, m.location, m.channel);
    if (shared.empty())
        return -1;
    s7f_trace(4, "srev type7c original axis \n", A);
    s7f_trace(4, "srev type7c modded axis \n", An);
    if (debug && std::fabs(L - K) > 0.01)
        progress_info("type7c surface fix - offset change from %.8f to %.8f\n", L, K);
    if (debug && std::fabs(Rn - c->hmajor) > 0.001)
        progress_info("type7c surface fix - radius change from %.8f to %.8f\n", c->hmajor, Rn);
    if (debug) {
        progress_info("srev type7c original conic \n");
        print_conic(c);
    }
    s7f_write(s, An, nullptr);
    *c = moved;
    if (debug) {
        progress_info("srev type7c modded conic \n");
        print_conic(c);
    }
    // The circle is taken from the neighbour O, not from S: u is a parameter of O's generator, and
    // O has not moved.
    return sfix_refit_each(
        shared, edges, [&](int r) { return refit_srev_type7_circle(store, O, r, u, edges, verts); }, m.refit,
        m.channel);
}

int fix_srev_type7s(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts)
{
    const int O = table[row].constraints[index].gco_id;
    const bool debug = vfix_debug();
    if (debug)
        progress_debug("srev type7s constraint - %d fixed to %d\n", S, O);
    srevolution *s = sfix_srev(store, S);
    const srevolution *o = sfix_srev(store, O);
    if (!s || !o)
        return -1;
    if (sfix_generator_kind(s) != STRING || sfix_generator_kind(o) != CONIC) {
        if (debug)
            progress_debug("Error in srev type7ss generator curves\n");
        return -1;
    }
    if (!s7f_line(s->generator)) {
        progress_error("Error in srev type7s generator curve\n");
        return -1;
    }
    const conic *arc = static_cast<const conic *>(o->generator->curve);
    double C[3], A[6], a[3], G[6], g[3], B[6], b[3];
    sfix_conic_centre(arc, C);
    const double R = arc->hmajor;
    if (get_line_from_string(s->axis, A, a) != 0 ||
        get_line_from_string(static_cast<const string *>(s->generator->curve), G, g) != 0 ||
        get_line_from_string(o->axis, B, b) != 0)
        return -1;
    // Both ends of the axis must be equally far from the generator's line, as on a cylinder.
    // Distances of 5 and 5.004 pass; 5 and 5.02 differ by more than 0.01 and are refused.
    double F1[3], F2[3];
    s7f_foot(G, g, A, F1);
    s7f_foot(G, g, A + 3, F2);
    if (std::fabs(dist(A, F1) - dist(A + 3, F2)) > 0.01) {
        if (debug)
            progress_debug("Error in srev type7ss srev definition\n");
        return -1;
    }
    double F[3], Cn[3], an[3];
    s7f_foot(B, b, C, F);
    const double sd = dist(C, F);
    // With the arc's centre on its own axis the neighbour is spherical, so the centre stays and
    // the new axis passes through it. Its direction (b x a) x b is a without its part along b,
    // which fails when the axes are parallel.
    if (sd < 1e-5) {
        double w[3];
        std::memcpy(Cn, C, sizeof Cn);
        if (util_unit_cross_product(b, a, w, 1e-5) != 0 || util_unit_cross_product(w, b, an, 1e-5) != 0)
            return -1;
    } else {
        // Otherwise the centre sweeps a circle of radius sd about the neighbour's axis, and Cn is
        // the point of it on the side of S's axis. For b = z, C = (10,0,2) and S's axis through
        // (0,9.9,2.1) along x, F is (0,0,2), nv is (0,1,0), and Cn is (0,10,2).
        double M[3], Mp[3], nv[3];
        s7f_foot(A, a, F, M);
        s7f_foot(B, b, M, Mp);
        for (int k = 0; k < 3; k++)
            nv[k] = M[k] - Mp[k];
        if (util_normalise_vector(nv) != 0 || util_unit_cross_product(b, nv, an, 1e-5) != 0)
            return -1;
        for (int k = 0; k < 3; k++)
            Cn[k] = F[k] + nv[k] * sd;
        if (dot(an, a) < 0.0)
            an[0] = -an[0], an[1] = -an[1], an[2] = -an[2];
    }
    double An[6], Gn[6];
    s7f_foot(Cn, an, A, An);
    s7f_foot(Cn, an, A + 3, An + 3);
    if (s7f_generator_at(An, an, G, R, Gn) != 0)
        return -1;
    // The arc centre's place along the new generator.
    double gd[3] = {Gn[3] - Gn[0], Gn[4] - Gn[1], Gn[5] - Gn[2]};
    const double gl = dot(gd, gd);
    if (!(gl > 0.0))
        return -1;
    const double cu[3] = {Cn[0] - Gn[0], Cn[1] - Gn[1], Cn[2] - Gn[2]}, u = dot(cu, gd) / gl;
    const s7f_messages m = {"Error in refix of srev type7s edge %d\n",
                            "Error in location of srev type7s constraint edge\n", 1};
    const std::vector<int> shared = sfix_shared_edges(faces, row, edges, S, O, m.location, m.channel);
    if (shared.empty())
        return -1;
    // These flags steer the traces alone; S is written either way.
    const bool axis_moved = s7f_moved(A, An), gen_moved = s7f_moved(G, Gn);
    if (axis_moved)
        s7f_trace(0, "srev type7s original axis \n", A);
    if (gen_moved)
        s7f_trace(0, "srev type7s original generator \n", G);
    s7f_write(s, An, Gn);
    if (axis_moved)
        s7f_trace(0, "srev type7s modified axis \n", An);
    if (gen_moved)
        s7f_trace(0, "srev type7s modded generator \n", Gn);
    // The refit extracts the circle at u from S itself, so it depends on the write above having
    // been done.
    return sfix_refit_each(
        shared, edges, [&](int r) { return refit_srev_type7_circle(store, S, r, u, edges, verts); }, m.refit,
        m.channel);
}

int fix_srev_echo_type7(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                        const edge_data *edges, vertex_data *verts)
{
    const int O = table[row].constraints[index].gco_id;
    const int ok = vfix_entity_type(store->gco_data, store->num_ents, O);
    if (!sfix_srev(store, S) || (ok != TCYLINDER && ok != SREVOLUTION))
        return -1;
    const s7f_messages m = {"Error in refix of srev echo type7 edge %d\n",
                            "Error in location of srev echo type7 constraint edge\n", 1};
    const std::vector<int> shared = sfix_shared_edges(faces, row, edges, S, O, m.location, m.channel);
    if (shared.empty())
        return -1;
    // Neither surface is moved here. Against a cylinder the edge is refitted on S; against another
    // surface of revolution the circle refit picks whichever of the two has the line generator.
    return sfix_refit_each(
        shared, edges,
        [&](int r) {
            return ok == TCYLINDER ? refit_srev_type7_edge(store, S, r, edges, verts)
                                   : refit_srev_echo_type7_circle(store, S, O, r, edges, verts);
        },
        m.refit, m.channel);
}
