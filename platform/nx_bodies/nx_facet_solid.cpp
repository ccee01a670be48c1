// Facet models of bodies: each face of a kernel body meshed by the
// modelling library within the facetting parameters, the triangles added
// face by face to a new facet model, which remembers its body and where
// each face's facets are, for the face enquiries.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_facet.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_store/kernel_occt.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Poly_Triangulation.hxx>
#include <TopLoc_Location.hxx>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace nx;

namespace {

// The unit normal of a face at a surface parameter, outward for the face;
// false where the surface has none (an apex).
bool face_normal(const Handle(Geom_Surface) & surface, bool reversed, const gp_Pnt2d &uv, double out[3])
{
    // A null surface gives no normal, so the corner takes the triangle's flat normal in
    // add_face_facets.
    if (surface.IsNull())
        return false;
    // First derivatives are enough for a normal. The 1e-9 is the resolution below which the
    // derivatives count as vanishing, as at the tip of a cone, and the normal is then undefined.
    GeomLProp_SLProps props(surface, uv.X(), uv.Y(), 1, 1e-9);
    if (!props.IsNormalDefined())
        return false;
    gp_Dir n = props.Normal();
    // The surface's normal follows its parametrisation, not the body. A reversed face uses the
    // surface from its other side, so the sign turns the normal outward.
    double sign = reversed ? -1.0 : 1.0;
    out[0] = sign * n.X();
    out[1] = sign * n.Y();
    out[2] = sign * n.Z();
    return true;
}

// The triangle's own normal, for corners where the face has none.
void triangle_normal(const double v[3][3], double out[3])
{
    // Cross product of the two edges from corner 0, so the corner order decides the side. Corners
    // (0,0,0), (1,0,0), (0,1,0) give a = (1,0,0), b = (0,1,0) and the normal (0,0,1).
    double a[3], b[3];
    for (int i = 0; i < 3; i++) {
        a[i] = v[1][i] - v[0][i];
        b[i] = v[2][i] - v[0][i];
    }
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
    // A triangle of no area has length 0 and gets the zero vector, which avoids a division by zero
    // that would put NaN into the model.
    double l = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    for (int i = 0; i < 3; i++)
        out[i] = l > 0 ? out[i] / l : 0.0;
}

// Adds the triangles of one meshed face to the model.
int add_face_facets(tag_t model, const TopoDS_Face &face)
{
    // The triangulation is stored in the face's local frame, and where receives the placement that
    // takes its nodes to the body's frame.
    TopLoc_Location where;
    Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, where);
    // A face the mesher left without triangles fails the whole facetting, so a model is not
    // returned with a hole in it.
    if (mesh.IsNull())
        return NX_ERR_KERNEL_FAILED;
    const gp_Trsf &place = where.Transformation();
    bool reversed = face.Orientation() == TopAbs_REVERSED;
    // Asked for with a location, the surface comes back unplaced, so the normals taken from it
    // still need surface_place below.
    TopLoc_Location surface_place;
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face, surface_place);
    // The triangulation numbers its triangles and nodes from 1.
    for (int t = 1; t <= mesh->NbTriangles(); t++) {
        int n[3];
        mesh->Triangle(t).Get(n[0], n[1], n[2]);
        // The mesh winds its triangles about the surface's normal. On a reversed face two corners
        // are exchanged, so nodes 4, 7, 9 become 4, 9, 7 and the winding agrees with the outward
        // normal. This must precede the reading of the corners, since both the flat normal and the
        // facet's vertex order follow from n.
        if (reversed)
            std::swap(n[1], n[2]);
        double v[3][3], normals[3][3], flat[3];
        for (int i = 0; i < 3; i++) {
            gp_Pnt p = mesh->Node(n[i]).Transformed(place);
            v[i][0] = p.X();
            v[i][1] = p.Y();
            v[i][2] = p.Z();
        }
        // Taken from the placed corners in their final order, so it needs neither a sign change
        // nor a placement of its own.
        triangle_normal(v, flat);
        for (int i = 0; i < 3; i++) {
            // The true surface normal at each corner makes neighbouring facets shade smoothly. It
            // needs the node's surface parameters, which a mesh may lack. The && order matters:
            // UVNode is not asked for unless HasUVNodes holds.
            bool own = mesh->HasUVNodes() && face_normal(surface, reversed, mesh->UVNode(n[i]), normals[i]);
            if (own && !surface_place.IsIdentity()) {
                // A gp_Vec is turned by the transformation but not shifted by it, as a direction
                // must be. A gp_Pnt here would add the translation to the normal.
                gp_Vec d(normals[i][0], normals[i][1], normals[i][2]);
                d.Transform(surface_place.Transformation());
                normals[i][0] = d.X();
                normals[i][1] = d.Y();
                normals[i][2] = d.Z();
            }
            if (!own)
                for (int k = 0; k < 3; k++)
                    normals[i][k] = flat[k];
        }
        // The new facet's id is not kept. fill_model works out each face's ids from the model's
        // facet count instead.
        int id = 0;
        int status = UF_FACET_add_facet_to_model(model, 3, v, normals, nullptr, &id);
        if (status != 0)
            return status;
    }
    return 0;
}

