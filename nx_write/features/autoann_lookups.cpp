// Annotation text lines and the AUTOANN map and drawing prefix lookups.
#include "nx_write/features/autoann_lookups.h"

#include <cctype>
#include <cstring>

#include "frame/log/run_log.h"
#include "nx_write/core/attribute_maps.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf_drf.h"

namespace {
// Answers small questions for the drawing-part steps from NX annotation data and from tables
// already in memory. The title lookups share one linear search over the AUTOANN map of
// writer_attrs, so the first entry with a title decides its length and date flag. The
// equivalent-title and drawing-prefix lookups work on a map the caller passes in. A missing entry
// is not an error here: callers get 0, the title itself or a default prefix.
const char *const NO_SOURCE = "Not_available";
const size_t SOURCE_PREFIX_MAX = 15;

// The first AUTOANN map entry with that title, or -1.
int first_entry(const char *title)
{
    const attr_map_table &m = writer_attrs.autoann_attr_map;
    // A null title fails the loop condition at once and gives -1, so the callers need no null
    // check of their own.
    for (size_t i = 0; title && i < m.to.size(); i++)
        if (m.to[i] == title)
            return (int)i;
    return -1;
}

// Only a to z are changed, by plain arithmetic, so the result does not depend on the locale and
// other bytes stay as they are.
std::string capitals(const std::string &s)
{
    std::string out = s;
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    return out;
}
}  // namespace

int get_ann_text_lines_ug(tag_t annotation, std::vector<std::string> *lines)
{
    const int mask[4] = {0, 0, 1, 0};
    int cycle = 0, data[10] = {0}, type = 0, form = 0, segments = 0;
    double origin[2] = {0, 0}, angle = 0;
    tag_t ann = annotation;
    // cycle starts at 0 and is handed back to NX on each call to step to the next part. The loop
    // ends when NX returns 0 in it or reports an error, and lines read until then are kept.
    while (UF_DRF_ask_ann_data(&ann, mask, &cycle, data, &type, &form, &segments, origin, &angle) == 0 && cycle != 0) {
        if (nx_writer.debug) {
            char label[32];
            if (cycle == 1)
                snprintf(label, sizeof label, "Dimension %d", (int)annotation);
            else
                snprintf(label, sizeof label, ".............");
            progress_debug("%s Part %d Type %d Modifier %d Nlines %d\n", label, cycle, type, form, segments);
            progress_debug(".............Origin X = %.6g, Y = %.6g, Angle = %.6g\n", origin[0], origin[1], angle);
        }
        if (form != 1 || segments <= 0)
            continue;
        for (int s = 1; s <= segments; s++) {
            char text[UF_DRF_NOTE_ROW_BUFSIZE] = "";
            int length = 0;
            // Segments count from 1. One that cannot be read is left out, and the rest still
            // follow in order.
            if (uc5574(s, data, text, &length) != 0)
                continue;
            lines->push_back(text);
            if (nx_writer.debug) {
                progress_debug(".............Text Line = %s (%d characters)\n", text, (int)strlen(text));
                progress_debug(".............Dim text = %s\n", text);
            }
        }
    }
    return 0;
}

int attr_map_max_len(const char *title)
{
    const int i = first_entry(title);
    const attr_map_table &m = writer_attrs.autoann_attr_map;
    // The map keeps its columns in separate vectors, so the index found in the titles is checked
    // against this column before use.
    return i >= 0 && (size_t)i < m.max_len.size() ? m.max_len[i] : 0;
}

int attr_map_is_date(const char *title)
{
    const int i = first_entry(title);
    const attr_map_table &m = writer_attrs.autoann_attr_map;
    return i >= 0 && (size_t)i < m.is_date.size() ? m.is_date[i] : 0;
}

int get_equivalent_attr_titles(const attr_map_table &map, const char *title, std::vector<std::string> *titles)
{
    titles->clear();
    const std::string wanted = title ? title : "";
    const std::string *source = nullptr;
    for (size_t i = 0; i < map.to.size() && i < map.from.size(); i++)
        if (map.to[i] == wanted && map.from[i] != NO_SOURCE) {
            source = &map.from[i];
            break;
        }
    if (source != nullptr) {
        if (nx_writer.debug)
            progress_debug("<INFO> - attr '%s', orig_name = '%s'\n", wanted.c_str(), source->c_str());
        // With entries A from S, B from T and C from S, asking for A gives A and C. Titles are not
        // made unique.
        for (size_t i = 0; i < map.to.size() && i < map.from.size(); i++)
            if (map.from[i] == *source)
                titles->push_back(map.to[i]);
    } else {
        titles->push_back(wanted);
    }
    if (nx_writer.debug) {
        progress_debug("<ATTR> - val '%s' has %d equivalent mappings\n", wanted.c_str(), (int)titles->size());
        for (size_t i = 0; i < titles->size(); i++)
            progress_debug("<ATTR> - mapped val %d = '%s'\n", (int)i, (*titles)[i].c_str());
    }
    return (int)titles->size();
}

int map_dwg_prefix(const char *drawing, const std::vector<dwg_prefix_entry> *map, std::string *prefix)
{
    const std::string name = drawing ? drawing : "";
    *prefix = "dr";
    bool found = false;
    // The inner break leaves only the sources of one entry; found is what stops the outer loop.
    for (size_t e = 0; map && !found && e < map->size(); e++)
        for (const std::string &full : (*map)[e].sources) {
            const std::string source = full.substr(0, SOURCE_PREFIX_MAX);
            // An empty source would compare equal to the start of every name and hide the entries
            // after it.
            if (source.empty())
                continue;
            // Only the source is capitalised, not the name: source "ab" fits names beginning "ab"
            // or "AB", but not "Ab".
            if (name.compare(0, source.size(), source) == 0 || name.compare(0, source.size(), capitals(source)) == 0) {
                *prefix = (*map)[e].prefix;
                found = true;
                break;
            }
        }
    if (nx_writer.debug)
        progress_info("<INFO> - Orig Dwg '%s' maps to dwg prefix (%d) '%s'\n", name.c_str(), found ? 1 : 0,
                      prefix->c_str());
    return 0;
}
