// The mask file: one selection per line, "ON|OFF|ONLY KEYWORD [more]",
// '#' lines are comments.
#include "catia4_read/file/text_fields.h"
#include "catia4_read/file/masks.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/util/util_files.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
enum { MASK_LINE_READ = 80, MAX_FIELDS = 8 };
// A mask file is a few hundred lines; a bound keeps a wrong file from
// being read for ever.
const int64_t MASK_FILE_MAX_BYTES = int64_t(64) << 20;

struct mask_line {
    const char *text;                        // the line as read, line end removed
    int count;                               // fields found (at most MAX_FIELDS kept)
    int start[MAX_FIELDS];                   // offset of each field in text
    char field[MAX_FIELDS][MASK_LINE_READ];  // upper-cased copies
};

void split_line(const char *text, mask_line *line)
{
    line->text = text;
    line->count = 0;
    const char *p = text;
    while (*p) {
        while (*p == ' ' || *p == '\t')
            p++;
        if (!*p)
            break;
        const char *begin = p;
        while (*p && *p != ' ' && *p != '\t')
            p++;
        if (line->count < MAX_FIELDS) {
            size_t n = static_cast<size_t>(p - begin);
            char *f = line->field[line->count];
            for (size_t i = 0; i < n; i++)
                f[i] = static_cast<char>(toupper(static_cast<unsigned char>(begin[i])));
            f[n] = '\0';
            line->start[line->count] = static_cast<int>(begin - text);
        }
        line->count++;
    }
}

// Reads past the rest of a line that did not fit; true when there was any
// (a line of exactly the length read has only its line end left).
bool skip_rest_of_line(FILE *f)
{
    int c = fgetc(f);
    if (c == '\r')
        c = fgetc(f);
    if (c == EOF || c == '\n')
        return false;
    while (c != EOF && c != '\n')
        c = fgetc(f);
    return true;
}

const char *value_name(int value)
{
    return value == MASK_ONLY ? "Only" : value == MASK_ON ? "On" : "Off";
}

void report_unknown(const char *format, const char *a, const char *b)
{
    screen_print(format, a, b);
    if (g_run_log.progress_file)
        progress_info(format, a, b);
}

// The layer of a NOSHOW LAY line. A number beyond every layer stays beyond
// them (its elements are then skipped) without overflowing the mode.
int noshow_layer(const char *text)
{
    long n = strtol(text, nullptr, 10);
    return n > LAYER_MASK_COUNT ? LAYER_MASK_COUNT : n < -2 ? -2 : int(n);
}

// Element kinds that a keyword switches on its own.
struct kind_keyword {
    const char *stem;
    int entry;
};
const kind_keyword kind_keywords[] = {
    {"POI", 1},  {"LIN", 2},  {"ARC", 3},  {"CON", 4},  {"FAC", 7},  {"SOL", 8},  {"CSG", 9},  {"AXI", 10}, {"BRE", 11},
    {"ISO", 22}, {"DIM", 24}, {"DTX", 25}, {"TEX", 26}, {"DPO", 12}, {"DLI", 13}, {"DCI", 14}, {"DAX", 15}, {"DCU", 23},
    {"DEL", 16}, {"DPA", 17}, {"DHY", 18}, {"PIP", 19}, {"GPR", 29}, {"STR", 30}, {"CST", 28}, {"SKI", 27},
};

const char *const form_stems[] = {"CUR", "BCU", "NCU", "SUR", "BSU", "NSU"};

bool is_kind_word(const char *word)
{
    for (const auto &k : kind_keywords)
        if (strncmp(word, k.stem, 3) == 0)
            return true;
    for (const char *stem : form_stems)
        if (strncmp(word, stem, 3) == 0)
            return true;
    return false;
}

// Curve and surface forms: the entry and the bit of the form.
void set_form(int entry, int bit, int value)
{
    if (value != MASK_OFF)
        ent_type_mask[entry] |= bit;
    else if (bit == 1)
        ent_type_mask[entry] = 0;  // OFF CUR/SUR: every form
    else
        ent_type_mask[entry] &= 7 & ~bit;
}

