// Kernel surfaces read into store surfaces.
#include "parasolid/read/ps_surface_readers.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/surface_transformers.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/knot_multiplicities.h"
#include "parasolid/read/ps_read_store.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_face_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Factor from kernel lengths to store lengths. Positions, radii and poles are multiplied by it;
// directions, angles, knots and weights are not.
double scale()
{
    return translator_options.scale_factor;
}

// Tag 0 stands for no list and is skipped. The code of the deletion is dropped on purpose of the
// callers, which report the code of the read itself.
void delete_kernel_list(int list)
{
    int ignored = 0;
    if (list != 0)
        DELENT(&list, &ignored);
}

// The reals of a list (deleted afterwards); the kernel's code.
int take_reals(int list, int count, std::vector<double> *out)
{
    int ifail = 0, start = 1;
    // A count of 0 or less gives an empty vector and skips the read, yet the list is still
    // deleted, so the function also serves to discard a list whose size is unusable.
    out->assign(static_cast<size_t>(count > 0 ? count : 0), 0.0);
    if (count > 0)
        GTRLLI(&list, &start, &count, out->data(), &ifail);
    delete_kernel_list(list);
    return ifail;
}

void scaled(const double in[3], double out[3])
{
    for (int i = 0; i < 3; i++)
        out[i] = in[i] * scale();
}

// Trims a direction of the psurface to the kernel's domain where its full
// knot vector (n + degree + 1 values) is not clamped. 0 or -1.
int clamp_direction(psurface *s, const std::vector<double> &full, int n, int degree, bool in_u)
{
    // The domain of a B-spline direction runs from knot[degree] to knot[n]. For degree 3 and 7
    // poles the full vector has 11 values and the domain lies between knots 3 and 7.
    double start = full[static_cast<size_t>(degree)], end = full[static_cast<size_t>(n)];
    double span = (end - start) * 1e-6;
    // The outermost knot at each end is not looked at, because the record does not store it: the
    // test compares the second and the last but one. Repetition there means the end is already
    // clamped, within a millionth of the span, and no trim is needed.
    if (std::fabs(full[1] - start) <= span && std::fabs(full[static_cast<size_t>(n + degree - 1)] - end) <= span)
        return 0;
    return in_u ? trim_psurface_u(s, start, end) : trim_psurface_v(s, start, end);
}

// Removes repeated knots of one direction; poles are addressed through
// `pole(line, k)`, line running across the direction. 0 or -1.
int reduce_direction(std::vector<double> &knots, int degree, int count, int lines,
                     const std::function<double *(int, int)> &pole, double tol, std::vector<int> *removed)
{
    removed->clear();
    int nd = 0;
    double *values = nullptr;
    int *mults = nullptr;
    get_knot_multiplicities(knots.data(), static_cast<int>(knots.size()), &nd, &values, &mults);
    if (nd == 0)
        return -1;
    int at = 0;  // the record's index of the current distinct knot
    std::vector<int> drop_knots;
    for (int g = 0; g < nd; g++) {
        int m = mults[g];
        bool check = (g > 0 && g < nd - 1 && m > degree) || (g == nd - 1 && m > degree);
        // The first distinct knot is exempt; a later one is examined when it occurs more than
        // degree times, since the surplus comes with an extra pole. Take degree 3, 8 poles and the
        // record's knots 0 0 0 1 1 1 1 2 2 2: knot 1 starts at index 3 and occurs 4 times, so pole
        // 4 is compared with pole 3, and pole 4 and knot 4 are dropped, leaving 7 poles and 9
        // knots.
        if (check) {
            for (int extra = 1; extra <= m - degree; extra++) {
                int k = at + extra;
                if (k >= count)
                    break;
                // A pole can go just when it coincides with its neighbour on each line across the
                // surface, because removal takes out a whole row or column. One line that differs
                // fails the whole reduction.
                for (int line = 0; line < lines; line++) {
                    const double *a = pole(line, at), *b = pole(line, k);
                    bool close = true;
                    for (int c = 0; c < 3; c++)
                        if (std::fabs(a[c] - b[c]) > 0.575 * tol)
                            close = false;
                    if (!close && std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                            (a[2] - b[2]) * (a[2] - b[2])) > tol) {
                        std::free(values);
                        std::free(mults);
                        return -1;
                    }
                }
                removed->push_back(k);
                drop_knots.push_back(at + extra);
            }
        }
        // Advances by the full multiplicity, dropped knots included, so the indices keep referring
        // to the untouched arrays until the scan is over.
        at += m;
    }
    std::free(values);
    std::free(mults);
    // The indices were gathered in rising order; erasing from the back keeps the smaller ones
    // valid.
    for (auto it = drop_knots.rbegin(); it != drop_knots.rend(); ++it)
        if (*it < static_cast<int>(knots.size()))
            knots.erase(knots.begin() + *it);
    return 0;
}

}  // namespace

