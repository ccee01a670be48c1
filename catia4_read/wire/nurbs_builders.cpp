// NURBS curve (46) and NURBS surface (47) elements as NURBS pcurve and
// psurface entries: their data read and checked, the poles kept relative
// to the first one, the knots in the store's form.
#include "catia4_read/wire/curve_records.h"

#include "catia4_read/file/masks.h"
#include "catia4_read/file/value_bound.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {
// The default case covers the statuses of the sub-record reader, which the NURBS getters pass on
// unchanged in ier. CAT_NURBS_INVALID has no text here because refuse prints a message of its own
// for it.
const char *fault_of(int ier)
{
    switch (ier) {
    case CAT_NURBS_BAD_SIZE:
        return "a count or degree out of range";
    case CAT_NURBS_SHORT:
        return "the data run past the element's record";
    case CAT_NURBS_MULTIPLICITY:
        return "the knot multiplicities do not add up to points + degree + 1";
    case CAT_NURBS_BAD_NUMBER:
        return "a value that is not a number or past the model's bound";
    case CAT_NURBS_NO_RANGE:
        return "no parameter range";
    default:
        return "its data cannot be read";
    }
}

// Logs why a getter gave up; the caller then returns -1 and the element gets no entry.
void refuse(const char *kind, int jent, int ier)
{
    if (ier == CAT_NURBS_INVALID)
        progress_error("Error: Invalid mathematical description\n");
    else
        progress_error("Error: %s catia id %d not read - %s\n", kind, jent, fault_of(ier));
    // Of the getters' statuses only this one stands for a refused value. The builders call
    // forget_cat_refused_value just before the data getter, so that the value reported here
    // belongs to this element and not to an earlier one.
    if (ier == CAT_NURBS_BAD_NUMBER)
        report_cat_refused_value(jent);
}

// The format must take exactly one double. A line ends after every eighth value and after the
// last: 10 values give lines of 8 and 2, and n = 0 prints nothing.
void print_values(const char *format, const double *values, int n)
{
    for (int i = 0; i < n; ++i) {
        progress_continue(format, values[i]);
        if (i % 8 == 7 || i == n - 1)
            progress_continue("\n");
    }
}

void print_mults(const int *mults, int s)
{
    for (int i = 0; i < s; ++i) {
        progress_continue(" %d", mults[i]);
        if (i % 8 == 7 || i == s - 1)
            progress_continue("\n");
    }
}

const char *knot_form_text(void)
{
    return "Improved IGES type knot data, extended knotes and cumulated multiple knots\n";
}

// Both data getters set uniform to 0, so a dump made from their result prints the second text.
const char *uniformity_text(int uniform)
{
    return uniform == 1 ? "PDES-Uniform" : "Not PDES-uniform";
}

// Runs before the poles are made relative and the knots shortened, so it shows the data as read:
// absolute poles and the full expanded knot vector. A cubic with 4 poles prints 4 + 3 + 1 = 8
// knots.
void dump_curve(const double *poles, const double *weights, int rational, const cat_nurbs_direction &d)
{
    progress_debug("%s", knot_form_text());
    progress_continue(" Number of control points %d\n", d.n);
    for (int i = 0; i < d.n; ++i)
        progress_continue("     pol %d %f %f %f\n", i, poles[3 * i], poles[3 * i + 1], poles[3 * i + 2]);
    progress_continue(" Rational index %s\n", rational == 1 ? "Rational" : "Polynomial");
    progress_continue(" Weights\n");
    print_values("%10f", weights, d.n);
    progress_continue(" Polynomial degree %d\n", d.p);
    progress_continue(" Number of separate knots %d\n", d.s);
    progress_continue(" Uniformity index %s\n", uniformity_text(d.uniform));
    progress_continue(" Multiple knots  ");
    print_mults(d.mults, d.s);
    progress_continue(" Single knot vector %d\n", d.n + d.p + 1);
    print_values("%10f", d.knots, d.n + d.p + 1);
    progress_continue(" Initial parameter %f\n", d.initial);
    progress_continue(" Final parameter %f\n", d.final_);
}

// The knots must be in expanded form, since n + p + 1 of them are printed and not s.
void dump_direction(const char *name, const cat_nurbs_direction &d)
{
    progress_continue(" Polynomial degree %s %d\n", name, d.p);
    progress_continue(" Number of separate knots %s %d\n", name, d.s);
    progress_continue(" Uniformity index %s %d %s\n", name, d.uniform, uniformity_text(d.uniform));
    progress_continue(" Multiple knots %s ", name);
    print_mults(d.mults, d.s);
    progress_continue(" Single knot vector %s %d\n", name, d.n + d.p + 1);
    print_values("%10f", d.knots, d.n + d.p + 1);
    progress_continue(" Initial parameter %s %f\n", name, d.initial);
    progress_continue(" Final parameter %s %f\n", name, d.final_);
}

