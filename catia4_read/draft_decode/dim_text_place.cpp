// Places one text item of a dimension annotation's value block.
#include "catia4_read/draft_decode/dim_text_place.h"

#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_graphics_readers.h"
#include "catia4_read/draft_decode/ann_text_block.h"
#include "catia4_read/draft_decode/ann_value_readers.h"
#include "catia4_read/draft_decode/dim_line_desc.h"
#include "catia4_read/draft_decode/draft_span.h"
#include "catia4_read/draft_decode/plane_vector.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/ebcdic_text.h"
#include "frame/log/translator_options.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

const double k_tol = 1e-4;
const float k_stack = 1.5f, k_tol_narrow = 0.75f, k_tol_wide = 1.375f, k_tol_far = 2.0f, k_mark_lift = 0.2f,
            k_sign_factor = 0.857f;
const double k_ansi_thickness = 0.8128, k_thickness = 0.2;
enum { k_angular = 3, k_chamfer = 6, k_arc_plot = 2, k_ansi = 2, k_iso = 1 };

using vec = plane_vec;
double norm(vec a)
{
    return std::sqrt(a.x * a.x + a.y * a.y);
}
vec turn(vec a, double r)
{
    return {a.x * std::cos(r) - a.y * std::sin(r), a.x * std::sin(r) + a.y * std::cos(r)};
}
double wrap(double a)
{
    if (std::fabs(a) < k_tol)
        return 0;
    a = std::fmod(a, 2 * ANN_PI);
    return a < 0 ? a + 2 * ANN_PI : a;
}
// A text direction that would read right to left or downwards.
bool backwards(vec u)
{
    return (std::fabs(u.x) < k_tol && u.y < 0) || u.x < -k_tol;
}

// The items of one range [from, to) and their sums by code.
struct item_range {
    const ann_text_items *t;
    int from, to;
    float sum(std::initializer_list<int> codes) const
    {
        float s = 0;
        for (int j = from; j < to; ++j)
            for (int c : codes)
                if (t->code[j] == c)
                    s += t->width[j];
        return s;
    }
    int count(int code) const
    {
        int n = 0;
        for (int j = from; j < to; ++j)
            n += t->code[j] == code;
        return n;
    }
    // The largest width of one tolerance level (codes j and 500 + j).
    float tolerance_max() const
    {
        float best = 0;
        for (int j = 2; j <= 5; ++j)
            best = std::fmax(best, sum({j, 500 + j}));
        return best;
    }
    float first_height(int code) const
    {
        for (int j = from; j < to; ++j)
            if (t->code[j] == code)
                return t->height[j];
        return 0;
    }
};

// The half angle of an angular annotation's text on its arc: half the
// stored value, turned the other way when the value section says so.
int angular_half_angle(int offset, double *gamma)
{
    draft_span s;
    if (fetch_draft_span(offset, 164, &s) != 0)
        return -3;
    int sense = 0;
    double value = 0;
    const int r = span_byte(&s, 1, &sense) == 0 && span_real8(&s, 8, &value) == 0 ? 0 : -3;
    free_draft_span(&s);
    if (r != 0)
        return r;
    int unused = 0;
    if (fetch_draft_byte(offset, 163, 0, &unused, -4) != 0)
        return -4;
    *gamma = value * (sense == 2 ? -0.5 : 0.5);
    return 0;
}

// What every item of one annotation shares: the value items, the line the
// text refers to, the spacing, standard, pen, angles and type.
// The EBCDIC byte whose ASCII reading is the character, the character
// itself when none is.
unsigned char ebcdic_of(unsigned char a)
{
    const unsigned char e = util_ebcdic_ascii_byte(a, ASCII_TO_EBCDIC);
    if (util_ebcdic_ascii_byte(e, EBCDIC_TO_ASCII) == a)
        return e;
    for (int b = 0; b < 256; ++b)
        if (util_ebcdic_ascii_byte((unsigned char)b, EBCDIC_TO_ASCII) == a)
            return (unsigned char)b;
    return a;
}

struct gathered {
    ann_text_items items;
    vec p1, p2, p3;
    int plot;
    float gap, side_gap, shift;
    int side, standard, type, dual_mark;
    double beta, theta;
    int colour, texture;
    double thickness;
    bool pen_read;
};

