// Reads of a feature's references (reference_reads.h).
#include "nx_read/features/reference_reads.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/mirror_sets.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/surface_readers.h"
#include "nx_read/features/feature_helpers.h"
#include "nx_read/features/parent_types.h"
#include "parasolid/read/ps_edge_reader.h"
#include "parasolid/read/ps_face_reader.h"
#include "parasolid/read/ps_read_store.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_containers.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ps.h"

#include <algorithm>
#include <cstdlib>

namespace {

// References are told apart by the pair of type and subtype: 70 with 2 is a face and 70 with 3 an
// edge, so code that wants either tests both numbers.
const int SMART_CONTAINER_TYPE = 113;
const int SOLID_TYPE = 70;
const int FACE_SUBTYPE = 2;
const int EDGE_SUBTYPE = 3;
const int DATUM_PLANE_TYPE = 197;
const int FACE_PARENT_TYPE = 14;

// The Parasolid readers' length scale for the output's units.
void set_ps_scale()
{
    // The factor is written into the shared translator options and stays there, so each reader
    // here sets it again just before its Parasolid read. An effective units factor of 25.4 gives
    // 1000 / 25.4, about 39.37.
    translator_option_state *o = &translator_options;
    o->scale_factor = 1000.0 / effective_units_factor(o->units_factor);
}

// A failed enquiry counts as not suppressed, so false means only that NX did not confirm a
// suppression.
bool is_suppressed(tag_t feature)
{
    int s = 0;
    return UF_MODL_ask_suppress_feature(feature, &s) == 0 && s != 0;
}

void trace_suppressed_rows(const feat *feats, int row, const char *when)
{
    // Leaving early spares one NX enquiry per row when nothing would be printed.
    if (!qxl_debug_set)
        return;
    // Only the rows before `row` are looked at; the row itself is not traced.
    for (int i = 0; i < row; i++)
        if (is_suppressed(feats[i].ug_tag))
            progress_debug("<FEAT> - feat %d '%s' is suppressed (%s)\n", (int)feats[i].ug_tag, feats[i].fname.c_str(),
                           when);
}

// Marks the entries first .. end as construction data; negates their
// he_id when asked (0 stays 0: -1 would read as a free entry).
void mark_entries(gco_block *store, int first, bool negate)
{
    for (int k = first < 0 ? 0 : first; k < store->num_ents; k++) {
        gco_data &e = store->gco_data[k];
        // An entry without a header has no usage to set, and its he_id is left alone as well.
        if (e.header == nullptr)
            continue;
        e.header->usage = 'g';
        // Only positive ids change sign, so an id that is already negative stays negative when its
        // entry is marked again.
        if (negate && e.he_id > 0)
            e.he_id = -e.he_id;
    }
}

// A dead object's alive successor by the enquiry of its kind; NULL_TAG
// when it has none.
tag_t alive_successor(tag_t tag, int subtype, const char *context)
{
    // The result can be NULL_TAG after a successful enquiry too, so callers test the tag before
    // they replace their own.
    tag_t alive = NULL_TAG;
    // Any subtype other than the edge one takes the face enquiry.
    int (*ask)(tag_t, tag_t *) = subtype == EDGE_SUBTYPE ? UF_MODL_ask_alive_edge : UF_MODL_ask_alive_face;
    if (check_uf_status(context, ask(tag, &alive)) != 0)
        return NULL_TAG;
    if (qxl_debug_set)
        progress_debug("<FEAT> - new tag is '%d', status = %d\n", (int)alive, UF_OBJ_ask_status(alive));
    return alive;
}

// The type of a reference; a dead one (whose type NX no longer gives)
// is taken through its alive successor of the subtype wanted. The status
// of the enquiry of the object finally asked.
int ask_type(tag_t *tag, int want_subtype, int *type, int *subtype)
{
    // This first status is kept, because it is the one reported when no usable successor turns up.
    int status = UF_OBJ_ask_type_and_subtype(*tag, type, subtype);
    // Success and a null tag both end here: a null tag has no successor to ask for, so its failure
    // is reported at once.
    if (status == 0 || *tag == NULL_TAG)
        return check_uf_status("Failure from UF_OBJ_ask_type_and_subtype", status);
    tag_t alive = NULL_TAG;
    int (*ask)(tag_t, tag_t *) = want_subtype == EDGE_SUBTYPE ? UF_MODL_ask_alive_edge : UF_MODL_ask_alive_face;
    // The caller's tag is replaced only when the successor exists and NX gives its type, so on
    // failure *tag still names the object that was passed in.
    if (ask(*tag, &alive) == 0 && alive != NULL_TAG && UF_OBJ_ask_type_and_subtype(alive, type, subtype) == 0) {
        if (qxl_debug_set)
            progress_debug("<FEAT> - dead tag %d followed to its alive successor %d\n", (int)*tag, (int)alive);
        *tag = alive;
        return 0;
    }
    return check_uf_status("Failure from UF_OBJ_ask_type_and_subtype", status);
}

// Reads a live face through Parasolid into the store's end. 0, or -1
// with what the failed read appended taken out again.
int read_face_ps(tag_t face, gco_block *store, int *face_id, int *surface_type, int *status)
{
    // *status carries only the kernel tag enquiry. When the index or the face read fails it stays
    // 0 beside the -1, and get_alive_face_ug relies on that to tell the two cases apart.
    tag_t ps = NULL_TAG;
    *status = check_uf_status("Failure from UF_PS_ask_ps_tag_of_object", UF_PS_ask_ps_tag_of_object(face, &ps));
    if (*status != 0) {
        progress_error("<FEAT> - ERROR - getting ps tag for face %d\n", (int)face);
        return -1;
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> - ps tag for face %d is %d\n", (int)face, (int)ps);
    set_ps_scale();
    ps_read_index *index = create_ps_read_index();
    if (index == nullptr)
        return -1;
    // The count before the read is the mark to which a failed read is rolled back.
    const int first = store->num_ents;
    int rc = rd_face((int)ps, store, index, face_id, surface_type);
    // Released before the result is tested, so the failure path needs no release of its own.
    free_ps_read_index(&index);
    if (rc != 0) {
        // Entries go from the end backwards, which leaves the ids of older entries valid. With
        // first = 40 and 43 entries after the failure, 42, 41 and 40 are dropped.
        while (store->num_ents > first)
            drop_last_ps_read_entry(store);
        progress_error("<FEAT> - ERROR - reading face %d via PS\n", (int)face);
        return -1;
    }
    return 0;
}

// The store's PLANE entry of a datum plane read before (he_id its tag,
// either sign), or -1.
int find_plane_entry(const gco_block *store, tag_t plane)
{
    for (int k = 0; k < store->num_ents; k++) {
        const gco_data &e = store->gco_data[k];
        // Both signs are compared because read_ref_datum_plane stores the tag negated. The header
        // and entity tests come first, since the type is read through the header and an entry
        // without geometry is of no use to the caller.
        if (e.header != nullptr && e.header->entity_type == PLANE && e.entity != nullptr &&
            (e.he_id == (int32_t)plane || e.he_id == -(int32_t)plane))
            return k;
    }
    return -1;
}

// A datum plane reference as a PLANE entry: the one read before, else a
// new one at the store's end. Its id, or -1.
int read_ref_datum_plane(gco_block *store, int *next_gco_id, tag_t plane)
{
    if (qxl_debug_set)
        progress_debug("<FEAT> -Tag %d (Datum plane) has status %d\n", (int)plane, UF_OBJ_ask_status(plane));
    int found = find_plane_entry(store, plane);
    // Reuse keeps several references to one datum plane on a single entry. Nothing is appended on
    // this path, so *next_gco_id is left as it is.
    if (found >= 0) {
        if (qxl_debug_set)
            progress_debug("<FEAT> -     plane_id (%d) already read (gco id = %d)\n", (int)plane, found);
        store->gco_data[found].header->usage = 'g';
        progress_debug("<FEAT> - plane %d already read into gco at pos %d\n", (int)plane, found);
        return found;
    }
    // Room is reserved before the entry is added; a failure of either step becomes id -1 and
    // shares the error path of a failed plane read.
    int id = reserve_gco_entries(store, 1) == 0 ? add_gco_entry(store) : -1;
    if (id < 0 || RD_plane_UG(plane, &store->gco_data[id]) != 0) {
        progress_error("<FEAT> - ERROR - reading datum plane entity (plane - ug tag %d)\n", (int)plane);
        // Only an entry that is still the last one can be dropped from the end, hence the test
        // against the count.
        if (id >= 0 && id == store->num_ents - 1)
            drop_last_ps_read_entry(store);
        return -1;
    }
    // Zeroed first because the status of the display enquiry is not looked at: if nothing is
    // filled in, the plane gets layer 0 and counts as visible.
    UF_OBJ_disp_props_t props = {};
    UF_OBJ_ask_display_properties(plane, &props);
    gco_data &e = store->gco_data[id];
    e.header =
        create_entity_header(HEADER_FIELDS, PLANE, props.layer, 'm', 'y', props.blank_status == 1 ? 'n' : 'y', 'g');
    // The type, layer and usage live in the header, so an entry without one is taken out again and
    // the read fails.
    if (e.header == nullptr) {
        drop_last_ps_read_entry(store);
        return -1;
    }
    // Subordinate, so negated; never -1, which reads as a free entry and
    // had the plane read again for every reference to it.
    e.he_id = -(int32_t)plane;
    *next_gco_id = store->num_ents;
    return id;
}

}  // namespace

// Opens a bracket that unsuppress_feature_for_refs closes: that call undoes the suppression and
// deletes the list made here. References read in between show the model without the feature.
int suppress_feature_for_refs(feat *feats, int row, uf_list_p_t *list)
{
    trace_suppressed_rows(feats, row, "before");
    feat &r = feats[row];
    tag_t feature = r.ug_tag, master = NULL_TAG;
    std::vector<tag_t> refs;
    std::vector<std::string> roles;
    // From here on `feature` may be the master while r.ug_tag remains the row's own tag. The list,
    // the suppression checks and the mirror set attempt use `feature`, so the row's `suppressed`
    // then describes the master.
    if (get_tool_ref_feature_refs(r.ug_tag, feats, row, &master, &refs, &roles) == 1 && master != NULL_TAG)
        feature = master;
    int status = check_uf_status("Failure 1 to create feature list", UF_MODL_create_list(list));
    if (status != 0)
        return status;
    // This status is what the caller gets when the feature is already suppressed; otherwise the
    // suppress call below overwrites it.
    status = UF_MODL_put_list_item(*list, feature);
    if (is_suppressed(feature)) {
        r.suppressed = 1;
        if (qxl_debug_set)
            progress_debug("<FEAT> -   feature %d is already suppressed\n", (int)feature);
    }
    // `suppressed` may be 1 from the check just above or from before this call; in both cases NX
    // is not asked to suppress again.
    if (r.suppressed == 0) {
        if (qxl_debug_set)
            progress_debug("\n\n<FEAT> -  Suppressing previously unsuppressed feature (%d)\n", (int)r.ug_tag);
        status = check_uf_status("Failure to suppress feature list", suppress_feature_list(*list));
        // The state is asked from NX again instead of being inferred from the call's status, so
        // the row records what really holds.
        if (is_suppressed(feature)) {
            r.suppressed = 1;
        } else {
            if (qxl_debug_set)
                progress_debug("<FEAT> - ERROR - suppressing feature %d\n", (int)r.ug_tag);
            // The second attempt replaces the status of the first, and its effect is again judged
            // by asking NX.
            status = RD_mirror_set_UG(feature);
            r.suppressed = is_suppressed(feature) ? 1 : 0;
        }
    }
    // The table's remembered states are stale now.
    r.nx_state_at = 0;
    trace_suppressed_rows(feats, row, "after");
    return status;
}

int unsuppress_feature_for_refs(feat *feats, int row, uf_list_p_t *list, const char *error_format)
{
    feat &r = feats[row];
    int status = 0;
    // A row not marked suppressed, or a null list, skips the NX call and leaves the status 0.
    if (r.suppressed == 1 && *list != nullptr) {
        if (qxl_debug_set)
            progress_debug("<FEAT> -  Unsuppressing previously suppressed features \n");
        status = check_uf_status("Failure to unsuppress feature ", UF_MODL_unsuppress_feature(*list));
        // The format must take exactly one integer, the row's tag. On failure `suppressed` stays
        // 1, so the row still shows the feature as suppressed.
        if (status != 0)
            progress_error(error_format, (int)r.ug_tag);
        else
            r.suppressed = 0;
        r.nx_state_at = 0;
    }
    // The list is deleted whether or not the unsuppress succeeded. Setting the pointer to null
    // afterwards makes a second call with it harmless: it does nothing and returns 0.
    if (*list != nullptr)
        UF_MODL_delete_list(list);
    *list = nullptr;
    return status;
}

// `edge` is a copy, so the caller does not learn of a successor taken here, unlike
// get_alive_face_ug, which writes it back through its pointer.
int get_alive_edge_ug(tag_t edge, gco_block *store, int *next_gco_id, int *gco_id)
{
    int type = 0, subtype = 0;
    int status = ask_type(&edge, EDGE_SUBTYPE, &type, &subtype);
    if (status != 0)
        return status;
    // Tested before the edge check, which a container would also fail: -99 lets the caller tell a
    // container from an object that is simply no edge.
    if (type == SMART_CONTAINER_TYPE) {
        progress_debug("<FEAT> INFO : parent object %d is (new) smart container type\n", (int)edge);
        return -99;
    }
    if (subtype != EDGE_SUBTYPE || type != SOLID_TYPE) {
        progress_debug("<FEAT> - ERROR - object %d is not an edge (type = %d, subtype = %d)\n", (int)edge, type,
                       subtype);
        return -1;
    }
    int state = UF_OBJ_ask_status(edge);
    if (qxl_debug_set)
        progress_debug("<FEAT> - Tag %d has status %d\n", (int)edge, state);
    // NX can still give a type for an object that is no longer alive, so the success of ask_type
    // does not settle this. The type and subtype found above are not asked again for the
    // successor.
    if (state != UF_OBJ_ALIVE) {
        tag_t alive = alive_successor(edge, EDGE_SUBTYPE, "UF_MODL_ask_alive_edge");
        if (alive != NULL_TAG)
            edge = alive;
        // One check covers both a missing successor and a successor that is itself not alive.
        if (UF_OBJ_ask_status(edge) != UF_OBJ_ALIVE) {
            progress_debug("<FEAT> - ERROR - edge %d is NOT ALIVE\n", (int)edge);
            return -1;
        }
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> - ref_parent %d is of type %d, subtype %d\n", (int)edge, type, subtype);
    // One edge read can append several entries; all from this index on are marked below.
    const int first = store->num_ents;
    tag_t ps = NULL_TAG;
    status = check_uf_status("Failure from UF_PS_ask_ps_tag_of_object", UF_PS_ask_ps_tag_of_object(edge, &ps));
    if (status != 0) {
        progress_debug("<FEAT> - ERROR - getting ps tag for edge %d\n", (int)edge);
        return status;
    }
    set_ps_scale();
    ps_read_index *index = create_ps_read_index();
    int id = -1;
    int rc = index != nullptr ? rd_edge_ps((int)ps, store, index, &id) : -1;
    free_ps_read_index(&index);
    *next_gco_id = store->num_ents;
    // A read that reports success without giving an id is a failure too. *next_gco_id already
    // follows the store at this point, while *gco_id is written only on success.
    if (rc != 0 || id < 0) {
        progress_debug("<FEAT> - ERROR - reading edge %d via PS\n", (int)edge);
        return -1;
    }
    *gco_id = id;
    if (qxl_debug_set) {
        progress_debug("<FEAT> - edge %d read into gco at pos %d\n", (int)edge, id);
        progress_debug("<FEAT> - No of ents read via PS edge processing = %d\n", store->num_ents - first);
    }
    // The he_id values of an edge's entries keep their sign; only their usage changes.
    mark_entries(store, first, false);
    return 0;
}

int get_alive_face_ug(tag_t *face, gco_block *store, int *next_gco_id, int *gco_id, int base)
{
    int type = 0, subtype = 0;
    int status = ask_type(face, FACE_SUBTYPE, &type, &subtype);
    if (status != 0)
        return status;
    if (subtype != FACE_SUBTYPE || type != SOLID_TYPE) {
        progress_error("<FEAT> - ERROR - object %d is not an face\n", (int)*face);
        return -1;
    }
    int state = UF_OBJ_ask_status(*face);
    if (qxl_debug_set)
        progress_debug("<FEAT> - Tag %d has status %d\n", (int)*face, state);
    // On replacement *face changes at once, so the caller holds the successor's tag even when a
    // later step fails.
    if (state != UF_OBJ_ALIVE) {
        tag_t alive = alive_successor(*face, FACE_SUBTYPE, "UF_MODL_ask_alive_face");
        if (alive != NULL_TAG)
            *face = alive;
        state = UF_OBJ_ask_status(*face);
        if (qxl_debug_set)
            progress_debug("<FEAT> - Tag %d has status %d\n", (int)*face, state);
        if (state != UF_OBJ_ALIVE) {
            progress_error("<FEAT> - ERROR - face %d is NOT ALIVE\n", (int)*face);
            return -1;
        }
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> - feature face %d is of type %d, subtype %d\n", (int)*face, type, subtype);
    // With 20 entries in the store, base 12 marks from 12 on, including entries made by earlier
    // reads, while base 0 or -1 starts at 20 and marks only the new ones.
    const int first = base >= 1 ? base : store->num_ents;
    tag_t ps = NULL_TAG;
    status = check_uf_status("Failure from UF_PS_ask_ps_tag_of_object", UF_PS_ask_ps_tag_of_object(*face, &ps));
    if (status != 0) {
        progress_error("<FEAT> - ERROR - getting ps tag for face %d\n", (int)*face);
        return status;
    }
    // The lookup uses the kernel tag, not the NX tag. A hit returns before the marking step, so
    // the usage and he_id sign of the found entry, and *next_gco_id, stay as they were.
    int found = find_face_entry_by_id((int)ps, store->gco_data, store->num_ents);
    if (found >= 0) {
        *gco_id = found;
        progress_read_ents("<FEAT> - face %d already read into gco at pos %d\n", (int)*face, found);
        return 0;
    }
    int id = -1, surface = 0;
    if (read_face_ps(*face, store, &id, &surface, &status) != 0) {
        *next_gco_id = store->num_ents;
        // An NX status from the tag enquiry is passed on; a failed read leaves it 0, which must
        // not be returned as success and so becomes -1.
        return status != 0 ? status : -1;
    }
    *next_gco_id = store->num_ents;
    *gco_id = id;
    if (qxl_debug_set) {
        progress_debug("<FEAT> - face %d read into gco at pos %d\n", (int)*face, id);
        progress_debug("<FEAT> - No of ents read via PS face processing = %d\n", store->num_ents - first);
        progress_debug("<FEAT> - surfid = %d, *gco_face_id = %d, base = %d, *ngco = %d\n", surface, id, base,
                       *next_gco_id);
    }
    mark_entries(store, first, base < 0);
    return 0;
}

int expand_face_container_ug(tag_t reference, std::vector<tag_t> *tags, std::vector<std::string> *roles)
{
    int type = 0, subtype = 0;
    // A reference whose type NX cannot give is treated like one that is no container: 0, with
    // nothing appended.
    if (check_uf_status("Failure from UF_OBJ_ask_type_and_subtype",
                        UF_OBJ_ask_type_and_subtype(reference, &type, &subtype)) != 0 ||
        type != SMART_CONTAINER_TYPE)
        return 0;
    int rules = 0, n = 0;
    tag_t *faces = nullptr;
    if (check_uf_status("Error calling UF_MODL_ask_smart_face_container",
                        UF_MODL_ask_smart_face_container(reference, &rules, &n, &faces)) == 0) {
        if (qxl_debug_set) {
            progress_debug("<FEAT> - %d rules returned from container\n", rules);
            progress_debug("<FEAT> - %d faces returned from container\n", n);
        }
        // Tag and role are appended in pairs so that both vectors keep matching indices, as
        // read_ref_face_ug needs.
        for (int i = 0; i < n; i++) {
            tags->push_back(faces[i]);
            roles->push_back("Face_ref");
        }
    }
    UF_free(faces);
    return -99;
}

int read_ref_face_ug(gco_block *store, int *next_gco_id, const std::vector<std::string> &roles,
                     std::vector<tag_t> *tags, int wanted, int occurrence, int *count, int *gco_id, int *flag)
{
    // Only positions that have both a role and a tag are walked, so vectors of unequal length are
    // not read past their end.
    const int n = (int)std::min(roles.size(), tags->size());
    if (qxl_debug_set)
        for (int k = 0; k < n; k++) {
            progress_debug("<FEAT> - ref_parent_names[%d] = %s\n", k, roles[(size_t)k].c_str());
            progress_debug("<FEAT> - ref_parents[%d] = %d\n", k, (int)(*tags)[(size_t)k]);
        }
    bool read = false;
    int result = 0;
    // k is the position in the vectors, while i counts references of the wanted role. If only
    // positions 0 and 2 map to `wanted`, occurrence 2 is reached at k = 2. Dead and unreadable
    // references are counted too.
    for (int k = 0, i = 0; k < n; k++) {
        if (get_feat_parent_type(roles[(size_t)k].c_str()) != wanted)
            continue;
        i++;
        if (qxl_debug_set)
            progress_debug("<FEAT> ==> processing face - feature ref type %d\n", wanted);
        tag_t &tag = (*tags)[(size_t)k];
        int type = 0, subtype = 0;
        // Done for each reference of the role, not just the one to be read, which is why the loop
        // runs on after a successful read. The tag is a reference into `tags`, so the replacement
        // reaches the caller.
        const bool dead = tag != NULL_TAG && UF_OBJ_ask_status(tag) != UF_OBJ_ALIVE;
        if (dead) {
            progress_debug("<FEAT> - Error - face tag '%d' is not alive\n", (int)tag);
            tag_t alive = alive_successor(tag, FACE_SUBTYPE, "UF_MODL_ask_alive_face");
            if (alive != NULL_TAG)
                tag = alive;
        }
        int status = check_uf_status("Failure from UF_OBJ_ask_type_and_subtype",
                                     UF_OBJ_ask_type_and_subtype(tag, &type, &subtype));
        if (status != 0) {
            if (tag == NULL_TAG)
                progress_debug("<FEAT> - Error - face tag returned is a NULL TAG\n");
            // A failure before the read is only logged; if it concerns the chosen occurrence,
            // nothing is read and the function ends with -1.
            if (read)
                result = status;
            continue;
        }
        if (qxl_debug_set)
            progress_debug("<FEAT> - ref_parent %d is of type %d, subtype %d\n", (int)tag, type, subtype);
        if (i != occurrence || read)
            continue;
        if (type == SOLID_TYPE && subtype == FACE_SUBTYPE) {
            const int first = store->num_ents;
            int id = -1, surface = 0, ps_status = 0;
            // The failed read has removed its own entries. No later reference takes its place,
            // because i equals `occurrence` only once.
            if (read_face_ps(tag, store, &id, &surface, &ps_status) != 0) {
                *next_gco_id = store->num_ents;
                continue;
            }
            *next_gco_id = store->num_ents;
            if (qxl_debug_set) {
                progress_debug("<FEAT> - face %d read into gco at pos %d\n", (int)tag, id);
                progress_debug("<FEAT> - No of ents read via PS face processing = %d\n", store->num_ents - first);
                progress_debug("<FEAT> - surfid = %d, gco_face_id = %d, base = %d, *ngco = %d\n", surface, id, first,
                               *next_gco_id);
            }
            mark_entries(store, first, true);
            *gco_id = id;
            read = true;
        } else if (type == DATUM_PLANE_TYPE) {
            // This path marks the entry and moves *next_gco_id itself, so mark_entries is not
            // needed.
            int id = read_ref_datum_plane(store, next_gco_id, tag);
            if (id < 0)
                continue;
            *gco_id = id;
            read = true;
        }
    }
    // *gco_id, *flag and *count are untouched on this path, though dead tags may already have been
    // replaced in `tags`.
    if (!read)
        return -1;
    *flag = 1;
    (*count)++;
    // Can be non-zero although the face was read, so *flag is the sign that *gco_id is valid.
    return result;
}

// Results are appended and the vectors are not cleared first, so entries already in them stay in
// front.
int ask_feature_references(tag_t feature, std::vector<tag_t> *tags, std::vector<std::string> *roles)
{
    tag_t *refs = nullptr;
    char **names = nullptr;
    int n = 0;
    const int status = check_uf_status("Failure to ask references_of_features",
                                       UF_MODL_ask_references_of_features(&feature, 1, &refs, &names, &n));
    for (int i = 0; status == 0 && i < n; i++) {
        tags->push_back(refs[i]);
        // A missing name becomes an empty text instead of being skipped, which keeps roles[i]
        // beside tags[i].
        roles->push_back(names != nullptr && names[i] != nullptr ? names[i] : "");
    }
    // Tags and texts have been copied into the vectors by now, so the arrays NX allocated can go.
    UF_free(refs);
    UF_free_string_array(n, names);
    return status;
}
