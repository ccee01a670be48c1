// Fillets and chamfers as NX blends and chamfers on the NX edges that stand
// for their reference edges: a blend on all found edges of a body at once,
// ribbon by ribbon when NX refuses that; a chamfer ribbon by ribbon, an
// asymmetric one checked against its source faces and made again the other
// way round. The solid's fillet and chamfer counters are kept here.
#include "nx_write/features/edge_features.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "nx_write/features/csg_features.h"
#include "nx_write/features/csg_writer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns stored fillet and chamfer records into NX features, body by body. Each create function
// fetches its typed record, lists the matching NX edges, makes the features and hands its tallies
// to count_feature, which settles the result and the solid's counters; a nonzero result there has
// the reference edges filed as curves. feature_record gives null for an unusable id or another
// kind, and casts on the kind number alone, so T and kind must agree. Expression texts and edge
// lists belong to the function that asked for them, which frees them on its way out.
template <typename T>
T *feature_record(gco_data *entries, int num_ents, int feature_id, int kind)
{
    if (feature_id <= 0 || feature_id >= num_ents || !entries[feature_id].header ||
        entries[feature_id].header->entity_type != PRIMSOL || !entries[feature_id].entity)
        return nullptr;
    psol *p = static_cast<psol *>(entries[feature_id].entity);
    return p->psol_type == kind ? static_cast<T *>(p->prim) : nullptr;
}

std::string feature_name_of(tag_t feature)
{
    char *name = nullptr;
    std::string out;
    // NX allocates the name, so it goes back through UF_free and not std::free. On failure the
    // name stays empty, which callers only print.
    if (check_uf_status("Failure to ask feature name", UF_MODL_ask_feat_name(feature, &name)) == 0 && name) {
        out = name;
        UF_free(name);
    }
    return out;
}

// Running totals over all bodies of one feature. made counts NX features, selected counts listed
// edges: four edges rounded by one blend add 1 and 4.
struct edge_counts {
    int made = 0;
    int selected = 0;
};

// The debug totals, the mismatch warnings and the counters of a fillet
// (chamfer false) or chamfer; the result as it stands after them.
int count_feature(const feature_info *info, const edge_counts &c, int result, csg_solid_summary_node *node,
                  bool chamfer)
{
    const int n_ref = info ? info->num_edges : 0;
    if (translator_options.feat_diags) {
        progress_debug("<FEAT> : No. of parent edges in input part = %d\n", n_ref);
        progress_debug("<FEAT> : No. of edges selected for feature = %d\n", c.selected);
    }
    bool problem = false;
    // selected is summed over all bodies before it is compared. With 4 reference edges and 3
    // selected, the feature is a problem case even if everything NX was given worked.
    if (n_ref > c.selected) {
        progress_warning("WARNING : Mismatch in the number of edges selected for feature \n");
        progress_warning("WARNING : This may cause a modelling error - check output part \n");
        problem = true;
    }
    // Without a node the three counters all point at this local, so the code below can add to them
    // without testing for null.
    int32_t dummy = 0;
    int32_t *failed = node ? (chamfer ? &node->chamfers_failed : &node->fillets_failed) : &dummy;
    int32_t *prob = node ? (chamfer ? &node->chamfers_problem : &node->fillets_problem) : &dummy;
    int32_t *ok = node ? (chamfer ? &node->chamfers_ok : &node->fillets_ok) : &dummy;
    // Nothing made and no error so far still counts as a failure, and the result becomes -1 so
    // that the caller files the reference edges. A result that is already nonzero passes through
    // and touches no counter here.
    if (c.made == 0 && result == 0) {
        ++*failed;
        result = -1;
    } else if (result == 0 && problem) {
        *prob += c.made;
    } else if (result == 0) {
        *ok += c.made;
    }
    return result;
}

// The status is returned without being logged, because the two attempts report a failure under
// different messages. The cast is there only because the NX call takes a non-const text.
int blend_list(const char *radius, uf_list_p_t list, tag_t *feature_tag)
{
    int s = UF_MODL_create_blend(const_cast<char *>(radius), list, 0, 0, 0, 0.0, feature_tag);
    return s;
}

void report_blend(tag_t feature, tag_t body, edge_counts &c)
{
    const std::string name = feature_name_of(feature);
    progress_debug("<FEAT> : Blend feature %d name %s created on solid %d\n", static_cast<int>(feature), name.c_str(),
                   static_cast<int>(body));
    // The tally grows here, so this must be called once for each feature that NX really made.
    ++c.made;
}

