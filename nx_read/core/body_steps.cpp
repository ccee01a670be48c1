// Solid bodies in the main loop. With `smart` a solid's feature history is
// read first (the feature history room does it, handed in by the driver);
// until that makes CSG solids a body goes through its kernel body as well;
// facets come beside the B-rep or instead of it as the options ask.
#include "nx_read/core/body_steps.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/facet_attributes.h"
#include "gco/store/store.h"
#include "nx_read/core/body_selection.h"
#include "nx_read/core/body_status.h"
#include "nx_read/core/convergent_bodies.h"
#include "nx_read/core/linked_body_attrs.h"
#include "nx_read/core/entity_display.h"
#include "nx_read/core/facet_readers.h"
#include "nx_read/core/feature_prepass.h"
#include "nx_read/core/ps_solid.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/reference_sets.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_facet.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads bodies one at a time into the store, each ending as a CSG solid, a B-rep, facets or a
// B-rep with facets. begin_body_reads_ug opens the run, read_body_ug picks the reader by NX type
// and reports through body_step, and complete_body_ug takes the same body_step to read a facet
// model left waiting in it. drop_replaced_breps_ug then erases B-reps that facets stand in for. It
// relies on the ranges gathered during the reads, so it has to run before end_body_reads_ug clears
// them.
UF_FACET_parameters_t facet_parameters;
// The session's own facet settings, taken in begin_body_reads_ug and put back in
// end_body_reads_ug. They mean something only while facet_defaults_saved is true.
UF_FACET_parameters_t session_facet_defaults;
bool facet_defaults_saved = false;

// The entries each B-rep's read added: B-rep item, first, end.
struct brep_range {
    // The range is half open: first 10 and end 40 cover entries 10 to 39, with item somewhere
    // among them.
    int item, first, end;
};
// Holds store indices, not pointers, so growth of the store does no harm, but entries must keep
// their positions until the ranges are cleared.
std::vector<brep_range> brep_ranges;

// The B-rep with the faces, edges and geometry its read added is erased.
void erase_brep_entries(gco_block *store, int item)
{
    // Entries are erased by setting he_id to -1 and stay where they are, so indices held elsewhere
    // remain usable. An item with no recorded range loses just its own entry.
    for (const brep_range &r : brep_ranges) {
        if (r.item != item)
            continue;
        // The second bound keeps the loop inside the store should it have become shorter than the
        // recorded end.
        for (int k = r.first; k < r.end && k < store->num_ents; k++)
            store->gco_data[k].he_id = -1;
        return;
    }
    store->gco_data[item].he_id = -1;
}

bool is_brep(const gco_data &e)
{
    // An entry may have no header, so that is tested before the type is looked at.
    return e.header && (e.header->entity_type == BREPSOL || e.header->entity_type == OPENSOL);
}

bool is_facetted(const gco_data &e)
{
    return e.header && (e.header->entity_type == FCETSOL || e.header->entity_type == FSOL2);
}

int facet_type_code(void)
{
    // Must make the same choice as read_facet_model, since the links written with this code name
    // the type that reader stores.
    return translator_options.use_fsol2 ? FSOL2 : FCETSOL;
}

// Reads the facet model into the next entry as FCETSOL or FSOL2.
int read_facet_model(tag_t model, body_step *s)
{
    gco_block *store = s->store;
    if (translator_options.use_fsol2) {
        // Label and type are set before the read because callers use them afterwards for display
        // attributes and for the links between facets and solid.
        s->label = "fsol2";
        s->gco_type = FSOL2;
        return RD_facetted_body_UG(model, s->layer, store->gco_data, store->num_ents, store->num_ents);
    }
    s->label = "fsol";
    s->gco_type = FCETSOL;
    return RD_facet_model_UG(model, s->layer, store->gco_data, store->capacity, store->num_ents);
}

