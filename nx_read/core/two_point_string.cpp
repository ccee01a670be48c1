// Two-point strings (two_point_string.h).
#include "nx_read/core/two_point_string.h"

#include "gco/records/rec_string.h"

int create_two_point_string(const double start[3], const double end[3], string **out)
{
    if (start == nullptr || end == nullptr || out == nullptr)
        return -1;
    // Both points lie flat in one array, start in 0 to 2 and end in 3 to 5, which fixes the line's
    // direction.
    const double points[6] = {start[0], start[1], start[2], end[0], end[1], end[2]};
    string *s = create_string(303, points, 304);
    if (s == nullptr)
        return -1;
    *out = s;
    return 0;
}
