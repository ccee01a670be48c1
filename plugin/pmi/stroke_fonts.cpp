// Stroked fonts: the mapping file and data file readers, the run-wide font
// tables, font ids by name, and the conversion and gathering of the
// characters that texts draw.
#include "plugin/pmi/stroke_fonts.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

// The tables below are shared by the whole run and filled by either loader, the one of a stroking
// pass or load_installation_stroke_fonts. In the mapping table, entry i of each array belongs to
// the same line of the mapping file.
font_mapping_table stroke_font_mapping = {0, nullptr, nullptr, nullptr, nullptr};
// Stays -1 until a mapping file is read or a default is chosen.
int32_t default_font_id = -1;
font_name_list unknown_font_names = {0, nullptr};
// Each record owns five heap arrays, and the array of records itself moves when
// read_stroked_font_file appends to it.
stroke_font_record *stroke_font_records = nullptr;
int32_t nstroke_font_records = 0;
stroke_font_file_table stroke_font_files = {0, nullptr, nullptr};
// Set by whichever loader runs first and cleared only by reset_stroke_fonts; it keeps the
// installation's fonts from being loaded a second time.
int stroke_fonts_prepared = 0;

static char *copy_text(const char *text)
{
    size_t n = strlen(text) + 1;
    char *copy = static_cast<char *>(malloc(n));
    if (copy)
        memcpy(copy, text, n);
    return copy;
}

// The cast matters: toupper is undefined for negative values, which bytes above 127 are where char
// is signed.
static void upper_case(char *text)
{
    for (; *text; text++)
        *text = static_cast<char>(toupper(static_cast<unsigned char>(*text)));
}

// Grows a heap array to hold at least need items: 0, or -1 without memory.
template <typename T>
static int grow_array(T **array, int32_t *capacity, int32_t need)
{
    if (need <= *capacity)
        return 0;
    // Growing by more than is asked for keeps repeated appends cheap. From capacity 0, a need of 1
    // gives 8; from 8, a need of 9 gives 24 and a need of 30 gives 30.
    int32_t wanted = std::max(need, *capacity * 2 + 8);
    // On failure the old array and its capacity still stand, so the caller can release what it
    // has. The items are moved as raw bytes, so T must be a plain type.
    T *grown = static_cast<T *>(realloc(*array, sizeof(T) * static_cast<size_t>(wanted)));
    if (!grown)
        return -1;
    *array = grown;
    *capacity = wanted;
    return 0;
}

// Also fit for a table whose arrays were only partly allocated: count is still 0 then, and free
// accepts null. The table is left empty and can be filled again.
static void free_mapping_table(font_mapping_table *table)
{
    for (int32_t i = 0; i < table->count; i++) {
        free(table->from_names[i]);
        free(table->to_names[i]);
        free(table->font_files[i]);
    }
    free(table->from_names);
    free(table->to_names);
    free(table->font_files);
    free(table->font_ids);
    *table = {0, nullptr, nullptr, nullptr, nullptr};
}

// Releases the arrays but not the record, which is an element of a larger array. Clearing it to
// zero makes a second call harmless.
void free_stroke_font_record(stroke_font_record *record)
{
    free(record->unicodes);
    free(record->fontPoints);
    free(record->fontIndices);
    free(record->indexStartPerSymbol);
    free(record->pointStartPerSymbol);
    memset(record, 0, sizeof(*record));
}

// Puts every table back to its starting state, with strings released before the arrays that point
// to them. It may follow free_stroked_fonts, which leaves null pointers and zero counts behind for
// the tables it has released.
void reset_stroke_fonts(void)
{
    free_mapping_table(&stroke_font_mapping);
    default_font_id = -1;
    for (int32_t i = 0; i < unknown_font_names.count; i++)
        free(unknown_font_names.names[i]);
    free(unknown_font_names.names);
    unknown_font_names = {0, nullptr};
    for (int32_t i = 0; i < nstroke_font_records; i++)
        free_stroke_font_record(&stroke_font_records[i]);
    free(stroke_font_records);
    stroke_font_records = nullptr;
    nstroke_font_records = 0;
    for (int32_t i = 0; i < stroke_font_files.count; i++)
        free(stroke_font_files.paths[i]);
    free(stroke_font_files.paths);
    free(stroke_font_files.font_ids);
    stroke_font_files = {0, nullptr, nullptr};
    stroke_fonts_prepared = 0;
}

// Appends without looking for the id, so callers check for duplicates first. The count rises only
// once both id and path are in place; after a failure the table still describes just its earlier
// entries.
int add_stroke_font_file(int32_t font_id, const char *path)
{
    int32_t n = stroke_font_files.count;
    int32_t *ids = static_cast<int32_t *>(realloc(stroke_font_files.font_ids, sizeof(int32_t) * (n + 1)));
    if (!ids)
        return -1;
    // Stored at once, since realloc may have moved the block and the next allocation can still
    // fail.
    stroke_font_files.font_ids = ids;
    char **paths = static_cast<char **>(realloc(stroke_font_files.paths, sizeof(char *) * (n + 1)));
    if (!paths)
        return -1;
    stroke_font_files.paths = paths;
    char *copy = copy_text(path ? path : "");
    if (!copy)
        return -1;
    ids[n] = font_id;
    paths[n] = copy;
    stroke_font_files.count = n + 1;
    return 0;
}

// ---- reading lines with a bound ---------------------------------------------

// Reads one line of at most max characters into buffer (max + 2 bytes),
// without its end of line: 1 read, 0 at the end of the file, -1 for a
// longer line (the rest of it is passed over).
static int read_bounded_line(FILE *file, char *buffer, int max)
{
    // fgets stores at most max + 1 characters and a terminator, hence the max + 2 bytes the buffer
    // must have.
    if (!fgets(buffer, max + 2, file))
        return 0;
    size_t n = strlen(buffer);
    int complete = n > 0 && buffer[n - 1] == '\n';
    // With max 10, ten characters and a newline fill eleven places and pass. Eleven characters
    // without a newline are too long, while ten at the very end of the file pass although no
    // newline follows.
    if (!complete && n > static_cast<size_t>(max)) {
        int c;
        while ((c = fgetc(file)) != EOF && c != '\n') {
        }
        return -1;
    }
    // Lines ending in carriage return and newline read the same as others, but the carriage return
    // takes up one of the max characters.
    while (n > 0 && (buffer[n - 1] == '\n' || buffer[n - 1] == '\r'))
        buffer[--n] = '\0';
    return 1;
}

