// Parent types of feature references (parent_types.h).
#include "nx_read/features/parent_types.h"

#include "frame/log/run_log.h"
#include "frame/util/util_files.h"
#include "nx_read/core/reader_state.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Sorts the role text of a feature reference into a parent type code by trying three sources, from
// strict to loose: a built-in table of beginnings, an optional user file whose texts may occur
// anywhere in the role, and a search for general words. The first source that yields a code
// decides. The user file is parsed into one cached record that lives as long as the process and is
// replaced when the path, size or time of the file differs. A reference to that record is
// therefore good only until the next load.
struct Prefixes {
    std::vector<const char *> texts;
    int code;
};

// Tried in this order: a longer beginning before a shorter one it starts
// with ("Planar Placement " before "Placement "). The blanks count.
const std::vector<Prefixes> &built_in()
{
    // Row order decides between overlapping beginnings: " Face  from TRIM" also starts with " Face
    // f", so the trim row has to stay above the face reference row. Case counts as well: " Curve
    // from " is an extruded reference, " curve  from SUBDIV" a subdivision curve.
    static const std::vector<Prefixes> table = {
        {{"Tool Body"}, FEAT_PARENT_TOOL_BODY},
        {{"Target Body", " target sheet body", " target", "Target"}, FEAT_PARENT_TARGET_BODY},
        {{" tools", "Body f", " sheet_Body  f", " tool sheet body", "Tool"}, FEAT_PARENT_TOOL_BODY},
        {{"blend_def edge", " edge  f", "blend_def cliff_edge", " Seed Edge"}, FEAT_PARENT_BLEND_DEF_EDGE},
        {{" Reference", " edge_refs"}, FEAT_PARENT_CHAMFER_DEF_EDGE},
        {{"Planar Placement "}, FEAT_PARENT_PLANAR_FACE},
        {{"Placement "}, FEAT_PARENT_PLACEMENT_FACE},
        {{"Horizontal Ref"}, FEAT_PARENT_BOSS_PARMS},
        {{"RPO Target ", "Positioning Target "}, FEAT_PARENT_RPO_TARGET},
        {{"profile entire_ref ", " Curve  from ", " Section  for", "Extrude Section", " Collected Edge",
          "profile String Object "},
         FEAT_PARENT_EXTRUDED_REF},
        {{"guide String Object ", "trajectory String Object "}, FEAT_PARENT_SWEEP_GUIDE},
        {{" Face  from TRIM", " Trim Face  f", " trim_Face  f"}, FEAT_PARENT_TRIM_FACE},
        {{"Face_ref", " face_refs  f", " Face  f", "wall1 Face  f", "wall2 Face  f", " Face  from TAPER",
          " Face  from SUBDIV"},
         FEAT_PARENT_FACE_REF},
        {{" curve  from SUBDIV"}, FEAT_PARENT_SUBDIV_CURVE},
        {{" Edge  from", "edge_def edge  from", "Bend Edge"}, FEAT_PARENT_EDGE_REF},
        {{" smart_point"}, FEAT_PARENT_SMART_POINT},
        {{"Select faces for"}, FEAT_PARENT_SELECTED_FACES},
        {{"Mirror Plane f"}, FEAT_PARENT_MIRROR_PLANE},
        {{"Rotation Axis f "}, FEAT_PARENT_ROTATION_AXIS},
        {{" eids  f"}, FEAT_PARENT_EID_REFS},
        {{" retained_entity  f"}, FEAT_PARENT_RETAINED},
        {{" pierced_face  f"}, FEAT_PARENT_PIERCED_FACE},
        {{"Attachment Face f "}, FEAT_PARENT_ATTACHMENT_FACE},
    };
    return table;
}

// The keywords of the parent type file, code 1 first.
const char *const KEYWORDS[] = {
    "TOOL_BODY",     "TARGET_BODY",  "BLEND_DEF_EDGE", "CHAMFER_DEF_EDGE", "BOSS_PARMS",   "EXTRUDED_REF",
    "TRIM_FACE",     "RPO_TARGET",   "EID_REFS",       "PLANAR_FACE",      "SWEEP_GUIDE",  "PLACEMENT_FACE",
    "ROTATION_AXIS", "FACE_REF",     "SMART_POINT",    "PIERCED_FACE",     "MIRROR_PLANE", "EDGE_REF",
    "RETAINED",      "SUBDIV_CURVE", "ATTACHMENT_FACE"};

// The code is the position in KEYWORDS plus one: TRIM_FACE is the seventh and gives 7. The array
// must therefore keep the order of the enum. It ends at 21, so a file cannot name
// FEAT_PARENT_SELECTED_FACES.
int keyword_code(const std::string &keyword)
{
    for (size_t i = 0; i < sizeof KEYWORDS / sizeof KEYWORDS[0]; i++)
        if (keyword == KEYWORDS[i])
            return (int)i + 1;
    return FEAT_PARENT_NONE;
}

