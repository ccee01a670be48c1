// Mapping files of the customer-specific mode. Each file is optional; a
// missing or unreadable one leaves its table empty with a message.
#include "nx_write/core/attribute_maps.h"
#include "frame/util/util_files.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"

writer_attribute_tables writer_attrs;

namespace {
bool accessible(const char *path)
{
    return path && path[0] && access(path, R_OK) == 0;
}

// Lines of a file, each at most 255 characters; a longer line is read in
// pieces, each piece a line of its own. The newline is kept.
template <typename Each>
void each_line(FILE *f, Each each)
{
    char line[256];
    while (fgets(line, sizeof line, f))
        if (!each(line))
            break;
}

bool comment_or_blank(const char *line, char mark)
{
    return line[0] == mark || line[0] == ' ';
}

std::string env_text(const char *name)
{
    const char *v = getenv(name);
    return v ? v : "";
}
}  // namespace

int read_fontid_aspect_map_file(const char *path, std::vector<fontid_aspect> *entries)
{
    entries->clear();
    if (!accessible(path)) {
        progress_info("Fontid aspect ratio mapping file '%s' does not exist or is not accessible\n", path ? path : "");
        return 0;
    }
    int why = UTIL_OPEN_CANNOT;
    FILE *f = util_open_settings_file(path, &why);
    if (!f) {
        if (why != UTIL_OPEN_CANNOT)
            progress_error("Error - fontid aspect ratio mapping file '%s' %s - not read\n", path,
                           util_open_refusal(why));
        else
            progress_error("Error opening fontid aspect ratio mapping file '%s'\n", path);
        return 0;
    }
    each_line(f, [&](const char *line) {
        fontid_aspect e;
        if (!comment_or_blank(line, '#') && sscanf(line, "%d%lf", &e.font_id, &e.aspect) == 2)
            entries->push_back(e);
        return true;
    });
    fclose(f);
    if (nx_writer.debug) {
        progress_debug("<INFO> - Fontid => Aspect mappings :-\n");
        for (const fontid_aspect &e : *entries)
            progress_debug("<INFO> - Fontid '%d' maps to aspect ratio '%f'\n", e.font_id, e.aspect);
    }
    return (int)entries->size();
}

namespace {
int read_one_char_map(const std::string &file, font_char_map *map)
{
    if (!accessible(file.c_str())) {
        progress_info("Font char mapping file '%s' does not exist or is not accessible\n", file.c_str());
        return -1;
    }
    int why = UTIL_OPEN_CANNOT;
    FILE *f = util_open_settings_file(file.c_str(), &why);
    if (!f) {
        if (why != UTIL_OPEN_CANNOT)
            progress_error("Error - font char mapping file '%s' %s - not read\n", file.c_str(), util_open_refusal(why));
        else
            progress_error("Error opening Font char mapping file '%s'\n", file.c_str());
        return -1;
    }
    map->from.clear();
    map->to.clear();
    each_line(f, [&](const char *line) {
        if (comment_or_blank(line, '*'))
            return true;
        int from = 0, to = 0;
        if (sscanf(line, "%d %d", &from, &to) == 2) {
            map->from.push_back(from);
            map->to.push_back(to);
            if (nx_writer.debug)
                progress_debug("<FONT> - char '%c'(%d) mapped to '%c' (%d)\n", (char)from, from, (char)to, to);
        }
        return true;
    });
    fclose(f);
    if (map->from.empty())
        return -1;
    if (nx_writer.debug) {
        progress_debug("<FONT> - Char mappings applicable to font '%s'\n", map->font_name.c_str());
        for (size_t i = 0; i < map->from.size(); i++)
            progress_debug("<FONT> - char mapped '%d' to '%d'\n", map->from[i], map->to[i]);
    }
    return 0;
}
}  // namespace

