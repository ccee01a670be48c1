// Mask boxes and text boxes built from the placed value texts.
#include "catia4_read/draft_decode/ann_masks.h"

#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_chain_counts.h"
#include "catia4_read/draft_decode/ann_placed_texts.h"
#include "catia4_read/file/element_interface_codes.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <cmath>

namespace {
// Stacked parts of fractions and tolerances take 1.25 times their height;
// a text above or below the value moves its side by three heights.
const double k_stack = 1.25, k_step = 3;

void add(double p[2], const double v[2], double s)
{
    p[0] += s * v[0], p[1] += s * v[1];
}

// The accumulators of one line of texts.
struct line_acc {
    bool pending = true;
    // W and H are the running width and height. Hmax is the tallest height in the row itself:
    // texts above or below raise H but not Hmax, and close_line measures tolerances and fractions
    // against Hmax.
    double W = 0, H = 0, Hmax = 0;
    double A[2] = {0, 0}, B[2] = {0, 0};  // top right, bottom left
    // Two stacked rows of tolerance texts, codes 2 and 4 in TU and HU, codes 3 and 5 in TL and HL:
    // widths are summed, heights are the greatest met.
    double TU = 0, TL = 0, HU = 0, HL = 0;
    // FW and FH hold a fraction met after the opening, SW and SH the stacked 402 to 405 and 502 to
    // 505 parts; close_line merges the two.
    double FW = 0, FH = 0, SW = 0, SH = 0;
    int i401 = -1;
};

// Text direction u and its normal n, which is u turned a quarter turn counterclockwise.
struct frame_dir {
    double u[2], n[2];
};

// Opens the line from text i (code 1, 101 or 201) or from the fraction
// whose denominator is text i (code 501).
void open_line(line_acc *L, const std::vector<ann_placed_text> &t, size_t i, const frame_dir &d)
{
    const ann_placed_text &x = t[i];
    // A fraction takes its top corner from the numerator and its bottom corner from the
    // denominator, with the denominator's width for both. Parts of height 4 each give a line
    // height of 1.25 * 4 + 1.25 * 4 = 10. Without a recorded numerator the denominator stands in
    // for it.
    if (x.code == 501) {
        const ann_placed_text &num = L->i401 >= 0 ? t[size_t(L->i401)] : x;
        L->A[0] = num.c[0], L->A[1] = num.c[1];
        add(L->A, d.u, x.w / 2), add(L->A, d.n, num.h / 2);
        L->H = L->Hmax = k_stack * num.h + k_stack * x.h;
    } else {
        L->A[0] = x.c[0], L->A[1] = x.c[1];
        add(L->A, d.u, x.w / 2), add(L->A, d.n, x.h / 2);
        L->H = L->Hmax = x.h;
    }
    L->B[0] = x.c[0], L->B[1] = x.c[1];
    add(L->B, d.u, -x.w / 2), add(L->B, d.n, -x.h / 2);
    L->W = x.w;
    L->pending = false;
}

// dh is half the excess of h over the current H, so the line grows evenly both ways: from H = 4 to
// h = 6 each corner moves by 1.
void grow_height(line_acc *L, double h, double dh, const frame_dir &d)
{
    if (h > L->H) {
        add(L->A, d.n, dh), add(L->B, d.n, -dh);
        L->H = h;
    }
}

// One text on an opened line.
void lay_text(line_acc *L, const ann_placed_text &x, int index, double gap, const frame_dir &d)
{
    const double w = x.w, h = x.h;
    const double dw = w > L->W ? (w - L->W) / 2 : 0, dh = h > L->H ? (h - L->H) / 2 : 0;
    switch (x.code) {
    case 1:
    case 8:
    case 11:
    case 101:
    case 201:
    case 7:
    case 15:
    case 16:
    case 117:
    case 217: {
        double e = w;
        if (x.code == 15 || x.code == 16)
            e = w + gap;
        else if (x.code == 117 || x.code == 217)
            e = (1 + 2 * double(0.857f)) * w;
        L->W += e;
        L->Hmax = std::fmax(L->Hmax, h);
        // Codes 7 and 15 extend the line at its start, the others at its end, so only one corner
        // moves.
        if (x.code == 7 || x.code == 15)
            add(L->B, d.u, -e);
        else
            add(L->A, d.u, e);
        grow_height(L, h, dh, d);
        break;
    }
    case 9:
    case 10:
        // A text of height 3 moves one side by 9. Its width does not add to the line: only an
        // excess over W widens it, half on each side.
        L->H += k_step * h;
        if (x.code == 9)
            add(L->A, d.n, k_step * h);
        else
            add(L->B, d.n, -k_step * h);
        if (w > L->W) {
            add(L->B, d.u, -dw), add(L->A, d.u, dw);
            L->W = w;
        }
        break;
    case 2:
    case 4:
        L->TU += w, L->HU = std::fmax(L->HU, h);
        break;
    case 3:
    case 5:
        L->TL += w, L->HL = std::fmax(L->HL, h);
        break;
    case 401:
        L->i401 = index;
        break;
    case 402:
    case 404:
        // Set, not added, so 402 or 404 restarts the stack and has to come before the parts that
        // add to it. Four parts of height 2 give 2.5, 5, 7.5 and 10. The width comes from the 502
        // to 505 texts alone.
        L->SH = k_stack * h;
        break;
    case 403:
    case 405:
        L->SH += k_stack * h;
        break;
    case 502:
    case 504:
        L->SH += k_stack * h, L->SW = w;
        break;
    case 503:
    case 505:
        L->SW = std::fmax(L->SW, w), L->SH += k_stack * h;
        break;
    default:
        break;
    }
}

// Tolerance columns and fractions widen the line after its texts.
void close_line(line_acc *L, const frame_dir &d)
{
    // Needs the final Hmax, so it runs after every text is laid. Rows of height 2 and 2 make 1.25
    // * 4 = 5; against an Hmax of 4 each corner moves out by 0.5.
    if (L->TU > 0) {
        const double T = L->TU > L->TL ? L->TU : L->TL, Ht = k_stack * (L->HU + L->HL);
        add(L->A, d.u, T);
        if (Ht > L->Hmax)
            add(L->A, d.n, (Ht - L->Hmax) / 2), add(L->B, d.n, -(Ht - L->Hmax) / 2);
        L->W += T;
    }
    // The fraction and the stacked parts stand side by side: their widths add, while the taller of
    // the two sets the height.
    if (L->FW > 0 || L->SW > 0) {
        L->FW += L->SW;
        L->FH = std::fmax(L->FH, L->SH);
        add(L->A, d.u, L->FW);
        if (L->FH > L->Hmax)
            add(L->A, d.n, (L->FH - L->Hmax) / 2), add(L->B, d.n, -(L->FH - L->Hmax) / 2);
        L->W += L->FW;
    }
}

// Lays the chosen texts into the line: opened by code 1 (or, for text
// boxes, also 101 and 201) or a 401/501 pair, every other text before the
// opening passed over.
void lay_texts(line_acc *L, const ann_placed_texts *p, const char *chosen, bool extra_openers, const frame_dir &d)
{
    const std::vector<ann_placed_text> &t = p->t;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!chosen[i])
            continue;
        const int code = t[i].code;
        if (L->pending) {
            if (code == 401)
                L->i401 = int(i);
            else if (code == 1 || code == 501 || (extra_openers && (code == 101 || code == 201)))
                open_line(L, t, i, d);
            continue;
        }
        // The fraction height takes the numerator recorded last.
        if (code == 501) {
            // Assigned rather than added, so a later fraction replaces an earlier one; close_line
            // then puts it at the end of the line.
            L->FW = t[i].w;
            L->FH = k_stack * (L->i401 >= 0 ? t[size_t(L->i401)].h : 0) + k_stack * t[i].h;
            continue;
        }
        lay_text(L, t[i], int(i), p->side_gap, d);
    }
}

