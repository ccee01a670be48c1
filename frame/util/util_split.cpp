// Filling a Generic_String_List by splitting a text.
#include "frame/util/util_lists.h"

#include <string>

namespace {
struct split_rule {
    bool clear_first;
    bool keep_all_chars;  // else characters outside 32..126 are left out
    bool empty_between;   // an empty item for a separator at the start or after another
    bool empty_at_end;    // one more for a final separator or an empty text
    bool quotes;          // a double-quoted stretch does not split (words)
};

bool is_sep(char c, char separator, bool path)
{
    return path ? (c == '\\' || c == '/') : c == separator;
}

void split(const char *text, Generic_String_List *list, char separator, const split_rule &rule, bool path = false)
{
    if (!list)
        return;
    if (rule.clear_first)
        list->clear();
    if (!text || !*text) {
        if (rule.empty_at_end)
            list->addTo("");
        return;
    }
    std::string part;
    bool in_quote = false, ended_on_sep = false;
    for (const char *p = text; *p; p++) {
        char c = *p;
        if (rule.quotes && c == '"')
            in_quote = !in_quote;
        if (!in_quote && is_sep(c, separator, path)) {
            if (!part.empty())
                list->addTo(part.c_str());
            else if (rule.empty_between)
                list->addTo("");
            part.clear();
            ended_on_sep = true;
            continue;
        }
        ended_on_sep = false;
        if (rule.keep_all_chars || (c >= 32 && c <= 126))
            part += c;
    }
    if (!part.empty())
        list->addTo(part.c_str());
    else if (rule.empty_at_end && ended_on_sep)
        list->addTo("");
}
}  // namespace

void util_split_words(const char *text, Generic_String_List *list)
{
    split(text, list, ' ', {true, false, false, false, true});
}

void util_split_string(const char *text, Generic_String_List *list, char separator)
{
    split(text, list, separator, {true, false, false, false, false});
}

void util_split_string_keep_empty(const char *text, Generic_String_List *list, char separator)
{
    split(text, list, separator, {true, false, true, false, false});
}

void util_split_lines(const char *text, Generic_String_List *list)
{
    split(text, list, '\n', {true, true, false, false, false});
}

void util_append_fields(const char *text, Generic_String_List *list, char separator)
{
    split(text, list, separator, {false, false, true, true, false});
}

void util_append_all_fields(const char *text, Generic_String_List *list, char separator)
{
    split(text, list, separator, {false, true, true, true, false});
}

void util_split_path(const char *text, Generic_String_List *list)
{
    split(text, list, '\\', {true, false, false, false, false}, true);
}