// S2: a facet model of its own.
void read_facet_object(tag_t model, body_step *s)
{
    translator_option_state *o = &translator_options;
    // Status -2 with error 0 means that nothing was stored and nothing failed. The early returns
    // below leave with this pair.
    s->status = -2;
    s->error = 0;
    if (o->read_facet == 0 && o->create_facet == 0)
        return;
    // With read_facet at 1, a model that has an available solid is left out in favour of that
    // solid, and the running facet count, when the caller keeps one, is taken down by one.
    if (o->read_facet == 1) {
        tag_t solid = NULL_TAG;
        if (check_uf_status("UF_FACET_ask_available_solid", UF_FACET_ask_available_solid(model, &solid)) == 0 &&
            solid != NULL_TAG) {
            if (s->fsols)
                (*s->fsols)--;
            return;
        }
    }
    if (check_solid_required_ug(model, s->store->gco_data, s->store->num_ents) != 0)
        return;
    // When facets are created with the solids, a model whose solid still has to be read (0 from
    // the check) is skipped here, so that the same body does not get its facets twice.
    if (o->create_facet != 0) {
        tag_t solid = NULL_TAG;
        check_uf_status("calling UF_FACET_ask_solid_of_model", UF_FACET_ask_solid_of_model(model, &solid));
        if (solid != NULL_TAG && check_solid_required_ug(solid, s->store->gco_data, s->store->num_ents) == 0)
            return;
    }
    // From here on a failure counts: error stays 1 unless the read gives 0 or -99.
    s->error = 1;
    s->status = read_facet_model(model, s);
    if (s->status == 0 || s->status == -99)
        s->error = 0;
}

// The first entry the read added that is a B-rep of the body, else the
// last B-rep it added; -1 when none.
int find_brep_item(const gco_data *entries, int start, int end, tag_t body)
{
    int last = -1;
    for (int k = start; k < end; k++) {
        if (!is_brep(entries[k]))
            continue;
        // An exact tag match wins at once. If B-reps stand at 12 and 15 and neither carries the
        // body's tag, the answer is 15.
        if (entries[k].he_id == (int32_t)body)
            return k;
        last = k;
    }
    return last;
}

// The ipart entries of the body's part get the range its read made.
void update_part_structure(tag_t body, const char *part_name, int before, int after)
{
    int nsets = 0;
    tag_t *sets = nullptr;
    std::vector<std::string> names;
    if (!get_ref_sets_of_obj_ug(body, &nsets, &sets, &names))
        return;
    if (qxl_debug_set && nsets > 0) {
        progress_debug("Body %d is a refset member of %d refsets\n", (int)body, nsets);
        for (size_t i = 0; i < names.size(); i++)
            progress_debug("refset name %d = %s\n", (int)i + 1, names[i].c_str());
    }
    std::string name = part_name ? part_name : "";
    // For "wheel.prt" bare becomes "wheel", so list entries written either way match. A name of
    // four characters or fewer is left whole, so ".prt" alone does not become an empty name.
    std::string bare =
        name.size() > 4 && name.compare(name.size() - 4, 4, ".prt") == 0 ? name.substr(0, name.size() - 4) : name;
    // Every entry is walked, those appended for this body included.
    for (ipart_entry &p : ipart_list) {
        // Both the part name and the body must agree; the same body listed under another part
        // keeps its range.
        if ((p.part_name != name && p.part_name != bare && p.part_name != bare + ".prt") || p.body_tag != body)
            continue;
        bool in_set = false;
        for (const std::string &n : names)
            in_set = in_set || n == p.refset_name;
        // Only entries for a reference set that contains the body are given the range. The others
        // keep their old values, which check_solid_required_ug reads as "not yet in the store"
        // while either end is -1.
        if (in_set) {
            p.start_ngco = before;
            p.end_ngco = after;
        }
    }
    // NX allocated the array of set tags, so it goes back through UF_free; names is an ordinary
    // vector and frees itself.
    UF_free(sets);
    if (qxl_debug_set)
        progress_debug("<INFO> - read_ug_gco after body process\n");
}

// A convergent body that came back from Parasolid without a B-rep, or
// with one whose first shell has no faces, is facetted for the completion
// step; the facetting's status stands then.
void facet_convergent_body(tag_t body, int start, body_step *s)
{
    gco_block *store = s->store;
    int item = -1;
    // Entries with a negative he_id are accepted too, as the B-rep of such a body need not carry
    // its tag.
    for (int k = start; k < store->num_ents && item < 0; k++)
        if (is_brep(store->gco_data[k]) && (store->gco_data[k].he_id == (int32_t)body || store->gco_data[k].he_id < 0))
            item = k;
    bool empty = false;
    if (item >= 0) {
        const brep *b = static_cast<const brep *>(store->gco_data[item].entity);
        // The pointers and the shell count are tested before nfaces[0], so a B-rep without shells
        // is not taken as empty.
        empty = b != nullptr && b->nshells > 0 && b->nfaces != nullptr && b->nfaces[0] == 0;
    }
    // Facetting goes ahead in two cases only: the read added no entries at all, or it left an
    // empty B-rep. If entries were added but none is a B-rep, the body is left as it is.
    if (!(item < 0 && store->num_ents == start) && !empty)
        return;
    tag_t model = NULL_TAG;
    // This replaces the status of the Parasolid read. On success the model waits in facet_model;
    // it is not read into the store here.
    s->status = check_uf_status("calling UF_FACET_facet_solid", UF_FACET_facet_solid(body, &facet_parameters, &model));
    if (s->status == 0)
        s->facet_model = model;
}

