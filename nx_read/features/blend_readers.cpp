// The readers of constant-radius edge blends and chamfers: a fillet (23)
// or chamfer (25) primitive over the edges the feature was applied to,
// read as the model stood without it; a chamfer also keeps its own faces,
// or, made by a mirror set, a mirrored copy of its source's face.
#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"
#include "gco/transforms/brep_extraction.h"
#include "gco/transforms/transform_entity.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_helpers.h"
#include "nx_read/features/feature_lookup.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/parent_types.h"
#include "nx_read/features/reader_entries.h"
#include "nx_read/features/reference_reads.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_modl_feat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Turns blend and chamfer features into primitive entries of the store. A reader asks NX for the
// parameters, evaluates them to numbers, and reads the edges or faces the feature refers to into
// the store while the feature is suppressed. The ids go into a feature_info, from which the
// primitive record is built, and make_entry adds that record behind the entities it names. The
// readers note the store's size before reading, so that a feature left with no edges or faces can
// be cut away again. In face_feature_mode no references are read, and a primitive is made with
// empty lists or unset edge ids.
const int PARENT_BLEND_EDGE = 3;
const int PARENT_CHAMFER_EDGE = 4;
const int PARENT_EDGE = 18;

// Takes over a string NX allocated: the text is copied and the original freed, so the caller must
// not use or free the pointer afterwards. A null string becomes "0.0", so that the evaluation that
// follows has a text to work on.
std::string take_text(char *text)
{
    std::string s = text != nullptr ? text : "0.0";
    UF_free(text);
    return s;
}

// Tells whether a->feats[a->row] may be used. It also guards the suppression bracket: in
// face_feature_mode, or without a valid row, nothing is suppressed and no references are asked.
bool with_table(const feat_reader_args *a)
{
    return !face_feature_mode && a->feats != nullptr && a->row >= 0 && a->row < a->count;
}

// Opens the suppression bracket and asks the references of the model as
// it stands without the feature; `count_line` traces their number.
void references_without_feature(feat_reader_args *a, uf_list_p_t *list, std::vector<tag_t> *tags,
                                std::vector<std::string> *roles, const char *count_line)
{
    // The suppression has to come before the question, since the references are wanted as they
    // stand without the feature. The caller must hand the same list to unsuppress_feature_for_refs
    // once its reads are done; a return in between would leave the feature suppressed.
    suppress_feature_for_refs(a->feats, a->row, list);
    ask_feature_references(a->tag, tags, roles);
    if (qxl_debug_set)
        progress_debug(count_line, (int)tags->size());
}

// A feature_info of the edges (and own faces) read; the caller frees it.
feature_info *edge_info(const std::vector<int32_t> &edges, const std::vector<int32_t> &faces)
{
    feature_info *info = create_feature_info(-1);
    if (info == nullptr)
        return nullptr;
    // Copies the ids into malloc memory that the feature_info then holds. An empty list is stored
    // as a null pointer with a count of 0, and is not sent through here.
    auto ids = [](const std::vector<int32_t> &v) {
        int32_t *p = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * (v.empty() ? 1 : v.size())));
        for (size_t i = 0; p != nullptr && i < v.size(); i++)
            p[i] = v[i];
        return p;
    };
    info->num_edges = (int32_t)edges.size();
    info->edge_ids = edges.empty() ? nullptr : ids(edges);
    info->num_feat_faces = (int32_t)faces.size();
    info->feat_face_ids = faces.empty() ? nullptr : ids(faces);
    return info;
}

// Makes the primitive entry and points the row at it.
int make_entry(feat_reader_args *a, int kind, void *record)
{
    // Noted before the entry is added, because the primitive gets the id that is next now, and the
    // counter may have moved on afterwards. The row is given the id only once the add has
    // succeeded, so a failed add never leaves a row pointing at it.
    const int id = *a->next_gco_id;
    if (add_primitive_entry(a, kind, record) != 0)
        return feature_reader_made_nothing(a);
    if (with_table(a))
        a->feats[a->row].gco_id = id;
    return 0;
}

// What a reader read before it found it could make nothing is taken out
// again, so that no entry is left that no primitive names.
void take_back_entries(feat_reader_args *a, int first)
{
    // Entries come off the end one by one until `first` are left. With first = 40 and 43 entries,
    // ids 42, 41 and 40 are freed and the next id is 40 again. Nothing that is kept may name an id
    // of `first` or above. Without a store only the counter is set back.
    gco_block *store = a->store;
    while (store != nullptr && store->num_ents > first) {
        const int id = store->num_ents - 1;
        free_gco_entity(store->gco_data, id);
        free_entity_header(&store->gco_data[id].header);
        store->gco_data[id].he_id = GCO_ID_FREE;
        store->num_ents--;
    }
    *a->next_gco_id = first;
}

