// A stroked annotation's record carries the strings its strokes draw: the
// PMI example read rendered and linked, each stroked record against the
// text lines the NX stand-in's part holds for its annotation; the params
// block alone, without the strings, is kept only for an annotation with no
// text.
#include "nx_read/core/entity_loop.h"
#include "nx_read/core/object_count.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/tag_map.h"
#include "tests/nx_read/nx_read_fixture.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/stroking/dim2_params.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/support/nx/nx_pmi_example.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class StrokedRecordStrings : public NxReadTest {
protected:
    int read(const std::string &file)
    {
        reset_nx_reader_state();
        open_part(file);
        input_part_path = path(file);
        load_colour_table_ug(&colour_cache_count, &colour_cache);
        tag_t *list = nullptr;
        int listed = 0, solids = 0;
        count_ents_ug(&list, &listed, &solids);
        EXPECT_EQ(0, expand_gco_block(&store_, 200));
        int result = read_ug_gco(&store_, list, listed, path(file).c_str());
        free(list);
        return result;
    }
};

// The lines of a block, each its sub-texts' characters (codes below 128;
// any other code as '?').
std::vector<std::string> block_lines(const Gco_char_block2 *b)
{
    std::vector<std::string> out;
    for (int k = 0; b && k < b->nstxt; k++) {
        const dim2_subtext *s = b->stxt[k];
        if (!s)
            continue;
        const size_t line = (size_t)(s->nline > 0 ? s->nline - 1 : 0);
        if (out.size() <= line)
            out.resize(line + 1);
        for (int c = 0; s->string && c < s->string->nchars; c++) {
            const int32_t code = s->string->gco_chars[c];
            out[line] += code > 0 && code < 128 ? (char)code : '?';
        }
    }
    return out;
}

// An NX line's characters outside its <...> controls.
std::string plain(const std::string &line)
{
    std::string out;
    int depth = 0;
    for (char c : line) {
        if (c == '<')
            depth++;
        else if (c == '>' && depth > 0)
            depth--;
        else if (depth == 0)
            out += c;
    }
    return out;
}

// NX's text lines of an annotation, every text entry's in order.
std::vector<std::string> nx_lines(tag_t tag)
{
    std::vector<std::string> out;
    int n = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    if (UF_DRF_ask_draft_aid_text_info(tag, &n, &info) != 0)
        return out;
    for (int i = 0; i < n; i++)
        for (int l = 0; l < info[i].num_lines; l++)
            out.push_back(info[i].text[l] ? info[i].text[l] : "");
    UF_DRF_free_text(n, &info);
    return out;
}

TEST_F(StrokedRecordStrings, RenderedAndLinkedRecordsHoldTheLinesTheirStrokesDraw)
{
    const struct {
        const char *word;
        int level;
    } levels[] = {{"read_pmi", 1}, {"read_linked_pmi", 3}};
    ASSERT_EQ(0, UF_initialize());
    nxb_pmi_example made;  // its tags are those of the part before it was saved
    ASSERT_EQ(0, nxb_build_pmi_example(path("pmi.prt"), 1, true, &made));
    ASSERT_EQ(0, UF_PART_close_all());
    for (const auto &lv : levels) {
        SCOPED_TRACE(lv.word);
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        translator_options.read_pmi = lv.level;
        read("pmi.prt");
        std::vector<int> with_lines;  // the annotations stroked with their lines
        for (int i = 0; i < store_.num_ents; i++) {
            const gco_data &e = store_.gco_data[i];
            if (!e.header || e.header->entity_type != DIMENSION2 || !e.entity)
                continue;
            const dimension2 *d = static_cast<const dimension2 *>(e.entity);
            if (d->sub_type != DIM2_RENDERED_SUB_TYPE)
                continue;
            SCOPED_TRACE(e.he_id);
            ASSERT_EQ(1, d->ntext);
            const Gco_char_block2 *b = d->text[0];
            ASSERT_EQ(DIM2_PARAMS_TEXT_TYPE, b->text_type);
            int strokes = 0;
            for (int g = 0; g < d->ngraphics; g++)
                strokes += d->graphics[g]->type == DIM2_RENDERED_TEXT_GRAPHICS;
            // NX's lines with characters, as the record must hold them.
            std::vector<std::string> want;
            for (const std::string &l : nx_lines((tag_t)e.he_id))
                want.push_back(plain(l));
            while (!want.empty() && want.back().find_first_not_of(' ') == std::string::npos)
                want.pop_back();
            std::vector<std::string> got = block_lines(b);
            // A control that stands for a symbol is one code past 127.
            for (std::string &l : got)
                l.erase(std::remove(l.begin(), l.end(), '?'), l.end());

            if (want.empty()) {
                // Nothing to draw: the params block as it was.
                EXPECT_EQ(0, strokes);
                continue;
            }
            with_lines.push_back(e.he_id);
            EXPECT_GT(strokes, 0);
            ASSERT_EQ(want.size(), got.size());
            EXPECT_EQ((int)want.size(), b->nlines);
            for (size_t l = 0; l < want.size(); l++) {
                EXPECT_EQ(want[l], got[l]) << "line " << l;
                EXPECT_NE(" ", got[l]) << "line " << l;
            }
            // Every line's lettering is the params block's.
            for (int k = 1; k < b->nstxt; k++)
                EXPECT_DOUBLE_EQ(b->stxt[0]->params.height, b->stxt[k]->params.height);  // part units
        }
        // The note (a label by its leader), the dimension and the hole
        // callout are stroked with their lines, each once; the attribute
        // notes are left to the smart model instances.
        std::sort(with_lines.begin(), with_lines.end());
        EXPECT_EQ(3u, with_lines.size()) << progress();
        EXPECT_EQ(with_lines.end(), std::adjacent_find(with_lines.begin(), with_lines.end()));
    }
}

}  // namespace
