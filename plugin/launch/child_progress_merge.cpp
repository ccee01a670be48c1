// Appends a child translator's progress file to the plug-in's own, so that
// the user finds one log for the whole translation. The first run of the
// child's per-entity GCO read messages becomes one count line (its error
// lines stay), and in XML
// form the child's document is nested inside the plug-in's.
#include "frame/log/progress_buffer.h"
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "plugin/launch/launch.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Pieces of at most 255 characters; a longer line comes as several pieces.
enum { MERGE_PIECE_MAX = 255 };

void append_piece(const char *piece, size_t size)
{
    if (g_run_log.progress_file != nullptr)
        progress_stream_write(g_run_log.progress_file, piece, size);
}

// Renames the child's root element: the piece is cut at its last '>' that is
// not its first character and "_write>" follows, so that both the opening and
// the closing tag of qx_progress become qx_progress_write.
void append_root_piece(const char *piece)
{
    size_t length = strlen(piece);
    size_t cut = length;
    while (cut > 1 && piece[cut - 1] != '>')
        cut--;
    if (cut <= 1) {
        append_piece(piece, length);
        return;
    }
    append_piece(piece, cut - 1);
    append_piece("_write>\n", 8);
}

// An error line of the child's (plain "ERROR: ", "Error: ", "Error - ",
// "<ERROR>", or an XML error element) is never folded into the count: it
// may be the one line that says why nothing was written.
bool is_error_piece(const char *piece)
{
    while (*piece == ' ' || *piece == '\t')
        piece++;
    return strncmp(piece, "ERROR", 5) == 0 || strncmp(piece, "Error", 5) == 0 || strncmp(piece, "<ERROR>", 7) == 0 ||
           strncmp(piece, "<qx_error", 9) == 0;
}

bool append_lines(const char *path, const std::vector<std::string> &lines, int errors, int warnings)
{
    FILE *out = fopen(path, "a");
    if (out == nullptr)
        return false;
    fprintf(out, "\nThe plug-in's own messages of this run: %d error%s and %d warning%s\n", errors,
            errors == 1 ? "" : "s", warnings, warnings == 1 ? "" : "s");
    for (const std::string &line : lines) {
        fputs(line.c_str(), out);
        if (line.empty() || line.back() != '\n')
            fputc('\n', out);
    }
    const bool written = fflush(out) == 0 && ferror(out) == 0;
    return fclose(out) == 0 && written;
}

}  // namespace

int settle_plugin_progress(const char *run_path, int keep)
{
    // The errors and warnings the plug-in wrote into its own file.
    std::vector<std::string> lines;
    int errors = 0, warnings = 0;
    for (int i = 0; i < kept_progress_message_count(); i++) {
        int is_error = 0;
        lines.push_back(kept_progress_message(i, &is_error));
        (is_error ? errors : warnings) += 1;
    }
    keep_progress_messages_of(nullptr);
    const char *own = plugin_progress_path();
    if (own == nullptr || own[0] == '\0' || access(own, F_OK) != 0)
        return 0;
    bool carried = lines.empty();
    // An XML progress file takes no plain lines after its document.
    const bool plain_run_file =
        run_path != nullptr && run_path[0] != '\0' && strcmp(run_path, own) != 0 && !g_run_log.progress_xml;
    if (!carried && plain_run_file)
        carried = append_lines(run_path, lines, errors, warnings);
    if (!carried)
        return -1;
    if (!keep)
        remove(own);
    return 0;
}

int merge_child_progress(const char *child_path, int output_code)
{
    FILE *child = child_path != nullptr ? fopen(child_path, "r") : nullptr;
    if (child == nullptr) {
        progress_info("Error opening %d progress file '%s'\n", output_code, child_path != nullptr ? child_path : "");
        translator_options.write_status = 1;
        return 0;
    }
    char piece[MERGE_PIECE_MAX + 1];
    int suppressed = 0;
    int suppressing = 1;
    while (fgets(piece, sizeof piece, child) != nullptr) {
        if (suppressing && strstr(piece, "gco id ") != nullptr) {
            // An error line of the run is kept where it stands; the run
            // goes on being counted around it.
            if (is_error_piece(piece))
                append_piece(piece, strlen(piece));
            else
                suppressed++;
            continue;
        }
        if (suppressing && suppressed > 0) {
            progress_info("........... %d GCO Read messages have been suppressed \n", suppressed);
            suppressed = 0;
            suppressing = 0;
        }
        if (g_run_log.progress_xml) {
            if (strstr(piece, "xml version") != nullptr)
                continue;
            if (strstr(piece, "qx_progress") != nullptr) {
                append_root_piece(piece);
                continue;
            }
        }
        append_piece(piece, strlen(piece));
    }
    // A child file that ends inside the run still tells how many went.
    if (suppressed > 0)
        progress_info("........... %d GCO Read messages have been suppressed \n", suppressed);
    end_progress_xml();
    fclose(child);
    return 0;
}
