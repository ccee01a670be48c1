// What the readers of kernel bodies share: entries appended to the store
// for what they read, a per-body index that finds edges, vertices and
// surfaces already read by their kernel tag or identifier, and the trace
// line of each entity read.
#ifndef QX_PARASOLID_READ_PS_READ_STORE_H
#define QX_PARASOLID_READ_PS_READ_STORE_H

#include <vector>

struct gco_block;

// Appends an entry for a record: header mode 600, layer 1, 'm', 'y', 'y',
// the usage given, he_id as given. Its id, or -1 (the record freed by its
// type) when the store cannot grow.
int add_ps_read_entry(gco_block *store, int type, void *record, char usage, int he_id);

// Drops the last entry again (a reader that cannot use what it wrote).
void drop_last_ps_read_entry(gco_block *store);

// The index of one body being read. The first entry noted for a key is the
// one found afterwards (later ones are ignored), as a scan from the body's
// first entry would find it.
struct ps_read_index;
ps_read_index *create_ps_read_index(void);
void free_ps_read_index(ps_read_index **index);
enum { PS_INDEX_EDGE = 0, PS_INDEX_VERTEX = 1, PS_INDEX_SURFACE = 2 };
// The entry noted for a key of a kind, or -1.
int find_ps_read_entry(const ps_read_index *index, int kind, int key);
void note_ps_read_entry(ps_read_index *index, int kind, int key, int id);
// Forgets every entry noted with an id from `first` on (entries taken out
// again).
void forget_ps_read_entries_from(ps_read_index *index, int first);

// The tags of the entities of a class connected to an entity (IDCOEN,
// the list deleted); the kernel's code.
int ps_connected_tags(int entity, int klass, std::vector<int> *tags);

// The kernel identifier of an entity, 0 when it has none.
int ps_identifier_of(int tag);

// A trace line of the readers, written at the READ_ENTS level only with
// the option read_diags.
void ps_read_trace(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// With the option read_diags: "Parasolid id %d  %s entity  gco id %d\n"
// (the entity's identifier), or "Parasolid tag %d ..." when it has none.
void trace_ps_entity(int gco_id, const char *kind, int tag);

#endif
