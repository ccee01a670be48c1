// Which Asian note writer a DIMENSION2's texts go to. A Kanji or Chinese
// text sent to the plain note writer would have its double-byte codes
// turned into markup, so both the drawing and the model branch ask here.
#include "nx_write/dimensions/asian_text_kind.h"

#include <cstring>

#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_write/dimensions/asian_notes.h"

namespace {

bool starts_with(const char *text, const char *prefix)
{
    return text && strncmp(text, prefix, strlen(prefix)) == 0;
}

}  // namespace

int asian_text_kind(const dimension2 *d)
{
    int kind = ASIAN_TEXT_NONE;
    if (!d || d->ntext <= 0 || !d->text)
        return kind;
    for (int b = 0; b < d->ntext; b++)
        for (int s = 0; d->text[b] && s < d->text[b]->nstxt; s++) {
            const char *font = d->text[b]->stxt[s] ? d->text[b]->stxt[s]->params.font_name : "";
            if (starts_with(font, "KAN")) {
                kind = ASIAN_TEXT_KANJI;
            } else if (starts_with(font, "chinese")) {
                kind = ASIAN_TEXT_CHINESE;
                break;
            }
        }
    return kind;
}

int wr_asian_text_ug(gco_data *entries, int num_ents, int id, int drawing_id, int kind, tag_t *tag)
{
    *tag = NULL_TAG;
    if (kind == ASIAN_TEXT_KANJI)
        wr_kanji_note_ug(entries, num_ents, id, drawing_id, tag);
    else if (kind == ASIAN_TEXT_CHINESE)
        wr_chinese_text_ug(entries, num_ents, id, drawing_id, tag);
    return *tag != NULL_TAG ? 0 : -1;
}
