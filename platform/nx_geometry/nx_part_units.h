// The units of a part of the NX stand-in, asked one way: code 2
// (UF_PART_ENGLISH) is inches, every other code millimetres.
#ifndef QX_PLATFORM_NX_GEOMETRY_NX_PART_UNITS_H
#define QX_PLATFORM_NX_GEOMETRY_NX_PART_UNITS_H

#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_part.h"

namespace nx {

inline bool part_in_inches(const Part *p)
{
    return p->units == UF_PART_ENGLISH;
}

// Metres per length unit of the part, the kernel's length: 0.0254 in an inch
// part, else 0.001.
inline double part_metres_per_unit(const Part *p)
{
    return part_in_inches(p) ? 0.0254 : 0.001;
}

}  // namespace nx

#endif
