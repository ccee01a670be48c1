// Fillets and chamfers of smart solids: their values from sub-record 14,
// the variable-fillet routines that answer "not available", and the
// PRIMSOLs of kind 23 (pfill) and 25 (pchmf) with their stacks and edges.
#include "catia4_read/csg/fillet_prim.h"

#include "catia4_read/csg/csg_trace.h"
#include "catia4_read/csg/edge_search.h"
#include "catia4_read/csg/fillet_stack.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {
enum {
    SUB_VALUES = 14,
    AT_GROUPS = 20,
    FIRST_GROUP_HALF = 12,
    GROUP_HALVES = 4,
    PSOL_FILLET = 23,
    PSOL_CHAMFER = 25,
    ITEM_SKIPPED_TYPE = 1,
    ITEM_SKIPPED_FLAG = 2,
    ITEM_FOUR_VALUES = 9,
    ITEM_OFFSETS = 22,
    NOT_AVAILABLE = 1,
};

// Sub-record 14 of the element with its big-endian fields by half-word.
struct values_body {
    std::vector<unsigned char> b;
    bool has(long byte, long n) const { return byte >= 0 && byte + n <= long(b.size()); }
    int half(long hw) const
    {
        return has(2 * hw, 2) ? int16_t(uint16_t(b[size_t(2 * hw)] << 8 | b[size_t(2 * hw + 1)])) : 0;
    }
    int word_at(long byte) const
    {
        return has(byte, 4) ? int32_t(uint32_t(b[size_t(byte)]) << 24 | uint32_t(b[size_t(byte + 1)]) << 16 |
                                      uint32_t(b[size_t(byte + 2)]) << 8 | uint32_t(b[size_t(byte + 3)]))
                            : 0;
    }
    // The double at the 8-byte boundary at or below half-word hw.
    bool value(long hw, double *out) const
    {
        const long at = (2 * hw) & ~7L;
        if (!has(at, 8))
            return false;
        *out = util_read_model_double(b.data() + at);
        return true;
    }
};

bool read_values(int element, values_body *v)
{
    int length = 0, st = 0;
    unsigned char *d = element > 0 ? read_cat_sub_record(cat_record_of(element), SUB_VALUES, 1, &length, &st) : nullptr;
    if (!d)
        return false;
    v->b.assign(d, d + (length > 0 ? length : 0));
    free(d);
    return true;
}

char *text_of(double v)
{
    char t[64];
    snprintf(t, sizeof t, "%.16g", v);
    return strdup(t);
}

// Fetches every item of a numbered list into a new array; false with the
// failing step's status.
template <typename T>
bool fetch_list(int list, int *count, T **items, int *status, bool *info_failed)
{
    int size = 0;
    *count = 0;
    *items = nullptr;
    cat_list_info(list, &size, count, status);
    if (*status != 0) {
        *info_failed = true;
        return false;
    }
    if (*count <= 0)
        return true;
    *items = static_cast<T *>(calloc(size_t(*count), sizeof(T)));
    if (!*items) {
        *status = -1;
        return false;
    }
    for (int i = 0; i < *count; ++i) {
        if (sizeof(T) == 4) {
            int32_t v = 0;
            cat_list_get(list, i + 1, &v, status);
            (*items)[i] = T(v);
        } else {
            double v = 0;
            cat_list_get(list, i + 1, &v, status);
            (*items)[i] = T(v);
        }
        if (*status != 0)
            return false;
    }
    return true;
}

// Files the feature's PRIMSOL; its id, or -1.
int file_feature(gco_block *store, int solid, int kind, void *prim)
{
    psol *p = create_psol(PSOL_FULL, kind);
    if (!p)
        return -1;
    p->prim = prim;
    const int id = append_cat_record(store, PRIMSOL, 1, 'y', 'n', p, solid);
    if (id < 0) {
        p->prim = nullptr;
        free_psol(&p);
    }
    return id;
}

