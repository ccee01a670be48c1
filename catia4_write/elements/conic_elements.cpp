// Conic elements: the support plane, the curve element and the conic's
// geometry element, for arcs, ellipses, parabolas and hyperbolas.
#include "catia4_write/elements/conic_elements.h"

#include "catia4_write/elements/curve_frame.h"
#include "catia4_write/elements/element_idents.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/elements/plane_elements.h"
#include "catia4_write/file/record_frame.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstring>

namespace {
// The kind decides how the curve portions are adjusted and which flags, colours and copies
// write_conic uses.
enum conic_kind { ARC, ELLIPSE, PARABOLA, HYPERBOLA };

// The pointer is borrowed: it refers to a local array of write_conic, which outlives both curve
// copies made from it.
struct conic_geometry {
    const unsigned char *values;  // the 7 doubles in the model's form
};

// Handed to write_cat_curve_copy as a function pointer, with the conic_geometry as its context.
// The 56 bytes are already in the model's number form and are copied without another conversion.
void fill_conic_geometry(cat_write_state *ws, cat_rec *r, const void *context)
{
    const conic_geometry *g = static_cast<const conic_geometry *>(context);
    cat_rec_sub(r, 2);
    cat_rec_bytes(r, g->values, 56);
    take_cat_crv_vis(ws, r, 1.0);
}

// The local coordinates of a point in the plane of the axis array.
void local_of(const double axes[9], const double p[3], double *x, double *y)
{
    // The two results are dot products with the X and Y columns, so X and Y must be unit vectors
    // at right angles; any offset out of the plane is dropped. With the origin (1, 0, 0) and X and
    // Y along the main axes, the point (4, 2, 7) gives (3, 2). The axes must still be host doubles
    // here, so this has to run before the plane is written.
    double d[3] = {p[0] - axes[0], p[1] - axes[3], p[2] - axes[6]};
    *x = axes[1] * d[0] + axes[4] * d[1] + axes[7] * d[2];
    *y = axes[2] * d[0] + axes[5] * d[1] + axes[8] * d[2];
}

// The pending curve portions: their parameters as host doubles.
struct portion_view {
    // Each portion takes 32 bytes, with its start and end parameter as two doubles at byte 16. A
    // null list counts as no portions. The callers copy the doubles with memcpy, as the byte
    // buffer need not be aligned for them.
    cat_write_state *ws;
    int count() const { return ws->crv_vis_list ? ws->crv_vis_size / 32 : 0; }
    double *range(int i) const { return reinterpret_cast<double *>(ws->crv_vis_list + 32 * i + 16); }
};

// Shift (arc) or clamp (ellipse) of the portions, then the snap of their
// ends onto the conic's own range.
void adjust_portions(cat_write_state *ws, conic_kind kind, double shift, double g5, double g6)
{
    portion_view pv{ws};
    for (int i = 0; i < pv.count(); ++i) {
        double r[2];
        memcpy(r, pv.range(i), 16);
        double before[2] = {r[0], r[1]};
        // An arc's portions move by the same whole turns as its own angles: with a shift of 2 pi,
        // a portion from 2 pi + 0.5 to 2 pi + 1 becomes 0.5 to 1. A portion with no end above zero
        // is left alone.
        if (kind == ARC && (r[0] > 0 || r[1] > 0)) {
            r[0] -= shift;
            r[1] -= shift;
        } else if (kind == ELLIPSE && (r[0] > 0 || r[1] > 0)) {
            // For a range of 1 to 3, a portion from 0.5 to 4 is cut to 1 to 3.
            r[0] = r[0] < g5 ? g5 : r[0];
            r[1] = r[1] > g6 ? g6 : r[1];
        }
        // The test looks at the ends as they came in, so the shift or clamp cannot change its
        // outcome. Empty, reversed and all-zero portions are not snapped. An end of 1.00005 on a
        // range starting at 1 becomes exactly 1.
        if (before[0] < before[1] && (std::fabs(before[0]) > 1e-5 || std::fabs(before[1]) > 1e-5)) {
            if (std::fabs(r[0] - g5) <= 1e-4)
                r[0] = g5;
            if (std::fabs(r[1] - g6) <= 1e-4)
                r[1] = g6;
        }
        memcpy(pv.range(i), r, 16);
    }
}

// The support plane: 0 with its element id, or the conic's code.
int write_conic_plane_elem(cat_write_state *ws, double axes[9], int *plane)
{
    // From here on the caller's axes hold model numbers and can no longer be used for arithmetic.
    swap_cat_double_array(axes, 9);
    if (ws->opts.mvs_model)
        ibm_cat_double_array(axes, 9);
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    cat_rec_sub(&r, 2);
    cat_rec_bytes(&r, axes, 72);
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    if (cat_rec_end(&r, &rec, &size) != 0)
        return 1001;
    ws->rec_serial += 1;
    cat_index_fields f = cat_model_entry_fields(ws, 4, 24, size);
    f.layer = ws->cur_layer;
    f.flags = 0x01;
    *plane = f.data_addr;
    // Each failure from here on releases what is held so far and returns a code of its own, so the
    // code tells which step failed.
    if (build_cat_chained_entry(ws, &f, -1, &entry) != 0) {
        free(rec);
        return 2003;
    }
    if (add_cat_chain_ptr(ws, 0, f.own_addr) != 0) {
        free(rec);
        free(entry);
        return 2004;
    }
    // The DATA record is written before the INDEX entry that refers to it.
    if (write_cat_data_rec(ws, rec) != 0) {
        free(rec);
        free(entry);
        return 3004;
    }
    free(rec);
    int w = write_cat_index_rec(ws, entry);
    free(entry);
    return w == 0 ? 0 : 4004;
}

// One more geometry element points to the support plane: its reference
// count goes up by one.
int count_plane_reference(cat_write_state *ws, int plane)
{
    // The way to the count has two steps: word 2 * plane - 1 of CAT_T3 gives the address a, and
    // word 2 * a + 7 of CAT_T5 is the count. For plane 10 word 19 is read; if it holds 40, word 87
    // goes up by one. The codes 962, 952 and 965 tell which access failed.
    unsigned char word[4];
    if (cat_read_word(&ws->work[CAT_T3], nullptr, 2 * int64_t(plane) - 1, word) != 0)
        return 962;
    int64_t a = get_cat_word(word);
    if (cat_read_word(&ws->work[CAT_T5], nullptr, 2 * a + 7, word) != 0)
        return 952;
    put_cat_word(word, get_cat_word(word) + 1);
    return cat_write_word(&ws->work[CAT_T5], nullptr, 2 * a + 7, word) == 0 ? 0 : 965;
}

int support_plane_address(cat_write_state *ws, int plane, int32_t *address)
{
    unsigned char word[4];
    if (cat_read_word(&ws->work[CAT_T3], nullptr, 2 * int64_t(plane) - 1, word) != 0)
        return 962;
    *address = get_cat_word(word);
    return 0;
}

// The conic once built: its geometry block, the plane and the copies.
void write_conic(cat_write_state *ws, conic_kind kind, double axes[9], const double g[7], int element[2], int *ier)
{
    char ident[97];
    // The identifier is made once, so the normal and the exact-solid copy carry the same one.
    int length = make_cat_family_ident(ws, CAT_ID_CRV, ident);
    int plane = 0;
    int32_t plane_addr = 0;
    *ier = write_conic_plane_elem(ws, axes, &plane);
    if (*ier == 0)
        *ier = support_plane_address(ws, plane, &plane_addr);
    if (*ier != 0)
        return;
    unsigned char values[56];
    for (int k = 0; k < 7; ++k)
        put_cat_double(values + 8 * k, g[k], ws->opts.mvs_model);
    conic_geometry cg{values};
    cat_curve_geometry geometry{248, kind == ARC ? 3 : 0, kind == ARC ? 0x0001 : 0x8001, 0x67,
                                0,   plane_addr,          fill_conic_geometry,           &cg};
    // Only an ellipse takes the current flags and colour; the other kinds keep the values of the
    // initialiser.
    if (kind == ELLIPSE) {
        geometry.flags = cat_current_flags(ws);
        geometry.colour_byte = cat_current_colour_byte(ws);
    }
    int mode = ws->opts.solide_mode;
    // Mode 3 writes only the exact-solid copy, modes up to 1 only the normal one, and mode 2 both.
    // Each copy has its own geometry element, so mode 2 raises the plane's reference count twice.
    if (mode != 3) {
        *ier = write_cat_curve_copy(ws, 3, false, false, length, ident, geometry, &element[0]);
        if (*ier == 0)
            *ier = count_plane_reference(ws, plane);
    }
    if (*ier != 0 || mode <= 1)
        return;
    if (kind != ARC)
        geometry.data_kind = 0x0002;
    if (kind == ELLIPSE) {
        // The mask clears the top bit of the flags for the exact-solid copy; the normal copy has
        // already been written with it.
        geometry.flags &= 0x7F;
        geometry.colour_byte = 125;
    } else {
        geometry.colour_byte = 0x7F;
    }
    // A hyperbola gets the solid entry only when both copies are written; the other kinds get it
    // in each mode that reaches this point.
    bool solid_entry = kind != HYPERBOLA || mode == 2;
    *ier = write_cat_curve_copy(ws, 3, true, solid_entry, length, ident, geometry, &element[1]);
    if (*ier == 0)
        *ier = count_plane_reference(ws, plane);
}
}  // namespace

