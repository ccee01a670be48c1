// Shared by the 2D symbol tests: the figures of one entity written twice,
// each time with a write state of its own, so that a test sees whether the
// store was left as it was.
#ifndef QX_TESTS_CATIA4_WRITE_SYMBOL_FIXTURES_H
#define QX_TESTS_CATIA4_WRITE_SYMBOL_FIXTURES_H

#include "catia4_write/elements/symbol_elements.h"

#include <gtest/gtest.h>

// write(ws, &cx, &cy, &radius, &buffer) appends the figures; the two
// buffers must match. The first buffer comes back, its centre and radius
// go to centre and radius when given.
template <typename Setup, typename Write>
nfig_buffer write_symbol_figures_twice(Setup setup, Write write, double *centre = nullptr, double *radius = nullptr)
{
    nfig_buffer first;
    for (int pass = 0; pass < 2; ++pass) {
        cat_write_state *ws = create_cat_write_state();
        setup(ws);
        nfig_buffer b;
        double cx = 0, cy = 0, r = 0;
        write(ws, &cx, &cy, &r, &b);
        free_cat_write_state(&ws);
        if (pass == 1) {
            EXPECT_EQ(first, b);
            continue;
        }
        first = b;
        if (centre) {
            centre[0] = cx;
            centre[1] = cy;
        }
        if (radius)
            *radius = r;
    }
    return first;
}

#endif
