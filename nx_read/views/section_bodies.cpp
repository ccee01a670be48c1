// The section bodies of model views; see section_bodies.h.
#include "nx_read/views/section_bodies.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/ps_solid.h"
#include "nx_read/core/section_operations.h"
#include "nx_read/views/info_listing.h"
#include "nx_read/views/lw_section_view.h"
#include "nx_read/views/view_visibility.h"
#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_drafting/nx_section_views.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_evalsf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_feat_enquiries.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int SECTION_SOLID_CODE = 20210122;
const int CLIP_CODE = 444445;
const int FEATURE_TYPE = 205;

void dev_trace(const char *line)
{
    if (translator_options.dev_debug)
        progress_debug("%s\n", line);
}

// A visible undo mark for one operation: whatever way the operation ends,
// the part goes back to it and the mark goes.
struct operation_mark {
    int id = 0;
    bool set = false;
    explicit operation_mark(const char *name)
    {
        try {
            id = nx_open::set_undo_mark(0, name);
            set = true;
        } catch (const nx_open::exception &e) {
            progress_warning("WARNING : no undo mark '%s' (%s, code %d)\n", name, e.message.c_str(), e.code);
        }
    }
    ~operation_mark()
    {
        if (!set)
            return;
        try {
            nx_open::undo_to_mark(id);
        } catch (const nx_open::exception &e) {
            progress_error("ERROR : the part could not be taken back to its undo mark (%s, code %d)\n",
                           e.message.c_str(), e.code);
        }
        try {
            nx_open::delete_undo_mark(id);
        } catch (...) {
            // Undoing to it took it already.
        }
    }
    operation_mark(const operation_mark &) = delete;
    operation_mark &operator=(const operation_mark &) = delete;
};

bool is_solid_entry(const gco_data &e)
{
    return e.header != nullptr && (e.header->entity_type == BREPSOL || e.header->entity_type == OPENSOL);
}

const char *view_name_of(gco_block *store, int view_id)
{
    const view_3d *rd = (const view_3d *)store->gco_data[view_id].entity;
    return rd != nullptr && rd->name != nullptr ? rd->name : "";
}

// Reads a body into new entries after the last one in use: the indexes of
// the section solids among them, last first.
std::vector<int> read_section_body(tag_t body, int layer, gco_block *store)
{
    std::vector<int> solids;
    if (reserve_gco_entries(store, 1) != 0)
        return solids;
    if (store->gco_data[store->num_ents].header != nullptr)
        store->num_ents++;
    const int first = store->num_ents;
    RD_ps_solid_UG(body, layer, store, nullptr, 0);
    for (int k = store->num_ents - 1; k >= first; k--)
        if (is_solid_entry(store->gco_data[k]))
            solids.push_back(k);
    if (g_run_log.progress_debug_enabled && !solids.empty()) {
        uf_list_p_t faces = nullptr;
        int n = 0;
        if (UF_MODL_ask_body_faces(body, &faces) == 0)
            UF_MODL_ask_list_count(faces, &n);
        UF_MODL_delete_list(&faces);
        progress_debug("INFO section BREP nfaces = %d\n", n);
    }
    return solids;
}

// Names (and, with a cap colour, colours) the planar faces of the body
// that lie on one of the reference points' planes: the cut faces.
void mark_cut_faces(tag_t body, const double *points, int npoints, int cap_colour)
{
    uf_list_p_t faces = nullptr;
    if (check_uf_status("UF_MODL_ask_body_faces", UF_MODL_ask_body_faces(body, &faces)) != 0)
        return;
    int n = 0;
    check_uf_status("calling UF_MODL_ask_list_count", UF_MODL_ask_list_count(faces, &n));
    for (int i = 0; i < n; i++) {
        tag_t face = NULL_TAG;
        if (check_uf_status("UF_MODL_ask_list_item", UF_MODL_ask_list_item(faces, i, &face)) != 0)
            continue;
        int type = 0;
        if (UF_MODL_ask_face_type(face, &type) != 0 || type != UF_MODL_PLANAR_FACE)
            continue;
        UF_EVALSF_p_t ev = nullptr;
        if (UF_EVALSF_initialize(face, &ev) != 0)
            continue;
        for (int k = 0; k < npoints; k++) {
            UF_EVALSF_pos3_t pos{};
            if (UF_EVALSF_find_closest_point(ev, points + 3 * k, &pos) != 0)
                continue;
            progress_debug("<SURF_CHCK> - Dist from UF_EVALSF = %f\n", pos.distance);
            if (pos.distance < 0.001) {
                const double *p = points + 3 * k;
                progress_debug("INFO : Cut face at (%f %f %f)\n", p[0], p[1], p[2]);
                if (cap_colour > 0)
                    check_uf_status("UF_OBJ_set_color for CUT face", UF_OBJ_set_color(face, cap_colour));
                char name[64];
                std::snprintf(name, sizeof name, "FACE_%d", (int)face);
                check_uf_status("UF_OBJ_set_name for CUT face", UF_OBJ_set_name(face, name));
                break;
            }
        }
        UF_EVALSF_free(&ev);
    }
    UF_MODL_delete_list(&faces);
}