frame_dir direction_of(const ann_placed_texts *p)
{
    // The first text's angle, in degrees, serves for the whole box. At 90 degrees u is (0, 1) and
    // n is (-1, 0); without texts both stay zero.
    frame_dir d = {{0, 0}, {0, 0}};
    if (!p->t.empty()) {
        const double r = p->t[0].angle * ANN_PI / 180;
        d.u[0] = std::cos(r), d.u[1] = std::sin(r);
        d.n[0] = -d.u[1], d.n[1] = d.u[0];
    }
    return d;
}

// The texts' code for the box routines: count -20, placement -30, -39.
int texts_code(const ann_placed_texts *p)
{
    const int r = ann_placed_texts_code(p, 20, 30);
    return r != 0 ? r : p->spacing_rc;
}

void project(const double a[2], const double dir[2], const double x[2], double foot[2], double *t)
{
    const double A[3] = {a[0], a[1], 0}, B[3] = {a[0] + dir[0], a[1] + dir[1], 0}, X[3] = {x[0], x[1], 0};
    double f[3] = {0, 0, 0}, dist = 0;
    util_project_point_to_line(A, B, X, 2, f, t, &dist);
    foot[0] = f[0], foot[1] = f[1];
}

void copy2(double *to, const double *from)
{
    to[0] = from[0], to[1] = from[1];
}

