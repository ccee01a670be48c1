// Pipe elements: the segment table, bends rewritten as arcs, the centre
// curve of a segment, the Pipe primitive over a run of centre curves and
// the detail and ditto that gather a pipe's primitives.
#include "catia4_read/wire/pipe_parts.h"

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/wire/curve_records.h"
#include "catia4_read/wire/decode_words.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_psol.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// The two are in different units: a table row is eight 32-bit words, while a bend is counted in
// doubles, as seg.length is.
enum { TABLE_ROW_WORDS = 8, BEND_WORDS = 15 };

// Counts in 32-bit words, two to each double of data.
int32_t word_at(const double *data, int64_t word)
{
    return util_get_be_int(reinterpret_cast<const unsigned char *>(data) + 4 * word);
}

// The entry of a new record, shown.
int add_entry(gco_block *store, int type, int layer, int usage, void *record, int he_id)
{
    return append_cat_record(store, type, layer, int('y'), usage, record, he_id);
}

void read_vector(const double *data, int dw, double v[3])
{
    for (int k = 0; k < 3; ++k)
        v[k] = cat_desc_double(data, dw + k);
}

// Stores the value in the model's own number form, so that the arc decoder can read a rewritten
// bend like any other description.
void write_double(double *data, int dw, double value)
{
    util_double_to_model(&value, reinterpret_cast<unsigned char *>(data) + 8 * dw);
}
}  // namespace

// Replaces a bend given by its two end points and a direction at each with an arc: centre, two
// axes, radius and angles. The input takes 12 doubles and the result 15, so the buffer must hold
// 15. On -1 nothing has been written.
int util_pipe_bend_to_arc(double *bend)
{
    double A[3], D0[3], B[3], D1[3];
    read_vector(bend, 0, A);
    read_vector(bend, 3, D0);
    read_vector(bend, 6, B);
    read_vector(bend, 9, D1);
    double t0[3], t1[3], c[3];
    for (int k = 0; k < 3; ++k) {
        t0[k] = -D0[k];
        t1[k] = D1[k];
        c[k] = B[k] - A[k];
    }
    if (util_normalise_vector(t0) != 0 || util_normalise_vector(t1) != 0 || util_normalise_vector(c) != 0)
        return -1;
    // Equal tangents at both ends mean a straight piece, which has no centre. Opposite ones, a
    // half turn, pass.
    if (std::fabs(1 - util_dot_vector_point(t0, t1)) < 1e-6)
        return -1;
    // N is the normal of the bend's plane, X is square to the start tangent and Y square to the
    // chord. The centre lies on the line through A along X and on the line through the chord's
    // midpoint along Y.
    double N[3], X[3], Y[3];
    if (util_unit_cross_product(t0, c, N, 1e-6) != 0 || util_unit_cross_product(t0, N, X, 1e-6) != 0 ||
        util_unit_cross_product(N, c, Y, 1e-6) != 0)
        return -1;
    // Worked out again from A and B because c has been normalised and no longer holds the chord's
    // length.
    double h[3];
    for (int k = 0; k < 3; ++k)
        h[k] = (B[k] - A[k]) / 2;
    const double a = util_dot_vector_point(h, X), e = util_dot_vector_point(Y, X), f = util_dot_vector_point(Y, t0);
    double b = util_dot_vector_point(h, t0);
    // f is the divisor of the next step.
    if (std::fabs(f) < 1e-6)
        return -1;
    // X points away from the centre, so r is negative and its size is the radius. With A = (0, 0,
    // 0), t0 = (1, 0, 0) and B = (1, 1, 0): X = (0, -1, 0), a = -0.5, b = 0.5 and e / f = 1, so r
    // = -1 and the centre is (0, 1, 0).
    const double r = a - e * b / f;
    double C[3];
    for (int k = 0; k < 3; ++k)
        C[k] = A[k] + r * X[k];
    // b near 0 is a half turn; an exact 0 makes the angle 180 without rounding noise.
    if (std::fabs(b) < 1e-10)
        b = 0.0;
    // The arguments are B - C measured along t0 and along X, so the angle runs from A at 0 to B.
    // The example above gives atan2(1, 0), which is 90 degrees. A negative result is a bend of
    // more than a half turn.
    double angle = std::atan2(2 * b, 2 * a - r) * 180.0 / QX_PI;
    if (angle < 0)
        angle += 360.0;
    // Written one coordinate at a time: the x of the centre, X and t0, then their y, then their z.
    // The input was read into locals first, so it can be overwritten in place.
    for (int k = 0; k < 3; ++k) {
        write_double(bend, 3 * k, C[k]);
        write_double(bend, 3 * k + 1, X[k]);
        write_double(bend, 3 * k + 2, t0[k]);
    }
    for (int k = 0; k < 3; ++k)
        write_double(bend, 9 + k, C[k]);
    write_double(bend, 12, std::fabs(r));
    write_double(bend, 13, 0.0);
    write_double(bend, 14, angle);
    return 0;
}

