/*
 * Builds, deep-copies, releases and prints the two facetted solid records. Creation with the full
 * mode sizes the arrays for the caller to fill; the copy functions go through that same creation
 * and then duplicate each facet's loops array on its own. A loops array carries no total length,
 * so facet_loops_length works it out from the counts inside it. A half-built record is kept in a
 * state its free function can release, which is how failures are undone.
 */
#include "gco/records/rec_fsol.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "frame/log/run_log.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/store/store.h"

namespace {

// Gives a zeroed array. Null comes back both for n below 1 and for a failed allocation, so callers
// test the count together with the pointer.
template <typename T>
T *alloc_array(int32_t n)
{
    return n > 0 ? static_cast<T *>(calloc((size_t)n, sizeof(T))) : nullptr;
}

// A copy of n int32 values; true when nothing was needed or it was made.
bool copy_ints(int32_t **to, const int32_t *from, int n)
{
    *to = nullptr;
    // A null source with a positive count also passes as success, leaving the target null.
    if (n <= 0 || !from)
        return true;
    *to = static_cast<int32_t *>(malloc((size_t)n * sizeof(int32_t)));
    if (!*to)
        return false;
    memcpy(*to, from, (size_t)n * sizeof(int32_t));
    return true;
}

const char *allocated(const void *p)
{
    return p ? "Allocated" : "NULL";
}

}  // namespace

// Steps from count to count: loops {3, 0, 1, 2, 4, 5, 6, 7, 8} with nloops 2 goes from 0 to 4 to
// 9, so 9 entries. A zero or negative count takes only its own slot. nloops must not exceed the
// loops present, since the counts are read from the array itself.
int facet_loops_length(const int32_t *loops, int nloops)
{
    if (!loops)
        return 0;
    int length = 0;
    for (int i = 0; i < nloops; i++) {
        int n = loops[length];
        length += (n > 0 ? n : 0) + 1;
    }
    return length;
}

fsol *create_fsol(int mode, ...)
{
    short m = static_cast<short>(mode);
    fsol *rd = static_cast<fsol *>(calloc(1, sizeof(fsol)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_fsol");
        return nullptr;
    }
    rd->ent_type = FCETSOL;
    if (m == -1 || m == 0)
        return rd;
    if (m != FSOL_FULL) {
        gco_error(GCO_BAD_CREATE_ARG, "create_fsol");
        return rd;
    }
    va_list ap;
    va_start(ap, mode);
    int npts = va_arg(ap, int);
    int nfac = va_arg(ap, int);
    va_end(ap);
    rd->points = npts > 0 ? static_cast<double(*)[3]>(calloc((size_t)npts, sizeof *rd->points)) : nullptr;
    rd->facets = alloc_array<Facet>(nfac);
    // The record's counts are still 0 here, so free_fsol releases the arrays without walking the
    // facets.
    if ((npts > 0 && !rd->points) || (nfac > 0 && !rd->facets)) {
        free_fsol(&rd);
        gco_error(GCO_ALLOC_FAILED, "create_fsol");
        return nullptr;
    }
    rd->npts = npts > 0 ? npts : 0;
    rd->nfac = nfac > 0 ? nfac : 0;
    // FACET_COLOUR_DEFAULT is 1 << 24: the top byte is 1 and the 24 bits below it are 0.
    for (int i = 0; i < rd->nfac; i++)
        rd->facets[i].colour = FACET_COLOUR_DEFAULT;
    return rd;
}

fsol *copy_fsol(fsol **address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_fsol");
        return nullptr;
    }
    const fsol *s = *address;
    fsol *rd = create_fsol(FSOL_FULL, (int)s->npts, (int)s->nfac);
    bool ok = rd != nullptr;
    if (ok && s->points && rd->npts > 0)
        memcpy(rd->points, s->points, (size_t)rd->npts * sizeof *rd->points);
    for (int i = 0; ok && s->facets && i < rd->nfac; i++) {
        const Facet &from = s->facets[i];
        Facet &to = rd->facets[i];
        memcpy(to.normal, from.normal, sizeof to.normal);
        // The count keeps its sign in the copy: -2 stays -2, while its loops array, say {5, 0, 1,
        // 2, 3, 4}, is copied as one loop of 6 entries.
        to.nloops = from.nloops;
        to.colour = from.colour;
        // A negative count marks a facet of more than three vertices stored as
        // one loop; reading |nloops| loops would run past that one loop.
        int loops = from.nloops < 0 ? 1 : from.nloops;
        ok = copy_ints(&to.loops, from.loops, facet_loops_length(from.loops, loops));
    }
    if (!ok) {
        free_fsol(&rd);
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_fsol");
    }
    return rd;
}

