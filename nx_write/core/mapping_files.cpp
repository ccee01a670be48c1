// Layer, line-width and line-font maps of the writer. Lines beginning with
// '#' are comments; every other line gives a layer and a value. Bad lines
// and layers outside 0..256 are passed over without a message.
#include "nx_write/core/mapping_files.h"
#include "frame/util/util_files.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "nx_write/core/nx_writer.h"

writer_mapping_tables writer_maps;

namespace {
struct layer_file_kind {
    const char *missing;   // the file does not exist or is not accessible
    const char *unopened;  // the file cannot be opened
    const char *name;      // what the file maps, for a refusal
};

// Reads "layer value" pairs into table; values are taken only when
// value_is_layer is false or they lie in 0..256 too.
int read_layer_pairs(std::string &setting, int table[WRITER_MAP_LAYERS], const layer_file_kind &kind,
                     bool value_is_layer)
{
    if (setting.empty() || access(setting.c_str(), R_OK) != 0) {
        progress_error(kind.missing, setting.c_str());
        setting.clear();
        return -1;
    }
    // A FIFO or a device under the name would hold or flood the run.
    int why = UTIL_OPEN_CANNOT;
    FILE *f = util_open_settings_file(setting.c_str(), &why);
    if (!f && why != UTIL_OPEN_CANNOT) {
        screen_print("Error - %s file %s %s - not read\n", kind.name, setting.c_str(), util_open_refusal(why));
        progress_error("Error - %s file %s %s - not read\n", kind.name, setting.c_str(), util_open_refusal(why));
        return -1;
    }
    if (!f) {
        screen_print(kind.unopened, setting.c_str());
        progress_error(kind.unopened, setting.c_str());
        return -1;
    }
    // Lines longer than the buffer are read in pieces, each piece a line.
    char line[256];
    while (fgets(line, sizeof line, f)) {
        if (line[0] == '#')
            continue;
        int layer = 0, value = 0;
        if (sscanf(line, "%d%d", &layer, &value) != 2)
            continue;
        if (layer < 0 || layer > 256)
            continue;
        if (value_is_layer && (value < 0 || value > 256))
            continue;
        table[layer] = value;
    }
    fclose(f);
    return 0;
}
}  // namespace

const char *width_code_name(int code)
{
    switch (code) {
    case 0:
        return "Normal";
    case 1:
        return "Thick";
    case 2:
        return "Thin";
    default:
        return "Original";
    }
}

int read_layer_map_file(int layer_map[WRITER_MAP_LAYERS])
{
    for (int i = 0; i < WRITER_MAP_LAYERS; i++)
        layer_map[i] = i;
    static const layer_file_kind kind = {"Layer number mapping file '%s' does not exist or is not accessible\n",
                                         "Error opening user specified layer mapping file (%s)\n", "layer mapping"};
    if (writer_maps.layer_map_file.empty())
        return -1;
    int status = read_layer_pairs(writer_maps.layer_map_file, layer_map, kind, true);
    if (nx_writer.debug && !writer_maps.layer_map_file.empty()) {
        progress_error("<INFO> - Layer to layer mappings :-\n");
        for (int i = 0; i < WRITER_MAP_LAYERS; i++)
            if (layer_map[i] != i)
                progress_error("<INFO> - Layer '%d' maps to layer '%d'\n", i, layer_map[i]);
    }
    return status;
}

int read_layer_width_map_file(int layer_width_map[WRITER_MAP_LAYERS])
{
    for (int i = 0; i < WRITER_MAP_LAYERS; i++)
        layer_width_map[i] = -1;
    static const layer_file_kind kind = {
        "Layer number vs. line width mapping file '%s' does not exist or is not accessible\n",
        "Error opening user specified line width mapping file (%s)\n", "line width mapping"};
    if (writer_maps.layer_width_file.empty())
        return -1;
    int status = read_layer_pairs(writer_maps.layer_width_file, layer_width_map, kind, false);
    if (status == 0 && nx_writer.debug) {
        progress_info("<INFO> - Layer width mappings :-\n");
        for (int i = 0; i < WRITER_MAP_LAYERS; i++)
            if (layer_width_map[i] != -1)
                progress_info("<INFO> - Layer '%d' maps to width '%s'\n", i, width_code_name(layer_width_map[i]));
    }
    return status;
}

int read_layer_font_map_file(int layer_font_map[WRITER_MAP_LAYERS])
{
    for (int i = 0; i < WRITER_MAP_LAYERS; i++)
        layer_font_map[i] = -1;
    static const layer_file_kind kind = {
        "Layer number vs. line font mapping file '%s' does not exist or is not accessible\n",
        "Error opening user specified line font mapping file (%s)\n", "line font mapping"};
    if (writer_maps.layer_font_file.empty())
        return -1;
    int status = read_layer_pairs(writer_maps.layer_font_file, layer_font_map, kind, false);
    if (status == 0 && nx_writer.debug) {
        progress_info("<INFO> - Layer linefont mappings :-\n");
        for (int i = 0; i < WRITER_MAP_LAYERS; i++)
            if (layer_font_map[i] != -1)
                progress_info("<INFO> - Layer '%d' maps to linefont '%d'\n", i, layer_font_map[i]);
    }
    return status;
}

void read_writer_mapping_files(void)
{
    const char *v = getenv("QX_LAY_MAP_FILE");
    writer_maps.layer_map_file = v ? v : "";
    v = getenv("QX_LAY_THICK_MAP_FILE");
    writer_maps.layer_width_file = v ? v : "";
    v = getenv("QX_LAY_LFONT_MAP_FILE");
    writer_maps.layer_font_file = (v && translator_options.krw_option) ? v : "";
    read_layer_map_file(writer_maps.layer_map);
    read_layer_width_map_file(writer_maps.layer_width_map);
    read_layer_font_map_file(writer_maps.layer_font_map);
}
