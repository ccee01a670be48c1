// Font mapping of source texts to NX fonts, and the metrics of NX fonts.
#include "nx_write/dimensions/font_mapping.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/util/util_files.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ugfont.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns the font of a source text into an NX font name and, on request, into its position in the
// displayed part's font table. One process-wide state holds the user's mapping pairs: the first
// call of map_text_font_ug fills it, later calls only search it, and the reset function empties
// it. Which lookup applies depends on nx_writer.source_system: numeric ids, exact names or name
// fragments. The character metrics are separate from that state; they come from a text file per
// font or from formulas kept here.
struct font_pair {
    std::string source;
    std::string target;
};

// The read flag records the attempt, not its success, so a missing or refused file is not tried
// again for each text.
struct font_map_state {
    bool read = false;
    bool listed = false;
    std::string file;
    std::vector<font_pair> pairs;
};

// The static local is built on the first call, and every function here works on this same object.
font_map_state &font_map()
{
    static font_map_state state;
    return state;
}

// Indexed directly by the CADDS font id, so the order of entries is the mapping: id 4 gives
// "slimfont", id 6 "futura". Slot 0 only keeps the index aligned, as the lookup accepts ids 1 to
// 29.
const char *const cadds_fonts[30] = {"blockvar", "blockvar", "full_leroy", "fastfont", "slimfont", "full_leroy",
                                     "futura",   "lubalins", "lubalins",   "blockvar", "blockvar", "blockvar",
                                     "blockvar", "blockvar", "greek",      "helvet",   "iso_font", "iso_font",
                                     "blockvar", "blockvar", "blockvar",   "blockvar", "blockvar", "iso_font",
                                     "blockvar", "blockvar", "full_leroy", "blockvar", "blockvar", "blockvar"};

std::string lower(std::string s)
{
    // The cast to unsigned char is needed because tolower is undefined for the negative values a
    // plain char can hold.
    for (char &c : s)
        c = (char)std::tolower((unsigned char)c);
    return s;
}

// Writes the first offending character to *bad and leaves it alone on success. An empty string
// counts as all digits.
bool all_digits(const std::string &s, char *bad)
{
    for (char c : s)
        if (!std::isdigit((unsigned char)c)) {
            *bad = c;
            return false;
        }
    return true;
}

