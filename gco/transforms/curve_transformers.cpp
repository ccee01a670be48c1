// Transformers of points, vertices, strings, pcurves, conics and planes,
// and the end-point setters that B-rep repair uses on conics and strings.
#include "gco/transforms/curve_transformers.h"

#include <cmath>

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "gco/transforms/transform_math.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/curve_transforms.h"
#include "gco/records/pcurve_cache.h"

// ---- points and vertices ------------------------------------------------------

int rotate_gco_point(const double m[12], point **address)
{
    if (!address || !*address)
        return -1;
    // x is passed as the start of three consecutive doubles, so the record must keep x, y and z
    // adjacent and in that order.
    xf_times_m(&(*address)->x, m);
    return 0;
}

int translate_point(const double v[3], point **address)
{
    if (!address || !*address)
        return -1;
    xf_add(&(*address)->x, v);
    return 0;
}

int transform_point(const double m[12], point **address)
{
    // The order of the two steps matters. With a quarter turn that takes (1, 0, 0) to (0, 1, 0)
    // and a translation of (5, 0, 0), the point ends at (5, 1, 0); translating first would turn
    // (6, 0, 0) into (0, 6, 0).
    return xf_rotate_then_translate(rotate_gco_point, translate_point, m, address);
}

int rotate_vertex(const double m[12], vertex **address)
{
    if (!address || !*address)
        return -1;
    xf_times_m((*address)->org, m);
    return 0;
}

int translate_vertex(const double v[3], vertex **address)
{
    if (!address || !*address)
        return -1;
    xf_add((*address)->org, v);
    return 0;
}

int transform_vertex(const double m[12], vertex **address)
{
    return xf_rotate_then_translate(rotate_vertex, translate_vertex, m, address);
}

// ---- strings and pcurves ----------------------------------------------------------

int transform_string(const double m[12], string **address)
{
    return xf_rotate_then_translate(rotate_string, translate_string, m, address);
}

int transform_pcurve(const double m[12], pcurve **address)
{
    if (!address || !*address)
        return -1;
    // The cached points belong to the old position, so they are dropped before the first pole
    // moves, and stay dropped even when the rotation then fails.
    free_pcurve_cache(&(*address)->cache);
    if (rotate_pcurve(m, address) != 0)
        return -1;
    return translate_pcurve(m + 9, address);
}

// ---- conics ---------------------------------------------------------------------------

int transform_conic(const double m[12], conic **address)
{
    if (!address || !*address)
        return -1;
    return xf_move_framed((*address)->orient, &(*address)->vertex.x, m);
}

int transform_conic_scaled(conic **address, const double m[12], const double R[12], double s, double det)
{
    if (!address || !*address || (*address)->ent_type != CONIC)
        return -1;
    conic *rd = *address;
    // The translation row is zero because transform_conic would otherwise add T before the scale.
    // T is added further down, once the vertex has been multiplied by s.
    const double rotation[12] = {R[0], R[1], R[2], R[3], R[4], R[5], R[6], R[7], R[8], 0, 0, 0};
    int status = transform_conic(rotation, address);
    double *v = &rd->vertex.x;
    if (det < 0.0) {
        // The mirrored axes are left-handed: a right-handed frame is rebuilt
        // from the first two, which keep the conic's plane and its points,
        // and the vertex is expressed in it.
        double P[3], x[3], y[3], local[3], frame[9];
        for (int i = 0; i < 3; i++) {
            // The vertex is held in frame coordinates; P is the same point in model space, the sum
            // of the columns of orient weighted by v. It has to be taken before orient is
            // overwritten.
            P[i] = rd->orient[i][0] * v[0] + rd->orient[i][1] * v[1] + rd->orient[i][2] * v[2];
            x[i] = rd->orient[i][0];
            y[i] = rd->orient[i][1];
        }
        if (util_make_orthonormal_axes(P, x, y, local, frame) == 0) {
            for (int i = 0; i < 3; i++) {
                v[i] = local[i];
                for (int j = 0; j < 3; j++)
                    rd->orient[i][j] = frame[3 * i + j];
            }
        }
    }
    double d[3] = {0.0, 0.0, 0.0};
    // T is expressed in the final frame, so this solve must follow any rebuild of the axes. A zero
    // T skips it and leaves d at zero.
    if (!xf_is_zero(m + 9) && xf_solve_frame(rd->orient, m + 9, d) != 0)
        return -1;
    // Scale first, then shift: a frame coordinate of 2 with s = 3 and d = 1 becomes 7.
    for (int k = 0; k < 3; k++)
        v[k] = v[k] * s + d[k];
    rd->hmajor *= s;
    rd->hminor *= s;
    // A uniform scale leaves the start and end angles of the other conics as they are; a parabola
    // keeps lengths in these two fields, so they grow with it.
    if (rd->type == 'p') {
        rd->start_angle *= s;
        rd->end_angle *= s;
    }
    return status;
}

// ---- planes ------------------------------------------------------------------------------

int rotate_plane(const double m[12], plane **address)
{
    if (!address || !*address)
        return -1;
    plane *pl = *address;
    // The normal sits in separate members, so it is turned in a local array and written back. d
    // can stay, since a rotation about the origin does not change normal . org.
    double n[3] = {pl->a, pl->b, pl->c};
    xf_times_m(n, m);
    pl->a = n[0];
    pl->b = n[1];
    pl->c = n[2];
    xf_times_m(pl->org, m);
    xf_times_m(pl->uvec, m);
    xf_times_m(pl->vvec, m);
    return 0;
}