// S3.9: the body's facet models, read now or made for the completion step.
void facet_models_of_solid(tag_t body, int brep_item, body_step *s)
{
    int n = 0;
    tag_t *models = nullptr;
    if (check_uf_status("calling UF_FACET_ask_models_of_solid", UF_FACET_ask_models_of_solid(body, &n, &models)) != 0)
        return;
    // A solid without a model gets one now, but only its tag is kept. Reading it is left to
    // complete_body_ug, which first reserves room in the store.
    if (n == 0) {
        progress_info("INFO : Solid tag %d, has no facetted representation - creating one\n", (int)body);
        tag_t model = NULL_TAG;
        int rc = check_uf_status("calling UF_FACET_facet_solid", UF_FACET_facet_solid(body, &facet_parameters, &model));
        if (rc != 0) {
            s->status = rc;
            return;
        }
        s->facet_model = model;
        // The questions asked from here to the return serve the log only; whatever they answer,
        // the new model stays in facet_model.
        tag_t solid = NULL_TAG;
        UF_FACET_ask_solid_of_model(model, &solid);
        if (solid != body)
            progress_error("ERROR: Failed to find solid from facet model\n");
        if (UF_FACET_ask_models_of_solid(body, &n, &models) == 0) {
            for (int i = 0; i < n; i++) {
                if (models[i] == model)
                    progress_info("INFO : Created faceted model (tag %d) is attached to solid (%d)\n", (int)model,
                                  (int)body);
                else
                    progress_debug("ERROR: solid (tag %d) has facetted model (tag %d)\n", (int)body, (int)models[i]);
            }
            UF_free(models);
        }
        return;
    }
    progress_info("INFO : Solid (tag %d) has %d facet models\n", (int)body, n);
    for (int i = 0; i < n; i++) {
        tag_t model = models[i];
        progress_info("     : Facet tag %d\n", (int)model);
        gco_block *store = s->store;
        int found = -1;
        // Models stored earlier in this run, from first_item on, are looked for first. One that is
        // found gets a link from the B-rep and is not read a second time.
        for (int k = s->first_item; k < store->num_ents && found < 0; k++)
            if (store->gco_data[k].he_id >= 0 && is_facetted(store->gco_data[k]) &&
                store->gco_data[k].he_id == (int32_t)model)
                found = k;
        if (found >= 0) {
            progress_info("INFO :     ... which is gco id %d\n", found);
            if (brep_item >= 0)
                put_body_facet_association_attr(store->gco_data, brep_item, BREPSOL,
                                                store->gco_data[found].header->entity_type, (int32_t)model);
            continue;
        }
        const char *label = s->label;
        int gco_type = s->gco_type;
        int rc = read_facet_model(model, s);
        // The count goes up for each model tried, before the result of the read is looked at.
        if (s->fsols)
            (*s->fsols)++;
        if (rc == 0) {
            int item = store->num_ents;
            add_ent_display_attrs_ug(model, store->gco_data, item, &store->num_ents, s->gco_type, s->label, -1, -1, -1);
            if (brep_item >= 0)
                put_body_facet_association_attr(store->gco_data, brep_item, BREPSOL, s->gco_type, (int32_t)model);
            // The link is made in both directions: the B-rep names the model's tag, and the facet
            // entry names the body's tag. drop_replaced_breps_ug follows the second one.
            put_body_facet_association_attr(store->gco_data, item, s->gco_type, BREPSOL, (int32_t)body);
            if (translator_options.read_groups)
                store->gco_data[item].tg_id = -(int32_t)body;
        }
        (void)label, (void)gco_type;  // the object keeps the facet read's label and type
    }
    UF_free(models);
}