// Is text x taken into a text box of scope s and group g?
bool chosen_for(const ann_placed_text &x, int s, int g)
{
    // Group 3 keeps texts with dual 0, group 4 those with dual 1 and group 0 both; other groups
    // choose nothing.
    if (g == 3 ? x.dual != 0 : g == 4 ? x.dual != 1 : g != 0)
        return false;
    const int c = x.code;
    if (c == 1)
        return s != 4;
    if ((c >= 2 && c <= 5) || c == 11 || c == 16 || (c >= 402 && c <= 405) || (c >= 502 && c <= 505))
        return s != 1 && s != 4;
    if (c >= 7 && c <= 10)
        return s != 1 && s != 2 && s != 4;
    if (c == 101 || c == 201)
        return s != 1 && s != 2 && s != 3;
    if (c == 117 || c == 217)
        return s == 5 || s == 6;
    // Codes not named above pass in every scope, among them 401 and 501, so a fraction can still
    // open the line.
    return true;
}
}  // namespace

int grow_ann_box_catia(double margin, const double u[2], int order, double box[8])
{
    const double n[2] = {-u[1], u[0]};
    const double m = margin;
    // P1 and P3 move along u - n in both orders; only P2 and P4 trade places between them. With u
    // = (1, 0) and margin 2, P1 moves by (-2, 2), P3 by (2, -2) and, in mask order, P2 by (2, 2).
    // The direction has to be a unit vector for the margin to hold.
    const double um[2] = {u[0] - n[0], u[1] - n[1]}, up[2] = {u[0] + n[0], u[1] + n[1]};
    add(box + 0, um, -m);
    add(box + 2, up, order == 1 ? -m : m);
    add(box + 4, um, m);
    add(box + 6, up, order == 1 ? m : -m);
    return 0;
}

int get_ann_mask_box_catia(int offset, double direction[2], double box[8])
{
    for (int k = 0; k < 8; ++k)
        box[k] = 0;
    direction[0] = direction[1] = 0;
    const ann_placed_texts *p = get_ann_placed_texts_catia(offset);
    if (const int r = texts_code(p))
        return r;
    const frame_dir d = direction_of(p);
    // L[0] collects the value texts and L[1] the dual ones. Each is laid on its own, so a dual
    // line opens only with its own code 1 or fraction.
    line_acc L[2];
    for (int g = 0; g < 2; ++g) {
        std::vector<char> pick(p->t.size() + 1, 0);
        for (size_t i = 0; i < p->t.size(); ++i)
            pick[i] = char((p->t[i].dual != 0 ? 1 : 0) == g);
        lay_texts(&L[g], p, pick.data(), false, d);
        close_line(&L[g], d);
    }
    double *P1 = box, *P2 = box + 2, *P3 = box + 4, *P4 = box + 6;
    // No dual line was opened, so the value line alone gives the box: the two missing corners lie
    // W along the direction from A and B.
    if (!(L[1].W > 0)) {
        copy2(P2, L[0].A), copy2(P4, L[0].B);
        copy2(P1, P2), add(P1, d.u, -L[0].W);
        copy2(P3, P4), add(P3, d.u, L[0].W);
    } else {
        // Both lines: the box runs from the lowest to the highest reach of
        // either line along the text direction.
        const double *pts[3] = {L[1].A, L[0].B, L[0].A};
        double feet[3][2], t[3];
        for (int i = 0; i < 3; ++i)
            project(L[1].B, d.u, pts[i], feet[i], &t[i]);
        // Zero is the position of L[1].B itself, so that corner competes too and is kept when the
        // index stays -1. Positions 12, -3 and 9 give P3 the first foot and P4 the second.
        double tmax = 0, tmin = 0;
        int imax = -1, imin = -1;
        for (int i = 0; i < 3; ++i) {
            if (t[i] > tmax)
                tmax = t[i], imax = i;
            if (t[i] < tmin)
                tmin = t[i], imin = i;
        }
        copy2(P3, imax >= 0 ? feet[imax] : L[1].B);
        copy2(P4, imin >= 0 ? feet[imin] : L[1].B);
        double tt = 0;
        // The top edge runs through the value line's top right corner. P3 and P4 have to be final
        // before they are projected onto it.
        project(L[0].A, d.u, P4, P1, &tt);
        project(L[0].A, d.u, P3, P2, &tt);
    }
    copy2(direction, d.u);
    return 0;
}

