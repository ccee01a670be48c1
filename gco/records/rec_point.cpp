// POINT record: constructor, copy, release and printer.
#include "gco/records/rec_point.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/store/store.h"
#include "gco/store/store_pool.h"

#include <cstdarg>
#include <cstdlib>

// Builds, copies, frees and prints point records drawn from the store's pool. Copying and freeing
// first pass the caller's address through check_gco_record, and a record that fails is reported
// and left alone. A copy is made by calling the constructor again in mode 100, so allocation and
// tagging happen in one place. Freeing also clears the caller's pointer.
point *create_point(int mode, ...)
{
    // Just the low 16 bits select the mode, so 65636 acts as 100.
    short m = static_cast<short>(mode);
    point *rd = static_cast<point *>(gco_pool_alloc_record(sizeof(point)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_point");
        return nullptr;
    }
    rd->ent_type = POINT;
    va_list ap;
    va_start(ap, mode);
    if (m == 100) {
        rd->x = va_arg(ap, double);
        rd->y = va_arg(ap, double);
        rd->z = va_arg(ap, double);
    } else if (m == 101) {
        const double *p = va_arg(ap, const double *);
        if (p) {
            rd->x = p[0];
            rd->y = p[1];
            rd->z = p[2];
        } else {
            // The record is still returned after this report, so a non-null result does not prove
            // that the coordinates were read.
            gco_error(GCO_NULL_POINTER, "create_point");
        }
    } else if (m != -1 && m != 0) {
        gco_error(GCO_BAD_CREATE_ARG, "create_point");
    }
    va_end(ap);
    return rd;
}

point *qx_copy_point(point **address)
{
    if (check_gco_record(POINT, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "qx_copy_point");
        return nullptr;
    }
    const point *s = *address;
    return create_point(100, s->x, s->y, s->z);
}

void free_point(point **address)
{
    if (check_gco_record(POINT, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_point");
        return;
    }
    // The size must be the one create_point asked the pool for.
    gco_pool_free(*address, sizeof(point));
    *address = nullptr;
}

void print_point(const point *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO POINT OBJECT STRUCTURE -----------\n");
    progress_info("<int>\tpoint->x\t\t= %f\n", rd->x);
    progress_info("<int>\tpoint->y\t\t= %f\n", rd->y);
    progress_info("<int>\tpoint->z\t\t= %f\n", rd->z);
    progress_info("---------------------------------------------------\n");
}
