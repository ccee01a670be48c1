// Element identifiers: made from a family's prefix and counter or from the
// entity's TAG, and read back from an element's DATA record.
#include "catia4_write/elements/element_idents.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/file/record_frame.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// Makes element identifiers and finds them again in the DATA work file. make_cat_family_ident
// picks the length, has make_cat_ident fill in the text, advances the family's counter and
// translates the result for an MVS model. Reading walks the record's sub-records until one of kind
// 1 turns up. The prefixes stand in the order of the CAT_ID family numbers, which also index the
// counters, so the two must change together.
const char *const k_prefixes[CAT_ID_COUNT] = {"*PT ", "*LN ", "*CRV", "*PLN", "*SUR", "*FAC", "*SKI", "*CST", "*VOL",
                                              "*SOL", "DET ", "*DIT", "SYM ", "*AXI", "*VU ", "*AXS", "*SET"};
}  // namespace

const char *cat_ident_prefix(int family)
{
    return family >= 0 && family < CAT_ID_COUNT ? k_prefixes[family] : "    ";
}

int util_int_power(int a, int n)
{
    // An n of 0 or less gives 1.
    int p = 1;
    for (int i = 0; i < n; ++i)
        p *= a;
    return p;
}

int make_cat_ident(const cat_write_state *ws, const char prefix[4], int counter, char *out, int length)
{
    // The TAG replaces prefix and counter alike, cut or blank-padded to length.
    if (ws->opts.use_tag && ws->tag_ident_len > 0 && ws->tag_ident[0]) {
        int n = int(strnlen(ws->tag_ident, sizeof ws->tag_ident));
        memset(out, ' ', size_t(length));
        memcpy(out, ws->tag_ident, size_t(n < length ? n : length));
        out[length] = '\0';
        return 0;
    }
    memset(out, ' ', size_t(length));
    memcpy(out, prefix, size_t(length < 4 ? length : 4));
    // A prefix ending in a blank gives that place to the digits: counter 12 makes "*PT12   " but
    // "*CRV12  ".
    int start = prefix[3] == ' ' ? 3 : 4;
    char digits[16];
    int n = snprintf(digits, sizeof digits, "%d", counter < 0 ? 0 : counter);
    // With 8 characters "*CRV" leaves room for four digits, which is why the length grows at
    // counter 10000.
    if (n > length - start)
        n = length - start;
    if (n > 0)
        memcpy(out + start, digits, size_t(n));
    out[length] = '\0';
    return 0;
}

int make_cat_family_ident(cat_write_state *ws, int family, char *out)
{
    // The family is used as an index unchecked, so it must be a valid CAT_ID number, though
    // cat_ident_prefix would answer blanks for another.
    int &counter = ws->ident_counters[family];
    int length = ws->opts.use_tag && ws->tag_ident_len > 0 ? ws->tag_ident_len : counter < 10000 ? 8 : 16;
    if (length > 96)
        length = 96;
    make_cat_ident(ws, cat_ident_prefix(family), counter, out, length);
    // Advanced even when the TAG supplied the text.
    counter += 1;
    if (ws->opts.mvs_model)
        util_ebcdic_ascii(out, length, ASCII_TO_EBCDIC);
    return length;
}

void read_ident_wr(cat_write_state *ws, int *, int *element, int *length, char *ident, int capacity, int *ier)
{
    *length = 0;
    if (capacity > 0)
        ident[0] = '\0';
    // No element: an empty identifier, with *ier left as the caller had it.
    if (*element <= 0)
        return;
    cat_work_file *t3 = &ws->work[CAT_T3];
    // Element 5 begins at word 9: its sub-record count is in the low half of word 11 and the first
    // sub-record starts at word 13.
    int64_t first = 2 * int64_t(*element) - 1;
    unsigned char word[4];
    if (cat_read_word(t3, nullptr, first + 2, word) != 0) {
        *ier = 901;
        return;
    }
    int count = get_cat_word(word) & 0xFFFF;
    int64_t at = first + 4;
    for (int i = 0; i < count; ++i) {
        if (cat_read_word(t3, nullptr, at, word) != 0) {
            *ier = 901;
            return;
        }
        int kind = get_cat_word(word) & 0xFFFF;
        if (cat_read_word(t3, nullptr, at + 1, word) != 0) {
            *ier = 901;
            return;
        }
        int32_t dw = get_cat_word(word);
        // A length of 0 would keep the walk on the same spot, so it ends here with an empty
        // identifier and no error.
        if (dw <= 0)
            return;
        if (kind == 1) {
            // dw counts the sub-record's own 8-byte head, so a dw of 3 holds 16 bytes of text.
            int bytes = (dw - 1) * 8;
            int keep = capacity > 0 ? (bytes < capacity - 1 ? bytes : capacity - 1) : 0;
            int words = (keep + 3) / 4;
            // The ident's words in one read: it fails where a read of any of
            // them alone would.
            unsigned char small[128];
            std::vector<unsigned char> large;
            unsigned char *buffer = small;
            if (size_t(words) * 4 > sizeof small) {
                large.resize(size_t(words) * 4);
                buffer = large.data();
            }
            if (cat_read_words(t3, nullptr, at + 2, words, buffer) != 0) {
                *ier = 901;
                ident[0] = '\0';
                return;
            }
            memcpy(ident, buffer, size_t(keep));
            if (capacity > 0)
                ident[keep] = '\0';
            *length = keep;
            return;
        }
        at += 2 * int64_t(dw);
    }
}

void get_ident_wr(cat_write_state *ws, int *model, int *element, int *length, char *ident, int capacity, int *ier)
{
    *length = 0;
    *ier = 0;
    // read_ident_wr sets *ier only on a failure, so its direct callers must clear it themselves,
    // as is done here.
    read_ident_wr(ws, model, element, length, ident, capacity, ier);
}
