// Parameter ranges of the generator curves of swept and ruled surfaces.
#ifndef QX_GEOMETRY_GENERATOR_TRIMS_H
#define QX_GEOMETRY_GENERATOR_TRIMS_H

struct generator;

// Conic: its start and end angle; string: 0 and 1; pcurve: its extents.
// 0, or -1 with a message for another curve kind.
int get_generator_extents(const generator *g, double *start, double *end);

#endif
