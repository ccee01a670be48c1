// A consistency check of a store solid's B-rep topology for the tests
// that change topology: the face and edge lists agree, an edge bounds at
// most two faces, a closed solid uses every edge twice with opposite
// senses, vertex edge lists agree with the edges' ends, the Euler-Poincare
// formula holds for a closed solid, and no reference reaches an id at or
// past num_ents or an erased entry.
#ifndef QX_TESTS_SUPPORT_TOPOLOGY_CHECKER_H
#define QX_TESTS_SUPPORT_TOPOLOGY_CHECKER_H

#include <string>

struct gco_block;

// 0 when the solid (BREPSOL or OPENSOL) at solid_id is consistent; else -1
// with the first fault found in *why (when given). genus is the number of
// through holes a closed solid is meant to have.
int check_brep_topology(const gco_block *store, int solid_id, int genus, std::string *why);

#endif
