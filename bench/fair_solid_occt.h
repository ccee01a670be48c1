// Open CASCADE making the solids of a V4 model from the faces the model
// holds, as the fair peer of the solid road: each face one
// BRepBuilderAPI_MakeFace (a patch grid's B-spline surface of the model's
// degree bounded by its own range, a plane by its loops of edge curves),
// the faces of a solid sewn (BRepBuilderAPI_Sewing at the road's sewing
// tolerance), made a solid (BRepBuilderAPI_MakeSolid,
// BRepLib::OrientClosedSolid), checked once (BRepCheck_Analyzer) and
// written once as B-rep text (BRepTools::Write).
#ifndef QX_BENCH_FAIR_SOLID_OCCT_H
#define QX_BENCH_FAIR_SOLID_OCCT_H

#include "bench/fair_solid_faces.h"

#include <vector>

struct fs_peer_figures {
    int valid;           // solids that checked valid
    long faces;          // faces made
    double cpu_seconds;  // of the process, the faces to the texts
    double wall_seconds;
    std::vector<double> volumes;  // of each solid, model units cubed, when measured (after the timing)
};

// Every solid of the list, timed from its faces on, and with measure their
// volumes afterwards; 0, or -1 when a face or a solid cannot be made.
int fair_solid_occt(const std::vector<fs_solid> &solids, double sewing_tolerance, bool measure, fs_peer_figures *out);

#endif
