// Structure (18) and GPR (165) elements: a closed profile of straight edges
// swept along a line (a prism) or, for a bent GPR member, about an axis (a
// vase). The edges become degree-1 pcurves used by the primitive; the
// primitive waits for the CSG writer.
#include "catia4_read/wire/curve_records.h"

#include "catia4_read/wire/decode_words.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
enum { STR_HEAD = 14, GPR_WORDS = 13, BENT_GPR_WORDS = 14 };

struct profile {
    int jent, lay, colour;
    gco_block *store;
    std::vector<int32_t> edges;
};

// The edge from a to b as a line pcurve used by the profile (usage 'g');
// an edge that cannot be made is left out.
void add_edge(profile *pr, const double a[3], const double b[3])
{
    const double ends[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    string *line = create_string(303, ends, 304);
    pcurve *edge = nullptr;
    string_to_pcurve(line, &edge);
    if (line)
        free_string(&line);
    if (!edge)
        return;
    const int id = append_cat_record(pr->store, PCURVE, pr->lay, int('y'), int('g'), edge, pr->jent);
    if (id < 0) {
        free_pcurve(&edge);
        return;
    }
    pr->edges.push_back(id);
}

void point_at(const double origin[3], double a, const double u[3], double b, const double v[3], double out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = origin[k] + a * u[k] + b * v[k];
}

void plane_of(const double origin[3], const double u[3], const double v[3], double plane[9])
{
    for (int k = 0; k < 3; ++k) {
        plane[k] = origin[k];
        plane[3 + k] = u[k];
        plane[6 + k] = v[k];
    }
}

// The primitive entry of the profile: header, COLOUR, TAG, progress line.
// *ier gets the identifier's read error; false when the entry is not made.
bool add_solid(profile *pr, psol *solid, const char *name, int *ier)
{
    const int id = solid ? append_cat_record(pr->store, PRIMSOL, pr->lay, int('y'), int('n'), solid, pr->jent) : -1;
    if (id < 0) {
        if (solid)
            free_psol(&solid);
        return false;
    }
    int model = 1, packed = pr->colour;
    get_cat_colour(&model, &packed);
    add_colour_attribute(pr->store->gco_data, id, 100, packed);
    char text[CAT_IDENT_SIZE];
    int length = 0;
    get_ident(&model, &pr->jent, &length, text, ier);
    char tag[CAT_IDENT_SIZE];
    if (*ier == 0 && get_cat_tag_text(model, pr->jent, tag) > 0)
        add_tag_attribute(pr->store->gco_data, id, tag);
    print_ent_progress_catia(model, pr->jent, pr->lay, name, id);
    return true;
}

// The contour of the edges on the plane (origin, u, v) with an empty
// feature info; both the caller's to free.
bool make_contour(const profile &pr, const double plane[9], cont_def **contour, feature_info **info)
{
    const int32_t count = int32_t(pr.edges.size());
    *contour = build_cont_def(1, &count, pr.edges.data(), 1, plane);
    *info = create_feature_info(0);
    return *contour && *info;
}

void free_contour(cont_def **contour, feature_info **info)
{
    if (*contour)
        free_cont_def(contour);
    if (*info)
        free_feature_info(info);
}

void refuse_profile(const char *kind, int jent, const char *why, int *ier)
{
    progress_error("Error: %s catia id %d not read - %s\n", kind, jent, why);
    *ier = -1;
}

// Refused for a value that is not a number or past the model's bound: the
// line that names the element and the value follows.
void refuse_value(const char *kind, int jent, int *ier)
{
    refuse_profile(kind, jent, "a value that is not a number or past the model's bound", ier);
    report_cat_refused_value(jent);
}

// A linear sweep of the contour along the unit direction d by length l.
psol *prism(const cont_def *contour, const feature_info *info, const double d[3], double l, const char *l_text,
            const double start[9], const double end[9])
{
    plswp *sweep = create_plswp(PSOL_FULL, info, contour, d, 1, 0.0, "0.0", l, l_text, start, end, 0.0, "0.0", 0.0,
                                "0.0", 0.0, "0.0", 0);
    psol *solid = sweep ? create_psol(PSOL_FULL, 8) : nullptr;
    if (!solid) {
        if (sweep)
            free_plswp(&sweep);
        return nullptr;
    }
    solid->prim = sweep;
    return solid;
}
}  // namespace

