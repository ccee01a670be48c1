// The object stream of a CATIA V4 assembly file: its header lengths, the
// table of entity offsets, the tokens of the entity area and the entities
// a placed component or a wrapped single part is made of.
#ifndef QX_CATIA4_READ_ASSEMBLY_FILE_H
#define QX_CATIA4_READ_ASSEMBLY_FILE_H

#include <cstdint>
#include <unordered_map>
#include <vector>

struct component_ref;

enum { ASSEMBLY_NO_LOCATION = -10 };

// One assembly file in memory with its layout: D the sum of the three
// header lengths, T the start of the reference table.
struct assembly_file {
    unsigned char *bytes;
    long size;
    long code_length;  // L1: the file's code stands at byte 56
    long d;
    long t;
    std::unordered_map<int32_t, long> entity_at;  // identifier -> first byte of the entity
};

// Reads the whole file after the existence, permission and length checks of
// the input kind test (messages only at the top level). Null with status 2
// open failure, 3 no memory, 4 end of file, 5 file error.
unsigned char *load_assembly_file(const char *path, int top_level, long *size, int *status);

// Takes the header lengths and the reference table of a loaded file
// (bytes stay owned by the caller). -1 when a length or offset lies outside
// the file or the table is empty.
int read_assembly_ref_table(assembly_file *file);

// The position of the entity named by the k-th (from 1) reference
// attribute of the entity at e, or 0 when there is none or its identifier
// is not in the table.
long find_assembly_ref(const assembly_file *file, int k, long e);

// Walks the entity area: every placed component with all its parts found
// joins list; with none, the single part the file wraps. status is that of
// the last component examined (ASSEMBLY_NO_LOCATION when a single part has
// no DS_ExternalLocation).
int scan_assembly_entities(const assembly_file *file, std::vector<component_ref *> *list, int *status);

// The big-endian 16-bit value at position p, or -1 outside the file.
long assembly_short(const assembly_file *file, long p);

#endif
