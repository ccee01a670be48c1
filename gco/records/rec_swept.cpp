// Generators, tabulated cylinders, surfaces of revolution and ruled
// surfaces: constructors, copies, releases and printers.
#include "gco/records/rec_swept.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"
#include "gco/records/surface_caches.h"
#include "platform/os/math_constants.h"

#include <cstdarg>
#include <cstdlib>

namespace {

// The types a generator may hold. The constructors and the copy and release helpers all test
// against this list before using a record's type, so a new curve type must be added here first.
bool is_generator_type(int type)
{
    return type == POINT || type == CONIC || type == STRING || type == PCURVE || type == PSURFACE;
}

// The held record is copied, released and printed by the store's own
// functions for its type (qx_copy_point, copy_conic, copy_string,
// copy_pcurve, copy_psurface and their releases and printers).
void *copy_curve(int type, void **address)
{
    const gco_kind_ops *ops = is_generator_type(type) ? gco_kind(type) : nullptr;
    // Null covers an unsupported type, a type without a copy function and a missing record alike;
    // reporting is left to the caller.
    if (!ops || !ops->copy || !address || !*address)
        return nullptr;
    return ops->copy(address);
}

void free_curve(int type, void **address)
{
    // Looks up the release function by the same type that was used to copy the record, so the type
    // stored beside the curve must stay true to it.
    const gco_kind_ops *ops = is_generator_type(type) ? gco_kind(type) : nullptr;
    if (ops && ops->release && address && *address)
        ops->release(address);
}

// A generator holding a copy of the temporary record, which is released.
generator *generator_of(int type, void *record)
{
    // Takes over the record: it is copied into the generator and then released, even when no
    // generator could be made. Callers can therefore pass a freshly created record directly and
    // must not use it afterwards.
    generator *g = create_generator(1200, type, &record);
    free_curve(type, &record);
    return g;
}

generator *line_generator(double x0, double y0, double z0, double x1, double y1, double z1)
{
    // The parameters are doubles, so the integer literals used by callers are converted before
    // they reach the variable arguments of create_string. The closing 304 ends its code list.
    return generator_of(STRING, create_string(302, x0, y0, z0, x1, y1, z1, 304));
}

void check_generator(generator *g, const char *name)
{
    // Only reports; the generator is neither released nor replaced. The constructors call this
    // last and still return the surface with whatever parts it has.
    if (check_gco_record(GENERATOR, &g) != 0)
        gco_error(GCO_BAD_OBJECT_TYPE, name);
}

void check_string(string *s, const char *name)
{
    if (check_gco_record(STRING, &s) != 0)
        gco_error(GCO_BAD_OBJECT_TYPE, name);
}

// A generator holding a copy of the record of the given generator, or none
// when it is missing.
generator *copy_held(generator *const *address)
{
    // A missing generator passes through as null without a report here. The constructors detect it
    // afterwards with check_generator.
    if (!address || !*address)
        return nullptr;
    generator *g = *address;
    return create_generator(1200, static_cast<int>(g->type), &g->curve);
}

template <typename R>
R *alloc_record(int type, const char *name)
{
    // Zeroed memory makes every pointer start as null, so a surface left incomplete by its
    // constructor can be tested and released part by part. These records come from calloc and end
    // with free, unlike strings, which use the store's pool.
    R *r = static_cast<R *>(calloc(1, sizeof(R)));
    if (!r)
        gco_error(GCO_ALLOC_FAILED, name);
    else
        r->ent_type = type;
    return r;
}

}  // namespace

// ---- generator ---------------------------------------------------------------

generator *create_generator(int mode, ...)
{
    short m = static_cast<short>(mode);
    int type = 0;
    void **address = nullptr;
    if (m == 1200) {
        // The arguments are read and the type tested before anything is allocated, so a rejected
        // call has nothing to release.
        va_list ap;
        va_start(ap, mode);
        type = va_arg(ap, int);
        address = va_arg(ap, void **);
        va_end(ap);
        if (!is_generator_type(type)) {
            gco_error(GCO_BAD_CREATE_ARG, "create_generator");
            return nullptr;
        }
    } else if (m != -1 && m != 0) {
        gco_error(GCO_BAD_CREATE_ARG, "create_generator");
        return nullptr;
    }
    generator *g = alloc_record<generator>(GENERATOR, "create_generator");
    if (!g)
        return nullptr;
    // Returns before the check below, because an empty generator has no curve to check.
    if (m == 0)
        return g;
    if (m == -1) {
        type = POINT;
        g->curve = create_point(100, 0.0, 0.0, 0.0);
    } else {
        g->curve = copy_curve(type, address);
    }
    // Stored as a char, so the functions that pass it on through variable arguments widen it back
    // to int.
    g->type = static_cast<char>(type);
    // A failed check is reported but the generator is still returned, and its curve may be null.
    // Code that uses a generator has to test the curve as well as the generator.
    if (check_gco_record(type, &g->curve) != 0)
        gco_error(GCO_BAD_OBJECT_TYPE, "create_generator");
    return g;
}

