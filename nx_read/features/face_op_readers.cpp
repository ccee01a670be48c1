// The readers of the operations on faces of a body: tapers (draft, 24),
// hollows (shell, 26) and face offsets (thickness, 31). Each keeps its
// value with NX's text and the faces (a taper without faces: the edges) it
// acts on, read as the body was without it.
#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/store/store.h"
#include "gco/transforms/expression_scaling.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/parent_types.h"
#include "nx_read/features/reader_entries.h"
#include "nx_read/features/reference_reads.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl_taper.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Three readers turn a taper, hollow or face offset into a record. Each asks NX for the value as
// text, evaluates it in the part that owns the feature and, when the feature is a row of the
// feature table, collects the ids of the faces or edges it acts on. Collecting happens between
// suppressing and unsuppressing the feature, so the ids belong to the body before the operation.
// The ids go into a feature information that the record is created with, and the record ends in
// make_reader_entry with its kind. A value NX cannot give ends the reader before any reference is
// read.
const int DRAFT_KIND = 24;
const int SHELL_KIND = 26;
const int THICK_KIND = 31;
const int PARENT_FACE = 14;
const int PARENT_PIERCED_FACE = 16;
const int PARENT_EDGE = 18;

// NX's text of the feature's value (the enquiry's status); "0.0" when NX
// gives none.
int ask_value(int (*ask)(tag_t, int, char **), tag_t feature, std::string *text)
{
    // Stays null when the enquiry sets nothing; the fallback text then makes sure *text is filled
    // whatever the status.
    char *t = nullptr;
    const int status = ask(feature, 1, &t);
    *text = t != nullptr ? t : "0.0";
    // The text has been copied into the string, so NX's memory is released here on success and
    // failure alike.
    UF_free(t);
    return status;
}

// What the operation acts on, read with the feature suppressed.
struct op_refs {
    // flags runs parallel to faces: entry i of both belongs to the same face. edges is filled only
    // when no face was read, so faces and edges are not both filled.
    std::vector<int32_t> faces, flags, edges;
};

// Reads the references of `role` (each as its rank among that role's
// references), smart face containers expanded first when `containers`;
// with no face read and `edges_too`, the edge references.
void read_op_refs(feat_reader_args *a, int role, bool containers, bool edges_too, op_refs *out)
{
    // The same list has to reach the unsuppress call at the end. There is no return between the
    // two calls, and one added there would leave the feature suppressed.
    uf_list_p_t list = nullptr;
    suppress_feature_for_refs(a->feats, a->row, &list);
    std::vector<tag_t> tags;
    std::vector<std::string> roles;
    // tags and roles run parallel: roles[k] tells how the feature uses tags[k].
    ask_feature_references(a->tag, &tags, &roles);
    if (qxl_debug_set)
        progress_debug("<FEAT> : No. of parents = %d\n", (int)tags.size());
    if (containers) {
        std::vector<tag_t> expanded;
        std::vector<std::string> expanded_roles;
        bool any = false;
        // The |= calls the expander for every tag. A short-circuiting || would stop at the first
        // container and lose the tags after it from the expanded lists.
        for (tag_t t : tags)
            any |= expand_face_container_ug(t, &expanded, &expanded_roles) == -99;
        // Both lists are replaced together so that they stay parallel. When no tag gave -99, NX's
        // own lists stay in use.
        if (any) {
            tags = expanded;
            roles = expanded_roles;
            if (qxl_debug_set)
                progress_debug("<FEAT> : No. of parents (after container processing) = %d\n", (int)tags.size());
        }
    }
    // rank counts only the references of the wanted role, from 1. With the roles face, edge, face
    // and the face role asked for, the reader is called with ranks 1 and 2, not 1 and 3.
    int rank = 0, count = 0;
    for (size_t k = 0; k < roles.size(); k++) {
        if (get_feat_parent_type(roles[k].c_str()) != role)
            continue;
        int id = -1, flag = 0;
        // The rank goes up in the call itself, so a reference that cannot be read still uses up
        // its rank and the later ones are not shifted. An id of 0 or less is dropped even with
        // status 0.
        if (read_ref_face_ug(a->store, a->next_gco_id, roles, &tags, role, ++rank, &count, &id, &flag) == 0 && id > 0) {
            out->faces.push_back(id);
            out->flags.push_back(flag);
        }
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> -   num_parent_faces = %d\n", (int)out->faces.size());
    // The test is on the faces read, not on those referenced: a taper whose face references all
    // failed to read also falls back to its edges.
    if (edges_too && out->faces.empty()) {
        for (size_t k = 0; k < roles.size(); k++) {
            int id = -1;
            if (get_feat_parent_type(roles[k].c_str()) == PARENT_EDGE &&
                get_alive_edge_ug(tags[k], a->store, a->next_gco_id, &id) == 0 && id != -1)
                out->edges.push_back(id);
        }
        if (qxl_debug_set)
            progress_debug("<FEAT> -   num_parent_edges = %d\n", (int)out->edges.size());
    }
    unsuppress_feature_for_refs(a->feats, a->row, &list);
}

// A feature information of the faces (and edges) read; null without memory.
feature_info *op_info(const feat_reader_args *a, bool placed, const op_refs &r)
{
    feature_info *info = placed ? placed_feature_info(a, false) : create_feature_info(-1);
    if (info == nullptr)
        return nullptr;
    auto copy = [](const std::vector<int32_t> &v) {
        // An empty list still asks for one element, because malloc of zero bytes may return null,
        // and null is taken as lack of memory below.
        int32_t *p = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * (v.empty() ? 1 : v.size())));
        for (size_t i = 0; p != nullptr && i < v.size(); i++)
            p[i] = v[i];
        return p;
    };
    // Arrays and count are set together and only for a non-empty list, so a count above zero goes
    // with arrays of that length.
    if (!r.faces.empty()) {
        info->face_ids = copy(r.faces);
        info->face_flags = copy(r.flags);
        info->num_faces = (int32_t)r.faces.size();
    }
    if (!r.edges.empty()) {
        info->edge_ids = copy(r.edges);
        info->num_edges = (int32_t)r.edges.size();
    }
    // One missing array discards the whole information. The pointer goes in by address: the return
    // below relies on the call clearing it, so that callers see null.
    if ((!r.faces.empty() && (info->face_ids == nullptr || info->face_flags == nullptr)) ||
        (!r.edges.empty() && info->edge_ids == nullptr))
        free_feature_info(&info);
    return info;
}

}  // namespace

