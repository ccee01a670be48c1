// A few store entries whose records the test owns (nothing here frees them):
// enough for the evaluators, which read only the header type and the record.
#ifndef QX_TESTS_GEOMETRY_CURVE_ENTRIES_H
#define QX_TESTS_GEOMETRY_CURVE_ENTRIES_H

#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <vector>

struct test_entries {
    std::vector<entity_header> headers;
    std::vector<gco_data> data;
    explicit test_entries(int n) : headers(n), data(n)
    {
        for (int i = 0; i < n; i++) {
            headers[i] = entity_header{};
            data[i] = gco_data{};
            data[i].he_id = i;
            data[i].tg_id = -1;
        }
    }
    void set(int id, int type, void *record)
    {
        headers[id].entity_type = (uint8_t)type;
        data[id].header = &headers[id];
        data[id].entity = record;
    }
    gco_data *entries() { return data.data(); }
};

#endif
