// VIEW_3D record: constructor, copy, release and printer.
#include "gco/records/rec_view3d.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/store/store.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

void copy3(double *to, const double *from)
{
    if (from)
        memcpy(to, from, 3 * sizeof(double));
}

}  // namespace

view_3d *create_view_3d(int mode, ...)
{
    short m = static_cast<short>(mode);
    view_3d *rd = static_cast<view_3d *>(calloc(1, sizeof(view_3d)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_view_3d");
        return nullptr;
    }
    rd->ent_type = VIEW_3D;
    rd->xvec[0] = 1.0;
    rd->yvec[1] = 1.0;
    rd->autofit = 1;
    rd->scale = 1.0;
    rd->pdist = 1000.0;
    rd->xmin = rd->xmax = rd->ymin = rd->ymax = -1000.0;
    const char *name = "";
    if (m == 3401 || m == 3402 || m == 3403) {
        va_list ap;
        va_start(ap, mode);
        name = va_arg(ap, const char *);
        copy3(rd->origin, va_arg(ap, const double *));
        copy3(rd->xvec, va_arg(ap, const double *));
        copy3(rd->yvec, va_arg(ap, const double *));
        if (m != 3401) {
            bool all = (m == 3403);
            rd->autofit = va_arg(ap, int);
            if (all || rd->autofit == 0)
                rd->scale = va_arg(ap, double);
            rd->zclip = va_arg(ap, int);
            if (all || rd->zclip == 1) {
                rd->zmin = va_arg(ap, double);
                rd->zmax = va_arg(ap, double);
            }
            rd->perspective = va_arg(ap, int);
            if (all || rd->perspective == 1)
                rd->pdist = va_arg(ap, double);
            rd->xmin = va_arg(ap, double);
            rd->xmax = va_arg(ap, double);
            rd->ymin = va_arg(ap, double);
            rd->ymax = va_arg(ap, double);
        }
        va_end(ap);
    } else if (m != -1 && m != 0) {
        gco_error(GCO_BAD_CREATE_ARG, "create_view_3d");
    }
    if (name && !(rd->name = strdup(name))) {
        free(rd);
        gco_error(GCO_ALLOC_FAILED, "create_view_3d");
        return nullptr;
    }
    return rd;
}

view_3d *copy_view_3d(view_3d **address)
{
    if (check_gco_record(VIEW_3D, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_view_3d");
        return nullptr;
    }
    const view_3d *s = *address;
    view_3d *rd = s->name
                      ? create_view_3d(3403, s->name, s->origin, s->xvec, s->yvec, s->autofit, s->scale, s->zclip,
                                       s->zmin, s->zmax, s->perspective, s->pdist, s->xmin, s->xmax, s->ymin, s->ymax)
                      : create_view_3d(0);
    if (check_gco_record(VIEW_3D, &rd) != 0)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_view_3d");
    return rd;
}

void free_view_3d(view_3d **address)
{
    if (!address || !*address)
        return;
    free((*address)->name);
    free(*address);
    *address = nullptr;
}

void print_view_3d(const view_3d *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO VIEW 3D OBJECT STRUCTURE -----------\n");
    progress_info("<char*>     rd->name        = %s\n", rd->name ? rd->name : "");
    progress_info("<double>    rd->origin[]    = %15.8g, %15.8g, %15.8g\n", rd->origin[0], rd->origin[1],
                  rd->origin[2]);
    progress_info("<double>    rd->xvec[]      = %15.8g, %15.8g, %15.8g\n", rd->xvec[0], rd->xvec[1], rd->xvec[2]);
    progress_info("<double>    rd->yvec []     = %15.8g, %15.8g, %15.8g\n", rd->yvec[0], rd->yvec[1], rd->yvec[2]);
    progress_info("<int>       rd->autofit     = %d\n", rd->autofit);
    progress_info("<double>    rd->scale       = %g\n", rd->scale);
    progress_info("<int>       rd->zclip       = %d\n", rd->zclip);
    progress_info("<double>    rd->zmin        = %g\n", rd->zmin);
    progress_info("<double>    rd->zmax        = %g\n", rd->zmax);
    progress_info("<int>       rd->perspective = %d\n", rd->perspective);
    progress_info("<double>    rd->pdist       = %g\n", rd->pdist);
    progress_info("<double>    rd->xmin        = %g\n", rd->xmin);
    progress_info("<double>    rd->xmax        = %g\n", rd->xmax);
    progress_info("<double>    rd->ymin        = %g\n", rd->ymin);
    progress_info("<double>    rd->ymax        = %g\n", rd->ymax);
    progress_info("---------------------- END ---------------------------\n");
}
