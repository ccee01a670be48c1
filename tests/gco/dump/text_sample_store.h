// A store of TEXT entries for the NX writer's notes: a long Latin text, a
// Kanji text and a drawing text with a TAG attribute.
#ifndef QX_TESTS_GCO_DUMP_TEXT_SAMPLE_STORE_H
#define QX_TESTS_GCO_DUMP_TEXT_SAMPLE_STORE_H

#include "gco/store/store.h"

// A model TEXT of 12 lines of 60 characters, a model TEXT in a Kanji font
// of the Shift JIS characters 0x93 0xFA and 0x96 0x7B, and a drawing
// "SHEET1" with a TEXT on it tagged "BORE". 0, or -1.
int make_text_sample_store(gco_block *store);

#endif
