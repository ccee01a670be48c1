// Cross-hatch checks: the view of a view-dependent hatch, boundary closing,
// the created crosshatch against the record's hatch lines, and the
// assorted-parts form of a hatch.
#include "nx_write/dimensions/xhatch_checks.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "geometry/entity_ops/curve_intersections.h"
#include "nx_write/core/csys_writers.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/assortpart_lists.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const int MODEL_XHATCH_ORIENT = 31101;
// A coordinate the orientation leaves at zero, within model rounding.
const double AXIS_ZERO = 1e-9;

bool trace()
{
    return nx_writer.debug != 0;
}

double distance3(const double *a, const double *b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// A setting of the hatch check: read only with krw processing on, except
// where `always`.
const char *setting(const char *name, bool always = false)
{
    if (!always && translator_options.krw_option == 0)
        return nullptr;
    return std::getenv(name);
}

double real_setting(const char *name, double fallback, const char *message)
{
    const char *v = setting(name);
    if (!v)
        return fallback;
    double x = std::atof(v);
    if (trace())
        progress_debug(message, x);
    return x;
}

// A blanked closing line of a boundary, named as the writer names its own.
int closing_line(const double a[3], const double b[3], tag_t *tag)
{
    UF_CURVE_line_t l;
    std::memcpy(l.start_point, a, sizeof l.start_point);
    std::memcpy(l.end_point, b, sizeof l.end_point);
    *tag = NULL_TAG;
    int status = check_uf_status("UF_CURVE_create_line", UF_CURVE_create_line(&l, tag));
    if (status != 0 || *tag == NULL_TAG)
        return status != 0 ? status : -1;
    progress_write_ents("Curve %d created to close xhatch boundary\n", (int)*tag);
    check_uf_status("UF_OBJ_set_blank_status", UF_OBJ_set_blank_status(*tag, 1));
    set_ent_name_ug(*tag);
    set_blanked_attr_ug(*tag);
    return 0;
}

// Lines are made in the modelling display; the drawing display comes back.
struct modelling_display {
    int before = 0;
    modelling_display()
    {
        UF_DRAW_ask_display_state(&before);
        if (before == 2)
            check_uf_status("UF_DRAW_set_display_state", UF_DRAW_set_display_state(1));
    }
    ~modelling_display()
    {
        if (before == 2)
            check_uf_status("UF_DRAW_set_display_state", UF_DRAW_set_display_state(2));
    }
};

// The orientation of a model hatch: the first coordinate axis on which
// both ends of the first line are 0 (within rounding), and the two others.
bool plane_axes(const double m[9], const double a[3], const double b[3], int *u, int *v)
{
    double ta[3], tb[3];
    for (int r = 0; r < 3; r++) {
        ta[r] = m[3 * r] * a[0] + m[3 * r + 1] * a[1] + m[3 * r + 2] * a[2];
        tb[r] = m[3 * r] * b[0] + m[3 * r + 1] * b[1] + m[3 * r + 2] * b[2];
    }
    for (int k = 0; k < 3; k++)
        if (std::fabs(ta[k]) <= AXIS_ZERO && std::fabs(tb[k]) <= AXIS_ZERO) {
            *u = k == 0 ? 1 : 0;
            *v = k == 2 ? 1 : 2;
            return true;
        }
    return false;
}

// The orientation attribute of a model hatch (nine values and a depth).
bool hatch_orientation(gco_data *entries, int id, double values[10], int *n)
{
    int row = -1;
    *n = 0;
    if (get_attribute_index(entries, id, MODEL_XHATCH_ORIENT, &row) != 0 || row < 0)
        return false;
    int count = 10;
    if (get_attribute_double_values(entries, id, row, &count, values) != 0)
        return false;
    *n = count;
    return count >= 9;
}

}  // namespace

