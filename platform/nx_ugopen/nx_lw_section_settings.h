// A lightweight section's own settings beside its plane, as the object
// interface hands them and as a section view keeps them.
#ifndef QX_PLATFORM_NX_UGOPEN_NX_LW_SECTION_SETTINGS_H
#define QX_PLATFORM_NX_UGOPEN_NX_LW_SECTION_SETTINGS_H

#include <string>

namespace nx_open {

// Section types and the clip type that shows only a slice.
enum { LW_SECTION_ONE_PLANE = 0, LW_SECTION_TWO_PARALLEL_PLANES = 1, LW_SECTION_BOX = 2 };
enum { LW_CLIP_NORMAL = 0, LW_CLIP_SLICE = 1 };

// Lengths in part units, angles in degrees, colours RGB from 0 to 1. The
// box is axis-aligned in the part's axes: x, y, z minimum then maximum.
struct lw_section_settings {
    bool show_clip = true;
    bool show_cap = true;
    double cap_color[3] = {1, 0, 0};
    int type = LW_SECTION_ONE_PLANE;
    int clip_type = LW_CLIP_NORMAL;
    int active_plane = 1;  // 1, 2, 3: the box's X, Y, Z planes
    double thickness = 1;  // between the two parallel planes, > 0
    double offset = 0;
    double rotation_angle = 0;
    double box[6] = {-50, -50, -50, 50, 50, 50};
    double plane_size[2] = {100, 100};  // the datum plane's width and height
    std::string cutting_text;           // at most 132 characters
    // The cutting-plane symbol builder: whether the symbol is displayed,
    // its arrowhead length and lettering size (part units, above 0), the
    // lettering font (1 or more), the arrows' direction (any length above
    // 0, kept as a unit vector) and whether it has two arrows.
    bool symbol_shown = false;
    double arrowhead_length = 5;
    double lettering_size = 3.5;
    int lettering_font = 1;
    double arrow_direction[3] = {0, 0, 1};
    bool two_arrows = false;
    // The symbol builder's ArrowDirection: 0 away from the cutting plane,
    // 1 towards it.
    int arrow_direction_option = 0;
};

}  // namespace nx_open

#endif
