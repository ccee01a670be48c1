// Vectors, points and 3x3 matrices.
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/vec3.h"

#include <cmath>

// Basic arithmetic on caller-owned arrays of three doubles and row-major 3x3 matrices. The
// distance functions all lead to util_point_distance, which takes the norm of a difference. Matrix
// products gather their result in a local array and copy it out last, which is what lets input and
// output share storage. The orthogonality, equality and unit-axis tests are written as negated
// comparisons, so a NaN fails them.
void util_normalise_vector_or_zero(double v[3])
{
    double len = util_vector_norm(v);
    // A NaN length is not below the limit, so it goes on to the divisions and v ends up NaN rather
    // than zero.
    if (len < 1e-5) {
        v[0] = v[1] = v[2] = 0.0;
        return;
    }
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
}

void util_cross_vectors(const double a[3], const double b[3], double out[3])
{
    util_cross_product(a, b, out);
}

void util_dot_product(const double a[3], const double b[3], double *out)
{
    *out = util_dot_vector_point(a, b);
}

double util_dot_vector_point(const double a[3], const double b[3])
{
    return dot(a, b);
}

void util_vector_length(const double v[3], double *out)
{
    *out = util_vector_norm(v);
}

void util_subtract_vectors(const double a[3], const double b[3], double out[3])
{
    sub(a, b, out);
}

double util_add_vectors(const double a[3], const double b[3], double out[3])
{
    // Each component is read before the same index is written, so out may be a or b itself, but
    // not an array overlapping them at an offset.
    out[0] = a[0] + b[0];
    out[1] = a[1] + b[1];
    out[2] = a[2] + b[2];
    return out[2];
}

void util_copy_vector(const double src[3], double dst[3])
{
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
}

void util_swap_doubles(double *a, double *b)
{
    double t = *a;
    *a = *b;
    *b = t;
}

void util_swap_ints(int *a, int *b)
{
    int t = *a;
    *a = *b;
    *b = t;
}

void util_point_distance(const double a[3], const double b[3], double *out)
{
    double d[3];
    util_subtract_vectors(a, b, d);
    *out = util_vector_norm(d);
}

void util_distance_3d(const double a[3], const double b[3], double *out)
{
    util_point_distance(a, b, out);
}

void util_calc_distance(const double a[3], const double b[3], double *out)
{
    util_point_distance(a, b, out);
}

void util_segment_length(const double segment[6], double *out)
{
    util_point_distance(segment, segment + 3, out);
}

int util_identity_matrix3(double M[9])
{
    // Indices 0, 4 and 8 are the diagonal of the row-major layout.
    for (int i = 0; i < 9; i++)
        M[i] = (i % 4 == 0) ? 1.0 : 0.0;
    return 0;
}

void util_multiply_matrix3(const double A[9], const double B[9], double out[9])
{
    // Writing straight into out would spoil A or B when they share storage, since each row and
    // column is read three times.
    double r[9];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            r[3 * i + j] = A[3 * i] * B[j] + A[3 * i + 1] * B[3 + j] + A[3 * i + 2] * B[6 + j];
    for (int k = 0; k < 9; k++)
        out[k] = r[k];
}

void util_matrix3_times_vector(const double M[9], const double v[3], double out[3])
{
    double r[3];
    for (int i = 0; i < 3; i++)
        r[i] = M[3 * i] * v[0] + M[3 * i + 1] * v[1] + M[3 * i + 2] * v[2];
    util_copy_vector(r, out);
}

void util_matrix3_times_vector_cols(const double v[3], const double M[9], double out[3], double c0[3], double c1[3],
                                    double c2[3])
{
    double *cols[3] = {c0, c1, c2};
    // The columns are written before the product reads v and M, so c0, c1 and c2 must not overlap
    // either of them.
    for (int k = 0; k < 3; k++)
        for (int i = 0; i < 3; i++)
            cols[k][i] = M[3 * i + k];
    util_matrix3_times_vector(M, v, out);
}

