// DITTO record: constructor, copy, release and printer.
#include "gco/records/rec_ditto.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

ditto *create_ditto(int mode, ...)
{
    short m = static_cast<short>(mode);
    ditto *rd = static_cast<ditto *>(calloc(1, sizeof(ditto)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_ditto");
        return nullptr;
    }
    rd->ent_type = DITTO;
    rd->matrix[0][0] = rd->matrix[1][1] = rd->matrix[2][2] = 1.0;
    if (m == 2710) {
        va_list ap;
        va_start(ap, mode);
        rd->detail_id = va_arg(ap, int);
        rd->scale = va_arg(ap, double);
        const double *matrix = va_arg(ap, const double *);
        va_end(ap);
        if (matrix)
            memcpy(rd->matrix, matrix, sizeof rd->matrix);
    } else if (m != -1 && m != 0) {
        gco_error(GCO_BAD_CREATE_ARG, "create_ditto");
    }
    return rd;
}

ditto *copy_ditto(ditto **address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_ditto");
        return nullptr;
    }
    const ditto *s = *address;
    ditto *rd = create_ditto(2710, s->detail_id, s->scale, &s->matrix[0][0]);
    if (!rd)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_ditto");
    return rd;
}

void free_ditto(ditto **address)
{
    if (!address || !*address)
        return;
    free(*address);
    *address = nullptr;
}

void print_ditto(const ditto *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO DITTO OBJECT STRUCTURE -----------\n");
    progress_info("Info: Detail id %d\n", rd->detail_id);
    progress_info("Info: Scale %g\n", rd->scale);
    for (int i = 0; i < 4; i++)
        progress_info("Info: %g, %g, %g\n", rd->matrix[i][0], rd->matrix[i][1], rd->matrix[i][2]);
}
