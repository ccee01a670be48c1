// DESIGN and ESPACE records: constructors, copies, releases, espace printer.
#include "gco/records/rec_design.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/store/store.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Builds, copies and releases two kinds of named record that own nothing but their name string,
// and prints one of them. Both constructors start from zeroed memory, read the extra arguments
// that belong to the mode, and return either a finished record or null. The copies go through
// these same constructors, so a copy gets a name buffer of its own. Copies and releases first have
// check_gco_record test the handle and stop when it answers non-zero; a release then frees the
// name before the record and nulls the caller's pointer.
const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// An owned copy of `text` (null stays null); false when it cannot be made.
bool set_name(char **name, const char *text)
{
    *name = nullptr;
    // A missing name is no failure; false is kept for strdup running out of memory.
    if (!text)
        return true;
    *name = strdup(text);
    return *name != nullptr;
}

}  // namespace

design *create_design(int mode, ...)
{
    short m = static_cast<short>(mode);
    design *rd = static_cast<design *>(calloc(1, sizeof(design)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_design");
        return nullptr;
    }
    rd->ent_type = DESIGN;
    bool ok = true;
    if (m == 900) {
        va_list ap;
        va_start(ap, mode);
        // Each argument is read in a statement of its own, because they must come off the list in
        // the order they were passed. A failed name copy is only remembered, so that va_end is
        // still reached.
        ok = set_name(&rd->name, va_arg(ap, const char *));
        // A char passed through the ellipsis arrives as an int, so it is read as one and narrowed
        // here.
        rd->source_system = static_cast<char>(va_arg(ap, int));
        rd->creation_date = va_arg(ap, int);
        rd->last_modification_date = va_arg(ap, int);
        rd->units = va_arg(ap, double);
        va_end(ap);
    } else if (m != 0) {
        // An unknown mode is reported, yet the caller still gets the same default record as for
        // -1.
        if (m != -1)
            gco_error(GCO_BAD_CREATE_ARG, "create_design");
        ok = set_name(&rd->name, "GCODESIGN");
        rd->creation_date = static_cast<int32_t>(time(nullptr));
        rd->last_modification_date = rd->creation_date;
        rd->units = 1.0;
    }
    // set_name has left the name null here, so the record itself is all there is to free.
    if (!ok) {
        free(rd);
        gco_error(GCO_ALLOC_FAILED, "create_design");
        return nullptr;
    }
    return rd;
}

design *copy_design(design **address)
{
    if (check_gco_record(DESIGN, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_design");
        return nullptr;
    }
    const design *s = *address;
    // A record without a name counts as empty: its copy is a zeroed record, and dates, units and
    // source system are not carried over.
    design *rd = s->name ? create_design(900, s->name, static_cast<int>(s->source_system), s->creation_date,
                                         s->last_modification_date, s->units)
                         : create_design(0);
    if (check_gco_record(DESIGN, &rd) != 0)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_design");
    return rd;
}

void free_design(design **address)
{
    if (check_gco_record(DESIGN, address) != 0) {
        // The record stays allocated and the caller's pointer unchanged in this case.
        gco_error(GCO_BAD_OBJECT_TYPE, "free_design");
        return;
    }
    free((*address)->name);
    free(*address);
    *address = nullptr;
}

espace *create_espace(int mode, ...)
{
    short m = static_cast<short>(mode);
    espace *rd = static_cast<espace *>(calloc(1, sizeof(espace)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_espace");
        return nullptr;
    }
    rd->ent_type = ESPACE;
    // Set before the mode is looked at, so mode 0 and a null mapping in mode 1800 both end with
    // the identity. Offset and scale stay zero unless a branch below sets them.
    memcpy(rd->mapping, kIdentity, sizeof rd->mapping);
    bool ok = true;
    if (m == 1800) {
        va_list ap;
        va_start(ap, mode);
        ok = set_name(&rd->name, va_arg(ap, const char *));
        const double *offset = va_arg(ap, const double *);
        const double *scale = va_arg(ap, const double *);
        const double *mapping = va_arg(ap, const double *);
        va_end(ap);
        if (offset)
            memcpy(rd->offset, offset, sizeof rd->offset);
        if (scale)
            memcpy(rd->scale, scale, sizeof rd->scale);
        if (mapping)
            memcpy(rd->mapping, mapping, sizeof rd->mapping);
    } else if (m != 0) {
        if (m != -1)
            gco_error(GCO_BAD_CREATE_ARG, "create_espace");
        ok = set_name(&rd->name, "GCOESPACE");
        rd->scale[0] = rd->scale[1] = rd->scale[2] = 1.0;
    }
    if (!ok) {
        free(rd);
        gco_error(GCO_ALLOC_FAILED, "create_espace");
        return nullptr;
    }
    return rd;
}

espace *copy_espace(espace **address)
{
    if (check_gco_record(ESPACE, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_espace");
        return nullptr;
    }
    const espace *s = *address;
    // The matrix goes over as nine consecutive doubles, row after row, which mode 1800 takes with
    // one memcpy.
    espace *rd = s->name ? create_espace(1800, s->name, s->offset, s->scale, &s->mapping[0][0]) : create_espace(0);
    if (check_gco_record(ESPACE, &rd) != 0)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_espace");
    return rd;
}

void free_espace(espace **address)
{
    if (check_gco_record(ESPACE, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_espace");
        return;
    }
    free((*address)->name);
    free(*address);
    *address = nullptr;
}

void print_espace(const espace *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO ESPACE OBJECT STRUCTURE -----------\n");
    progress_info("<char *>\tespace->name\t\t= %s\n", rd->name ? rd->name : "NULL");
    progress_info("<Vector>\tespace->offset\t\t= %g, %g, %g\n", rd->offset[0], rd->offset[1], rd->offset[2]);
    progress_info("<Scale>\tespace->scale\t\t= %g, %g, %g\n", rd->scale[0], rd->scale[1], rd->scale[2]);
    for (int i = 0; i < 3; i++)
        progress_info("<Mat3x3>\tespace->mapping[%d]\t= %g, %g, %g\n", i, rd->mapping[i][0], rd->mapping[i][1],
                      rd->mapping[i][2]);
    progress_info("---------------------------------------------------\n");
}
