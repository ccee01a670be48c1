// A mirror set's member made from a chamfer: the edges the source was
// applied to are taken from the body as it stood before the source (its
// target's kept state, at the places the session kept), mirrored in the
// set's plane and looked for among the body's edges now; the member
// chamfers those with an offset that names the source's.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_features/nx_feat_history.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cmath>
#include <string>
#include <vector>

using namespace nx;

namespace {

// How far an image may lie from the edge it is taken for (metres).
const double MATCH_TOLERANCE = 1e-8;

// An edge as three of its points: its ends and its middle (kernel metres).
struct EdgeSample {
    double start[3], end[3], middle[3];
};

int sample_edge(int edge, EdgeSample *s)
{
    double limits[2] = {0, 0};
    int status = edge_limits(edge, limits);
    if (status == 0)
        status = edge_point(edge, limits[0], s->start);
    if (status == 0)
        status = edge_point(edge, limits[1], s->end);
    if (status == 0)
        status = edge_point(edge, 0.5 * (limits[0] + limits[1]), s->middle);
    return status;
}

// A point's image in the plane through `at` with unit normal `n`.
void mirror_point(const double at[3], const double n[3], double q[3])
{
    const double d = (q[0] - at[0]) * n[0] + (q[1] - at[1]) * n[1] + (q[2] - at[2]) * n[2];
    for (int i = 0; i < 3; i++)
        q[i] -= 2 * d * n[i];
}

double distance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Whether the body's edge is the one sampled: the same ends (either way
// round) and the sample's middle on it.
bool same_edge(int edge, const EdgeSample &image)
{
    EdgeSample s;
    if (sample_edge(edge, &s) != 0)
        return false;
    const bool ends =
        (distance(s.start, image.start) < MATCH_TOLERANCE && distance(s.end, image.end) < MATCH_TOLERANCE) ||
        (distance(s.start, image.end) < MATCH_TOLERANCE && distance(s.end, image.start) < MATCH_TOLERANCE);
    double parm = 0, closest[3];
    return ends && edge_closest_point(edge, image.middle, &parm, closest) == 0 &&
           distance(closest, image.middle) < MATCH_TOLERANCE;
}

// The feature a feature was made on (its "Target Body"), or null.
const Feature *target_of(Part *p, const Object *feature)
{
    const Feature &f = p->features[feature->index];
    auto list = p->object_lists.find(feature->index);
    if (list == p->object_lists.end())
        return nullptr;
    for (size_t k = 0; k < list->second.parents.size() && k < f.roles.size(); k++) {
        auto t = p->features.find(list->second.parents[k]);
        if (f.roles[k] == ROLE_TARGET && t != p->features.end())
            return &t->second;
    }
    return nullptr;
}

// The edges the source was applied to, as they stood before it, sampled.
int source_edges(Part *p, const Object *source, std::vector<EdgeSample> *out)
{
    const Feature *before = target_of(p, source);
    const std::vector<long long> places = reference_places(source, EDGE_SUBTYPE);
    if (before == nullptr || before->state.empty() || places.empty())
        return NX_ERR_NOT_SUPPORTED;
    int old = 0;
    int status = body_from_text(before->state, &old);
    if (status != 0)
        return status;
    const std::vector<int> edges = body_entities(old, KI_class_edge);
    for (size_t i = 0; status == 0 && i < places.size(); i++) {
        EdgeSample s;
        if (places[i] < 0 || places[i] >= (long long)edges.size())
            status = NX_ERR_NOT_SUPPORTED;
        else if ((status = sample_edge(edges[places[i]], &s)) == 0)
            out->push_back(s);
    }
    int ifail = 0;
    DELENT(&old, &ifail);
    return status;
}

}  // namespace

int nx::mirror_chamfer_member(Part *p, Object *source, const Object *plane, Object **member)
{
    *member = nullptr;
    const Feature &src = p->features[source->index];
    if (src.type != UF_FEAT_TYPE_CHAMFER || src.params.empty())
        return NX_ERR_WRONG_TYPE;
    // The kernel's chamfer names no face for one offset; the other kinds
    // would need the image of the face named, which the stand-in does not
    // look for.
    if (src.subtype != UF_CHAMFER_SINGLE_OFFSET)
        return NX_ERR_NOT_SUPPORTED;
    if (src.suppressed)
        return NX_ERR_BAD_STATE;
    Object *body = feature_body(p, src);
    int ps = 0;
    if (body == nullptr || solid_object(body->tag, &body, &ps) != 0)
        return NX_ERR_BAD_STATE;
    std::vector<EdgeSample> images;
    int status = source_edges(p, source, &images);
    if (status != 0)
        return status;
    const double k = kernel_per_unit(p);
    const double at[3] = {plane->d[0] * k, plane->d[1] * k, plane->d[2] * k};
    double n[3] = {plane->d[3], plane->d[4], plane->d[5]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0))
        return NX_ERR_BAD_GEOMETRY;
    for (double &c : n)
        c /= length;
    const std::vector<int> now = body_entities(ps, KI_class_edge);
    uf_list_p_t list = nullptr;
    if ((status = UF_MODL_create_list(&list)) != 0)
        return status;
    for (EdgeSample &s : images) {
        mirror_point(at, n, s.start);
        mirror_point(at, n, s.end);
        mirror_point(at, n, s.middle);
        Object *found = nullptr;
        for (size_t i = 0; found == nullptr && i < now.size(); i++)
            if (same_edge(now[i], s) && (found = sub_object(body, now[i], EDGE_SUBTYPE)) == nullptr)
                status = NX_ERR_NO_MEMORY;
        if (found == nullptr) {
            UF_MODL_delete_list(&list);
            return status != 0 ? status : NX_ERR_BAD_GEOMETRY;
        }
        UF_MODL_put_list_item(list, found->tag);
    }
    // The member's offset follows the source's.
    std::vector<std::string> names;
    for (uint32_t slot : src.params) {
        auto e = p->expressions.find(slot);
        if (e == p->expressions.end()) {
            UF_MODL_delete_list(&list);
            return NX_ERR_BAD_STATE;
        }
        names.push_back(e->second.name);
    }
    std::vector<const char *> texts;
    for (const std::string &name : names)
        texts.push_back(name.c_str());
    status = local_feature(p, UF_FEAT_TYPE_CHAMFER, src.subtype, texts, list, EDGE_SUBTYPE,
                           chamfer_operation(p, src.subtype), member);
    UF_MODL_delete_list(&list);
    if (status != 0)
        return status;
    // What the mirror made belongs to the set: the member answers no faces
    // or edges of its own.
    Feature &made = p->features[(*member)->index];
    made.faces.clear();
    made.edges.clear();
    keep_own_places(p, (*member)->index);
    return 0;
}
