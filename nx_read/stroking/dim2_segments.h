// The annotation segments of an NX drafting object walked into its
// DIMENSION2 record: line runs into lines of the kind their form says, arc
// runs into arcs, text runs into text blocks at the object's depth and
// arrows into terminator symbols linked to the graphics they end.
#ifndef QX_NX_READ_STROKING_DIM2_SEGMENTS_H
#define QX_NX_READ_STROKING_DIM2_SEGMENTS_H

#include "gco/records/rec_dimension2.h"

// One run of segments as NX answers it.
struct dim2_ann_run {
    int ann_data[10];
    int data_type;  // 1 lines, 2 arcs, 3 text, 4 arrow
    int form;
    int segments;
    double origin[3];
    double extra;  // an arc run's radius, otherwise an angle
};

// Where the walk reads the runs from: NX (dim2_nx_walk_source) or a test's
// own. next_run answers the run after *cycle and moves *cycle (0 when there
// is none); line_ends and arc_angles segment `segment` (from 1) of a run;
// text_lines the lines of text component `component` (from 0), as
// get_annotation_text_component_data. Statuses are NX's.
struct dim2_walk_source {
    int (*next_run)(void *context, int tag, const int mask[4], int *cycle, dim2_ann_run *run);
    int (*line_ends)(void *context, const dim2_ann_run *run, int segment, double ends[4]);
    int (*arc_angles)(void *context, const dim2_ann_run *run, int segment, double angles[2]);
    int (*text_lines)(void *context, int tag, int component, char ***lines);
    void *context;
    int max_runs;  // 0: DIM2_WALK_MAX_RUNS
};
const dim2_walk_source *dim2_nx_walk_source(void);

// The most runs one walk takes before it stops with a warning: NX that
// never ends its enumeration cannot hold the reader.
enum { DIM2_WALK_MAX_RUNS = 1000000 };

// Walks object `tag` (mode 1 a dimension, 2 any other caller) into
// `record`: the runs `mask` (lines, arcs, texts, arrows) selects, with the
// object's preference arrays (MPI[1] is mpi[0]); `value` is set to 0 and
// takes a dimension text's number. The walk stops when NX ends its runs,
// on a failing enumeration and after DIM2_WALK_MAX_RUNS runs.
void dr_ug_dim2_ann_data(int tag, int mode, dimension2 *record, const int mask[4], const int *mpi, const double *mpr,
                         double *value);
// The same reading the runs from `source`.
void dr_ug_dim2_ann_data_from(const dim2_walk_source *source, int tag, int mode, dimension2 *record, const int mask[4],
                              const int *mpi, const double *mpr, double *value);

// The lines of text component `component` (from 0) of annotation `tag`
// through NX's object interface: their number, and when above 0 a new
// array of new strings (each with room for four more characters) in
// *lines, the caller's to free (strings, then array); *lines untouched at 0.
int get_annotation_text_component_data(int tag, int component, char ***lines);

// The graphics of one line run (by its form) or arc run (centre the run's
// origin x and y, radius `radius`), read from NX.
void add_dim2_line_segments(dimension2 *record, int ann_data[10], int form, int segments, const int *mpi);
void add_dim2_arc_segments(dimension2 *record, int ann_data[10], int segments, const double origin[3], double radius,
                           const int *mpi);

#endif
