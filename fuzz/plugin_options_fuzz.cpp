// libFuzzer target: arbitrary bytes as the plug-in's configuration, option
// and mask files.
#include "fuzz/plugin_options_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    walk_plugin_options_bytes(data, size);
    return 0;
}