// Returns -1 when the table itself does not fit. A bad row instead sets cut and ends the walk with
// 0, so the rows before it stay usable; the caller has to look at both.
int read_cat_pipe_table(const double *data, int lmat, int jent, std::vector<cat_pipe_segment> *rows, bool *cut)
{
    rows->clear();
    *cut = false;
    // lmat counts doubles and the table 32-bit words, hence the factor 2. The sums are made in 64
    // bits, so a damaged count cannot overflow and pass the test.
    const int64_t words = 2 * int64_t(lmat);
    const int count = words >= 1 ? word_at(data, 0) : -1;
    if (count < 1 || 2 + TABLE_ROW_WORDS * int64_t(count) > words) {
        progress_error(
            "Error: pipe catia id %d - its segment table of %d segments runs past its description of %d "
            "words\n",
            jent, count, lmat);
        return -1;
    }
    // The descriptions follow the table: one double for the count and four for each row. With two
    // segments the rows start at words 2 and 10 and the first description at double 9.
    int at = 1 + 4 * count;
    for (int s = 0; s < count; ++s) {
        const int64_t w = 2 + TABLE_ROW_WORDS * int64_t(s);
        cat_pipe_segment seg;
        seg.kind = word_at(data, w);
        seg.colour = word_at(data, w + 1);
        seg.length = word_at(data, w + 2);
        seg.element = word_at(data, w + 3);
        seg.group = word_at(data, w + 4);
        seg.layer = word_at(data, w + 5);
        // The diameter fills the last two words of the row. For the first row w is 2, so it is
        // double 4, which is words 8 and 9.
        seg.diameter = cat_desc_double(data, int(w / 2) + 3);
        seg.desc_at = at;
        // A table row whose description is not there (the descriptions used
        // up before the table) is as damaged as one that runs past the end.
        if (seg.length < 1 || int64_t(at) + seg.length > lmat) {
            progress_error("Error: pipe catia id %d - segment %d of %d runs past its description\n", jent, s + 1,
                           count);
            *cut = true;
            break;
        }
        // The diameter is a length of the model, bounded as every other.
        forget_cat_refused_value();
        if (!cat_value_in_bound(seg.diameter, "length")) {
            progress_error("Error: pipe catia id %d - segment %d of %d not read\n", jent, s + 1, count);
            report_cat_refused_value(jent);
            *cut = true;
            break;
        }
        // Each row kept has its whole description inside lmat, which make_cat_pipe_curve relies on
        // when it copies it. The next description starts where this one ends, so one bad length
        // would misplace all later ones.
        rows->push_back(seg);
        at += seg.length;
    }
    return 0;
}

// Gives an empty string for an element number of 0 or less and for one without text;
// make_cat_pipe_detail adds no tag for an empty name.
std::string cat_element_name(int element)
{
    char text[CAT_IDENT_SIZE];
    return element > 0 && get_cat_tag_text(0, element, text) > 0 ? std::string(text) : std::string();
}

