// Angles between vectors and the three rotation angles of a 3x3 matrix.
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/math_constants.h"

#include <cmath>

namespace {

// Rounding can give a sine or cosine such as 1.0000000000000002, for which asin and acos return
// NaN.
double clamp_unit(double v)
{
    return v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
}

// The second of two angles with the same sine: pi - a0 when the sine is not
// negative, else -(pi + a0).
double same_sine_partner(double a0, double sine)
{
    // Keeps the partner within -pi to pi: sine 0.5 gives pi/6 and 5pi/6, sine -0.5 gives -pi/6 and
    // -5pi/6.
    return sine >= 0.0 ? QX_PI - a0 : -(QX_PI + a0);
}

// The candidate pairs for a and c from the matrix L, given b's candidates.
void euler_candidates(const double L[9], double cand[6])
{
    // cand holds a in 0 and 1, b in 2 and 3, c in 4 and 5; the b pair must be set before this
    // call. L[2] is -sin b, so near tells how close b is to a quarter turn.
    double l02 = L[2];
    double near = std::fabs(std::fabs(l02) - 1.0);
    if (std::fabs(l02) == 1.0 || (near < 1e-4 && L[5] == 0.0)) {
        // Gimbal lock: only a + c (or a - c) is fixed; take a = 0.
        double l10 = clamp_unit(L[3]);
        // With a = 0 the entry M[3] reduces to -sin c, so both branches solve sin c = -L[3].
        cand[0] = cand[1] = 0.0;
        if (l02 >= 0.0) {
            cand[4] = std::asin(-l10);
            cand[5] = same_sine_partner(cand[4], -l10);
        } else {
            cand[4] = -std::asin(l10);
            cand[5] = (l10 < 0.0) ? QX_PI - cand[4] : -(QX_PI + cand[4]);
        }
        return;
    }
    if (near >= 1e-4) {
        // Inverts M[0] = cos b cos c and M[5] = sin a cos b. With near at least 1e-4, cos b is at
        // least about 0.014, so the division is well conditioned. The signs and quadrants that
        // acos and asin lose are settled by the trials in util_find_euler_angles.
        double cb = std::cos(cand[2]);
        cand[4] = std::acos(clamp_unit(L[0] / cb));
        cand[5] = -cand[4];
        double sa = clamp_unit(L[5] / cb);
        cand[0] = std::asin(sa);
        cand[1] = same_sine_partner(cand[0], sa);
        return;
    }
    // Near gimbal lock: cos b is too small to divide by.
    double L00 = L[0], L01 = L[1], L10 = L[3], L11 = L[4], L12 = L[5];
    double L20 = L[6], L21 = L[7], L22 = L[8];
    if (L22 == 0.0) {
        // cos a is 0 here. For a = pi/2 the entry M[6] is just sin c, and the two b candidates,
        // whose cosines differ in sign, cover both signs of L[5].
        cand[0] = QX_PI / 2;
        cand[1] = -QX_PI / 2;
        cand[4] = std::asin(clamp_unit(L20));
        cand[5] = same_sine_partner(cand[4], L20);
    } else if (L00 != 0.0 && L01 == 0.0) {
        // sin c is 0 here; with c = 0 the entry M[4] is cos a.
        cand[0] = std::acos(clamp_unit(L11));
        cand[1] = -cand[0];
        cand[4] = 0.0;
        cand[5] = QX_PI;
    } else if (L00 == 0.0 && L01 != 0.0) {
        // cos c is 0 here; with c = pi/2 the entry M[6] is sin a.
        cand[0] = std::asin(clamp_unit(L20));
        cand[1] = QX_PI - cand[0];
        cand[4] = QX_PI / 2;
        cand[5] = -QX_PI / 2;
    } else {
        double ya, xa;
        // Unit, perpendicular rows make these expressions equal L12 * L22 and L22 squared (or L12
        // squared and L12 * L22), so their ratio is tan a without dividing by cos b. The larger of
        // the two entries is the common factor. A negative factor turns the result by pi, which
        // the second candidate covers.
        if (std::fabs(L12) <= std::fabs(L22)) {
            ya = -(L11 * L21 + L10 * L20);
            xa = 1.0 - L20 * L20 - L21 * L21;
        } else {
            ya = 1.0 - L10 * L10 - L11 * L11;
            xa = -(L11 * L21 + L10 * L20);
        }
        cand[0] = std::atan2(ya, xa);
        cand[1] = cand[0] > 0.0 ? cand[0] - QX_PI : cand[0] + QX_PI;
        if (std::fabs(L00) < 1e-12) {
            cand[4] = QX_PI / 2;
            cand[5] = -QX_PI / 2;
        } else {
            double yc, xc;
            // The same method for c, on columns 0 and 1 instead of rows 1 and 2.
            if (std::fabs(L01) <= std::fabs(L00)) {
                yc = -(L10 * L11 + L20 * L21);
                xc = 1.0 - L10 * L10 - L20 * L20;
            } else {
                yc = 1.0 - L11 * L11 - L21 * L21;
                xc = -(L10 * L11 + L20 * L21);
            }
            cand[4] = std::atan2(yc, xc);
            cand[5] = cand[4] > 0.0 ? cand[4] - QX_PI : cand[4] + QX_PI;
        }
    }
}

// One pass: candidates from L, then the eight combinations against M.
int euler_pass(const double M[9], double L[9], double cand[6], double angles[3], double work[9])
{
    // L only proposes candidates; the trials compare with M, so a corrected L cannot yield angles
    // of another matrix.
    L[2] = clamp_unit(L[2]);
    cand[2] = std::asin(-L[2]);
    cand[3] = (-L[2] >= 0.0) ? QX_PI - cand[2] : -QX_PI - cand[2];
    euler_candidates(L, cand);
    int found = 0;
    util_find_euler_angles(M, cand, angles, work, &found);
    return found;
}

// Makes the rows of L orthonormal again, keeping row 0's direction.
int reorthonormalise_rows(double L[9])
{
    if (util_normalise_vector(L) != 0)
        return -1;
    double *r0 = L, *r1 = L + 3, *r2 = L + 6;
    // The row with the larger third component serves to rebuild the other, and is then itself
    // recomputed from the result. The cyclic order of the factors keeps the rows right-handed.
    if (std::fabs(L[5]) > std::fabs(L[8])) {
        if (util_unit_cross_product(r0, r1, r2, 1e-6) != 0 || util_unit_cross_product(r2, r0, r1, 1e-6) != 0)
            return -1;
    } else {
        if (util_unit_cross_product(r2, r0, r1, 1e-6) != 0 || util_unit_cross_product(r0, r1, r2, 1e-6) != 0)
            return -1;
    }
    return 0;
}

// For unit rows the plain sum is the cosine of the angle between the middle rows. Summing
// magnitudes ignores signs and so never gives a larger angle.
double row1_agreement(const double W[9], const double L[9], int absolute)
{
    double s = 0.0;
    for (int k = 0; k < 3; k++)
        s += absolute ? std::fabs(W[3 + k] * L[3 + k]) : W[3 + k] * L[3 + k];
    return s;
}

}  // namespace

