// Tapers, hollows and face offsets on an existing solid (uf_modl_taper.h):
// the kernel drafts, shells or moves the faces in place and the feature
// keeps the faces it changed or made; its parameter reads back as the
// expression it was made with.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_mswp.h"
#include "platform/nx_ugopen/uf_modl_taper.h"
#include "platform/nx_geometry/nx_rules.h"

#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace nx;

namespace {

int face_feature(Part *p, const char *type, const char *text, uf_list_p_t faces, const LocalOperation &operation,
                 Object **feature)
{
    if (text == nullptr || faces == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return local_feature(p, type, 0, {text}, faces, FACE_SUBTYPE, operation, feature);
}

}  // namespace

void nx::square_to(const double x[3], double y[3])
{
    int least = std::fabs(x[0]) <= std::fabs(x[1]) ? (std::fabs(x[0]) <= std::fabs(x[2]) ? 0 : 2)
                                                   : (std::fabs(x[1]) <= std::fabs(x[2]) ? 1 : 2);
    double axis[3] = {0, 0, 0};
    axis[least] = 1;
    double c[3] = {axis[1] * x[2] - axis[2] * x[1], axis[2] * x[0] - axis[0] * x[2], axis[0] * x[1] - axis[1] * x[0]};
    double n = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    for (int i = 0; i < 3; i++)
        y[i] = c[i] / n;
}

int nx::ask_one_parameter(tag_t feature, const char *type, int edit, char **text)
{
    if (text == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *text = nullptr;
    Object *o;
    Feature *f;
    int status = feature_record(feature, &o, &f);
    if (status != 0)
        return status;
    if (f->type != type || f->params.size() != 1)
        return NX_ERR_WRONG_TYPE;
    char **out[1] = {text};
    return feature_parameter_texts(o->part, *f, edit, out, 1);
}

extern "C" int UF_MODL_create_face_taper(double origin[3], double direction[3], char *angle, uf_list_p_t faces,
                                         tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_face_taper", p);
    if (origin == nullptr || direction == nullptr || feature_obj_id == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature_obj_id = NULL_TAG;
    double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    if (!(length > 0))
        return NX_ERR_BAD_GEOMETRY;
    double k = kernel_per_unit(p);
    double point[3] = {origin[0] * k, origin[1] * k, origin[2] * k};
    double pull[3] = {direction[0] / length, direction[1] / length, direction[2] / length};
    auto taper = [&](int body, const std::vector<int> &list, const std::vector<double> &v) {
        // The angle was scaled with the lengths; it is degrees.
        double degrees = v[0] / k;
        if (!(degrees != 0 && std::fabs(degrees) < 90))
            return (int)KI_bad_parameter;
        return KF_taper_faces(body, (int)list.size(), list.data(), point, pull, degrees * QX_PI / 180);
    };
    Object *f = nullptr;
    int status = face_feature(p, UF_FEAT_TYPE_TAPER, angle, faces, taper, &f);
    if (status != 0)
        return status;
    Feature &rec = p->features[f->index];
    // Its X direction the pull, its Y a direction square to it.
    rec.placed = true;
    square_to(pull, rec.ydir);
    for (int i = 0; i < 3; i++) {
        rec.location[i] = origin[i];
        rec.xdir[i] = pull[i];
    }
    *feature_obj_id = f->tag;
    return 0;
}

namespace {

std::vector<int> kernel_connected(int entity, int cls)
{
    int list = 0, count = 0, ifail = 0;
    IDCOEN(&entity, &cls, &list, &count, &ifail);
    return ifail == 0 ? kernel_tags(list) : std::vector<int>();
}

// The distance of a kernel entity's vertices from the plane through
// `point` square to the unit `normal` (kernel lengths): the largest.
double off_plane(int entity, const double point[3], const double normal[3])
{
    double most = 0;
    for (int v : kernel_connected(entity, KI_class_vertex)) {
        int pt = 0, ifail = 0;
        double at[3];
        IDPOFV(&v, &pt, &ifail);
        if (ifail == 0)
            OUTPOI(&pt, at, &ifail);
        if (ifail != 0)
            return HUGE_VAL;
        most = std::fmax(most, std::fabs((at[0] - point[0]) * normal[0] + (at[1] - point[1]) * normal[1] +
                                         (at[2] - point[2]) * normal[2]));
    }
    return most;
}

const double ON_PLANE = 1e-9;  // metres: a vertex this near the edges' plane lies in it

}  // namespace

extern "C" int UF_SO_create_dirr_doubles(tag_t object_in_part, int update_option, const double direction[3],
                                         tag_t *direction_tag)
{
    NX_ENTER_INIT("UF_SO_create_dirr_doubles");
    if (direction_tag == nullptr || direction == nullptr || update_option < 0 || update_option > 4)
        return NX_ERR_BAD_ARGUMENT;
    *direction_tag = NULL_TAG;
    Object *o = find_object(object_in_part);
    Part *p = o != nullptr ? o->part : find_part(object_in_part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    const double length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    if (!(length > 0) || !std::isfinite(length))
        return NX_ERR_BAD_GEOMETRY;
    Shape dir;
    dir.type = UF_direction_type;
    dir.nd = 3;
    for (int i = 0; i < 3; i++)
        dir.d[i] = direction[i] / length;
    return create_checked(p, dir, direction_tag);
}

extern "C" int UF_MODL_create_taper_from_edges(tag_t direction_tag, char *angle_str, logical taper_all_instances,
                                               int num_edges, tag_t edges[], tag_t *feature_tag)
{
    NX_ENTER_PART("UF_MODL_create_taper_from_edges", p);
    if (feature_tag == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature_tag = NULL_TAG;
    if (angle_str == nullptr || edges == nullptr || num_edges < 1 || taper_all_instances)
        return NX_ERR_BAD_ARGUMENT;
    double pull[3];
    int status = UF_SO_ask_direction_of_dirr(direction_tag, pull);
    if (status != 0)
        return status;
    uf_list_p_t list = nullptr;
    if ((status = UF_MODL_create_list(&list)) != 0)
        return status;
    for (int i = 0; i < num_edges && status == 0; i++)
        status = UF_MODL_put_list_item(list, edges[i]);
    double k = kernel_per_unit(p), point[3] = {0, 0, 0};
    std::vector<int> tapered;
    auto taper = [&](int body, const std::vector<int> &edge_list, const std::vector<double> &v) {
        double degrees = v[0] / k;
        if (!(degrees != 0 && std::fabs(degrees) < 90))
            return (int)KI_bad_parameter;
        // The plane of the edges: through the first edge's first vertex.
        std::vector<int> first = kernel_connected(edge_list[0], KI_class_vertex);
        int pt = 0, ifail = 0;
        if (first.empty())
            return (int)KI_bad_parameter;
        IDPOFV(&first[0], &pt, &ifail);
        if (ifail == 0)
            OUTPOI(&pt, point, &ifail);
        if (ifail != 0)
            return ifail;
        std::vector<int> faces;
        for (int e : edge_list) {
            if (off_plane(e, point, pull) > ON_PLANE)
                return (int)KI_bad_parameter;
            for (int f : kernel_connected(e, KI_class_face))
                if (off_plane(f, point, pull) > ON_PLANE && std::find(faces.begin(), faces.end(), f) == faces.end())
                    faces.push_back(f);
        }
        // Edges off the plane or without a face leaving it name no taper.
        if (faces.empty())
            return (int)KI_bad_parameter;
        tapered = faces;
        return KF_taper_faces(body, (int)faces.size(), faces.data(), point, pull, degrees * QX_PI / 180);
    };
    Object *f = nullptr;
    if (status == 0)
        status = local_feature(p, UF_FEAT_TYPE_TAPER, 0, {angle_str}, list, EDGE_SUBTYPE, taper, &f);
    UF_MODL_delete_list(&list);
    if (status != 0)
        return status;
    Feature &rec = p->features[f->index];
    // Its own faces are those it tapered, as a face taper's are.
    rec.faces = tapered;
    for (std::string &role : rec.roles)
        if (role == std::string(" edge_refs  from ") + UF_FEAT_TYPE_TAPER)
            role = std::string(" Edge  from ") + UF_FEAT_TYPE_TAPER;
    rec.placed = true;
    square_to(pull, rec.ydir);
    for (int i = 0; i < 3; i++) {
        rec.location[i] = point[i] / k;
        rec.xdir[i] = pull[i];
    }
    *feature_tag = f->tag;
    return 0;
}

extern "C" int UF_MODL_create_hollow(char *thickness, uf_list_p_t face_list, tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_hollow", p);
    if (feature_obj_id == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature_obj_id = NULL_TAG;
    auto hollow = [](int body, const std::vector<int> &list, const std::vector<double> &v) {
        if (v[0] == 0 || !std::isfinite(v[0]))
            return (int)KI_bad_parameter;
        return KF_hollow(body, (int)list.size(), list.data(), std::fabs(v[0]),
                         v[0] < 0 ? KF_hollow_inside : KF_hollow_outside);
    };
    Object *f = nullptr;
    int status = face_feature(p, UF_FEAT_TYPE_HOLLOW, thickness, face_list, hollow, &f);
    int pierced = 0;
    if (status == 0 && UF_MODL_ask_list_count(face_list, &pierced) == 0)
        p->features[f->index].data = {(double)pierced};
    // NX names the faces a hollow takes away its pierced faces.
    if (status == 0)
        for (std::string &role : p->features[f->index].roles)
            if (role == std::string(" Face  from ") + UF_FEAT_TYPE_HOLLOW)
                role = std::string(" pierced_face  from ") + UF_FEAT_TYPE_HOLLOW;
    if (status == 0)
        *feature_obj_id = f->tag;
    return status;
}

extern "C" int UF_MODL_create_face_offset(char *offset, uf_list_p_t face_list, tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_face_offset", p);
    if (feature_obj_id == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature_obj_id = NULL_TAG;
    auto move = [](int body, const std::vector<int> &list, const std::vector<double> &v) {
        if (v[0] == 0 || !std::isfinite(v[0]))
            return (int)KI_bad_parameter;
        return KF_offset_faces(body, (int)list.size(), list.data(), v[0]);
    };
    Object *f = nullptr;
    int status = face_feature(p, UF_FEAT_TYPE_OFFSET, offset, face_list, move, &f);
    if (status == 0)
        *feature_obj_id = f->tag;
    return status;
}

extern "C" int UF_MODL_ask_taper_parms(tag_t feature_obj_id, int edit, char **angle)
{
    NX_ENTER_INIT("UF_MODL_ask_taper_parms");
    return ask_one_parameter(feature_obj_id, UF_FEAT_TYPE_TAPER, edit, angle);
}

extern "C" int UF_MODL_ask_hollow_parms(tag_t feature_obj_id, int edit, char **thickness)
{
    NX_ENTER_INIT("UF_MODL_ask_hollow_parms");
    return ask_one_parameter(feature_obj_id, UF_FEAT_TYPE_HOLLOW, edit, thickness);
}

extern "C" int UF_MODL_ask_offset_parms(tag_t feature_obj_id, int edit, char **offset)
{
    NX_ENTER_INIT("UF_MODL_ask_offset_parms");
    return ask_one_parameter(feature_obj_id, UF_FEAT_TYPE_OFFSET, edit, offset);
}

extern "C" int UF_MODL_ask_hollow_data(tag_t feature_obj_id, UF_MODL_hollow_data_t *data)
{
    NX_ENTER_INIT("UF_MODL_ask_hollow_data");
    if (data == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::memset(data, 0, sizeof *data);
    Object *o;
    Feature *f;
    int status = typed_feature(feature_obj_id, UF_FEAT_TYPE_HOLLOW, 1, &o, &f);
    if (status != 0)
        return status;
    // A hollow of an older file does not know how many faces it pierced.
    int pierced = f->data.empty() ? 0 : (int)f->data[0];
    char **out[1] = {&data->thickness};
    if ((status = feature_parameter_texts(o->part, *f, 1, out, 1)) != 0)
        return status;
    if (pierced > 0 && (data->pierced_faces = static_cast<tag_t *>(std::calloc(pierced, sizeof(tag_t)))) == nullptr) {
        UF_MODL_free_hollow_data(data);
        return NX_ERR_NO_MEMORY;
    }
    data->n_pierced_faces = pierced;
    data->tolerance = o->part->distance_tolerance;
    return 0;
}

extern "C" void UF_MODL_free_hollow_data(UF_MODL_hollow_data_t *data)
{
    if (data == nullptr)
        return;
    std::free(data->thickness);
    std::free(data->pierced_faces);
    std::free(data->boundary_faces);
    std::free(data->offset_faces);
    for (int i = 0; data->offset_thicknesses != nullptr && i < data->n_offset_faces; i++)
        std::free(data->offset_thicknesses[i]);
    std::free(data->offset_thicknesses);
    std::memset(data, 0, sizeof *data);
}
