// PCURVE record: constructor by mode, deep copy, release and printer.
#include "gco/records/rec_pcurve.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/pcurve_cache.h"

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>

static void release_pcurve(pcurve *rd)
{
    free(rd->points);
    free(rd->knots);
    free_pcurve_cache(&rd->cache);
    free(rd);
}

// The default curve: a degree-2 Bezier of four unit-weight poles.
static int fill_default(pcurve *rd)
{
    static const double poles[4 * GCO_POLE_SIZE] = {0, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, -1, 0, 1};
    rd->form = 'z';
    rd->degree = 2;
    rd->npoints = 4;
    rd->points = gco_dup_array(poles, 4 * GCO_POLE_SIZE);
    return rd->points ? 0 : GCO_ALLOC_FAILED;
}

// Form, counts and a copy of the poles; 0 or the gco_error code to report.
static int fill_poles(pcurve *rd, char form, int degree, int npoints, const double *points)
{
    if (!points)
        return GCO_NULL_POINTER;
    if (degree < 1 || npoints < 1 || degree > INT16_MAX || npoints > INT16_MAX)
        return GCO_BAD_CREATE_ARG;
    rd->form = form;
    rd->degree = static_cast<int16_t>(degree);
    rd->npoints = static_cast<int16_t>(npoints);
    rd->points = gco_dup_array(points, (size_t)npoints * GCO_POLE_SIZE);
    return rd->points ? 0 : GCO_ALLOC_FAILED;
}

static int fill_uniform(pcurve *rd, char form, va_list ap)
{
    int degree = va_arg(ap, int);
    int npoints = va_arg(ap, int);
    const double *points = va_arg(ap, const double *);
    int status = fill_poles(rd, form, degree, npoints, points);
    if (status != 0)
        return status;
    int nknots = gco_knot_count(npoints, degree);
    rd->knots = static_cast<double *>(malloc(nknots * sizeof(double)));
    if (!rd->knots)
        return GCO_ALLOC_FAILED;
    make_uniform_knots(degree, nknots, rd->knots);
    rd->trim_start = 0.0;
    rd->trim_end = rd->knots[nknots - 1];
    return 0;
}

static int fill_nurbs(pcurve *rd, va_list ap)
{
    int degree = va_arg(ap, int);
    int npoints = va_arg(ap, int);
    const double *points = va_arg(ap, const double *);
    const double *knots = va_arg(ap, const double *);
    const double *origin = va_arg(ap, const double *);
    int trim = va_arg(ap, int);
    const double *range = va_arg(ap, const double *);
    int16_t flags[5];
    for (int16_t &f : flags)
        f = static_cast<int16_t>(va_arg(ap, int));
    if (!knots || !origin || !range)
        return GCO_NULL_POINTER;
    int status = fill_poles(rd, 'n', degree, npoints, points);
    if (status != 0)
        return status;
    int nknots = gco_knot_count(npoints, degree);
    rd->knots = gco_dup_array(knots, nknots);
    if (!rd->knots)
        return GCO_ALLOC_FAILED;
    memcpy(rd->origin, origin, sizeof rd->origin);
    rd->trim = static_cast<int16_t>(trim);
    rd->trim_start = trim == 1 ? range[0] : knots[0];
    rd->trim_end = trim == 1 ? range[1] : knots[nknots - 1];
    rd->uniform = flags[0];
    rd->rational = flags[1];
    rd->closed = flags[2];
    rd->iges_type = flags[3];
    rd->planar = flags[4];
    return 0;
}

pcurve *create_pcurve(int mode, ...)
{
    short m = static_cast<short>(mode);
    pcurve *rd = static_cast<pcurve *>(calloc(1, sizeof(pcurve)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_pcurve");
        return nullptr;
    }
    rd->ent_type = PCURVE;
    va_list ap;
    va_start(ap, mode);
    int status = 0;
    switch (m) {
    case -1:
        status = fill_default(rd);
        break;
    case 0:
        break;
    case 700:
    case 701:
        status = fill_uniform(rd, m == 700 ? 's' : 'z', ap);
        break;
    case 702:
        status = fill_nurbs(rd, ap);
        break;
    default:
        gco_error(GCO_BAD_CREATE_ARG, "create_pcurve");
        break;
    }
    va_end(ap);
    if (status != 0) {
        gco_error(status, "create_pcurve");
        release_pcurve(rd);
        return nullptr;
    }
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
            free(rd->knots);
            rd->knots = nullptr;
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
