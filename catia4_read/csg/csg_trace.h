// The CSG readers write their "<FEAT>" trace lines at debug level 21 only.
#ifndef QX_CATIA4_READ_CSG_CSG_TRACE_H
#define QX_CATIA4_READ_CSG_CSG_TRACE_H

#include "frame/log/translator_options.h"

inline bool debug21(void)
{
    return translator_options.debug_level == 21;
}

#endif
