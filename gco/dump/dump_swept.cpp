// Dump bodies of the free-form and swept surfaces: PSURFACE, TCYLINDER,
// SREVOLUTION and RSURFACE, with the generators that carry their curves.
#include "gco/dump/dump_bodies.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"

void put_psurface(gco_file_writer *w, const psurface *rd)
{
    if (!gco_dump_record_present(w, rd, "PSURFACE"))
        return;
    gco_put_int(w, 1);
    gco_put_int(w, (signed char)rd->form);
    gco_put_short(w, rd->degree_u);
    gco_put_short(w, rd->degree_v);
    gco_put_short(w, rd->ncols);
    gco_put_short(w, rd->nrows);
    gco_put_double(w, rd->extra);
    int ncols = rd->ncols > 0 ? rd->ncols : 0;
    int nrows = rd->nrows > 0 ? rd->nrows : 0;
    for (int r = 0; r < nrows && w->status == 0; r++)
        gco_put_double_array(w, rd->rows ? rd->rows[r] : nullptr, 4 * ncols);
    if (rd->form != 'n')
        return;
    int nu = rd->ncols + rd->degree_u - 1;
    int nv = rd->nrows + rd->degree_v - 1;
    gco_put_double_array(w, rd->uknots, nu > 0 ? nu : 0);
    gco_put_double_array(w, rd->vknots, nv > 0 ? nv : 0);
    gco_put_point(w, rd->origin);
    gco_put_short(w, rd->uniform_u);
    gco_put_short(w, rd->uniform_v);
    gco_put_short(w, rd->rational);
    gco_put_short(w, rd->uclosed);
    gco_put_short(w, rd->vclosed);
    gco_put_short(w, rd->iges_type);
    gco_put_short(w, rd->planar);
}

void put_generator(gco_file_writer *w, const generator *rd)
{
    if (!gco_dump_record_present(w, rd, "GENERATOR"))
        return;
    gco_put_int(w, 1);
    gco_put_int(w, (signed char)rd->type);
    if (w->status != 0)
        return;
    switch (rd->type) {
    case POINT: put_point(w, static_cast<const point *>(rd->curve)); break;
    case CONIC: put_conic(w, static_cast<const conic *>(rd->curve)); break;
    case STRING: put_string(w, static_cast<const string *>(rd->curve)); break;
    case PCURVE: put_pcurve(w, static_cast<const pcurve *>(rd->curve)); break;
    case PSURFACE: put_psurface(w, static_cast<const psurface *>(rd->curve)); break;
    default:
        progress_error("Error - gco dump: generator curve of type %d cannot be written\n",
                       (signed char)rd->type);
        w->status = GCO_DUMP_BAD_GENERATOR;
        break;
    }
}

void put_tcylinder(gco_file_writer *w, const tcylinder *rd)
{
    if (!gco_dump_record_present(w, rd, "TCYLINDER"))
        return;
    gco_put_int(w, 1);
    gco_put_double(w, rd->low_bound);
    gco_put_double(w, rd->high_bound);
    put_generator(w, rd->directrix);
    put_generator(w, rd->generator);
}

void put_srevolution(gco_file_writer *w, const srevolution *rd)
{
    if (!gco_dump_record_present(w, rd, "SREVOLUTION"))
        return;
    gco_put_int(w, 1);
    put_string(w, rd->axis);
    gco_put_double(w, rd->start_angle);
    gco_put_double(w, rd->end_angle);
    put_generator(w, rd->generator);
}

void put_rsurface(gco_file_writer *w, const rsurface *rd)
{
    if (!gco_dump_record_present(w, rd, "RSURFACE"))
        return;
    gco_put_int(w, 1);
    gco_put_int(w, rd->jdir);
    gco_put_int(w, rd->pform);
    gco_put_double(w, rd->vstart);
    gco_put_double(w, rd->vend);
    put_string(w, rd->corners);
    put_generator(w, rd->curves ? rd->curves[0] : nullptr);
    put_generator(w, rd->curves ? rd->curves[1] : nullptr);
}