// The body ownership rule: the tag to model with (NULL_TAG: skip the
// body) and whether it lies in another part than the work part.
tag_t owned_body(tag_t body, tag_t met, bool *foreign)
{
    tag_t owner = NULL_TAG;
    *foreign = UF_OBJ_ask_owning_part(body, &owner) != 0 || owner != UF_ASSEM_ask_work_part();
    if (!*foreign)
        return body;
    if (met != body)
        return met;
    progress_debug("INFO : Body tag %d is not in current work part - can't trim\n", (int)body);
    return NULL_TAG;
}

// A body of another part brought into the work part: the body of its
// promotion feature (NULL_TAG when none comes; the caller carries on
// without).
tag_t promote_body(tag_t body)
{
    progress_debug("INFO : Promoting body tag %d\n", (int)body);
    tag_t promotion = NULL_TAG, promoted = NULL_TAG;
    if (check_uf_status("UF_MODL_create_promotion ", UF_MODL_create_promotion(body, &promotion)) != 0 ||
        promotion == NULL_TAG)
        return NULL_TAG;
    int type = 0, subtype = 0;
    if (check_uf_status("UF_OBJ_ask_type_and_subtype ", UF_OBJ_ask_type_and_subtype(promotion, &type, &subtype)) == 0 &&
        type == FEATURE_TYPE)
        check_uf_status("UF_MODL_ask_feat_body ", UF_MODL_ask_feat_body(promotion, &promoted));
    return promoted;
}

void tag_and_show(gco_block *store, int k, const char *tag, int view_id, tag_t view)
{
    add_tag_attribute(store->gco_data, k, tag);
    add_3d_view_vis_attribute(store->num_ents, store->gco_data, k, view_id, view, VIEW_VIS_DEPENDENT);
}

void hide_in_view(gco_block *store, int k, int view_id, tag_t view)
{
    add_3d_view_vis_attribute(store->num_ents, store->gco_data, k, view_id, view, VIEW_VIS_HIDDEN);
}

// The point and unit normal of plane k of the box's six.
const double *plane_point(const double *a, int k)
{
    return a + 3 * k;
}

}  // namespace

