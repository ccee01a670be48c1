// 16-bit note texts as UTF-8 for the NX notes.
#ifndef QX_GEOMETRY_UTF16_TEXT_H
#define QX_GEOMETRY_UTF16_TEXT_H

#include <cstdint>

// Writes the zero-terminated UTF-16 text as UTF-8 into the buffer *out
// points to (the caller gives 3 bytes per code unit plus the terminator),
// terminated. A surrogate pair becomes one 4-byte sequence; a surrogate
// without its partner becomes U+FFFD. A null text sets *out to null. The
// bytes written, the terminator excluded.
int convert_utf16_to_utf8(const uint16_t *text, char **out);

#endif