int find_xhatch_view_ug(gco_data *entries, int num_ents, int id, int *drawing_id, tag_t *view, char *view_name)
{
    *drawing_id = -1;
    *view = NULL_TAG;
    view_name[0] = '\0';
    int number = entries[id].header->realm_id;
    const struct view *found = nullptr;
    int vid = -1;
    for (int i = 0; i < num_ents && !found; i++)
        if (entries[i].header && entries[i].entity && entries[i].header->entity_type == VIEW &&
            static_cast<const struct view *>(entries[i].entity)->number == number)
            found = static_cast<const struct view *>(entries[i].entity), vid = i;
    if (!found) {
        progress_error("Error - Cannot find view for Entity %d\n", id);
        set_write_error_indicator();
        return -1;
    }
    *view = (tag_t)entries[vid].tg_id;
    std::snprintf(view_name, UF_OBJ_NAME_BUFSIZE, "%s", found->name ? found->name : "");
    const drawing *d = nullptr;
    for (int i = 0; i < num_ents && !d; i++)
        if (entries[i].header && entries[i].entity && entries[i].header->entity_type == DRAWING &&
            entries[i].he_id == found->drawing_id)
            d = static_cast<const drawing *>(entries[i].entity), *drawing_id = i;
    if (!d) {
        progress_error("Error - Cannot find drawing for Entity %d\n", id);
        set_write_error_indicator();
        return -1;
    }
    char name[UF_OBJ_NAME_BUFSIZE];
    std::snprintf(name, sizeof name, "%s", d->name ? d->name : "");
    int status = uc6494(name);
    if (status != 0) {
        progress_error("Error %d in retrieving drawing %s\n", status, name);
        set_write_error_indicator();
        return -1;
    }
    return 0;
}