// The mirrored copy of the one face of the chamfer a mirror set made this
// one from, transformed by the set's mirror; its id in *out (-1 none).
void copy_mirrored_chamfer_face(feat_reader_args *a, int *out)
{
    *out = -1;
    tag_t source = NULL_TAG;
    // The search yields both the mirror set and, through its second argument, the feature that was
    // mirrored; both are needed. Each early return from here on leaves *out at -1, which the
    // caller takes as no face.
    tag_t set = find_mirror_set_of_feature(a->tag, &source);
    if (set == NULL_TAG || source == NULL_TAG)
        return;
    gco_block *store = a->store;
    double m[12];
    int prim = -1;
    // Besides the matrix this gives the store id of the source's primitive. It stays negative when
    // there is none, so the source chamfer must already have been read for a copy to be possible.
    get_mirror_transform_ug(set, source, m, &prim, store->gco_data, store->num_ents);
    if (prim < 0)
        return;
    // NX gives the mirror in part units; the face read is in output units.
    transform_to_output_units(m);
    feat_index index;
    index_feat_table(a->feats, a->count, &index);
    // Only the presence of a row for the source matters here; the row number itself is not used.
    if (find_feature_row(index, source) < 0)
        return;
    const psol *ps = static_cast<const psol *>(store->gco_data[prim].entity);
    // The type is checked before the cast, since prim points to a different struct for each
    // primitive kind. Only a chamfer with exactly one face of its own is copied, because one id is
    // all that *out can return.
    const pchmf *c = ps != nullptr && ps->psol_type == 25 ? static_cast<const pchmf *>(ps->prim) : nullptr;
    if (c == nullptr || c->info == nullptr || c->info->num_feat_faces != 1)
        return;
    // Starts as an empty range, so that a lookup that fills in nothing is caught by the test
    // below. The range is inclusive: low 10 and high 14 mean five entries.
    int low = 0, high = -1;
    const int source_face = c->info->feat_face_ids[0];
    get_face_id_range(store->gco_data, source_face, &low, &high);
    if (qxl_debug_set)
        progress_debug("<FEAT> - Chamfer parent face %d - gco range (%d - %d)\n", source_face, low, high);
    // Room for the whole range is made before the first copy. The source face's id is already held
    // in a local, so nothing below reads the source primitive again.
    if (low < 0 || high < low || reserve_gco_entries(store, high - low + 1) != 0)
        return;
    // The copies are appended in the order of the originals, one for one. The constant offset used
    // further down depends on this.
    const int first = store->num_ents;
    for (int k = low; k <= high; k++) {
        int id = add_gco_entry(store);
        if (id < 0 || copy_gco_data_entity(store->gco_data, k, store->gco_data, id) != 0) {
            progress_debug("<FEAT> - Error copying ent (gco id %d) for mirrored chamfer\n", k);
            // A half-copied face is of no use, so the copies made so far are removed as well. The
            // chamfer can still be made from its edges alone.
            take_back_entries(a, first);
            return;
        }
        store->gco_data[id].he_id = 0;
        transform_entity_by_matrix(store->gco_data, id, m);
    }
    *a->next_gco_id = store->num_ents;
    // The copies name each other: every id moves by the copy's offset.
    const int d = first - low;
    // With low 10, high 14 and first 50 the offset is 40, so id 12 becomes 52. Id 7 lies outside
    // the range and stays, still naming the entity the source face uses.
    auto moved = [&](int32_t id) { return id >= low && id <= high ? id + d : id; };
    for (int k = first; k < store->num_ents; k++) {
        gco_data &e = store->gco_data[k];
        if (e.header == nullptr || e.entity == nullptr)
            continue;
        if (e.header->entity_type == FACE) {
            face *f = static_cast<face *>(e.entity);
            f->surfid = moved(f->surfid);
            int n = 0;
            // The edge ids of all domains lie in one array, so the counts are summed to get its
            // length: nedges of 4 and 1 give five ids to move.
            for (int l = 0; l < f->ndom; l++)
                n += f->nedges[l];
            // An edge id may be negative, and the sign has to survive the move. It is taken off,
            // the id is moved and the sign put back: with an offset of 40, -12 becomes -52.
            for (int j = 0; j < n; j++)
                f->edgeptr[j] = f->edgeptr[j] > 0 ? moved(f->edgeptr[j]) : -moved(-f->edgeptr[j]);
        } else if (e.header->entity_type == EDGE) {
            edge *g = static_cast<edge *>(e.entity);
            g->curvid = moved(g->curvid);
            for (int j = 0; j < 2; j++) {
                // Negative slots name no entity and are passed through unchanged.
                g->faceid[j] = g->faceid[j] >= 0 ? moved(g->faceid[j]) : g->faceid[j];
                g->vertid[j] = g->vertid[j] >= 0 ? moved(g->vertid[j]) : g->vertid[j];
            }
        }
    }
    *out = source_face + d;
}

