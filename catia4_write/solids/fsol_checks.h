// The checks of a finished facetted solid before it is written: it fits
// CATIA V4's limits (32,767 points and facets), every facet is flat, free
// of self-crossings and turned the right way, and the facets close up,
// every facet edge used once in each direction. Triangle normals that point
// the wrong way or are not of unit length are corrected on the way.
#ifndef QX_CATIA4_WRITE_SOLIDS_FSOL_CHECKS_H
#define QX_CATIA4_WRITE_SOLIDS_FSOL_CHECKS_H

struct ogl_point_store;

// 0 when the solid is sound, -1 otherwise. A size failure leaves the
// point count at least half the edge count plus one, so that the caller's
// retry factor sees the edges too.
int check_fsol_topology(ogl_point_store *build);

// 0 when every facet is sound, -1 otherwise; triangle normals corrected in
// place either way.
int check_fsol_facets(ogl_point_store *build);

// The distance between points a and b of the build.
void fsol_point_distance(const ogl_point_store *build, int a, int b, double *distance);

// One facet's test (a triangle's normal, any other facet's flatness,
// crossings and turning); with report 1 the faults are written and
// triangle normals corrected. 0 or -1.
int check_fsol_facet(ogl_point_store *build, int facet, int report);

// The flatness tolerance of facets: tighter for inch models.
double fsol_planarity_tolerance(void);

#endif
