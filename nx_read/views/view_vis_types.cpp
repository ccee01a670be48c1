// The NX object types that take part in per-view visibility.
#include "nx_read/views/view_vis_types.h"

int is_view_vis_type_ug(int type, int subtype)
{
    switch (type) {
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 9:
    case 22:
    case 25:
    case 26:
    case 45:
    case 46:
    case 139:
    case 144:
    case 151:
    case 158:
    case 164:
    case 165:
    case 197:
    case 205:
    case 251:
        return 1;
    case 63:  // a component occurrence, not a component's other kinds
        return subtype == 1 ? 1 : 0;
    case 70:  // a solid body, not its faces or edges
        return subtype == 0 ? 1 : 0;
    default:
        return 0;
    }
}
