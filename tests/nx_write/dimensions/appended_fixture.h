// Texts around a dimension value for the appended-text tests: sub-texts
// placed by their origin, blocks of them, and a record whose value "25.4"
// stands at (10, 5) (vertical text: at (5, 10)), 3.5 mm high.
#ifndef QX_TESTS_NX_WRITE_DIMENSIONS_APPENDED_FIXTURE_H
#define QX_TESTS_NX_WRITE_DIMENSIONS_APPENDED_FIXTURE_H

#include "tests/nx_write/dimensions/dim2_fixture.h"

#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"

#include <algorithm>
#include <string>
#include <vector>

// A sub-text at (x, y) (mm): origin_in_use 0 relative, 1 absolute, 2 upper,
// 3 lower; its line (0: its place in the block, from 1) and height.
struct app_sub {
    std::string chars;
    double x, y;
    int origin_in_use = 1;
    int nline = 0;
    double height = 3.5;
};

inline Gco_char_block2 *app_block(int type, const std::vector<app_sub> &subs, double base_angle = 0)
{
    Gco_char_block2 *b = make_block(type, subs[0].x, subs[0].y);
    int lines = 1;
    for (size_t k = 0; k < subs.size(); k++) {
        const app_sub &s = subs[k];
        int nline = s.nline > 0 ? s.nline : (int)k + 1;
        dim2_subtext *t = make_subtext(s.chars, nline, s.height, 0.7 * s.height);
        t->origin = {s.x, s.y};
        t->origin_in_use = s.origin_in_use;
        add_subtext(b, t);
        lines = std::max(lines, nline);
    }
    b->nlines = lines;
    b->params.base_angle = base_angle;
    return b;
}

inline dimension2 *around_value(const std::vector<Gco_char_block2 *> &blocks, bool vertical = false)
{
    dimension2 *d = valued_dimension2(25.4);
    double angle = vertical ? 1.570796 : 0;
    add_block(d, app_block(1, {{"25.4", vertical ? 5.0 : 10.0, vertical ? 10.0 : 5.0}}, angle));
    for (Gco_char_block2 *b : blocks)
        add_block(d, b);
    return d;
}

// A horizontal dimension through NX between the ends of a new line from
// the origin along x (mm), its text at `at`: NULL_TAG when NX refuses.
inline tag_t horizontal_line_dim(double length, const double at[3])
{
    UF_CURVE_line_t l = {{0, 0, 0}, {length, 0, 0}};
    tag_t line = NULL_TAG, dim = NULL_TAG;
    if (UF_CURVE_create_line(&l, &line) != 0)
        return NULL_TAG;
    UF_DRF_object_t a, b;
    UF_DRF_init_object_structure(&a);
    a.object_tag = line, a.object_assoc_type = UF_DRF_end_point, a.object_assoc_modifier = 1;
    b = a, b.object_assoc_modifier = 2;
    if (UF_DRF_create_horizontal_dim(&a, &b, nullptr, at, &dim) != 0)
        return NULL_TAG;
    return dim;
}

#endif
