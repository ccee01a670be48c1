// STRING record: constructor by code list, copy, appending and replacing,
// release and printer.
#include "gco/records/rec_string.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "gco/store/store_pool.h"

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Both counts in the record are int16_t, so 32767 limits the sections of a string as well as the
// points of one section.
enum { STRING_MAX_COUNT = INT16_MAX };

// Appends a section holding a copy of n points. 0, or the gco_error code
// (already reported under `name`) with the string unchanged.
static int append_section(string *rd, int n, const double *points, const char *name)
{
    // The range is tested on the int, before the count is narrowed to int16_t further down. A
    // count of 0 is allowed and gives a section with null points.
    if (n < 0 || n > STRING_MAX_COUNT || rd->nsections >= STRING_MAX_COUNT) {
        gco_error(GCO_BAD_CREATE_ARG, name);
        return GCO_BAD_CREATE_ARG;
    }
    if (n > 0 && !points) {
        gco_error(GCO_NULL_POINTER, name);
        return GCO_NULL_POINTER;
    }
    // Sections and points come from the store's pool: a line is a string of
    // one section of two points.
    double *copy = n > 0 ? static_cast<double *>(gco_pool_alloc_record((size_t)n * 3 * sizeof(double))) : nullptr;
    if (n > 0 && !copy) {
        gco_error(GCO_ALLOC_FAILED, name);
        return GCO_ALLOC_FAILED;
    }
    if (n > 0)
        memcpy(copy, points, (size_t)n * 3 * sizeof(double));
    // The array is replaced by one exactly one entry longer. It has no spare capacity because the
    // pool is given a size on release, and that size is worked out from nsections. The string is
    // not touched until this allocation succeeds.
    section *grown = static_cast<section *>(gco_pool_alloc_record((rd->nsections + 1) * sizeof(section)));
    if (!grown) {
        gco_pool_free(copy, (size_t)n * 3 * sizeof(double));
        gco_error(GCO_ALLOC_FAILED, name);
        return GCO_ALLOC_FAILED;
    }
    // Copying the entries moves their point pointers into the new array, so the old array is
    // released without releasing the points.
    if (rd->nsections > 0)
        memcpy(grown, rd->sections, rd->nsections * sizeof(section));
    gco_pool_free(rd->sections, rd->nsections * sizeof(section));
    rd->sections = grown;
    rd->sections[rd->nsections].npoints = static_cast<int16_t>(n);
    rd->sections[rd->nsections].points = copy;
    // Raised last, since the lines above use the old count both as the old array's size and as the
    // index of the new entry.
    rd->nsections++;
    return 0;
}

static void release_string(string *rd)
{
    // Sizes are rebuilt from the stored counts, so npoints and nsections must still match what was
    // allocated. A section of two points gives back 48 bytes with 8-byte doubles.
    for (int i = 0; rd->sections && i < rd->nsections; i++)
        gco_pool_free(rd->sections[i].points, (size_t)rd->sections[i].npoints * 3 * sizeof(double));
    gco_pool_free(rd->sections, rd->nsections * sizeof(section));
    gco_pool_free(rd, sizeof(string));
}