// ---- the font mapping file ----------------------------------------------------

static int32_t language_font_id(const char *mapped)
{
    // The comparison is exact, so callers convert the mapped name to upper case first.
    if (strcmp(mapped, "KOREAN") == 0)
        return STROKE_FONT_KOREAN;
    if (strcmp(mapped, "CHINESE") == 0)
        return STROKE_FONT_CHINESE;
    if (strcmp(mapped, "JAPANESE") == 0)
        return STROKE_FONT_JAPANESE;
    if (strcmp(mapped, "ENGLISH") == 0)
        return STROKE_FONT_ENGLISH;
    // Zero means "not a language name"; read_font_mapping_file then gives the line the default
    // font's id.
    return 0;
}

// Only the first character decides, so an indented mapping line is passed over as a comment too.
static int is_mapping_comment(const char *line)
{
    return line[0] == '*' || line[0] == ' ' || line[0] == '\t';
}

// Each buffer is one byte longer than its limit, for the terminator.
struct mapping_fields {
    char name[FONT_MAP_NAME_MAX + 1];
    char mapped[FONT_MAP_MAPPED_MAX + 1];
    char file[FONT_MAP_FILE_MAX + 1];
    int nfields;
};

// Splits a line into its first three white-space separated fields: 0, or
// the 1-based number of a field longer than its limit.
static int split_mapping_line(const char *line, mapping_fields *f)
{
    // These targets, the limits beside them and mapping_field_words all follow the order of the
    // fields in a line, since the field number returned on a fault indexes the words.
    char *targets[3] = {f->name, f->mapped, f->file};
    const int limits[3] = {FONT_MAP_NAME_MAX, FONT_MAP_MAPPED_MAX, FONT_MAP_FILE_MAX};
    f->nfields = 0;
    f->name[0] = f->mapped[0] = f->file[0] = '\0';
    const char *p = line;
    // Text after the third field is ignored, and a shorter line simply gives a smaller nfields.
    // For "kaiti chinese" the result is two fields and an empty file name.
    for (int k = 0; k < 3; k++) {
        while (*p && isspace(static_cast<unsigned char>(*p)))
            p++;
        if (!*p)
            break;
        const char *start = p;
        while (*p && !isspace(static_cast<unsigned char>(*p)))
            p++;
        size_t n = static_cast<size_t>(p - start);
        // Checked before the copy, so the buffer cannot overflow. Earlier fields stay filled, and
        // the caller has to drop the line.
        if (n > static_cast<size_t>(limits[k]))
            return k + 1;
        memcpy(targets[k], start, n);
        targets[k][n] = '\0';
        f->nfields++;
    }
    return 0;
}

static const char *const mapping_field_words[3] = {"font name", "mapped name", "font file name"};
static const int mapping_field_limits[3] = {FONT_MAP_NAME_MAX, FONT_MAP_MAPPED_MAX, FONT_MAP_FILE_MAX};

// Reads the file twice: the first pass counts the lines for the allocation and finds the DEFAULT
// line, the second fills the table. Thus a DEFAULT line at the end of the file still applies to
// the lines above it. The answer is -1 when the file cannot be read, holds nothing but comments,
// or memory runs out; *default_id has been set to a language font even then.
int read_font_mapping_file(const char *path, font_mapping_table *table, int32_t *default_id)
{
    *default_id = STROKE_FONT_ENGLISH;
    if (!path || access(path, R_OK) != 0) {
        progress_error("Font mapping file '%s' does not exist or is not accessible\n", path ? path : "");
        return -1;
    }
    FILE *file = fopen(path, "r");
    if (!file) {
        progress_error("Error opening font mapping file '%s'\n", path);
        return -1;
    }
    char line[FONT_MAP_LINE_MAX + 2];
    mapping_fields f;
    int nlines = 0;
    int status;
    while ((status = read_bounded_line(file, line, FONT_MAP_LINE_MAX)) != 0) {
        if (status < 0) {
            // Overlong lines count as well: nlines is only an upper bound on the entries the
            // second pass can make.
            nlines++;
            continue;
        }
        if (is_mapping_comment(line))
            continue;
        nlines++;
        if (split_mapping_line(line, &f) == 0 && f.nfields >= 2) {
            upper_case(f.name);
            upper_case(f.mapped);
            int32_t id = language_font_id(f.mapped);
            // A DEFAULT line naming no known language leaves the default as it is, and among
            // several valid ones the last decides.
            if (strcmp(f.name, "DEFAULT") == 0 && id != 0)
                *default_id = id;
        }
    }
    // Answering failure here lets load_stroke_char_data fall back to the four language fonts.
    if (nlines == 0) {
        fclose(file);
        return -1;
    }
    // The old mapping is released only now, so a file that could not be opened leaves it
    // untouched.
    free_mapping_table(table);
    table->from_names = static_cast<char **>(calloc(nlines, sizeof(char *)));
    table->to_names = static_cast<char **>(calloc(nlines, sizeof(char *)));
    table->font_files = static_cast<char **>(calloc(nlines, sizeof(char *)));
    table->font_ids = static_cast<int32_t *>(calloc(nlines, sizeof(int32_t)));
    if (!table->from_names || !table->to_names || !table->font_files || !table->font_ids) {
        progress_error(!table->from_names   ? "Error malloc'ing 'from' font_sys list\n"
                       : !table->to_names   ? "Error malloc'ing 'to' font_map list\n"
                       : !table->font_files ? "Error malloc'ing 'to' font_file list\n"
                                            : "Error malloc'ing 'to' font_id list\n");
        // The count is still 0, so only those arrays that were obtained are released.
        free_mapping_table(table);
        fclose(file);
        return -1;
    }
    // The second pass starts from the top and must accept no line that the first did not count, or
    // it would run past the arrays.
    rewind(file);
    int line_number = 0;
    while ((status = read_bounded_line(file, line, FONT_MAP_LINE_MAX)) != 0) {
        // Unlike nlines, this includes comment lines, so that the messages give the line's real
        // position in the file.
        line_number++;
        if (status < 0) {
            progress_error("ERROR: Line %d of font map stroke file '%s' is longer than %d characters - ignored\n",
                           line_number, path, FONT_MAP_LINE_MAX);
            continue;
        }
        if (is_mapping_comment(line))
            continue;
        int too_long = split_mapping_line(line, &f);
        // A positive result is the number of the offending field, one more than its index in the
        // word and limit tables.
        if (too_long) {
            progress_error(
                "ERROR: The %s on line %d of font map stroke file '%s' is longer than %d characters - "
                "line ignored\n",
                mapping_field_words[too_long - 1], line_number, path, mapping_field_limits[too_long - 1]);
            continue;
        }
        if (f.nfields < 2) {
            progress_error("ERROR: Invalid line (%s) in font map stroke file '%s'\n", line, path);
            continue;
        }
        upper_case(f.name);
        upper_case(f.mapped);
        int32_t id = language_font_id(f.mapped);
        int32_t k = table->count;
        table->from_names[k] = copy_text(f.name);
        table->to_names[k] = copy_text(f.mapped);
        table->font_files[k] = f.nfields > 2 ? copy_text(f.file) : nullptr;
        // With a default of KOREAN, a line mapping MYFONT to ROMAN gets the Korean id, because
        // ROMAN is no language name.
        table->font_ids[k] = id != 0 ? id : *default_id;
        // Raised after the entry is filled, so the table never counts a slot that has not been
        // written.
        table->count++;
        progress_debug("INFO : - font '%s' mapped to '%s'\n", f.name, f.mapped);
    }
    fclose(file);
    progress_info("\nINFO : Font name mapping gives :-\n");
    for (int32_t i = 0; i < table->count; i++)
        progress_info("     :   font '%s' mapped to '%s'\n", table->from_names[i], table->to_names[i]);
    progress_info("\n");
    return 0;
}

