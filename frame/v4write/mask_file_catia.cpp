// The mask file, the noshow entities file and the CATIA layer range of
// vo2406_v4write. Both files hold one setting a line: a state word (ON or
// OFF) and what it applies to, words separated by blanks.
#include "frame/v4write/mask_file_catia.h"

#include "catia4_read/file/text_fields.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/util/util_files.h"
#include "gco/store/store.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Longest line either file may hold (the draft name fills a whole line).
const size_t mask_line_max = 80;

struct line_words {
    std::string text;           // the line without its line end
    std::vector<size_t> start;  // where each word begins in text
    std::vector<std::string> words;
};

// Words are runs of characters other than the blank.
line_words split_words(const std::string &text)
{
    line_words l;
    l.text = text;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            i++;
        if (i >= text.size())
            break;
        size_t begin = i;
        while (i < text.size() && text[i] != ' ')
            i++;
        l.start.push_back(begin);
        l.words.push_back(text.substr(begin, i - begin));
    }
    return l;
}

// One whole line of the file, however long, without its line end; false at
// the end of the file.
const size_t line_keep_max = 1024;

bool read_line(FILE *f, std::string *line)
{
    line->clear();
    int c;
    bool any = false;
    while ((c = fgetc(f)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        // A line longer than any valid one is kept only so far: it is
        // refused as too long all the same, and a file of one endless line
        // does not grow the run.
        if (line->size() < line_keep_max)
            line->push_back((char)c);
    }
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    return any;
}

// The word begins with the stem written all in capitals or all in small
// letters (the stem is given in capitals); n characters are compared.
bool stem_is(const std::string &word, const char *stem)
{
    size_t n = strlen(stem);
    if (word.size() < n)
        return false;
    bool upper = true, lower = true;
    for (size_t i = 0; i < n; i++) {
        upper = upper && word[i] == stem[i];
        lower = lower && word[i] == (char)tolower((unsigned char)stem[i]);
    }
    return upper || lower;
}

void mask_warning(const char *path, int line, const char *what, const std::string &word)
{
    progress_warning("Warning: mask file %s line %d: %s %s - line skipped\n", path, line, what, word.c_str());
}

// The mask-file words that set one entity kind.
struct kind_word {
    const char *stem;
    int entry;
};
const kind_word kind_words[] = {
    {"POI", 1}, {"LIN", 2}, {"ARC", 3},  {"CON", 4},   {"CUR", 5},  {"SUR", 6},
    {"FAC", 7}, {"SOL", 8}, {"AXI", 10}, {"BREP", 11}, {"DIM", 24}, {"TEXT", 26},
};

// The highest number a layer list names, -1 for none; numbers as
// util_parse_int_list reads them.
long highest_listed(const char *text)
{
    long high = -1;
    for (const char *p = text; *p;) {
        if (!isdigit((unsigned char)*p)) {
            p++;
            continue;
        }
        long v = 0;
        while (isdigit((unsigned char)*p)) {
            if (v < 100000000)
                v = v * 10 + (*p - '0');
            p++;
        }
        if (v > high)
            high = v;
    }
    return high;
}

void set_entities(int state)
{
    for (int i = 0; i <= 32; i++)
        translator_options.entity_mask[i] = state;
}

void set_layers(int state)
{
    for (int i = 0; i < LAYER_MASK_SIZE; i++)
        translator_options.layer_mask[i] = state;
}

// Applies one line of the mask file; false when the line was refused.
bool apply_mask_line(const line_words &l, int state, const char *path, int number)
{
    translator_option_state *o = &translator_options;
    const std::string &what = l.words[1];
    size_t count = l.words.size();
    if (stem_is(what, "ALL")) {
        if (count == 2) {
            set_entities(state);
            set_layers(state);
        } else if (stem_is(l.words[2], "ENT")) {
            set_entities(state);
        } else if (stem_is(l.words[2], "LAY")) {
            set_layers(state);
        } else if (stem_is(l.words[2], "DRA")) {
            o->draft_mode = state ? 2 : 0;
        } else {
            mask_warning(path, number, "unknown word", l.words[2]);
            return false;
        }
        return true;
    }
    if (stem_is(what, "LAY")) {
        if (count < 3) {
            mask_warning(path, number, "no layers given after", what);
            return false;
        }
        const char *list = l.text.c_str() + l.start[2];
        if (highest_listed(list) >= LAYER_MASK_SIZE) {
            mask_warning(path, number, "layer beyond 1024 in", list);
            return false;
        }
        std::vector<int> listed(LAYER_MASK_SIZE);
        util_parse_int_list(list, LAYER_MASK_SIZE, listed.data());
        for (int i = 0; i < LAYER_MASK_SIZE; i++)
            if (listed[i])
                o->layer_mask[i] = state;
        return true;
    }
    if (stem_is(what, "NOSHOW")) {
        o->noshow = state;
        return true;
    }
    if (stem_is(what, "DRA")) {
        o->entity_mask[20] = state;
        if (count == 2) {
            o->draft_mode = 2;
            return true;
        }
        // The drawing's name runs from the third word to the end of the last.
        size_t begin = l.start[2];
        size_t end = l.start.back() + l.words.back().size();
        memset(o->draft_name, ' ', DRAFT_NAME_SIZE - 1);
        std::string name = l.text.substr(begin, end - begin);
        snprintf(o->draft_name, DRAFT_NAME_SIZE, "%s", name.c_str());
        o->draft_mode = 1;
        return true;
    }
    for (const auto &k : kind_words) {
        if (stem_is(what, k.stem)) {
            o->entity_mask[k.entry] = state;
            return true;
        }
    }
    mask_warning(path, number, "unknown word", what);
    return false;
}
}  // namespace

