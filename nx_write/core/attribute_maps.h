// The writer's mapping files of the customer-specific mode (krw): font
// aspect ratios, font character maps applied to dimension texts, the list
// of attributes to transfer and the attribute name and AUTOANN value maps.
#ifndef QX_NX_WRITE_ATTRIBUTE_MAPS_H
#define QX_NX_WRITE_ATTRIBUTE_MAPS_H

#include <string>
#include <vector>

struct gco_block;

struct fontid_aspect {
    int font_id;
    double aspect;
};

enum { FONT_CHAR_MAP_MAX = 10 };

struct font_char_map {
    std::string font_name;  // the font number in decimal
    std::vector<int> from;  // character codes, parallel to `to`
    std::vector<int> to;
};

struct attr_map_table {
    std::vector<std::string> from;
    std::vector<std::string> to;
    std::vector<int> max_len;  // 0 when absent
    std::vector<int> is_date;  // 0 when absent
};

struct writer_attribute_tables {
    std::vector<fontid_aspect> fontid_aspect_map;
    font_char_map font_char_maps[FONT_CHAR_MAP_MAX];
    int font_char_map_count;
    std::vector<std::string> valid_attr_list;
    bool valid_attr_list_in_use;  // QXCDATAPROP named a list that was read
    attr_map_table attr_map;
    attr_map_table autoann_attr_map;
    // QX_ATTR_LINE_FONT set at the start of the leg: objects given a null
    // mapped attribute take the line font QX_ATTR_LINE_FONT_NUM (-1 unset).
    bool attr_line_font_set;
    int attr_line_font;
};
extern writer_attribute_tables writer_attrs;

// Entries of the aspect file, in file order; 0 when the file is missing,
// cannot be opened or holds none.
int read_fontid_aspect_map_file(const char *path, std::vector<fontid_aspect> *entries);
// The maps named by QX_FONT_MAP_NUM and the QX_FONT_MAP_NAME and
// QX_FONT_CHAR_MAP_FILE families: 0 when every named map was read, -1
// otherwise (then no map applies). count is the number of maps in use.
int read_font_char_map_files(font_char_map maps[FONT_CHAR_MAP_MAX], int *count);
// Replaces the characters of the dimension texts of the store by the maps
// of their fonts. Returns 0.
int apply_font_char_maps(gco_block *block, const font_char_map *maps, int count);
int read_attr_list_file(const char *path, std::vector<std::string> *list);
int read_attr_map_file(const char *path, attr_map_table *table);
// 1 when the name is in the valid attribute list.
int check_valid_attr_name(const char *name);
// 0 with target set to the mapped name, -2 when it maps to "NO_TRANSLATE",
// -1 when the text has no entry.
int find_attr_mapping(const attr_map_table &table, const char *text, std::string *target);
// Reads the files of the customer-specific mode in their order.
void read_writer_attribute_files(gco_block *block);
// Empties every table.
void free_writer_attribute_tables(void);

#endif