int gather(int offset, gathered *g)
{
    int rc = 0, subtype = 0;
    g->pen_read = false;
    double xy[6] = {0, 0, 0, 0, 0, 0};
    if ((rc = build_value_text_items_catia(offset, &g->items)) != 0)
        return rc - 10;
    if ((rc = get_text_reference_line_catia(offset, 1, &g->plot, xy)) != 0)
        return rc - 20;
    g->p1 = {xy[0], xy[1]};
    g->p2 = {xy[2], xy[3]};
    g->p3 = {xy[4], xy[5]};
    const double alpha0 = std::atan2(g->p2.y - g->p1.y, g->p2.x - g->p1.x);
    if ((rc = get_ann_text_spacing_catia(offset, &g->gap, &g->side_gap, &g->shift, &g->side)) != 0)
        return rc - 30;
    if ((rc = get_ann_std_catia(offset, &g->standard)) != 0)
        return rc - 40;
    g->dual_mark = 0;
    if (g->standard == k_ansi && g->items.first_dual != ANN_NO_DUAL_ITEM) {
        g->gap = 2.0f;
        g->dual_mark = 1;
    }
    if ((rc = get_ann_text_graphics_attr_catia(offset, &g->colour, &g->thickness, &g->texture)) != 0)
        return rc - 50;
    g->pen_read = true;
    if ((rc = get_text_angle_catia(offset, &g->beta, &g->theta)) != 0)
        return rc - 60;
    if (g->standard != k_ansi && std::fabs(g->beta - alpha0) > k_tol) {
        g->theta = (g->theta - g->beta) + alpha0;
        g->beta = alpha0;
    }
    if ((rc = get_ann_type_catia(offset, &g->type, &subtype)) != 0)
        return rc - 70;
    return 0;
}

// The last annotation gathered, so that placing its items one after the
// other reads its value block and reference line once. Valid for one
// element offset, access serial (the model and the held description) and
// standard override.
struct gathered_cache {
    bool valid = false;
    int serial = 0, offset = 0;
    std::string std_override;
    gathered g;
};
gathered_cache *g_cache = nullptr;

std::string std_override()
{
    const char *v = getenv("QX_CATIA4_DIM_STD");
    return v ? v : "";
}

// What the steps of place_ann_dim_text_catia share: the annotation
// gathered, the item and its own outputs, the frame it is placed in and
// the value block's ranges and start point.
struct dim_place_work {
    int offset = 0;
    ann_text_desc *out = nullptr;
    const gathered *g = nullptr;
    const ann_text_items *t = nullptr;
    int S = 0;
    bool has_dual = false;
    double beta = 0, theta = 0;
    float gap = 0;
    int rc = 0;
    int T = 0, n = 0, k = 0;
    // The item.
    int code = 0, reduced = 0;
    bool marked = false;
    double rho = 0;
    bool dual = false;
    // The frame: reference point R, text direction u, up vector v, line
    // normal N and the direction O the value block is stacked along.
    double w_max = 0, h_own = 0;
    int link = 0, leader_pos = 0;
    vec R{0, 0}, u{1, 0}, v{0, 1}, N{0, 1}, O{0, 0};
    // The value block: the items of its line (M) and those before the
    // item (E), and the start S0 of the item's line.
    int D = 0;
    item_range M{}, E{};
    vec S0{0, 0};
};

}  // namespace

// The annotation gathered, from the cache when it holds this one. False
// with *status when it cannot be read or the item is not one of its own.
static bool dim_place_gathered(dim_place_work *wk, int text_number, int *status)
{
    const int offset = wk->offset;
    ann_text_desc *out = wk->out;
    if (!g_cache)
        g_cache = new gathered_cache();
    gathered_cache &c = *g_cache;
    if (!(c.valid && c.serial == cat_access_serial() && c.offset == offset && c.std_override == std_override())) {
        c.valid = false;
        const int rc = gather(offset, &c.g);
        if (rc != 0) {
            if (c.g.pen_read)  // written as soon as it is read
                out->colour = c.g.colour, out->thickness = c.g.thickness, out->texture = c.g.texture;
            *status = rc;
            return false;
        }
        c.valid = true;
        c.serial = cat_access_serial();
        c.offset = offset;
        c.std_override = std_override();
    }
    const gathered *g = wk->g = &c.g;
    const ann_text_items &t = *(wk->t = &g->items);
    out->colour = g->colour, out->thickness = g->thickness, out->texture = g->texture;
    wk->S = g->standard;
    wk->has_dual = t.first_dual != ANN_NO_DUAL_ITEM;
    wk->beta = g->beta, wk->theta = g->theta;
    wk->gap = g->gap;
    wk->rc = 0;
    wk->T = g->type, wk->n = t.count, wk->k = text_number - 1;
    if (wk->k < 0 || wk->k >= wk->n) {
        *status = -80;
        return false;
    }
    return true;
}

