// The attribute dump file: the pairs of the DESIGN, of every DITTO and of
// each DETAIL the first time a ditto places it, written to a temporary file
// beside the one asked for and renamed over it only once complete, so a
// failed run never leaves half a file under the user's name.
#include "gco/records/attribute_dump.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/util/util_files.h"
#include "frame/util/util_lists.h"
#include "frame/util/util_text.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/os_files.h"

namespace {

// Collects the attributes of store entries as key and value texts and prints them to a file.
// print_gco_attributes reads the include list, opens a temporary file and lets write_dump walk the
// entries. For each entry reported, collect_entity_attribute_pairs filters the rows, joins
// parameter rows into pairs and has format_attribute_values turn ordinary rows into text. The
// include list reaches the collector through g_include, which is set only while
// print_gco_attributes runs, so calls made at other times are not filtered.
enum { PARAM_KEY = 44448, PARAM_VALUE = 44449, LARGE_VALUE = 32000 };

const char *const separator = "\n--------------------------------------------------------------------\n";

// The names of the include list; none: every attribute is listed.
Generic_Char_List *g_include = nullptr;

bool live(const gco_block *store, int id, int type)
{
    const gco_data *e = &store->gco_data[id];
    return e->he_id >= 0 && e->header && e->header->entity_type == type;
}

// The pairs of one entry, or false when it has none.
bool write_pairs(FILE *f, gco_block *store, int id)
{
    Generic_Char_Big_Buffer keys, values;
    collect_entity_attribute_pairs(store, id, &keys, &values);
    if (keys.getCount() == 0)
        return false;
    for (uint32_t i = 0; i < keys.getCount() && i < values.getCount(); ++i)
        fprintf(f, "\t%s = %s\n", keys.getItem(i), values.getItem(i));
    return true;
}

// Asked before a heading is written, so that no heading stands without pairs. It runs the full
// collection just as write_pairs does, so the debug and warning lines of an entry can appear
// twice.
bool has_pairs(gco_block *store, int id)
{
    Generic_Char_Big_Buffer keys, values;
    collect_entity_attribute_pairs(store, id, &keys, &values);
    return keys.getCount() > 0;
}

void write_dump(FILE *f, gco_block *store)
{
    fputs("Attributes in GCO\n\n", f);
    int n = store->num_ents;
    for (int i = 0; i < n; ++i) {
        if (!live(store, i, DESIGN))
            continue;
        if (has_pairs(store, i)) {
            fputs("Design Ent Attrs\n\n", f);
            write_pairs(f, store, i);
        }
        // Only the first live DESIGN entry counts, whether or not it had pairs.
        break;
    }
    std::vector<char> detail_seen((size_t)n, 0);
    for (int i = 0; i < n; ++i) {
        if (!live(store, i, DITTO) || !store->gco_data[i].entity)
            continue;
        int detail = ((const ditto *)store->gco_data[i].entity)->detail_id;
        if (has_pairs(store, i)) {
            fputs(separator, f);
            fprintf(f, "Ditto Ent Attrs - (instance_node) (%d) -> (part_node) (%d) \n\n", i, detail);
            write_pairs(f, store, i);
        }
        // Tested after the ditto's own pairs, so a ditto with detail_id -1 still has those listed.
        // A detail placed by ten dittos is printed at the first one only.
        if (detail < 0 || detail >= n || detail_seen[(size_t)detail])
            continue;
        detail_seen[(size_t)detail] = 1;
        if (has_pairs(store, detail)) {
            fputs(separator, f);
            fprintf(f, "Detail Ent Attrs - (part_node) (%d)\n\n", detail);
            write_pairs(f, store, detail);
        }
    }
    fputs(separator, f);
    fputs(separator, f);
}

// Appends one value text, converted to UTF-8 when it is not.
void add_value(Generic_Char_Big_Buffer *values, const char *text)
{
    if (util_is_valid_utf8(text)) {
        values->addTo(text);
        return;
    }
    char *utf8 = util_latin1_to_utf8(text);
    // A failed conversion still adds an empty value, because values must stay level with keys:
    // write_pairs matches them by index.
    values->addTo(utf8 ? utf8 : "");
    free(utf8);
}

}  // namespace