int read_font_char_map_files(font_char_map maps[FONT_CHAR_MAP_MAX], int *count)
{
    const char *num = getenv("QX_FONT_MAP_NUM");
    int wanted = num ? atoi(num) : 1;
    // More maps than there are slots are not read.
    if (wanted > FONT_CHAR_MAP_MAX)
        wanted = FONT_CHAR_MAP_MAX;
    if (wanted < 0)
        wanted = 0;
    *count = 0;
    for (int n = 1; n <= wanted; n++) {
        char font_var[64], file_var[64];
        if (n == 1) {
            snprintf(font_var, sizeof font_var, "QX_FONT_MAP_NAME");
            snprintf(file_var, sizeof file_var, "QX_FONT_CHAR_MAP_FILE");
        } else {
            snprintf(font_var, sizeof font_var, "QX_FONT_MAP_NAME_%d", n);
            snprintf(file_var, sizeof file_var, "QX_FONT_CHAR_MAP_FILE_%d", n);
        }
        const char *file = getenv(file_var);
        const char *font = getenv(font_var);
        if (!file) {
            progress_info("Font char mapping file env '%s' not set\n", file_var);
            continue;
        }
        if (!font) {
            progress_info("Font char mapping fontname env '%s' not set\n", font_var);
            continue;
        }
        font_char_map *map = &maps[*count];
        map->font_name = font;
        if (read_one_char_map(file, map) != 0) {
            *count = 0;
            return -1;
        }
        (*count)++;
    }
    return 0;
}

int apply_font_char_maps(gco_block *block, const font_char_map *maps, int count)
{
    for (int i = 0; block && i < block->num_ents; i++) {
        gco_data *e = &block->gco_data[i];
        if (!e->header || e->header->entity_type != DIMENSION2 || !e->entity)
            continue;
        dimension2 *dim = (dimension2 *)e->entity;
        for (int t = 0; t < dim->ntext && dim->text; t++) {
            Gco_char_block2 *tb = dim->text[t];
            if (!tb)
                break;
            for (int st = 0; st < tb->nstxt && tb->stxt; st++) {
                dim2_subtext *sub = tb->stxt[st];
                // UTF-8 texts (font -2) hold bytes, not character codes.
                if (!sub || !sub->string || !sub->string->gco_chars || sub->params.font_id == -2)
                    continue;
                for (int m = 0; m < count; m++) {
                    if (atoi(maps[m].font_name.c_str()) != sub->params.font_id)
                        continue;
                    for (int c = 0; c < sub->string->nchars; c++) {
                        int32_t &ch = sub->string->gco_chars[c];
                        for (size_t k = 0; k < maps[m].from.size(); k++) {
                            if (ch != maps[m].from[k])
                                continue;
                            if (nx_writer.debug)
                                progress_debug(
                                    "<FONT> - gco id %d, itext = %d, stxt = %d, nchar = "
                                    "%d ('%d' => '%d')\n",
                                    i, t, st, c, ch, maps[m].to[k]);
                            ch = maps[m].to[k];
                            break;
                        }
                    }
                }
            }
        }
    }
    return 0;
}

int read_attr_list_file(const char *path, std::vector<std::string> *list)
{
    list->clear();
    if (!accessible(path)) {
        progress_info("Attr file '%s' does not exist or is not accessible\n", path ? path : "");
        return -1;
    }
    int why = UTIL_OPEN_CANNOT;
    FILE *f = util_open_settings_file(path, &why);
    if (!f) {
        if (why != UTIL_OPEN_CANNOT)
            progress_error("Error - attr file '%s' %s - not read\n", path, util_open_refusal(why));
        else
            progress_error("Error opening attr file '%s'\n", path);
        return -1;
    }
    each_line(f, [&](const char *line) {
        if (line[0] == '$')
            return false;
        if (comment_or_blank(line, '*'))
            return true;
        char name[256] = "", kind[256] = "";
        if (sscanf(line, "%255s %255s", name, kind) < 1)
            return true;
        for (char *k = kind; *k; k++)
            *k = (char)tolower((unsigned char)*k);
        list->push_back(name);
        if (nx_writer.debug)
            progress_debug("<ATTR> - '%s' (%s) added to valid attr list\n", name, kind);
        return true;
    });
    fclose(f);
    return list->empty() ? -1 : 0;
}