void dump_surface(const double *poles, const double *weights, int rational, const cat_nurbs_direction &u,
                  const cat_nurbs_direction &v)
{
    progress_debug("%s", knot_form_text());
    progress_continue("%s", knot_form_text());
    progress_continue(" Rational index %s\n", rational == 1 ? "Rational" : "Polynomial");
    progress_continue(" Number of control points U %d\n", u.n);
    progress_continue(" Number of control points V %d\n", v.n);
    for (int i = 0; i < u.n; ++i)
        for (int j = 0; j < v.n; ++j) {
            // The flat index is worked out in size_t, so a large grid of poles does not overflow
            // int. A weight further down uses the same index without the factor 3.
            const double *p = poles + 3 * (size_t(i) * size_t(v.n) + size_t(j));
            progress_continue("     pol[%d,%d] %f %f %f\n", i, j, p[0], p[1], p[2]);
        }
    progress_continue(" Weights %d %d \n", u.n, v.n);
    for (int i = 0; i < u.n; ++i) {
        for (int j = 0; j < v.n; ++j)
            progress_continue("%10f", weights[size_t(i) * size_t(v.n) + size_t(j)]);
        progress_continue("\n");
    }
    dump_direction("U", u);
    dump_direction("V", v);
}

// Poles (x, y, z) and weights as (x - x0, y - y0, z - z0, w), x0 the first.
std::vector<double> relative_poles(const double *poles, const double *weights, size_t n, double origin[3])
{
    // The first pole is read before any loop over n, so n must be at least 1. The size check in
    // the getters ensures that.
    for (int k = 0; k < 3; ++k)
        origin[k] = poles[k];
    std::vector<double> out(4 * n);
    // Weights are carried along and not multiplied into the coordinates. Poles (10, 0, 0) and (12,
    // 5, 0) with weights 1 and 2 give the origin (10, 0, 0) and the values 0, 0, 0, 1, 2, 5, 0, 2.
    for (size_t i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k)
            out[4 * i + k] = poles[3 * i + k] - origin[k];
        out[4 * i + 3] = weights[i];
    }
    return out;
}

// The entry of a finished record with its identity, colour, map cell and
// progress line: 0, or -1 (the record not taken).
int finish_entry(gco_block *store, int type, void *record, int jent, int lay, int colour, int sho, cat_id_map *ids,
                 const char *name)
{
    // This comes first because the map cell, the attributes and the progress line all need the
    // entry's id. It is also the one step that makes the function return -1, and then the record
    // still belongs to the caller, who must free it.
    const int id = append_cat_record(store, type, lay, int(sho == 1 ? 'y' : 'n'), int('n'), record, jent);
    if (id < 0)
        return -1;
    set_cat_id(ids, jent, id);
    char tag[CAT_IDENT_SIZE];
    if (get_cat_tag_text(1, jent, tag) > 0)
        add_tag_attribute(store->gco_data, id, tag);
    // get_cat_colour takes addresses, so it works on local copies; what it leaves in packed is
    // stored as the colour.
    int model = 1, packed = colour;
    get_cat_colour(&model, &packed);
    add_colour_attribute(store->gco_data, id, 100, packed);
    print_ent_progress_catia(model, jent, lay, name, id);
    return 0;
}
}  // namespace

