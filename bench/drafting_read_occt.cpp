// Open CASCADE's side of the drafting read bench: each view's plane as a
// gp_Pln, each 2D line of the view mapped onto it (ElSLib) and made a
// trimmed 3D line (GC_MakeSegment).
#include <ElSLib.hxx>
#include <GC_MakeSegment.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

long occt_place_drafting_lines(int views, int lines)
{
    long made = 0;
    for (int v = 0; v < views; ++v) {
        const gp_Pln plane(gp_Ax3(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)));
        for (int i = 0; i < lines; ++i) {
            const gp_Pnt a = ElSLib::Value(double(i), double(v), plane);
            const gp_Pnt b = ElSLib::Value(double(i + 10), double(v), plane);
            Handle(Geom_TrimmedCurve) segment = GC_MakeSegment(a, b).Value();
            if (!segment.IsNull())
                ++made;
        }
    }
    return made;
}
