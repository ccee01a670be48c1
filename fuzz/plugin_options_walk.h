// Takes arbitrary bytes as the plug-in's configuration and option files:
// reads them as configuration words, as option lines, as a mask file and as
// the environment file's settings, and hands the words to each read leg's
// option parser as the plug-in does.
// Shared by the libFuzzer target and the corpus replay of ctest.
#ifndef QX_FUZZ_PLUGIN_OPTIONS_WALK_H
#define QX_FUZZ_PLUGIN_OPTIONS_WALK_H

#include <cstddef>
#include <cstdint>

void walk_plugin_options_bytes(const uint8_t *data, size_t size);

#endif
