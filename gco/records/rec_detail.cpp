// DETAIL and GROUP record: constructor, copy, release and printer.
#include "gco/records/rec_detail.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

// Handles a record that owns a plain array of member ids; the mode decides both the type stamped
// on it and whether a count and a list follow as arguments. copy_detail turns the stamped type
// back into such a mode and lets the constructor do the copying. Copying a null handle is reported
// as an error, while releasing or printing null quietly does nothing.
detail *create_detail(int mode, ...)
{
    short m = static_cast<short>(mode);
    detail *rd = static_cast<detail *>(calloc(1, sizeof(detail)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_detail");
        return nullptr;
    }
    rd->ent_type = (m == -2 || m == 2 || m == 2701) ? GROUP : DETAIL;
    if (m == 2700 || m == 2701) {
        va_list ap;
        va_start(ap, mode);
        int n = va_arg(ap, int);
        const int32_t *ents = va_arg(ap, const int32_t *);
        va_end(ap);
        // A count of zero or less gives an empty record with a null list. A count of 3 with a null
        // list gives three zero ids.
        if (n > 0) {
            rd->ents = static_cast<int32_t *>(calloc(static_cast<size_t>(n), sizeof(int32_t)));
            if (!rd->ents) {
                free(rd);
                gco_error(GCO_ALLOC_FAILED, "create_detail");
                return nullptr;
            }
            if (ents)
                memcpy(rd->ents, ents, static_cast<size_t>(n) * sizeof(int32_t));
            rd->num_ents = n;
        }
    } else if (m != -1 && m != 0 && m != -2 && m != 2) {
        // The caller still gets an empty detail after this error, not null.
        gco_error(GCO_BAD_CREATE_ARG, "create_detail");
    }
    return rd;
}

detail *copy_detail(detail **address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_detail");
        return nullptr;
    }
    const detail *s = *address;
    detail *rd = create_detail(s->ent_type == GROUP ? 2701 : 2700, s->num_ents, s->ents);
    if (!rd)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_detail");
    return rd;
}

void free_detail(detail **address)
{
    if (!address || !*address)
        return;
    free((*address)->ents);
    free(*address);
    *address = nullptr;
}

void print_detail(const detail *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO DETAIL OBJECT STRUCTURE -----------\n");
    progress_info("Info: num_ents %d\n", rd->num_ents);
    for (int i = 0; rd->ents && i < rd->num_ents; i++) {
        progress_info("\nInfo: ");
        progress_info("%d ", rd->ents[i]);
    }
    progress_info("\n");
}
