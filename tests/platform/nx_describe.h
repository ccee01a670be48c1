// Texts of what the stand-in's calls tell, for tests that compare parts
// before and after a save, or with what they were built from.
#ifndef QX_TESTS_PLATFORM_NX_DESCRIBE_H
#define QX_TESTS_PLATFORM_NX_DESCRIBE_H

#include "platform/nx_ugopen/uf_attr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Exact text of a double, so that equal texts mean equal bits.
inline std::string hex(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

inline std::string hex3(const double *v, int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += hex(v[i]) + " ";
    return s;
}

// The user attributes of an object or part as the attribute walk hands
// them out, each " attr TITLE[index]:type=value".
inline std::string describe_attrs(tag_t tag)
{
    std::string s;
    UF_ATTR_iterator_t iter;
    UF_ATTR_init_user_attribute_iterator(&iter);
    iter.unset = TRUE;
    UF_ATTR_info_t info;
    UF_ATTR_init_user_attribute_info(&info);
    logical has = FALSE;
    EXPECT_EQ(0, UF_ATTR_get_user_attribute(tag, &iter, &info, &has));
    while (has) {
        s += std::string(" attr ") + info.title;
        if (info.array)
            s += "[" + std::to_string(info.index) + "]";
        s += ":" + std::to_string(info.type) + "=";
        switch (info.type) {
        case UF_ATTR_integer:
            s += std::to_string(info.int_value);
            break;
        case UF_ATTR_real:
            s += hex(info.real_value);
            break;
        case UF_ATTR_time:
            s += info.time_string;
            break;
        case UF_ATTR_string:
            s += info.string_value;
            break;
        case UF_ATTR_reference:
            s += std::string("ref ") + info.reference_value;
            break;
        default:
            s += "null";
            break;
        }
        EXPECT_EQ(0, UF_ATTR_get_next_user_attribute(&iter, &info, &has));
    }
    UF_ATTR_free_user_attribute_info_strings(&info);
    return s;
}

#endif