int read_mask_file(const char *path)
{
    translator_option_state *o = &translator_options;
    set_entities(1);
    set_layers(1);
    o->noshow = 0;
    if (!path || !path[0]) {
        o->entity_mask[33] = 0;
        return 0;
    }
    // Only a regular file: a device or a FIFO would hold or flood the run.
    int why = 0;
    FILE *f = util_open_regular_file(path, "r", 0, &why);
    if (!f) {
        printf("    Mask file defined - cannot be opened => %s\n", path);
        fflush(stdout);
        progress_warning("Warning: mask file %s %s - every entity and layer selected\n", path, util_open_refusal(why));
        return -1;
    }
    o->entity_mask[33] = 1;
    std::string text;
    for (int number = 1; read_line(f, &text); number++) {
        line_words l = split_words(text);
        if (l.words.size() < 2 || l.words[0][0] == '#')
            continue;
        if (text.size() > mask_line_max) {
            mask_warning(path, number, "longer than 80 characters:", l.words[0]);
            continue;
        }
        const std::string &first = l.words[0];
        int state;
        if (first.compare(0, 2, "ON") == 0 || first.compare(0, 2, "on") == 0)
            state = 1;
        else if (first.compare(0, 3, "OFF") == 0 || first.compare(0, 3, "off") == 0)
            state = 0;
        else {
            mask_warning(path, number, "unknown word", first);
            continue;
        }
        apply_mask_line(l, state, path, number);
    }
    fclose(f);
    return 0;
}

// ------------------------------------------------------------- noshow file

namespace {
int *g_noshow_table;

struct noshow_word {
    const char *plain;
    const char *starred;
    int slot;
};
// Looked up in this order, so *CRV is found with CON.
const noshow_word noshow_words[] = {
    {"POI", "*PT", 1},   {"LIN", "*LN", 2},   {"CON", "*CRV", 3},  {"CUR", nullptr, 4}, {"SUR", "*SUR", 5},
    {"PLN", "*PLN", 6},  {"FAC", "*FAC", 7},  {"SKI", "*SKI", 8},  {"SOL", "*SOL", 9},  {"DIT", "*DIT", 10},
    {"DIM", "*DIM", 12}, {"AXI", "*AXS", 13}, {"DAX", "*AXD", 14}, {"CST", "*CST", 11},
};

// The slot of a store entity type, 0 for a type the file cannot hide.
int noshow_slot(int type)
{
    switch (type) {
    case POINT:
        return 1;
    case STRING:
        return 2;
    case CONIC:
        return 3;
    case PCURVE:
        return 4;
    case PSURFACE:
    case TCYLINDER:
    case SREVOLUTION:
        return 5;
    case PLANE:
        return 6;
    case FACE:
        return 7;
    case OPENSOL:
        return 8;
    case BREPSOL:
    case FCETSOL:
        return 9;
    case DITTO:
        return 10;
    case CST:
        return 11;
    case DIMENSION2:
        return 12;
    case ESPACE:
        return 13;
    default:
        return 0;
    }
}

void noshow_info(const std::string &message)
{
    printf("%s", message.c_str());
    fflush(stdout);
    if (g_run_log.progress_file)
        progress_info("%s", message.c_str());
}
}  // namespace

