// The small lookups of the drawing-part steps: the text lines of an
// annotation, a title's maximum length and date flag in the AUTOANN
// attribute map, the titles that share one source name, and the prefix a
// drawing name maps to.
#ifndef QX_NX_WRITE_FEATURES_AUTOANN_LOOKUPS_H
#define QX_NX_WRITE_FEATURES_AUTOANN_LOOKUPS_H

#include <string>
#include <vector>

#include "platform/nx_ugopen/uf_defs.h"

struct attr_map_table;

// One entry of the drawing prefix map: the prefix, and the prefixes of the
// source drawing names that map to it (at most 15 characters each).
struct dwg_prefix_entry {
    std::string prefix;
    std::vector<std::string> sources;
};

// The text lines of the annotation, appended to *lines in order. 0.
int get_ann_text_lines_ug(tag_t annotation, std::vector<std::string> *lines);
// The maximum value length and the date flag of the first entry of the
// AUTOANN attribute map with that title; 0 when there is none.
int attr_map_max_len(const char *title);
int attr_map_is_date(const char *title);
// Every title of the map fed by the source name of the title's first entry
// (an entry whose source is "Not_available" feeds nothing), in map order;
// the title alone when it has none. The number of titles.
int get_equivalent_attr_titles(const attr_map_table &map, const char *title, std::vector<std::string> *titles);
// The prefix of the first entry holding a source prefix the drawing name
// begins with (as written or in capitals); "dr" without a map or a match.
// 0.
int map_dwg_prefix(const char *drawing, const std::vector<dwg_prefix_entry> *map, std::string *prefix);

#endif
