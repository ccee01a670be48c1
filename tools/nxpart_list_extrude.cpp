// nxpart_list's words on an extrusion described by a section: its section
// rules with their codes and curve counts, its output curves, its limits,
// offsets and taper as the feature was made with them.
#include "tools/nxpart_list_features.h"

#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_mswp.h"

#include <cstdio>
#include <cstring>

// Describes an EXTRUDE feature on the current output line, and prints nothing for other types, so
// it can be called on every feature. One extrusion record is read first, and its section tag then
// leads to the rules and output curves. Direction, limits, offsets and taper come from the same
// record, the last three with their strings as held there.
void put_extrude_section(tag_t feature)
{
    char *type = nullptr;
    if (UF_MODL_ask_feat_type(feature, &type) != 0)
        return;
    // The comparison is kept in a flag so that type can be freed once, before the early return.
    bool extrude = std::strcmp(type, "EXTRUDE") == 0;
    UF_free(type);
    UF_MODL_mswp_extrude_t x;
    // The order matters: the record is initialised before it is filled, and neither call is made
    // for another feature type.
    if (!extrude || UF_MODL_mswp_init_extrude_data(&x) != 0 || UF_MODL_mswp_ask_extrude(feature, &x) != 0)
        return;
    int n_rules = 0;
    UF_MODL_section_rule_t *rules = nullptr;
    tag_t start = NULL_TAG;
    double point[3], along[3];
    if (UF_MODL_ask_section(x.section, &n_rules, &rules, &start, point, along) == 0) {
        std::printf(" section");
        for (int i = 0; i < n_rules; i++) {
            // Only the first rule type is shown; -1 stands for a rule without types, where
            // rule_types[0] must not be read.
            std::printf(" rule %d code %d outputs %d", i, rules[i].n_rules > 0 ? rules[i].rule_types[0] : -1,
                        rules[i].n_output_objects);
            // The data inside each rule is released before the array that holds the rules.
            UF_MODL_free_section_data(&rules[i]);
        }
        UF_free(rules);
    }
    int n_curves = 0, *indices = nullptr;
    UF_CURVE_struct_p_t *curves = nullptr;
    if (UF_MODL_ask_output_curves_from_section(x.section, &n_curves, &indices, &curves) == 0) {
        std::printf(" curves %d", n_curves);
        UF_free(indices);
        UF_free(curves);
    }
    double dir[3] = {0, 0, 0};
    if (UF_SO_ask_direction_of_dirr(x.direction, dir) == 0)
        std::printf(" direction %.6g %.6g %.6g", dir[0], dir[1], dir[2]);
    const UF_MODL_mswp_limit_t *limits[2] = {&x.limits.start_limit, &x.limits.end_limit};
    // The distance string is read only for a distance limit; other limit types print an empty pair
    // of quotes.
    for (int i = 0; i < 2; i++)
        std::printf(" %s %d \"%s\"", i == 0 ? "start" : "end", limits[i]->limit_type,
                    limits[i]->limit_type == UF_MODL_MSWP_LIMIT_DISTANCE ? limits[i]->distance.string : "");
    if (x.offsets.offset_type != UF_MODL_MSWP_OFFSET_NONE)
        std::printf(" offset %d \"%s\" \"%s\"", x.offsets.offset_type, x.offsets.start_offset.string,
                    x.offsets.end_offset.string);
    if (x.taper.taper_type != UF_MODL_MSWP_TAPER_NONE)
        std::printf(" taper \"%s\"", x.taper.angle.string);
}
