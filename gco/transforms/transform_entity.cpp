// The entity transformer for the kinds that carry plain coordinates:
// points, strings, conics, texts, B-spline curves and surfaces, planes,
// vertices, constraint points, composite curves, designs, axis systems and
// dittos. Other kinds are refused with -1 until their transformers exist.
#include "gco/transforms/transform_entity.h"

#include <cmath>
#include <cstring>

#include "brep/facets/store_scaling.h"
#include "frame/run/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_text.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "geometry/kernels/pcurve_cache.h"
#include "geometry/kernels/surface_caches.h"

namespace {
// p.M, in place (three doubles).
void times_m(double p[3], const double m[12])
{
    double x = p[0], y = p[1], z = p[2];
    for (int j = 0; j < 3; j++)
        p[j] = x * m[j] + y * m[3 + j] + z * m[6 + j];
}

void move_point(double p[3], const double m[12])
{
    times_m(p, m);
    for (int j = 0; j < 3; j++)
        p[j] += m[9 + j];
}

double dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The columns of a 3x3 matrix held by rows.
void column(const double o[3][3], int c, double out[3])
{
    for (int i = 0; i < 3; i++)
        out[i] = o[i][c];
}

void set_column(double o[3][3], int c, const double v[3])
{
    for (int i = 0; i < 3; i++)
        o[i][c] = v[i];
}

void cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

bool unit(double v[3])
{
    double n = std::sqrt(dot(v, v));
    if (n < 1e-9)
        return false;
    for (int i = 0; i < 3; i++)
        v[i] /= n;
    return true;
}

// A local frame (axes as the columns of orient) turns with X, and the
// translation of X is taken into the frame's own coordinates of `local`.
void transform_frame(const double x[12], double orient[3][3], double local[3])
{
    double c[3];
    for (int k = 0; k < 3; k++) {
        column(orient, k, c);
        times_m(c, x);
        set_column(orient, k, c);
    }
    for (int k = 0; k < 3; k++) {
        column(orient, k, c);
        local[k] += dot(x + 9, c);
    }
}

// Rigid conic transform.
int transform_conic(const double x[12], conic *rd)
{
    transform_frame(x, rd->orient, &rd->vertex.x);
    return 0;
}

int transform_conic_scaled(conic *rd, const double m[12], const double r[12], double s, double det)
{
    if (!rd || rd->ent_type != CONIC)
        return -1;
    int status = transform_conic(r, rd);
    double *v = &rd->vertex.x;
    if (det < 0.0) {
        // Mirrored axes are left-handed: rebuild a right-handed frame from
        // the first two and express the centre in it.
        double p[3] = {0, 0, 0}, x[3], y[3], z[3];
        for (int i = 0; i < 3; i++)
            p[i] = rd->orient[i][0] * v[0] + rd->orient[i][1] * v[1] + rd->orient[i][2] * v[2];
        column(rd->orient, 0, x);
        column(rd->orient, 1, y);
        if (unit(x)) {
            cross(x, y, z);
            if (unit(z)) {
                cross(z, x, y);
                set_column(rd->orient, 0, x);
                set_column(rd->orient, 1, y);
                set_column(rd->orient, 2, z);
                v[0] = dot(p, x);
                v[1] = dot(p, y);
                v[2] = dot(p, z);
            }
        }
    }
    double c[3];
    for (int k = 0; k < 3; k++) {
        column(rd->orient, k, c);
        v[k] = v[k] * s + dot(m + 9, c);
    }
    rd->hmajor *= s;
    rd->hminor *= s;
    if (rd->type == 'p') {
        rd->start_angle *= s;
        rd->end_angle *= s;
    }
    return status;
}

int transform_string(const double m[12], string *rd)
{
    if (!rd)
        return -1;
    for (int i = 0; i < rd->nsections && rd->sections; i++)
        for (int k = 0; k < rd->sections[i].npoints && rd->sections[i].points; k++)
            move_point(rd->sections[i].points + 3 * k, m);
    return 0;
}

// Poles move by M and T; the origin turns with M but is not translated.
int transform_pcurve(const double m[12], pcurve *rd)
{
    if (!rd)
        return -1;
    free_pcurve_cache(&rd->cache);
    for (int i = 0; i < rd->npoints && rd->points; i++)
        move_point(rd->points + 4 * i, m);
    times_m(rd->origin, m);
    return 0;
}

int transform_psurface(const double m[12], psurface *rd)
{
    if (!rd)
        return -1;
    free_psurface_cache(&rd->cache);
    for (int r = 0; r < rd->nrows && rd->rows; r++)
        for (int c = 0; c < rd->ncols && rd->rows[r]; c++)
            move_point(rd->rows[r] + 4 * c, m);
    times_m(rd->origin, m);
    return 0;
}

int transform_plane_scaled(plane *rd, const double m[12], const double r[12], double s, double det)
{
    if (!rd)
        return -1;
    double n[3] = {rd->a, rd->b, rd->c};
    times_m(n, r);
    times_m(rd->org, r);
    times_m(rd->uvec, r);
    times_m(rd->vvec, r);
    rd->a = n[0];
    rd->b = n[1];
    rd->c = n[2];
    if (det < 0.0) {
        rd->a = -rd->a;
        rd->b = -rd->b;
        rd->c = -rd->c;
    }
    for (int j = 0; j < 3; j++)
        rd->org[j] = rd->org[j] * s + m[9 + j];
    rd->d = -(rd->a * rd->org[0] + rd->b * rd->org[1] + rd->c * rd->org[2]);
    return 0;
}

int transform_text(const double m[12], text *rd)
{
    if (!rd)
        return -1;
    transform_frame(m, rd->orient, &rd->origin.x);
    return 0;
}

int transform_cst(const double m[12], cst *rd)
{
    if (!rd)
        return -1;
    for (int i = 0; i < rd->num_points && rd->cst_pt_blk; i++)
        move_point(rd->cst_pt_blk[i].cst_pt, m);
    return 0;
}

int transform_vertex(const double m[12], vertex *rd)
{
    if (!rd)
        return -1;
    move_point(rd->org, m);
    return 0;
}

// MPROPS of a design, detail or ditto, when it has them.
int transform_mprops_attribute(gco_data *entries, int index, const double m[12], double s)
{
    double values[5];
    if (get_mprops_attribute(entries, index, values) != 0)
        return 0;
    transform_mprops(values, m, s);
    return set_mprops_attribute(entries, index, values, 5);
}
}  // namespace

