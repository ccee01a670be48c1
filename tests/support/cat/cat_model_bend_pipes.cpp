// A V4 pipe round one bend, as the pipe-size tests of both roads build it:
// three segments, the bend given as a V4 bend by its end vertices alone or
// as a conic arc with its frame.
#include "tests/support/cat/cat_model_writer.h"

#include <cmath>
#include <vector>

tmw_model tmw_bend_pipe_model(double diameter, double bend, bool conic)
{
    const double pi = std::acos(-1.0);
    const int form = TMW_AIX;
    tmw_model m = tmw_workspace_model("PIPES", form, {tmw_default_axis(form)});
    std::vector<tmw_pipe_segment> segs(3);
    const double pts[4][3] = {{-10, 0, 0}, {0, 0, 0}, {bend, bend, 0}, {bend, bend + 10, 0}};
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, back[3] = {-1, 0, 0};
    const char *names[3] = {"S1", "S2", "S3"};
    for (int i = 0; i < 3; ++i) {
        tmw_pipe_segment &s = segs[size_t(i)];
        s.name = names[i];
        s.diameter = diameter;
        for (int k = 0; k < 3; ++k) {
            s.a[k] = pts[i][k];
            s.b[k] = pts[i + 1][k];
            s.da[k] = s.db[k] = i == 0 ? x[k] : y[k];
        }
    }
    tmw_pipe_segment &b = segs[1];
    if (conic) {
        // The circle about (0, bend, 0) in the xy plane from -90 to 0
        // degrees: eccentricity, centre offsets, radius, rotation, start and
        // end (radians), then the frame (origin, u, v component by component).
        b.kind = 2;
        b.conic = {0, 0, 0, bend, 0, -pi / 2, 0, 0, 1, 0, bend, 0, 1, 0, 0, 0};
    } else {
        // A bend by its vertices: the directions out of it at both ends.
        b.kind = 4;
    }
    for (int k = 0; k < 3; ++k) {
        b.da[k] = conic ? x[k] : back[k];
        b.db[k] = y[k];
    }
    const int pipe = tmw_add_pipe(m, "PIPE1", segs);
    tmw_chain_workspace(m, {0, pipe});
    return m;
}