// The steps build on each other: sizes, buffers of those sizes, data, relative poles and store
// knots, record, entry. A result of 0 does not prove that an entry was made, because an element
// left out by the type mask returns 0 as well.
int dr_cat_nurbs_curve(int model, int jent, int, int lay, int colour, int sho, cat_id_map *ids, gco_block *store)
{
    if ((ent_type_mask[ENT_MASK_CURVE] & 3) == 0)
        return 0;
    int word0 = 0, n = 0, rational = 0, p = 0, s = 0, uniform = 0, ier = 0;
    get_cat_nurbs_curve_size(model, jent, &word0, &n, &rational, &p, &s, &uniform, &ier);
    if (ier != 0) {
        refuse("NURBS curve", jent, ier);
        return -1;
    }
    // The data getter is not told these lengths, so they have to match the sizes just read: three
    // doubles a pole, one multiplicity a separate knot, and n + p + 1 knots because the expanded
    // form is asked for below. It sets n, p and s in d itself.
    std::vector<double> poles(3 * size_t(n)), weights(n), knots(size_t(n) + size_t(p) + 1);
    std::vector<int> mults(s);
    cat_nurbs_direction d{};
    d.mults = mults.data();
    d.knots = knots.data();
    forget_cat_refused_value();
    get_cat_nurbs_curve_data(model, jent, CAT_KNOTS_EXPANDED, poles.data(), weights.data(), &rational, &d, &ier);
    if (ier != 0) {
        refuse("NURBS curve", jent, ier);
        return -1;
    }
    if (translator_options.debug_level == 19)
        dump_curve(poles.data(), weights.data(), rational, d);
    double origin[3];
    std::vector<double> rel = relative_poles(poles.data(), weights.data(), size_t(n), origin);
    // util_nurbs_knots fills n + p - 1 of these, since the store's form lacks the first and last
    // expanded knot. As it is given source knots, the initial and final parameters do not affect
    // its result here.
    std::vector<double> store_knots(size_t(n) + size_t(p));
    if (util_nurbs_knots(p, n, d.initial, d.final_, knots.data(), store_knots.data()) != 0) {
        progress_error("Error: Non standard knot sequence found for NURBS curve\n");
        return -1;
    }
    const double range[2] = {d.initial, d.final_};
    // The poles in rel are offsets from origin, four doubles each with the weight last, so the two
    // arguments belong together.
    pcurve *rd = create_pcurve(702, p, n, rel.data(), store_knots.data(), origin, 1, range, 0, 1, 0, 0, 0);
    if (!rd)
        return -1;
    // A record the store did not take is freed here. Once finish_entry has returned 0, this
    // function must not free it any more.
    if (finish_entry(store, PCURVE, rd, jent, lay, colour, sho, ids, "nurbs curve") != 0) {
        free_pcurve(&rd);
        return -1;
    }
    if (translator_options.debug_level == 19)
        print_pcurve(rd);
    return 0;
}

// Takes the same path as the curve, with one grid of poles and weights and a separate knot vector
// for each direction. The size getter writes straight into u and v.
int dr_cat_nurbs_surface(int model, int jent, int, int lay, int colour, int sho, cat_id_map *ids, gco_block *store)
{
    if ((ent_type_mask[ENT_MASK_SURFACE] & 3) == 0)
        return 0;
    int rational = 0, w0 = 0, w1 = 0, ier = 0;
    cat_nurbs_direction u{}, v{};
    get_cat_nurbs_surf_size(model, jent, &rational, &w0, &u.n, &u.p, &u.s, &u.uniform, &w1, &v.n, &v.p, &v.s,
                            &v.uniform, &ier);
    if (ier != 0) {
        refuse("NURBS surface", jent, ier);
        return -1;
    }
    // The product is formed in size_t because two counts that each fit in an int can have a
    // product that does not.
    const size_t count = size_t(u.n) * size_t(v.n);
    std::vector<double> poles(3 * count), weights(count);
    std::vector<double> uk(size_t(u.n) + size_t(u.p) + 1), vk(size_t(v.n) + size_t(v.p) + 1);
    std::vector<int> um(u.s), vm(v.s);
    // The data getter rebuilds u and v from the element but keeps their mults and knots pointers,
    // so these must be set before the call and the vectors must outlive it.
    u.mults = um.data();
    u.knots = uk.data();
    v.mults = vm.data();
    v.knots = vk.data();
    forget_cat_refused_value();
    get_cat_nurbs_surf_data(model, jent, CAT_KNOTS_EXPANDED, CAT_KNOTS_EXPANDED, poles.data(), weights.data(),
                            &rational, &u, &v, &ier);
    if (ier != 0) {
        refuse("NURBS surface", jent, ier);
        return -1;
    }
    if (translator_options.debug_level == 19)
        dump_surface(poles.data(), weights.data(), rational, u, v);
    double origin[3];
    std::vector<double> rel = relative_poles(poles.data(), weights.data(), count, origin);
    std::vector<double> us(size_t(u.n) + size_t(u.p)), vs(size_t(v.n) + size_t(v.p));
    // Each direction is converted on its own, so the message can say which one failed. Only
    // vectors exist up to here, so an early return has nothing to free by hand.
    if (util_nurbs_knots(u.p, u.n, u.initial, u.final_, uk.data(), us.data()) != 0) {
        progress_error("Error: Non standard knot sequence found for U NURB\n");
        return -1;
    }
    if (util_nurbs_knots(v.p, v.n, v.initial, v.final_, vk.data(), vs.data()) != 0) {
        progress_error("Error: Non standard knot sequence found for V NURB\n");
        return -1;
    }
    // The flat pole list is read as nV rows of nU poles.
    psurface *rd =
        create_psurface(802, u.p, v.p, u.n, v.n, rel.data(), 0.0, us.data(), vs.data(), origin, 0, 0, 1, 0, 0, 0, 0);
    if (!rd)
        return -1;
    if (finish_entry(store, PSURFACE, rd, jent, lay, colour, sho, ids, "nurbs surface") != 0) {
        free_psurface(&rd);
        return -1;
    }
    if (translator_options.debug_level == 19)
        print_psurface(rd);
    return 0;
}
