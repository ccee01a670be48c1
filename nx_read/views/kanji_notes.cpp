// A Kanji note: NX gives its characters as lines of JIS X 0208 row x 100 +
// cell codes, each line a count and then its codes; the record gets one
// sub-text per line with each character as its Shift_JIS byte pair.
#include "nx_read/views/kanji_notes.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_read/views/shift_jis.h"
#include "platform/nx_ugopen/uf_drf.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const int kNoteGreen = 65280;  // 0x00FF00

// The lines of the code run: a count of 0 (or a negative one) ends it, and
// so does reaching the values read; a line running past them is refused.
std::vector<std::vector<int>> code_lines(tag_t note, const int *codes)
{
    std::vector<std::vector<int>> lines;
    int at = 0;
    while (at < KANJI_NOTE_VALUES_MAX && codes[at] > 0) {
        int n = codes[at];
        if (n > KANJI_NOTE_VALUES_MAX - at - 1) {
            progress_error(
                "ERROR : Kanji note %u line %d holds %d characters, more than the %d values read - the "
                "line and the rest of the note are not read\n",
                (unsigned)note, (int)lines.size() + 1, n, KANJI_NOTE_VALUES_MAX);
            break;
        }
        lines.emplace_back(codes + at + 1, codes + at + 1 + n);
        at += n + 1;
    }
    return lines;
}

// The line's Shift_JIS bytes; a code that is no row and cell of the set
// becomes the ideographic space, with a warning.
int set_line_string(tag_t note, int line, const std::vector<int> &codes, dim2_subtext *sub)
{
    if (sub->string == nullptr)
        sub->string = static_cast<dim2_string *>(std::calloc(1, sizeof(dim2_string)));
    if (sub->string == nullptr)
        return -1;
    std::free(sub->string->gco_chars);
    sub->string->gco_chars = nullptr;
    sub->string->nchars = 0;
    if (codes.empty())
        return 0;
    auto *chars = static_cast<int32_t *>(std::calloc(2 * codes.size(), sizeof(int32_t)));
    if (chars == nullptr)
        return -1;
    for (size_t i = 0; i < codes.size(); i++) {
        unsigned char pair[2] = {0x81, 0x40};
        if (jis_to_shift_jis(codes[i] / 100, codes[i] % 100, pair) != 0)
            progress_warning(
                "WARNING : Kanji note %u line %d character code %d is no JIS X 0208 row and cell - "
                "written as a space\n",
                (unsigned)note, line, codes[i]);
        chars[2 * i] = pair[0];
        chars[2 * i + 1] = pair[1];
    }
    sub->string->gco_chars = chars;
    sub->string->nchars = static_cast<int32_t>(2 * codes.size());
    return 0;
}

}  // namespace

int RD_kanji_note_UG(tag_t note, int rgb, gco_data *entry)
{
    dimension2 *record = create_dimension2(0);
    Gco_char_block2 *block = create_dim2_text(0);
    dim2_subtext *first = create_dim2_subtext(0);
    auto **stxt = static_cast<dim2_subtext **>(std::calloc(1, sizeof(dim2_subtext *)));
    auto **texts = static_cast<Gco_char_block2 **>(std::calloc(1, sizeof(Gco_char_block2 *)));
    if (record == nullptr || block == nullptr || first == nullptr || stxt == nullptr || texts == nullptr) {
        progress_error("ERROR : no memory for Kanji note %u\n", (unsigned)note);
        free_dimension2(&record);
        free_dim2_text(&block);
        free_dim2_subtext(&first);
        std::free(stxt);
        std::free(texts);
        return 0;
    }
    record->type = 37;
    record->dim_type = DIM2_KIND_TEXT;
    record->sub_type = DIM2_UNDEFINED_SUB_TYPE;
    stxt[0] = first;
    block->stxt = stxt;
    block->nlines = 1;
    block->nstxt = 1;
    texts[0] = block;
    record->text = texts;
    record->ntext = 1;

    // The call may give as many values as the note holds; what is read
    // stops at the values the record takes.
    std::vector<int> codes(UF_DRF_KANJI_CODES_MAX + 1, 0);
    int density = 0, size_factor = 0, unused = 0;
    double angle = 0, origin[3] = {0, 0, 0}, height = 0, width = 0, spacing = 0;
    std::vector<std::vector<int>> lines;
    if (check_uf_status("uf5506", uf5506(note, codes.data(), &density, &size_factor, &angle, origin, &unused, &height,
                                         &width, &spacing)) == 0)
        lines = code_lines(note, codes.data());

    block->text_type = 0;
    block->origin[0] = origin[0];
    block->origin[1] = origin[1] + 0.25 * height;
    block->origin[2] = origin[2];
    block->params.justification = 'l';
    block->params.vjustification = 'b';
    block->params.horiz_just = 'l';
    block->params.proportional = 'n';
    block->params.mirror = 'n';
    block->params.direction = 'l';
    block->params.base_angle = angle;
    block->orientation_relative_to = 2;
    block->text_orientation = 1;

    first->nline = 1;
    dim2_subtext_params &p = first->params;
    p.height = size_factor * height / 1.25;
    p.slant = 0;
    p.width = size_factor * width / 1.25;
    // A character height or width of 0 leaves only the spacing's base.
    p.line_spacing = p.height != 0 ? spacing * 1.25 / p.height + 1.25 : 1.25;
    p.inter_char_spacing = p.width != 0 ? spacing * 1.25 / p.width + 1.25 : 1.25;
    p.colour = rgb > 0 ? rgb : kNoteGreen;
    p.font_id = -1;
    std::strcpy(p.font_name, "KANJ");
    p.text_density = density >= 1 && density <= 3 ? density : 1;
    p.text_width = 0;

    for (size_t k = 1; k < lines.size(); k++) {
        dim2_subtext *sub = copy_dim2_subtext(first);
        auto **grown =
            sub == nullptr
                ? nullptr
                : static_cast<dim2_subtext **>(std::realloc(block->stxt, (block->nstxt + 1) * sizeof(dim2_subtext *)));
        if (grown == nullptr) {
            progress_error("ERROR : no memory for line %d of Kanji note %u\n", (int)k + 1, (unsigned)note);
            free_dim2_subtext(&sub);
            break;
        }
        block->stxt = grown;
        sub->nline = static_cast<int32_t>(k + 1);
        block->stxt[block->nstxt++] = sub;
        block->nlines = block->nstxt;
    }
    for (int k = 0; k < block->nstxt && k < (int)lines.size(); k++)
        if (set_line_string(note, k + 1, lines[k], block->stxt[k]) != 0)
            progress_error("ERROR : no memory for the characters of line %d of Kanji note %u\n", k + 1, (unsigned)note);

    if (entry != nullptr) {
        entry->entity = record;
    } else {
        free_dimension2(&record);
    }
    return 0;
}
