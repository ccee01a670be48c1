/*
 * Turns the big-endian numbers of a model file into host values and back. The swap functions
 * reverse the bytes whatever the host, while write_u32 and the two util_get_be functions work by
 * shifts and do not depend on host order. Doubles are reversed in util_swap_double, which the
 * other double functions reach, except under the MVS flag.
 */
#include "catia4_read/file/byte_order.h"

#include "frame/log/translator_options.h"

#include <cstring>

// 0x11223344 becomes 0x44332211; swapping twice gives the value back.
uint32_t util_swap_int(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

uint16_t util_swap_short(uint16_t value)
{
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

// One load, one byte reversal, one store: every double the model writer
// puts passes here.
void util_swap_double(void *bytes)
{
    uint64_t v;
    memcpy(&v, bytes, 8);
    v = __builtin_bswap64(v);
    memcpy(bytes, &v, 8);
}

double util_swap_double_val(double value)
{
    util_swap_double(&value);
    return value;
}

// Works in place: afterwards the memory holds file bytes, no longer a host number.
void write_u32(uint32_t *value)
{
    unsigned char b[4];
    uint32_t v = *value;
    b[0] = static_cast<unsigned char>(v >> 24);
    b[1] = static_cast<unsigned char>(v >> 16);
    b[2] = static_cast<unsigned char>(v >> 8);
    b[3] = static_cast<unsigned char>(v);
    memcpy(value, b, 4);
}

double util_get_ieee_double(const void *bytes)
{
    double d;
    memcpy(&d, bytes, 8);
    return util_swap_double_val(d);
}

float util_get_ieee_float(const void *bytes)
{
    uint32_t w;
    memcpy(&w, bytes, 4);
    // Swapped as an integer, so no float ever holds the unswapped bits.
    w = util_swap_int(w);
    float f;
    memcpy(&f, &w, 4);
    return f;
}

double util_get_model_double(const void *bytes)
{
    if (translator_options.mvs) {
        double d;
        memcpy(&d, bytes, 8);
        return d;
    }
    return util_get_ieee_double(bytes);
}

int32_t util_get_be_int(const void *bytes)
{
    const unsigned char *b = static_cast<const unsigned char *>(bytes);
    uint32_t v = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    return static_cast<int32_t>(v);
}

int16_t util_get_be_short(const void *bytes)
{
    const unsigned char *b = static_cast<const unsigned char *>(bytes);
    // The cast brings the sign back: bytes FF FE give 0xFFFE, so -2.
    return static_cast<int16_t>((uint16_t(b[0]) << 8) | b[1]);
}