int get_section_view_data(tag_t view, gco_block *store)
{
    dev_trace("DEBG : Begin get_section_view_data");
    const int view_id = store->num_ents;
    try {
        operation_mark mark("Start");
        char value[INFO_LISTING_LINE] = "";
        if (!get_info_listing_value(view, "SECTION VIEW INPUT", value) || std::strcmp(value, "PARAMETERS") != 0) {
            dev_trace("DEBG : End get_section_view_data [0]");
            return 0;
        }
        char view_name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(view, view_name);
        char master[32] = "";
        get_master_cut_feature_for_view(view_name, master);
        if (master[0] == '\0') {
            dev_trace("DEBG : End get_section_view_data [-1]");
            return -1;
        }
        nx_open::master_cut_builder builder;
        try {
            builder = nx_open::create_master_cut_builder(nx_open::find_feature(master));
        } catch (const nx_open::exception &) {
            progress_info("Error: Unable to get cutting details for section view '%s'\n", view_name);
            dev_trace("DEBG : End get_section_view_data [-1]");
            return -1;
        }
        const std::vector<tag_t> targets = builder.target_components;
        if (!targets.empty()) {
            progress_debug("INFO :No. of Target bodies before section Cut = %d\n", (int)targets.size());
            std::vector<int> target_ids;
            int copy_layer = 0;
            for (tag_t t : targets) {
                if (t == NULL_TAG)
                    continue;
                int type = 0, subtype = 0;
                check_uf_status("UF_OBJ_ask_type_and_subtype for Target Component tag",
                                UF_OBJ_ask_type_and_subtype(t, &type, &subtype));
                progress_debug("INFO : targetComp %d type, stype %d %d\n", (int)t, type, subtype);
                if (type != UF_solid_type || subtype != 0)
                    continue;
                for (int k = 1; k < view_id; k++)
                    if (is_solid_entry(store->gco_data[k]) && store->gco_data[k].he_id == (int32_t)t) {
                        target_ids.push_back(k);
                        copy_layer = store->gco_data[k].header->layer_number;
                        break;
                    }
            }
            // The cut-body copy: "COPY_BODY_CUT" and the master cut's number.
            const std::string copy_name = std::string("COPY_BODY_CUT") + (master + 10);
            tag_t copy = NULL_TAG, body = NULL_TAG;
            try {
                copy = nx_open::find_feature(copy_name);
            } catch (const nx_open::exception &) {
                copy = NULL_TAG;
            }
            if (copy != NULL_TAG) {
                int type = 0, subtype = 0;
                check_uf_status("UF_OBJ_ask_type_and_subtype for cutBodyCopy Feature Tag",
                                UF_OBJ_ask_type_and_subtype(copy, &type, &subtype));
                progress_debug("INFO : Extrude Feature Tag %d type, stype %d %d\n", (int)copy, type, subtype);
                check_uf_status("UF_MODL_ask_feat_body for CutBodyCopy feature", UF_MODL_ask_feat_body(copy, &body));
            }
            if (body != NULL_TAG) {
                store->num_ents++;  // past the view's own entry
                const int first = store->num_ents;
                RD_ps_solid_UG(body, 0, store, nullptr, 0);
                int read = 0;
                for (int k = store->num_ents - 1; k >= first; k--) {
                    if (!is_solid_entry(store->gco_data[k]))
                        continue;
                    read++;
                    progress_debug("INFO Cut Body Copy BREP at gco id %d view '%s\n", k, view_name);
                    store->gco_data[k].header->layer_number = copy_layer;
                    tag_and_show(store, k, view_name, view_id, view);
                }
                if (read > 0)
                    for (int k : target_ids)
                        hide_in_view(store, k, view_id, view);
            }
        }
        builder.destroy();
    } catch (const nx_open::exception &e) {
        printf("ERROR : Exception thrown in 'get_section_view_data' for tag %d Message : %s Code : %d\n", (int)view,
               e.message.c_str(), e.code);
    } catch (...) {
        printf("ERROR : Unknown Exception thrown for Setion View Tag %d", (int)view);
    }
    dev_trace("DEBG : End get_section_view_data [0]");
    return 0;
}

