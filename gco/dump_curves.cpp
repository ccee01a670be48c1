// Dump bodies of the point and curve records: POINT, CONIC, STRING, PCURVE
// and COMP_CRV. The string, pcurve, point and conic bodies are also the
// bodies of sub-records (generators of surfaces, edge curves of faces).
#include "gco/dump_bodies.h"

#include "frame/run_log.h"
#include "gco/rec_composite.h"
#include "gco/rec_conic.h"
#include "gco/rec_pcurve.h"
#include "gco/rec_point.h"
#include "gco/rec_string.h"

// Writes the bodies of points, conics, strings, pcurves and composite curves as plain runs of
// numbers. This check guards each body: it refuses once the writer's status is not 0, and sets the
// status to -1 when the record is null, so one missing record also silences the bodies after it.
// Each body opens with an integer, and a count goes out before the arrays that depend on it.
int gco_dump_record_present(gco_file_writer *w, const void *record, const char *kind)
{
    if (w->status != 0)
        return 0;
    if (!record) {
        progress_error("Error - gco dump: %s record missing\n", kind);
        w->status = -1;
        return 0;
    }
    return 1;
}

void put_point(gco_file_writer *w, const point *rd)
{
    if (!gco_dump_record_present(w, rd, "POINT"))
        return;
    gco_put_int(w, 1);
    gco_put_double(w, rd->x);
    gco_put_double(w, rd->y);
    gco_put_double(w, rd->z);
}

void put_conic(gco_file_writer *w, const conic *rd)
{
    if (!gco_dump_record_present(w, rd, "CONIC"))
        return;
    gco_put_int(w, 1);
    // The cast fixes the sign: a byte above 127 goes out as a negative number whether plain char
    // is signed or not.
    gco_put_int(w, (signed char)rd->type);
    gco_put_double(w, rd->vertex.x);
    gco_put_double(w, rd->vertex.y);
    gco_put_double(w, rd->vertex.z);
    gco_put_double(w, rd->theta);
    gco_put_double(w, rd->hmajor);
    gco_put_double(w, rd->hminor);
    gco_put_double(w, rd->start_angle);
    gco_put_double(w, rd->end_angle);
    gco_put_matrix(w, &rd->orient[0][0]);
}

void put_string(gco_file_writer *w, const string *rd)
{
    if (!gco_dump_record_present(w, rd, "STRING"))
        return;
    gco_put_int(w, 1);
    // Without a sections array the count is written as 0, so that count and lists agree.
    int16_t n = rd->sections ? rd->nsections : 0;
    gco_put_short(w, n);
    for (int i = 0; i < n && w->status == 0; i++)
        gco_put_point_list(w, rd->sections[i].npoints, rd->sections[i].points);
}

void put_pcurve(gco_file_writer *w, const pcurve *rd)
{
    if (!gco_dump_record_present(w, rd, "PCURVE"))
        return;
    gco_put_int(w, 1);
    gco_put_int(w, (signed char)rd->form);
    gco_put_short(w, rd->degree);
    gco_put_short(w, rd->npoints);
    // Four doubles for each point: npoints 3 gives 12.
    gco_put_double_array(w, rd->points, rd->npoints > 0 ? 4 * rd->npoints : 0);
    if (rd->form != 'n')
        return;  // uniform B-splines and Beziers carry no knots or extents
    // The knot count is not written, as it follows from npoints and degree: 4 and 3 give 4 + 3 - 1
    // = 6 values.
    int nknots = rd->npoints + rd->degree - 1;
    gco_put_double_array(w, rd->knots, nknots > 0 ? nknots : 0);
    gco_put_point(w, rd->origin);
    gco_put_short(w, rd->trim);
    gco_put_double(w, rd->trim_start);
    gco_put_double(w, rd->trim_end);
    gco_put_short(w, rd->uniform);
    gco_put_short(w, rd->rational);
    gco_put_short(w, rd->closed);
    gco_put_short(w, rd->iges_type);
    gco_put_short(w, rd->planar);
}

void put_comp_crv(gco_file_writer *w, const comp_crv *rd)
{
    if (!gco_dump_record_present(w, rd, "COMP_CRV"))
        return;
    gco_put_int(w, 9);
    int n = rd->ncurves > 0 ? rd->ncurves : 0;
    gco_put_int(w, n);
    // The single count n serves all three arrays; a negative ncurves has become 0 by now.
    gco_put_int_array(w, rd->curve_ids, n);
    gco_put_int_array(w, rd->directions, n);
    gco_put_int_array(w, rd->continuity, n);
    gco_put_int(w, rd->closed);
    gco_put_double(w, rd->tolerance);
}
