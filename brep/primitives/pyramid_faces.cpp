// Pyramid base and side faces.
#include "brep/primitives/pyramid_faces.h"

#include "brep/primitives/plane_pcurves.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"

#include <vector>

// Builds the plane, ruled surfaces and faces that bound a solid running from a base contour to an
// apex. The base builder also finds on which side of its plane the apex lies, and the side builder
// needs that sign as its face direction, so the base comes first. Both hand over their surface and
// face only as a pair; on failure the outputs stay null.
int make_pyramid_base_face(const prmd *p, gco_data *entries, int solid, int surface, const int *base_edges, int *sign,
                           plane **plane_out, face **face_out)
{
    *plane_out = nullptr;
    *face_out = nullptr;
    const double *O = p->base_plane, *X = p->base_plane + 3, *Y = p->base_plane + 6;
    const double n[3] = {X[1] * Y[2] - X[2] * Y[1], X[2] * Y[0] - X[0] * Y[2], X[0] * Y[1] - X[1] * Y[0]};
    const double *A = p->top_point;
    // Only the sign counts, so n need not have unit length: with O at the origin, X = (2,0,0), Y =
    // (0,3,0) and the apex at (0,0,5), n = (0,0,6), above = 30 and the sign is 1. An apex in the
    // plane also gives 1.
    const double above = (A[0] - O[0]) * n[0] + (A[1] - O[1]) * n[1] + (A[2] - O[2]) * n[2];
    *sign = above < 0 ? -1 : 1;
    // The plane record keeps unit axes; the uv curves are taken in the same
    // orthonormal frame so that they evaluate onto the base curves even for
    // a skewed or scaled placement.
    double U[3], V[3], N[3];
    if (make_plane_frame(X, Y, U, V, N) != 0) {
        progress_error("Error - pyramid base placement has no normal\n");
        return -1;
    }
    // d belongs to the unnormalised n, not to the unit N, so that n . O + d = 0 holds for the
    // coefficients stored together.
    const double d = -(n[0] * O[0] + n[1] * O[1] + n[2] * O[2]);
    plane *pl = create_plane(2500, n[0], n[1], n[2], d, O, U, V);
    face *f = create_face(2100, solid, surface, 1, int(p->num_curves), -*sign);
    if (!pl || !f) {
        free_plane(&pl);
        free_face(&f);
        return -1;
    }
    f->nedges[0] = p->num_curves;
    for (int i = 0; i < p->num_curves; i++) {
        f->edgeptr[i] = base_edges[i];
        f->direction[i] = 1;
        const gco_data &c = entries[p->curve_ids[i]];
        // An entry without header or entity counts as type 0: its edge use stays in the loop,
        // without a uv curve.
        const int type = c.header && c.entity ? c.header->entity_type : 0;
        if (type == STRING)
            string_to_plane_pcurve(static_cast<const string *>(c.entity), O, U, V, &f->edgecurve[i]);
        else if (type == PCURVE)
            pcurve_to_plane_pcurve(static_cast<const pcurve *>(c.entity), O, U, V, &f->edgecurve[i]);
    }
    *plane_out = pl;
    *face_out = f;
    return 0;
}

int make_pyramid_side_face(const prmd *p, gco_data *base_curve, int solid, int surface, const int edges[4], int sign,
                           psurface **surface_out, face **face_out)
{
    *surface_out = nullptr;
    *face_out = nullptr;
    const int type = base_curve->header ? base_curve->header->entity_type : 0;
    std::vector<double> row;  // the base row's poles, x, y, z, w
    std::vector<double> uknots;
    double O[3] = {0, 0, 0};
    int degree = 1, rational = 0;
    // A string with fewer than two points, or a pcurve without knots, also ends in the refusal
    // below, though its type is supported.
    if (type == STRING && base_curve->entity && static_cast<const string *>(base_curve->entity)->nsections > 0 &&
        static_cast<const string *>(base_curve->entity)->sections[0].npoints >= 2) {
        const double *Q = static_cast<const string *>(base_curve->entity)->sections[0].points;
        for (int k = 0; k < 3; k++)
            O[k] = Q[k];
        // Poles are kept relative to O: points (1,2,3) and (4,6,3) give O = (1,2,3) and the row
        // (0,0,0,1), (3,4,0,1).
        row = {0, 0, 0, 1, Q[3] - O[0], Q[4] - O[1], Q[5] - O[2], 1};
        uknots = {0, 1};
    } else if (type == PCURVE && base_curve->entity && static_cast<const pcurve *>(base_curve->entity)->knots) {
        const pcurve *c = static_cast<const pcurve *>(base_curve->entity);
        degree = c->degree;
        rational = c->rational;
        for (int k = 0; k < 3; k++)
            O[k] = c->points[k] + c->origin[k];
        for (int i = 0; i < c->npoints; i++) {
            const double *q = &c->points[GCO_POLE_SIZE * i];
            row.insert(row.end(),
                       {q[0] + c->origin[0] - O[0], q[1] + c->origin[1] - O[1], q[2] + c->origin[2] - O[2], q[3]});
        }
        // Knot vectors hold npoints + degree - 1 values, without an extra knot at either end: 6
        // for a cubic of 4 poles, 2 for the straight line above.
        uknots.assign(c->knots, c->knots + c->npoints + c->degree - 1);
    } else {
        progress_error("Unsupported curve type %d for pyramid\n", type);
        return -1;
    }
    const int ncols = static_cast<int>(row.size()) / GCO_POLE_SIZE;
    const double *A = p->top_point;
    // The base row comes first, then the apex once per column, so the whole v = 1 side shrinks to
    // one point.
    std::vector<double> poles(row);
    for (int i = 0; i < ncols; i++)
        poles.insert(poles.end(), {A[0] - O[0], A[1] - O[1], A[2] - O[2], 1});
    const double vknots[2] = {0, 1};
    psurface *s = create_psurface(802, degree, 1, ncols, 2, poles.data(), 0.0, uknots.data(), vknots, O, 0, 0, rational,
                                  0, 0, 0, 0);
    face *f = create_face(2100, solid, surface, 1, 4, sign);
    if (!s || !f) {
        free_psurface(&s);
        free_face(&f);
        return -1;
    }
    const double u0 = uknots.front(), u1 = uknots.back();
    f->nedges[0] = 4;
    const int senses[4] = {1, 1, 1, -1};
    // The fifth corner repeats the first so that corners[k + 1] closes the loop. Both side edges
    // run from base to apex; the last use goes down from v = 1 to v = 0 and therefore has sense
    // -1.
    const double corners[5][2] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}, {u0, 0}};
    for (int k = 0; k < 4; k++) {
        f->edgeptr[k] = edges[k];
        f->direction[k] = senses[k];
        f->edgecurve[k] = make_uv_line_pcurve(corners[k][0], corners[k][1], corners[k + 1][0], corners[k + 1][1], 0);
    }
    *surface_out = s;
    *face_out = f;
    return 0;
}