int create_body_rep_of_box_section(tag_t view, int view_id, gco_block *store, const double axes[9],
                                   const double origins[18], const double normals[18], const double thickness[3],
                                   const section_targets &targets, int layer, int cap_colour, int cap_shown)
{
    dev_trace("DEBG : Begin create_body_rep_of_box_section");
    const std::string name = view_name_of(store, view_id);
    static const char *const labels[6] = {"orgX3 ", "orgX  ", "orgY3 ", "orgY  ", "orgZ3 ", "orgZ  "};
    for (int k = 0; k < 6; k++) {
        const double *o = plane_point(origins, k), *n = plane_point(normals, k);
        progress_debug("%s= %f %f %f\n", labels[k], o[0], o[1], o[2]);
        progress_debug("norm%s= %f %f %f\n", labels[k] + 3, n[0], n[1], n[2]);
    }
    try {
        operation_mark mark("Box Section");
        // One tool for every body: the box does not change between them.
        double p0[3];
        tag_t tool = NULL_TAG;
        bool tool_tried = false;
        for (int i = 0; i < targets.count; i++) {
            const int idx = targets.ids[i];
            if (idx < 1)
                continue;
            bool foreign = false;
            tag_t body = owned_body((tag_t)store->gco_data[idx].he_id, targets.tags[i], &foreign);
            if (body == NULL_TAG)
                continue;
            if (util_intersect_three_planes(plane_point(origins, 1), plane_point(normals, 1), plane_point(origins, 3),
                                            plane_point(normals, 3), plane_point(origins, 5), plane_point(normals, 5),
                                            p0) != 0)
                continue;
            if (!tool_tried) {
                tool_tried = true;
                tool = NULL_TAG;
                char l[3][32];
                for (int k = 0; k < 3; k++)
                    std::snprintf(l[k], sizeof l[k], "%f", thickness[k]);
                progress_debug("INFO : 3 section plane intersection pt (%f %f %f)\n", p0[0], p0[1], p0[2]);
                progress_debug("INFO : Edge lengths (%s %s %s)\n", l[0], l[1], l[2]);
                double c[4][3];
                for (int k = 0; k < 3; k++) {
                    c[0][k] = p0[k];
                    c[1][k] = c[0][k] + thickness[0] * axes[k];
                    c[2][k] = c[1][k] + thickness[1] * axes[3 + k];
                    c[3][k] = c[2][k] - thickness[0] * axes[k];
                }
                tag_t lines[4] = {NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG};
                static const char *const contexts[4] = {
                    "UF_CURVE_create_line for extrude tool line 1", "UF_CURVE_create_line for extrude tool line 2",
                    "UF_CURVE_create_line for extrude tool line 3", "UF_CURVE_create_line for extrude tool line 4"};
                bool lines_made = true;
                for (int k = 0; k < 4; k++) {
                    UF_CURVE_line_t seg;
                    for (int m = 0; m < 3; m++) {
                        seg.start_point[m] = c[k][m];
                        seg.end_point[m] = c[(k + 1) % 4][m];
                    }
                    if (check_uf_status(contexts[k], UF_CURVE_create_line(&seg, &lines[k])) != 0)
                        lines_made = false;
                }
                char taper[] = "0.0", start[] = "0.0", zero_a[] = "0.0", zero_b[] = "0.0";
                char *limits[2] = {start, l[2]}, *offsets[2] = {zero_a, zero_b};
                double dir[3] = {axes[6], axes[7], axes[8]};
                tag_t *features = nullptr;
                int nfeat = 0;
                if (lines_made &&
                    check_uf_status("UF_MODL_create_extrusion for extrude tool",
                                    UF_MODL_create_extrusion(lines, 4, nullptr, taper, limits, offsets, p0, false, true,
                                                             dir, UF_NULLSIGN, &features, &nfeat)) == 0 &&
                    nfeat > 0) {
                    int type = 0, subtype = 0;
                    if (UF_OBJ_ask_type_and_subtype(features[nfeat - 1], &type, &subtype) == 0 && type == FEATURE_TYPE)
                        check_uf_status("UF_MODL_ask_feat_body", UF_MODL_ask_feat_body(features[nfeat - 1], &tool));
                }
                UF_free(features);
            }
            if (tool == NULL_TAG)
                continue;
            // A copy of the tool per body: an intersection takes its tool.
            tag_t this_tool = tool;
            if (i + 1 < targets.count) {
                int ifail = 0;
                uf6511(&tool, &this_tool, &ifail);
                if (ifail != 0)
                    this_tool = NULL_TAG;
            }
            if (this_tool == NULL_TAG)
                continue;
            int nres = 0;
            tag_t *results = nullptr;
            bool own_list = false;
            int irc = UF_MODL_intersect_bodies(body, this_tool, &nres, &results);
            if (irc != 0)
                progress_debug("irc = %d\n", irc);
            if ((irc != 0 || nres == 0) && foreign) {
                UF_free(results);
                results = nullptr;
                nres = 0;
                tag_t promoted = promote_body(body);
                if (promoted != NULL_TAG && intersect_promoted_body(promoted, this_tool, &results, &nres) == 0) {
                    own_list = true;
                    irc = 0;
                    progress_debug("INFO : No of feature tags from Promoted Body intersection = %d\n", nres);
                }
            }
            int made = 0;
            if (irc == 0)
                for (int r = 0; r < nres; r++) {
                    tag_t piece = results[r];
                    if (piece == NULL_TAG)
                        continue;
                    int type = 0, subtype = 0;
                    UF_OBJ_ask_type_and_subtype(piece, &type, &subtype);
                    if (type == FEATURE_TYPE)
                        UF_MODL_ask_feat_body(results[r], &piece);
                    else if (type != UF_solid_type || subtype != 0)
                        piece = NULL_TAG;
                    if (piece == NULL_TAG)
                        continue;
                    mark_cut_faces(piece, origins, 6, cap_shown ? cap_colour : 0);
                    for (int k : read_section_body(piece, layer, store)) {
                        made++;
                        progress_debug("INFO LW Box section BREP at gco id %d view '%s\n", k, name.c_str());
                        add_tag_attribute(store->gco_data, k, name.c_str());
                        progress_debug("INFO : Cut body (gco id %d) added to view '%s'\n", k, name.c_str());
                        add_3d_view_vis_attribute(store->num_ents, store->gco_data, k, view_id, view,
                                                  VIEW_VIS_DEPENDENT);
                    }
                }
            if (own_list)
                std::free(results);
            else
                UF_free(results);
            // The body is hidden only where a section solid stands for it.
            if (made > 0) {
                progress_debug("INFO : Make original body (gco id %d, Tag %d) invisible in view '%s'\n", idx, (int)body,
                               name.c_str());
                hide_in_view(store, idx, view_id, view);
            }
        }
    } catch (const nx_open::exception &e) {
        printf("ERROR : Exception thrown in 'create_body_rep_of_box_section' for tag %d Message : %s Code : %d\n",
               (int)view, e.message.c_str(), e.code);
    } catch (...) {
        printf("ERROR : Unknown Exception thrown for create_body_rep_of_box_section Tag %d", (int)view);
    }
    dev_trace("DEBG : End create_body_rep_of_box_section [0]");
    return 0;
}

