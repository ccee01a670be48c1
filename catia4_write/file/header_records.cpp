// The 24 header records of a model, written to work file T1 at close: the
// title, the "CATIA" record, the date record, the MODEL pointer record and
// the 20 records of the MODEL section with the final sizes, counts, chain
// heads, tolerances, units and sheet size; with a start part most are its
// own records with the new model's values patched in. Record 16 also
// reports what the model holds, as the creation summary.
#include "catia4_write/file/model_file_writer.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/file/start_part.h"
#include "frame/log/run_log.h"

#include <cstring>
#include <initializer_list>

namespace {
// Builds 24 blocks of 80 bytes one after another in a single buffer and appends each to T1 before
// the next is begun. write_cat_header_records clears the buffer and calls the builder at that
// place in k_builders, which fills it through header_rec, the pairing of writer state and buffer.
// A builder that starts from a start part's record copies it first and patches afterwards, since
// the copy covers the whole block. Counters, chain heads and next addresses are only read here, so
// they must be final: finish_cat_sections runs write_cat_final_records beforehand.
enum { REC = 80, MODEL_LENGTH = 1568 };

// The record being built, with its helpers: word w, half-word and byte at a
// byte offset, and a double at a byte offset, in the model's form.
struct header_rec {
    cat_write_state *ws;
    unsigned char *b;
    void word(int w, int32_t v) { put_cat_word(b + 4 * w, v); }
    void half(int at, int v) { put_cat_half(b + at, v); }
    void dbl(int at, double v) { put_cat_double(b + at, v, ws->opts.mvs_model); }
    void dbls(int at, std::initializer_list<double> vs)
    {
        for (double v : vs) {
            dbl(at, v);
            at += 8;
        }
    }
    void blanks(int from) { memset(b + from, 0x40, size_t(REC - from)); }
    // The counters stand one above the number of elements made: a counter of 4 means 3 elements.
    int count(int family) const { return ws->ident_counters[family] - 1; }
    // Overwrites all 80 bytes, so a field set before this call is lost. On false the block is
    // still all zeros, and the builder has to supply every non-zero field itself.
    bool copied(int n) const
    {
        const unsigned char *sp = has_start_part(ws->start_part) ? get_start_part_record(ws->start_part, n) : nullptr;
        if (sp)
            memcpy(b, sp, REC);
        return sp != nullptr;
    }
    // Records 18 to 24 come from a start part unless the model dimension
    // was given on the command line.
    bool copied_size(int n) const { return !ws->opts.mdim_given && copied(n); }
    double dim() const { return ws->model_dim; }
    // Units strictly between 25 and 26 are taken as inches, with the rounded quotient as a
    // constant: 1188 / 25.4 is about 46.77165. Otherwise the width is divided out, so units of 1
    // give 1188 and units of 1000 give 1.188.
    double sheet_width() const { return ws->units > 25 && ws->units < 26 ? 46.77165 : 1188.0 / ws->units; }
    double sheet_height() const { return ws->units > 25 && ws->units < 26 ? 33.07087 : 840.0 / ws->units; }
};

int rec_title(header_rec &r)
{
    // Takes a full 80 bytes whatever the text's length, so title must be a buffer of at least that
    // size, already padded.
    memcpy(r.b, r.ws->title, REC);
    return 0;
}

int rec_catia(header_rec &r)
{
    if (r.copied(2))
        return 0;
    put_cat_text(r.b, "CATIA   ", 8, r.ws->opts.mvs_model);
    r.word(8, 7);
    return 0;
}

int rec_date(header_rec &r)
{
    const cat_write_options &o = r.ws->opts;
    // The copy has to come before the dates, which replace the start part's first 40 bytes in each
    // form: 14 + 26, 14 + 14 + 6 + 6, or 14 + 14 + 12 zeros.
    bool copy = r.copied(3);
    memcpy(r.b, r.ws->date_text, 14);
    if (!o.mvs_model && !o.v3_model) {
        put_cat_text(r.b + 14, "00.00000.00.0000.00000.000", 26, 1);
    } else {
        memcpy(r.b + 14, r.ws->date_text, 14);
        if (!o.mvs_model) {
            memcpy(r.b + 28, r.ws->date_text, 6);
            memcpy(r.b + 34, r.ws->date_text, 6);
        } else {
            // Needed after a copy, when these bytes hold the start part's values and not the
            // cleared buffer's zeros.
            memset(r.b + 28, 0, 12);
        }
    }
    if (copy) {
        // The start part's record keeps its code mark; the MVS form's
        // words 7 to 11 are the new model's.
        if (o.mvs_model) {
            r.word(10, 0);
            r.word(11, 0);
        }
        return 0;
    }
    r.word(10, !o.mvs_model && o.v3_model ? 1 : 0);
    r.word(11, !o.mvs_model && o.v3_model ? 12940 : 0);
    memcpy(r.b + 48, r.ws->code_mark, 4);
    r.word(13, o.mvs_model ? (o.v3_model ? 4 : 0) : (o.v3_model ? 0 : 120));
    return 0;
}

int rec_model_ptr(header_rec &r)
{
    if (r.copied(4))
        return 0;
    r.word(0, MODEL_LENGTH);
    r.blanks(4);
    return 0;
}

int rec_5(header_rec &r)
{
    int32_t data = r.ws->next_data_addr, index = r.ws->next_index_addr;
    if (r.copied(5)) {
        // Addresses count double words and these fields single words, hence the factor 2. A start
        // part's value is raised when too small but never lowered: with data at 5000, a stored
        // 8000 becomes 10000 and a stored 40000 stays.
        if (get_cat_word(r.b + 12) < 2 * data)
            r.word(3, 2 * data);
        if (get_cat_word(r.b + 16) < 2 * index)
            r.word(4, 2 * index);
    } else {
        r.word(0, MODEL_LENGTH);
        r.word(1, 256);
        r.word(3, 2 * data);
        r.word(4, 2 * index);
        r.word(5, 2 * data);
        r.word(6, 2 * index);
        r.word(7, MODEL_LENGTH);
        r.half(32, 86);
        r.half(34, 32192);
        r.word(9, 501);
        r.word(12, 1);
        r.word(13, 1);
        r.word(16, 1);
        r.word(17, 1);
        r.word(18, 1);
        r.word(19, 191);
    }
    // The new model's own end addresses, set over a copied record too.
    r.word(10, data);
    r.word(11, index);
    r.word(14, data);
    r.word(15, index);
    return 0;
}

int rec_6(header_rec &r)
{
    if (!r.copied(6)) {
        r.half(32, 33553);
        r.half(34, 7680);
        r.half(36, 17);
    }
    r.dbl(0, 1.0);
    r.word(3, r.ws->last_view_stamp);
    const int families[6] = {CAT_ID_PT, CAT_ID_LN, CAT_ID_CRV, CAT_ID_PLN, CAT_ID_SUR, CAT_ID_FAC};
    for (int i = 0; i < 6; ++i)
        r.word(14 + i, r.count(families[i]));
    return 0;
}

// Built from zeros even with a start part, so the counts here are the new model's alone.
int rec_7(header_rec &r)
{
    r.word(0, r.count(CAT_ID_VOL));
    r.word(1, r.count(CAT_ID_AXS));
    r.word(6, r.count(CAT_ID_SKI));
    r.word(7, r.count(CAT_ID_CST));
    r.word(10, r.count(CAT_ID_SOL));
    return 0;
}

int rec_8(header_rec &r)
{
    if (!r.copied(8))
        r.word(3, r.ws->view_counter);
    r.word(1, r.count(CAT_ID_DIT));
    return 0;
}

int rec_9(header_rec &r)
{
    r.copied(9);
    // The raw counter, not count(): after three details this holds 4, while word 5 of record 16
    // holds 3.
    r.word(18, r.ws->ident_counters[CAT_ID_DET]);
    return 0;
}

int rec_10(header_rec &r)
{
    r.copied(10);
    return 0;
}

int rec_11(header_rec &r)
{
    if (r.copied(11))
        return 0;
    r.half(40, 1);
    r.half(42, 7);
    r.b[45] = r.ws->opts.mvs_model ? util_ebcdic_ascii_byte('S', ASCII_TO_EBCDIC) : 'S';
    return 0;
}

// Heads are places in this model's own INDEX section, so records 12 to 15 take nothing from a
// start part. Words 8 to 11, 13 and 17 are written again 28 words further on, in words 16 to 19 of
// record 13 and words 1 and 5 of record 14; keep both sets the same.
int rec_12(header_rec &r)
{
    const int32_t *h = r.ws->heads;
    r.word(6, h[CAT_HEAD_STD]);
    r.word(8, h[CAT_HEAD_DRAFT]);
    r.word(9, r.ws->cur_axis_addr);
    r.word(10, h[CAT_HEAD_AXIS]);
    r.word(11, h[CAT_HEAD_AXIS2D]);
    r.word(13, h[CAT_HEAD_VIEW]);
    r.word(17, h[CAT_HEAD_SET]);
    return 0;
}

int rec_13(header_rec &r)
{
    const int32_t *h = r.ws->heads;
    r.word(2, h[CAT_HEAD_MASTER]);
    r.word(4, h[CAT_HEAD_DRAFT]);
    r.word(14, h[CAT_HEAD_MASTER]);
    r.word(15, h[CAT_HEAD_VISU]);
    r.word(16, h[CAT_HEAD_DRAFT]);
    r.word(17, r.ws->cur_axis_addr);
    r.word(18, h[CAT_HEAD_AXIS]);
    r.word(19, h[CAT_HEAD_AXIS2D]);
    return 0;
}

int rec_14(header_rec &r)
{
    r.word(1, r.ws->heads[CAT_HEAD_VIEW]);
    r.word(5, r.ws->heads[CAT_HEAD_SET]);
    return 0;
}

int rec_15(header_rec &r)
{
    r.word(10, r.ws->solidv_head);
    r.word(18, r.ws->heads[CAT_HEAD_COLOUR]);
    return 0;
}

// The creation summary: one line per kind of element created.
void report_created(const cat_write_state *ws)
{
    struct kind {
        const char *text, *xml_type;
        int count;
    };
    auto n = [ws](int family) { return ws->ident_counters[family] - 1; };
    // Edges, drafts and views have counters of their own outside ident_counters, likewise one
    // ahead. The XML names carry their quotes and padding, as the format string adds none.
    const kind kinds[] = {
        {"Points   ", "\"Points\"  ", n(CAT_ID_PT)},         {"Lines    ", "\"Lines\"", n(CAT_ID_LN)},
        {"Curves   ", "\"Curves\"  ", n(CAT_ID_CRV)},        {"Planes   ", "\"Planes\"  ", n(CAT_ID_PLN)},
        {"Surfaces ", "\"Surfaces\"", n(CAT_ID_SUR)},        {"Faces    ", "\"Faces\"   ", n(CAT_ID_FAC)},
        {"Edges    ", "\"Edges\"   ", ws->edge_counter - 1}, {"Skin     ", "\"Skin\"    ", n(CAT_ID_SKI)},
        {"Volumes  ", "\"Volumes\" ", n(CAT_ID_VOL)},        {"Solids   ", "\"Solids\"  ", n(CAT_ID_SOL)},
        {"Details  ", "\"Details\" ", n(CAT_ID_DET)},        {"Dittos   ", "\"Dittos\"  ", n(CAT_ID_DIT)},
        {"Axis     ", "\"Axis\"    ", n(CAT_ID_AXS)},        {"Drafts   ", "\"Drafts\"  ", ws->draft_counter - 1},
        {"Views    ", "\"Views\"   ", ws->view_counter - 1}, {"Sets     ", "\"Sets\"    ", n(CAT_ID_SET)},
    };
    FILE *f = g_run_log.progress_file;
    if (g_run_log.progress_xml) {
        // In XML form the list goes straight to the progress file, and without that file nothing
        // is reported.
        if (!f)
            return;
        fprintf(f, "<qx_entities Description= \"List of Created Entities\">\n");
        for (const kind &k : kinds)
            if (k.count > 0)
                fprintf(f, "<qx_list Type= %s> %d </qx_list>\n", k.xml_type, k.count);
        fprintf(f, "</qx_entities>\n");
        fflush(f);
        return;
    }
    progress_write_ents("\n  Created :-\n");
    for (const kind &k : kinds)
        if (k.count > 0)
            progress_write_ents("     %s- %d\n", k.text, k.count);
    progress_continue("\n");
}

int rec_16(header_rec &r)
{
    const cat_write_options &o = r.ws->opts;
    if (r.copied(16)) {
        if (o.draft)
            r.word(0, 1);
    } else {
        r.word(0, 1);
        r.word(11, 8193);
        r.b[48] = 3;
        r.word(15, 3);
    }
    r.word(5, r.count(CAT_ID_DET));
    if (o.override_colour) {
        r.b[12] = 1;
        r.b[13] = 1;
    }
    // The summary goes out while the header is still being built, so a failure in a later record
    // or in the assembly comes after it.
    report_created(r.ws);
    return 0;
}

int rec_17(header_rec &r)
{
    if (!r.copied(17))
        r.dbls(0, {1, 0, 0, 1, 1, 0, 0, 1, 0, 0});
    // Clears the doubles at bytes 8, 16, 40 and 48. They are already zero in a fresh record, so
    // this matters only for a copied one.
    for (int w : {2, 3, 4, 5, 10, 11, 12, 13})
        r.word(w, 0);
    return 0;
}

int rec_18(header_rec &r)
{
    if (r.copied_size(18))
        return 0;
    // Tolerances scale with the model dimension: 10000 gives 0.1 and 0.001 here, and 1e-6 for the
    // squared one in record 19.
    r.dbl(64, 1e-5 * r.dim());
    r.dbl(72, 1e-7 * r.dim());
    return 0;
}

int rec_19(header_rec &r)
{
    if (r.copied_size(19))
        return 0;
    double d = r.dim();
    // Ten doubles fill the record exactly; dbls checks no bound, so one more would run past the
    // buffer.
    r.dbls(0, {10 * d, (1e-7 * d) * (1e-7 * d), 1e-6, 3e-6 * d, 0.002 * d, 1e-6 * d, 0.1, 0.004, 1e-7 * d, 1e-12});
    return 0;
}

int rec_20(header_rec &r)
{
    if (r.copied_size(20))
        return 0;
    r.dbls(0, {1.0, r.ws->units, r.dim(), r.sheet_width(), r.sheet_height()});
    return 0;
}

// Records 21 to 24 repeat, 232 bytes further on, the run from byte 64 of record 18 to word 4 of
// record 21: tolerances, units, dimension, sheet size, then 5, 5, 9. A formula changed in one run
// has to change in the other.
int rec_21(header_rec &r)
{
    if (r.copied_size(21))
        return 0;
    r.word(2, 5);
    r.word(3, 5);
    r.word(4, 9);
    r.dbls(56, {1e-5 * r.dim(), 1e-7 * r.dim(), 10 * r.dim()});
    return 0;
}

int rec_22(header_rec &r)
{
    if (r.copied_size(22))
        return 0;
    double d = r.dim();
    r.dbls(0, {(1e-7 * d) * (1e-7 * d), 1e-6, 3e-6 * d, 0.002 * d, 1e-6 * d, 0.1, 0.004, 1e-7 * d, 1e-12, 1.0});
    return 0;
}

int rec_23(header_rec &r)
{
    if (r.copied_size(23))
        return 0;
    r.dbls(0, {r.ws->units, r.dim(), r.sheet_width(), r.sheet_height()});
    return 0;
}

int rec_24(header_rec &r)
{
    if (r.copied_size(24))
        return 0;
    r.word(0, 5);
    r.word(1, 5);
    r.word(2, 9);
    // MODEL_LENGTH ends here: 19 records of 80 bytes plus 48 make 1568, and the rest of the last
    // record is padding.
    r.blanks(48);
    return 0;
}

// The place in the table is the record number less one, and must agree with the number the builder
// passes to copied or copied_size.
int (*const k_builders[24])(header_rec &) = {
    rec_title, rec_catia, rec_date, rec_model_ptr, rec_5,  rec_6,  rec_7,  rec_8,  rec_9,  rec_10, rec_11, rec_12,
    rec_13,    rec_14,    rec_15,   rec_16,        rec_17, rec_18, rec_19, rec_20, rec_21, rec_22, rec_23, rec_24,
};
}  // namespace

int write_cat_header_records(cat_write_state *ws)
{
    unsigned char b[REC];
    header_rec r{ws, b};
    for (int n = 1; n <= 24; ++n) {
        memset(b, 0, REC);
        // The code names the record: 105 for a builder failing on record 5, 205 for its append.
        if (k_builders[n - 1](r) != 0)
            return 100 + n;
        if (cat_work_append(&ws->work[CAT_T1], b, REC) != 0)
            return 200 + n;
    }
    return 0;
}
