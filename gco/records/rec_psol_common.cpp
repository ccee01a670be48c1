// What every primitive shares: the feature_info record and the contour
// sub-records of sweeps (loops, regions, whole profiles).
#include <cstdlib>
#include <cstring>

#include "gco/store/gco_error.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psol_fields.h"

namespace {

// Entry order is also the order of the constructor's arguments, and each count stands before its
// arrays because an array copy takes its length from the record being filled. With num_edges 2 a
// null edge_ids makes creation fail; with num_edges 0 the pointer is ignored and null is stored.
const psol_field k_info_fields[] = {
    PF(PF_INT, feature_info, info_id),
    PF(PF_COUNT, feature_info, num_edges),
    PF_ARRAY(PF_IDS, feature_info, edge_ids, num_edges),
    PF(PF_COUNT, feature_info, num_faces),
    PF_ARRAY(PF_IDS, feature_info, face_ids, num_faces),
    // Readers that fill the face ids alone leave the flags absent.
    PF_ARRAY_FLAG(PF_IDS, PF_MAY_BE_ABSENT, feature_info, face_flags, num_faces),
    PF(PF_VEC3, feature_info, location),
    PF(PF_VEC3, feature_info, x_direction),
    PF(PF_VEC3, feature_info, y_direction),
    PF(PF_COUNT, feature_info, num_ref_ids),
    PF_ARRAY(PF_IDS, feature_info, ref_ids, num_ref_ids),
    PF(PF_COUNT, feature_info, num_feat_faces),
    PF_ARRAY(PF_IDS, feature_info, feat_face_ids, num_feat_faces),
};

// One count serves three parallel arrays, so a dom with num_curves above 0 needs all three: a null
// array pointer makes the create or copy fail. A null text inside curve_value_exps is allowed and
// stays null.
const psol_field k_dom_fields[] = {
    PF(PF_COUNT, cont_dom, num_curves),
    PF_ARRAY(PF_IDS, cont_dom, curve_ids, num_curves),
    PF_ARRAY(PF_DOUBLES, cont_dom, curve_values, num_curves),
    PF_ARRAY(PF_TEXTS, cont_dom, curve_value_exps, num_curves),
};

const psol_desc k_dom_desc = {
    "create_cont_dom", "copy_cont_dom", sizeof(cont_dom), k_dom_fields, PF_COUNT_OF(k_dom_fields), -1, nullptr};

const psol_field k_sol_fields[] = {
    PF(PF_COUNT, cont_sol, num_doms),
    PF_SUBS(cont_sol, doms, num_doms, &k_dom_desc),
    PF(PF_INT, cont_sol, sol_flag),
};

// Key -1 means a region is copied field by field even when it has no loops, so sol_flag survives
// the copy.
const psol_desc k_sol_desc = {
    "create_cont_sol", "copy_cont_sol", sizeof(cont_sol), k_sol_fields, PF_COUNT_OF(k_sol_fields), -1, nullptr};

const psol_field k_def_fields[] = {
    PF(PF_COUNT, cont_def, num_sols),
    PF_SUBS(cont_def, sols, num_sols, &k_sol_desc),
    PF(PF_PLANE, cont_def, plane),
};

}  // namespace

const psol_desc k_feature_info_desc = {"create_feature_info",
                                       "create_feature_info",
                                       sizeof(feature_info),
                                       k_info_fields,
                                       PF_COUNT_OF(k_info_fields),
                                       -1,
                                       nullptr};
// Key 1 is the sols array: a profile whose sols is null copies as the zeroed default, and its
// plane is not carried over.
const psol_desc k_cont_def_desc = {
    "create_cont_def", "copy_cont_def", sizeof(cont_def), k_def_fields, PF_COUNT_OF(k_def_fields), 1, nullptr};

feature_info *create_feature_info(int mode, ...)
{
    va_list ap;
    va_start(ap, mode);
    // The argument list goes by address so that every field read advances this one ap. va_start
    // and va_end have to stay in the function that has the ellipsis.
    void *r = psol_create(&k_feature_info_desc, mode, &ap);
    va_end(ap);
    return static_cast<feature_info *>(r);
}

feature_info *copy_feature_info(const feature_info *source)
{
    feature_info *s = const_cast<feature_info *>(source);
    return psol_copy_as(&k_feature_info_desc, &s);
}

void free_feature_info(feature_info **address)
{
    psol_release_as(&k_feature_info_desc, address);
}

