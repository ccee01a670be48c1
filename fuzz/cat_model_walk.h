// Takes arbitrary bytes as a CATIA V4 model file and walks every element of
// its first two models: types, visual attributes, descriptions, relations,
// CSG trees, primitives, profiles, texts and the drafting table. Shared by
// the libFuzzer target and the corpus replay that ctest runs.
#ifndef QX_FUZZ_CAT_MODEL_WALK_H
#define QX_FUZZ_CAT_MODEL_WALK_H

#include <cstddef>
#include <cstdint>

void walk_cat_model_bytes(const uint8_t *data, size_t size);

#endif
