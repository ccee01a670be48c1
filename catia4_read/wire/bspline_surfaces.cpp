// CATIA V4 polynomial surfaces (reader type 5) as NURBS psurfaces with
// unit weights, equal to their patch grids: the patches walked within the
// description, converted exactly to Bezier nets and joined (or fitted in
// continuity mode), the B-spline block's knots used per direction where
// they fit, then closure made exact and collapsed boundaries collapsed.
#include "catia4_read/wire/bspline_decode.h"

#include "catia4_read/wire/curve_records.h"
#include "catia4_read/wire/decode_words.h"
#include "catia4_read/wire/element_decode.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/patch_continuity.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "gco/records/rec_psurface.h"

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <vector>

namespace {
// Turns a description of power-basis patches into one psurface. dr_cat_surface drives the steps:
// walk_cat_patches checks the whole description and notes where each patch starts, and only after
// it succeeds may get_cat_surface_coeffs unpack the coefficients, since that step tests nothing
// itself. The poles and knots then come from convert_patches_to_bspline or, without a fit, from
// cat_surface_polygon, which calls power_to_bezier_patch for each patch. use_block may replace the
// knots before the psurface is made, and repair_surface works on the finished one. Offsets into
// the description count words of four halves or one double.
enum { PATCH_HEAD = 5, FIRST_PATCH = 4 };

double binomial(int n, int k)
{
    // After step i the value is C(n - k + i, i), a whole number, so the division leaves no
    // remainder: C(5, 2) runs 1, 4, 10. With k = 0 the loop is skipped and the result is 1.
    double b = 1.0;
    for (int i = 1; i <= k; ++i)
        b = b * (n - k + i) / i;
    return b;
}

void print_block(const char *dir, const char *name_n, const char *name_d, const char *name_r, const char *name_t,
                 const char *name_b, const char *name_e, const cat_bspline_block &b)
{
    progress_debug(" Number of control points %s %s   %d\n", dir, name_n, b.npt);
    progress_debug(" Degree of the curve %s      %s  %d\n", dir, name_d, b.ndeg);
    progress_debug(" Rationality index %s        %s  %d %s form\n", dir, name_r, b.irat,
                   b.irat == 3 ? "Polynomial" : "Rational");
    progress_debug(" Type of knot sequence %s    %s %d %s sequence\n", dir, name_t, b.itype,
                   b.itype == 1 ? "Uniform" : "Non-uniform");
    progress_debug(" Starting Parameter %s       %s   %lf\n", dir, name_b, b.vdeb);
    progress_debug(" Ending Parameter %s         %s   %lf\n", dir, name_e, b.vfin);
    if (b.knots.empty()) {
        progress_debug(" Knot vector not stored along %s\n", dir);
        return;
    }
    progress_debug(" Knot vector along %s\n", dir);
    for (size_t i = 0; i < b.knots.size(); ++i)
        progress_debug(" T(%d) %lf\n", int(i), b.knots[i]);
}

// The direction's knots from the block: 1 used, 0 rejected.
int block_knots(const cat_bspline_block &b, std::vector<double> *knots)
{
    // The knots are built in a local vector, so a rejected sequence leaves the caller's computed
    // knots untouched. A uniform block passes no stored knots, only its parameter range.
    std::vector<double> out(size_t(b.npt) + size_t(b.ndeg));
    if (util_nurbs_knots(b.ndeg, b.npt, b.vdeb, b.vfin, b.itype == 1 ? nullptr : b.knots.data(), out.data()) != 0)
        return 0;
    *knots = out;
    return 1;
}

// The block's knots where each direction fits the computed net.
void use_block(const cat_bspline_block &u, const cat_bspline_block &v, int ncols, int pu, int nrows, int pv,
               std::vector<double> *uknots, std::vector<double> *vknots)
{
    // Two kinds of U failure are kept apart. A net of another size or degree only warns and still
    // lets V be tried, while a knot sequence that is refused ends the work, leaving both
    // directions with their computed knots.
    bool u_rejected = false;
    if (u.npt == ncols && u.ndeg == pu) {
        u_rejected = !block_knots(u, uknots);
    } else {
        progress_warning("Warning: Unable to calculate correct U control polygon\n");
        progress_warning("         to use the associated knot sequence\n");
    }
    if (u_rejected) {
        progress_warning("Warning: : Non standard knot sequence found for U bspline\n");
        return;
    }
    if (v.npt != nrows || v.ndeg != pv) {
        progress_warning("Warning: Unable to calculate correct V control polygon\n");
        progress_warning("         and use the associated knot sequence\n");
        return;
    }
    if (!block_knots(v, vknots))
        progress_warning("Warning: : Non standard knot sequence found for V bspline\n");
}

// Closure made exact, collapsed boundaries collapsed, partial
// degeneracies marked.
void repair_surface(psurface *s)
{
    // Both tolerances shrink as the units factor grows: a factor of 10 gives 0.001 and 0.0001.
    const double units = effective_units_factor(translator_options.units_factor);
    const double coarse = 0.01 / units, fine = 0.001 / units;
    int uc = 0, vc = 0, ucode = 0, vcode = 0;
    double box[4];
    check_psurface_closed_tol(s, coarse, &uc, &vc, box);
    if (uc || vc)
        close_psurface_poles(s, uc, vc);
    // Cleared before each check, so that nothing left by a looser test is carried into the next
    // one.
    s->degen_code = 0;
    check_psurface_degenerate(s, coarse, &ucode, &vcode, box);
    // Collapse in both directions at the coarse tolerance may just mean a small surface, so the
    // fine tolerance decides again. If that finds nothing, both codes are zero and the surface
    // goes on to the partial test below.
    if (ucode && vcode) {
        s->degen_code = 0;
        check_psurface_degenerate(s, fine, &ucode, &vcode, box);
    }
    if (ucode || vcode) {
        s->degen_code = 0;
        int u2 = 0, v2 = 0;
        // Edges found at the fine tolerance are collapsed at once. Those seen only at the coarse
        // one must first pass the confirm call, which can change the codes and so stop the
        // collapse.
        check_psurface_degenerate(s, fine, &u2, &v2, box);
        if (u2 || v2) {
            collapse_psurface_degenerate_edges(s, u2, v2);
        } else {
            confirm_psurface_degenerate_edges(s, &ucode, &vcode);
            if (ucode || vcode)
                collapse_psurface_degenerate_edges(s, ucode, vcode);
        }
    } else if (!translator_options.pdegen) {
        check_psurface_partial_degen(s, 1e-4 / units);
    }
}

// Saves the global continuity option when constructed and puts it back when destroyed, so each way
// out of dr_cat_surface, errors included, leaves the option as the next element expects it.
struct cont_switch {
    int kept = translator_options.cont;
    ~cont_switch() { translator_options.cont = kept; }
};
}  // namespace

