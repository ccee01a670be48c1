// The built-in stroke font of the tessellation frames: one glyph for each
// code 32 to 127 (glyph code - 32), in the arrays of a stroked font record.
// Glyph t has the strokes index_starts[t] + 1 .. index_starts[t + 1] - 1 of
// indices (point counts at the stroke ends) and the values point_starts[t]
// .. point_starts[t + 1] - 1 of points (x, y, x, y ...).
#ifndef QX_PLUGIN_PMI_BUILTIN_GLYPHS_H
#define QX_PLUGIN_PMI_BUILTIN_GLYPHS_H

#include <cstdint>

enum { BUILTIN_GLYPH_FIRST = 32, BUILTIN_GLYPH_COUNT = 96, BUILTIN_FONT_SLOTS = 9 };

struct builtin_glyph_table {
    const double *points;
    const int32_t *indices;
    const int32_t *index_starts;
    const int32_t *point_starts;
};

extern const builtin_glyph_table builtin_glyphs;

#endif