int close_xhatch_boundary_ug(gco_data *entries, tag_t *tags, int *ids, int n, tag_t made[2], int *count)
{
    *count = 0;
    made[0] = made[1] = NULL_TAG;
    if (n < 1) {
        progress_debug("<DIM_INFO> - Error - No curves in xhatch boundary\n");
        return -1;
    }
    const double units = effective_units_factor(translator_options.units_factor);
    const double connect = 0.1 / units, intersect = 0.01 / units;
    std::vector<tag_t> orig_tags(tags, tags + n);
    std::vector<int> orig_ids(ids, ids + n);
    if (n == 1) {
        double e[6];
        if (get_curve_end_points(entries, ids[0], e) != 0)
            return -1;
        if (distance3(e, e + 3) <= connect)
            return 0;
        int type = entries[ids[0]].header->entity_type;
        if (type == STRING || type == PCURVE)
            return -1;  // a straight open curve bounds no area
        int status = closing_line(e, e + 3, &made[0]);
        if (status == 0)
            *count = 1;
        return status;
    }
    curve_pair_ends p;
    if (n == 2) {
        if (find_curves_intersection(entries, ids[0], ids[1], 0, 1, true, connect, intersect, &p) != 0) {
            if (g_run_log.progress_debug_enabled)
                progress_info("<INFO> - Intersecting boundary curves - checking not completed\n");
            return -1;
        }
        int needed = 2;
        if (p.smallest < connect)
            for (double g : p.gaps)
                needed -= g < connect;
        if (needed <= 0)
            return 0;
        double ea[6], eb[6];
        get_curve_end_points(entries, ids[0], ea);
        get_curve_end_points(entries, ids[1], eb);
        modelling_display display;
        // Two lines: first the one between the nearest ends, which the
        // boundary takes between the two curves, then the one between the
        // free ends, which closes it.
        if (needed == 2) {
            const double *a = p.at <= 1 ? ea : ea + 3;
            const double *b = (p.at == 1 || p.at == 3) ? eb + 3 : eb;
            int status = closing_line(a, b, &made[(*count)++]);
            if (status != 0)
                return status;
        }
        int status = closing_line(p.free_a, p.free_b, &made[*count]);
        if (status != 0)
            return status;
        (*count)++;
        return 0;
    }
    int last = n - 1;
    bool joined = true;
    double smallest = 1e20;
    for (int pass = 0; pass == 0 || (pass < n - 2 && !(smallest < connect)); pass++) {
        bool rotated = false;
        for (int j = 0; j < n - 1 && !rotated; j++) {
            if (find_curves_intersection(entries, ids[j], ids[j + 1], j, j + 1, j + 1 == last, connect, intersect,
                                         &p) != 0) {
                if (g_run_log.progress_debug_enabled)
                    progress_info("<INFO> - Intersecting boundary curves - checking not completed\n");
                return -1;
            }
            smallest = p.smallest;
            joined = !(p.smallest > connect);
            if (joined)
                continue;
            if (j + 1 == last) {
                if (g_run_log.progress_debug_enabled)
                    progress_info("<INFO> - Boundary curves checking not completed\n");
                return -1;
            }
            if (g_run_log.progress_debug_enabled)
                progress_info("<INFO> - Boundary curves - checking non-cyclic\n");
            double ej[6];
            get_curve_end_points(entries, ids[j], ej);
            int found = -1;
            for (int k = j + 1; k <= n - 2 && found < 0; k++) {
                double ek[6];
                if (get_curve_end_points(entries, ids[k + 1], ek) != 0)
                    continue;
                for (int x = 0; x < 2 && found < 0; x++)
                    for (int y = 0; y < 2 && found < 0; y++)
                        if (distance3(ej + 3 * x, ek + 3 * y) <= connect)
                            found = k + 1;
            }
            if (found > 0) {
                std::swap(ids[j + 1], ids[found]);
                std::swap(tags[j + 1], tags[found]);
                if (g_run_log.progress_debug_enabled)
                    progress_info("<INFO> - Boundary curves %d and %d re-ordered\n", j + 1, found);
                j--;  // the new pair is tested next
                continue;
            }
            std::rotate(ids, ids + 1, ids + n);
            std::rotate(tags, tags + 1, tags + n);
            if (g_run_log.progress_debug_enabled)
                progress_info("<INFO> - Boundary curves checking cycle loop %d\n", pass + 1);
            rotated = true;
        }
        if (!rotated && joined)
            break;
    }
    if (!joined) {
        std::copy(orig_ids.begin(), orig_ids.end(), ids);
        std::copy(orig_tags.begin(), orig_tags.end(), tags);
        return 0;
    }
    // The free end of the first curve against the free end of the last.
    curve_pair_ends first;
    if (find_curves_intersection(entries, ids[0], ids[1], 0, 1, false, connect, intersect, &first) != 0)
        return -1;
    if (distance3(first.free_a, p.free_b) > connect) {
        curve_pair_ends ends;
        if (find_curves_intersection(entries, ids[last], ids[0], last, 0, false, connect, intersect, &ends) != 0) {
            if (g_run_log.progress_debug_enabled)
                progress_info("<INFO> - Intersecting (first/last) boundary curves - checking not completed\n");
            return -1;
        }
        if (ends.smallest > connect) {
            modelling_display display;
            int status = closing_line(first.free_a, p.free_b, &made[0]);
            if (status != 0)
                return status;
            *count = 1;
        }
    }
    return 0;
}