int walk_cat_patches(const void *xmat, int lmat, cat_patches *p)
{
    *p = cat_patches();
    const int nu = lmat >= 1 ? cat_desc_half(xmat, 0) : 0, nv = lmat >= 1 ? cat_desc_half(xmat, 1) : 0;
    // The product is taken in 64 bits so that multiplying it by the minimum patch size cannot
    // overflow. A claim of 10 x 10 patches needs at least 800 words; this test also keeps a
    // damaged count from driving the reserve below.
    const int64_t count = int64_t(nu) * int64_t(nv);
    // Each patch takes at least its header and one coefficient per coordinate.
    if (nu < 1 || nv < 1 || count * (PATCH_HEAD + 3) > int64_t(lmat)) {
        progress_error("Error: surface description of %d words holds %d x %d patches\n", lmat, nu, nv);
        return -1;
    }
    p->at.reserve(size_t(count));
    int at = FIRST_PATCH;
    for (int64_t i = 0; i < count; ++i) {
        // The length counts words and includes the header. It is read only when the whole header
        // lies inside the description; otherwise -1 makes the test below fail.
        const int length = at + PATCH_HEAD <= lmat ? cat_desc_half(xmat, 4 * at) : -1;
        const int ku = length >= 0 ? cat_desc_half(xmat, 4 * at + 1) : 0;
        const int kv = length >= 0 ? cat_desc_half(xmat, 4 * at + 2) : 0;
        // A 4 x 4 patch needs at least 5 + 3 * 16 = 53 words. A longer one is accepted and its
        // extra words are skipped, because the next patch starts at this offset plus the stored
        // length.
        if (length < 0 || ku < 1 || kv < 1 || ku > CAT_MAX_ORDER || kv > CAT_MAX_ORDER ||
            length < PATCH_HEAD + 3 * ku * kv || int64_t(at) + length > lmat) {
            progress_error(
                "Error: surface patch %d of %d has length %d and orders %d x %d - it does not fit the "
                "description of %d words\n",
                int(i) + 1, int(count), length, ku, kv, lmat);
            return -1;
        }
        // Each coefficient is tested here, before any storage is sized from the patches, so the
        // later unpacking can read them without a check.
        for (int c = 0; c < 3 * ku * kv; ++c)
            if (!cat_value_in_bound(cat_desc_double(xmat, at + PATCH_HEAD + c), "coefficient")) {
                progress_error(
                    "Error: surface patch %d of %d holds a value that is not a number or is past the "
                    "model's bound\n",
                    int(i) + 1, int(count));
                return -1;
            }
        p->at.push_back(at);
        // The largest order in each direction becomes the common order to which smaller patches
        // are padded.
        p->ku = ku > p->ku ? ku : p->ku;
        p->kv = kv > p->kv ? kv : p->kv;
        at += length;
    }
    // Set only once every patch has passed, so after a failed walk the offsets may be partly
    // filled while the counts are still those of a fresh cat_patches.
    p->nu = nu;
    p->nv = nv;
    return 0;
}