// The item's own outputs.
static void dim_place_item_outputs(dim_place_work *wk, int *dual_line)
{
    ann_text_desc *out = wk->out;
    const ann_text_items &t = *wk->t;
    const int k = wk->k;
    const int code = wk->code = t.code[k];
    int reduced = code;
    while (reduced > 100)
        reduced -= 100;
    wk->reduced = reduced;
    out->type_code = code;
    out->mode = 1;
    out->positions[2] = out->positions[3] = 0;
    out->metrics[0] = t.width[k];
    out->metrics[1] = t.height[k];
    out->metrics[2] = 0;
    out->metrics[3] = 0.2;
    for (int j = 0; j < 5; ++j)
        out->flags[j] = 1;
    int before = 0;
    for (int j = 0; j < k; ++j)
        before += t.chars[j];
    out->count = t.chars[k] < ANN_TEXT_CHARS ? t.chars[k] : ANN_TEXT_CHARS;
    memcpy(out->chars, t.text + before, size_t(out->count));
    out->chars[out->count] = 0;
    const unsigned char first = out->count > 0 ? (unsigned char)out->chars[0] : 0;
    wk->marked = first == 239 || first == 39 || first == 34;
    // The block is built in ASCII; a text gives the model's own bytes: the
    // EBCDIC byte that reads back as the character (a character without one
    // stays as it is). The chamfer sign is a symbol and keeps its byte.
    if (translator_options.mvs == 1 && code % 100 != 17)
        for (int j = 0; j < out->count; ++j)
            out->chars[j] = char(ebcdic_of((unsigned char)out->chars[j]));
    ann_font_code(t.font[k], out->font);
    wk->rho = wk->theta - wk->beta;
    const bool dual = wk->dual = k >= t.first_dual && code != 101 && code != 117;
    *dual_line = dual ? 1 : 0;
}

// The frame of a text on an arc: from its leader when it has one, else at
// the middle of the arc. False with *status when a read fails.
static bool dim_place_frame_on_arc(dim_place_work *wk, int *status)
{
    const int offset = wk->offset;
    const vec p1 = wk->g->p1, p2 = wk->g->p2, p3 = wk->g->p3;
    const int S = wk->S, T = wk->T, link = wk->link;
    const double w_max = wk->w_max, h_own = wk->h_own, rho = wk->rho;
    double &theta = wk->theta;
    int &rc = wk->rc;
    vec &R = wk->R, &u = wk->u, &v = wk->v, &N = wk->N;
    int leader_kind = 0;
    double l1 = 0, l2 = 0, leader_angle = 0;
    double phi = 0;
    if (link != 0 && get_text_leader_desc_catia(offset, &leader_kind, &l1, &l2, &leader_angle) == 0) {
        theta = leader_angle;
        const vec r = p2 - p3;
        const vec rt = turn(r, -l1 / norm(r));
        N = rt * (1 / norm(rt));
        const vec tl{N.y, -N.x};
        phi = std::atan2(tl.y, tl.x) + theta;
        u = {std::cos(phi), std::sin(phi)};
        v = {-std::sin(phi), std::cos(phi)};
        const double st = std::fabs(std::sin(theta));
        const bool back = backwards(u);
        const vec vr = back ? -v : v;
        const vec e = back ? vec{0, 0} : tl * (st * h_own);
        R = p3 + rt + e + u * (w_max / 2 + st * l2) - vr * (st * l2);
    } else {
        double ratio = norm(p2 - p1) / (2 * norm(p1 - p3));
        double gamma = std::asin(ratio > 1 ? 1 : ratio);
        if (T == k_angular && (rc = angular_half_angle(offset, &gamma)) != 0) {
            *status = rc;
            return false;
        }
        const vec rt = turn(p1 - p3, gamma);
        R = p3 + rt;
        N = rt * (1 / norm(rt));
        const vec tl{N.y, -N.x};
        int chain = 1;
        if (link == 0 && (rc = get_ann_chain_kind_catia(offset, &chain)) != 0) {
            *status = rc - 80;
            return false;
        }
        phi = S == k_ansi && chain > 0 ? 0 : std::atan2(tl.y, tl.x) + rho;
        u = {std::cos(phi), std::sin(phi)};
        v = {-std::sin(phi), std::cos(phi)};
    }
    return true;
}

