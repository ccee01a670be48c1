// The font-sampling run: notes of one, two and ten characters of each
// sampled code, measured by rendering, and the width table they give.
#include "nx_write/dimensions/font_sampling.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/text_width.h"
#include "platform/nx_ugopen/uf_drf.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Measures an NX font by writing notes in it and deriving each character's advance, blank and gap
// from differences in note width. The entry's dimension is replaced by a minimal one-text record,
// and every sample refills that record with new codes and spacing before a note is written from
// it. The resulting table is logged as a metric file and as an array, then checked against
// ten-character notes. Those checks take the codes in the order listed here, and the first sample
// that fails ends the run with -1.
const int font_sample_codes[FONT_SAMPLE_CODES] = {
    32,  33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,
    54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,
    76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,
    98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
    120, 121, 122, 123, 124, 125, 126, 130, 131, 132, 133, 137, 139, 150, 151, 152, 153, 154, 155, 156, 157, 158,
    159, 160, 161, 162, 163, 164, 165, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 200,
};

namespace {

const int SAMPLE_CHARS = 10;  // the sub-text's string has room for ten codes

// The record of the sampling run: a text dimension of one simple text block
// with one sub-text, nothing else. The entity's own block and lettering are
// kept where it has them.
dimension2 *sampling_record(const dimension2 *old, const char *font)
{
    dimension2 *d = create_dimension2(0);
    Gco_char_block2 *b = create_dim2_text(0);
    dim2_subtext *s = create_dim2_subtext(0);
    int32_t *chars = static_cast<int32_t *>(calloc(SAMPLE_CHARS, sizeof(int32_t)));
    Gco_char_block2 **blocks = static_cast<Gco_char_block2 **>(malloc(sizeof(Gco_char_block2 *)));
    dim2_subtext **subs = static_cast<dim2_subtext **>(malloc(sizeof(dim2_subtext *)));
    // Nothing is linked together yet, so on failure each piece is released on its own. After the
    // linking below, the returned dimension holds them all.
    if (!d || !b || !s || !s->string || !chars || !blocks || !subs) {
        free_dimension2(&d), free_dim2_text(&b), free_dim2_subtext(&s);
        free(chars), free(blocks), free(subs);
        return nullptr;
    }
    // The old record may lack a text block or sub-text; each level is tested before the next is
    // read, and a missing one leaves a null pointer.
    const Gco_char_block2 *ob = old->ntext > 0 && old->text ? old->text[0] : nullptr;
    const dim2_subtext *os = ob && ob->nstxt > 0 && ob->stxt ? ob->stxt[0] : nullptr;
    // Without an old block the orientation is the identity matrix.
    for (int i = 0; i < 3; i++)
        for (int k = 0; k < 3; k++)
            b->orient[i][k] = ob ? ob->orient[i][k] : i == k ? 1 : 0;
    if (ob)
        memcpy(b->origin, ob->origin, sizeof b->origin);
    b->text_type = 0;
    b->nlines = 1;
    if (os)
        s->params = os->params;
    s->nline = 1;
    s->origin_in_use = 0;
    // Has to follow the copy of the old parameters, which would otherwise bring back the entity's
    // own font name.
    snprintf(s->params.font_name, sizeof s->params.font_name, "%s", font);
    // The list that came with the new sub-text is released before the one with room for
    // SAMPLE_CHARS codes takes its place.
    free(s->string->gco_chars);
    s->string->gco_chars = chars;
    s->string->nchars = 0;
    subs[0] = s;
    b->stxt = subs;
    b->nstxt = 1;
    blocks[0] = b;
    d->text = blocks;
    d->ntext = 1;
    d->dim_type = DIM2_KIND_TEXT;
    d->associative = 'n';
    return d;
}

// One sample note of `count` times the code (or of the codes given) at the
// spacing: its tag, its first character and NX's length, and the measured
// width. 0, or -1 when the note was not made (-2 when it cannot be read).
int sample_note(gco_data *entries, int num_ents, int id, const int *codes, int count, double spacing, tag_t *note,
                char *text, double *nx_length, double *width)
{
    // Relies on the entry already holding the record from sampling_record; count must not exceed
    // SAMPLE_CHARS, the size of its code list.
    dimension2 *d = static_cast<dimension2 *>(entries[id].entity);
    dim2_subtext *s = d->text[0]->stxt[0];
    for (int i = 0; i < count; i++)
        s->string->gco_chars[i] = codes[i];
    s->string->nchars = count;
    s->params.inter_char_spacing = spacing;
    *note = NULL_TAG;
    if (wr_dim2_note_ug(entries, num_ents, id, -1, note) != 0 || *note == NULL_TAG)
        return -1;
    tag_t ann = *note;
    int mask[4] = {0, 0, 1, 0}, cycle = 0, data[10], type = 0, form = 0, segments = 0, length = 0;
    double origin[2], angle = 0;
    // A cycle value of 0 after the call means that no matching data was found, so there is no text
    // to read and the result is -2.
    if (UF_DRF_ask_ann_data(&ann, mask, &cycle, data, &type, &form, &segments, origin, &angle) != 0 || cycle == 0 ||
        segments < 1 || uc5574(1, data, text, &length) != 0)
        return -2;
    *nx_length = length / 64.0 * s->params.width;
    get_ug_text_width(*note, width);
    return 0;
}

}  // namespace

