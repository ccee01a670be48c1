// Test support: older text and note elements (raw type 99) as sub-record 2
// lays them out: the header (sub-text count, angle standard, leader flag,
// left and right leader counts), anchor, angle, justification, line count
// and line spacing, the attachment offsets and each leader's angle and
// length, the line number of each sub-text, the sub-texts' characters, the
// character-set block and the last four words (character spacing, slant,
// height and width); a note's leaders point to their parents through
// tag-74 pointers.
#ifndef QX_TESTS_SUPPORT_CAT_MODEL_TEXTS_H
#define QX_TESTS_SUPPORT_CAT_MODEL_TEXTS_H

#include "tests/support/cat/cat_model_writer.h"

#include <string>
#include <utility>
#include <vector>

// One sub-text: its characters (host double-byte codes as they stand for
// a Kanji character set, else text in the form's character set) on line
// `line`.
struct tmw_sub_text {
    std::string chars;
    int line = 1;
};

// A text (kind 1, the element's subtype) or note (kind 0, with leaders):
// every sub-text at the anchor, in character set `char_set` (1 to 4).
struct tmw_text {
    int kind = 1;
    std::vector<tmw_sub_text> subs = {{"TEXT", 1}};
    double anchor[2] = {0, 0};
    double angle = 0;           // radians
    int standard = 1;           // 1: the angle is relative to the view
    int justification = 0;      // k: horizontal k / 3, vertical k mod 3
    double line_spacing = 1.5;  // model units between lines
    double attach[2] = {2, 4};  // left and right attachment offsets along the text
    // Leaders: angle from the text direction (radians) and length, left
    // ones first.
    std::vector<std::pair<double, double>> left, right;
    int char_set = 1;
    bool host_codes = false;  // the characters are double-byte host codes
    double height = 3.5, width = 2.5, spacing = 0.25, slant = 0;
};

// Sub-record 2 of the text.
tmw_bytes tmw_text_data(const tmw_text &t, int form);
// The element on background plane `plane`, named in sub-record 1; each
// leader's parent the element at the position given (-1 none).
tmw_element tmw_text_element(const std::string &name, const tmw_text &t, int plane, const std::vector<int> &parents,
                             int form);

// The example texts chained in after position `after` on layer `layer`: a
// two-line text ("FIRST LINE", "SECOND") at (0, -40), a note "NOTE" at (20,
// -60) whose two left leaders have the elements at `points` as parents,
// and a text in character set 4 (Kanji: host codes 0x4141 0x4541) at (0,
// -80). Their positions.
std::vector<int> tmw_add_example_older_texts(tmw_model &m, int after, int plane, const std::vector<int> &points,
                                             int layer);

#endif
