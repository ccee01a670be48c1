// Sweeps along a guide, tubes and thickened sheets over the kernel
// stand-in's sweeps, and the enquiries of every swept feature: its curves,
// trim objects, limits, offsets and axis.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

const char ROLE_SHEET[] = "Sheet Body";
char ZERO[] = "0";

bool valid_sign(int sign)
{
    return sign >= UF_NULLSIGN && sign <= UF_UNSIGNED;
}

// A guide: the profile of the path objects, each a parent of role ROLE_GUIDE.
int guide_of(Part *p, const tag_t *path, int count, Profile &out)
{
    int status = profile_of(p, path, count, out);
    for (Parent &g : out.parents)
        g.role = ROLE_GUIDE;
    return status;
}

// Kernel bodies handed out by the kernel, as a vector (the array freed).
std::vector<int> taken(int n, int *bodies)
{
    std::vector<int> out(bodies, bodies + n);
    PK_MEMORY_free(bodies);
    return out;
}

// The kernel bodies of a profile swept along a guide.
int guided_sweep(const Profile &profile, const Profile &guide, std::vector<int> *bodies)
{
    KF_profile_t kp = {(int)profile.pieces.size(), profile.pieces.data(), 0};
    int n = 0, *made = nullptr;
    int status = kernel_status(KF_sweep(&kp, (int)guide.pieces.size(), guide.pieces.data(), &n, &made));
    if (status == 0)
        *bodies = taken(n, made);
    return status;
}

// A test may ask for the sheet NX makes of a profile it cannot close
// ("nx_sweep_sheet" armed with nx_test_fail_next or _times): the first
// body's first face as a sheet stands for the bodies, which go.
int sheet_when_asked(std::vector<int> *bodies)
{
    if (take_failure("nx_sweep_sheet") == 0 || bodies->empty())
        return 0;
    std::vector<int> faces = body_entities((*bodies)[0], KI_class_face);
    int sheet = 0;
    int status = faces.empty() ? NX_ERR_KERNEL_FAILED : face_sheet(faces[0], &sheet);
    for (int b : *bodies) {
        int ifail = 0;
        DELENT(&b, &ifail);
    }
    bodies->clear();
    if (status == 0)
        bodies->push_back(sheet);
    return status;
}

// Parameters made, the kernel bodies made by `make` from their values
// (kernel lengths), then the feature; on failure nothing stays.
template <class Make>
int swept_feature(Part *p, const std::vector<const char *> &texts, int sign, const char *type, const char *label,
                  const std::vector<Parent> &parents, tag_t *feature, Make make)
{
    std::vector<uint32_t> params;
    std::vector<double> values;
    int status = make_parameters(p, texts, &params, &values);
    if (status != 0)
        return status;
    double k = kernel_per_unit(p);
    for (double &v : values)
        v *= k;
    std::vector<int> bodies;
    status = make(values, &bodies);
    if (status != 0) {
        drop_parameters(p, params);
        return status;
    }
    return finish_feature(p, sign, bodies, type, label, params, nullptr, parents, feature);
}

// The live swept feature ("SWP104") of a tag, of one of the labels given
// (any when null).
int swept(tag_t tag, const char *label, Object **o, Feature **f)
{
    int status = feature_record(tag, o, f);
    if (status != 0)
        return status;
    if ((*f)->type != UF_FEAT_TYPE_SWEPT || (label != nullptr && (*f)->label != label))
        return NX_ERR_WRONG_TYPE;
    return 0;
}

// The feature's parents of a role, as a heap array for UF_free (null when
// none).
int parents_of(const Object *o, const Feature &f, const char *role, int *count, tag_t **tags)
{
    *count = 0;
    *tags = nullptr;
    Part *p = o->part;
    std::vector<Object *> found;
    auto list = p->object_lists.find(o->index);
    if (list != p->object_lists.end())
        for (size_t i = 0; i < list->second.parents.size() && i < f.roles.size(); i++) {
            Object *parent = object_at(p, list->second.parents[i]);
            if (parent->alive && f.roles[i] == role)
                found.push_back(parent);
        }
    return found.empty() ? 0 : tags_of(found, tags, count);
}

