// Fitting attribute values to their maximum length, stage by stage.
#include "nx_write/features/attr_value_fit.h"

#include <cctype>
#include <cstring>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "nx_write/core/nx_writer.h"

namespace {
// Shortens an attribute value that exceeds its length limit, giving up formatting controls (the
// "<...>" runs) before any text. fit_attr_value_length drives the steps in a fixed order: cosmetic
// controls, font selections, controls in general for very short limits, and a hard cut last. Each
// step writes its result to a separate string, and the driver takes it over and tests the length
// again before going further. Values without a '<' take a shorter path of their own. Nothing is
// remembered between calls, and this constant caps the value before the first step runs.
const size_t VALUE_MAX = 396;

bool fits(const std::string &s, int max_len)
{
    // The size is cast to int to keep the comparison signed; compared as size_t, a negative
    // max_len would act as a huge limit.
    return (int)s.size() <= max_len;
}

void log_change(const char *what, const std::string &before, const std::string &after)
{
    if (!nx_writer.debug)
        return;
    progress_debug("%s", what);
    progress_debug("<INFO> - Orig string '%s'\n", before.c_str());
    progress_debug("<INFO> -  New string '%s'\n", after.c_str());
}

void cut_trailing_blanks(std::string *s)
{
    while (s->size() > 1 && s->back() == ' ')
        s->pop_back();
}

// The length is passed apart from the text because the plain path shows the value with its
// trailing blanks cut but reports the length from before that.
void report_chop(const std::string &shown, size_t length, int max_len)
{
    progress_error("<INFO> - Error - string too long - '%s', len = %d, max_len = %d\n", shown.c_str(), (int)length,
                   max_len);
}

// Controls closed by a '>' that `leave_out` picks are left out; the
// character after a control left out is copied unexamined. The position of
// the last '>' of a control left out, or 0.
template <typename Pick>
size_t leave_out_controls(const std::string &t, std::string *out, Pick leave_out)
{
    // out is emptied before t is read, so the two must be different strings.
    out->clear();
    size_t last = 0;
    for (size_t i = 0; i < t.size();) {
        if (t[i] == '<' && leave_out(t, i)) {
            size_t gt = t.find('>', i);
            if (gt != std::string::npos) {
                last = gt;
                i = gt + 1;
                // Because the next character skips the test, the second of two adjacent controls
                // survives: with a pick that accepts all, "<C><F2>AB" becomes "<F2>AB" and the
                // result is 2.
                if (i < t.size())
                    *out += t[i++];
                continue;
            }
        }
        *out += t[i++];
    }
    // The '>' of a control has its '<' before it and so cannot be at 0, which leaves 0 free to
    // mean that nothing was left out.
    return last;
}

// Font controls that select the font already in effect are left out.
std::string drop_redundant_fonts(const std::string &t)
{
    std::string out;
    // Font 0 counts as in effect at the start, and "<F>" means font 0 too. So "<F1>A<F1>B<F>C"
    // becomes "<F1>AB<F>C", and a leading "<F>" is dropped.
    int last_font = 0;
    for (size_t i = 0; i < t.size();) {
        if (t.compare(i, 2, "<F") != 0) {
            out += t[i++];
            continue;
        }
        int font;
        size_t end;
        if (i + 2 < t.size() && isdigit((unsigned char)t[i + 2])) {
            // Only the first digit is read, though the whole control up to '>' is kept or dropped.
            font = t[i + 2] - '0';
            end = t.find('>', i);
            if (nx_writer.debug)
                progress_debug("<INFO> - curr_font = %d, last_font = %d\n", font, last_font);
        } else if (i + 2 < t.size() && t[i + 2] == '>') {
            font = 0;
            end = i + 2;
        } else {
            progress_error("<INFO> - Error parsing '%s' for control font chars\n", t.c_str() + i);
            out += t[i++];
            continue;
        }
        // An unclosed control is taken to run to the end of the text.
        if (end == std::string::npos)
            end = t.size() - 1;
        if (font != last_font) {
            out += t.substr(i, end + 1 - i);
            last_font = font;
        }
        i = end + 1;
    }
    return out;
}
}  // namespace

