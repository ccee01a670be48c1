// The object interface of the NX stand-in for components and the
// information window: a component's general properties (its own colour,
// its layer option and layer), finding a loaded part and making it the
// display part, and an object's information listing sent to a file.
// Failures are thrown as nx_open::exception.
#ifndef QX_PLATFORM_NX_ASSEMBLIES_NX_OPEN_ASSEMBLIES_H
#define QX_PLATFORM_NX_ASSEMBLIES_NX_OPEN_ASSEMBLIES_H

#include <string>
#include <vector>

#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_ugopen/uf_defs.h"

namespace nx_open {

// Layer options of a component.
enum { LAYER_ORIGINAL = -1, LAYER_WORK = 0, LAYER_AS_SPECIFIED = 1 };

// What the general properties builder of a part occurrence shows.
struct component_properties {
    bool specific_color = false;
    int layer_option = LAYER_ORIGINAL;
    int layer = 0;
};
component_properties general_properties(tag_t part_occurrence);

// The loaded part of that file; throws when none is loaded.
tag_t find_part(const std::string &path);
// Makes a loaded part the display and work part.
void set_active_display(tag_t part);

// The listing window's output: device 0 the window, 1 the file named (a
// file selected before is closed first).
void listing_window_select_device(int device, const std::string &file);
// Writes each object's information to the listing window's output: its
// type, owning part, name, layer ("Original" for a component whose
// objects keep their layers) and colour, and a 3D centre line's end points
// (its lines "Start", "    XC = x", "    YC = y", "    ZC = z", %.17g in
// part units, then "End" and its three). Throws for a tag of no object.
void display_objects_details(const std::vector<tag_t> &objects);

}  // namespace nx_open

#endif