// A direction perpendicular to a, made by dropping its smallest component, swapping the other two
// and changing one sign. For the axis (0, 0, 1) this gives (0, 1, 0). Dropping the smallest leaves
// a zero result for a zero axis alone. The length is that of the two components kept, so it can be
// below 1 for a unit axis.
void ps_reference_direction(const double a[3], double out[3])
{
    double x = std::fabs(a[0]), y = std::fabs(a[1]), z = std::fabs(a[2]);
    if (z < x && z < y)
        out[0] = a[1], out[1] = -a[0], out[2] = 0;
    else if (x <= y)
        out[0] = 0, out[1] = a[2], out[2] = -a[1];
    else
        out[0] = a[2], out[1] = 0, out[2] = -a[0];
}

// The plane's u direction is not part of the kernel's answer, so it is measured: two points at the
// same v and different u are evaluated and their difference normalised. Crossing the normal with u
// gives v, and u with v gives the normal again, so the stored frame is right-handed and follows
// the kernel's parameters.
int rd_plane_ps(int tag, const double point[3], const double normal[3], gco_block *store)
{
    (void)normal;
    int id = ps_identifier_of(tag), ifail = 0;
    double org[3], range[4];
    scaled(point, org);
    ENSUPA(&tag, range, &ifail);
    if (ifail != 0)
        return progress_error("Error in determination of parameter limits for plane id %d", id), -1;
    // The range is ordered u low, u high, v low, v high. For u from -1 to 1 the two sample points
    // lie at u = 0 and u = 0.5, both inside the range and apart from each other.
    double mid[2] = {(range[0] + range[1]) / 2, (range[2] + range[3]) / 2};
    double quarter[2] = {0.25 * range[0] + 0.75 * range[1], mid[1]};
    double a[3], b[3];
    ENPOPS(&tag, mid, a, &ifail);
    if (ifail == 0)
        ENPOPS(&tag, quarter, b, &ifail);
    if (ifail != 0)
        return progress_error("Error in evaluation of point for plane id %d", id), -1;
    double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3], n[3];
    if (util_normalise_vector(u) != 0)
        return progress_error("Error in evaluation of u vector for plane id %d", id), -1;
    if (util_unit_cross_product(normal, u, v, 1e-6) != 0)
        return progress_error("Error in evaluation of v vector for plane id %d", id), -1;
    if (util_unit_cross_product(u, v, n, 1e-6) != 0)
        return progress_error("Error in evaluation of normal vector for plane id %d", id), -1;
    // Chosen so that n.x + d is 0 at the scaled origin: a plane facing up z through height 5 has d
    // = -5.
    double d = -(n[0] * org[0] + n[1] * org[1] + n[2] * org[2]);
    plane *p = create_plane(2500, n[0], n[1], n[2], d, org, u, v);
    if (p == nullptr)
        return -1;
    int entry = add_ps_read_entry(store, PLANE, p, 'n', id);
    if (entry < 0)
        return -1;
    trace_ps_entity(entry, "plane", tag);
    return 0;
}

namespace {

// The frame of a quadric: unit axis and reference; false for a zero axis.
bool quadric_frame(const double axis[3], bool negate, double a[3], double ref[3])
{
    for (int i = 0; i < 3; i++)
        a[i] = negate ? -axis[i] : axis[i];
    if (util_normalise_vector(a) != 0)
        return false;
    ps_reference_direction(a, ref);
    return true;
}

// Shared last step of the quadric readers. The record arrives straight from its create call, so
// the null test here covers a failed creation for all of them.
int add_quadric(int tag, int type, void *record, const char *word, gco_block *store)
{
    if (record == nullptr)
        return -1;
    int entry = add_ps_read_entry(store, type, record, 'n', ps_identifier_of(tag));
    if (entry < 0)
        return -1;
    trace_ps_entity(entry, word, tag);
    return 0;
}

}  // namespace

