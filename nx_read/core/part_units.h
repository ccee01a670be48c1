// The units of an NX part as the reader takes them: the code
// UF_PART_ask_units gives turned into millimetres per unit.
#ifndef QX_NX_READ_CORE_PART_UNITS_H
#define QX_NX_READ_CORE_PART_UNITS_H

#include "platform/nx_ugopen/uf_part.h"

// Millimetres per unit of a part of units code `units`: 1 for a metric
// part, 25.4 for any other code (inches are the only other units a part
// has).
inline double nx_part_units_factor(int units)
{
    return units == UF_PART_METRIC ? 1.0 : 25.4;
}

#endif
