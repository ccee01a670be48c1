// The NX reader's process-wide working state: one read at a time in a
// process. read_nx_part resets it at the start of every read.
#ifndef QX_NX_READ_CORE_READER_STATE_H
#define QX_NX_READ_CORE_READER_STATE_H

#include <cstdint>
#include <string>
#include <vector>

#include "platform/nx_ugopen/uf_defs.h"

// One solid body of the part: its tag, the prototype tag when it is an
// assembly occurrence (else 0), and whether it is to be read.
struct solid_table_entry {
    int32_t tag;
    int32_t sol_occ;
    int32_t required;
};

// The solids table (num_solids entries) and, for the entry's own use, one
// byte per entry telling whether the body is an occurrence.
extern solid_table_entry *solid_table;
extern unsigned char *solid_is_occurrence;
extern int num_solids;
extern int num_occurrences;
// Prototype tags that are promotions.
extern tag_t *promotions;
extern int num_promos;

// Pairs (PMI occurrence, its prototype) found by the enumeration.
extern tag_t (*pmi_occurrence_list)[2];
extern int pmi_occurrence_count;
extern int pmi_occurrence_capacity;

// The part path as given; the work view at the start of the read; the
// number of section views; the model extents box.
extern std::string input_part_path;
extern char work_view_name[UF_OBJ_NAME_BUFSIZE];
extern tag_t work_view_tag;
extern int section_view_count;
extern double model_extents_min[3];
extern double model_extents_max[3];
// The capacity of the entity table, read by the section-view readers.
extern int entity_table_capacity;
// The share of the bodies (their weights) in the last weighted count.
extern int counted_body_entries;

// Colours: packed RGB per NX colour number (colour_cache_count entries),
// the customer default object colour and NX's creation colour.
extern int32_t *colour_cache;
extern int colour_cache_count;
extern int default_obj_colour;
extern int create_obj_colour;

// -1 release not judged, 0 an NX release with PMI issues, 1 fit for PMI.
extern int pmi_release_ok;

// The template note of the drafting-aid readers: the first drafting aid
// whose text information holds a text of at least one line (0 until one is
// met). The tabular note reader and the cutting-plane text render their own
// texts through it.
extern tag_t def_tag;
// The cutting-plane symbols met by the stroking readers, completed by the
// views reader in the views that show their sections.
extern std::vector<tag_t> cutting_plane_symbol_ids;

// The assembly reader's list of the sub-part files it loaded, one entry
// per part (filled by the assembly walks; the package upload reads it).
struct ipart_entry {
    std::string part_name;
    std::string refset_name;
    int gco_detail_id = -1;
    tag_t body_tag = 0;
    tag_t occ_tag = 0;
    int start_ngco = -1;
    int end_ngco = -1;
    // With read_arrangements, the arrangement the part was walked in: a
    // part used under two arrangements has an entry (and a detail) per
    // arrangement, each with its own positions.
    tag_t arrangement = 0;
};
extern std::vector<ipart_entry> ipart_list;

// The structure read's list of the parts it met, one record per part file
// (and reference set when reference sets are honoured): its detail and
// the dittos that place it.
struct struct_part {
    std::string part_name;
    std::string refset_name;
    int gco_detail_id = -1;
    int occ_tag = 0;
    int parent_units = -1;
    int part_units = 1;
    std::vector<int> ditto_ids;
};
extern std::vector<struct_part> struct_parts;

// Units of the component part being read (0 while no assembly walk set it).
extern double component_units_factor;

// QXL_DEBUG, kept for the whole read: present or not, and its value.
extern bool qxl_debug_set;
extern std::string qxl_debug_value;

// Raised by every reset below: a cache of one read's objects is built
// again when the number differs from the one it was built under.
extern int nx_read_serial;

// Empties everything above that belongs to one read (the lists freed).
void reset_nx_reader_state(void);
// Frees the read's working lists (solids table, promotions, PMI occurrences).
void free_nx_reader_lists(void);

#endif
