// The CAD property mapping file: read whole lines of any length, the two
// name fields unescaped, and names met written escaped into a file this
// run created, so that the next run reads them back as the same names.
#include "gco/store/cad_property_map.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/util/util_files.h"

namespace {

// One mapping line of the file. Here derive is the third field, whose codes are listed in
// header_lines.
struct cad_mapping {
    std::string source, target;
    int derive = 1;
    std::string default_value, value_type, default_units;
    int reported = 1;  // 1 until the mapping is first found
};

// The count doubles as the state that decides whether a call loads the file, notes names in it or
// searches the mappings.
struct cad_property_table {
    int count = 0;  // 0 nothing loaded, -1 created by this run, else the mappings
    std::string path;
    std::vector<cad_mapping> mappings;
};

// The one table shared by all functions here. Once count is not 0, the path passed by later calls
// is ignored until free_cad_property_map. The strings handed out point into this table.
cad_property_table g_map;

// Every line starts with '#', so both load_map and note_name pass over them when the file is read
// back.
const char *const header_lines[] = {
    "# Mapping from input attribute name to JT property name\n",
    "#\n",
    "# Line Format:-\n",
    "# Source name,Target name,Data derived from,Default Value,Value Type,Default Units\n",
    "#     Data derived from:-\n",
    "#     0 - Do not convert\n",
    "#     1 - Use the source values as given\n",
    "#     2 - Calculate the values form the source data\n",
    "#     3 - Always use the default values\n",
    "#     4 - Use the default values where no other values are found\n",
    "#     5 - Use null values only where no other values are found\n",
    "#     6 - Use the source values as given and hide\n",
    "#\n",
};

// A name as a field of the file: backslashes and commas escaped.
std::string escaped(const std::string &name)
{
    std::string out;
    for (char c : name) {
        // The name a,b\c becomes a\,b\\c.
        if (c == '\\' || c == ',')
            out += '\\';
        out += c;
    }
    return out;
}

// Reverses escaped(). A backslash before any other character, or at the end, is kept, so a
// hand-written C:\dir reads unchanged.
std::string unescaped(const std::string &field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size() && (field[i + 1] == ',' || field[i + 1] == '\\'))
            ++i;
        out += field[i];
    }
    return out;
}

// The end of a name field starting at `from`: the first comma not escaped
// by an odd number of backslashes; npos when none.
size_t name_end(const std::string &line, size_t from)
{
    int backslashes = 0;
    for (size_t i = from; i < line.size(); ++i) {
        // In a\,b,c the comma after b ends the name. In a\\,b the first comma does, because the
        // two backslashes are one escaped backslash.
        if (line[i] == ',' && backslashes % 2 == 0)
            return i;
        backslashes = line[i] == '\\' ? backslashes + 1 : 0;
    }
    return std::string::npos;
}

// The six fields of a mapping line; false when it has another number.
bool split_mapping(const std::string &line, std::vector<std::string> &fields)
{
    fields.clear();
    size_t a = name_end(line, 0);
    if (a == std::string::npos)
        return false;
    size_t b = name_end(line, a + 1);
    if (b == std::string::npos)
        return false;
    // Only the two names are unescaped. The remaining fields are cut at every comma, so they can't
    // contain one, but they may be empty: A,B,1,,, still has six fields.
    fields.push_back(unescaped(line.substr(0, a)));
    fields.push_back(unescaped(line.substr(a + 1, b - a - 1)));
    size_t from = b + 1;
    for (;;) {
        size_t comma = line.find(',', from);
        fields.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    return fields.size() == 6;
}

// Cuts at the first CR or LF, so files with either line ending read alike, then trims spaces and
// tabs at both ends.
std::string stripped(std::string line)
{
    size_t cut = line.find_first_of("\r\n");
    if (cut != std::string::npos)
        line.resize(cut);
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    size_t last = line.find_last_not_of(" \t");
    return line.substr(first, last - first + 1);
}

// A mapping with such a source applies to names that have no line of their own.
bool is_default_source(const std::string &s)
{
    return s.empty() || s == "NULL" || s == "null";
}

void ignore_line(const std::string &line)
{
    progress_debug("Ignoring line in property mapping table :- \"%s\"\n", line.c_str());
}

// The map file's text, read only from a regular file (not through a FIFO
// or a device), of at most 64 MB.
bool read_map_text(const char *path, std::istringstream *in)
{
    int why = 0;
    FILE *f = util_open_regular_file(path, "rb", int64_t(64) << 20, &why);
    if (!f)
        return false;
    std::string text;
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, got);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart, so a
    // partly read file counts as a failure.
    bool ok = !ferror(f);
    fclose(f);
    in->str(text);
    return ok;
}

