// The distinct values of a stored knot vector with their multiplicities,
// as the preparation's piece counts, splits and divisions walk them.
#ifndef QX_BREP_PREP_KNOT_BLOCKS_H
#define QX_BREP_PREP_KNOT_BLOCKS_H

#include <vector>

struct knot_blocks {
    std::vector<double> value;  // distinct values, increasing
    std::vector<int> mult;      // their multiplicities
};

// The blocks of the n stored knots (values within 1e-7 of the vector's
// range count as one); empty for no knots.
knot_blocks get_knot_blocks(const double *knots, int n);

// Interior blocks whose multiplicity equals degree: the creases.
int count_knot_creases(const knot_blocks &k, int degree);

#endif
