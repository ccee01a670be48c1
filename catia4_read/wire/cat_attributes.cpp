// User attributes of a CATIA V4 element: the numbered attributes of its
// four classes (discrete, numeric, alphanumeric, binary), named through
// the project attribute table and added to the element's store entry.
#include "catia4_read/wire/reader_entry.h"

#include "catia4_read/file/attribute_table.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"

#include <cstdio>

namespace {
// Copies an element's attributes into its store entry as text, integer and double attributes whose
// names start with the attribute's identifier. add_cat_attributes makes sure the project table is
// loaded, then walks the four classes in turn and hands each number to add_class_attribute, which
// looks up the definition and, for numeric and alphanumeric ones, the element's own value.
enum { ATTR_TEXT = 81, ATTR_NAME = 100, MAX_ATTRIBUTES_PER_CLASS = 100000 };

void add_class_attribute(gco_data *entry, int jent, int kind, int number)
{
    // The name buffer takes the longest case: 80 characters of identifier, 9 of " : VALUE ", 10
    // digits and the terminator make 100.
    char ident[ATTR_TEXT] = "", text[ATTR_TEXT] = "", name[ATTR_NAME];
    int ier = 0;
    switch (kind) {
    case 1: {
        int n = 0;
        get_discrete_attribute_def(number, &n, ident, text, &ier);
        if (ier != 0)
            return;
        add_cat_text_attribute(entry, ident, text);
        snprintf(name, sizeof name, "%s : NBVAL", ident);
        add_cat_int_attribute(entry, name, n);
        for (int i = 1; i <= n; ++i) {
            char value[ATTR_TEXT] = "";
            get_discrete_attribute_value(number, i, value, &ier);
            // An unreadable value is left out without renumbering the rest, so VALUE 3 still means
            // position 3.
            if (ier != 0)
                continue;
            snprintf(name, sizeof name, "%s : VALUE %d", ident, i);
            add_cat_text_attribute(entry, name, value);
        }
        break;
    }
    case 2: {
        char unit[ATTR_TEXT] = "";
        get_numeric_attribute_def(number, unit, ident, text, &ier);
        if (ier != 0)
            return;
        add_cat_text_attribute(entry, ident, text);
        snprintf(name, sizeof name, "%s : UNIT", ident);
        add_cat_text_attribute(entry, name, unit);
        int found = 0;
        double value = 0.0;
        // This lookup depends on the element. When it finds nothing, the definition and unit added
        // above stay on the entry without a VALUE.
        get_cat_numeric_value(jent, number, &found, &value, &ier);
        if (ier == 0 && found) {
            snprintf(name, sizeof name, "%s : VALUE", ident);
            add_cat_double_attribute(entry, name, value);
        }
        break;
    }
    case 3: {
        get_alphanumeric_attribute_def(number, ident, text, &ier);
        if (ier != 0)
            return;
        add_cat_text_attribute(entry, ident, text);
        int found = 0;
        char value[ATTR_TEXT] = "";
        get_cat_alphanumeric_value(jent, number, &found, value, &ier);
        if (ier == 0 && found) {
            snprintf(name, sizeof name, "%s : VALUE", ident);
            add_cat_text_attribute(entry, name, value);
        }
        break;
    }
    default:
        get_binary_attribute_def(number, ident, text, &ier);
        if (ier == 0)
            add_cat_text_attribute(entry, ident, text);
        break;
    }
}
}  // namespace

// Returns 0 on every path, so a caller cannot tell from the result whether anything was added.
int add_cat_attributes(int model, int jent, int spare, gco_data *entry)
{
    (void)model;
    (void)spare;
    translator_option_state *o = &translator_options;
    if (!o->read_props)
        return 0;
    // The table is shared by the whole run and read when the first element needs it.
    if (get_cat_attribute_table_state() != 1) {
        read_cat_attribute_table();
        if (get_cat_attribute_table_state() != 1) {
            // Without a table no number has a name: stop asking for the run.
            o->read_props = 0;
            return 0;
        }
    }
    if (!entry || !entry->header)
        return 0;
    for (int kind = 1; kind <= 4; ++kind) {
        // Zero asks for the first attribute of the class; after that each number found is passed
        // back to get the next. The end flag moves on to the next class.
        int previous = 0;
        // Bounded: a damaged sub-record must not keep the walk going.
        for (int step = 0; step < MAX_ATTRIBUTES_PER_CLASS; ++step) {
            int next = 0, end = 0, ier = 0;
            get_cat_next_attribute(jent, kind, previous, &next, &end, &ier);
            if (ier != 0)
                return 0;  // a damaged sub-record ends the element's attributes
            if (end)
                break;
            add_class_attribute(entry, jent, kind, next);
            previous = next;
        }
    }
    return 0;
}
