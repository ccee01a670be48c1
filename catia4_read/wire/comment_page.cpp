// The comment page of a CATIA V4 model: the lines a designer typed on the
// model's comment sheet, kept as sub-record 48 of the head element of the
// model's first chain, one 80-byte line each.
#include "catia4_read/wire/reader_entry.h"

#include "catia4_read/file/element_access.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/file/ebcdic_text.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Reads the comment page and gives out its line count, single lines or the whole text. The count
// and line calls each fetch the page again through read_comment_page and free it before returning,
// so no state is kept between them, and print_cat_comment_page is built on those two calls.
enum { COMMENT_SUB_RECORD = 48, COMMENT_LINE = 80, COMMENT_KEY = 9, COMMENT_TEXT = 70 };

// The page's bytes (heap, caller frees) or null with the error in *ier.
unsigned char *read_comment_page(int *length, int *ier)
{
    *length = 0;
    int head = get_cat_ira(0);
    // Tested before the multiplication below, which would overflow an int for a head above
    // 268435455.
    if (head < 0 || int64_t(head) * 8 > INT32_MAX) {
        *ier = -2;
        return nullptr;
    }
    int data = get_cat_data_ptr(head * 8);
    if (data <= 0) {
        *ier = -2;
        return nullptr;
    }
    unsigned char *page = read_cat_sub_record(data, COMMENT_SUB_RECORD, 1, length, ier);
    // A missing page without an error code becomes -2, so callers may rely on the code alone.
    if (!page && *ier == 0)
        *ier = -2;
    return page;
}
}  // namespace

void get_cat_comment_count(const int *model, int *count, int *ier)
{
    (void)model;
    *count = 0;
    *ier = 0;
    int length = 0;
    unsigned char *page = read_comment_page(&length, ier);
    if (!page)
        return;
    *count = length / COMMENT_LINE;
    free(page);
}

// Lines count from 1. An index outside the page is no error: the length stays 0 and both buffers
// are left untouched. The key needs room for 10 bytes and the text for 71.
void get_cat_comment_line(const int *model, const int *i, int *length, char *text, char *key, int *ier)
{
    (void)model;
    *length = 0;
    *ier = 0;
    int bytes = 0;
    unsigned char *page = read_comment_page(&bytes, ier);
    if (!page)
        return;
    if (*i >= 1 && *i <= bytes / COMMENT_LINE) {
        const unsigned char *line = page + size_t(*i - 1) * COMMENT_LINE;
        memcpy(key, line, COMMENT_KEY);
        key[COMMENT_KEY] = '\0';
        // Byte 9 of the line, between key and text, is skipped: 9 + 1 + 70 = 80.
        memcpy(text, line + COMMENT_KEY + 1, COMMENT_TEXT);
        text[COMMENT_TEXT] = '\0';
        *length = COMMENT_TEXT;
    }
    free(page);
}

// The result is a heap string for the caller to free, or null when the page cannot be read or
// gives no lines.
char *print_cat_comment_page(int model)
{
    int count = 0, ier = 0;
    get_cat_comment_count(&model, &count, &ier);
    if (ier != 0)
        return nullptr;
    const std::string stars(80, '*');
    progress_info("\n");
    progress_info("Info: Catia Comment Page\n");
    progress_info("%s\n", stars.c_str());
    progress_info("%s\n", stars.c_str());
    std::string comment;
    for (int i = 1; i <= count; ++i) {
        char text[COMMENT_TEXT + 1] = "";
        char key[COMMENT_KEY + 1] = "";
        int length = 0;
        get_cat_comment_line(&model, &i, &length, text, key, &ier);
        if (ier != 0 || length == 0)
            continue;
        // The lines arrive as raw bytes, so EBCDIC ones are converted before they are printed or
        // collected.
        if (translator_options.mvs) {
            util_ebcdic_ascii(key, COMMENT_KEY, 0);
            util_ebcdic_ascii(text, COMMENT_TEXT, 0);
        }
        progress_info("%s %s\n", key, text);
        // Only the text is returned; the key appears in the log alone.
        comment += text;
        comment += '\n';
    }
    progress_info("%s\n", stars.c_str());
    progress_info("%s\n", stars.c_str());
    return comment.empty() ? nullptr : strdup(comment.c_str());
}