int rd_cylinder_ps(int tag, const double point[3], const double axis[3], double radius, gco_block *store)
{
    double c[3], a[3], ref[3];
    scaled(point, c);
    if (!quadric_frame(axis, false, a, ref))
        return -1;
    return add_quadric(tag, CYLINDER, create_cylinder(3000, radius * scale(), c, ref, a), "cylinder", store);
}

// The axis is reversed before the frame is built, unlike for the cylinder and the torus. The
// reference direction is derived from the reversed axis and so changes sign with it; both have to
// be changed together to keep the frame consistent.
int rd_cone_ps(int tag, const double point[3], const double axis[3], double radius, double half_angle, gco_block *store)
{
    double c[3], a[3], ref[3];
    scaled(point, c);
    if (!quadric_frame(axis, true, a, ref))
        return -1;
    return add_quadric(tag, CONE, create_cone(3100, radius * scale(), half_angle, c, ref, a), "cone", store);
}

// A sphere is read with a centre and a radius but no direction, so its frame is fixed: x as the
// first direction and z as the second.
int rd_sphere_ps(int tag, const double centre[3], double radius, gco_block *store)
{
    double c[3], first[3] = {1, 0, 0}, second[3] = {0, 0, 1};
    scaled(centre, c);
    return add_quadric(tag, SPHERE, create_sphere(3200, radius * scale(), c, first, second), "sphere", store);
}

int rd_torus_ps(int tag, const double centre[3], const double axis[3], double major, double minor, gco_block *store)
{
    double c[3], a[3], ref[3];
    scaled(centre, c);
    if (!quadric_frame(axis, false, a, ref))
        return -1;
    return add_quadric(tag, TORUS, create_torus(3300, major * scale(), minor * scale(), c, ref, a), "torus", store);
}

// Turns a periodic direction into an ordinary one by repeating the first degree_u poles at the end
// of each row and continuing the knots by one period on both sides. Works in place: the caller
// provides room for nrows rows of n + d poles of 4 doubles, and for n + 2d + 1 knots.
void wrap_bsurface_periodic_u(double *poles, double *uknots, int nrows, int *ncols, int degree_u)
{
    int n = *ncols, d = degree_u, wide = n + d;
    // Rows move apart from the last one down, each taking its first poles again.
    for (int r = nrows - 1; r >= 0; r--) {
        // With 4 poles and degree 3 a row grows from 4 to 7 poles, so row 1 moves from pole 4 to
        // pole 7. Going from the last row down keeps a move from overwriting a row not yet moved,
        // and memmove is needed as a row can overlap its own old place.
        std::memmove(poles + static_cast<size_t>(r) * wide * 4, poles + static_cast<size_t>(r) * n * 4,
                     sizeof(double) * 4 * static_cast<size_t>(n));
        std::memcpy(poles + (static_cast<size_t>(r) * wide + n) * 4, poles + static_cast<size_t>(r) * wide * 4,
                    sizeof(double) * 4 * static_cast<size_t>(d));
    }
    std::vector<double> k(uknots, uknots + n + 1), full;
    double period = k[static_cast<size_t>(n)] - k[0];
    // For 4 poles, degree 3 and knots 0 1 2 3 4 the period is 4: -3 -2 -1 go in front and 5 6 7
    // behind, 11 values in all, which is 7 poles + degree + 1.
    for (int i = 0; i < d; i++)
        full.push_back(k[static_cast<size_t>(n - d + i)] - period);
    full.insert(full.end(), k.begin(), k.end());
    for (int i = 1; i <= d; i++)
        full.push_back(k[static_cast<size_t>(i)] + period);
    std::memcpy(uknots, full.data(), sizeof(double) * full.size());
    *ncols = wide;
}

