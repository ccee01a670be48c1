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

}  // namespace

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
