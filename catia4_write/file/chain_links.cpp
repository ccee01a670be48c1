// Chain rows: growing a row, and writing the previous and next link words
// of its elements into the INDEX section block by block as the file is
// assembled. Each row is a ring, or, when its first address was stored
// negated, a row of runs, each run (from a negated address up to the next)
// a ring of its own.
#include "catia4_write/file/model_file_writer.h"

#include "catia4_write/file/record_frame.h"

#include <cstdlib>

namespace {
int32_t absolute(int32_t a)
{
    return a < 0 ? -a : a;
}

// The run of a row of runs that holds entry i: its first and last entry.
// Cached on the row, so that a walk through the row costs its length.
void find_run(cat_chain_row &c, int i)
{
    if (c.run_first >= 0 && c.run_first <= i && i <= c.run_last)
        return;
    int first = i;
    while (first > 0 && c.entries[first] >= 0)
        --first;
    int last = i;
    while (last < c.last && c.entries[last + 1] >= 0)
        ++last;
    c.run_first = first;
    c.run_last = last;
}

void put_link(unsigned char *word, int32_t address)
{
    int32_t old = get_cat_word(word);
    put_cat_word(word, int32_t((uint32_t(old) & 0xFF000000u) | (uint32_t(absolute(address)) & 0xFFFFFFu)));
}
}  // namespace

int32_t *grow_cat_chain(cat_write_state *ws, int row)
{
    if (row < 0 || row >= CAT_CHAIN_ROWS)
        return nullptr;
    cat_chain_row &c = ws->chains[row];
    int want = c.capacity > 0 ? 2 * c.capacity : 10;
    int32_t *grown = static_cast<int32_t *>(realloc(c.entries, size_t(want) * sizeof(int32_t)));
    if (!grown)
        return nullptr;
    for (int i = c.capacity; i < want; ++i)
        grown[i] = 0;
    c.entries = grown;
    c.capacity = want;
    return grown;
}

int patch_cat_chain_links(cat_write_state *ws, unsigned char *block, int block_number, int row)
{
    if (row < 0 || row >= CAT_CHAIN_ROWS)
        return -2;
    cat_chain_row &c = ws->chains[row];
    if (!c.entries || c.last < 0)
        return 0;
    bool runs = c.entries[0] < 0;
    int i = c.link_cursor;
    for (; i <= c.last; ++i) {
        int64_t p = absolute(c.entries[i]);
        int64_t word = 2 * p + 5;  // previous link; the next link is the word after it
        if ((word + 19) / 20 != block_number)
            break;
        int32_t previous, next;
        if (!runs) {
            previous = i == 0 ? c.entries[c.last] : c.entries[i - 1];
            next = i == c.last ? c.entries[0] : c.entries[i + 1];
        } else {
            find_run(c, i);
            previous = i == c.run_first ? c.entries[c.run_last] : c.entries[i - 1];
            next = i == c.run_last ? c.entries[c.run_first] : c.entries[i + 1];
        }
        int at = int((word - 1) % 20) * 4;
        put_link(block + at, previous);
        put_link(block + at + 4, next);
    }
    c.link_cursor = i;
    return 0;
}