// Texts of parameters `first`.. into `out`, or "0" where the feature has
// none; all or none.
int texts_of(Part *p, const Feature &f, int edit, const std::vector<int> &slots, const std::vector<char **> &out)
{
    for (size_t i = 0; i < out.size(); i++) {
        int at = slots[i];
        *out[i] = at >= 0 && at < (int)f.params.size() ? parameter_text(p, f.params[at], edit) : dup_text(ZERO);
        if (*out[i] == nullptr) {
            for (size_t k = 0; k < i; k++) {
                std::free(*out[k]);
                *out[k] = nullptr;
            }
            return NX_ERR_BAD_FORMULA;
        }
    }
    return 0;
}

// The trim record of an extrusion's trim objects (null when none).
int trim_record(const Object *o, const Feature &f, UF_MODL_SWEEP_TRIM_object_p_t *trim)
{
    *trim = nullptr;
    int n = 0;
    tag_t *objects = nullptr;
    int status = parents_of(o, f, ROLE_TRIM, &n, &objects);
    if (status != 0 || n == 0)
        return status;
    *trim = static_cast<UF_MODL_SWEEP_TRIM_object_p_t>(std::calloc(1, sizeof(UF_MODL_SWEEP_TRIM_object_t)));
    if (*trim == nullptr) {
        std::free(objects);
        return NX_ERR_NO_MEMORY;
    }
    (*trim)->trim_objects = objects;
    (*trim)->trim_count = n;
    (*trim)->sign = n == 1 ? UF_MODL_TRIM_UP_TO : UF_MODL_TRIM_BETWEEN;
    return 0;
}

// A sweep's texts given back (edit 1) and its profile objects; all or
// none.
void drop_profile_and_texts(const std::vector<char **> &texts, int *num_objects, tag_t **objects)
{
    for (char **t : texts) {
        std::free(*t);
        *t = nullptr;
    }
    std::free(*objects);
    *objects = nullptr;
    *num_objects = 0;
}

int profile_and_texts(const Object *o, const Feature &f, const std::vector<int> &slots,
                      const std::vector<char **> &texts, int *num_objects, tag_t **objects)
{
    int status = texts_of(o->part, f, 1, slots, texts);
    if (status == 0 && (status = parents_of(o, f, ROLE_SECTION, num_objects, objects)) != 0)
        drop_profile_and_texts(texts, num_objects, objects);
    return status;
}

void region_out(double region_point[3], logical *region_specified, logical *solid_creation)
{
    if (region_point != nullptr)
        region_point[0] = region_point[1] = region_point[2] = 0;
    if (region_specified != nullptr)
        *region_specified = FALSE;
    if (solid_creation != nullptr)
        *solid_creation = TRUE;
}

}  // namespace

extern "C" void UF_MODL_init_string_list(UF_STRING_p_t list)
{
    if (list == nullptr)
        return;
    list->num = 0;
    list->string = nullptr;
    list->dir = nullptr;
    list->id = nullptr;
}

extern "C" int UF_MODL_create_string_list(int num_string, int num_object, UF_STRING_p_t list)
{
    if (list == nullptr || num_string < 0 || num_object < 0)
        return NX_ERR_BAD_ARGUMENT;
    UF_MODL_init_string_list(list);
    size_t ns = num_string > 0 ? num_string : 1, no = num_object > 0 ? num_object : 1;
    list->string = static_cast<int *>(std::calloc(ns, sizeof(int)));
    list->dir = static_cast<int *>(std::calloc(no, sizeof(int)));
    list->id = static_cast<tag_t *>(std::calloc(no, sizeof(tag_t)));
    if (list->string == nullptr || list->dir == nullptr || list->id == nullptr) {
        UF_MODL_free_string_list(list);
        return NX_ERR_NO_MEMORY;
    }
    // Callers fill the strings' counts, directions and objects; the number
    // of strings is the one asked for.
    list->num = num_string;
    return 0;
}

extern "C" void UF_MODL_free_string_list(UF_STRING_p_t list)
{
    if (list == nullptr)
        return;
    std::free(list->string);
    std::free(list->dir);
    std::free(list->id);
    UF_MODL_init_string_list(list);
}

