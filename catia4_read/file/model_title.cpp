// Opening a CATIA V4 model file by its title, and showing the title.
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/file/model_file.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "catia4_read/file/input_kind.h"
#include "frame/log/translator_options.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Codes 4001 to 4004, 203 and 204 have their own text; for other codes the title, if one was read,
// and the bare number are shown. The title must be terminated and its buffer must hold at least 81
// bytes, since show_model_title writes to title[80].
void report_open_failure(char *title, const char *path, int code)
{
    screen_print("  Error opening the required CATIA model file\n   %s\n", path);
    progress_error("Error: opening the required CATIA model file\n    %s\n", path);
    // The range test keeps the index inside the table: code 4003 takes why[2], "Invalid character
    // in pointer record".
    if (code >= 4001 && code <= 4004) {
        static const char *const why[] = {"Internal pointer not positive", "Internal pointer not divisible by 4",
                                          "Invalid character in pointer record", "Unexpected end of file found"};
        screen_print("  The binary file is not a valid CATIA file\n");
        screen_print("  %s\n", why[code - 4001]);
        progress_error("Error: %s\n", why[code - 4001]);
        progress_error("\n\nNote : This can be caused by ascii FTP to a PC\n");
    } else if (code == 203) {
        screen_print("  Model data too big\n");
        progress_error("Error: Model data too big\n");
    } else if (code == 204) {
        screen_print("  Model index too big\n");
        progress_error("Error: Model index too big\n");
    } else {
        // This call trims and converts the title in place, so the text printed below is already
        // readable. Trimming keeps either nothing or at least two characters, hence the test
        // against 2.
        show_model_title(title);
        if (strlen(title) < 2) {
            screen_print("  Error code %d\n", code);
            progress_error("Error: code %d\n", code);
        } else {
            screen_print("%s\n  Error code %d\n", title, code);
            progress_error("%s\nError: code %d\n", title, code);
        }
    }
}
}  // namespace

// Returns 0 or -1. The title is output: it is cleared and then handed to open_cat_model to fill.
// With report zero the checks and results are the same, only the messages are left out.
int open_model_by_title(char *title, const char *path, int, int report)
{
    struct stat st;
    if (!path || stat(path, &st) != 0) {
        if (report) {
            screen_print("  Error in accessing file - check file name\n");
            progress_error("Error: in accessing file - check file name\n%s\n", path ? path : "");
        }
        return -1;
    }
    if (access(path, R_OK) != 0) {
        if (report) {
            screen_print("  Error in reading file - check permissions\n");
            progress_error("Error: in reading file - check permissions\n%s\n", path);
        }
        return -1;
    }
    // If the open fails without storing a title, the failure report then finds an empty string.
    title[0] = '\0';
    int code = open_cat_model("MODEL   ", title, path, translator_options.model_number);
    if (code != 0) {
        // A failed open may leave the buffer unterminated, and the report runs strlen on it.
        title[MODEL_TITLE_SIZE - 1] = '\0';
        if (report)
            report_open_failure(title, path, code);
        return -1;
    }
    // Reached only after a successful open, so a failed one leaves the previous path in place. The
    // path is a heap copy owned by this global.
    free(current_model_path);
    current_model_path = strdup(path);
    return 0;
}

void show_model_title(char *title)
{
    // Keep up to the last character that is neither a blank nor, in an
    // EBCDIC title, the EBCDIC blank read as ASCII ('@'); the first
    // character is never looked at. A title stored in plain ASCII is shown
    // as it stands.
    title[80] = '\0';
    int len = (int)strlen(title);
    // Decided before trimming, because '@' counts as a blank only when the title is not ASCII.
    bool ascii = cat_text_is_ascii(title, len);
    int keep = 0;
    for (int i = len - 1; i >= 1; i--) {
        if ((ascii || title[i] != '@') && title[i] != ' ') {
            keep = i + 1;
            break;
        }
    }
    title[keep] = '\0';
    // Conversion follows the trim, which compares the raw bytes, and covers just the kept ones.
    if (!ascii)
        util_ebcdic_ascii(title, keep, 0);
    // A one-character title ends here too, since the loop stops before index 0.
    if (keep == 0)
        return;
    if (keep <= 56) {
        screen_print("    CATIA title   : %s\n", title);
        progress_info("    CATIA title   : %s\n", title);
    } else {
        screen_print("    CATIA title   : \n    %s\n", title);
        progress_info("    CATIA title   : \n    %s\n", title);
    }
    progress_info(" \n");
    screen_print(" \n");
}
