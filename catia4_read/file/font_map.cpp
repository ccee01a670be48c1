/*
 * Keeps one growable table of pointers that answers lookups by number and by position. Built-in
 * slots point into a static array and slots from the font file point to malloc'ed entries; the
 * built_in flag tells them apart and decides what may be freed. Loading lays down the built-in
 * entries, then applies the font file line by line, replacing slots or appending new ones. A
 * lookup loads the table if needed, and freeing it resets the state so that the next lookup loads
 * again.
 */
#include "catia4_read/file/font_map.h"
#include "frame/util/util_files.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {
struct built_in_font {
    const char *name;
    const char *code;
};

// The graphism number is the position plus one, so the order matters: EUUS_VCF at index 13 is
// number 14. Names are padded with blanks to 8 characters because name searches compare them
// whole.
const built_in_font k_built_in[FONT_MAP_BUILT_IN_COUNT] = {
    {"CHR_DSUS", "DSUS"}, {"CHR_DSDT", "DSDT"}, {"CHR_DSFC", "DSFC"}, {"CHR_DSHB", "DSHB"}, {"CHR_DSIT", "DSIT"},
    {"CHR_DSJP", "DSJP"}, {"CHR_DSSD", "DSSD"}, {"CHR_DSUK", "DSUK"}, {"CHR_DSFT", "DSFT"}, {"CHR_DSIS", "DSIS"},
    {"CHR_KANJ", "KANJ"}, {"????????", "????"}, {"????????", "????"}, {"EUUS_VCF", "DSUS"}, {"EUDT_VCF", "DSDT"},
    {"EUFC_VCF", "DSFC"}, {"EUHB_VCF", "DSHB"}, {"EUIT_VCF", "DSIT"}, {"EUJP_VCF", "DSJP"}, {"EUSD_VCF", "DSSD"},
    {"EUUK_VCF", "DSUK"}, {"EUUS_SCF", "DSUS"}, {"EUDT_SCF", "DSDT"}, {"EUFC_SCF", "DSFC"}, {"EUHB_SCF", "DSHB"},
    {"EUIT_SCF", "DSIT"}, {"EUJP_SCF", "DSJP"}, {"EUSD_SCF", "DSSD"}, {"EUUK_SCF", "DSUK"}, {"CPL_CHR ", "DSUS"},
    {"CPL_USSM", "DSUS"}, {"CPL_USLG", "DSUS"}, {"CPL_FTSM", "DSFT"}, {"CPL_FTLG", "DSFT"}, {"CHR_DSES", "DSES"},
    {"NLS_ISO1", "ISO1"}, {"NLS_I850", "I850"}, {"NLS_S932", "S932"}, {"EUUS_MCF", "DSUS"}, {"EUDT_MCF", "DSDT"},
    {"EUFC_MCF", "DSFC"}, {"EUHB_MCF", "DSHB"}, {"EUIT_MCF", "DSIT"}, {"EUJP_MCF", "DSJP"}, {"EUSD_MCF", "DSSD"},
    {"EUUK_MCF", "DSUK"}, {"NLS_ISO2", "ISO2"}, {"NLS_ISO5", "ISO5"}, {"UNKNOWN ", "MYST"}, {"UNKNOWN ", "MYST"},
    {"KANJI   ", "KANJ"}, {"KANJI   ", "KANJ"},
};

// Static storage that the table points into; it must never reach free(). Each load that uses the
// built-in fonts fills it afresh.
font_entry g_built_in_entries[FONT_MAP_BUILT_IN_COUNT];
font_entry **g_table = nullptr;
// Number of slots, not of entries: a slot may be null.
int g_size = 0;
int g_loaded = 0;

// Overwrites the whole entry. The memset also clears the reported flag, so a replaced font is
// announced again when next requested. Style 3 is stored as 0, and longer names and codes are cut
// to 8 and 4 characters.
void fill_entry(font_entry *e, int number, const char *name, const char *code, int style, float r1, float r2, float r3,
                int id, int built_in)
{
    memset(e, 0, sizeof *e);
    e->number = number;
    e->id = id;
    e->built_in = built_in;
    e->style = style == 3 ? 0 : style;
    e->ratio1 = r1;
    e->ratio2 = r2;
    e->ratio3 = r3;
    snprintf(e->name, sizeof e->name, "%.8s", name);
    snprintf(e->code, sizeof e->code, "%.4s", code);
}

