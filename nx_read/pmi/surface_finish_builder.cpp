// The standard and the angle of a surface finish symbol, as NX's surface
// finish builder gives them; see surface_finish_symbol.h.
#include "nx_read/pmi/surface_finish_symbol.h"

#include "nx_read/pmi/read_builder_scope.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"

#include <cstdio>

namespace {

// The builder of the surface finish `tag`; an object of another kind
// gives the builder of a new surface finish, as the class cast gives none.
nx_open::pmi_builder open_finish_builder(tag_t tag)
{
    const tag_t part = nx_open::display_part();
    const tag_t annotation = nx_open::pmi_is(tag, nx_open::PMI_SURFACE_FINISH) ? tag : 0;
    return nx_open::create_pmi_builder(part, nx_open::PMI_SURFACE_FINISH, annotation);
}

}  // namespace

int surface_finish_standard_code(int builder_standard)
{
    switch (builder_standard) {
    case 0:
        return SURFIN_STANDARD_ANSI;
    case 1:
    case 4:
        return SURFIN_STANDARD_ISO;
    case 2:
        return SURFIN_STANDARD_JIS;
    case 3:
    case 5:
        return SURFIN_STANDARD_DIN;
    default:
        return -1;
    }
}

int get_pmi_surface_finish_standard(tag_t tag, int *standard)
{
    try {
        pmi_read_builder scope(open_finish_builder(tag));
        if (standard)
            *standard = surface_finish_standard_code(scope.builder.data.standard);
    } catch (const nx_open::exception &e) {
        std::printf("ERROR : Exception thown in 'get_pmi_surface_finish_standard' for tag %u Message : %s Code : %d\n",
                    (unsigned)tag, e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thown for Surface Finish Standard PMI Tag %u", (unsigned)tag);
    }
    return 0;
}

int get_pmi_surface_finish_symbol_angle(tag_t tag, double *angle)
{
    try {
        pmi_read_builder scope(open_finish_builder(tag));
        if (angle)
            *angle = scope.builder.data.angle;
    } catch (const nx_open::exception &e) {
        std::printf(
            "ERROR : Exception thown in 'get_pmi_surface_finish_symbol_angle' for tag %u Message : %s Code : %d\n",
            (unsigned)tag, e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thown for Surface Finish PMI Tag %u", (unsigned)tag);
        return -1;
    }
    return 0;
}
