// Open CASCADE's count of a grid shell's faces, edges and vertices.
#include "bench/listing_details_occt.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TopoDS_Edge.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <BRep_Builder.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Pln.hxx>

#include <vector>

// Builds a grid shell from the bottom up, vertices, then edges, then faces, and counts its
// distinct shapes by collecting them in maps. The index functions of grid_shape place each vertex
// and edge, so neighbouring faces pick up the same edge. A grid comes from occt_make_grid, can be
// counted repeatedly, and goes to occt_free_grid at the end.
struct occt_grid {
    TopoDS_Shell shell;
};

occt_grid *occt_make_grid(const grid_shape &g)
{
    std::vector<TopoDS_Vertex> v(static_cast<size_t>(g.vertices()));
    for (int j = 0; j <= g.ny; j++)
        for (int i = 0; i <= g.nx; i++)
            v[static_cast<size_t>(g.vertex(i, j))] = BRepBuilderAPI_MakeVertex(gp_Pnt(i, j, 0));
    std::vector<TopoDS_Edge> e(static_cast<size_t>(g.edges()));
    for (int j = 0; j <= g.ny; j++)
        for (int i = 0; i < g.nx; i++)
            e[static_cast<size_t>(g.edge_x(i, j))] = BRepBuilderAPI_MakeEdge(
                v[static_cast<size_t>(g.vertex(i, j))], v[static_cast<size_t>(g.vertex(i + 1, j))]);
    for (int i = 0; i <= g.nx; i++)
        for (int j = 0; j < g.ny; j++)
            e[static_cast<size_t>(g.edge_y(i, j))] = BRepBuilderAPI_MakeEdge(
                v[static_cast<size_t>(g.vertex(i, j))], v[static_cast<size_t>(g.vertex(i, j + 1))]);
    occt_grid *grid = new occt_grid;
    BRep_Builder b;
    b.MakeShell(grid->shell);
    // Built with BRep_Builder so that every face holds the very edges of the
    // grid (a wire maker may copy an edge it finds reversed).
    Handle(Geom_Plane) plane = new Geom_Plane(gp_Pln());
    for (int j = 0; j < g.ny; j++)
        for (int i = 0; i < g.nx; i++) {
            TopoDS_Wire w;
            b.MakeWire(w);
            b.Add(w, e[static_cast<size_t>(g.edge_x(i, j))]);
            b.Add(w, e[static_cast<size_t>(g.edge_y(i + 1, j))]);
            // The upper and left edges were made running along +x and +y, so they are reversed to
            // close the loop (i, j), (i+1, j), (i+1, j+1), (i, j+1). Reversed() flips the
            // orientation but refers to the same underlying edge, so sharing is kept.
            b.Add(w, e[static_cast<size_t>(g.edge_x(i, j + 1))].Reversed());
            b.Add(w, e[static_cast<size_t>(g.edge_y(i, j))].Reversed());
            TopoDS_Face f;
            b.MakeFace(f, plane, 1e-7);
            b.Add(f, w);
            b.Add(grid->shell, f);
        }
    return grid;
}

void occt_free_grid(occt_grid *grid)
{
    delete grid;
}

int occt_count_grid(const occt_grid *grid)
{
    // These maps compare shapes without regard to orientation, so an inner edge met forward in one
    // face and reversed in the other is entered once. For nx = 2, ny = 1 the sum is 2 faces + 7
    // edges + 6 vertices = 15.
    TopTools_IndexedMapOfShape faces, edges, vertices;
    TopExp::MapShapes(grid->shell, TopAbs_FACE, faces);
    TopExp::MapShapes(grid->shell, TopAbs_EDGE, edges);
    TopExp::MapShapes(grid->shell, TopAbs_VERTEX, vertices);
    return faces.Extent() + edges.Extent() + vertices.Extent();
}
