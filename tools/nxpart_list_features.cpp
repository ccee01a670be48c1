// nxpart_list's solid features and the filing of a part's solids.
#include "tools/nxpart_list_features.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"

#include <cstdio>
#include <vector>

namespace {

// Lists a part's features, one line each, and files its solid bodies for the kernel. put_features
// walks the model and opens and closes each line, while the functions it calls only add words in
// between, so their order is the order of the output. Filing is a separate walk over the part's
// objects that gathers kernel tags and hands them over in one call.
void put_name(tag_t feature)
{
    char *name = nullptr;
    if (UF_MODL_ask_feat_name(feature, &name) == 0)
        std::printf(" %s", name);
    else
        std::printf(" ?");
    UF_free(name);
}

// Volume and area in part units, and the check, of a body.
void put_body_measures(tag_t part, tag_t body)
{
    // Stays 1, millimetres, if the units cannot be read.
    int units = 1;
    UF_PART_ask_units(part, &units);
    // Part units in one metre: 1000 for millimetres, about 39.37 for inches (units 2).
    const double per_metre = units == 2 ? 1 / 0.0254 : 1000.0;
    int type = 0;
    UF_MODL_ask_body_type(body, &type);
    double acc[11] = {0.99}, props[47], stats[13];
    std::printf(" body %lld %s", nx_ask_persistent_id(body), type == UF_MODL_SOLID_BODY ? "solid" : "sheet");
    // The properties are asked for in metres, so volume is scaled three times and area twice: in a
    // millimetre part 0.001 cubic metres becomes 1000000 and 0.01 square metres becomes 10000.
    // Solids and sheets need different type codes in the request.
    if (UF_MODL_ask_mass_props_3d(&body, 1, type == UF_MODL_SOLID_BODY ? 1 : 2, 4, 0.0, 1, acc, props, stats) == 0)
        std::printf(" volume %.12g area %.12g", props[1] * per_metre * per_metre * per_metre,
                    props[0] * per_metre * per_metre);
    int problems = 0, *codes = nullptr;
    tag_t *objects = nullptr;
    // A check that could not run is kept apart from one that ran and found problems.
    if (UF_MODL_ask_body_consistency(body, &problems, &codes, &objects) != 0)
        std::printf(" check failed");
    else if (problems == 0)
        std::printf(" check ok");
    else
        std::printf(" check faults %d", problems);
    UF_free(codes);
    UF_free(objects);
}

}  // namespace

void put_features(tag_t part)
{
    tag_t f = NULL_TAG;
    // f is both the place in the walk and the result, starting and ending at NULL_TAG. The
    // condition has already moved it on, so the continue below skips one feature without stalling.
    while (UF_MODL_ask_next_feature(f, &f) == 0 && f != NULL_TAG) {
        char *type = nullptr;
        if (UF_MODL_ask_feat_type(f, &type) != 0)
            continue;
        std::printf("feature");
        put_name(f);
        std::printf(" type %s", type);
        UF_free(type);
        int n = 0;
        tag_t *exps = nullptr;
        if (UF_MODL_ask_exps_of_feature(f, &n, &exps) == 0 && n > 0) {
            std::printf(" params");
            for (int i = 0; i < n; i++) {
                char *text = nullptr;
                double v = 0;
                if (UF_MODL_ask_exp_tag_string(exps[i], &text) == 0)
                    std::printf(" %s", text);
                // The value itself is not printed; asking for it shows whether the expression can
                // be evaluated, and "(?)" marks one that cannot.
                if (UF_MODL_ask_exp_tag_value(exps[i], &v) != 0)
                    std::printf("(?)");
                UF_free(text);
            }
        }
        UF_free(exps);
        int np = 0, nc = 0;
        tag_t *parents = nullptr, *children = nullptr;
        if (UF_MODL_ask_feat_relatives(f, &np, &parents, &nc, &children) == 0 && np > 0) {
            std::printf(" parents");
            for (int i = 0; i < np; i++)
                put_name(parents[i]);
        }
        // nc is still 0 if the relatives could not be read, so no status test is needed here.
        if (nc > 0) {
            std::printf(" children");
            for (int i = 0; i < nc; i++)
                put_name(children[i]);
        }
        UF_free(parents);
        UF_free(children);
        // These two add to the same line and may print nothing.
        put_feature_references(f);
        put_extrude_section(f);
        UF_FEATURE_SIGN sign = UF_NULLSIGN;
        if (UF_MODL_ask_feature_boolean(f, &sign) == 0 && sign != UF_NULLSIGN)
            std::printf(" boolean %d", (int)sign);
        tag_t body = NULL_TAG;
        // A feature without a body gets no measures.
        if (UF_MODL_ask_feat_body(f, &body) == 0 && body != NULL_TAG)
            put_body_measures(part, body);
        put_feature_history(f);
        std::printf("\n");
    }
}

void put_feature_history(tag_t feature)
{
    int suppressed = 0;
    if (UF_MODL_ask_suppress_feature(feature, &suppressed) == 0)
        std::printf(suppressed != 0 ? " suppressed" : " active");
    int n = 0;
    tag_t *refs = nullptr;
    char **roles = nullptr;
    // The call takes an array of features, so the single tag is passed by address with a count of
    // 1.
    if (UF_MODL_ask_references_of_features(&feature, 1, &refs, &roles, &n) == 0 && n > 0) {
        std::printf(" ref_tags");
        // A reference whose object is no longer alive keeps its place in the list, marked as
        // consumed.
        for (int i = 0; i < n; i++)
            std::printf(" %u%s", (unsigned)refs[i], UF_OBJ_ask_status(refs[i]) == UF_OBJ_ALIVE ? "" : "(consumed)");
        UF_free_string_array(n, roles);
    }
    UF_free(refs);
}

int file_solid_bodies(tag_t part, const char *path)
{
    std::vector<int> bodies;
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
        int type = 0, subtype = 0, body_type = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        // Subtype 0 of the solid type is the body itself, not one of its faces or edges. The body
        // type is asked only after that test, and sheet bodies are passed over.
        if (type != UF_solid_type || subtype != 0 || UF_MODL_ask_body_type(t, &body_type) != 0 ||
            body_type != UF_MODL_SOLID_BODY)
            continue;
        tag_t ps = NULL_TAG;
        // The kernel needs its own tags, not the part's. A body without one is left out and does
        // not count in the number reported.
        if (UF_PS_ask_ps_tag_of_object(t, &ps) == 0)
            bodies.push_back((int)ps);
    }
    // The call is made even when no body was found, with a count of 0, and its code decides the
    // result.
    int code = kernel_transmit(path, (int)bodies.size(), bodies.data());
    if (code != 0)
        std::fprintf(stderr, "nxpart_list: %s: the bodies cannot be filed (kernel code %d)\n", path, code);
    else
        std::printf("filed %d solid bodies in %s\n", (int)bodies.size(), path);
    return code;
}
