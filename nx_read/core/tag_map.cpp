// The store entries of the current read by NX tag.
#include "nx_read/core/tag_map.h"

#include "gco/store/store.h"

#include <unordered_map>

namespace {

std::unordered_map<int32_t, int32_t> first_of_tag;
int indexed = 0;  // entries 0 .. indexed - 1 are in the map

bool matches(const gco_data &e, int32_t tag, int type)
{
    return e.he_id == tag && (type < 0 || (e.header && e.header->entity_type == type));
}

}  // namespace

void reset_gco_tag_map(void)
{
    std::unordered_map<int32_t, int32_t>().swap(first_of_tag);
    indexed = 0;
}

int find_gco_id_by_tag(const gco_data *entries, int count, int32_t tag, int type)
{
    if (!entries || tag < 0)
        return -1;
    if (indexed > count)
        reset_gco_tag_map();
    for (; indexed < count; indexed++)
        if (entries[indexed].he_id >= 0)
            first_of_tag.emplace(entries[indexed].he_id, indexed);
    // Entries get their tag before the count passes them and later only
    // lose it (erased or disowned): a tag the map has not seen is nowhere.
    auto it = first_of_tag.find(tag);
    if (it == first_of_tag.end())
        return -1;
    int first = it->second;
    if (entries[first].he_id != tag) {
        first = -1;
        for (int i = 0; i < count && first < 0; i++)
            if (entries[i].he_id == tag)
                first = i;
        if (first < 0) {
            first_of_tag.erase(it);
            return -1;
        }
        it->second = first;
    }
    for (int i = first; i < count; i++)
        if (matches(entries[i], tag, type))
            return i;
    return -1;
}