int check_created_xhatch_ug(gco_data *entries, int id, tag_t crosshatch, double u, double v)
{
    const xhatch *x = static_cast<const xhatch *>(entries[id].entity);
    if (!x || x->nlines <= 0 || !x->lines) {
        if (trace())
            progress_debug("<INFO> - No lines in original xhatch\n");
        return -1;
    }
    std::vector<double> lines;
    for (int i = 0; i < x->nlines; i++) {
        const dim2_line *l = x->lines[i];
        if (l)
            lines.insert(lines.end(), {l->start.x - u, l->start.y - v, l->end.x - u, l->end.y - v});
    }
    int nlines = (int)(lines.size() / 4);
    if (entries[id].header->realm == 'm') {
        double m[10];
        int n = 0;
        if (hatch_orientation(entries, id, m, &n) && nlines > 0) {
            double a[3] = {lines[0], lines[1], 0}, b[3] = {lines[2], lines[3], 0};
            int iu = 0, iv = 1;
            if (!plane_axes(m, a, b, &iu, &iv)) {
                progress_warning("<Warning> - Unable to find XY plane for model xhatch line create\n");
                return -1;
            }
            for (size_t i = 0; i < lines.size(); i += 2) {
                double p[3] = {lines[i], lines[i + 1], 0}, t[3];
                for (int r = 0; r < 3; r++)
                    t[r] = m[3 * r] * p[0] + m[3 * r + 1] * p[1] + m[3 * r + 2] * p[2];
                lines[i] = t[iu], lines[i + 1] = t[iv];
            }
        }
    }
    double longest = 0;
    std::vector<double> length((size_t)nlines);
    for (int i = 0; i < nlines; i++) {
        length[(size_t)i] = std::hypot(lines[4 * i + 2] - lines[4 * i], lines[4 * i + 3] - lines[4 * i + 1]);
        longest = std::max(longest, length[(size_t)i]);
    }
    double min_len =
        longest * real_setting("QXL_XHAT_MIN_LINE_LEN", 0.01, "<DIM_INFO> - Xhatch min line length set to %f\n");
    int min_lines = 5;
    if (const char *s = setting("QXL_XHAT_MIN_LINES")) {
        min_lines = std::atoi(s);
        if (trace())
            progress_debug("<DIM_INFO> - Xhatch min lines set to %d\n", min_lines);
    }
    bool reject_few = setting("QXL_NO_XHAT_IF_MIN_LINE", true) != nullptr;
    if (nlines < min_lines) {
        if (trace())
            progress_debug("<DIM_INFO> - Insufficient Xhatch lines (%d) to perform C of G check\n", nlines);
        return reject_few ? -1 : 0;
    }
    int bounds = x->nbnds > 0 ? x->nbnds : 1;  // a record without boundaries counts one
    if (nlines / bounds < min_lines) {
        if (trace())
            progress_debug("<DIM_INFO> - Insufficient Xhatch lines (%d) to perform C of G check across %d boundaries\n",
                           nlines, x->nbnds);
        return translator_options.krw_option != 0 && reject_few ? -1 : 0;
    }
    double cx = 0, cy = 0;
    int used = 0;
    for (int i = 0; i < nlines; i++) {
        if (!(length[(size_t)i] > min_len)) {
            if (trace())
                progress_debug("<DIM_INFO> - skipping xhatch line %d (length = %f) in C of G checking\n", i,
                               length[(size_t)i]);
            continue;
        }
        cx += (lines[4 * i] + lines[4 * i + 2]) / 2, cy += (lines[4 * i + 1] + lines[4 * i + 3]) / 2;
        used++;
    }
    if (used == 0) {
        progress_debug("<DIM_INFO> - Unable to calc C of G of Xhatch - Min line length = %f\n", min_len);
        return 0;
    }
    cx /= used, cy /= used;
    double tol = x->offset * real_setting("QXL_XHAT_OFFSET_TOL", 0.5,
                                          "<DIM_INFO> - Xhatch C of G tolerance set to '%f' of offset dist\n");
    double box = length[(size_t)(nlines / 2)] *
                 real_setting("QXL_XHAT_BOX_LENGTH", 0.5, "<DIM_INFO> - Xhatch Box length set to '%f'\n");
    bool box_usable = !(box < tol);

    // The created lines: counted, then their mid points summed.
    int mask[4] = {1, 0, 0, 0}, cycle = 0, data[10], type = 0, form = 0, segments = 0, created = 0;
    double origin[2], extra = 0, sx = 0, sy = 0;
    tag_t t = crosshatch;
    while (UF_DRF_ask_ann_data(&t, mask, &cycle, data, &type, &form, &segments, origin, &extra) == 0 && cycle != 0) {
        for (int s = 1; s <= segments; s++) {
            double e[4];
            int status = UF_DRF_ask_ann_line_seg_ends(&s, data, e);
            if (status != 0)
                return check_uf_status("UF_DRF_ask_ann_line_seg_ends", status);
            sx += (e[0] + e[2]) / 2, sy += (e[1] + e[3]) / 2;
        }
        created += segments;
    }
    if (const char *f = setting("QX_XHAT_NLINE_DIFF_FAC")) {
        double fac = std::atof(f);
        if (std::fabs((double)(created - nlines)) > fac * nlines) {
            progress_debug("<DIM_INFO> - Error - Xhatch inconsistency\n");
            progress_debug("<DIM_INFO> - Original nlines in xhatch = %d, New nlines = %d\n", nlines, created);
            progress_debug("<DIM_INFO> - Xhatch creation aborted - Assorted Parts will be created\n");
            return -1;
        }
    } else if (created == 0) {
        // No segment at all: no centre to compare, the crosshatch is empty.
        if (trace())
            progress_debug("<DIM_INFO> - Error - Xhatch inconsistency (no lines created)\n");
        progress_debug("<DIM_INFO> - Xhatch creation aborted - Assorted Parts will be created\n");
        return -1;
    } else if (std::fabs((double)(created - nlines)) > 0.15 * nlines) {
        progress_debug("<DIM_INFO> - Potential Xhatch problem\n");
        progress_debug("<DIM_INFO> - Original nlines in xhatch = %d, New nlines = %d\n", nlines, created);
    }
    if (created == 0)
        return -1;
    sx /= created, sy /= created;
    double dist = std::hypot(sx - cx, sy - cy);
    if (trace())
        progress_debug("<DIM_INFO> - Xhatch C of G (%f %f), created (%f %f), distance %f, tolerance %f\n", cx, cy, sx,
                       sy, dist, tol);
    if (dist > tol && !setting("QXL_IGNORE_XHAT_TOL")) {
        if (box_usable && std::fabs(sx - cx) < box && std::fabs(sy - cy) < box) {
            if (trace())
                progress_debug("<DIM_INFO> - C of G within box limits\n");
            return 0;
        }
        progress_debug("<DIM_INFO> - Error - Centre of Xhatch inconsistency\n");
        progress_debug("<DIM_INFO> - Xhatch creation aborted - Assorted Parts will be created\n");
        return -1;
    }
    return 0;
}