// The angle formula of a chamfer: the text after its first "=", cut at
// "//" (a copy; the stored text stays as read).
std::string angle_formula(const char *text)
{
    // A null or empty text gives an empty formula, which the chamfer code takes as the sign to
    // work with the plain number.
    if (!text)
        return std::string();
    std::string s = text;
    // "p3=30//deg" becomes "30//deg" here and "30" after the next cut. A text without "=" is kept
    // from its start.
    const size_t eq = s.find('=');
    if (eq != std::string::npos)
        s = s.substr(eq + 1);
    const size_t cut = s.find("//");
    if (cut != std::string::npos)
        s = s.substr(0, cut);
    return s;
}

// Puts one or two texts into a format and makes an expression text of the result, with value as
// its number. A format with a single %s ignores b, so callers pass "" for it. The text is cut at
// 599 characters, and the caller frees what is returned.
char *formatted_exp(const char *format, const char *a, const char *b, double value)
{
    char text[600];
    std::snprintf(text, sizeof text, format, a, b);
    return feature_exp_string_ug(text, value);
}

}  // namespace

int create_blend_ug(gco_data *entries, int num_ents, int feature_id, int n_bodies, const tag_t *bodies,
                    csg_solid_summary_node *node, tag_t *feature_tag)
{
    *feature_tag = NULL_TAG;
    // 23 is the primitive kind that goes with a pfill record; the variable blend asks for 30 and
    // the chamfer for 25.
    pfill *rec = feature_record<pfill>(entries, num_ents, feature_id, 23);
    if (!rec) {
        progress_error("ERROR : Fillet operation has invalid primitive type\n");
        return -1;
    }
    const feature_info *info = rec->info;
    const int n_ref = info ? info->num_edges : 0;
    // One radius text serves every body and every attempt, so it is freed only at the very end,
    // after the failure message has printed it.
    char *radius = feature_exp_string_ug(rec->radius_exp, rec->radius);
    edge_counts c;
    int result = 0;
    for (int j = 0; j < n_bodies; ++j) {
        int body_status = 0, n = 0, *orient = nullptr;
        uf_list_p_t list = nullptr;
        // Mode 0 with no position asks for all edges of this body in one list. The orientation
        // array is not needed here but is still ours to free.
        int s = find_feature_edges_ug(entries, num_ents, feature_id, bodies[j], j, 0, nullptr, &n, &list, &orient);
        std::free(orient);
        // Counted from this whole search only. The ribbon searches below find the same edges again
        // and must not add to the total.
        c.selected += n;
        if (s != 0 || !list) {
            progress_warning("WARNING : Edges for blend feature %d on solid %d not obtained\n", feature_id, j);
            // A search error becomes the result of the whole feature, while a body that merely has
            // no list leaves the result alone. The other bodies are still tried in both cases.
            if (s != 0)
                result = s;
            continue;
        }
        if (translator_options.feat_diags)
            progress_debug("<FEAT> : 1st Attempt to blend (with %d edges) \n", n);
        tag_t made = NULL_TAG;
        const int first = blend_list(radius, list, &made);
        // The list is released before the outcome is looked at, since the ribbon attempts build
        // lists of their own.
        check_uf_status("Failure to delete to blend edge list", UF_MODL_delete_list(&list));
        // Success needs both a zero status and a tag. A zero status without a feature goes on to
        // the ribbons as well.
        if (first == 0 && made != NULL_TAG) {
            *feature_tag = made;
            report_blend(made, bodies[j], c);
        } else {
            check_uf_status("1st Attempt to blend body failed", first);
            if (translator_options.feat_diags)
                progress_debug("<FEAT> : Attempting to blend with separate ribbons\n");
            // pos runs over the reference edges and is moved by the search itself, so the loop has
            // no step of its own.
            for (int pos = 0; pos < n_ref;) {
                int r = 0, *ro = nullptr;
                uf_list_p_t ribbon = nullptr;
                const int before = pos;
                find_feature_edges_ug(entries, num_ents, feature_id, bodies[j], j, 1, &pos, &r, &ribbon, &ro);
                std::free(ro);
                // A search that does not move pos would be repeated for ever, so it ends the
                // ribbons of this body.
                if (pos <= before)
                    break;
                if (r == n) {
                    // The ribbon is the whole first attempt again.
                    if (ribbon)
                        check_uf_status("Failure to delete to blend edge list", UF_MODL_delete_list(&ribbon));
                    body_status = first;
                    if (node)
                        ++node->fillets_failed;
                } else if (r > 0 && ribbon) {
                    if (translator_options.feat_diags)
                        progress_debug("<FEAT> : 2nd Attempt to blend (with %d edges) \n", r);
                    body_status = 0;
                    tag_t again = NULL_TAG;
                    const int s2 = check_uf_status("Failure to blend body", blend_list(radius, ribbon, &again));
                    if (s2 == 0 && again != NULL_TAG) {
                        *feature_tag = again;
                        report_blend(again, bodies[j], c);
                    } else {
                        // NX may report no error and yet give no feature; -1 keeps that from
                        // passing as a success.
                        body_status = s2 != 0 ? s2 : -1;
                    }
                    check_uf_status("Failure to delete to blend edge list", UF_MODL_delete_list(&ribbon));
                }
            }
        }
        // Only a nonzero status is carried over, so a later body that works does not wipe out the
        // failure of an earlier one.
        if (body_status != 0)
            result = body_status;
    }
    result = count_feature(info, c, result, node, false);
    if (result != 0) {
        progress_debug("<FEAT> : Failure to create blend %d radius %s\n", feature_id, radius ? radius : "");
        progress_debug("<FEAT> : Reference edges will be filed as red curves\n");
        file_reference_edges_ug(entries, num_ents, feature_id);
    }
    std::free(radius);
    return result;
}

