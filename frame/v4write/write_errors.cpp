// The write-error summary of a CATIA model and the work file clean-up.
#include "frame/v4write/write_errors.h"

#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/v4write/run_write_state.h"

#include <filesystem>
#include <system_error>

namespace {
// The text is passed as an argument to "%s", so a percent sign in it is not taken as a format.
void tell(const char *text)
{
    screen_print("%s", text);
    progress_error("%s", text);
}
}  // namespace

// The order of the tests ranks the causes: a cut-short run gives 3 whatever else happened, and no
// elements gives 2 even with errors counted. After that the sign of the code marks an update. With
// 12 elements, status 0, 3 errors and updated 1 the code is -2; without the errors it is -1.
int write_status_box_code(int elements, int write_status, int outcome, int errors, int updated)
{
    if (outcome != 0)
        return 3;
    if (elements <= 0)
        return 2;
    bool clean = write_status == 0 && errors == 0;
    if (clean)
        return updated == 1 ? -1 : 1;
    return updated == 1 ? -2 : 0;
}

int report_write_errors_catia(const char *name, int elements, int write_status, int outcome, int errors, int updated)
{
    const int max_nerr = translator_options.max_nerr;
    if (errors > 0)
        screen_print(" \n  Write errors found - see progress file\n \n");
    if (write_status != 0) {
        // A count of 1 is still treated as nothing converted here, while the box code gives 2 only
        // for 0 or less.
        if (elements > 1) {
            tell("  CATIA write failure during part conversion\n");
            // One cause is told. With max_nerr 50, 51 errors give the "too many" line, and 50 fall
            // through to the status tests. With max_nerr 0 there is no limit, and the plain count
            // takes the place of the part-full or disk text.
            if (errors > max_nerr && max_nerr > 0) {
                screen_print("  Too many errors encountered ( > %d )\n", max_nerr);
                progress_error("  Too many errors encountered ( > %d )\n", max_nerr);
            } else if (errors > 0 && max_nerr == 0) {
                screen_print("  %d errors encountered\n", errors);
                progress_error("  %d errors encountered\n", errors);
            } else if (write_status == CAT_WRITE_PART_FULL) {
                tell("  Part full\n");
            } else if (write_status == CAT_WRITE_DISK_ERROR) {
                tell("  Disk write error - disk may be full\n");
                tell("  If file has been created it may be invalid\n");
            }
            tell("  Not all of part has been converted\n");
        } else {
            tell("  Failure to write entities to CATIA model\n");
        }
    }
    int code = write_status_box_code(elements, write_status, outcome, errors, updated);
    print_final_status("CATIA", "", name, 1, code);
    return 0;
}

int remove_work_file_set(const char *const *paths, int count)
{
    if (translator_options.keep_tmp_files)
        return 0;
    int result = 0;
    for (int i = 0; i < count; i++) {
        if (!paths[i] || !paths[i][0])
            continue;
        std::error_code failed;
        // The error_code form does not throw, and a missing file leaves the code clear. A failed
        // removal is remembered as 98 and the loop goes on to the remaining files.
        std::filesystem::remove(paths[i], failed);
        if (failed)
            result = 98;
    }
    return result;
}

int remove_cat_work_files(void)
{
    enum { MODEL_WORK_FILES = 5 };
    const char *paths[MODEL_WORK_FILES];
    for (int i = 0; i < MODEL_WORK_FILES; i++)
        paths[i] = cat_work_file_path(i);
    return remove_work_file_set(paths, MODEL_WORK_FILES);
}
