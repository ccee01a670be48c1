// Open CASCADE's side of the polyline bench: each segment of the polyline
// as a 2D trimmed line (GCE2d_MakeSegment), kept in a sequence as a record
// keeps its items.
#include <GCE2d_MakeSegment.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <NCollection_Vector.hxx>
#include <gp_Pnt2d.hxx>

#include <vector>

long occt_make_polyline_segments(const std::vector<double> &points)
{
    const int n = (int)(points.size() / 3);
    NCollection_Vector<Handle(Geom2d_TrimmedCurve)> segments;
    for (int k = 0; k + 1 < n; ++k) {
        const gp_Pnt2d a(points[3 * k], points[3 * k + 1]), b(points[3 * k + 3], points[3 * k + 4]);
        Handle(Geom2d_TrimmedCurve) s = GCE2d_MakeSegment(a, b).Value();
        if (!s.IsNull())
            segments.Append(s);
    }
    return segments.Length();
}
