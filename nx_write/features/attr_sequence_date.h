// Title-block values that are not written as they stand: the sequence
// field (revision, status and sequence number in one text) and dates in
// their day-month-year notations, rewritten as year-month-day.
#ifndef QX_NX_WRITE_FEATURES_ATTR_SEQUENCE_DATE_H
#define QX_NX_WRITE_FEATURES_ATTR_SEQUENCE_DATE_H

#include <string>
#include <utility>
#include <vector>

// One attribute to assign: title and value.
typedef std::pair<std::string, std::string> attr_entry;

// Revision (one letter after "REV"), status (RELEASED, WORKING or REQUEST)
// and sequence (one or two digits) of a sequence value, any case, '.' and
// ',' read as blanks. 0 when all three were found, else the code of the last
// part missing: 1 no digit, 2 no status word, 3 no "REV". Parts not found
// are left as they are.
int split_sequence_value(const char *value, std::string *revision, std::string *sequence, std::string *status);
// ZV_CDF_REVISION, ZV_CDF_STATUS and ZV_CDF_SEQUENCE for the parts found,
// in that order. The number of entries.
int split_sequence_attr(const char *value, std::vector<attr_entry> *entries);
// The date under `title` with "_X" and under `title` itself, as
// year-month-day when it reads as a date (else as it stands), and the name
// written after it, if any, under ZV_CDF_DR (for ZV_CDF_DR_DATE), ZV_CDF_CK
// (ZV_CDF_CK_DATE) or ZV_CDF_APP. Controls are taken out of *date first
// and the name is cut off it. The number of entries (2 or 3), or -1 when
// the date holds unbalanced controls (no entries).
int convert_date_attr(const char *title, std::string *date, std::vector<attr_entry> *entries);
// Cuts trailing blanks (never the first character), then the last word
// after a blank that is not the first character: 1 with the word, else 0.
int split_trailing_word(std::string *text, std::string *word);

#endif
