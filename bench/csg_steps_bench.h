// What the benchmarks of the smart CSG pass's feature steps share: a model of
// one smart solid whose local solid holds the faces of many 20 x 20 x 10
// blocks, one feature step per block, and one timed run of the CSG pass
// over it as v4read_vo2406 does with smart.
#ifndef QX_BENCH_CSG_STEPS_BENCH_H
#define QX_BENCH_CSG_STEPS_BENCH_H

#include <benchmark/benchmark.h>

#include "gco/store/store.h"
#include "tests/support/cat/cat_model_fillets.h"

#include <cstddef>
#include <functional>
#include <string>

// Writes the model to a new temporary file named after `stem`: `blocks`
// blocks, the first the solid's primitive, and `steps` steps of operation
// `op_code`, step k the feature `feature`(model, local solid block, k)
// makes. The file's path, or "" when it could not be written.
std::string write_csg_steps_model(const char *title, const char *solid_name, const char *stem, int blocks, int steps,
                                  int op_code,
                                  const std::function<int(tmw_model &, const tmw_faced_block &, int)> &feature);

// One iteration's read of the model through the CSG pass, timed from the
// pass's start to its end: `before` runs untimed just before it, `after`
// on the store it filled. The face reader's lines of the run in
// *face_lines. False (with the benchmark's error) when the model cannot
// be opened.
bool read_csg_steps_model(benchmark::State &state, const std::string &path, const std::function<void()> &before,
                          const std::function<void(const gco_block &)> &after, size_t *face_lines);

#endif
