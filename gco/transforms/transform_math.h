// Small arithmetic shared by the transformers of this folder: points moved
// by a 4x3 transform (rows 0 to 2 the 3x3 part, row 3 the translation) and
// the solve that takes a model offset into a local frame. Not included
// outside gco/transforms.
#ifndef QX_GCO_TRANSFORM_MATH_H
#define QX_GCO_TRANSFORM_MATH_H

#include <cmath>

// p := p.M, three doubles in place.
inline void xf_times_m(double p[3], const double m[12])
{
    double x = p[0], y = p[1], z = p[2];
    for (int j = 0; j < 3; j++)
        p[j] = x * m[j] + y * m[3 + j] + z * m[6 + j];
}

// p := p.M + T.
inline void xf_move_point(double p[3], const double m[12])
{
    xf_times_m(p, m);
    for (int j = 0; j < 3; j++)
        p[j] += m[9 + j];
}

// p := p + v.
inline void xf_add(double p[3], const double v[3])
{
    for (int j = 0; j < 3; j++)
        p[j] += v[j];
}

// The determinant of the 3x3 part.
inline double xf_det3(const double m[12])
{
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// A local frame held as a 3x3 matrix whose columns are its axes (model =
// frame . local): every column c becomes c.M, that is frame := M^T . frame.
inline void xf_turn_columns(double frame[3][3], const double m[12])
{
    for (int k = 0; k < 3; k++) {
        double c[3] = {frame[0][k], frame[1][k], frame[2][k]};
        xf_times_m(c, m);
        for (int i = 0; i < 3; i++)
            frame[i][k] = c[i];
    }
}

// d such that frame . d = t: a model offset expressed in the frame's own
// axes. With axes that carry a scale (or are not perpendicular) the
// transpose is not the inverse, so the system is solved. -1 when the frame
// is singular (|det| at most 1e-12 of the product of its column lengths).
inline int xf_solve_frame(const double f[3][3], const double t[3], double d[3])
{
    double c00 = f[1][1] * f[2][2] - f[1][2] * f[2][1];
    double c01 = f[1][2] * f[2][0] - f[1][0] * f[2][2];
    double c02 = f[1][0] * f[2][1] - f[1][1] * f[2][0];
    double det = f[0][0] * c00 + f[0][1] * c01 + f[0][2] * c02;
    double len = 1.0;
    for (int k = 0; k < 3; k++)
        len *= std::sqrt(f[0][k] * f[0][k] + f[1][k] * f[1][k] + f[2][k] * f[2][k]);
    if (!(std::fabs(det) > 1e-12 * len))
        return -1;
    // Cramer's rule, column by column of the inverse (adjugate / det).
    double inv[3][3];
    inv[0][0] = c00 / det;
    inv[1][0] = c01 / det;
    inv[2][0] = c02 / det;
    inv[0][1] = (f[0][2] * f[2][1] - f[0][1] * f[2][2]) / det;
    inv[1][1] = (f[0][0] * f[2][2] - f[0][2] * f[2][0]) / det;
    inv[2][1] = (f[0][1] * f[2][0] - f[0][0] * f[2][1]) / det;
    inv[0][2] = (f[0][1] * f[1][2] - f[0][2] * f[1][1]) / det;
    inv[1][2] = (f[0][2] * f[1][0] - f[0][0] * f[1][2]) / det;
    inv[2][2] = (f[0][0] * f[1][1] - f[0][1] * f[1][0]) / det;
    for (int i = 0; i < 3; i++)
        d[i] = inv[i][0] * t[0] + inv[i][1] * t[1] + inv[i][2] * t[2];
    return 0;
}

inline bool xf_is_zero(const double v[3])
{
    return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0;
}

// A framed record (conic, text): its frame's columns turn with M and its
// local position takes the translation in the new frame's own
// coordinates, so that model = frame . local maps to model.M + T even when
// M carries a scale (projecting T onto scaled axes would move it by s^2 T).
// -1, nothing changed, when a translation is asked of a singular frame.
inline int xf_move_framed(double orient[3][3], double local[3], const double m[12])
{
    double frame[3][3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            frame[i][j] = orient[i][j];
    xf_turn_columns(frame, m);
    double d[3] = {0.0, 0.0, 0.0};
    if (!xf_is_zero(m + 9) && xf_solve_frame(frame, m + 9, d) != 0)
        return -1;
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++)
            orient[i][j] = frame[i][j];
        local[i] += d[i];
    }
    return 0;
}

// The two steps of a composite transformer: the rotation step with the
// matrix, then, when it succeeded, the translation step with its last row.
template <typename T>
int xf_rotate_then_translate(int (*rotate)(const double *, T **), int (*translate)(const double *, T **),
                             const double m[12], T **address)
{
    if (rotate(m, address) != 0)
        return -1;
    return translate(m + 9, address);
}

#endif
