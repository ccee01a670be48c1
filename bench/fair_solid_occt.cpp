// The fair solid peer's Open CASCADE side; see fair_solid_occt.h.
#include "bench/fair_solid_occt.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColStd_HArray1OfInteger.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <ctime>
#include <sstream>

namespace {

// A clamped knot run as Open CASCADE takes it: distinct knots and their
// multiplicities.
void distinct_knots(const std::vector<double> &run, Handle(TColStd_HArray1OfReal) * knots,
                    Handle(TColStd_HArray1OfInteger) * mults)
{
    // Equal knots are counted by exact comparison, which suits runs whose repeats are copies of
    // one value. The run 0 0 0 0 1 1 1 1 gives the knots 0 and 1, each with multiplicity 4. The
    // multiplicities add up to the run's length, which Open CASCADE requires to be poles + degree
    // + 1 for such a curve.
    std::vector<double> k;
    std::vector<int> m;
    for (double v : run)
        if (!k.empty() && v == k.back())
            m.back()++;
        else
            k.push_back(v), m.push_back(1);
    *knots = new TColStd_HArray1OfReal(1, int(k.size()));
    *mults = new TColStd_HArray1OfInteger(1, int(k.size()));
    for (size_t i = 0; i < k.size(); i++) {
        (*knots)->SetValue(int(i) + 1, k[i]);
        (*mults)->SetValue(int(i) + 1, m[i]);
    }
}

// Makes an edge with vertices of its own; it shares nothing with its neighbours until the wire
// builder or the sewing joins them.
TopoDS_Edge make_edge(const fs_edge &e)
{
    const fs_curve &c = e.curve;
    const int n = int(c.poles.size() / 3);
    TopoDS_Edge made;
    // Two poles of degree 1 are a straight segment, so the edge is built on a line from its end
    // points and the knots are not needed.
    if (c.degree == 1 && n == 2) {
        made = BRepBuilderAPI_MakeEdge(gp_Pnt(c.poles[0], c.poles[1], c.poles[2]),
                                       gp_Pnt(c.poles[3], c.poles[4], c.poles[5]))
                   .Edge();
    } else {
        TColgp_Array1OfPnt poles(1, n);
        for (int i = 0; i < n; i++)
            poles.SetValue(i + 1, gp_Pnt(c.poles[3 * i], c.poles[3 * i + 1], c.poles[3 * i + 2]));
        Handle(TColStd_HArray1OfReal) knots;
        Handle(TColStd_HArray1OfInteger) mults;
        distinct_knots(c.knots, &knots, &mults);
        Handle(Geom_BSplineCurve) curve;
        if (c.weights.empty()) {
            curve = new Geom_BSplineCurve(poles, knots->Array1(), mults->Array1(), c.degree);
        } else {
            TColStd_Array1OfReal w(1, n);
            for (int i = 0; i < n; i++)
                w.SetValue(i + 1, c.weights[size_t(i)]);
            curve = new Geom_BSplineCurve(poles, w, knots->Array1(), mults->Array1(), c.degree);
        }
        made = BRepBuilderAPI_MakeEdge(curve).Edge();
    }
    // Turns only the edge's orientation; the curve below it stays as the model gives it.
    if (e.reversed)
        made.Reverse();
    return made;
}

// Returns a null face when a wire or the face cannot be built, and make_solid gives up the whole
// solid on it. Errors that Open CASCADE throws pass through to fair_solid_occt.
TopoDS_Face make_face(const fs_face &f)
{
    TopoDS_Face made;
    if (f.plane) {
        const gp_Pln plane(gp_Ax3(gp_Pnt(f.origin[0], f.origin[1], f.origin[2]),
                                  gp_Dir(f.normal[0], f.normal[1], f.normal[2]),
                                  gp_Dir(f.u_axis[0], f.u_axis[1], f.u_axis[2])));
        std::vector<TopoDS_Wire> wires;
        for (const std::vector<fs_edge> &loop : f.loops) {
            // Edges are added in loop order, since each has to meet the wire built so far; ends
            // that coincide become one vertex. An empty loop leaves the builder not done and the
            // face is refused.
            BRepBuilderAPI_MakeWire wire;
            for (const fs_edge &e : loop)
                wire.Add(make_edge(e));
            if (!wire.IsDone())
                return TopoDS_Face();
            wires.push_back(wire.Wire());
        }
        if (wires.empty())
            return TopoDS_Face();
        // The loops run about the plane's normal as the model gives them.
        BRepBuilderAPI_MakeFace face(plane, wires[0], Standard_False);
        // The first wire is the outer one, and the others are added just as they run. Nothing is
        // reversed here, so a hole must already run against the outer loop.
        for (size_t i = 1; i < wires.size(); i++)
            face.Add(wires[i]);
        if (!face.IsDone())
            return TopoDS_Face();
        made = face.Face();
    } else {
        // Open CASCADE takes u, the column, as the first index, while the list is stored row by
        // row. With 4 columns, row 1 and column 2 (from 0) are point 6, at offset 18, and become
        // pole (3, 2).
        TColgp_Array2OfPnt poles(1, f.ncols, 1, f.nrows);
        for (int r = 0; r < f.nrows; r++)
            for (int c = 0; c < f.ncols; c++) {
                const double *p = &f.poles[3 * (size_t(r) * size_t(f.ncols) + size_t(c))];
                poles.SetValue(c + 1, r + 1, gp_Pnt(p[0], p[1], p[2]));
            }
        Handle(TColStd_HArray1OfReal) uk, vk;
        Handle(TColStd_HArray1OfInteger) um, vm;
        distinct_knots(f.uknots, &uk, &um);
        distinct_knots(f.vknots, &vk, &vm);
        Handle(Geom_BSplineSurface) s;
        if (f.weights.empty()) {
            s = new Geom_BSplineSurface(poles, uk->Array1(), vk->Array1(), um->Array1(), vm->Array1(), f.degree_u,
                                        f.degree_v);
        } else {
            TColStd_Array2OfReal w(1, f.ncols, 1, f.nrows);
            for (int r = 0; r < f.nrows; r++)
                for (int c = 0; c < f.ncols; c++)
                    w.SetValue(c + 1, r + 1, f.weights[size_t(r) * size_t(f.ncols) + size_t(c)]);
            s = new Geom_BSplineSurface(poles, w, uk->Array1(), vk->Array1(), um->Array1(), vm->Array1(), f.degree_u,
                                        f.degree_v);
        }
        // Without wires the face takes the surface's full parameter range as its boundary, which
        // is why the reader accepts only faces whose curves run along the range's sides. The
        // tolerance serves to recognise sides that shrink to a point.
        BRepBuilderAPI_MakeFace face(s, Precision::Confusion());
        if (!face.IsDone())
            return TopoDS_Face();
        made = face.Face();
    }
    // Reversing the face turns its normal and leaves the surface as it is.
    if (f.reversed)
        made.Reverse();
    return made;
}

// The solid of the faces, or a null shape.
TopoDS_Shape make_solid(const fs_solid &s, double tolerance, long *faces)
{
    // Adjacent faces come in with separate copies of their common edges; sewing joins the copies
    // that lie within the tolerance, and without it there would be no connected shell.
    BRepBuilderAPI_Sewing sewing(tolerance);
    for (const fs_face &f : s.faces) {
        TopoDS_Face face = make_face(f);
        // One face that cannot be made ends the solid, but *faces keeps the count of those made
        // before it.
        if (face.IsNull())
            return TopoDS_Shape();
        sewing.Add(face);
        (*faces)++;
    }
    sewing.Perform();
    // The sewn shape need not be a shell itself, so it is searched for one; if no faces were
    // joined into a shell, the result is null.
    TopExp_Explorer shells(sewing.SewedShape(), TopAbs_SHELL);
    if (!shells.More())
        return TopoDS_Shape();
    BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(shells.Current()));
    if (!solid.IsDone())
        return TopoDS_Shape();
    TopoDS_Solid made = solid.Solid();
    // Turns the shell so that the material lies inside; a solid turned inside out would give a
    // negative volume.
    BRepLib::OrientClosedSolid(made);
    return made;
}

