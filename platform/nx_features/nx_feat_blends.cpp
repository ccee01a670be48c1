// Edge blends and chamfers on an existing solid (uf_modl_blends.h): the
// kernel rounds or bevels the edges in place, the new feature keeps the
// faces and edges the operation made, and its parameters read back as the
// expressions they were made with.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_features/nx_feat_history.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace nx;

namespace {

// The kernel entities of a list of edge or face objects (`subtype`), all of
// one live solid body object: 0, NX_ERR_BAD_ARGUMENT (an empty list, one
// given twice, those of two bodies), NX_ERR_BAD_TAG or NX_ERR_WRONG_TYPE.
int list_entities(Part *p, uf_list_p_t list, int subtype, Object **body, int *ps_body, std::vector<int> *edges)
{
    int count = 0;
    int status = UF_MODL_ask_list_count(list, &count);
    if (status != 0)
        return status;
    // An empty list stops here, so after success there is at least one entity and the body is set.
    if (count <= 0)
        return NX_ERR_BAD_ARGUMENT;
    *body = nullptr;
    for (int i = 0; i < count; i++) {
        tag_t tag = NULL_TAG;
        Object *o;
        if ((status = UF_MODL_ask_list_item(list, i, &tag)) != 0 || (status = live_object(tag, &o)) != 0)
            return status;
        // The link is looked up in the object's own part. The tests below run left to right, so
        // the iterator is compared with the end of p's map only after the object's part is known
        // to be p.
        auto link = o->part->body_links.find(o->index);
        if (o->part != p || o->type != UF_solid_type || o->subtype != subtype || link == p->body_links.end())
            return NX_ERR_WRONG_TYPE;
        // The object can outlive its kernel entity; class 0 means the kernel no longer knows the
        // linked tag, which is reported as a bad tag, not a wrong type.
        if (entity_class(link->second.ps) == 0)
            return NX_ERR_BAD_TAG;
        Object *b = object_at(p, link->second.body);
        // The first item fixes the body, and solid_object refuses one that is not a solid. Later
        // items are compared with that object, so the kind is asked once per list.
        if (*body == nullptr) {
            if ((status = solid_object(b->tag, body, ps_body)) != 0)
                return status;
        } else if (b != *body) {
            return NX_ERR_BAD_ARGUMENT;
        }
        // Duplicates are found by kernel entity, not by object tag, before the list reaches the
        // kernel.
        for (int e : *edges)
            if (e == link->second.ps)
                return NX_ERR_BAD_ARGUMENT;
        edges->push_back(link->second.ps);
    }
    return 0;
}

// What the operation that just changed `ps_body` made of nothing before it,
// and what became of the entities it acted on (`given`, when they went on).
std::vector<int> generated(int ps_body, int cls, const std::vector<int> &given)
{
    int n = 0;
    KF_history_entry_t *entries = nullptr;
    std::vector<int> out;
    // New entities count whatever their source, modified ones only when their source is in
    // `given`. If 7 was given, "modified 7 to 12" adds 12 while "modified 8 to 13" does not.
    // Entries with result 0 left nothing behind and are skipped.
    if (KF_ask_history(ps_body, cls, &n, &entries) == 0)
        for (int i = 0; i < n; i++)
            if (entries[i].result != 0 && (entries[i].kind == KF_generated ||
                                           (entries[i].kind == KF_modified &&
                                            std::find(given.begin(), given.end(), entries[i].source) != given.end())))
                out.push_back(entries[i].result);
    PK_MEMORY_free(entries);
    return out;
}

}  // namespace