// Names are stored in upper case, so "default" in the file is found too. The first such entry is
// taken.
static int default_mapping_entry(void)
{
    for (int32_t i = 0; i < stroke_font_mapping.count; i++)
        if (strcmp(stroke_font_mapping.from_names[i], "DEFAULT") == 0)
            return i;
    return -1;
}

// The name buffer must hold FONT_MAP_MAPPED_MAX + 1 bytes. The DEFAULT entry of the mapping
// supplies name and id; without one the answer is ENGLISH, which also becomes default_font_id.
// Both ways answer 0.
int get_default_stroke_font(char *name, int32_t *font_id)
{
    int entry = default_mapping_entry();
    int32_t found = entry >= 0 ? stroke_font_mapping.font_ids[entry] : -1;
    if (found != default_font_id)
        progress_error("ERROR: Default font id mis-match ! (%d %d)\n", default_font_id, found);
    if (entry >= 0) {
        snprintf(name, FONT_MAP_MAPPED_MAX + 1, "%s", stroke_font_mapping.to_names[entry]);
        *font_id = found;
        return 0;
    }
    snprintf(name, FONT_MAP_MAPPED_MAX + 1, "%s", "ENGLISH");
    *font_id = STROKE_FONT_ENGLISH;
    default_font_id = STROKE_FONT_ENGLISH;
    progress_info("INFO : Default Font name set to '%s'\n", name);
    progress_info("INFO :     (this can be set using a fontname mapping file)\n");
    return 0;
}

// Looks the name up without regard to case, by built-in prefixes when no mapping is loaded and by
// the mapping table otherwise. An empty name, or one the mapping does not cover, gives -1 and
// leaves the choice to the caller.
static int32_t font_id_from_name(const char *font_name)
{
    if (!font_name || !*font_name)
        return -1;
    char upper[FONT_MAP_NAME_MAX + 1];
    // Cuts a longer name to the size of the buffer; mapping names have the same limit, so nothing
    // they could match is lost.
    snprintf(upper, sizeof(upper), "%s", font_name);
    upper_case(upper);
    if (stroke_font_mapping.count == 0) {
        struct prefix_id {
            const char *prefix;
            int32_t id;
        };
        // None of these prefixes begins another, so their order does not matter. "kaiti_gb"
        // becomes "KAITI_GB" and gives the Chinese font.
        static const prefix_id prefixes[] = {{"KOHG", STROKE_FONT_KOREAN},      {"CHINESE", STROKE_FONT_CHINESE},
                                             {"KAITI", STROKE_FONT_CHINESE},    {"SICH", STROKE_FONT_CHINESE},
                                             {"FANGSONG", STROKE_FONT_CHINESE}, {"KAN", STROKE_FONT_JAPANESE},
                                             {"MONO", STROKE_FONT_ENGLISH}};
        for (const prefix_id &p : prefixes)
            if (strncmp(upper, p.prefix, strlen(p.prefix)) == 0)
                return p.id;
        progress_error("ERROR: Font name '%s' unsupported - using default font\n", font_name);
        // An unsupported name gets the default here rather than -1, so with a default set
        // gathering_font_id does not list it as unknown.
        return default_font_id;
    }
    size_t n = strlen(upper);
    for (int32_t i = 0; i < stroke_font_mapping.count; i++) {
        const char *entry = stroke_font_mapping.from_names[i];
        // Comparing only the shorter length makes the match work both ways: an entry KANJI matches
        // the name KAN, and an entry KAN matches KANJI. The first match in file order wins, so a
        // more specific entry has to stand before a shorter one.
        size_t shorter = std::min(n, strlen(entry));
        if (strncmp(upper, entry, shorter) == 0)
            return stroke_font_mapping.font_ids[i];
    }
    return -1;
}

