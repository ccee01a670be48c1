// One datum of a point-associative dimension made into an NX drafting
// object, as every anchor-point builder does it, with the few rules in
// which the builders differ; and the opening every builder shares.
#ifndef QX_NX_WRITE_DIMENSIONS_DATUM_POINT_PROCEDURE_H
#define QX_NX_WRITE_DIMENSIONS_DATUM_POINT_PROCEDURE_H
#include "nx_write/dimensions/datum_point_builders.h"
struct dimension2;
struct gco_data;

enum datum_builder_kind {
    DATUM_ON_DRAWING,     // everything on the drawing, ends as own objects
    DATUM_PARAM_POINTS,   // each datum in the view of its own picture
    DATUM_ORDINATE,       // the dimension's view, arc centres too
    DATUM_PERPENDICULAR,  // the datum beside the third (line) datum
};

struct datum_point_setting {
    datum_builder_kind kind;
    int drawing_id;                   // DRAWING entry, for the way back
    tag_t sheet_view;                 // the drawing's own NX view
    int view_ids[DATUM_OBJECTS_MAX];  // store VIEW of object i, -1 the drawing
    const char *routine;              // named when the drawing will not reopen
};

// The drawing's own view tag (the two error lines and -1 when NX has
// none) and the work view traced. 0 or -1.
int open_datum_builder_ug(const gco_data *entries, int drawing_id, tag_t *sheet_view);
// Datum i into objects[*n]; *n moves on unless the datum is skipped. -1
// when the builder must end, else the status of the last NX step.
int make_datum_point_object(gco_data *entries, int count, const datum_point_setting &setting, const dimension2 *record,
                            int i, UF_DRF_object_t *objects, int *n);
// Every datum of the record in order into objects *n onwards; -1 when
// one ends the builder, else the status of the last step.
int run_datum_point_objects(gco_data *entries, int count, const datum_point_setting &setting, const dimension2 *record,
                            UF_DRF_object_t *objects, int *n);
#endif