namespace {

// A trim of the body at the plane object, keeping the back (direction 0):
// the trimmed body, or NULL_TAG with the status in *status.
tag_t trim_at(tag_t body, tag_t plane, int *status)
{
    tag_t feature = NULL_TAG, piece = NULL_TAG;
    *status = UF_MODL_trim_body(body, plane, 0, &feature);
    if (*status != 0 || feature == NULL_TAG)
        return NULL_TAG;
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(feature, &type, &subtype) == 0 && type == FEATURE_TYPE)
        UF_MODL_ask_feat_body(feature, &piece);
    return piece;
}

const int TRIM_OUTSIDE_STATUS = 670030;

// The pieces of a body cut at a plane (trim first when asked, else split,
// the other as the fallback).
std::vector<tag_t> cut_body(tag_t body, tag_t plane, const double normal[3], const double point[3], bool try_trim,
                            const char *trim_context, bool *trimmed)
{
    std::vector<tag_t> pieces;
    *trimmed = false;
    int status = -1;
    if (try_trim) {
        tag_t piece = trim_at(body, plane, &status);
        if (piece != NULL_TAG) {
            *trimmed = true;
            pieces.push_back(piece);
            return pieces;
        }
        if (g_run_log.progress_debug_enabled) {
            char context[96];
            std::snprintf(context, sizeof context, trim_context, (int)body);
            check_uf_status(context, status);
        }
    }
    if (status == TRIM_OUTSIDE_STATUS)
        return pieces;
    int n = 0;
    tag_t *kept = nullptr;
    split_body_at_section_plane(body, plane, normal, point, &n, &kept);
    for (int i = 0; i < n; i++)
        pieces.push_back(kept[i]);
    std::free(kept);
    if (pieces.empty() && !try_trim) {
        progress_debug("INFO : Split failed - Attempt trim of body tag %d\n", (int)body);
        tag_t piece = trim_at(body, plane, &status);
        if (status != 0 && g_run_log.progress_debug_enabled)
            check_uf_status("UF_MODL_trim_body ", status);
        if (piece != NULL_TAG) {
            *trimmed = true;
            pieces.push_back(piece);
        }
    }
    return pieces;
}

// Drops "CLIP_PLANE_ORG" and "CLIP_PLANE_NORM" from the view's entry.
void remove_clip_attributes(gco_block *store, int view_id)
{
    attributes *list = store->gco_data[view_id].attributes;
    for (int row = list != nullptr ? list->count - 1 : -1; row >= 0; row--) {
        const Gco_attribute &a = list->items[row];
        if (a.code == CLIP_CODE &&
            (std::strcmp(a.name, "CLIP_PLANE_ORG") == 0 || std::strcmp(a.name, "CLIP_PLANE_NORM") == 0)) {
            progress_debug("INFO : Removing CLIP_PLANE attr from view %d (keep_trim_bodies = OFF)\n", view_id);
            delete_attribute(store->gco_data, view_id, row);
            list = store->gco_data[view_id].attributes;
            if (list == nullptr)
                break;
        }
    }
}

}  // namespace