namespace {

// The edge blend data of one attempt: an edge entry per listed NX edge with
// its fillet edge record's texts and radius points (parameters taken along
// the NX edge), the blend's options from the record. Freed by
// free_variable_blend_data.
struct variable_blend_data {
    // data holds bare pointers into the three containers below, so they must stay alive and
    // unmoved until NX has read it.
    UF_MODL_edge_blend_data_t data{};
    std::vector<UF_MODL_blend_edge_t> edges;
    std::vector<std::vector<UF_MODL_blend_point_t>> points;
    std::vector<char *> texts;
};

// Registers a text for freeing and passes it on, so it can be used inside an assignment. A null is
// passed on but not registered.
char *kept_text(variable_blend_data &d, char *text)
{
    if (text)
        d.texts.push_back(text);
    return text;
}

// The blend's edge on `body` standing for a kind-4 record's cliff edge
// (its third field, a store edge id); NULL_TAG, with a warning, when none
// is found: the edge is then rounded without it.
tag_t cliff_edge_on(gco_data *entries, int num_ents, const fillet_edge *e, tag_t body)
{
    tag_t found = NULL_TAG;
    // An error and an empty answer are treated alike: both warn and leave the edge without a cliff
    // edge.
    if (find_store_edge_ug(entries, num_ents, e->edge_int3, body, &found) != 0 || found == NULL_TAG) {
        progress_warning("WARNING : Cliff edge %d of blend not found on solid %d\n", e->edge_int3,
                         static_cast<int>(body));
        return NULL_TAG;
    }
    if (translator_options.feat_diags)
        progress_debug("<FEAT> : Cliff edge %d is edge %d\n", e->edge_int3, static_cast<int>(found));
    return found;
}

// `first` is -1 for the first attempt (record k for edge k), else the
// reference position the ribbon began at.
int build_variable_blend_data(gco_data *entries, int num_ents, tag_t body, const pvfll *rec, uf_list_p_t list,
                              int count, int first, const int *reversed, int *cliff, variable_blend_data &d)
{
    d.data.cliff_option = 0;
    d.data.setback_option = rec->blend_flags[1];
    d.data.tolerance = rec->tolerance;
    for (int i = 0; i < 3; ++i)
        d.data.options[i] = rec->blend_flags[2 + i];
    // Both vectors get their full size before the loop. Growing them later would move the entries
    // whose addresses are handed to NX.
    d.edges.assign(size_t(count), UF_MODL_blend_edge_t{});
    d.points.assign(size_t(count), {});
    std::string radius;
    for (int k = 0; k < count; ++k) {
        // In the first attempt list position and record number agree. A ribbon starts further
        // along, so its record number has to be worked out from the reference position it began
        // at.
        const int r = first < 0 ? k : fillet_record_of_selected(first, k);
        // A list position without a record gives up the whole attempt. What has been collected so
        // far stays in d for the caller to free.
        if (r < 0 || r >= rec->num_fillet_edges || !rec->fillet_edges || !rec->fillet_edges[r])
            return -1;
        const fillet_edge *e = rec->fillet_edges[r];
        // The flag is only ever raised here, so one kind 4 record is enough to switch the cliff
        // option on for the whole blend.
        if (e->edge_int1 == 4)
            *cliff = 1;
        UF_MODL_blend_edge_t &out = d.edges[size_t(k)];
        if (check_uf_status("Failure to ask edge list item", UF_MODL_ask_list_item(list, k, &out.edge)) != 0)
            return -1;
        out.cliff_edge = e->edge_int1 == 4 ? cliff_edge_on(entries, num_ents, e, body) : NULL_TAG;
        out.value1 = kept_text(d, feature_exp_string_ug(e->text1, e->value1));
        out.value2 = kept_text(d, feature_exp_string_ug(e->text2, e->value2));
        const int rev = reversed ? reversed[k] : 0;
        // A single point means a constant radius: it goes into the blend's radius text, and the
        // edge itself keeps no point list.
        if (e->num_points == 1 && e->fillet_points && e->fillet_points[0]) {
            char *text = feature_exp_string_ug(e->fillet_points[0]->radius_exp, e->fillet_points[0]->radius);
            // The text is copied into the string and freed at once, so it need not be kept in d.
            radius = text ? text : "";
            std::free(text);
        } else if (e->num_points > 1 && e->fillet_points) {
            // A reference into the outer vector, whose size is already fixed; only this edge's own
            // list grows in the loop.
            std::vector<UF_MODL_blend_point_t> &pts = d.points[size_t(k)];
            for (int p = 0; p < e->num_points; ++p) {
                const fillet_point *fp = e->fillet_points[p];
                // Missing points are left out, which is why the count given to NX is taken from
                // the list and not from num_points.
                if (!fp)
                    continue;
                // These texts must outlive the loop because the point entries hold only their
                // addresses.
                char *text = kept_text(d, feature_exp_string_ug(fp->radius_exp, fp->radius));
                pts.push_back({text, fillet_point_parameter(fp->parameter, rev)});
            }
            // Points run along the NX edge from its start.
            if (rev)
                std::reverse(pts.begin(), pts.end());
            out.n_points = static_cast<int>(pts.size());
            // The address is taken after the last push_back and the reversal; taken earlier, it
            // could be left dangling when the list grows.
            out.points = pts.data();
            char value[32];
            // The blend still needs one overall radius, taken from the first point as stored,
            // before any reversal; 0 when that point is missing. 16 significant digits keep nearly
            // the full precision of a double.
            std::snprintf(value, sizeof value, "%.16g", e->fillet_points[0] ? e->fillet_points[0]->radius : 0.0);
            radius = value;
        }
    }
    d.data.cliff_option = *cliff;
    // radius holds what the last edge with points left in it, or is empty when none had points.
    // The copy joins the other texts, so it is freed with them.
    d.texts.push_back(strdup(radius.c_str()));
    d.data.radius = d.texts.back();
    d.data.n_edges = count;
    d.data.edges = d.edges.data();
    return 0;
}

void free_variable_blend_data(variable_blend_data &d)
{
    for (char *t : d.texts)
        std::free(t);
    // The reset drops the pointers to the freed texts, so a second call finds nothing to free.
    d = variable_blend_data{};
}

// One attempt on the listed edges: NX's status, the feature in *made.
int variable_blend_list(gco_data *entries, int num_ents, tag_t body, const pvfll *rec, uf_list_p_t list, int count,
                        int first, const int *reversed, int *cliff, tag_t *made)
{
    variable_blend_data d;
    // When the data cannot be built, NX is not called and *made stays as the caller set it, so
    // callers start it at NULL_TAG.
    int status = build_variable_blend_data(entries, num_ents, body, rec, list, count, first, reversed, cliff, d);
    if (status == 0)
        status = UF_MODL_create_edge_blend(&d.data, made);
    // This has to wait until NX has returned, since the data points into d. It runs after a failed
    // build too, to release a partly filled d.
    free_variable_blend_data(d);
    return status;
}

}  // namespace

