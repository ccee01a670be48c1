// Drafting point and line grids into POINT and STRING entries.
#include "catia4_read/drafting/grids.h"

#include "catia4_read/drafting/back_planes.h"
#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/transform_entity.h"

#include <cmath>
#include <cstdlib>

namespace {
bool debug(int level)
{
    return translator_options.debug_level == level;
}

// The stored values of either grid kind: the origin, the angles of the two directions in radians,
// the step along each, and the 16-bit counts. The directions have separate angles, so they need
// not be at right angles.
struct grid_values {
    double origin[2], a1, a2, t1, t2;
    int k[4];
    int s[2];
};

// Reads 56 bytes in any case, six doubles and four shorts, so data must hold at least 7 double
// words; both callers check this first. The subdivisions lie in the eighth word.
void read_values(const unsigned char *d, int lmat, grid_values *g)
{
    g->origin[0] = util_read_model_double(d);
    g->origin[1] = util_read_model_double(d + 8);
    g->a1 = util_read_model_double(d + 16);
    g->a2 = util_read_model_double(d + 24);
    g->t1 = util_read_model_double(d + 32);
    g->t2 = util_read_model_double(d + 40);
    for (int i = 0; i < 4; ++i)
        g->k[i] = util_get_be_short(d + 48 + 2 * i);
    // A grid of 7 double words has no subdivisions.
    g->s[0] = lmat >= 8 ? util_get_be_short(d + 56) : 0;
    g->s[1] = lmat >= 8 ? util_get_be_short(d + 58) : 0;
}

void trace_values(const char *who, const grid_values &g, bool subdivisions)
{
    if (!debug(25))
        return;
    progress_debug("Debug: in %s orig %f,%f , step %f,%f\n", who, g.origin[0], g.origin[1], g.t1, g.t2);
    progress_debug("      angles %f,%f\n", g.a1, g.a2);
    progress_debug("      n %d,%d,%d,%d\n", g.k[0], g.k[1], g.k[2], g.k[3]);
    if (subdivisions)
        progress_debug("      s %d,%d\n", g.s[0], g.s[1]);
}

// Places the n records made by make(i, record) on the grid's plane.
int place_grid(int model, int jent, int type, int lay, gco_block *store, int draft_count, int *draft_ids, long n,
               const char *who, const char *plane_error, const char *place_error,
               void *(*make)(long i, const double *values), const double *values)
{
    int bpln = 0;
    // The plane is settled before anything is stored, because it decides whether the grid is read
    // at all, which realm its entries get and whether they are transformed.
    int ier = set_ent_bpln_catia(model, jent, type, 0, &bpln);
    if (debug(25))
        progress_debug("Debug: in %s() bpln %d\n", who, bpln);
    if (ier != 0) {
        progress_error(plane_error, ier);
        return ier;
    }
    if (debug(25))
        progress_debug("Debug: in %s() num_ents %d\n", who, store->num_ents);
    if (!is_bpln_wanted(store->gco_data, store->num_ents, bpln)) {
        progress_info("This draw element is not on a required background plane\n");
        return -1;
    }
    if (debug(25))
        progress_debug("Debug: in %s() on reqd bpln\n", who);
    const bool on_drawing = is_bpln_of_drawing(store->gco_data, store->num_ents, bpln) != 0;
    double m[12];
    // Starts as the identity: entries 0, 4 and 8 are 1, and the translation in 9 to 11 is 0. On a
    // drawing's plane it is neither replaced nor applied.
    for (int i = 0; i < 12; ++i)
        m[i] = (i % 4 == 0 && i < 9) ? 1.0 : 0.0;
    if (!on_drawing)
        get_bpln_transform(model, bpln, m);
    // Room is made for the whole grid before the loop. With capacity 100, 90 entries and n = 25,
    // only 10 places are free, so a capacity of 150 is asked for.
    if (int64_t(store->capacity) - store->num_ents < n)
        realloc_gco_data(store, int(store->capacity + 2 * n), draft_count, draft_ids);
    // Tested again because the growth may not have given the room; the loop below writes without
    // checking the capacity.
    if (int64_t(store->capacity) - store->num_ents < n) {
        progress_error("Error: no room in the store for the %ld entries of %s catia id %d\n", n, who, jent);
        return -1;
    }
    int result = 0;
    for (long i = 0; i < n; ++i) {
        // The slot is looked up afresh on each pass, and num_ents moves on only after a success. A
        // point or line that fails leaves its slot to the next one, so the entries stay without
        // gaps.
        gco_data *e = &store->gco_data[store->num_ents];
        e->header = create_entity_header(HEADER_FIELDS, type == 85 ? POINT : STRING, lay, on_drawing ? 'd' : 'v', 'y',
                                         'y', 'n');
        e->entity = e->header ? make(i, values) : nullptr;
        // Covers a missing header as well as a missing record. The failure is kept in result, and
        // the rest of the grid is still placed.
        if (!e->header || !e->entity) {
            free_entity_header(&e->header);
            progress_error("%s", place_error);
            result = -1;
            continue;
        }
        e->header->realm_id = bpln;
        e->he_id = jent;
        e->tg_id = 0;
        e->relations = nullptr;
        e->attributes = nullptr;
        if (debug(4)) {
            progress_debug("Debug: gco header created\n");
            print_entity_header(e->header);
        }
        // On a failed transform the entry is already filled in, so its record and header are
        // released and its id marked free before the slot is used again.
        if (!on_drawing && transform_entity(e, m) != 0) {
            progress_error("%s", place_error);
            clear_gco_entity(store->gco_data, store->num_ents);
            free_entity_header(&e->header);
            e->he_id = GCO_ID_FREE;
            result = -1;
            continue;
        }
        ++store->num_ents;
    }
    return result;
}

// The values are x, y pairs, so point i starts at 2 * i; z is 0 because the grid lies flat in its
// plane until place_grid transforms it.
void *make_point(long i, const double *xy)
{
    const double xyz[3] = {xy[2 * i], xy[2 * i + 1], 0.0};
    return create_point(101, xyz);
}

// Each line takes four values, x and y of its start and then of its end, as laid out by
// cat_line_grid_lines.
void *make_line(long i, const double *l)
{
    const double *v = l + 4 * i;
    return create_string(302, v[0], v[1], 0.0, v[2], v[3], 0.0, 304);
}
}  // namespace