// S3: a solid body through its kernel body.
void read_solid(tag_t body, body_step *s)
{
    translator_option_state *o = &translator_options;
    gco_block *store = s->store;
    // Both nonzero answers end here: 1 for a solid that is not wanted and 2 for one whose B-rep is
    // already in the store. Neither is an error.
    if (check_solid_required_ug(body, store->gco_data, store->num_ents) != 0) {
        s->status = -2;
        s->error = 0;
        return;
    }
    // A body chosen for its features becomes a CSG solid; one that cannot
    // be carried so is read through Parasolid, and the summary says which.
    if (o->smart_solids && s->features != nullptr) {
        int choice = ask_feature_processing_ug(body, s->features);
        // A failed feature read does not end the body: it is marked as failed and the code goes on
        // to the Parasolid read below.
        if (choice == 1) {
            int csg_id = -1;
            const int first = store->num_ents;
            // Success takes both a zero result and a valid index, as csg_id starts at -1 and is
            // used as a store position below.
            if (RD_body_features_UG(s->features, body, s->layer, s->colour, store, &csg_id) == 0 && csg_id >= 0) {
                int outcome = 0;
                set_feature_processing_result(body, &outcome, s->features);
                progress_read_ents("Processing solid (%d) via its features: CSG solid at gco id %d\n", (int)body,
                                   csg_id);
                // As a B-rep read would: the body's entries for its
                // reference sets (unless the body has a detail of its own,
                // which keeps its range), and its tag when asked for.
                bool own_detail = false;
                // A body can have several ipart entries; one with a detail id of 0 or more is
                // enough to keep the range from being rewritten.
                for (const ipart_entry &p : ipart_list)
                    own_detail = own_detail || (p.body_tag == body && p.gco_detail_id >= 0);
                if (!own_detail)
                    update_part_structure(body, input_part_path.c_str(), first, store->num_ents);
                if (o->tag_solids)
                    add_int_attribute(store->gco_data, csg_id, 0, "SOLID_TAG", (int32_t)body);
                s->status = 0;
                s->item = csg_id;
                s->gco_type = CSGSOL;
                s->label = "csg solid";
                return;
            }
            mark_feature_processing_failed(body, s->features);
        } else if (choice == 0) {
            // Read through Parasolid: the summary says so.
            mark_feature_processing_failed(body, s->features);
        }
    }
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    // A body without a name, or a failed call, gives an empty string, which the log line can
    // print.
    if (UF_OBJ_ask_name(body, name) != 0)
        name[0] = '\0';
    progress_read_ents("Processing solid (%d) '%s' via Parasolid\n", (int)body, name);
    int alive = UF_OBJ_ask_status(body);
    // A body the feature road left standing nowhere gets its features back.
    if (alive != UF_OBJ_ALIVE && o->smart_solids) {
        int body_type = 0;
        // s->features may be null here: the lookup then finds no node and the status comes back
        // unchanged.
        alive = check_body_status_ug(body, s->features, &body_type);
    }
    if (alive != UF_OBJ_ALIVE) {
        progress_read_ents("<FEAT> - body (%d) is NOT alive (status = %d)\n", (int)body, alive);
        s->status = 1;
        s->error = 1;
        return;
    }
    // Asked before the read, and only when facets replace the B-rep (create_facet 3).
    const bool convergent = o->create_facet == 3 && check_convergent_body_ug(body);
    // What the read adds starts at this index, so start has to be taken before RD_ps_solid_UG. The
    // searches and the recorded range below depend on it.
    int start = store->num_ents;
    int status_word = 0;
    s->status = RD_ps_solid_UG(body, s->layer, store, &status_word, 0);
    s->gco_type = BREPSOL;
    progress_debug("INFO : rc  = %d from RD_ps_solid_UG, brep_start = %d, *ngco = %d\n", s->status, start,
                   store->num_ents);
    // This may change s->status, so it has to come before the test for -99.
    if (convergent)
        facet_convergent_body(body, start, s);
    int brep_item = -1;
    if (s->status == -99) {
        s->error = 0;
    } else {
        brep_item = find_brep_item(store->gco_data, start, store->num_ents, body);
        // A convergent body that added no entries also comes this way. Its facetting gave status 0
        // and a model, no B-rep is found, and the status turns into -2, while facet_model keeps
        // the tag for the completion step.
        if (brep_item < 0) {
            // The negated tag takes the entries out of later searches, which look for the positive
            // tag, yet still shows which body they came from.
            for (int k = start; k < store->num_ents; k++)
                if (store->gco_data[k].header)
                    store->gco_data[k].he_id = -(int32_t)body;
            if (store->num_ents > start)
                progress_info("INFO : Body tag %d is a minimal or wireframe body - ignored\n", (int)body);
            s->status = -2;
            s->error = 0;
            return;
        }
        // Recorded whatever the status, so that a B-rep stored with a nonzero status can still be
        // erased along with its faces and edges.
        brep_ranges.push_back({brep_item, start, store->num_ents});
        if (s->status == 0)
            update_part_structure(body, input_part_path.c_str(), start, store->num_ents);
        // A linked body carries its source's user attributes.
        if (s->status == 0 && o->smart_solids)
            copy_linked_body_attrs_ug(store->gco_data, brep_item, body, nullptr);
        if (o->create_facet == 1)
            facet_models_of_solid(body, brep_item, s);
    }
    // After a -99 read brep_item is still -1, so there is no entry to tag.
    if (o->tag_solids && brep_item >= 0) {
        int ier = add_int_attribute(store->gco_data, brep_item, 0, "SOLID_TAG", (int32_t)body);
        progress_debug("INFO : ier = %d, from adding int attribute at gco_id (%d) attr SOLID_TAG %d\n", ier, brep_item,
                       (int)body);
    }
    s->item = brep_item;
}

