// Hatched areas into X_HATCH records: polygon edges and a pattern.
#include "catia4_read/drafting/arrows_areas.h"
#include "catia4_read/drafting/dim_graphics.h"
#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/ibm_float.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_xhatch.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>

namespace {

// Turns the data words of a hatched area into one X_HATCH record. dr_cat_area first lets
// polygon_bytes check the stored counts against the data length, then walks the same polygons
// again without further bounds tests, so the check has to come first. Each side goes through
// add_edge, which appends a line to the record's one list and counts it under its polygon. The
// pattern code lies behind the polygons and is read last; cat_hatch_pattern turns it into type,
// angle and spacing.
struct coded_hatch {
    int code;
    int hatch_type;
    double angle_deg;
    double offset;
};

// Pattern codes above 40 (69 has no hatch of its own).
const coded_hatch coded[] = {
    {41, 2, 0, 4.762},  {42, 17, 0, 3.175}, {43, 17, 0, 3.175}, {44, 12, 0, 6.773}, {45, 12, 0, 6.773},
    {46, 16, 0, 15.24}, {47, 16, 0, 15.24}, {48, 14, 0, 10.0},  {49, 14, 0, 10.0},  {50, 13, 0, 5.0},
    {51, 13, 0, 5.0},   {52, 17, 0, 5.588}, {53, 17, 0, 5.588}, {54, 4, 0, 8.89},   {55, 8, 0, 3.493},
    {56, 8, 0, 3.493},  {57, 11, 0, 7.62},  {58, 5, 0, 7.62},   {59, 5, 0, 7.62},   {60, 15, 60, 3.3},
    {61, 18, 0, 0},     {62, 7, 45, 1.5},   {63, 19, 45, 1.5},  {64, 18, 0, 0},     {65, 18, 0, 0},
    {66, 1, 45, 5.0},   {67, 1, 270, 3.0},  {68, 1, 45, 3.0},   {70, 1, 45, 1.0},   {71, 9, 0, 1.0},
    {72, 1, 270, 2.0},  {73, 1, 45, 2.0},   {74, 1, 45, 1.0},   {75, 1, 270, 1.0},  {76, 1, 45, 3.0},
    {77, 1, 45, 1.0},   {78, 1, 45, 2.0},   {79, 7, 45, 3.0},   {80, 1, 45, 2.0},
};

// Bytes of the polygons from byte 32 on, or -1 when the counts ask for more
// than `bytes` hold (the pattern code behind them included).
long polygon_bytes(const unsigned char *data, long bytes, int polygons)
{
    // The walk skips 32 bytes, then takes 8 bytes plus 16 per point for each polygon. One polygon
    // of 4 points ends at 32 + 8 + 64 = 104; with the 16 bytes that hold the pattern code the
    // element needs 120 bytes, or 15 double words.
    long at = 32;
    for (int i = 0; i < polygons; ++i) {
        if (at + 8 > bytes)
            return -1;
        const int n = util_get_be_short(data + at);
        if (n < 1)
            return -1;
        at += 8 + 16L * n;
    }
    return at + 16 <= bytes ? at - 32 : -1;
}

void add_edge(xhatch *h, int polygon, double x1, double y1, double x2, double y2, int colour)
{
    const double p[6] = {x1, y1, x2, y2, 0, 0};
    // The count rises only for a line that was added, so the polygons' counts stay in step with
    // the shared graphics list.
    if (dr_cat_dim_grapics(10, 0.0, colour, 1, 1, p, &h->ngraphics, &h->graphics) >= 0)
        h->nbnd_graphics[polygon]++;
}
}  // namespace

void cat_hatch_pattern(int code, int *hatch_type, double *angle, double *offset)
{
    if (code == 0) {
        *hatch_type = -1;
        return;
    }
    // The tens of code - 1 pick the angle and the units pick the spacing: code 23 gives 22, so
    // angles[2] = 0 degrees and spacing[2] = 2.
    if (code >= 1 && code <= 40) {
        static const double angles[4] = {45, -45, 0, 90};
        static const double spacing[10] = {0.5, 1, 2, 3, 4, 5, 6, 8.0, 10.0, 20.0};
        *hatch_type = 1;
        *angle = angles[(code - 1) / 10] * QX_RADIANS_PER_DEGREE;
        *offset = spacing[(code - 1) % 10];
        return;
    }
    for (const coded_hatch &c : coded)
        if (c.code == code) {
            *hatch_type = c.hatch_type;
            *angle = c.angle_deg * QX_RADIANS_PER_DEGREE;
            *offset = c.offset;
            return;
        }
}

int dr_cat_area(int, int, int, double, double, const unsigned char *data, int lmat, int colour, xhatch **out)
{
    *out = nullptr;
    // A zero or negative lmat gives 0 bytes, so not even the polygon count is read and the call
    // ends with -5.
    const long bytes = 8L * (lmat > 0 ? lmat : 0);
    const int polygons = bytes >= 2 ? util_get_be_short(data) : 0;
    if (translator_options.debug_level == 20)
        progress_debug("Debug: Area %d polygons \n", polygons);
    const long used = polygons > 0 ? polygon_bytes(data, bytes, polygons) : -1;
    if (used < 0) {
        progress_error("Error: area of %d double words does not hold its %d polygons - not read\n", lmat, polygons);
        return -5;
    }
    xhatch *h = create_xhatch(0);
    if (!h)
        return -4;
    h->nbnd_graphics = static_cast<int32_t *>(calloc(polygons, sizeof(int32_t)));
    if (!h->nbnd_graphics) {
        free_xhatch(&h);
        return -4;
    }
    h->nbnds = polygons;
    // Set beforehand because pattern code 0 and codes without a row write neither value.
    h->angle = 0;
    h->offset = 0;
    const unsigned char *at = data + 32;
    for (int i = 0; i < polygons; ++i) {
        const int n = util_get_be_short(at);
        const double fx = util_read_model_double(at + 8), fy = util_read_model_double(at + 16);
        double cx = fx, cy = fy;
        for (int k = 1; k < n; ++k) {
            const double qx = util_read_model_double(at + 8 + 16 * k), qy = util_read_model_double(at + 16 + 16 * k);
            add_edge(h, i, cx, cy, qx, qy, colour);
            cx = qx;
            cy = qy;
        }
        // The closing side is added for a polygon of one point too, as a line of no length.
        add_edge(h, i, cx, cy, fx, fy, colour);
        at += 8 + 16L * n;
    }
    cat_hatch_pattern(util_get_be_short(at + 14), &h->hatch_type, &h->angle, &h->offset);
    *out = h;
    return 0;
}
