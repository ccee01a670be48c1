// A CSG solid of routed primitives (pipes, elbows, ...) as its members: an
// operation list whose items all carry the routed flag 0 names the member
// primitives, and each goes through the primitive solid writer as if the
// dispatch had met it alone.
#include "catia4_write/entities/csg_members.h"

#include "catia4_write/entities/element_id_map.h"
#include "catia4_write/entities/entity_colour.h"
#include "catia4_write/entities/entity_dispatch.h"
#include "catia4_write/entities/frame_services.h"
#include "catia4_write/entities/solid_writers.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_csol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

// Writes a CSG solid by sending its member primitives one by one through wr_primsol_catia. A first
// pass over the operations refuses the whole solid before anything is written, so a mixed solid
// never leaves some of its primitives in the model. The second pass writes, reports, maps and
// colours each member, and a bad member does not stop the later ones. The counters are added to,
// not reset, so the caller sets their start values.
int wr_csg_members_catia(cat_write_state *ws, int *model, gco_block *store, int id, int *written, int *errors)
{
    if (!store || id < 0 || id >= store->num_ents)
        return -1;
    const gco_data &e = store->gco_data[id];
    const csol *c = e.header && e.header->entity_type == CSGSOL ? static_cast<const csol *>(e.entity) : nullptr;
    if (!c || c->num_operations < 0 || (c->num_operations > 0 && !c->operations))
        return -1;
    for (int k = 0; k < c->num_operations; k++)
        if (c->operations[k][0] != 0) {
            progress_error(
                "ERROR : CSG solid gco id %d holds an operation of code %d - only routed primitives "
                "are written (routed)\n",
                id, (int)c->operations[k][0]);
            (*errors)++;
            // The refusal shows in *errors alone; the return value stays 0 because the entry did
            // hold a CSG record.
            return 0;
        }
    for (int k = 0; k < c->num_operations; k++) {
        const int member = c->operations[k][1];
        // Member id 0 is passed over without a report or a count.
        if (member == 0)
            continue;
        if (member < 0 || member >= store->num_ents || store->gco_data[member].he_id < 0 ||
            !store->gco_data[member].header || store->gco_data[member].header->entity_type != PRIMSOL) {
            progress_error("ERROR : CSG solid gco id %d names member %d, which is no primitive solid\n", id, member);
            (*errors)++;
            continue;
        }
        int element = 0;
        const int status = wr_primsol_catia(ws, model, store, member, &element);
        // The entry array is fetched from the store after the writer call, so no array pointer
        // taken before it is used below.
        gco_data *entries = store->gco_data;
        report_cat_write(ws, model, member, entries[member].he_id, element, status, "routed");
        if (status == 0 && element > 0) {
            entries[member].tg_id = map_catia_tgid(member, element);
            // A failed colour adds an error although the element exists, so one member can count
            // in both *written and *errors.
            if (attach_cat_colour(ws, entries, member, model, &element) != 0)
                (*errors)++;
            (*written)++;
        } else if (status != 0) {
            (*errors)++;
        }
    }
    return 0;
}
