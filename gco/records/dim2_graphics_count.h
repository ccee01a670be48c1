// The graphics of a DIMENSION2 record counted by kind: leaders, frames,
// dimension lines and the rest, as the readers and writers of annotations
// judge a record.
#ifndef QX_GCO_RECORDS_DIM2_GRAPHICS_COUNT_H
#define QX_GCO_RECORDS_DIM2_GRAPHICS_COUNT_H

struct dimension2;

// Leaders (type 2 lines of some length and pcurves), frames (type 4 and 6
// lines), dimension lines (type 0 lines of some length) and other graphics
// of the record (a null record gives four zeros). Returns 0.
int count_dim2_graphics(const dimension2 *record, int *leaders, int *frames, int *dim_lines, int *others);

// With `on`, each count writes "<DIM_INFO>" lines of its numbers at the
// debug level (the NX writer's debug trace switches it).
void set_dim2_graphics_count_trace(int on);

#endif