int consolidate_font_changes(const std::string &value, std::string *out)
{
    out->clear();
    int changed = 0;
    for (size_t i = 0; i < value.size(); i++) {
        // Fonts 2 and 3 are turned into the plain "<F>": the step passes '<', 'F' and the digit,
        // and the '>' is then copied as an ordinary character. This can make neighbouring controls
        // equal, which drop_redundant_fonts later makes use of.
        if (value.compare(i, 2, "<F") == 0 && i + 2 < value.size() && (value[i + 2] == '2' || value[i + 2] == '3')) {
            if (nx_writer.debug)
                progress_debug("<INFO> - ignoring font change to font id '%d'\n", value[i + 2] - '0');
            *out += "<F";
            i += 2;
            changed = 1;
            continue;
        }
        *out += value[i];
    }
    return changed;
}

// Returns 1 when the control must stay, and then leaves pos untouched. 0 means it can go, with pos
// the offset from text at which copying resumes. "<F1>12.5" gives 0 and pos 4, "<F1>12A" gives 1
// because of the letter.
int font_change_is_required(const char *text, size_t *pos)
{
    if (strncmp(text, "<F", 2) != 0)
        return 1;
    const char *gt = strchr(text + 2, '>');
    if (gt == nullptr)
        return 1;
    const size_t after = (size_t)(gt - text) + 1;
    size_t first = 0;
    bool accepted = false;
    for (size_t i = after;; i++) {
        const char c = text[i];
        // The end must be tested before strchr, which also finds the terminating '\0' and would
        // let the loop run past the text.
        if (c == '\0') {
            *pos = accepted ? first : i;
            break;
        }
        if (isdigit((unsigned char)c) || strchr(": (),-./", c)) {
            if (!accepted)
                first = i;
            accepted = true;
            continue;
        }
        // The next control ends a numeric run, but only after at least one accepted character; in
        // "<F1><F>" the first control is kept.
        if (c == '<' && accepted) {
            *pos = first;
            break;
        }
        if (nx_writer.debug)
            progress_debug("<INFO> - is_req = %d, ipos = %d\n", 1, (int)i);
        return 1;
    }
    if (nx_writer.debug)
        progress_debug("<INFO> - is_req = %d, ipos = %d\n", 0, (int)*pos);
    return 0;
}

int strip_cosmetic_controls(const std::string &value, std::string *out, int max_len)
{
    std::string t = value;
    // Controls at the very end affect no text after them, so they go first, whatever their kind:
    // "AB<C><F>" becomes "AB".
    while (!t.empty() && t.back() == '>') {
        size_t lt = t.rfind('<');
        if (lt == std::string::npos)
            break;
        t.resize(lt);
    }
    if (fits(t, max_len)) {
        *out = t;
        return 1;
    }
    return (int)leave_out_controls(t, out, [](const std::string &s, size_t i) {
        return i + 1 < s.size() && (s[i + 1] == 'C' || s[i + 1] == 'G');
    });
}

int strip_leading_controls(const std::string &value, std::string *out, int max_len)
{
    out->clear();
    // Acts only for limits under 5 and values that open with a control; otherwise out is left
    // empty and 0 tells the caller not to use it.
    if (max_len >= 5 || value.empty() || value[0] != '<')
        return 0;
    return (int)leave_out_controls(value, out, [](const std::string &, size_t) { return true; });
}

