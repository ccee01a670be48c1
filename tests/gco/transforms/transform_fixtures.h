// Shared pieces of the transform tests: a store of sample records of every
// kind with coordinates, the transforms they are moved by, and the points
// by which a record is compared before and after.
#ifndef QX_TESTS_GCO_TRANSFORMS_TRANSFORM_FIXTURES_H
#define QX_TESTS_GCO_TRANSFORMS_TRANSFORM_FIXTURES_H

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_sketch.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_text.h"
#include "gco/records/rec_topology.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"

// A case name as a test name: blanks become underscores.
inline std::string xf_test_name(const char *name)
{
    std::string n = name;
    for (char &ch : n)
        if (ch == ' ')
            ch = '_';
    return n;
}

// ---- transforms ----------------------------------------------------------------------

// Rotation by angle about a unit axis, as the 3x3 part of a row-vector
// transform (p.M turns p by +angle about the axis).
inline void xf_rotation(const double axis[3], double angle, double m[12])
{
    double n = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    double x = axis[0] / n, y = axis[1] / n, z = axis[2] / n;
    double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    // Column-vector matrix A; the row-vector matrix is its transpose.
    double A[3][3] = {{c + x * x * t, x * y * t - z * s, x * z * t + y * s},
                      {y * x * t + z * s, c + y * y * t, y * z * t - x * s},
                      {z * x * t - y * s, z * y * t + x * s, c + z * z * t}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            m[3 * i + j] = A[j][i];
    m[9] = m[10] = m[11] = 0.0;
}

// a then b: p.(a then b) = (p.Ma + Ta).Mb + Tb.
inline void xf_compose(const double a[12], const double b[12], double out[12])
{
    double r[12];
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 3; j++) {
            double v = 0.0;
            for (int k = 0; k < 3; k++)
                v += a[3 * i + k] * b[3 * k + j];
            r[3 * i + j] = v + (i == 3 ? b[9 + j] : 0.0);
        }
    memcpy(out, r, sizeof r);
}

// Rotation of 0.7 about (1, 2, 3), uniform scale 2, translation (10, -20, 30).
inline void xf_rot_scale_move(double m[12])
{
    const double axis[3] = {1.0, 2.0, 3.0};
    xf_rotation(axis, 0.7, m);
    for (int i = 0; i < 9; i++)
        m[i] *= 2.0;
    m[9] = 10.0;
    m[10] = -20.0;
    m[11] = 30.0;
}

// The mirror x -> -x after a rotation of -1.1 about (0, 1, 1), then a
// translation (1, 2, 3).
inline void xf_mirror_move(double m[12])
{
    const double axis[3] = {0.0, 1.0, 1.0};
    double r[12], mirror[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3};
    xf_rotation(axis, -1.1, r);
    xf_compose(r, mirror, m);
}

// The inverse of a transform whose 3x3 part is invertible.
inline void xf_inverse(const double m[12], double out[12])
{
    double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], k = m[8];
    double det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    double inv[9] = {(e * k - f * h) / det, (c * h - b * k) / det, (b * f - c * e) / det,
                     (f * g - d * k) / det, (a * k - c * g) / det, (c * d - a * f) / det,
                     (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det};
    for (int i = 0; i < 9; i++)
        out[i] = inv[i];
    for (int j = 0; j < 3; j++)
        out[9 + j] = -(m[9] * inv[j] + m[10] * inv[3 + j] + m[11] * inv[6 + j]);
}

inline void xf_apply(const double m[12], const double p[3], double out[3])
{
    for (int j = 0; j < 3; j++)
        out[j] = p[0] * m[j] + p[1] * m[3 + j] + p[2] * m[6 + j] + m[9 + j];
}

inline double xf_scale_of(const double m[12])
{
    return std::sqrt(m[0] * m[0] + m[3] * m[3] + m[6] * m[6]);
}

inline double xf_det_of(const double m[12])
{
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// ---- a store of sample records ------------------------------------------------------

struct XfStore {
    gco_block block;
    XfStore() { init_gco_block(&block, 1); }
    ~XfStore() { free_gco_block(&block); }
    XfStore(const XfStore &) = delete;
    XfStore &operator=(const XfStore &) = delete;
    int add(int type, void *record)
    {
        int id = add_gco_entry(&block);
        gco_data &e = block.gco_data[id];
        e.he_id = 100 + id;
        e.header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'n');
        e.entity = record;
        return id;
    }
    gco_data *e() { return block.gco_data; }
    template <typename T>
    T *rec(int id)
    {
        return static_cast<T *>(block.gco_data[id].entity);
    }
};

