// COMP_CRV record: constructor, copy, release and printer.
#include "gco/records/rec_composite.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/store/shared_types.h"

#include <cstdarg>
#include <cstdlib>

// Also takes a half-built record: calloc leaves the lists not yet made null, and free ignores
// null.
static void release_comp_crv(comp_crv *rd)
{
    free(rd->curve_ids);
    free(rd->directions);
    free(rd->continuity);
    free(rd);
}

comp_crv *create_comp_crv(int mode, ...)
{
    short m = static_cast<short>(mode);
    comp_crv *rd = static_cast<comp_crv *>(calloc(1, sizeof(comp_crv)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_comp_crv");
        return nullptr;
    }
    rd->ent_type = COMP_CRV;
    rd->tolerance = -1.0;
    if (m == 3700) {
        va_list ap;
        va_start(ap, mode);
        // The reads must keep the order and types of the call. A tolerance passed as an int, such
        // as 0 for 0.0, would not be read correctly.
        int n = va_arg(ap, int);
        const int32_t *ids = va_arg(ap, const int32_t *);
        const int32_t *directions = va_arg(ap, const int32_t *);
        const int32_t *continuity = va_arg(ap, const int32_t *);
        rd->closed = va_arg(ap, int);
        rd->tolerance = va_arg(ap, double);
        va_end(ap);
        // With no members the lists stay null and ncurves 0, but closed and tolerance are still
        // taken from the call.
        if (n > 0) {
            if (!ids || !directions || !continuity) {
                gco_error(GCO_NULL_POINTER, "create_comp_crv");
                release_comp_crv(rd);
                return nullptr;
            }
            rd->ncurves = n;
            rd->curve_ids = gco_dup_array(ids, n);
            rd->directions = gco_dup_array(directions, n);
            rd->continuity = gco_dup_array(continuity, n);
            // One failed copy gives up the whole record, so a record built here with members has
            // all three lists.
            if (!rd->curve_ids || !rd->directions || !rd->continuity) {
                gco_error(GCO_ALLOC_FAILED, "create_comp_crv");
                release_comp_crv(rd);
                return nullptr;
            }
        }
    } else if (m != -1 && m != 0) {
        // The caller still gets a record, so a null check alone does not reveal a wrong mode.
        gco_error(GCO_BAD_CREATE_ARG, "create_comp_crv");
    }
    return rd;
}

comp_crv *copy_comp_crv(comp_crv **address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_comp_crv");
        return nullptr;
    }
    const comp_crv *s = *address;
    // Going through the constructor gives the copy lists of its own. A source without members may
    // pass null lists, as the constructor looks at them only for a count above 0. The casts match
    // the int that va_arg reads.
    return create_comp_crv(3700, (int)s->ncurves, s->curve_ids, s->directions, s->continuity, (int)s->closed,
                           s->tolerance);
}

void free_comp_crv(comp_crv **address)
{
    if (!address || !*address)
        return;
    release_comp_crv(*address);
    *address = nullptr;
}

void print_comp_crv(const comp_crv *rd)
{
    if (!rd)
        return;
    progress_info("--------- GCO COMP_CRV OBJECT STRUCTURE ---------\n");
    progress_info("<int>    comp_crv->ncurves = %d\n", (int)rd->ncurves);
    const struct {
        const char *name;
        const int32_t *values;
    } lists[] = {{"curve_ids", rd->curve_ids}, {"directions", rd->directions}, {"continuity", rd->continuity}};
    // The table lets one loop print the three lists; a null list is skipped whatever ncurves says.
    for (const auto &list : lists)
        for (int i = 0; list.values && i < rd->ncurves; i++)
            progress_info("<int>    comp_crv->%s[%d] = %d\n", list.name, i, (int)list.values[i]);
    progress_info("<int>    comp_crv->closed = %d\n", (int)rd->closed);
    progress_info("<double> comp_crv->tolerance = %f\n", rd->tolerance);
    progress_info("-------------------------------------------------\n");
}