// The angle is kept both as a number and as NX's text. A taper that is a table row must yield at
// least one face or edge; one read by its tag alone is made with neither.
int RD_taper_feature_UG(feat_reader_args *a)
{
    std::string text;
    if (check_uf_status("UF_MODL_ask_taper_parms", ask_value(UF_MODL_ask_taper_parms, a->tag, &text)) != 0) {
        progress_debug("<FEAT> - Error obtaining TAPER parameters for entity %d\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    const double angle = eval_feature_parameter_expression(text.c_str(), feature_owner_part(a->tag));
    if (qxl_debug_set)
        progress_debug("<FEAT> -   Taper Angle = %s Value %f\n", text.c_str(), angle);
    op_refs r;
    if (reads_table_row(a)) {
        read_op_refs(a, PARENT_FACE, true, true, &r);
        if (r.faces.empty() && r.edges.empty()) {
            progress_debug("\n<FEAT> - Error - unable to get face details for taper\n");
            return feature_reader_made_nothing(a);
        }
    }
    feature_info *info = op_info(a, true, r);
    pdrft *p = info != nullptr ? create_pdrft(PSOL_FULL, info, angle, text.c_str()) : nullptr;
    free_feature_info(&info);
    return make_reader_entry(a, DRAFT_KIND, "taper", p);
}

// The hollow data serves only the trace and the messages about boundary and offset faces. The
// thickness comes from the second enquiry, so failing to get the data does not stop the reader.
int RD_hollow_feature_UG(feat_reader_args *a)
{
    UF_MODL_hollow_data_t data = {};
    if (check_uf_status("UF_MODL_ask_hollow_data", UF_MODL_ask_hollow_data(a->tag, &data)) == 0) {
        if (qxl_debug_set)
            progress_debug(
                "<FEAT> -   Hollow Data\n<FEAT> -   tol = %f, thickness = '%s'\n<FEAT> -   No. pierced "
                "faces = %d\n<FEAT> -   No. boundary faces = %d\n<FEAT> -   No. offset faces = %d\n",
                data.tolerance, data.thickness != nullptr ? data.thickness : "", data.n_pierced_faces,
                data.n_boundary_faces, data.n_offset_faces);
        // Reported but not fatal: reading goes on with the one thickness and the pierced faces.
        // With both counts above zero only the boundary message is written, and in face feature
        // mode neither is.
        if ((data.n_boundary_faces > 0 || data.n_offset_faces > 0) && !face_feature_mode) {
            progress_error(data.n_boundary_faces > 0 ? "ERROR : HOLLOW boundary faces not yet supported\n"
                                                     : "ERROR : HOLLOW offset faces not yet supported\n");
            progress_error("ERROR : feature '%s' not fully processed\n",
                           reads_table_row(a) ? a->feats[a->row].fname.c_str() : a->name);
        }
        UF_MODL_free_hollow_data(&data);
    }
    std::string text;
    if (check_uf_status("UF_MODL_ask_hollow_parms", ask_value(UF_MODL_ask_hollow_parms, a->tag, &text)) != 0) {
        progress_debug("<FEAT> - Error obtaining HOLLOW parameters for entity %d\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    const double thickness = eval_feature_parameter_expression(text.c_str(), feature_owner_part(a->tag));
    // The shell's offset is the thickness the other way round.
    char *scaled = scale_expression_string(text.c_str(), thickness, -1.0);
    // A thickness of 2 enters the record as -2, and its text is scaled by the same -1 so that the
    // two agree. The copy lets the C string be freed at once.
    const std::string offset = scaled != nullptr ? scaled : "0.0";
    std::free(scaled);
    if (qxl_debug_set)
        progress_debug("<FEAT> -   Hollow Thickness = %s\n<FEAT> -   thick1 = %f\n<FEAT> -   cthick1 = %s\n",
                       text.c_str(), -thickness, offset.c_str());
    op_refs r;
    if (reads_table_row(a)) {
        // Only the pierced faces are collected, without expanding containers and without falling
        // back to edges.
        read_op_refs(a, PARENT_PIERCED_FACE, false, false, &r);
        if (qxl_debug_set)
            progress_debug("<FEAT> -   num_pierced_faces = %d\n", (int)r.faces.size());
    }
    // A hollow is made whatever faces were read.
    feature_info *info = op_info(a, false, r);
    pshll *p =
        info != nullptr ? create_pshll(PSOL_FULL, info, -thickness, offset.c_str(), 0.0, "0.0", 0, nullptr) : nullptr;
    free_feature_info(&info);
    return make_reader_entry(a, SHELL_KIND, "hollow", p);
}

int RD_offset_feature_UG(feat_reader_args *a)
{
    std::string text;
    if (check_uf_status("UF_MODL_ask_offset_parms", ask_value(UF_MODL_ask_offset_parms, a->tag, &text)) != 0) {
        progress_debug("<FEAT> - Error obtaining OFFSET parameters for entity %d\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    const double offset = eval_feature_parameter_expression(text.c_str(), feature_owner_part(a->tag));
    if (qxl_debug_set)
        progress_debug("<FEAT> -   Offset = %s Value %f\n", text.c_str(), offset);
    op_refs r;
    if (reads_table_row(a)) {
        read_op_refs(a, PARENT_FACE, false, false, &r);
        if (r.faces.empty()) {
            progress_debug("\n<FEAT> - Error - unable to get face details for offset\n");
            return feature_reader_made_nothing(a);
        }
    } else {
        // One placeholder in each list keeps them parallel and not empty, so the values and texts
        // below also hold one element.
        r.faces.push_back(-1);  // the face-feature entry names no face
        r.flags.push_back(-1);
    }
    feature_info *info = op_info(a, false, r);
    if (info == nullptr)
        return feature_reader_made_nothing(a);
    // The record takes a value and a text for each face, so the feature's single offset is
    // repeated: three faces and an offset of 1.5 give 1.5 three times.
    std::vector<double> values(r.faces.size(), offset);
    // Every pointer leads to the same string, which has to live until create_pthck has returned.
    std::vector<char *> texts(r.faces.size(), const_cast<char *>(text.c_str()));
    pthck *p = create_pthck(PSOL_FULL, info, values.data(), texts.data());
    free_feature_info(&info);
    return make_reader_entry(a, THICK_KIND, "offset (thick)", p);
}
