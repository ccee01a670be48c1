// The two progress lines of every entity written ("Processing Gco id" and
// the line of the object written) put together in a plain progress file
// without a look at the room left before each text and number: the caller knows the
// line's longest form (numbers take eleven characters at most, its texts are
// measured first) and that it fits the line's buffer with sixteen bytes to
// spare, since a number is moved as a block of sixteen. The bytes are those
// of the line's format.
#ifndef QX_NX_WRITE_ENTITY_LINES_H
#define QX_NX_WRITE_ENTITY_LINES_H

#include <cstddef>
#include <cstring>

#include "frame/log/run_log.h"

// Room a line takes at most besides its variable texts: every fixed text and
// number of either line, with the sixteen bytes of the last number's block.
const size_t ENTITY_LINE_FIXED_MAX = 240;

// Texts and numbers are put in place where the line is made.
#define QX_ENTITY_LINE_INLINE inline __attribute__((always_inline))

// A text known where the line is made, moved by its size.
template <size_t N>
QX_ENTITY_LINE_INLINE void entity_line_literal(progress_line *l, const char (&text)[N])
{
    memcpy(l->at, text, N - 1);
    l->at += N - 1;
}

QX_ENTITY_LINE_INLINE void entity_line_text(progress_line *l, const char *text, size_t size)
{
    memcpy(l->at, text, size);
    l->at += size;
}

QX_ENTITY_LINE_INLINE void entity_line_char(progress_line *l, char c)
{
    *l->at++ = c;
}

// A number as "%d" writes it.
QX_ENTITY_LINE_INLINE void entity_line_int(progress_line *l, int value)
{
    char digits[32];
    char *const end = digits + 16;
    const char *first = progress_put_decimal(end, value < 0 ? 0u - unsigned(value) : unsigned(value), value < 0);
    memcpy(l->at, first, 16);
    l->at += end - first;
}

#undef QX_ENTITY_LINE_INLINE

#endif
