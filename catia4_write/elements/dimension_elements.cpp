// 2D drafting elements of the current view: construction points, lines,
// arcs and terminator symbols; plane frames; dimension text adjustments.
#include "catia4_write/elements/dimension_elements.h"

#include "catia4_read/file/ibm_float.h"
#include "catia4_write/elements/annotation_elements.h"
#include "catia4_write/elements/element_status.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/elements/font_map.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/file/model_file_writer.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

int draw_thickness(const cat_write_state *ws)
{
    const int t = ws->display.draw_thickness;
    return t < 0 ? 0 : t > 31 ? 31 : t;
}

// Builds, appends and frees one 2D element: ier 0 or CAT_ELEMENT_FAILED.
void write_dim_element(cat_write_state *ws, int r, unsigned char *rec, int size, int type, int subtype, int *element,
                       int *ier)
{
    unsigned char *entry = nullptr;
    if (r == 0)
        r = build_cat_dim_index(ws, type, subtype, size, &entry, element);
    if (r == 0 && (write_cat_data_rec(ws, rec) != 0 || write_cat_index_rec(ws, entry) != 0))
        r = -1;
    free(rec);
    free(entry);
    *ier = r == 0 ? 0 : CAT_ELEMENT_FAILED;
}

int end_rec(cat_write_state *ws, cat_rec *r, unsigned char **record, int *size)
{
    if (cat_rec_end(r, record, size) != 0)
        return -1;
    ws->rec_serial += 1;
    return 0;
}

// Byte offset in the DATA work file of an element's record.
int64_t record_byte(int element)
{
    return (int64_t(element) - 1) * 8;
}

// The byte offset of the first kind-165 sub-record of a text element's DATA
// record, found by walking its sub-records in the work file: 0, or -1.
int find_text_format_sub(cat_write_state *ws, int element, int64_t *at)
{
    cat_work_file *data = &ws->work[CAT_T3];
    const int64_t start = record_byte(element);
    unsigned char head[16];
    if (cat_work_read(data, start, head, 16) != 0)
        return -1;
    const int64_t record_end = start + int64_t(get_cat_word(head + 4)) * 8;
    const int subs = get_cat_half(head + 10);
    int64_t pos = start + 16;
    for (int k = 0; k < subs && pos + 8 <= record_end; k++) {
        unsigned char sub[8];
        if (cat_work_read(data, pos, sub, 8) != 0)
            return -1;
        if (get_cat_half(sub + 2) == 165) {
            *at = pos;
            return 0;
        }
        const int32_t length = get_cat_word(sub + 4);
        if (length <= 0)
            return -1;
        pos += int64_t(length) * 8;
    }
    return -1;
}

int write_float_at(cat_write_state *ws, int64_t byte, double value)
{
    unsigned char word[4];
    put_cat_float(word, value, ws->opts.mvs_model);
    return cat_work_write_at(&ws->work[CAT_T3], byte, word, 4);
}

// A float of a record in the model's form.
double get_model_float(const unsigned char word[4], int mvs)
{
    if (mvs)
        return util_ibm_float_to_ieee(word);
    const uint32_t bits = uint32_t(get_cat_word(word));
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

double positive_or_one(double v)
{
    return v > 0.0 ? v : 1.0;
}

// The identifier sub-record of a 2D element that takes the TAG identifier.
void dim_ident_sub(cat_write_state *ws, cat_rec *r)
{
    if (!ws->tag_ident_2d || ws->tag_ident_len <= 0)
        return;
    cat_rec_sub(r, 1);
    cat_rec_text(r, ws->tag_ident, ws->tag_ident_len);
}

}  // namespace

int build_cat_dim_point_rec(cat_write_state *ws, const double point[2], unsigned char **record, int *size)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    dim_ident_sub(ws, &r);
    cat_rec_sub(&r, 2);
    cat_rec_double(&r, point[0]);
    cat_rec_double(&r, point[1]);
    return end_rec(ws, &r, record, size);
}

