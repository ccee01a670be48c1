// A dimension NX has made, read back and held against the record it was
// made from.
#ifndef QX_NX_WRITE_DIMENSIONS_CREATED_DIM_CHECK_H
#define QX_NX_WRITE_DIMENSIONS_CREATED_DIM_CHECK_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_drf.h"

struct dimension2;

// 0 when the created dimension shows the record's value (to its
// precision, in either unit) and its value text, or that text plus a
// tolerance; 1 when the number it shows is not the record's value; -2
// when the record's value text disagrees with it. A record with values but
// no value format is judged by its value text alone, with no tolerance. The
// caller deletes a rejected dimension; nothing is changed here.
int check_created_dim(const dimension2 *record, tag_t dimension);

// One run of a created dimension as NX walks it (UF_DRF_ask_ann_data).
struct dim_ann_run {
    tag_t annotation;
    int cycle;
    int data[10];
    int type, form, segments;
    double origin[2];
    double radius_angle;
};
// Starts a walk of the dimension's runs.
void start_dim_ann_runs(tag_t dimension, dim_ann_run *run);
// The next run of the kinds the mask selects (lines, arcs, texts,
// arrows): 1, or 0 when there is none.
int next_dim_ann_run(dim_ann_run *run, const int mask[4]);
// The text of a run's first segment, 0; else NX's status.
int dim_ann_run_text(const dim_ann_run *run, char text[UF_DRF_NOTE_ROW_BUFSIZE]);
// The record's value in the part's units: as it is, or turned between
// millimetres and inches when the record's unit word is the other one.
double dim_value_in_part_units(const dimension2 *record, double value);

#endif
