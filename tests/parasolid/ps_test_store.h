// A small store of the Parasolid interface tests: records appended as
// entries (he_id = id), freed with the store.
#ifndef QX_TESTS_PARASOLID_PS_TEST_STORE_H
#define QX_TESTS_PARASOLID_PS_TEST_STORE_H

#include "gco/store/entity_header.h"
#include "gco/store/store.h"

struct PsTestStore {
  gco_block block;
  PsTestStore() { init_gco_block(&block, 1); }
  ~PsTestStore() { free_gco_block(&block); }
  PsTestStore(const PsTestStore &) = delete;
  PsTestStore &operator=(const PsTestStore &) = delete;
  // Appends the record as an entry of the type; its id, or -1.
  int add(int type, void *record) {
    if (record == nullptr) return -1;
    int id = add_gco_entry(&block);
    if (id < 0) return -1;
    block.gco_data[id].he_id = id;
    block.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'g');
    block.gco_data[id].entity = record;
    return id;
  }
  gco_data *entries() { return block.gco_data; }
  template <class T> T *rec(int id) { return static_cast<T *>(block.gco_data[id].entity); }
};

#endif