int read_attr_map_file(const char *path, attr_map_table *table)
{
    *table = attr_map_table();
    if (!accessible(path)) {
        progress_error("Attr mapping file '%s' does not exist or is not accessible\n", path ? path : "");
        return -1;
    }
    int why = UTIL_OPEN_CANNOT;
    FILE *f = util_open_settings_file(path, &why);
    if (!f) {
        if (why != UTIL_OPEN_CANNOT)
            progress_error("Error - attr mapping file '%s' %s - not read\n", path, util_open_refusal(why));
        else
            progress_error("Error opening attr mapping file '%s'\n", path);
        return -1;
    }
    each_line(f, [&](const char *line) {
        if (comment_or_blank(line, '*'))
            return true;
        char from[256] = "", to[256] = "";
        int max_len = 0, is_date = 0;
        if (sscanf(line, "%255s %255s %d %d", from, to, &max_len, &is_date) < 2)
            return true;
        table->from.push_back(from);
        table->to.push_back(to);
        table->max_len.push_back(max_len);
        table->is_date.push_back(is_date);
        if (nx_writer.debug) {
            progress_debug("<ATTR> - attr '%s' mapped to '%s', max_len = %d", from, to, max_len);
            progress_continue(is_date ? ", is DATE format\n" : "\n");
        }
        return true;
    });
    fclose(f);
    if (nx_writer.debug)
        for (size_t i = 0; i < table->from.size(); i++)
            progress_debug("<ATTR> - attr mapped '%s' to '%s', max_len = %d\n", table->from[i].c_str(),
                           table->to[i].c_str(), table->max_len[i]);
    return table->from.empty() ? -1 : 0;
}

int check_valid_attr_name(const char *name)
{
    if (!name)
        return 0;
    for (const std::string &n : writer_attrs.valid_attr_list)
        if (n == name) {
            if (nx_writer.debug)
                progress_debug("<ATTR> - attrname '%s' is valid\n", name);
            return 1;
        }
    return 0;
}

int find_attr_mapping(const attr_map_table &table, const char *text, std::string *target)
{
    for (size_t i = 0; text && i < table.from.size(); i++) {
        if (table.from[i] != text)
            continue;
        *target = table.to[i];
        return table.to[i] == "NO_TRANSLATE" ? -2 : 0;
    }
    return -1;
}

void free_writer_attribute_tables(void)
{
    writer_attrs.fontid_aspect_map.clear();
    for (font_char_map &m : writer_attrs.font_char_maps)
        m = font_char_map();
    writer_attrs.font_char_map_count = 0;
    writer_attrs.valid_attr_list.clear();
    writer_attrs.valid_attr_list_in_use = false;
    writer_attrs.attr_map = attr_map_table();
    writer_attrs.autoann_attr_map = attr_map_table();
    writer_attrs.attr_line_font_set = false;
    writer_attrs.attr_line_font = -1;
}

void read_writer_attribute_files(gco_block *block)
{
    free_writer_attribute_tables();
    if (!translator_options.krw_option)
        return;
    std::string aspect = env_text("QX_FONTID_ASPECT_MAPFILE");
    if (!aspect.empty())
        read_fontid_aspect_map_file(aspect.c_str(), &writer_attrs.fontid_aspect_map);
    if (getenv("QX_FONT_MAP_NAME") && getenv("QX_FONT_CHAR_MAP_FILE") &&
        read_font_char_map_files(writer_attrs.font_char_maps, &writer_attrs.font_char_map_count) == 0)
        apply_font_char_maps(block, writer_attrs.font_char_maps, writer_attrs.font_char_map_count);
    std::string list = env_text("QXCDATAPROP");
    if (list.empty() || read_attr_list_file(list.c_str(), &writer_attrs.valid_attr_list) != 0) {
        // Without a list no attribute is mapped.
        writer_attrs.valid_attr_list.clear();
        return;
    }
    writer_attrs.valid_attr_list_in_use = true;
    const char *line_font = getenv("QX_ATTR_LINE_FONT");
    if (line_font) {
        writer_attrs.attr_line_font_set = true;
        const char *number = getenv("QX_ATTR_LINE_FONT_NUM");
        writer_attrs.attr_line_font = number ? atoi(number) : -1;
        if (nx_writer.debug) {
            progress_debug("<ATTR> - Entities with '%s' attribute will be created with this font\n", line_font);
            if (number)
                progress_debug("<FONT> - Linefont set to '%d'\n", writer_attrs.attr_line_font);
        }
    }
    std::string autoann = env_text("QXC_AUTOANN_ATTR_MAP");
    if (!autoann.empty()) {
        progress_debug("<ATTR> - AUTOANN attr mapping table '%s'\n", autoann.c_str());
        read_attr_map_file(autoann.c_str(), &writer_attrs.autoann_attr_map);
    }
    std::string names = env_text("QXC_ATTR_MAP");
    if (!names.empty()) {
        progress_debug("<ATTR> - ATTRIBUTE mapping table '%s'\n", names.c_str());
        read_attr_map_file(names.c_str(), &writer_attrs.attr_map);
    }
}
