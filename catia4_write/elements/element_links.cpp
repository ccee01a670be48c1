// Word access to elements already written in the work files.
#include "catia4_write/elements/element_links.h"

#include "catia4_write/file/record_frame.h"

// Turns element ids into INDEX addresses and reads, writes and counts up words of their entries.
// Each access is checked against next_data_addr or next_index_addr first, so an address not yet
// given out answers -1. list_cat_element_pointers joins these steps for elements that point at
// others.
int cat_element_index(cat_write_state *ws, int32_t element, int32_t *address)
{
    unsigned char word[4];
    if (element <= 0 || element >= ws->next_data_addr ||
        cat_read_word(&ws->work[CAT_T3], nullptr, 2 * int64_t(element) - 1, word) != 0)
        return -1;
    *address = get_cat_word(word) & 0xFFFFFF;
    // The top byte was masked off above, as it is not part of the address.
    return *address > 0 && *address < ws->next_index_addr ? 0 : -1;
}

int cat_read_entry_word(cat_write_state *ws, int32_t a, int w, int32_t *value)
{
    unsigned char word[4];
    if (a <= 0 || a >= ws->next_index_addr ||
        cat_read_word(&ws->work[CAT_T5], nullptr, 2 * int64_t(a) - 1 + w, word) != 0)
        return -1;
    *value = get_cat_word(word);
    return 0;
}

int cat_write_entry_word(cat_write_state *ws, int32_t a, int w, int32_t value)
{
    unsigned char word[4];
    put_cat_word(word, value);
    if (a <= 0 || a >= ws->next_index_addr ||
        cat_write_word(&ws->work[CAT_T5], nullptr, 2 * int64_t(a) - 1 + w, word) != 0)
        return -1;
    return 0;
}

int cat_raise_ref_count(cat_write_state *ws, int32_t a, int read_code, int write_code)
{
    int32_t count = 0;
    if (cat_read_entry_word(ws, a, 8, &count) != 0)
        return read_code;
    return cat_write_entry_word(ws, a, 8, count + 1) == 0 ? 0 : write_code;
}

int list_cat_element_pointers(cat_write_state *ws, const int *ids, int n, std::vector<int32_t> *pointers)
{
    // One slot at least, so that data() can be pointed to even for n = 0.
    pointers->assign(size_t(n > 0 ? n : 1), 0);
    for (int i = 0; i < n; ++i) {
        int32_t a = 0, count = 0;
        if (cat_element_index(ws, ids[i], &a) != 0)
            return 951;
        if (cat_read_entry_word(ws, a, 8, &count) != 0)
            return 952;
        // Raised one by one: an id listed twice counts twice, and a later failure leaves the
        // earlier counts raised.
        if (cat_write_entry_word(ws, a, 8, count + 1) != 0)
            return 953;
        (*pointers)[size_t(i)] = a;
    }
    return 0;
}