void get_cat_surface_coeffs(const void *xmat, const cat_patches &p, double *cx, double *cy, double *cz)
{
    const size_t block = size_t(p.ku) * size_t(p.kv);
    double *out[3] = {cx, cy, cz};
    for (int iu = 0; iu < p.nu; ++iu)
        for (int iv = 0; iv < p.nv; ++iv) {
            // The description runs through V fastest, the output blocks through U fastest. With nu
            // = 2 and nv = 3, patch (1, 0) is at index 3 in the description and goes to block 1.
            const int at = p.at[size_t(iu) * size_t(p.nv) + size_t(iv)];
            const int ku = cat_desc_half(xmat, 4 * at + 1), kv = cat_desc_half(xmat, 4 * at + 2);
            const size_t to = (size_t(iu) + size_t(p.nu) * size_t(iv)) * block;
            // Within a patch all x values come first, then y, then z, each with the U power
            // running fastest. Powers the patch lacks become zero, which leaves its polynomial
            // unchanged: a 3 x 2 patch in a 4 x 4 block gets ten zeros per coordinate.
            for (int d = 0; d < 3; ++d)
                for (int m = 0; m < p.kv; ++m)
                    for (int r = 0; r < p.ku; ++r)
                        out[d][to + size_t(m * p.ku + r)] =
                            r < ku && m < kv ? cat_desc_double(xmat, at + PATCH_HEAD + d * ku * kv + m * ku + r) : 0.0;
        }
}

