// The walk of the body-text fuzz target: bytes as the B-rep text of one
// body of a part, sealed as the part file's body text is, received by the
// kernel stand-in as an NX part's body is, then asked what a reader asks.
#ifndef QX_FUZZ_NX_BODY_TEXT_WALK_H
#define QX_FUZZ_NX_BODY_TEXT_WALK_H

#include <cstddef>
#include <cstdint>

void walk_nx_body_text_bytes(const uint8_t *data, size_t size);

#endif