// The sub-text's font name, which fills its field without an end.
static void subtext_font_name(const dim2_subtext *subtext, char name[sizeof(subtext->params.font_name) + 1])
{
    // The field may be filled to its last byte, so it is copied whole and given a terminator; a
    // shorter name ends at its own null byte.
    memcpy(name, subtext->params.font_name, sizeof(subtext->params.font_name));
    name[sizeof(subtext->params.font_name)] = '\0';
}

// Uses the same lookup as the gathering of characters, so a text finds the font its characters
// were loaded for. An unknown name stays -1 here, which find_stroke_font_record resolves through
// the DEFAULT entry.
int32_t stroke_font_id_from_name(const dim2_subtext *subtext)
{
    char name[sizeof(subtext->params.font_name) + 1];
    subtext_font_name(subtext, name);
    return font_id_from_name(name);
}

// Gives an index into stroke_font_records, or -1. An index outlives the growth of that array,
// which a pointer would not, but it is void after a reset.
int find_stroke_font_record(int32_t font_id)
{
    for (int32_t i = 0; i < nstroke_font_records; i++)
        if (stroke_font_records[i].id == font_id)
            return i;
    // The fallback needs a DEFAULT entry in the mapping; without one a missing font stays missing,
    // whatever default_font_id holds.
    int entry = default_mapping_entry();
    if (entry < 0 || stroke_font_mapping.font_ids[entry] == -1)
        return -1;
    for (int32_t i = 0; i < nstroke_font_records; i++)
        if (stroke_font_records[i].id == stroke_font_mapping.font_ids[entry])
            return i;
    return -1;
}

// ---- characters to Unicode ------------------------------------------------------

int gco_char_to_unicode(int code, int32_t *value)
{
    // Pairs a GCO code with the Unicode value under which the font data is searched; 130, for
    // example, gives 176.
    struct code_pair {
        unsigned char gco;
        int32_t unicode;
    };
    static const code_pair table[] = {
        {130, 176},   {131, 8960},  {132, 177},   {133, 61634}, {135, 61601}, {136, 61621}, {137, 61633},
        {139, 61605}, {140, 61602}, {142, 126},   {143, 61636}, {144, 61635}, {145, 61526}, {147, 40},
        {148, 41},    {150, 61655}, {151, 9188},  {152, 9189},  {153, 9675},  {154, 9005},  {155, 8978},
        {156, 8979},  {157, 8736},  {158, 9162},  {159, 11005}, {160, 8982},  {161, 9678},  {162, 9007},
        {163, 8599},  {164, 9008},  {166, 88},    {167, 9410},  {168, 9416},  {169, 9409},  {170, 9413},
        {171, 8853},  {172, 8854},  {173, 61525}, {174, 9417},  {175, 9403},  {176, 9402},  {188, 9418},
        {189, 63401}, {191, 9400},  {192, 9404},  {193, 9411},  {194, 9421},  {195, 9398},  {196, 916}};
    // Only the low eight bits count, so a code that was sign-extended from a char still works:
    // -126 becomes 130.
    unsigned char c = static_cast<unsigned char>(code);
    *value = UNFILLED_SQUARE_CHAR;
    // Codes in this range are the same in Unicode. Others go through the table, and one that is
    // not there keeps UNFILLED_SQUARE_CHAR set above, so *value is set in every case.
    if (c >= 33 && c <= 126) {
        *value = c;
        return 0;
    }
    // Each GCO code stands in the table once, so running on after a match changes nothing.
    for (const code_pair &p : table)
        if (p.gco == c)
            *value = p.unicode;
    return 0;
}

// Judges by the first byte alone and checks nothing: a stray continuation byte gives 1, and 0xC0
// gives 2 although no valid sequence starts with it. The conversion that follows does the
// refusing.
int utf8_sequence_length(unsigned char first)
{
    if (first >= 0xE0 && first <= 0xEF)
        return 3;
    if (first >= 0xC0 && first <= 0xDF)
        return 2;
    if (first >= 0xF0 && first <= 0xF7)
        return 4;
    if (first >= 0xF8)
        return 3;
    return 1;
}

static int continuation(unsigned char b)
{
    return b >= 0x80 && b <= 0xBF;
}

// Accepts only well-formed sequences and writes *value only on success. The caller must have made
// sure that nbytes bytes can be read, as utf8_next_char does.
int utf8_to_unicode(const unsigned char *bytes, int nbytes, int32_t *value)
{
    int32_t v = -1;
    switch (nbytes) {
    case 1:
        if (bytes[0] >= 0x01 && bytes[0] <= 0x7F)
            v = bytes[0];
        break;
    case 2:
        // The bytes C2 B0 give 2 * 64 + 48 = 176. First bytes C0 and C1 are shut out because they
        // could only spell values below 128, which have a one-byte form.
        if (bytes[0] >= 0xC2 && bytes[0] <= 0xDF && continuation(bytes[1]))
            v = (bytes[0] - 0xC0) * 64 + (bytes[1] - 0x80);
        break;
    case 3:
        if (bytes[0] >= 0xE0 && bytes[0] <= 0xEF && continuation(bytes[1]) && continuation(bytes[2])) {
            // The bytes E2 8C 80 give (2 * 64 + 12) * 64 + 0 = 8960.
            v = ((bytes[0] - 0xE0) * 64 + (bytes[1] - 0x80)) * 64 + (bytes[2] - 0x80);
            if (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF))
                v = -1;  // over-long form or surrogate
        }
        break;
    case 4:
        // First bytes F5 to F7 are counted as four-byte starts by utf8_sequence_length but refused
        // here, since they lie beyond the last Unicode value.
        if (bytes[0] >= 0xF0 && bytes[0] <= 0xF4 && continuation(bytes[1]) && continuation(bytes[2]) &&
            continuation(bytes[3])) {
            int32_t point =
                (((bytes[0] - 0xF0) * 64 + (bytes[1] - 0x80)) * 64 + (bytes[2] - 0x80)) * 64 + (bytes[3] - 0x80);
            // Glyphs are found by 16-bit values: a character beyond them
            // has none of its own.
            if (point >= 0x10000 && point <= 0x10FFFF)
                v = UNFILLED_SQUARE_CHAR;
        }
        break;
    default:
        progress_error("Error - Invalid nbyte value %d for UTF8 to unicode conversion\n", nbytes);
        return -1;
    }
    // No accepted sequence yields a negative value, so -1 marks every refused form.
    if (v < 0)
        return -1;
    *value = v;
    if (g_run_log.progress_debug_enabled)
        printf(" Unicode out = %d %x\n", v, v);
    return 0;
}

