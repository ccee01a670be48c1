// dr_cat_data and dr_cat_ent: an element's description fetched, then turned
// into one store entry by the decoder of its reader type.
#include "catia4_read/wire/element_decode.h"

#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/value_bound.h"
#include "catia4_read/wire/reader_entry.h"
#include "frame/log/run_log.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"

#include <cstring>

// An element's description is fetched by one call and turned into a store entry by another, with
// the caller's buffer as the link between them. In the second call decode chooses the entity type,
// the failure message and the decoder from the reader type, and the run helpers bring three
// decoder signatures down to one untyped record pointer. dr_cat_ent holds that record until the
// entry takes it over, and a failure before then goes through release. The note of a refused value
// is state shared with the decoders, so it is dropped before decoding and reported after a
// failure.
void dr_cat_data(int *model, int *jent, int *lmat, void *xmat, int *ier)
{
    get_cat_ent_desc(*model, *jent, lmat, xmat, ier);
}

namespace {
// entity_type must match what record really points to, since release picks the kind's release
// routine by it.
struct decoded {
    int entity_type;
    const char *message;  // written when the decoder fails; null: none
    void *record;
};

// R is deduced from the decoder, so the decoder writes through a pointer of its own record type
// and not through a cast void pointer. The record is kept whatever the status, so that the caller
// can release one left by a failed decoder.
template <typename R>
int run(int (*decoder)(const void *, int, R **), const void *xmat, int lmat, decoded *d)
{
    R *rd = nullptr;
    int status = decoder(xmat, lmat, &rd);
    d->record = rd;
    return status;
}

template <typename R>
int run_model(int (*decoder)(int, int, const void *, int, R **), int model, int jent, const void *xmat, int lmat,
              decoded *d)
{
    R *rd = nullptr;
    int status = decoder(model, jent, xmat, lmat, &rd);
    d->record = rd;
    return status;
}

// The facetted solid decoders take the description as 16-bit words and not const, which is why
// xmat stays a plain void pointer down to here.
int run_fsol(int (*decoder)(int, short *, int, fsol **), int model, void *xmat, int lmat, decoded *d)
{
    fsol *rd = nullptr;
    int status = decoder(model, static_cast<short *>(xmat), lmat, &rd);
    d->record = rd;
    return status;
}

// Called before the decoder runs, so that a failure already has its message and the entity type
// that release needs.
void set(decoded *d, int entity_type, const char *message)
{
    d->entity_type = entity_type;
    d->message = message;
}

// The decoder of the reader type; -1 without a record for a type that has
// none (reader type 6 with its message, any other silently).
int decode(int model, int jent, void *xmat, int lmat, int ptype, decoded *d)
{
    switch (ptype) {
    case 1:
        set(d, POINT, "Error: in reading point data\n");
        return run(dr_cat_point, xmat, lmat, d);
    case 2:
    case 202:
    case -24:
        set(d, STRING, "Error: in reading line data\n");
        return run(dr_cat_line, xmat, lmat, d);
    case 3:
    case 203:
        set(d, PCURVE, "Error: in reading curve data\n");
        return run_model(dr_cat_curve, model, jent, xmat, lmat, d);
    case 4:
        set(d, PLANE, "Error: in reading plane data\n");
        return run(dr_cat_plane, xmat, lmat, d);
    case 5:
        set(d, PSURFACE, "Error: in reading surface data\n");
        return run_model(dr_cat_surface, model, jent, xmat, lmat, d);
    case 6:
        // Faces are read by the solid reader, never one by one here.
        set(d, FACE, "Error: cannot read CATIA face via dr_cat_ent\n");
        return -1;
    case 12:
        set(d, EDGE, "Error: in reading edge data\n");
        return run(dr_cat_edge, xmat, lmat, d);
    case 14:
        set(d, CST, "Error: in reading constraint data\n");
        return run(dr_cat_cst, xmat, lmat, d);
    // Type 17 and types 117 and 217 all give an FCETSOL, but through different decoders, so the
    // cases cannot be merged.
    case 17:
        set(d, FCETSOL, "Error: in reading fsol data\n");
        return run_fsol(read_fsol_data_catia, model, xmat, lmat, d);
    case 20:
        set(d, CONIC, "Error: in reading circle data\n");
        return run(dr_cat_arc, xmat, lmat, d);
    case 21:
        set(d, CONIC, "Error: in reading ellipse data\n");
        return run(dr_cat_ellipse, xmat, lmat, d);
    case 22:
        set(d, CONIC, "Error: in reading parabola data\n");
        return run(dr_cat_parabola, xmat, lmat, d);
    case 23:
        set(d, CONIC, "Error: in reading hyperbola data\n");
        return run(dr_cat_hyperbola, xmat, lmat, d);
    case 80:
        set(d, POINT, "Error: in reading draw point data\n");
        return run(dr_cat_dpoint, xmat, lmat, d);
    case 81:
        set(d, STRING, "Error: in reading draw line data\n");
        return run(dr_cat_dline, xmat, lmat, d);
    case 82:
    case 182:
        set(d, CONIC, "Error: in reading draw circle data\n");
        return run(dr_cat_dcircle, xmat, lmat, d);
    case 86:
    case 186:
        set(d, CONIC, "Error: in reading draw ellipse data\n");
        return run(dr_cat_dellipse, xmat, lmat, d);
    case 87:
    case 187:
        set(d, CONIC, "Error: in reading parabola data\n");
        return run(dr_cat_dparabola, xmat, lmat, d);
    case 88:
    case 188:
        set(d, CONIC, "Error: in reading hyperbola data\n");
        return run(dr_cat_dhyperbola, xmat, lmat, d);
    case 89:
        set(d, PCURVE, "Error: in reading draw curve data\n");
        return run(dr_cat_dcrv, xmat, lmat, d);
    case 103:
    case 204:
        set(d, CONIC, "Error: in reading conic data\n");
        return run(dr_cat_conic, xmat, lmat, d);
    case 117:
    case 217:
        set(d, FCETSOL, "Error: in reading fsol data\n");
        return run_fsol(convert_fsol_edge_loops_catia, model, xmat, lmat, d);
    default:
        set(d, UNKNOWN, nullptr);
        return -1;
    }
}

// Takes a null record too, so the failure path need not know how far the decoder got. The caller's
// pointer is null afterwards.
void release(int entity_type, void **record)
{
    const gco_kind_ops *ops = gco_kind(entity_type);
    if (*record && ops && ops->release)
        ops->release(record);
    *record = nullptr;
}

}  // namespace

