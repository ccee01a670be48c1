// Vase primitives as B-rep solids: the choice of case; see
// rotational_sweep.h.
#include "brep/primitives/rotational_sweep.h"

#include "brep/primitives/rotational_sweep_builders.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psol.h"

// Checks that an entry holds the expected primitive, sorts it into one of six cases and hands
// context, entries and table to that case's builder. A builder may fail with entries half made,
// because the table is freed here on any non-zero status.
int rotational_sweep_to_brep(gco_data *entries, int psol_id, gco_block *out)
{
    const prim_brep_context context = entries[psol_id];
    const psol *ps = context.header && context.entity ? static_cast<const psol *>(context.entity) : nullptr;
    if (!ps || ps->psol_type != 6 || !ps->prim) {
        progress_error("Error - entry %d is not a rotational sweep primitive\n", psol_id);
        return -1;
    }
    const prswp *v = static_cast<const prswp *>(ps->prim);
    if (!v->contour || v->contour->num_sols <= 0)
        return 0;
    // The first contour solid alone decides the case for all of them; a null one counts as open.
    const cont_sol *first = v->contour->sols[0];
    // A closure flag of 1 with angles 0 to 3.5 gives case 2; a flag of 0 with the same angles
    // gives case 5.
    const int kind = rotational_sweep_case(first ? first->sol_flag : 0, v->end_angle - v->start_angle);
    int status = -1;
    switch (kind) {
    case 1:
        status = rotational_sweep_closed_full(context, entries, out);
        break;
    case 2:
        status = rotational_sweep_closed_wide(context, entries, out);
        break;
    case 3:
        status = rotational_sweep_closed_narrow(context, entries, out);
        break;
    case 4:
        status = rotational_sweep_open_full(context, entries, out);
        break;
    case 5:
        status = rotational_sweep_open_wide(context, entries, out);
        break;
    default:
        status = rotational_sweep_open_narrow(context, entries, out);
        break;
    }
    if (status != 0)
        free_brep_table(out);
    return status;
}
