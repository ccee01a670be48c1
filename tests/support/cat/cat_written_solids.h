// Test support: judges the B-rep solids of a written CATIA V4 model file
// from its own records, as another CATIA V4 reader would meet them, without
// the project's reader. The file is cut into its MODEL, DATA and INDEX
// sections from the 80-byte record layout alone; every volume (INDEX type 7)
// and volume companion (type 254/0) is walked shell by shell to its faces
// (type 6), their loops and edge elements (type 249), and each edge's u,v
// curve is evaluated on the surface its entry points to (polynomial patch
// grid, type 5, or face-support plane, type 4/24).
//
// What is judged, per volume:
// - every edge element is one use of an edge and rings with exactly one
//   twin, used by another face of the same shell, running the other way;
//   how far the middle of each use lies from its twin's curve on the
//   twin's face is measured;
// - each loop closes (every edge starts where the one before it ended) and
//   circulates as the face element promises: the first loop anticlockwise
//   in the surface's u,v parameters, every further loop clockwise;
// - the faces of each shell are joined through their edges into one piece;
// - the Euler-Poincare count V - E + F - (L - F) of each shell, which is
//   2 (1 - G) for a closed shell of genus G;
// - the volume enclosed, integrated from the written faces alone: the
//   divergence theorem over each face's surface, the face domain integral
//   turned by Green's theorem into one along the face's own loops.
#ifndef QX_TESTS_SUPPORT_CAT_WRITTEN_SOLIDS_H
#define QX_TESTS_SUPPORT_CAT_WRITTEN_SOLIDS_H

#include <string>
#include <vector>

struct cws_shell {
    int faces = 0;
    int loops = 0;
    int edges = 0;      // edge pairs (degenerate uses at poles left out)
    int vertices = 0;   // distinct end points of those edges
    int pieces = 0;     // faces joined through twin edges: 1 for a sound shell
    int euler = 0;      // vertices - edges + faces - (loops - faces)
    double volume = 0;  // model units cubed; negative for an inner void
};

struct cws_volume {
    int entry = 0;           // INDEX address of the volume element
    bool companion = false;  // a volume companion of a solide
    std::vector<cws_shell> shells;
    int edge_uses = 0;
    int degenerate_uses = 0;          // uses whose 3D curve is a point (a pole side)
    double volume = 0;                // model units cubed, all shells
    double largest_gap = 0;           // model units: loop joints and twin ends
    double largest_spread = 0;        // model units: a use's middle from its twin's curve
    std::vector<std::string> faults;  // one line per fault found
};

struct cws_model {
    int status = 0;    // 0 read; 1 file unreadable; 2 not a CATIA V4 model
    bool mvs = false;  // IBM hexadecimal doubles
    std::vector<cws_volume> volumes;
};

// Reads the first model of the file and judges every volume in it. Points
// closer than `tolerance` (model units) are taken as one; twins and loop
// joints farther apart than it are faults.
cws_model check_cat_written_solids(const std::string &path, double tolerance);

// The faults of every volume and the counts of every shell, as text for a
// failing test's message.
std::string cws_report(const cws_model &m);

// A face element (INDEX type 6) walked on its own, as a trimmed surface: its
// loops as the face lists them, each taken the way it runs (every edge
// starting where the one before it ended).
struct cws_loop {
    int edges = 0;
    double uv_area = 0;                       // signed: anticlockwise in u,v above 0
    std::vector<std::vector<double>> points;  // 8 steps along each edge, model units
};
struct cws_face_walk {
    int entry = 0;         // INDEX address of the face element
    int surface_type = 0;  // INDEX type of its surface: 4 a plane, 5 patches
    int patches_u = 0, patches_v = 0;
    std::vector<cws_loop> loops;
    double vector_area[3] = {0, 0, 0};  // 1/2 of the loops' integral of p x dp: a plane face's area times its normal
    double largest_gap = 0;             // model units: loop joints
    std::vector<std::string> faults;    // a loop open, jumping or running the wrong way, an edge off its surface
};
// Every face element of the first model of the file (those of volumes
// too), in INDEX order; `status` as cws_model's.
std::vector<cws_face_walk> check_cat_written_faces(const std::string &path, double tolerance, int *status);

#endif
