// A CATIA-id map for reader tests: made for the addresses a test model
// uses, read by address as the reader's map answers, given back with the
// fixture.
#ifndef QX_TESTS_CATIA4_READ_ID_MAP_FIXTURE_H
#define QX_TESTS_CATIA4_READ_ID_MAP_FIXTURE_H

#include "catia4_read/file/element_id_map.h"

#include <cstddef>

class test_id_map {
public:
    test_id_map() { init_cat_id_map(&map_, 0, 64); }
    ~test_id_map() { free_cat_id_map(&map_); }
    test_id_map(const test_id_map &) = delete;
    test_id_map &operator=(const test_id_map &) = delete;

    // An empty map for addresses 1 .. bound.
    void reset(int bound)
    {
        free_cat_id_map(&map_);
        init_cat_id_map(&map_, bound, 64);
    }
    cat_id_map *data() { return &map_; }
    // The entry of an address, -1 while none (address 0: minus the bound).
    int operator[](size_t element) const { return cat_id_of(&map_, int(element)); }
    void set(size_t element, int id) { set_cat_id(&map_, int(element), id); }
    // One past the highest address the map takes.
    size_t size() const { return size_t(map_.bound) + 1; }

private:
    cat_id_map map_;
};

#endif