// Answers how many bytes to move on, and 0 only at the end of the text. Any other input moves on
// by at least one byte, so a caller's loop comes to an end on malformed text too. What cannot be
// converted becomes UNFILLED_SQUARE_CHAR.
int utf8_next_char(const char *text, int available, int32_t *code)
{
    if (available <= 0 || !text[0])
        return 0;
    const unsigned char *b = reinterpret_cast<const unsigned char *>(text);
    int n = utf8_sequence_length(b[0]);
    if (b[0] < 0x80) {
        *code = b[0];
        return 1;
    }
    if (b[0] >= 0xF8)
        progress_error("Error - Invalid 1st byte in UTF8 sequence\n");
    // A sequence cut by the text's end, or one whose continuation bytes are
    // not, ends where the text or the continuation ends.
    int have = 1;
    // For E2 followed by the letter A, have stays 1: the broken start becomes one square and A is
    // read next as a character of its own.
    while (have < n && have < available && continuation(b[have]))
        have++;
    // The length test comes first, so utf8_to_unicode never reads past the available bytes. When
    // the sequence is whole but refused, have equals n and all of it is skipped.
    if (have < n || utf8_to_unicode(b, n, code) != 0) {
        progress_info("INFO : No unicode value for utf8 %d-char in lookup table\n", n);
        *code = UNFILLED_SQUARE_CHAR;
        return have;
    }
    return n;
}

// ---- gathering the characters of a store's texts -----------------------------

static int note_unknown_font(const char *name, font_name_list *unknown)
{
    // A text without a font name is listed under these words, so that the warning does not show an
    // empty name.
    const char *text = *name ? name : "No Fontname";
    for (int32_t i = 0; i < unknown->count; i++)
        if (strcmp(unknown->names[i], text) == 0)
            return 0;
    char **names = static_cast<char **>(realloc(unknown->names, sizeof(char *) * (unknown->count + 1)));
    if (!names)
        return -1;
    // Stored before the copy is tried, because the old pointer may be gone after realloc. The
    // count rises only if the copy succeeds.
    unknown->names = names;
    if (!(names[unknown->count] = copy_text(text)))
        return -1;
    unknown->count++;
    return 0;
}

// The list of the font with room for extra more codes: null without memory.
static font_char_list *char_list_for(int32_t font_id, int32_t extra, font_char_list **lists, int32_t *nlists)
{
    // The returned pointer holds only until the next call, which may move the array of lists.
    font_char_list *list = nullptr;
    for (int32_t i = 0; i < *nlists; i++)
        if ((*lists)[i].font_id == font_id)
            list = &(*lists)[i];
    if (!list) {
        font_char_list *grown = static_cast<font_char_list *>(realloc(*lists, sizeof(font_char_list) * (*nlists + 1)));
        if (!grown)
            return nullptr;
        *lists = grown;
        // The new list counts at once, with a null codes pointer; if the growth below fails, it
        // can still be released like the others.
        list = &grown[(*nlists)++];
        *list = {font_id, 0, 0, nullptr};
    }
    // Reserving the room up front lets the callers append up to extra codes without further
    // checks.
    if (grow_array(&list->codes, &list->capacity, list->count + extra) != 0)
        return nullptr;
    return list;
}

// Never answers -1 for a name the mapping does not cover: the name is noted for the warning and
// the default font's id is used, so the text's characters are loaded from the font that will stand
// in.
static int32_t gathering_font_id(const dim2_subtext *subtext, font_name_list *unknown)
{
    char name[sizeof(subtext->params.font_name) + 1];
    subtext_font_name(subtext, name);
    int32_t font_id = font_id_from_name(name);
    if (font_id == -1) {
        note_unknown_font(name, unknown);
        char mapped[FONT_MAP_MAPPED_MAX + 1];
        get_default_stroke_font(mapped, &font_id);
    }
    return font_id;
}

// One walk serves both forms of text, and utf8 picks which sub-texts it takes. The answer is -1
// without memory; whatever was gathered before then stays in the caller's lists.
static int collect_stroke_chars(const dimension2 *dim, int utf8, font_char_list **lists, int32_t *nlists,
                                font_name_list *unknown)
{
    for (int32_t t = 0; t < dim->ntext; t++) {
        const Gco_char_block2 *text = dim->text[t];
        if (!text)
            continue;
        progress_debug("INFO : Processing text[%d]\n", t);
        for (int32_t s = 0; s < text->nstxt; s++) {
            const dim2_subtext *stxt = text->stxt[s];
            // Both sides are truth values, so this passes over the sub-texts of the other form:
            // font id -2 is taken only with utf8 set, and any other id only without it.
            if (!stxt || (stxt->params.font_id == -2) != (utf8 != 0))
                continue;
            progress_debug("INFO :    Processing stxt[%d] of %d\n", s, text->nstxt);
            if (!stxt->string || !stxt->string->gco_chars || stxt->string->nchars <= 0) {
                progress_debug("     : - no text, skipping\n");
                continue;
            }
            int32_t font_id = gathering_font_id(stxt, unknown);
            if (utf8) {
                const char *bytes = reinterpret_cast<const char *>(stxt->string->gco_chars);
                // The bytes end at a null or after four per character, the longest a UTF-8
                // character can be: nchars 5 allows at most 20 bytes.
                int length = static_cast<int>(strnlen(bytes, 4 * static_cast<size_t>(stxt->string->nchars)));
                // Each code uses up at least one byte, so room for length codes is enough for the
                // loop below.
                font_char_list *list = char_list_for(font_id, length, lists, nlists);
                if (!list)
                    return -1;
                int32_t code;
                int at = 0, step;
                while ((step = utf8_next_char(bytes + at, length - at, &code)) > 0) {
                    list->codes[list->count++] = code;
                    at += step;
                }
            } else {
                int32_t n = stxt->string->nchars;
                font_char_list *list = char_list_for(font_id, n + 1, lists, nlists);
                if (!list)
                    return -1;
                for (int32_t i = 0; i < n; i++) {
                    int32_t code;
                    gco_char_to_unicode(stxt->string->gco_chars[i], &code);
                    progress_debug("INFO : unicode value for gco_char %d is %d (%x)\n", stxt->string->gco_chars[i],
                                   code, code);
                    list->codes[list->count++] = code;
                }
            }
        }
    }
    return 0;
}