int create_variable_blend_ug(gco_data *entries, int num_ents, int feature_id, int n_bodies, const tag_t *bodies,
                             csg_solid_summary_node *node, tag_t *feature_tag)
{
    *feature_tag = NULL_TAG;
    pvfll *rec = feature_record<pvfll>(entries, num_ents, feature_id, 30);
    if (!rec) {
        progress_error("ERROR : Fillet operation has invalid primitive type\n");
        return -1;
    }
    // All records are checked before the first NX feature is made, so an unsupported kind leaves
    // the bodies unchanged. A missing record counts as kind 0 and is refused as unknown.
    for (int k = 0; k < rec->num_fillet_edges && rec->fillet_edges; ++k) {
        const fillet_edge *e = rec->fillet_edges[k];
        const int kind = e ? e->edge_int1 : 0;
        if (kind == 1 || kind == 2 || kind == 4)
            continue;
        if (kind == 3)
            progress_error("ERROR : Face-Face Fillet not currently supported in UG \n");
        else if (kind == 5)
            progress_error("ERROR : Tri-Tangent Fillet not currently supported in UG \n");
        else
            progress_error("ERROR : Unknown (Type %d) Fillet not currently supported in UG \n", kind);
        return -1;
    }
    const feature_info *info = rec->info;
    const int n_ref = info ? info->num_edges : 0;
    // At least one element, so that data() points at a real int even when there are no reference
    // edges.
    std::vector<int> reversed(size_t(n_ref > 0 ? n_ref : 1), 0);
    edge_counts c;
    int result = 0;
    for (int j = 0; j < n_bodies; ++j) {
        // The cliff flag starts at 0 for each body and is shared by its attempts.
        int body_status = 0, n = 0, *orient = nullptr, cliff = 0;
        uf_list_p_t list = nullptr;
        int s = find_feature_edges_dir_ug(entries, num_ents, feature_id, bodies[j], j, 0, nullptr, &n, &list, &orient,
                                          reversed.data());
        std::free(orient);
        c.selected += n;
        if (s != 0 || !list) {
            progress_warning("WARNING : Edges for blend feature %d on solid %d not obtained\n", feature_id, j);
            if (s != 0)
                result = s;
            continue;
        }
        // The first attempt takes one listed edge per fillet edge record.
        const int first_count = n < rec->num_fillet_edges ? n : rec->num_fillet_edges;
        tag_t made = NULL_TAG;
        // -1 marks the whole-list attempt, in which edge k takes record k.
        const int first = variable_blend_list(entries, num_ents, bodies[j], rec, list, first_count, -1, reversed.data(),
                                              &cliff, &made);
        check_uf_status("Failure to delete to blend edge list", UF_MODL_delete_list(&list));
        if (first == 0 && made != NULL_TAG) {
            *feature_tag = made;
            report_blend(made, bodies[j], c);
        } else {
            for (int pos = 0; pos < n_ref;) {
                int r = 0, *ro = nullptr;
                uf_list_p_t ribbon = nullptr;
                const int before = pos;
                // The ribbon has its own direction flags, counted from its first edge, to match
                // the list positions used when the blend data is built.
                std::vector<int> ribbon_reversed(size_t(n_ref), 0);
                find_feature_edges_dir_ug(entries, num_ents, feature_id, bodies[j], j, 1, &pos, &r, &ribbon, &ro,
                                          ribbon_reversed.data());
                std::free(ro);
                if (pos <= before)
                    break;
                if (r == n) {
                    // The ribbon is the whole first attempt again.
                    if (ribbon)
                        check_uf_status("Failure to delete to blend edge list", UF_MODL_delete_list(&ribbon));
                    check_uf_status("Failure to blend body", first);
                    // The ribbon holds as many edges as the whole list, so NX is not asked again
                    // and the first status stands, or -1 when it was 0 without a feature.
                    body_status = first != 0 ? first : -1;
                    if (node)
                        ++node->fillets_failed;
                } else if (r > 0 && ribbon) {
                    body_status = 0;
                    tag_t again = NULL_TAG;
                    // The start passed on is before, not pos, which the search has already moved
                    // past the ribbon. For a ribbon covering positions 3 and 4, before is 3 and
                    // pos is 5.
                    const int s2 = check_uf_status("Failure to blend body",
                                                   variable_blend_list(entries, num_ents, bodies[j], rec, ribbon, r,
                                                                       before, ribbon_reversed.data(), &cliff, &again));
                    if (s2 == 0 && again != NULL_TAG) {
                        *feature_tag = again;
                        report_blend(again, bodies[j], c);
                    }
                    check_uf_status("Failure to delete to blend edge list", UF_MODL_delete_list(&ribbon));
                }
            }
        }
        if (body_status != 0)
            result = body_status;
    }
    result = count_feature(info, c, result, node, false);
    if (result != 0) {
        // The message shows the first radius of the first edge. Each step is guarded, because the
        // record may have no edges or no points at all.
        const fillet_edge *e0 = rec->num_fillet_edges > 0 && rec->fillet_edges ? rec->fillet_edges[0] : nullptr;
        const fillet_point *p0 = e0 && e0->num_points > 0 && e0->fillet_points ? e0->fillet_points[0] : nullptr;
        char *r0 = p0 ? feature_exp_string_ug(p0->radius_exp, p0->radius) : nullptr;
        progress_debug("<FEAT> : Failure to create variable blend %d radius[0] %s\n", feature_id, r0 ? r0 : "");
        progress_debug("<FEAT> : Reference edges will be filed as red curves\n");
        std::free(r0);
        file_reference_edges_ug(entries, num_ents, feature_id);
    }
    return result;
}