// The result is unsigned, 0 to pi. Vectors whose lengths multiply to less than 1e-6 count as
// having no direction and give 0. The tests near 1 and -1 also keep acos within its domain.
double util_angle_between_vectors(const double a[3], const double b[3])
{
    double la = util_vector_norm(a), lb = util_vector_norm(b);
    if (la * lb < 1e-6)
        return 0.0;
    double k = util_dot_vector_point(a, b) / (la * lb);
    if (k > 0.9999999999999999)
        return 0.0;
    if (k < -0.9999999999999999)
        return QX_PI;
    if (k > -1e-16 && k < 1e-16)
        return QX_PI / 2;
    return std::acos(k);
}

void util_direction_angle(const double A[3], const double B[3], double *angle, double *opposite)
{
    static const double x_axis[3] = {1.0, 0.0, 0.0};
    double d[3];
    util_subtract_vectors(A, B, d);
    util_normalise_vector_or_zero(d);
    double a = util_angle_between_vectors(d, x_axis);
    // The angle to the x axis is unsigned, so the sign of y picks the half turn: d = (0, -1, 0)
    // gives 3pi/2 rather than pi/2. The opposite angle is not reduced and is then 5pi/2.
    if (d[1] < 0.0)
        a = QX_TWO_PI - a;
    *angle = a;
    *opposite = a + QX_PI;
}