void apply_line(const mask_line &l, int value)
{
    const char *kw = l.field[1];
    // "ON ENT SOL" is "ON SOL": the word ENT before an element kind, as
    // in "ON ALL ENT", names that kind.
    if (strncmp(kw, "ENT", 3) == 0 && l.count == 3 && is_kind_word(l.field[2]))
        kw = l.field[2];
    const char *rest = l.count > 2 ? l.text + l.start[2] : "";
    if (strncmp(kw, "NOSHOW", 6) == 0) {
        if (l.count == 2)
            noshow_mode = value;
        else if (l.count == 4 && strncmp(l.field[2], "LAY", 3) == 0)
            noshow_mode = -(noshow_layer(l.field[3]) + 1);
        return;
    }
    if (strncmp(kw, "FILTER", 6) == 0) {
        if (l.count == 3) {
            memset(layer_filter_name, ' ', LAYER_FILTER_NAME_SIZE);
            layer_filter_name[LAYER_FILTER_NAME_SIZE] = '\0';
            size_t n = strlen(rest);
            memcpy(layer_filter_name, rest, n < size_t(LAYER_FILTER_NAME_SIZE) ? n : size_t(LAYER_FILTER_NAME_SIZE));
            layer_filter_mode = value;
        }
        return;
    }
    if (strncmp(kw, "ALL", 3) == 0) {
        if (l.count == 2) {
            for (int i = 0; i <= 32; i++)
                ent_type_mask[i] = value;
            for (int i = 0; i < LAYER_MASK_COUNT; i++)
                layer_sel_mask[i] = value;
            return;
        }
        const char *what = l.field[2];
        if (strncmp(what, "ENT", 3) == 0) {
            for (int i = 0; i <= 32; i++)
                ent_type_mask[i] = value;
        } else if (strncmp(what, "LAY", 3) == 0) {
            for (int i = 0; i < LAYER_MASK_COUNT; i++)
                layer_sel_mask[i] = value;
        } else if (strncmp(what, "DRA", 3) == 0) {
            set_draft_mask_all(value);
            translator_options.draft_mode = value != MASK_OFF ? 2 : 0;
        } else if (strncmp(what, "SET", 3) == 0) {
            set_set_mask_all(value);
        } else if (strncmp(what, "TAG", 3) == 0) {
            set_tag_mask_all(value);
        }
        return;
    }
    if (strncmp(kw, "LAY", 3) == 0) {
        if (l.count > 2) {
            static int listed[LAYER_MASK_COUNT];
            util_parse_int_list(rest, LAYER_MASK_COUNT, listed);
            for (int i = 0; i < LAYER_MASK_COUNT; i++)
                if (listed[i])
                    layer_sel_mask[i] = value;
        }
        return;
    }
    if (strncmp(kw, "SET", 3) == 0 || strncmp(kw, "TAG", 3) == 0) {
        int is_set = kw[0] == 'S';
        if (l.count == 2)
            (is_set ? set_set_mask_all : set_tag_mask_all)(value);
        else
            (is_set ? add_set_mask_cat : add_tag_mask_cat)(rest, value);
        return;
    }
    if (strncmp(kw, "DRA", 3) == 0) {
        if (l.count < 3) {
            set_draft_mask_all(value);
            translator_options.draft_mode = 2;
        } else {
            add_draft_mask_cat(rest, value);
            translator_options.draft_mode = 1;
        }
        return;
    }
    const struct {
        const char *stem;
        int entry;
        int bit;
    } forms[] = {{"CUR", ENT_MASK_CURVE, 1},   {"BCU", ENT_MASK_CURVE, 2},   {"NCU", ENT_MASK_CURVE, 4},
                 {"SUR", ENT_MASK_SURFACE, 1}, {"BSU", ENT_MASK_SURFACE, 2}, {"NSU", ENT_MASK_SURFACE, 4}};
    for (const auto &f : forms) {
        if (strncmp(kw, f.stem, 3) == 0) {
            set_form(f.entry, f.bit, value);
            return;
        }
    }
    for (const auto &k : kind_keywords) {
        if (strncmp(kw, k.stem, 3) == 0) {
            ent_type_mask[k.entry] = value;
            return;
        }
    }
    report_unknown("Info: Unknown mask option %s %s\n", value_name(value), kw);
}
}  // namespace

int read_mask_file_catia(const char *mask_file)
{
    if (!mask_file || !mask_file[0]) {
        ent_type_mask[ENT_MASK_FILE_IN_USE] = 0;
        return 0;
    }
    int why = 0;
    FILE *f = util_open_regular_file(mask_file, "r", MASK_FILE_MAX_BYTES, &why);
    if (!f) {
        screen_print("    Mask file defined - %s => %s\n", util_open_refusal(why), mask_file);
        // The run goes on with every element selected: say so in the log too,
        // and end the run with errors, since the selection asked for is lost.
        if (g_run_log.progress_file)
            progress_error("    Mask file defined - %s => %s\n", util_open_refusal(why), mask_file);
        translator_options.read_status = 1;
        return -1;
    }
    ent_type_mask[ENT_MASK_FILE_IN_USE] = 1;
    char text[MASK_LINE_READ];
    int number = 0;
    while (fgets(text, sizeof text, f)) {
        ++number;
        size_t n = strlen(text);
        bool whole = n > 0 && text[n - 1] == '\n';
        while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r'))
            text[--n] = '\0';
        if (!whole && n == MASK_LINE_READ - 1 && skip_rest_of_line(f)) {
            // The rest of a long line (a long comment) is never read as a
            // line of its own.
            screen_print("Warning: mask file line %d is cut at %d characters\n", number, int(n));
            if (g_run_log.progress_file)
                progress_warning("Warning: mask file line %d is cut at %d characters\n", number, int(n));
        }
        mask_line l;
        split_line(text, &l);
        if (l.count < 2)
            continue;
        const char *word = l.field[0];
        int value;
        if (strncmp(word, "ONLY", 4) == 0) {
            value = MASK_ONLY;
        } else if (strncmp(word, "ON", 2) == 0) {
            value = MASK_ON;
        } else if (strncmp(word, "OFF", 3) == 0) {
            value = MASK_OFF;
        } else {
            if (text[0] != '#') {
                screen_print("Info: Unknown mask option %s\n", word);
                if (g_run_log.progress_file)
                    progress_info("Info: Unknown mask option %s\n", word);
            }
            continue;
        }
        apply_line(l, value);
    }
    fclose(f);
    return 1;
}
