// Route drivers not built yet: each tells the user so in an error dialog and
// fails, so that the summary says no output was made.
#include "frame/log/run_log.h"
#include "plugin/launch/launch.h"
#include "plugin/launch/loaded_part.h"

#include <string>

namespace {

int not_built(const char *what)
{
    std::string line = std::string("Error: ") + what + " is not built yet";
    show_error_dialog(line.c_str(), nullptr);
    return -1;
}

}  // namespace

int export_saved_part_xr(const char *, int, int, const char *, tag_t, const char *)
{
    return not_built("the saved-part package export");
}

int export_loaded_part_xr(const char *, int, int, const char *, tag_t, const char *)
{
    return not_built("the loaded-part package export");
}

// The package upload belongs to the package routes, which are not built
// yet either: nothing is uploaded and the read leg says so.
int upload_gco_kbn(const char *dump_path)
{
    progress_error("ERROR : The package upload of '%s' is not built yet\n", dump_path ? dump_path : "");
    return -1;
}