int format_attribute_values(gco_data *entries, int id, int row, char *buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Emptied before the row is looked at, so a return of 0 past this point leaves an empty
    // string. The collector ignores the result and lists such a row with an empty value.
    buffer[0] = '\0';
    const attributes *list = entries[id].attributes;
    if (!list || row < 0 || row >= list->count)
        return 0;
    const Gco_attribute &a = list->items[row];
    std::string text;
    if (a.type == 't') {
        if (a.count < 1 || !a.values || !a.values[0].t)
            return 0;
        text = a.values[0].t;
        for (char &c : text)
            if (c == '\r' || c == '\n')
                c = ' ';
    } else {
        for (int k = 0; k < a.count && a.values; ++k) {
            char one[64];
            const gco_attr_cell &v = a.values[k];
            switch (a.type) {
            case 'c':
                snprintf(one, sizeof one, "%c", v.c);
                break;
            case 'd':
                snprintf(one, sizeof one, "%.16g", v.d);
                break;
            case 'f':
                snprintf(one, sizeof one, "%.6g", (double)v.f);
                break;
            case 'i':
                snprintf(one, sizeof one, "%d", v.i);
                break;
            case 's':
                snprintf(one, sizeof one, "%d", (int)v.s);
                break;
            default:
                return 0;
            }
            if (k > 0)
                text += ' ';
            text += one;
        }
        if (a.count < 1)
            return 0;
    }
    snprintf(buffer, (size_t)size, "%s", text.c_str());
    return 1;
}

int read_attribute_include_list(const char *path, Generic_Char_List *list)
{
    if (!list)
        return 0;
    list->clear();
    if (!path || !path[0])
        return 0;
    // A list of names is a small regular file: a FIFO or a device under its
    // name would hold or flood the run.
    int why = UTIL_OPEN_CANNOT;
    size_t size = 0;
    char *text = util_read_settings_file(path, &size, &why);
    if (!text) {
        if (why != UTIL_OPEN_CANNOT)
            progress_error("Error - attribute include file %s %s - not read\n", path, util_open_refusal(why));
        return 0;
    }
    std::istringstream in(std::string(text, size));
    free(text);
    for (std::string line; std::getline(in, line);) {
        line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }), line.end());
        list->addTo(line.c_str());
    }
    // The result tells that the file was read, not that it held names: an empty list with result 1
    // becomes a filter that lets no attribute through.
    return 1;
}

