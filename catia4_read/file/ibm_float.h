// IBM System/370 hexadecimal floating point, the real format of models that
// come from MVS, and its conversion to and from IEEE doubles. Shared with
// the model file writer; nothing here depends on the rest of the reader.
#ifndef QX_CATIA4_READ_IBM_FLOAT_H
#define QX_CATIA4_READ_IBM_FLOAT_H

double util_ibm_to_ieee(const void *bytes);
// Converts into one static 8-byte cell (overwritten by the next call) and
// returns its address, to be read with util_get_model_double.
void *util_ibm_to_ieee_buf(const void *bytes);
double util_ibm_float_to_ieee(const void *bytes);
double util_ibm_float_in_place(void *bytes);
void util_ieee_to_ibm(void *bytes);
double util_ieee_to_ibm_val(double big_endian_value);
// Writes a host double in the model's form: big-endian IEEE, then IBM when
// the current model is in MVS form.
void util_double_to_model(const double *value, void *out);
// Reads 8 bytes of the file in the current model's form (IBM hexadecimal
// when the MVS flag is set, else big-endian IEEE) as a host double.
double util_read_model_double(const void *bytes);

#endif
