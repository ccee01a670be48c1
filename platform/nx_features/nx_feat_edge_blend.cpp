// Edge blends with radii along their edges (uf_modl_blends.h): the
// kernel's varying rounds; the feature keeps the default radius and every
// point's radius as its parameters and, in its data, the tolerance, the
// three further options and each edge's point parameters.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_features/nx_feat_history.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_topology.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace nx;

// The feature's data: tolerance, the three options, the number of edges,
// then per edge its number of points and their parameters; then the cliff
// and setback options (a file written before they were kept ends before
// them: both 0); then, for a blend resting on a cliff edge, one flag per
// edge (1: its cliff edge is the feature's "blend_def cliff_edge"
// reference).
namespace {

const size_t HEAD = 5;
const char ROLE_CLIFF_EDGE[] = "blend_def cliff_edge  from BLEND";

int check_data(const UF_MODL_edge_blend_data_t *d, std::vector<const char *> *texts, std::vector<double> *data)
{
    if (d->radius == nullptr || d->n_edges <= 0 || d->edges == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    if ((d->cliff_option != 0 && d->cliff_option != 1) || (d->setback_option != 0 && d->setback_option != 1))
        return NX_ERR_BAD_ARGUMENT;
    texts->push_back(d->radius);
    *data = {d->tolerance, (double)d->options[0], (double)d->options[1], (double)d->options[2], (double)d->n_edges};
    for (int i = 0; i < d->n_edges; i++) {
        const UF_MODL_blend_edge_t &e = d->edges[i];
        // A blend rests on a cliff edge along one edge with one radius.
        if (e.cliff_edge != NULL_TAG && e.cliff_edge == e.edge)
            return NX_ERR_BAD_ARGUMENT;
        if (e.cliff_edge != NULL_TAG && (d->n_edges != 1 || e.n_points > 0))
            return NX_ERR_NOT_SUPPORTED;
        if (d->setback_option != 0 && (e.value1 == nullptr || e.value2 == nullptr))
            return NX_ERR_BAD_ARGUMENT;
        if (e.n_points < 0 || (e.n_points > 0 && e.points == nullptr))
            return NX_ERR_BAD_ARGUMENT;
        data->push_back(e.n_points);
        for (int k = 0; k < e.n_points; k++) {
            double t = e.points[k].parameter;
            if (e.points[k].radius == nullptr)
                return NX_ERR_BAD_ARGUMENT;
            if (!(t >= 0 && t <= 1) || (k > 0 && !(t > e.points[k - 1].parameter)))
                return NX_ERR_BAD_GEOMETRY;
            texts->push_back(e.points[k].radius);
            data->push_back(t);
        }
    }
    data->push_back(d->cliff_option);
    data->push_back(d->setback_option);
    if (d->edges[0].cliff_edge != NULL_TAG)
        data->push_back(1);
    // The setbacks follow every radius as parameters, two per edge.
    for (int i = 0; i < d->n_edges && d->setback_option != 0; i++) {
        texts->push_back(d->edges[i].value1);
        texts->push_back(d->edges[i].value2);
    }
    return 0;
}

// Whether three or more of the edges meet at one vertex: a corner, which
// setbacks would shape and the kernel's rounds cannot.
bool meet_at_a_corner(const std::vector<int> &edges)
{
    std::vector<int> seen;
    const int cls = KI_class_vertex;
    for (int e : edges) {
        int list = 0, count = 0, ifail = 0;
        IDCOEN(&e, &cls, &list, &count, &ifail);
        if (ifail != 0)
            continue;
        for (int v : kernel_tags(list))
            seen.push_back(v);
    }
    for (int v : seen)
        if (std::count(seen.begin(), seen.end(), v) >= 3)
            return true;
    return false;
}

// A live edge object of a solid of the part: its kernel entity and its
// place in its body's edges. NX_ERR_BAD_TAG, or NX_ERR_WRONG_TYPE for
// anything else.
int cliff_entity(Part *p, tag_t tag, Object **edge, int *ps, long long *place)
{
    int status = live_object(tag, edge);
    if (status != 0)
        return status;
    auto link = p->body_links.find((*edge)->index);
    if ((*edge)->part != p || (*edge)->type != UF_solid_type || (*edge)->subtype != EDGE_SUBTYPE ||
        link == p->body_links.end())
        return NX_ERR_WRONG_TYPE;
    if (entity_class(link->second.ps) == 0)
        return NX_ERR_BAD_TAG;
    *ps = link->second.ps;
    *place = entity_place(*edge);
    return 0;
}

// The cliff edges the feature rests on, in the order of the edges flagged.
std::vector<tag_t> cliff_edges(Part *p, const Feature &f, uint32_t slot)
{
    std::vector<tag_t> out;
    auto list = p->object_lists.find(slot);
    if (list == p->object_lists.end())
        return out;
    for (size_t k = 0; k < list->second.parents.size() && k < f.roles.size(); k++)
        if (f.roles[k] == ROLE_CLIFF_EDGE)
            out.push_back(object_at(p, list->second.parents[k])->tag);
    return out;
}

}  // namespace

extern "C" int UF_MODL_create_edge_blend(const UF_MODL_edge_blend_data_t *data, tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_edge_blend", p);
    if (data == nullptr || feature_obj_id == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature_obj_id = NULL_TAG;
    std::vector<const char *> texts;
    std::vector<double> kept;
    int status = check_data(data, &texts, &kept);
    if (status != 0)
        return status;
    uf_list_p_t list = nullptr;
    if ((status = UF_MODL_create_list(&list)) != 0)
        return status;
    for (int i = 0; i < data->n_edges && status == 0; i++)
        status = UF_MODL_put_list_item(list, data->edges[i].edge);
    // The cliff edge, an edge of the body the blend rests on: its entity
    // and its place now, for the reference it becomes.
    Object *cliff = nullptr;
    int ps_cliff = 0;
    long long cliff_place = -1;
    if (status == 0 && data->edges[0].cliff_edge != NULL_TAG)
        status = cliff_entity(p, data->edges[0].cliff_edge, &cliff, &ps_cliff, &cliff_place);
    // The radii come scaled to kernel lengths, the default one first.
    const bool setbacks = data->setback_option != 0;
    auto round = [&kept, setbacks, ps_cliff](int body, const std::vector<int> &edges, const std::vector<double> &v) {
        if (ps_cliff != 0)
            return KF_blend_edge_to_cliff(body, edges[0], ps_cliff, v[0]);
        if (setbacks && meet_at_a_corner(edges))
            return (int)KI_not_implemented_in_standin;
        std::vector<std::vector<KF_radius_point_t>> points(edges.size());
        std::vector<KF_blend_edge_t> rounds(edges.size());
        size_t at = HEAD, radius = 1;
        for (size_t i = 0; i < edges.size(); i++) {
            int n = (int)kept[at++];
            for (int k = 0; k < n; k++)
                points[i].push_back({kept[at++], v[radius++]});
            if (n == 0)
                points[i].push_back({0, v[0]});
            for (const KF_radius_point_t &q : points[i])
                if (!(q.radius > 0))
                    return (int)KI_bad_parameter;
            rounds[i] = {edges[i], (int)points[i].size(), points[i].data()};
        }
        return KF_blend_edges_varying(body, (int)rounds.size(), rounds.data());
    };
    Object *f = nullptr;
    if (status == 0)
        status = local_feature(p, UF_FEAT_TYPE_BLEND, 0, texts, list, EDGE_SUBTYPE, round, &f);
    UF_MODL_delete_list(&list);
    if (status != 0)
        return status;
    p->features[f->index].data = kept;
    if (cliff != nullptr)
        add_entity_parents(f, {cliff}, {cliff_place}, ROLE_CLIFF_EDGE);
    *feature_obj_id = f->tag;
    return 0;
}

extern "C" int UF_MODL_ask_edge_blend(tag_t feature_obj_id, int edit, UF_MODL_edge_blend_data_t *data)
{
    NX_ENTER_INIT("UF_MODL_ask_edge_blend");
    if (data == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::memset(data, 0, sizeof *data);
    Object *o;
    Feature *f;
    int status = typed_feature(feature_obj_id, UF_FEAT_TYPE_BLEND, 1, &o, &f);
    if (status != 0)
        return status;
    Part *p = o->part;
    std::vector<double> kept = f->data;
    if (kept.empty()) {  // one radius: its edges without points
        kept = {0, 0, 0, 0, 0};
        // A blend of an older file keeps no count of its edges: one entry
        // per round it made.
        uf_list_p_t faces = nullptr;
        int rounds = 0;
        if (UF_MODL_ask_feat_faces(feature_obj_id, &faces) == 0)
            UF_MODL_ask_list_count(faces, &rounds);
        UF_MODL_delete_list(&faces);
        kept[4] = rounds;
        kept.resize(HEAD + rounds, 0);
    }
    data->tolerance = kept[0];
    for (int i = 0; i < 3; i++)
        data->options[i] = (int)kept[1 + i];
    data->radius = parameter_text(p, f->params[0], edit);
    int n_edges = (int)kept[4];
    data->edges =
        n_edges > 0 ? static_cast<UF_MODL_blend_edge_t *>(std::calloc(n_edges, sizeof *data->edges)) : nullptr;
    data->n_edges = n_edges;
    bool ok = data->radius != nullptr && (n_edges == 0 || data->edges != nullptr);
    size_t at = HEAD, radius = 1;
    for (int i = 0; ok && i < n_edges; i++) {
        UF_MODL_blend_edge_t &e = data->edges[i];
        e.n_points = (int)kept[at++];
        if (e.n_points > 0 &&
            (e.points = static_cast<UF_MODL_blend_point_t *>(std::calloc(e.n_points, sizeof *e.points))) == nullptr)
            ok = false;
        for (int k = 0; ok && k < e.n_points; k++) {
            e.points[k].parameter = kept[at++];
            if (radius >= f->params.size() ||
                (e.points[k].radius = parameter_text(p, f->params[radius++], edit)) == nullptr)
                ok = false;
        }
    }
    // The cliff and setback options and each edge's two setbacks.
    data->cliff_option = at < kept.size() ? (int)kept[at] : 0;
    data->setback_option = at + 1 < kept.size() ? (int)kept[at + 1] : 0;
    for (int i = 0; ok && i < n_edges && data->setback_option != 0; i++) {
        UF_MODL_blend_edge_t &e = data->edges[i];
        if (radius + 1 >= f->params.size() || (e.value1 = parameter_text(p, f->params[radius++], edit)) == nullptr ||
            (e.value2 = parameter_text(p, f->params[radius++], edit)) == nullptr)
            ok = false;
    }
    // The cliff edges as the feature names them now: while the blend is
    // suppressed, the edge of the body as it stood before it.
    const std::vector<tag_t> cliffs = cliff_edges(p, *f, o->index);
    for (int i = 0, next = 0; ok && i < n_edges && at + 2 + i < kept.size(); i++)
        if (kept[at + 2 + i] == 1 && next < (int)cliffs.size())
            data->edges[i].cliff_edge = cliffs[next++];
    if (!ok) {
        UF_MODL_free_edge_blend_data(data);
        return NX_ERR_NO_MEMORY;
    }
    return 0;
}

extern "C" void UF_MODL_free_edge_blend_data(UF_MODL_edge_blend_data_t *data)
{
    if (data == nullptr)
        return;
    std::free(data->radius);
    for (int i = 0; data->edges != nullptr && i < data->n_edges; i++) {
        UF_MODL_blend_edge_t &e = data->edges[i];
        std::free(e.value1);
        std::free(e.value2);
        for (int k = 0; e.points != nullptr && k < e.n_points; k++)
            std::free(e.points[k].radius);
        std::free(e.points);
    }
    std::free(data->edges);
    std::memset(data, 0, sizeof *data);
}
