// The global colour change of the option entity_colour: every entry of the
// store takes one RGB colour, in its record's colour fields and in its
// COLOUR and display attributes, before it is written.
#ifndef QX_GCO_STORE_COLOUR_CHANGE_H
#define QX_GCO_STORE_COLOUR_CHANGE_H

#include <cstdint>

struct gco_data;
struct dimension2;
struct fsol;
struct fsol2;
struct view;

// Gives entry id the colour of entity_colour, packed as 0xRRGGBB, in its
// record's colour fields, its display values and its COLOUR attribute
// (kind 100), which an entry with a header and no COLOUR is given. The first
// call of a run says which colour is applied, or, for a negative component,
// that none is, and switches the change off (entity_colour red set to -1).
// Returns 0 or the result of the COLOUR update.
int apply_colour_change(gco_data *entries, int id);
// Forgets that the change was announced: the next call is a run's first.
void reset_colour_change(void);

// Every colour field of a record set to the packed colour; each returns 0.
int set_dimension2_colour(dimension2 *record, int32_t colour);
int set_fsol_colour(fsol *record, int32_t colour);
int set_fsol2_colour(fsol2 *record, int32_t colour);
int set_view_colour(view *record, int32_t colour);

#endif
