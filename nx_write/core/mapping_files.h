// The writer's mapping files: layer, line-width and line-font maps by
// layer, read once per run before NX starts and read-only afterwards.
#ifndef QX_NX_WRITE_MAPPING_FILES_H
#define QX_NX_WRITE_MAPPING_FILES_H

#include <string>

enum { WRITER_MAP_LAYERS = 257 };  // layers 0..256

struct writer_mapping_tables {
    int layer_map[WRITER_MAP_LAYERS];        // output layer, identity by default
    int layer_width_map[WRITER_MAP_LAYERS];  // NX width code or -1
    int layer_font_map[WRITER_MAP_LAYERS];   // NX line font or -1
    // The file settings; cleared when the file does not exist, so that no
    // mapping of that kind is applied.
    std::string layer_map_file;
    std::string layer_width_file;
    std::string layer_font_file;
};
extern writer_mapping_tables writer_maps;

// Each reads the file of its setting into its table: 0, or -1 when the file
// is missing or cannot be opened (the table then keeps its start values).
int read_layer_map_file(int layer_map[WRITER_MAP_LAYERS]);
int read_layer_width_map_file(int layer_width_map[WRITER_MAP_LAYERS]);
int read_layer_font_map_file(int layer_font_map[WRITER_MAP_LAYERS]);
// The name of an NX width code in messages: "Normal", "Thick", "Thin" or
// "Original".
const char *width_code_name(int code);
// Reads the settings from QX_LAY_MAP_FILE, QX_LAY_THICK_MAP_FILE and (with
// krw) QX_LAY_LFONT_MAP_FILE and reads the files that are named.
void read_writer_mapping_files(void);

#endif
