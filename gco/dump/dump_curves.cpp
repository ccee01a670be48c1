// Dump bodies of the point and curve records: POINT, CONIC, STRING, PCURVE
// and COMP_CRV. The string, pcurve, point and conic bodies are also the
// bodies of sub-records (generators of surfaces, edge curves of faces).
#include "gco/dump/dump_bodies.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_text.h"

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
    gco_put_double_array(w, rd->points, rd->npoints > 0 ? 4 * rd->npoints : 0);
    if (rd->form != 'n')
        return;  // uniform B-splines and Beziers carry no knots or extents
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
    gco_put_int_array(w, rd->curve_ids, n);
    gco_put_int_array(w, rd->directions, n);
    gco_put_int_array(w, rd->continuity, n);
    gco_put_int(w, rd->closed);
    gco_put_double(w, rd->tolerance);
}

void put_text_body(gco_file_writer *w, const text *rd)
{
    if (!gco_dump_record_present(w, rd, "TEXT"))
        return;
    int n = rd->nlines > 0 ? rd->nlines : 0;
    gco_put_int(w, n);
    for (int i = 0; i < n && w->status == 0; i++) {
        // Lines not attached yet are written empty.
        const text_line *line = rd->string ? &rd->string[i] : nullptr;
        int nchars = line && line->nchars > 0 ? line->nchars : 0;
        gco_put_int(w, nchars);
        gco_put_int_array(w, line ? line->gco_chars : nullptr, nchars);
    }
    gco_put_double(w, rd->origin.x);
    gco_put_double(w, rd->origin.y);
    gco_put_double(w, rd->origin.z);
    const text_params &p = rd->params;
    gco_put_char(w, p.justification);
    gco_put_char(w, p.vjustification);
    gco_put_char(w, p.proportional);
    gco_put_char(w, p.mirror);
    gco_put_double(w, p.height);
    gco_put_double(w, p.thickness);
    gco_put_double(w, p.slant);
    gco_put_double(w, p.width);
    gco_put_double(w, p.base_angle);
    gco_put_double(w, p.line_spacing);
    gco_put_double(w, p.inter_char_spacing);
    gco_put_matrix(w, &rd->orient[0][0]);
    gco_put_int(w, rd->font_id);
    gco_put_string(w, rd->font_name);
}

void put_text(gco_file_writer *w, const text *rd)
{
    if (!gco_dump_record_present(w, rd, "TEXT"))
        return;
    gco_put_int(w, 1);
    put_text_body(w, rd);
}
