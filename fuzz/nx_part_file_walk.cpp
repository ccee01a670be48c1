/*
 * Opens the input as a part, queries and counts its objects, then saves the part, reopens the copy
 * and counts again. A file that does not open, or a part that cannot be saved, ends the walk
 * quietly. A copy that fails to open or has another object count aborts the process, which the
 * fuzzer reports.
 */
#include "fuzz/nx_part_file_walk.h"
#include "fuzz/fuzz_scratch.h"

#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Everything the reader asks of each object: kind, display, name and
// attributes.
int walk_nx_part_objects(tag_t part)
{
    int objects = 0;
    // NULL_TAG both starts the cycle and ends it, so a part without objects gives 0.
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        UF_OBJ_disp_props_t props;
        UF_OBJ_ask_display_properties(t, &props);
        char name[UF_OBJ_NAME_BUFSIZE];
        UF_OBJ_ask_name(t, name);
        UF_ATTR_iterator_t iter;
        UF_ATTR_init_user_attribute_iterator(&iter);
        int count = 0;
        UF_ATTR_count_user_attributes(t, &iter, &count);
        UF_ATTR_free_user_attribute_iterator_strings(&iter);
        objects++;
    }
    return objects;
}

}  // namespace

void walk_nx_part_file_bytes(const uint8_t *data, size_t size)
{
    static const std::string path = fuzz_scratch_path("nx_part_fuzz", ".prt");
    static const std::string again = fuzz_scratch_path("nx_part_fuzz", "_again.prt");
    if (!write_fuzz_scratch(path, data, size))
        return;
    nx_test_reset();
    UF_initialize();
    tag_t part = NULL_TAG;
    UF_PART_load_status_t load;
    int status = UF_PART_open(path.c_str(), &part, &load);
    UF_PART_free_load_status(&load);
    if (status == 0) {
        int objects = walk_nx_part_objects(part);
        // What was read is written whole and read back alike.
        if (UF_PART_save_as(again.c_str()) == 0) {
            // The first part is closed before the copy is opened, so the second count comes from
            // the saved file; part then holds the copy's tag.
            UF_PART_close_all();
            status = UF_PART_open(again.c_str(), &part, &load);
            UF_PART_free_load_status(&load);
            // The status is tested first, so a copy that did not open is not walked. Only counts
            // are compared: 3 objects before and 2 after would abort.
            if (status != 0 || walk_nx_part_objects(part) != objects) {
                fprintf(stderr, "nx part fuzz: a part saved from a file read cannot be read alike (%d)\n", status);
                abort();
            }
        }
        UF_PART_close_all();
    }
    UF_terminate();
    remove(path.c_str());
    remove(again.c_str());
}