// One line of the mapping file; false when reading stops.
bool take_mapping_line(font_map_state &m, char *text, int line_no)
{
    // Only a '#' in the very first column makes a comment line; the test comes before any
    // trimming.
    if (text[0] == '#')
        return true;
    std::string line = lower(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    std::vector<std::string> words;
    // Splits on runs of blanks and tabs. "12  Futura extra" gives "12", "futura" and "extra"; the
    // first two are used and later words are ignored.
    for (size_t at = 0; at < line.size();) {
        size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string::npos)
            break;
        size_t end = line.find_first_of(" \t", start);
        if (end == std::string::npos)
            end = line.size();
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    // An empty line has no words, so it is warned about too; returning true keeps the reading
    // going.
    if (words.size() < 2) {
        progress_warning("Warning - Invalid line '%s' in supplied font file ignored\n", line.c_str());
        return true;
    }
    const std::string &source = words[0], &target = words[1];
    // The target limit of 47 leaves one byte for the terminator in a buffer of FONT_NAME_BUFSIZE.
    if (source.size() > (size_t)FONT_MAP_SOURCE_MAX || target.size() > (size_t)FONT_MAP_TARGET_MAX) {
        progress_warning("Warning - Font name too long in line %d of font file (%s) - line ignored\n", line_no,
                         m.file.c_str());
        return true;
    }
    char bad = 0;
    // Source system 0 looks fonts up by number, so its source word must be numeric; other systems
    // may use names here.
    if (nx_writer.source_system == 0 && !all_digits(source, &bad)) {
        progress_warning("Warning - CADDS text font error in user supplied mapping file '%s'\n", m.file.c_str());
        progress_warning("        - non digit '%c' in cadds font id '%s'\n", bad, source.c_str());
        progress_warning("        - line ignored\n");
        return true;
    }
    // Lines dropped by the checks above do not count towards the limit. With 100 pairs stored, the
    // next line that gets this far ends the reading.
    if (m.pairs.size() >= (size_t)FONT_MAP_MAX_PAIRS) {
        progress_warning("Warning - Max no. of mapping fonts (%d) in file (%s) exceeded\n", FONT_MAP_MAX_PAIRS,
                         m.file.c_str());
        progress_warning("        - Mapping beyond line %d ignored\n", line_no);
        return false;
    }
    // atoi gives 0 for a word that does not start with a number, so ordinary font names pass this
    // range test.
    int id = std::atoi(source.c_str());
    if (id >= 30) {
        progress_warning("Warning - CADDS numeric text font id supplied (%d) in mapping file (%s)\n", id,
                         m.file.c_str());
        progress_warning("          is greater than max allowable (%d) - line ignored\n", 29);
        return true;
    }
    // Duplicates are kept, but the lookups stop at the first match, so the earliest line for a
    // source font wins.
    m.pairs.push_back({source, target});
    return true;
}

void read_mapping_file(font_map_state &m)
{
    m.read = true;
    // The command-line word names the file and wins over the environment.
    bool from_command_line = translator_options.text_font_mapping == 1 && translator_options.text_font_file &&
                             *translator_options.text_font_file;
    const char *file = from_command_line ? translator_options.text_font_file : getenv("QX_TFONT_FILE");
    // Having no file is a normal case: the pairs stay empty, which also silences the "not in
    // mapping file" warnings later.
    if (!file || !*file)
        return;
    m.file = std::string(file).substr(0, 255);
    progress_debug("\n");
    progress_debug("<FONT_INFO> - User specified font mapping file '%s' %s\n", m.file.c_str(),
                   from_command_line ? "via command line arg" : "via environment variable");
    progress_debug("\n");
    progress_debug("<FONT_INFO> - Processing font mapping file '%s'....\n", m.file.c_str());
    // A mapping file is a small regular file: a FIFO or a device under its
    // name would hold or flood the run.
    int refusal = UTIL_OPEN_CANNOT;
    FILE *f = util_open_settings_file(m.file.c_str(), &refusal);
    if (!f) {
        // errno explains only a failed open; the other refusals have their own text. The reason is
        // fetched before any output, since printing may change errno.
        const char *why = refusal == UTIL_OPEN_CANNOT ? strerror(errno) : util_open_refusal(refusal);
        fprintf(stderr, "Error opening user specified text font mapping file (%s)\n", m.file.c_str());
        fprintf(stderr, " %s - default mapping used\n", why);
        progress_error("Error opening user specified text font mapping file (%s)\n", m.file.c_str());
        progress_error(" %s - default mapping used\n", why);
        return;
    }
    char text[256];
    int line_no = 0;
    while (fgets(text, sizeof text, f)) {
        size_t len = strlen(text);
        // Without a newline the line was either cut by the buffer or is the last of the file. The
        // loop below discards the rest of a cut line, so line_no keeps counting real lines of the
        // file.
        bool whole = len > 0 && text[len - 1] == '\n';
        ++line_no;
        bool go_on = take_mapping_line(m, text, line_no);
        // A line longer than the buffer: the rest of it is not a line.
        while (!whole && !feof(f)) {
            int c = fgetc(f);
            if (c == '\n' || c == EOF)
                break;
        }
        if (!go_on)
            break;
    }
    fclose(f);
    if (!m.listed) {
        m.listed = true;
        progress_debug("\n");
        progress_debug("User font mappings\n");
        progress_debug("==================\n");
        progress_debug("Source font --mapped to--> Target font\n");
        for (const font_pair &p : m.pairs)
            progress_debug("%-16.16s -->    %-16.16s\n", p.source.c_str(), p.target.c_str());
        progress_debug("\n");
    }
}

// Cuts the name to 47 characters and always terminates it, so the target must have
// FONT_NAME_BUFSIZE bytes.
void set_name(char *out, const std::string &name)
{
    snprintf(out, FONT_NAME_BUFSIZE, "%s", name.c_str());
}

// The name a font-name system gives; *try_source when the source name is
// to be tried first.
std::string font_by_name(const std::string &name, bool *try_source)
{
    static const char *const rules[][2] = {{"full_leroy", "full_leroy"}, {"leroy", "leroy"},  {"greek", "greek"},
                                           {"helvet", "helvet"},         {"futur", "futura"}, {"iso", "iso_font"}};
    // The first fragment found anywhere in the name wins, so "full_leroy" must stand before
    // "leroy", which it contains. For example "futura_bold" contains "futur" and gives "futura".
    // The name has to be in lower case already.
    for (const auto &r : rules)
        if (name.find(r[0]) != std::string::npos)
            return r[1];
    *try_source = true;
    return "blockfont";
}

// Starting the cycle from NULL_TAG finds the first font table of the displayed part. A part
// without one gives -1, so callers need only test for a non-zero status.
int add_font(const char *name, int *index)
{
    tag_t table = NULL_TAG;
    int status = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table);
    if (status == 0 && table == NULL_TAG)
        status = -1;
    return status != 0 ? status : UF_UGFONT_add_font(table, index, name);
}

}  // namespace

