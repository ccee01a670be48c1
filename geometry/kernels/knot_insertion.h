// Cutting B-splines by knot insertion: a set of curves that share one knot
// vector (one curve for a pcurve, a row or column of poles for each line of
// a psurface), held homogeneous so that rational splines cut exactly.
#ifndef QX_GEOMETRY_KNOT_INSERTION_H
#define QX_GEOMETRY_KNOT_INSERTION_H

#include <vector>

// Inserts x count times into a B-spline of n poles (dim coordinates each,
// packed) of degree p on the stored knot vector knots (n + p - 1 values),
// with one weight per pole when rational (the blend then runs on the
// homogeneous form). The span is the one ending at the first knot not below
// x - 1e-7 of the knot range, kept for every insertion, so a value outside
// the range extends the end span. The caller gives room for n + count poles
// and weights and n + p - 1 + count knots; *n grows by count. Returns 0.
int insert_knot(double *poles, int *n, int p, double *knots, int rational, double *weights,
                int dim, double x, int count);

struct spline_lines {
    int degree;
    int n;
    int lines;
    std::vector<double> full_knots;  // n + degree + 1 values
    std::vector<double> poles;       // lines * n * 4
};

double *spline_pole_at(spline_lines &s, int line, int i);
// Inserts t once (Boehm); t must lie inside the knot range.
void insert_spline_knot(spline_lines &s, double t);
// Raises t to full multiplicity (snapping onto a knot within tau) and keeps
// the part before t (keep_before) or after it.
void cut_spline_lines(spline_lines &s, double t, double tau, bool keep_before);

#endif