inline const double *xf_identity_orient()
{
    static const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return m;
}

// An orientation whose columns are an orthonormal right-handed frame
// turned away from the model axes.
inline void xf_tilted_orient(double o[9])
{
    const double axis[3] = {2.0, -1.0, 0.5};
    double m[12];
    xf_rotation(axis, 0.9, m);
    memcpy(o, m, 9 * sizeof(double));
}

inline pcurve *xf_sample_pcurve()
{
    // A rational cubic with an origin and a trim range.
    const double poles[] = {0, 0, 0, 1, 1, 2, 0, 0.5, 2, 3, 1, 2, 4, 1, 0, 1, 5, 2, 2, 1};
    const double knots[] = {0, 0, 0, 1, 2, 2, 2};
    const double origin[3] = {1.0, -2.0, 0.5};
    const double range[2] = {0.25, 1.75};
    return create_pcurve(702, 3, 5, poles, knots, origin, 1, range, 0, 1, 0, 0, 0);
}

inline psurface *xf_sample_psurface()
{
    double poles[4 * 3 * 4];
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++) {
            double *p = poles + 4 * (4 * r + c);
            p[0] = c;
            p[1] = r + 0.3 * c;
            p[2] = 0.5 * (r - 1) * (c - 1.5);
            p[3] = (r == 1 && c == 2) ? 1.5 : 1.0;
        }
    const double uknots[] = {0, 0, 1, 2, 2};
    const double vknots[] = {0, 0, 1, 1};
    const double origin[3] = {2.0, 0.0, -1.0};
    return create_psurface(802, 2, 2, 4, 3, poles, 0.0, uknots, vknots, origin, 0, 0, 1, 0, 0, 0, 0);
}

inline string *xf_sample_string()
{
    const double pts[] = {0, 0, 0, 1, 2, 0, 3, 2, 1, 4, 0, 2};
    return create_string(301, 4, pts, 304);
}

inline generator *xf_generator_of(int type, void *record)
{
    generator *g = create_generator(1200, type, &record);
    switch (type) {
    case CONIC:
        free_conic(reinterpret_cast<conic **>(&record));
        break;
    case STRING:
        free_string(reinterpret_cast<string **>(&record));
        break;
    case PCURVE:
        free_pcurve(reinterpret_cast<pcurve **>(&record));
        break;
    default:
        break;
    }
    return g;
}

inline conic *xf_sample_arc()
{
    double o[9];
    xf_tilted_orient(o);
    const double vertex[3] = {1.0, 2.0, 3.0};
    return create_conic(200, vertex, 2.5, 0.3, 2.2, o);
}

// ---- comparing records by their points ----------------------------------------------

// How a record is sampled: a curve at normalised parameters, a surface on
// a grid of its parameters, or the record's own points.
enum XfSample { XF_CURVE, XF_SURFACE, XF_POINTS };

// Parameters of a surface kind and where a transformed surface has the
// image of the point (u, v): scale multiplies the length parameters,
// a mirror negates the angle of the analytic surfaces of revolution.
struct XfSurfaceParams {
    double u0, u1, v0, v1;
    bool u_length, v_length, v_angle_mirrors;
};

inline XfSurfaceParams xf_surface_params(int type)
{
    switch (type) {
    case PSURFACE:
        return {0.0, 2.0, 0.0, 1.0, false, false, false};
    case TCYLINDER:
        return {0.1, 0.9, 0.0, 1.0, false, false, false};
    case SREVOLUTION:
        return {0.1, 0.9, 0.2, 1.3, false, false, false};
    case RSURFACE:
        return {0.0, 1.0, 0.0, 1.0, false, false, false};
    case PLANE:
        return {-2.0, 3.0, -1.0, 2.0, true, true, false};
    case CYLINDER:
    case CONE:
        return {-1.0, 2.0, 0.2, 5.0, true, false, true};
    case SPHERE:
        return {-1.2, 1.2, 0.2, 5.0, false, false, true};
    default:  // TORUS
        return {0.2, 5.0, 0.2, 5.0, false, false, true};
    }
}

#endif