void reset_font_mapping_ug(void)
{
    // Assigning a fresh state also clears the listing flag, so the next file read is listed in the
    // log again.
    font_map() = font_map_state();
}

// Works in two stages: the source system's rule picks a name, which is written to nx_font, and
// then, if wanted, that name is added to the font table with fallbacks. nx_font ends up holding
// the font really added.
int map_text_font_ug(int font_id, char *font_name, char *nx_font, int add)
{
    font_map_state &m = font_map();
    bool trace = getenv("QXL_TFONT_DEBUG") != nullptr;
    // Must come before the file is read, because the line checks depend on the source system. The
    // change is made in the shared writer, so it outlasts this call.
    if (translator_options.krw_option)
        nx_writer.source_system = 0;
    if (!m.read)
        read_mapping_file(m);
    std::string name = font_name ? font_name : "";
    bool try_source = false;
    std::string chosen;
    int system = nx_writer.source_system;
    if (system == 0) {
        // The stored word is compared as a number, so a line for "07" matches font id 7.
        for (const font_pair &p : m.pairs)
            if (std::atoi(p.source.c_str()) == font_id) {
                chosen = p.target;
                if (trace)
                    progress_debug("<FONT_INFO> - CADDS font id '%d' mapped to '%s'\n", font_id, chosen.c_str());
                break;
            }
        if (chosen.empty()) {
            if (!m.pairs.empty())
                progress_warning("Warning - CADDS font id (%d) not in mapping file (%s)\n", font_id, m.file.c_str());
            // Ids with a built-in entry use it even under the KRW option; only 0, negative ids and
            // ids above 29 go on to the defaults.
            if (font_id >= 1 && font_id <= 29) {
                chosen = cadds_fonts[font_id];
                progress_debug("        - using default mapping (%s)\n", chosen.c_str());
            } else if (translator_options.krw_option) {
                const char *def = getenv("QX_DEFAULT_FONT");
                // The id range is tested first: id 100 gives "chinesef" even when QX_DEFAULT_FONT
                // is set, while id 40 takes the variable, or "krw_latin" without it.
                chosen = font_id >= 96 && font_id <= 127 ? "chinesef" : def ? def : "krw_latin";
                progress_debug("        - using default font (%s)\n", chosen.c_str());
            } else {
                chosen = "blockvar";
                progress_debug("        - using default font (%s)\n", chosen.c_str());
            }
        }
    } else if (system == 1) {
        // The comparison is case-sensitive. "DSUS" must match in full, whereas any name starting
        // with "KAN" gives "kanji"; an empty name falls through to "blockfont".
        chosen = name == "DSUS" ? "leroy" : name.compare(0, 3, "KAN") == 0 ? "kanji" : "blockfont";
    } else if (system == 5) {
        // Tested ahead of the user's pairs, so a mapping file cannot redirect this name.
        if (name == "KANJ") {
            chosen = "kanji";
        } else {
            for (const font_pair &p : m.pairs)
                if (p.source == name) {
                    chosen = p.target;
                    if (trace)
                        progress_debug("<FONT_INFO> - Font '%s' mapped to '%s'\n", name.c_str(), chosen.c_str());
                    break;
                }
            if (chosen.empty()) {
                chosen = name;
                if (!m.pairs.empty())
                    progress_warning("Warning - font (%s) not in mapping file (%s)\n", name.c_str(), m.file.c_str());
            }
        }
    } else {
        name = lower(name);
        // The caller's own string is changed as well as the local copy, so font_name must be
        // writable here.
        if (font_name)
            for (char *c = font_name; *c; ++c)
                *c = (char)std::tolower((unsigned char)*c);
        chosen = font_by_name(name, &try_source);
    }
    set_name(nx_font, chosen);
    if (!add)
        return 0;
    int index = -1;
    // Reached with try_source only when no fragment rule matched. For "arial" the chosen name is
    // "blockfont", but "arial" is tried first and replaces it in nx_font if the part accepts it.
    if (try_source && !name.empty() && add_font(name.c_str(), &index) == 0) {
        set_name(nx_font, name);
        return index;
    }
    if (add_font(nx_font, &index) == 0)
        return index;
    progress_warning("Warning - '%s' font is not available - using 'blockfont'\n", nx_font);
    set_name(nx_font, "blockfont");
    // Last resort: if this fails too, the write is flagged as failed and the caller gets -1, with
    // nx_font still naming "blockfont".
    int status = add_font("blockfont", &index);
    if (status != 0) {
        set_write_error_indicator();
        progress_error("Error %d adding blockfont to FTE\n", status);
        return -1;
    }
    return index;
}