void cat_create_arc(cat_write_state *ws, int *, double axes[9], const double centre[3], double *radius,
                    double *start_deg, double *end_deg, int element[2], int *ier)
{
    // A tiny negative start, such as -1e-9, would otherwise floor to turn -1 and come out just
    // below 2 pi instead of at zero.
    double start = std::fabs(*start_deg) < 1e-7 ? 0.0 : *start_deg;
    double g[7] = {0, 0, 0, *radius, 0, 0, 0};
    local_of(axes, centre, &g[1], &g[2]);
    // The whole turns of the start are taken off both angles, which keeps the sweep: 370 to 400
    // degrees becomes 10 to 40. From -30 to 60 becomes 330 to 420, so the end may lie past a full
    // turn.
    double turns = start / 360.0, h = std::floor(turns);
    g[5] = QX_TWO_PI * (turns - h);
    g[6] = QX_TWO_PI * (*end_deg / 360.0 - h);
    adjust_portions(ws, ARC, QX_TWO_PI * h, g[5], g[6]);
    write_conic(ws, ARC, axes, g, element, ier);
}

void cat_create_ellipse(cat_write_state *ws, int *, double axes[9], const double centre[3], double *major,
                        double *minor, double *theta_deg, double *start_deg, double *end_deg, int element[2], int *ier)
{
    // The first value is the eccentricity: axes 5 and 3 give a ratio of 0.6 and 0.8. The absolute
    // value keeps the root real when minor exceeds major, and a zero major axis gives 1 instead of
    // a division by zero.
    double ratio = *major != 0.0 ? *minor / *major : 0.0;
    double g[7] = {std::sqrt(std::fabs(1.0 - ratio * ratio)),
                   0,
                   0,
                   *major,
                   *theta_deg * QX_TWO_PI / 360.0,
                   *start_deg * QX_TWO_PI / 360.0,
                   *end_deg * QX_TWO_PI / 360.0};
    local_of(axes, centre, &g[1], &g[2]);
    adjust_portions(ws, ELLIPSE, 0.0, g[5], g[6]);
    write_conic(ws, ELLIPSE, axes, g, element, ier);
}

