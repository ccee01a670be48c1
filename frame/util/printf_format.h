// QX_PRINTF marks a function that takes a printf format, so that the compiler
// checks every call's arguments against it.
#ifndef QX_FRAME_PRINTF_FORMAT_H
#define QX_FRAME_PRINTF_FORMAT_H

#if defined(__GNUC__)
#define QX_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define QX_PRINTF(f, a)
#endif

#endif
