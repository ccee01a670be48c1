// Which point of a datum an older distance dimension is attached to: the
// datum's end points, brought into the dimension's plane, looked for on
// the dimension's extension and dimension lines.
#ifndef QX_CATIA4_READ_DRAFTING_DATUM_CHECK_H
#define QX_CATIA4_READ_DRAFTING_DATUM_CHECK_H

struct gco_data;
struct dimension2;

// The datum's dim_point: 0 all its points (a point datum, or a polyline
// with both ends found), 1 its first end, 2 its last end; -1 when the datum
// is not usable (no entry of that he_id among the first count, not a point
// or polyline, its realm not reachable from the dimension's back plane, or
// no end within 0.1 model units of its expected distance from a line).
// record: the dimension with its graphics and proj_angle set.
int check_datum_dim_catia(int model, int jent, int count, const gco_data *entries, int jpar, int bpln,
                          const dimension2 *record);

#endif
