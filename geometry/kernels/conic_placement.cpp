// Rotation and translation of conic records.
#include "geometry/kernels/conic_placement.h"

#include "gco/records/rec_conic.h"

int rotate_conic(const double M[9], conic *c)
{
    if (!c)
        return -1;
    // The product is gathered in o because each new entry of a column needs all three old entries
    // of it; writing straight into orient would mix turned and unturned values.
    double o[3][3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            double s = 0.0;
            for (int r = 0; r < 3; r++)
                s += c->orient[r][j] * M[3 * r + i];
            o[i][j] = s;
        }
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            c->orient[i][j] = o[i][j];
    return 0;
}

int translate_conic(const double v[3], conic *c)
{
    if (!c)
        return -1;
    double d[3];
    // v is read through the current orient, so a translation made before rotate_conic is turned
    // along with the conic.
    for (int j = 0; j < 3; j++)
        d[j] = v[0] * c->orient[0][j] + v[1] * c->orient[1][j] + v[2] * c->orient[2][j];
    c->vertex.x += d[0];
    c->vertex.y += d[1];
    c->vertex.z += d[2];
    return 0;
}
