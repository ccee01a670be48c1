// Layer-filter elements and their application to views and workspaces.
#include "catia4_write/elements/layer_filters.h"

#include "catia4_write/elements/element_status.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/file/work_file_io.h"

#include <cstdlib>
#include <cstring>

namespace {
// The word address of the body of the first sub-record of the kind in the
// DATA record of element e: 0 when found; 1 when its length cannot be
// read, 2 when a sub-record's length cannot be read, 3 when the record has
// none (or a header cannot be read).
int find_work_sub_record(cat_work_file *t3, int32_t e, int kind, int64_t *body)
{
    unsigned char word[4];
    // Element addresses count double words and the work file is read by 4-byte words, hence the
    // factor 2. With e = 100 and a length of 10, the record covers words 200 to 219 and its
    // sub-records start at 203.
    if (cat_read_word(t3, nullptr, 2 * int64_t(e), word) != 0)
        return 1;
    const int64_t end = 2 * int64_t(e) + 2 * int64_t(get_cat_word(word));
    for (int64_t at = 2 * int64_t(e) + 3; at < end;) {
        if (cat_read_word(t3, nullptr, at, word) != 0)
            return 3;
        // The kind is the low half of the first header word. The second word is the length in
        // double words, header included: a length of 4 at word 203 puts the body at 205 and the
        // next sub-record at 211.
        const int found = get_cat_word(word) & 0xFFFF;
        if (cat_read_word(t3, nullptr, at + 1, word) != 0)
            return 2;
        const int32_t length = get_cat_word(word);
        if (found == kind) {
            *body = at + 2;
            return 0;
        }
        // A length of zero or less would keep the walk from moving forward, so it ends the search
        // as not found.
        if (length <= 0)
            return 3;
        at += 2 * int64_t(length);
    }
    return 3;
}
}  // namespace

int build_cat_filter_rec(cat_write_state *ws, int name_length, const char *name, const unsigned char visibility[255],
                         unsigned char **record, int *size)
{
    // Starts with all layers hidden and clears the bit of each visible one: layer 10 is bit 0x20
    // of byte 1. Layer 255 is tested first because the visibility array has no entry for it.
    unsigned char mask[32];
    memset(mask, 0xFF, sizeof mask);
    for (int layer = 0; layer < 256; ++layer)
        if (layer == 255 || visibility[layer])
            mask[layer / 8] = static_cast<unsigned char>(mask[layer / 8] & ~(0x80 >> (layer % 8)));
    // A negative length counts as an empty name. The copy adds the closing zero, and the field is
    // rounded up to 8 bytes, so a name of 10 takes 16.
    const int n = name_length < 0 ? 0 : name_length;
    char *padded = static_cast<char *>(malloc(size_t(n) + 1));
    if (!padded)
        return -1;
    memcpy(padded, name, size_t(n));
    padded[n] = '\0';
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 32769, ws->rec_serial);
    cat_rec_sub(&r, 1);
    cat_rec_text(&r, padded, (n + 7) / 8 * 8);
    cat_rec_sub(&r, 2);
    cat_rec_bytes(&r, mask, 32);
    free(padded);
    // The frame above has used this serial, so it moves on for the next record, even if ending
    // this one fails.
    ws->rec_serial += 1;
    return cat_rec_end(&r, record, size) == 0 ? 0 : -1;
}

// The filter takes the layer, pick and show settings current in the write state. Its number, the
// data address of the entry, is set only when the entry could be built.
int build_cat_filter_index(cat_write_state *ws, unsigned char **entry, int data_size, int, int *filter)
{
    cat_index_fields f = cat_model_entry_fields(ws, 251, 0, data_size);
    f.layer = ws->cur_layer;
    f.flags = 1 + 0x22 * (ws->cur_pick ? 1 : 0) + 0x44 * (ws->cur_show ? 1 : 0);
    if (build_cat_chained_entry(ws, &f, 2, entry) != 0)
        return -1;
    *filter = f.data_addr;
    return 0;
}

// Builds record and entry before writing either, then writes the data ahead of the index. Any
// failure ends in the one error code, and the filter number may already be set by then.
void create_cat_layer_filter(cat_write_state *ws, int *, const int *name_length, const char *name,
                             const unsigned char visibility[255], int *filter, int *ier)
{
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    int r = build_cat_filter_rec(ws, *name_length, name, visibility, &rec, &size);
    if (r == 0)
        r = build_cat_filter_index(ws, &entry, size, ws->cur_view_number, filter);
    if (r == 0 && (write_cat_data_rec(ws, rec) != 0 || write_cat_index_rec(ws, entry) != 0))
        r = -1;
    // Both pointers start as null, so these calls serve each path, including one where nothing was
    // built.
    free(rec);
    free(entry);
    *ier = r == 0 ? 0 : CAT_ELEMENT_FAILED;
}

void set_cat_layer_filter(cat_write_state *ws, int *, const int *filter, const int *skip, const int *target, int *ier)
{
    *ier = 0;
    if (*skip)
        return;
    cat_work_file *t3 = &ws->work[CAT_T3];
    int64_t body = 0;
    // Kind 2 is the sub-record in which build_cat_filter_rec puts the mask. A lookup result of 3
    // means there is none and leaves ier at 0; 1 and 2 become 901 and 902.
    int r = find_work_sub_record(t3, *filter, 2, &body);
    if (r == 1 || r == 2) {
        *ier = 900 + r;
        return;
    }
    if (r != 0)
        return;
    unsigned char mask[32];
    // The mask must be read before the next lookup, which reuses body for the target's position.
    // Eight words are its 32 bytes.
    if (cat_read_words(t3, nullptr, body, 8, mask) != 0) {
        *ier = 903;
        return;
    }
    r = find_work_sub_record(t3, *target, 21, &body);
    if (r == 1 || r == 2) {
        *ier = 903 + r;
        return;
    }
    // Overwrites the 32 bytes in place, so the target record keeps its length. A target without
    // the sub-record is left as it is, with ier 0.
    if (r == 0 && cat_write_words(t3, nullptr, body, 8, mask) != 0)
        *ier = 906;
}
