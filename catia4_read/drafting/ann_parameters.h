// The named description parameters of a CATIA V4 annotation, asked by an
// eight-character code ("UNMSTD  ", "SPTACT  ", ...) as an array of values:
// the parameter service and the request that the annotation readers make.
#ifndef QX_CATIA4_READ_DRAFTING_ANN_PARAMETERS_H
#define QX_CATIA4_READ_DRAFTING_ANN_PARAMETERS_H

// Value kinds: 4 integers, 8 doubles; above 10 a text of at most kind - 10
// characters (18: 8 characters).
enum { ANN_PARAM_INT = 4, ANN_PARAM_REAL = 8, ANN_PARAM_TEXT8 = 18 };

// Fills buffer (count x 16 bytes) with the parameter's values; status 1994
// when the code is not known, count is not above 0 or the data behind the
// code cannot be decoded; kind_out 2 on success.
void get_dim_parameter(const int *model, const int *element, const char *code, const int *kind, const int *count,
                       void *buffer, int *kind_out, int *status);
// The parameter as a new buffer of count x 16 bytes (the caller frees it),
// each text slot cut to kind - 10 characters; none, with a non-zero status,
// when the parameter is not available. label names the parameter in the
// warning written at debug level 20.
void *util_dim_yrepn(const int *model, const int *element, const char *code, const int *kind, const int *count,
                     const char *label, int *kind_out, int *status);

#endif
