// Body readers of the swept and ruled surfaces, the mirrors of the writers
// of dump_swept.cpp: TCYLINDER, SREVOLUTION and RSURFACE with the
// generators that hold their curves. Each makes its record first and fills
// it as the items come, so a body cut short frees what was made.
#include "gco/dump/dump_read.h"
#include "gco/dump/dump_read_records.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"

#include <cstdlib>

// Reads surfaces that are built from other curves. A generator is a version, a curve type and the
// body of that curve; the type picks the body reader, and a type outside the five listed puts the
// position back and fails. The three surface readers fetch their numbers and their generators in
// file order and stop asking for generators once the reader has failed, leaving the release to
// gco_read_done.
generator *get_generator(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    const int64_t type_at = r->pos;
    const int32_t type = gco_get_int(r);
    if (r->status != 0)
        return nullptr;
    gco_body_reader body = nullptr;
    switch (type) {
    case POINT: body = get_point; break;
    case CONIC: body = get_conic; break;
    case STRING: body = get_string; break;
    case PCURVE: body = get_pcurve; break;
    case PSURFACE: body = get_psurface; break;
    default: break;
    }
    if (!body) {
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
    // Set last, when the curve is there, so a generator released early never names a curve it
    // lacks. The narrowing follows the switch, which let through only the known types.
    g->type = char(type);
    return g;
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
    // The directrix comes before the generator in the file. Both are read by the same function, so
    // an exchange would go unnoticed.
    if (r->status == 0)
        t->directrix = get_generator(r);
    if (r->status == 0)
        t->generator = get_generator(r);
    return gco_read_done(r, t, free_tcylinder);
}

void *get_srevolution(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    srevolution *s = gco_read_made(r, create_srevolution(0));
    if (!s)
        return nullptr;
    // This is the reader of a STRING curve body, not gco_get_string, which reads text.
    s->axis = static_cast<string *>(get_string(r));
    s->start_angle = gco_get_double(r);
    s->end_angle = gco_get_double(r);
    if (r->status == 0)
        s->generator = get_generator(r);
    // Tested after the other items, and only while the reader is good, so an earlier failure keeps
    // its own message.
    if (r->status == 0 && !s->axis)
        gco_read_fail(r, "no memory for a record");
    return gco_read_done(r, s, free_srevolution);
}

void *get_rsurface(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    rsurface *s = create_rsurface(0);
    // The file holds no curve count: there are always two slots, zeroed so that a failure before
    // the second curve leaves null there.
    if (s)
        s->curves = static_cast<generator **>(calloc(2, sizeof(generator *)));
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
