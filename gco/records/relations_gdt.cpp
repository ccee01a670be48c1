// GD&T annotation entities with the relations to the geometry they apply to.
#include "gco/store/relations.h"

#include <cstdlib>

#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"

namespace {

// A GD&T dimension2 with n_texts simple one-line text blocks and zeroed
// value arrays, or null.
dimension2 *new_gdt_record(int n_texts)
{
    dimension2 *rd = create_dimension2(0);
    if (!rd)
        return nullptr;
    rd->dim_type = DIM2_KIND_GDT;
    rd->ntext = 0;
    rd->nvals = 0;
    rd->value_factor = 1.0;
    // Without texts the record goes back as it is, with no text or value arrays allocated here.
    if (n_texts <= 0)
        return rd;
    size_t n = (size_t)n_texts;
    rd->text = (Gco_char_block2 **)calloc(n, sizeof *rd->text);
    // These run parallel to the text array, one slot per text, so index i means the same text in
    // all of them.
    double **arrays[5] = {&rd->value, &rd->lower_tol_value, &rd->upper_tol_value, &rd->dual_lower_tol_value,
                          &rd->dual_upper_tol_value};
    bool ok = rd->text != nullptr;
    for (double **a : arrays) {
        *a = (double *)calloc(n, sizeof **a);
        // The loop goes on after a failure, so every array pointer is assigned before the record
        // may be released below.
        ok = ok && *a;
    }
    for (int i = 0; ok && i < n_texts; i++) {
        Gco_char_block2 *block = (Gco_char_block2 *)calloc(1, sizeof *block);
        if (!block) {
            ok = false;
            break;
        }
        block->text_type = 0;
        block->nlines = 1;
        rd->text[i] = block;
        // The record owns every block it holds, so its count follows them.
        rd->ntext = i + 1;
    }
    if (!ok)
        free_dimension2(&rd);
    return rd;
}

relations *gdt_relations(const int32_t *ids, int n_ids, int with_marker)
{
    relations *list = with_marker ? create_relations(RELATIONS_ARGS, 1, (int)REL_GDT_MARKER, (int)'k', 1)
                                  : create_relations(RELATIONS_EMPTY);
    if (!list)
        return nullptr;
    for (int i = 0; i < n_ids; i++) {
        const Gco_relation r = {'k', REL_APPLIES_TO, ids[i]};
        // Success is judged by the count alone: each id must raise it by exactly one. An id that
        // does not, for whatever reason, discards the whole list, so a caller never gets relations
        // to only some of its ids.
        int before = list->count;
        modify_relations(&list, RELATIONS_ADD, &r);
        if (!list || list->count != before + 1) {
            if (list)
                free_relations(&list);
            return nullptr;
        }
    }
    return list;
}

}  // namespace

int add_gdt_dimension2(gco_block *store, int32_t *next_id, const int32_t *ids, int n_ids, int n_texts, int with_marker)
{
    // An id equal to num_ents is allowed and means append: with 10 entries, 0 to 9 name existing
    // slots and 10 a new one.
    if (!store || !next_id || *next_id < 0 || *next_id > store->num_ents || n_ids < 0 || (n_ids > 0 && !ids) ||
        n_texts < 0)
        return -1;
    int32_t id = *next_id;
    if (id < store->num_ents) {
        const gco_data &e = store->gco_data[id];
        if (e.header || e.entity || e.relations || e.attributes)
            return -1;  // never overwrite an entry that holds something
    } else if (reserve_gco_entries(store, 1) != 0) {
        return -1;
    }
    // Each step runs only if the one before it succeeded, so a null list stands for a failure of
    // any of the three.
    dimension2 *rd = new_gdt_record(n_texts);
    entity_header *header = rd ? create_entity_header(HEADER_FIELDS, DIMENSION2, 1, 'm', 'y', 'y', 'n') : nullptr;
    relations *list = header ? gdt_relations(ids, n_ids, with_marker) : nullptr;
    if (!list) {
        if (header)
            free_entity_header(&header);
        free_dimension2(&rd);
        return -1;
    }
    // The entry is appended only once all its parts exist, so a failed build adds no entry to the
    // store.
    if (id == store->num_ents && add_gco_entry(store) != id) {
        free_relations(&list);
        free_entity_header(&header);
        free_dimension2(&rd);
        return -1;
    }
    // From here the store entry holds the header, record and relations. *next_id advances only on
    // this path, so after a failure it still names the same slot.
    gco_data &e = store->gco_data[id];
    e.header = header;
    e.entity = rd;
    e.relations = list;
    (*next_id)++;
    return id;
}