// The B-rep entries of the solid get the link to the facet model, and the
// facet item the link to the solid.
void link_facets_to_solid(tag_t model, int facet_item, body_step *s)
{
    tag_t solid = NULL_TAG;
    if (check_uf_status("calling UF_FACET_ask_solid_of_model", UF_FACET_ask_solid_of_model(model, &solid)) != 0 ||
        solid == NULL_TAG)
        return;
    progress_info("INFO : Facetted solid (tag %d) is of Brep (tag %d)\n", (int)model, (int)solid);
    gco_data *entries = s->store->gco_data;
    int code = facet_type_code();
    // The walk does not stop at the first match: each live B-rep carrying the solid's tag is
    // linked to the model.
    for (int k = 0; k < s->store->num_ents; k++) {
        if (entries[k].he_id < 0 || !is_brep(entries[k]) || entries[k].he_id != (int32_t)solid)
            continue;
        progress_info("INFO :     ... which is gco id %d\n", k);
        put_body_facet_association_attr(entries, k, BREPSOL, code, (int32_t)model);
    }
    // The facet side is linked even when no B-rep of the solid was found in the store.
    if (facet_item >= 0)
        put_body_facet_association_attr(entries, facet_item, code, BREPSOL, (int32_t)solid);
}

}  // namespace

void begin_body_reads_ug(void)
{
    brep_ranges.clear();
    // The saved flag is set only if NX handed the settings over; otherwise end_body_reads_ug has
    // nothing valid to put back and leaves the session alone.
    facet_defaults_saved = UF_FACET_ask_default_parameters(&session_facet_defaults) == 0;
}

void end_body_reads_ug(void)
{
    if (facet_defaults_saved)
        UF_FACET_set_default_parameters(&session_facet_defaults);
    facet_defaults_saved = false;
    brep_ranges.clear();
}

int prepare_facet_parameters_ug(void)
{
    // Cleared first so that a failed call does not leave settings from an earlier run. Call this
    // before any solid is read, as the facetting of solids takes its parameters from here.
    memset(&facet_parameters, 0, sizeof facet_parameters);
    int rc = UF_FACET_ask_default_parameters(&facet_parameters);
    // The flag at the end of NX's record: keep the facet-to-face links.
    facet_parameters.store_face_tags = true;
    return rc;
}

// The caller fills in the store, the layer and the other inputs of body_step; the results are
// reset here. A solid read through Parasolid can end with status 0 and error still 1, so error has
// to be judged together with status.
int read_body_ug(tag_t tag, int nx_type, body_step *s)
{
    s->status = 0;
    s->error = 1;
    s->item = -1;
    s->facet_model = NULL_TAG;
    if (nx_type == 139) {
        read_facet_object(tag, s);
    } else if (nx_type == 70) {
        read_solid(tag, s);
        // The copies of this body get their features back once it is read.
        if (translator_options.smart_solids && !feature_promote_bodies.empty())
            unsuppress_promoted_parent_feats(tag);
    } else {
        int status_word = 0;
        s->status = RD_solid_faces_UG(tag, s->layer, s->store, &status_word);
        if (s->status == 0 || s->status == -99)
            s->error = 0;
        // The faces are complete as read: the body itself has no item.
        if (s->status == 0)
            s->status = -2;
    }
    return s->status;
}

