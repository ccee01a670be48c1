// Dump bodies of the free-form and swept surfaces, each writer beside its
// reader: PSURFACE, TCYLINDER, SREVOLUTION and RSURFACE, with the
// generators that carry their curves. The swept readers make their record
// first and fill it as the items come, so a body cut short frees what was
// made.
#include "gco/dump/dump_bodies.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"

#include <cstdlib>
#include <vector>

void put_psurface(gco_file_writer *w, const psurface *rd)
{
    if (!gco_dump_record_present(w, rd, "PSURFACE"))
        return;
    gco_put_int(w, 1);
    // The cast fixes the sign, as plain char is signed on some platforms and unsigned on others;
    // the file then holds the same number for a form on either.
    gco_put_int(w, (signed char)rd->form);
    gco_put_short(w, rd->degree_u);
    gco_put_short(w, rd->degree_v);
    gco_put_short(w, rd->ncols);
    gco_put_short(w, rd->nrows);
    gco_put_double(w, rd->extra);
    // Negative sizes were written above as they are, but count as zero here, so no negative length
    // reaches the array writer. get_psurface takes no poles for them either.
    int ncols = rd->ncols > 0 ? rd->ncols : 0;
    int nrows = rd->nrows > 0 ? rd->nrows : 0;
    for (int r = 0; r < nrows && w->status == 0; r++)
        gco_put_double_array(w, rd->rows ? rd->rows[r] : nullptr, 4 * ncols);
    // Other forms end with the poles; get_psurface tests the same letter to know whether knots and
    // the rest follow.
    if (rd->form != 'n')
        return;
    // Knots in one direction are poles + degree - 1: four columns of degree 3 give 4 + 3 - 1 = 6.
    // No knot count is stored, so get_psurface must work it out by the same sum.
    int nu = rd->ncols + rd->degree_u - 1;
    int nv = rd->nrows + rd->degree_v - 1;
    gco_put_double_array(w, rd->uknots, nu > 0 ? nu : 0);
    gco_put_double_array(w, rd->vknots, nv > 0 ? nv : 0);
    gco_put_point(w, rd->origin);
    // Seven shorts from here on; the reader keeps them in flags[0] to flags[6] in this order and
    // passes them on by position.
    gco_put_short(w, rd->uniform_u);
    gco_put_short(w, rd->uniform_v);
    gco_put_short(w, rd->rational);
    gco_put_short(w, rd->uclosed);
    gco_put_short(w, rd->vclosed);
    gco_put_short(w, rd->iges_type);
    gco_put_short(w, rd->planar);
}

void *get_psurface(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    const char form = char(gco_get_int(r));
    int16_t sizes[4];
    for (int16_t &v : sizes)
        v = gco_get_short(r);
    const double extra = gco_get_double(r);
    const int16_t degree_u = sizes[0], degree_v = sizes[1], ncols = sizes[2], nrows = sizes[3];
    // The product needs 64 bits: at 32767 columns and rows it is 4294705156, beyond a 32-bit int.
    // It is held against the file before the net is allocated.
    const int64_t poles = ncols > 0 && nrows > 0 ? 4 * int64_t(ncols) * nrows : 0;
    if (r->status != 0 || !gco_count_fits(r, poles, 8, "a pole count beyond the file"))
        return nullptr;
    std::vector<double> net(static_cast<size_t>(poles));
    gco_get_double_array(r, net.data(), int(net.size()));
    if (r->status != 0)
        return nullptr;
    const bool sized = degree_u >= 0 && degree_v >= 0 && ncols >= 1 && nrows >= 1;
    psurface *q = nullptr;
    if (form == 'n') {
        const int nu = ncols + degree_u - 1, nv = nrows + degree_v - 1;
        // Each count is clamped before the sum, as a negative one would otherwise hide part of the
        // other.
        if (!gco_count_fits(r, int64_t(nu > 0 ? nu : 0) + (nv > 0 ? nv : 0), 8, "a knot count beyond the file"))
            return nullptr;
        std::vector<double> uknots(nu > 0 ? static_cast<size_t>(nu) : 0), vknots(nv > 0 ? static_cast<size_t>(nv) : 0);
        gco_get_double_array(r, uknots.data(), int(uknots.size()));
        gco_get_double_array(r, vknots.data(), int(vknots.size()));
        double origin[3];
        gco_get_point(r, origin);
        int16_t flags[7];
        for (int16_t &f : flags)
            f = gco_get_short(r);
        if (r->status != 0)
            return nullptr;
        // Zero knots can come from sizes that pass `sized`: one column of degree 0 gives 1 + 0 - 1
        // = 0, and is refused here.
        if (!sized || uknots.empty() || vknots.empty()) {
            gco_read_fail(r, "a NURBS surface without poles");
            return nullptr;
        }
        q = create_psurface(802, int(degree_u), int(degree_v), int(ncols), int(nrows), net.data(), extra, uknots.data(),
                            vknots.data(), origin, int(flags[0]), int(flags[1]), int(flags[2]), int(flags[3]),
                            int(flags[4]), int(flags[5]), int(flags[6]));
    } else if (sized) {
        // The first argument separates only 'z' from the rest, so the letter from the file is set
        // afterwards and any other form survives too.
        q = create_psurface(form == 'z' ? 801 : 800, int(degree_u), int(degree_v), int(ncols), int(nrows), net.data(),
                            extra);
        if (q)
            q->form = form;
    } else {
        // Without usable sizes only the form, degrees and extra are restored. The pole counts stay
        // as create_psurface(0) leaves them, since this record gets no rows.
        q = create_psurface(0);
        if (q) {
            q->form = form;
            q->degree_u = degree_u;
            q->degree_v = degree_v;
            q->extra = extra;
        }
    }
    return q;
}