generator *copy_generator(generator **address)
{
    // An empty generator is refused here, so one made with mode 0 cannot be copied by this
    // function.
    if (!address || !*address || !is_generator_type((*address)->type) || !(*address)->curve) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_generator");
        return nullptr;
    }
    return copy_held(address);
}

void free_generator(generator **address)
{
    if (check_gco_record(GENERATOR, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_generator");
        return;
    }
    generator *g = *address;
    // The held curve is released according to its type before the generator that names that type.
    if (g->curve)
        free_curve(g->type, &g->curve);
    free(g);
    *address = nullptr;
}

// Returns 1 for a null record or one without a directrix, a generator or the generator's curve,
// otherwise 0. A cylinder made with mode 0 gives 1.
int tcylinder_without_content(const void *record)
{
    const tcylinder *t = static_cast<const tcylinder *>(record);
    return !t || !t->directrix || !t->generator || !t->generator->curve;
}

int srevolution_without_content(const void *record)
{
    const srevolution *s = static_cast<const srevolution *>(record);
    // The axis counts as content too: a surface with a complete generator but no axis still gives
    // 1.
    return !s || !s->generator || !s->generator->curve || !s->axis;
}

int rsurface_without_content(const void *record)
{
    const rsurface *r = static_cast<const rsurface *>(record);
    // Tests the array of curves but not its two entries, so a result of 0 does not promise that
    // both curves are present.
    return !r || !r->corners || !r->curves;
}

void print_generator_curve(const generator *g)
{
    if (!g || !g->curve)
        return;
    // Points and parametric surfaces are valid generator content but are not printed here; for
    // them the log shows only the heading written by the caller.
    if (g->type == CONIC || g->type == STRING || g->type == PCURVE) {
        const gco_kind_ops *ops = gco_kind(g->type);
        if (ops && ops->print)
            ops->print(g->curve);
    }
    // Flushed after each curve, also when the type was not printed, so the log on disk is current
    // up to this point.
    if (g_run_log.progress_file)
        fflush(g_run_log.progress_file);
}

// ---- tabulated cylinder ------------------------------------------------------

tcylinder *create_tcylinder(int mode, ...)
{
    short m = static_cast<short>(mode);
    tcylinder *t = alloc_record<tcylinder>(TCYLINDER, "create_tcylinder");
    if (!t)
        return nullptr;
    // With the low bound zeroed by the allocation, modes 0 and -1 both give the range 0 to 1. Mode
    // 1100 overwrites both values.
    t->high_bound = 1.0;
    if (m == 0)
        return t;
    if (m == -1) {
        // The default directrix runs from (0, 0, 0) to (0, 0, 1), and the generator is the default
        // conic.
        t->directrix = line_generator(0, 0, 0, 0, 0, 1);
        t->generator = generator_of(CONIC, create_conic(-1));
    } else if (m == 1100) {
        va_list ap;
        va_start(ap, mode);
        // The order is low bound, high bound, then type and record address for the directrix and
        // again for the generator curve. All six are read before either type is tested.
        t->low_bound = va_arg(ap, double);
        t->high_bound = va_arg(ap, double);
        int directrix_type = va_arg(ap, int);
        void **directrix = va_arg(ap, void **);
        int generator_type = va_arg(ap, int);
        void **curve = va_arg(ap, void **);
        va_end(ap);
        // A bad type still returns the cylinder. Here it has its bounds but neither generator; a
        // bad generator type below leaves the directrix in place and the generator null.
        if (!is_generator_type(directrix_type)) {
            gco_error(GCO_BAD_CREATE_ARG, "create_tcylinder");
            return t;
        }
        // The record at the given address is copied, so the caller goes on owning the original.
        t->directrix = create_generator(1200, directrix_type, directrix);
        if (!is_generator_type(generator_type)) {
            gco_error(GCO_BAD_CREATE_ARG, "create_tcylinder");
            return t;
        }
        t->generator = create_generator(1200, generator_type, curve);
    } else {
        gco_error(GCO_BAD_CREATE_ARG, "create_tcylinder");
        return t;
    }
    check_generator(t->directrix, "create_tcylinder");
    check_generator(t->generator, "create_tcylinder");
    return t;
}

tcylinder *copy_tcylinder(tcylinder **address)
{
    if (check_gco_record(TCYLINDER, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_tcylinder");
        return nullptr;
    }
    tcylinder *s = *address;
    // Without both generators there are no types to pass on, so the copy is a fresh default
    // cylinder with bounds 0 and 1.
    if (!s->directrix || !s->generator)
        return create_tcylinder(0);
    // The held curves are passed directly and wrapped in new generators by the constructor. The
    // cache is not passed on, so the copy starts with a zeroed one.
    tcylinder *t = create_tcylinder(1100, s->low_bound, s->high_bound, static_cast<int>(s->directrix->type),
                                    &s->directrix->curve, static_cast<int>(s->generator->type), &s->generator->curve);
    if (check_gco_record(TCYLINDER, &t) != 0)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_tcylinder");
    return t;
}

void free_tcylinder(tcylinder **address)
{
    if (check_gco_record(TCYLINDER, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_tcylinder");
        return;
    }
    tcylinder *t = *address;
    if (t->directrix)
        free_generator(&t->directrix);
    if (t->generator)
        free_generator(&t->generator);
    // The cache belongs to the cylinder and must be released while the record that holds it still
    // exists.
    free_tcylinder_cache(&t->cache);
    free(t);
    *address = nullptr;
}

void print_tcylinder(const tcylinder *t)
{
    if (!t)
        return;
    progress_info("----------- GCO TCYL OBJECT STRUCTURE -----------\n \n");
    progress_info("   low bound %f   high bound %f\n", t->low_bound, t->high_bound);
    progress_info("Directrix \n");
    print_generator_curve(t->directrix);
    progress_info("Generator curve \n");
    print_generator_curve(t->generator);
    progress_info("----- TCYLINDER   ---- END ---------------------------\n");
}

// ---- surface of revolution ---------------------------------------------------

srevolution *create_srevolution(int mode, ...)
{
    short m = static_cast<short>(mode);
    srevolution *s = alloc_record<srevolution>(SREVOLUTION, "create_srevolution");
    if (!s)
        return nullptr;
    if (m == 0)
        return s;
    if (m == -1) {
        // A full turn about the Y direction: the axis runs from (0, 0, 0) to (0, 1, 0), the angles
        // from the zeroed start to two pi, and the profile from (0, 0, 0) to (1, 1, 1).
        s->axis = create_string(302, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 304);
        s->end_angle = QX_TWO_PI;
        s->generator = line_generator(0, 0, 0, 1, 1, 1);
    } else if (m == 1300) {
        va_list ap;
        va_start(ap, mode);
        s->start_angle = va_arg(ap, double);
        s->end_angle = va_arg(ap, double);
        // The profile arrives as the address of a whole generator, so its type comes with it.
        // create_tcylinder instead takes a type and a bare curve record.
        string **axis = va_arg(ap, string **);
        generator **g = va_arg(ap, generator **);
        va_end(ap);
        s->axis = copy_string(axis);
        s->generator = copy_held(g);
    } else {
        gco_error(GCO_BAD_CREATE_ARG, "create_srevolution");
        return s;
    }
    // A part that could not be copied is reported here, but the surface is returned without it.
    // Callers can use srevolution_without_content to find out.
    check_string(s->axis, "create_srevolution");
    check_generator(s->generator, "create_srevolution");
    return s;
}

srevolution *copy_srevolution(srevolution **address)
{
    if (check_gco_record(SREVOLUTION, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_srevolution");
        return nullptr;
    }
    srevolution *s = *address;
    // A surface lacking either part is copied as a default one, with both angles 0.
    if (!s->axis || !s->generator)
        return create_srevolution(0);
    srevolution *c = create_srevolution(1300, s->start_angle, s->end_angle, &s->axis, &s->generator);
    if (check_gco_record(SREVOLUTION, &c) != 0)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_srevolution");
    return c;
}

void free_srevolution(srevolution **address)
{
    if (check_gco_record(SREVOLUTION, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_srevolution");
        return;
    }
    srevolution *s = *address;
    // Tested first because a surface made with mode 0, or one whose copy failed, may lack either
    // part.
    if (s->axis)
        free_string(&s->axis);
    if (s->generator)
        free_generator(&s->generator);
    free_srevolution_cache(&s->cache);
    free(s);
    *address = nullptr;
}

void print_srevolution(const srevolution *s)
{
    if (!s)
        return;
    progress_info("----------- GCO SREV OBJECT STRUCTURE -----------\n");
    progress_info("   start angle %f   end angle %f\n", s->start_angle, s->end_angle);
    progress_info("Axis \n");
    print_string(s->axis);
    progress_info("Generator curve \n");
    print_generator_curve(s->generator);
    progress_info("----- SREVOLUTION ---- END ---------------------------\n");
}

// ---- ruled surface -----------------------------------------------------------

rsurface *create_rsurface(int mode, ...)
{
    short m = static_cast<short>(mode);
    rsurface *r = alloc_record<rsurface>(RSURFACE, "create_rsurface");
    if (!r)
        return nullptr;
    if (m == 0)
        return r;
    // Rejected before the array of curves is allocated, so the returned record has a null curves
    // pointer, just as in mode 0. Readers must test that pointer before indexing it.
    if (m != -1 && m != 1400) {
        gco_error(GCO_BAD_CREATE_ARG, "create_rsurface");
        return r;
    }
    // The array has exactly two slots, both null until filled, so one failed curve leaves a record
    // that free_rsurface can still release.
    r->curves = static_cast<generator **>(calloc(2, sizeof(generator *)));
    if (!r->curves) {
        free(r);
        gco_error(GCO_ALLOC_FAILED, "create_rsurface");
        return nullptr;
    }
    if (m == -1) {
        // The corners are listed as start of curve 1, start of curve 2, end of curve 1, end of
        // curve 2: (0, 0, 0), (0, 1, 0), (1, 0, 0), (1, 1, 0). They match the two lines created
        // below, so changing one means changing the other.
        static const double corners[12] = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0};
        r->corners = create_string(301, 4, corners, 304);
        r->curves[0] = line_generator(0, 0, 0, 1, 0, 0);
        r->curves[1] = line_generator(0, 1, 0, 1, 1, 0);
    } else {
        va_list ap;
        va_start(ap, mode);
        r->jdir = va_arg(ap, int);
        r->pform = va_arg(ap, int);
        r->vstart = va_arg(ap, double);
        r->vend = va_arg(ap, double);
        string **corners = va_arg(ap, string **);
        generator **g1 = va_arg(ap, generator **);
        generator **g2 = va_arg(ap, generator **);
        va_end(ap);
        r->corners = copy_string(corners);
        // A null generator leaves its slot null, and the checks after this branch report it.
        r->curves[0] = copy_held(g1);
        r->curves[1] = copy_held(g2);
    }
    check_string(r->corners, "create_rsurface");
    check_generator(r->curves[0], "create_rsurface");
    check_generator(r->curves[1], "create_rsurface");
    return r;
}

rsurface *copy_rsurface(rsurface **address)
{
    if (check_gco_record(RSURFACE, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_rsurface");
        return nullptr;
    }
    rsurface *s = *address;
    if (!s->corners || !s->curves)
        return create_rsurface(0);
    // The two slots are passed by address even if one is null. copy_held then leaves the same slot
    // empty in the copy, and the constructor reports it.
    rsurface *c =
        create_rsurface(1400, s->jdir, s->pform, s->vstart, s->vend, &s->corners, &s->curves[0], &s->curves[1]);
    if (check_gco_record(RSURFACE, &c) != 0)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_rsurface");
    return c;
}

void free_rsurface(rsurface **address)
{
    if (check_gco_record(RSURFACE, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_rsurface");
        return;
    }
    rsurface *r = *address;
    if (r->corners)
        free_string(&r->corners);
    if (r->curves) {
        // Each curve is released before the array, and an empty slot is skipped because
        // free_generator is meant for an existing record.
        for (int i = 0; i < 2; i++)
            if (r->curves[i])
                free_generator(&r->curves[i]);
        free(r->curves);
    }
    free(r);
    *address = nullptr;
}

void print_rsurface(const rsurface *r)
{
    if (!r)
        return;
    progress_info("----------- GCO RSURFACE OBJECT STRUCTURE -----------\n");
    // Only 0 and 1 have a meaning for jdir, as for pform below. The constructor stores other
    // numbers unchecked, so they can turn up here and are printed as unknown.
    if (r->jdir == 0)
        progress_info("   jdir = 0 => start of curve 1 joined to start of curve 2\n");
    else if (r->jdir == 1)
        progress_info("   jdir = 1 => start of curve 1 joined to end of curve 2\n");
    else
        progress_info("   jdir = %d unknown type\n", r->jdir);
    if (r->pform == 0)
        progress_info("   pform = 0 => relative parameter on each curve joined\n");
    else if (r->pform == 1)
        progress_info("   pform = 1 => relative distance on each curve joined\n");
    else
        progress_info("   pform = %d unknown type\n", r->pform);
    progress_info("   Vstart %f  Vend %f\n\n", r->vstart, r->vend);
    progress_info("Generator curve 1\n");
    // A surface made with mode 0 has no array of curves. Null is passed instead, and
    // print_generator_curve returns at once, leaving only the heading.
    print_generator_curve(r->curves ? r->curves[0] : nullptr);
    progress_info(" \nGenerator curve 2\n");
    print_generator_curve(r->curves ? r->curves[1] : nullptr);
    progress_info(" \n----- RSURFACE ---- END ---------------------------\n");
}