int build_cat_dim_curve_rec(cat_write_state *ws, const double values[5], unsigned char **record, int *size)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    dim_ident_sub(ws, &r);
    cat_rec_sub(&r, 2);
    for (int k = 0; k < 5; k++)
        cat_rec_double(&r, values[k]);
    return end_rec(ws, &r, record, size);
}

int build_cat_dim_symbol_rec(cat_write_state *ws, const double values[5], unsigned char **record, int *size)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 0x8001, ws->rec_serial);
    cat_rec_sub(&r, 2);
    for (int k = 0; k < 5; k++)
        cat_rec_double(&r, values[k]);
    cat_rec_sub(&r, 194);
    for (int k = 0; k < 3; k++)
        cat_rec_double(&r, 0.0);
    return end_rec(ws, &r, record, size);
}

int build_cat_dim_index(cat_write_state *ws, int type, int subtype, int data_size, unsigned char **entry, int *element)
{
    cat_index_fields f = cat_element_entry_fields(ws, type, subtype, data_size);
    f.view_number = ws->cur_view_number;
    switch (type) {
    case 80:
        f.line_byte = (ws->display.draw_point_type * 16) & 0xFF;
        break;
    case 81:
        f.thickness_class = draw_thickness(ws);
        f.line_byte = (ws->display.draw_line_type * 16) & 0xFF;
        break;
    case 82:
    case 86:
    case 87:
    case 88:
    case 89:
        f.thickness_class = draw_thickness(ws);
        f.line_byte = (ws->display.draw_curve_type * 16) & 0xFF;
        break;
    default:
        // Symbols are coloured by the writer afterwards.
        f.flags = 1 + 0x22 * (ws->cur_pick ? 1 : 0) + 0x44 * (ws->cur_show ? 1 : 0);
        f.colour_byte = 0;
        break;
    }
    const int r = build_cat_chained_entry(ws, &f, 1, entry);
    if (r == 0)
        *element = f.data_addr;
    return r;
}

void cat_create_dim_point(cat_write_state *ws, int *, const double point[2], int *element, int *ier)
{
    unsigned char *rec = nullptr;
    int size = 0;
    const int r = build_cat_dim_point_rec(ws, point, &rec, &size);
    write_dim_element(ws, r, rec, size, 80, 0, element, ier);
}

void set_cat_dim_point_mode(const int *, int *ier)
{
    *ier = 0;
}

void calc_cat_dim_symbol(const double a[2], const double b[2], double scale, double values[5])
{
    // CATIA draws a terminator as a line from the stored point along the
    // stored angle, its head at the far end: the line starts at B and runs
    // back to A, so that the head lands on A (the symbol's own position).
    const double dx = a[0] - b[0], dy = a[1] - b[1];
    double angle = std::atan2(dy, dx);
    if (angle < 0.0)
        angle += QX_TWO_PI;
    values[0] = b[0];
    values[1] = b[1];
    values[2] = angle;
    values[3] = std::sqrt(dx * dx + dy * dy);
    values[4] = scale;
}

void cat_create_dim_symbol(cat_write_state *ws, int *, const int *point_b, const int *point_a, const double *scale,
                           const int *symbol, const int *, const int *, int *element, int *ier)
{
    double a[2], b[2], frame[9];
    if (read_cat_dim_point(ws, *point_b, b) != 0 || read_cat_dim_point(ws, *point_a, a) != 0 ||
        get_cat_view_frame(ws, ws->cur_view_number, frame) != 0) {
        *ier = CAT_ELEMENT_FAILED;
        return;
    }
    double values[5];
    calc_cat_dim_symbol(a, b, *scale, values);
    unsigned char *rec = nullptr;
    int size = 0;
    const int r = build_cat_dim_symbol_rec(ws, values, &rec, &size);
    write_dim_element(ws, r, rec, size, 100, (*symbol + 10) & 0xFF, element, ier);
}