// The same for v, where the repeated poles are whole rows: the first degree_v rows are copied
// behind the last. ncols has to be the current row width, so a u wrap must come first.
void wrap_bsurface_periodic_v(double *poles, double *vknots, int *nrows, int ncols, int degree_v)
{
    int n = *nrows, d = degree_v;
    std::memcpy(poles + static_cast<size_t>(n) * ncols * 4, poles, sizeof(double) * 4 * static_cast<size_t>(d) * ncols);
    std::vector<double> k(vknots, vknots + n + 1), full;
    double period = k[static_cast<size_t>(n)] - k[0];
    for (int i = 0; i < d; i++)
        full.push_back(k[static_cast<size_t>(n - d + i)] - period);
    full.insert(full.end(), k.begin(), k.end());
    for (int i = 1; i <= d; i++)
        full.push_back(k[static_cast<size_t>(i)] + period);
    std::memcpy(vknots, full.data(), sizeof(double) * full.size());
    *nrows = n + d;
}

int ps_bsurface_lists_to_psurface(int pole_list, int dim, int u_order, int v_order, int nu, int nv, int uknot_list,
                                  int vknot_list, int u_periodic, int v_periodic, psurface **out, int *bad_list,
                                  int *ifail)
{
    *out = nullptr;
    *bad_list = 0;
    // The three kernel lists are used up here whatever the outcome, so a caller must not delete
    // them again. bad_list tells the stage that failed: 1 poles, 2 knots, 3 sizes or record, 4 the
    // u trim, 5 the v trim.
    std::vector<double> raw, uk, vk;
    bool sizes_ok =
        nu >= 1 && nv >= 1 && u_order >= 2 && v_order >= 2 && (dim == 3 || dim == 4) && nu < 100000 && nv < 100000;
    if ((*ifail = take_reals(pole_list, sizes_ok ? dim * nu * nv : 0, &raw)) != 0) {
        delete_kernel_list(uknot_list);
        delete_kernel_list(vknot_list);
        *bad_list = 1;
        return -1;
    }
    *ifail = take_reals(uknot_list, sizes_ok ? (u_periodic ? nu + 1 : nu + u_order) : 0, &uk);
    // Read even when the u knots failed, because reading is also what deletes the list. The u code
    // takes precedence in the report.
    int vfail = take_reals(vknot_list, sizes_ok ? (v_periodic ? nv + 1 : nv + v_order) : 0, &vk);
    if (*ifail == 0)
        *ifail = vfail;
    if (*ifail != 0) {
        *bad_list = 2;
        return -1;
    }
    *bad_list = 3;
    if (!sizes_ok)
        return -1;
    int du = u_order - 1, dv = v_order - 1, rational = dim == 4;
    size_t room = static_cast<size_t>(nu + du) * static_cast<size_t>(nv + dv) * 4;
    std::vector<double> poles(room, 0.0);
    // The first pole becomes the origin and the poles are stored relative to it, so a surface far
    // from the model's zero keeps small pole values.
    double origin[3] = {raw[0] * scale(), raw[1] * scale(), raw[2] * scale()};
    for (int j = 0; j < nv; j++)
        for (int i = 0; i < nu; i++) {
            const double *p = &raw[(static_cast<size_t>(j) * nu + i) * dim];
            double *q = &poles[(static_cast<size_t>(j) * nu + i) * 4];
            for (int c = 0; c < 3; c++)
                q[c] = p[c] * scale() - origin[c];
            q[3] = rational ? p[3] : 1.0;
        }
    // The knot vectors are enlarged before wrapping, which writes up to 2 du values more than it
    // reads, and cut afterwards to poles + degree + 1, the length clamp_direction expects.
    uk.resize(static_cast<size_t>(nu + u_order + 2 * du), 0.0);
    vk.resize(static_cast<size_t>(nv + v_order + 2 * dv), 0.0);
    int ncols = nu, nrows = nv;
    if (u_periodic)
        wrap_bsurface_periodic_u(poles.data(), uk.data(), nrows, &ncols, du);
    if (v_periodic)
        wrap_bsurface_periodic_v(poles.data(), vk.data(), &nrows, ncols, dv);
    uk.resize(static_cast<size_t>(ncols + du + 1));
    vk.resize(static_cast<size_t>(nrows + dv + 1));
    // The record leaves out the outermost knot at each end, hence the pointers start at the second
    // value; for 7 poles of degree 3 it holds 9 of the 11 knots.
    psurface *s = create_psurface(802, du, dv, ncols, nrows, poles.data(), 0.0, uk.data() + 1, vk.data() + 1, origin, 0,
                                  0, rational, u_periodic ? 1 : 0, v_periodic ? 1 : 0, 0, 0);
    if (s == nullptr)
        return -1;
    if (clamp_direction(s, uk, ncols, du, true) != 0) {
        free_psurface(&s);
        *bad_list = 4;
        return -1;
    }
    if (clamp_direction(s, vk, nrows, dv, false) != 0) {
        free_psurface(&s);
        *bad_list = 5;
        return -1;
    }
    // A trim drops the closure flag; the unwrapped direction is still closed.
    if (u_periodic)
        s->uclosed = 1;
    if (v_periodic)
        s->vclosed = 1;
    *out = s;
    *bad_list = 0;
    return 0;
}

