// GD&T display instances rendered through the stroking readers (PMI read
// level 1): one entry per text object, the instance's frame lines and arcs
// drawn into the first one's record, and a text object's model origin.
#ifndef QX_NX_READ_PMI_GDT_RENDER_H
#define QX_NX_READ_PMI_GDT_RENDER_H

#include <vector>

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Every GD&T symbol, note, label and dimension of display instance
// `instance` stroked into an entry at *count, counted as it is made (with
// the pcurve entries its reader adds), he_id the text object; with
// pmi_attr the texts in reading order and the polyline attributes set. A
// text the store holds already (a dimension2 entry of its tag: the object
// loop strokes GD&T symbols as drafting aids) is not rendered again; the
// curves then go to its entry when it has no render graphics yet. The
// entries grow through the registered store of `entries` (reading_store.h)
// when `count` is its count. The status of the last call made.
int util_gdt_render_display_instance(tag_t instance, gco_data *entries, int *count);

// The instance's curves as render graphics (type 11) of entry `index`'s
// record in the frame of its first text block: lines in the plane, arcs
// about its normal (angles turned for an opposite normal), other arcs as
// conics held in the graphic's term_symbols slot (nsymbols 0) until the
// stroke reader stores them. The status of the last NX call.
int add_gdt_curve_annotations(gco_data *entries, int index, int ncurves, const tag_t *curves);

// The text object's origin turned by its matrix into `origin` (from (0, 0,
// 0) whatever fails); an occurrence's from its prototype's first text and
// its transform. 0, or the status of the failing call.
int get_gdt_text_origin(tag_t tag, double origin[3]);

// Reading order of texts at `origins` (x, y, z each): top to bottom, then
// left to right within a line (y equal within 1e-6).
void order_gdt_texts(std::vector<tag_t> *texts, const std::vector<std::vector<double>> &origins);

#endif