// Returns 0 with the new entry in *id, 1 for a segment that cannot be used (read_status is then
// set too), -1 when no entry can be reserved, or else the decoder's own result. s counts from 0,
// and the messages show s + 1.
int make_cat_pipe_curve(const double *data, const cat_pipe_segment &seg, int s, int count, int jent, int pipe_layer,
                        gco_block *store, int *id)
{
    int ptype = 0;
    std::vector<double> desc(data + seg.desc_at, data + seg.desc_at + seg.length);
    switch (seg.kind) {
    case 1:
        ptype = 2;
        break;
    case 2:
        ptype = 103;
        break;
    case 3:
        ptype = 3;
        break;
    case 4:
        // The arc decoder reads the bend as a circle; a copy is rewritten,
        // so that the pipe's own description stays as it was.
        ptype = 20;
        if (seg.length < BEND_WORDS || util_pipe_bend_to_arc(desc.data()) != 0) {
            progress_error("Error: processing segment %d of pipe with %d sections\n", s + 1, count);
            translator_options.read_status = 1;
            return 1;
        }
        break;
    default:
        progress_error("Error: processing segment %d of pipe with %d sections - type unrecognised\n", s + 1, count);
        translator_options.read_status = 1;
        return 1;
    }
    // With the pipeline_layer option all segments go on the pipe's layer, otherwise each keeps the
    // layer of its table row.
    const int layer = translator_options.pipeline_layer ? pipe_layer : seg.layer;
    const int at = reserve_cat_entry(store);
    if (at < 0)
        return -1;
    gco_data *e = &store->gco_data[at];
    const int r = dr_cat_ent(0, jent, desc.data(), seg.length, ptype, 0, layer, 'g', e);
    if (r != 0) {
        progress_error("Error: centre curve of segment %d of pipe catia id %d not read\n", s + 1, jent);
        return r;
    }
    // Set after decoding, so these values replace whatever the decoder left. The entry counts only
    // once num_ents is raised, so a failed decode leaves the number of entries as it was.
    e->he_id = 1;
    e->tg_id = 0;
    store->num_ents = at + 1;
    *id = at;
    return 0;
}

// Takes the radius, while the segment table holds diameters. Returns the id of the new entry, or
// -1 with the records made so far released.
int make_cat_pipe_solid(gco_block *store, const std::vector<int> &curves, double radius, int layer, int colour,
                        int jent)
{
    feature_info *info = create_feature_info(0);
    char text[64];
    snprintf(text, sizeof text, "%.15g", radius);
    ppipe *pipe =
        info ? create_ppipe(PSOL_FULL, info, int(curves.size()), curves.data(), radius, text, 0.0, "0.0", 0.001)
             : nullptr;
    if (info)
        free_feature_info(&info);
    // The pipe is not attached to a solid yet, so it has to be freed separately if this fails.
    // After the assignment below, a failure frees the solid alone.
    psol *solid = pipe ? create_psol(PSOL_FULL, 7) : nullptr;
    if (!solid) {
        if (pipe)
            free_ppipe(&pipe);
        return -1;
    }
    solid->prim = pipe;
    const int id = add_entry(store, PRIMSOL, layer, 'n', solid, jent);
    if (id < 0) {
        free_psol(&solid);
        return -1;
    }
    int model = 1, packed = colour;
    get_cat_colour(&model, &packed);
    add_colour_attribute(store->gco_data, id, 100, packed);
    return id;
}

// Returns the id of the detail, not of the ditto that places it. The pipeline flag changes only
// the log text.
int make_cat_pipe_detail(gco_block *store, const std::vector<int> &solids, int layer, int jent,
                         const std::string &ident, bool pipeline)
{
    detail *rd = create_detail(2700, int(solids.size()), solids.data());
    const int id = rd ? add_entry(store, DETAIL, layer, 'g', rd, jent) : -1;
    if (id < 0) {
        if (rd)
            free_detail(&rd);
        return -1;
    }
    if (translator_options.debug_level > 0)
        progress_debug("DEBUG: Created pipeline detail %d\n", id);
    if (pipeline) {
        progress_info("Add pipeline detail id %d %s\n", id, ident.c_str());
        progress_info("   containing %d entities\n", int(solids.size()));
        progress_info("\n");
    } else {
        progress_info("Add pipegroup detail id %d %s\n", id, ident.c_str());
    }
    if (!ident.empty())
        add_tag_attribute(store->gco_data, id, ident.c_str());
    // Done only once the detail has its entry, so if that fails the solids keep the usage they
    // were created with.
    for (int s : solids)
        store->gco_data[s].header->usage = 'g';
    // Unit axes and a zero shift: the ditto places the detail where its solids already are. It
    // needs the detail's id, so it is created second, and it carries the same tag.
    const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    ditto *placed = create_ditto(2710, id, 1.0, identity);
    const int ditto_id = placed ? add_entry(store, DITTO, layer, 'n', placed, jent) : -1;
    if (ditto_id < 0) {
        if (placed)
            free_ditto(&placed);
        return -1;
    }
    if (!ident.empty())
        add_tag_attribute(store->gco_data, ditto_id, ident.c_str());
    return id;
}