// Makes room for position index (0-based); returns 0 or -1.
int grow_table(int index)
{
    if (index < g_size)
        return 0;
    // On failure realloc leaves the old block valid, so g_table and g_size stay untouched and the
    // table remains usable.
    font_entry **grown = static_cast<font_entry **>(realloc(g_table, sizeof(font_entry *) * (index + 1)));
    if (!grown)
        return -1;
    // New slots must be null before use, since lookups and freeing test them for it.
    for (int i = g_size; i <= index; ++i)
        grown[i] = nullptr;
    g_table = grown;
    g_size = index + 1;
    return 0;
}

// Reads records of eight fields until one does not parse; whatever follows that record is ignored.
// With kov set, each record is appended in file order. Otherwise its number decides whether it
// replaces a slot or is appended, and a number below 1 is logged but changes nothing.
void read_font_file(const char *path, int kov)
{
    if (access(path, F_OK) != 0) {
        progress_warning("Warning: font file %s doesn't exist\n", path);
        return;
    }
    if (access(path, R_OK) != 0) {
        progress_warning("Warning: can't read font file %s\n", path);
        return;
    }
    int why = UTIL_OPEN_CANNOT;
    FILE *f = util_open_settings_file(path, &why);
    if (!f && why != UTIL_OPEN_CANNOT) {
        // A FIFO or a device under the name would hold or flood the run.
        progress_warning("Warning: font file %s %s - not read\n", path, util_open_refusal(why));
        return;
    }
    if (!f) {
        progress_warning("Warning: can't open font file %s\n", path);
        return;
    }
    progress_info("Info: Using font file %s\n", path);
    int number = 0, style = 0, id = 0;
    char name[9], code[5];
    float r1 = 0, r2 = 0, r3 = 0;
    int position = 0;
    // %8c and %4c keep blanks inside and after a name, which %s would not, but they write no
    // terminator; hence the two assignments below.
    while (fscanf(f, "%d %8c %4c %d %f %f %f %d", &number, name, code, &style, &r1, &r2, &r3, &id) == 8) {
        name[8] = '\0';
        code[4] = '\0';
        ++position;
        if (kov) {
            progress_info("Info: font %d %d id %d %s %s %f %f %f ", position, number, id, name, code, r1, r2, r3);
            progress_info("Adding user font\n");
            // The slot index has to be taken before grow_table, which changes g_size.
            int at = g_size;
            if (grow_table(at) != 0)
                progress_warning("Warning: Failed to add user fonts\n");
            else if (add_font_entry(at, number, name, code, style, r1, r2, r3, id) != 0)
                progress_warning("Warning: Failed to add user font\n");
            continue;
        }
        progress_info("Info: font %d id %d %s %s %f %f %f ", number, id, name, code, r1, r2, r3);
        if (number >= 1 && number <= FONT_MAP_BUILT_IN_COUNT) {
            // An entry from an earlier line is overwritten in place. A built-in one gets a new
            // malloc'ed entry in its slot, leaving the static entry as it was.
            font_entry *old = number <= g_size ? g_table[number - 1] : nullptr;
            if (old && !old->built_in) {
                progress_info("Replacing user default font\n");
                fill_entry(old, number, name, code, style, r1, r2, r3, id, 0);
            } else {
                progress_info("Replacing default font\n");
                if (grow_table(number - 1) != 0 ||
                    add_font_entry(number - 1, number, name, code, style, r1, r2, r3, id) != 0)
                    progress_warning("Warning: Failed to replace default font\n");
            }
        } else if (number > FONT_MAP_BUILT_IN_COUNT && number <= g_size) {
            progress_info("Replacing user font\n");
            font_entry *old = g_table[number - 1];
            if (old && !old->built_in)
                fill_entry(old, number, name, code, style, r1, r2, r3, id, 0);
            else if (add_font_entry(number - 1, number, name, code, style, r1, r2, r3, id) != 0)
                progress_warning("Warning: Failed to add user font\n");
        } else if (number > g_size) {
            progress_info("Adding user font\n");
            int at = g_size;
            // An added CHR_DSUS is stored under number 49 whatever number its line gives, and that
            // is the number a search by name can return.
            int stored = strcmp(name, "CHR_DSUS") == 0 ? 49 : number;
            if (grow_table(at) != 0)
                progress_warning("Warning: Failed to add user fonts\n");
            else if (add_font_entry(at, stored, name, code, style, r1, r2, r3, id) != 0)
                progress_warning("Warning: Failed to add user font\n");
        }
    }
    fclose(f);
}

