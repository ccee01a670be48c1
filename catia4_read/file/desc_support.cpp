// Sub-record lookups and bounded copies shared by the description builders.
#include "catia4_read/file/desc_support.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"

#include <cstring>

namespace {
// The header is one dw, with the 32-bit length at +4 and its low half read again at +6 as the
// 16-bit length. A read that fails leaves that length 0, yet found is still set.
void fill(cat_sub *s, int header, int record)
{
    int32_t l16 = 0, l32 = 0;
    cat_read_half(CAT_BLOCK_DATA, int64_t(header) + 6, &l16);
    cat_read_word(CAT_BLOCK_DATA, int64_t(header) + 4, &l32);
    s->found = true;
    s->record = record;
    s->header = header;
    s->data = header + 8;
    s->l16 = l16;
    s->l32 = l32;
    // The length counts the header dw, so an l32 of 5 gives 32 bytes. Zero, negative or huge
    // lengths give 0 bytes, which makes desc_copy refuse the sub-record; the upper limit also
    // keeps the product inside an int.
    s->bytes = l32 > 0 && l32 < (1 << 27) ? (l32 - 1) * 8 : 0;
}

struct walk_state {
    const int *numbers;
    int n;
    cat_sub *out;
    bool last;
};

int collect(const cat_sub_header *h, void *context)
{
    walk_state *w = static_cast<walk_state *>(context);
    bool all = true;
    for (int i = 0; i < w->n; ++i) {
        if (h->number == w->numbers[i] && (w->last || !w->out[i].found))
            fill(&w->out[i], h->header, h->record);
        all = all && w->out[i].found;
    }
    return all && !w->last;
}
}  // namespace

int desc_find(int element, int number, cat_sub *out)
{
    *out = cat_sub{};
    // 1 << 28 is the largest element whose byte offset, 2147483640, still fits an int.
    if (element <= 0 || element > (1 << 28))
        return CAT_DESC_UNREADABLE;
    int offset = 0, length = 0;
    int r = find_cat_sub_record(cat_record_of(element), number, 1, &offset, &length);
    if (r == CAT_EA_NOT_FOUND || r == CAT_EA_TOO_FEW)
        return CAT_DESC_NO_SUB;
    if (r != 0)
        return CAT_DESC_UNREADABLE;
    // The lookup gives the data offset, so the header lies 8 bytes before it.
    fill(out, offset - 8, -1);
    out->bytes = length;
    return 0;
}

int desc_walk(int element, int rule, const int *numbers, int n, cat_sub *out, bool last)
{
    for (int i = 0; i < n; ++i)
        out[i] = cat_sub{};
    walk_state w{numbers, n, out, last};
    return cat_record_walk(element, rule, collect, &w);
}

int desc_copy(unsigned char *desc, int capacity, int at, const cat_sub &sub, int from, int count)
{
    if (count <= 0)
        return 0;
    // Tested before the capacity, so a range the sub-record lacks fails even when desc has no room
    // for it.
    if (!sub.found || from < 0 || int64_t(from + count) * 8 > sub.bytes)
        return CAT_DESC_UNREADABLE;
    if (at >= capacity)
        return 0;
    // The cut is silent: at 10, count 4 and capacity 12 copy 2 dw and return 0.
    int n = at + count > capacity ? capacity - at : count;
    if (read_cat_data(sub.data + from * 8, n * 8, desc + int64_t(at) * 8) != 0)
        return CAT_DESC_UNREADABLE;
    return 0;
}

void desc_fill(cat_sub *out, int header, int record)
{
    fill(out, header, record);
}

int desc_entry(int element)
{
    return cat_entry_of_element(element);
}
