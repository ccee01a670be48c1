// More of the body calls: a body's density, its tiny geometry, a face
// copied out as a sheet body of its own, and the persistent handles of
// objects. Sizes are measured on the modelling library's shape of the
// kernel body; kernel lengths are metres, a part's lengths its units.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_geometry/nx_part_units.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_tag.h"

#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_session.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

// Gives bodies a density, finds tiny bodies, faces and edges, copies a face out as a sheet body
// and writes handle texts. The entry points first resolve their tag to a live object; measuring
// and copying then work on the shape that shape_of_body fetches from the kernel. Densities sit in
// the part's body_densities table in kg/m^3, keyed by object index, where uf6548 writes them and
// body_density reads them. A face or edge is reached through its entry in body_links, which names
// both its kernel entity and the body that owns it.
const double INCH = 0.0254;
// Kilograms in a pound; together with INCH in metres it gives uf6548 its factors to kg/m^3.
const double POUND = 0.45359237;

// The library's shape of a kernel body.
const kernel::BodyShape *shape_of_body(const char *routine, int ps_body)
{
    // A missing body and a shape that cannot be built both end as null, which the callers here
    // report as NX_ERR_KERNEL_FAILED.
    kernel::Body *body = nullptr;
    if (kernel::find_body(routine, ps_body, &body) != 0)
        return nullptr;
    const kernel::BodyShape *shape = nullptr;
    kernel::BuildFault fault;
    if (kernel::body_shape(routine, *body, &shape, &fault) != 0)
        return nullptr;
    return shape;
}

double edge_length(const TopoDS_Edge &edge)
{
    // Linear properties carry unit density, so the mass of an edge is its length, in metres like
    // the shape.
    GProp_GProps props;
    BRepGProp::LinearProperties(edge, props);
    return props.Mass();
}

// The kernel face or edge behind a face or edge object of a live body.
int sub_entity(tag_t tag, int subtype, Object **object, int *ps)
{
    Object *o;
    int status = live_object(tag, &o);
    if (status != 0)
        return status;
    auto link = o->part->body_links.find(o->index);
    // Bodies have entries in body_links too, so a link alone does not prove a face or edge; the
    // subtype must match as well.
    if (o->type != UF_solid_type || o->subtype != subtype || link == o->part->body_links.end())
        return NX_ERR_WRONG_TYPE;
    // The face's object can still be alive when its body is deleted or its kernel entity is gone,
    // so both are checked. The outputs are written only after that.
    Object *b = object_at(o->part, link->second.body);
    if (!b->alive || entity_class(link->second.ps) == 0)
        return NX_ERR_BAD_TAG;
    *object = o;
    *ps = link->second.ps;
    return 0;
}

// A heap copy of a text for UF_free.
char *heap_text(const std::string &text)
{
    char *out = static_cast<char *>(std::malloc(text.size() + 1));
    if (out != nullptr)
        std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

}  // namespace

double nx::body_density(const Object *body)
{
    // Zero stands for "no density given". It cannot be mistaken for a stored value, since uf6548
    // and load_density both refuse anything not above zero.
    auto it = body->part->body_densities.find(body->index);
    return it == body->part->body_densities.end() ? 0.0 : it->second;
}

extern "C" void uf6548(const tag_t *body, const double *density, const int *units, int *failed)
{
    // Failure is reported first and cleared only after the density is stored, so each early return
    // below counts as a failure. The flag pointer itself may be null.
    if (failed != nullptr)
        *failed = 1;
    if (body == nullptr || density == nullptr || units == nullptr)
        return;
    if (take_failure("uf6548") != 0 || !session().initialized)
        return;
    Object *b;
    int ps;
    if (body_object(*body, &b, &ps) != 0)
        return;
    double factor;  // kg/m^3 per unit of the code
    switch (*units) {
    case 1:
        // Pounds per cubic inch: 0.45359237 / 0.0254^3 is about 27680 kg/m^3.
        factor = POUND / (INCH * INCH * INCH);
        break;
    case 2:
        // Pounds per cubic foot, a foot being 12 inches: about 16.02 kg/m^3.
        factor = POUND / (12 * INCH * 12 * INCH * 12 * INCH);
        break;
    case 3:
        factor = 1e6;
        break;  // g/mm^3
    case 4:
        factor = 1.0;
        break;
    default:
        return;
    }
    if (!std::isfinite(*density) || *density <= 0)
        return;
    // The product is tested again because a finite input can overflow: 1e305 under code 3 becomes
    // 1e311, which a double cannot hold.
    double rho = *density * factor;
    if (!std::isfinite(rho))
        return;
    b->part->body_densities[b->index] = rho;
    part_changed(b->part);
    if (failed != nullptr)
        *failed = 0;
}

