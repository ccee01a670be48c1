// The probe's project primitives: a square, quarter-disc or L face
// (tests/support/store/project_fixtures.h) pushed along a direction onto the
// plane z = H, converted by project_primitive_to_brep as the Parasolid interface calls
// it.
#include "tools/brep_probe_convert.h"

#include "brep/primitives/project_to_brep.h"
#include "gco/records/record_vectors.h"
#include "gco/store/store.h"
#include "tests/support/store/project_fixtures.h"

#include <cstdio>
#include <string>

namespace {

// "X,Y,Z" as a unit vector; false for anything else.
bool read_direction(const std::string &text, double d[3])
{
    char tail = 0;
    // The trailing %c matches only if something follows the third number, so "0,0,1" gives 3 and
    // passes, while "0,0,1x" gives 4 and "0,0" gives 2, both refused.
    if (std::sscanf(text.c_str(), "%lf,%lf,%lf%c", &d[0], &d[1], &d[2], &tail) != 3)
        return false;
    return util_normalise_vector(d) == 0;
}

// Returns -1 for refused values or a fixture that could not be added, otherwise the converter's
// own status. Each at() throws on an absent key, so every name read here needs an entry in the
// maps.
int convert_project(const probe_values &v, const std::map<std::string, std::string> &words, gco_block *store,
                    gco_block *table)
{
    project_fixture_spec spec;
    const std::string shape = words.at("face"), edges = words.at("edges"), base = words.at("base");
    // Only the pointer is kept, so the local string shape has to outlive the use of spec.
    spec.shape = shape.c_str();
    spec.width = v.at("width");
    // Any word other than "string" gives false here, as any base other than "psurface" does below;
    // the check that follows refuses unknown words before the fixture is built.
    spec.strings = edges == "string";
    spec.psurface_base = base == "psurface";
    spec.reversed = v.at("reverse") != 0;
    spec.plane[2] = v.at("plane-z");
    // The negated comparison also refuses a NaN width. read_direction stands last because it fills
    // spec.direction as well as testing the text: getting past this condition means the unit
    // direction is set.
    if ((shape != "square" && shape != "square-x0" && shape != "quarter-disc" && shape != "square-hole" &&
         shape != "l-string") ||
        (edges != "pcurve" && edges != "string") || (base != "plane" && base != "psurface") ||
        (spec.psurface_base && shape == "quarter-disc") || !(spec.width > 0) ||
        !read_direction(words.at("direction"), spec.direction)) {
        std::fprintf(stderr,
                     "brep_probe: a projection needs --face square|square-x0|quarter-disc|square-hole|l-string, "
                     "--width above 0, "
                     "--edges pcurve|string, --base plane|psurface (a square's) and --direction X,Y,Z "
                     "not 0\n");
        return -1;
    }
    // An index into store->gco_data, negative on failure, so it is tested before it is used as a
    // subscript.
    const int prim = add_project_fixture(store, spec);
    if (prim < 0)
        return -1;
    return project_primitive_to_brep(store->gco_data[prim], store->gco_data, table);
}

}  // namespace

const probe_convert_kind probe_project_kind = {
    "project", "face=square width=1 edges=pcurve base=plane direction=0,0,1 plane-z=10 reverse=0",
    "the FACE (square in z = 0, square-x0 in x = 0, quarter-disc in z = 0, square-hole: the square with a "
    "square hole of half its side, l-string: the square less its top right quarter, the L's outer side one "
    "five-point string) of side WIDTH on a BASE plane or "
    "psurface, its other straight EDGES on pcurves or strings (running against the loop when REVERSE is not 0), "
    "pushed along DIRECTION onto the plane z = PLANE-Z",
    convert_project};