// Second half of a body's read, using the body_step as read_body_ug left it. For a facet object
// the entry linked is the last one in the store, so nothing may be appended between the object's
// own entry and this call.
void complete_body_ug(tag_t tag, int nx_type, body_step *s)
{
    translator_option_state *o = &translator_options;
    gco_block *store = s->store;
    if (nx_type == 139) {
        link_facets_to_solid(tag, store->num_ents - 1, s);
        return;
    }
    // Without a waiting model there is nothing to complete, which is the usual case for a solid
    // that became CSG or whose models were read directly.
    if (nx_type != 70 || o->create_facet == 0 || s->facet_model == NULL_TAG)
        return;
    tag_t model = s->facet_model;
    int code = facet_type_code();
    if (s->item >= 0) {
        gco_data &b = store->gco_data[s->item];
        if (o->create_facet == 3) {
            // The sign is turned only once: 5021 becomes -5021, and an already negative value
            // stays, since turning it again would bring the B-rep back.
            if (b.he_id > 0)
                b.he_id = -b.he_id;
            b.tg_id = -(int32_t)model;
        } else if (o->facet_solid_read) {
            put_body_facet_association_attr(store->gco_data, s->item, BREPSOL, code, (int32_t)model);
        }
    }
    // The index is taken before the read, so it is the position the facet entry will get. The
    // reference b above is out of scope by now, which matters if reserving room moves the entries.
    int item = store->num_ents;
    if (reserve_gco_entries(store, 1) != 0)
        return;
    int rc = read_facet_model(model, s);
    if (s->fsols)
        (*s->fsols)++;
    // -99 clears the error just as 0 does, but only 0 leads to display attributes and links.
    if (rc == 0 || rc == -99) {
        s->error = 0;
        if (rc == 0) {
            add_ent_display_attrs_ug(model, store->gco_data, item, &store->num_ents, s->gco_type, s->label, -1, -1, -1);
            if (o->create_facet == 1)
                link_facets_to_solid(model, item, s);
        }
    } else {
        s->status = rc;
    }
    // Cleared so that a second call with the same body_step does not read the model again. The
    // item goes as well, since the step has been used up.
    s->facet_model = NULL_TAG;
    s->item = -1;
}

// Has to wait until the bodies are read, because a B-rep may come before or after its facets in
// the store. Only entries from first_item on are touched, so those of earlier reads survive.
void drop_replaced_breps_ug(gco_block *store, int first_item, int fsols, int solids)
{
    translator_option_state *o = &translator_options;
    // With facet_solid_read the B-rep and the facets are both kept, so nothing is dropped.
    if (fsols <= 0 || solids <= 0 || (o->create_facet == 0 && o->read_facet == 0) || o->facet_solid_read)
        return;
    for (int i = first_item; i < store->num_ents; i++) {
        gco_data *entries = store->gco_data;
        if (entries[i].he_id < 0 || !is_facetted(entries[i]))
            continue;
        progress_debug("INFO : Fsol (%d) usage = %d\n", i, (int)entries[i].header->usage);
        int32_t solid = -1;
        // Only a result of 1 means that the facet entry names a solid; facets without that link
        // replace nothing.
        if (get_body_facet_association_attr(entries, i, &solid) != 1)
            continue;
        for (int k = first_item; k < store->num_ents; k++) {
            if (entries[k].he_id != solid || !is_brep(entries[k]))
                continue;
            progress_info("INFO : invalidating solid (gco id %d) associated to Fsol %d\n", k, i);
            // Has to come before the erase. With he_id 5021 the group id becomes -5021; after the
            // erase he_id is -1 and the link to the body would be lost.
            if (o->read_groups)
                entries[i].tg_id = -entries[k].he_id;
            erase_brep_entries(store, k);
            if (entries[i].header->usage == 'g')
                entries[i].header->usage = 'n';
            // One facet entry removes at most one B-rep, the first live one with the solid's tag.
            break;
        }
    }
}