extern "C" int UF_MODL_ask_tiny_geometry(tag_t body, double tolerance, int *num_tiny, tag_t **tiny_objects)
{
    NX_ENTER_INIT("UF_MODL_ask_tiny_geometry");
    if (num_tiny == nullptr || tiny_objects == nullptr || !std::isfinite(tolerance) || tolerance < 0)
        return NX_ERR_BAD_ARGUMENT;
    *num_tiny = 0;
    *tiny_objects = nullptr;
    Object *b;
    int ps;
    int status = body_object(body, &b, &ps);
    if (status != 0)
        return status;
    const kernel::BodyShape *shape = shape_of_body("UF_MODL_ask_tiny_geometry", ps);
    if (shape == nullptr)
        return NX_ERR_KERNEL_FAILED;
    // The tolerance comes in part units and the shape is in metres: 0.01 in a millimetre part
    // gives a limit of 1e-5. A tolerance of zero means the part's own distance tolerance.
    double limit = (tolerance > 0 ? tolerance : b->part->distance_tolerance) * part_metres_per_unit(b->part);
    std::vector<tag_t> tiny;
    // The boxes are kept with the body's shape: asked again, they cost nothing.
    if (kernel::body_box(*shape).diagonal() < limit) {
        // When the whole body fits under the limit it is reported alone, without listing its faces
        // and edges.
        tiny.push_back(b->tag);
    } else {
        for (size_t i = 0; i < shape->faces.size(); i++) {
            if (shape->faces[i].IsNull() || kernel::face_box(*shape, i).diagonal() >= limit)
                continue;
            Object *o = sub_object(b, shape->tag_of(shape->faces[i]), FACE_SUBTYPE);
            if (o == nullptr)
                return NX_ERR_NO_MEMORY;
            tiny.push_back(o->tag);
        }
        // Faces are judged by the diagonal of their box but edges by their length, so a long edge
        // coiled into a small space is not tiny. A size equal to the limit is not tiny either.
        for (size_t i = 0; i < shape->edges.size(); i++) {
            if (shape->edges[i].IsNull() || edge_length(shape->edges[i]) >= limit)
                continue;
            Object *o = sub_object(b, shape->tag_of(shape->edges[i]), EDGE_SUBTYPE);
            if (o == nullptr)
                return NX_ERR_NO_MEMORY;
            tiny.push_back(o->tag);
        }
    }
    if (tiny.empty())
        return 0;
    *tiny_objects = static_cast<tag_t *>(std::malloc(tiny.size() * sizeof(tag_t)));
    if (*tiny_objects == nullptr)
        return NX_ERR_NO_MEMORY;
    std::memcpy(*tiny_objects, tiny.data(), tiny.size() * sizeof(tag_t));
    *num_tiny = (int)tiny.size();
    return 0;
}

int nx::face_sheet(int ps_face, int *sheet)
{
    // ps_face must be the tag of a face: its index is read as a place in the shape's list of
    // faces, and the class is not tested here. UF_MODL_extract_face makes sure of it through
    // sub_entity.
    const kernel::TagEntry *e = kernel::live(ps_face);
    const kernel::BodyShape *shape = e == nullptr ? nullptr : shape_of_body("UF_MODL_extract_face", e->body);
    if (shape == nullptr || e->index < 0 || (size_t)e->index >= shape->faces.size())
        return NX_ERR_KERNEL_FAILED;
    // A copy, so that the sheet shares no geometry with the body it came from.
    BRepBuilderAPI_Copy copy(shape->faces[(size_t)e->index]);
    if (!copy.IsDone())
        return NX_ERR_KERNEL_FAILED;
    kernel::ShapeBody read;
    if (kernel::analyse_shape("UF_MODL_extract_face", copy.Shape(), &read) != 0)
        return NX_ERR_KERNEL_FAILED;
    // The tag is taken only once the copy and its analysis have succeeded, so a failure above
    // leaves no empty body in the kernel session.
    int tag = kernel::new_tag(KI_class_body);
    kernel::Body &kb = kernel::session().bodies[tag];
    kb.tag = tag;
    kernel::commit_shape(read, kb);
    *sheet = tag;
    return 0;
}

extern "C" int UF_MODL_extract_face(tag_t face, int mode, tag_t *sheet_body)
{
    NX_ENTER_INIT("UF_MODL_extract_face");
    if (sheet_body == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *sheet_body = NULL_TAG;
    if (mode != 0)
        return NX_ERR_NOT_SUPPORTED;
    Object *f;
    int ps_face;
    int status = sub_entity(face, FACE_SUBTYPE, &f, &ps_face);
    if (status != 0)
        return status;
    int tag = 0;
    if ((status = face_sheet(ps_face, &tag)) != 0)
        return status;
    Object *sheet = nullptr;
    status = add_body_object(f->part, tag, &sheet);
    // Without an object nothing in the part would name the new kernel body, so it is deleted
    // again. The status returned is that of add_body_object, not of the deletion.
    if (status != 0) {
        int ifail = 0;
        DELENT(&tag, &ifail);
        return status;
    }
    sheet->layer = f->layer;
    sheet->color = f->color;
    *sheet_body = sheet->tag;
    return 0;
}

extern "C" int UF_TAG_ask_handle_of_tag(tag_t tag, char **handle)
{
    NX_ENTER_INIT("UF_TAG_ask_handle_of_tag");
    if (handle == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *handle = nullptr;
    Object *o;
    int status = live_object(tag, &o);
    if (status != 0)
        return status;
    // With a part file named a.prt, a body of pid 12 gives "a.prt#12", and the face at index 3 of
    // that body gives "a.prt#12.f3"; an edge has ".e" in place of ".f".
    std::string text = o->part->file_name + "#";
    auto link = o->part->body_links.find(o->index);
    if (o->pid == 0 && link != o->part->body_links.end()) {
        // A face or edge lives in the session only: it is named through its
        // body and its place in the kernel body, which a reopened part keeps.
        const Object *b = object_at(o->part, link->second.body);
        const kernel::TagEntry *e = kernel::live(link->second.ps);
        if (e == nullptr || !b->alive)
            return NX_ERR_BAD_TAG;
        text += std::to_string(b->pid) + (o->subtype == FACE_SUBTYPE ? ".f" : ".e") + std::to_string(e->index);
    } else {
        text += std::to_string(o->pid);
    }
    *handle = heap_text(text);
    return *handle == nullptr ? NX_ERR_NO_MEMORY : 0;
}
