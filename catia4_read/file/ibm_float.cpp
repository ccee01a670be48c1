/*
 * Converts by shifting and masking 64-bit integers, loaded and stored most significant byte first,
 * so the arithmetic does not depend on the host's byte order. The two formats differ in their
 * exponents: IBM counts powers of 16 and IEEE powers of 2, so the fraction is shifted by up to
 * three bits to make up the difference. The model functions at the end choose the format by the
 * mvs flag.
 */
#include "catia4_read/file/ibm_float.h"

#include "catia4_read/file/byte_order.h"
#include "frame/log/translator_options.h"

#include <cstdint>
#include <cstring>

namespace {
uint64_t load_be64(const void *bytes)
{
    const unsigned char *b = static_cast<const unsigned char *>(bytes);
    uint64_t w = 0;
    for (int i = 0; i < 8; ++i)
        w = (w << 8) | b[i];
    return w;
}

void store_be64(uint64_t w, void *bytes)
{
    unsigned char *b = static_cast<unsigned char *>(bytes);
    for (int i = 7; i >= 0; --i) {
        b[i] = static_cast<unsigned char>(w);
        w >>= 8;
    }
}

unsigned byte1(uint64_t w)
{
    return static_cast<unsigned>((w >> 48) & 0xFF);
}

// Copies the bit pattern without swapping, as w is already a host integer.
double host_from_be64(uint64_t w)
{
    double d;
    memcpy(&d, &w, 8);
    return d;
}
}  // namespace

// Moves the leading one of the fraction to bit 52, the place of the implied IEEE bit, counting the
// shifts in b. For 100.0, 0x4264 and zeros, c is 66 and 0x64 is shifted twice to 25; b becomes -1
// and the exponent 264 - 1 + 766 = 1029, which is 2 to the 6th.
double util_ibm_to_ieee(const void *bytes)
{
    uint64_t w = load_be64(bytes);
    int negative = (w >> 63) != 0;
    int c = static_cast<int>((w >> 56) & 0x7F);
    w &= 0x00FFFFFFFFFFFFFFull;
    int b = -3;
    for (int i = 0; i < 7 && byte1(w) == 0; ++i) {
        w = (w << 8) & 0x00FFFFFFFFFFFFFFull;
        b -= 8;
    }
    // A zero fraction means zero whatever the exponent; the sign is dropped.
    if (byte1(w) == 0)
        return 0.0;
    if (byte1(w) > 31) {
        // Bits shifted out are dropped: the conversion truncates.
        for (int i = 0; i < 3 && byte1(w) > 31; ++i) {
            w >>= 1;
            b += 1;
        }
    } else if (byte1(w) < 16) {
        for (int i = 0; i < 4 && byte1(w) < 16; ++i) {
            w <<= 1;
            b -= 1;
        }
    }
    // IEEE does not store the leading one, so it is removed here.
    w &= ~(uint64_t(0x10) << 48);
    uint64_t exponent = static_cast<uint64_t>(4 * c + b + 766);
    uint64_t top = ((w >> 48) & 0xFFFF) + exponent * 16;
    if (negative)
        top |= 0x8000;
    uint64_t ieee = (top << 48) | (w & 0x0000FFFFFFFFFFFFull);
    return host_from_be64(ieee);
}

void *util_ibm_to_ieee_buf(const void *bytes)
{
    static double cell;
    cell = util_ibm_to_ieee(bytes);
    return &cell;
}

double util_ibm_float_to_ieee(const void *bytes)
{
    // The short form has the same sign and exponent byte, so zero bytes extend it to the long
    // form.
    unsigned char b[8] = {0};
    memcpy(b, bytes, 4);
    return util_ibm_to_ieee(b);
}

double util_ibm_float_in_place(void *bytes)
{
    float f = static_cast<float>(util_ibm_float_to_ieee(bytes));
    memcpy(bytes, &f, 4);
    return f;
}

// Works in place on big-endian bytes.
void util_ieee_to_ibm(void *bytes)
{
    uint64_t w = load_be64(bytes);
    int negative = (w >> 63) != 0;
    w &= 0x7FFFFFFFFFFFFFFFull;
    if ((w >> 32) == 0) {
        store_be64(w, bytes);
        return;
    }
    int e = static_cast<int>(w >> 52);
    int g = e - 1022;
    // Rounds g / 4 up, which leaves s between 0 and 3. For 1.0, g is 1, f is 1 and s is 0, giving
    // 0x4110 and zeros.
    int f = g >= 0 ? (g + 3) / 4 : g / 4;
    int s = g - 4 * f + 3;
    uint64_t m = (w & 0x000FFFFFFFFFFFFFull) | 0x0010000000000000ull;
    uint64_t fraction = (m << s) & 0x00FFFFFFFFFFFFFFull;
    if (f > 31)
        f = 31;
    if (f < -31)
        f = -31;
    uint64_t top = static_cast<uint64_t>(f + 64) | (negative ? 0x80u : 0u);
    store_be64((top << 56) | fraction, bytes);
}

double util_ieee_to_ibm_val(double big_endian_value)
{
    util_ieee_to_ibm(&big_endian_value);
    return big_endian_value;
}

void util_double_to_model(const double *value, void *out)
{
    // The swap comes first because util_ieee_to_ibm expects big-endian bytes.
    double d = util_swap_double_val(*value);
    memcpy(out, &d, 8);
    if (translator_options.mvs)
        util_ieee_to_ibm(out);
}

double util_read_model_double(const void *bytes)
{
    return translator_options.mvs ? util_ibm_to_ieee(bytes) : util_get_ieee_double(bytes);
}
