// The texts around a dimension value put in order for NX's four appended
// text sites: prefixes and suffixes far from the value become above and
// below texts, sub-texts sharing a line share its number, and texts are
// reclassified by where they stand and merged by side.
#ifndef QX_NX_WRITE_DIMENSIONS_APPENDED_PREP_H
#define QX_NX_WRITE_DIMENSIONS_APPENDED_PREP_H

struct dimension2;

// Prefix and suffix texts (types 4 to 7) more than the value's height away
// from it become above (9) and below (10) texts; the sub-texts of each
// appended text that lie on one line take one line number. 1 when the
// lines of at least one text were merged, else 0 (always 0 for inclined
// text).
int prepare_appended_texts(dimension2 *record);

// Texts other than the value, tolerances and limits are reclassified by
// their place around the value (on its line: before, after or fake; below
// it: below), and the before, after and below texts of one side are merged
// into one block each, the leftmost first. Returns 0; a record with fewer
// than two blocks or no value text is left as it is.
int regroup_appended_texts(dimension2 *record);

#endif
