// The DIM STD and 2D standard elements of a model with drafts, and the
// running counter of the symbol chain.
#include "catia4_write/file/standards_records.h"

#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/file/model_file_writer.h"
#include "catia4_write/file/start_part_copies.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {
// Sub-record lengths of the built-in DIM STD record, in dw.
enum { DIM_STD_168 = 299, DIM_STD_169 = 783, DIM_STD_170 = 105 };

// Both INDEX builders end here and differ only in the subtype they pass, so the links and the
// chain row apply to both entries.
int std_index(cat_write_state *ws, int subtype, int data_size, unsigned char **entry)
{
    cat_index_fields f = cat_model_entry_fields(ws, 202, subtype, data_size);
    f.previous_link = 44;
    f.next_link = 6;
    return build_cat_chained_entry(ws, &f, 2, entry);
}

// Texts of fixed width in a record that is ASCII and IEEE in both forms.
void texts(cat_rec &r, int width, std::initializer_list<const char *> list)
{
    for (const char *t : list)
        cat_rec_ascii(&r, t, width);
}

// The form of each float follows the mvs flag of the record. Both builders begin their record with
// 0, so these values stay IEEE even in an MVS model.
void floats(cat_rec &r, std::initializer_list<double> list)
{
    for (double v : list)
        cat_rec_float(&r, v);
}

void words(cat_rec &r, std::initializer_list<int32_t> list)
{
    for (int32_t v : list)
        cat_rec_word(&r, v);
}
}  // namespace

int build_dim_std_data(cat_write_state *ws, unsigned char **rec, int *size)
{
    // A record copied from the start part is preferred. A negative result from the copy falls
    // through to the built-in record, while 0 or a positive code is final. The mere presence of
    // the environment variable turns the copy off.
    if (has_start_part(ws->start_part) && !getenv("QX_DONT_COPY_DIM_STD")) {
        int r = copy_start_part_dim_std(ws, rec, size);
        if (r >= 0)
            return r;
    }
    cat_rec r;
    cat_rec_begin(&r, 0, ws->next_index_addr, 0x8001, ws->rec_serial++);
    cat_rec_sub(&r, 168);
    int start = r.size;
    texts(r, 16, {"ISO"});
    texts(r, 8, {"FAKE", "DIM", "Min", "Max", "ALL"});
    for (int set = 0; set < 2; ++set)
        texts(r, 8, {"Before", "After", "Insert", "Upper", "Lower", "TEXT"});
    // 299 dw less one for the sub-record header leaves 2384 bytes of body. The texts above take 16
    // + 40 + 96 = 152 of them, so 2232 zeros follow. A text added above shrinks the fill and keeps
    // the length.
    cat_rec_zeros(&r, (DIM_STD_168 - 1) * 8 - (r.size - start));
    cat_rec_sub(&r, 169);
    start = r.size;
    texts(r, 16, {"ISO", "ISO"});
    texts(r, 8, {"SPHERE R", "SPHERE R"});
    cat_rec_zeros(&r, (DIM_STD_169 - 1) * 8 - (r.size - start));
    cat_rec_sub(&r, 170);
    cat_rec_zeros(&r, (DIM_STD_170 - 1) * 8);
    // The appends report nothing themselves; a record that could not grow shows up only in this
    // result.
    return cat_rec_end(&r, rec, size);
}

int new_cat_dim_std_index(cat_write_state *ws, int data_size, unsigned char **entry)
{
    return std_index(ws, 2, data_size, entry);
}

