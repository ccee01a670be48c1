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
#include "platform/nx/uf_assem.h"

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

// The ditto of the detail at *next_gco_id, scale 1 and no move: -1 when
// the store has no room for it.
int make_link_ditto(feat_reader_args *a, int detail, tag_t he_id)
{
    static const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    gco_block *store = a->store;
    const int id = *a->next_gco_id;
    bool room = store != nullptr && id >= 0 && id <= store->num_ents &&
                (id < store->num_ents || reserve_gco_entries(store, 1) == 0);
    if (!room || (id == store->num_ents && add_gco_entry(store) != id)) {
        progress_error("<FEAT> - no room in the store for feature %d '%s'\n", (int)a->tag, a->name);
        return -1;
    }
    gco_data &e = store->gco_data[id];
    e.entity = create_ditto(2710, detail, 1.0, identity);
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
    *p = find_parent_detail(row.tool_ref);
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
    if (make_link_ditto(a, p->gco_detail_id, extract_ditto_owner(a->body_tag)) != 0)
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
    if (make_link_ditto(a, p->gco_detail_id, a->body_tag) != 0)
        return feature_reader_made_nothing(a);
    record->ditto_id = a->feats[a->row].gco_id;
    return 0;
}