void report_cat_refused_value(int jent)
{
    double value = 0;
    const char *kind = nullptr;
    if (!take_cat_refused_value(&value, &kind))
        return;
    // A count is measured against its own record, so its line leaves out the bound in model units
    // that the other kinds print.
    if (kind && strcmp(kind, "count") == 0)
        progress_error("Error: catia id %d holds the count %g, outside what its record holds - not read\n", jent,
                       value);
    else
        progress_error(
            "Error: catia id %d holds the %s %g, not a number or past the model's bound of %g model units - "
            "not read\n",
            jent, kind, value, cat_value_bound());
}

void keep_cat_partial_degen(psurface *surface, gco_data *entry)
{
    int code = surface->pdegen_code;
    int row = 0;
    // A nonzero result means the entry has no such attribute yet. Code 5 on a fresh entry adds the
    // value 5; with the attribute present the old value stays, and code 3 adds nothing.
    if ((code == 5 || code == 6) && get_attribute_index(entry, 0, 200108, &row) != 0)
        add_int_attribute(entry, 0, 200108, "PDEGEN", code);
    surface->pdegen_code = 0;
}

int dr_cat_ent(int model, int jent, void *xmat, int lmat, int ptype, int stype, int layer, int usage, gco_data *entry)
{
    // Only a curve or surface of subtype 2 has a B-spline block to read;
    // any other is decoded from its polynomial form alone: model 0 tells
    // its decoder not to look.
    int decoder_model = model;
    if ((ptype == 3 || ptype == 203 || ptype == 5) && stype != 2)
        decoder_model = 0;
    decoded d{UNKNOWN, nullptr, nullptr};
    // Without this, a value refused while an earlier element was decoded could be reported under
    // this element's number.
    forget_cat_refused_value();
    int status = decode(decoder_model, jent, xmat, lmat, ptype, &d);
    // Status 0 without a record counts as a failure too, so an entry never gets a null entity.
    if (status != 0 || !d.record) {
        release(d.entity_type, &d.record);
        if (d.message)
            progress_error("%s", d.message);
        report_cat_refused_value(jent);
        return -1;
    }
    // The cast holds because reader type 5 leads only to dr_cat_surface, which gives a psurface.
    if (ptype == 5)
        keep_cat_partial_degen(static_cast<psurface *>(d.record), entry);
    entity_header *header = create_entity_header(HEADER_FIELDS, d.entity_type, layer, 'm', 'y', 'y', usage);
    if (!header) {
        // No live entry without a header: the record goes too.
        release(d.entity_type, &d.record);
        return -1;
    }
    // From here the entry holds the record, so no later step may release it through d.
    entry->entity = d.record;
    entry->header = header;
    // Takes model and not decoder_model, which is 0 for a curve or surface of a subtype other than
    // 2.
    add_cat_attributes(model, jent, d.entity_type, entry);
    return 0;
}