// Works on the unit parameter square. In one direction, coefficients a0, a1, a2 of degree 2 give
// the poles a0, a0 + a1 / 2 and a0 + a1 + a2. The net must have room for 3 * (pu + 1) * (pv + 1)
// values, U running fastest.
void power_to_bezier_patch(int pu, int pv, const double *cx, const double *cy, const double *cz, const double origin[3],
                           double *net)
{
    const int ku = pu + 1, kv = pv + 1;
    // Pole (j, k) is the sum over l <= k, i <= j of
    // C(j, i) / C(pu, i) * C(k, l) / C(pv, l) times coefficient (i, l).
    // The binomials are made once a patch and each term's weight once a
    // pole, for its three coordinates together: a degree-9 patch took some
    // 1.5 million instructions making the same binomials again. The weights
    // are the same products and each coordinate's sum takes its terms in
    // the same order, so the poles keep their bits.
    const size_t nu = size_t(ku), nv = size_t(kv);
    // The two square tables are filled only where the second index does not exceed the first, and
    // the sums below read no other cells.
    std::vector<double> ratio_u(nu * nu), binom_v(nv * nv), binom_pv(nv);
    for (int j = 0; j <= pu; ++j)
        for (int i = 0; i <= j; ++i)
            ratio_u[size_t(j) * nu + size_t(i)] = binomial(j, i) / binomial(pu, i);
    for (int k = 0; k <= pv; ++k)
        for (int l = 0; l <= k; ++l)
            binom_v[size_t(k) * nv + size_t(l)] = binomial(k, l);
    for (int l = 0; l <= pv; ++l)
        binom_pv[size_t(l)] = binomial(pv, l);
    for (int k = 0; k <= pv; ++k)
        for (int j = 0; j <= pu; ++j) {
            const double *ratio = ratio_u.data() + size_t(j) * nu;
            double bx = 0.0, by = 0.0, bz = 0.0;
            for (int l = 0; l <= k; ++l) {
                const double across = binom_v[size_t(k) * nv + size_t(l)], whole = binom_pv[size_t(l)];
                const size_t row = size_t(l) * nu;
                for (int i = 0; i <= j; ++i) {
                    const double w = ratio[i] * across / whole;
                    bx += w * cx[row + size_t(i)];
                    by += w * cy[row + size_t(i)];
                    bz += w * cz[row + size_t(i)];
                }
            }
            double *pole = net + 3 * (size_t(k) * nu + size_t(j));
            pole[0] = bx - origin[0];
            pole[1] = by - origin[1];
            pole[2] = bz - origin[2];
        }
}

void cat_surface_polygon(const cat_patches &p, const double *cx, const double *cy, const double *cz,
                         const double origin[3], double *net, double *uknots, double *vknots)
{
    const int pu = p.ku - 1, pv = p.kv - 1, ncols = pu * p.nu + 1;
    const size_t block = size_t(p.ku) * size_t(p.kv);
    std::vector<double> local(3 * block);
    for (int iv = 0; iv < p.nv; ++iv)
        for (int iu = 0; iu < p.nu; ++iu) {
            const size_t from = (size_t(iu) + size_t(p.nu) * size_t(iv)) * block;
            power_to_bezier_patch(pu, pv, cx + from, cy + from, cz + from, origin, local.data());
            // Neighbouring patches share a border row or column of poles, and the patch written
            // later sets it. With pu = 3 and nu = 2 there are 7 columns: the first patch fills 0
            // to 3, the second 3 to 6.
            for (int k = 0; k <= pv; ++k)
                for (int j = 0; j <= pu; ++j)
                    for (int d = 0; d < 3; ++d)
                        net[3 * (size_t(iv * pv + k) * size_t(ncols) + size_t(iu * pu + j)) + size_t(d)] =
                            local[3 * (size_t(k) * size_t(p.ku) + size_t(j)) + size_t(d)];
        }
    // Each knot value is stored pu times, at the ends too, making pu * (nu + 1) in all. For pu = 3
    // and nu = 2 that is 0, 0, 0, 1, 1, 1, 2, 2, 2.
    int n = 0;
    for (int i = 0; i < pu; ++i)
        uknots[n++] = 0.0;
    for (int i = 1; i <= p.nu; ++i)
        for (int r = 0; r < pu; ++r)
            uknots[n++] = i;
    n = 0;
    for (int i = 0; i < pv; ++i)
        vknots[n++] = 0.0;
    for (int i = 1; i <= p.nv; ++i)
        for (int r = 0; r < pv; ++r)
            vknots[n++] = i;
}