int create_abc_font_table_ug(gco_data *entries, int num_ents, int id)
{
    gco_data &e = entries[id];
    if (!e.header || e.header->entity_type != DIMENSION2 || !e.entity) {
        progress_error("Error - Dimension %d does not have correct type\n", id);
        set_write_error_indicator();
        return -1;
    }
    // Checked before the entry is touched, so a run without the variable leaves the dimension as
    // it was.
    const char *font = getenv("QX_USE_FONT");
    if (!font) {
        printf("QX_USE_FONT not defined\n");
        return -1;
    }
    dimension2 *old = static_cast<dimension2 *>(e.entity);
    dimension2 *d = sampling_record(old, font);
    if (!d)
        return -1;
    // The old record can go only now, because the new one was built from its orientation, origin
    // and lettering.
    free_dimension2(&old);
    e.entity = d;
    e.header->realm = 'm';  // the samples are model notes
    progress_info("Font %s defined\n", font);
    dim2_subtext *s = d->text[0]->stxt[0];
    // With height and width 1, the measured widths are directly fractions of the character width,
    // the unit of the metric tables.
    s->params.height = s->params.width = 1.0;

    double triple[256][3] = {{0}};
    char text[UF_DRF_NOTE_ROW_BUFSIZE];
    for (int k = 0; k < FONT_SAMPLE_CODES; k++) {
        int c = font_sample_codes[k];
        int two[2] = {c, c};
        tag_t note = NULL_TAG;
        double len1 = 0, len2 = 0, lenw = 0, w1 = 0, w2 = 0, w2s = 0;
        // Three notes are made per code: one character, two characters, and two characters at
        // double spacing. Their widths w1, w2 and w2s are enough to separate the three metrics.
        int rc = sample_note(entries, num_ents, id, two, 1, 1.0, &note, text, &len1, &w1);
        if (rc == -1)
            progress_error("Error Creating UG 3D text entity for char %d\n", k);
        if (rc != 0)
            return -1;
        // Kept aside because the next samples overwrite the text buffer.
        char first = text[0];
        rc = sample_note(entries, num_ents, id, two, 2, 1.0, &note, text, &len2, &w2);
        if (rc == 0)
            rc = sample_note(entries, num_ents, id, two, 2, 2.0, &note, text, &lenw, &w2s);
        if (rc == -1)
            progress_error("Error Creating UG 3D text entity for 2 char %d\n", k);
        if (rc != 0)
            return -1;
        progress_info("character %c(%d), size %f, spacing %f width %.4f, %.4f\n", first, c, s->params.width, 1.0, len1,
                      len2);
        progress_info("Character %c(%d), size %f, spacing %f width %.4f, %.4f\n", first, c, s->params.width, 1.0, w1,
                      w2);
        // A second character adds one advance, so w2 - w1 is the advance. Taking off the drawn
        // width w1 again leaves the blank, and the extra unit of spacing shows the gap. Widths
        // 0.75, 1.75 and 2.0 give advance 1.0, blank 0.25 and gap 0.25.
        triple[c][0] = w2 - w1;
        triple[c][1] = w2 - 2 * w1;
        triple[c][2] = w2s - w2;
    }

    // Unsampled codes stay all zero, so a sum above the small threshold marks a code with measured
    // values.
    auto sum = [&triple](int c) { return triple[c][0] + triple[c][1] + triple[c][2]; };
    double average[3] = {0, 0, 0};
    int counted = 0;
    // The average leaves out the space, code 32, whose width is no guide to that of printed
    // characters.
    for (int c = 33; c <= 125; c++)
        if (sum(c) > 1e-4) {
            for (int v = 0; v < 3; v++)
                average[v] += triple[c][v];
            ++counted;
        }
    for (int v = 0; counted > 0 && v < 3; v++)
        average[v] /= counted;
    progress_info("Contents of file %s.txt\n", font);
    // Code 0 carries the average because load_font_metrics spreads the line with code 0 over all
    // entries before it applies the lines that follow.
    progress_info("0 %.6f %.6f %.6f\n", average[0], average[1], average[2]);
    for (int c = 0; c <= 254; c++)
        if (sum(c) > 1e-4)
            progress_info("%3d %.6f %.6f %.6f\n", c, triple[c][0], triple[c][1], triple[c][2]);
    progress_info("End of file %s.txt\n", font);
    // Done after the file listing, so the averages appear only in the array below; a metric file
    // gets the same effect from its code 0 line.
    for (int c = 127; c <= 254; c++)
        if (sum(c) < 1e-4)
            memcpy(triple[c], average, sizeof average);
    progress_info("static double %s[][3] = {\n", font);
    // The 32 zero rows keep each row's position equal to its character code.
    for (int c = 0; c < 32; c++)
        progress_info("    {0.0,0.0,0.0},\n");
    for (int c = 32; c <= 199; c++)
        progress_info("    {%.6f,%.6f,%.6f},\n", triple[c][0], triple[c][1], triple[c][2]);
    progress_info("  };\n");

    // The table checked against ten-character notes of the samples.
    for (int g = 0; g + SAMPLE_CHARS <= 120; g += SAMPLE_CHARS) {
        const int *codes = font_sample_codes + g;
        tag_t note = NULL_TAG;
        double length = 0, width = 0;
        int rc = sample_note(entries, num_ents, id, codes, SAMPLE_CHARS, 1.0, &note, text, &length, &width);
        if (rc == -1)
            progress_error("Error Creating UG 3D text entity for 10 char %d\n", g);
        if (rc != 0)
            return -1;
        // The measured width ends with the last character's drawn part, so that character's blank
        // is taken off the sum of advances. Ten characters with advance 1.0 and blank 0.25 give
        // 9.75.
        double calced = -triple[codes[SAMPLE_CHARS - 1]][1];
        for (int i = 0; i < SAMPLE_CHARS; i++)
            calced += triple[codes[i]][0];
        progress_info("Text %s length %f\n", text, length);
        progress_info("Text length measured %.4f, calced %.4f\n", width, calced);
    }
    return 0;
}
