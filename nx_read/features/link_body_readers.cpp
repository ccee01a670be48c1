// The readers of the link features (EXTRACT_BODY, PROMOTION and
// LINKED_BODY): the body's history starts from the detail its parent body
// became, so the feature is a ditto placing that detail. Nothing is read
// from the feature itself.
#include "frame/log/run_log.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/body_selection.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_readers.h"
#include "frame/log/uf_check.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_so.h"
#include "platform/nx_ugopen/uf_wave.h"

#include <cstring>

namespace {

const int DITTO_HEADER_FIELDS = 600;

extract_body *find_link_record(tag_t feature)
{
    for (extract_body &r : feature_extract_bodies)
        if (r.extract_tag == feature)
            return &r;
    return nullptr;
}

// The part structure entry of the detail the parent body became.
const ipart_entry *find_parent_detail(int parent)
{
    for (const ipart_entry &p : ipart_list)
        if (parent > 0 && (int)p.body_tag == parent)
            return &p;
    return nullptr;
}

// The placement of a part occurrence into the ditto's rows (the rotation
// rows, then the translation in the part's units); false when NX cannot
// give it.
bool occurrence_placement(tag_t part_occ, double matrix[12])
{
    double t[4][4];
    if (check_uf_status("UF_ASSEM_ask_transform_of_occ", UF_ASSEM_ask_transform_of_occ(part_occ, t)) != 0)
        return false;
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++)
            matrix[3 * r + c] = t[r][c];
        matrix[9 + r] = t[r][3];
    }
    return true;
}

// Where the link's copy stands against its parent: a LINKED_BODY by the
// assembly context of its WAVE link, a PROMOTION of a body occurrence by
// that occurrence's component; the identity when the copy stands where its
// parent does (or NX cannot say otherwise, which is logged).
void link_placement(const feat_reader_args *a, tag_t parent, double matrix[12])
{
    static const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::memcpy(matrix, identity, sizeof identity);
    const feat &row = a->feats[a->row];
    tag_t part_occ = NULL_TAG;
    if (row.ftype == "LINKED_BODY") {
        tag_t xform = NULL_TAG;
        if (check_uf_status("UF_WAVE_ask_link_xform", UF_WAVE_ask_link_xform(a->tag, &xform)) != 0 || xform == NULL_TAG)
            return;
        if (check_uf_status("UF_SO_ask_assy_ctxt_part_occ", UF_SO_ask_assy_ctxt_part_occ(xform, NULL_TAG, &part_occ)) !=
            0)
            return;
    } else if (parent != NULL_TAG && UF_ASSEM_is_occurrence(parent)) {
        part_occ = UF_ASSEM_ask_part_occurrence(parent);
    }
    if (part_occ == NULL_TAG || !occurrence_placement(part_occ, matrix)) {
        std::memcpy(matrix, identity, sizeof identity);
        return;
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> - '%s' placed by component %d: origin %.17g %.17g %.17g\n", row.fname.c_str(),
                       (int)part_occ, matrix[9], matrix[10], matrix[11]);
}

// The ditto of the detail at *next_gco_id, scale 1, placed by `matrix`
// (rotation rows, then translation): -1 when the store has no room for it.
int make_link_ditto(feat_reader_args *a, int detail, tag_t he_id, const double matrix[12])
{
    gco_block *store = a->store;
    const int id = *a->next_gco_id;
    bool room = store != nullptr && id >= 0 && id <= store->num_ents &&
                (id < store->num_ents || reserve_gco_entries(store, 1) == 0);
    if (!room || (id == store->num_ents && add_gco_entry(store) != id)) {
        progress_error("<FEAT> - no room in the store for feature %d '%s'\n", (int)a->tag, a->name);
        return -1;
    }
    gco_data &e = store->gco_data[id];
    e.entity = create_ditto(2710, detail, 1.0, matrix);
    e.header = create_entity_header(DITTO_HEADER_FIELDS, DITTO, a->layer, 'm', 'y', 'y', 'g');
    e.he_id = (int32_t)he_id;
    if (e.entity == nullptr || e.header == nullptr) {
        clear_gco_entity(store->gco_data, id);
        if (id == store->num_ents - 1)
            store->num_ents--;
        progress_error("<FEAT> - no room in the store for feature %d '%s'\n", (int)a->tag, a->name);
        return -1;
    }
    if (qxl_debug_set)
        progress_debug("Ditto created at gco id %d, referencing detail %d\n", id, detail);
    a->feats[a->row].gco_id = id;
    *a->next_gco_id = id + 1;
    return 0;
}

