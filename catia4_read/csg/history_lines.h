// Lines added to a CSG solid's history: the divisions of fillets,
// chamfers and thicknesses put each further value set on a line of its own
// right after the feature's line.
#ifndef QX_CATIA4_READ_CSG_HISTORY_LINES_H
#define QX_CATIA4_READ_CSG_HISTORY_LINES_H

struct csol;

// Makes room for k lines after line i (from 0): the operation count grows
// by k, the lines after i move down k places and every operand -q with
// q > i in them becomes -(q + k), so that references to the result of line
// i or of a later line follow the move. The new lines i + 1 .. i + k are
// left (0, 0, 0) with status 1 for the caller to fill. 0, or -1 when the
// arrays cannot grow (nothing changed).
int insert_csol_lines_gco(csol *c, int i, int k);

#endif