// Expands a point grid into a malloc'ed array that the caller frees. The outputs are cleared
// first, so after any failure the pointer is null and the count 0.
int cat_point_grid_points(const unsigned char *data, int lmat, double **xy, long *count)
{
    *xy = nullptr;
    *count = 0;
    if (lmat < 7)
        return -1;
    grid_values g;
    read_values(data, lmat, &g);
    trace_values("dr_cat_dpg", g, true);
    const long nx = long(g.s[0] + 1) * (g.k[2] - g.k[0]);
    const long ny = long(g.s[1] + 1) * (g.k[3] - g.k[1]);
    // The subdivisions are tested on their own because s = -1 makes nx or ny 0, which passes the
    // first tests, and s + 1 would then be a zero divisor below.
    if (nx < 0 || ny < 0 || g.s[0] < 0 || g.s[1] < 0)
        return -1;
    // Capped before the product is formed or anything allocated.
    if (nx + 1 > CAT_GRID_MAX_POINTS || ny + 1 > CAT_GRID_MAX_POINTS || (nx + 1) * (ny + 1) > CAT_GRID_MAX_POINTS)
        return -2;
    // u and w are the steps between neighbouring points, subdivisions included: a step t1 of 10
    // with s[0] = 4 is cut into 5 parts of 2.
    const double u[2] = {g.t1 * std::cos(g.a1) / (g.s[0] + 1), g.t1 * std::sin(g.a1) / (g.s[0] + 1)};
    const double w[2] = {g.t2 * std::cos(g.a2) / (g.s[1] + 1), g.t2 * std::sin(g.a2) / (g.s[1] + 1)};
    const double p1[2] = {g.origin[0] - (g.s[0] + 1) * g.k[0] * u[0] - (g.s[1] + 1) * g.k[1] * w[0],
                          g.origin[1] - (g.s[0] + 1) * g.k[0] * u[1] - (g.s[1] + 1) * g.k[1] * w[1]};
    if (debug(4)) {
        progress_debug("Debug: xvect %f,%f\n", u[0], u[1]);
        progress_debug("Debug: yvect %f,%f\n", w[0], w[1]);
        progress_debug("Debug: grid min point p1 %f,%f\n", p1[0], p1[1]);
    }
    const long n = (nx + 1) * (ny + 1);
    double *out = static_cast<double *>(malloc(sizeof(double) * 2 * size_t(n)));
    if (!out)
        return -1;
    long at = 0;
    // The second direction runs fastest, so the points come in runs of ny + 1. Both loops include
    // their upper bound, which matches the (nx + 1) * (ny + 1) points allocated.
    for (long i = 0; i <= nx; ++i)
        for (long j = 0; j <= ny; ++j, ++at) {
            out[2 * at] = p1[0] + double(i) * u[0] + double(j) * w[0];
            out[2 * at + 1] = p1[1] + double(i) * u[1] + double(j) * w[1];
        }
    *xy = out;
    *count = n;
    return 0;
}

