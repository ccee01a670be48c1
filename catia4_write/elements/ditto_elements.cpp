// Ditto elements: identifier, transform block, record and entry.
#include "catia4_write/elements/ditto_elements.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/elements/element_idents.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"

#include <cstring>

// Writes a ditto in three steps driven by cat_create_ditto: the identifier and transform block are
// made, packed into a DATA record, and matched by an INDEX entry that points at the detail. The
// record is begun with next_index_addr, the address its entry is to take, so nothing else may be
// appended between the two. The detail's own entry changes on the way, its count rising before the
// ditto is appended.
int build_cat_ditto_geom(cat_write_state *ws, const double transform[12], int *ident_length, char *ident, int *count,
                         unsigned char block[128])
{
    int &counter = ws->ident_counters[CAT_ID_DIT];
    const size_t named = strnlen(ws->ditto_name, 80);
    if (named > 0) {
        // Rounded up to whole 8 bytes: a name of 9 characters takes 16, and the longest, 80, still
        // leaves room for the NUL.
        int n = int((named + 7) / 8 * 8);
        memset(ident, ' ', size_t(n));
        memcpy(ident, ws->ditto_name, named);
        ident[n] = '\0';
        *ident_length = n;
    } else {
        // Counter 9999 still gets 8 characters and 10000 gets 16; the cap of 96 keeps the NUL
        // inside the 97 bytes of ident.
        int n = ws->tag_ident_len > 0 ? ws->tag_ident_len : counter <= 9999 ? 8 : 16;
        if (n > 96)
            n = 96;
        make_cat_ident(ws, "*DIT", counter, ident, n);
        *ident_length = n;
    }
    // A named ditto uses up a number too.
    counter += 1;
    for (int i = 0; i < 12; ++i)
        put_cat_double(block + 8 * i, transform[i], ws->opts.mvs_model);
    // The 12 doubles fill 96 bytes; these 32 bring the block to the 16 double words given in
    // count.
    memset(block + 96, 0xFF, 32);
    *count = 16;
    return 0;
}

int build_cat_ditto_rec(cat_write_state *ws, int ident_length, const char *ident, int count, const unsigned char *block,
                        unsigned char **record, int *size)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    cat_rec_sub(&r, 1);
    cat_rec_bytes(&r, ident, ident_length);
    cat_rec_sub(&r, 2);
    cat_rec_bytes(&r, block, 8 * count);
    ws->rec_serial += 1;
    return cat_rec_end(&r, record, size) == 0 ? 0 : 1;
}

int build_cat_ditto_index(cat_write_state *ws, unsigned char **entry, int data_size, int32_t detail_addr, int *element)
{
    cat_index_fields f = cat_element_entry_fields(ws, 28, 0, data_size);
    // Outside the 0-254 that set_cat_layer accepts, so a ditto never shares a layer set there.
    f.layer = 255;
    f.pointer_count = 1;
    const int32_t pointer = detail_addr & 0xFFFFFF;
    f.pointers = &pointer;
    int dw = 0;
    *entry = build_cat_index_frame(&f, &dw);
    if (!*entry)
        return 3;
    // Bytes 34-35 of the detail's entry count the dittos placing it.
    cat_work_file *t5 = &ws->work[CAT_T5];
    unsigned char word[4];
    // Word 8 of the entry, 2A - 1 + 8: a detail at 10 has it at word 27. The count is its low
    // half, so adding 1 to the word raises it.
    const int64_t at = 2 * int64_t(detail_addr) + 7;
    if (detail_addr <= 0 || detail_addr >= ws->next_index_addr || cat_read_word(t5, nullptr, at, word) != 0)
        return 952;
    put_cat_word(word, get_cat_word(word) + 1);
    if (cat_write_word(t5, nullptr, at, word) != 0)
        return 953;
    *element = f.data_addr;
    return add_cat_chain_ptr(ws, 1, f.own_addr);
}

void cat_create_ditto(cat_write_state *ws, int *, const double transform[12], int32_t *detail_addr, int *element,
                      int *ier)
{
    char ident[97];
    int length = 0, count = 0;
    unsigned char block[128];
    build_cat_ditto_geom(ws, transform, &length, ident, &count, block);
    // Only now, as the name, prefix and padding are put together in ASCII; the transform is
    // already in the model's form.
    if (ws->opts.mvs_model)
        util_ebcdic_ascii(ident, length, ASCII_TO_EBCDIC);
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    int r = build_cat_ditto_rec(ws, length, ident, count, block, &rec, &size);
    if (r == 0)
        r = build_cat_ditto_index(ws, &entry, size, *detail_addr, element);
    *ier = append_cat_element(ws, r, rec, entry);
}