// The facet model of a body and what it knows of its faces.
int solid_model(tag_t model, SolidFacets **out)
{
    Object *o;
    int status = live_object(model, &o);
    if (status != 0)
        return status;
    // A live object of another type is refused before the lookup, and so is a facet model that
    // UF_FACET_facet_solid did not make, as it has no entry in solid_facets. On success out points
    // into the session's map, so it is good only while that entry stays there.
    if (o->type != UF_faceted_model_type)
        return NX_ERR_WRONG_TYPE;
    auto it = session().solid_facets.find(model);
    if (it == session().solid_facets.end())
        return NX_ERR_WRONG_TYPE;
    *out = &it->second;
    return 0;
}

// Gives the facet ids of one face as a half-open range, first included and end not. The record's
// first array has one entry more than faces: faces of 2, 0 and 5 facets are stored as 0, 2, 2, 7,
// so face 1 is the empty range 2 to 2 and face 2 runs from 2 to 7.
int face_range(tag_t model, int face_id, int *first, int *end)
{
    SolidFacets *f;
    int status = solid_model(model, &f);
    if (status != 0)
        return status;
    // Tested against faces, not first, so that the entry at face_id + 1 read below exists for the
    // last face too.
    if (face_id < 0 || face_id >= (int)f->faces.size())
        return NX_ERR_BAD_ARGUMENT;
    *first = f->first[(size_t)face_id];
    *end = f->first[(size_t)face_id + 1];
    return 0;
}

// Meshes a body's shape and fills the model; the shape keeps no mesh.
int fill_model(int ps_body, const UF_FACET_parameters_t &p, tag_t model, SolidFacets *record)
{
    kernel::Body *body = nullptr;
    if (kernel::find_body("UF_FACET_facet_solid", ps_body, &body) != 0)
        return NX_ERR_BAD_TAG;
    const kernel::BodyShape *shape = nullptr;
    kernel::BuildFault fault;
    if (kernel::body_shape("UF_FACET_facet_solid", *body, &shape, &fault) != 0)
        return NX_ERR_KERNEL_FAILED;
    const UF_FACET_parameters_t &own = p.specify_surface_tolerance ? p : facet_defaults();
    double chord = own.surface_dist_tolerance, angle = own.surface_angular_tolerance;
    if (!own.specify_surface_tolerance) {
        UF_FACET_parameters_t fallback = standin_facet_defaults();
        chord = fallback.surface_dist_tolerance;
        angle = fallback.surface_angular_tolerance;
    }
    // The mesh is made in the shape itself and cleaned away after: the text
    // it was received from may have held one, so it is written anew.
    shape->drop_text();
    // Copying a TopoDS_Shape copies a handle and not the geometry, so a mesh made through whole is
    // also seen through shape->faces.
    TopoDS_Shape whole = shape->shape;
    // An earlier mesh is removed first, as the mesher may keep one that it finds good enough, and
    // the facets would then not follow the tolerances of this call.
    BRepTools::Clean(whole);
    // The first false makes chord an absolute distance rather than one relative to edge size, the
    // second keeps the meshing on one thread.
    BRepMesh_IncrementalMesh mesher(whole, chord, false, angle, false);
    int status = mesher.IsDone() ? 0 : NX_ERR_KERNEL_FAILED;
    int facets = 0;
    // Both face lists are walked by the same index, which becomes the face id in the enquiries.
    // The start of each range is stored before its facets are added. A face with no counterpart in
    // the shape adds nothing and keeps an empty range.
    for (size_t i = 0; status == 0 && i < body->faces.size(); i++) {
        record->faces.push_back(body->faces[i].tag);
        record->first.push_back(facets);
        if (i < shape->faces.size())
            status = add_face_facets(model, shape->faces[i]);
        if (status == 0)
            status = UF_FACET_ask_n_facets_in_model(model, &facets);
    }
    // Closes the last face's range, which face_range reads as its end.
    record->first.push_back(facets);
    // Reached on failure as well, so the shape is left without a mesh either way.
    BRepTools::Clean(whole);
    return status;
}

}  // namespace

