// Pattern parts of drawing symbols (make_example_part --pattern-parts):
// millimetre parts whose content a drawing retrieves as a pattern. A.prt a
// 10 x 10 mm square, B.prt a 20 x 5 mm slot outline, dreieck.prt the small
// triangle that marks a linked note, and LABEL.prt a label frame with a
// note carrying the text link "<W1@P12>" at (5, 5) and one "<W2 P13>"
// without a link name.
#ifndef QX_TESTS_SUPPORT_NX_PATTERN_PARTS_H
#define QX_TESTS_SUPPORT_NX_PATTERN_PARTS_H

// Writes the four parts into the existing directory. 0, or the failing
// call's status.
int nxb_write_pattern_parts(const char *directory);

#endif
