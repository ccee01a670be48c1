// CONIC record: constructor with its orthonormal placement, copy, release
// and printer. Records come from the store pool's record chunks (a model
// holds tens of thousands of arcs and conics, 144 bytes each without a
// block header), so that the model pass giving them back empties chunks.
#include "gco/records/rec_conic.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/records/orthonormalise_matrix.h"
#include "gco/store/store.h"
#include "gco/store/store_pool.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

// Copies the given placement without its near-zero noise and makes it
// orthonormal; -1 when that cannot be done.
static int place_conic(conic *rd, const double *orient)
{
    // Starts from zeros and takes over only elements above the noise limit, so 1e-16 becomes an
    // exact 0 while 1e-14 is kept.
    double M[9] = {0};
    for (int i = 0; i < 9; i++)
        if (std::fabs(orient[i]) > 1e-15)
            M[i] = orient[i];
    // The z column keeps its direction and x gives way: x (1, 0, 0.5) with z (0, 0, 1) becomes x
    // (1, 0, 0). The work is done on M, so the record's placement is written only after success.
    if (orthonormalise_matrix(M) != 0)
        return -1;
    memcpy(rd->orient, M, sizeof M);
    return 0;
}

conic *create_conic(int mode, ...)
{
    static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    static const double none[9] = {0};
    short m = static_cast<short>(mode);
    // Pool memory has no block header, so each release must pass the same size again and must not
    // use free.
    conic *rd = static_cast<conic *>(gco_pool_alloc_record(sizeof(conic)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_conic");
        return nullptr;
    }
    rd->ent_type = CONIC;
    // Stays in force for an undefined mode. Its zero axes cannot be made orthonormal, so
    // place_conic fails below and no record is returned.
    const double *orient = none;
    // Stays null in the modes that take no vertex, which then skip the vertex copy below.
    const double *vertex = nullptr;
    va_list ap;
    va_start(ap, mode);
    switch (m) {
    case -1:
        rd->type = 'a';
        rd->hmajor = 1.0;
        rd->end_angle = QX_TWO_PI;
        orient = identity;
        break;
    case 0:
        orient = identity;
        break;
    case 200:
        rd->type = 'a';
        // Each case reads its arguments in the order of the call. The numbers must be passed as
        // doubles, since a variadic call does not convert an int such as 1 to 1.0.
        vertex = va_arg(ap, const double *);
        rd->hmajor = va_arg(ap, double);
        rd->start_angle = va_arg(ap, double);
        rd->end_angle = va_arg(ap, double);
        orient = va_arg(ap, const double *);
        break;
    case 204:
    case 206:
        // Ellipse and hyperbola take the same arguments and differ only in the type letter.
        rd->type = m == 204 ? 'e' : 'h';
        vertex = va_arg(ap, const double *);
        rd->theta = va_arg(ap, double);
        rd->hmajor = va_arg(ap, double);
        rd->hminor = va_arg(ap, double);
        rd->start_angle = va_arg(ap, double);
        rd->end_angle = va_arg(ap, double);
        orient = va_arg(ap, const double *);
        break;
    case 208:
        rd->type = 'p';
        vertex = va_arg(ap, const double *);
        rd->theta = va_arg(ap, double);
        // A parabola has no second half axis, so the start angle follows hmajor directly.
        rd->hmajor = va_arg(ap, double);
        rd->start_angle = va_arg(ap, double);
        rd->end_angle = va_arg(ap, double);
        orient = va_arg(ap, const double *);
        break;
    default:
        gco_error(GCO_BAD_CREATE_ARG, "create_conic");
        break;
    }
    va_end(ap);
    // Only these modes read pointers from the caller. The test comes before vertex and orient are
    // read, and the record goes back to the pool on failure.
    bool takes_vertex = m == 200 || m == 204 || m == 206 || m == 208;
    if (takes_vertex && (!vertex || !orient)) {
        gco_error(GCO_NULL_POINTER, "create_conic");
        gco_pool_free(rd, sizeof(conic));
        return nullptr;
    }
    if (vertex) {
        rd->vertex.x = vertex[0];
        rd->vertex.y = vertex[1];
        rd->vertex.z = vertex[2];
    }
    // Each mode passes through here, so a record that is returned has had its placement made
    // orthonormal.
    if (place_conic(rd, orient) != 0) {
        gco_pool_free(rd, sizeof(conic));
        return nullptr;
    }
    return rd;
}

conic *copy_conic(conic **address)
{
    if (check_gco_record(CONIC, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_conic");
        return nullptr;
    }
    const conic *s = *address;
    const double v[3] = {s->vertex.x, s->vertex.y, s->vertex.z};
    // The 3x3 array lies row by row without gaps, so its first element serves as the nine doubles
    // the constructor expects.
    const double *o = &s->orient[0][0];
    conic *rd;
    // The type letter picks the constructor mode that takes the fields of that kind. The placement
    // goes through place_conic again on the way.
    switch (s->type) {
    case 0:
        // An empty record is not copied field by field: the result is a fresh empty one with
        // identity placement.
        rd = create_conic(0);
        break;
    case 'a':
        rd = create_conic(200, v, s->hmajor, s->start_angle, s->end_angle, o);
        break;
    case 'e':
    case 'h':
        rd = create_conic(s->type == 'e' ? 204 : 206, v, s->theta, s->hmajor, s->hminor, s->start_angle, s->end_angle,
                          o);
        break;
    case 'p':
        rd = create_conic(208, v, s->theta, s->hmajor, s->start_angle, s->end_angle, o);
        break;
    default:
        gco_error(GCO_BAD_COPY_ARG, "copy_conic");
        return nullptr;
    }
    // Tests the result of whichever constructor call ran; rd is returned as it is even when the
    // test reports an error.
    if (check_gco_record(CONIC, &rd) != 0)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_conic");
    return rd;
}

void free_conic(conic **address)
{
    if (check_gco_record(CONIC, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_conic");
        return;
    }
    // The size must match the one create_conic asked the pool for.
    gco_pool_free(*address, sizeof(conic));
    *address = nullptr;
}

void print_conic(const conic *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO CONIC OBJECT STRUCTURE -----------\n");
    progress_info("<char>\t\t conic->type = '%s'\n", gco_char_text(rd->type).s);
    // The scalar fields go into a table so that one loop prints them in a fixed order.
    const struct {
        const char *name;
        double value;
    } fields[] = {
        {"vertex.x", rd->vertex.x},       {"vertex.y", rd->vertex.y},
        {"vertex.z", rd->vertex.z},       {"theta", rd->theta},
        {"hmajor", rd->hmajor},           {"hminor", rd->hminor},
        {"start_angle", rd->start_angle}, {"end_angle", rd->end_angle},
    };
    for (const auto &f : fields)
        progress_info("<double>\t conic->%s = %.8f\n", f.name, f.value);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            progress_info("<double>\t conic->orient[%d][%d] = %.8f\n", r, c, rd->orient[r][c]);
    progress_info("---------------------- END ---------------------------\n");
}