// Creates the file with its header; the names met are added by lookups.
void create_map_file(const char *path)
{
    // Set before the file is opened, so a failed creation is not tried again on each lookup.
    g_map.count = -1;
    int why = 0;
    FILE *f = util_open_side_file(path, 0, &why);
    if (!f) {
        progress_error("Unable to create CAD Property Mapping file %s\n", path);
        return;
    }
    progress_info("CAD Property File %s : created \n", path);
    for (const char *line : header_lines)
        fputs(line, f);
    // Buffered text may reach the disk only at the close, so a write error can first show here.
    if (fclose(f) != 0)
        progress_error("Unable to create CAD Property Mapping file %s\n", path);
}

void load_map(const char *path)
{
    // Kept for note_name, which opens the file again for each name.
    g_map.path = path;
    std::error_code ec;
    // A file is created only when the path is known not to exist. If the check itself fails, the
    // code goes on and tries to read.
    if (!std::filesystem::exists(path, ec) && !ec) {
        create_map_file(path);
        return;
    }
    std::istringstream in;
    if (!read_map_text(path, &in)) {
        progress_error("Unable to open CAD Property Mapping file %s", path);
        // The count is still 0 here, so the next call tries to load again.
        return;
    }
    std::vector<std::string> fields;
    for (std::string raw; std::getline(in, raw);) {
        std::string line = stripped(raw);
        // The limit applies to the line as it stands in the file, with its surrounding blanks but
        // without the line end.
        size_t length = raw.find_first_of("\r\n");
        if (length == std::string::npos)
            length = raw.size();
        if (line.empty() || line[0] == '#' || length > CAD_PROPERTY_LINE_MAX || !split_mapping(line, fields)) {
            ignore_line(line);
            continue;
        }
        cad_mapping m;
        // An empty source is stored as NULL, which makes the line a default mapping for
        // lookup_cad_property.
        m.source = fields[0].empty() ? "NULL" : fields[0];
        m.target = fields[1].empty() ? "NULL" : fields[1];
        // Text that is not a number gives 0, the code for not converting.
        m.derive = atoi(fields[2].c_str());
        m.default_value = fields[3];
        m.value_type = fields[4];
        m.default_units = fields[5];
        g_map.mappings.push_back(m);
    }
    g_map.count = (int)g_map.mappings.size();
    progress_info("\nCAD Property Mapping file \"%s\" contains %d mappings\n", path, g_map.count);
    for (const cad_mapping &m : g_map.mappings)
        progress_debug("CAD Property Mapping %s, %s, %d, %s, %s,\n", m.source.c_str(), m.target.c_str(), m.derive,
                       m.default_value.c_str(), m.value_type.c_str());
    progress_debug("\n");
}

// A file this run created: the name is added when no line holds it yet.
void note_name(const char *name)
{
    // Lines are compared in escaped form, just as they are written, so the file's names need no
    // unescaping.
    std::string field = escaped(name);
    std::istringstream in;
    if (!read_map_text(g_map.path.c_str(), &in))
        return;  // could not be created: nothing to add to
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#' && line.substr(0, name_end(line, 0)) == field)
            return;
    int why = 0;
    FILE *f = util_open_side_file(g_map.path.c_str(), 1, &why);
    if (!f)
        return;
    // The line maps the name to itself with derive code 1, so the next run passes the property on
    // under its own name. A name A,B is written as A\,B,A\,B,1,0,0,0.
    fprintf(f, "%s,%s,1,0,0,0\n", field.c_str(), field.c_str());
    fclose(f);
}

