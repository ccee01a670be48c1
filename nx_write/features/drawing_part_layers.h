// Display settings a drawing part takes over from its master: the layer
// status table, the layers the user wants hidden in every drawing (the
// layer visibility mapping file) and the objects the writer marked blanked.
#ifndef QX_NX_WRITE_FEATURES_DRAWING_PART_LAYERS_H
#define QX_NX_WRITE_FEATURES_DRAWING_PART_LAYERS_H

#include "platform/nx_ugopen/uf_defs.h"

// Entry i holds UF_LAYER_ask_status of layer i + 1 in the display part. 0.
int ask_layer_status_table(int table[256]);
// Every entry 1, then the file's "LAYER VALUE" lines (layers 1 to 256; "#"
// lines, empty lines and other lines skipped; a later line wins). 0, or -1
// when the file cannot be read (the table stays all 1).
int read_layer_vis_map_file(const char *path, int table[256]);
// The layers whose entry is 0 made invisible in the sheet view of every
// drawing of the display part; other values change nothing. 0 or the first
// failing NX status.
int set_dwg_layer_visibility(const int table[256]);
// Blanks the points, lines, arcs, planes and coordinate systems of the part
// that carry the writer's null attribute "QX_BLANKED". The status of the
// last call.
int blank_marked_objects_ug(tag_t part);

#endif
