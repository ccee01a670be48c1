// The solid fixer's constraint records of a solid as its constraint pass
// makes them, for the tests of the ordering and of the solvers: groups
// grown from each face not yet reached over tangent edges and vertex
// constraints (breadth first, each face detected once by its surface
// kind), then ordered on request.
#ifndef QX_TESTS_SUPPORT_BREP_CONSTRAINT_ROWS_H
#define QX_TESTS_SUPPORT_BREP_CONSTRAINT_ROWS_H

#include "brep/prep/fixer_tables.h"
#include "tests/support/store/brep_fixer_fixtures.h"

#include <vector>

struct brep_constraint_rows {
    constraint *rows = nullptr;  // one record per face row
    int nrows = 0;
    std::vector<std::vector<int>> groups;  // face rows in group order
};

// Detects every face of the fixer rows' solid with tolerance tol (raised
// to at least 1e-4 / units as the pass raises it). 0, or -1 when the
// records cannot be had.
int detect_brep_constraint_rows(brep_fixer_rows *fixer, double tol, brep_constraint_rows *out);

// The detection of one face row by its surface kind (no constraints for
// other kinds); neighbours join group.
int detect_brep_face_row(brep_fixer_rows *fixer, int row, double tol, brep_constraint_rows *out,
                         std::vector<int> &group);

// order_constraint_group on the group; its result.
int order_brep_constraint_group(brep_fixer_rows *fixer, brep_constraint_rows *rows, std::vector<int> &group,
                                std::vector<int> *order);

void free_brep_constraint_rows(brep_constraint_rows *out);

// The last BREPSOL or OPENSOL entry of the store, or -1.
int last_brep_solid(const gco_block *store);

#endif