string *create_string(int code, ...)
{
    string *rd = static_cast<string *>(gco_pool_alloc_record(sizeof(string)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_string");
        return nullptr;
    }
    rd->ent_type = STRING;
    va_list ap;
    va_start(ap, code);
    // Only lack of memory discards the string. Other bad input is reported and the list goes on,
    // so create_string(301, 2, nullptr, 304) returns a string with no sections.
    bool out_of_memory = false;
    for (;; code = va_arg(ap, int)) {
        short c = static_cast<short>(code);
        // Either code ends the list wherever it is read, keeping the sections appended so far.
        if (c == 304 || c == 0)
            break;
        // This code also ends the list, so no 304 is needed after it.
        if (c == -1) {
            static const double line[6] = {0, 0, 0, 1, 1, 1};
            out_of_memory |= append_section(rd, 2, line, "create_string") == GCO_ALLOC_FAILED;
            break;
        }
        if (c == 300) {
            int n = va_arg(ap, int);
            // Room for at least one point is requested, so that a null result means failure and
            // not a request for zero bytes.
            double *values = static_cast<double *>(malloc(sizeof(double) * 3 * (n > 0 ? n : 1)));
            // The doubles are taken from the argument list even when the buffer is missing;
            // otherwise the next code would be read from the middle of the coordinates.
            for (int i = 0; i < 3 * n; i++) {
                double v = va_arg(ap, double);
                if (values)
                    values[i] = v;
            }
            if (!values) {
                gco_error(GCO_ALLOC_FAILED, "create_string");
                out_of_memory = true;
            } else {
                out_of_memory |= append_section(rd, n, values, "create_string") == GCO_ALLOC_FAILED;
            }
            // append_section has made its own copy, so this buffer is only a carrier for the loose
            // arguments.
            free(values);
        } else if (c == 301) {
            int n = va_arg(ap, int);
            const double *points = va_arg(ap, const double *);
            out_of_memory |= append_section(rd, n, points, "create_string") == GCO_ALLOC_FAILED;
        } else if (c == 302) {
            // The six values must be passed as doubles. An integer literal in the call would not
            // be converted, because variable arguments carry no parameter type.
            double ends[6];
            for (double &v : ends)
                v = va_arg(ap, double);
            out_of_memory |= append_section(rd, 2, ends, "create_string") == GCO_ALLOC_FAILED;
        } else if (c == 303) {
            const double *ends = va_arg(ap, const double *);
            out_of_memory |= append_section(rd, 2, ends, "create_string") == GCO_ALLOC_FAILED;
        } else {
            gco_error(GCO_BAD_CREATE_ARG, "create_string");
        }
    }
    va_end(ap);
    if (out_of_memory) {
        release_string(rd);
        return nullptr;
    }
    return rd;
}

// Builds the first section through create_string and adds the others one by one through
// modify_string. The result is either complete or null.
string *copy_string(string **address)
{
    if (check_gco_record(STRING, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_string");
        return nullptr;
    }
    const string *s = *address;
    if (s->nsections < 0)
        return nullptr;
    if (s->nsections == 0 || !s->sections)
        return create_string(0);
    string *rd = create_string(301, (int)s->sections[0].npoints, s->sections[0].points, 304);
    for (int i = 1; rd && i < s->nsections; i++) {
        // modify_string returns the string whether or not the append worked, so the count before
        // the call is kept to detect a lost section.
        int before = rd->nsections;
        modify_string(&rd, 1, (int)s->sections[i].npoints, s->sections[i].points);
        if (check_gco_record(STRING, &rd) != 0 || rd->nsections != before + 1) {
            // A copy that lost a section is no copy.
            gco_error(GCO_BAD_OBJECT_TYPE, "copy_string");
            // This clears rd, which also ends the loop.
            free_string(&rd);
        }
    }
    // Catches a first section that create_string rejected without running out of memory: one
    // source section with a bad point count leaves 0 sections against 1, and the copy is dropped.
    if (rd && rd->nsections != s->nsections) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_string");
        free_string(&rd);
    }
    return rd;
}

// The return value does not signal failure, because a rejected operation returns the string as it
// was. Callers can compare nsections before and after, as copy_string does.
string *modify_string(string **address, int operation, ...)
{
    short op = static_cast<short>(operation);
    va_list ap;
    va_start(ap, operation);
    if (op == 1) {
        int n = va_arg(ap, int);
        const double *points = va_arg(ap, const double *);
        if (address && *address)
            append_section(*address, n, points, "modify_string");
    } else if (op == 61) {
        string **other = va_arg(ap, string **);
        if (check_gco_record(STRING, other) != 0) {
            gco_error(GCO_BAD_OBJECT_TYPE, "modify_string");
        } else if (!address) {
            gco_error(GCO_BAD_OBJECT_TYPE, "modify_string");
        } else {
            // Copy before releasing: the other string may be the one replaced.
            string *copy = copy_string(other);
            // If the copy fails, the target keeps its old string. An address holding null is a
            // valid target and simply receives the copy.
            if (copy) {
                if (*address)
                    free_string(address);
                *address = copy;
            }
        }
    } else {
        gco_error(GCO_BAD_MODIFY_ARG, "modify_string");
    }
    va_end(ap);
    return address ? *address : nullptr;
}

void free_string(string **address)
{
    // A record that fails the check is reported and left as it is, with the caller's pointer
    // unchanged.
    if (check_gco_record(STRING, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_string");
        return;
    }
    release_string(*address);
    *address = nullptr;
}

void print_string(const string *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO STRING OBJECT STRUCTURE -----------\n");
    progress_info("number of sections %d\n", (int)rd->nsections);
    for (int i = 0; rd->sections && i < rd->nsections; i++) {
        const section &sec = rd->sections[i];
        // A single section prints without a heading. Sections and points are numbered from 1 in
        // the log, so point 2 shows the coordinates at indices 3 to 5.
        if (rd->nsections > 1)
            progress_info("Segment %d\n", i + 1);
        for (int j = 0; sec.points && j < sec.npoints; j++)
            progress_info("      %d   %.8f %.8f %.8f\n", j + 1, sec.points[3 * j], sec.points[3 * j + 1],
                          sec.points[3 * j + 2]);
        progress_info(" \n");
    }
    progress_info("---------------------- END ---------------------------\n");
}
