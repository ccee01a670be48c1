// A benchmark part of many lines on layer 1: line i from (i, 0, 0) to
// (i, 0, 0) + `along`, built through the part builder and left loaded as
// display part.
#ifndef QX_BENCH_LINE_PART_H
#define QX_BENCH_LINE_PART_H

#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "tests/support/nx/nx_part_builder.h"

#include <vector>

inline bool bench_build_line_part(const char *path, int lines, const double along[3], std::vector<tag_t> *made)
{
    std::vector<nxb_object> rows;
    rows.reserve((size_t)lines);
    for (int i = 0; i < lines; ++i) {
        nxb_object l;
        l.type = 3;
        l.values = {double(i), 0, 0, double(i) + along[0], along[1], along[2]};
        l.layer = 1;
        rows.push_back(l);
    }
    nx_test_reset();
    UF_initialize();
    return nxb_build_part(path, 1, rows, made, false) == 0;
}

#endif
