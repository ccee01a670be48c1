// The views of the drafts: the sheet-view search over the drafting table of
// the file access, and the view data of sub-record 6.
#include "catia4_read/draft_decode/view_routines.h"

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_interface_codes.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/ibm_float.h"
#include "frame/log/translator_options.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
// Sub-record 6 of a view as the V4 writer writes it: the show flags (one
// half-word and a spare one), then 13 four-byte reals.
const int k_view_body_bytes = 56;

// One sheet of the drafting table: the cell of its id, workspace, view
// count and its first (view, plane) pair.
struct sheet_entry {
    int at;
    int sheet;
    int workspace;
    int views;
};

bool sheet_at(const int *t, int cells, int at, sheet_entry *out)
{
    if (at + 3 > cells)
        return false;
    const int views = t[at + 2];
    if (views < 0 || at + 3 + 2 * int64_t(views) > cells)
        return false;
    *out = sheet_entry{at, t[at], t[at + 1], views};
    return true;
}

// The 4-byte real at byte b of the view body.
double body_real(const unsigned char *body, int b)
{
    if (translator_options.mvs == 1)
        return util_ibm_float_to_ieee(body + b);
    return double(util_get_ieee_float(body + b));
}
}  // namespace

double view_angle_catia(double c, double s)
{
    // The direction of the stored pair: 4-byte reals leave it just off the
    // unit circle, where the arc cosine of the cosine alone strays from the
    // angle the pair turns the view by (1.3e-6 degrees at 30 degrees).
    if (!std::isfinite(c) || !std::isfinite(s) || (c == 0 && s == 0))
        return 0;
    return std::atan2(s, c) * 45.0 / (QX_PI / 4);
}

void gisvi1(const int *, const int *numpln, const int *jsht, const int *jadp, int *jadf, int *iend, int *ier)
{
    *ier = 0;
    *jadf = 0;
    *iend = 0;
    if (build_cat_draft_table() != 0) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    int cells = 0, workspaces = 0;
    const int *t = get_cat_draft_table(&cells, &workspaces);
    int wsp = 0;
    get_cat_cur_wsp(&wsp);
    // The searched entries: the sheet's own, or all from the first one.
    int first = 0;
    bool only_one = *jsht != 0;
    if (only_one) {
        first = -1;
        sheet_entry s{};
        for (int at = 0; t && sheet_at(t, cells, at, &s); at += 3 + 2 * s.views)
            if (s.sheet == *jsht) {
                first = at;
                break;
            }
    }
    bool passed = *jadp == 0;
    sheet_entry s{};
    for (int at = first; t && at >= 0 && sheet_at(t, cells, at, &s); at += 3 + 2 * s.views) {
        if (s.workspace == wsp) {
            for (int k = 0; k < s.views; ++k) {
                const int view = t[at + 3 + 2 * k], plane = t[at + 4 + 2 * k];
                if (!passed) {
                    passed = view == *jadp;
                    continue;
                }
                if (*numpln == 0 || plane == *numpln) {
                    *jadf = view;
                    return;
                }
            }
        }
        if (only_one)
            break;
    }
    if (!passed) {
        *ier = CAT_DRAFT_UNKNOWN_VIEW;
        return;
    }
    *iend = 1;
}

void girvie(const int *, const int *jview, int *jsht, int *jwsp, int *ityp, int *npl, int *jaxs, double *scale,
            int *isym, double *ang, double tr[2], double clip[4], int *ishow, int *ier)
{
    *ier = 0;
    *jsht = 0;
    *jaxs = 0;
    *ityp = 1;
    *isym = 0;
    const int element = *jview;
    int length = 0, status = 0;
    unsigned char *body = element >= 1 ? read_cat_sub_record(cat_record_of(element), 6, 1, &length, &status) : nullptr;
    // The body must hold every value read from it.
    if (!body || length < k_view_body_bytes) {
        free(body);
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    const int entry = cat_entry_of_element(element);
    // The sheet: the first drafting sheet along the view's chain.
    int at = entry;
    const int bound = cat_walk_bound();
    bool found = false;
    for (int steps = 0; at >= 0 && steps < bound; ++steps) {
        at = get_cat_chain_next(at);
        if (at < 0 || at == entry)
            break;
        const int s = get_cat_ent_subtype_at(at);
        if (get_cat_ent_type_at(at) == 0 && (s == 33 || s == 161)) {
            const int d = get_cat_data_ptr(at);
            if (d <= 0)
                break;
            *jsht = d / 8 + 1;
            found = true;
            break;
        }
    }
    const int wsp = entry >= 0 ? find_cat_tagged_ptr(entry, 80, 1) : -1;
    const int wsp_data = wsp >= 0 ? get_cat_data_ptr(wsp) : -1;
    int type = 0, subtype = 0, plane = -1;
    if (entry < 0 || get_cat_index_head(entry, &type, &subtype, &plane) != 0)
        plane = -1;
    if (!found || wsp_data <= 0 || plane < 0) {
        free(body);
        if (plane < 0)
            *npl = 0;
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    *jwsp = wsp_data / 8 + 1;
    *npl = plane;
    *scale = body_real(body, 4 * 8);
    *ang = view_angle_catia(body_real(body, 4 * 2), body_real(body, 4 * 3));
    *ishow = int(int8_t(body[0]));
    tr[0] = body_real(body, 4 * 6);
    tr[1] = body_real(body, 4 * 7);
    clip[0] = body_real(body, 4 * 10);
    clip[1] = body_real(body, 4 * 11);
    clip[2] = body_real(body, 4 * 13);
    clip[3] = body_real(body, 4 * 12);
    free(body);
}
