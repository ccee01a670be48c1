// Blends between two sets of faces (uf_modl_blends.h): the edges where the
// sets meet rounded with one radius by the kernel stand-in, the feature
// naming the faces it was made between.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace nx;

namespace {

// The faces of a list after those of another, as one new list (the
// caller deletes it); NX_ERR_BAD_ARGUMENT for an empty set.
int joined(uf_list_p_t first, uf_list_p_t second, int *n_first, uf_list_p_t *out)
{
    *out = nullptr;
    int n1 = 0, n2 = 0;
    int status = UF_MODL_ask_list_count(first, &n1);
    if (status == 0)
        status = UF_MODL_ask_list_count(second, &n2);
    if (status != 0)
        return status;
    // An empty set is refused before anything is allocated, so this return has no list to release.
    if (n1 <= 0 || n2 <= 0)
        return NX_ERR_BAD_ARGUMENT;
    if ((status = UF_MODL_create_list(out)) != 0)
        return status;
    // A list's first node is only a header, so items start at its next. Sets {A, B} and {C} give
    // A, B, C with *n_first = 2, and that count is the only record of where the second set begins.
    for (uf_list_p_t l : {first, second})
        for (uf_list_p_t n = l->next; n != nullptr && status == 0; n = n->next)
            status = UF_MODL_put_list_item(*out, n->eid);
    *n_first = n1;
    if (status != 0)
        UF_MODL_delete_list(out);
    return status;
}

}  // namespace

extern "C" int UF_MODL_create_face_blend(char *radius, uf_list_p_t faces1, uf_list_p_t faces2, tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_face_blend", p);
    if (radius == nullptr || faces1 == nullptr || faces2 == nullptr || feature_obj_id == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature_obj_id = NULL_TAG;
    int n1 = 0;
    uf_list_p_t all = nullptr;
    int status = joined(faces1, faces2, &n1, &all);
    // On failure joined has already deleted its partial list, so there is nothing to free here.
    if (status != 0)
        return status;
    // Splitting by index relies on the faces arriving in the order of the joined list: the first
    // n1 belong to set one, the rest to set two.
    auto round = [n1](int body, const std::vector<int> &faces, const std::vector<double> &v) {
        // Written as a negation so that a NaN radius is refused along with zero and negative ones.
        if (!(v[0] > 0))
            return (int)KI_bad_parameter;
        // The edges a face of the first set shares with one of the second.
        std::vector<int> second;
        for (size_t i = n1; i < faces.size(); i++)
            for (int e : body_entities(faces[i], KI_class_edge))
                second.push_back(e);
        std::vector<int> edges;
        // If face A has edges 1, 2, 3 and face C of the second set has 3, 4, only 3 is kept. The
        // second search stops an edge being passed twice, as when a face is listed twice.
        for (int i = 0; i < n1; i++)
            for (int e : body_entities(faces[i], KI_class_edge))
                if (std::find(second.begin(), second.end(), e) != second.end() &&
                    std::find(edges.begin(), edges.end(), e) == edges.end())
                    edges.push_back(e);
        if (edges.empty())
            return (int)KI_bad_parameter;  // the sets do not meet
        return KF_blend_edges(body, (int)edges.size(), edges.data(), v[0]);
    };
    Object *f = nullptr;
    status = local_feature(p, UF_FEAT_TYPE_FACE_BLEND, 0, {radius}, all, FACE_SUBTYPE, round, &f);
    // Deleted before the status is looked at, so success and failure both release it.
    UF_MODL_delete_list(&all);
    if (status == 0) {
        // UF_MODL_ask_blend_face_data needs exactly this one value to divide the stored faces into
        // their two sets again.
        p->features[f->index].data = {(double)n1};
        *feature_obj_id = f->tag;
    }
    return status;
}

extern "C" int UF_MODL_ask_blend_face_data(tag_t feature_obj_id, int edit, UF_MODL_face_blend_data_t *data)
{
    NX_ENTER_INIT("UF_MODL_ask_blend_face_data");
    if (data == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // Old pointers are overwritten, not freed: a structure filled by an earlier call must go
    // through UF_MODL_free_blend_face_data first.
    std::memset(data, 0, sizeof *data);
    Object *o;
    Feature *f;
    int status = feature_record(feature_obj_id, &o, &f);
    if (status != 0)
        return status;
    if (f->type != UF_FEAT_TYPE_FACE_BLEND || f->data.size() != 1)
        return NX_ERR_WRONG_TYPE;
    char **texts[1] = {&data->radius};
    if ((status = feature_parameter_texts(o->part, *f, edit, texts, 1)) != 0)
        return status;
    // Its faces are the references after its target, in the order given.
    std::vector<tag_t> faces;
    const std::vector<uint32_t> &parents = o->part->object_lists[o->index].parents;
    // Roles run parallel to parents. The prefix, with its leading and double spaces, must match
    // the role text add_entity_parents writes for faces.
    for (size_t k = 0; k < parents.size() && k < f->roles.size(); k++)
        if (f->roles[k].find(" Face  from ") == 0) {
            const Object *face = object_at(o->part, parents[k]);
            // A consumed face keeps its position as NULL_TAG; leaving it out would shift later
            // faces across the boundary between the sets.
            faces.push_back(face->alive ? face->tag : NULL_TAG);
        }
    // The minimum keeps the subtraction below from wrapping when fewer faces are found than were
    // counted.
    const size_t n1 = std::min(faces.size(), (size_t)f->data[0]);
    data->n_faces1 = (int)n1;
    data->n_faces2 = (int)(faces.size() - n1);
    // The extra element keeps the request above zero, since calloc may return null for size zero
    // and an empty set would then look like a failed allocation.
    data->faces1 = static_cast<tag_t *>(std::calloc(n1 + 1, sizeof(tag_t)));
    data->faces2 = static_cast<tag_t *>(std::calloc(faces.size() - n1 + 1, sizeof(tag_t)));
    if (data->faces1 == nullptr || data->faces2 == nullptr) {
        // Releases the radius text and whichever array was obtained.
        UF_MODL_free_blend_face_data(data);
        return NX_ERR_NO_MEMORY;
    }
    std::copy(faces.begin(), faces.begin() + n1, data->faces1);
    std::copy(faces.begin() + n1, faces.end(), data->faces2);
    return 0;
}

extern "C" void UF_MODL_free_blend_face_data(UF_MODL_face_blend_data_t *data)
{
    if (data == nullptr)
        return;
    std::free(data->radius);
    std::free(data->faces1);
    std::free(data->faces2);
    // With the pointers cleared, a repeated call frees only nulls.
    std::memset(data, 0, sizeof *data);
}
