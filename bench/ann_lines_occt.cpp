// Open CASCADE's side of the annotation lines bench: per annotation the
// dimension line with its overruns and two extension lines from the gap to
// past the line, as 2D trimmed lines (GCE2d_MakeSegment).
#include <GCE2d_MakeSegment.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <gp_Pnt2d.hxx>

long occt_make_annotation_lines(int annotations)
{
    long made = 0;
    for (int k = 0; k < annotations; ++k) {
        const double x = 40.0 * (k % 100), y = 30.0 * (k / 100);
        const gp_Pnt2d ends[3][2] = {{gp_Pnt2d(x - 2.5, y + 10), gp_Pnt2d(x + 27.9, y + 10)},
                                     {gp_Pnt2d(x, y + 1.5), gp_Pnt2d(x, y + 12.5)},
                                     {gp_Pnt2d(x + 25.4, y + 1.5), gp_Pnt2d(x + 25.4, y + 12.5)}};
        for (const auto &e : ends) {
            Handle(Geom2d_TrimmedCurve) segment = GCE2d_MakeSegment(e[0], e[1]).Value();
            if (!segment.IsNull())
                ++made;
        }
    }
    return made;
}