void collect_entity_attribute_pairs(gco_block *store, int id, Generic_Char_Big_Buffer *keys,
                                    Generic_Char_Big_Buffer *values)
{
    if (!store || id < 0 || id >= store->num_ents)
        return;
    gco_data *entries = store->gco_data;
    const attributes *list = entries[id].attributes;
    if (!list || !list->items)
        return;
    Generic_Char_Big_Buffer param_keys, param_values;
    for (int row = 0; row < list->count; ++row) {
        const Gco_attribute &a = list->items[row];
        progress_debug("[%d] attr name %s\n", row, a.name);
        // The filter looks at the attribute's own name ahead of the special cases, so it also
        // decides over mass properties and parameter rows.
        if (g_include) {
            if (!g_include->contains(a.name)) {
                progress_debug("Filter Attribute [%s] from node [%d]\n", a.name, id);
                continue;
            }
            progress_debug("Include Attribute[%s] from node[ %d]\n", a.name, id);
        }
        if (a.code == ATTR_MPROPS) {
            double mprops[5];
            if (get_solid_mprops_attribute(entries, id, mprops) == 0) {
                static const char *const names[5] = {"Volume mm3", "Area   mm2", "CofG x mm ", "CofG y mm ",
                                                     "CofG z mm "};
                for (int k = 0; k < 5; ++k) {
                    char value[64];
                    snprintf(value, sizeof value, "%.3f", mprops[k]);
                    keys->addTo(names[k]);
                    values->addTo(value);
                }
            }
            continue;
        }
        // Parameter names and values sit in separate rows, so they are gathered in row order and
        // joined after the loop. A row without text adds an empty entry to hold its place.
        if (a.type == 't' && (a.code == PARAM_KEY || a.code == PARAM_VALUE)) {
            const char *t = a.count > 0 && a.values && a.values[0].t ? a.values[0].t : "";
            (a.code == PARAM_KEY ? param_keys : param_values).addTo(t);
            continue;
        }
        // Room for the text and its terminator, or 64 bytes a number, the size of the piece buffer
        // in format_attribute_values. The limit is set against this room: 500 numbers need 32000
        // bytes and pass, 501 need 32064 and are skipped with a warning.
        size_t room = a.type == 't' ? (a.count > 0 && a.values && a.values[0].t ? strlen(a.values[0].t) + 1 : 1)
                                    : 64 * (size_t)(a.count > 0 ? a.count : 0);
        if (room < 256)
            room = 256;
        if (room > LARGE_VALUE) {
            progress_warning("Very Large (32K plus) attribute detected [%s] (ignored)\n", a.name);
            continue;
        }
        std::vector<char> value(room);
        format_attribute_values(entries, id, row, value.data(), (int)room);
        progress_debug("attr key  = [%s](%d)\n", a.name, (int)strlen(a.name));
        progress_debug("attr val  = [%s](%d)\n", value.data(), (int)strlen(value.data()));
        keys->addTo(a.name);
        add_value(values, value.data());
    }
    uint32_t n = param_keys.getCount();
    // Joined by position, so only with equal counts: keys W, H and values 10, 20 give W = 10 and H
    // = 20, while two keys and one value give nothing, since nothing tells which key lost its
    // value.
    if (n > 0 && n == param_values.getCount()) {
        for (uint32_t k = 0; k < n; ++k) {
            progress_debug("param attr key  = [%s]\n", param_keys.getItem(k));
            progress_debug("param attr val  = [%s]\n", param_values.getItem(k));
            keys->addTo(param_keys.getItem(k));
            add_value(values, param_values.getItem(k));
        }
    }
}

void print_gco_attributes(gco_block *store)
{
    const char *target = translator_options.attributes_file;
    if (!store || !target || !target[0])
        return;
    Generic_Char_List include;
    const char *include_path = translator_options.attr_file_include;
    // g_include points at a local list here, so it must be null again before the function returns.
    if (read_attribute_include_list(include_path, &include))
        g_include = &include;
    std::filesystem::path path(target);
    // The temporary file goes into the target's own directory, since a rename cannot cross file
    // systems: out/attrs.txt gives the directory out, a bare attrs.txt gives the current one.
    std::string dir = path.has_parent_path() ? path.parent_path().string() : ".";
    std::string prefix = "." + path.filename().string() + ".";
    char *temp = nullptr;
    int fd = os_create_unique(dir.c_str(), prefix.c_str(), &temp);
    FILE *f = fd >= 0 ? fdopen(fd, "w") : nullptr;
    bool written = false;
    if (f) {
        // umask can only be read by setting it, hence the second call to put it back. With a mask
        // of 022 the file gets mode 0644, as an ordinary new file would.
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        write_dump(f, store);
        // ferror must be asked before fclose ends the stream, and fclose can itself fail while
        // flushing the last data. Only when both pass is the target replaced.
        written = !ferror(f);
        written = fclose(f) == 0 && written;
        written = written && os_replace_file(temp, target) == 0;
    } else if (fd >= 0) {
        // Reached when fdopen failed: no stream owns the descriptor, so it is closed by hand.
        close(fd);
    }
    if (!written) {
        if (temp)
            std::remove(temp);
        progress_error("Error: cannot write the attribute file %s\n", target);
        translator_options.read_status = 1;
    }
    free(temp);
    g_include = nullptr;
}