// The EXTRACT_BODY ditto's NX object: an occurrence stands for itself,
// else the body whose occurrence it is in the solids table.
tag_t extract_ditto_owner(tag_t body)
{
    if (UF_ASSEM_is_occurrence(body))
        return body;
    if (qxl_debug_set) {
        progress_debug("<FEAT> - Body %d is NOT an occurrence\n", (int)body);
        progress_debug("<FEAT> - No of sols = %d, num of sol occurences = %d\n", num_solids, num_occurrences);
    }
    for (int k = 0; k < num_solids && solid_table != nullptr; k++) {
        if (qxl_debug_set)
            progress_debug("<FEAT> - solids[%d].sol_list = %d, solids[%d].sol_occ_list = %d\n", k, solid_table[k].tag,
                           k, solid_table[k].sol_occ);
        if (solid_table[k].sol_occ == (int32_t)body && solid_table[k].tag != 0) {
            if (qxl_debug_set)
                progress_debug("<FEAT> - Body %d has occ %d\n", (int)body, solid_table[k].tag);
            return (tag_t)solid_table[k].tag;
        }
    }
    return body;
}

// The parent body of the link: the row's tool body, else (a WAVE link
// names its source itself, not as a reference) the parent its record took.
int parent_of_link(const feat_reader_args *a, const extract_body *record)
{
    const int tool = a->feats[a->row].tool_ref;
    if (tool > 0 || record == nullptr)
        return tool;
    return record->parent_body_id > 0 ? record->parent_body_id : 0;
}

bool has_row(const feat_reader_args *a)
{
    return !face_feature_mode && a->feats != nullptr && a->row >= 0 && a->row < a->count;
}

// The link's record and the part structure entry of its parent's detail,
// both traced, or false with the line that says which is missing (`word`
// names the feature kind in the messages).
bool find_link_place(const feat_reader_args *a, const char *word, extract_body **record, const ipart_entry **p)
{
    const feat &row = a->feats[a->row];
    *record = find_link_record(a->tag);
    if (*record == nullptr) {
        progress_error("<FEAT> - Error - %s '%s' not yet processed\n", word, row.fname.c_str());
        return false;
    }
    *p = find_parent_detail(parent_of_link(a, *record));
    if (*p == nullptr) {
        progress_info("No matching detail id\n");
        return false;
    }
    if (qxl_debug_set) {
        progress_debug("<FEAT> - %s '%s' is gco detail %d\n", word, row.fname.c_str(), (*record)->detail_id);
        progress_debug("<FEAT> - processing body id %d\n", (int)a->body_tag);
        progress_debug("<FEAT> - detail_id %d\n", (*p)->gco_detail_id);
    }
    return true;
}

}  // namespace

int RD_extract_body_feature_UG(feat_reader_args *a)
{
    extract_body *record = nullptr;
    const ipart_entry *p = nullptr;
    if (!has_row(a))
        return -2;
    if (!find_link_place(a, "EXTRACT_BODY", &record, &p))
        return feature_reader_made_nothing(a);
    if (record->detail_id == -1) {
        progress_error("<FEAT> - Error - No gco detail id for EXTRACT_BODY '%s'\n", a->feats[a->row].fname.c_str());
        return feature_reader_made_nothing(a);
    }
    // A copy inside its own part stands where its parent does.
    static const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    if (make_link_ditto(a, p->gco_detail_id, extract_ditto_owner(a->body_tag), identity) != 0)
        return feature_reader_made_nothing(a);
    return 0;
}

int RD_promotion_feature_UG(feat_reader_args *a)
{
    extract_body *record = nullptr;
    const ipart_entry *p = nullptr;
    if (!has_row(a))
        return -2;
    // A LINKED_BODY is told in the promotion's words.
    if (!find_link_place(a, "PROMOTION", &record, &p))
        return feature_reader_made_nothing(a);
    if (record->detail_id == -1)
        record->detail_id = p->gco_detail_id;
    double matrix[12];
    link_placement(a, (tag_t)parent_of_link(a, record), matrix);
    if (make_link_ditto(a, p->gco_detail_id, a->body_tag, matrix) != 0)
        return feature_reader_made_nothing(a);
    record->ditto_id = a->feats[a->row].gco_id;
    return 0;
}
