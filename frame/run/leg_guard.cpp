#include "frame/run/leg_guard.h"

#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <exception>
#include <new>

namespace {
int leg_failed(const char *what, int failed_result, const char *output_name)
{
    screen_print("  Error in processing - %s\n", what);
    progress_error("Error in processing - %s\n", what);
    if (translator_options.write_status == 0)
        translator_options.write_status = 1;
    if (translator_options.confirm > 0)
        write_confirm_file(output_name);
    return failed_result;
}
}  // namespace

int run_leg_guarded(const std::function<int()> &leg, int failed_result, const char *output_name)
{
    try {
        return leg();
    } catch (const std::bad_alloc &) {
        return leg_failed("insufficient memory", failed_result, output_name);
    } catch (const std::exception &e) {
        return leg_failed(e.what(), failed_result, output_name);
    }
}
