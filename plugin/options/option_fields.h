// The option state as a list of named values: every field of
// translator_options, the run-log words' levels and progress file, the
// named reference sets and the mask path, each as the text that shows it.
// Two lists of one process compare field by field, so that a parse can be
// shown as the fields it moved off their defaults.
#ifndef QX_PLUGIN_OPTIONS_OPTION_FIELDS_H
#define QX_PLUGIN_OPTIONS_OPTION_FIELDS_H

#include <string>
#include <vector>

struct option_field_value {
    std::string name;
    std::string value;
};

// The fields as they are now, in one fixed order.
std::vector<option_field_value> list_option_fields(const char *mask_path);

// The entries of now whose value differs from the same entry of before.
std::vector<option_field_value> changed_option_fields(const std::vector<option_field_value> &before,
                                                      const std::vector<option_field_value> &now);

#endif
