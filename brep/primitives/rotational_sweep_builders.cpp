// The shared builders of the rotational sweep; see
// rotational_sweep_builders.h and rotational_sweep.h.
#include "brep/primitives/rotational_sweep_builders.h"

#include "brep/primitives/pcurve_rebase.h"
#include "brep/primitives/plane_pcurves.h"
#include "brep/primitives/rotational_sweep.h"
#include "brep/primitives/sweep_frame.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/transforms/curve_transformers.h"
#include "platform/os/math_constants.h"

#include <cmath>

namespace {

// Makes the surfaces, faces, caps and edge curves from which the sweep cases put a solid together.
// make_revolution_frame has to run before the faces of revolution and the arc edges, which read
// its axis, frame and side sign; caps and profile edges take a 12-double turn from make_axis_turn
// instead. Contour curves are copied before they are turned, so the input entries keep their
// place. What has been stored in the table stays there when a later step fails, for the caller to
// free.
double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// v.M, the rotation part of a turn only.
void turn_direction(const double turn[12], const double v[3], double out[3])
{
    // v is a row vector, so out[j] takes column j of M. out must not be the same array as v, since
    // v is still read after out[0] is written.
    for (int j = 0; j < 3; j++)
        out[j] = v[0] * turn[j] + v[1] * turn[3 + j] + v[2] * turn[6 + j];
}

// The tolerance within which a contour pcurve counts as a circular arc:
// 0.001 mm in model units.
double arc_tolerance()
{
    // The factor converts model units to millimetres, so the tolerance shrinks as the unit grows:
    // a factor of 25.4 gives about 0.0000394.
    return 0.001 / effective_units_factor(translator_options.units_factor);
}

}  // namespace

int rotational_sweep_case(int iclos, double span)
{
    const int base = iclos > 0 ? 0 : 3;
    // The full turn is tested first and from both sides, so 6.28 is full while 6.2 is not and
    // counts as more than half. Without this test a span just under 2 pi would be built with caps.
    if (std::fabs(span - 2 * QX_PI) < 0.01)
        return base + 1;
    // The comparison is strict: an open contour turned by exactly pi gives 3 + 3 = 6. A negative
    // span also lands in this last case.
    return base + (span > QX_PI ? 2 : 3);
}

void make_axis_turn(const double axis_pt[3], const double r[3], const double axis_dir[3], const double s[3], double t,
                    double out[12])
{
    const double c = std::cos(t), sn = std::sin(t);
    const double *F[3] = {r, axis_dir, s};
    // G is the turn in the coordinates (r, axis, s): a quarter turn takes r to -s and s to r,
    // which is right-handed because r = axis_dir x s.
    const double G[3][3] = {{c, 0, -sn}, {0, 1, 0}, {sn, 0, c}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            double m = 0;
            for (int k = 0; k < 3; k++)
                for (int l = 0; l < 3; l++)
                    m += F[k][i] * G[k][l] * F[l][j];
            // M = F^T G F resolves a vector along the three directions, turns it and puts it
            // together again. This is a pure rotation only while r, axis_dir and s are
            // orthonormal.
            out[3 * i + j] = m;
        }
    double moved[3];
    turn_direction(out, axis_pt, moved);
    // T = P - P.M keeps the axis point where it is, and with it the whole axis. turn_direction
    // reads only the first nine values, so row 3 may still be unset above.
    for (int j = 0; j < 3; j++)
        out[9 + j] = axis_pt[j] - moved[j];
}

void apply_turn(const double turn[12], double v[3])
{
    // The result goes through a local array because turn_direction cannot work in place. Use this
    // for points only; directions must not receive the translation.
    double out[3];
    turn_direction(turn, v, out);
    for (int j = 0; j < 3; j++)
        v[j] = out[j] + turn[9 + j];
}

