// PSURFACE record: constructor, deep and partial copies, release, printer.
#include "gco/records/rec_psurface.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "gco/records/surface_caches.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

// The fields that follow the poles in mode 802.
struct nurbs_fields {
    // These three pointers are borrowed from the caller until fill_nurbs has duplicated their
    // arrays; in modes 800 and 801 they stay null.
    const double *uknots;
    const double *vknots;
    const double *origin;
    int16_t uniform_u, uniform_v, rational, uclosed, vclosed, iges_type, planar;
};

// Rows and pole block for nrows x ncols poles copied from `poles`; -1 when
// memory ran out (the record then owns whatever was had).
int fill_poles(psurface *s, const double *poles)
{
    // Both factors are widened first, so the product is formed in size_t and not in int. The
    // counts must already be in the record and be at least 1.
    size_t count = static_cast<size_t>(s->nrows) * static_cast<size_t>(s->ncols);
    // calloc leaves rows[0] null until the block exists, so release_arrays can clean up when the
    // block allocation below fails.
    s->rows = static_cast<double **>(calloc(static_cast<size_t>(s->nrows), sizeof(double *)));
    if (!s->rows)
        return -1;
    double *block = gco_dup_array(poles, count * GCO_POLE_SIZE);
    if (!block)
        return -1;
    // Each row pointer steps ncols poles through the one block: with ncols 4 and four doubles to a
    // pole, rows[1] starts at double 16.
    for (int r = 0; r < s->nrows; r++)
        s->rows[r] = block + static_cast<size_t>(r) * s->ncols * GCO_POLE_SIZE;
    return 0;
}

int fill_nurbs(psurface *s, const nurbs_fields &n)
{
    // Sizes come from the counts and degrees already stored in the record. By the header's
    // convention 4 poles of degree 3 take 4 + 3 - 1 = 6 knots. Both duplicates are tried before
    // the test, and one that succeeded stays with the record for release_arrays.
    s->uknots = gco_dup_array(n.uknots, static_cast<size_t>(gco_knot_count(s->ncols, s->degree_u)));
    s->vknots = gco_dup_array(n.vknots, static_cast<size_t>(gco_knot_count(s->nrows, s->degree_v)));
    if (!s->uknots || !s->vknots)
        return -1;
    memcpy(s->origin, n.origin, sizeof s->origin);
    s->uniform_u = n.uniform_u;
    s->uniform_v = n.uniform_v;
    s->rational = n.rational;
    s->uclosed = n.uclosed;
    s->vclosed = n.vclosed;
    s->iges_type = n.iges_type;
    s->planar = n.planar;
    return 0;
}

// Works on a half-built record too, because unfilled pointers are null from calloc and free
// accepts null. The counts are left as they were.
void release_arrays(psurface *s)
{
    if (s->rows) {
        // rows[0] is the start of the pole block, so this one call frees the poles of every row.
        // It must come before the row table is freed, and nothing may point rows[0] elsewhere.
        free(s->rows[0]);
        free(s->rows);
    }
    free(s->uknots);
    free(s->vknots);
    s->rows = nullptr;
    s->uknots = s->vknots = nullptr;
}

void set_default_surface(psurface *s)
{
    // The second row repeats the first one unit higher in z, so the degree 1 direction runs
    // straight from z = 0 to z = 1.
    static const double poles[2][4][4] = {
        {{0, 0, 0, 1}, {1, 1, 0, 1}, {1, 0, 0, 1}, {1, -1, 0, 1}},
        {{0, 0, 1, 1}, {1, 1, 1, 1}, {1, 0, 1, 1}, {1, -1, 1, 1}},
    };
    s->form = 'z';
    s->degree_u = 3;
    s->degree_v = 1;
    s->ncols = 4;
    s->nrows = 2;
    if (fill_poles(s, &poles[0][0][0]) != 0)
        s->nrows = -1;  // marks the failure for the caller
}

// The poles of every row, row after row, in one new array.
double *gather_poles(const psurface *s)
{
    size_t per_row = static_cast<size_t>(s->ncols) * GCO_POLE_SIZE;
    double *poles = static_cast<double *>(malloc(static_cast<size_t>(s->nrows) * per_row * sizeof(double)));
    if (!poles)
        return nullptr;
    // Reading through the row pointers packs rows that do not lie back to back in the source,
    // which is how fit_psurface_record gets a smaller block.
    for (int r = 0; r < s->nrows; r++)
        memcpy(poles + r * per_row, s->rows[r], per_row * sizeof(double));
    return poles;
}

// Knot lines of the printer: seven knots beside the label, then eight to a
// line, and the last line always ended.
void print_knot_run(const char *label, const double *knots, int count)
{
    progress_info("%s", label);
    bool ended = false;
    for (int i = 0; knots && i < count; i++) {
        progress_info(" %f", knots[i]);
        // Lines end after knots 7, 15, 23 and so on. With 9 knots the last two leave this false,
        // and the test after the loop closes their line; a null array or a zero count gets its
        // line end there too.
        ended = (i + 1 == 7) || (i + 1 > 7 && (i + 1 - 7) % 8 == 0);
        if (ended)
            progress_info(" \n");
    }
    if (!ended)
        progress_info(" \n");
}

}  // namespace

