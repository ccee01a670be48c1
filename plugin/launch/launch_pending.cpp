// Route drivers not built yet: each tells the user so in an error dialog and
// fails, so that the summary says no output was made.
#include "plugin/launch/launch.h"

#include <string>

namespace {

int not_built(const char *what)
{
    std::string line = std::string("Error: ") + what + " is not built yet";
    show_error_dialog(line.c_str(), nullptr);
    return -1;
}

}  // namespace

int export_loaded_part(const char *, int, int, const char *, tag_t, const char *)
{
    return not_built("the loaded-part export");
}

int export_saved_part_3dpdf(const char *, int, int, const char *, tag_t, const char *)
{
    return not_built("the saved-part 3D PDF export");
}

int export_loaded_part_3dpdf(const char *, int, int, const char *, tag_t, const char *)
{
    return not_built("the loaded-part 3D PDF export");
}

int export_saved_part_xr(const char *, int, int, const char *, tag_t, const char *)
{
    return not_built("the saved-part package export");
}

int export_loaded_part_xr(const char *, int, int, const char *, tag_t, const char *)
{
    return not_built("the loaded-part package export");
}