// Shared path for features that change a solid in place: check the entities, make the parameters,
// run the operation on the kernel body, then bring objects and features into line with the result.
// `operation` receives the kernel body, the entities in list order and the values in kernel units.
// `*feature` stays null on failure.
int nx::local_feature(Part *p, const char *type, int subtype, const std::vector<const char *> &texts, uf_list_p_t list,
                      int entity_subtype, const LocalOperation &operation, Object **feature)
{
    *feature = nullptr;
    Object *body = nullptr;
    int ps = 0;
    std::vector<int> edges;
    int status = list_entities(p, list, entity_subtype, &body, &ps, &edges);
    if (status != 0)
        return status;
    // The edges or faces named, kept as the feature's references: the
    // operation consumes them.
    std::vector<Object *> named;
    std::vector<long long> places;
    // The walk starts after the head node, whose own eid is not read. Places are taken now because
    // the entities may be gone after the operation; the two vectors stay index for index, with -1
    // where no object was found.
    for (uf_list_p_t n = list->next; n != nullptr; n = n->next) {
        named.push_back(find_object(n->eid));
        places.push_back(named.back() != nullptr ? entity_place(named.back()) : -1);
    }
    std::vector<uint32_t> slots;
    std::vector<double> values;
    if ((status = make_parameters(p, texts, &slots, &values)) != 0)
        return status;
    // Every value is scaled as if it were a length, since nothing here knows which parameter is an
    // angle. An operation that takes an angle has to undo this itself, as chamfer_operation does.
    for (double &v : values)
        v *= kernel_per_unit(p);
    status = kernel_status(operation(ps, edges, values));
    // The parameters were made before the kernel ran, so a refused operation has to take them away
    // again.
    if (status != 0) {
        drop_parameters(p, slots);
        return status;
    }
    // This must be read before the new feature is added; afterwards the body's last feature would
    // be the new one, which would become its own target.
    Object *target = last_feature_of(p, body);
    follow_history(p, ps, {body->index});
    // What the operation did not use up keeps its object and tag.
    keep_changed_sub_objects(body);
    drop_stale_sub_objects(body);
    *feature = add_changed_body_feature(p, type, slots, body, target, generated(ps, KI_class_face, edges),
                                        generated(ps, KI_class_edge, edges));
    if (*feature == nullptr)
        return NX_ERR_NO_MEMORY;
    // UF_MODL_ask_chamfer_parms reads this subtype back to tell which parameters the feature has.
    p->features[(*feature)->index].subtype = subtype;
    add_entity_parents(*feature, named, places);
    return 0;
}

// Records a feature over a body that the kernel has already changed. The earlier feature of that
// body, when there is one, becomes the target parent; a body made by no feature gives a feature
// without parents. Null means that no feature was made.
Object *nx::add_changed_body_feature(Part *p, const char *type, const std::vector<uint32_t> &slots, Object *body,
                                     Object *target, std::vector<int> faces, std::vector<int> edges)
{
    std::vector<Parent> parents;
    if (target != nullptr)
        parents.push_back({target, ROLE_TARGET});
    Object *f = add_solid_feature(p, type, "", slots, 0, body, parents);
    if (f == nullptr)
        return nullptr;
    Feature &rec = p->features[f->index];
    rec.tracked = true;
    rec.faces = std::move(faces);
    rec.edges = std::move(edges);
    keep_own_places(p, f->index);
    return f;
}

namespace {

// A local feature on edges, its tag handed out.
int edge_feature(Part *p, const char *type, int subtype, const std::vector<const char *> &texts, uf_list_p_t list,
                 const LocalOperation &operation, tag_t *feature)
{
    Object *f = nullptr;
    int status = local_feature(p, type, subtype, texts, list, EDGE_SUBTYPE, operation, &f);
    if (status == 0)
        *feature = f->tag;
    return status;
}

// The first face of a kernel edge in the body's order of its faces.
int first_face(int edge)
{
    int cls = KI_class_face;
    std::vector<int> faces = body_entities(edge, cls);
    return faces.empty() ? 0 : faces[0];
}

}  // namespace

