// The VIEW record (type 15): a drawing view with its placement, depth, scale,
// model-to-drawing rotation, masks and display parameters.
#ifndef QX_GCO_REC_VIEW_H
#define QX_GCO_REC_VIEW_H

#include "gco/records/rec_drawing.h"

#include <cstdint>

struct view_parameters {
    int32_t hidden_line;  // 0 display, 1 remove, 2 undefined
    int32_t hidden_line_colour;
    int32_t hidden_line_font;
    int32_t hidden_line_density;
    double hidden_line_width;
    int32_t smooth_edges;  // 0 remove, 1 display, 2 undefined
    int32_t smooth_edge_colour;
    int32_t smooth_edge_font;
    int32_t smooth_edge_density;
    double smooth_edge_width;
    int32_t silhouettes;
    int32_t section_background;
    int32_t section_xhatch;
};

struct view {
    int32_t ent_type;  // 15
    char *name;        // owned
    int32_t number;
    int32_t drawing_id;
    sheet_extents extents;
    double zmin;
    double zmax;
    sheet_point scale;
    sheet_point model_origin;
    double model_to_draw[3][3];
    int32_t layer_mask_count;  // may be negative: its magnitude counts
    uint16_t *layer_mask;      // view_layer_mask_words(layer_mask_count) words
    int32_t entity_mask_count;
    uint16_t *entity_mask;  // gco_mask_words(entity_mask_count) words
    int32_t draw_data;      // the drawing placement below is given
    double draw_angle;
    double draw_tr[2];
    view_parameters *parms;  // owned; null when not given
    int32_t view_type;       // 0 normal, 1 section, 2 detail
    int32_t parent_view;     // -1 none
    int32_t section_line;    // -1 none
};

// Words of a view's layer mask: the count's magnitude, by the mask rule.
int32_t view_layer_mask_words(int32_t count);

// Modes: -1 defaults ("GCOVIEW", 84.1 x 118.9, 256-bit masks all set),
// 0 zeroed (identity rotation, no masks), and the filling modes with
// (const char *name, int number, int drawing_id, double min_x, double min_y,
// double max_x, double max_y, double zmin, double zmax, double scale_x,
// double scale_y, double origin_x, double origin_y, const double
// *model_to_draw[9] by rows, int layer_mask_count, const uint16_t
// *layer_mask, int entity_mask_count, const uint16_t *entity_mask);
// 1601 and 1602 then (int draw_data, double draw_angle, double draw_tr0,
// double draw_tr1); 1602 then the thirteen view parameters in record order
// (int, int, int, int, double, int, int, int, int, double, int, int, int) and
// (int view_type, int parent_view, int section_line). 1600 and 1601 give
// parameters of -1 with widths 0.
view *create_view(int mode, ...);
view *copy_view(view **address);
void free_view(view **address);
void print_view(const view *rd);

#endif
