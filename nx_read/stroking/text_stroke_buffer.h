// The pen buffer of a rendered drafting text and the callbacks NX reports
// its pen movements to: every reader and writer that renders a drafting
// text hands NX this table and a buffer, then reads or measures the strokes.
#ifndef QX_NX_READ_STROKING_TEXT_STROKE_BUFFER_H
#define QX_NX_READ_STROKING_TEXT_STROKE_BUFFER_H

#include "platform/nx_ugopen/uf_drf.h"

#include <cstdint>

struct pen_lines {
    double (*loc)[3];  // points in the order NX reported them
    int32_t *pen;      // 0 a move to the point, 1 a draw to it
    int32_t n;
    int32_t alloc;
};

struct pen_arcs {
    double (*centre)[3];
    double *radius;
    double *start;  // radians, as NX reports them
    double *end;
    int32_t n;
    int32_t alloc;
};

struct pen_data {
    pen_lines line;
    pen_arcs arc;
    double orient[3][3];  // the matrix NX pushed last
};

// A buffer with room for 500 points and 100 arcs (null when memory runs out).
pen_data *create_text_stroke_buffer(void);
// Frees the buffer and sets the pointer to null; 0.
int free_text_stroke_buffer(pen_data **buffer);
// Writes the buffer's points, arcs and matrix at the debug level (the
// readers' render-information trace).
void print_text_stroke_buffer(const pen_data *pen);

// The callback table handed to UF_DRF_render_text with a buffer as its
// client data.
extern UF_DRF_render_callbacks_t pen_callback_table;

int pen_begin_line(void);
int pen_end_line(void);
int pen_set_to_position(double point[3], void *client_data, int unused, char *flag);
int pen_draw_to_position(double point[3], int unused, char unused_byte, void *client_data, int unused2, char *flag);
int pen_draw_arc(double centre[3], double radius, double start, double end, void *client_data);
int pen_draw_char(double origin[3], char c, void *client_data);
int pen_draw_user_symbol(const char *name, double origin[3], void *client_data);
int pen_set_cfw(const int cfw[3], void *client_data);
int pen_push_orientation(double matrix[9], void *client_data);
int pen_pop_orientation(void);
int pen_fill_region(int num_points, double *points, double fill_dist, void *unused, char *flag);

#endif
