// The close primitive (kind 53): its base surface, face or skin read and
// placed, and the PRIMSOL of kind Close that names it.
#include "catia4_read/csg/close_prim.h"

#include "catia4_read/csg/csg_trace.h"
#include "catia4_read/csg/surface_base.h"
#include "catia4_read/csg/volume_prim.h"
#include "catia4_read/solids/solid_pass_services.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/read_pass.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "catia4_read/file/element_id_map.h"

namespace {
const char *const k_face_line = "Offset simplification of face.  surf id %d\n";

int read_close_surface(int model, int element, int stype, int lmat, int layer, int col, cat_id_map *ids,
                       gco_block *store, int nu, int nv, int *base)
{
    if (read_base_surface_entry(model, element, CSG_BASE_SURFACE, stype, lmat, layer, 'g', ids, store, base) != 0)
        return -1;
    if (debug21())
        progress_debug("<FEAT> : Close surface catia id %d type %d - gco id %d\n", element, CSG_BASE_SURFACE, *base);
    progress_info("Close simplification of surf id %d\n", *base);
    tidy_base_psurface(store, *base, nu, nv);
    char text[81];
    if (get_cat_tag_text(model, element, text) > 0)
        add_tag_attribute(store->gco_data, *base, text);
    add_colour_attribute(store->gco_data, *base, 100, solid_packed_colour(model, col));
    return 0;
}

// The base read into the store: *base the surface entry, the face's
// OPENSOL or the skin's solid. 0 or the status after its lines.
int read_close_base(int model, int element, cat_id_map *ids, gco_block *store, int nu, int nv, int *type, int *layer,
                    int *base)
{
    int stype = 0, lmat = 0, sho = 0, col = 0, defaulted = 0;
    const int r = entity_info(model, element, type, &stype, &lmat, layer, &sho, &col, &defaulted);
    if (r != 0) {
        progress_error("ERROR  : Close surface processing read error %d\n", r);
        return r;
    }
    switch (*type) {
    case CSG_BASE_SURFACE:
        return read_close_surface(model, element, stype, lmat, *layer, col, ids, store, nu, nv, base);
    case CSG_BASE_FACE: {
        if (debug21()) {
            progress_debug("<FEAT> : close surface type %d\n", *type);
            char text[81];
            if (get_cat_tag_text(model, element, text) > 0)
                progress_debug("<FEAT> : catia face entity  %s\n", text);
        }
        if ((*base = read_base_face(model, element, lmat, *layer, ids, store)) < 0) {
            progress_error("ERROR  : close face - read face failure\n");
            return -15;
        }
        if (debug21())
            progress_debug("<FEAT> :  gco id of face is %d\n", *base);
        store->gco_data[*base].header->usage = 'g';
        tidy_base_faces(store, *base, 0, k_face_line, nu, nv);
        return 0;
    }
    case CSG_BASE_SKIN:
        if ((*base = read_base_skin(model, element, col, defaulted, ids, store)) < 0) {
            progress_info("Offset of CATIA skin entity not supported\n");
            progress_info("Contact Quillon Solutions for information\n");
            return -1;
        }
        tidy_base_faces(store, *base, 1, k_face_line, nu, nv);
        return 0;
    default:
        progress_error("ERROR: Close of CATIA entity type %d not supported\n", *type);
        progress_error("       Contact Quillon Solutions for information\n");
        return -19;
    }
}
}  // namespace

void rd_close_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                    cat_id_map *ids, gco_block *store, int *import_request, int *status)
{
    *import_request = 0;
    int element = 0, nu = 0, nv = 0;
    read_split_prim_cat(primitive, &element, &nu, &nv, status);
    if (*status != 0) {
        progress_error("ERROR  : reading close data - solid %d\n", solid);
        return;
    }
    int type = 0, layer = 0, base = -1;
    if ((*status = read_close_base(model, element, ids, store, nu, nv, &type, &layer, &base)) != 0)
        return;
    *status = -1;
    if (place_base(store, type, base, traspa, trasfc) != 0)
        return;
    feature_info *info = create_feature_info(0);
    pclos *c = info ? create_pclos(PSOL_FULL, info, base) : nullptr;
    free_feature_info(&info);
    if (!c)
        return;
    if (file_surface_primsol(store, PSOL_CLOSE, c, layer, solid) != 0) {
        free_pclos(&c);
        return;
    }
    if (debug21())
        progress_debug("<FEAT> : close complete \n");
    *status = 0;
}
