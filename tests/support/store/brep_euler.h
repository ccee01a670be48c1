// The Euler-Poincare count of a B-rep solid in a store or a converter's
// table: V - E + F - (L - F), which is 2 (S - G) for a sound solid of S
// shells and genus G (2 for one shell without handles).
#ifndef QX_TESTS_SUPPORT_BREP_EULER_H
#define QX_TESTS_SUPPORT_BREP_EULER_H

struct gco_block;

struct brep_euler_counts {
    int vertices;  // distinct vertices at the ends of the edges and of vertex loops
    int edges;     // distinct edges the loops use (degenerate entries left out)
    int faces;
    int loops;
    int value;  // vertices - edges + faces - (loops - faces)
};

// 0 with the counts of the BREPSOL or OPENSOL at entry `solid`; -1 when the
// entry is no solid or names something that is not there.
int count_brep_euler(const gco_block *table, int solid, brep_euler_counts *out);

#endif
