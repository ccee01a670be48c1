// Curve prints by entry type: the record, or the points on the curve.
#include "gco/reports/curve_prints.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"

// Prints curve entries of the store to the progress log, either as whole records or as points on
// the curve. Both entry-based printers fetch the record and its type through curve_of, then cast
// the untyped pointer according to that type. Conics are evaluated, while strings and pcurves show
// their stored points. An entry without a record matches no branch, so it prints nothing.
static const char k_end_line[] = "---------------------- END ---------------------------\n";

static void print_xyz(double x, double y, double z)
{
    progress_info("     X %.9f Y %.9f Z %.9f,\n", x, y, z);
}

// The entry's record and type; type -1 when the entry holds no record.
static const void *curve_of(const gco_data *entries, int index, int *type)
{
    *type = -1;
    // No store size is passed in, so the caller must keep the index below the entry count.
    if (!entries || index < 0)
        return nullptr;
    const gco_data &e = entries[index];
    // The type is set after this check, so a type other than -1 comes with a non-null record and
    // the callers can cast without testing it.
    if (!e.header || !e.entity)
        return nullptr;
    *type = e.header->entity_type;
    return e.entity;
}

void print_gco_curve(const gco_data *entries, int index)
{
    int type;
    const void *record = curve_of(entries, index, &type);
    if (type == CONIC)
        print_conic(static_cast<const conic *>(record));
    else if (type == STRING)
        print_string(static_cast<const string *>(record));
    else if (type == PCURVE)
        print_pcurve(static_cast<const pcurve *>(record));
}

void print_pcurve_control_points(const pcurve *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO PCURVE CONTROL POINTS   -----------\n");
    for (int i = 0; rd->points && i < rd->npoints; i++) {
        // Poles lie GCO_POLE_SIZE doubles apart and the first three are the coordinates, stored
        // relative to the origin. A pole at (1, 2, 3) with origin (10, 0, 0) prints as (11, 2, 3).
        const double *p = rd->points + GCO_POLE_SIZE * i;
        print_xyz(p[0] + rd->origin[0], p[1] + rd->origin[1], p[2] + rd->origin[2]);
    }
    progress_info(" \n");
    progress_info("%s", k_end_line);
}

void print_curve_points(const gco_data *entries, int index)
{
    int type;
    const void *record = curve_of(entries, index, &type);
    if (type == CONIC) {
        static const double params[5] = {0.0, 0.05, 0.5, 0.95, 1.0};
        double out[15];
        // Evaluation comes before the heading, so a conic that fails leaves no empty block in the
        // log. The array holds five points of three doubles.
        if (eval_conic(static_cast<const conic *>(record), 5, params, 1, out) != 0)
            return;
        progress_info("----------- GCO CONIC EVALUATED POINTS ------------\n");
        for (int i = 0; i < 5; i++)
            print_xyz(out[3 * i], out[3 * i + 1], out[3 * i + 2]);
    } else if (type == STRING) {
        const string *s = static_cast<const string *>(record);
        progress_info("----------- GCO STRING CONTROL POINTS   -----------\n");
        for (int i = 0; s->sections && i < s->nsections; i++) {
            const section &sec = s->sections[i];
            for (int j = 0; sec.points && j < sec.npoints; j++)
                print_xyz(sec.points[3 * j], sec.points[3 * j + 1], sec.points[3 * j + 2]);
            progress_info(" \n");
        }
        progress_info("%s", k_end_line);
    } else if (type == PCURVE) {
        print_pcurve_control_points(static_cast<const pcurve *>(record));
    }
}