// Creates the model, fills it, builds its adjacencies and ends its edits, in that order. Null
// parameters mean the session's defaults. The caller's tag stays NULL_TAG unless every step
// succeeds.
extern "C" int UF_FACET_facet_solid(tag_t solid, UF_FACET_parameters_p_t parameters, tag_t *facet_model)
{
    NX_ENTER_INIT("UF_FACET_facet_solid");
    if (facet_model == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *facet_model = NULL_TAG;
    const UF_FACET_parameters_t &p = parameters != nullptr ? *parameters : facet_defaults();
    int status = check_facet_parameters(p);
    if (status != 0)
        return status;
    Object *body;
    int ps = 0;
    status = body_object(solid, &body, &ps);
    if (status != 0)
        return status;
    tag_t model = NULL_TAG;
    status = UF_FACET_create_model(solid, &model);
    if (status != 0)
        return status;
    // Kept apart from the session until the model is complete, so the enquiries find no record of
    // a model that failed midway.
    SolidFacets record;
    record.solid = solid;
    status = fill_model(ps, p, model, &record);
    // Adjacencies join facets across the whole model, so they are built once, after the last face
    // is in.
    if (status == 0)
        status = UF_FACET_rebuild_adjacencies(model);
    if (status == 0)
        status = UF_FACET_model_edits_done(model);
    if (status != 0) {
        // Nothing half made is left in the part.
        delete_object(find_object(model));
        return status;
    }
    session().solid_facets[model] = std::move(record);
    *facet_model = model;
    return 0;
}

// Lists the live facet models made from a body. A body with none is no error in the search itself,
// the list is then simply empty.
extern "C" int UF_FACET_ask_models_of_solid(tag_t solid, int *n_facet_models, tag_t **facet_models)
{
    NX_ENTER_INIT("UF_FACET_ask_models_of_solid");
    if (n_facet_models == nullptr || facet_models == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *n_facet_models = 0;
    *facet_models = nullptr;
    Object *body;
    int ps = 0;
    int status = body_object(solid, &body, &ps);
    if (status != 0)
        return status;
    std::vector<Object *> models;
    for (const auto &entry : session().solid_facets) {
        Object *m = find_object(entry.first);
        // An entry can outlive its model, so the object is looked up again and must still be alive
        // and a facet model before it is listed.
        if (entry.second.solid == solid && m != nullptr && m->alive && m->type == UF_faceted_model_type)
            models.push_back(m);
    }
    // Sorted by tag, so the answer does not depend on the order in which the map is walked.
    std::sort(models.begin(), models.end(), [](const Object *a, const Object *b) { return a->tag < b->tag; });
    return tags_of(models, facet_models, n_facet_models);
}

// Answers from the record alone, without asking whether the body still exists. A facet model with
// no record gives NULL_TAG and status 0, where the face enquiries return an error.
extern "C" int UF_FACET_ask_solid_of_model(tag_t model, tag_t *solid)
{
    NX_ENTER_INIT("UF_FACET_ask_solid_of_model");
    if (solid == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *solid = NULL_TAG;
    Object *o;
    int status = typed_object(model, UF_faceted_model_type, &o);
    if (status != 0)
        return status;
    auto it = session().solid_facets.find(model);
    if (it != session().solid_facets.end())
        *solid = it->second.solid;
    return 0;
}

// As UF_FACET_ask_solid_of_model, but the recorded body must also still resolve through
// body_object. If it does not, the answer is NULL_TAG with status 0.
extern "C" int UF_FACET_ask_available_solid(tag_t model, tag_t *solid)
{
    NX_ENTER_INIT("UF_FACET_ask_available_solid");
    if (solid == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *solid = NULL_TAG;
    Object *o;
    int status = typed_object(model, UF_faceted_model_type, &o);
    if (status != 0)
        return status;
    auto it = session().solid_facets.find(model);
    Object *body;
    int ps = 0;
    if (it != session().solid_facets.end() && body_object(it->second.solid, &body, &ps) == 0)
        *solid = it->second.solid;
    return 0;
}

// Face ids run from 0 to one less than this number.
extern "C" int UF_FACET_ask_num_faces(tag_t model, int *n_faces)
{
    NX_ENTER_INIT("UF_FACET_ask_num_faces");
    if (n_faces == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *n_faces = 0;
    SolidFacets *f;
    int status = solid_model(model, &f);
    if (status != 0)
        return status;
    *n_faces = (int)f->faces.size();
    return 0;
}

// The count is the length of the face's range, and 0 is a proper answer for a face without facets.
extern "C" int UF_FACET_ask_num_facets_in_face(tag_t model, int face_id, int *n_facets)
{
    NX_ENTER_INIT("UF_FACET_ask_num_facets_in_face");
    if (n_facets == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *n_facets = 0;
    int first = 0, end = 0;
    int status = face_range(model, face_id, &first, &end);
    if (status != 0)
        return status;
    *n_facets = end - first;
    return 0;
}

// Steps through a face's facets: the caller starts with UF_FACET_NULL_FACET_ID and gets it back
// after the last one. For the range 2 to 7 the ids are 2, 3, 4, 5, 6, then null. An empty range
// gives null at once.
extern "C" int UF_FACET_cycle_facets_in_face(tag_t model, int face_id, int *facet_id)
{
    NX_ENTER_INIT("UF_FACET_cycle_facets_in_face");
    if (facet_id == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    int first = 0, end = 0;
    int status = face_range(model, face_id, &first, &end);
    if (status != 0)
        return status;
    int at = *facet_id;
    // An id from another face is refused, otherwise the walk would carry on through facets that
    // are not this face's.
    if (at != UF_FACET_NULL_FACET_ID && (at < first || at >= end))
        return NX_ERR_BAD_ARGUMENT;
    int next = at == UF_FACET_NULL_FACET_ID ? first : at + 1;
    *facet_id = next < end ? next : UF_FACET_NULL_FACET_ID;
    return 0;
}

// Turns the tag of a body's face into its id in the model by way of the kernel tag, which both the
// face object's link and the model's record hold.
extern "C" int UF_FACET_ask_face_id_of_solid_face(tag_t model, tag_t solid_face, int *face_id)
{
    NX_ENTER_INIT("UF_FACET_ask_face_id_of_solid_face");
    if (face_id == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *face_id = -1;
    SolidFacets *f;
    int status = solid_model(model, &f);
    if (status != 0)
        return status;
    Object *face;
    status = live_object(solid_face, &face);
    if (status != 0)
        return status;
    auto link = face->part->body_links.find(face->index);
    // The link must be known to exist before link->second is read in the search below.
    if (face->type != UF_solid_type || face->subtype != FACE_SUBTYPE || link == face->part->body_links.end())
        return NX_ERR_WRONG_TYPE;
    for (size_t i = 0; i < f->faces.size(); i++)
        if (f->faces[i] == link->second.ps) {
            *face_id = (int)i;
            return 0;
        }
    // The face is a real one but not among those of the body that this model was made from. The id
    // stays -1.
    return NX_ERR_BAD_ARGUMENT;
}
