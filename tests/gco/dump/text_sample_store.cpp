// The TEXT sample store.
#include "tests/gco/dump/text_sample_store.h"

#include "gco/records/rec_design.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_text.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "tests/gco/dump/dump_sample_store.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A text of the lines (each byte one character code) at (x, y).
text *sample_text(const std::vector<std::string> &lines, const char *font, double x, double y)
{
    text *t = create_text(-1);
    // A null result is passed on as it is: add_sample_entry answers -1 for a null record, so the
    // failure still reaches the caller.
    if (!t)
        return nullptr;
    t->origin = {x, y, 0};
    t->params.height = 3.5;
    t->params.width = 2.5;
    t->params.line_spacing = 1.5;
    t->params.inter_char_spacing = 1.25;
    std::snprintf(t->font_name, sizeof t->font_name, "%s", font);
    t->nlines = (int)lines.size();
    t->string = static_cast<text_line *>(calloc(lines.size(), sizeof(text_line)));
    for (size_t i = 0; t->string && i < lines.size(); i++) {
        // The count is of bytes, not of glyphs: the Kanji text's two characters of two bytes each
        // give nchars 4.
        t->string[i].nchars = (int)lines[i].size();
        // One element more than the line needs, so an empty line still asks for a non-zero size
        // and the codes are followed by a 0.
        t->string[i].gco_chars = static_cast<int32_t *>(calloc(lines[i].size() + 1, sizeof(int32_t)));
        // Going through unsigned char keeps bytes above 0x7F positive: 0x93 is stored as 147,
        // where a signed char would give -109.
        for (size_t k = 0; t->string[i].gco_chars && k < lines[i].size(); k++)
            t->string[i].gco_chars[k] = (unsigned char)lines[i][k];
    }
    return t;
}

}  // namespace

int make_text_sample_store(gco_block *s)
{
    // A store starts with its design, as every model's does.
    int failed = add_sample_entry(s, DESIGN, create_design(-1));
    std::vector<std::string> latin;
    for (int i = 0; i < 12; i++)
        latin.push_back(std::string(59, (char)('A' + i)) + std::to_string(i % 10));
    failed |= add_sample_entry(s, TEXT, sample_text(latin, "SIMPLEX", 10, 200));
    failed |= add_sample_entry(s, TEXT, sample_text({"\x93\xFA\x96\x7B"}, "KANJI", 10, 100));
    drawing *d = create_drawing(-1);
    if (d) {
        // The record's name is replaced by a heap string, so the one it came with is released
        // first; free accepts null.
        free(d->name);
        d->name = strdup("SHEET1");
        d->extents.max_extent = {420, 297};
        d->number = 1;
    }
    failed |= add_sample_entry(s, DRAWING, d);
    failed |= add_sample_entry(s, TEXT, sample_text({"BORE 12 H7"}, "SIMPLEX", 50, 40));
    // Only when all entries went in is the last one, num_ents - 1, sure to be the BORE text that
    // belongs on the drawing.
    if (failed == 0) {
        gco_data &e = s->gco_data[s->num_ents - 1];
        e.header->realm = 'd';
        e.header->realm_id = 1;  // the drawing's number
        failed |= add_tag_attribute(s->gco_data, s->num_ents - 1, "BORE");
    }
    return failed ? -1 : 0;
}