int build_2d_std_data(cat_write_state *ws, unsigned char **rec, int *size)
{
    cat_rec r;
    // The record carries next_index_addr as its INDEX address, so its own entry has to be the next
    // one added. Each build also uses up one value of rec_serial.
    cat_rec_begin(&r, 0, ws->next_index_addr, 0x8001, ws->rec_serial++);
    cat_rec_sub(&r, 2);
    // Values are found by position alone: these 13 words and the 5 floats after them fill 72
    // bytes, which puts the two form-dependent words at bytes 72 and 76 of the body. Inserting or
    // dropping a value shifts everything behind it.
    words(r, {0x01010101, 0x01010001, 0x01010101, 0x01020101, 0x01000000, 0, 0x11000401, 0x01010106, 0x00010000, 1,
              0x00010100, 0, 0});
    floats(r, {1.5, 0, 0, 2.0, 1.0});
    // The two values the drafts read in the model's form: the arrowheads'
    // half-angle (radians) and their length (3 mm in model units). An MVS
    // reader takes both as IBM singles.
    unsigned char form_word[4];
    // cat_rec_float would write IEEE here because the record was begun with mvs 0, so the value is
    // converted separately and appended as raw bytes.
    put_cat_float(form_word, 0.174533, ws->opts.mvs_model);
    cat_rec_bytes(&r, form_word, 4);
    put_cat_float(form_word, 3.0 / ws->units, ws->opts.mvs_model);
    cat_rec_bytes(&r, form_word, 4);
    floats(r, {1.0, 1.0, 3.0, 4.0, 5.0, 6.0, 2.75, 3.667, 4.583, 5.5, 1.0, 0.1, 0.01, 25.4, 0.1, 0.01, 0.001, 1.0});
    texts(r, 4, {"DSJP", "DSJP", "DSJP", "DSJP"});
    floats(r, {0.1, -0.1});
    for (int i = 0; i < 4; ++i)
        floats(r, {3.0, 4.0, 5.0, 6.0});
    for (int i = 0; i < 4; ++i)
        floats(r, {2.75, 3.667, 4.583, 5.5});
    floats(r, {3.0, 4.0, 5.0, 6.0, 2.2, 2.93, 3.67, 4.4});
    words(r, {0, 0, 0, 0});
    floats(r, {1.25, 1.25, 1.25, 1.25});
    words(r, {0x00010001, 0x00010001, 0, 0, 0x00010002, 0x00030004, 4, 8, 16, 32});
    texts(r, 4, {"B[", "", "$", ""});
    // 0.733333 as stored: the single nearest to 11/15.
    floats(r, {11.0 / 15.0, 11.0 / 15.0, 11.0 / 15.0, 11.0 / 15.0});
    words(r, {0, 0x01010200});
    floats(r, {1.0, 1.0});
    words(r, {0, 0, 0, 0, 0});
    floats(r, {10.0, 20.0, 20.0, 2.0, 1.0});
    words(r, {0, 0, 0, 0});
    return cat_rec_end(&r, rec, size);
}

int new_cat_2d_std_index(cat_write_state *ws, int data_size, unsigned char **entry)
{
    return std_index(ws, 1, data_size, entry);
}

int write_cat_dim_std(cat_write_state *ws)
{
    return write_cat_built_element(ws, build_dim_std_data, new_cat_dim_std_index);
}

int write_cat_2d_std(cat_write_state *ws)
{
    return write_cat_built_element(ws, build_2d_std_data, new_cat_2d_std_index);
}

int stamp_cat_symbol_counter(cat_write_state *ws)
{
    // A negative last means the row is empty: there is no symbol to stamp, and that counts as
    // success.
    const cat_chain_row &row = ws->chains[5];
    if (row.last < 0)
        return 0;
    // The entry address may be stored negated. Widening before the sign change keeps even the
    // lowest 32-bit value from overflowing.
    int64_t p = row.entries[0] < 0 ? -int64_t(row.entries[0]) : row.entries[0];
    unsigned char word[4];
    // Addresses count double words and these positions count words, hence the doubling: p = 10
    // reads word 24, which gives d.
    if (cat_read_word(&ws->work[CAT_T5], nullptr, 2 * p + 4, word) != 0)
        return -2;
    int64_t d = get_cat_word(word);
    if (cat_read_word(&ws->work[CAT_T3], nullptr, 2 * d + 4, word) != 0)
        return -3;
    int64_t length = get_cat_word(word);
    // rec_serial is the number the next record would take, so this has to run after the last
    // record is built. With d = 100 and a length of 5 dw, the length comes from word 204 and the
    // counter goes to word 215.
    put_cat_word(word, ws->rec_serial);
    if (cat_write_word(&ws->work[CAT_T3], nullptr, 2 * d + 5 + 2 * length, word) != 0)
        return -4;
    return 0;
}