int create_body_rep_of_plane_section(tag_t view, int view_id, gco_block *store, const double origin[3],
                                     const double normal[3], const section_targets &targets, int layer, int cap_colour,
                                     int cap_shown, int slice, double thickness)
{
    dev_trace("DEBG : Begin create_body_rep_of_plane_section");
    if (!cap_shown)
        return 0;
    const bool try_trim = std::getenv("QX_BODY_TRY_TRIM") != nullptr;
    const std::string name = view_name_of(store, view_id);
    double o[3] = {origin[0], origin[1], origin[2]}, n[3] = {normal[0], normal[1], normal[2]};
    const double units = effective_units_factor(translator_options.units_factor);
    double moved[3];
    const bool adjusted = xsec_adjusted_point(o, n, -1, moved) != 0;
    double s = 0.4 / units;
    if (slice == 1 && thickness > 0.001)
        s = thickness;
    else if (adjusted)
        s = 2 * translator_options.xsec_org_offset / units;
    double slice_org[3], slice_norm[3];
    for (int c = 0; c < 3; c++) {
        slice_org[c] = o[c] - s * n[c];
        slice_norm[c] = -n[c];
    }
    if (adjusted) {
        for (int c = 0; c < 3; c++)
            o[c] = moved[c];
        progress_debug("orgX3 (after adj) = %f %f %f\n", o[0], o[1], o[2]);
    }
    progress_debug("normX3 = %f %f %f\n", n[0], n[1], n[2]);
    progress_debug("normX3slice = %f %f %f\n", slice_norm[0], slice_norm[1], slice_norm[2]);
    progress_debug("orgX3slice = %f %f %f\n", slice_org[0], slice_org[1], slice_org[2]);
    progress_info("INFO : There are %d bodies to trim\n", targets.count);
    int result = 0, trimmed_total = 0, sliced_total = 0, sliced_pieces = 0;
    std::vector<int> replaced;
    try {
        operation_mark mark("Trim");
        // The planes do not change between bodies: made once.
        tag_t section_plane = NULL_TAG, slice_plane = NULL_TAG;
        bool planes_made = false;
        for (int j = 0; j < targets.count; j++) {
            const int idx = targets.ids[j];
            if (idx < 1)
                continue;
            bool foreign = false;
            tag_t body = owned_body((tag_t)store->gco_data[idx].he_id, targets.tags[j], &foreign);
            // The colour of the uncut body, for its pieces.
            int colour = -1;
            UF_OBJ_disp_props_t props{};
            if (body != NULL_TAG && UF_OBJ_ask_display_properties(body, &props) == 0 && props.color > 0) {
                colour = props.color;
                progress_debug("INFO : Vis body colour %d converted to NX colour %d\n", colour, colour);
            } else {
                progress_debug("INFO : No colour on gco Body id %d, (tag %d)\n", idx, (int)body);
            }
            if (body == NULL_TAG)
                continue;
            if (!planes_made) {
                planes_made = true;
                if (check_uf_status("UF_MODL_create_fixed_dplane", UF_MODL_create_fixed_dplane(o, n, &section_plane)) !=
                        0 ||
                    section_plane == NULL_TAG) {
                    dev_trace("DEBG : End create_body_rep_of_plane_section [-1]");
                    result = -1;
                    break;
                }
                if (slice == 1 &&
                    check_uf_status("UF_MODL_create_fixed_dplane slice",
                                    UF_MODL_create_fixed_dplane(slice_org, slice_norm, &slice_plane)) != 0)
                    slice_plane = NULL_TAG;
            }
            if (foreign) {
                tag_t promoted = promote_body(body);
                if (promoted != NULL_TAG)
                    body = promoted;
            }
            if (try_trim)
                progress_debug("INFO : Attempt trim of body tag %d (%d of %d)\n", (int)body, j, targets.count);
            bool trimmed = false;
            std::vector<tag_t> pieces =
                cut_body(body, section_plane, n, o, try_trim, "UF_MODL_trim_body failed for body tag %d", &trimmed);
            if (trimmed)
                progress_debug("INFO : Body %d (gco id %d) trimmed at org (%f %f %f), Norm (%f %f %f)\n", (int)body,
                               idx, o[0], o[1], o[2], n[0], n[1], n[2]);
            if (pieces.empty()) {
                progress_debug("INFO : Failed to trim/split Body %d (gco id %d) at org (%f %f %f), Norm (%f %f %f)\n",
                               (int)body, idx, o[0], o[1], o[2], n[0], n[1], n[2]);
                continue;
            }
            trimmed_total += (int)pieces.size();
            progress_debug("INFO : %d trimmed bodies result\n", (int)pieces.size());
            int made = 0;
            for (size_t k = 0; k < pieces.size(); k++) {
                std::vector<tag_t> slices;
                if (slice == 1 && slice_plane != NULL_TAG) {
                    bool sliced_by_trim = false;
                    slices = cut_body(pieces[k], slice_plane, slice_norm, slice_org, true,
                                      "UF_MODL_trim_body failed for slice body tag %d", &sliced_by_trim);
                    if (sliced_by_trim)
                        progress_debug("INFO : Body %d (gco id %d) sliced at org (%f %f %f), Norm (%f %f %f)\n",
                                       (int)pieces[k], idx, slice_org[0], slice_org[1], slice_org[2], slice_norm[0],
                                       slice_norm[1], slice_norm[2]);
                    if (!slices.empty()) {
                        progress_debug("INFO : trimmed body %d (%d of %d) => %d sliced bodies\n", (int)pieces[k],
                                       (int)k, (int)pieces.size(), (int)slices.size());
                        sliced_total += (int)slices.size();
                        sliced_pieces++;
                    }
                }
                if (slices.empty())
                    slices.push_back(pieces[k]);
                for (tag_t piece : slices) {
                    const int coloured = colour > 0 ? UF_OBJ_set_color(piece, colour) : 0;
                    if (coloured != 0) {
                        check_uf_status("UF_OBJ_set_color on split body", coloured);
                        progress_debug(" Colour %d\n", colour);
                    }
                    mark_cut_faces(piece, o, 1, cap_colour);
                    for (int e : read_section_body(piece, layer, store)) {
                        made++;
                        char solid_name[UF_OBJ_NAME_BUFSIZE + 16];
                        std::snprintf(solid_name, sizeof solid_name, "%s_%d", name.c_str(), e);
                        progress_debug("INFO LW One Plane Section BREP '%s' at gco id %d view '%s\n", solid_name, e,
                                       name.c_str());
                        add_tag_attribute(store->gco_data, e, solid_name);
                        const int32_t marks[3] = {view_id, (int32_t)view, 1};
                        add_int_arr_attribute_k_u(store->gco_data, e, SECTION_SOLID_CODE, "QX_ATTR_SECTION_VIEW_SOLID",
                                                  3, marks, 'k');
                        add_3d_view_vis_attribute(store->num_ents, store->gco_data, e, view_id, view,
                                                  VIEW_VIS_DEPENDENT);
                    }
                }
            }
            if (made > 0)
                replaced.push_back(idx);
        }
    } catch (const nx_open::exception &e) {
        printf("ERROR : Exception thrown in 'create_body_rep_of_plane_section' for tag %d Message : %s Code : %d\n",
               (int)view, e.message.c_str(), e.code);
    } catch (...) {
        printf("ERROR : Unknown Exception thrown for View Tag %d", (int)view);
    }
    if (result != 0)
        return result;
    if (trimmed_total > 0 && (translator_options.keep_trim_bodies == 0 || sliced_pieces > 0)) {
        progress_debug("INFO : LW section slice - removing all bodies from view '%s'\n", name.c_str());
        // Only the bodies a section solid stands for.
        for (int idx : replaced) {
            progress_debug("INFO : removing body gco id %d (tag %d) from view\n", idx, (int)store->gco_data[idx].he_id);
            hide_in_view(store, idx, view_id, view);
        }
        if (!replaced.empty())
            remove_clip_attributes(store, view_id);
    }
    progress_debug("INFO : Total section bodies created = %d\n", sliced_total);
    dev_trace("DEBG : End create_body_rep_of_plane_section [0]");
    return 0;
}