void lay_ann_text_box(const ann_placed_texts *p, const char *chosen, double box[8], double direction[2])
{
    // Reports no failure: when no chosen text opens the line, all four corners stay at the origin,
    // and the caller has to check the texts' code beforehand.
    const frame_dir d = direction_of(p);
    line_acc L;
    lay_texts(&L, p, chosen, true, d);
    close_line(&L, d);
    double *P1 = box, *P2 = box + 2, *P3 = box + 4, *P4 = box + 6;
    copy2(P4, L.A), copy2(P2, L.B);
    copy2(P1, P4), add(P1, d.u, -L.W);
    copy2(P3, P2), add(P3, d.u, L.W);
    copy2(direction, d.u);
}

int get_ann_text_box_catia(int offset, int scope, int group, double box[8], double centre[2], double direction[2])
{
    for (int k = 0; k < 8; ++k)
        box[k] = 0;
    centre[0] = centre[1] = 0;
    direction[0] = direction[1] = 0;
    int r = 0;
    if (group == 1 || (group == 0 && (scope == 5 || scope == 6))) {
        r = get_ann_mask_box_catia(offset, direction, box);
        if (r != 0)
            r -= 50;
        // Swapping P2 and P4 turns mask order into frame order. After a failure the box is all
        // zeros, so the swap and the centre below change nothing.
        for (int k = 0; k < 2; ++k) {
            const double x = box[2 + k];
            box[2 + k] = box[6 + k], box[6 + k] = x;
        }
    } else {
        const ann_placed_texts *p = get_ann_placed_texts_catia(offset);
        if ((r = texts_code(p)) != 0)
            return r;
        std::vector<char> pick(p->t.size() + 1, 0);
        for (size_t i = 0; i < p->t.size(); ++i)
            pick[i] = char(chosen_for(p->t[i], scope, group));
        lay_ann_text_box(p, pick.data(), box, direction);
    }
    // x comes from the diagonal P1 to P3 and y from P2 to P4; both diagonals share one midpoint.
    centre[0] = (box[0] + box[4]) / 2;
    centre[1] = (box[3] + box[7]) / 2;
    return r;
}

void cygami(const int *, const int *jent, const int *, int *mask_type, int *lines, int *third, int *error)
{
    *mask_type = 0, *lines = 0, *third = 0, *error = 0;
    int count = 0;
    // Element ids start at 1 and elements lie 8 apart, so id 5 is offset 32.
    if (count_ann_masks_catia((*jent - 1) * 8, &count) != 0) {
        *error = CAT_ELEMENT_UNREADABLE;
        return;
    }
    *lines = count != 0 ? 4 : 0;
}

void cygamg(const int *context, const int *jent, const int *unused, const int *line, int *present, double xy[6],
            int *error)
{
    *error = 0, *present = 0;
    for (int k = 0; k < 6; ++k)
        xy[k] = 0;
    int type = 0, lines = 0, third = 0;
    cygami(context, jent, unused, &type, &lines, &third, error);
    // An element without a mask is no error: present and xy stay 0.
    if (*error != 0 || lines != 4)
        return;
    *present = 1;
    double u[2], box[8];
    // present is already 1 here, so the caller has to look at error before using xy.
    if (get_ann_mask_box_catia((*jent - 1) * 8, u, box) != 0) {
        *error = CAT_ELEMENT_UNREADABLE;
        return;
    }
    // The margin is 2 mm whatever unit the model is in.
    grow_ann_box_catia(2 / translator_options.units_factor, u, 2, box);
    const int k = *line >= 1 && *line <= 4 ? *line - 1 : 0;
    const int next = (k + 1) % 4;
    xy[0] = box[2 * k], xy[1] = box[2 * k + 1];
    xy[2] = box[2 * next], xy[3] = box[2 * next + 1];
}