extern "C" int UF_MODL_create_blend(char *radius, uf_list_p_t edge_list, int smooth_overflow, int cliff_overflow,
                                    int notch_overflow, double vrb_tol, tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_blend", p);
    if (radius == nullptr || edge_list == nullptr || feature_obj_id == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature_obj_id = NULL_TAG;
    // Only the default overflow handling and tolerance are supported; any other value is refused
    // before the part is touched.
    if (smooth_overflow != 0 || cliff_overflow != 0 || notch_overflow != 0 || vrb_tol != 0.0)
        return NX_ERR_NOT_SUPPORTED;
    auto round = [](int body, const std::vector<int> &edges, const std::vector<double> &v) {
        // Written as a negated comparison so that a NaN radius is refused along with zero and
        // negative ones. kernel_status turns the code into NX_ERR_BAD_GEOMETRY.
        if (!(v[0] > 0))
            return (int)KI_bad_parameter;
        return KF_blend_edges(body, (int)edges.size(), edges.data(), v[0]);
    };
    int status = edge_feature(p, UF_FEAT_TYPE_BLEND, 0, {radius}, edge_list, round, feature_obj_id);
    // Its edges, each without radius points, as an edge blend's data keeps
    // them (UF_MODL_ask_edge_blend).
    int n = 0;
    Object *f = nullptr;
    if (status == 0 && UF_MODL_ask_list_count(edge_list, &n) == 0 && live_object(*feature_obj_id, &f) == 0) {
        std::vector<double> &data = p->features[f->index].data;
        // Four zeros, the edge count, then one zero per edge: three edges give eight values, with
        // 3 at index 4.
        data = {0, 0, 0, 0, (double)n};
        data.resize(5 + n, 0);
    }
    return status;
}

LocalOperation nx::chamfer_operation(const Part *p, int subtype)
{
    // The scale is captured by value, so the returned operation holds no pointer to the part.
    const double per_unit = kernel_per_unit(p);
    return [subtype, per_unit](int body, const std::vector<int> &list, const std::vector<double> &v) {
        KF_chamfer_t c = {KF_chamfer_one_distance, v[0], 0};
        if (subtype == UF_CHAMFER_DOUBLE_OFFSET) {
            c.kind = KF_chamfer_two_distances;
            c.second = v[1];
        } else if (subtype == UF_CHAMFER_OFFSET_ANGLE) {
            // The angle was scaled with the lengths; it is degrees.
            double degrees = v[1] / per_unit;
            // With a scale of 0.001, 45 degrees arrives as 0.045 and is 45 again after the
            // division; the kernel is then given about 0.785 radians. Both ends of the range are
            // excluded, and NaN fails the test too.
            if (!(degrees > 0 && degrees < 90))
                return (int)KI_bad_parameter;
            c.kind = KF_chamfer_distance_angle;
            c.second = degrees * QX_PI / 180;
        }
        // The second distance is checked only for a double offset, as the angle has had its own
        // range check and a single offset leaves it 0.
        if (!(c.first > 0) || (subtype == UF_CHAMFER_DOUBLE_OFFSET && !(c.second > 0)))
            return (int)KI_bad_parameter;
        // One face per edge, in the order of the edges, because the kernel call takes the two as
        // parallel arrays. A single offset is the same on both sides and passes no faces.
        std::vector<int> faces;
        for (int e : list)
            faces.push_back(first_face(e));
        return KF_chamfer_edges(body, (int)list.size(), list.data(),
                                subtype == UF_CHAMFER_SINGLE_OFFSET ? nullptr : faces.data(), &c);
    };
}

extern "C" int UF_MODL_create_chamfer(int subtype, char *offset1, char *offset2, char *theta, uf_list_p_t edges,
                                      tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_chamfer", p);
    if (feature_obj_id == nullptr || edges == nullptr || offset1 == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature_obj_id = NULL_TAG;
    // offset1 comes first and the second distance or the angle next. chamfer_operation reads the
    // values in this order and UF_MODL_ask_chamfer_parms returns the texts in it.
    std::vector<const char *> texts = {offset1};
    if (subtype == UF_CHAMFER_DOUBLE_OFFSET)
        texts.push_back(offset2);
    else if (subtype == UF_CHAMFER_OFFSET_ANGLE)
        texts.push_back(theta);
    else if (subtype != UF_CHAMFER_SINGLE_OFFSET)
        return NX_ERR_BAD_ARGUMENT;
    // This tests the text the subtype needs; an argument the subtype does not use may be null.
    if (texts.back() == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return edge_feature(p, UF_FEAT_TYPE_CHAMFER, subtype, texts, edges, chamfer_operation(p, subtype), feature_obj_id);
}

extern "C" int UF_MODL_ask_blend_parms(tag_t feature_obj_id, int edit, char **radius)
{
    NX_ENTER_INIT("UF_MODL_ask_blend_parms");
    if (radius == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *radius = nullptr;
    Object *o;
    Feature *f;
    // An edge blend's first parameter is its default radius.
    int status = typed_feature(feature_obj_id, UF_FEAT_TYPE_BLEND, 1, &o, &f);
    if (status != 0)
        return status;
    char **out[1] = {radius};
    return feature_parameter_texts(o->part, *f, edit, out, 1);
}

extern "C" int UF_MODL_ask_chamfer_parms(tag_t feature_obj_id, int edit, int *subtype, char **offset1, char **offset2,
                                         char **theta)
{
    NX_ENTER_INIT("UF_MODL_ask_chamfer_parms");
    if (subtype == nullptr || offset1 == nullptr || offset2 == nullptr || theta == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *subtype = 0;
    *offset1 = *offset2 = *theta = nullptr;
    Object *o;
    Feature *f;
    int status = feature_record(feature_obj_id, &o, &f);
    if (status != 0)
        return status;
    // The number of parameters depends on the subtype, so it is worked out from the record and
    // then compared with what the feature holds.
    size_t n = f->subtype == UF_CHAMFER_SINGLE_OFFSET ? 1 : 2;
    if (f->type != UF_FEAT_TYPE_CHAMFER || f->subtype < 1 || f->subtype > 3 || f->params.size() != n)
        return NX_ERR_WRONG_TYPE;
    // The second slot goes to theta or offset2 by subtype. For a single offset n is 1, so that
    // slot is not used and both outputs stay null.
    char **out[2] = {offset1, f->subtype == UF_CHAMFER_OFFSET_ANGLE ? theta : offset2};
    status = feature_parameter_texts(o->part, *f, edit, out, n);
    // The subtype is handed out only with the texts; on failure the caller sees 0.
    if (status == 0)
        *subtype = f->subtype;
    return status;
}