// A null address is reported as an error, but a null record is not. nfac must still match the
// facets array, as it bounds the release of the loops.
void free_fsol(fsol **address)
{
    if (!address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_fsol");
        return;
    }
    fsol *rd = *address;
    if (!rd)
        return;
    for (int i = 0; rd->facets && i < rd->nfac; i++)
        free(rd->facets[i].loops);
    free(rd->facets);
    free(rd->points);
    free(rd);
    *address = nullptr;
}

void print_fsol(const fsol *rd, int data_format)
{
    if (!rd)
        return;
    progress_info("----------- GCO FSOL OBJECT STRUCTURE -----------\n");
    progress_info("<int>   fsol->npts   = %d\n", rd->npts);
    progress_info("<int>   fsol->nfac   = %d\n", rd->nfac);
    progress_info("<int>   fsol->points = %s\n", allocated(rd->points));
    progress_info("<int>   fsol->facets = %s\n", allocated(rd->facets));
    progress_info("\n");
    progress_info("         fsol type %d\n", data_format);
    progress_info("\n");
    progress_info("-------------------------------------------------\n");
}

void print_fsol_record(const fsol *rd)
{
    print_fsol(rd, 0);
}

fsol2 *create_fsol2(int mode, ...)
{
    short m = static_cast<short>(mode);
    fsol2 *rd = static_cast<fsol2 *>(calloc(1, sizeof(fsol2)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_fsol2");
        return nullptr;
    }
    rd->ent_type = FSOL2;
    if (m == -1 || m == 0)
        return rd;
    if (m != FSOL2_FULL) {
        gco_error(GCO_BAD_CREATE_ARG, "create_fsol2");
        return rd;
    }
    va_list ap;
    va_start(ap, mode);
    int npts = va_arg(ap, int);
    int nfac = va_arg(ap, int);
    va_end(ap);
    rd->points = alloc_array<Avector>(npts);
    rd->normals = alloc_array<Avector>(npts);
    rd->facets = alloc_array<Facet2>(nfac);
    if ((npts > 0 && (!rd->points || !rd->normals)) || (nfac > 0 && !rd->facets)) {
        free_fsol2(&rd);
        gco_error(GCO_ALLOC_FAILED, "create_fsol2");
        return nullptr;
    }
    rd->npts = npts > 0 ? npts : 0;
    rd->nfac = nfac > 0 ? nfac : 0;
    // calloc left 0 in these fields; they hold -1 until the caller fills the facet in.
    for (int i = 0; i < rd->nfac; i++) {
        Facet2 &f = rd->facets[i];
        f.facet_type = -1;
        f.face_id = -1;
        f.facet_ref = -1;
        f.colour = FACET_COLOUR_DEFAULT;
    }
    return rd;
}

fsol2 *copy_fsol2(fsol2 **address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_fsol2");
        return nullptr;
    }
    const fsol2 *s = *address;
    fsol2 *rd = create_fsol2(FSOL2_FULL, (int)s->npts, (int)s->nfac);
    bool ok = rd != nullptr;
    if (ok && rd->npts > 0) {
        if (s->points)
            memcpy(rd->points, s->points, (size_t)rd->npts * sizeof(Avector));
        if (s->normals)
            memcpy(rd->normals, s->normals, (size_t)rd->npts * sizeof(Avector));
    }
    for (int i = 0; ok && s->facets && i < rd->nfac; i++) {
        const Facet2 &from = s->facets[i];
        Facet2 &to = rd->facets[i];
        // The whole-struct copy brings the source's loops pointer along. The facet must end up
        // with an array of its own, or freeing both records would free one block twice.
        to = from;
        to.loops = nullptr;
        ok = copy_ints(&to.loops, from.loops, facet_loops_length(from.loops, from.nloops));
    }
    if (ok && s->nfaces > 0 && s->ffac) {
        rd->ffac = alloc_array<Face_facets *>(s->nfaces);
        ok = rd->ffac != nullptr;
        // nfaces is set as soon as the zeroed list exists, so that free_fsol2 can walk it after a
        // failure further on; slots not reached are null.
        if (ok)
            rd->nfaces = s->nfaces;
        for (int i = 0; ok && i < s->nfaces; i++) {
            const Face_facets *from = s->ffac[i];
            if (!from)
                continue;
            Face_facets *to = static_cast<Face_facets *>(calloc(1, sizeof(Face_facets)));
            // Stored before the check, so that a Face_facets whose ids could not be copied is
            // still released with the record.
            rd->ffac[i] = to;
            ok = to && copy_ints(&to->facet_ids, from->facet_ids, from->nfacets);
            if (ok) {
                to->face_id = from->face_id;
                // Without an ids array the copy's count becomes 0, so that count and array agree.
                to->nfacets = from->facet_ids ? from->nfacets : 0;
            }
        }
    }
    if (!ok) {
        free_fsol2(&rd);
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_fsol2");
    }
    return rd;
}

