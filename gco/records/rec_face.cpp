// FACE record: constructor, deep copy, release and printer. Every walk over
// a face's entries counts positions domain after domain (face_entry_count).
#include "gco/records/rec_topology.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/shared_types.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

// Adds up the positive counts in nedges: {4, 0, 2} gives 6, the number of slots in use in edgeptr,
// direction and edgecurve. A null face or null nedges gives 0, and a negative count adds nothing,
// just as it prints no edges in print_face.
int32_t face_entry_count(const face *f)
{
    // The sum is kept in 64 bits so that large counts cannot overflow before the result is capped
    // at INT32_MAX.
    int64_t total = 0;
    for (int32_t d = 0; f && f->nedges && d < f->ndom; d++)
        if (f->nedges[d] > 0)
            total += f->nedges[d];
    return total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

// Mode 2100 takes solid, surfid, ndom, total and dirn, and makes the arrays for the caller to
// fill. The total is not stored, so the nedges written later must add up to at most that many
// entries; copy_face, free_face and print_face go by the counts in nedges alone. An undefined mode
// reports an error but still returns the empty record.
face *create_face(int mode, ...)
{
    short m = static_cast<short>(mode);
    face *f = static_cast<face *>(calloc(1, sizeof(face)));
    if (!f) {
        gco_error(GCO_ALLOC_FAILED, "create_face");
        return nullptr;
    }
    f->ent_type = FACE;
    f->dirn = 1;
    if (m == -1 || m == 0)
        return f;
    if (m != 2100) {
        gco_error(GCO_BAD_CREATE_ARG, "create_face");
        return f;
    }
    va_list ap;
    va_start(ap, mode);
    f->solid = va_arg(ap, int);
    f->surfid = va_arg(ap, int);
    int32_t ndom = va_arg(ap, int);
    int32_t total = va_arg(ap, int);
    f->dirn = va_arg(ap, int);
    va_end(ap);
    f->ndom = ndom > 0 ? ndom : 0;
    // At least one element is requested even for no entries or domains, so that a null pointer
    // below can only mean a failed allocation.
    size_t entries = total > 0 ? static_cast<size_t>(total) : 1;
    f->nedges = static_cast<int32_t *>(calloc(f->ndom > 0 ? static_cast<size_t>(f->ndom) : 1, sizeof(int32_t)));
    f->edgeptr = static_cast<int32_t *>(calloc(entries, sizeof(int32_t)));
    f->direction = static_cast<int32_t *>(malloc(entries * sizeof(int32_t)));
    f->edgecurve = static_cast<pcurve **>(calloc(entries, sizeof(pcurve *)));
    if (!f->nedges || !f->edgeptr || !f->direction || !f->edgecurve) {
        gco_error(GCO_ALLOC_FAILED, "create_face");
        free_face(&f);
        return nullptr;
    }
    for (size_t i = 0; i < entries; i++)
        f->direction[i] = 1;
    return f;
}

face *copy_face(face **address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_face");
        return nullptr;
    }
    face *s = *address;
    int32_t total = face_entry_count(s);
    face *f = create_face(2100, s->solid, s->surfid, s->ndom, total, s->dirn);
    if (!f)
        return nullptr;
    // The counts go in before any curve is copied: free_face reads them to find the curves to
    // release if a later copy fails. Slots not reached yet are null from calloc and are passed
    // over.
    if (s->nedges && s->ndom > 0)
        memcpy(f->nedges, s->nedges, static_cast<size_t>(s->ndom) * sizeof(int32_t));
    for (int32_t i = 0; i < total; i++) {
        f->edgeptr[i] = s->edgeptr ? s->edgeptr[i] : 0;
        f->direction[i] = s->direction ? s->direction[i] : 1;
        if (s->edgecurve && s->edgecurve[i]) {
            f->edgecurve[i] = copy_pcurve(&s->edgecurve[i]);
            if (!f->edgecurve[i]) {
                free_face(&f);
                gco_error(GCO_BAD_OBJECT_TYPE, "copy_face");
                return nullptr;
            }
        }
    }
    return f;
}

void free_face(face **address)
{
    if (!address || !*address)
        return;
    face *f = *address;
    // The count comes from nedges, so it must be taken before that array is freed.
    int32_t total = face_entry_count(f);
    for (int32_t i = 0; f->edgecurve && i < total; i++)
        if (f->edgecurve[i])
            free_pcurve(&f->edgecurve[i]);
    free(f->edgecurve);
    free(f->edgeptr);
    free(f->direction);
    free(f->nedges);
    free(f);
    *address = nullptr;
}

static void print_edge_curve(const pcurve *c)
{
    progress_info("     edgecurve degree %d\n", c->degree);
    progress_info("     edgecurve npts %d\n", c->npoints);
    progress_info("      origin %f %f %f\n", c->origin[0], c->origin[1], c->origin[2]);
    for (int i = 0; c->points && i < c->npoints; i++) {
        const double *p = c->points + static_cast<size_t>(i) * GCO_POLE_SIZE;
        // A pole takes GCO_POLE_SIZE doubles; only its first two coordinates are shown, and the
        // weight at p[3] when the curve is rational.
        if (c->rational <= 0)
            progress_info("      %d   %f %f\n", i, p[0], p[1]);
        else
            progress_info("      %d   %f %f %f\n", i, p[0], p[1], p[3]);
    }
    int nknots = gco_knot_count(c->npoints, c->degree);
    for (int i = 0; c->knots && i < nknots; i++)
        progress_info("      knot %d  %f \n", i, c->knots[i]);
    if (c->trim > 0)
        progress_info("      trim params %f %f\n", c->trim_start, c->trim_end);
}

void print_face(const face *f)
{
    if (!f)
        return;
    progress_info("----------- GCO FACE OBJECT STRUCTURE -----------\n");
    progress_info("face->solid  %d\n", f->solid);
    progress_info("face->surfid %d\n", f->surfid);
    progress_info("face->dirn   %d\n", f->dirn);
    progress_info("face->ndom   %d\n", f->ndom);
    int32_t pos = 0;
    for (int32_t d = 0; f->nedges && d < f->ndom; d++) {
        progress_info("domain %d\n", d);
        progress_info("   face->nedges[%d] %d\n", d, f->nedges[d]);
        // pos is not reset between domains: with nedges {4, 2}, edge 1 of domain 1 is at position
        // 5.
        for (int32_t i = 0; i < f->nedges[d]; i++, pos++) {
            int32_t entry = f->edgeptr ? f->edgeptr[pos] : 0;
            progress_info("   edge   %d\n", i);
            progress_info("     edgeptr %d, direction %d\n", entry, f->direction ? f->direction[pos] : 0);
            if (entry == 0)
                progress_info("   null geometry edge\n");
            if (f->edgecurve && f->edgecurve[pos])
                print_edge_curve(f->edgecurve[pos]);
        }
    }
    progress_info("---------------------- END ---------------------------\n");
}