// The caller owns whatever comes back and releases it with free_psurface, including the empty
// record that an unknown mode yields along with its error.
psurface *create_psurface(int mode, ...)
{
    short m = static_cast<short>(mode);
    psurface *s = static_cast<psurface *>(calloc(1, sizeof(psurface)));
    if (!s) {
        gco_error(GCO_ALLOC_FAILED, "create_psurface");
        return nullptr;
    }
    s->ent_type = PSURFACE;
    if (m == 0)
        return s;
    if (m == -1) {
        set_default_surface(s);
        if (s->nrows < 0) {
            // This call clears s through its address, so the shared return below hands back null
            // after a failure.
            free_psurface(&s);
            gco_error(GCO_ALLOC_FAILED, "create_psurface");
        }
        return s;
    }
    if (m < 800 || m > 802) {
        gco_error(GCO_BAD_CREATE_ARG, "create_psurface");
        return s;
    }
    va_list ap;
    va_start(ap, mode);
    // The reads must match the caller's arguments in order and type. Small integers arrive
    // promoted to int, and extra must be passed as a double: a plain integer 0 there would not be
    // read correctly.
    int degree_u = va_arg(ap, int);
    int degree_v = va_arg(ap, int);
    int ncols = va_arg(ap, int);
    int nrows = va_arg(ap, int);
    const double *poles = va_arg(ap, const double *);
    s->extra = va_arg(ap, double);
    nurbs_fields n{};
    if (m == 802) {
        n.uknots = va_arg(ap, const double *);
        n.vknots = va_arg(ap, const double *);
        n.origin = va_arg(ap, const double *);
        n.uniform_u = static_cast<int16_t>(va_arg(ap, int));
        n.uniform_v = static_cast<int16_t>(va_arg(ap, int));
        n.rational = static_cast<int16_t>(va_arg(ap, int));
        n.uclosed = static_cast<int16_t>(va_arg(ap, int));
        n.vclosed = static_cast<int16_t>(va_arg(ap, int));
        n.iges_type = static_cast<int16_t>(va_arg(ap, int));
        n.planar = static_cast<int16_t>(va_arg(ap, int));
    }
    va_end(ap);
    // The record owns no arrays yet, so a plain free is enough here and in the range test below.
    if (!poles || (m == 802 && (!n.uknots || !n.vknots || !n.origin))) {
        free(s);
        gco_error(GCO_NULL_POINTER, "create_psurface");
        return nullptr;
    }
    // A grid needs at least one pole each way and a knot vector that is not
    // empty; anything else would size arrays from nonsense.
    if (ncols < 1 || nrows < 1 || ncols > INT16_MAX || nrows > INT16_MAX || degree_u < 0 || degree_v < 0 ||
        degree_u > INT16_MAX || degree_v > INT16_MAX ||
        (m == 802 && (gco_knot_count(ncols, degree_u) < 1 || gco_knot_count(nrows, degree_v) < 1))) {
        // One pole of degree 0 would need 1 + 0 - 1 = 0 knots, so mode 802 refuses it while modes
        // 800 and 801 accept it.
        free(s);
        gco_error(GCO_BAD_CREATE_ARG, "create_psurface");
        return nullptr;
    }
    s->form = m == 800 ? 's' : (m == 801 ? 'z' : 'n');
    // The range test makes these narrowing casts lossless. They must precede the fill functions,
    // which size their arrays from the record.
    s->degree_u = static_cast<int16_t>(degree_u);
    s->degree_v = static_cast<int16_t>(degree_v);
    s->ncols = static_cast<int16_t>(ncols);
    s->nrows = static_cast<int16_t>(nrows);
    if (fill_poles(s, poles) != 0 || (m == 802 && fill_nurbs(s, n) != 0)) {
        release_arrays(s);
        free(s);
        gco_error(GCO_ALLOC_FAILED, "create_psurface");
        return nullptr;
    }
    return s;
}

