// Holes on the planar face of a solid (uf_modl_holes.h): a tool solid
// subtracted from the body, the feature keeping the faces the tool left.
#include "platform/nx/nx_body.h"
#include "platform/nx/nx_feat.h"
#include "platform/nx/uf_modl_feat.h"
#include "platform/nx/uf_modl_holes.h"
#include "platform/nx/uf_obj.h"

#include "platform/kernel/ki_codes.h"
#include "platform/kernel/ki_face_enquiry.h"
#include "platform/kernel/ki_features.h"
#include "platform/kernel/ki_geometry.h"
#include "platform/kernel/ki_session.h"

#include <cmath>
#include <cstdlib>

using namespace nx;

namespace {

const double PI = 3.14159265358979323846;

// The solid body object of a planar face object: 0, NX_ERR_BAD_TAG,
// NX_ERR_WRONG_TYPE (no face, or a face of another surface).
int planar_face_body(Part *p, tag_t face, Object **body, int *ps_body)
{
    Object *o;
    int status = live_object(face, &o);
    if (status != 0)
        return status;
    auto link = o->part->body_links.find(o->index);
    if (o->part != p || o->type != UF_solid_type || o->subtype != FACE_SUBTYPE || link == p->body_links.end())
        return NX_ERR_WRONG_TYPE;
    int ps = link->second.ps, surface = 0, sense = 0, ifail = 0, type = 0;
    if (entity_class(ps) == 0)
        return NX_ERR_BAD_TAG;
    double point[3], direction[3], reals[2];
    IDSOFF(&ps, &surface, &sense, &ifail);
    if (ifail == 0)
        OUTSUR(&surface, &type, point, direction, reals, &sense, &ifail);
    if (ifail != 0 || type != KI_surface_plane)
        return NX_ERR_WRONG_TYPE;
    return solid_object(object_at(p, link->second.body)->tag, body, ps_body);
}

// The tool of a hole (kernel lengths): a cylinder of the depth, and below
// it a cone to a point for a tip angle.
int hole_tool(const double at[3], const double axis[3], double radius, double depth, double tip_degrees, int *tool)
{
    int ifail = KF_make_cone(at, axis, radius, radius, depth, tool);
    if (ifail != 0 || tip_degrees == 0)
        return ifail;
    double foot[3] = {at[0] + axis[0] * depth, at[1] + axis[1] * depth, at[2] + axis[2] * depth};
    int tip = 0;
    ifail = KF_make_cone(foot, axis, radius, 0, radius / std::tan(tip_degrees * PI / 360), &tip);
    int list = 0, out = 0, n = 0, drop = 0;
    if (ifail == 0)
        ifail = kernel_tag_list({tip}, &list);
    if (ifail == 0)
        UNIBYS(tool, &list, &out, &n, &ifail);
    if (list != 0)
        DELENT(&list, &drop);
    if (out != 0)
        DELENT(&out, &drop);
    if (ifail != 0) {
        DELENT(tool, &drop);
        if (tip != 0 && entity_class(tip) != 0)
            DELENT(&tip, &drop);
    }
    return ifail;
}

// A hole (sign UF_SUBTRACT) or boss (UF_UNITE) on a planar face: its tool
// from `location` along `direction`.
int form_feature(Part *p, int sign, const char *type, double location[3], double direction[3], char *diame, char *depth,
                 char *angle, tag_t face_li, tag_t face_t1, tag_t *feature_obj_id)
{
    if (location == nullptr || direction == nullptr || diame == nullptr || depth == nullptr || angle == nullptr ||
        feature_obj_id == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature_obj_id = NULL_TAG;
    if (face_t1 != NULL_TAG)
        return NX_ERR_NOT_SUPPORTED;
    double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    if (!(length > 0))
        return NX_ERR_BAD_GEOMETRY;
    Object *body = nullptr;
    int ps = 0;
    int status = planar_face_body(p, face_li, &body, &ps);
    if (status != 0)
        return status;
    std::vector<uint32_t> slots;
    std::vector<double> values;
    if ((status = make_parameters(p, {diame, depth, angle}, &slots, &values)) != 0)
        return status;
    double k = kernel_per_unit(p);
    double axis[3] = {direction[0] / length, direction[1] / length, direction[2] / length};
    double at[3] = {location[0] * k, location[1] * k, location[2] * k};
    int tool = 0;
    double r = values[0] * k / 2, h = values[1] * k;
    double top = sign == UF_UNITE ? r - h * std::tan(values[2] * PI / 180) : r;
    if (!(values[0] > 0 && values[1] > 0 && values[2] >= 0 && values[2] < (sign == UF_UNITE ? 90 : 180)) || !(top > 0))
        status = NX_ERR_BAD_GEOMETRY;
    else if (sign == UF_UNITE)
        status = kernel_status(KF_make_cone(at, axis, r, top, h, &tool));
    else
        status = kernel_status(hole_tool(at, axis, r, h, values[2], &tool));
    // What the tool leaves of its faces in the body is the feature's own.
    Feature own;
    if (status == 0)
        track_body(own, tool);
    Object *target = last_feature_of(p, body);
    std::vector<Object *> pieces;
    if (status == 0) {
        status = combine_bodies(p, sign, body, {tool}, &pieces);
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
    Feature &rec = p->features[f->index];
    rec.placed = true;
    for (int i = 0; i < 3; i++) {
        rec.location[i] = location[i];
        rec.xdir[i] = axis[i];
    }
    square_to(axis, rec.ydir);
    *feature_obj_id = f->tag;
    return 0;
}

}  // namespace

extern "C" int UF_MODL_create_simple_hole(double location[3], double direction[3], char *diame, char *depth,
                                          char *angle, tag_t face_li, tag_t face_t1, tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_simple_hole", p);
    return form_feature(p, UF_SUBTRACT, UF_FEAT_TYPE_SIMPLE_HOLE, location, direction, diame, depth, angle, face_li,
                        face_t1, feature_obj_id);
}

extern "C" int UF_MODL_create_boss(double location[3], double direction[3], char *diameter, char *height, char *angle,
                                   tag_t face, tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_boss", p);
    return form_feature(p, UF_UNITE, UF_FEAT_TYPE_BOSS, location, direction, diameter, height, angle, face, NULL_TAG,
                        feature_obj_id);
}

namespace {

int three_parameters(tag_t feature_obj_id, const char *type, int edit, char **diameter, char **depth, char **tip_angle)
{
    if (diameter == nullptr || depth == nullptr || tip_angle == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *diameter = *depth = *tip_angle = nullptr;
    Object *o;
    Feature *f;
    int status = feature_record(feature_obj_id, &o, &f);
    if (status != 0)
        return status;
    if (f->type != type || f->params.size() != 3)
        return NX_ERR_WRONG_TYPE;
    char **out[3] = {diameter, depth, tip_angle};
    return feature_parameter_texts(o->part, *f, edit, out, 3);
}

}  // namespace

extern "C" int UF_MODL_ask_simple_hole_parms(tag_t feature_obj_id, int edit, char **diameter, char **depth,
                                             char **tip_angle)
{
    NX_ENTER_INIT("UF_MODL_ask_simple_hole_parms");
    return three_parameters(feature_obj_id, UF_FEAT_TYPE_SIMPLE_HOLE, edit, diameter, depth, tip_angle);
}

extern "C" int UF_MODL_ask_boss_parms(tag_t feature_obj_id, int edit, char **diameter, char **height, char **angle)
{
    NX_ENTER_INIT("UF_MODL_ask_boss_parms");
    return three_parameters(feature_obj_id, UF_FEAT_TYPE_BOSS, edit, diameter, height, angle);
}
