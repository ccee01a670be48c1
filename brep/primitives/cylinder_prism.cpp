// Cylinders made prisms; see cylinder_prism.h.
#include "brep/primitives/cylinder_prism.h"

#include "frame/log/run_log.h"
#include "geometry/entity_ops/plane_relations.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>

namespace {

double dot3(const double a[3], const double b[3])
{
    // Besides measuring, this projects a point onto an axis of a frame: the result is the
    // coordinate along that axis only when the axis has unit length.
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A full circle of radius r about P in the plane of U and V, anticlockwise
// about U x V when sense is 1, clockwise when it is -1.
conic *make_circle(const double P[3], const double U[3], const double V[3], double r, int sense)
{
    double N[3];
    // The axes become the columns of orient, so U and V must be orthonormal for it to be a
    // rotation. For sense -1 both V and N are negated: the circle runs the other way, yet the
    // frame stays right-handed.
    util_cross_vectors(U, V, N);
    double orient[9];
    for (int i = 0; i < 3; i++) {
        orient[3 * i] = U[i];
        orient[3 * i + 1] = sense * V[i];
        orient[3 * i + 2] = sense * N[i];
    }
    const double Vs[3] = {sense * V[0], sense * V[1], sense * V[2]}, Ns[3] = {sense * N[0], sense * N[1], sense * N[2]};
    // The centre is given in the circle's own frame, not in model space. With U = (1,0,0), V =
    // (0,1,0), P = (2,3,4) and sense -1 it is (2,-3,-4), which orient turns back into (2,3,4).
    const double vertex[3] = {dot3(U, P), dot3(Vs, P), dot3(Ns, P)};
    return create_conic(200, vertex, r, 0.0, QX_TWO_PI, orient);
}

// Appends the circle as a subordinate CONIC on the cylinder's layer; its
// id (room was made beforehand).
int append_circle(gco_block *block, conic *c, int layer)
{
    const int id = add_gco_entry(block);
    gco_data &e = block->gco_data[id];
    // An id of 0 marks the entry as live; the UNTIL pass skips entries whose he_id is below 0.
    e.he_id = 0;
    e.tg_id = 0;
    e.header = create_entity_header(HEADER_FIELDS, CONIC, layer, 'm', 'y', 'y', 'g');
    e.entity = c;
    return id;
}

}  // namespace

// Everything that can fail comes before the cylinder's body is released, so each error return
// leaves the primitive as it was. Callers must fetch entry pointers again afterwards, since the
// array may have moved.
int convert_cylinder_to_prism(gco_block *block, int id)
{
    gco_data *e = block && id >= 0 && id < block->num_ents ? &block->gco_data[id] : nullptr;
    psol *ps = e && e->header && e->entity ? static_cast<psol *>(e->entity) : nullptr;
    if (!ps || ps->psol_type != 3 || !ps->prim) {
        progress_error("ERROR : entity %d is not a cylinder primitive - not made a prism\n", id);
        return -1;
    }
    prot *cyl = static_cast<prot *>(ps->prim);
    const double *P = cyl->point1;
    double a[3] = {cyl->point2[0] - P[0], cyl->point2[1] - P[1], cyl->point2[2] - P[2]};
    const double r = cyl->radius2, inner = cyl->radius1;
    // This compares the squared length, so axes shorter than about 3.2e-5 are refused before the
    // division by h.
    if (dot3(a, a) < 1e-9) {
        progress_error("ERROR : in cylinder definition - zero height\n");
        return -1;
    }
    // Written as a negation so that a NaN radius is refused too.
    if (!(r > 0)) {
        progress_error("ERROR : in cylinder definition - radius %g not above 0\n", r);
        return -1;
    }
    const double h = std::sqrt(dot3(a, a));
    for (double &x : a)
        x /= h;
    // The reference is the x axis unless the cylinder leans towards it, then the z axis. The cross
    // product with the unit axis is thus never shorter than about 0.1. For a = (0,0,1), u is
    // (0,1,0) and v is (-1,0,0), and u x v gives a again.
    const double R[3] = {std::fabs(a[0]) < 0.1 ? 1.0 : 0.0, 0.0, std::fabs(a[0]) < 0.1 ? 0.0 : 1.0};
    double u[3], v[3];
    util_cross_vectors(a, R, u);
    util_normalise_vector(u);
    util_cross_vectors(a, u, v);
    util_normalise_vector(v);
    // The distance 5 only keeps the three points apart; it has no bearing on the radius.
    const double P2[3] = {P[0] + 5 * u[0], P[1] + 5 * u[1], P[2] + 5 * u[2]};
    const double P3[3] = {P[0] + 5 * v[0], P[1] + 5 * v[1], P[2] + 5 * v[2]};
    plane *pl = nullptr;
    if (create_3pt_plane(P, P2, P3, &pl) != 0 || !pl) {
        progress_error("Error creating plane for extrusion profile\n");
        return -1;
    }
    double placement[9], end_plane[9];
    // Both planes are nine numbers: origin, x direction, y direction. They share their axes, and
    // the end origin falls on the cylinder's second axis point.
    for (int i = 0; i < 3; i++) {
        placement[i] = P[i];
        placement[3 + i] = pl->uvec[i];
        placement[6 + i] = pl->vvec[i];
        end_plane[i] = P[i] + h * a[i];
        end_plane[3 + i] = pl->uvec[i];
        end_plane[6 + i] = pl->vvec[i];
    }
    free_plane(&pl);
    const bool hollow = inner > 0 && inner < r;
    if (inner > 0 && !hollow)
        progress_warning("Warning: cylinder %d inner radius %g not below its radius %g - made a solid prism\n", id,
                         inner, r);
    conic *outer = make_circle(P, placement + 3, placement + 6, r, 1);
    conic *bore = hollow ? make_circle(P, placement + 3, placement + 6, inner, -1) : nullptr;
    // The store grows before the circles are written at its end; the
    // entry pointer may move with it.
    if (!outer || (hollow && !bore) || reserve_gco_entries(block, hollow ? 2 : 1) != 0) {
        progress_error("ERROR : no memory for the profile of cylinder %d\n", id);
        if (outer)
            free_conic(&outer);
        if (bore)
            free_conic(&bore);
        return -1;
    }
    // The layer is read through the block again because e may be stale after the reserve.
    const int layer = block->gco_data[id].header->layer_number;
    int32_t ids[2] = {append_circle(block, outer, layer), 0};
    if (hollow)
        ids[1] = append_circle(block, bore, layer);
    // One curve per loop; a solid cylinder uses just the first count and id.
    const int32_t counts[2] = {1, 1};
    cont_def *contour = build_cont_def(hollow ? 2 : 1, counts, ids, 1, placement);
    char h_text[32];
    // The text keeps six significant digits (12.3456789 becomes "12.3457"), while the prism also
    // receives h itself.
    std::snprintf(h_text, sizeof h_text, "%g", h);
    plswp *prism = contour ? create_plswp(PSOL_FULL, cyl->info, contour, a, 1, 0.0, "0.0", h, h_text, placement,
                                          end_plane, 0.0, "0.0", 0.0, "0.0", 0.0, "0.0", 0)
                           : nullptr;
    free_cont_def(&contour);
    if (!prism) {
        progress_error("ERROR : prism of cylinder %d not made\n", id);
        // The circles go again: the store is left as it was.
        for (int k = hollow ? 1 : 0; k >= 0; k--) {
            // Working from the last circle back keeps the entries to be dropped at the end of the
            // store as num_ents shrinks.
            free_gco_entity(block->gco_data, ids[k]);
            free_entity_header(&block->gco_data[ids[k]].header);
            block->gco_data[ids[k]].he_id = -1;
            block->num_ents--;
        }
        return -1;
    }
    ps = static_cast<psol *>(block->gco_data[id].entity);
    // The old body goes only now, because its feature info was still needed to create the prism.
    free_psol_body_common(reinterpret_cast<prot **>(&ps->prim));
    ps->psol_type = 8;
    ps->prim = prism;
    return 0;
}
