// Inside the kernel stand-in, the modelling library's side: the geometry
// objects behind geometry tags, the shapes of bodies built from their
// records, and bodies made from shapes (sewing, receiving). Included only by
// the stand-in's sources that work with Open CASCADE.
#ifndef QX_PLATFORM_KERNEL_KERNEL_OCCT_H
#define QX_PLATFORM_KERNEL_KERNEL_OCCT_H

#include "platform/kernel/kernel_model.h"

#include <Geom_Curve.hxx>
#include <Geom_Geometry.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>

#include <array>
#include <unordered_map>
#include <utility>

namespace kernel {

// Geometry objects by tag.
int add_geometry(const Handle(Geom_Geometry) &object, int cls, int type);
Handle(Geom_Geometry) geometry_object(int tag);
gp_Pnt point_of(int tag);
Handle(Geom_Curve) curve_of(int tag);
Handle(Geom_Surface) surface_of(int tag);
// Drops every geometry object (a new session).
void forget_geometry_objects();
// KI_curve_... / KI_surface_... of an object (0 for a kind the stand-in
// does not type yet).
int curve_type(const Handle(Geom_Curve) &curve);
int surface_type(const Handle(Geom_Surface) &surface);

// The shape of a body and which tag answers for each of its sub-shapes (a
// seam the stand-in added answers with its face's tag).
struct BodyShape {
  TopoDS_Shape shape;
  std::vector<TopoDS_Vertex> vertices; // per vertex record
  std::vector<TopoDS_Edge> edges;      // per edge record
  std::vector<TopoDS_Face> faces;      // per face record
  std::vector<TopoDS_Shell> shells;    // per shell record
  std::unordered_map<const void *, int> tags; // TShape address -> tag
  int tag_of(const TopoDS_Shape &s) const;
};

// When a body cannot be laid out, what is wrong: a fault of the body (a
// CHCKEN token and the entity it names) or, with token 0, only the code.
struct BuildFault {
  int token = 0;
  int entity = 0;
};

// The shape of a body, built from its records when they changed since.
// 0, or a code with the failure text and `fault` filled.
int body_shape(const char *routine, Body &body, const BodyShape **shape, BuildFault *fault);
// The shape without building: null when there is none.
BodyShape *stored_shape(int body);
// Keeps a shape for a body (made elsewhere from the body's records).
BodyShape &store_shape(int body);

// A body taken from a shape, before it gets tags. Seams and other edges the
// kernel's bodies do not have are left out of the records but kept with the
// face they lie in.
struct ShapeFace {
  TopoDS_Face face;
  int sense = 1;
  Handle(Geom_Surface) surface;
  std::vector<std::vector<std::pair<int, int>>> loops; // per loop: (edge, sense)
  std::vector<TopoDS_Edge> hidden_edges;
};
struct ShapeBody {
  int type = 0;
  TopoDS_Shape shape;
  std::vector<std::vector<int>> shells; // face indexes
  std::vector<ShapeFace> faces;
  std::vector<TopoDS_Edge> edges;
  std::vector<std::array<int, 2>> edge_vertices;
  std::vector<Handle(Geom_Curve)> curves;
  std::vector<TopoDS_Vertex> vertices;
};
// Reads the structure of a shape; 0, or a code with the failure text when
// the stand-in cannot take it as a body.
int analyse_shape(const char *routine, const TopoDS_Shape &shape, ShapeBody *out);
// Gives an analysed shape records, tags and geometry tags in `body` (whose
// tag is set and whose records are empty). Cannot fail.
void commit_shape(ShapeBody &in, Body &body);

} // namespace kernel

#endif
