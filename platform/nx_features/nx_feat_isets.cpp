// Instance sets (uf_modl_iset.h): the repeated form features' tools built
// again at each place of the pattern and combined with their body at once;
// the set and one INSTANCE feature per place and repeated feature.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_features/nx_form_tools.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_modl_iset.h"

#include "platform/kernel_ki/ki_session.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

using namespace nx;

namespace {

const char ROLE_MASTER[] = "Master Feature";  // the stand-in's own words
const char ROLE_ISET[] = "Instance Set";

// A place of the pattern: a rigid motion of part coordinates, 3 x 3 then
// the translation.
struct Motion {
    double r[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double t[3] = {0, 0, 0};
    void point(const double in[3], double out[3]) const
    {
        for (int i = 0; i < 3; i++)
            out[i] = r[3 * i] * in[0] + r[3 * i + 1] * in[1] + r[3 * i + 2] * in[2] + t[i];
    }
    void vector(const double in[3], double out[3]) const
    {
        for (int i = 0; i < 3; i++)
            out[i] = r[3 * i] * in[0] + r[3 * i + 1] * in[1] + r[3 * i + 2] * in[2];
    }
};

// The turn by `angle` radians about the axis through `at` along unit `d`.
Motion turn(const double at[3], const double d[3], double angle)
{
    Motion m;
    double c = std::cos(angle), s = std::sin(angle), v = 1 - c;
    double r[9] = {c + d[0] * d[0] * v,        d[0] * d[1] * v - d[2] * s, d[0] * d[2] * v + d[1] * s,
                   d[1] * d[0] * v + d[2] * s, c + d[1] * d[1] * v,        d[1] * d[2] * v - d[0] * s,
                   d[2] * d[0] * v - d[1] * s, d[2] * d[1] * v + d[0] * s, c + d[2] * d[2] * v};
    std::memcpy(m.r, r, sizeof r);
    double moved[3];
    m.vector(at, moved);
    for (int i = 0; i < 3; i++)
        m.t[i] = at[i] - moved[i];
    return m;
}

// The values of a feature's parameters as the model stands.
int parameter_values(Part *p, const Feature &f, std::vector<double> *values)
{
    values->clear();
    for (uint32_t slot : f.params) {
        Object *e = object_at(p, slot);
        double v = 0;
        if (!e->alive || eval_formula(p, p->expressions[e->index].formula, &v) != 0)
            return NX_ERR_BAD_FORMULA;
        values->push_back(v);
    }
    return 0;
}

struct Master {
    Object *feature;
    std::vector<double> values;
};

// The features of the list: the form features to repeat (all on one solid,
// all of one sign) and the datum axes kept as parents.
int masters_of(Part *p, uf_list_p_t list, std::vector<Master> *masters, std::vector<Object *> *axes, Object **body)
{
    int count = 0;
    int status = UF_MODL_ask_list_count(list, &count);
    if (status != 0)
        return status;
    *body = nullptr;
    int sign = 0;
    for (int i = 0; i < count; i++) {
        tag_t tag = NULL_TAG;
        Object *o;
        Feature *f;
        if ((status = UF_MODL_ask_list_item(list, i, &tag)) != 0 || (status = feature_record(tag, &o, &f)) != 0)
            return status;
        if (o->part != p)
            return NX_ERR_WRONG_TYPE;
        if (f->type == "DATUM_AXIS") {
            axes->push_back(o);
            continue;
        }
        int s = form_sign(f->type);
        Object *b = feature_body(p, *f);
        if (s == 0 || !f->placed)
            return NX_ERR_NOT_SUPPORTED;  // only form features are repeated
        if (b == nullptr)
            return NX_ERR_BAD_STATE;
        if ((*body != nullptr && b != *body) || (sign != 0 && s != sign))
            return NX_ERR_NOT_SUPPORTED;
        *body = b;
        sign = s;
        Master m = {o, {}};
        if ((status = parameter_values(p, *f, &m.values)) != 0)
            return status;
        masters->push_back(m);
    }
    return masters->empty() ? NX_ERR_BAD_ARGUMENT : 0;
}

// The set over its places (the first the identity): every repeated
// feature's tool at every other place, combined with the body, then the
// set's feature and its INSTANCE features.
int make_set(Part *p, const char *type, const std::vector<uint32_t> &slots, const double location[3],
             const double xdir[3], const double ydir[3], const std::vector<Motion> &places,
             const std::vector<Master> &masters, const std::vector<Object *> &axes, Object *body, tag_t *set)
{
    int ps = 0;
    Object *b = nullptr;
    int status = solid_object(body->tag, &b, &ps);
    if (status != 0)
        return status;
    double k = kernel_per_unit(p);
    std::vector<int> tools;
    std::vector<Feature> own(masters.size() * places.size());
    for (size_t m = 0; m < masters.size() && status == 0; m++) {
        const Feature &f = p->features[masters[m].feature->index];
        for (size_t i = 1; i < places.size() && status == 0; i++) {
            FormPlace at;
            double loc[3];
            places[i].point(f.location, loc);
            places[i].vector(f.xdir, at.axis);
            places[i].vector(f.ydir, at.xdir);
            for (int c = 0; c < 3; c++)
                at.at[c] = loc[c] * k;
            int tool = 0;
            double radius = f.data.empty() ? 0 : f.data[0] * k;
            status = form_tool(f.type, masters[m].values, k, at, radius, &tool);
            if (status == 0 && tool_misses(ps, tool, form_sign(f.type)))
                status = NX_ERR_TOOL_OUTSIDE_TARGET;
            if (tool != 0 && status != 0) {
                int drop = 0;
                DELENT(&tool, &drop);
            }
            if (status == 0) {
                tools.push_back(tool);
                track_body(own[m * places.size() + i], tool);
            }
        }
    }
    std::vector<Object *> pieces;
    int sign = form_sign(p->features[masters[0].feature->index].type);
    if (status == 0 && !tools.empty())
        status = combine_bodies(p, sign, body, tools, &pieces);
    if (status == 0 && !tools.empty() && pieces.size() != 1)
        status = NX_ERR_KERNEL_FAILED;  // cannot be: tools on a face cut nothing off
    if (status != 0) {
        int drop = 0;
        for (int t : tools)
            if (entity_class(t) != 0)
                DELENT(&t, &drop);
        return status;
    }
    if (!tools.empty()) {
        follow_history(p, ps, {body->index});
        for (Feature &o : own)
            if (o.tracked)
                follow_history(ps, o);
    }
    std::vector<Parent> parents;
    for (const Master &m : masters)
        parents.push_back({m.feature, ROLE_MASTER});
    for (Object *a : axes)
        parents.push_back({a, ROLE_MASTER});
    Object *s = add_solid_feature(p, type, "", slots, 0, body, parents);
    if (s == nullptr)
        return NX_ERR_NO_MEMORY;
    Feature &rec = p->features[s->index];
    rec.placed = true;
    std::memcpy(rec.location, location, sizeof rec.location);
    std::memcpy(rec.xdir, xdir, sizeof rec.xdir);
    std::memcpy(rec.ydir, ydir, sizeof rec.ydir);
    for (size_t m = 0; m < masters.size(); m++) {
        const Feature master = p->features[masters[m].feature->index];
        for (size_t i = 0; i < places.size(); i++) {
            Object *inst = add_solid_feature(p, UF_FEAT_TYPE_INSTANCE, "INSTANCE[" + std::to_string(i) + "]", {}, 0,
                                             body, {{s, ROLE_ISET}, {masters[m].feature, ROLE_MASTER}});
            if (inst == nullptr)
                return NX_ERR_NO_MEMORY;
            Feature &r = p->features[inst->index];
            r.placed = true;
            places[i].point(master.location, r.location);
            places[i].vector(master.xdir, r.xdir);
            places[i].vector(master.ydir, r.ydir);
            r.tracked = true;
            const Feature &from = i == 0 ? master : own[m * places.size() + i];
            r.faces = from.faces;
            r.edges = from.edges;
        }
    }
    *set = s->tag;
    return 0;
}

int whole_count(double value, int *n)
{
    if (!(value >= 1 && value < 10000))
        return NX_ERR_BAD_GEOMETRY;
    *n = (int)value;
    return 0;
}

int unit_of(const double in[3], double out[3])
{
    double l = std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
    if (!(l > 0))
        return NX_ERR_BAD_GEOMETRY;
    for (int i = 0; i < 3; i++)
        out[i] = in[i] / l;
    return 0;
}

// The set's parameters made, the features checked, then the set; on
// failure the parameters go.
int iset(Part *p, const char *type, int method, const std::vector<const char *> &texts, uf_list_p_t list,
         const std::function<int(const std::vector<double> &, std::vector<Motion> *, double[3], double[3], double[3])>
             &pattern,
         tag_t *feature)
{
    if (feature == nullptr || list == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature = NULL_TAG;
    for (const char *t : texts)
        if (t == nullptr)
            return NX_ERR_BAD_ARGUMENT;
    if (method < 0 || method > 2)
        return NX_ERR_BAD_ARGUMENT;
    std::vector<Master> masters;
    std::vector<Object *> axes;
    Object *body = nullptr;
    int status = masters_of(p, list, &masters, &axes, &body);
    if (status != 0)
        return status;
    std::vector<uint32_t> slots;
    std::vector<double> values;
    if ((status = make_parameters(p, texts, &slots, &values)) != 0)
        return status;
    std::vector<Motion> places;
    double location[3], xdir[3], ydir[3];
    status = pattern(values, &places, location, xdir, ydir);
    if (status == 0)
        status = make_set(p, type, slots, location, xdir, ydir, places, masters, axes, body, feature);
    if (status != 0)
        drop_parameters(p, slots);
    return status;
}

}  // namespace

extern "C" int UF_MODL_create_circular_iset(int method, double origin[3], double direction[3], char *number,
                                            char *angle, uf_list_p_t feature_list, tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_circular_iset", p);
    if (origin == nullptr || direction == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    double at[3] = {origin[0], origin[1], origin[2]}, d[3];
    if (unit_of(direction, d) != 0)
        return NX_ERR_BAD_GEOMETRY;
    auto round = [&](const std::vector<double> &v, std::vector<Motion> *places, double loc[3], double x[3],
                     double y[3]) {
        int n = 0;
        int status = whole_count(v[0], &n);
        if (status != 0)
            return status;
        for (int i = 0; i < n; i++)
            places->push_back(turn(at, d, i * v[1] * QX_PI / 180));
        std::memcpy(loc, at, sizeof at);
        std::memcpy(x, d, sizeof d);
        square_to(d, y);
        return 0;
    };
    return iset(p, UF_FEAT_TYPE_CIRCULAR_ISET, method, {number, angle}, feature_list, round, feature_obj_id);
}

extern "C" int UF_MODL_create_linear_iset(int method, char *number_in_x, char *distance_x, char *number_in_y,
                                          char *distance_y, uf_list_p_t feature_list, tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_linear_iset", p);
    tag_t wcs = NULL_TAG, matrix = NULL_TAG;
    double origin[3], m[9];
    int status = UF_CSYS_ask_wcs(&wcs);
    if (status == 0)
        status = UF_CSYS_ask_csys_info(wcs, &matrix, origin);
    if (status == 0)
        status = UF_CSYS_ask_matrix_values(matrix, m);
    if (status != 0)
        return status;
    auto grid = [&](const std::vector<double> &v, std::vector<Motion> *places, double loc[3], double x[3],
                    double y[3]) {
        int nx_ = 0, ny_ = 0;
        int s = whole_count(v[0], &nx_);
        if (s == 0)
            s = whole_count(v[2], &ny_);
        if (s != 0)
            return s;
        for (int j = 0; j < ny_; j++)
            for (int i = 0; i < nx_; i++) {
                Motion mo;
                for (int c = 0; c < 3; c++)
                    mo.t[c] = i * v[1] * m[c] + j * v[3] * m[3 + c];
                places->push_back(mo);
            }
        std::memcpy(loc, origin, sizeof origin);
        std::memcpy(x, m, 3 * sizeof(double));
        std::memcpy(y, m + 3, 3 * sizeof(double));
        return 0;
    };
    return iset(p, UF_FEAT_TYPE_LINEAR_ISET, method, {number_in_x, distance_x, number_in_y, distance_y}, feature_list,
                grid, feature_obj_id);
}

extern "C" int UF_MODL_ask_circular_iset_parms(tag_t feature_obj_id, int edit, char **radius, char **number,
                                               char **angle)
{
    NX_ENTER_INIT("UF_MODL_ask_circular_iset_parms");
    if (radius == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *radius = nullptr;
    return form_parameters(feature_obj_id, UF_FEAT_TYPE_CIRCULAR_ISET, edit, {number, angle}, nullptr);
}

extern "C" int UF_MODL_ask_linear_iset_parms(tag_t feature_obj_id, int edit, char **number_in_x, char **number_in_y,
                                             char **distance_x, char **distance_y)
{
    NX_ENTER_INIT("UF_MODL_ask_linear_iset_parms");
    return form_parameters(feature_obj_id, UF_FEAT_TYPE_LINEAR_ISET, edit,
                           {number_in_x, distance_x, number_in_y, distance_y}, nullptr);
}

namespace {

// An INSTANCE feature and its parent of a role.
int instance_parent(tag_t instance, const char *role, tag_t *out)
{
    if (out == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *out = NULL_TAG;
    Object *o;
    Feature *f;
    int status = typed_feature(instance, UF_FEAT_TYPE_INSTANCE, 0, &o, &f);
    if (status != 0)
        return status;
    const std::vector<uint32_t> &parents = list_of(o)->parents;
    for (size_t k = 0; k < parents.size() && k < f->roles.size(); k++)
        if (f->roles[k] == role && object_at(o->part, parents[k])->alive) {
            *out = object_at(o->part, parents[k])->tag;
            return 0;
        }
    return NX_ERR_NOT_FOUND;  // its set or master was deleted
}

}  // namespace

extern "C" int UF_MODL_ask_instance(tag_t feature_obj_id, uf_list_p_t *instances)
{
    NX_ENTER_INIT("UF_MODL_ask_instance");
    if (instances == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *instances = nullptr;
    Object *o;
    Feature *f;
    int status = feature_record(feature_obj_id, &o, &f);
    if (status != 0)
        return status;
    if (f->type != UF_FEAT_TYPE_CIRCULAR_ISET && f->type != UF_FEAT_TYPE_LINEAR_ISET)
        return NX_ERR_WRONG_TYPE;
    Part *p = o->part;
    if ((status = UF_MODL_create_list(instances)) != 0)
        return status;
    for (Object *g : live_members(p, p->feature_order)) {
        const Feature &r = p->features[g->index];
        if (r.type != UF_FEAT_TYPE_INSTANCE)
            continue;
        const std::vector<uint32_t> &parents = list_of(g)->parents;
        if (!parents.empty() && parents[0] == o->index && (status = UF_MODL_put_list_item(*instances, g->tag)) != 0) {
            UF_MODL_delete_list(instances);
            return status;
        }
    }
    return 0;
}

extern "C" int UF_MODL_ask_instance_iset(tag_t instance, tag_t *iset)
{
    NX_ENTER_INIT("UF_MODL_ask_instance_iset");
    return instance_parent(instance, ROLE_ISET, iset);
}

extern "C" int UF_MODL_ask_master(tag_t instance, tag_t *master)
{
    NX_ENTER_INIT("UF_MODL_ask_master");
    return instance_parent(instance, ROLE_MASTER, master);
}

uint32_t nx::master_of_first_instance(const Part *p, uint32_t slot)
{
    auto f = p->features.find(slot);
    auto list = p->object_lists.find(slot);
    if (f == p->features.end() || list == p->object_lists.end() || f->second.type != UF_FEAT_TYPE_INSTANCE ||
        f->second.label != "INSTANCE[0]")
        return NO_OBJECT;
    const std::vector<uint32_t> &parents = list->second.parents;
    for (size_t k = 0; k < parents.size() && k < f->second.roles.size(); k++)
        if (f->second.roles[k] == ROLE_MASTER)
            return parents[k];
    return NO_OBJECT;
}

std::vector<Object *> nx::body_feature_order(Part *p, uint32_t body)
{
    std::vector<Object *> own;
    std::map<uint32_t, Object *> first_of_master;
    for (Object *g : live_members(p, p->feature_order)) {
        if (p->features[g->index].body != body)
            continue;
        own.push_back(g);
        const uint32_t master = master_of_first_instance(p, g->index);
        if (master != NO_OBJECT)
            first_of_master[master] = g;
    }
    // NX lists a pattern's first instance where its master stood: the
    // master itself is not a feature of the body beside it.
    std::set<Object *> moved;
    for (const auto &m : first_of_master)
        moved.insert(m.second);
    std::vector<Object *> out;
    for (Object *g : own) {
        auto first = first_of_master.find(g->index);
        if (first != first_of_master.end())
            out.push_back(first->second);
        else if (!moved.count(g))
            out.push_back(g);
    }
    return out;
}
