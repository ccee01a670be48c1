// The frame that lines, polynomial curves and conics share: an owner
// element (a line, type 2, or a curve, type 3) with its identifier, whose
// 6-dw INDEX entry points to the geometry element written right after it,
// and the geometry element (246 line, 247 polynomial curve, 248 conic)
// pointing back to it and to itself (and to its support plane).
#ifndef QX_CATIA4_WRITE_ELEMENTS_CURVE_FRAME_H
#define QX_CATIA4_WRITE_ELEMENTS_CURVE_FRAME_H

#include "catia4_write/file/record_frame.h"
#include "catia4_write/file/write_state.h"

// The geometry element of one copy.
struct cat_curve_geometry {
    int type;  // 246, 247 or 248
    int subtype;
    int data_kind;  // bytes 8-9 of its DATA record
    int flags;      // bytes 12 and 13 of its INDEX entry
    int colour_byte;
    int32_t plane;  // INDEX address of the support plane (tag 0x18), 0 none
    // Adds the geometry's sub-records to its DATA record.
    void (*fill)(cat_write_state *ws, cat_rec *r, const void *context);
    const void *context;
};

// One copy of a curve: the owner element and its geometry element, written
// in this order to both work files. solid_copy: the exact-solid copy (no
// identifier); solid_entry: its owner entry gets colour byte 125, no colour
// flag and chain row 4. 0 with the owner's element id, or the first code.
int write_cat_curve_copy(cat_write_state *ws, int owner_type, bool solid_copy, bool solid_entry, int ident_length,
                         const char *ident, const cat_curve_geometry &geometry, int *element);

// Display flags of a curve's owner entry: pickable, shown (not while a
// solid's elements are written, unless this is the solid's own copy) and
// coloured (not for the exact-solid entry).
int cat_curve_flags(const cat_write_state *ws, bool solid_entry);

// The pending curve portions as a kind-44 sub-record, their two parameters
// multiplied by scale unless both are within 1e-7 of 0, big-endian; the list
// is then emptied. Nothing without a list.
void take_cat_crv_vis(cat_write_state *ws, cat_rec *r, double scale);

#endif
