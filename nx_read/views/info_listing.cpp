// The information-listing helper: the listing of one object goes to a
// temporary file, which is read for a labelled value and deleted.
#include "nx_read/views/info_listing.h"

#include "platform/nx_assemblies/nx_open_assemblies.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_cfi.h"

#include <cstdio>
#include <cstring>
#include <string>

void make_temp_listing_path(char path[MAX_FSPEC_BUFSIZE], int file_type)
{
    char *folder = nullptr;
    UF_translate_variable("UGII_TMP_DIR", &folder);
    char name[MAX_FSPEC_BUFSIZE] = "";
    uc4577(name);
    if (uc4575(folder && folder[0] ? folder : "/tmp", file_type, name, path) != 0)
        path[0] = '\0';
}

int read_listing_value(const char *path, const char *label, char *out)
{
    FILE *f = fopen(path, "r");
    if (!f)
        return 0;
    char line[INFO_LISTING_LINE];
    size_t n = strlen(label);
    while (fgets(line, sizeof line, f)) {
        // The label is the line's key: a path or a name that only holds
        // the word ("Owning Part: /parts/Camera/v.prt") is no camera line.
        const char *at = line;
        while (*at == ' ' || *at == '\t')
            at++;
        if (strncmp(at, label, n) != 0)
            continue;
        const char after = at[n];
        if (after != '\0' && after != ' ' && after != '\t' && after != ':' && after != '=' && after != '\n' &&
            after != '\r')
            continue;
        const char *value = at + n;
        if (*value)
            value++;  // the separator after the label
        while (*value == ' ' || *value == '\t')
            value++;
        // A " = " between label and value ("SECTION VIEW INPUT = PARAMETERS")
        // is a separator, not part of the value.
        if (*value == '=' && value > at + n && (value[-1] == ' ' || value[-1] == '\t')) {
            value++;
            while (*value == ' ' || *value == '\t')
                value++;
        }
        snprintf(out, INFO_LISTING_LINE, "%s", value);
        size_t len = strlen(out);
        if (len > 0 && out[len - 1] == '\n')
            out[len - 1] = '\0';
        fclose(f);
        return 1;
    }
    fclose(f);
    return 0;
}

int get_info_listing_value(tag_t object, const char *label, char *out)
{
    char path[MAX_FSPEC_BUFSIZE] = "";
    make_temp_listing_path(path, 4);
    // The listing goes to the file alone; standard output is left as it is.
    nx_open::listing_window_select_device(1, path);
    try {
        nx_open::display_objects_details({object});
    } catch (...) {
        nx_open::listing_window_select_device(0, "");
        uc4561(path, 4);
        throw;
    }
    nx_open::listing_window_select_device(0, "");
    int found = read_listing_value(path, label, out);
    uc4561(path, 4);
    return found;
}
