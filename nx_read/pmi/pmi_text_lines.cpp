// The lines of a PMI note's text block (pmi_text_lines.h).
#include "nx_read/pmi/pmi_text_lines.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "platform/nx_ugopen/uf_sket.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

double pmi_character_size(void)
{
    int mpi[100] = {};
    double mpr[70] = {};
    char radius[27] = "", diameter[27] = "";
    if (check_uf_status("calling UF_DRF_ask_preferences", UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0)
        return 3.5;
    return mpr[44];
}

Gco_char_block2 *append_pmi_text_block(dimension2 *record)
{
    Gco_char_block2 *block = create_dim2_text(0);
    if (block == nullptr)
        return nullptr;
    auto **grown =
        static_cast<Gco_char_block2 **>(std::realloc(record->text, sizeof(Gco_char_block2 *) * (record->ntext + 1)));
    if (grown == nullptr) {
        free_dim2_text(&block);
        return nullptr;
    }
    record->text = grown;
    block->text_type = 0;
    block->nlines = 0;
    block->nstxt = 0;
    record->text[record->ntext++] = block;
    return block;
}

dim2_subtext *append_pmi_subtext(Gco_char_block2 *block)
{
    dim2_subtext *sub = create_dim2_subtext(0);
    if (sub == nullptr)
        return nullptr;
    auto **grown = static_cast<dim2_subtext **>(std::realloc(block->stxt, sizeof(dim2_subtext *) * (block->nstxt + 1)));
    if (grown == nullptr) {
        free_dim2_subtext(&sub);
        return nullptr;
    }
    block->stxt = grown;
    block->stxt[block->nstxt++] = sub;
    return sub;
}

int set_pmi_subtext_line(dim2_subtext *sub, int nline, const std::string &line, double size)
{
    size_t n = line.size();
    if (n > PMI_SUBTEXT_MAX_CHARS) {
        n = PMI_SUBTEXT_MAX_CHARS;
        // Step back to the start of a UTF-8 character that the cut would split.
        while (n > 0 && (static_cast<unsigned char>(line[n]) & 0xC0) == 0x80)
            n--;
        progress_warning("WARNING : PMI text line of %d characters cut to %d: '%.40s...'\n", (int)line.size(), (int)n,
                         line.c_str());
    }
    sub->nline = nline;
    sub->params.height = size;
    sub->params.width = size;
    sub->params.line_spacing = 1.0;
    sub->params.inter_char_spacing = 1.0;
    if (sub->string == nullptr)
        sub->string = static_cast<dim2_string *>(std::calloc(1, sizeof(dim2_string)));
    if (sub->string == nullptr)
        return -1;
    std::free(sub->string->gco_chars);
    sub->string->gco_chars = nullptr;
    sub->string->nchars = 0;
    if (n == 0)
        return 0;
    auto *chars = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * n));
    if (chars == nullptr)
        return -1;
    for (size_t i = 0; i < n; i++)
        chars[i] = static_cast<signed char>(line[i]);
    sub->string->gco_chars = chars;
    sub->string->nchars = static_cast<int32_t>(n);
    return 0;
}

std::string pmi_subtext_text(const dim2_subtext *sub)
{
    std::string text;
    if (sub == nullptr || sub->string == nullptr)
        return text;
    for (int i = 0; i < sub->string->nchars; i++)
        text += static_cast<char>(sub->string->gco_chars[i]);
    return text;
}

std::string pmi_number_text(double value)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    std::string text = buffer;
    if (text.find('.') == std::string::npos)
        return text;  // inf, nan
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}
