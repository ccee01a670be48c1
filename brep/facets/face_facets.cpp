// The face facetting entry.
#include "brep/facets/face_facets.h"

#include "brep/check/ogl_preparation.h"
#include "brep/facets/face_extraction.h"
#include "brep/facets/face_facetter.h"
#include "brep/facets/facet_entries.h"
#include "brep/facets/facet_records.h"
#include "brep/facets/ogl_attributes.h"
#include "brep/facets/solid_ogl_init.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"

namespace {

// The temporary store and the working records of one face.
struct face_facet_work {
    gco_block store;
    ogl_face *faces = nullptr;
    ogl_edge *edges = nullptr;
    int nfaces = 0, nedges = 0;
    face_facet_work() { init_gco_block(&store, 6); }
    ~face_facet_work()
    {
        free_ogl_solid_records(faces, edges, nfaces, nedges);
        free_gco_block(&store);
    }
};

void clear_ogl_fsurf(ogl_fsurf *fsurf)
{
    free_ogl_fsurf(fsurf);
    init_ogl_fsurf(fsurf);
}

} // namespace

int create_ogl_face_facets(gco_data *entries, int face_id, ogl_fsurf *fsurf)
{
    if (facet_entry_type(entries, face_id) != FACE || !entries[face_id].entity)
        return -1;
    init_ogl_fsurf(fsurf);
    // Extraction, preparation and initialisation read the tolerance too.
    translator_option_state &o = translator_options;
    if (o.surf_facet_tol < 0.0 && o.units_factor > 0.0)
        o.surf_facet_tol = 0.01 / o.units_factor;
    if (!(o.surf_facet_tol > 0.0)) {
        progress_error("Error - facet tolerance %g is not positive - face %d not facetted\n", o.surf_facet_tol,
                       face_id);
        return -1;
    }
    face_facet_work w;
    int solid = -1;
    if (extract_face_block(entries, face_id, 0, &w.store, &solid) != 0 ||
        prepare_solids_for_ogl(&w.store, solid) != 0 || ogl_fsurf_init(&w.store, solid) != 0 ||
        ogl_fsurf_reinit(w.store.gco_data, solid, &w.faces, &w.edges, &w.nfaces, &w.nedges) != 0)
        return -1;
    int failed = 0;
    for (int i = 0; i < w.nfaces; i++) {
        ogl_fsurf local;
        init_ogl_fsurf(&local);
        const int status = create_ogl_fsurf(w.store.gco_data, w.faces[i], i, w.edges, &local);
        if (merge_ogl_fsurf(&local, fsurf) != 0)
            clear_ogl_fsurf(fsurf);
        if (status == -2 && local.nfacets > 0) {
            progress_error("Errors in creation of OGL facetted definition of face %d", face_id);
            progress_error(" surface block %d\n", w.faces[i].surfid);
            progress_error("   ...continuing with partial facetting performed\n");
            failed++;
        } else if (status != 0) {
            progress_error("Error in creation of OGL facetted definition of face %d", face_id);
            progress_error(" surface block %d\n", w.faces[i].surfid);
            failed++;
        }
        free_ogl_fsurf(&local);
    }
    if (failed == 0)
        return 0;
    if (fsurf->nfacets > 0)
        return -2;
    clear_ogl_fsurf(fsurf);
    return -1;
}
