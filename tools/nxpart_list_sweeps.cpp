// nxpart_list's references of a feature: the profile, guide, trim and
// sheet objects a swept feature was made from, each with its role.
#include "tools/nxpart_list_features.h"

#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdio>

// Asks for the references of one feature and appends them to the line being printed, as quoted
// roles separated by commas, each with what its object is. Nothing is printed when the call fails
// or finds none, and no newline is written here.
void put_feature_references(tag_t feature)
{
    int n = 0;
    tag_t *refs = nullptr;
    char **roles = nullptr;
    if (UF_MODL_ask_references_of_features(&feature, 1, &refs, &roles, &n) != 0 || n == 0) {
        UF_free(refs);
        return;
    }
    std::printf(" refs");
    for (int i = 0; i < n; i++) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(refs[i], &type, &subtype);
        std::printf("%s \"%s\"", i > 0 ? "," : "", roles[i]);
        tag_t body = NULL_TAG;
        // When no body is found for such an object, it falls through to the plain type, subtype
        // and persistent id form.
        if (type == UF_solid_type && subtype != 0 && UF_MODL_ask_face_body(refs[i], &body) == 0)
            std::printf(" face of body %lld", nx_ask_persistent_id(body));
        else if (type == UF_feature_type)
            std::printf(" feature");
        else
            std::printf(" %d/%d %lld", type, subtype, nx_ask_persistent_id(refs[i]));
    }
    UF_free_string_array(n, roles);
    UF_free(refs);
}