// The result is nonzero only when a step that removes or simplifies controls made the value fit. 0
// does not mean unchanged: the value may have been packed, trimmed or cut. With chop 0 it can also
// come back longer than max_len.
int fit_attr_value_length(const char *title, std::string *value, int max_len, int chop)
{
    if (value->size() > VALUE_MAX)
        value->resize(VALUE_MAX);
    if (fits(*value, max_len))
        return 0;
    int opens = 0, closes = 0;
    for (char c : *value)
        opens += c == '<', closes += c == '>';
    if (opens + closes > 0 && opens != closes)
        progress_warning("<INFO> - Warning - Mis-match between No. of start (%d) and end (%d) control characters\n",
                         opens, closes);
    if (opens == 0) {
        if (title && strcmp(title, "ZV_CDF_DOC_NUMBER") == 0) {
            std::string packed;
            for (char c : *value)
                if (c != ' ')
                    packed += c;
            if (packed.size() != value->size()) {
                *value = packed;
                progress_info("<INFO> - String '%s' - space chars removed from attr '%s'\n", value->c_str(), title);
                if (fits(*value, max_len))
                    return 0;
            }
            // With an equipment id set, a document number is left over length, even when chop is
            // set.
            if (translator_options.equip_id[0] != '\0')
                return 0;
        }
        const size_t before = value->size();
        cut_trailing_blanks(value);
        if (chop) {
            report_chop(*value, before, max_len);
            // Cutting the blanks may already have been enough, and resize would then lengthen the
            // string with null characters.
            if (!fits(*value, max_len))
                value->resize((size_t)max_len);
            progress_error("<INFO> - Error - string chopped '%s' for attribute '%s'\n", value->c_str(),
                           title ? title : "");
        }
        return 0;
    }
    std::string out;
    if (int r = strip_cosmetic_controls(*value, &out, max_len)) {
        log_change("<INFO> - Cosmetic cntrl chars removed\n", *value, out);
        *value = out;
        if (fits(*value, max_len))
            return r;
    } else if (nx_writer.debug) {
        progress_debug("<INFO> - No cosmetic cntrl chars removed\n");
    }
    if (int r = consolidate_font_changes(*value, &out)) {
        log_change("<INFO> - Fonts consolodated\n", *value, out);
        *value = out;
        if (fits(*value, max_len))
            return r;
    } else if (nx_writer.debug) {
        progress_debug("<INFO> - No font consolodation\n");
    }
    // Numeric fields need no font of their own.
    std::string copy;
    for (size_t i = 0; i < value->size();) {
        size_t pos = 0;
        if ((*value)[i] == '<' && font_change_is_required(value->c_str() + i, &pos) == 0) {
            // pos is past the '>' of the control, so the loop moves on and only the control is
            // left out; the digits after it are copied in the next rounds.
            i += pos;
            continue;
        }
        copy += (*value)[i++];
    }
    if (!fits(copy, max_len)) {
        if (nx_writer.debug)
            progress_debug("<INFO> - string too long - '%s', len = %d, max_len = %d\n", copy.c_str(), (int)copy.size(),
                           max_len);
        copy = drop_redundant_fonts(copy);
    }
    if (!fits(copy, max_len)) {
        if (int r = strip_leading_controls(copy, &out, max_len)) {
            log_change("<INFO> - Leading cntrl chars removed\n", copy, out);
            if (fits(out, max_len)) {
                *value = out;
                return r;
            }
            copy = out;
        }
    }
    if (!fits(copy, max_len) && chop) {
        report_chop(copy, copy.size(), max_len);
        copy.resize((size_t)max_len);
        progress_error("<INFO> - Error - string chopped '%s' for attribute '%s'\n", copy.c_str(), title ? title : "");
        // A control the cut broke goes whole.
        for (size_t i = copy.size(); i-- > 0;) {
            // Meeting a '>' first means the last control is whole. Meeting a '<' first means it
            // was broken, so "AB<F1" is cut back to "AB".
            if (copy[i] == '>')
                break;
            if (copy[i] == '<') {
                copy.resize(i);
                progress_info("<INFO> - '%s', control chars at string end removed\n", copy.c_str());
                break;
            }
        }
    }
    *value = copy;
    return 0;
}
