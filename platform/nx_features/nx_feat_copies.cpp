// Bodies copied by a feature: a datum plane fixed at a point with a normal,
// a body mirrored about a plane or datum plane ("MIRROR", a new body), and
// a body scaled uniformly about a centre ("SCALE", the body itself, its
// factor an expression; its calls are in nx_feat_scale.cpp). Both are the
// kernel's placed copies.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cmath>
#include <unordered_map>

using namespace nx;

namespace nx {

int create_datum(Part *part, const Shape &shape, const char *feature_type, tag_t *datum)
{
    tag_t made = NULL_TAG;
    int status = create_checked(part, shape, &made);
    if (status != 0)
        return status;
    Object *o = find_object(made);
    if (create_feature(part, feature_type, {o}) == nullptr) {
        delete_object(o);
        return NX_ERR_NO_MEMORY;
    }
    *datum = made;
    return 0;
}

}  // namespace nx

namespace {

// The feature that made an object, as a parent of a new feature.
void add_parent(Part *p, Object *o, const char *role, std::vector<Parent> *parents)
{
    Object *f = nullptr;
    if (o->type == UF_solid_type) {
        f = last_feature_of(p, o);
    } else {
        tag_t feature = NULL_TAG;
        if (UF_MODL_ask_object_feat(o->tag, &feature) == 0)
            f = find_object(feature);
    }
    if (f != nullptr)
        parents->push_back({f, role});
}

// The features that follow the faces and edges of a body whose kernel body
// is replaced by a placed copy of it: each entity becomes the one at its
// place in the copy's order (a copy keeps the order).
void follow_copy(Part *p, const Object *body, int ps, int copy)
{
    const int classes[2] = {KI_class_face, KI_class_edge};
    for (int cls : classes) {
        std::vector<int> before = body_entities(ps, cls), after = body_entities(copy, cls);
        if (before.size() != after.size())
            continue;
        std::unordered_map<int, int> place;
        for (size_t i = 0; i < before.size(); i++)
            place[before[i]] = after[i];
        for (auto &f : p->features) {
            if (!f.second.tracked || f.second.body != body->index)
                continue;
            for (int &t : cls == KI_class_face ? f.second.faces : f.second.edges) {
                auto it = place.find(t);
                if (it != place.end())
                    t = it->second;
            }
        }
    }
}

}  // namespace

extern "C" int UF_MODL_ask_datum_plane(tag_t dplane, double origin[3], double normal[3])
{
    NX_ENTER_INIT("UF_MODL_ask_datum_plane");
    if (origin == nullptr || normal == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = typed_object(dplane, UF_datum_plane_type, &o);
    if (status != 0)
        return status;
    for (int i = 0; i < 3; i++) {
        origin[i] = o->d[i];
        normal[i] = o->d[3 + i];
    }
    return 0;
}

extern "C" int UF_MODL_create_mirror_body(tag_t body, tag_t dplane, tag_t *mirror_feature)
{
    NX_ENTER_PART("UF_MODL_create_mirror_body", p);
    if (mirror_feature == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *mirror_feature = NULL_TAG;
    Object *b, *plane;
    int ps = 0;
    int status = solid_object(body, &b, &ps);
    if (status == 0)
        status = live_object(dplane, &plane);
    if (status != 0)
        return status;
    if ((plane->type != UF_datum_plane_type && plane->type != UF_plane_type) || b->part != p || plane->part != p)
        return NX_ERR_WRONG_TYPE;
    const double k = kernel_per_unit(p);
    const double point[3] = {plane->d[0] * k, plane->d[1] * k, plane->d[2] * k};
    int copy = 0;
    status = kernel_status(KF_copy_mirrored(ps, point, &plane->d[3], &copy));
    if (status != 0)
        return status;
    Object *mirrored = nullptr;
    status = add_body_object(p, copy, &mirrored);
    if (status != 0) {
        int ifail = 0;
        DELENT(&copy, &ifail);
        return status;
    }
    std::vector<Parent> parents;
    add_parent(p, b, ROLE_TARGET, &parents);
    add_parent(p, plane, ROLE_TOOL, &parents);
    // The plane itself is a reference too, as NX names a mirror's plane.
    parents.push_back({plane, "Mirror Plane from MIRROR"});
    Object *f = add_solid_feature(p, UF_FEAT_TYPE_MIRROR, "", {}, 0, mirrored, parents);
    if (f == nullptr) {
        delete_object(mirrored);
        return NX_ERR_NO_MEMORY;
    }
    track_body(p->features[f->index], copy);
    *mirror_feature = f->tag;
    return 0;
}

int nx::scale_body_about(Part *p, tag_t body, const double centre[3], const char *scale_factor, tag_t *feature)
{
    Object *b;
    int ps = 0;
    int status = solid_object(body, &b, &ps);
    if (status != 0)
        return status;
    if (b->part != p)
        return NX_ERR_WRONG_TYPE;
    std::vector<uint32_t> params;
    std::vector<double> values;
    status = make_parameters(p, {scale_factor}, &params, &values);
    if (status != 0)
        return status;
    if (!(values[0] > 0) || !std::isfinite(values[0])) {
        drop_parameters(p, params);
        return NX_ERR_BAD_GEOMETRY;
    }
    const double k = kernel_per_unit(p);
    double at[3] = {centre[0] * k, centre[1] * k, centre[2] * k};
    int scaled = 0;
    status = kernel_status(KF_copy_scaled(ps, at, values[0], &scaled));
    if (status != 0) {
        drop_parameters(p, params);
        return status;
    }
    std::vector<Parent> parents;
    add_parent(p, b, ROLE_TARGET, &parents);
    // The body keeps its object and tag; its kernel body is the scaled one.
    follow_copy(p, b, ps, scaled);
    drop_body(b);
    link_body_object(b, scaled);
    Object *f = add_solid_feature(p, UF_FEAT_TYPE_SCALE, "", params, 0, b, parents);
    if (f == nullptr)
        return NX_ERR_NO_MEMORY;
    p->features[f->index].data.assign(centre, centre + 3);
    *feature = f->tag;
    return 0;
}
