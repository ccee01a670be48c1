// Store texts and notes made by the writer tests: a TEXT of given lines and
// a DIMENSION2 note of one text block, both owned by a test_store.
#ifndef QX_TESTS_CATIA4_WRITE_TEXT_FIXTURES_H
#define QX_TESTS_CATIA4_WRITE_TEXT_FIXTURES_H

#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_text.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Store codes of a line of ASCII text.
inline std::vector<int32_t> store_codes(const std::string &s)
{
    std::vector<int32_t> out;
    for (unsigned char c : s)
        out.push_back(c);
    return out;
}

inline int32_t *heap_codes(const std::vector<int32_t> &codes)
{
    int32_t *out = static_cast<int32_t *>(calloc(codes.size() + 1, sizeof(int32_t)));
    if (!codes.empty())
        memcpy(out, codes.data(), codes.size() * sizeof(int32_t));
    return out;
}

// A TEXT at the origin with the lines given; orient rows (identity when
// null); angle in degrees.
inline text *make_test_text(const std::vector<std::vector<int32_t>> &lines, const double origin[3], double height,
                            double spacing, double angle, const double *orient = nullptr)
{
    text *t = create_text(500, int(lines.size()), origin[0], origin[1], origin[2], int('l'), int('b'), int('y'),
                          int('n'), height, 1.0, 0.0, height, angle, spacing, 1.0, -1, "");
    t->string = static_cast<text_line *>(calloc(lines.size() + 1, sizeof(text_line)));
    for (size_t i = 0; i < lines.size(); ++i) {
        t->string[i].nchars = int32_t(lines[i].size());
        t->string[i].gco_chars = heap_codes(lines[i]);
    }
    if (orient)
        memcpy(t->orient, orient, sizeof t->orient);
    return t;
}

// A DIMENSION2 note of one block: one sub-text per line, each of the given
// height and spacing; angle in radians.
inline dimension2 *make_test_note(const std::vector<std::vector<int32_t>> &lines, const double origin[3], double height,
                                  double spacing, double angle, const double *orient = nullptr)
{
    dimension2 *d = create_dimension2(0);
    d->dim_type = 9;
    Gco_char_block2 *b = create_dim2_text(0);
    b->nlines = b->nstxt = int32_t(lines.size());
    b->stxt = static_cast<dim2_subtext **>(calloc(lines.size() + 1, sizeof(dim2_subtext *)));
    for (size_t i = 0; i < lines.size(); ++i) {
        dim2_subtext *s = create_dim2_subtext(0);
        s->nline = 1;
        s->string->nchars = int32_t(lines[i].size());
        s->string->gco_chars = heap_codes(lines[i]);
        s->params.height = height;
        s->params.line_spacing = spacing;
        b->stxt[i] = s;
    }
    memcpy(b->origin, origin, sizeof b->origin);
    b->params.base_angle = angle;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            b->orient[i][j] = orient ? orient[3 * i + j] : (i == j ? 1.0 : 0.0);
    d->ntext = 1;
    d->text = static_cast<Gco_char_block2 **>(calloc(2, sizeof(Gco_char_block2 *)));
    d->text[0] = b;
    return d;
}

#endif
