// Dittos on drawings that stand for outside drawing symbols: each becomes
// one or more NX patterns of pattern parts, placed at the ditto's origin,
// orientation and scale, or where the pattern mapping file puts them.
// Under krw the patterns of one ditto are grouped and moved to a layer,
// and marked notes of chosen pattern parts get a linked triangle pattern.
#ifndef QX_NX_WRITE_FEATURES_DRAWING_PATTERNS_H
#define QX_NX_WRITE_FEATURES_DRAWING_PATTERNS_H

#include "platform/nx_ugopen/uf_defs.h"

#include <string>

struct gco_data;

// The detail attribute naming the outside part a ditto stands for.
enum { EXT_REF_PART = 21002 };

// What a referenced name maps to: up to five pattern part files (without
// ".prt"), each with its place on the drawing (drawing units).
enum { PATTERN_MAP_MAX = 5 };
struct pattern_map {
    int count = 0;
    std::string file[PATTERN_MAP_MAX];
    double position[PATTERN_MAP_MAX][2] = {};
};

// The first line of the mapping file whose first field is `name`: "NAME
// FILE [X Y [N FILE X Y ...]]". Each entry's place is its offset plus
// origin, or origin when the line gives no offset; a count N beyond the
// parts the line holds (or below 0) gives the parts it holds. Lines are
// read whole, however long. 0 when the name maps to an entry, else 1 (the
// map then has none).
int read_pattern_map_file(const char *path, const double origin[2], const char *name, pattern_map *map);
// When a line's first word of the transform file is `name`, orientation
// becomes the identity and translation zero. 0, or 1 when the file cannot
// be read.
int read_pattern_transform_file(const char *path, const char *name, double orientation[9], double translation[3]);
// The ditto entry `index` as patterns on the current drawing, inside a
// block of that scale and transform; *tag the last pattern retrieved. 0
// when every mapped pattern part was retrieved, -1 otherwise.
int wr_drawing_pattern_ug(gco_data *entries, int index, double scale, const double block[12], tag_t *tag);
// The dispatch's writer of a ditto on a drawing standing for an outside
// drawing symbol: its layer the work layer, then wr_drawing_pattern_ug.
int put_drawing_pattern_ug(gco_data *entries, int index, double scale, const double placement[12], tag_t *tag);
// The notes of the map's entry part whose first line holds "<W...@NAME>":
// a triangle pattern linked to NAME at each note's origin moved by the
// entry's position. The status of closing the part, or of opening it.
int wr_pattern_text_links_ug(const pattern_map *map, int entry, int layer, tag_t group);
// The triangle pattern "<directory>dreieck" at position (drawing units) in
// the orientation of the work coordinate system, on layer, named
// "MANU_TEXT" with the string attribute TEXTLINK = link, added to group
// when there is one. 0 or the status of retrieving it.
int wr_triangle_pattern_ug(const char *directory, const double position[3], int layer, tag_t group, const char *link);
// The pattern part file of a mapped name: "<name>.prt" as given, else in
// UGII_PATDIR. Empty when neither can be read, the missing part then
// reported at the debug level and on the screen.
std::string find_pattern_part(const std::string &name);
// Forgets the cached QX_PATT_ORG_DISP_OFF answer (a new run).
void reset_drawing_patterns_ug(void);

#endif
