// NX array attributes into the store: one row gathers the values of the
// consecutive attributes of one title, in NX's order.
#include "nx_read/core/array_attributes.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The type character of an NX value type and its debug line; 0 for none.
char type_character(const UF_ATTR_info_t *info)
{
    switch (info->type) {
    case UF_ATTR_integer:
        progress_debug("INFO :    Integer value = %d\n", info->int_value);
        return 'i';
    case UF_ATTR_real:
        progress_debug("INFO :    Double value = %f\n", info->real_value);
        return 'd';
    case UF_ATTR_time:
        progress_debug("INFO :    Date/Time value = %s\n", info->time_string ? info->time_string : "");
        return 't';
    case UF_ATTR_null:
        progress_debug("INFO :    NULL value\n");
        return 'n';
    case UF_ATTR_string:
        progress_debug("INFO :    String value = '%s'\n", info->string_value ? info->string_value : "");
        return 't';
    case UF_ATTR_reference:
        progress_debug("INFO :    Reference value = '%s'\n", info->reference_value ? info->reference_value : "");
        return 't';
    default:
        progress_debug("INFO :    No attribute\n");
        return 0;
    }
}

const char *text_value(const UF_ATTR_info_t *info)
{
    const char *t = info->type == UF_ATTR_time     ? info->time_string
                    : info->type == UF_ATTR_string ? info->string_value
                                                   : info->reference_value;
    return t ? t : "";
}

}  // namespace

int add_user_attribute_to_gco(gco_data *entries, int index, UF_ATTR_info_t *info, UF_ATTR_iterator_t *iter,
                              tag_t object)
{
    (void)object;  // the iterator knows the object it walks
    std::string title = info->title ? info->title : "";
    progress_debug("INFO :    Attr title = '%s'\n", title.c_str());
    if (info->unset)
        info->type = UF_ATTR_null;
    char type = type_character(info);
    if (!type)
        return -1;
    std::vector<int32_t> ints;
    std::vector<double> doubles;
    std::vector<std::string> texts;
    bool more = true;
    std::string current = title, next = title;
    while (more && current == next) {
        switch (type) {
        case 'i':
            ints.push_back(info->int_value);
            break;
        case 'd':
            doubles.push_back(info->real_value);
            break;
        case 't':
            texts.push_back(text_value(info));
            break;
        default:
            break;
        }
        current = info->title ? info->title : "";
        UF_ATTR_free_user_attribute_info_strings(info);
        logical found = FALSE;
        check_uf_status("UF_ATTR_get_next_user_attribute", UF_ATTR_get_next_user_attribute(iter, info, &found));
        more = found != FALSE;
        if (more)
            next = info->title ? info->title : "";
    }
    std::vector<const char *> text_ptrs;
    for (const std::string &t : texts)
        text_ptrs.push_back(t.c_str());
    const void *values = type == 'i'   ? (const void *)ints.data()
                         : type == 'd' ? (const void *)doubles.data()
                                       : (const void *)text_ptrs.data();
    int count = type == 'i'   ? (int)ints.size()
                : type == 'd' ? (int)doubles.size()
                : type == 't' ? (int)texts.size()
                              : 0;
    if (append_attribute(&entries[index].attributes, 0, ATTR_UNKNOWN, title.c_str(), type, count, values) != 0)
        return -1;
    return 0;
}
