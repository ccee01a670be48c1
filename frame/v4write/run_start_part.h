// The run's start part: the one CATIA V4 model a run's new models take
// their header records, model-level elements and colour table from. The
// command line opens it to check it, the writing driver for each model it
// writes, and both close it through these.
#ifndef QX_FRAME_V4WRITE_RUN_START_PART_H
#define QX_FRAME_V4WRITE_RUN_START_PART_H

struct cat_start_part;

// Opens path as the run's start part for the form the `mvs` setting gives
// now (a start part already open is closed first): 0 when it is open and
// suits the form, else the failure code of the model file's start part
// access (6 leaves it open for close_start_part).
int open_start_part(const char *path);
// 1 when no start part is open, else 0 after closing it.
int close_start_part(void);
// The units (millimetres per unit) of the open start part when its model
// dimension is the one to use: 0; -1 when there is none.
int ask_start_part_units(double *units);
// The open start part for the model writer, or null.
cat_start_part *run_start_part(void);

#endif