psurface *copy_psurface(psurface **address)
{
    if (check_gco_record(PSURFACE, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_psurface");
        return nullptr;
    }
    const psurface *s = *address;
    // A source without poles copies to a fresh empty record, so its flags, origin and codes are
    // not carried over.
    if (!s->rows || s->nrows < 1 || s->ncols < 1)
        return create_psurface(0);
    if (s->form != 'n' && s->form != 's' && s->form != 'z') {
        gco_error(GCO_BAD_COPY_ARG, "copy_psurface");
        return nullptr;
    }
    double *poles = gather_poles(s);
    if (!poles) {
        gco_error(GCO_ALLOC_FAILED, "copy_psurface");
        return nullptr;
    }
    psurface *c;
    // The int16_t fields are promoted to int in the variable argument list, which is what
    // create_psurface reads. A source of form 'n' without knots fails there with the null pointer
    // error.
    if (s->form == 'n')
        c = create_psurface(802, s->degree_u, s->degree_v, s->ncols, s->nrows, poles, s->extra, s->uknots, s->vknots,
                            s->origin, s->uniform_u, s->uniform_v, s->rational, s->uclosed, s->vclosed, s->iges_type,
                            s->planar);
    else
        c = create_psurface(s->form == 's' ? 800 : 801, s->degree_u, s->degree_v, s->ncols, s->nrows, poles, s->extra);
    // The new record holds its own duplicate of the poles, so the packed array is no longer
    // needed, whether or not the call succeeded.
    free(poles);
    if (!c)
        return nullptr;
    // A uniform or Bezier copy keeps its placement and flags as well: the
    // copy must lie where the source lies.
    memcpy(c->origin, s->origin, sizeof c->origin);
    c->uniform_u = s->uniform_u;
    c->uniform_v = s->uniform_v;
    c->rational = s->rational;
    c->uclosed = s->uclosed;
    c->vclosed = s->vclosed;
    c->iges_type = s->iges_type;
    c->planar = s->planar;
    // The constructor has no arguments for these three codes, so they are carried over here for
    // form 'n' as well.
    c->degen_code = s->degen_code;
    c->reserved = s->reserved;
    c->pdegen_code = s->pdegen_code;
    return c;
}

int fit_psurface_record(psurface **address, size_t held_poles)
{
    if (check_gco_record(PSURFACE, address) != 0)
        return -1;
    const psurface *s = *address;
    // An empty record or one of unknown form counts as nothing to shrink, not as a failure;
    // testing the form here also avoids the error copy_psurface would report.
    if (!s->rows || s->nrows < 1 || s->ncols < 1 || (s->form != 'n' && s->form != 's' && s->form != 'z'))
        return 0;
    // The block is kept when more than three quarters of it is used. With 100 poles held, 76 used
    // gives 304 > 300 and nothing happens, while 75 gives 300 > 300, which is false, and the
    // record is made again.
    const size_t used = static_cast<size_t>(s->nrows) * static_cast<size_t>(s->ncols);
    // Only a block of which a good part lies unused is made again.
    if (4 * used > 3 * held_poles)
        return 0;
    psurface *fitted = copy_psurface(address);
    if (!fitted)
        return -1;
    // The old record goes only once the copy exists, so a failed copy leaves the caller's record
    // intact. After this, other pointers to the old record, its rows or its cache are dangling.
    free_psurface(address);
    *address = fitted;
    return 0;
}

void free_psurface(psurface **address)
{
    if (check_gco_record(PSURFACE, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_psurface");
        return;
    }
    psurface *s = *address;
    release_arrays(s);
    if (s->cache)
        free_psurface_cache(&s->cache);
    free(s);
    *address = nullptr;
}

int psurface_without_content(const void *record)
{
    const psurface *s = static_cast<const psurface *>(record);
    // Only the row table decides; the counts and the form are not looked at.
    return !s || !s->rows;
}

void print_psurface(const psurface *s)
{
    if (!s)
        return;
    progress_info("----------- GCO PSURFACE OBJECT STRUCTURE -----------\n");
    progress_info("psurface  degree u %d,  v %d\n", s->degree_u, s->degree_v);
    progress_info("psurface  ncols %d,  nrows %d\n", s->ncols, s->nrows);
    progress_info("psurface  uclosed %d,  vclosed %d\n", s->uclosed, s->vclosed);
    progress_info("      origin %.9f %.9f %.9f\n", s->origin[0], s->origin[1], s->origin[2]);
    for (int r = 0; s->rows && r < s->nrows; r++) {
        progress_info("Row %d\n", r);
        const double *p = s->rows[r];
        for (int i = 0; p && i < s->ncols; i++, p += GCO_POLE_SIZE) {
            // The weight is printed only for a rational surface, although every pole stores one.
            if (s->rational <= 0)
                progress_info("      %d   %.9f %.9f %.9f\n", i, p[0], p[1], p[2]);
            else
                progress_info("      %d   %.9f %.9f %.9f %f\n", i, p[0], p[1], p[2], p[3]);
        }
    }
    if (s->form == 'n') {
        print_knot_run(" \nU knots ", s->uknots, gco_knot_count(s->ncols, s->degree_u));
        print_knot_run(" \nV knots ", s->vknots, gco_knot_count(s->nrows, s->degree_v));
        progress_info("\n\n  uniform in u %d\n", s->uniform_u);
        progress_info("  uniform in v %d\n", s->uniform_v);
        progress_info("  rational %d\n", s->rational);
        progress_info("  uclosed %d\n", s->uclosed);
        progress_info("  vclosed %d\n", s->vclosed);
        progress_info("  iges_type %d\n", s->iges_type);
        progress_info("  planar %d", s->planar);
        progress_info(" \n");
        progress_info(" \n");
    }
    progress_info("---------------------- END ---------------------------\n");
}