void free_lists(const int lists[3])
{
    for (int k = 0; k < 3; ++k)
        if (lists[k] != 0) {
            int ier = 0;
            cat_list_free(lists[k], &ier);
        }
}
}  // namespace

void cat_fillet_blocks(int, int, int *blocks, int *status)
{
    *blocks = 0;
    *status = NOT_AVAILABLE;
}

void cat_fillet_block_info(int, int, int, int *constraints, int *propagation, int *status)
{
    *constraints = *propagation = 0;
    *status = NOT_AVAILABLE;
}

void cat_fillet_constraint_info(int, int, int, int, int *type, int *definitions, int *radii_count, int *radii,
                                int *lambdas, int *tangency_types, int *tangents, int *status)
{
    *type = *definitions = *radii_count = *radii = *lambdas = *tangency_types = *tangents = 0;
    *status = NOT_AVAILABLE;
}

void get_cat_fillet_values(int, int element, int *radius_list, int *number_list, int *edge_list, int *status)
{
    *radius_list = *number_list = *edge_list = 0;
    *status = 0;
    values_body v;
    if (!read_values(element, &v)) {
        *status = 1;
        return;
    }
    const int groups = v.word_at(AT_GROUPS);
    std::vector<double> first, second, third, fourth;
    std::vector<int> numbers, edges;
    long p = FIRST_GROUP_HALF;
    for (int g = 0; g < groups && v.has(2 * p, 2 * GROUP_HALVES); ++g) {
        const int items = v.half(p + 1);
        p += GROUP_HALVES;
        numbers.push_back(items);
        // A group's item type is its first item's.
        edges.push_back(v.half(p + 1));
        for (int i = 0; i < items && v.has(2 * p, 6); ++i) {
            const int type = v.half(p + 1), flag = v.half(p + 2);
            if (flag == ITEM_SKIPPED_FLAG && type == ITEM_SKIPPED_TYPE) {
                p += 2;
                continue;
            }
            double a = 0;
            if (!v.value(p + 12, &a))
                break;
            first.push_back(a);
            if (type == ITEM_FOUR_VALUES) {
                double b = 0, d = 0;
                v.value(p + 16, &b);
                v.value(p + 24, &d);
                second.push_back(b);
                third.push_back(double(v.word_at(2 * (p + 20))));
                fourth.push_back(d);
                p += 28;
            } else {
                p += 16;
            }
        }
    }
    for (const std::vector<double> *run : {&first, &second, &third, &fourth})
        for (double x : *run)
            cat_list_add(8, radius_list, &x);
    for (int n : numbers) {
        const int32_t x = n;
        cat_list_add(4, number_list, &x);
    }
    for (int e : edges) {
        const int32_t x = e;
        cat_list_add(4, edge_list, &x);
    }
}

void rd_var_fillet_catia(int, int, int element, const void *, const void *, cat_id_map *, gco_block *store, int *gco,
                         int *status)
{
    *gco = store->num_ents;
    int blocks = 0;
    cat_fillet_blocks(0, element, &blocks, status);
    if (*status != 0) {
        progress_error("ERROR  : %d - reading fillet values for fillet %d\n", *status, element);
        return;
    }
    if (debug21())
        progress_debug("<FEAT> : Fillet No. of Blocks : %d\n", blocks);
    // Nothing past the block count has a source: a fillet without
    // variable constraints is read by the constant-radius reader.
    *status = -99;
}

