// Sequence and date values of title blocks, split and rewritten for the
// drawing part's attributes.
#include "nx_write/features/attr_sequence_date.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "frame/log/run_log.h"
#include "nx_write/core/nx_writer.h"

namespace {
// The copy the sequence is read from, and what is kept of it once the
// status word is out.
const size_t SEQUENCE_COPY = 31, SEQUENCE_REST = 29;
// A day, month or year field.
const size_t DATE_FIELD = 4;
// What an attribute value keeps of a date or a name.
const size_t DATE_VALUE = 12;

// Text of n bytes or fewer, the empty one included, comes back whole.
std::string first_chars(const std::string &s, size_t n)
{
    return s.size() > n ? s.substr(0, n) : s;
}

int count_of(const std::string &s, char c)
{
    int n = 0;
    for (char x : s)
        n += x == c;
    return n;
}

// The fields of the date between its separators (empty ones skipped):
// false when there are not three or one is longer than a field holds.
bool date_fields(const std::string &date, char separator, bool year_first, std::string *day, std::string *month,
                 std::string *year)
{
    // With year_first false, "12-03-98" gives day 12, month 03, year 98; with it true, the first
    // and last fields change places.
    std::vector<std::string> fields;
    size_t at = 0;
    while (at <= date.size()) {
        size_t end = date.find(separator, at);
        if (end == std::string::npos)
            end = date.size();
        // Skipping empty fields means "12--98" yields two fields, so the year stays empty and the
        // result is false.
        if (end > at)
            fields.push_back(date.substr(at, end - at));
        at = end + 1;
    }
    *day = *month = *year = "";
    if (fields.size() >= 1)
        *(year_first ? year : day) = fields[0];
    if (fields.size() >= 2)
        *month = fields[1];
    // Fields past the third are joined to the last one: "1/2/3/4" gives year "34".
    // convert_date_attr lets only dates with two separators through, so from there at most three
    // arrive.
    for (size_t i = 2; i < fields.size(); i++)
        *(year_first ? day : year) += fields[i];
    // The outputs are already written when this is false; the caller's debug line prints what was
    // found.
    return !day->empty() && !month->empty() && !year->empty() && day->size() <= DATE_FIELD &&
           month->size() <= DATE_FIELD && year->size() <= DATE_FIELD;
}

bool usable_day(const std::string &day)
{
    // atoi gives 0 for text without leading digits, which the range test refuses. The month is not
    // looked at, so 31 passes for each month.
    const int d = atoi(day.c_str());
    return d > 0 && d <= 31;
}
}  // namespace

int split_trailing_word(std::string *text, std::string *word)
{
    while (text->size() > 1 && text->back() == ' ')
        text->pop_back();
    // "12-03-98 SMITH" leaves "12-03-98" in text and "SMITH" in word. With no blank, or only one
    // at the very start, word is untouched, though trailing blanks are already gone from text.
    const size_t blank = text->rfind(' ');
    if (blank == std::string::npos || blank == 0)
        return 0;
    *word = text->substr(blank + 1);
    text->resize(blank);
    return 1;
}

