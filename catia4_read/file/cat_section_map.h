// Sections of the model file held as private mappings of the file instead
// of copies read into fresh memory: a large model's sections are then
// ready without a first write to every page. The mapping is read-only
// until a block is changed; changes stay private to the run.
//
// A model file cut short by another program while it is mapped would fault
// on the lost pages: they read as zeros instead, as a section cut short at
// reading does.
#ifndef QX_CATIA4_READ_FILE_CAT_SECTION_MAP_H
#define QX_CATIA4_READ_FILE_CAT_SECTION_MAP_H

#include <cstddef>
#include <cstdint>

struct cat_section_map {
    void *base;  // the whole mapping, from a page boundary
    size_t length;
    int writable;
};

// The bytes [offset, offset + bytes) of the open file fd, mapped; null when
// the file cannot be mapped (the caller reads the section instead).
unsigned char *map_cat_section(int fd, int64_t offset, size_t bytes, cat_section_map *map);
// 0 when the mapped section may be written, -1 otherwise.
int write_cat_section(cat_section_map *map);
void unmap_cat_section(cat_section_map *map);
// Gives back the resident pages of a read-only mapping: the next access
// reads them again from the file. A long read keeps only what it uses
// between two calls, not the whole section, in memory. A mapping that was
// made writable keeps its pages (they may hold changes). 0 when released,
// -1 otherwise.
int release_cat_section_pages(cat_section_map *map);

#endif