void get_cat_symbol_sizes(int *, const int *, const char *, const int *, const int *, double *, double *, int *ier)
{
    *ier = -1;
}

int calc_cat_line_params(cat_write_state *ws, const double start[2], int start_bounded, const double end[2],
                         int end_bounded, double values[5])
{
    // CATIA builds a 2D line about the (0, 0) of its background plane,
    // wherever the plane lies in space: the line is in plane coordinates,
    // P(t) = d n + t (n.y, -n.x). The normal is taken from the direction
    // start -> end, so that the range runs from the start to the end and
    // the line keeps its direction (a normal turned to a fixed half-plane
    // reversed every line running the other way). A line of no length
    // (a shaft seen end-on) keeps its place, running along +y.
    double u[2] = {end[0] - start[0], end[1] - start[1]};
    const double length = std::hypot(u[0], u[1]);
    if (length > 0.0 && std::isfinite(length)) {
        u[0] /= length;
        u[1] /= length;
    } else {
        u[0] = 0.0;
        u[1] = 1.0;
    }
    const double n[2] = {-u[1], u[0]};
    const double d = n[0] * start[0] + n[1] * start[1];
    // An unbounded end lies the model's size away on its side of the foot.
    auto parameter = [&](const double p[2], int bounded, double side) {
        const double t = u[0] * p[0] + u[1] * p[1];
        if (bounded == 1)
            return t;
        return (t < 0.0 || (t == 0.0 && side < 0.0)) ? -ws->model_dim : ws->model_dim;
    };
    double p1 = parameter(start, start_bounded, -1.0), p2 = parameter(end, end_bounded, 1.0);
    if (p2 < p1) {
        const double t = p1;
        p1 = p2;
        p2 = t;
    }
    values[0] = n[0];
    values[1] = n[1];
    values[2] = std::fabs(d) < 1e-8 ? 0.0 : d;
    values[3] = p1;
    values[4] = p2;
    return 0;
}

void cat_create_dim_line(cat_write_state *ws, int *, const double start[2], const int *start_bounded,
                         const double end[2], const int *end_bounded, int *element, int *ier)
{
    double frame[9], values[5];
    // A current plane without its frame in the plane table is no plane to
    // draw on.
    if (get_cat_view_frame(ws, ws->cur_view_number, frame) != 0 ||
        calc_cat_line_params(ws, start, *start_bounded, end, *end_bounded, values) != 0) {
        *ier = CAT_ELEMENT_FAILED;
        return;
    }
    unsigned char *rec = nullptr;
    int size = 0;
    const int r = build_cat_dim_curve_rec(ws, values, &rec, &size);
    write_dim_element(ws, r, rec, size, 81, 0, element, ier);
}

void cat_create_dim_arc(cat_write_state *ws, int *, const double centre[2], const double *radius, const double *start,
                        const double *end, int *element, int *ier)
{
    const double values[5] = {centre[0], centre[1], *radius, *start * CAT_ANN_PI / 180.0, *end * CAT_ANN_PI / 180.0};
    unsigned char *rec = nullptr;
    int size = 0;
    const int r = build_cat_dim_curve_rec(ws, values, &rec, &size);
    write_dim_element(ws, r, rec, size, 82, 0, element, ier);
}

int get_cat_view_frame(cat_write_state *ws, int plane, double frame[9])
{
    if (!ws->master_rec || plane < 1)
        return -1;
    const int sub = find_cat_sub_record(ws->master_rec, ws->master_rec_size, 9);
    if (sub < 0)
        return -1;
    const int end = sub + get_cat_word(ws->master_rec + sub + 4) * 8;
    // CATIA finds plane k at position k of the table, and so does this
    // writer (the table grows to a new plane's slot).
    const int64_t at = sub + 8 + (int64_t(plane) - 1) * 80;
    if (at + 80 > end)
        return -1;
    double p[9];
    for (int k = 0; k < 9; k++)
        p[k] = get_cat_double(ws->master_rec + at + 8 + 8 * k, ws->opts.mvs_model);
    // Stored interleaved: origin.x, u.x, v.x, origin.y, ...
    for (int c = 0; c < 3; c++) {
        frame[c] = p[3 * c];
        frame[3 + c] = p[3 * c + 1];
        frame[6 + c] = p[3 * c + 2];
    }
    return 0;
}

