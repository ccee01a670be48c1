// Bounded reads of one sub-record of a drafting element.
#include "catia4_read/draft_decode/draft_span.h"

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/ibm_float.h"
#include "frame/log/translator_options.h"

#include <cstdint>
#include <cstdlib>

namespace {
// Lends sub-records as spans and reads numbers out of them, testing each position against the
// span's length first. A fetch searches the slot table for the same offset, number and access
// serial; on a miss it copies the sub-record, stores the result in a slot and lends that slot's
// block. The use count ties fetch, release and forgetting together: a slot is emptied or refilled
// only at count 0, so a span that is not released blocks its slot. While a description is held,
// fetches go round the table and each span owns its block.
bool fits(const draft_span *s, int at, int width)
{
    return s && s->data && at >= 0 && width <= s->length && at <= s->length - width;
}
}  // namespace

namespace {
// One sub-record of the decode cache; refs counts the spans lent out, and a
// slot is only reused when none is.
struct cached_sub {
    // False in an empty slot and in one forgotten while lent; the search passes over both.
    bool used;
    int offset, number, serial;
    // Result of the copy. A failed copy is stored too, with null data, so a repeated fetch gets
    // the same code without another read.
    int code;
    unsigned char *data;
    int length;
    int refs;
};
const int k_cache_slots = 32;
cached_sub g_cache[k_cache_slots];
int g_next_slot = 0;
long g_copies = 0;

int copy_sub_record(int offset, int number, draft_span *span)
{
    int length = 0, status = 0;
    // Counted before the read, so an attempt that yields no data counts as well.
    ++g_copies;
    span->data = read_cat_sub_record(offset, number, 1, &length, &status);
    span->length = span->data ? length : 0;
    span->cache_slot = 0;
    return span->data ? 0 : status < 0 ? status : SPAN_MISSING;
}

// Takes the first slot with no span out, searching round from the one after the last slot given.
// With g_next_slot at 31 the order is 31, 0, 1 and so on. The old block is freed here, so the
// caller must fill the slot at once.
int free_slot(void)
{
    for (int k = 0; k < k_cache_slots; ++k) {
        const int at = (g_next_slot + k) % k_cache_slots;
        if (g_cache[at].refs == 0) {
            g_next_slot = (at + 1) % k_cache_slots;
            free(g_cache[at].data);
            g_cache[at] = cached_sub{};
            return at;
        }
    }
    return -1;
}

int lend(int slot, draft_span *span)
{
    cached_sub &c = g_cache[slot];
    if (!c.data) {
        span->data = nullptr;
        span->length = 0;
        span->cache_slot = 0;
        return c.code;
    }
    ++c.refs;
    span->data = c.data;
    span->length = c.length;
    // Stored one higher than the index so that 0 can mean a block the span owns itself: slot 0 is
    // kept as 1.
    span->cache_slot = slot + 1;
    return 0;
}
}  // namespace

int fetch_draft_span_code(int offset, int number, draft_span *span)
{
    // A held description is the caller's memory and may change under it:
    // it is copied afresh every time.
    int kind = 0, size = 0, count = 0;
    void *held = nullptr;
    get_cat_cur_buffer(&kind, &size, &count, &held);
    if (kind != 0)
        return copy_sub_record(offset, number, span);
    const int serial = cat_access_serial();
    for (int k = 0; k < k_cache_slots; ++k) {
        const cached_sub &c = g_cache[k];
        if (c.used && c.offset == offset && c.number == number && c.serial == serial)
            return lend(k, span);
    }
    const int code = copy_sub_record(offset, number, span);
    const int slot = free_slot();
    if (slot < 0)
        return code;  // every slot is lent out: the copy stays the caller's
    // The use count starts at 0 because lend raises it to 1, or leaves it at 0 when the copy
    // failed and there is nothing to release.
    g_cache[slot] = cached_sub{true, offset, number, serial, code, span->data, span->length, 0};
    return lend(slot, span);
}

int fetch_draft_span(int offset, int number, draft_span *span)
{
    return fetch_draft_span_code(offset, number, span) == 0 ? 0 : SPAN_MISSING;
}

void free_draft_span(draft_span *span)
{
    // A lent block stays in the table for later fetches; only a block of the span's own is freed
    // directly. Clearing the span afterwards makes a second release harmless, as free accepts
    // null.
    if (span->cache_slot > 0 && span->cache_slot <= k_cache_slots) {
        cached_sub &c = g_cache[span->cache_slot - 1];
        // A copy lent out past the end of its scope goes with its last span.
        if (--c.refs == 0 && !c.used) {
            free(c.data);
            c = cached_sub{};
        }
    } else
        free(span->data);
    span->data = nullptr;
    span->length = 0;
    span->cache_slot = 0;
}

void forget_draft_decode_cache(void)
{
    for (cached_sub &c : g_cache) {
        if (c.refs > 0) {
            c.used = false;  // goes with its last span
            continue;
        }
        free(c.data);
        c = cached_sub{};
    }
}

long draft_span_copies(void)
{
    return g_copies;
}

int span_byte(const draft_span *s, int at, int *out)
{
    if (!fits(s, at, 1))
        return SPAN_SHORT;
    *out = s->data[at];
    return 0;
}

int span_signed_byte(const draft_span *s, int at, int *out)
{
    // The byte is taken as two's complement: 0xFF gives -1 here and 255 from span_byte.
    if (!fits(s, at, 1))
        return SPAN_SHORT;
    *out = int(int8_t(s->data[at]));
    return 0;
}

int span_half(const draft_span *s, int at, int *out)
{
    if (!fits(s, at, 2))
        return SPAN_SHORT;
    *out = util_get_be_short(s->data + at);
    return 0;
}

int span_unsigned_half(const draft_span *s, int at, int *out)
{
    // Through uint16_t the bytes FF FE give 65534, where span_half gives -2.
    if (!fits(s, at, 2))
        return SPAN_SHORT;
    *out = int(uint16_t(util_get_be_short(s->data + at)));
    return 0;
}

int span_real4(const draft_span *s, int at, double *out)
{
    if (!fits(s, at, 4))
        return SPAN_SHORT;
    *out =
        translator_options.mvs == 1 ? util_ibm_float_to_ieee(s->data + at) : double(util_get_ieee_float(s->data + at));
    return 0;
}

int span_real8(const draft_span *s, int at, double *out)
{
    if (!fits(s, at, 8))
        return SPAN_SHORT;
    *out = translator_options.mvs == 1 ? util_ibm_to_ieee(s->data + at) : util_get_ieee_double(s->data + at);
    return 0;
}

int fetch_draft_byte(int offset, int number, int at, int *out, int missing)
{
    draft_span s;
    if (fetch_draft_span(offset, number, &s) != 0)
        return missing;
    // The result is settled before the release, since the read needs the block.
    const int r = span_byte(&s, at, out) == 0 ? 0 : missing;
    free_draft_span(&s);
    return r;
}