cont_dom *create_cont_dom(int mode, ...)
{
    va_list ap;
    va_start(ap, mode);
    void *r = psol_create(&k_dom_desc, mode, &ap);
    va_end(ap);
    return static_cast<cont_dom *>(r);
}

cont_sol *create_cont_sol(int mode, ...)
{
    va_list ap;
    va_start(ap, mode);
    void *r = psol_create(&k_sol_desc, mode, &ap);
    va_end(ap);
    return static_cast<cont_sol *>(r);
}

cont_def *create_cont_def(int mode, ...)
{
    va_list ap;
    va_start(ap, mode);
    void *r = psol_create(&k_cont_def_desc, mode, &ap);
    va_end(ap);
    return static_cast<cont_def *>(r);
}

cont_def *copy_cont_def(cont_def **address)
{
    return psol_copy_as(&k_cont_def_desc, address);
}

void free_cont_dom(cont_dom **address)
{
    psol_release_as(&k_dom_desc, address);
}

void free_cont_sol(cont_sol **address)
{
    psol_release_as(&k_sol_desc, address);
}

void free_cont_def(cont_def **address)
{
    psol_release_as(&k_cont_def_desc, address);
}

cont_def *build_cont_def(int num_loops, const int32_t *counts, const int32_t *curve_ids, int32_t sol_flag,
                         const double plane[9])
{
    // With num_loops 0 both counts and curve_ids may be null, but plane is required in every case.
    if (num_loops < 0 || (num_loops > 0 && (!counts || !curve_ids)) || !plane) {
        gco_error(GCO_NULL_POINTER, "build_cont_def");
        return nullptr;
    }
    cont_def *def = create_cont_def(0);
    cont_sol *sol = create_cont_sol(0);
    cont_dom **doms = num_loops > 0 ? static_cast<cont_dom **>(calloc((size_t)num_loops, sizeof *doms)) : nullptr;
    bool ok = def && sol && (num_loops == 0 || doms);
    if (ok) {
        def->sols = static_cast<cont_sol **>(calloc(1, sizeof *def->sols));
        ok = def->sols != nullptr;
    }
    if (ok) {
        def->num_sols = 1;
        // Ownership moves into def here. Clearing sol and doms turns the cleanup after the loop
        // into no-ops; otherwise it would free memory that def now holds.
        def->sols[0] = sol;
        sol = nullptr;
        def->sols[0]->doms = doms;
        def->sols[0]->num_doms = num_loops;
        def->sols[0]->sol_flag = sol_flag;
        doms = nullptr;
        for (int i = 0; i < 9; i++)
            def->plane[i] = plane[i];
    }
    // ids runs through one flat list shared by the loops. Counts {3, 0, 2} give loop 0 the entries
    // 0 to 2, leave loop 1 empty and give loop 2 the entries 3 and 4, so curve_ids must hold as
    // many ids as the positive counts add up to.
    const int32_t *ids = curve_ids;
    for (int k = 0; ok && k < num_loops; k++) {
        cont_dom *dom = create_cont_dom(0);
        // The doms array came from calloc, so if creation fails here, this slot and the later ones
        // are null and free_cont_def skips them.
        def->sols[0]->doms[k] = dom;
        if (!dom) {
            ok = false;
            break;
        }
        int n = counts[k] > 0 ? counts[k] : 0;
        dom->num_curves = n;
        if (n == 0)
            continue;
        dom->curve_ids = static_cast<int32_t *>(malloc((size_t)n * sizeof(int32_t)));
        // Zero values and "0.0" texts are filled in because copy_cont_def rejects a non-empty dom
        // that lacks either array.
        dom->curve_values = static_cast<double *>(calloc((size_t)n, sizeof(double)));
        dom->curve_value_exps = static_cast<char **>(calloc((size_t)n, sizeof(char *)));
        ok = dom->curve_ids && dom->curve_values && dom->curve_value_exps;
        for (int i = 0; ok && i < n; i++) {
            dom->curve_ids[i] = *ids++;
            dom->curve_value_exps[i] = static_cast<char *>(malloc(4));
            ok = dom->curve_value_exps[i] != nullptr;
            if (ok)
                memcpy(dom->curve_value_exps[i], "0.0", 4);
        }
    }
    free(doms);
    free_cont_sol(&sol);
    if (!ok) {
        // Releases whatever was built so far and sets def to null, so the return below hands back
        // null.
        free_cont_def(&def);
        gco_error(GCO_ALLOC_FAILED, "build_cont_def");
    }
    return def;
}
