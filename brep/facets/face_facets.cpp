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

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

void clear_ogl_fsurf(ogl_fsurf *fsurf)
{
    free_ogl_fsurf(fsurf);
    init_ogl_fsurf(fsurf);
}

// A negative tolerance takes the default; 0 when the tolerance is usable.
int settle_face_facet_tolerance(int face_id)
{
    translator_option_state &o = translator_options;
    if (o.surf_facet_tol < 0.0 && o.units_factor > 0.0)
        o.surf_facet_tol = 0.01 / o.units_factor;
    if (o.surf_facet_tol > 0.0)
        return 0;
    progress_error("Error - facet tolerance %g is not positive - face %d not facetted\n", o.surf_facet_tol, face_id);
    return -1;
}

// The tolerance settled, then the face copied into the work's store,
// prepared and initialised; the surface's type before and after
// preparation. 0 or -1.
int init_face_facet_work(gco_data *entries, int face_id, face_facet_work &w, int *type_before, int *type_after)
{
    if (settle_face_facet_tolerance(face_id) != 0)
        return -1;
    return make_face_facet_work(entries, face_id, w, type_before, type_after);
}

// One part facetted and merged into the record, reported by its status
// ("OGL facetted" or "OGL coarse facetted"): 0; 1 when the part failed in
// whole or in part; -1 when the merge failed (the record emptied).
int facet_face_part(face_facet_work &w, int i, int face_id, const char *kind, ogl_fsurf *into)
{
    ogl_fsurf local;
    init_ogl_fsurf(&local);
    const int status = create_ogl_fsurf(w.store.gco_data, w.faces[i], i, w.edges, &local);
    int result = status == 0 ? 0 : 1;
    if (merge_ogl_fsurf(&local, into) != 0) {
        clear_ogl_fsurf(into);
        result = -1;
    }
    if (status == -2 && local.nfacets > 0) {
        progress_error("Errors in creation of %s definition of face %d", kind, face_id);
        progress_error(" surface block %d\n", w.faces[i].surfid);
        progress_error("   ...continuing with partial facetting performed\n");
    } else if (status != 0) {
        progress_error("Error in creation of %s definition of face %d", kind, face_id);
        progress_error(" surface block %d\n", w.faces[i].surfid);
    }
    free_ogl_fsurf(&local);
    return result;
}

// Each grid direction of more than 4 values cut to its first, middle and
// last value.
void thin_to_coarse_grid(ogl_face *f)
{
    int *counts[2] = {&f->nuvals, &f->nvvals};
    double *vals[2] = {f->uvals, f->vvals};
    for (int d = 0; d < 2; d++) {
        const int n = *counts[d];
        if (n <= 4)
            continue;
        vals[d][1] = vals[d][n / 2];
        vals[d][2] = vals[d][n - 1];
        *counts[d] = 3;
    }
}

}  // namespace

face_facet_work::face_facet_work()
{
    init_gco_block(&store, 6);
}

face_facet_work::~face_facet_work()
{
    free_ogl_solid_records(faces, edges, nfaces, nedges);
    free_gco_block(&store);
}

int make_face_facet_work(gco_data *entries, int face_id, face_facet_work &w, int *type_before, int *type_after)
{
    int solid = -1;
    if (extract_face_block(entries, face_id, 0, &w.store, &solid) != 0)
        return -1;
    const face *f = static_cast<const face *>(w.store.gco_data[solid + 1].entity);
    if (type_before)
        *type_before = facet_entry_type(w.store.gco_data, f->surfid);
    if (prepare_solids_for_ogl(&w.store, solid) != 0)
        return -1;
    f = static_cast<const face *>(w.store.gco_data[solid + 1].entity);
    if (type_after)
        *type_after = f ? facet_entry_type(w.store.gco_data, f->surfid) : -1;
    if (ogl_fsurf_init(&w.store, solid) != 0 ||
        ogl_fsurf_reinit(w.store.gco_data, solid, &w.faces, &w.edges, &w.nfaces, &w.nedges) != 0)
        return -1;
    return 0;
}

int create_ogl_face_facets(gco_data *entries, int face_id, ogl_fsurf *fsurf)
{
    if (facet_entry_type(entries, face_id) != FACE || !entries[face_id].entity)
        return -1;
    init_ogl_fsurf(fsurf);
    // Extraction, preparation and initialisation read the tolerance too.
    face_facet_work w;
    int before = 0, after = 0;
    if (init_face_facet_work(entries, face_id, w, &before, &after) != 0)
        return -1;
    int failed = 0;
    for (int i = 0; i < w.nfaces; i++)
        failed += facet_face_part(w, i, face_id, "OGL facetted", fsurf) != 0;
    if (failed == 0)
        return 0;
    if (fsurf->nfacets > 0)
        return -2;
    clear_ogl_fsurf(fsurf);
    return -1;
}

int create_ogl_face_facets2(gco_data *entries, int face_id, ogl_fsurf *fine, ogl_fsurf *coarse)
{
    if (facet_entry_type(entries, face_id) != FACE || !entries[face_id].entity)
        return -1;
    init_ogl_fsurf(fine);
    init_ogl_fsurf(coarse);
    face_facet_work w;
    int before = 0, after = 0;
    if (init_face_facet_work(entries, face_id, w, &before, &after) != 0)
        return -1;
    // A surface made a surface of revolution by the preparation keeps its
    // fine grid for the coarse facets too.
    const bool keep_grid = after == SREVOLUTION && before != SREVOLUTION;
    int failed = 0;
    for (int i = 0; i < w.nfaces; i++) {
        ogl_face &f = w.faces[i];
        if (create_fsurf_grid(w.store.gco_data, i, w.faces, translator_options.surf_facet_tol) != 0 || f.nuvals < 2 ||
            f.nvvals < 2) {
            progress_error("Error in creation of OGL facetted definition of face %d", face_id);
            progress_error(" surface block %d\n", f.surfid);
            failed++;
            continue;
        }
        // The facetter may cut and turn the record's loops in place; the
        // coarse pass starts from them as they were.
        int total = 0;
        for (int d = 0; d < f.ndom; d++)
            total += f.nedges[d];
        const std::vector<int32_t> nedges(f.nedges, f.nedges + f.ndom), edges(f.edges, f.edges + 2 * total);
        const int r = facet_face_part(w, i, face_id, "OGL facetted", fine);
        if (r < 0)
            return -1;
        std::copy(nedges.begin(), nedges.end(), f.nedges);
        std::copy(edges.begin(), edges.end(), f.edges);
        if (!keep_grid)
            thin_to_coarse_grid(&f);
        const int c = facet_face_part(w, i, face_id, "OGL coarse facetted", coarse);
        if (c < 0)
            return -1;
        failed += r + c;
    }
    if (failed == 0)
        return 0;
    if (fine->nfacets > 0)
        return -2;
    clear_ogl_fsurf(fine);
    clear_ogl_fsurf(coarse);
    return -1;
}
