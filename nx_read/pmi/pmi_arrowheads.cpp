// NX arrowhead kinds as terminator symbols; see pmi_arrowheads.h.
#include "nx_read/pmi/pmi_arrowheads.h"

namespace {

struct arrowhead_row {
    const char *name;
    int type;
    int sub_type;
    int weld_type;  // the weld symbol's leader where it differs from `type`
};

// A dot arrowhead (12) is drawn as an open arrow: only the filled dot (13)
// gives the dot symbol.
const arrowhead_row ARROWHEADS[] = {
    {"ClosedArrow", 1, 2, 1},
    {"ClosedSolidArrow", 1, 2, 1},
    {"OpenArrow", 1, 1, 1},
    {"FilledArrow", 1, 3, 1},
    {"ClosedDoubleArrow", 13, 2, 13},
    {"ClosedDoubleSolidArrow", 13, 2, 13},
    {"OpenDoubleArrow", 13, 1, 13},
    {"FilledDoubleArrow", 13, 3, 13},
    {"NoArrow", 0, 0, 0},
    {"OriginSymbolArrow", 1, 1, 1},
    {"CrossArrow", 2, 0, 7},
    {"IntegralArrow", 14, 1, 14},
    {"DotArrow", 1, 1, 1},
    {"FilledDot", 3, 3, 3},
    {"Square", 9, 1, 9},
    {"FilledSquare", 9, 3, 9},
    {"UnfilledDatumArrow", 5, 1, 5},
    {"FilledDatumArrow", 5, 3, 5},
    {"TopOpenArrow", 11, 1, 11},
    {"BottomOpenArrow", 12, 1, 12},
    {"TopFilledArrow", 11, 3, 11},
    {"BottomFilledArrow", 12, 3, 12},
};

}  // namespace

const char *pmi_arrowhead_terminator(int arrowhead, int reader, int *type, int *sub_type)
{
    const int n = (int)(sizeof ARROWHEADS / sizeof ARROWHEADS[0]);
    if (arrowhead < 0 || arrowhead >= n) {
        *type = 1;
        *sub_type = 1;
        return "?";
    }
    const arrowhead_row &row = ARROWHEADS[arrowhead];
    *type = reader == PMI_ARROWHEADS_WELD ? row.weld_type : row.type;
    *sub_type = row.sub_type;
    return row.name;
}
