// PCURVE record: constructor by mode, deep copy, release and printer.
#include "gco/records/rec_pcurve.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "gco/store/store_pool.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/pcurve_cache.h"

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The record's size keeps the doubles after it aligned; the held field
// lives in padding, so the record is as large as before it was added.
static_assert(sizeof(pcurve) % alignof(double) == 0, "the held doubles follow the record");
static_assert(sizeof(pcurve) == 120, "pcurve layout");

static double *held_values(pcurve *rd)
{
    return reinterpret_cast<double *>(rd + 1);
}

// 1 when `p` points into the doubles held in the record's own block.
static int is_held(const pcurve *rd, const double *p)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(p), first = reinterpret_cast<uintptr_t>(rd + 1);
    return p && rd->held > 0 && at >= first && at < first + (uintptr_t)rd->held * sizeof(double);
}

// Frees *array unless it lies in the record's own block; *array is null after.
static void drop_array(pcurve *rd, double **array)
{
    if (!is_held(rd, *array))
        free(*array);
    *array = nullptr;
}

void drop_pcurve_points(pcurve *rd)
{
    if (rd)
        drop_array(rd, &rd->points);
}

void drop_pcurve_knots(pcurve *rd)
{
    if (rd)
        drop_array(rd, &rd->knots);
}

static void release_pcurve(pcurve *rd)
{
    drop_pcurve_points(rd);
    drop_pcurve_knots(rd);
    free_pcurve_cache(&rd->cache);
    gco_pool_free(rd, sizeof(pcurve) + (size_t)rd->held * sizeof(double));
}

// What a mode's arguments say, read before the record is made so that the
// record, its poles and its knots come in one block.
struct pcurve_args {
    char form;  // 0 for the empty record
    int degree, npoints;
    const double *points, *knots, *origin, *range;
    int trim;
    int16_t flags[5];  // uniform, rational, closed, iges_type, planar
};

// The default curve: a degree-2 Bezier of four unit-weight poles.
static const double kDefaultPoles[4 * GCO_POLE_SIZE] = {0, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, -1, 0, 1};

// Reads the mode's arguments; 0 or the gco_error code to report (no record
// then). An undefined mode reports its error here and gives the empty record.
static int read_pcurve_args(short m, va_list ap, pcurve_args *a)
{
    switch (m) {
    case -1:
        a->form = 'z';
        a->degree = 2;
        a->npoints = 4;
        a->points = kDefaultPoles;
        return 0;
    case 0:
        return 0;
    case 700:
    case 701:
        a->form = m == 700 ? 's' : 'z';
        a->degree = va_arg(ap, int);
        a->npoints = va_arg(ap, int);
        a->points = va_arg(ap, const double *);
        break;
    case 702:
        a->form = 'n';
        a->degree = va_arg(ap, int);
        a->npoints = va_arg(ap, int);
        a->points = va_arg(ap, const double *);
        a->knots = va_arg(ap, const double *);
        a->origin = va_arg(ap, const double *);
        a->trim = va_arg(ap, int);
        a->range = va_arg(ap, const double *);
        for (int16_t &f : a->flags)
            f = static_cast<int16_t>(va_arg(ap, int));
        if (!a->knots || !a->origin || !a->range)
            return GCO_NULL_POINTER;
        break;
    default:
        gco_error(GCO_BAD_CREATE_ARG, "create_pcurve");
        return 0;
    }
    if (!a->points)
        return GCO_NULL_POINTER;
    if (a->degree < 1 || a->npoints < 1 || a->degree > INT16_MAX || a->npoints > INT16_MAX)
        return GCO_BAD_CREATE_ARG;
    return 0;
}

// The doubles the record holds after it: the poles, then the knots (none
// for the default Bezier and the empty record).
static size_t held_count(short m, const pcurve_args &a)
{
    if (!a.form)
        return 0;
    const size_t poles = (size_t)a.npoints * GCO_POLE_SIZE;
    return m == -1 ? poles : poles + (size_t)gco_knot_count(a.npoints, a.degree);
}

