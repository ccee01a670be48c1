// The ruled surface the preparation tests share: between the lines
// (0, 0, 0)-(4, 0, 0) and (0, 3, 1)-(4, 3, 1), with the given jdir.
#ifndef QX_TESTS_BREP_RULED_TEST_SURFACES_H
#define QX_TESTS_BREP_RULED_TEST_SURFACES_H

#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"

// Wraps each line's string in a type 3 generator and joins the two with a corners string into one
// ruled surface. The five input records are freed before returning, so the caller owns just the
// result and releases it with free_rsurface.
inline rsurface *make_line_pair_rsurface(int jdir)
{
    string *l1 = create_string(302, 0.0, 0.0, 0.0, 4.0, 0.0, 0.0, 304);
    string *l2 = create_string(302, 0.0, 3.0, 1.0, 4.0, 3.0, 1.0, 304);
    generator *g1 = create_generator(1200, 3, reinterpret_cast<void **>(&l1));
    generator *g2 = create_generator(1200, 3, reinterpret_cast<void **>(&l2));
    string *corners = create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304);
    rsurface *r = create_rsurface(1400, jdir, 0, 0.0, 1.0, &corners, &g1, &g2);
    free_string(&corners);
    free_string(&l1);
    free_string(&l2);
    free_generator(&g1);
    free_generator(&g2);
    return r;
}

#endif