// Joins the two parts of the clock's reading: 2 s and 500000000 ns give 2.5. The readings are used
// only as differences.
double seconds(clockid_t clock)
{
    struct timespec t;
    clock_gettime(clock, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

}  // namespace

int fair_solid_occt(const std::vector<fs_solid> &solids, double sewing_tolerance, bool measure, fs_peer_figures *out)
{
    *out = fs_peer_figures{0, 0, 0, 0, {}};
    std::vector<TopoDS_Shape> made;
    // Processor time adds up the work of all threads, while wall time is what passes outside, so
    // the two part if the library runs in parallel or the process waits.
    const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID), wall0 = seconds(CLOCK_MONOTONIC);
    try {
        for (const fs_solid &s : solids) {
            TopoDS_Shape solid = make_solid(s, sewing_tolerance, &out->faces);
            // On this early return the times in *out are still 0 and volumes is empty, while faces
            // and valid hold what was counted so far.
            if (solid.IsNull())
                return -1;
            // A solid that fails the check is no error: it is still written and kept, and shows
            // only as valid being less than the number of solids.
            BRepCheck_Analyzer check(solid);
            out->valid += check.IsValid() ? 1 : 0;
            // The text goes to memory and is dropped with each pass, so its cost is timed without
            // that of a disk.
            std::ostringstream text;
            BRepTools::Write(solid, text);
            made.push_back(solid);
        }
    } catch (const Standard_Failure &) {
        // Open CASCADE throws on geometry it cannot accept, such as knots that do not fit the
        // poles; the caller sees the same -1 as for a null solid.
        return -1;
    }
    out->cpu_seconds = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    out->wall_seconds = seconds(CLOCK_MONOTONIC) - wall0;
    // Both clocks have been read by now, so the volumes do not count in the times. Without measure
    // the loop runs over an empty list.
    for (const TopoDS_Shape &s : measure ? made : std::vector<TopoDS_Shape>()) {
        GProp_GProps props;
        BRepGProp::VolumeProperties(s, props);
        // With the default density of 1 the mass is the volume.
        out->volumes.push_back(props.Mass());
    }
    return 0;
}