static void fill_pcurve(pcurve *rd, short m, const pcurve_args &a)
{
    if (!a.form)
        return;
    rd->form = a.form;
    rd->degree = static_cast<int16_t>(a.degree);
    rd->npoints = static_cast<int16_t>(a.npoints);
    rd->points = held_values(rd);
    memcpy(rd->points, a.points, (size_t)a.npoints * GCO_POLE_SIZE * sizeof(double));
    if (m == -1)
        return;
    const int nknots = gco_knot_count(a.npoints, a.degree);
    rd->knots = rd->points + (size_t)a.npoints * GCO_POLE_SIZE;
    if (m != 702) {
        make_uniform_knots(a.degree, nknots, rd->knots);
        rd->trim_start = 0.0;
        rd->trim_end = rd->knots[nknots - 1];
        return;
    }
    memcpy(rd->knots, a.knots, (size_t)nknots * sizeof(double));
    memcpy(rd->origin, a.origin, sizeof rd->origin);
    rd->trim = static_cast<int16_t>(a.trim);
    rd->trim_start = a.trim == 1 ? a.range[0] : a.knots[0];
    rd->trim_end = a.trim == 1 ? a.range[1] : a.knots[nknots - 1];
    rd->uniform = a.flags[0];
    rd->rational = a.flags[1];
    rd->closed = a.flags[2];
    rd->iges_type = a.flags[3];
    rd->planar = a.flags[4];
}

