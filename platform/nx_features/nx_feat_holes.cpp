// Form features on the face of a solid (uf_modl_holes.h,
// uf_modl_pockets.h): a tool solid (nx_form_tools.h) subtracted from or
// united with the body, the feature keeping the faces the tool left.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_features/nx_feat_history.h"
#include "platform/nx_features/nx_form_tools.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_holes.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_face_enquiry.h"
#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_session.h"

#include <cmath>
#include <cstdlib>
#include <string>

using namespace nx;

namespace {

// The solid body object of a placement face object (planar, or
// cylindrical for a groove), or of a datum plane (the work part's active or
// most recent solid): 0, NX_ERR_BAD_TAG, NX_ERR_WRONG_TYPE (no face, or a
// face of another surface), NX_ERR_BAD_STATE (a datum plane and no solid).
// A cylinder's radius and axis come out (kernel lengths).
int placement_body(Part *p, tag_t face, bool groove, Object **body, int *ps_body, double *radius, double axis[3])
{
    Object *o;
    int status = live_object(face, &o);
    if (status != 0)
        return status;
    if (o->part == p && o->type == UF_datum_plane_type && !groove) {
        Object *solid = recent_solid(p);
        if (solid == nullptr)
            return NX_ERR_BAD_STATE;
        return solid_object(solid->tag, body, ps_body);
    }
    auto link = o->part->body_links.find(o->index);
    if (o->part != p || o->type != UF_solid_type || o->subtype != FACE_SUBTYPE || link == p->body_links.end())
        return NX_ERR_WRONG_TYPE;
    int ps = link->second.ps, surface = 0, sense = 0, ifail = 0, type = 0;
    if (entity_class(ps) == 0)
        return NX_ERR_BAD_TAG;
    double point[3], reals[2] = {0, 0};
    IDSOFF(&ps, &surface, &sense, &ifail);
    if (ifail == 0)
        OUTSUR(&surface, &type, point, axis, reals, &sense, &ifail);
    if (ifail != 0 || type != (groove ? KI_surface_cylinder : KI_surface_plane))
        return NX_ERR_WRONG_TYPE;
    *radius = reals[0];
    return solid_object(object_at(p, link->second.body)->tag, body, ps_body);
}

// The plane of a planar face of the body (kernel lengths, unit normal):
// 0, NX_ERR_BAD_TAG, NX_ERR_WRONG_TYPE (no planar face of the body).
int body_face_plane(Part *p, tag_t face, const Object *body, double point[3], double normal[3])
{
    Object *o;
    int status = live_object(face, &o);
    if (status != 0)
        return status;
    auto link = o->part->body_links.find(o->index);
    if (o->part != p || o->type != UF_solid_type || o->subtype != FACE_SUBTYPE || link == p->body_links.end() ||
        link->second.body != body->index)
        return NX_ERR_WRONG_TYPE;
    int ps = link->second.ps, surface = 0, sense = 0, ifail = 0, type = 0;
    double reals[2] = {0, 0};
    IDSOFF(&ps, &surface, &sense, &ifail);
    if (ifail == 0)
        OUTSUR(&surface, &type, point, normal, reals, &sense, &ifail);
    if (ifail != 0 || type != KI_surface_plane)
        return NX_ERR_WRONG_TYPE;
    return 0;
}

// How far along unit `dir` from `at` the plane of a planar face of the
// body lies (kernel lengths), and the cosine between `dir` and its
// normal: as body_face_plane, or NX_ERR_BAD_GEOMETRY (the face runs along
// `dir`).
int offset_to_face(Part *p, tag_t face, const Object *body, const double at[3], const double dir[3], double *offset,
                   double *cosine)
{
    double point[3], normal[3];
    int status = body_face_plane(p, face, body, point, normal);
    if (status != 0)
        return status;
    double along = 0, gap = 0;
    for (int i = 0; i < 3; i++) {
        along += normal[i] * dir[i];
        gap += normal[i] * (point[i] - at[i]);
    }
    if (std::fabs(along) < 1e-9)
        return NX_ERR_BAD_GEOMETRY;
    *offset = gap / along;
    *cosine = along;
    return 0;
}

// How far along the tool's axis from its point the plane of a planar
// face of the body lies (kernel lengths): 0, NX_ERR_BAD_TAG,
// NX_ERR_WRONG_TYPE (no planar face of the body), NX_ERR_BAD_GEOMETRY (the
// face is not ahead of the point, or runs along the axis).
int depth_to_face(Part *p, tag_t face, const Object *body, const FormPlace &place, double *depth)
{
    double offset = 0, cosine = 0;
    int status = offset_to_face(p, face, body, place.at, place.axis, &offset, &cosine);
    if (status != 0)
        return status;
    if (!(offset > 0))
        return NX_ERR_BAD_GEOMETRY;
    *depth = offset;
    return 0;
}

// Where a through slot runs along its length direction between the planes
// of its two trim faces: the middle (offset from the tool's point) and the
// length between them, kernel lengths. 0, as body_face_plane,
// NX_ERR_NOT_SUPPORTED (a face not square to the length direction: the
// slot's square ends would not meet it), NX_ERR_BAD_GEOMETRY (a face along
// the length direction, or both planes one).
int span_between_faces(Part *p, tag_t first, tag_t second, const Object *body, const FormPlace &place, double *middle,
                       double *length)
{
    double offset[2] = {0, 0};
    const tag_t faces[2] = {first, second};
    for (int i = 0; i < 2; i++) {
        double cosine = 0;
        int status = offset_to_face(p, faces[i], body, place.at, place.xdir, &offset[i], &cosine);
        if (status != 0)
            return status;
        if (std::fabs(std::fabs(cosine) - 1) > 1e-9)
            return NX_ERR_NOT_SUPPORTED;
    }
    *middle = (offset[0] + offset[1]) / 2;
    *length = std::fabs(offset[1] - offset[0]);
    return *length > 1e-9 ? 0 : NX_ERR_BAD_GEOMETRY;
}

double unit(const double in[3], double out[3])
{
    double length = std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
    for (int i = 0; i < 3; i++)
        out[i] = length > 0 ? in[i] / length : 0;
    return length;
}

}  // namespace

