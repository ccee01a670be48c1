// Sub-texts of a text block built run by run.
#include "nx_read/stroking/subtext_runs.h"

#include <cstdlib>
#include <cstring>

// Builds the sub-texts at the end of a text block: codes collect in a pending list, move into a
// sub-text's string in one go, and sub-texts are copied, appended or dropped at the block's tail.
// Arrays grow through a second pointer before their counts change, so a failed realloc leaves the
// old array and its contents valid.
int add_pending_code(pending_codes *list, int32_t code)
{
    if (list->n == list->room) {
        // Room starts at 64 and doubles, so the 65th code raises it to 128.
        int32_t room = list->room ? 2 * list->room : 64;
        int32_t *bigger = static_cast<int32_t *>(realloc(list->codes, sizeof(int32_t) * (size_t)room));
        if (!bigger)
            return -1;
        list->codes = bigger;
        list->room = room;
    }
    list->codes[list->n++] = code;
    return 0;
}

void free_pending_codes(pending_codes *list)
{
    free(list->codes);
    *list = pending_codes{};
}

int move_pending_codes(pending_codes *list, dim2_subtext *sub)
{
    // With nothing pending, no empty string is created on the sub-text.
    if (list->n == 0)
        return 0;
    if (!sub->string) {
        sub->string = static_cast<dim2_string *>(calloc(1, sizeof(dim2_string)));
        if (!sub->string)
            return -1;
    }
    dim2_string *s = sub->string;
    int32_t total = s->nchars + list->n;
    int32_t *bigger = static_cast<int32_t *>(realloc(s->gco_chars, sizeof(int32_t) * (size_t)total));
    if (!bigger)
        return -1;
    memcpy(bigger + s->nchars, list->codes, sizeof(int32_t) * (size_t)list->n);
    s->gco_chars = bigger;
    s->nchars = total;
    // Just the count is reset; the buffer and its room stay for the next run until
    // free_pending_codes.
    list->n = 0;
    return 0;
}

int append_subtext(Gco_char_block2 *block, dim2_subtext *sub)
{
    dim2_subtext **bigger =
        static_cast<dim2_subtext **>(realloc(block->stxt, sizeof(dim2_subtext *) * (size_t)(block->nstxt + 1)));
    // On failure the block has not taken sub, so the caller still has to free it.
    if (!bigger)
        return -1;
    block->stxt = bigger;
    block->stxt[block->nstxt++] = sub;
    return 0;
}

dim2_subtext *append_subtext_copy(Gco_char_block2 *block, const dim2_subtext *source, int keep_frame)
{
    dim2_subtext *copy = copy_dim2_subtext(source);
    if (!copy)
        return nullptr;
    // The string record survives with its other fields, ready for move_pending_codes to fill.
    if (copy->string) {
        free(copy->string->gco_chars);
        copy->string->gco_chars = nullptr;
        copy->string->nchars = 0;
    }
    free(copy->score);
    copy->score = nullptr;
    if (!keep_frame && copy->frame) {
        free(copy->frame->graphics);
        free(copy->frame);
        copy->frame = nullptr;
    }
    if (append_subtext(block, copy) != 0) {
        free_dim2_subtext(&copy);
        return nullptr;
    }
    return copy;
}

void drop_last_subtext(Gco_char_block2 *block)
{
    if (block->nstxt < 1)
        return;
    free_dim2_subtext(&block->stxt[block->nstxt - 1]);
    block->nstxt--;
}

dim2_frame *new_subtext_frame(int type, int colour)
{
    // calloc zeroes the record, so fields not set below start at 0.
    dim2_frame *f = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
    if (!f)
        return nullptr;
    f->type = type;
    f->length = -1.0;
    f->height = -1.0;
    f->end_size = -1.0;
    f->colour = colour;
    f->int_colour = colour;
    f->line_font = 1;
    f->line_density = 1;
    f->line_width = 0.0;
    return f;
}

dim2_score *new_subtext_score(int type, int colour)
{
    dim2_score *s = static_cast<dim2_score *>(calloc(1, sizeof(dim2_score)));
    if (!s)
        return nullptr;
    s->type = type;
    s->colour = colour;
    s->dist = 0.0;
    s->line_font = 1;
    s->line_density = 1;
    s->line_width = 0.0;
    s->graphics = -1;
    return s;
}