// Reads the kernel's B-surface as lists and passes them on with both periodic arguments 0. A
// surface whose properties mark it as periodic is refused before that, and on this path the lists
// must be deleted here because the converter has not taken them over.
int rd_bsurface_ps(int tag, gco_block *store)
{
    int id = ps_identifier_of(tag), ifail = 0;
    ps_read_trace("      rd_surface id %d\n", id);
    int poles = 0, dim = 0, uo = 0, vo = 0, nu = 0, nv = 0, uk = 0, vk = 0, props = 0, np = 0;
    OUBSPS(&tag, &poles, &dim, &uo, &vo, &nu, &nv, &uk, &vk, &props, &np, &ifail);
    if (ifail != 0)
        return progress_error("Error %d in read of surface id %d", ifail, id), -1;
    std::vector<int> properties(static_cast<size_t>(np > 0 ? np : 0));
    int start = 1;
    if (np > 0)
        GTINLI(&props, &start, &np, properties.data(), &ifail);
    delete_kernel_list(props);
    for (int p : properties)
        if (p == KI_property_u_periodic || p == KI_property_v_periodic) {
            delete_kernel_list(poles);
            delete_kernel_list(uk);
            delete_kernel_list(vk);
            return progress_error("Error in processing for periodic surface %d", id), -1;
        }
    psurface *s = nullptr;
    int bad = 0;
    ps_bsurface_lists_to_psurface(poles, dim, uo, vo, nu, nv, uk, vk, 0, 0, &s, &bad, &ifail);
    if (bad == 1)
        return progress_error("Error %d in reading control points for surface id %d", ifail, id), -1;
    if (bad == 2)
        return progress_error("Error %d in reading knot values for surface id %d", ifail, id), -1;
    if (bad == 4)
        return progress_error("Error in u parameter trim of surface id %d", id), -1;
    if (bad == 5)
        return progress_error("Error in v parameter trim of surface id %d", id), -1;
    // Reached with a null surface for stage 3, which has no message of its own.
    if (s == nullptr)
        return -1;
    int entry = add_ps_read_entry(store, PSURFACE, s, 'n', id);
    if (entry < 0)
        return -1;
    ps_read_trace("      rd_surface end\n");
    trace_ps_entity(entry, "bsurface", tag);
    return 0;
}

