// Kernel bodies made straight from geometry.
#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_bodies.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <Geom_CartesianPoint.hxx>
#include <Precision.hxx>
#include <TopoDS_Wire.hxx>

using namespace kernel;

namespace {

// Makes a body from one piece of geometry. CRBYGE takes a live surface or curve tag through a copy
// of its geometry to a library face or wire, has analyse_shape read that shape, and calls commit,
// which allots the body's tag and stores the shape, once that reading has returned 0. CRMINO goes
// without a library shape: it fills the body's loop and vertex records directly around a point.
bool infinite(double a, double b)
{
    return Precision::IsInfinite(a) || Precision::IsInfinite(b);
}

// A new body of the shape; its tag.
int commit(ShapeBody &read)
{
    int tag = new_tag(KI_class_body);
    Body &b = session().bodies[tag];
    b.tag = tag;
    commit_shape(read, b);
    return tag;
}

}  // namespace

extern "C" {

void CRBYGE(const int *geometry, const int *option, int *body, int *ifail)
{
    create("CRBYGE", int_text(geometry) + " " + int_text(option), body, ifail, [&](int *tag) {
        if (geometry == nullptr || option == nullptr)
            return fail(KI_bad_parameter, "CRBYGE: an argument is missing");
        if (*option != 0)
            return fail(KI_bad_parameter, "CRBYGE: option %d (0 is served)", *option);
        const TagEntry *e = live(*geometry);
        if (e == nullptr)
            return fail(KI_dead_tag, "CRBYGE: tag %d names no live entity", *geometry);
        TopoDS_Shape shape;
        if (e->cls == KI_class_surface) {
            // The face is built on a copy, so the body and the caller's surface do not share one
            // geometry object.
            Handle(Geom_Surface) s = Handle(Geom_Surface)::DownCast(surface_of(*geometry)->Copy());
            double u0, u1, v0, v1;
            s->Bounds(u0, u1, v0, v1);
            // A plane reports bounds of about ±2e100 and is refused here, as is a cylinder, whose
            // v runs without end; a sphere, with u from 0 to 2π and v from -π/2 to π/2, passes.
            if (infinite(u0, u1) || infinite(v0, v1))
                return fail(KI_not_implemented_in_standin,
                            "CRBYGE: surface %d is unbounded; the "
                            "stand-in makes sheets of bounded surfaces",
                            *geometry);
            BRepBuilderAPI_MakeFace face(s, u0, u1, v0, v1, DEFAULT_TOLERANCE);
            if (!face.IsDone())
                return fail(KI_invalid_geometry, "CRBYGE: no face on surface %d", *geometry);
            shape = face.Face();
        } else if (e->cls == KI_class_curve) {
            // An SP-curve also has the class of a curve, so it must be turned away before the
            // general curve path below.
            if (sp_curve_of(*geometry) != nullptr)
                return fail(KI_not_implemented_in_standin, "CRBYGE: a wire of an SP-curve is not served");
            Handle(Geom_Curve) c = Handle(Geom_Curve)::DownCast(curve_of(*geometry)->Copy());
            if (infinite(c->FirstParameter(), c->LastParameter()))
                return fail(KI_not_implemented_in_standin, "CRBYGE: curve %d is unbounded", *geometry);
            // The edge takes the curve's whole parameter range, which is why unbounded curves are
            // refused first. A full circle gives a closed edge with a single vertex.
            BRepBuilderAPI_MakeEdge edge(c);
            if (!edge.IsDone())
                return fail(KI_invalid_geometry, "CRBYGE: no edge on curve %d", *geometry);
            shape = BRepBuilderAPI_MakeWire(edge.Edge()).Wire();
        } else {
            return fail(KI_bad_parameter, "CRBYGE: tag %d is a %s, not a surface or curve", *geometry,
                        class_name(e->cls));
        }
        ShapeBody read;
        int code = analyse_shape("CRBYGE", shape, &read);
        if (code != 0)
            return code;
        *tag = commit(read);
        return 0;
    });
}

void CRMINO(int *point, int *body, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (body != nullptr)
        *body = 0;
    *ifail = run_call("CRMINO", int_text(point), [&](const KernelTestAnswer *) {
        if (point == nullptr || body == nullptr)
            return fail(KI_bad_parameter, "CRMINO: an argument is missing");
        int p = *point;
        // Zero asks for a new point at the origin, whose tag goes back through the same argument.
        // A given point must belong to no body yet.
        if (p != 0) {
            Geometry *g = nullptr;
            int code = find_geometry("CRMINO", p, KI_class_point, &g);
            if (code != 0)
                return code;
            if (g->body != 0)
                return fail(KI_bad_parameter, "CRMINO: point %d belongs to body %d", p, g->body);
        } else {
            p = add_geometry(new Geom_CartesianPoint(gp_Pnt(0, 0, 0)), KI_class_point, 0);
        }
        Body &b = new_one_face_body(KI_body_minimum);
        int tag = b.tag;
        // Loops and vertices refer to each other by index, so the zeros here and in the tags must
        // match the places the records take in b.loops and b.vertices. The loop has no fins and
        // names its vertex directly.
        b.faces[0].loops.push_back(0);
        Loop loop;
        loop.tag = new_tag(KI_class_loop, tag, 0);
        loop.face = 0;
        loop.vertex = 0;
        b.loops.push_back(loop);
        Vertex v;
        v.tag = new_tag(KI_class_vertex, tag, 0);
        v.point = p;
        b.vertices.push_back(v);
        note_attached(p, tag);
        *point = p;
        *body = tag;
        return 0;
    });
}

}  // extern "C"