// Logs a mapping the first time it is found and then stays silent for it. This affects the log
// only; the lookup returns the mapping whatever its derive code.
void report_found(cad_mapping &m)
{
    if (!m.reported)
        return;
    m.reported = 0;
    const char *s = m.source.c_str(), *t = m.target.c_str();
    switch (m.derive) {
    case 0:
        progress_debug("CAD Property %s : Suppressed by CAD Property Mapping\n", s);
        break;
    case 1:
        progress_debug("CAD Property %s : Mapped to %s by CAD Property Mapping\n", s, t);
        break;
    case 6:
        progress_debug("CAD Property %s : Mapped to %s and HIDDEN by CAD Property Mapping\n", s, t);
        break;
    default:
        progress_debug(
            "CAD Property %s : Suppressed by invalid \"derive from\" setting in CAD "
            "Property Mapping\n",
            s);
        break;
    }
}

void no_mapping(const char *name)
{
    progress_debug("No mapping found for CAD Property %s in CAD Property Mapping file\n", name);
}

}  // namespace

// Loads the file on first use. -1 means that this run started with no file, so there are no
// mappings to list.
int cad_property_map_count(const char *path)
{
    if (!path)
        return 0;
    if (g_map.count == 0)
        load_map(path);
    return g_map.count;
}

// Returns 1 with the mapping for a name, or 0 when there is none. An exact source match comes
// first, then the default mapping. The strings stay valid until free_cad_property_map.
int lookup_cad_property(const char *path, const char *name, const char **target, int *derive,
                        const char **default_value, const char **value_type, const char **default_units)
{
    if (!path || !name)
        return 0;
    if (g_map.count == 0)
        load_map(path);
    // In a run that started without a file, names are only collected for the next run; none is
    // mapped.
    if (g_map.count == -1) {
        note_name(name);
        return 0;
    }
    if (g_map.count == 0) {
        no_mapping(name);
        return 0;
    }
    // The first exact match ends the search, while each default mapping replaces the one before,
    // so the last default in the file counts.
    const cad_mapping *fallback = nullptr;
    for (cad_mapping &m : g_map.mappings) {
        if (m.source == name) {
            report_found(m);
            *target = m.target.c_str();
            *derive = m.derive;
            *default_value = m.default_value.c_str();
            *value_type = m.value_type.c_str();
            *default_units = m.default_units.c_str();
            return 1;
        }
        if (is_default_source(m.source))
            fallback = &m;
    }
    // Only *target and *derive are written here, so callers must set the other three outputs
    // beforehand. *target is the caller's own name pointer and lives no longer than that string.
    if (fallback) {
        *target = name;
        *derive = fallback->derive;
        return 1;
    }
    no_mapping(name);
    return 0;
}

// Reads a mapping by position, from 0 to count - 1, and never loads the file, so
// cad_property_map_count or a lookup must have run first.
int get_cad_property_mapping(int index, const char **source, const char **target, int *derive,
                             const char **default_value, const char **value_type, const char **default_units)
{
    if (g_map.count <= 0 || index < 0 || index >= (int)g_map.mappings.size())
        return 0;
    const cad_mapping &m = g_map.mappings[(size_t)index];
    *source = m.source.c_str();
    *target = m.target.c_str();
    *derive = m.derive;
    *default_value = m.default_value.c_str();
    *value_type = m.value_type.c_str();
    *default_units = m.default_units.c_str();
    return 1;
}

// Returns to the state before loading: the next count or lookup reads the file again, and each
// mapping is logged anew. Strings obtained from the table are invalid afterwards.
void free_cad_property_map(void)
{
    g_map = cad_property_table();
}