// The inverse formulas in euler_candidates and euler_pass are read off these entries, so a change
// of sign or order here must be carried over there.
void util_euler_angles_to_matrix(const double angles[3], double M[9])
{
    double sa = std::sin(angles[0]), ca = std::cos(angles[0]);
    double sb = std::sin(angles[1]), cb = std::cos(angles[1]);
    double sc = std::sin(angles[2]), cc = std::cos(angles[2]);
    M[0] = cb * cc;
    M[1] = cb * sc;
    M[2] = -sb;
    M[3] = sa * sb * cc - ca * sc;
    M[4] = sa * sb * sc + ca * cc;
    M[5] = sa * cb;
    M[6] = ca * sb * cc + sa * sc;
    M[7] = ca * sb * sc - sa * cc;
    M[8] = ca * cb;
}

// The first match wins. Without one, angles and work keep the last trial, built from candidates 1,
// 3 and 5, which util_matrix_to_euler_angles relies on.
void util_find_euler_angles(const double M[9], const double candidates[6], double angles[3], double work[9], int *found)
{
    *found = 0;
    for (int ia = 0; ia < 2; ia++)
        for (int ib = 0; ib < 2; ib++)
            for (int ic = 0; ic < 2; ic++) {
                angles[0] = candidates[ia];
                angles[1] = candidates[2 + ib];
                angles[2] = candidates[4 + ic];
                util_euler_angles_to_matrix(angles, work);
                if (util_matrix3_equal(M, work)) {
                    *found = 1;
                    return;
                }
            }
}

int util_matrix_to_euler_angles(const double M[9], double angles[3])
{
    double L[9], work[9], cand[6];
    for (int k = 0; k < 9; k++)
        L[k] = M[k];
    if (euler_pass(M, L, cand, angles, work))
        return 0;
    // The formulas near gimbal lock assume unit, perpendicular rows, so a slightly distorted
    // matrix gets a second pass on a corrected copy.
    if (reorthonormalise_rows(L) != 0)
        return -1;
    if (euler_pass(M, L, cand, angles, work))
        return 0;
    // Written as a negated comparison so that a NaN also ends here.
    if (!(std::fabs(std::fabs(L[2]) - 1.0) < 1e-5))
        return -1;

    // Close to gimbal lock the c candidates can be off by a small angle:
    // widen them by the disagreement of the middle rows and try again.
    double W[9];
    // Later trials overwrite work, so the last one is saved first. It was built with cand[5],
    // which is why the new c candidates are spread around that value.
    for (int k = 0; k < 9; k++)
        W[k] = work[k];
    int found = 0;
    double delta = std::acos(clamp_unit(row1_agreement(W, L, 1)));
    if (delta < 0.2) {
        // cand[4] must be set before cand[5] changes: 1.0 with delta 0.1 gives 1.1 and 0.9.
        cand[4] = cand[5] + delta;
        cand[5] = cand[5] - delta;
        util_find_euler_angles(M, cand, angles, work, &found);
        if (found)
            return 0;
    }
    // The signed sum also notices a middle row pointing the other way: opposite rows give pi here,
    // where the magnitudes can give 0.
    delta = std::acos(clamp_unit(row1_agreement(W, L, 0)));
    cand[4] = cand[5] + delta;
    cand[5] = cand[5] - delta;
    util_find_euler_angles(M, cand, angles, work, &found);
    return found ? 0 : -1;
}
