// Error report shared by every record function of the store.
#ifndef QX_GCO_GCO_ERROR_H
#define QX_GCO_GCO_ERROR_H

// Codes of gco_error.
enum {
    GCO_NO_ERROR = 0,
    GCO_BAD_OBJECT_TYPE = 1,
    GCO_BAD_CREATE_ARG = 2,
    GCO_BAD_MODIFY_ARG = 3,
    GCO_BAD_COPY_ARG = 4,
    GCO_BAD_POINTER = 5,
    GCO_ALLOC_FAILED = 6,
    GCO_NULL_POINTER = 7
};

// Writes the store's error report for `code` raised in routine `name` to
// standard output: an empty line, "%GCO_ERR% <code> in Function [<name>]"
// and the code's text in square brackets.
void gco_error(int code, const char *name);

// The text of an error code ("BAD OBJECT TYPE", ...); an unknown code gives "".
const char *gco_error_text(int code);

// 0 for a non-null pointer; for null, the out-of-memory report (standard
// output and the progress file) and -1. It never ends the program.
int check_malloc(const void *pointer, const char *name);

#endif