// The frame of a text on a line: from its leader when it has one, else
// at the middle of the line. False with *status when a read fails.
static bool dim_place_frame_on_line(dim_place_work *wk, int *status)
{
    const int offset = wk->offset;
    const gathered *g = wk->g;
    const vec p1 = g->p1, p2 = g->p2;
    const int S = wk->S, T = wk->T, link = wk->link;
    const bool has_dual = wk->has_dual;
    const double w_max = wk->w_max, h_own = wk->h_own, rho = wk->rho;
    double &theta = wk->theta;
    int &leader_pos = wk->leader_pos;
    vec &R = wk->R, &u = wk->u, &v = wk->v, &N = wk->N;
    int ext = 0, shift = 0, text_code = 0, leader_kind = 0;
    double l1 = 0, l2 = 0, leader_angle = 0;
    double phi = 0;
    const double len = norm(p2 - p1);
    vec tl = len > 0 ? (p2 - p1) * (1 / len) : vec{1, 0};
    const bool leader = (T == 1 || T == k_angular) && link != 0 &&
                        get_ann_leader_arrangement_catia(offset, &leader_pos, &ext, &shift, &text_code) == 0 &&
                        leader_pos != 3 &&
                        get_text_leader_desc_catia(offset, &leader_kind, &l1, &l2, &leader_angle) == 0;
    if (leader) {
        theta = leader_angle;
        N = {-tl.y, tl.x};
        phi = std::atan2(tl.y, tl.x) + theta;
        const double theta0 = theta;
        if (theta > ANN_PI / 2 && theta <= 3 * ANN_PI / 2)
            theta += ANN_PI;
        theta = wrap(theta);
        phi = wrap(phi);
        u = {std::cos(phi), std::sin(phi)};
        v = {-std::sin(phi), std::cos(phi)};
        if (backwards(u)) {
            u = -u;
            if (leader_pos != 1)
                v = -v;
        }
        const double ct = std::fabs(std::cos(theta)), st = std::fabs(std::sin(theta));
        if (leader_pos == 1) {
            R = p2 - tl * (l1 + ct * w_max / 2);
            if (!has_dual)
                R = R + N * (l2 + st * w_max / 2);
            if (theta0 >= ANN_PI - k_tol && theta0 < 2 * ANN_PI - k_tol)
                v = -v;
        } else {
            R = p2 + tl * (l1 + ct * w_max / 2 + st * h_own / 2);
            if (!has_dual && S != k_ansi)
                R = R - v * (h_own / 2 - l2);
        }
        wk->gap = 0;
    } else {
        R = (p1 + p2) * 0.5;
        const vec t0 = tl;
        R = R + tl * (g->side == 1 ? g->shift : g->shift / 2.0);
        if (p1.x - p2.x > k_tol || (std::fabs(p1.x - p2.x) < k_tol && p1.y - p2.y > k_tol))
            tl = -tl;
        N = {-tl.y, tl.x};
        phi = wrap(theta);
        u = {std::cos(phi), std::sin(phi)};
        v = {-std::sin(phi), std::cos(phi)};
        if (backwards(u)) {
            u = -u;
            v = -v;
        }
        int q = 0;
        if (fetch_draft_byte(offset, 163, T == k_chamfer ? 69 : 4, &q, -4) != 0) {
            *status = -4;
            return false;
        }
        if (S == k_iso || (S == k_ansi && q == 2)) {
            const double w = w_max * std::cos(rho);
            if (w > len)
                R = R + t0 * ((w - len) / 2);
        }
    }
    return true;
}