int dr_cat_surface(int model, int jent, const void *xmat, int lmat, psurface **out)
{
    cont_switch keep;
    cat_bspline_block bu, bv;
    const bool with_block = get_cat_nurbs_block(model, jent, &bu, &bv) == 0;
    // An element with its own B-spline block is always tried in continuity mode, whatever the
    // run's option says; keep undoes this on return.
    if (with_block)
        translator_options.cont = 1;
    cat_patches p;
    if (walk_cat_patches(xmat, lmat, &p) != 0)
        return -1;
    const int pu = p.ku - 1, pv = p.kv - 1;
    int ncols = pu * p.nu + 1, nrows = pv * p.nv + 1;
    // The store keeps the net's sizes in 16 bits.
    if (int64_t(pu) * p.nu + 1 > INT16_MAX || int64_t(pv) * p.nv + 1 > INT16_MAX) {
        progress_error("Error: surface of %d x %d patches has more control points than a surface can hold\n", p.nu,
                       p.nv);
        return -1;
    }
    const size_t block = size_t(p.ku) * size_t(p.kv), patches = size_t(p.nu) * size_t(p.nv);
    std::vector<double> cx, cy, cz, net, uk, vk;
    try {
        cx.assign(block * patches, 0.0);
        cy.assign(cx.size(), 0.0);
        cz.assign(cx.size(), 0.0);
        net.assign(3 * size_t(ncols) * size_t(nrows), 0.0);
        uk.assign(size_t(pu) * size_t(p.nu + 1), 0.0);
        vk.assign(size_t(pv) * size_t(p.nv + 1), 0.0);
    } catch (...) {
        progress_error("Error: Malloc failed for surface\n");
        return -1;
    }
    get_cat_surface_coeffs(xmat, p, cx.data(), cy.data(), cz.data());
    // The constant term of the first patch, its corner at u = v = 0. In the exact join the poles
    // are stored relative to it, so create_psurface must be given the same origin.
    double origin[3] = {cx[0], cy[0], cz[0]};
    bool fitted = false;
    // A single patch has no joins to smooth, so it is always converted exactly.
    if (translator_options.cont && patches > 1) {
        double fit_origin[3];
        int nc = 0, nr = 0;
        double *fit_poles = nullptr, *fit_uk = nullptr, *fit_vk = nullptr;
        fitted = convert_patches_to_bspline(p.nu, p.nv, pu, pv, cx.data(), cy.data(), cz.data(), fit_origin,
                                            translator_options.cont_tol, &nc, &nr, &fit_poles, &fit_uk, &fit_vk) == 0;
        // Sizes, net, knots and origin change only on success and together, so a failed fit leaves
        // everything ready for the exact join below.
        if (fitted) {
            ncols = nc;
            nrows = nr;
            net.assign(fit_poles, fit_poles + size_t(nc) * size_t(nr) * 3);
            uk.assign(fit_uk, fit_uk + size_t(nc) + size_t(pu) - 1);
            vk.assign(fit_vk, fit_vk + size_t(nr) + size_t(pv) - 1);
            for (int d = 0; d < 3; ++d)
                origin[d] = fit_origin[d];
        }
        // The vectors hold their own copies by now. After a failed fit these pointers may still be
        // null, which free accepts.
        free(fit_poles);
        free(fit_uk);
        free(fit_vk);
    }
    if (!fitted)
        cat_surface_polygon(p, cx.data(), cy.data(), cz.data(), origin, net.data(), uk.data(), vk.data());
    if (with_block) {
        if (translator_options.debug_level == 19) {
            progress_debug(" Length of B-Spline block LEN     %d\n", bu.len);
            print_block("U", "nptu", "ndegu", "iratu", "itypnu", "udeb", "ufin", bu);
            print_block("V", "nptv", "ndegv", "iratv", "itypnv", "vdeb", "vfin", bv);
        }
        // The sizes compared are those of the final net, so after a fit the block has to match the
        // fitted pole counts and not the patch grid.
        use_block(bu, bv, ncols, pu, nrows, pv, &uk, &vk);
    }
    // Four values per pole, the last being the unit weight.
    std::vector<double> poles(4 * size_t(ncols) * size_t(nrows));
    for (size_t i = 0; i < size_t(ncols) * size_t(nrows); ++i) {
        for (int d = 0; d < 3; ++d)
            poles[4 * i + size_t(d)] = net[3 * i + size_t(d)];
        poles[4 * i + 3] = 1.0;
    }
    psurface *s = create_psurface(802, pu, pv, ncols, nrows, poles.data(), 0.0, uk.data(), vk.data(), origin, 0, 0, 0,
                                  0, 0, 0, 0);
    if (!s)
        return -1;
    repair_surface(s);
    if (with_block && translator_options.debug_level == 19)
        print_psurface(s);
    *out = s;
    return 0;
}