int create_xhatch_assortpart_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag)
{
    *tag = NULL_TAG;
    const xhatch *x = static_cast<const xhatch *>(entries[id].entity);
    assortpart_lists lists;
    double u = 0, v = 0;
    drawing_offset_ug(entries, num_ents, drawing_id, &u, &v);
    if (!x || x->nlines <= 0 || !x->lines) {
        progress_error("Error - no Xhatch line info\n");
        progress_error("Error -  unable to create xhatch as assorted parts dimension\n");
        set_write_error_indicator();
        return -1;
    }
    tag_t saved = NULL_TAG, csys = NULL_TAG;
    double m[10];
    int n = 0;
    bool model = entries[id].header->realm == 'm';
    if (model && hatch_orientation(entries, id, m, &n)) {
        double depth = n >= 10 ? m[9] : 0;
        double origin[3] = {m[6] * depth, m[7] * depth, m[8] * depth};
        if (UF_CSYS_ask_wcs(&saved) != 0 || create_csys_ug(origin, m, &csys) != 0)
            return -1;
        check_uf_status("UF_CSYS_set_wcs", UF_CSYS_set_wcs(csys));
    }
    for (int i = 0; i < x->nlines; i++)
        if (const dim2_line *l = x->lines[i])
            lists.add_segment(l->start.x - u, l->start.y - v, l->end.x - u, l->end.y - v);
    int status = lists.create(false, false, tag);
    if (status != 0)
        progress_error("Error %d from UF_DRF_create_assortpart_dim\n", status);
    if (csys != NULL_TAG) {
        check_uf_status("UF_CSYS_set_wcs", UF_CSYS_set_wcs(saved));
        UF_OBJ_delete_object(csys);
    }
    if (*tag == NULL_TAG) {
        progress_error("Error creating non-associative UG xhatch \n");
        set_write_error_indicator();
        return -1;
    }
    if (drawing_id < 0)
        check_uf_status("uc6401", uc6401("", *tag));
    return 0;
}
