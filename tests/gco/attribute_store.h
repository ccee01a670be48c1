// A small store for attribute tests: n live entries of one type, no lists.
#ifndef QX_TESTS_GCO_ATTRIBUTE_STORE_H
#define QX_TESTS_GCO_ATTRIBUTE_STORE_H

#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/store.h"

// Builds a block of n entries with headers on construction and frees it on destruction, so
// pointers into it last only as long as the object.
struct Store {
    gco_block block;
    explicit Store(int n = 1, int type = POINT)
    {
        init_gco_block(&block, 1);
        for (int i = 0; i < n; i++) {
            int32_t id = add_gco_entry(&block);
            block.gco_data[id].he_id = id;
            block.gco_data[id].header = create_entity_header(HEADER_TYPE, type);
        }
    }
    ~Store() { free_gco_block(&block); }
    // A copy would hold the same gco_data pointer, and both destructors would free it.
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;
    gco_data *e() { return block.gco_data; }
    attributes *list(int id = 0) { return block.gco_data[id].attributes; }
    // The list must exist and row must be below its count; neither is checked.
    const Gco_attribute &item(int row, int id = 0) { return list(id)->items[row]; }
};

inline std::vector<int> codes_of(const attributes *list)
{
    std::vector<int> codes;
    // A null list gives an empty vector.
    for (int i = 0; list && i < list->count; i++)
        codes.push_back(list->items[i].code);
    return codes;
}

#endif
