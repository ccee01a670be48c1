// The datums of the DIMENSION2 entries of a read resolved to the entries
// read from their objects, each named by an "AT-TYPE" attribute
// (add_pmi_datum_attributes, which the reader's entry runs).
#include "nx_read/stroking/pmi_datum_attrs.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace {

// Code passed with the "AT-TYPE" text attribute added for a resolved datum.
const int AT_TYPE_CODE = 8884;
// A datum of this type names a component: it also matches an entry by its
// target tag.
const int COMPONENT_DATUM = 10;

// A null word means a datum cannot be resolved to an entry of that type; the caller then tries the
// next candidate.
const char *type_word(int entity_type)
{
    switch (entity_type) {
    case 24:
        return "EDGE";
    case 25:
        return "FACE";
    case 26:
        return "BREPSOL";
    case 36:
        return "DITTO";
    case 37:
        return "DIMENSION2";
    default:
        return nullptr;
    }
}

// The entries that may stand for an NX tag, each list in entry order: by
// their source tag, and by the magnitude of their target tag.
struct candidate_index {
    std::unordered_map<int32_t, std::vector<int>> by_source;
    std::unordered_map<int32_t, std::vector<int>> by_target;
};

// Scans from entry 0, not from the caller's first, so a datum can resolve to an entry read
// earlier. Entries without a header are left out, which lets the caller read the header of a
// listed entry unchecked.
void build_index(const gco_data *entries, int end, candidate_index *index)
{
    index->by_source.reserve(static_cast<size_t>(end));
    for (int j = 0; j < end; j++) {
        const gco_data &e = entries[j];
        if (e.he_id <= 0 || !e.header)
            continue;
        // Indices are appended in rising order; the merge in candidates_of relies on that.
        index->by_source[e.he_id].push_back(j);
        // The sign is dropped for the key: targets 57 and -57 are both listed under 57. A target
        // of 0 is not listed.
        const int32_t target = e.tg_id < 0 ? -e.tg_id : e.tg_id;
        if (target != 0)
            index->by_target[target].push_back(j);
    }
}

// The pointer leads into the map itself, so the map must not change while it is held. Null when
// the tag has no entries.
const std::vector<int> *list_of(const std::unordered_map<int32_t, std::vector<int>> &map, int32_t tag)
{
    const auto found = map.find(tag);
    return found == map.end() ? nullptr : &found->second;
}

// The candidates of a datum in entry order, each once.
void candidates_of(const candidate_index &index, const dim2_datum &d, std::vector<int> *out)
{
    // The caller reuses one vector for all datums, so the previous datum's candidates must go
    // first.
    out->clear();
    const std::vector<int> *a = list_of(index.by_source, d.he_id);
    const std::vector<int> *b = d.type == COMPONENT_DATUM ? list_of(index.by_target, d.he_id) : nullptr;
    size_t i = 0, k = 0;
    const size_t na = a ? a->size() : 0, nb = b ? b->size() : 0;
    // Merges two rising lists: source {3, 8} and target {3, 5} give 3, 5, 8.
    while (i < na || k < nb) {
        int next;
        if (k >= nb || (i < na && (*a)[i] <= (*b)[k]))
            next = (*a)[i++];
        else
            next = (*b)[k++];
        // An entry found by both tags comes out twice in a row, so comparing with the last one
        // added is enough.
        if (out->empty() || out->back() != next)
            out->push_back(next);
    }
}

// Closes the gap and keeps the order, so the following datum now stands at the same index.
void remove_datum(dimension2 *record, int at)
{
    free(record->datum[at]);
    for (int k = at + 1; k < record->ndatum; k++)
        record->datum[k - 1] = record->datum[k];
    record->ndatum--;
}

}  // namespace

int add_pmi_datum_attributes(gco_data *entries, int first, int end)
{
    const translator_option_state *o = &translator_options;
    if (o->dev_debug)
        progress_info("DEBG : Begin add_pmi_datum_attributes\n");
    candidate_index index;
    // The index is built at the first entry that has datums and then shared by the rest; a read
    // without datums does not pay for it.
    bool indexed = false;
    std::vector<int> candidates;
    for (int i = first; i < end; i++) {
        gco_data &e = entries[i];
        if (e.he_id < 0 || !e.header || e.header->entity_type != DIMENSION2 || !e.entity)
            continue;
        dimension2 *record = static_cast<dimension2 *>(e.entity);
        if (record->ndatum > 0 && !indexed) {
            build_index(entries, end, &index);
            indexed = true;
        }
        // The index advances only past a resolved datum, because a removal moves the next one into
        // the current place.
        for (int n = 0; n < record->ndatum;) {
            dim2_datum *d = record->datum[n];
            candidates_of(index, *d, &candidates);
            bool resolved = false;
            for (int j : candidates) {
                const int type = entries[j].header->entity_type;
                const char *word = type_word(type);
                // An unsupported type does not end the search: with candidates 4 (unsupported) and
                // 9 (a face), the datum resolves to 9.
                if (!word) {
                    progress_debug("Unsupported type (%d) for dim2 datum he_id %d (gco id %d)\n", type, d->he_id, i);
                    continue;
                }
                char value[64];
                // The tag written is the matched entry's source tag, which can differ from the
                // datum's own when a component matched by target tag.
                snprintf(value, sizeof value, "%s,%d", word, entries[j].he_id);
                progress_debug("INFO : Adding AT-TYPE attr '%s' to gco id %d\n", value, i);
                add_text_attribute_k_u(entries, i, AT_TYPE_CODE, "AT-TYPE", value, ATTR_KNOWN);
                // From here he_id holds an entry index instead of an NX tag, so the pass must run
                // only once over an entry: a second run would look the index up as a tag.
                d->he_id = j;
                resolved = true;
                break;
            }
            if (resolved) {
                n++;
                continue;
            }
            // Warns only when nothing matched at all; candidates of unsupported types were logged
            // above. The datum is removed in both cases.
            if (o->read_pmi > 0 && candidates.empty()) {
                int type = 0, subtype = 0;
                if (UF_OBJ_ask_type_and_subtype(static_cast<tag_t>(d->he_id), &type, &subtype) == 0)
                    progress_debug(
                        "Warning - No GCO associativity found for datum id (NX tag %d, type [%d, %d]) for "
                        "PMI %d\n",
                        d->he_id, type, subtype, i);
                else
                    progress_debug("Warning - No GCO associativity found for datum id (NX tag %d) for PMI %d\n",
                                   d->he_id, i);
            }
            remove_datum(record, n);
        }
    }
    if (o->dev_debug)
        progress_info("DEBG : End add_pmi_datum_attributes [0]\n");
    return 0;
}
