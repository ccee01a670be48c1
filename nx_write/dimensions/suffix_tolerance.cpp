// Suffixes that are tolerances, and where the tolerance texts lie.
#include "nx_write/dimensions/suffix_tolerance.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const int VALUE = 1, UPPER_TOL = 2, LOWER_TOL = 3, PREFIX = 4, SUFFIX = 5, DUAL_UPPER = 13, DUAL_LOWER = 14;
const int PLUS_MINUS = 132;

bool tol_digit(int c)
{
    return c >= 48 && c <= 58;
}

int char_at(const dim2_subtext *st, int k)
{
    return st->string->gco_chars[k] & 0xFF;
}

int nchars(const dim2_subtext *st)
{
    return st && st->string && st->string->gco_chars ? st->string->nchars : 0;
}

// The sub-text's number as atof reads it: blanks and plus-minus signs left
// out, a decimal comma as a point.
std::string number_text(const dim2_subtext *st)
{
    std::string s;
    for (int k = 0; k < nchars(st); k++) {
        int c = char_at(st, k);
        if (c != ' ' && c != PLUS_MINUS)
            s += c == ',' ? '.' : (char)c;
    }
    return s;
}

bool has_digit(const dim2_subtext *st)
{
    for (int k = 0; k < nchars(st); k++)
        if (tol_digit(char_at(st, k)))
            return true;
    return false;
}

// The sign kind of the suffix lines (1 plus, 2 minus, 3 plus-minus; the
// last sign of any line wins, 1 without any), or 0 when a line is not a
// signed number: a sign after a digit, a '/', any other character, two
// signs or two separators.
int suffix_sign(dim2_subtext *const *lines, int n)
{
    int kind = 1;
    for (int i = 0; i < n; i++) {
        int signs = 0, separators = 0;
        bool digit = false;
        for (int k = 0; k < nchars(lines[i]); k++) {
            int c = char_at(lines[i], k);
            if (c == ' ')
                continue;
            if (c == '+' || c == '-' || c == PLUS_MINUS) {
                if (digit)
                    return 0;
                kind = c == '+' ? 1 : c == '-' ? 2 : 3;
                ++signs;
            } else if (c == ',' || c == '.') {
                ++separators;
            } else if (tol_digit(c)) {
                digit = true;
            } else {
                return 0;
            }
            if (signs > 1 || separators > 1)
                return 0;
        }
    }
    return kind;
}

// Whether the suffix lies where a tolerance would: below the value's first
// sub-text, or off its baseline (or anywhere with QX_ALLOW_ANY_HGT_SUFFIX).
bool looks_like_tolerance(const dimension2 *r, const Gco_char_block2 *value, const Gco_char_block2 *suffix)
{
    const dim2_point2 v = value->stxt[0]->origin;
    for (int s = 0; s < suffix->nstxt; s++)
        if (suffix->stxt[s]->origin.y < v.y) {
            progress_debug("<DIM_INFO> - Warning - multi-line suffix text\n");
            return true;
        }
    if (getenv("QX_ALLOW_ANY_HGT_SUFFIX")) {
        progress_debug("<DIM_INFO> - Warning - Multi-line suffix text\n");
        return true;
    }
    const double a = r->text[0]->params.base_angle;
    const bool horizontal = std::fabs(a) < 1e-5, vertical = std::fabs(a - 1.570796) < 1e-5;
    for (int s = 0; s < suffix->nstxt; s++) {
        const dim2_point2 p = suffix->stxt[s]->origin;
        const double dx = v.x - p.x, dy = v.y - p.y;
        bool off;
        if (vertical)
            off = std::fabs(dx) > 0.001;
        else if (horizontal)
            off = std::fabs(dy) > 0.001;
        else  // across the slope, without dividing by a zero dx
            off = std::fabs(dy - dx * std::tan(a)) > 1e-4 * std::fabs(dx);
        if (off) {
            progress_debug(vertical ? "<DIM_INFO> - Warning - Multi-line Suffix text\n"
                                    : "<DIM_INFO> - Warning - multi-line suffix text\n");
            return true;
        }
    }
    return false;
}

// The first sub-text of `b` sized as the value's first sub-text times the
// factor the variable gives (nothing when it is not set).
void scale_by(Gco_char_block2 *b, const Gco_char_block2 *value, const char *variable)
{
    const char *f = getenv(variable);
    if (!f || !b->stxt || !b->stxt[0])
        return;
    b->stxt[0]->params.height = value->stxt[0]->params.height * atof(f);
    b->stxt[0]->params.width = value->stxt[0]->params.width * atof(f);
}