pcurve *create_pcurve(int mode, ...)
{
    const short m = static_cast<short>(mode);
    pcurve_args a{};
    va_list ap;
    va_start(ap, mode);
    const int status = read_pcurve_args(m, ap, &a);
    va_end(ap);
    if (status != 0) {
        gco_error(status, "create_pcurve");
        return nullptr;
    }
    const size_t held = held_count(m, a);
    // A line's or a short curve's block comes from the store pool, a longer
    // one from calloc. From malloc, the blocks freed with a table merged at
    // once into the heap's top, which was then given back to the system and
    // faulted in again by the next table.
    pcurve *rd = static_cast<pcurve *>(gco_pool_alloc_record(sizeof(pcurve) + held * sizeof(double)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_pcurve");
        return nullptr;
    }
    rd->ent_type = PCURVE;
    rd->held = static_cast<int32_t>(held);
    fill_pcurve(rd, m, a);
    return rd;
}

pcurve *copy_pcurve(pcurve **address)
{
    if (check_gco_record(PCURVE, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_pcurve");
        return nullptr;
    }
    const pcurve *s = *address;
    if (!s->points)
        return create_pcurve(0);
    pcurve *rd;
    const double range[2] = {s->trim_start, s->trim_end};
    switch (s->form) {
    case 'n':
        rd = create_pcurve(702, (int)s->degree, (int)s->npoints, s->points, s->knots, s->origin, (int)s->trim, range,
                           (int)s->uniform, (int)s->rational, (int)s->closed, (int)s->iges_type, (int)s->planar);
        if (rd && s->trim != 1) {
            // The record's own range wins over the one the knots imply.
            rd->trim_start = s->trim_start;
            rd->trim_end = s->trim_end;
        }
        break;
    case 's':
    case 'z':
        rd = create_pcurve(s->form == 's' ? 700 : 701, (int)s->degree, (int)s->npoints, s->points);
        if (!rd)
            break;
        // A uniform or Bezier copy keeps where the curve lies, its trim and
        // its flags, and the knots it had (none when it had none).
        if (!s->knots) {
            drop_pcurve_knots(rd);
        } else {
            memcpy(rd->knots, s->knots, gco_knot_count(s->npoints, s->degree) * sizeof(double));
        }
        memcpy(rd->origin, s->origin, sizeof rd->origin);
        rd->trim = s->trim;
        rd->trim_start = s->trim_start;
        rd->trim_end = s->trim_end;
        rd->uniform = s->uniform;
        rd->rational = s->rational;
        rd->closed = s->closed;
        rd->iges_type = s->iges_type;
        rd->planar = s->planar;
        break;
    default:
        gco_error(GCO_BAD_COPY_ARG, "copy_pcurve");
        return nullptr;
    }
    if (rd) {
        rd->surface_link = s->surface_link;
        rd->curve_link = s->curve_link;
        rd->on_surface = s->on_surface;
        rd->on_surface_mark = s->on_surface_mark;
    }
    if (check_gco_record(PCURVE, &rd) != 0)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_pcurve");
    return rd;
}

int fit_pcurve_record(pcurve **address)
{
    if (check_gco_record(PCURVE, address) != 0)
        return -1;
    pcurve *rd = *address;
    if (!rd->points || !is_held(rd, rd->points) || (rd->knots && !is_held(rd, rd->knots)) ||
        (rd->form != 'n' && rd->form != 's' && rd->form != 'z'))
        return 0;
    const size_t used =
        (size_t)rd->npoints * GCO_POLE_SIZE + (rd->knots ? (size_t)gco_knot_count(rd->npoints, rd->degree) : 0);
    // Only a block of which a good part lies unused is made again: a copy
    // is a block of its own size holding the same values.
    if (4 * used > 3 * (size_t)rd->held)
        return 0;
    pcurve *fitted = copy_pcurve(address);
    if (!fitted)
        return -1;
    free_pcurve(address);
    *address = fitted;
    return 0;
}

void free_pcurve(pcurve **address)
{
    if (check_gco_record(PCURVE, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_pcurve");
        return;
    }
    release_pcurve(*address);
    *address = nullptr;
}

static void print_knots(const pcurve *rd)
{
    int count = rd->knots ? gco_knot_count(rd->npoints, rd->degree) : 0;
    progress_info(" \nknots     ");
    bool ended = false;
    for (int i = 0; i < count; i++) {
        progress_info(" %.9f", rd->knots[i]);
        // Five knots share the label's line, six stand on each later one.
        ended = i >= 4 && (i - 4) % 6 == 0;
        if (ended)
            progress_info(" \n");
    }
    if (!ended)
        progress_info(" \n");
}

void print_pcurve(const pcurve *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO PCURVE OBJECT STRUCTURE -----------\n");
    const char *kind = rd->form == 'z'   ? "Bezier curve\n"
                       : rd->form == 's' ? "Bspline curve\n"
                       : rd->form == 'n' ? "Nurbs curve\n"
                                         : nullptr;
    if (!kind) {
        progress_info("Unknown curve type\n");
    } else {
        progress_info("%s", kind);
        progress_info("pcurve  degree u %d\n", (int)rd->degree);
        progress_info("pcurve  npoints %d\n", (int)rd->npoints);
        progress_info("      origin %.9f %.9f %.9f\n", rd->origin[0], rd->origin[1], rd->origin[2]);
        progress_info("Control points\n");
        for (int i = 0; rd->points && i < rd->npoints; i++) {
            const double *p = rd->points + GCO_POLE_SIZE * i;
            if (rd->rational <= 0)
                progress_info("      %d   %.9f %.9f %.9f\n", i, p[0], p[1], p[2]);
            else
                progress_info("      %d   %.9f %.9f %.9f %f\n", i, p[0], p[1], p[2], p[3]);
        }
        if (rd->form == 'n') {
            print_knots(rd);
            progress_info(rd->trim == 1 ? "  trim flag set\n" : "  trim flag not set\n");
            progress_info("  extents %.9f %.9f\n", rd->trim_start, rd->trim_end);
            progress_info("  uniform %d\n", (int)rd->uniform);
            progress_info("  rational %d\n", (int)rd->rational);
            progress_info("  closed %d\n", (int)rd->closed);
            progress_info("  iges_type %d\n", (int)rd->iges_type);
            progress_info("  planar %d\n", (int)rd->planar);
        }
    }
    progress_info(" \n");
    progress_info("---------------------- END ---------------------------\n");
}
