// The steps around details as the per-model writing does them, for the
// writer tests: every DETAIL and GROUP written as a detail workspace, the
// ditto names made unique, each detail's POINT and STRING members written
// into it and the detail closed, then the master's dittos and groups.
#ifndef QX_TESTS_CATIA4_WRITE_DETAIL_FIXTURES_H
#define QX_TESTS_CATIA4_WRITE_DETAIL_FIXTURES_H

#include "catia4_write/entities/detail_names.h"
#include "catia4_write/entities/detail_writer.h"
#include "catia4_write/entities/ditto_writers.h"
#include "catia4_write/entities/point_writers.h"
#include "catia4_write/entities/workspace_close.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <vector>

// The two counters tell different failures: a status other than 0 means a detail could not be
// opened or closed and the pass stopped there, while errors counts entities that failed without
// stopping it. A status of 0 alone does not mean that everything was written.
struct detail_pass_result {
    int status = 0;
    int errors = 0;
    std::vector<int> elements;  // per entry: its element id, 0 none
};

inline int write_detail_member(cat_write_state *ws, int *model, gco_data *entries, int id, int *element)
{
    switch (entries[id].header->entity_type) {
    case POINT:
        return wr_point_catia(ws, model, &entries[id], element);
    case STRING:
        return wr_string_catia(ws, model, &entries[id], element);
    // Other member kinds are passed over without an error, and the caller's element stays 0.
    default:
        return 0;
    }
}

inline detail_pass_result write_details_and_dittos(cat_write_state *ws, gco_data *entries, int count)
{
    detail_pass_result r;
    r.elements.assign(size_t(count), 0);
    int model = 1;
    for (int id = 0; id < count; ++id) {
        const entity_header *h = entries[id].header;
        // he_id is tested first, so an entry with a negative one is skipped before its header's
        // fields are read.
        if (entries[id].he_id >= 0 && h->realm == 'm' && (h->entity_type == DETAIL || h->entity_type == GROUP) &&
            put_detail_entity_catia(ws, &model, entries, count, id) != 0)
            r.errors += 1;
    }
    make_ditto_names_unique(entries, count);
    for (int i = 0; i < ws->detail_count; ++i) {
        // This is a copy, so the addresses stay put while the calls below work on ws; gco_id leads
        // back to the detail's store entry.
        const cat_detail_item d = ws->details[i];
        // The comma sets the status, then returns the whole result; later details and all dittos
        // are left unwritten.
        if (start_detail_chains_catia(ws, d.set_addr, d.detail_addr, d.axis_addr) != 0)
            return r.status = -101, r;
        const detail *rd = static_cast<const detail *>(entries[d.gco_id].entity);
        for (int k = 0; k < rd->num_ents; ++k) {
            int element = 0;
            if (write_detail_member(ws, &model, entries, rd->ents[k], &element) != 0)
                r.errors += 1;
            r.elements[size_t(rd->ents[k])] = element;
        }
        // The detail is closed only once its chain header is written; a failure in either ends the
        // pass before the dittos.
        r.status = wr_solide_chain_header(ws, 2, d.detail_addr, d.set_addr);
        if (r.status == 0)
            r.status = close_detail_catia(ws, d.serial_word_pos);
        if (r.status != 0)
            return r;
    }
    // Placements come after the loop that closes the details. A GROUP is met twice: put as a
    // detail above and placed here.
    for (int id = 0; id < count; ++id) {
        const entity_header *h = entries[id].header;
        if (entries[id].he_id < 0 || h->realm != 'm')
            continue;
        if (h->entity_type != DITTO && h->entity_type != GROUP)
            continue;
        int element = 0;
        const int status = put_ditto_entity_catia(ws, &model, entries, id, &element);
        if (status != 0)
            r.errors += 1;
        r.elements[size_t(id)] = element;
    }
    return r;
}

#endif
