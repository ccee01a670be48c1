// The polynomial curve buffer: a curve as polynomial segments in power
// form, each with its display point count and box, in host order until the
// curve element routine completes it and puts it into the model's form;
// and the curve characteristics (segment lengths and junction angles).
#ifndef QX_CATIA4_WRITE_ELEMENTS_CURVE_BUFFERS_H
#define QX_CATIA4_WRITE_ELEMENTS_CURVE_BUFFERS_H

#include "catia4_write/file/write_state.h"

// Buffer sizes in bytes: header and nseg segments of the given degree.
int cat_crv_buf_size(int nseg, int degree);
int cat_crv_buf_size_2d(int nseg, int degree);
// Fills the header and the segments of a caller's buffer of
// cat_crv_buf_size bytes. coeffs: nseg (degree + 1) points of three doubles,
// segment j's coefficients c0 ... c(degree) in order.
void fill_crv_buf(int start_seg, int end_seg, double u_start, double u_end, int nseg, int degree, const double *coeffs,
                  void *buffer);
// The same with x and y only (segments of 2 degree + 5 dw).
void fill_crv_buf_2d(int start_seg, int end_seg, double u_start, double u_end, int nseg, int degree,
                     const double *coeffs, void *buffer);

// Length in dw of a filled buffer (header and segments), from its segment
// headers; -1 when a segment header is damaged or runs past size bytes.
int cat_crv_buf_dw(const void *buffer, int size);

// 1 and the value when the buffer's range or a coefficient of a segment
// is not finite or its magnitude passes bound (model units), else 0; the
// buffer's segment headers are checked already (cat_crv_buf_dw).
int cat_crv_buf_bad_value(const void *buffer, double bound, double *value);

// A coordinate or length (model units) past this lies outside any model.
const double CAT_PAST_ANY_MODEL = 1e15;

// 1 and the first bad value when one of the n values is not finite or its
// magnitude passes CAT_PAST_ANY_MODEL; the element that would hold it is
// then refused with a line naming `kind` and the value (before anything of
// it is written), so no model holds what no model can. Else 0.
int cat_values_past_model(const double *values, int n, const char *kind);
// A segment's display point count from its estimate, within 2 .. 32767.
int display_count_of(double points);

// Display counts, boxes, the 111 mark and last_crv_npts into the buffer;
// the characteristics (2n + 1 dw, host order) into chars.
void calc_crv_characteristics(cat_write_state *ws, unsigned char *buffer, unsigned char *chars);
// Length and display point count of a segment from 11 points.
void estimate_crv_seg_length(const double *points, int count, double tol, double step, double *length, int *display);
// Box (x min, x max, y min, y max, z min, z max) of points first to last - 1.
void calc_range_box(int first, int last, const double *points, double box[6]);
void calc_points_box(const double *points, int count, double box[6]);
// Puts a filled buffer and its characteristics into the model's form.
void crv_buf_to_model(unsigned char *buffer, unsigned char *chars, int mvs);

#endif
