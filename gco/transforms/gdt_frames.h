// GD&T through the store: feature control frames read (characteristic,
// compartments, datum references, tolerance and modifier), size
// tolerances, datum features and datum targets built, and the geometry a
// GD&T annotation refers to. A frame is a DIMENSION2 whose text blocks are
// its compartments and whose relations name the toleranced geometry (1022)
// and, frame by frame (1024 between frames), the datum references (1023).
#ifndef QX_GCO_GDT_FRAMES_H
#define QX_GCO_GDT_FRAMES_H

#include <cstdint>

struct gco_block;
struct gco_data;

// Datum target kinds (sub_type of a dim_type 12 record).
enum {
    GDT_TARGET_CIRCLE = 5204,     // two sizes
    GDT_TARGET_RECTANGLE = 5205,  // two sizes
    GDT_TARGET_LINE = 5206,       // two points
    GDT_TARGET_POINT = 5207       // one point
};

// The characteristic code (5001 to 5023) of frame n (from 1) of the
// DIMENSION2 at index, from the first character of its first compartment;
// a composite frame is read from the first block of its run. -1 not a
// dimension that carries GD&T (dim_type 0, 1 or 10), -2 no text or
// sub-text, -4 a character no characteristic has, -5 no frame n.
int get_gdt_characteristic(gco_data *entries, int index, int n);
// The character of a characteristic or modifier code; 32 for another code.
int get_gdt_characteristic_char(int code);

// Splits the single sub-text of text block n at its dividers (character
// 200) into one framed sub-text per compartment, trailing blanks dropped.
// 0 (also when there is nothing to split), -5 for a block the record does
// not have, -1 when a sub-text cannot be made (the record unchanged).
int split_gdt_frame_text(gco_data *entries, int index, int n);

// The first three datum references (1023 relations) of frame n; -1 for
// each one missing. Returns 0.
int get_gdt_frame_datum_refs(gco_data *entries, int index, int n, int *d1, int *d2, int *d3);

// value[n - 1] of a GD&T frame (dim_type 10) and the material modifier
// (5100 none, 5101 to 5103) found in text block t. 0, -1 for another
// dim_type, -2 when n is beyond nvals.
int get_gdt_frame_tolerance(gco_data *entries, int index, int n, int t, double *value, int *modifier);

// The modifier of datum cell 2, 3 or 4 (selector 5201, 5202, 5203) of text
// block `block`: get_gdt_modifier of the store.
int get_datum_ref_modifier(gco_data *entries, int index, int block, int selector);

// value[0], upper_tol_value[0] and lower_tol_value[0]; 0, or -2 (nothing
// written) when the record has no values.
int get_gdt_size_values(gco_data *entries, int index, double *value, double *upper, double *lower);

// A new array of the values of the entry's 1026 relations in order (null
// when there are none; the caller frees it). Returns 0.
int get_size_tolerance_links(gco_data *entries, int index, int32_t **ids, int *count);

// Enters a size tolerance as the first compartment of a frame (dim_type 0,
// 1, 2 or 10): one value with its upper and lower tolerance, and a first
// text block holding the characteristic's character. 0; -1 (reported) for
// another entry or a failed allocation; -2 (reported, the record left as
// it was) when frame data is already present.
int put_gdt_size_tolerance(gco_data *entries, int index, int characteristic, double value, double upper, double lower);

// A datum target (dim_type 12, sub_type kind) in entry *next, named `name`
// (its TAG too), with its size label for circles and rectangles and one
// subordinate POINT entry per target point (two for a line target) after
// it; the store grows to hold them. The entry index, *next past every
// entry filled; -1 when a record cannot be made.
int create_datum_target_dim2(gco_block *block, int *next, int kind, const char *name, const double sizes[2],
                             const double point1[3], const double point2[3]);

// A datum feature (dim_type 11) in entry *next: a datum symbol read before
// is kept and made one, otherwise a new record holding the name; its faces
// (1022) and targets (1027) related, the faces listed in the "AT-TYPE"
// text attribute (8884) and the TAG set to the name. The entry index
// (*next past it); -1 when a record cannot be made.
int add_datum_to_tag_name(gco_block *block, int *next, const int32_t *face_ids, int nfaces, const char *name,
                          int ntargets, const int32_t *target_ids);

// The ids of the geometry a GD&T annotation refers to, by the first rule
// that finds any: its 1022 relations (a 1025 relation sets *flag); the
// faces among its datum items; the faces, then the edges, named by the
// datum items of the annotations it names; the edges, then the curves and
// points, named by its own datum items. Ids at or beyond count are not
// followed. A new array (null when *count is 0); the store is not changed.
// Returns 0.
int get_dim2_associated_geometry(gco_data *entries, int count, int index, int32_t **ids, int *nids, int *flag);

#endif