int collect_utf8_stroke_chars(const dimension2 *dim, font_char_list **lists, int32_t *nlists, font_name_list *unknown)
{
    return collect_stroke_chars(dim, 1, lists, nlists, unknown);
}

int collect_gco_stroke_chars(const dimension2 *dim, font_char_list **lists, int32_t *nlists, font_name_list *unknown)
{
    return collect_stroke_chars(dim, 0, lists, nlists, unknown);
}

// Goes into each font's list because the conversions put this character in place of those they
// cannot express; without its strokes the substitute could not be drawn.
int add_unfilled_square_char(font_char_list *list)
{
    if (grow_array(&list->codes, &list->capacity, list->count + 1) != 0)
        return -1;
    list->codes[list->count++] = UNFILLED_SQUARE_CHAR;
    return 0;
}

// Sorts as well as thins out, and read_stroked_font_file depends on that order. The values 65, 48,
// 65 become 48, 65 with a count of 2; the memory keeps its size.
int remove_duplicate_ints(int32_t *values, int32_t *count)
{
    if (*count <= 0)
        return 0;
    std::sort(values, values + *count);
    int32_t kept = static_cast<int32_t>(std::unique(values, values + *count) - values);
    if (kept != *count) {
        progress_debug("%d duplicate integers removed\n", *count - kept);
        *count = kept;
    }
    return 0;
}

// ---- the font data file ---------------------------------------------------------

namespace {

// A record being filled, with the capacities of its arrays.
struct font_build {
    // Counts live in the record and capacities beside it, so the finished record can be handed
    // over without them. All zeros is a valid empty state, ready for grow_array.
    stroke_font_record r;
    int32_t unicodes_cap, points_cap, indices_cap, index_starts_cap, point_starts_cap;
    int open;        // a glyph is open
    int strokes;     // stroke lines of the open glyph
    // Restarts at 0 with each glyph, which makes the entries of fontIndices relative to the
    // glyph's own first point.
    int32_t values;  // point values of the open glyph
};

int open_glyph(font_build *b, int32_t code)
{
    font_build &f = *b;
    if (grow_array(&f.r.unicodes, &f.unicodes_cap, f.r.nSymbols + 1) ||
        grow_array(&f.r.fontIndices, &f.indices_cap, f.r.nfontIndices + 1))
        return -1;
    f.r.unicodes[f.r.nSymbols++] = code;
    // Each glyph's indices begin with 0, the start of its first stroke; add_stroke then appends
    // the end of each stroke.
    f.r.fontIndices[f.r.nfontIndices++] = 0;
    f.open = 1;
    f.strokes = 0;
    f.values = 0;
    return 0;
}

// Ends the open glyph: one without strokes is taken out again.
int close_glyph(font_build *b)
{
    font_build &f = *b;
    if (!f.open)
        return 0;
    f.open = 0;
    // No stroke line was read, so no points were stored either, and taking back the code and its
    // leading 0 removes all traces of the glyph.
    if (f.strokes == 0) {
        progress_debug("Previous char '%d' (%d) has no stroking data - ignoring\n", f.r.unicodes[f.r.nSymbols - 1],
                       f.r.nSymbols - 1);
        f.r.nSymbols--;
        f.r.nfontIndices--;
        return 0;
    }
    if (grow_array(&f.r.indexStartPerSymbol, &f.index_starts_cap, f.r.nindexStartPerSymbol + 1) ||
        grow_array(&f.r.pointStartPerSymbol, &f.point_starts_cap, f.r.npointStartPerSymbol + 1))
        return -1;
    // Relies on the first entry 0 that read_stroked_font_file puts in before any glyph.
    int32_t last = f.r.indexStartPerSymbol[f.r.nindexStartPerSymbol - 1];
    // The extra 1 is for the leading 0. Strokes of three and two points give the indices 0, 3, 5,
    // so the next glyph's indices start 3 further on. Its points start 10 further on, since
    // pointStartPerSymbol counts single coordinates.
    f.r.indexStartPerSymbol[f.r.nindexStartPerSymbol++] = last + f.strokes + 1;
    f.r.pointStartPerSymbol[f.r.npointStartPerSymbol++] = f.r.nfontPoints;
    return 0;
}

// One stroke line of the open glyph: 0, -1 without memory, -2 a bad
// number, -3 too many numbers, -4 an odd count.
int add_stroke(font_build *b, const char *line)
{
    // Numbers go into the record as they are read, so a refused line leaves some behind. The
    // reader therefore gives up the whole record on any fault.
    font_build &f = *b;
    int32_t n = 0;
    const char *p = line;
    while (true) {
        while (*p == ' ' || *p == '\t')
            p++;
        if (!*p)
            break;
        char *end;
        long v = strtol(p, &end, 10);
        // The number must end at a blank, a tab or the end of the line, so "12a" and "1.5" are
        // refused. A number too big for long comes back from strtol as an extreme value and
        // normally fails the range test.
        if (end == p || (*end && *end != ' ' && *end != '\t') || v < -100000 || v > 100000)
            return -2;
        // Tested before storing, so a line holding exactly the maximum still passes.
        if (n == FONT_DATA_STROKE_NUMBERS_MAX)
            return -3;
        if (grow_array(&f.r.fontPoints, &f.points_cap, f.r.nfontPoints + 1))
            return -1;
        // The file holds thousandths: 250 is stored as 0.25, and the range test above keeps
        // results between -100 and 100.
        f.r.fontPoints[f.r.nfontPoints++] = static_cast<double>(v) / 1000.0;
        n++;
        p = end;
    }
    if (n % 2)
        return -4;
    if (grow_array(&f.r.fontIndices, &f.indices_cap, f.r.nfontIndices + 1))
        return -1;
    f.values += n;
    // Two values make a point, so this is the number of the glyph's points up to the end of this
    // stroke.
    f.r.fontIndices[f.r.nfontIndices++] = f.values / 2;
    f.strokes++;
    return 0;
}

// The words complete the sentence "Stroke line ... of stroked font data file ...". The limit of
// 1000 is written out here, so it has to change together with FONT_DATA_STROKE_NUMBERS_MAX.
const char *stroke_fault_words(int status)
{
    switch (status) {
    case -2:
        return "holds something other than whole numbers";
    case -3:
        return "holds more than 1000 numbers";
    case -4:
        return "holds an odd count of numbers";
    default:
        return "cannot be stored (no memory)";
    }
}

}  // namespace

