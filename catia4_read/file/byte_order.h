// Byte order of CATIA V4 model files: every integer and real in them is
// big-endian, the host is little-endian. Shared with the model file writer,
// so nothing here depends on the rest of the reader.
#ifndef QX_CATIA4_READ_BYTE_ORDER_H
#define QX_CATIA4_READ_BYTE_ORDER_H

#include <cstdint>

uint32_t util_swap_int(uint32_t value);
uint16_t util_swap_short(uint16_t value);
double util_swap_double_val(double value);
void util_swap_double(void *bytes);
void write_u32(uint32_t *value);
double util_get_ieee_double(const void *bytes);
float util_get_ieee_float(const void *bytes);

// The 8 bytes in the model's form as a host double: with the MVS flag set
// they were converted to a host double beforehand and are taken unchanged.
double util_get_model_double(const void *bytes);

// Big-endian reads of file bytes that need no alignment.
int32_t util_get_be_int(const void *bytes);
int16_t util_get_be_short(const void *bytes);

#endif