void rd_fillet_catia(int model, int solid, int element, const void *, const void *, cat_id_map *ids, gco_block *store,
                     int *gco, int *status)
{
    *gco = store->num_ents;
    fillet_stack *stack = append_fillet_stack(FILLET_STACK_FILLET, *gco);
    if (!stack) {
        progress_error("ERROR  : no memory for the values of fillet %d\n", element);
        *status = -1;
        return;
    }
    int lists[3] = {0, 0, 0};
    get_cat_fillet_values(model, element, &lists[0], &lists[1], &lists[2], status);
    if (*status != 0) {
        progress_error("ERROR  : %d - reading fillet values for fillet %d\n", *status, element);
        free_lists(lists);
        return;
    }
    static const char *const k_names[3] = {"radius", "number", "edge"};
    for (int k = 0; k < 3; ++k) {
        if (lists[k] == 0)
            continue;
        bool info_failed = false;
        const bool ok = k == 0   ? fetch_list(lists[k], &stack->nvalue, &stack->radius, status, &info_failed)
                        : k == 1 ? fetch_list(lists[k], &stack->nnumber, &stack->number, status, &info_failed)
                                 : fetch_list(lists[k], &stack->nedge, &stack->edge, status, &info_failed);
        if (!ok) {
            progress_error(info_failed ? "ERROR  : %d - reading fillet %s stack for fillet %d\n"
                                       : "ERROR  : %d - reading fillet %s values for fillet %d\n",
                           *status, k_names[k], element);
            free_lists(lists);
            return;
        }
    }
    if (debug21()) {
        progress_debug("<FEAT> : Fillet Radius Values :");
        for (int i = 0; i < stack->nvalue; ++i)
            progress_continue(" %f ", stack->radius[i]);
        progress_continue("\n");
        progress_debug("<FEAT> : Fillet Number Values :");
        for (int i = 0; i < stack->nnumber; ++i)
            progress_continue(" %d ", stack->number[i]);
        progress_continue("\n");
        progress_debug("<FEAT> : Fillet Edge Values   :");
        for (int i = 0; i < stack->nedge; ++i)
            progress_continue(" %d ", stack->edge[i]);
        progress_continue("\n");
    }
    free_lists(lists);
    // A fillet without a radius has nothing to round its edges with.
    if (stack->nvalue <= 0) {
        progress_error("ERROR  : no radius value for fillet %d - solid %d\n", element, solid);
        *status = 1;
        return;
    }
    feature_info *info = create_feature_info(0);
    char *text = text_of(stack->radius[0]);
    pfill *f = info && text ? create_pfill(PSOL_FULL, info, stack->radius[0], text) : nullptr;
    free(text);
    free_feature_info(&info);
    *status = 0;
    const int id = f ? file_feature(store, solid, PSOL_FILLET, f) : -1;
    if (id < 0) {
        free_pfill(&f);
        progress_error("Error: filing fillet catia id %d - solid %d\n", element, solid);
        *status = -1;
        return;
    }
    *gco = id;
    stack->gco_id = id;
    rd_feature_edges_catia(model, 26, element, stack, ids, store, id, status);
}

void get_cat_chamfer_values(int, int element, int *count, int **types, double **values1, double **values2, int *status)
{
    *count = 0;
    *types = nullptr;
    *values1 = *values2 = nullptr;
    *status = 0;
    values_body v;
    if (!read_values(element, &v)) {
        *status = 1;
        return;
    }
    const int groups = v.word_at(AT_GROUPS);
    std::vector<int> t;
    std::vector<double> a, b;
    long p = FIRST_GROUP_HALF;
    for (int g = 0; g < groups && v.has(2 * p, 2 * GROUP_HALVES); ++g) {
        const int items = v.half(p + 1);
        p += GROUP_HALVES;
        for (int i = 0; i < items; ++i, p += 20) {
            double x = 0, y = 0;
            if (!v.value(p + 12, &x) || !v.value(p + 16, &y))
                break;
            t.push_back(v.half(p + 8));
            a.push_back(x);
            b.push_back(y);
        }
    }
    if (t.empty())
        return;
    *types = static_cast<int *>(malloc(sizeof(int) * t.size()));
    *values1 = static_cast<double *>(malloc(sizeof(double) * t.size()));
    *values2 = static_cast<double *>(malloc(sizeof(double) * t.size()));
    if (!*types || !*values1 || !*values2) {
        free(*types);
        free(*values1);
        free(*values2);
        *types = nullptr;
        *values1 = *values2 = nullptr;
        *status = -1;
        return;
    }
    memcpy(*types, t.data(), sizeof(int) * t.size());
    memcpy(*values1, a.data(), sizeof(double) * a.size());
    memcpy(*values2, b.data(), sizeof(double) * b.size());
    *count = int(t.size());
}

