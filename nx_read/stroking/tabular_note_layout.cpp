// The layout of a tabular note's cell texts, on whole strings: a chunk is
// as long as its text needs.
#include "nx_read/stroking/tabular_note_layout.h"

#include "frame/log/run_log.h"

#include <cmath>

// Works out the numbers and line breaks for a table cell's text: its character count, the width it
// may fill, where its first baseline falls and how it splits into lines. The count's sign links
// two steps, as tabnot_cell_lines wraps by width just when the count it is given is above zero.
// Line feeds in the text take precedence over wrapping.
int tabnot_char_count(const std::string &raw)
{
    const int n = (int)raw.size();
    if (raw.find('<') != std::string::npos && raw.find('>') != std::string::npos)
        return -n;
    return n;
}

double tabnot_span_width(const std::vector<double> &widths, const std::vector<int> &counts, int column, bool spans)
{
    const int columns = (int)widths.size();
    if (column < 0 || column >= columns)
        return 0;
    double width = widths[column];
    if (!spans)
        return width;
    // Columns to the right with a count of 0 lend their width, up to the first with another count:
    // widths 10, 20, 30 with counts 5, 0, 3 give column 0 a width of 30.
    for (int k = column + 1; k < columns && k < (int)counts.size() && counts[k] == 0; k++)
        width += widths[k];
    return width;
}

int tabnot_first_row_factor(double row_height, double text_height)
{
    if (!(text_height > 0) || !std::isfinite(row_height))
        return 1;
    // A row of 10 with text of 2 gives 10 / 3.2 = 3.125, so 3. The upper bound keeps the cast
    // within int.
    const double lines = row_height / (1.6 * text_height);
    const int factor = lines >= 1 && lines < 1e9 ? (int)lines : 0;
    return factor == 0 ? 1 : factor;
}

double tabnot_first_baseline(double row_height, double text_height)
{
    const int factor = tabnot_first_row_factor(row_height, text_height);
    // For a row of 10 and text of 2 this is 2 + (10 - 3 * 2) / 2.2, about 3.82.
    return text_height + (row_height - factor * text_height) / 2.2;
}

std::vector<std::string> tabnot_cell_lines(const std::string &text, int count, double width, double text_height,
                                           double aspect, int *split_at)
{
    std::vector<std::string> lines;
    if (split_at)
        *split_at = 0;
    size_t feeds = 0;
    for (char c : text)
        feeds += c == '\n';
    if (feeds > 0) {
        progress_debug("INFO : Line split into %d lines (line feeds in text)\n", (int)feeds + 1);
        size_t from = 0;
        for (;;) {
            const size_t feed = text.find('\n', from);
            if (feed == std::string::npos) {
                lines.push_back(text.substr(from));
                break;
            }
            lines.push_back(text.substr(from, feed - from));
            from = feed + 1;
        }
        return lines;
    }
    const double cell = text_height * aspect;
    if (count > 0 && cell > 0 && std::isfinite(cell) && count * cell > width) {
        const double fits = width / cell;
        long n = fits >= 0 && fits < 1e9 ? (long)fits + 1 : 1;
        const long length = (long)text.size();
        if (length > n) {
            progress_debug("INFO : Split text at pos %ld ?\n", n);
            if (n >= 3)
                progress_debug("     :  cell_str[%ld-3] = '%s'\n", n, text.c_str() + (n - 3));
            if (n > 3) {
                // Later blanks win, and the position found becomes the chunk length for the whole
                // text. With width 10 and cell 1, n starts at 11; a blank at 10 and none at 11 to
                // 13 makes it 10, so 20 characters give two lines, the second starting with that
                // blank.
                const long tries[5] = {n + 2, n + 1, n, n - 1, n - 2};
                for (long at : tries)
                    if (at >= 0 && at < length && text[(size_t)at] == ' ') {
                        n = at;
                        break;
                    }
            }
        }
        const long chunks = (count + n - 1) / n;
        // One chunk is possible even when the text is too wide: 10 characters of cell 1 in a width
        // of 9.5 give n = 10.
        if (chunks > 1) {
            progress_debug("INFO : text split into %ld lines\n", chunks);
            if (split_at)
                *split_at = (int)n;
            // Chunks of n characters, the last taking the rest; a text
            // shorter than its count ends with the chunk it ends in.
            for (long k = 0; k < chunks && (size_t)(k * n) < text.size(); k++)
                lines.push_back(k + 1 < chunks ? text.substr((size_t)(k * n), (size_t)n)
                                               : text.substr((size_t)(k * n)));
            if (lines.empty())
                lines.push_back(text);
            return lines;
        }
    }
    lines.push_back(text);
    return lines;
}