void free_fsol2(fsol2 **address)
{
    if (!address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_fsol2");
        return;
    }
    fsol2 *rd = *address;
    if (!rd)
        return;
    for (int i = 0; rd->facets && i < rd->nfac; i++)
        free(rd->facets[i].loops);
    free(rd->facets);
    free(rd->points);
    free(rd->normals);
    for (int i = 0; rd->ffac && i < rd->nfaces; i++) {
        if (rd->ffac[i])
            free(rd->ffac[i]->facet_ids);
        free(rd->ffac[i]);
    }
    free(rd->ffac);
    free(rd);
    *address = nullptr;
}

void print_fsol2(const fsol2 *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO FSOL2 OBJECT STRUCTURE -----------\n");
    progress_info("<int>   fsol2->npts   = %d\n", rd->npts);
    progress_info("<int>   fsol2->nfac   = %d\n", rd->nfac);
    progress_info("<Avector>   fsol2->points = %s\n", allocated(rd->points));
    progress_info("<Avector>   fsol2->normals = %s\n", allocated(rd->normals));
    progress_info("<Facet2>   fsol->facets = %s\n", allocated(rd->facets));
    progress_info("<int>   fsol2->nfaces   = %d\n", rd->nfaces);
    progress_info("<Face_facets>   fsol->ffac = %s\n", allocated(rd->ffac));
    progress_info("\n");
    progress_info("--------------------------------------------------\n");
}

// TEXTURE_UV ends the search with 2, while CGR_FLAG only sets 1 and the scan goes on: a list with
// CGR_FLAG followed by TEXTURE_UV gives 2. Type 't', code and name must all match, and CGR_FLAG
// counts only when its first value is "CGR". An entry without attributes gives 0.
int get_fsol_data_format(const gco_data *entry)
{
    if (!entry || !entry->attributes || !entry->attributes->items)
        return 0;
    const attributes *list = entry->attributes;
    int format = 0;
    for (int i = 0; i < list->count; i++) {
        const Gco_attribute &item = list->items[i];
        if (item.type != 't')
            continue;
        if (item.code == 46239 && strcmp(item.name, "TEXTURE_UV") == 0)
            return 2;
        if (item.code == 46238 && strcmp(item.name, "CGR_FLAG") == 0 && item.count >= 1 && item.values &&
            item.values[0].t && strcmp(item.values[0].t, "CGR") == 0)
            format = 1;
    }
    return format;
}
