// The drawings of the display part as store entries: per drawing its member
// views (VIEW entries), what each view and the sheet show, then the
// DRAWING entry.
#ifndef QX_NX_READ_VIEWS_DRAWING_READ_H
#define QX_NX_READ_VIEWS_DRAWING_READ_H

#include "platform/nx_ugopen/uf_defs.h"

#include <cstddef>
#include <cstdint>

struct gco_block;

// NX's sheet size states.
enum { SHEET_METRIC = 0, SHEET_ENGLISH = 1, SHEET_CUSTOM = 2 };

// A sheet's size code, units and size (drawing units).
struct sheet_size {
    int unit_code;  // 1 inches, 2 millimetres
    double units;   // millimetres per drawing unit: 25.4 or 1.0
    const char *units_text;
    char size_code[12];  // "A0" .. "A4", "A" .. "J", or "User"
    double height;
    double length;
};

// The sheet of NX's size state and code; a custom sheet takes its height
// and length and NX's drawing units (1 metric, else inches).
sheet_size drawing_sheet_size(int state, int code, double custom_height, double custom_length, int nx_units);

// The size state and code NX names the stand-in's sheet by: a standard
// sheet of its units (millimetres 1, inches 2) when its size is one, else
// custom. Size is width (length) then height, in drawing units.
void stand_in_sheet_state(int drawing_units, const double size[2], int *state, int *code);

// Whether `draft_mode` reads the drawing of that name: 2 all, 1 the one
// named exactly `draft_name` (case matters), else none.
bool draft_selects(int draft_mode, const char *draft_name, const char *name);
// The name a member view's VIEW entry keeps: the name before a closing
// "_D@" and digits (the NX writer's member view of a CATIA view named so),
// else the NX name whole; cut to fit out (size n > 0).
void drawing_view_store_name(const char *nx_name, char *out, size_t n);

// The 257-bit layer mask of a view (17 words): all set, and when the view
// has its own layers (kind 2) each layer L of 1 .. 256 it hides cleared,
// layer 0 with layer 256. Layer L owns bit 15 - (L mod 16) of word L div
// 16, as the store's layer check reads it.
void view_layer_bits(int kind, const int layers[256], uint16_t mask[17]);

// The factor turning part units into drawing units: the part's millimetres
// per unit (units_factor, 1.0 or 25.4) against the drawing's unit code.
double part_to_drawing_factor(double units_factor, int unit_code);

// Every drawing draft_mode selects, its member views and what they show.
// A failure is reported and the others are read; read_status is set and
// the failing status returned.
int RD_drawings_UG(gco_block *store);
// One drawing into the store: its member views, their objects, the DRAWING
// entry and the sheet's objects. 0, or the failing status.
int RD_drawing_UG(tag_t drawing, const char *name, gco_block *store);
// One member view: skipped with 0 when the disclosure filter drops it,
// else read as Read_drawing_view_UG reads it; *view gets its tag.
int RD_drawing_view_UG(const char *drawing_name, tag_t drawing, int unit_code, const char *view_name, tag_t *view,
                       gco_block *store);
// The VIEW entry of one member view (none when the store holds one for its
// tag). 0, or the failing status.
int Read_drawing_view_UG(const char *drawing_name, tag_t drawing, int unit_code, const char *view_name, tag_t *view,
                         gco_block *store);

// What one member view (view tag) or the sheet (view NULL_TAG with its
// name) shows: view-dependent objects read into the view's realm (the
// drawing realm for the sheet), erased bodies and restyled objects given
// "ENT VIS ATTR", and the member view's "VIEW ENT VIS BITMASK". 0; the
// status of a failed object cycle; 1 when the member view has no VIEW entry.
int process_drawing_view_objects_UG(gco_block *store, tag_t view, const char *view_name, tag_t drawing, int unit_code);

#endif