extern "C" int UF_MODL_create_extrusion_path1(tag_t *objects, int object_count, tag_t *path, int path_count,
                                              UF_MODL_SWEEP_TRIM_object_p_t trim_data, char *offsets[2],
                                              double region_point[3], logical region_specified, logical solid_creation,
                                              int option_1, int option_2, tag_t **features, int *number_of_features)
{
    NX_ENTER_PART("UF_MODL_create_extrusion_path1", p);
    (void)region_point;
    (void)region_specified;
    (void)option_1;
    (void)option_2;
    if (features == nullptr || number_of_features == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *features = nullptr;
    *number_of_features = 0;
    if (trim_data != nullptr || !solid_creation)
        return NX_ERR_NOT_SUPPORTED;
    int status = check_offsets(p, offsets);
    if (status != 0)
        return status;
    Profile profile, guide;
    status = profile_of(p, objects, object_count, profile);
    if (status == 0)
        status = guide_of(p, path, path_count, guide);
    if (status != 0)
        return status;
    std::vector<Parent> parents = profile.parents;
    parents.insert(parents.end(), guide.parents.begin(), guide.parents.end());
    std::vector<const char *> texts = {ZERO, ZERO};
    for (int i = 0; i < 2 && offsets != nullptr; i++)
        if (offsets[i] != nullptr)
            texts[i] = offsets[i];
    tag_t feature = NULL_TAG;
    status = swept_feature(p, texts, UF_NULLSIGN, UF_FEAT_TYPE_SWEPT, UF_FEAT_NAME_SWEEP, parents, &feature,
                           [&](const std::vector<double> &, std::vector<int> *bodies) {
                               int made = guided_sweep(profile, guide, bodies);
                               return made == 0 ? sheet_when_asked(bodies) : made;
                           });
    return hand_out(status, feature, features, number_of_features);
}

namespace {

// A tube of outer and inner diameter along the path, named `label`.
int tube_feature(Part *p, uf_list_p_t path_list, char *limit[2], UF_FEATURE_SIGN sign, const char *label,
                 uf_list_p_t *features)
{
    if (path_list == nullptr || limit == nullptr || limit[0] == nullptr || limit[1] == nullptr || features == nullptr ||
        !valid_sign(sign))
        return NX_ERR_BAD_ARGUMENT;
    *features = nullptr;
    std::vector<tag_t> path;
    for (uf_list_p_t n = path_list->next; n != nullptr; n = n->next)
        path.push_back(n->eid);
    Profile guide;
    int status = guide_of(p, path.data(), (int)path.size(), guide);
    if (status != 0)
        return status;
    tag_t feature = NULL_TAG;
    status = swept_feature(
        p, {limit[0], limit[1]}, sign, UF_FEAT_TYPE_SWEPT, label, guide.parents, &feature,
        [&](const std::vector<double> &v, std::vector<int> *bodies) {
            if (!(v[0] > 0 && v[1] >= 0 && v[1] < v[0]))
                return (int)NX_ERR_BAD_GEOMETRY;
            int body = 0;
            int s = kernel_status(KF_make_tube((int)guide.pieces.size(), guide.pieces.data(), v[0], v[1], &body));
            if (s == 0)
                bodies->push_back(body);
            return s;
        });
    if (status != 0)
        return status;
    if ((status = UF_MODL_create_list(features)) == 0 && (status = UF_MODL_put_list_item(*features, feature)) != 0)
        UF_MODL_delete_list(features);
    return status;
}

}  // namespace

extern "C" int UF_MODL_create_tube(uf_list_p_t path_list, char *limit[2], UF_FEATURE_SIGN sign, uf_list_p_t *features)
{
    NX_ENTER_PART("UF_MODL_create_tube", p);
    return tube_feature(p, path_list, limit, sign, UF_FEAT_NAME_TUBE, features);
}

extern "C" int nx_test_create_cable(uf_list_p_t path_list, char *diameters[2], uf_list_p_t *features)
{
    NX_ENTER_PART("nx_test_create_cable", p);
    return tube_feature(p, path_list, diameters, UF_NULLSIGN, UF_FEAT_NAME_CABLE, features);
}

extern "C" int UF_MODL_create_thicken_sheet(tag_t sheet, char *thickness1, char *thickness2, UF_FEATURE_SIGN sign,
                                            tag_t *feature)
{
    NX_ENTER_PART("UF_MODL_create_thicken_sheet", p);
    if (thickness1 == nullptr || thickness2 == nullptr || feature == nullptr || !valid_sign(sign))
        return NX_ERR_BAD_ARGUMENT;
    *feature = NULL_TAG;
    Object *o;
    int status = live_object(sheet, &o);
    if (status != 0)
        return status;
    // A face thickens its sheet.
    if (o->type == UF_solid_type && o->subtype == FACE_SUBTYPE) {
        auto link = o->part->body_links.find(o->index);
        if (link == o->part->body_links.end())
            return NX_ERR_WRONG_TYPE;
        o = object_at(o->part, link->second.body);
    }
    int ps = 0, type = 0;
    if ((status = body_object(o->tag, &o, &ps)) != 0)
        return status;
    if (o->part != p)
        return NX_ERR_WRONG_TYPE;
    if (PK_BODY_ask_type(ps, &type) != 0)
        return NX_ERR_KERNEL_FAILED;
    if (type != UF_MODL_SHEET_BODY)
        return NX_ERR_WRONG_TYPE;
    return swept_feature(p, {thickness1, thickness2}, sign, UF_FEAT_TYPE_THICKEN, "", {{o, ROLE_SHEET}}, feature,
                         [&](const std::vector<double> &v, std::vector<int> *bodies) {
                             if (!(v[0] != v[1]))
                                 return (int)NX_ERR_BAD_GEOMETRY;
                             int body = 0;
                             int s = kernel_status(KF_thicken(ps, v[0], v[1], &body));
                             if (s == 0)
                                 bodies->push_back(body);
                             return s;
                         });
}

extern "C" int UF_MODL_ask_extrusion(tag_t feature, int *num_objects, tag_t **objects,
                                     UF_MODL_SWEEP_TRIM_object_p_t *trim_ptr, char **taper_angle, char *limits[2],
                                     char *offsets[2], double region_point[3], logical *region_specified,
                                     logical *solid_creation, double direction[3])
{
    NX_ENTER_INIT("UF_MODL_ask_extrusion");
    if (num_objects == nullptr || objects == nullptr || trim_ptr == nullptr || taper_angle == nullptr ||
        limits == nullptr || offsets == nullptr || direction == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_objects = 0;
    *objects = nullptr;
    *trim_ptr = nullptr;
    Object *o;
    Feature *f;
    int status = swept(feature, UF_FEAT_NAME_EXTRUDED, &o, &f);
    if (status != 0)
        return status;
    const std::vector<char **> texts = {&limits[0], &limits[1], taper_angle, &offsets[0], &offsets[1]};
    if ((status = profile_and_texts(o, *f, {0, 1, 2, -1, -1}, texts, num_objects, objects)) != 0)
        return status;
    if ((status = trim_record(o, *f, trim_ptr)) != 0) {
        drop_profile_and_texts(texts, num_objects, objects);
        return status;
    }
    region_out(region_point, region_specified, solid_creation);
    std::memcpy(direction, f->xdir, sizeof f->xdir);
    return 0;
}

extern "C" int UF_MODL_ask_revolution(tag_t feature, int *num_objects, tag_t **objects,
                                      UF_MODL_SWEEP_TRIM_object_p_t *trim_ptr, char *limits[2], char *offsets[2],
                                      double region_point[3], logical *region_specified, logical *solid_creation,
                                      double axis_point[3], double direction[3])
{
    NX_ENTER_INIT("UF_MODL_ask_revolution");
    if (num_objects == nullptr || objects == nullptr || trim_ptr == nullptr || limits == nullptr ||
        offsets == nullptr || axis_point == nullptr || direction == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_objects = 0;
    *objects = nullptr;
    *trim_ptr = nullptr;
    Object *o;
    Feature *f;
    int status = swept(feature, UF_FEAT_NAME_REVOLVED, &o, &f);
    if (status != 0)
        return status;
    if ((status = profile_and_texts(o, *f, {0, 1, -1, -1}, {&limits[0], &limits[1], &offsets[0], &offsets[1]},
                                    num_objects, objects)) != 0)
        return status;
    region_out(region_point, region_specified, solid_creation);
    std::memcpy(axis_point, f->location, sizeof f->location);
    std::memcpy(direction, f->xdir, sizeof f->xdir);
    return 0;
}

extern "C" int UF_MODL_ask_sweep_parms(tag_t feature, int edit, char **taper_angle, char **limit1, char **limit2)
{
    NX_ENTER_INIT("UF_MODL_ask_sweep_parms");
    if (taper_angle == nullptr || limit1 == nullptr || limit2 == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    Feature *f;
    int status = swept(feature, nullptr, &o, &f);
    if (status != 0)
        return status;
    // An extrusion's taper is its third parameter; a tube's diameters are
    // no limits, a cable's are its two limits.
    const bool tube = f->label == UF_FEAT_NAME_TUBE;
    int taper = f->label == UF_FEAT_NAME_EXTRUDED ? 2 : -1;
    return texts_of(o->part, *f, edit, {taper, tube ? -1 : 0, tube ? -1 : 1}, {taper_angle, limit1, limit2});
}

extern "C" int UF_MODL_ask_sweep_curves(tag_t feature, int *n_profile, tag_t **profile, int *n_guide, tag_t **guide)
{
    NX_ENTER_INIT("UF_MODL_ask_sweep_curves");
    if (n_profile == nullptr || profile == nullptr || n_guide == nullptr || guide == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *profile = *guide = nullptr;
    *n_profile = *n_guide = 0;
    Object *o;
    Feature *f;
    int status = swept(feature, nullptr, &o, &f);
    if (status == 0 && (status = parents_of(o, *f, ROLE_SECTION, n_profile, profile)) == 0 &&
        (status = parents_of(o, *f, ROLE_GUIDE, n_guide, guide)) != 0) {
        std::free(*profile);
        *profile = nullptr;
        *n_profile = 0;
    }
    return status;
}

extern "C" int UF_MODL_ask_sweep_direction(tag_t feature, double point[3], double direction[3])
{
    NX_ENTER_INIT("UF_MODL_ask_sweep_direction");
    if (point == nullptr || direction == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    Feature *f;
    int status = swept(feature, nullptr, &o, &f);
    if (status != 0)
        return status;
    if (!f->placed)
        return NX_ERR_NO_DIRECTION;
    std::memcpy(point, f->location, sizeof f->location);
    std::memcpy(direction, f->xdir, sizeof f->xdir);
    return 0;
}

namespace {

// The objects of a string list's one string, run in its direction.
int one_string(const UF_STRING_p_t list, std::vector<tag_t> *objects)
{
    if (list == nullptr || list->num < 1 || list->string == nullptr || list->id == nullptr || list->dir == nullptr ||
        list->string[0] < 1)
        return NX_ERR_BAD_ARGUMENT;
    if (list->num > 1)
        return NX_ERR_NOT_SUPPORTED;
    // A string has one direction flag, its first object's place holds it.
    if (list->dir[0] != 1)
        return NX_ERR_NOT_SUPPORTED;
    for (int i = 0; i < list->string[0]; i++)
        objects->push_back(list->id[i]);
    return 0;
}

// Whether the guide's pieces lie on one straight line.
bool straight(Part *p, const std::vector<tag_t> &guide)
{
    const double *first = nullptr;
    double dir[3] = {0, 0, 0};
    for (tag_t t : guide) {
        Object *o;
        if (live_object(t, &o) != 0 || o->type != UF_line_type || o->part != p)
            return false;
        for (int k = 0; k < 2; k++) {
            const double *at = o->d + 3 * k;
            if (first == nullptr) {
                first = at;
                continue;
            }
            double v[3] = {at[0] - first[0], at[1] - first[1], at[2] - first[2]};
            double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            if (len <= p->distance_tolerance)
                continue;
            if (dir[0] == 0 && dir[1] == 0 && dir[2] == 0) {
                for (int i = 0; i < 3; i++)
                    dir[i] = v[i] / len;
                continue;
            }
            double c[3] = {v[1] * dir[2] - v[2] * dir[1], v[2] * dir[0] - v[0] * dir[2], v[0] * dir[1] - v[1] * dir[0]};
            if (std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) > p->distance_tolerance)
                return false;
        }
    }
    return true;
}

void put_method(const UF_METHOD_p_t m, std::vector<double> *out)
{
    out->push_back(m != nullptr ? m->method : 0);
    out->push_back(m != nullptr ? m->inter : 0);
    for (int i = 0; i < 3; i++)
        out->push_back(m != nullptr ? m->value[i] : 0);
}

void get_method(const std::vector<double> &in, size_t at, UF_METHOD_p_t m)
{
    if (m == nullptr)
        return;
    m->method = at < in.size() ? (int)in[at] : 0;
    m->inter = at + 1 < in.size() ? (int)in[at + 1] : 0;
    m->id = NULL_TAG;
    for (int i = 0; i < 3; i++)
        m->value[i] = at + 2 + i < in.size() ? in[at + 2 + i] : 0;
    m->s_curve = nullptr;
}

// A string list of one string of the objects given.
int string_of(const std::vector<tag_t> &objects, UF_STRING_p_t list)
{
    if (list == nullptr)
        return 0;
    if (objects.empty()) {
        UF_MODL_init_string_list(list);
        return 0;
    }
    int status = UF_MODL_create_string_list(1, (int)objects.size(), list);
    if (status != 0)
        return status;
    list->num = 1;
    list->string[0] = (int)objects.size();
    for (size_t i = 0; i < objects.size(); i++) {
        list->dir[i] = 1;
        list->id[i] = objects[i];
    }
    return 0;
}

}  // namespace

extern "C" int UF_MODL_create_sweep(UF_STRING_p_t s_guide, UF_STRING_p_t s_section, UF_STRING_p_t s_spine,
                                    UF_METHOD_p_t orientation, UF_METHOD_p_t scaling, int *alignment, int *inter,
                                    int *body_type, UF_FEATURE_SIGN sign, double tol[3], tag_t *body_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_sweep", p);
    if (body_obj_id == nullptr || !valid_sign(sign))
        return NX_ERR_BAD_ARGUMENT;
    *body_obj_id = NULL_TAG;
    std::vector<tag_t> guide_objects, section_objects;
    int status = one_string(s_guide, &guide_objects);
    if (status == 0)
        status = one_string(s_section, &section_objects);
    if (status != 0)
        return status;
    if ((s_spine != nullptr && s_spine->num != 0) || (body_type != nullptr && *body_type != 1) ||
        (scaling != nullptr && (scaling->method != UF_SWEEP_SCALE_CONSTANT || scaling->value[0] != 1)) ||
        !straight(p, guide_objects))
        return NX_ERR_NOT_SUPPORTED;
    Profile profile, guide;
    status = profile_of(p, section_objects.data(), (int)section_objects.size(), profile);
    if (status == 0)
        status = guide_of(p, guide_objects.data(), (int)guide_objects.size(), guide);
    if (status != 0)
        return status;
    std::vector<Parent> parents = profile.parents;
    parents.insert(parents.end(), guide.parents.begin(), guide.parents.end());
    std::vector<double> kept;
    put_method(orientation, &kept);
    put_method(scaling, &kept);
    kept.push_back(alignment != nullptr ? *alignment : 0);
    kept.push_back(inter != nullptr ? *inter : 0);
    kept.push_back(1);
    for (int i = 0; i < 3; i++)
        kept.push_back(tol != nullptr ? tol[i] : 0);
    status = swept_feature(
        p, {}, sign, UF_FEAT_TYPE_SWEPT, UF_FEAT_NAME_SWEEP, parents, body_obj_id,
        [&](const std::vector<double> &, std::vector<int> *bodies) { return guided_sweep(profile, guide, bodies); });
    if (status == 0) {
        Object *o;
        Feature *f;
        if (feature_record(*body_obj_id, &o, &f) == 0)
            f->sweep = kept;
    }
    return status;
}

extern "C" int UF_MODL_ask_sweep(tag_t feature, UF_STRING_p_t s_guide, UF_STRING_p_t s_section, UF_STRING_p_t s_spine,
                                 UF_METHOD_p_t orientation, UF_METHOD_p_t scaling, int *alignment, int *inter,
                                 int *body_type, double tol[3])
{
    NX_ENTER_INIT("UF_MODL_ask_sweep");
    Object *o;
    Feature *f;
    int status = swept(feature, UF_FEAT_NAME_SWEEP, &o, &f);
    if (status != 0)
        return status;
    int n = 0;
    tag_t *tags = nullptr;
    std::vector<tag_t> guide, section;
    if ((status = parents_of(o, *f, ROLE_GUIDE, &n, &tags)) != 0)
        return status;
    guide.assign(tags, tags + n);
    std::free(tags);
    if ((status = parents_of(o, *f, ROLE_SECTION, &n, &tags)) != 0)
        return status;
    section.assign(tags, tags + n);
    std::free(tags);
    if ((status = string_of(guide, s_guide)) != 0)
        return status;
    if ((status = string_of(section, s_section)) != 0) {
        UF_MODL_free_string_list(s_guide);
        return status;
    }
    string_of({}, s_spine);
    const std::vector<double> &v = f->sweep;
    get_method(v, 0, orientation);
    get_method(v, 5, scaling);
    if (alignment != nullptr)
        *alignment = v.size() == SWEEP_VALUES ? (int)v[10] : 0;
    if (inter != nullptr)
        *inter = v.size() == SWEEP_VALUES ? (int)v[11] : 0;
    if (body_type != nullptr)
        *body_type = 1;
    for (int i = 0; tol != nullptr && i < 3; i++)
        tol[i] = v.size() == SWEEP_VALUES ? v[13 + i] : 0;
    return 0;
}