namespace {

bool wide_symbol(int c)
{
    return (c >= 130 && c <= 133) || c == 137 || c == 139 || (c >= 150 && c <= 165) || (c >= 167 && c <= 176);
}

// The built-in tables: fixed-width for every font but "full-leroy".
void builtin_metrics(bool proportional, double m[256][3])
{
    // Each entry holds advance, blank and gap in that order. The single codes must be tested
    // before wide_symbol and the general range from 127 up, which would otherwise claim 131, 133,
    // 137, 171, 172 and 200.
    for (int c = 0; c < 256; c++) {
        double *e = m[c];
        if (c < 32) {
            e[0] = e[1] = e[2] = 0;
        } else if (c == 32) {
            // A space is all blank: its blank equals its whole advance.
            e[0] = e[1] = proportional ? 0.5938 : 0.9896, e[2] = 0;
        } else if (c == 200) {
            e[0] = e[1] = proportional ? 0.8021 : 0.9896, e[2] = 0;
        } else if (c == 131) {
            e[0] = proportional ? 2.3 : 2.1, e[1] = proportional ? 1.3 : 1.1, e[2] = 0;
        } else if (c == 133 || c == 137) {
            e[0] = proportional ? 2.3 : 2.1, e[1] = proportional ? 0.3 : 0.1, e[2] = 0;
        } else if (c == 171 || c == 172) {
            e[0] = 5.11, e[1] = 0, e[2] = 0;
        } else if (wide_symbol(c)) {
            e[0] = 1.0896, e[1] = 0.1, e[2] = 0;
        } else if (c >= 127) {
            e[0] = proportional ? 0.5826 : 0.9896, e[1] = proportional ? 0.0737 : 0.3246;
            e[2] = proportional ? 0.27 : 0.09;
        } else if (!proportional) {
            e[0] = 0.9896, e[1] = c == 'I' ? 0.7917 : c == 'i' ? 0.9479 : 0.1979, e[2] = 0.09;
        } else {
            e[0] = c == 'A' ? 0.6562 : c == 'I' ? 0.1562 : c == 'M' ? 0.7917 : c == 'i' ? 0.1458 : 0.5826;
            e[1] = c == 'A' ? 0 : c == 'I' ? 0.0563 : c == 'M' ? 0.0104 : c == 'i' ? 0.0354 : 0.0737;
            e[2] = 0.27;
        }
    }
}

}  // namespace

