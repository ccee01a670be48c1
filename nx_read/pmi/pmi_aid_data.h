// The PMI data of drafting aids that the drafting-aid stroking finds
// without strokes or with its own builder: a 3D centre line's end points
// (read back from NX's information listing), a line weld's lettering and
// leaders, and a custom symbol's geometry by smashing it. The entries of
// the stroking readers, get_centerline_data, get_weld_data and
// get_pmi_custom_data, are declared in nx_read/stroking/pmi_aid_data.h.
#ifndef QX_NX_READ_PMI_PMI_AID_DATA_H
#define QX_NX_READ_PMI_PMI_AID_DATA_H

#include "platform/nx_ugopen/uf_defs.h"

struct dimension2;
struct gco_data;
namespace nx_open {
struct pmi_leader;
}

// NX's colour components (0 to 1) as the store's packed RGB, each
// component x 255 truncated: (1, 0.5, 0) gives 255 x 65536 + 127 x 256.
int pmi_packed_colour(const double rgb[3]);

// The point after the first line holding `label` (each search from the
// top of the file): from that line on, the first line holding "XC" gives
// X after its last '=', the next two lines Y and Z. 1 when read, 0 when
// the file cannot be opened or the label or "XC" line is missing (or a
// coordinate line has no '=').
int read_centerline_point(const char *path, const char *label, double point[3]);

// One weld leader: the attach point from the text box (the projected
// origin for a weld record, the first text's origin for a roughness
// record, else the middle of the box's left edge; the projected origin
// without a box), moved by the stub, the weld table's terminator, jogs
// when the jog list and its points agree, handed to add_pmi_leader_to_dim2
// for entry entry_id. Always 0.
int get_pmi_leader_data2(const nx_open::pmi_leader &leader, dimension2 *dim2, tag_t tag, const double origin_point[3],
                         gco_data *entries, int entry_id, int *cur_id);

// The custom symbol's smashed lines and arcs (notes and sketches too) as
// items of the record's annotation frame; the smash is undone on every
// path. Always 0.
int get_custom_data(tag_t tag, dimension2 *dim2);
// The same as pcurve entries of the store after *cur_id (the store whose
// entry array is `entries`), and the symbol's leaders. Always 0.
int get_custom_data_pcurves(tag_t tag, dimension2 *dim2, gco_data *entries, int *cur_id);
// Undo marks a custom-symbol read left behind (0 between reads).
int pmi_custom_marks_left();

#endif