// Compares a chamfer just made with the source faces of its ribbon. *flip is 1 when it may stay,
// -1 when it lies the other way round and 0 when nothing could be decided; the last edge that
// gives an answer sets it. The return value is the NX status.
int check_chamfer_orientation_ug(gco_data *entries, int num_ents, int feature_id, int ribbon_start, int ribbon_count,
                                 int *flip)
{
    *flip = 0;
    const feature_info *info = psol_feature_info(entries, num_ents, feature_id);
    // Every edge of the ribbon needs a source face at the same position. With 5 faces and a ribbon
    // of 2 starting at 4, 5 is less than 6, so there is nothing to compare and the chamfer stays.
    if (!info || info->num_feat_faces < ribbon_start + ribbon_count || !info->feat_face_ids) {
        *flip = 1;
        return 0;
    }
    // The feature is found through its store entry, so the caller must write the new tag there
    // before calling.
    const tag_t chamfer = static_cast<tag_t>(entries[feature_id].tg_id);
    uf_list_p_t faces = nullptr;
    int status = check_uf_status("Failure to ask feature faces", UF_MODL_ask_feat_faces(chamfer, &faces));
    int n_faces = 0;
    if (status == 0)
        status = check_uf_status("Failure to ask feature faces count", UF_MODL_ask_list_count(faces, &n_faces));
    const double uf = effective_units_factor(translator_options.units_factor);
    for (int i = 0; status == 0 && i < ribbon_count; ++i) {
        const int edge_id = info->edge_ids[ribbon_start + i];
        // An id that is out of range or not an edge gives null, and the curve number then prints
        // as -1 in the message.
        const edge *e =
            edge_id > 0 && edge_id < num_ents && entries[edge_id].header && entries[edge_id].header->entity_type == EDGE
                ? static_cast<const edge *>(entries[edge_id].entity)
                : nullptr;
        const int curve = e ? e->curvid : -1;
        // The point at parameter 0.5 stands for the whole edge.
        double half = 0.5, M[3];
        if (!e || eval_gco_curve(entries, curve, 1, &half, 1, M) != 0) {
            // Bad source data ends the check without an NX error: the status stays 0 and *flip
            // keeps what earlier edges gave it.
            progress_error("ERROR : evaluating GCO edge %d curve %d\n", edge_id, curve);
            break;
        }
        const int face_id = info->feat_face_ids[ribbon_start + i];
        const face *f =
            face_id > 0 && face_id < num_ents && entries[face_id].header && entries[face_id].header->entity_type == FACE
                ? static_cast<const face *>(entries[face_id].entity)
                : nullptr;
        const int surface = f ? f->surfid : -1;
        double out9[9], uv[2];
        // The tolerance shrinks as the units factor grows: 0.001 for a factor of 1, 0.0001 for a
        // factor of 10.
        if (!f || project_point_to_gco_surface(M, entries, surface, 0.001 / uf, 0, 1, out9, uv) != 0) {
            progress_error("ERROR : calculating normal for surface %d\n", surface);
            break;
        }
        const double P[3] = {out9[0], out9[1], out9[2]};
        // The direction from the foot point on the source chamfer surface to the middle of the
        // edge, which serves as that surface's normal.
        double D[3] = {M[0] - P[0], M[1] - P[1], M[2] - P[2]};
        // An edge middle on the source surface gives no direction to check.
        if (std::sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2]) < 1e-9 / uf) {
            *flip = 1;
            continue;
        }
        util_normalise_vector(D);
        if (translator_options.feat_diags) {
            progress_debug("<FEAT> : Reference curve %d mid-point data :\n", curve);
            progress_debug("<FEAT> : Mid-point X : %f  Y : %f  Z : %f :\n", M[0], M[1], M[2]);
            progress_debug("<FEAT> : Reference surface %d normal data :\n", surface);
            progress_debug("<FEAT> : Normal Pt X : %f  Y : %f  Z : %f :\n", P[0], P[1], P[2]);
            progress_debug("<FEAT> : Normal    X : %f  Y : %f  Z : %f :\n", D[0], D[1], D[2]);
        }
        // A chamfer on several edges has several faces; the one nearest to the edge middle is
        // taken as the face that replaced this edge.
        double best = 1e20;
        tag_t nearest = NULL_TAG;
        for (int q = 0; status == 0 && q < n_faces; ++q) {
            tag_t fq = NULL_TAG;
            double parm[2], pnt[3];
            status = check_uf_status("Failure to ask feature face tag", UF_MODL_ask_list_item(faces, q, &fq));
            if (status == 0)
                status = check_uf_status("Failure to ask face 1 point", UF_MODL_ask_face_parm(fq, M, parm, pnt));
            if (status != 0)
                break;
            const double d = std::sqrt((pnt[0] - M[0]) * (pnt[0] - M[0]) + (pnt[1] - M[1]) * (pnt[1] - M[1]) +
                                       (pnt[2] - M[2]) * (pnt[2] - M[2]));
            if (d < best) {
                best = d;
                nearest = fq;
            }
        }
        // With an NX error the continue also ends the loop, since the loop condition tests status.
        if (status != 0 || nearest == NULL_TAG)
            continue;
        double parm[2], pnt[3], u1[3], v1[3], u2[3], v2[3], N[3], radii[2];
        // Asked again for the chosen face, because the parameters found during the search belonged
        // to whichever face was tried at the time.
        status = check_uf_status("Failure to ask face 1 point", UF_MODL_ask_face_parm(nearest, M, parm, pnt));
        if (status == 0)
            status = check_uf_status("Failure to ask face properties",
                                     UF_MODL_ask_face_props(nearest, parm, pnt, u1, v1, u2, v2, N, radii));
        if (status != 0)
            break;
        // Both vectors have length 1, so the product is near 1 or -1 only when they are parallel;
        // the sign does not matter. For offsets 1 and 2 on a square corner the right way gives 1,
        // while the swapped one gives (2*1 + 1*2)/5 = 0.8 and so -1. The limit of 0.999999 allows
        // about 0.08 degrees.
        const double dot = D[0] * N[0] + D[1] * N[1] + D[2] * N[2];
        *flip = (dot > 0.999999 && dot < 1.000001) || (dot > -1.000001 && dot < -0.999999) ? 1 : -1;
        if (translator_options.feat_diags) {
            progress_debug("<FEAT> : Edge %d Feature face %d normal data :\n", i, static_cast<int>(nearest));
            progress_debug("<FEAT> : Normal pt X : %f  Y : %f  Z : %f :\n", pnt[0], pnt[1], pnt[2]);
            progress_debug("<FEAT> : Normal    X : %f  Y : %f  Z : %f :\n", N[0], N[1], N[2]);
            progress_debug("<FEAT> : Dot Product : %f  Flip : %d\n", dot, *flip);
        }
    }
    // All ways out of the loop come through here, so the face list is released after errors too.
    if (faces)
        UF_MODL_delete_list(&faces);
    return status;
}