int read_cat_dim_point(cat_write_state *ws, int element, double xy[2])
{
    unsigned char b[16];
    if (element <= 0 || cat_work_read(&ws->work[CAT_T3], record_byte(element) + 24, b, 16) != 0)
        return -2;
    xy[0] = get_cat_double(b, ws->opts.mvs_model);
    xy[1] = get_cat_double(b + 8, ws->opts.mvs_model);
    return 0;
}

void cat_add_text_line(const void *, const void *, const void *, const void *, const void *, const void *, const void *,
                       int *ier)
{
    *ier = -1;
}

void cat_get_text_params(int *, const void *, const void *, int ints[2], char *c1, const void *, int pair[2], int *i1,
                         char *c2, int *i2, long long *wide, int *i3, int *ier)
{
    ints[0] = ints[1] = 0;
    *c1 = ' ';
    pair[0] = pair[1] = 0;
    *i1 = 0;
    *c2 = ' ';
    *i2 = 0;
    *wide = 0;
    *i3 = 0;
    *ier = 0;
}

void amend_cat_dep_text(cat_write_state *ws, int *, const int *text, const double v[4], int *ier)
{
    *ier = 0;
    const double *h = &v[0], *w = &v[1];
    if (*w == 0.0)
        return;
    int64_t at = 0;
    if (find_text_format_sub(ws, *text, &at) != 0) {
        *ier = CAT_ELEMENT_FAILED;
        return;
    }
    const double u = ws->units;
    if (*h * u > 0.0) {
        // A font without ratios keeps the text's own proportions.
        const double height = *h * u / (3.5 * positive_or_one(ws->ann_ratio1));
        const double width = *w * u / (2.375 * positive_or_one(ws->ann_ratio2));
        if (write_float_at(ws, at + 24, height) != 0 || write_float_at(ws, at + 28, width) != 0)
            *ier = CAT_ELEMENT_FAILED;
    }
}

void amend_cat_text(cat_write_state *ws, int *, const int *text, const char *graphism_name, const double *q, int *ier)
{
    *ier = 0;
    if (*q == 0.0)
        return;
    int64_t at = 0;
    unsigned char word[4];
    if (find_text_format_sub(ws, *text, &at) != 0 || cat_work_read(&ws->work[CAT_T3], at + 16, word, 4) != 0) {
        *ier = CAT_ELEMENT_FAILED;
        return;
    }
    const double ratio = get_model_float(word, ws->opts.mvs_model);
    if (ratio == 0.0) {
        // A text without its ratio keeps its height rather than take an
        // infinite one.
        progress_warning("Warning text element %d has no character ratio - its height is kept\n", *text);
    } else if (write_float_at(ws, at + 24, *q / ratio) != 0) {
        *ier = CAT_ELEMENT_FAILED;
        return;
    }
    if (cat_work_read(&ws->work[CAT_T3], at + 32, word, 4) != 0) {
        *ier = CAT_ELEMENT_FAILED;
        return;
    }
    int g = ws->ann_graphism;
    if (g < 0) {
        g = get_font_map_id(graphism_name ? graphism_name : "");
        if (g == 1 && !ws->start_part && ws->opts.export_file)
            g = 63;
    }
    if (g >= 2) {
        word[3] = (unsigned char)(g & 0xFF);
        if (cat_work_write_at(&ws->work[CAT_T3], at + 32, word, 4) != 0)
            *ier = CAT_ELEMENT_FAILED;
    }
}
