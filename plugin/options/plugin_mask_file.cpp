// The mask file reader of the 3D PDF and CADDS read legs. Lines are read
// into an 80-character buffer and split into words by the file format's
// own rule: a one-character word stands for an empty word at the blank
// after it, and the last word of a line loses its last character (the
// line end), so that files written for the earlier readers mean the same.
#include "plugin/options/plugin_mask_file.h"

#include "catia4_read/file/text_fields.h"
#include "frame/log/translator_options.h"
#include "frame/util/util_files.h"

#include <cstdio>
#include <cstring>

namespace {
const int LINE_BUFFER = 80;
const int MAX_WORDS = LINE_BUFFER;
// Entity kinds of the mask entries (0 .. 32); the entry after them says
// that a mask file was opened.
const int KIND_COUNT = 33;
const int FILE_USED = 33;

struct line_words {
    int count;
    int start[MAX_WORDS];
    int length[MAX_WORDS];
};

void split_line(const char *line, line_words *w)
{
    int n = (int)strlen(line);
    w->count = 0;
    int pos = 0;
    while (pos < n && w->count < MAX_WORDS) {
        int run = 0;
        while (pos + run < n && line[pos + run] != ' ')
            run++;
        if (run == 1) {
            pos++;
            continue;
        }
        w->start[w->count] = pos;
        w->length[w->count] = pos + run == n && run > 0 ? run - 1 : run;
        w->count++;
        pos += run + 1;
    }
}

int begins(const char *line, const line_words &w, int i, const char *upper, const char *lower)
{
    size_t n = strlen(upper);
    if ((size_t)w.length[i] < n)
        return 0;
    const char *s = line + w.start[i];
    return strncmp(s, upper, n) == 0 || strncmp(s, lower, n) == 0;
}

void set_all(int *mask, int count, int on)
{
    for (int i = 0; i < count; i++)
        mask[i] = on;
}

void reset_masks(int file_used)
{
    translator_option_state *o = &translator_options;
    set_all(o->entity_mask, KIND_COUNT, 1);
    set_all(o->layer_mask, LAYER_MASK_SIZE, 1);
    o->entity_mask[FILE_USED] = file_used;
    o->noshow = 0;
}

void apply_line(const char *line)
{
    static const struct {
        const char *upper, *lower;
    } kinds[] = {{"POI", "poi"}, {"LIN", "lin"}, {"ARC", "arc"}, {"CON", "con"}, {"CUR", "cur"},
                 {"SUR", "sur"}, {"FAC", "fac"}, {"SOL", "sol"}, {"CSG", "csg"}, {"AXI", "axi"}};
    translator_option_state *o = &translator_options;
    line_words w;
    split_line(line, &w);
    if (w.count < 2)
        return;
    int on;
    if (begins(line, w, 0, "ON", "on"))
        on = 1;
    else if (begins(line, w, 0, "OFF", "off"))
        on = 0;
    else
        return;

    if (begins(line, w, 1, "NOSHOW", "noshow")) {
        o->noshow = on;
    } else if (begins(line, w, 1, "ALL", "all")) {
        if (w.count == 2) {
            set_all(o->entity_mask, KIND_COUNT, on);
            set_all(o->layer_mask, LAYER_MASK_SIZE, on);
        } else if (begins(line, w, 2, "ENT", "ent")) {
            set_all(o->entity_mask, KIND_COUNT, on);
        } else if (begins(line, w, 2, "LAY", "lay")) {
            set_all(o->layer_mask, LAYER_MASK_SIZE, on);
        }
    } else if (begins(line, w, 1, "LAY", "lay")) {
        if (w.count < 3)
            return;
        static int listed[LAYER_MASK_SIZE];
        util_parse_int_list(line + w.start[2], LAYER_MASK_SIZE, listed);
        for (int i = 0; i < LAYER_MASK_SIZE; i++)
            if (listed[i])
                o->layer_mask[i] = on;
    } else {
        for (int k = 0; k < (int)(sizeof kinds / sizeof kinds[0]); k++) {
            if (begins(line, w, 1, kinds[k].upper, kinds[k].lower)) {
                o->entity_mask[k + 1] = on;
                return;
            }
        }
    }
}
}  // namespace

int read_plugin_mask_file(const char *mask_path)
{
    if (!mask_path || !*mask_path) {
        reset_masks(0);
        return 0;
    }
    // A mask file is a small regular file: a FIFO or a device under its
    // name would hold or flood the NX session.
    FILE *f = util_open_settings_file(mask_path);
    if (!f) {
        // Everything is read rather than what an earlier export's file chose.
        reset_masks(0);
        printf("    Mask file defined - cannot be opened => %s\n", mask_path);
        fflush(stdout);
        return -1;
    }
    reset_masks(1);
    char line[LINE_BUFFER];
    while (fgets(line, sizeof line, f))
        apply_line(line);
    fclose(f);
    return 0;
}
