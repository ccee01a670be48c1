// The CATIA element id map. Slots are kept in creation order (the slot
// number is the tg_id handed out); an index by gco id finds a slot at once.
// The reverse index from element id to gco id is built once, at the end of
// a run.
#include "catia4_write/entities/element_id_map.h"

#include "catia4_write/entities/frame_services.h"

#include "frame/log/translator_options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

struct jele_node {
    int32_t jele;
    int32_t owner;
};

struct tgid_slot {
    int32_t slot;
    int32_t gco_id;
    int32_t njele;
    jele_node **jele;
};

tgid_slot **slots = nullptr;
int slot_capacity = 0;
int slots_used = 0;
std::map<int32_t, tgid_slot *> by_gco_id;
jele_node **value_index = nullptr;
int value_count = 0;
int cached_jele = -1, cached_position = -1;

bool validating()
{
    return translator_options.validate != 0;
}

tgid_slot *slot_of(int tg_id)
{
    return tg_id >= 0 && tg_id < slots_used ? slots[tg_id] : nullptr;
}

// The slot of the gco id, or null.
tgid_slot *slot_of_gco_id(int gco_id)
{
    auto it = by_gco_id.find(gco_id);
    return it == by_gco_id.end() ? nullptr : it->second;
}

tgid_slot *new_slot(int gco_id)
{
    if (slots_used == slot_capacity) {
        int capacity = slot_capacity + 10;
        tgid_slot **grown = (tgid_slot **)realloc(slots, (size_t)capacity * sizeof *grown);
        if (!grown) {
            printf(slots ? "Error in realloc of catia_tgid_map\n" : "Error in malloc of catia_tgid_map\n");
            return nullptr;
        }
        slots = grown;
        for (int i = slot_capacity; i < capacity; i++) {
            slots[i] = (tgid_slot *)calloc(1, sizeof(tgid_slot));
            if (!slots[i]) {
                printf("Error in malloc of %d ith catia_tgid_map\n", i);
                slot_capacity = i;
                return nullptr;
            }
            slots[i]->slot = i;
            slots[i]->gco_id = -1;
        }
        slot_capacity = capacity;
    }
    tgid_slot *s = slots[slots_used++];
    s->gco_id = gco_id;
    by_gco_id.emplace(gco_id, s);
    return s;
}

void add_jele(tgid_slot *s, int jele)
{
    for (int i = 0; i < s->njele; i++)
        if (s->jele[i]->jele == jele)
            return;
    jele_node **grown = (jele_node **)realloc(s->jele, ((size_t)s->njele + 1) * sizeof *grown);
    jele_node *node = (jele_node *)calloc(1, sizeof(jele_node));
    if (grown)
        s->jele = grown;
    if (!grown || !node) {
        free(node);
        return;
    }
    node->jele = jele;
    node->owner = s->gco_id;
    s->jele[s->njele++] = node;
}

// Position of the first node of the element id in the value index, or -1.
int jele_search(int jele)
{
    if (!value_index || value_count == 0)
        return -1;
    if (jele == cached_jele)
        return cached_position;
    int lo = 0, hi = value_count;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (value_index[mid]->jele < jele)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo >= value_count || value_index[lo]->jele != jele)
        return -1;
    cached_jele = jele;
    cached_position = lo;
    return lo;
}

}  // namespace

int map_catia_tgid(int gco_id, int jele)
{
    if (!validating())
        return jele;
    tgid_slot *s = slot_of_gco_id(gco_id);
    if (!s)
        s = new_slot(gco_id);
    if (!s)
        return -1;
    add_jele(s, jele);
    return s->slot;
}

int tgid_first_jele(int tg_id)
{
    if (!validating())
        return tg_id;
    tgid_slot *s = slot_of(tg_id);
    if (!s)
        return -1;
    if (s->njele == 0) {
        printf("Warn: NO JELE for %d %d\n", tg_id, slots_used);
        return -1;
    }
    return s->jele[0]->jele;
}

// The writers' name for the first element of a tg_id value: with validation
// off the value is the element id itself, with it on a slot of the map.
int catia_tgid_first(int tg_id)
{
    return tgid_first_jele(tg_id);
}

int tgid_get_jele(int tg_id, int position)
{
    if (!validating())
        return -1;
    tgid_slot *s = slot_of(tg_id);
    if (!s) {
        printf("Warn: NO JELE for %d %d\n", tg_id, slots_used);
        return -1;
    }
    if (position < 0 || position >= s->njele) {
        printf("Warn: NO JELE for %d %d %d\n", tg_id, position, slots_used);
        return -1;
    }
    return s->jele[position]->jele;
}

int tgid_jele_count(int tg_id)
{
    if (!validating()) {
        printf("Warn: n JELE %d %d\n", tg_id, slots_used);
        return -1;
    }
    tgid_slot *s = slot_of(tg_id);
    return s && s->njele > 0 ? s->njele : -1;
}

void build_jele_index(void)
{
    if (!validating())
        return;
    // Every node, slot by slot and in recording order; equal element ids
    // keep the later-linked ones first.
    std::vector<jele_node *> nodes;
    for (int i = 0; i < slots_used; i++)
        for (int k = 0; k < slots[i]->njele; k++)
            nodes.push_back(slots[i]->jele[k]);
    std::vector<size_t> order(nodes.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&nodes](size_t a, size_t b) {
        if (nodes[a]->jele != nodes[b]->jele)
            return nodes[a]->jele < nodes[b]->jele;
        return a > b;
    });
    free(value_index);
    value_index = (jele_node **)malloc((order.empty() ? 1 : order.size()) * sizeof *value_index);
    value_count = value_index ? (int)order.size() : 0;
    for (int i = 0; i < value_count; i++)
        value_index[i] = nodes[order[(size_t)i]];
    cached_jele = cached_position = -1;
}

int jele_to_gco_id(int jele)
{
    int at = jele_search(jele);
    return at < 0 ? -1 : value_index[at]->owner;
}

void free_catia_tgid_map(void)
{
    for (int i = 0; i < slot_capacity; i++) {
        if (!slots[i])
            continue;
        for (int k = 0; k < slots[i]->njele; k++)
            free(slots[i]->jele[k]);
        free(slots[i]->jele);
        free(slots[i]);
    }
    free(slots);
    slots = nullptr;
    slot_capacity = slots_used = 0;
    by_gco_id.clear();
    free(value_index);
    value_index = nullptr;
    value_count = 0;
    cached_jele = cached_position = -1;
}
