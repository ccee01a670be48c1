// Constants and small closed forms shared by the geometry tests.
#ifndef QX_TESTS_GEOMETRY_GEOMETRY_CONSTANTS_H
#define QX_TESTS_GEOMETRY_GEOMETRY_CONSTANTS_H

constexpr double kPi = 3.14159265358979323846;

// The identity rotation, rows of a 3x3 matrix.
constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Binomial coefficient n over k, as a double.
inline double binom(int n, int k)
{
    double c = 1.0;
    for (int i = 1; i <= k; i++)
        c = c * (n - k + i) / i;
    return c;
}

#endif
