// Degree-1 NURBS curves through the points of a string or between two
// points, for the readers that keep straight edges as pcurves.
#include "gco/records/polyline_pcurves.h"

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"

#include <cstdlib>

int string_to_pcurve(const string *rd, pcurve **out)
{
    *out = nullptr;
    if (!rd || rd->nsections < 1 || !rd->sections || rd->sections[0].npoints < 2 || !rd->sections[0].points)
        return -1;
    const section &s = rd->sections[0];
    const int n = s.npoints;
    // Four doubles a pole: x, y, z and a weight of 1.
    double *poles = static_cast<double *>(malloc(sizeof(double) * 4 * size_t(n)));
    double *knots = static_cast<double *>(malloc(sizeof(double) * size_t(n)));
    if (!poles || !knots) {
        free(poles);
        free(knots);
        return -1;
    }
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k)
            poles[4 * i + k] = s.points[3 * i + k];
        poles[4 * i + 3] = 1.0;
        // The parameter of point i is i: three points get knots 0, 1, 2 and the range 0 to 2.
        knots[i] = i;
    }
    const double origin[3] = {0, 0, 0};
    const double range[2] = {0, double(n - 1)};
    *out = create_pcurve(702, 1, n, poles, knots, origin, 0, range, 0, 0, 0, 0, 0);
    // Freed whether or not the record was made, so the record must not hold on to these arrays.
    free(poles);
    free(knots);
    return *out ? 0 : -1;
}

int create_line_pcurve(double x1, double y1, double z1, double x2, double y2, double z2, pcurve **out)
{
    // Poles are relative to the origin. From (1, 2, 3) to (4, 6, 3) the origin is (1, 2, 3) and
    // the poles are (0, 0, 0) and (3, 4, 0).
    const double poles[8] = {0, 0, 0, 1, x2 - x1, y2 - y1, z2 - z1, 1};
    const double knots[2] = {0, 1};
    const double origin[3] = {x1, y1, z1};
    const double range[2] = {0, 1};
    *out = create_pcurve(702, 1, 2, poles, knots, origin, 0, range, 0, 0, 0, 1, 0);
    return *out ? 0 : -1;
}
