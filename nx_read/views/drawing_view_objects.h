// What a drawing's member view or sheet shows, as store entries and
// attributes: the entries of objects that exist only in the view, the
// "ENT VIS ATTR" items of objects erased or restyled in it, and the
// member view's "VIEW ENT VIS BITMASK".
#ifndef QX_NX_READ_VIEWS_DRAWING_VIEW_OBJECTS_H
#define QX_NX_READ_VIEWS_DRAWING_VIEW_OBJECTS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;
struct gco_data;

// Whether the store entry's type is the one an object of that NX type is
// read into (points, lines, arcs and conics, splines, annotations).
bool gco_type_matches_ug_type(tag_t object, const gco_data *entries, int id, int nx_type);

// Appends one "ENT VIS ATTR" to the entry: the view tag (-1 the sheet),
// segment 0 over [start, end], the NX font (0 to 7, else -1), the width
// code (NX thin 2 -> 1, thick 1 -> 4, else 2) and the packed RGB of the
// colour index (-1: none). 0, or -1 without memory.
int add_ent_vis_attr_ug(gco_data *entries, int id, int view_tag, double start, double end, int font, int width,
                        int colour);

// The member view entry's "VIEW ENT VIS BITMASK" of n bits (any earlier
// attributes of the view replaced), a bit set for every entry below
// num_ents read from a visible object (a body through a visible face or
// edge; an edge's curve with it). 0, or -1 without memory.
int create_view_vis_attr(int n, gco_data *entries, int num_ents, int view_id, const char *view_name,
                         const tag_t *visible, int count);

// Reads one object that exists only in the view into a new entry (realm
// 'v' of the view, or 'd' of the drawing for the sheet, view_tag -1).
// A section line appends its segments' curves to *curves (grown; *curve_count
// raised) for the caller to erase their entries; with null pointers the
// curves are not kept. Always 0; writes at most one entry.
int RD_view_dep_entity_UG(tag_t object, gco_block *store, int view_tag, const char *view_name, tag_t drawing,
                          int unit_code, int *curve_count, tag_t **curves);

#endif