int split_sequence_value(const char *value, std::string *revision, std::string *sequence, std::string *status)
{
    // A null value is read as an empty one, which then fails the digit, status and REV searches
    // and ends in code 3.
    std::string copy = first_chars(value ? value : "", SEQUENCE_COPY);
    for (char &c : copy) {
        c = (char)toupper((unsigned char)c);
        if (c == '.' || c == ',')
            c = ' ';
    }
    int code = 0;
    // The first digit anywhere in the copy starts the sequence, and a second is taken only when it
    // follows directly: "7 B 12" gives "7", "123" gives "12".
    const size_t digit = copy.find_first_of("0123456789");
    if (digit == std::string::npos) {
        progress_info("<INFO> - Error - no digit in string - can't extract REVISION\n");
        code = 1;
    } else {
        *sequence = copy.substr(digit, digit + 1 < copy.size() && isdigit((unsigned char)copy[digit + 1]) ? 2 : 1);
        if (nx_writer.debug)
            progress_info("<INFO> - Extracted SEQUENCE = '%s'\n", sequence->c_str());
    }
    size_t at = std::string::npos;
    const char *word = nullptr;
    // The order of this list decides, not the place in the text: a value holding both WORKING and
    // RELEASED counts as RELEASED.
    for (const char *w : {"RELEASED", "WORKING", "REQUEST"})
        if ((at = copy.find(w)) != std::string::npos) {
            word = w;
            break;
        }
    if (word == nullptr) {
        progress_error("<ERROR> - Error - no STATUS in string '%s'\n", copy.c_str());
        code = 2;
    } else {
        *status = word;
        if (nx_writer.debug)
            progress_info("<INFO> - Extracted STATUS = '%s'\n", status->c_str());
        // The status word has to go before the revision is looked for, or its letters could be
        // taken for one: "REV RELEASED B" would give R, while without the word it gives B.
        copy = first_chars(copy.substr(0, at) + copy.substr(at + strlen(word)), SEQUENCE_REST);
    }
    const size_t rev = copy.find("REV");
    // Replaces a code 1 or 2 set above, though a sequence or status found earlier stays in its
    // output.
    if (rev == std::string::npos)
        return 3;
    // Digits and blanks after REV are passed over, so "REV 02 C" gives C. If no letter follows,
    // revision is left alone and the code does not change.
    for (size_t i = rev + 3; i < copy.size(); i++)
        if (isalpha((unsigned char)copy[i])) {
            *revision = copy.substr(i, 1);
            if (nx_writer.debug)
                progress_info("<INFO> - Extracted Rev = '%s'\n", revision->c_str());
            break;
        }
    return code;
}

int split_sequence_attr(const char *value, std::vector<attr_entry> *entries)
{
    entries->clear();
    // These start empty, and a part that is not found is left as it was, so the emptiness tests
    // below tell which parts exist. A nonzero code is only logged: "Rev B 12" still yields a
    // revision and a sequence entry.
    std::string revision, sequence, status;
    if (split_sequence_value(value, &revision, &sequence, &status) != 0)
        progress_info("<INFO> - Error splitting ZV_CDF_SEQUENCE value '%s'\n", value ? value : "");
    if (!revision.empty())
        entries->emplace_back("ZV_CDF_REVISION", revision);
    if (!status.empty())
        entries->emplace_back("ZV_CDF_STATUS", status);
    if (!sequence.empty())
        entries->emplace_back("ZV_CDF_SEQUENCE", sequence);
    return (int)entries->size();
}

