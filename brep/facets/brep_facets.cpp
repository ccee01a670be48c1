// Facets of B-rep solids and pipes; see brep_facets.h.
#include "brep/facets/brep_facets.h"

#include "brep/facets/face_facets.h"
#include "brep/primitives/pipe_to_brep.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {

// Turns the faces of a solid into facets one at a time, each in a record of its own that is merged
// into the caller's once it holds facets, so a failing face leaves the gathered ones alone. A pipe
// primitive is first converted into a temporary block whose entry 0 is a B-rep solid; that solid
// then takes the same path before the block is freed. Entities are cast once their entry type has
// been matched.
enum { PSOL_PIPE = 7 };

// 0 stands for an entry without a usable id, header or entity, so a caller that matches the type
// first can cast the entity without testing it again.
int entry_type(const gco_data *e)
{
    return e->he_id >= 0 && e->header && e->entity ? e->header->entity_type : 0;
}

}  // namespace

int create_ogl_brep_facets(gco_data *entries, int solid, ogl_fsurf *fsurf)
{
    const int type = entry_type(&entries[solid]);
    if (type != BREPSOL && type != OPENSOL)
        return -1;
    const brep *b = static_cast<const brep *>(entries[solid].entity);
    progress_info("Solid OGL conversion initialisation - brep solid %s %d gco id %d\n", source_id_label,
                  entries[solid].he_id, solid);
    int nfaces = 0;
    // The face ids of the shells lie one after another in faceid: shells of 4 and 2 faces fill
    // entries 0 to 5.
    for (int s = 0; s < b->nshells; s++)
        nfaces += b->nfaces ? b->nfaces[s] : 0;
    for (int i = 0; i < nfaces && b->faceid; i++) {
        const int f = b->faceid[i];
        progress_info("solid %d face [%d] gco_id %d miptr %d\n", solid, i, f, entries[f].he_id);
        ogl_fsurf local;
        init_ogl_fsurf(&local);
        // A face that fails is left out alone: what earlier faces gave stays;
        // a face facetted in part keeps its part.
        if (create_ogl_face_facets(entries, f, &local) == -1 || local.nfacets == 0) {
            progress_info("Failure to create OGL facetted definition of face %d surface block %d\n", i,
                          entry_type(&entries[f]) == FACE ? static_cast<const face *>(entries[f].entity)->surfid : -1);
        } else if (merge_ogl_fsurf(&local, fsurf) != 0) {
            progress_error("Error in addition of brep face facets to brep block\n");
        }
        free_ogl_fsurf(&local);
        progress_info("face %d number of facets %d\n", i, fsurf->nfacets);
    }
    progress_info("brep %d fsol points total %d  facets total %d\n", solid, fsurf->npts, fsurf->nfacets);
    return 0;
}

int create_ogl_pipe_facets(gco_block *store, int pipe_id, ogl_fsurf *fsurf)
{
    gco_data *e = &store->gco_data[pipe_id];
    if (entry_type(e) != PRIMSOL || static_cast<const psol *>(e->entity)->psol_type != PSOL_PIPE)
        return 0;
    gco_block pipe{};
    init_gco_block(&pipe, 6);
    if (pipe_to_brep(*e, store->gco_data, &pipe) != 0 || pipe.num_ents < 1) {
        translator_options.write_status = 1;
        progress_error("Error in conversion of pipe primitive gco id %d\n", pipe_id);
    } else {
        // entry_type turns away a negative he_id; the pipe's own has passed that test above, and
        // it makes the messages name the pipe.
        pipe.gco_data[0].he_id = e->he_id;
        if (create_ogl_brep_facets(pipe.gco_data, 0, fsurf) != 0) {
            translator_options.write_status = 1;
            progress_error("Error in conversion of pipe primitive to facetted form gco id %d\n", pipe_id);
        }
    }
    free_brep_table(&pipe);
    return 0;
}