// Decides whether a solid or facet model is still to be read: 0 read it, 1 not wanted or covered
// by another entry, 2 its B-rep is already in the store. With read_dittos off the answer is 0
// without a look at the table or the store.
int check_solid_required_ug(tag_t tag, const gco_data *entries, int count)
{
    translator_option_state *o = &translator_options;
    int type = 0, subtype = 0;
    check_uf_status("UF_OBJ_ask_type_and_subtype ", UF_OBJ_ask_type_and_subtype(tag, &type, &subtype));
    if (o->read_dittos == 0)
        return 0;
    // The larger of the two counts bounds the walk over solid_table. Without a table n is 0, so
    // the loops below find nothing.
    int n = num_solids > num_occurrences ? num_solids : num_occurrences;
    if (!solid_table)
        n = 0;
    int32_t t = (int32_t)tag;
    int result = 0, found = -1;
    for (int i = 0; i < n && found < 0; i++) {
        const solid_table_entry &s = solid_table[i];
        // A tag may match as the entry's own solid or as its sol_occ; the first match not marked
        // as required is taken.
        if ((s.tag == t || s.sol_occ == t) && s.required == 0)
            found = i;
    }
    if (found >= 0) {
        bool some_required = false;
        // A solid shared by several entries is kept if one of them needs it. Three entries with
        // sol_occ 700 and required 0, 0 and 1 keep solid 700; with 0, 0 and 0 it is ignored.
        if (solid_table[found].sol_occ == t)
            for (int i = 0; i < n; i++)
                some_required = some_required || (solid_table[i].sol_occ == t && solid_table[i].required);
        if (some_required) {
            if (qxl_debug_set)
                progress_warning("Warning - Some instances of solid %d are reqd\n", (int)tag);
        } else {
            progress_info("<INFO> - NOT Required (e.g. blanked etc) => Solid '%d' ignored\n", (int)tag);
            return 1;
        }
    }
    bool prototype = false, own = false;
    int occurrence = -1;
    for (int i = 0; i < n; i++) {
        // A tag can play several parts: prototype if some entry names it as sol_occ, own if its
        // entry has sol_occ 0, occurrence if its entry points to another solid. Prototype is
        // tested first below.
        prototype = prototype || solid_table[i].sol_occ == t;
        own = own || (solid_table[i].tag == t && solid_table[i].sol_occ == 0);
        if (occurrence < 0 && solid_table[i].tag == t && solid_table[i].sol_occ != 0)
            occurrence = i;
    }
    // With reference sets in force, a tag that is neither prototype nor own is dropped, even if it
    // appears as an occurrence. Facet objects pass, and any promotion in the part switches the
    // test off.
    if (o->ref_set && type != 139 && !prototype && !own && num_promos == 0) {
        progress_debug("<FEAT> - Reference Set processing => Solid '%d' ignored\n", (int)tag);
        return 1;
    }
    if (prototype) {
        for (const ipart_entry &p : ipart_list) {
            // An entry with both ends set shows that the body's range was already stored by
            // update_part_structure. The first such entry decides.
            if (p.body_tag != tag || p.start_ngco == -1 || p.end_ngco == -1)
                continue;
            result = 1;
            if (o->unique_occ == 2) {
                progress_debug("INFO : Solid %d at intermediate node requires reading to support unique occ logic\n",
                               (int)tag);
                result = 0;
            }
            break;
        }
    } else if (occurrence >= 0) {
        if (o->ref_set) {
            bool promoted = false;
            for (int i = 0; i < num_promos && promotions; i++)
                promoted = promoted || promotions[i] == tag;
            // An occurrence is covered by the solid it points to, so it is not read; a promotion
            // is read in its own right.
            result = promoted ? 0 : 1;
        } else {
            result = UF_OBJ_is_object_a_promotion((tag_t)solid_table[occurrence].sol_occ) ? 0 : 1;
        }
    }
    // Looked for only while the answer is still 0, so 2 does not overwrite 1. Erased B-reps have a
    // negative he_id and do not match.
    int at = -1;
    if (result == 0)
        for (int k = 0; k < count && at < 0; k++)
            if (entries[k].he_id == t && is_brep(entries[k]))
                at = k;
    if (at >= 0)
        result = 2;
    if (qxl_debug_set) {
        if (result == 0)
            progress_debug("<FEAT> - Solid '%d' is NOT already processed\n", (int)tag);
        else if (result == 2)
            progress_debug("<FEAT> - Solid '%d' already processed in gco at pos '%d'\n", (int)tag, at);
        else if (occurrence >= 0)
            progress_debug("<FEAT> - Solid '%d' already processed as '%d'\n", solid_table[occurrence].tag,
                           solid_table[occurrence].sol_occ);
    }
    return result;
}