void put_generator(gco_file_writer *w, const generator *rd)
{
    if (!gco_dump_record_present(w, rd, "GENERATOR"))
        return;
    gco_put_int(w, 1);
    // The type goes first because it decides which body follows. rd->curve is cast by it with no
    // further check, so type and curve must agree.
    gco_put_int(w, (signed char)rd->type);
    if (w->status != 0)
        return;
    switch (rd->type) {
    case POINT:
        put_point(w, static_cast<const point *>(rd->curve));
        break;
    case CONIC:
        put_conic(w, static_cast<const conic *>(rd->curve));
        break;
    case STRING:
        put_string(w, static_cast<const string *>(rd->curve));
        break;
    case PCURVE:
        put_pcurve(w, static_cast<const pcurve *>(rd->curve));
        break;
    case PSURFACE:
        put_psurface(w, static_cast<const psurface *>(rd->curve));
        break;
    default:
        progress_error("Error - gco dump: generator curve of type %d cannot be written\n", (signed char)rd->type);
        w->status = GCO_DUMP_BAD_GENERATOR;
        break;
    }
}

generator *get_generator(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    const int64_t type_at = r->pos;
    const int32_t type = gco_get_int(r);
    if (r->status != 0)
        return nullptr;
    // The reader is chosen before the generator is made, so an unknown type has nothing to
    // release.
    gco_body_reader body = nullptr;
    switch (type) {
    case POINT:
        body = get_point;
        break;
    case CONIC:
        body = get_conic;
        break;
    case STRING:
        body = get_string;
        break;
    case PCURVE:
        body = get_pcurve;
        break;
    case PSURFACE:
        body = get_psurface;
        break;
    default:
        break;
    }
    if (!body) {
        // Stepping back puts the failure at the type itself, not after it.
        r->pos = type_at;
        gco_read_fail(r, "a generator curve of a kind no surface holds");
        return nullptr;
    }
    generator *g = create_generator(0);
    if (!g) {
        gco_read_fail(r, "no memory for a generator");
        return nullptr;
    }
    g->curve = body(r);
    if (!g->curve) {
        gco_read_fail(r, "no memory for a generator curve");
        free_generator(&g);
        return nullptr;
    }
    // The type is set last, once the curve it describes is in place.
    g->type = char(type);
    return g;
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

void *get_tcylinder(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    tcylinder *t = gco_read_made(r, create_tcylinder(0));
    if (!t)
        return nullptr;
    t->low_bound = gco_get_double(r);
    t->high_bound = gco_get_double(r);
    // A failed bound or directrix stops further reading; whatever was already hung on t goes to
    // gco_read_done with free_tcylinder.
    if (r->status == 0)
        t->directrix = get_generator(r);
    if (r->status == 0)
        t->generator = get_generator(r);
    return gco_read_done(r, t, free_tcylinder);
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

void *get_srevolution(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    srevolution *s = gco_read_made(r, create_srevolution(0));
    if (!s)
        return nullptr;
    s->axis = static_cast<string *>(get_string(r));
    s->start_angle = gco_get_double(r);
    s->end_angle = gco_get_double(r);
    if (r->status == 0)
        s->generator = get_generator(r);
    // A null axis while the status is still good would give a surface without its axis, so it is
    // turned into a failure before the record is handed out.
    if (r->status == 0 && !s->axis)
        gco_read_fail(r, "no memory for a record");
    return gco_read_done(r, s, free_srevolution);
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
    // Both curves are required: without the array a null goes to put_generator, which does not
    // accept an absent record.
    put_generator(w, rd->curves ? rd->curves[0] : nullptr);
    put_generator(w, rd->curves ? rd->curves[1] : nullptr);
}

void *get_rsurface(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    rsurface *s = create_rsurface(0);
    // calloc leaves both slots null, so a body that fails before the second curve has no stray
    // pointer in the record.
    if (s)
        s->curves = static_cast<generator **>(calloc(2, sizeof(generator *)));
    // Either allocation may have failed; the record is released only if it was made.
    if (!s || !s->curves) {
        if (s)
            free_rsurface(&s);
        gco_read_fail(r, "no memory for a record");
        return nullptr;
    }
    s->jdir = gco_get_int(r);
    s->pform = gco_get_int(r);
    s->vstart = gco_get_double(r);
    s->vend = gco_get_double(r);
    if (r->status == 0) {
        s->corners = static_cast<string *>(get_string(r));
        if (r->status == 0 && !s->corners)
            gco_read_fail(r, "no memory for a record");
    }
    for (int k = 0; k < 2 && r->status == 0; ++k)
        s->curves[k] = get_generator(r);
    return gco_read_done(r, s, free_rsurface);
}
