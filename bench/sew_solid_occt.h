// Open CASCADE's sewing of planar polygon faces, the speed reference of
// the sewing of face bodies.
#ifndef QX_BENCH_SEW_SOLID_OCCT_H
#define QX_BENCH_SEW_SOLID_OCCT_H

#include <array>
#include <vector>

// Each loop of corner indices made a planar face and all of them sewn
// within tol; the number of shells sewn.
int sew_squares_occt(const std::vector<std::array<double, 3>> &pts, const std::vector<std::vector<int>> &loops,
                     double tol);

#endif