// The frame: reference point R, text direction u, up vector v, line normal N.
static bool dim_place_frame(dim_place_work *wk, int *status)
{
    const ann_text_items &t = *wk->t;
    wk->w_max = t.width2 > t.width1 ? t.width2 : t.width1;
    wk->h_own = wk->dual ? t.height2 : t.height1;
    if (get_ann_link_kind_catia(wk->offset, &wk->link) != 0)
        wk->link = 0;
    if (wk->g->plot == k_arc_plot) {
        if (!dim_place_frame_on_arc(wk, status))
            return false;
    } else {
        if (!dim_place_frame_on_line(wk, status))
            return false;
    }
    vec &u = wk->u, &v = wk->v, &O = wk->O;
    O = wk->T == k_chamfer && wk->S == k_iso ? wk->N : v;
    if (backwards(u)) {
        u = -u;
        v = -v;
        O = -O;
    }
    return true;
}

// The value block's base point B, and the start of the item's line by the
// block's justification.
static void dim_place_block_start(dim_place_work *wk)
{
    const gathered *g = wk->g;
    const ann_text_items &t = *wk->t;
    const int S = wk->S, T = wk->T, n = wk->n, k = wk->k, link = wk->link, leader_pos = wk->leader_pos;
    const bool dual = wk->dual, has_dual = wk->has_dual;
    const double rho = wk->rho, w_max = wk->w_max;
    const vec R = wk->R, O = wk->O, u = wk->u;
    const int D = wk->D = t.first_dual < n ? t.first_dual : n;
    const item_range M = wk->M = dual ? item_range{&t, D, n} : item_range{&t, 0, D};
    wk->E = dual ? item_range{&t, D, k} : item_range{&t, 0, k};
    float gs = wk->gap;
    for (int j = M.from; j < M.to; ++j) {
        const float step = k_stack * t.height[j];
        if (t.code[j] == 9)
            gs += dual ? step : -step;
        else if (t.code[j] == 10)
            gs += dual ? -step : step;
    }
    const double hd = t.height2, hm = t.height1, cr = std::fabs(std::cos(rho)), sr = std::fabs(std::sin(rho));
    const bool leader_shift = link != 0 && leader_pos != 3;
    const bool main_shift = link != 0 && has_dual && (leader_pos == 1 || (leader_pos == 2 && T == 1));
    vec B;
    if (dual && S == k_ansi)
        B = R - O * gs - O * (leader_shift ? hd / 2 : 0) - O * (hd / 2);
    else if (dual && T == k_chamfer)
        B = R - O * (gs + cr * hd / 2 + sr * t.width2 / 2);
    else if (dual)
        B = R - O * (gs + hd / 2) - O * (leader_shift ? hd / 2 : 0);
    else if (S == k_ansi)
        B = R + O * gs + O * (main_shift ? hm / 2 : 0) + O * (g->dual_mark ? hm / 2 : 0);
    else if (T == k_chamfer)
        B = R + O * (gs + cr * hm / 2 + sr * t.width1 / 2);
    else
        B = R + O * (gs + hm / 2) + O * (main_shift ? hm / 2 : 0);

    // Block justification.
    const double w_own = dual ? t.width2 : t.width1;
    int dl_flag = 0, J = 0, dl_colour = 0;
    double dl_thickness = 0;
    if (get_ann_dual_line_flag_catia(wk->offset, &dl_flag, &dl_thickness, &dl_colour, &J) != 0)
        J = 2;
    wk->S0 = J == 1 ? B - u * (w_max / 2) : J == 3 ? B + u * (w_max / 2 - w_own) : B - u * (w_own / 2);

    double angle = std::atan2(u.y, u.x) * 180 / ANN_PI;
    if (std::fabs(angle) < k_tol)
        angle = 0;
    wk->out->metrics[4] = angle < 0 ? angle + 360 : angle;
}

