// Patterns of NX drawings: each pattern met among a drawing's objects is
// recorded, and once the drawings are read each pattern's part is opened
// and its objects read into the placing view, moved and scaled as the
// pattern says.
#ifndef QX_NX_READ_VIEWS_PATTERN_PARTS_H
#define QX_NX_READ_VIEWS_PATTERN_PARTS_H

#include "platform/nx_ugopen/uf_defs.h"

#include <cstdint>

struct gco_block;

struct pattern_ref {
    char pattern_name[31];  // cut to 30 characters
    char pattern_part[33];  // file name without folder and ".prt", cut to 32
    int32_t view_dependent;
    int32_t pattern_status;  // NX's retrieve status
    double orientation[9];
    double origin[3];
    double scale;
    int32_t view_tag;  // -1 the drawing sheet
    char view_name[32];
    int32_t drawing_tag;
    int32_t unit_code;             // 1 inches, 2 millimetres
    const pattern_ref *placed_in;  // the reference whose part holds this pattern; null on a drawing
    pattern_ref *next;
};

// The references of this read, in the order met; run state of the reader,
// emptied (free_pattern_refs) at the start and end of every read.
extern pattern_ref *pattern_refs;
void free_pattern_refs(void);

// Appends the pattern to pattern_refs. 0, or NX's status (read_status 1)
// when the pattern cannot be asked.
int RD_pattern_UG(tag_t pattern, const char *view_name, tag_t view_tag, tag_t drawing_tag, int unit_code);

// Reads one object of a pattern part as a view-dependent object of the
// reference's view into the store, adding at most one entry; the drawing
// reader sets its own. Without one the objects are counted, not read.
typedef int (*pattern_object_reader)(tag_t object, gco_block *store, const pattern_ref *ref);
void set_pattern_object_reader(pattern_object_reader reader);

// The pattern's 4x3 transform: orientation times scale, then the origin.
void pattern_transform(const pattern_ref *ref, double matrix[12]);

// Reads the part of every reference from `head` on, references added on
// the way included. A part missing, unopenable or placing itself (directly
// or through another) is reported and skipped; the first two count in
// read_status. 0, or -1 when the store cannot grow.
int RD_pattern_parts_UG(gco_block *store, pattern_ref *head);

#endif