int create_chamfer_ug(gco_data *entries, int num_ents, int feature_id, int n_bodies, const tag_t *bodies,
                      csg_solid_summary_node *node, tag_t *feature_tag)
{
    *feature_tag = NULL_TAG;
    pchmf *rec = feature_record<pchmf>(entries, num_ents, feature_id, 25);
    if (!rec) {
        progress_error("ERROR : Chamfer operation has invalid primitive type\n");
        return -1;
    }
    const feature_info *info = rec->info;
    const int n_ref = info ? info->num_edges : 0;
    // Any other subtype is made as subtype 1.
    const int s = (rec->subtype == 1 || rec->subtype == 2 || rec->subtype == 3) ? rec->subtype : 1;
    // At 90 degrees the angle leaves no bevel and its inverse divides by
    // tan 0.
    if (s == 3 && !(rec->theta > 0.0 && rec->theta < 90.0)) {
        progress_error("ERROR : Chamfer %d angle %g is outside 0 to 90 degrees\n", feature_id, rec->theta);
        if (node)
            ++node->chamfers_failed;
        progress_debug("<FEAT> : Reference edges will be filed as red curves\n");
        file_reference_edges_ug(entries, num_ents, feature_id);
        return -1;
    }
    edge_counts c;
    for (int j = 0; j < n_bodies; ++j) {
        for (int pos = 0; pos < n_ref;) {
            // Kept because the search moves pos, while the orientation check needs the position
            // where the ribbon began.
            const int c0 = pos;
            int n = 0, *orient = nullptr;
            uf_list_p_t list = nullptr;
            find_feature_edges_ug(entries, num_ents, feature_id, bodies[j], j, 1, &pos, &n, &list, &orient);
            if (pos <= c0)
                break;
            // There is no whole-body search for chamfers, so the edges are counted ribbon by
            // ribbon.
            c.selected += n;
            // pos has already moved on, so an empty ribbon is simply passed over.
            if (n < 1 || !list) {
                std::free(orient);
                continue;
            }
            char *o1 = feature_exp_string_ug(rec->offset1_exp, rec->offset1);
            // Subtype 3 is given by one offset and an angle, the others by offsets. The value not
            // in use is passed as the text for 0.
            char *o2 =
                s == 3 ? feature_exp_string_ug(nullptr, 0.0) : feature_exp_string_ug(rec->offset2_exp, rec->offset2);
            char *a = s == 3 ? feature_exp_string_ug(rec->theta_exp, rec->theta) : feature_exp_string_ug(nullptr, 0.0);
            tag_t made = NULL_TAG;
            int st = check_uf_status("Failure to chamfer body", UF_MODL_create_chamfer(s, o1, o2, a, list, &made));
            // Only an asymmetric chamfer can lie the wrong way round. At about 45 degrees both
            // ways look the same, so the check is left out there.
            const bool check = s == 2 || (s == 3 && (rec->theta < 44.9 || rec->theta > 45.1));
            if (check) {
                // -1 stands when the first attempt failed, so the other way round is then tried
                // too. After a success the check overwrites it, and an undecided 0 keeps the
                // chamfer.
                int flip = -1;
                if (st == 0 && made != NULL_TAG) {
                    entries[feature_id].tg_id = static_cast<int32_t>(made);
                    check_chamfer_orientation_ug(entries, num_ents, feature_id, c0, n, &flip);
                }
                bool remake = flip == -1;
                // The first chamfer must go before its edges can be chamfered again. If it cannot
                // be deleted, it is kept and counted as made.
                if (remake && st == 0 && made != NULL_TAG) {
                    if (check_uf_status("Failure to delete chamfer feature before invert",
                                        UF_OBJ_delete_object(made)) != 0)
                        remake = false;
                    else
                        made = NULL_TAG;
                }
                if (remake) {
                    // For subtype 2 this swap is the whole inversion.
                    std::swap(o1, o2);
                    if (s == 3) {
                        const double angle = 90.0 - rec->theta;
                        const std::string formula = angle_formula(rec->theta_exp);
                        std::free(a);
                        // After the swap o1 is the text for 0, so that is what is freed. The old
                        // offset text now sits in o2 and is freed at the end of the ribbon.
                        std::free(o1);
                        a = formula.empty() ? feature_exp_string_ug(nullptr, angle)
                                            : formatted_exp("90-(%s)", formula.c_str(), "", angle);
                        // Seen from the other face, the angle is 90 less theta and the offset is
                        // the old one divided by the tangent of the new angle. Offset 2 at 30
                        // degrees becomes 2/tan(60), about 1.155, at 60 degrees.
                        const std::string off = rec->offset1_exp ? rec->offset1_exp : "";
                        // The formula is kept only when both offset and angle have a text: "w" and
                        // "30" give "w/tan(90-(30))". Otherwise the computed number alone is used.
                        if (formula.empty() || off.empty())
                            o1 = feature_exp_string_ug(nullptr, rec->offset1 / std::tan(angle * QX_PI / 180.0));
                        else
                            o1 = formatted_exp("%s/tan(90-(%s))", off.c_str(), formula.c_str(),
                                               rec->offset1 / std::tan(angle * QX_PI / 180.0));
                    }
                    made = NULL_TAG;
                    st = check_uf_status("Failure to chamfer body", UF_MODL_create_chamfer(s, o1, o2, a, list, &made));
                }
            }
            // Reached by a first chamfer that stayed and by a remade one, so each ribbon adds at
            // most 1.
            if (st == 0 && made != NULL_TAG) {
                *feature_tag = made;
                const std::string name = feature_name_of(made);
                progress_debug("<FEAT> : Chamfer feature %d name %s created on solid %d\n", static_cast<int>(made),
                               name.c_str(), static_cast<int>(bodies[j]));
                ++c.made;
            }
            // The three pointers may have been swapped or replaced by now, but each still owns
            // exactly one text.
            std::free(o1);
            std::free(o2);
            std::free(a);
            UF_MODL_delete_list(&list);
            std::free(orient);
        }
    }
    // Attempts that failed are not passed on as a status: the result is 0 as soon as one chamfer
    // was made on any body, and -1 when there is none.
    const int result = count_feature(info, c, 0, node, true);
    if (result != 0) {
        // The stored texts are printed as read, not the inverted ones, and a missing text prints
        // as empty.
        progress_debug("<FEAT> : Failure to create chamfer %d offset1 %s offset2 %s offset_angle %s\n", feature_id,
                       rec->offset1_exp ? rec->offset1_exp : "", rec->offset2_exp ? rec->offset2_exp : "",
                       rec->theta_exp ? rec->theta_exp : "");
        progress_debug("<FEAT> : Reference edges will be filed as red curves\n");
        file_reference_edges_ug(entries, num_ents, feature_id);
    }
    return result;
}
