// What the diagnostic dumps of faces, pcurves and psurfaces share: knot
// groups tightened step by step until no breakpoint has more knots than the
// degree allows (so that a dump can tell a close pair of knots from a knot
// vector that is really wrong), and lines written straight into the
// progress file.
#ifndef QX_PARASOLID_WRITE_DIAGNOSTIC_SUPPORT_H
#define QX_PARASOLID_WRITE_DIAGNOSTIC_SUPPORT_H

#include "frame/util/printf_format.h"

#include <utility>
#include <vector>

struct pcurve;
struct psurface;

enum {
    KNOTS_ACCEPTED = 0,
    KNOTS_END_BELOW_DEGREE = 1,  // first or last group below the degree at 1e-8
    KNOTS_ABOVE_DEGREE = 2       // some group still above the degree at 1e-11
};

struct knot_groups {
    std::vector<double> values;  // distinct values of the last grouping tried
    std::vector<int> mults;      // their multiplicities
    double rel_tol = 1e-8;       // relative tolerance of that grouping
    int rejected = 0;            // groupings rejected for a group above the degree
    int bad_index = -1;          // of the last rejected grouping: its first group
    int bad_mult = 0;            //   above the degree, that group's size
    double bad_value = 0.0;      //   and its value
    int status = KNOTS_ACCEPTED;
};

// Groups count stored knots (get_knot_multiplicities_tol) at the relative
// tolerances 1e-8, 1e-9, 1e-10 and 1e-11 in turn, until no group exceeds
// the degree. A vector whose first or last group at 1e-8 is below the degree
// is KNOTS_END_BELOW_DEGREE at once. The status.
int group_knots_tightening(const double *knots, int count, int degree, knot_groups *out);

// Groups at one relative tolerance into values and mults; false when the
// grouping gives nothing.
bool group_knots_once(const double *knots, int count, double rel_tol, std::vector<double> *values,
                      std::vector<int> *mults);

// The stored knots of a pcurve (npoints + degree - 1 values), or for one
// that carries none (Bezier and uniform forms may not) the uniform knots
// the rest of the system gives it. Empty for a record without poles.
std::vector<double> pcurve_knots(const pcurve *pc);

// The same for the u knots (ncols + degree_u - 1) and the v knots (nrows +
// degree_v - 1) of a psurface.
std::vector<double> psurface_uknots(const psurface *s);
std::vector<double> psurface_vknots(const psurface *s);

// Puts back, when it goes, the rational flag of every pcurve it was given:
// the evaluators of the geometry code set a rational curve whose weights are
// all equal to polynomial, and a dump must leave the store as it found it.
struct rational_flags_kept {
    std::vector<std::pair<pcurve *, int>> kept;
    void keep(pcurve *pc);
    rational_flags_kept() = default;
    rational_flags_kept(const rational_flags_kept &) = delete;
    rational_flags_kept &operator=(const rational_flags_kept &) = delete;
    ~rational_flags_kept();
};

// A knot list, each value its own message in `format` (INFO lines, or
// straight into the progress file with direct), a row ended by " \n" after
// every per_row values and after a shorter last row.
void knot_list_rows(const std::vector<double> &knots, const char *format, int per_row, bool direct);

// A line straight into the open progress file, whatever the levels and the
// form: no prefix, no XML. Nothing without a progress file.
void progress_direct(const char *format, ...) QX_PRINTF(1, 2);

#endif