// Asks the kernel for the surface's type and data, then hands over to the reader of that type. The
// caller's sense is 1 if the query fails and otherwise the kernel's flag. An unsupported type is
// logged and returns -1 with nothing added to the store.
int rd_surface(int tag, gco_block *store, int *sense)
{
    int id = ps_identifier_of(tag), ifail = 0, type = 0, flag = 1;
    if (sense != nullptr)
        *sense = 1;
    ps_read_trace("      rd_surface id %d\n", id);
    double point[3], direction[3], reals[2];
    OUTSUR(&tag, &type, point, direction, reals, &flag, &ifail);
    if (ifail != 0)
        return progress_error(" Error %d in read of PS surface id %d", ifail, id), -1;
    if (sense != nullptr)
        *sense = flag;
    int result = -1;
    switch (type) {
    case KI_surface_plane:
        result = rd_plane_ps(tag, point, direction, store);
        break;
    case KI_surface_cylinder:
        result = rd_cylinder_ps(tag, point, direction, reals[0], store);
        break;
    case KI_surface_cone:
        result = rd_cone_ps(tag, point, direction, reals[0], reals[1], store);
        break;
    case KI_surface_sphere:
        result = rd_sphere_ps(tag, point, reals[0], store);
        break;
    case KI_surface_torus:
        result = rd_torus_ps(tag, point, direction, reals[0], reals[1], store);
        break;
    case KI_surface_bspline:
        result = rd_bsurface_ps(tag, store);
        break;
    default:
        progress_error("Error in read of surface id %d ", id);
        progress_continue(" => unsupported type %d\n", type);
        return -1;
    }
    // A flag of 0 means the surface runs against its natural direction, so the stored one is
    // reversed. This takes the last entry of the store, which holds because a successful reader
    // has just appended its surface there; a reader adding another entry after it would break
    // this.
    if (result == 0 && flag == 0)
        reverse_gco_surface(&store->gco_data[store->num_ents - 1]);
    ps_read_trace("      rd_surface end\n");
    return result;
}

// Drops surplus repeated knots and the poles that coincide because of them. Both directions are
// examined on copies, so on -1 the surface is unchanged. A null surface, a form other than 'n' and
// a surface with nothing to drop return 0 without a new record.
int reduce_psurface_multiple_knots(psurface *s, double tol)
{
    if (s == nullptr || s->form != 'n')
        return 0;
    int nu = s->ncols, nv = s->nrows;
    std::vector<double> uk(s->uknots, s->uknots + nu + s->degree_u - 1);
    std::vector<double> vk(s->vknots, s->vknots + nv + s->degree_v - 1);
    std::vector<double> grid(s->rows[0], s->rows[0] + static_cast<size_t>(nu) * nv * 4);
    std::vector<int> drop_u, drop_v;
    // Both accessors address the original grid. In u a line is a row and k its column; in v a line
    // is a column and k its row. The u result is therefore not applied before v is examined, and
    // the two sets of dropped indices are combined below.
    auto in_row = [&](int row, int k) { return &grid[(static_cast<size_t>(row) * nu + k) * 4]; };
    auto in_col = [&](int col, int k) { return &grid[(static_cast<size_t>(k) * nu + col) * 4]; };
    if (reduce_direction(uk, s->degree_u, nu, nv, in_row, tol, &drop_u) != 0)
        return -1;
    if (reduce_direction(vk, s->degree_v, nv, nu, in_col, tol, &drop_v) != 0)
        return -1;
    if (drop_u.empty() && drop_v.empty())
        return 0;
    std::vector<char> keep_u(static_cast<size_t>(nu), 1), keep_v(static_cast<size_t>(nv), 1);
    for (int k : drop_u)
        keep_u[static_cast<size_t>(k)] = 0;
    for (int k : drop_v)
        keep_v[static_cast<size_t>(k)] = 0;
    std::vector<double> poles;
    int ncols = 0, nrows = 0;
    for (int j = 0; j < nv; j++) {
        if (!keep_v[static_cast<size_t>(j)])
            continue;
        nrows++;
        for (int i = 0; i < nu; i++)
            if (keep_u[static_cast<size_t>(i)]) {
                const double *p = in_row(j, i);
                poles.insert(poles.end(), p, p + 4);
            }
    }
    for (char k : keep_u)
        ncols += k;
    psurface *fresh =
        create_psurface(802, static_cast<int>(s->degree_u), static_cast<int>(s->degree_v), ncols, nrows, poles.data(),
                        s->extra, uk.data(), vk.data(), s->origin, static_cast<int>(s->uniform_u),
                        static_cast<int>(s->uniform_v), static_cast<int>(s->rational), static_cast<int>(s->uclosed),
                        static_cast<int>(s->vclosed), static_cast<int>(s->iges_type), static_cast<int>(s->planar));
    if (fresh == nullptr)
        return -1;
    // Swapping the contents leaves the caller's pointer, and a store entry that holds it, valid
    // with the reduced surface; the old contents end up in fresh and are freed with it.
    std::swap(*s, *fresh);
    free_psurface(&fresh);
    return 0;
}