void rd_chamfer_catia(int model, int solid, int element, const void *, const void *, cat_id_map *ids, gco_block *store,
                      int *gco, int *status)
{
    *gco = store->num_ents;
    fillet_stack *stack = append_fillet_stack(FILLET_STACK_CHAMFER, *gco);
    if (!stack) {
        progress_error("ERROR  : no memory for the values of chamfer %d\n", element);
        *status = -1;
        return;
    }
    int n = 0, *types = nullptr;
    double *v1 = nullptr, *v2 = nullptr;
    get_cat_chamfer_values(model, element, &n, &types, &v1, &v2, status);
    if (*status == 0 && n <= 0) {
        // No item: no kind and no offsets to file.
        progress_error("ERROR  : no chamfer values for chamfer %d - solid %d\n", element, solid);
        *status = 1;
        return;
    }
    if (*status != 0) {
        progress_error("ERROR  : %d - reading chamfer values for chamfer %d\n", *status, element);
        return;
    }
    stack->nvalue = stack->nnumber = n;
    stack->offset1 = static_cast<double *>(calloc(size_t(n), sizeof(double)));
    stack->offset2 = static_cast<double *>(calloc(size_t(n), sizeof(double)));
    stack->angle = static_cast<double *>(calloc(size_t(n), sizeof(double)));
    stack->number = static_cast<int *>(calloc(size_t(n), sizeof(int)));
    if (!stack->offset1 || !stack->offset2 || !stack->angle || !stack->number) {
        stack->nvalue = stack->nnumber = 0;
        free(types);
        free(v1);
        free(v2);
        progress_error("ERROR  : no memory for the values of chamfer %d\n", element);
        *status = -1;
        return;
    }
    int first_kind = 0;
    for (int i = 0; i < n; ++i) {
        stack->number[i] = 1;
        int kind = 3;
        if (types[i] == ITEM_OFFSETS) {
            kind = v1[i] == v2[i] ? 1 : 2;
            stack->offset1[i] = v1[i];
            stack->offset2[i] = v2[i];
            stack->angle[i] = 0;
        } else {
            stack->offset1[i] = v1[i];
            stack->offset2[i] = v1[i];
            stack->angle[i] = v2[i];
        }
        if (i == 0)
            first_kind = kind;
        if (debug21())
            progress_debug(kind == 1   ? "<FEAT> : Chamfer single offset %g %g %g\n"
                           : kind == 2 ? "<FEAT> : Chamfer double offset %g %g %g\n"
                                       : "<FEAT> : Chamfer offset angle %g %g %g\n",
                           stack->offset1[i], stack->offset2[i], stack->angle[i]);
    }
    free(types);
    free(v1);
    free(v2);
    // The record takes kind, values and texts of the same (first) item.
    feature_info *info = create_feature_info(0);
    char *t1 = text_of(stack->offset1[0]), *t2 = text_of(stack->offset2[0]), *t3 = text_of(stack->angle[0]);
    pchmf *c = info && t1 && t2 && t3 ? create_pchmf(PSOL_FULL, info, first_kind, stack->offset1[0], t1,
                                                     stack->offset2[0], t2, stack->angle[0], t3)
                                      : nullptr;
    free(t1);
    free(t2);
    free(t3);
    free_feature_info(&info);
    *status = 0;
    const int id = c ? file_feature(store, solid, PSOL_CHAMFER, c) : -1;
    if (id < 0) {
        free_pchmf(&c);
        progress_error("Error: filing chamfer catia id %d - solid %d\n", element, solid);
        *status = -1;
        return;
    }
    *gco = id;
    stack->gco_id = id;
    rd_feature_edges_catia(model, 30, element, stack, ids, store, id, status);
}