int nx::place_form_feature(Part *p, const char *type, const double location[3], const double direction[3],
                           const double *x_dir, const std::vector<const char *> &texts, tag_t face,
                           const std::vector<tag_t> &through, tag_t *feature_obj_id)
{
    if (feature_obj_id == nullptr || location == nullptr || direction == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature_obj_id = NULL_TAG;
    for (const char *t : texts)
        if (t == nullptr)
            return NX_ERR_BAD_ARGUMENT;
    const bool hole = type == std::string(UF_FEAT_TYPE_SIMPLE_HOLE) || type == std::string(UF_FEAT_TYPE_CBORE_HOLE) ||
                      type == std::string(UF_FEAT_TYPE_CSUNK_HOLE);
    const bool slot = std::string(type).find("SLOT") != std::string::npos;
    tag_t through_face = NULL_TAG;
    std::vector<tag_t> trims;
    for (tag_t t : through)
        if (t != NULL_TAG) {
            if (slot) {
                trims.push_back(t);
                continue;
            }
            if (!hole || through_face != NULL_TAG)
                return NX_ERR_NOT_SUPPORTED;  // only a hole runs to a face
            through_face = t;
        }
    // A through slot runs between two faces; one alone bounds nothing.
    if (slot && trims.size() == 1)
        return NX_ERR_BAD_ARGUMENT;
    FormPlace place;
    double k = kernel_per_unit(p);
    if (!(unit(direction, place.axis) > 0))
        return NX_ERR_BAD_GEOMETRY;
    if (x_dir == nullptr) {
        square_to(place.axis, place.xdir);
    } else if (!(unit(x_dir, place.xdir) > 0) ||
               std::fabs(place.xdir[0] * place.axis[0] + place.xdir[1] * place.axis[1] +
                         place.xdir[2] * place.axis[2]) > 1e-9) {
        return NX_ERR_BAD_GEOMETRY;  // no length direction square to the axis
    }
    for (int i = 0; i < 3; i++)
        place.at[i] = location[i] * k;
    bool groove = is_groove(type);
    Object *body = nullptr;
    int ps = 0;
    double radius = 0, face_axis[3] = {0, 0, 0};
    int status = placement_body(p, face, groove, &body, &ps, &radius, face_axis);
    if (status != 0)
        return status;
    if (groove && std::fabs(std::fabs(face_axis[0] * place.axis[0] + face_axis[1] * place.axis[1] +
                                      face_axis[2] * place.axis[2]) -
                            1) > 1e-9)
        return NX_ERR_BAD_GEOMETRY;  // a groove runs round its face's axis
    // A through hole runs from the placement face to the planar face given,
    // whatever its depth says.
    double through_depth = 0;
    if (through_face != NULL_TAG && (status = depth_to_face(p, through_face, body, place, &through_depth)) != 0)
        return status;
    // A through slot runs from the one trim face to the other whatever its
    // length says, centred between them along its length direction.
    double middle = 0, span = 0;
    if (trims.size() == 2 && (status = span_between_faces(p, trims[0], trims[1], body, place, &middle, &span)) != 0)
        return status;
    std::vector<uint32_t> slots;
    std::vector<double> values;
    if ((status = make_parameters(p, texts, &slots, &values)) != 0)
        return status;
    if (through_face != NULL_TAG)
        values[1] = through_depth / k;
    FormPlace tool_place = place;
    if (trims.size() == 2) {
        values.back() = span / k;  // every slot's length is its last parameter
        for (int i = 0; i < 3; i++)
            tool_place.at[i] += middle * place.xdir[i];
    }
    int tool = 0;
    status = form_tool(type, values, k, tool_place, radius, &tool);
    // What the tool leaves of its faces in the body is the feature's own.
    Feature own;
    if (status == 0)
        track_body(own, tool);
    Object *target = last_feature_of(p, body);
    Object *placed_on = find_object(face);
    long long placed_at = placed_on != nullptr ? entity_place(placed_on) : -1;
    Object *runs_to = through_face != NULL_TAG ? find_object(through_face) : nullptr;
    long long runs_to_at = runs_to != nullptr ? entity_place(runs_to) : -1;
    std::vector<Object *> trim_objects;
    std::vector<long long> trim_places;
    for (tag_t t : trims) {
        trim_objects.push_back(find_object(t));
        trim_places.push_back(trim_objects.back() != nullptr ? entity_place(trim_objects.back()) : -1);
    }
    std::vector<Object *> pieces;
    if (status == 0 && tool_misses(ps, tool, form_sign(type))) {
        int drop = 0;
        DELENT(&tool, &drop);
        status = NX_ERR_TOOL_OUTSIDE_TARGET;
    } else if (status == 0) {
        status = combine_bodies(p, form_sign(type), body, {tool}, &pieces);
        if (status != 0 && entity_class(tool) != 0) {
            int drop = 0;
            DELENT(&tool, &drop);
        }
    }
    if (status == 0 && pieces.size() != 1)
        status = NX_ERR_KERNEL_FAILED;  // cannot be: a tool on a face cuts nothing off
    if (status != 0) {
        drop_parameters(p, slots);
        return status;
    }
    follow_history(p, ps, {body->index});
    follow_history(ps, own);
    Object *f = add_changed_body_feature(p, type, slots, body, target, own.faces, own.edges);
    if (f == nullptr)
        return NX_ERR_NO_MEMORY;
    // NX names a groove's cylindrical face its "Placement Face", the planar
    // face of the others their "Planar Placement Face".
    add_entity_parents(f, {placed_on}, {placed_at}, groove ? "Placement Face" : ROLE_PLACEMENT_FACE);
    if (runs_to != nullptr)
        add_entity_parents(f, {runs_to}, {runs_to_at}, (std::string(" Trim Face  from ") + type).c_str());
    // A through slot's trim faces, first then second, as the references
    // give them back.
    if (!trim_objects.empty())
        add_entity_parents(f, trim_objects, trim_places, (std::string(" Trim Face  from ") + type).c_str());
    Feature &rec = p->features[f->index];
    rec.placed = true;
    for (int i = 0; i < 3; i++) {
        rec.location[i] = location[i];
        rec.xdir[i] = place.axis[i];
        rec.ydir[i] = place.xdir[i];
    }
    if (groove)
        rec.data = {radius / k};
    else if (through_face != NULL_TAG || trims.size() == 2)
        rec.data = {1};  // the through flag
    *feature_obj_id = f->tag;
    return 0;
}

extern "C" int UF_MODL_create_simple_hole(double location[3], double direction[3], char *diame, char *depth,
                                          char *angle, tag_t face_li, tag_t face_t1, tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_simple_hole", p);
    return place_form_feature(p, UF_FEAT_TYPE_SIMPLE_HOLE, location, direction, nullptr, {diame, depth, angle}, face_li,
                              {face_t1}, feature_obj_id);
}

extern "C" int UF_MODL_create_c_bore_hole(double location[3], double direction[3], char *diame, char *depth,
                                          char *cb_diam, char *cb_depth, char *angle, tag_t face_li, tag_t face_t1,
                                          tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_c_bore_hole", p);
    return place_form_feature(p, UF_FEAT_TYPE_CBORE_HOLE, location, direction, nullptr,
                              {diame, depth, cb_diam, cb_depth, angle}, face_li, {face_t1}, feature_obj_id);
}

extern "C" int UF_MODL_create_c_sunk_hole(double location[3], double direction[3], char *diame, char *depth,
                                          char *cs_diam, char *cs_angle, char *angle, tag_t face_li, tag_t face_t1,
                                          tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_c_sunk_hole", p);
    return place_form_feature(p, UF_FEAT_TYPE_CSUNK_HOLE, location, direction, nullptr,
                              {diame, depth, cs_diam, cs_angle, angle}, face_li, {face_t1}, feature_obj_id);
}

extern "C" int UF_MODL_create_boss(double location[3], double direction[3], char *diameter, char *height, char *angle,
                                   tag_t face, tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_boss", p);
    return place_form_feature(p, UF_FEAT_TYPE_BOSS, location, direction, nullptr, {diameter, height, angle}, face, {},
                              feature_obj_id);
}

int nx::form_parameters(tag_t feature_obj_id, const char *type, int edit, const std::vector<char **> &out,
                        int *thru_flag)
{
    for (char **o : out)
        if (o == nullptr)
            return NX_ERR_BAD_ARGUMENT;
    for (char **o : out)
        *o = nullptr;
    Object *o;
    Feature *f;
    int status = feature_record(feature_obj_id, &o, &f);
    if (status != 0)
        return status;
    if (f->type != type || f->params.size() != out.size())
        return NX_ERR_WRONG_TYPE;
    std::vector<char **> texts = out;
    status = feature_parameter_texts(o->part, *f, edit, texts.data(), texts.size());
    if (status == 0 && thru_flag != nullptr)
        *thru_flag = f->data.size() == 1 && f->data[0] == 1 ? 1 : 0;
    return status;
}

extern "C" int UF_MODL_ask_simple_hole_parms(tag_t feature_obj_id, int edit, char **diameter, char **depth,
                                             char **tip_angle, int *thru_flag)
{
    NX_ENTER_INIT("UF_MODL_ask_simple_hole_parms");
    if (thru_flag == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return form_parameters(feature_obj_id, UF_FEAT_TYPE_SIMPLE_HOLE, edit, {diameter, depth, tip_angle}, thru_flag);
}

extern "C" int UF_MODL_ask_c_bore_hole_parms(tag_t feature_obj_id, int edit, char **cb_diam, char **diameter,
                                             char **cb_depth, char **depth, char **tip_angle, int *thru_flag)
{
    NX_ENTER_INIT("UF_MODL_ask_c_bore_hole_parms");
    if (thru_flag == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // Kept in the order they were made: diameter, depth, counterbore
    // diameter and depth, tip angle.
    return form_parameters(feature_obj_id, UF_FEAT_TYPE_CBORE_HOLE, edit,
                           {diameter, depth, cb_diam, cb_depth, tip_angle}, thru_flag);
}

extern "C" int UF_MODL_ask_c_sunk_hole_parms(tag_t feature_obj_id, int edit, char **cs_diam, char **diameter,
                                             char **depth, char **cs_angle, char **tip_angle, int *thru_flag)
{
    NX_ENTER_INIT("UF_MODL_ask_c_sunk_hole_parms");
    if (thru_flag == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return form_parameters(feature_obj_id, UF_FEAT_TYPE_CSUNK_HOLE, edit,
                           {diameter, depth, cs_diam, cs_angle, tip_angle}, thru_flag);
}

extern "C" int UF_MODL_ask_boss_parms(tag_t feature_obj_id, int edit, char **diameter, char **height, char **angle)
{
    NX_ENTER_INIT("UF_MODL_ask_boss_parms");
    return form_parameters(feature_obj_id, UF_FEAT_TYPE_BOSS, edit, {diameter, height, angle}, nullptr);
}