// Numbers 1 to 52 are positions, so number 14 is index 13. Higher numbers are searched for,
// because appended entries stand in file order: a first added font numbered 60 lands at index 52.
const font_entry *find_entry(int number)
{
    if (number > FONT_MAP_BUILT_IN_COUNT) {
        for (int i = FONT_MAP_BUILT_IN_COUNT; i < g_size; ++i)
            if (g_table[i] && g_table[i]->number == number)
                return g_table[i];
        return nullptr;
    }
    if (number >= 1 && number <= g_size)
        return g_table[number - 1];
    return nullptr;
}
}  // namespace

// Puts a new malloc'ed entry, owned by the table, into an existing slot. It does not grow the
// table, so grow_table must come first; an index outside the table or a failed allocation gives -2
// and leaves the slot alone. A malloc'ed entry already there is freed, which ends the life of
// pointers to it.
int add_font_entry(int table_index, int number, const char *name, const char *code, int style, float ratio1,
                   float ratio2, float ratio3, int id)
{
    if (table_index < 0 || table_index >= g_size)
        return -2;
    font_entry *e = static_cast<font_entry *>(malloc(sizeof(font_entry)));
    if (!e)
        return -2;
    fill_entry(e, number, name, code, style, ratio1, ratio2, ratio3, id, 0);
    font_entry *old = g_table[table_index];
    if (old && !old->built_in)
        free(old);
    g_table[table_index] = e;
    return 0;
}

void load_font_map(void)
{
    if (g_loaded)
        return;
    // Set before any work, so a load that fails part way is not tried again until free_font_map.
    g_loaded = 1;
    // Only the presence of the variable counts, even with an empty value. It leaves out the
    // built-in fonts, so the table then holds just the file's records.
    int kov = getenv("QX_KOV_FONTS") != nullptr;
    if (!kov && grow_table(FONT_MAP_BUILT_IN_COUNT - 1) == 0) {
        for (int i = 0; i < FONT_MAP_BUILT_IN_COUNT; ++i) {
            fill_entry(&g_built_in_entries[i], i + 1, k_built_in[i].name, k_built_in[i].code, 1, 1.0f, 1.0f, 1.0f, 1,
                       1);
            g_table[i] = &g_built_in_entries[i];
        }
    }
    // A non-empty option takes precedence over the environment variable.
    const char *path = translator_options.font_file && *translator_options.font_file ? translator_options.font_file
                                                                                     : getenv("QX_CATIA_FONTS");
    if (!path || !*path) {
        progress_info("Info: Using default font infomation\n");
        return;
    }
    read_font_file(path, kov);
}

// Frees the malloc'ed entries and the table, after which pointers from font_map_at are invalid.
// Clearing g_loaded lets the next model load the map again.
void free_font_map(void)
{
    for (int i = 0; i < g_size; ++i)
        if (g_table[i] && !g_table[i]->built_in)
            free(g_table[i]);
    free(g_table);
    g_table = nullptr;
    g_size = 0;
    g_loaded = 0;
}

int get_font_map_entry(int number, int selector, char *text, int *style, float *ratio1, float *ratio2, float *ratio3)
{
    load_font_map();
    // The cast is needed only to set the reported flag, which limits the message to one per entry
    // and load.
    font_entry *e = const_cast<font_entry *>(find_entry(number));
    if (e && !e->reported) {
        e->reported = 1;
        if (number > FONT_MAP_BUILT_IN_COUNT)
            progress_info("Info: Requested user graphism %d %s %s\n", number, e->name, e->code);
        else
            progress_info("Info: Requested %s graphism id %d %s %s id %d\n", e->built_in ? "default" : "user", number,
                          e->name, e->code, e->id);
    } else if (!e) {
        progress_info("Info: Requested unknown graphism id %d\n", number);
        // An unknown number is answered with the first entry, CHR_DSUS unless the font file
        // replaced it or the built-in fonts were left out, and the call still returns 0.
        e = g_size > 0 ? g_table[0] : nullptr;
    }
    if (!e) {
        text[0] = '\0';
        *style = 1;
        *ratio1 = *ratio2 = *ratio3 = 1.0f;
        return -1;
    }
    snprintf(text, 9, "%s", selector == FONT_SELECT_NAME ? e->name : e->code);
    *style = e->style;
    *ratio1 = e->ratio1;
    *ratio2 = e->ratio2;
    *ratio3 = e->ratio3;
    return 0;
}

int font_map_size(void)
{
    return g_size;
}

const font_entry *font_map_at(int position)
{
    return position >= 0 && position < g_size ? g_table[position] : nullptr;
}
