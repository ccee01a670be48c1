// The grid solid that the listing detail benchmark and its Open CASCADE
// peer both count: nx x ny unit squares in z = 0 (millimetres), every inner
// edge shared by two faces, so the distinct edges and vertices are
// nx (ny + 1) + ny (nx + 1) and (nx + 1)(ny + 1).
#ifndef QX_BENCH_LISTING_DETAILS_DATA_H
#define QX_BENCH_LISTING_DETAILS_DATA_H

struct grid_shape {
    int nx, ny;
    int vertex(int i, int j) const { return j * (nx + 1) + i; }
    // Edges along x first, then along y.
    int edge_x(int i, int j) const { return j * nx + i; }
    int edge_y(int i, int j) const { return nx * (ny + 1) + i * ny + j; }
    int vertices() const { return (nx + 1) * (ny + 1); }
    int edges() const { return nx * (ny + 1) + ny * (nx + 1); }
    int faces() const { return nx * ny; }
};

#endif
