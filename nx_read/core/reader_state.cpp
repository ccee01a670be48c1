// The NX reader's process-wide working state and its reset.
#include "nx_read/core/reader_state.h"

#include "nx_read/core/display_setup.h"
#include "nx_read/core/mirror_sets.h"
#include "nx_read/core/tag_map.h"

#include <cstdlib>

// Holds the lists, counts, colours and extents that the reader's parts share as plain globals, and
// takes them back to their empty state between reads. The full reset first calls the list release,
// which can also run alone, then clears the colour cache, work view, extents and part lists, and
// has the tag map, display and mirror tables cleared by their own functions. Nothing here locks,
// so two reads cannot overlap.
solid_table_entry *solid_table = nullptr;
unsigned char *solid_is_occurrence = nullptr;
int num_solids = 0;
int num_occurrences = 0;
tag_t *promotions = nullptr;
int num_promos = 0;

tag_t (*pmi_occurrence_list)[2] = nullptr;
int pmi_occurrence_count = 0;
int pmi_occurrence_capacity = 0;

std::string input_part_path;
char work_view_name[UF_OBJ_NAME_BUFSIZE] = "";
tag_t work_view_tag = NULL_TAG;
int section_view_count = 0;
// The box starts inside out, minimum above maximum, so it holds nothing: growing it by a first
// coordinate of 5 gives 5 for both ends.
double model_extents_min[3] = {100000, 100000, 100000};
double model_extents_max[3] = {-100000, -100000, -100000};
int entity_table_capacity = 0;
int counted_body_entries = 0;

int32_t *colour_cache = nullptr;
int colour_cache_count = 0;
int default_obj_colour = 0;
int create_obj_colour = 0;

int pmi_release_ok = -1;
tag_t def_tag = NULL_TAG;
std::vector<tag_t> cutting_plane_symbol_ids;
int nx_read_serial = 0;
double component_units_factor = 0.0;
std::vector<ipart_entry> ipart_list;
std::vector<struct_part> struct_parts;

bool qxl_debug_set = false;
std::string qxl_debug_value;

void free_nx_reader_lists(void)
{
    // These arrays are released with free(), so they must come from malloc or realloc. Nulling
    // each pointer and zeroing its count lets this run twice in a row.
    free(solid_table);
    solid_table = nullptr;
    free(solid_is_occurrence);
    solid_is_occurrence = nullptr;
    num_solids = 0;
    num_occurrences = 0;
    free(promotions);
    promotions = nullptr;
    num_promos = 0;
    free(pmi_occurrence_list);
    pmi_occurrence_list = nullptr;
    pmi_occurrence_count = 0;
    pmi_occurrence_capacity = 0;
}

void reset_nx_reader_state(void)
{
    free_nx_reader_lists();
    free(colour_cache);
    colour_cache = nullptr;
    colour_cache_count = 0;
    work_view_name[0] = '\0';
    work_view_tag = NULL_TAG;
    section_view_count = 0;
    for (int i = 0; i < 3; i++) {
        model_extents_min[i] = 100000;
        model_extents_max[i] = -100000;
    }
    input_part_path.clear();
    ipart_list.clear();
    struct_parts.clear();
    def_tag = NULL_TAG;
    cutting_plane_symbol_ids.clear();
    reset_gco_tag_map();
    forget_ug_display_info();
    clear_mirror_set_table();
    // Only a difference matters to a cache that remembers this number, not its size.
    nx_read_serial++;
}