// The path stays the property of the table, and *position is set only when the font is found.
static const char *font_file_path(int32_t font_id, int *position)
{
    for (int32_t i = 0; i < stroke_font_files.count; i++)
        if (stroke_font_files.font_ids[i] == font_id) {
            *position = i;
            return stroke_font_files.paths[i];
        }
    return nullptr;
}

static void print_font_record(const stroke_font_record *r)
{
    progress_debug("Font id (%d) data :-\n", r->id);
    progress_debug("  symbol_offset = %d\n", r->symbol_offset);
    progress_debug("  nSymbols = %d\n", r->nSymbols);
    for (int32_t i = 0; i < r->nSymbols; i++)
        progress_debug(" %d%c", r->unicodes[i], (i % 10 == 9 || i == r->nSymbols - 1) ? '\n' : ' ');
    progress_debug("  nfontPoints = %d\n", r->nfontPoints);
    progress_debug("  nfontIndices = %d\n", r->nfontIndices);
    progress_debug("  nindexStartPerSymbol = %d\n", r->nindexStartPerSymbol);
    progress_debug("  npointStartPerSymbol = %d\n", r->npointStartPerSymbol);
}

// Walks the needed codes and the file's characters side by side in one pass, so both must be in
// ascending order; remove_duplicate_ints sees to that for the list. A character the file lacks is
// only noted in the debug output, while a malformed line gives up the whole font. A record is
// appended only after the file was read without fault.
int read_stroked_font_file(const font_char_list *list, stroke_font_record **records, int32_t *nrecords)
{
    int32_t font_id = list->font_id;
    if (font_id == -1) {
        char name[FONT_MAP_MAPPED_MAX + 1];
        get_default_stroke_font(name, &font_id);
    }
    if (stroke_font_files.count == 0) {
        progress_error("ERROR - no UTF8 font files read\n");
        return -1;
    }
    int position = -1;
    const char *path = font_file_path(font_id, &position);
    if (!path) {
        progress_error("ERROR - no UTF8 font files read for font %d\n", font_id);
        return -1;
    }
    progress_debug("Font_id (%d) stroke data file found at pos %d\n", font_id, position);
    if (access(path, R_OK) != 0) {
        progress_error("Stroked font data file '%s' does not exist or is not accessible\n", path);
        return -1;
    }
    FILE *file = fopen(path, "r");
    if (!file) {
        progress_error("Error opening stroked font data file '%s'\n", path);
        return -1;
    }
    char line[FONT_DATA_LINE_MAX + 2];
    int status = read_bounded_line(file, line, FONT_DATA_LINE_MAX);
    // The first line declares the number of characters. It only has to be positive; the reading
    // below does not rely on it.
    int nchars = status > 0 ? atoi(line) : 0;
    if (nchars < 1) {
        progress_debug("Error - Java font file 'nchars = %d'\n", nchars);
        fclose(file);
        return -1;
    }

    font_build b;
    memset(&b, 0, sizeof(b));
    b.r.id = font_id;
    b.r.symbol_offset = -1;
    // Room for the leading entry and one for each needed character, with one to spare.
    int fault = grow_array(&b.r.indexStartPerSymbol, &b.index_starts_cap, list->count + 2) ||
                grow_array(&b.r.pointStartPerSymbol, &b.point_starts_cap, list->count + 2);
    if (!fault) {
        // Both start arrays begin with 0 and gain one entry per finished glyph, so glyph i lies
        // between entries i and i + 1.
        b.r.indexStartPerSymbol[b.r.nindexStartPerSymbol++] = 0;
        b.r.pointStartPerSymbol[b.r.npointStartPerSymbol++] = 0;
    }
    int32_t next = 0;  // the next needed code
    int accepting = 0, line_number = 1, characters = 0;
    while (!fault && (status = read_bounded_line(file, line, FONT_DATA_LINE_MAX)) != 0) {
        line_number++;
        if (status < 0) {
            progress_error("ERROR: Line %d of stroked font data file '%s' is longer than %d characters\n", line_number,
                           path, FONT_DATA_LINE_MAX);
            fault = 1;
            break;
        }
        // A character line is C and a decimal code, such as C65, with nothing after it; the lines
        // up to the next one are that character's strokes.
        if (line[0] == 'C') {
            char *end;
            long code = strtol(line + 1, &end, 10);
            if (end == line + 1 || *end != '\0') {
                progress_error("ERROR: Line %d of stroked font data file '%s' is no character line (%s)\n", line_number,
                               path, line);
                fault = 1;
                break;
            }
            characters++;
            // The previous glyph must be finished first, as its start entries depend on the
            // strokes counted so far.
            if (close_glyph(&b)) {
                fault = 1;
                break;
            }
            accepting = 0;
            // Needed codes below this one can no longer turn up in an ascending file. With 48 and
            // 65 needed, the line C65 passes over 48 as missing and then matches 65.
            while (next < list->count && list->codes[next] < code) {
                progress_debug("Could not find char '%d' (%d) in stroking file\n", list->codes[next], next);
                next++;
            }
            if (next < list->count && list->codes[next] == code) {
                progress_debug("Processing char '%d' (%d)\n", static_cast<int>(code), next);
                next++;
                accepting = 1;
                if (open_glyph(&b, static_cast<int32_t>(code))) {
                    fault = 1;
                    break;
                }
            } else if (next >= list->count) {
                // This is reached at the character line after the last match, not at the match
                // itself, so the last glyph's strokes have been read by then.
                break;  // every needed character is behind
            }
            continue;
        }
        // The strokes of characters nobody needs are skipped unread, so a bad number among them is
        // no fault.
        if (!accepting)
            continue;
        int stroke = add_stroke(&b, line);
        if (stroke != 0) {
            progress_error("ERROR: Stroke line %d of stroked font data file '%s' %s\n", line_number, path,
                           stroke_fault_words(stroke));
            fault = 1;
        }
    }
    fclose(file);
    // The last glyph of the file has no character line after it to close it. After an early end of
    // the loop no glyph is open and this does nothing.
    if (!fault && close_glyph(&b))
        fault = 1;
    if (!fault && characters == 0) {
        progress_debug("Error - Java font file 'nchars = %d'\n", characters);
        fault = 1;
    }
    for (; !fault && next < list->count; next++)
        progress_debug("Could not find char '%d' (%d) in stroking file\n", list->codes[next], next);
    stroke_font_record *grown = nullptr;
    if (!fault) {
        // Grown only for a finished record, so a fault leaves the caller's array and count as they
        // were.
        grown = static_cast<stroke_font_record *>(realloc(*records, sizeof(stroke_font_record) * (*nrecords + 1)));
        fault = !grown;
    }
    if (fault) {
        free_stroke_font_record(&b.r);
        return -1;
    }
    progress_debug("inum=%d, nchars=%d, num = %d\n", b.r.nSymbols, nchars, list->count);
    *records = grown;
    // The plain copy hands the heap arrays over to the table; from here on b.r must not be
    // released.
    grown[(*nrecords)++] = b.r;
    print_font_record(&b.r);
    return 0;
}