// The item's along offset a and across offset e, and the centre of its
// box.
static void dim_place_item_offsets(dim_place_work *wk)
{
    ann_text_desc *out = wk->out;
    const ann_text_items &t = *wk->t;
    const int S = wk->S, n = wk->n, k = wk->k, code = wk->code, reduced = wk->reduced, D = wk->D;
    const bool dual = wk->dual;
    const double h_own = wk->h_own;
    const item_range M = wk->M, E = wk->E;
    int &rc = wk->rc;
    const float w = t.width[k], h = t.height[k], gi = wk->g->side_gap;
    const float sides = dual ? 0 : M.sum({15}) + gi * M.count(15);
    const float lift = wk->marked ? k_mark_lift * h : 0;
    bool default_pen = false;
    float a = 0, e = 0;

    if (code == 1 || code == 11 || code == 401 || code == 501) {
        a = E.sum({1, 501}) + M.sum({7}) + sides;
        e = code == 401 ? k_tol_narrow * h : code == 501 ? -k_tol_narrow * h : lift;
        default_pen = code == 11;
    } else if ((code >= 2 && code <= 5) || (code >= 402 && code <= 405) || (code >= 502 && code <= 505)) {
        a = E.sum({1, 501, reduced, reduced + 500}) + M.sum({7, 11}) + sides;
        float f = k_tol_narrow;
        if (code <= 5) {
            int next = k + 1;
            while (next < n && t.code[next] == code)
                ++next;
            f = next < n && t.code[next] == code + 400 ? k_tol_wide : k_tol_narrow;
        } else if (code == 402 || code == 404 || code == 503 || code == 505) {
            f = k_tol_far;
        }
        const bool up = code % 100 == 2 || code % 100 == 4;
        e = (up ? f * h : -f * h) + lift;
    } else if (code == 7) {
        default_pen = true;
    } else if (code == 8) {
        a = E.sum({1, 501}) + M.sum({7, 11}) + M.tolerance_max() +
            (dual ? 0 : M.sum({15, 16}) + gi * (M.count(15) + M.count(16)));
        default_pen = true;
    } else if (code == 9 || code == 10) {
        a = M.sum({7}) + sides + (E.sum({1, 501}) - w) / 2;
        e = code == 9 ? float(h_own / 2 + h - k_stack * M.first_height(10))
                      : float(-h_own / 2 - h + k_stack * M.first_height(9));
        default_pen = true;
    } else if (code == 15 && !dual) {
        a = M.sum({7});
    } else if (code == 16 && !dual) {
        a = gi + E.sum({1, 501}) + M.sum({7, 11}) + sides + M.tolerance_max();
    } else if (code == 101 && !dual) {
        const item_range head{&t, 0, D < k ? D : k}, all{&t, 0, n};
        a = head.sum({1}) + M.sum({7, 8, 11}) + M.sum({15, 16}) + gi * (M.count(15) + M.count(16)) + E.sum({101}) +
            (1 + 2 * k_sign_factor) * all.sum({117}) + M.tolerance_max();
        e = lift;
    } else if (code == 117 && !dual) {
        a = k_sign_factor * w + M.sum({1, 7, 8, 11}) + M.sum({15, 16}) + gi * (M.count(15) + M.count(16)) +
            M.tolerance_max();
    } else if (code == 201 && dual) {
        a = E.sum({1, 201}) + M.sum({7, 8, 11}) + (1 + 2 * k_sign_factor) * M.sum({217}) + M.tolerance_max();
        e = lift;
    } else if (code == 217 && dual) {
        a = k_sign_factor * w + M.sum({1, 7, 8, 11}) + M.tolerance_max();
    } else {
        rc = -2;
    }
    if (default_pen) {
        out->colour = 0;
        out->thickness = S == k_ansi ? k_ansi_thickness : k_thickness;
    }

    // The centre of the item's box; a stacked tolerance is centred on the
    // item of the same level after it.
    const float centring = code >= 401 && code <= 405 && k + 1 < n && t.code[k + 1] == code + 100 ? t.width[k + 1] : w;
    const vec P = wk->S0 + wk->u * (a + centring / 2.0) + wk->v * e;
    out->positions[0] = P.x;
    out->positions[1] = P.y;
}

int place_ann_dim_text_catia(int offset, int text_number, ann_text_desc *out, int *dual_line)
{
    dim_place_work wk;
    wk.offset = offset, wk.out = out;
    int status = 0;
    if (!dim_place_gathered(&wk, text_number, &status))
        return status;
    dim_place_item_outputs(&wk, dual_line);
    if (!dim_place_frame(&wk, &status))
        return status;
    dim_place_block_start(&wk);
    dim_place_item_offsets(&wk);
    return wk.rc;
}