int convert_date_attr(const char *title, std::string *date, std::vector<attr_entry> *entries)
{
    entries->clear();
    const int opens = count_of(*date, '<'), closes = count_of(*date, '>');
    if (opens + closes > 0) {
        progress_warning("<INFO> - Warning - control characters in DATE string '%s'\n", date->c_str());
        // Returns before the date is changed and with entries already cleared, so the caller has
        // nothing to assign.
        if (opens != closes) {
            progress_warning("<INFO> - Warning - Mis-match between No. of start (%d) and end (%d) control characters\n",
                             opens, closes);
            return -1;
        }
        std::string plain;
        for (size_t i = 0; i < date->size(); i++) {
            if ((*date)[i] == '<') {
                // Setting i to the closing '>' lets the loop's own step pass it, so "<C>12/03/98"
                // becomes "12/03/98". A '<' with no '>' after it, possible even with equal counts
                // as in ">12<", is copied.
                size_t end = date->find('>', i);
                if (end != std::string::npos) {
                    i = end;
                    continue;
                }
            }
            plain += (*date)[i];
        }
        *date = plain;
        progress_info("<INFO> - control characters removed from date - now '%s'\n", date->c_str());
    }
    std::string name;
    size_t letter = 0;
    while (letter < date->size() && !isalpha((unsigned char)(*date)[letter]))
        letter++;
    // A name is looked for only when a blank stands before the first letter, so "12-MAR-98" stays
    // in one piece. Only the last word is cut: "12/03/98 J SMITH" gives SMITH and leaves "12/03/98
    // J", which the format check below then rejects.
    if (letter < date->size() && letter > 0) {
        const size_t blank = date->rfind(' ', letter);
        if (blank != std::string::npos && blank > 0)
            split_trailing_word(date, &name);
    }
    const std::string t = title ? title : "";
    // The date goes in as it stands before it is parsed, so each early return below leaves usable
    // entries. These two must stay at positions 0 and 1, because the end of the function
    // overwrites them by index.
    entries->emplace_back(t + "_X", first_chars(*date, DATE_VALUE));
    entries->emplace_back(t, first_chars(*date, DATE_VALUE));
    if (!name.empty()) {
        const char *who = t == "ZV_CDF_DR_DATE" ? "ZV_CDF_DR" : t == "ZV_CDF_CK_DATE" ? "ZV_CDF_CK" : "ZV_CDF_APP";
        entries->emplace_back(who, first_chars(name, DATE_VALUE));
    }
    const int n = (int)entries->size();

    int dots = 0, dashes = 0, commas = 0, slashes = 0, others = 0;
    for (char c : *date) {
        dots += c == '.', dashes += c == '-', commas += c == ',', slashes += c == '/';
        others += !isdigit((unsigned char)c) && !strchr(".-,/ ", c);
    }
    const int counts[4] = {dots, dashes, commas, slashes};
    int twice = 0, used = 0;
    // twice counts the separators seen exactly two times, used those seen at all. "12/03/98" gives
    // 1 and 1 and passes; "12/03-98" gives 0 and 2 and is refused.
    for (int c : counts)
        twice += c == 2, used += c != 0;
    if (others != 0 || twice != 1 || used != 1) {
        progress_error("<INFO> - Error - invalid date format '%s'\n", date->c_str());
        if (nx_writer.debug)
            progress_error(" len = %d, nslash = %d, ndash = %d, ncomma = %d, ndot = %d, non_digit = %d\n",
                           (int)date->size(), slashes, dashes, commas, dots, others);
        return n;
    }
    std::string compact;
    for (char c : *date)
        if (c != ' ')
            compact += c;
    const char separator = dashes ? '-' : slashes ? '/' : commas ? ',' : '.';
    std::string day, month, year;
    // The day is read first, then the year if that day is impossible: "98-03-12" fails with day 98
    // and is read again as year 98, month 03, day 12, giving 1998-03-12. A date that fits both
    // ways keeps the first reading, so "03-04-05" becomes 2005-04-03.
    for (int attempt = 0; attempt < 2; attempt++) {
        if (!date_fields(compact, separator, attempt == 1, &day, &month, &year)) {
            progress_error("<INFO> - Error - Unable to extract day/month/year from date string '%s'\n",
                           compact.c_str());
            if (nx_writer.debug)
                progress_error("day = '%s, mon = '%s', year = '%s'\n", day.c_str(), month.c_str(), year.c_str());
            // No second attempt is needed here: it would have the same three fields in another
            // order, and each must pass the same length test.
            return n;
        }
        if (usable_day(day))
            break;
        progress_error("<INFO> - Error - extracting valid day ('%s'?) from date '%s'\n", day.c_str(), compact.c_str());
        if (attempt == 1)
            return n;
        progress_error("<INFO> -       - re-trying with alternate date format (YYMMDD)\n");
    }
    // Four-digit years from 1900 stand as they are (1900 itself too); two
    // digits below 60 are this century's, the others the last one's.
    const int y = atoi(year.c_str()), m = atoi(month.c_str());
    // So 59 becomes 2059 and 60 becomes 1960.
    const int full_year = y >= 1900 ? y : y < 60 ? 2000 + y : 1900 + y;
    if (nx_writer.debug)
        progress_info("<INFO> - date '%s => iday = '%d, imon = '%d', iyear = '%d'\n", compact.c_str(),
                      atoi(day.c_str()), m, full_year - 1900);
    // strftime may not be handed a month it cannot name.
    if (m < 1 || m > 12) {
        progress_error("<INFO> - Error %d from strftime - date conversion aborted\n", 0);
        return n;
    }
    // The current time only gives the remaining fields of the struct defined values; the format
    // below reads just the day, month and year set here. mktime is not called, so the day is
    // printed as given.
    time_t now = time(nullptr);
    struct tm when;
    localtime_r(&now, &when);
    when.tm_mday = atoi(day.c_str());
    when.tm_mon = m - 1;
    // struct tm counts years from 1900 and months from 0, so April 2005 is stored as 105 and 3.
    when.tm_year = full_year - 1900;
    // A year field has at most four digits, so the text is 10 characters and its terminator, well
    // within 16.
    char text[16] = "";
    if (strftime(text, sizeof text, "%Y-%m-%d", &when) == 0) {
        progress_error("<INFO> - Error %d from strftime - date conversion aborted\n", 0);
        return n;
    }
    progress_info("<INFO> Date converted '%s' to '%s'\n", compact.c_str(), text);
    (*entries)[0].second = text;
    (*entries)[1].second = text;
    return n;
}