// A role shorter than the prefix does not match: "Placement" without its closing blank fails
// against "Placement ".
bool begins_with(const char *s, const char *prefix)
{
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// A line of the parent type file: its first word and its quoted role text.
struct FileLine {
    // Empty when nothing stands before the quote; such a line still matches roles but yields code
    // 0.
    std::string keyword;
    std::string role;
};

// The file as last read, and what identified it then.
struct ParentFile {
    std::string path;
    bool opened = false;
    // Both are -1 for a file that does not exist, which lets its absence be cached like any other
    // state.
    long long size = -1, mtime = -1;
    std::vector<FileLine> lines;
};
ParentFile &parent_file()
{
    static ParentFile file;
    return file;
}

// Returns the cached lines while path, size and time agree, else parses the file afresh. A file
// that cannot be read gives an empty list, never null.
const ParentFile &load(const char *path)
{
    ParentFile &f = parent_file();
    struct stat st;
    bool exists = stat(path, &st) == 0;
    long long size = exists ? (long long)st.st_size : -1, mtime = exists ? (long long)st.st_mtime : -1;
    if (f.path == path && f.size == size && f.mtime == mtime)
        return f;
    // The identity is stored before reading, so a failed read is remembered too and its error is
    // not repeated for every role.
    f = ParentFile();
    f.path = path;
    f.size = size;
    f.mtime = mtime;
    // A parent type file is a small regular file: a FIFO or a device under
    // its name would hold or flood the run.
    int why = UTIL_OPEN_CANNOT;
    size_t size_read = 0;
    char *text = util_read_settings_file(path, &size_read, &why);
    if (!text) {
        if (why == UTIL_OPEN_CANNOT)
            progress_error("Error - Unable to open file '%s'\n", path);
        else
            progress_error("Error - parent type file '%s' %s - not read\n", path, util_open_refusal(why));
        return f;
    }
    f.opened = true;
    // Built with the explicit length, so a zero byte in the file does not cut the text short. The
    // stream has its own copy, which is why the buffer can be freed at once.
    std::istringstream in(std::string(text, size_read));
    free(text);
    std::string line;
    while (std::getline(in, line)) {
        // With Windows line ends the carriage return would otherwise hide the closing quote from
        // the test below.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A line without a quote, a blank one included, is reported and skipped.
        size_t quote = line.find('\'');
        if (quote == std::string::npos) {
            progress_error("Error - delimit the parent type string with single quotes\n");
            continue;
        }
        FileLine l;
        // The role runs from the first quote to the end of the line, and only a quote in the very
        // last place is removed. The line TRIM_FACE 'cut by' gives the role text cut by.
        l.role = line.substr(quote + 1);
        if (!l.role.empty() && l.role.back() == '\'')
            l.role.pop_back();
        size_t start = line.find_first_not_of(" \t");
        size_t end = line.find_first_of(" \t", start);
        // Ending at the nearer of blank and quote handles a keyword that touches its quote, as in
        // TOOL_BODY'x'. A line that opens with the quote keeps an empty keyword.
        if (start != std::string::npos && start < quote)
            l.keyword = line.substr(start, std::min(end, quote) - start);
        f.lines.push_back(l);
    }
    return f;
}

// Case matters here, so callers pass lower-case words together with the lowered text.
bool holds(const std::string &text, const char *word)
{
    return text.find(word) != std::string::npos;
}

}  // namespace

int read_parent_type_file(const char *role, const char *path)
{
    if (role == nullptr || path == nullptr)
        return FEAT_PARENT_NONE;
    const ParentFile &f = load(path);
    for (const FileLine &l : f.lines) {
        if (qxl_debug_set)
            progress_debug("<FEAT>  User supplied parent type string = '%s'\n", l.role.c_str());
        // An empty role text would match every role: it is passed over.
        if (!l.role.empty() && std::strstr(role, l.role.c_str()) != nullptr) {
            if (qxl_debug_set)
                progress_debug("<FEAT> matching parent type string = '%s', name = %s\n", l.role.c_str(),
                               l.keyword.c_str());
            // The first matching line ends the search even if its keyword is unknown; the result
            // is then 0 and later lines are not tried.
            return keyword_code(l.keyword);
        }
    }
    return FEAT_PARENT_NONE;
}

int get_feat_parent_type(const char *role)
{
    if (role == nullptr)
        return FEAT_PARENT_NONE;
    if (qxl_debug_set)
        progress_debug("<FEAT> - parent string = '%s'\n", role);
    for (const Prefixes &p : built_in())
        for (const char *text : p.texts)
            if (begins_with(role, text))
                return p.code;
    if (const char *file = std::getenv("QXL_PARENT_TYPE_FILE")) {
        // Code 0 from the file is not final: the role goes on to the word search.
        int code = read_parent_type_file(role, file);
        if (code != FEAT_PARENT_NONE)
            return code;
    }
    // Only the presence of the variable counts, whatever its value.
    if (std::getenv("QXL_NO_EXTRA_LOGIC") == nullptr) {
        if (qxl_debug_set) {
            progress_debug("<FEAT> - Warning - initially unrecognised parent string '%s'\n", role);
            progress_debug("<FEAT> - Warning - attempting additional matching logic\n");
        }
        std::string low = role;
        for (char &c : low)
            if (c >= 'A' && c <= 'Z')
                c = (char)(c - 'A' + 'a');
        // The order sets the priority: "my target face" is a target body, because target is tested
        // before face.
        if (holds(low, "target"))
            return FEAT_PARENT_TARGET_BODY;
        if (holds(low, "tool"))
            return FEAT_PARENT_TOOL_BODY;
        // A second word refines the answer: "Chamfer Edge 2" gives the chamfer code, and an edge
        // with neither word is a plain edge reference.
        if (holds(low, "edge"))
            return holds(low, "blend")     ? FEAT_PARENT_BLEND_DEF_EDGE
                   : holds(low, "chamfer") ? FEAT_PARENT_CHAMFER_DEF_EDGE
                                           : FEAT_PARENT_EDGE_REF;
        if (holds(low, "face"))
            return holds(low, "trim")     ? FEAT_PARENT_TRIM_FACE
                   : holds(low, "pierce") ? FEAT_PARENT_PIERCED_FACE
                   : holds(low, "attach") ? FEAT_PARENT_ATTACHMENT_FACE
                                          : FEAT_PARENT_FACE_REF;
    }
    progress_debug("<FEAT> - Warning - unable to recognise parent string '%s' - contact Quillon\n", role);
    return FEAT_PARENT_NONE;
}