// Measures a body with the work coordinate system moved to absolute, so that centres of gravity
// can be compared between bodies. out receives volume, area and the three centre coordinates, in
// that order, and is left untouched when the measuring fails.
int set_wcs_absolute_ug(tag_t body, tag_t abs_csys, const double abs_matrix[9], const double abs_origin[3],
                        double out[5])
{
    tag_t wcs = NULL_TAG;
    bool changed = false;
    int rc = 0;
    if ((int)abs_csys > 0) {
        rc = check_uf_status("calling UF_CSYS_ask_wcs", UF_CSYS_ask_wcs(&wcs));
        tag_t matrix = NULL_TAG;
        double origin[3] = {0, 0, 0}, values[9] = {0};
        if (rc == 0)
            rc = check_uf_status("calling UF_CSYS_ask_csys_info", UF_CSYS_ask_csys_info(wcs, &matrix, origin));
        if (rc == 0)
            rc = check_uf_status("calling UF_CSYS_ask_matrix_values", UF_CSYS_ask_matrix_values(matrix, values));
        if (rc == 0) {
            if (qxl_debug_set) {
                progress_debug(" Current CSYS - Org %f %f %f\n", origin[0], origin[1], origin[2]);
                progress_debug(" Current CSYS - Matrix values\n");
                for (int i = 0; i < 3; i++)
                    progress_debug("%f %f %f\n", values[3 * i], values[3 * i + 1], values[3 * i + 2]);
            }
            // The system is moved only if some component differs by more than 1e-7: an origin off
            // by 0.001 moves it, one off by 1e-9 does not. If nothing is moved there is nothing to
            // put back.
            bool differs = false;
            for (int i = 0; i < 3; i++)
                differs = differs || fabs(origin[i] - abs_origin[i]) > 1e-7;
            for (int i = 0; i < 9; i++)
                differs = differs || fabs(values[i] - abs_matrix[i]) > 1e-7;
            if (differs) {
                rc = check_uf_status("calling UF_CSYS_set_wcs", UF_CSYS_set_wcs(abs_csys));
                changed = rc == 0;
                if (changed && qxl_debug_set)
                    progress_debug("<FEAT> - CSYS set to absolute\n");
            }
        }
    }
    bool inch = units_are_inches(translator_options.units_factor, 0.1);
    int units = inch ? 1 : 4;
    double acc[11] = {1.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    double props[47] = {0}, stats[13] = {0};
    tag_t objects[1] = {body};
    rc = check_uf_status("calling UF_MODL_ask_mass_props_3d",
                         UF_MODL_ask_mass_props_3d(objects, 1, 1, units, 0.0, 1, acc, props, stats));
    if (rc == 0) {
        double v = 1.0, a = 1.0, c = 1.0;
        // NX answers in metres here, and the factors bring volume, area and length to millimetres:
        // a volume of 0.002 becomes 2000000. Inch parts are taken as they come.
        if (!inch)
            v = 1e9, a = 1e6, c = 1000.0;
        // NX gives area at 0, volume at 1 and the centre from 3 on, so the first two change places
        // on the way into out.
        out[0] = props[1] * v;
        out[1] = props[0] * a;
        for (int i = 0; i < 3; i++)
            out[2 + i] = props[3 + i] * c;
        if (qxl_debug_set) {
            progress_debug("<FEAT> - mprops for solid %d\n", (int)body);
            progress_debug("<FEAT> - vol = %f(+-%f), area = %f(+-%f)\n", out[0], stats[0], out[1], stats[1]);
            progress_debug("<FEAT> - CofG = %f %f %f\n", out[2], out[3], out[4]);
        }
    }
    // Stands outside the success test above, so a failed measurement does not leave the session in
    // the absolute system.
    if (changed) {
        rc = check_uf_status("calling UF_CSYS_set_wcs", UF_CSYS_set_wcs(wcs));
        if (qxl_debug_set)
            progress_debug("<FEAT> - CSYS reset to current\n");
    }
    return rc;
}
