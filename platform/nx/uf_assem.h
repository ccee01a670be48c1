// Assemblies of the NX stand-in: the session's load options are kept and
// handed back; parts have no components yet, so every walk finds nothing.
#ifndef QX_PLATFORM_NX_UF_ASSEM_H
#define QX_PLATFORM_NX_UF_ASSEM_H

#include "platform/nx/uf_defs.h"
#include "platform/nx/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Assembly load options, all 32-bit integers in this order.
typedef struct UF_ASSEM_options_s {
  int load_options;          // 1: 0 from the parent's directory, 1 search directories
  int parts_list;            // 2
  int emphasize;             // 3
  int emphasize_color;       // 4
  int maintain_work_part;    // 5
  int update;                // 6
  int load_latest;           // 7
  int load_substitution;     // 8
  int load_components;       // 9
  int load_fully;            // 10
  int use_partial_fail;      // 11
  int load_interpart_data;   // 12
  int apply_to_all_levels;   // 13
  int load_wave_data;        // 14
  int load_wave_parents;     // 15
  int failure_action;        // 16
} UF_ASSEM_options_t, *UF_ASSEM_options_p_t;

int UF_ASSEM_ask_assem_options(UF_ASSEM_options_t *options);
int UF_ASSEM_set_assem_options(const UF_ASSEM_options_t *options);
// Reads a load options file: 1 when it does not exist, 2 when it cannot be
// read or is empty. The stand-in keeps the options it has (it does not
// interpret the file's settings).
int UF_ASSEM_restore_load_options(const char *options_file);
// No search directories: count 0, null lists.
int UF_ASSEM_ask_search_directories(int *count, char ***dir_list, logical **sub_dir);
// No instances: NULL_TAG.
tag_t UF_ASSEM_cycle_inst_of_part(tag_t part, tag_t instance);
int UF_ASSEM_remove_instance(tag_t instance);
// No occurrences: FALSE; the prototype of an object is the object itself.
logical UF_ASSEM_is_occurrence(tag_t object);
tag_t UF_ASSEM_ask_prototype_of_occ(tag_t occurrence);
// A part without components has no root occurrence: NULL_TAG.
tag_t UF_ASSEM_ask_root_part_occ(tag_t part);
// No explosions: count 0, null list.
int UF_ASSEM_ask_explosions(tag_t part, int *n_explosions, tag_t **explosions);

#ifdef __cplusplus
}
#endif

#endif
