// The cutting-plane symbols of lightweight sections completed in the views
// that show their sections: the drafting reader brings each symbol in as a
// DIMENSION2 entry holding only its text; here it gets the outline of the
// model's extents in the section plane, its arrows (as PCURVE entries of
// their own) and its stroked text.
#ifndef QX_NX_READ_VIEWS_CUTTING_PLANE_SYMBOLS_H
#define QX_NX_READ_VIEWS_CUTTING_PLANE_SYMBOLS_H

struct gco_block;
struct gco_data;

// Completes every symbol of the reader's symbol list in each VIEW_3D entry
// from view_start on whose "SECTION_PLANE_ORIGIN" lies within 0.001 (part
// units) of the symbol's origin and whose section shows its clip and its
// symbol. New entries are appended to the store. Everything asked of NX
// lies after an undo mark that is undone before the return. 0; -1 when the
// symbol list is empty (nothing is done).
int process_pmi_cutting_plane_symbols(gco_block *store, int view_start);

// 1 with the three values of the entry's first "SECTION_PLANE_ORIGIN"
// (code 20161220); 0 when the entry has no attribute list or no such
// attribute.
int get_section_plane_origin(gco_data *entries, int id, double origin[3]);

// Adds "QX_ATTR_SECTION_PLANE_TEXT" (code 20161221, known, one text): 0;
// -2 when the entry already has one (nothing changes).
int add_section_plane_text_attribute(gco_data *entries, int id, const char *text);

// The box box_min..box_max seen in the plane of rows t (X, Y, Z): the
// smallest and largest plane x and y over all eight of its corners (two
// opposite corners span it only in a plane of the box's own axes).
void section_plane_extents(const double t[9], const double box_min[3], const double box_max[3], double lo[2],
                           double hi[2]);

// The outline's extension beyond the model along the plane's X and Y, in
// percent of the model's extent on each side: 5 unless
// QX_PMI_CUTTING_PLANE_X_FAC / _Y_FAC say otherwise. They are read once per
// run; the next call after this reads them again.
void reset_cutting_plane_factors(void);

#endif
