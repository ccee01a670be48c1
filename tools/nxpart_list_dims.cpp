// nxpart_list's words for associative dimensions.
#include "tools/nxpart_list_dims.h"

#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdio>

namespace {

// Prints one associative dimension as a run of words on standard output, each starting with a
// space and with no line end, so the caller can put more on the same line. put_dimension asks for
// the information record first and prints nothing if that is refused. It then works outward from
// the value to tolerances, ordinate data, measured objects, appended text and arrows, using
// kind_name to put the subtype into words.
const char *kind_name(int subtype)
{
    // The order is the subtype order, so a name inserted in the middle would shift those after it.
    static const char *const names[] = {
        "horizontal",          "vertical",         "parallel", "cylindrical", "perpendicular", "minor angle",
        "major angle",         "arc length",       "radius",   "diameter",    "hole",          "concentric circles",
        "horizontal ordinate", "vertical ordinate"};
    // The ordinate origin is not in the table, so it is answered before the range check.
    if (subtype == UF_dim_ordinate_origin_subtype)
        return "ordinate origin";
    // Subtypes count from 1: 1 reads names[0], "horizontal", and 14 reads names[13], "vertical
    // ordinate". 0 gives "?".
    return subtype >= 1 && subtype <= (int)(sizeof names / sizeof names[0]) ? names[subtype - 1] : "?";
}

}  // namespace

void put_dimension(tag_t dimension)
{
    UF_DRF_dim_info_t info;
    if (UF_DRF_ask_dim_info(dimension, &info) != 0)
        return;
    std::printf(" dimension %s value %.10g text '%s'", kind_name(info.dim_subtype), info.value, info.value_text);
    if (info.num_tolerance_lines > 0) {
        // The tolerance type in force (MPI[7]) and what it shows.
        int mpi[UF_DRF_MPI_COUNT];
        double mpr[UF_DRF_MPR_COUNT];
        char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
        // The call fills all four buffers together; only mpi is read, where MPI[7] is index 6
        // counting from 0.
        if (UF_DRF_ask_object_preferences(dimension, mpi, mpr, radius, diameter) == 0)
            std::printf(" tolerance type %d", mpi[6]);
    }
    for (int i = 0; i < info.num_tolerance_lines; i++)
        std::printf(" tolerance '%s'", info.tolerance_text[i]);
    if (info.dim_subtype == UF_dim_ordinate_origin_subtype)
        std::printf(" quadrant %d arrows %d display %d at (%.10g,%.10g,%.10g)", info.ord_quadrant,
                    info.ord_arrow_display, info.ord_origin_display, info.origin[0], info.origin[1], info.origin[2]);
    if (info.ord_origin != NULL_TAG)
        std::printf(" origin %lld", nx_ask_persistent_id(info.ord_origin));
    if (info.ord_margin != NULL_TAG)
        std::printf(" margin %lld", nx_ask_persistent_id(info.ord_margin));
    std::printf(" objects");
    for (int i = 0; i < info.num_objects; i++) {
        const UF_DRF_object_t &o = info.objects[i];
        int type = 0, subtype = 0;
        // The null test comes first, so a null tag is not asked for its type. The association
        // codes are still held in info, so the entry keeps its place in the list.
        if (o.object_tag == NULL_TAG || UF_OBJ_ask_type_and_subtype(o.object_tag, &type, &subtype) != 0) {
            std::printf(" (deleted assoc %d mod %d)", o.object_assoc_type, o.object_assoc_modifier);
            continue;
        }
        std::printf(" (%lld type %d/%d assoc %d mod %d)", nx_ask_persistent_id(o.object_tag), type, subtype,
                    o.object_assoc_type, o.object_assoc_modifier);
    }
    int n = 0;
    UF_DRF_appended_text_t *sites = nullptr;
    // n and sites start empty because the free below runs even when this question is refused.
    if (UF_DRF_ask_appended_text(dimension, &n, &sites) == 0)
        for (int i = 0; i < n; i++)
            for (int k = 0; k < sites[i].num_lines; k++)
                std::printf(" appended %d '%s'", sites[i].location, sites[i].text[k]);
    UF_DRF_free_appended_text(n, sites);
    std::printf(" arrows");
    for (int i = 0; i < info.num_arrows; i++)
        std::printf(" (%.10g,%.10g)", info.arrows[i][0], info.arrows[i][1]);
}