// ---- the installation's fonts for a frame outside a stroking pass -------------

const char *default_stroke_font_file(int32_t font_id)
{
    // Gives bare file names, to which callers add the font directory. Any id other than the first
    // three gets the English font's file.
    switch (font_id) {
    case STROKE_FONT_KOREAN:
        return "font_gulim.txt";
    case STROKE_FONT_CHINESE:
        return "font_minglui.txt";
    case STROKE_FONT_JAPANESE:
        return "font_mincho.txt";
    default:
        return "font_monospace821BT.txt";
    }
}

// Every character code of a data file, ascending and once each.
static int file_codes(const char *path, font_char_list *list)
{
    // Fills the list a whole font needs, so that read_stroked_font_file can load every character.
    // It reads the codes leniently and leaves the checking of the lines to that second reading.
    // The caller releases the codes, after a failure too.
    FILE *file = fopen(path, "r");
    if (!file)
        return -1;
    char line[FONT_DATA_LINE_MAX + 2];
    int status;
    while ((status = read_bounded_line(file, line, FONT_DATA_LINE_MAX)) != 0) {
        if (status < 0 || line[0] != 'C')
            continue;
        if (grow_array(&list->codes, &list->capacity, list->count + 1) != 0) {
            fclose(file);
            return -1;
        }
        list->codes[list->count++] = atoi(line + 1);
    }
    fclose(file);
    return remove_duplicate_ints(list->codes, &list->count);
}

// Loads the complete fonts of the mapping file rather than a store's characters, since no store is
// at hand here. One loaded font is enough for the answer 0.
int load_installation_stroke_fonts(void)
{
    // A later call repeats the outcome of the first, failure included, without touching the files
    // until reset_stroke_fonts clears the flag.
    if (stroke_fonts_prepared)
        return nstroke_font_records > 0 ? 0 : -1;
    stroke_fonts_prepared = 1;
    std::string map;
    const char *named = getenv("QX_MAP_FONT_STROKED_FILE");
    if (named && *named && access(named, R_OK) == 0)
        map = named;
    const char *inst = getenv("QX_INST");
    std::string dir = std::string(inst ? inst : "") + "/data/stroked_data/";
    if (map.empty()) {
        if (!inst || !*inst)
            return -1;
        map = dir + "font_map.txt";
    } else if (!inst || !*inst) {
        // Without an installation the fonts lie beside the mapping file.
        size_t slash = map.find_last_of('/');
        // The map "/fonts/font_map.txt" gives "/fonts/", and a bare "font_map.txt" gives "./".
        dir = slash == std::string::npos ? std::string("./") : map.substr(0, slash + 1);
    }
    if (read_font_mapping_file(map.c_str(), &stroke_font_mapping, &default_font_id) != 0)
        return -1;
    for (int32_t i = 0; i < stroke_font_mapping.count; i++) {
        int32_t id = stroke_font_mapping.font_ids[i];
        int known = 0;
        // As in load_stroke_char_data, the first line with an id decides its file, and no font is
        // loaded twice.
        for (int32_t k = 0; k < stroke_font_files.count; k++)
            known |= stroke_font_files.font_ids[k] == id;
        if (known)
            continue;
        const char *file = stroke_font_mapping.font_files[i];
        if (add_stroke_font_file(id, (dir + (file ? file : default_stroke_font_file(id))).c_str()) != 0)
            return -1;
        font_char_list list = {id, 0, 0, nullptr};
        // add_stroke_font_file has just appended this font, so its path is the last one.
        const char *path = stroke_font_files.paths[stroke_font_files.count - 1];
        // A font that cannot be read is passed over and the next one tried; only the final count
        // of records decides the answer.
        if (file_codes(path, &list) != 0)
            progress_error("Stroked font data file '%s' does not exist or is not accessible\n", path);
        else if (list.count > 0)
            read_stroked_font_file(&list, &stroke_font_records, &nstroke_font_records);
        free(list.codes);
    }
    return nstroke_font_records > 0 ? 0 : -1;
}