int make_revolution_frame(const prswp *vase, const double Q[3], revolution_frame *f)
{
    if (set_sweep_frame(vase, f->r, f->s) != 0)
        return -1;
    for (int i = 0; i < 3; i++) {
        f->axis_pt[i] = vase->axis_point[i];
        f->axis_dir[i] = vase->axis_dir[i];
    }
    const double d[3] = {Q[0] - f->axis_pt[0], Q[1] - f->axis_pt[1], Q[2] - f->axis_pt[2]};
    // A Q level with the axis along r gives +1. The sign is taken from this one point and then
    // holds for everything built with the frame.
    f->p = dot3(d, f->r) > 0 ? -1 : 1;
    for (int i = 0; i < 3; i++) {
        // The columns are the axes: x = -p r points from the axis towards Q's side, y = p s, z =
        // axis_dir. Both signs flip together, so the frame stays right-handed for either p and
        // angles grow in the same sense as in make_axis_turn.
        f->frame[3 * i] = -f->p * f->r[i];
        f->frame[3 * i + 1] = f->p * f->s[i];
        f->frame[3 * i + 2] = f->axis_dir[i];
    }
    return 0;
}

int make_revolution_face(gco_block *t, gco_data *entries, int curve_id, const revolution_frame &f, double from,
                         double to, int solid, int surface_id, const int edges[4])
{
    const gco_data &e = entries[curve_id];
    const int type = e.header && e.entity ? e.header->entity_type : 0;
    void *curve = nullptr;
    int gtype = type;
    double u0 = 0, u1 = 1;
    // Only conics of type 'a' can be generators; another conic ends in the unsupported message
    // with the CONIC type number.
    if (type == CONIC && static_cast<const conic *>(e.entity)->type == 'a') {
        conic *c = copy_conic(reinterpret_cast<conic **>(const_cast<void **>(&e.entity)));
        curve = c;
        if (c) {
            u0 = c->start_angle;
            u1 = c->end_angle;
        }
    } else if (type == STRING) {
        curve = copy_string(reinterpret_cast<string **>(const_cast<void **>(&e.entity)));
    } else if (type == PCURVE) {
        pcurve *pc = static_cast<pcurve *>(e.entity);
        conic *arc = nullptr;
        // A pcurve that is circular within tolerance becomes a conic generator. gtype and the u
        // range must change with it, since the uv curves below then run over the arc's angles
        // instead of the pcurve's parameters.
        if (convert_pcurve_to_arc(pc, arc_tolerance(), &arc) == 0 && arc) {
            curve = arc;
            gtype = CONIC;
            u0 = arc->start_angle;
            u1 = arc->end_angle;
        } else {
            curve = copy_pcurve(&pc);
            get_pcurve_extents(pc, &u0, &u1);
        }
    } else {
        progress_error("Unsupported srev generator type %d\n", type);
        return -1;
    }
    if (!curve) {
        progress_error("Error - generator of contour curve %d not made\n", curve_id);
        return -1;
    }
    generator *gen = create_generator(1200, gtype, &curve);
    // The release goes by gtype, not type, because a converted pcurve is a conic by now. It
    // happens whether or not the generator was made.
    if (gtype == CONIC)
        free_conic(reinterpret_cast<conic **>(&curve));
    else if (gtype == STRING)
        free_string(reinterpret_cast<string **>(&curve));
    else
        free_pcurve(reinterpret_cast<pcurve **>(&curve));
    string *axis = create_string(302, f.axis_pt[0], f.axis_pt[1], f.axis_pt[2], f.axis_pt[0] + f.axis_dir[0],
                                 f.axis_pt[1] + f.axis_dir[1], f.axis_pt[2] + f.axis_dir[2], 304);
    srevolution *sr = gen && axis ? create_srevolution(1300, from, to, &axis, &gen) : nullptr;
    if (gen)
        free_generator(&gen);
    if (axis)
        free_string(&axis);
    // Once stored, the surface belongs to the table; if storing fails it is still owned here and
    // has to be freed.
    if (set_brep_entry(t, surface_id, SREVOLUTION, sr) != 0) {
        if (sr)
            free_srevolution(&sr);
        progress_error("Error - surface of revolution of contour curve %d not made\n", curve_id);
        return -1;
    }
    face *fc = create_face(2100, solid, surface_id, 1, 4, f.p);
    // The face takes the id right after its surface, so callers must reserve two consecutive ids.
    if (set_brep_entry(t, surface_id + 1, FACE, fc) != 0) {
        if (fc)
            free_face(&fc);
        return -1;
    }
    fc->nedges[0] = 4;
    const int senses[4] = {1, 1, -1, -1};
    // The loop is the profile at `from`, the arc of the curve's end, the profile at `to` backwards
    // and the arc of its start backwards. A line turned from 0 to pi gives (0,0), (1,0), (1,pi),
    // (0,pi) and back to (0,0).
    const double uv[4][4] = {{u0, from, u1, from}, {u1, from, u1, to}, {u1, to, u0, to}, {u0, to, u0, from}};
    for (int k = 0; k < 4; k++) {
        fc->edgeptr[k] = edges[k];
        fc->direction[k] = senses[k];
        fc->edgecurve[k] = make_uv_line_pcurve(uv[k][0], uv[k][1], uv[k][2], uv[k][3], 1);
        // The face is already in the table, so it is left there for the caller to free.
        if (!fc->edgecurve[k])
            return -1;
    }
    return 0;
}

