// NX's arrowhead kinds of a PMI leader (LeaderData::Arrowhead, 0 to 21) as
// the store's terminator symbols: the one table the PMI leader readers
// share, with the name each writes to the progress file.
#ifndef QX_NX_READ_PMI_PMI_ARROWHEADS_H
#define QX_NX_READ_PMI_PMI_ARROWHEADS_H

// The readers that turn arrowheads into terminators. They agree on every
// kind but the cross (10): a leader of a note, frame, datum or target
// draws a cross (2), a weld symbol's leader the slash (7).
enum { PMI_ARROWHEADS_LEADER = 0, PMI_ARROWHEADS_WELD = 1 };

// Terminator type and sub-type (1 arrow, 2 cross, 3 dot, 5 triangle, 7
// slash, 9 square, 11 top half arrow, 12 bottom half arrow, 13 double
// arrow, 14 integral, 0 none; sub-type 1 open, 2 closed, 3 filled, 0 none)
// of NX arrowhead kind `arrowhead` for `reader`; the kind's NX name
// ("ClosedArrow" ...). A kind outside 0 to 21 gives "?" and an open arrow
// (1, 1).
const char *pmi_arrowhead_terminator(int arrowhead, int reader, int *type, int *sub_type);

#endif