// The block of one sub-text made from `st` (taken over), with the
// placement and character parameters of `from`.
Gco_char_block2 *block_of(dim2_subtext *st, const Gco_char_block2 *from, int type)
{
    Gco_char_block2 *n = create_dim2_text(0);
    dim2_subtext **list = static_cast<dim2_subtext **>(malloc(sizeof(dim2_subtext *)));
    if (!n || !list) {
        free(list);
        free_dim2_text(&n);
        return nullptr;
    }
    list[0] = st;
    st->nline = 1;
    n->stxt = list;
    n->nstxt = 1;
    n->nlines = 1;
    n->text_type = type;
    n->origin[0] = st->origin.x, n->origin[1] = st->origin.y, n->origin[2] = from->origin[2];
    n->params = from->params;
    memcpy(n->orient, from->orient, sizeof n->orient);
    n->orientation_relative_to = from->orientation_relative_to;
    n->text_orientation = from->text_orientation;
    n->text_to_dim_line_dist = from->text_to_dim_line_dist;
    return n;
}

// Inserts `b` at `index`, the later blocks moving up by one.
bool insert_block(dimension2 *r, int index, Gco_char_block2 *b)
{
    Gco_char_block2 **grown =
        static_cast<Gco_char_block2 **>(realloc(r->text, sizeof(Gco_char_block2 *) * (size_t)(r->ntext + 1)));
    if (!grown)
        return false;
    r->text = grown;
    memmove(r->text + index + 1, r->text + index, sizeof(Gco_char_block2 *) * (size_t)(r->ntext - index));
    r->text[index] = b;
    r->ntext++;
    return true;
}

}  // namespace

int convert_suffix_to_tolerance(const dimension2 *record, dimension2 **converted)
{
    if (!record || !converted || !record->text)
        return 0;
    int m = 0, values = 0, suffixes = 0;
    for (int b = 0; b < record->ntext; b++) {
        const Gco_char_block2 *t = record->text[b];
        if (!t)
            return 0;
        m += t->text_type == PREFIX, values += t->text_type == VALUE, suffixes += t->text_type == SUFFIX;
    }
    if (values == 0 || suffixes == 0 || m + 1 >= record->ntext)
        return 0;
    const Gco_char_block2 *value = record->text[m], *suffix = record->text[m + 1];
    const bool one = suffix->nlines == 1 && suffix->nstxt == 1, two = suffix->nlines == 2 && suffix->nstxt == 2;
    if (value->text_type != VALUE || suffix->text_type != SUFFIX || !(one || two) || value->nstxt < 1 || !value->stxt ||
        !value->stxt[0] || !suffix->stxt)
        return 0;
    for (int s = 0; s < suffix->nstxt; s++)
        if (!suffix->stxt[s])
            return 0;
    const dim2_value_format *fv = record->appearance ? record->appearance->first_value : nullptr;
    if (!fv || !looks_like_tolerance(record, value, suffix))
        return 0;
    bool number[2] = {has_digit(suffix->stxt[0]), two && has_digit(suffix->stxt[1])};
    if (!number[0] && !number[1])
        return 0;
    const int kind = suffix_sign(suffix->stxt, suffix->nstxt);
    if (kind == 0)
        return 0;
    int layout = one ? 1 : 2;
    std::string line[2] = {number_text(suffix->stxt[0]), two ? number_text(suffix->stxt[1]) : std::string()};
    int number_line = 0;
    if (two && kind == 3) {
        layout = 3;
    } else if (two && number[0] != number[1]) {
        layout = 4;
        number_line = number[0] ? 0 : 1;
        line[1 - number_line].clear();
    }
    if (nx_writer.debug) {
        progress_debug("<DIM_INFO> - tol_type = %d, stype = %d\n", kind, layout);
        progress_debug("<DIM_INFO> - sstxt[0] = '%s'\n", line[0].c_str());
        progress_debug("<DIM_INFO> - sstxt[1] = '%s'\n", line[1].c_str());
    }
    dimension2 *source = const_cast<dimension2 *>(record);
    dimension2 *r = copy_dimension2(&source);
    if (!r)
        return 0;
    dim2_value_format *f = r->appearance->first_value;
    Gco_char_block2 *S = r->text[m + 1];
    const Gco_char_block2 *V = r->text[m];
    auto set_values = [&](double upper, double lower) {
        if (r->nvals > 0 && r->upper_tol_value && r->lower_tol_value)
            r->upper_tol_value[0] = upper, r->lower_tol_value[0] = lower;
        if (nx_writer.debug)
            progress_debug("<DIM_INFO> - upper tol = %f, lower tol = %f\n", upper, lower);
    };
    // S keeps the sub-text `keep` alone; the other one is handed back.
    auto cut_to_one = [&](int keep) -> dim2_subtext * {
        dim2_subtext *other = S->nstxt == 2 ? S->stxt[1 - keep] : nullptr;
        S->stxt[0] = S->stxt[keep];
        S->nstxt = 1;
        S->nlines = 1;
        S->stxt[0]->nline = 1;
        return other;
    };
    bool ok = true;
    f->tolerance_show = 'y';
    if (layout == 2 || layout == 4) {
        double upper = 0, lower = 0;
        int keep = 0;
        if (layout == 2) {
            upper = atof(line[0].c_str()), lower = atof(line[1].c_str());
            S->text_type = UPPER_TOL;
        } else {
            // The number stays the tolerance; the other line is the suffix.
            keep = number_line;
            (kind == 2 ? lower : upper) = atof(line[number_line].c_str());
            S->text_type = kind == 2 ? LOWER_TOL : UPPER_TOL;
        }
        set_values(upper, lower);
        f->tolerance_type = 6;
        dim2_subtext *second = cut_to_one(keep);
        scale_by(S, V, "QXL_SUFFIX_2LINE_TOL_HGT");
        Gco_char_block2 *N = block_of(second, S, layout == 2 ? LOWER_TOL : SUFFIX);
        if (!N) {
            free_dim2_subtext(&second);
            ok = false;
        } else {
            if (layout == 2) {
                scale_by(N, V, "QXL_SUFFIX_2LINE_TOL_HGT");
            } else {
                N->stxt[0]->params.height = V->stxt[0]->params.height;
                N->stxt[0]->params.width = V->stxt[0]->params.width;
            }
            // The new block goes right after the suffix; later blocks move
            // up by one instead of being overwritten.
            if (!insert_block(r, m + 2, N)) {
                free_dim2_text(&N);
                ok = false;
            }
        }
    } else if (kind == 3) {
        const double v = atof((line[0].empty() ? line[1] : line[0]).c_str());
        if (r->nvals > 0 && r->upper_tol_value && r->lower_tol_value)
            r->upper_tol_value[0] = r->lower_tol_value[0] = v;
        if (nx_writer.debug)
            progress_debug("<DIM_INFO> - upper tol = %f\n", v);
        f->tolerance_type = 5;
        S->text_type = UPPER_TOL;
        dim2_subtext *other = cut_to_one(0);
        free_dim2_subtext(&other);
        scale_by(S, V, "QXL_SUFFIX_1LINE_TOL_HGT");
    } else {
        const double v = atof(line[0].c_str());
        set_values(kind == 1 ? v : 0, kind == 1 ? 0 : v);
        f->tolerance_type = kind == 1 ? 7 : 8;
        S->text_type = kind == 1 ? UPPER_TOL : LOWER_TOL;
        scale_by(S, V, "QXL_SUFFIX_2LINE_TOL_HGT");
        if (nx_writer.debug)
            progress_debug("<DIM_INFO> - suffix text converted to type %d\n", f->tolerance_type);
    }
    if (!ok) {
        free_dimension2(&r);
        return 0;
    }
    *converted = r;
    return 0;
}