void no_edges_lines(const char *what)
{
    progress_debug("\n");
    progress_debug("<FEAT> - Error - unable to get any edge details for %s\n", what);
    progress_debug("\n");
    progress_debug("<FEAT> - Error - %s will NOT be processed\n\n", what);
}

}  // namespace

// Gives the length of the list that take_feature_expression indexes, so valid indices run from 0
// to one less than this. A failed question counts as no expressions.
int count_feature_expressions(tag_t feature)
{
    int n = 0;
    tag_t *exps = nullptr;
    if (check_uf_status("Failure to ask expressions of feature", UF_MODL_ask_exps_of_feature(feature, &n, &exps)) != 0)
        n = 0;
    UF_free(exps);
    return n;
}

// Fetches the text of one of the feature's expressions and returns 1 when it did. On a return of 0
// *text is untouched, so a caller that filled it from the feature's parameters keeps that text as
// a fallback.
int take_feature_expression(tag_t feature, int index, double value, const char *what, std::string *text)
{
    int n = 0;
    tag_t *exps = nullptr;
    if (UF_MODL_ask_exps_of_feature(feature, &n, &exps) != 0 || n <= index) {
        UF_free(exps);
        return 0;
    }
    // The tag is copied out so that the array can be freed before the further calls and their
    // early return.
    const tag_t e = exps[index];
    UF_free(exps);
    char context[64];
    std::snprintf(context, sizeof context, "Failure to ask expression %d string", index);
    char *s = nullptr;
    if (check_uf_status(context, UF_MODL_ask_exp_tag_string(e, &s)) != 0 || s == nullptr) {
        UF_free(s);
        return 0;
    }
    std::snprintf(context, sizeof context, "Failure to ask expression %d value", index);
    double v = 0.0;
    check_uf_status(context, UF_MODL_ask_exp_tag_value(e, &v));
    // The value serves only as a check that the expression is the one expected. The tolerance is
    // absolute: 2.50002 against 2.5 is reported, 2.500001 is not. A mismatch does not reject the
    // text, and the caller's own number is never replaced.
    if (std::fabs(v - value) > 1e-5)
        progress_error("<ERROR> -     exp[%d] (%s) string = %s value = %f != %f \n", index, what, s, v, value);
    else if (qxl_debug_set)
        progress_debug("<FEAT> -     exp[%d] (%s) string = %s value = %f\n", index, what, s, v);
    *text = s;
    UF_free(s);
    return 1;
}