void util_vector_times_matrix3(double v[3], const double M[9])
{
    double r[3];
    // Result j is v dotted with column j of M; v = (1, 0, 0) therefore yields the first row.
    for (int j = 0; j < 3; j++)
        r[j] = v[0] * M[j] + v[1] * M[3 + j] + v[2] * M[6 + j];
    util_copy_vector(r, v);
}

int util_vectors_times_matrix3(double *points, int n, const double M[9])
{
    for (int k = 0; k < n; k++)
        util_vector_times_matrix3(points + 3 * k, M);
    return 0;
}

void util_matrix3_determinant(const double M[9], double *out)
{
    *out = M[0] * (M[4] * M[8] - M[5] * M[7]) - M[1] * (M[3] * M[8] - M[5] * M[6]) + M[2] * (M[3] * M[7] - M[4] * M[6]);
}

int util_matrix3_check_orthogonal(const double M[9], double tol)
{
    // Compares the rows pairwise: 1 is expected for a row with itself, 0 for two different rows.
    // Handedness is not tested, so the reflection diag(1, 1, -1) passes too.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            double d = M[3 * i] * M[3 * j] + M[3 * i + 1] * M[3 * j + 1] + M[3 * i + 2] * M[3 * j + 2];
            if (!(std::fabs(d - (i == j ? 1.0 : 0.0)) <= tol))
                return 1;
        }
    return 0;
}

int util_matrix3_equal(const double A[9], const double B[9])
{
    // The tolerance is absolute, so it does not grow with the size of the elements.
    for (int k = 0; k < 9; k++)
        if (!(std::fabs(A[k] - B[k]) <= 1e-6))
            return 0;
    return 1;
}

int util_make_orthonormal_axes(const double p[3], double x[3], double y[3], double local[3], double M[9])
{
    double z[3];
    // x is changed before the later steps can fail, so a -1 return does not mean the inputs are
    // untouched.
    if (util_normalise_vector(x) != 0)
        return -1;
    if (util_unit_cross_product(x, y, z, 1e-9) != 0)
        return -1;
    // The given y only fixes the plane; here it is replaced by the true perpendicular. With x =
    // (1, 0, 0) and y = (1, 1, 0), z is (0, 0, 1) and y becomes (0, 1, 0).
    if (util_unit_cross_product(z, x, y, 1e-9) != 0)
        return -1;
    for (int i = 0; i < 3; i++) {
        M[3 * i] = x[i];
        M[3 * i + 1] = y[i];
        M[3 * i + 2] = z[i];
    }
    // These dot products are Mt . p, so M . local gives p back.
    local[0] = util_dot_vector_point(p, x);
    local[1] = util_dot_vector_point(p, y);
    local[2] = util_dot_vector_point(p, z);
    return 0;
}

int util_axis_angle_matrix(double angle, const double axis[3], double M[9])
{
    // A unit axis computed elsewhere is rarely exactly 1.0 long; anything
    // further off than rounding is a caller's error, not silently rescaled.
    double len = util_vector_norm(axis);
    if (!(std::fabs(len - 1.0) < 1e-10))
        return -1;
    // Divides out the rounding error the length test let through.
    double x = axis[0] / len, y = axis[1] / len, z = axis[2] / len;
    double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    // Rodrigues' formula, c I + t (axis axisT) + s [axis]x. For a quarter turn about z, M[1] = -1
    // and M[3] = 1, so M . (1, 0, 0) is (0, 1, 0) up to rounding.
    M[0] = c + x * x * t;
    M[1] = x * y * t - z * s;
    M[2] = x * z * t + y * s;
    M[3] = y * x * t + z * s;
    M[4] = c + y * y * t;
    M[5] = y * z * t - x * s;
    M[6] = z * x * t - y * s;
    M[7] = z * y * t + x * s;
    M[8] = c + z * z * t;
    return 0;
}
