// Named 2D symbols of a drawing: every live drawing entity that carries the
// same symbol name (its first text attribute of code 11001) in the same
// drawing becomes a figure of one symbol: points, conics, strings, curves,
// dimensions and cross-hatchings. The drawing's entities are indexed by
// symbol once, so that a drawing of many symbols is written in one pass
// over the store; what a symbol took is marked in a map of the writer's own,
// never in the store.
#ifndef QX_CATIA4_WRITE_ENTITIES_NFIG_SYMBOL_WRITER_H
#define QX_CATIA4_WRITE_ENTITIES_NFIG_SYMBOL_WRITER_H

#include "catia4_write/file/write_state.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct gco_data;

// The symbol name of an entry, or null.
const char *get_nfig_symbol_name(gco_data *entries, int id);

// The members of every symbol of the store, by drawing and name, in store
// order; and per entry whether a symbol has taken it.
struct nfig_symbol_index {
    std::unordered_map<std::string, std::vector<int>> members;
    std::vector<uint8_t> taken;
};
// Indexes entries 0 to count - 1: live drawing entities with a symbol name.
// 0, or -1 when the index cannot be held.
int build_nfig_symbol_index(gco_data *entries, int count, nfig_symbol_index *index);

// Writes the symbol that entry first starts (a live drawing entity with a
// symbol name): its members from first on, not taken before, become the
// figures of one symbol on the layer of the last member; the members whose
// figures went in are taken and record the symbol's element. *symbols grows
// by one when the symbol was written. The status of the symbol's writing.
int wr_nfig_symbol_catia(cat_write_state *ws, int *model, gco_data *entries, nfig_symbol_index *index, int first,
                         int *symbols, double scale);

#endif
