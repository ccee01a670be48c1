// Assembly calls: the session's load options, search directories and
// explosions (instances, occurrences and reference sets have files of their
// own). Also the part's GD&T tolerancing standard.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_gdt.h"

#include <cstdio>
#include <sys/stat.h>

using namespace nx;

extern "C" int UF_ASSEM_ask_assem_options(UF_ASSEM_options_t *options)
{
    NX_ENTER_INIT("UF_ASSEM_ask_assem_options");
    if (options == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *options = session().assem_options;
    return 0;
}

extern "C" int UF_ASSEM_set_assem_options(const UF_ASSEM_options_t *options)
{
    NX_ENTER_INIT("UF_ASSEM_set_assem_options");
    if (options == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    session().assem_options = *options;
    return 0;
}

extern "C" int UF_ASSEM_restore_load_options(const char *options_file)
{
    NX_ENTER_INIT("UF_ASSEM_restore_load_options");
    if (options_file == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    struct stat st;
    if (stat(options_file, &st) != 0)
        return 1;
    if (!S_ISREG(st.st_mode) || st.st_size == 0)
        return 2;
    FILE *f = std::fopen(options_file, "r");
    if (f == nullptr)
        return 2;
    std::fclose(f);
    return 0;
}

extern "C" int UF_ASSEM_ask_search_directories(int *count, char ***dir_list, logical **sub_dir)
{
    NX_ENTER_INIT("UF_ASSEM_ask_search_directories");
    if (count == nullptr || dir_list == nullptr || sub_dir == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *count = 0;
    *dir_list = nullptr;
    *sub_dir = nullptr;
    return 0;
}

extern "C" int UF_GDT_ask_tolerancing_standard(tag_t part, int *standard)
{
    NX_ENTER_INIT("UF_GDT_ask_tolerancing_standard");
    if (standard == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *standard = 0;
    Part *p = find_part(part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    *standard = p->gdt_standard;
    return 0;
}

extern "C" int UF_GDT_set_tolerancing_standard(tag_t part, int standard)
{
    NX_ENTER_INIT("UF_GDT_set_tolerancing_standard");
    Part *p = find_part(part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    if (standard < 1 || standard > UF_GDT_MAX_STANDARD)
        return NX_ERR_BAD_ARGUMENT;
    if (p->gdt_standard != standard)
        part_changed(p);
    p->gdt_standard = standard;
    return 0;
}