void cat_create_parabola(cat_write_state *ws, int *, double axes[9], const double vertex[3], double *focal,
                         double *theta_deg, double *u1, double *u2, int element[2], int *ier)
{
    // The parameter runs the other way in the element, so the limits change sign and also places,
    // which keeps them ascending: -1 to 4 becomes -4 to 1.
    double g[7] = {1.0, 0, 0, *focal, *theta_deg * QX_TWO_PI / 360.0, -*u2, -*u1};
    local_of(axes, vertex, &g[1], &g[2]);
    adjust_portions(ws, PARABOLA, 0.0, g[5], g[6]);
    write_conic(ws, PARABOLA, axes, g, element, ier);
}

void cat_create_hyperbola(cat_write_state *ws, int *, double axes[9], const double centre[3], double *semi_axis,
                          double *asymptote_deg, double *theta_deg, double *u1, double *u2, int element[2], int *ier)
{
    // The eccentricity follows from the asymptote angle as the root of 1 + tan squared: 45 degrees
    // gives about 1.414. The limits u1 and u2 go in unconverted.
    double t = std::tan(*asymptote_deg * QX_PI / 180.0);
    double g[7] = {std::sqrt(t * t + 1.0), 0, 0, *semi_axis, *theta_deg * QX_TWO_PI / 360.0, *u1, *u2};
    local_of(axes, centre, &g[1], &g[2]);
    adjust_portions(ws, HYPERBOLA, 0.0, g[5], g[6]);
    write_conic(ws, HYPERBOLA, axes, g, element, ier);
}