void dr_cat_str(double *data, int lmat, int jent, int lay, int colour, gco_block *store, int *ier)
{
    *ier = 0;
    int32_t m = 0;
    if (lmat >= STR_HEAD)
        memcpy(&m, data, sizeof m);
    if (lmat < STR_HEAD || m < 1 || int64_t(STR_HEAD) + 2 * int64_t(m) > lmat) {
        refuse_profile("structure element", jent, "its profile runs past its description", ier);
        return;
    }
    double w[13], p0[3], p1[3], u[3], d[3], v[3];
    forget_cat_refused_value();
    // The sweep's two ends are coordinates of the model, bounded as every other.
    if (!cat_desc_doubles(data, 1, 9, w) || !cat_in_bound(w, 6, "coordinate")) {
        refuse_value("structure element", jent, ier);
        return;
    }
    for (int k = 0; k < 3; ++k) {
        p0[k] = w[k];
        p1[k] = w[3 + k];
        u[k] = w[6 + k];
        d[k] = p1[k] - p0[k];
    }
    const double length = util_vector_norm(d);
    if (util_normalise_vector(u) != 0 || util_normalise_vector(d) != 0 || util_unit_cross_product(d, u, v, 1e-9) != 0) {
        refuse_profile("structure element", jent, "its sweep and profile directions span no plane", ier);
        return;
    }
    std::vector<double> uv(2 * size_t(m));
    if (!cat_desc_doubles(data, STR_HEAD, 2 * m, uv.data()) || !cat_in_bound(uv.data(), 2 * m, "coordinate")) {
        refuse_value("structure element", jent, ier);
        return;
    }
    profile pr{jent, lay, colour, store, {}};
    for (int i = 0; i < m; ++i) {
        const int j = (i + 1) % m;
        double a[3], b[3];
        point_at(p0, uv[2 * size_t(i)], u, uv[2 * size_t(i) + 1], v, a);
        point_at(p0, uv[2 * size_t(j)], u, uv[2 * size_t(j) + 1], v, b);
        add_edge(&pr, a, b);
    }
    if (pr.edges.empty()) {
        refuse_profile("structure element", jent, "no profile edge could be made", ier);
        return;
    }
    double start[9], end[9];
    plane_of(p0, u, v, start);
    plane_of(p1, u, v, end);
    cont_def *contour = nullptr;
    feature_info *info = nullptr;
    psol *solid = nullptr;
    char l_text[64];
    snprintf(l_text, sizeof l_text, "%10g", length);
    if (make_contour(pr, start, &contour, &info))
        solid = prism(contour, info, d, length, l_text, start, end);
    free_contour(&contour, &info);
    if (!add_solid(&pr, solid, "str", ier) && *ier == 0)
        refuse_profile("structure element", jent, "its prism could not be made", ier);
}

void dr_cat_gpr(double *data, int lmat, int jent, int lay, int colour, gco_block *store, int *ier)
{
    *ier = 0;
    const int kind = lmat >= GPR_WORDS ? int(util_get_be_int(data)) : 0;
    if ((kind != 1 && kind != 2) || lmat < (kind == 2 ? BENT_GPR_WORDS : GPR_WORDS)) {
        refuse_profile("GPR element", jent, "its description is too short or of no known kind", ier);
        return;
    }
    double w[13];
    forget_cat_refused_value();
    // The place is a coordinate and the half sizes, the length or angle and
    // the bend radius are values of the model: all bounded as every other.
    if (!cat_desc_doubles(data, 1, kind == 2 ? 13 : 12, w) || !cat_in_bound(w, 3, "coordinate") ||
        !cat_in_bound(w + 9, 2, "length") || !cat_in_bound(w + 11, 1, kind == 2 ? "angle" : "length") ||
        (kind == 2 && !cat_in_bound(w + 12, 1, "length"))) {
        refuse_value("GPR element", jent, ier);
        return;
    }
    double p[3] = {w[0], w[1], w[2]}, u[3] = {w[3], w[4], w[5]}, third[3] = {w[6], w[7], w[8]};
    const double half_width = w[9], half_height = w[10], value = w[11];
    const double radius = kind == 2 ? w[12] : 0.0;
    double v[3], n[3];
    bool ok;
    if (kind == 1) {
        for (int k = 0; k < 3; ++k)
            v[k] = third[k];
        ok = util_normalise_vector(u) == 0 && util_normalise_vector(v) == 0 &&
             util_unit_cross_product(u, v, n, 1e-5) == 0;
    } else {
        for (int k = 0; k < 3; ++k)
            n[k] = third[k];
        ok = util_normalise_vector(n) == 0 && util_normalise_vector(u) == 0 &&
             util_unit_cross_product(u, n, v, 1e-5) == 0;
    }
    if (!ok) {
        refuse_profile("GPR element", jent, "its profile directions span no plane", ier);
        return;
    }
    double c[3];
    point_at(p, radius, u, 0.0, v, c);
    const double corners[5][2] = {{half_width, -half_height},
                                  {half_width, half_height},
                                  {-half_width, half_height},
                                  {-half_width, -half_height},
                                  {half_width, -half_height}};
    profile pr{jent, lay, colour, store, {}};
    for (int i = 0; i < 4; ++i) {
        double a[3], b[3];
        point_at(c, corners[i][0], u, corners[i][1], v, a);
        point_at(c, corners[i + 1][0], u, corners[i + 1][1], v, b);
        add_edge(&pr, a, b);
    }
    if (pr.edges.empty()) {
        refuse_profile("GPR element", jent, "no profile edge could be made", ier);
        return;
    }
    double plane[9];
    plane_of(p, u, v, plane);
    cont_def *contour = nullptr;
    feature_info *info = nullptr;
    psol *solid = nullptr;
    char text[64];
    snprintf(text, sizeof text, "%.16g", value);
    if (make_contour(pr, plane, &contour, &info)) {
        if (kind == 1) {
            double top[3], end[9];
            point_at(p, value, n, 0.0, v, top);
            plane_of(top, u, v, end);
            solid = prism(contour, info, n, value, text, plane, end);
        } else {
            const double angle = value * 3.1415926536 / 180.0;
            prswp *sweep =
                create_prswp(PSOL_FULL, info, contour, p, v, 0.0, "0.0", angle, text, 0.0, "0.0", 0.0, "0.0");
            solid = sweep ? create_psol(PSOL_FULL, 6) : nullptr;
            if (solid)
                solid->prim = sweep;
            else if (sweep)
                free_prswp(&sweep);
        }
    }
    free_contour(&contour, &info);
    if (!add_solid(&pr, solid, "gpr", ier) && *ier == 0)
        refuse_profile("GPR element", jent, "its primitive could not be made", ier);
}
