// The offset primitive (kind 51): its base surface, face or skin read and
// placed, and the PRIMSOL of kind Offset with its two distances.
#include "catia4_read/csg/offset_prim.h"

#include "catia4_read/csg/surface_base.h"
#include "catia4_read/csg/volume_prim.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/wire/element_iteration.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdio>
#include "catia4_read/file/element_id_map.h"

namespace {
const char *const k_face_line = "Offset simplification of face.  surf id %d\n";

// A type of 0 means there is no type number worth printing: a skin that cannot be read is reported
// without one, an entity of an unhandled type with its number.
void not_supported(const char *what, int type)
{
    if (type != 0)
        progress_info("Offset of CATIA %s type %d not supported\n", what, type);
    else
        progress_info("Offset of CATIA %s not supported\n", what);
    progress_info("Contact Quillon Solutions for information\n");
}

// The base read into the store: *base the surface entry or the solid of
// the face or skin. 0 or -1 after its lines.
int read_offset_base(int model, int element, cat_id_map *ids, gco_block *store, int nu, int nv, int *type, int *layer,
                     int *base)
{
    int stype = 0, lmat = 0, sho = 0, col = 0, defaulted = 0;
    // Fills the type that picks the reader below and the layer the PRIMSOL is later filed on. A
    // failure code goes back unchanged, so the step's status can be something other than -1.
    const int r = entity_info(model, element, type, &stype, &lmat, layer, &sho, &col, &defaulted);
    if (r != 0) {
        progress_error("Offset surface processing read error %d\n", r);
        return r;
    }
    switch (*type) {
    case CSG_BASE_SURFACE: {
        // Only CSG_BASE_NOT_MADE gets a line here; other nonzero results also end as -1, but
        // without one.
        const int made = read_base_surface_entry(model, element, *type, stype, lmat, *layer, 'n', ids, store, base);
        if (made == CSG_BASE_NOT_MADE)
            progress_error("Error: Failure to read offset surface\n");
        if (made != 0)
            return -1;
        store->gco_data[*base].header->usage = 'g';
        progress_info("Offset simplification of surf id %d\n", *base);
        tidy_base_psurface(store, *base, nu, nv);
        return 0;
    }
    case CSG_BASE_FACE:
        if ((*base = read_base_face(model, element, lmat, *layer, ids, store)) < 0) {
            progress_error(" Error - offset face - read face failure\n");
            return -1;
        }
        store->gco_data[*base].header->usage = 'g';
        tidy_base_faces(store, *base, 0, k_face_line, nu, nv);
        return 0;
    case CSG_BASE_SKIN:
        if ((*base = read_base_skin(model, element, col, defaulted, ids, store)) < 0) {
            not_supported("skin entity", 0);
            return -1;
        }
        tidy_base_faces(store, *base, 1, k_face_line, nu, nv);
        return 0;
    default:
        not_supported("entity", *type);
        return -1;
    }
}
}  // namespace

// Control runs in one line: sub-record, base, placement, distances, record, store entry. Once the
// base is read the status is preset to -1, so each early return after that point reports failure
// and only the last statement reports success.
void rd_offset_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                     cat_id_map *ids, gco_block *store, int *status)
{
    int element = 0, nu = 0, nv = 0;
    unsigned char first[8], second[8];
    read_offset_prim_cat(primitive, &element, first, second, &nu, &nv, status);
    if (*status != 0) {
        progress_error("Error: reading offset data - solid %d\n", solid);
        return;
    }
    double d1 = util_read_model_double(first), d2 = util_read_model_double(second);
    int type = 0, layer = 0, base = -1;
    const int r = read_offset_base(model, element, ids, store, nu, nv, &type, &layer, &base);
    if (r != 0) {
        *status = r;
        return;
    }
    *status = -1;
    if (place_base(store, type, base, traspa, trasfc) != 0)
        return;
    // A surface is named by its own entry, but a face or skin was read as a solid, so the record
    // must name that solid's first face. The lookup comes after place_base, which needs the
    // solid's index.
    if (type != CSG_BASE_SURFACE && (base = base_first_face(store, base)) < 0)
        return;
    // A mirror reverses the side on which an offset counts as positive. Distances 2 and 5 become
    // -2 and -5, and the ordering below then gives lo -5 and hi -2, so the smaller still comes
    // first.
    if (transform_mirrors(trasfc))
        d1 = -d1, d2 = -d2;
    const double lo = d1 < d2 ? d1 : d2, hi = d1 < d2 ? d2 : d1;
    char lo_text[32], hi_text[32];
    snprintf(lo_text, sizeof lo_text, "%.16g", lo);
    snprintf(hi_text, sizeof hi_text, "%.16g", hi);
    feature_info *info = create_feature_info(0);
    pofst *o = info ? create_pofst(PSOL_FULL, info, base, lo, lo_text, hi, hi_text) : nullptr;
    // Released on success and failure alike, which is why the check of o waits until after it.
    free_feature_info(&info);
    if (!o)
        return;
    if (file_surface_primsol(store, PSOL_OFFSET, o, layer, solid) != 0) {
        // The record still belongs to this function when filing fails; after a successful filing
        // it must not be freed here.
        free_pofst(&o);
        return;
    }
    *status = 0;
}