int get_tol_text_origin(const gco_data *entries, int drawing_id, const dimension2 *r, double corner[3], double *adjust)
{
    double f = 1.0, s = 1.0;
    if (const char *a = getenv("QXL_TOL_ADJUST_FAC")) {
        f = atof(a);
        if (const char *z = getenv("QXL_TOL_TEXT_SIZE_FAC"))
            s = atof(z);
    }
    corner[0] = corner[1] = 1e20, corner[2] = 0;
    const dim2_value_format *fv = r && r->appearance ? r->appearance->first_value : nullptr;
    if (!fv || fv->tolerance_show == 'n')
        return 1;
    double off[2] = {0, 0};
    if (entries && drawing_id >= 0 && entries[drawing_id].entity) {
        const drawing *d = static_cast<const drawing *>(entries[drawing_id].entity);
        off[0] = d->extents.min_extent.x, off[1] = d->extents.min_extent.y;
    }
    int result = 1;
    double vh = 0, th = 0;
    for (int b = 0; r->text && b < r->ntext; b++) {
        const Gco_char_block2 *t = r->text[b];
        if (!t || t->nstxt < 1 || !t->stxt || !t->stxt[0])
            continue;
        const dim2_subtext *st = t->stxt[0];
        if (t->text_type == VALUE)
            vh = st->params.height;
        if (t->text_type != UPPER_TOL && t->text_type != LOWER_TOL && t->text_type != DUAL_UPPER &&
            t->text_type != DUAL_LOWER)
            continue;
        th = s != 0 ? st->params.height / s : st->params.height;
        const double x = st->origin_in_use == 1 ? st->origin.x : t->origin[0];
        const double y = st->origin_in_use == 1 ? st->origin.y : t->origin[1];
        corner[0] = std::min(corner[0], x - off[0]);
        corner[1] = std::min(corner[1], y - off[1]);
        result = 0;
    }
    const int tt = fv->tolerance_type;
    const bool stacked = tt == 3 || tt == 4 || tt == 6 || tt == 7 || tt == 8 || (tt >= 11 && tt <= 15);
    if (result == 0 && stacked && vh > 0 && th > 0 && adjust)
        *adjust = std::fabs(vh - th) * f;
    return result;
}