int make_turned_contour_face(gco_block *t, const prswp *vase, int uses, int dirn, int solid, int plane_id,
                             const double turn[12], face **out, double U[3], double V[3])
{
    const double *place = vase->contour->plane;
    double N[3];
    if (make_plane_frame(place + 3, place + 6, U, V, N) != 0) {
        progress_error("Error - contour plane of rotational sweep is not defined\n");
        return -1;
    }
    double O2[3] = {place[0], place[1], place[2]}, U2[3], V2[3], N2[3];
    // The origin is a point and needs the full turn; the axes and the normal get the rotation
    // only, or the translation would spoil their length and direction.
    apply_turn(turn, O2);
    turn_direction(turn, U, U2);
    turn_direction(turn, V, V2);
    turn_direction(turn, N, N2);
    // U and V go back to the caller unturned: a contour point O + a U + b V moves to O2 + a U2 + b
    // V2, so its uv coordinates (a, b) are the same before and after the turn.
    plane *pl = create_plane(2500, N2[0], N2[1], N2[2], -dot3(N2, O2), O2, U2, V2);
    if (set_brep_entry(t, plane_id, PLANE, pl) != 0) {
        if (pl)
            free_plane(&pl);
        progress_error("Error - cap plane of rotational sweep not made\n");
        return -1;
    }
    face *f = create_face(2100, solid, plane_id, 1, uses, dirn);
    if (set_brep_entry(t, plane_id + 1, FACE, f) != 0) {
        if (f)
            free_face(&f);
        return -1;
    }
    f->nedges[0] = uses;
    for (int j = 0; j < uses; j++)
        f->direction[j] = 1;
    *out = f;
    return 0;
}

int contour_plane_pcurve(const gco_data &e, const double *place, const double U[3], const double V[3], pcurve **out)
{
    const int type = e.header && e.entity ? e.header->entity_type : 0;
    if (type == STRING)
        return string_to_plane_pcurve(static_cast<const string *>(e.entity), place, U, V, out);
    if (type == PCURVE)
        return pcurve_to_plane_pcurve(static_cast<const pcurve *>(e.entity), place, U, V, out);
    if (type != CONIC)
        return -2;
    // A conic goes through a temporary rational pcurve, freed here whatever the projection
    // returns. If the conversion fails, the initial -1 is the result, which keeps it apart from
    // the -2 for an unsupported kind.
    pcurve *pc = nullptr;
    int made = -1;
    if (convert_conic_to_rational_pcurve(static_cast<const conic *>(e.entity), &pc) == 0 && pc) {
        made = pcurve_to_plane_pcurve(pc, place, U, V, out);
        free_pcurve(&pc);
    }
    return made;
}

int make_profile_cap(gco_block *t, gco_data *entries, const prswp *vase, const int *curve_ids, int a, int dirn,
                     int solid, int plane_id, const int *edges, const double turn[12])
{
    const double *place = vase->contour->plane;
    double U[3], V[3];
    face *f = nullptr;
    if (make_turned_contour_face(t, vase, a, dirn, solid, plane_id, turn, &f, U, V) != 0)
        return -1;
    // curve_ids and edges run in parallel and both need a elements. The edge id is that of the
    // turned edge, while the uv curve comes from the unturned contour curve, in the frame that
    // matches it.
    for (int j = 0; j < a; j++) {
        f->edgeptr[j] = edges[j];
        const gco_data &e = entries[curve_ids[j]];
        const int made = contour_plane_pcurve(e, place, U, V, &f->edgecurve[j]);
        if (made == -2) {
            progress_error("Unsupported curve type %d\n", e.header ? e.header->entity_type : 0);
            return -1;
        }
        if (made != 0) {
            progress_error("Error - cap curve of contour curve %d not made\n", curve_ids[j]);
            return -1;
        }
    }
    return 0;
}

