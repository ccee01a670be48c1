// Boxes of bodies and faces, measured once per shape and kept with it: the
// library's optimal box walks every face's surface, and the NX side asks
// for the same boxes again and again (tiny geometry, extents).
#include "platform/kernel_store/kernel_occt.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>

#include <algorithm>
#include <cmath>

namespace kernel {

namespace {

void add_box(ShapeBox *to, const ShapeBox &from)
{
    if (from.is_void)
        return;
    if (to->is_void) {
        *to = from;
        return;
    }
    for (int i = 0; i < 3; i++) {
        to->box[i] = std::min(to->box[i], from.box[i]);
        to->box[3 + i] = std::max(to->box[3 + i], from.box[3 + i]);
    }
}

void measure_all(const BodyShape &s)
{
    s.face_boxes.assign(s.faces.size(), ShapeBox());
    ShapeBox all;
    for (size_t i = 0; i < s.faces.size(); i++) {
        if (!s.faces[i].IsNull())
            s.face_boxes[i] = measure_box(s.faces[i]);
        add_box(&all, s.face_boxes[i]);
    }
    // What lies in no face counts as well, as in the library's box of the
    // whole shape: edges of a wire, the vertex of a minimum body.
    if (!s.shape.IsNull()) {
        for (TopExp_Explorer x(s.shape, TopAbs_EDGE, TopAbs_FACE); x.More(); x.Next())
            add_box(&all, measure_box(x.Current()));
        for (TopExp_Explorer x(s.shape, TopAbs_VERTEX, TopAbs_EDGE); x.More(); x.Next())
            add_box(&all, measure_box(x.Current()));
    }
    s.box = all;
    s.boxes_measured = true;
}

}  // namespace

double ShapeBox::diagonal() const
{
    if (is_void)
        return 0.0;
    const double dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

ShapeBox measure_box(const TopoDS_Shape &shape)
{
    ShapeBox out;
    if (shape.IsNull())
        return out;
    Bnd_Box bounds;
    BRepBndLib::AddOptimal(shape, bounds, Standard_False, Standard_False);
    if (bounds.IsVoid())
        return out;
    out.is_void = false;
    bounds.Get(out.box[0], out.box[1], out.box[2], out.box[3], out.box[4], out.box[5]);
    return out;
}

const ShapeBox &body_box(const BodyShape &shape)
{
    if (!shape.boxes_measured)
        measure_all(shape);
    return shape.box;
}

const ShapeBox &face_box(const BodyShape &shape, size_t face)
{
    if (!shape.boxes_measured)
        measure_all(shape);
    return shape.face_boxes.at(face);
}

double fitting_scale(const std::vector<TopoDS_Shape> &shapes, double span)
{
    Bnd_Box box;
    for (const TopoDS_Shape &s : shapes)
        BRepBndLib::Add(s, box);
    if (box.IsVoid())
        return 1;
    double extent = std::sqrt(box.SquareExtent());  // metres
    if (!(extent > 0) || extent >= span / 2)
        return 1;
    return std::ldexp(1.0, static_cast<int>(std::floor(std::log2(span / extent))));
}

}  // namespace kernel
