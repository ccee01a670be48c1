// Element kinds and placements of draw dittos and draw symbols.
#include "catia4_read/drafting/draw_items.h"

#include <cmath>

// Sorts the element types a ditto or symbol may hold, and turns a 2D placement into a 4 x 3
// matrix. The two label tables share no type, so a non-null label also tells the caller which
// reader takes the element, and null from both means it is passed over.
const char *cat_draw_item_label(int type)
{
    switch (type) {
    case 1:
        return "point";
    case 2:
        return "line ";
    case 3:
        return "curve";
    case 4:
        return "plane";
    case 5:
        return "surface";
    case 17:
    case 117:
        return "solid";
    case 20:
        return "arc  ";
    case 21:
    case 22:
    case 23:
    case 103:
        return "conic";
    case 80:
        return "draw point ";
    case 81:
        return "draw line ";
    case 82:
    case 182:
        return "draw circle";
    case 86:
    case 186:
        return "draw ellipse";
    case 87:
    case 187:
        return "draw parabola";
    case 88:
    case 188:
        return "draw hyperbola";
    case 89:
        return "draw curve";
    default:
        return nullptr;
    }
}

const char *cat_draw_annotation_label(int type)
{
    switch (type) {
    case 91:
        return "draw v3 dimension ";
    case 98:
        return "draw v4 annotation ";
    case 99:
        return "draw v3 text ";
    case 100:
        return "draw arrow ";
    case 102:
        return "draw shape ";
    default:
        return nullptr;
    }
}

// The 3D form of a ditto's 2D placement: z scaled by the placement's scale,
// negated when the placement mirrors.
void cat_draw_placement_matrix(const double t[6], double m[12])
{
    const double s = std::sqrt(t[0] * t[0] + t[1] * t[1]);
    const double d = t[0] * t[3] - t[1] * t[2];
    // The guard on s keeps an all-zero first row from dividing by zero. For t = {2, 0, 0, -2,
    // ...}, s is 2 and d is -4, so z is -2: the scale, with the mirror's sign.
    const double z = s > 0 ? d / s : 0;
    // Three rows of axes come first and the translation last, so tx and ty land in m[9] and m[10].
    const double rows[12] = {t[0], t[1], 0, t[2], t[3], 0, 0, 0, z, t[4], t[5], 0};
    for (int i = 0; i < 12; ++i)
        m[i] = rows[i];
}