const int *noshow_table(void)
{
    return g_noshow_table;
}

int read_noshow_ents_file(gco_block *store, const char *path)
{
    if (!path || !path[0])
        return 0;
    int why = 0;
    FILE *f = util_open_regular_file(path, "r", 0, &why);
    if (!f) {
        printf("    Mask file defined - cannot be opened => %s\n", path);
        fflush(stdout);
        if (why == UTIL_OPEN_NOT_REGULAR)
            progress_warning("Warning: noshow file %s %s - not applied\n", path, util_open_refusal(why));
        return -1;
    }
    if (!g_noshow_table)
        g_noshow_table = (int *)malloc(NOSHOW_TABLE_SLOTS * sizeof(int));
    if (!g_noshow_table) {
        fclose(f);
        progress_error("Error: no memory for the noshow table - noshow file %s not applied\n", path);
        return -1;
    }
    for (int i = 0; i < NOSHOW_TABLE_SLOTS; i++)
        g_noshow_table[i] = -1;
    bool valid = false;
    std::string text;
    while (read_line(f, &text)) {
        line_words l = split_words(text);
        if (l.words.size() < 2)
            continue;
        for (int k = 0; k < 2; k++)
            for (char &c : l.words[k])
                c = (char)toupper((unsigned char)c);
        const std::string &first = l.words[0];
        const std::string &what = l.words[1];
        int state = first.compare(0, 2, "ON") == 0 ? 1 : first.compare(0, 3, "OFF") == 0 ? 0 : -1;
        if (state < 0) {
            if (first[0] != '#')
                noshow_info("Info: Unknown noshow option " + first + "\n");
            continue;
        }
        int slot = 0;
        for (const auto &w : noshow_words) {
            if (what.compare(0, strlen(w.plain), w.plain) == 0 ||
                (w.starred && what.compare(0, strlen(w.starred), w.starred) == 0)) {
                slot = w.slot;
                break;
            }
        }
        if (slot == 0) {
            noshow_info(std::string("Info: Unknown noshow option ") + (state ? "On " : "Off ") + what + "\n");
            continue;
        }
        g_noshow_table[slot] = state;
        valid = true;
    }
    fclose(f);
    if (!valid) {
        free(g_noshow_table);
        g_noshow_table = nullptr;
        return 1;
    }
    for (int i = 0; store && i < store->num_ents; i++) {
        gco_data *e = &store->gco_data[i];
        if (e->he_id < 0 || !e->header || e->header->usage != 'n')
            continue;
        int slot = noshow_slot(e->header->entity_type);
        if (slot != 0 && g_noshow_table[slot] == 0)
            e->header->visible = 'n';
    }
    return 1;
}

int limit_layers_catia(gco_block *store)
{
    if (!store || !store->gco_data)
        return -1;
    // NX has no layer 0: V4 layer 0 went to NX layer 256, and comes back as
    // 0 rather than as the highest V4 layer.
    for (int i = 0; i < store->num_ents; i++) {
        entity_header *h = store->gco_data[i].header;
        if (store->gco_data[i].he_id >= 0 && h && h->layer_number == 256)
            h->layer_number = 0;
    }
    return map_entity_layers(store->gco_data, store->num_ents, 0, 254);
}
