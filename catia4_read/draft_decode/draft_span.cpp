// Bounded reads of one sub-record of a drafting element.
#include "catia4_read/draft_decode/draft_span.h"

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/ibm_float.h"
#include "frame/log/translator_options.h"

#include <cstdint>
#include <cstdlib>

namespace {
bool fits(const draft_span *s, int at, int width)
{
    return s && s->data && at >= 0 && width <= s->length && at <= s->length - width;
}
}  // namespace

int fetch_draft_span_code(int offset, int number, draft_span *span)
{
    int length = 0, status = 0;
    span->data = read_cat_sub_record(offset, number, 1, &length, &status);
    span->length = span->data ? length : 0;
    return span->data ? 0 : status < 0 ? status : SPAN_MISSING;
}

int fetch_draft_span(int offset, int number, draft_span *span)
{
    return fetch_draft_span_code(offset, number, span) == 0 ? 0 : SPAN_MISSING;
}

void free_draft_span(draft_span *span)
{
    free(span->data);
    span->data = nullptr;
    span->length = 0;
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
