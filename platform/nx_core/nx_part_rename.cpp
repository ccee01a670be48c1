// Renaming a loaded part in the session (uf_part.h): only its name changes,
// its file stays where it is until the part is saved under the new name.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_part.h"

using namespace nx;

extern "C" int UF_PART_rename(tag_t part, const char *new_name)
{
    NX_ENTER_INIT("UF_PART_rename");
    Part *p = find_part(part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    std::string name = part_file_name(new_name);
    if (name.empty())
        return NX_ERR_BAD_FILE_NAME;
    Part *other = find_part_by_name(name);
    if (other != nullptr && other != p)
        return NX_ERR_PART_LOADED;
    if (name != p->file_name) {
        p->file_name = name;
        part_changed(p);
    }
    return 0;
}