int translate_plane(const double v[3], plane **address)
{
    if (!address || !*address)
        return -1;
    plane *pl = *address;
    xf_add(pl->org, v);
    // d depends on org, so it is recomputed after the move: normal (0, 0, 1) with org z going from
    // 5 to 7 takes d from -5 to -7.
    pl->d = -(pl->a * pl->org[0] + pl->b * pl->org[1] + pl->c * pl->org[2]);
    return 0;
}

int transform_plane(const double m[12], plane **address)
{
    return xf_rotate_then_translate(rotate_plane, translate_plane, m, address);
}

int transform_plane_scaled(plane **address, const double m[12], const double R[12], double s, double det)
{
    if (!address || !*address)
        return -1;
    const double rotation[12] = {R[0], R[1], R[2], R[3], R[4], R[5], R[6], R[7], R[8], 0, 0, 0};
    int status = transform_plane(rotation, address);
    plane *pl = *address;
    // A mirror in x takes uvec (1, 0, 0) to (-1, 0, 0) and leaves vvec (0, 1, 0), so their product
    // points to -z, while the normal (0, 0, 1) turned by R still points to +z. Hence the change of
    // sign.
    if (det < 0.0) {
        pl->a = -pl->a;
        pl->b = -pl->b;
        pl->c = -pl->c;
        pl->d = -pl->d;
    }
    // org has already been turned by R, so s and T complete the move. d follows from the final
    // normal and org, whatever it held before.
    for (int j = 0; j < 3; j++)
        pl->org[j] = pl->org[j] * s + m[9 + j];
    pl->d = -(pl->a * pl->org[0] + pl->b * pl->org[1] + pl->c * pl->org[2]);
    return status;
}

void reverse_plane(plane *pl)
{
    if (!pl)
        return;
    pl->a = -pl->a;
    pl->b = -pl->b;
    pl->c = -pl->c;
    pl->d = -pl->d;
    // With uvec kept and vvec turned, uvec x vvec follows the new normal; the point that was at
    // (u, v) is now at (u, -v).
    for (int j = 0; j < 3; j++)
        pl->vvec[j] = -pl->vvec[j];
}

int transform_curve_rigid(const double m[12], gco_data *entry)
{
    if (!entry || !entry->header || !entry->entity)
        return -1;
    switch (entry->header->entity_type) {
    case CONIC:
        return transform_conic(m, reinterpret_cast<conic **>(&entry->entity));
    case STRING:
        return transform_string(m, reinterpret_cast<string **>(&entry->entity));
    case PCURVE:
        return transform_pcurve(m, reinterpret_cast<pcurve **>(&entry->entity));
    default:
        return -1;
    }
}

// ---- end points -----------------------------------------------------------------------

int set_string_end_point(string **address, const double p[3], int end)
{
    if (!address || !*address || (end != 0 && end != 1))
        return -1;
    string *s = *address;
    if (s->nsections < 1 || !s->sections)
        return -1;
    section &sec = s->sections[end == 0 ? 0 : s->nsections - 1];
    if (sec.npoints < 1 || !sec.points)
        return -1;
    // Points are packed as x, y, z: in a section of 4 points the last one starts at offset 9.
    double *q = sec.points + (end == 0 ? 0 : 3 * (sec.npoints - 1));
    for (int j = 0; j < 3; j++)
        q[j] = p[j];
    return 0;
}

int set_conic_end_point(conic **address, const double p[3], int end)
{
    if (!address || !*address)
        return -1;
    conic *c = *address;
    if (c->type != 'a') {
        if (end != 0 && end != 1)
            return -1;
        double t = (double)end, q[3];
        if (eval_conic(c, 1, &t, 1, q) != 0)
            return -1;
        double d2 = 0.0;
        for (int j = 0; j < 3; j++)
            d2 += (q[j] - p[j]) * (q[j] - p[j]);
        // The squared limit corresponds to a distance of about 0.0003.
        return d2 < 1e-7 ? 0 : -1;
    }
    if (end != 0 && end != 1)
        return -1;
    // The samples land in pts as start (0 to 2), middle (3 to 5) and end (6 to 8). One end is then
    // replaced while the middle stays that of the old arc, so the new arc still passes through it,
    // though its centre and radius may change.
    const double t[3] = {0.0, 0.5, 1.0};
    double pts[9];
    if (eval_conic(c, 3, t, 1, pts) != 0)
        return -1;
    double *q = pts + (end == 0 ? 0 : 6);
    for (int j = 0; j < 3; j++)
        q[j] = p[j];
    conic *arc = nullptr;
    int status = create_arc_from_3_points(pts, &arc);
    if (status != 0 || !arc) {
        free_conic(&arc);
        return status != 0 ? status : -1;
    }
    // c is first written here, after the rebuild has succeeded. The values are copied into the
    // existing record, so pointers to it stay valid, and the temporary arc is freed.
    c->vertex = arc->vertex;
    c->hmajor = arc->hmajor;
    c->start_angle = arc->start_angle;
    c->end_angle = arc->end_angle;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            c->orient[i][j] = arc->orient[i][j];
    free_conic(&arc);
    return 0;
}