void load_font_metrics(const char *nx_font, double metrics[256][3])
{
    const char *dir = getenv("QX_TFONT_DIR");
    std::string font = nx_font ? nx_font : "";
    if (dir && *dir) {
        // The first separator found in the directory name is reused for the join, so "C:\fonts"
        // gets a backslash; a name without any gets '/'.
        const char *sep = strpbrk(dir, "/\\");
        std::string path = std::string(dir) + (sep ? *sep : '/') + font + ".txt";
        int refusal = UTIL_OPEN_CANNOT;
        FILE *f = util_open_settings_file(path.c_str(), &refusal);
        // Texts load their font's metrics one by one: a refused file is
        // named once.
        static std::vector<std::string> refused;
        // A file that simply cannot be opened is passed over in silence, since having no metric
        // file for a font is normal.
        if (!f && refusal != UTIL_OPEN_CANNOT && std::find(refused.begin(), refused.end(), path) == refused.end()) {
            refused.push_back(path);
            progress_warning("Warning - font metrics file %s %s - built-in metrics used\n", path.c_str(),
                             util_open_refusal(refusal));
        }
        char line[256];
        // An empty file fails here and falls through to the built-in tables.
        if (f && fgets(line, sizeof line, f)) {
            int code = 0;
            double v[3] = {0, 0, 0};
            sscanf(line, "%d %lf %lf %lf", &code, &v[0], &v[1], &v[2]);
            // The first line fills all 256 entries, so characters without a line of their own have
            // values. Only if its code is 0 are further lines read: "0 0.8 0.1 0.2" then "65 0.9"
            // gives entry 65 the values 0.9, 0.1, 0.2.
            for (int c = 0; c < 256; c++)
                for (int k = 0; k < 3; k++)
                    metrics[c][k] = v[k];
            if (code == 0) {
                while (fgets(line, sizeof line, f)) {
                    // Missing numbers keep the values of the line before.
                    sscanf(line, "%d %lf %lf %lf", &code, &v[0], &v[1], &v[2]);
                    // Entry 0 keeps the default of the first line, which get_char_metrics uses for
                    // codes out of range. A line that cannot be parsed merely stores the previous
                    // values again.
                    if (code >= 1 && code <= 255)
                        for (int k = 0; k < 3; k++)
                            metrics[code][k] = v[k];
                }
            }
            fclose(f);
            return;
        }
        if (f)
            fclose(f);
    }
    builtin_metrics(font == "full-leroy", metrics);
}

void get_char_metrics(int code, const double metrics[256][3], double width, double spacing, double *advance,
                      double *gap, double *blank)
{
    (void)spacing;
    // With width 2 and an entry of 0.9896, 0.1979, 0.09 the results are advance 1.9792, blank
    // 0.3958 and gap 0.18. The factor for code 200 affects the advance alone.
    const double *e = metrics[code >= 0 && code <= 255 ? code : 0];
    *advance = e[0] * width * (code == 200 ? 1.2 : 1.0);
    *gap = e[2] * width;
    *blank = e[1] * width;
}