// Builds a line grid as two families of parallel lines, each spanning the full extent of the
// other. The array is malloc'ed and passes to the caller; on failure it is null.
int cat_line_grid_lines(const unsigned char *data, int lmat, double **lines, long *count)
{
    *lines = nullptr;
    *count = 0;
    if (lmat < 7)
        return -1;
    grid_values g;
    // Passing 7 instead of lmat keeps the subdivisions at 0 even when the element has more data,
    // as a line grid does not use them.
    read_values(data, 7, &g);
    trace_values("dr_cat_dlg", g, false);
    // The counts are steps on either side of the origin. With k = 2, 1, 3, 4 there are 5 steps
    // each way, starting 2 u and 1 w before the origin, and 6 + 6 = 12 lines; the + 2 below is the
    // closing line of each family.
    const long nx = long(g.k[0]) + g.k[2], ny = long(g.k[1]) + g.k[3];
    if (nx < 0 || ny < 0)
        return -1;
    const long n = nx + ny + 2;
    if (n > CAT_GRID_MAX_POINTS)
        return -2;
    const double u[2] = {g.t1 * std::cos(g.a1), g.t1 * std::sin(g.a1)};
    const double w[2] = {g.t2 * std::cos(g.a2), g.t2 * std::sin(g.a2)};
    const double p1[2] = {g.origin[0] - g.k[0] * u[0] - g.k[1] * w[0], g.origin[1] - g.k[0] * u[1] - g.k[1] * w[1]};
    double *out = static_cast<double *>(malloc(sizeof(double) * 4 * size_t(n)));
    if (!out)
        return -1;
    long at = 0;
    for (long i = 0; i <= nx; ++i, ++at) {
        out[4 * at] = p1[0] + double(i) * u[0];
        out[4 * at + 1] = p1[1] + double(i) * u[1];
        out[4 * at + 2] = out[4 * at] + double(ny) * w[0];
        out[4 * at + 3] = out[4 * at + 1] + double(ny) * w[1];
    }
    // at carries on from the first family, so the lines along u follow the nx + 1 lines along w in
    // the same array.
    for (long k = 0; k <= ny; ++k, ++at) {
        out[4 * at] = p1[0] + double(k) * w[0];
        out[4 * at + 1] = p1[1] + double(k) * w[1];
        out[4 * at + 2] = out[4 * at] + double(nx) * u[0];
        out[4 * at + 3] = out[4 * at + 1] + double(nx) * u[1];
    }
    *lines = out;
    *count = n;
    return 0;
}

namespace {
// One grid kind: its geometry and its messages.
struct grid_kind {
    // geometry and make must agree on the number of values per item: two for a point, four for a
    // line. The messages are formats with fixed arguments: too_many takes the element and the
    // limit, plane_error the plane search's code, and place_error none.
    int type;
    int (*geometry)(const unsigned char *data, int lmat, double **values, long *count);
    void *(*make)(long i, const double *values);
    const char *who, *too_many, *plane_error, *place_error;
};

// Runs the steps shared by both kinds: compute the geometry, place it, free the values. A -2 from
// the geometry gets its own message and then returns as -1 like the other geometry failures.
int read_grid(const grid_kind &k, int model, int jent, int lmat, double *data, int lay, gco_block *store,
              int draft_count, int *draft_ids)
{
    if (lmat < 7)
        return -1;
    double *values = nullptr;
    long n = 0;
    const int r = k.geometry(reinterpret_cast<const unsigned char *>(data), lmat, &values, &n);
    if (r == -2)
        progress_error(k.too_many, jent, int(CAT_GRID_MAX_POINTS));
    // Nothing needs freeing here, because the geometry functions leave values null when they fail.
    if (r != 0)
        return -1;
    const int result = place_grid(model, jent, k.type, lay, store, draft_count, draft_ids, n, k.who, k.plane_error,
                                  k.place_error, k.make, values);
    free(values);
    return result;
}
}  // namespace

// Type 85 is also what makes place_grid create POINT headers, so it has to go with make_point.
int dr_cat_dpg(int model, int jent, int lmat, double *data, int lay, gco_block *store, int draft_count, int *draft_ids)
{
    static const grid_kind k{85,
                             cat_point_grid_points,
                             make_point,
                             "dr_cat_dpg",
                             "Error: draw point grid catia id %d has more than %d points - not read\n",
                             "Error: %d evaluating pointgrid bpln\n",
                             "Error: processing draw point in grid\n"};
    return read_grid(k, model, jent, lmat, data, lay, store, draft_count, draft_ids);
}

// Any type other than 85 gets STRING headers in place_grid, which fits the two-point records of
// make_line.
int dr_cat_dlg(int model, int jent, int lmat, double *data, int lay, gco_block *store, int draft_count, int *draft_ids)
{
    static const grid_kind k{92,
                             cat_line_grid_lines,
                             make_line,
                             "dr_cat_dlg",
                             "Error: draw line grid catia id %d has more than %d lines - not read\n",
                             "Error: %d evaluating linegrid bpln\n",
                             "Error: processing draw line in grid\n"};
    return read_grid(k, model, jent, lmat, data, lay, store, draft_count, draft_ids);
}
