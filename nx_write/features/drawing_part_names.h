// The names of master-model drawing parts: each drawing of the master gets
// an id, a drawing prefix ("dr", QX_DWG_PREFIX, or the one the prefix
// mapping file gives its name) followed by its two-digit number, and the
// drawing part is named after the master and that id.
#ifndef QX_NX_WRITE_FEATURES_DRAWING_PART_NAMES_H
#define QX_NX_WRITE_FEATURES_DRAWING_PART_NAMES_H

#include "nx_write/features/autoann_lookups.h"
#include "platform/nx_ugopen/uf_defs.h"

#include <string>
#include <vector>

// The drawing id of one drawing of the master, in the order NX cycles them.
struct dwg_id {
    tag_t drawing = NULL_TAG;
    std::string name;
    int number = -1;  // -1: not numbered yet
    std::string id;   // empty until assigned
};

// The prefix mapping file: lines "PREFIX COUNT SOURCE..." in lower case
// ("#" lines and empty lines skipped; a line longer than 255 characters is
// read as pieces of 255), at most COUNT sources kept. 0 with the entries in
// file order (none when no line is valid), or -1 when the file cannot be
// read (no map then).
int read_dwg_prefix_map_file(const char *path, std::vector<dwg_prefix_entry> *map);
// Fills *table with the part's drawings (at most count) and gives each its
// number and id: "D<n>" names number n, QX_AUX_DWG_PREFIX names
// auxiliary ids "<aux>00", "<aux>01", ..., every other drawing the
// smallest free number; the id is the map's prefix for the name (map not
// null) or `prefix`, then the number as "%02d". Two drawings whose ids
// would coincide (D1 and D01) keep apart: the later gets "_2", "_3", ...
// 0, or the status of a failing NX call of the filling when no map is in
// force (the table then holds the drawings read before it).
int assign_dwg_ids(tag_t part, std::vector<dwg_id> *table, int count, const std::vector<dwg_prefix_entry> *map,
                   const char *prefix);
// One-part mode: the drawings listed, unnumbered, each with the id
// `prefix`. 0 or the status of a failing NX call of the filling.
int assign_dwg_ids_1part(tag_t part, std::vector<dwg_id> *table, int count, const char *prefix);
// The smallest positive number no entry of the table has.
int next_free_dwg_number(const std::vector<dwg_id> &table);

#endif