int RD_blend_feature_UG(feat_reader_args *a)
{
    char *radius_text = nullptr;
    if (check_uf_status("Error calling UF_MODL_ask_blend_parms", UF_MODL_ask_blend_parms(a->tag, 1, &radius_text)) !=
        0) {
        UF_free(radius_text);
        progress_debug("<FEAT> - Error obtaining BLEND parameters for entity %d\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    std::string text = take_text(radius_text);
    // The number kept for the fillet comes from the blend's own radius text. The expression taken
    // below may replace the text but does not change r.
    const double r = eval_feature_parameter_expression(text.c_str(), feature_owner_part(a->tag));
    if (qxl_debug_set) {
        progress_debug("<FEAT> -   Blend Radius = %s Value %f\n", text.c_str(), r);
        progress_debug("<FEAT> -   num_exps = %d\n", count_feature_expressions(a->tag));
    }
    take_feature_expression(a->tag, 0, r, "radius", &text);
    // Marks where this feature's entries begin; take_back_entries cuts the store back to here if
    // no edge is found.
    const int first = a->store != nullptr ? a->store->num_ents : 0;
    std::vector<int32_t> edges;
    int status = 0;
    if (with_table(a)) {
        uf_list_p_t list = nullptr;
        std::vector<tag_t> tags;
        std::vector<std::string> roles;
        references_without_feature(a, &list, &tags, &roles, "<FEAT> - num_ref_parents = %d\n");
        bool container = false;
        for (size_t i = 0; i < tags.size() && !container; i++) {
            const int type = get_feat_parent_type(roles[i].c_str());
            if (type != PARENT_BLEND_EDGE && type != PARENT_EDGE)
                continue;
            int id = -1;
            // Held outside the loop, as the result of the last read also decides the return value
            // at the end. A result of -99 means the reference is a container and not a single
            // edge, which ends this scan and sends the reader to the blend data.
            status = get_alive_edge_ug(tags[i], a->store, a->next_gco_id, &id);
            if (status == 0)
                edges.push_back(id);
            else if (status == -99)
                container = true;
        }
        if (container) {
            // The edges stand in the blend's data.
            UF_MODL_edge_blend_data_t data = {};
            if (check_uf_status("Error calling UF_MODL_ask_edge_blend", UF_MODL_ask_edge_blend(a->tag, 1, &data)) ==
                0) {
                if (qxl_debug_set)
                    progress_debug("<FEAT> - there are %d blend edges\n", data.n_edges);
                for (int i = 0; i < data.n_edges; i++) {
                    int id = -1;
                    if ((status = get_alive_edge_ug(data.edges[i].edge, a->store, a->next_gco_id, &id)) == 0)
                        edges.push_back(id);
                }
                // Freed inside the success branch, after the last use of data.edges.
                UF_MODL_free_edge_blend_data(&data);
            }
        }
        if (qxl_debug_set)
            progress_debug("<FEAT> -   No of parent Edges stored = %d\n", (int)edges.size());
        // Closes the bracket only after the edges from either source are read, because the blend
        // consumes them and they are there to read only while it is suppressed.
        unsuppress_feature_for_refs(a->feats, a->row, &list);
    }
    // In face_feature_mode an empty list is expected, since no references were asked, and the
    // fillet is made without edges. Otherwise a blend without edges is given up, which includes a
    // call without a usable table row.
    if (edges.empty() && !face_feature_mode) {
        no_edges_lines("blend");
        take_back_entries(a, first);
        return feature_reader_made_nothing(a);
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> -    creating fillet prim at gco id %d\n", *a->next_gco_id);
    feature_info *info = edge_info(edges, {});
    pfill *p = info != nullptr ? create_pfill(PSOL_FULL, info, r, text.c_str()) : nullptr;
    // Stands before the null test so that the info is released whether or not the record was made.
    free_feature_info(&info);
    if (p == nullptr)
        return feature_reader_made_nothing(a);
    int made = make_entry(a, 23, p);
    // A last edge that could not be read leaves the blend partly read.
    return made != 0 ? made : (status == -1 ? -1 : 0);
}

int RD_chamfer_feature_UG(feat_reader_args *a)
{
    int subtype = 0;
    char *t[3] = {nullptr, nullptr, nullptr};
    // NX may have set some of the strings even when the call fails, so each is freed on that path.
    // On success take_text frees them.
    if (UF_MODL_ask_chamfer_parms(a->tag, 1, &subtype, &t[0], &t[1], &t[2]) != 0) {
        for (char *s : t)
            UF_free(s);
        progress_debug("<FEAT> - Error obtaining CHAMFER parameters for entity %d\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    std::string text[3] = {take_text(t[0]), take_text(t[1]), take_text(t[2])};
    if (qxl_debug_set && subtype != 0) {
        progress_debug("<FEAT> -   Chamfer Sub_type = %d\n", subtype);
        progress_debug("<FEAT> -   Chamfer Offset1 = %s\n", text[0].c_str());
        progress_debug("<FEAT> -   Chamfer Offset2 = %s\n", text[1].c_str());
        progress_debug("<FEAT> -   Chamfer Theta = %s\n", text[2].c_str());
    }
    const tag_t part = feature_owner_part(a->tag);
    double v[3];
    // All three values are evaluated whatever the subtype; one that NX left out has the text
    // "0.0". The order is offset 1, offset 2, angle.
    for (int i = 0; i < 3; i++)
        v[i] = eval_feature_parameter_expression(text[i].c_str(), part);
    const int n_exps = count_feature_expressions(a->tag);
    if (qxl_debug_set)
        progress_debug("<FEAT> -   num_exps = %d\n", n_exps);
    take_feature_expression(a->tag, 0, v[0], "offset 1", &text[0]);
    // The second expression means different things by subtype: it is checked against v[1] and
    // replaces the second offset's text for a double offset, but goes with v[2] and the angle's
    // text for an offset and angle. For other subtypes only the first expression is taken.
    if (subtype == UF_CHAMFER_DOUBLE_OFFSET)
        take_feature_expression(a->tag, 1, v[1], "offset 2", &text[1]);
    else if (subtype == UF_CHAMFER_OFFSET_ANGLE)
        take_feature_expression(a->tag, 1, v[2], "offset angle", &text[2]);
    if (qxl_debug_set)
        progress_debug("<FEAT> -   off1 = %f, off2 = %f, off_angle = %f\n", v[0], v[1], v[2]);
    const int first = a->store != nullptr ? a->store->num_ents : 0;
    std::vector<int32_t> edges, faces;
    if (with_table(a)) {
        uf_list_p_t list = nullptr;
        std::vector<tag_t> tags;
        std::vector<std::string> roles;
        references_without_feature(a, &list, &tags, &roles, "<FEAT> -   num_ref_parents = %d\n");
        for (size_t i = 0; i < tags.size(); i++) {
            const int type = get_feat_parent_type(roles[i].c_str());
            int id = -1;
            // The type is tested first, so that a reference of another kind is not read into the
            // store. An edge that fails to read is passed over and does not affect the return
            // value.
            if ((type == PARENT_CHAMFER_EDGE || type == PARENT_EDGE) &&
                get_alive_edge_ug(tags[i], a->store, a->next_gco_id, &id) == 0)
                edges.push_back(id);
        }
        // The order matters: the parent edges are read while the chamfer is suppressed, but its
        // own faces exist only while it is active, so the bracket closes between the two reads.
        unsuppress_feature_for_refs(a->feats, a->row, &list, "<FEAT> - ERROR failure unsuppressing feature %d\n");
        uf_list_p_t own = nullptr;
        // Without parent edges the chamfer is dropped below, so its faces are not read either.
        if (!edges.empty() && UF_MODL_ask_feat_faces(a->tag, &own) == 0) {
            int n = 0;
            UF_MODL_ask_list_count(own, &n);
            if (qxl_debug_set)
                progress_debug("<FEAT> -   No of Faces in Feature = %d tags:\n", n);
            for (int i = 0; i < n; i++) {
                tag_t f = NULL_TAG;
                UF_MODL_ask_list_item(own, i, &f);
                if (qxl_debug_set)
                    progress_debug("<FEAT> - Face tag %d\n", (int)f);
                int id = -1;
                if (get_alive_face_ug(&f, a->store, a->next_gco_id, &id, -1) == 0)
                    faces.push_back(id);
            }
            UF_MODL_delete_list(&own);
        }
        // The mirrored copy is a fallback for a chamfer that yielded no face of its own. If it
        // fails too, the chamfer is still made, with edges only.
        if (!edges.empty() && faces.empty()) {
            int copied = -1;
            copy_mirrored_chamfer_face(a, &copied);
            if (copied >= 0)
                faces.push_back(copied);
        }
    }
    if (edges.empty() && !face_feature_mode) {
        progress_debug("\n");
        progress_debug("<FEAT> - Error - unable to get edge details for chamfer\n");
        // Edge reads that failed may still have added entries, so the store is cut back even
        // though no id was collected.
        take_back_entries(a, first);
        return feature_reader_made_nothing(a);
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> -    creating chamfer prim at gco id %d\n", *a->next_gco_id);
    feature_info *info = edge_info(edges, faces);
    pchmf *c = info != nullptr ? create_pchmf(PSOL_FULL, info, subtype, v[0], text[0].c_str(), v[1], text[1].c_str(),
                                              v[2], text[2].c_str())
                               : nullptr;
    free_feature_info(&info);
    if (c == nullptr)
        return feature_reader_made_nothing(a);
    return make_entry(a, 25, c);
}

namespace {

// "%.*g" of a value as a text.
std::string value_text(double v, int digits)
{
    // Large enough for the 17 digits asked for at most: sign, digits, point and an exponent such
    // as e-308 come to 24 characters and the terminator.
    char buffer[40];
    // At 17 digits a double can be read back exactly, while 16 gives shorter texts: 0.1 is written
    // as 0.10000000000000001 with 17 and as 0.1 with 16.
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
    return buffer;
}

// One blended edge as the variable blend keeps it, before its record.
struct var_edge {
    // 0 stands for undecided and is settled after all edges are read.
    int kind = 0;  // 1 constant, 2 variable, 4 with a cliff edge
    // Stays -1 in face_feature_mode, where the edges are not read.
    int edge_id = -1;
    int cliff_id = -1;
    // The setback values, left at 0 unless the blend has its setback option set.
    double value1 = 0, value2 = 0;
    // Runs in step with parameter and text, one element per radius point. An edge without points
    // still gets one element.
    std::vector<double> radius, parameter;
    std::vector<std::string> text;
};

}  // namespace

int RD_var_blend_feature_UG(feat_reader_args *a)
{
    UF_MODL_edge_blend_data_t data = {};
    if (check_uf_status("Error calling UF_MODL_ask_edge_blend", UF_MODL_ask_edge_blend(a->tag, 1, &data)) != 0) {
        progress_debug("<FEAT> - Error obtaining BLEND parameters for entity %d\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    const int first = a->store != nullptr ? a->store->num_ents : 0;
    uf_list_p_t list = nullptr;
    // Kept so that the bracket is closed exactly when it was opened.
    const bool refs = with_table(a);
    std::vector<tag_t> tags;
    std::vector<std::string> roles;
    if (refs)
        references_without_feature(a, &list, &tags, &roles, "<FEAT> - num_ref_parents = %d\n");
    const tag_t part = feature_owner_part(a->tag);
    const double r0 = eval_feature_parameter_expression(data.radius, part);
    const int n_exps = count_feature_expressions(a->tag);
    if (qxl_debug_set)
        progress_debug("<FEAT> -   num_exps = %d\n", n_exps);
    // The text the radius points take: the feature's expression last taken;
    // without any, a point's own value as a text.
    std::string current;
    bool have_text = take_feature_expression(a->tag, 0, r0, "default radius", &current) == 1;
    // Only the edge references, in the order NX lists them. The i-th serves as a stand-by for the
    // i-th edge of the blend data.
    std::vector<tag_t> parents;
    for (size_t i = 0; i < tags.size(); i++) {
        const int type = get_feat_parent_type(roles[i].c_str());
        if (type == PARENT_BLEND_EDGE || type == PARENT_EDGE)
            parents.push_back(tags[i]);
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> - num_blend_edges = %d\n", data.n_edges);
    // A difference in number is only reported. The stand-by lookup checks its index against the
    // size of parents, so a shorter list does no harm.
    if (refs && (int)parents.size() != data.n_edges)
        progress_debug("<FEAT> - WARNING - mismatch on blend edges = %d : %d\n", data.n_edges, (int)parents.size());
    std::vector<var_edge> edges;
    std::vector<int32_t> edge_ids;
    // Expression 0 is the default radius taken above, so the radius points start at 1.
    int lost = 0, points = 0, next_exp = 1;
    for (int i = 0; i < data.n_edges; i++) {
        const UF_MODL_blend_edge_t &d = data.edges[i];
        var_edge v;
        if (face_feature_mode) {
            if (qxl_debug_set)
                progress_debug("<FEAT> - %d : ignoring edge %d from blend_data\n", i, (int)d.edge);
        } else {
            if (qxl_debug_set)
                progress_debug("<FEAT> - %d : accessing edge %d from blend_data\n", i, (int)d.edge);
            // NX leaves out the tag of an edge the blend consumed.
            int read = d.edge != NULL_TAG ? get_alive_edge_ug(d.edge, a->store, a->next_gco_id, &v.edge_id) : -1;
            if (read != 0 && i < (int)parents.size()) {
                if (qxl_debug_set)
                    progress_debug("<FEAT> - %d : accessing edge %d from parent_refs\n", i, (int)parents[i]);
                read = get_alive_edge_ug(parents[i], a->store, a->next_gco_id, &v.edge_id);
            }
            if (read != 0) {
                // The edge is left out of both edge_ids and edges, which keeps the two in step.
                // The primitive is still made from the others, and the count turns the return
                // value into -1.
                lost++;
                continue;
            }
            if (d.cliff_edge != NULL_TAG) {
                if (qxl_debug_set)
                    progress_debug("<FEAT> - %d : accessing cliff edge %d from blend_data\n", i, (int)d.cliff_edge);
                // An unreadable cliff edge does not cost the blended edge: it goes on as one
                // without a cliff.
                if (get_alive_edge_ug(d.cliff_edge, a->store, a->next_gco_id, &v.cliff_id) != 0)
                    v.cliff_id = -1;
            }
        }
        edge_ids.push_back(v.edge_id);
        if (v.cliff_id >= 0)
            v.kind = 4;
        if (data.setback_option != 0) {
            v.value1 = eval_feature_parameter_expression(d.value1, part);
            v.value2 = eval_feature_parameter_expression(d.value2, part);
        }
        points += d.n_points;
        // An edge without points of its own gets one point with the default radius at parameter 0,
        // so that each edge record has at least one point.
        if (d.n_points <= 0) {
            v.radius.push_back(r0);
            v.parameter.push_back(0.0);
            v.text.push_back(have_text ? current : value_text(r0, 17));
        }
        for (int k = 0; k < d.n_points; k++) {
            v.kind = 2;
            const double r = eval_feature_parameter_expression(d.points[k].radius, part);
            // Each point takes the next expression while there are any. With three expressions the
            // first two points use numbers 1 and 2, and a third point keeps the text of number 2.
            // The call stands left of the || so that it is made even when a text is already held.
            if (next_exp < n_exps)
                have_text =
                    take_feature_expression(a->tag, next_exp++, r, "variable radius", &current) == 1 || have_text;
            v.radius.push_back(r);
            v.parameter.push_back(d.points[k].parameter);
            v.text.push_back(have_text ? current : value_text(r, 17));
            if (qxl_debug_set)
                progress_debug("<FEAT> : Var Blend : Edge %d : Point %d : Radius %s Value %f : Parameter %f\n", i, k,
                               v.text.back().c_str(), r, d.points[k].parameter);
        }
        edges.push_back(v);
    }
    // Needs its own pass, since the number of points is known only after the last edge. If one
    // edge has three points and another has none, the second also becomes variable; with no points
    // anywhere both are constant.
    for (var_edge &v : edges)
        if (v.kind == 0)
            v.kind = points > 0 ? 2 : 1;
    // Waits until here because the loop above still reads edges and cliff edges that are present
    // only without the blend.
    if (refs)
        unsuppress_feature_for_refs(a->feats, a->row, &list);
    // The options and the tolerance are copied out because data is freed next, ahead of the record
    // that needs them.
    const int flags[5] = {data.cliff_option, data.setback_option, data.options[0], data.options[1], data.options[2]};
    const double tolerance = data.tolerance;
    UF_MODL_free_edge_blend_data(&data);
    // Reached when the blend data listed no edges or when each one was lost.
    if (edges.empty()) {
        no_edges_lines("blend");
        take_back_entries(a, first);
        return feature_reader_made_nothing(a);
    }
    std::vector<fillet_edge *> records;
    for (const var_edge &v : edges) {
        std::vector<fillet_point *> p;
        // The point and edge records are only building material: the points are freed once their
        // edge record is made, the edge records once the primitive is made or has failed.
        for (size_t k = 0; k < v.radius.size(); k++)
            p.push_back(create_fillet_point(2600, v.radius[k], v.text[k].c_str(), v.parameter[k], 0, 0.0));
        records.push_back(create_fillet_edge(2600, v.kind, v.edge_id, v.cliff_id, v.value1,
                                             value_text(v.value1, 16).c_str(), v.value2,
                                             value_text(v.value2, 16).c_str(), (int)p.size(), p.data()));
        for (fillet_point *q : p)
            free_fillet_point(&q);
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> -    creating fillet prim at gco id %d\n", *a->next_gco_id);
    feature_info *info = edge_info(edge_ids, {});
    pvfll *r = info != nullptr ? create_pvfll(PSOL_FULL, info, flags[0], flags[1], flags[2], flags[3], flags[4],
                                              tolerance, (int)records.size(), records.data())
                               : nullptr;
    free_feature_info(&info);
    for (fillet_edge *e : records)
        free_fillet_edge(&e);
    if (r == nullptr) {
        take_back_entries(a, first);
        return feature_reader_made_nothing(a);
    }
    const int made = make_entry(a, 30, r);
    // -1 here does not mean that nothing was made: the primitive is in the store, but lacks the
    // edges counted in lost.
    return made != 0 ? made : (lost > 0 ? -1 : 0);
}

int RD_face_blend_feature_UG(feat_reader_args *a)
{
    const int PARENT_FACE = 14;
    UF_MODL_face_blend_data_t data = {};
    if (check_uf_status("Error calling UF_MODL_ask_blend_face_data", UF_MODL_ask_blend_face_data(a->tag, 1, &data)) !=
        0) {
        UF_MODL_free_blend_face_data(&data);
        progress_error("ERROR : obtaining FACE_BLEND parameters for entity %d\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    // The radius is copied before the blend data that owns it is freed.
    std::string text = data.radius != nullptr ? data.radius : "0.0";
    UF_MODL_free_blend_face_data(&data);
    const double r = eval_feature_parameter_expression(text.c_str(), feature_owner_part(a->tag));
    if (qxl_debug_set)
        progress_debug("<FEAT> : Face Blend Radius = %s Value %f \n", text.c_str(), r);
    const int n_exps = count_feature_expressions(a->tag);
    if (qxl_debug_set)
        progress_debug("<FEAT> -   num_exps = %d\n", n_exps);
    // The radius is looked for in the second expression. With fewer than two, the text from the
    // blend data stays.
    if (n_exps >= 2)
        take_feature_expression(a->tag, 1, r, "radius", &text);
    const int first = a->store != nullptr ? a->store->num_ents : 0;
    // The two lists run in step: flags[i] belongs to faces[i].
    std::vector<int32_t> faces, flags;
    if (with_table(a)) {
        uf_list_p_t list = nullptr;
        std::vector<tag_t> tags;
        std::vector<std::string> roles;
        references_without_feature(a, &list, &tags, &roles, "<FEAT> : No. of parents = %d\n");
        // Smart face containers stand for their faces; references beside
        // them are not the blend's faces.
        std::vector<tag_t> expanded;
        std::vector<std::string> expanded_roles;
        bool container = false;
        for (tag_t t : tags)
            container |= expand_face_container_ug(t, &expanded, &expanded_roles) == -99;
        if (container) {
            tags = expanded;
            roles = expanded_roles;
            if (qxl_debug_set) {
                progress_debug("<FEAT> : No. of parents (after container processing) = %d\n", (int)tags.size());
                for (size_t i = 0; i < tags.size(); i++)
                    progress_debug("<FEAT> : parent %d, Tag %d, type '%s'\n", (int)i, (int)tags[i], roles[i].c_str());
            }
        }
        // Each face reference is asked as its rank among the face
        // references: its place in the whole list would pass over faces.
        int rank = 0, count = 0;
        for (size_t k = 0; k < roles.size(); k++) {
            if (get_feat_parent_type(roles[k].c_str()) != PARENT_FACE)
                continue;
            int id = -1, flag = 0;
            // The rank counts from 1 and over face references only. For the roles edge, face,
            // edge, face the faces are asked as 1 and 2, not as 2 and 4. It moves on even when a
            // read fails, so a face that is passed over does not shift the ones after it.
            if (read_ref_face_ug(a->store, a->next_gco_id, roles, &tags, PARENT_FACE, ++rank, &count, &id, &flag) ==
                0) {
                faces.push_back(id);
                flags.push_back(flag);
            }
        }
        if (qxl_debug_set)
            progress_debug("<FEAT> : No. of parent faces = %d\n", (int)faces.size());
        unsuppress_feature_for_refs(a->feats, a->row, &list);
    }
    if (faces.empty() && !face_feature_mode) {
        progress_error("ERROR : Unable to get any face details for face blend\n");
        progress_error("ERROR : Blend will NOT be processed\n");
        take_back_entries(a, first);
        return feature_reader_made_nothing(a);
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> : Creating fillet prim at gco id %d\n", *a->next_gco_id);
    // Starts from an info without edges or own faces. The faces read are what the blend was
    // applied to, so they go into face_ids and not into feat_face_ids.
    feature_info *info = edge_info({}, {});
    if (info != nullptr && !faces.empty()) {
        info->face_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * faces.size()));
        info->face_flags = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * faces.size()));
        // The tests on info below rely on free_feature_info clearing the pointer through the
        // address it is given.
        if (info->face_ids == nullptr || info->face_flags == nullptr)
            free_feature_info(&info);
        for (size_t i = 0; info != nullptr && i < faces.size(); i++)
            info->face_ids[i] = faces[i], info->face_flags[i] = flags[i];
        // The count is set last, when both arrays are there and filled.
        if (info != nullptr)
            info->num_faces = (int32_t)faces.size();
    }
    pfill *p = info != nullptr ? create_pfill(PSOL_FULL, info, r, text.c_str()) : nullptr;
    free_feature_info(&info);
    if (p == nullptr)
        return feature_reader_made_nothing(a);
    // Uses the same primitive kind as an edge blend; what differs is that its info holds faces and
    // flags in place of edges.
    return make_entry(a, 23, p);
}
