// Open CASCADE side of the psurface boundary benchmark (built only when
// Open CASCADE is found): the same pole net as a Geom_BSplineSurface, with
// the same u knots inserted by InsertUKnots.
#ifndef QX_BENCH_PSURF_BOUNDARY_OCCT_H
#define QX_BENCH_PSURF_BOUNDARY_OCCT_H

struct occt_net;

// A cubic net of n x n poles (x, y, z per pole, row after row; rows run in
// u) on the uniform clamped knots 0 .. n - 3 in both directions.
occt_net *make_occt_net(const double *xyz, int n);
void free_occt_net(occt_net *r);
// A copy of the net with the knots inserted once each; the new pole count
// in u.
int insert_occt_u_knots(const occt_net *r, const double *knots, int count);

#endif
