// The faces of a V4 model's solids as the fair solid peer takes them: each
// face's surface as the model holds it (a plane, or the patch grid as one
// B-spline surface of the model's degree, its patches joined at knots of
// full multiplicity) and, for a plane, its loops of edge curves. Plain
// data, so that the peer's Open CASCADE side and the reader that fills it
// from the project's store share no header. Lengths are model units.
#ifndef QX_BENCH_FAIR_SOLID_FACES_H
#define QX_BENCH_FAIR_SOLID_FACES_H

#include <string>
#include <vector>

// A B-spline curve of an edge, clamped: every knot with its multiplicity.
struct fs_curve {
    int degree;
    std::vector<double> knots;
    std::vector<double> poles;    // x, y, z
    std::vector<double> weights;  // empty when not rational
};

struct fs_edge {
    fs_curve curve;
    bool reversed;  // the loop runs against the curve
};

struct fs_face {
    bool plane;
    bool reversed;  // the face's normal is against the surface's
    // A plane: its origin, normal and u axis.
    double origin[3], normal[3], u_axis[3];
    std::vector<std::vector<fs_edge>> loops;  // a plane's loops, outer first
    // A B-spline surface, bounded by its own parameter range.
    int degree_u, degree_v, ncols, nrows;
    std::vector<double> uknots, vknots;  // clamped, every multiplicity
    std::vector<double> poles;           // nrows rows of ncols x, y, z
    std::vector<double> weights;         // empty when not rational
};

struct fs_solid {
    std::string name;
    std::vector<fs_face> faces;
};

// Reads the model at path through the project's CATIA V4 reader (the store
// the first road builds, with the default words) and takes the faces of
// each of its B-rep solids: 0, or -1 with *why.
int read_fair_solid_faces(const char *path, std::vector<fs_solid> *solids, std::string *why);

#endif
