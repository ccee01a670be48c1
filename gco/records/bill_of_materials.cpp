// The bill of materials: every occurrence of every sub-part, found by a
// depth-first walk of the dittos from each top-level instance through the
// members of the details they place, counted per detail and stored as
// BOM_PROPERTY texts on the DESIGN (entry 0), which the NX writer passes on.
#include "gco/records/attribute_dump.h"

#include <cstdio>
#include <string>
#include <vector>

#include "frame/log/run_log.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {

// One occurrence: the dittos from a top-level instance down to it.
struct occurrence {
    std::vector<int> path;
};

struct occurrence_walk {
    std::vector<int> path;
    std::vector<occurrence> records;
    std::vector<char> on_path;  // details being walked, against cycles
};

bool is_type(const gco_block *store, int id, int type)
{
    if (id < 0 || id >= store->num_ents)
        return false;
    const gco_data *e = &store->gco_data[id];
    return e->he_id >= 0 && e->header && e->entity && e->header->entity_type == type;
}

// The DETAIL a DITTO places, or -1.
int detail_of(const gco_block *store, int ditto_id)
{
    if (!is_type(store, ditto_id, DITTO))
        return -1;
    int d = ((const ditto *)store->gco_data[ditto_id].entity)->detail_id;
    return is_type(store, d, DETAIL) ? d : -1;
}

const detail *members_of(const gco_block *store, int detail_id)
{
    return (const detail *)store->gco_data[detail_id].entity;
}

std::string tag_of(gco_block *store, int id)
{
    char tag[512] = "";
    if (id >= 0 && copy_tag_attribute(store->gco_data, id, tag, sizeof tag) != 0)
        tag[0] = '\0';
    return tag;
}

int count_below(gco_block *store, int id, std::vector<char> &on_path)
{
    int d = detail_of(store, id);
    if (d < 0 || on_path[(size_t)d])
        return 0;
    on_path[(size_t)d] = 1;
    int count = 0;
    const detail *m = members_of(store, d);
    for (int k = 0; m->ents && k < m->num_ents; ++k)
        if (is_type(store, m->ents[k], DITTO))
            count += 1 + count_below(store, m->ents[k], on_path);
    on_path[(size_t)d] = 0;
    return count;
}

// The occurrences below an instance are recorded before its own; a detail
// that places itself again further down is reported and not walked twice.
void collect_ditto_occurrences(gco_block *store, int id, int *depth, occurrence_walk *walk)
{
    int saved = *depth;
    ++*depth;
    walk->path.push_back(id);
    int d = detail_of(store, id);
    if (d >= 0 && walk->on_path[(size_t)d]) {
        progress_error(
            "Error: detail %d places itself through ditto %d - bill of materials "
            "stops there\n",
            d, id);
    } else if (d >= 0) {
        walk->on_path[(size_t)d] = 1;
        const detail *m = members_of(store, d);
        for (int k = 0; m->ents && k < m->num_ents; ++k)
            if (is_type(store, m->ents[k], DITTO))
                collect_ditto_occurrences(store, m->ents[k], depth, walk);
        walk->on_path[(size_t)d] = 0;
    }
    walk->records.push_back({walk->path});
    walk->path.pop_back();
    *depth = saved;
}

int add_bom_line(gco_block *store, const char *text)
{
    int r = add_text_attribute_k_u(store->gco_data, 0, ATTR_BOM_PROPERTY, "BOM_PROPERTY", text, 'k');
    progress_debug("%s\n", text);
    return r;
}

}  // namespace

int count_nested_dittos(gco_block *store, int id)
{
    if (!store || !is_type(store, id, DITTO))
        return 0;
    std::vector<char> on_path((size_t)store->num_ents, 0);
    return count_below(store, id, on_path);
}

int detail_has_dittos(gco_block *store, int id)
{
    if (!store || !is_type(store, id, DETAIL))
        return 0;
    const detail *m = members_of(store, id);
    for (int k = 0; m->ents && k < m->num_ents; ++k)
        if (is_type(store, m->ents[k], DITTO))
            return 1;
    return 0;
}

int print_ditto_bom(gco_block *store)
{
    if (!store || store->num_ents <= 0)
        return -1;
    int n = store->num_ents;
    std::vector<int> top;
    int total = 0;
    for (int i = 0; i < n; ++i) {
        const gco_data *e = &store->gco_data[i];
        if (is_type(store, i, DITTO) && e->header->usage == 'n') {
            top.push_back(i);
            total += 1 + count_nested_dittos(store, i);
        }
    }
    progress_debug("DITTO : Top Level Total : %d\n", total);
    if (total > 0) {
        occurrence_walk walk;
        walk.on_path.assign((size_t)n, 0);
        for (int id : top) {
            int depth = -1;
            collect_ditto_occurrences(store, id, &depth, &walk);
        }
        std::vector<int> details, counts;
        std::vector<int> slot((size_t)n, -1);
        for (const occurrence &r : walk.records) {
            progress_debug("OCCURRENCE Ditto List :");
            for (int ditto_id : r.path) {
                int d = detail_of(store, ditto_id);
                progress_debug(": %s(%d) %d HEID %d ", tag_of(store, d).c_str(), d, ditto_id,
                               (int)store->gco_data[ditto_id].he_id);
            }
            progress_debug("\n");
            int d = detail_of(store, r.path.back());
            if (d < 0)
                continue;
            if (slot[(size_t)d] < 0) {
                slot[(size_t)d] = (int)details.size();
                details.push_back(d);
                counts.push_back(0);
            }
            counts[(size_t)slot[(size_t)d]]++;
        }
        for (size_t k = 0; k < details.size(); ++k) {
            char text[512];
            snprintf(text, sizeof text, "BOM: %s: %s: Quantity %d",
                     detail_has_dittos(store, details[k]) ? "Assy" : "Part", tag_of(store, details[k]).c_str(),
                     counts[k]);
            add_bom_line(store, text);
        }
    }
    const design *top_design = is_type(store, 0, DESIGN) ? (const design *)store->gco_data[0].entity : nullptr;
    char text[512];
    snprintf(text, sizeof text, "BOM: Input: %s: Quantity 1", top_design && top_design->name ? top_design->name : "");
    return add_bom_line(store, text);
}