void transform_mprops(double values[5], const double matrix[12], double s)
{
    values[0] *= s * s * s;
    values[1] *= s * s;
    move_point(values + 2, matrix);
}

int transform_gco_entity(gco_data *entries, int index, const double m[12], const double r[12],
                         double s, double det)
{
    gco_data *e = &entries[index];
    if (!e->header)
        return -1;
    void *rd = e->entity;
    switch (e->header->entity_type) {
    case POINT: {
        point *p = (point *)rd;
        if (!p)
            return -1;
        move_point(&p->x, m);
        return 0;
    }
    case CONIC:
        return transform_conic_scaled((conic *)rd, m, r, s, det);
    case STRING:
        return transform_string(m, (string *)rd);
    case TEXT:
        return transform_text(m, (text *)rd);
    case PCURVE:
        return transform_pcurve(m, (pcurve *)rd);
    case PSURFACE:
        return transform_psurface(m, (psurface *)rd);
    case PLANE:
        return transform_plane_scaled((plane *)rd, m, r, s, det);
    case VERTEX:
        return transform_vertex(m, (vertex *)rd);
    case CST:
        return transform_cst(m, (cst *)rd);
    case DESIGN:
        if (rd)
            ((design *)rd)->units *= s;
        return transform_mprops_attribute(entries, index, m, s);
    case ESPACE: {
        // The origin moves with the model; the axes (rows) turn with it
        // and keep their length.
        espace *a = (espace *)rd;
        if (!a)
            return -1;
        move_point(a->offset, m);
        for (int i = 0; i < 3; i++)
            times_m(a->mapping[i], r);
        return 0;
    }
    case DITTO:
        return scale_ditto(rd, m, r, s);
    case COMP_CRV: {
        comp_crv *cc = (comp_crv *)rd;
        if (!cc)
            return -1;
        cc->tolerance *= s;
        int sum = 0;
        for (int i = 0; i < cc->ncurves && cc->curve_ids; i++)
            sum += transform_gco_entity(entries, cc->curve_ids[i], m, r, s, det);
        return sum;
    }
    case EDGE:
    case EXPRESSION:
        return 0;
    default:
        progress_debug("DEBUG: The transform of entity type %d is not written yet\n",
                       (int)e->header->entity_type);
        return -1;
    }
}

int transform_entity_by_matrix(gco_data *entries, int index, const double m[12])
{
    double s = std::sqrt(m[0] * m[0] + m[3] * m[3] + m[6] * m[6]);
    double r[12] = {0};
    for (int i = 0; i < 9; i++)
        r[i] = m[i] / s;
    double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                 m[2] * (m[3] * m[7] - m[4] * m[6]);
    return transform_gco_entity(entries, index, m, r, s, det);
}
