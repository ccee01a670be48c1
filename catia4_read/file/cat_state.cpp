/*
 * Keeps the reader's current position in the model and the description of its current buffer in
 * file-wide variables, reached through getters and setters. The access serial rises whenever the
 * buffer is set or cleared, and cat_blocks.cpp raises it when it releases a loaded block, so a
 * changed serial tells a caller that pointers it kept may be stale. Resetting the cells leaves
 * buffer and serial alone.
 */
#include "catia4_read/file/cat_state.h"

#include <cstdio>
#include <cstring>

namespace {
struct cat_cells {
    int cur_model;
    int reload_flag;
    int record_pos;
    int model_start[CAT_MODEL_STARTS];
    int32_t unit_word[2];
    int data_end;
    int index_end;
    int ent_count;
    int cur_wsp;
    int cur_bpln;
    int cur_layer;
    int scan_pos;
    char title[CAT_TITLE_SIZE];
};

cat_cells g_cells = {0, 0, 0, {0}, {0, 0}, 0, 0, 0, 11, 0, 0, 0, {0}};

struct cat_buffer_cell {
    int kind;
    int size;
    int count;
    void *pointer;
} g_buffer = {0, 0, 0, nullptr};

int g_access_serial = 0;
}  // namespace

int cat_access_serial(void)
{
    return g_access_serial;
}

void bump_cat_access_serial(void)
{
    ++g_access_serial;
}

void reset_cat_cells(void)
{
    // This zeroes every cell, so the workspace 11 and the blank title have to be set after it.
    g_cells = cat_cells{};
    g_cells.cur_wsp = 11;
    set_cat_title(nullptr);
}

// Makes one getter and one setter per cell; both go through the pointer unchecked, so it must not
// be null.
#define QX_CAT_CELL(name, field)          \
    void get_cat_##name(int *value)       \
    {                                     \
        *value = g_cells.field;           \
    }                                     \
    void set_cat_##name(const int *value) \
    {                                     \
        g_cells.field = *value;           \
    }
QX_CAT_CELL(cur_model, cur_model)
QX_CAT_CELL(reload_flag, reload_flag)
QX_CAT_CELL(record_pos, record_pos)
QX_CAT_CELL(data_end, data_end)
QX_CAT_CELL(index_end, index_end)
QX_CAT_CELL(ent_count, ent_count)
QX_CAT_CELL(cur_wsp, cur_wsp)
QX_CAT_CELL(cur_bpln, cur_bpln)
QX_CAT_CELL(cur_layer, cur_layer)
QX_CAT_CELL(scan_pos, scan_pos)
#undef QX_CAT_CELL

void get_cat_model_start(int *value, const int *index)
{
    // An index out of range leaves *value as it was, so the caller has to give it a value first.
    if (*index >= 0 && *index < CAT_MODEL_STARTS)
        *value = g_cells.model_start[*index];
}

void set_cat_model_start(const int *value, const int *index)
{
    if (*index >= 0 && *index < CAT_MODEL_STARTS)
        g_cells.model_start[*index] = *value;
}

void get_cat_unit_word(int32_t *value, const int *index)
{
    if (*index == 0 || *index == 1)
        *value = g_cells.unit_word[*index];
}

void set_cat_unit_word(const int32_t *value, const int *index)
{
    if (*index == 0 || *index == 1)
        g_cells.unit_word[*index] = *value;
}

void get_cat_title(char *out)
{
    // Copies the full CAT_TITLE_SIZE bytes however short the title is; out needs that much room.
    memcpy(out, g_cells.title, CAT_TITLE_SIZE);
}

void set_cat_title(const char *text)
{
    if (!text) {
        // No title is stored as one blank, not as an empty string.
        snprintf(g_cells.title, sizeof g_cells.title, " ");
        return;
    }
    // Longer texts are cut, leaving the last byte for the NUL.
    size_t n = strnlen(text, CAT_TITLE_SIZE - 1);
    memcpy(g_cells.title, text, n);
    g_cells.title[n] = '\0';
}

void get_cat_cur_buffer(int *kind, int *size, int *count, void **pointer)
{
    *kind = g_buffer.kind;
    *size = g_buffer.size;
    *count = g_buffer.count;
    *pointer = g_buffer.pointer;
}

// Only the pointer is stored: neither this nor clearing frees the buffer it replaces.
void set_cat_cur_buffer(int kind, int size, int count, void *pointer)
{
    bump_cat_access_serial();
    g_buffer = {kind, size, count, pointer};
}

void clear_cat_cur_buffer(void)
{
    bump_cat_access_serial();
    g_buffer = {0, 0, 0, nullptr};
}