int make_profile_edge_curve(gco_block *t, gco_data *entries, int curve_id, const double *turn, bool arc_test, int id)
{
    gco_data &e = entries[curve_id];
    const int type = e.header && e.entity ? e.header->entity_type : 0;
    if (type == CONIC && static_cast<const conic *>(e.entity)->type == 'a') {
        conic *c = copy_conic(reinterpret_cast<conic **>(&e.entity));
        if (c && turn && transform_conic(turn, &c) != 0)
            free_conic(&c);
        if (set_brep_entry(t, id, CONIC, c) == 0)
            return 0;
    } else if (type == STRING) {
        string *s = copy_string(reinterpret_cast<string **>(&e.entity));
        if (s && turn)
            transform_string(turn, &s);
        if (set_brep_entry(t, id, STRING, s) == 0)
            return 0;
        if (s)
            free_string(&s);
    } else if (type == PCURVE) {
        pcurve *pc = copy_pcurve(reinterpret_cast<pcurve **>(&e.entity));
        if (pc) {
            if (turn)
                transform_pcurve(turn, &pc);
            // This comes after the turn, so that it works on the poles in their final place, and
            // is done for an unturned copy too.
            rebase_pcurve_origin(pc);
            conic *arc = nullptr;
            // The tolerance is the one used for the generator in make_revolution_face, so that
            // with arc_test set the edge and the surface judge a curve as circular by the same
            // measure.
            if (arc_test && convert_pcurve_to_arc(pc, arc_tolerance(), &arc) == 0 && arc) {
                // From here on the arc replaces the pcurve, and only the arc is left to free if
                // storing fails.
                free_pcurve(&pc);
                if (set_brep_entry(t, id, CONIC, arc) == 0)
                    return 0;
                free_conic(&arc);
            } else if (set_brep_entry(t, id, PCURVE, pc) == 0) {
                return 0;
            } else {
                free_pcurve(&pc);
            }
        }
    } else {
        progress_error("Unsupported curve type %d\n", type);
        return -1;
    }
    // Reached when a supported curve could not be copied or stored; unsupported kinds have
    // returned above.
    progress_error("Error - profile edge curve of contour curve %d not made\n", curve_id);
    return -1;
}

int make_arc_edge_curve(gco_block *t, const revolution_frame &f, const double P[3], double from, double to, int id)
{
    const double d[3] = {P[0] - f.axis_pt[0], P[1] - f.axis_pt[1], P[2] - f.axis_pt[2]};
    // h is the height of P along the axis and rho2 its squared distance from it, which needs a
    // unit axis_dir. With the z axis through the origin and P = (3,4,5), h = 5, the remainder is
    // (3,4,0) and the radius is 5.
    const double h = dot3(d, f.axis_dir);
    double rho2 = 0;
    for (int q = 0; q < 3; q++)
        rho2 += (d[q] - h * f.axis_dir[q]) * (d[q] - h * f.axis_dir[q]);
    const double x[3] = {f.frame[0], f.frame[3], f.frame[6]}, y[3] = {f.frame[1], f.frame[4], f.frame[7]};
    // The centre is given in the coordinates of the revolution frame, not in model space, hence
    // the products with its columns x and y and with the axis. Angles count from x, so P should
    // lie on Q's side in the contour plane for the arc to start from it at angle 0.
    const double vertex[3] = {dot3(f.axis_pt, x), dot3(f.axis_pt, y), dot3(f.axis_pt, f.axis_dir) + h};
    conic *c = create_conic(200, vertex, std::sqrt(rho2), from, to, f.frame);
    if (set_brep_entry(t, id, CONIC, c) == 0)
        return 0;
    if (c)
        free_conic(&c);
    progress_error("Error - arc edge curve at radius %g not made\n", std::sqrt(rho2));
    return -1;
}
