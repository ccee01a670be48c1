// The history walks of a CSG solid: its history table read and checked,
// limit trims folded in, and the steps filed as one CSGSOL or as a tree of
// details and dittos.
#include "catia4_read/csg/history_walk.h"

#include "catia4_read/csg/csg_trace.h"
#include "catia4_read/csg/csol_merge.h"
#include "catia4_read/csg/fillet_division.h"
#include "catia4_read/csg/fillet_stack.h"
#include "catia4_read/csg/hist_tables.h"
#include "catia4_read/csg/primitive_dispatch.h"
#include "catia4_read/csg/scratch_faces.h"
#include "catia4_read/csg/thickness_shell.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_read/solids/isol_reader.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/reports/csg_reports.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/feature_audit_file.h"
#include "gco/store/store.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {
enum { ENT_MASK_ISO = 22, NOT_SMART = 2001 };

const char *const k_operation_names[33] = {
    "Unknown", "Union",   "Intersect", "Subtract",  "Split+ve", "Split-ve",   "Assembly", "Unknown", "Unknown",
    "Unknown", "Unknown", "Fillet",    "Draft",     "Chamfer",  "Shell",      "Unknown",  "Unknown", "Unknown",
    "Sew+ve",  "Sew-ve",  "Until",     "Unknown",   "Unknown",  "Unknown",    "Unknown",  "Unknown", "Unknown",
    "Unknown", "Thick",   "Unknown",   "Transform", "Unknown",  "Limit trim",
};

int g_solids_dropped = 0;

bool supported(int code)
{
    return (code >= 0 && code <= 6) || (code >= 11 && code <= 14) || (code >= 18 && code <= 20) || code == 28 ||
           code == 30;
}

// The debug name of a step's code, its associative forms included.
const char *step_name(int code)
{
    if (code >= 100 && code <= 106)
        return k_operation_names[code - 100];
    if (code == 108)
        return "Split+ve";
    if (code == 109)
        return "Split-ve";
    return csg_operation_name(code);
}

// Associative (smart) codes to their plain forms.
int plain_code(int code)
{
    if (code >= 101 && code <= 106)
        return code - 100;
    if (code == 108)
        return 4;
    if (code == 109)
        return 5;
    return code;
}

void print_step(int k, const int *t)
{
    progress_debug("<FEAT> : History step -%d ", k + 1);
    progress_continue("%-12s", step_name(t[0]));
    progress_continue("%4d %4d %4d\n", t[0], t[1], t[2]);
}

void print_prim_ident(int model, int solid, int primitive)
{
    int length = 0, ier = 0;
    char ident[81] = "";
    cat_get_prim_ident(model, solid, primitive, &length, ident, &ier);
    if (length <= 0 || ier != 0)
        progress_debug("<FEAT> : prim %d no ident\n", primitive);
    else
        progress_debug("<FEAT> : prim %d ident %.80s\n", primitive, ident);
}

// The operand v of step k (0-based) as the file gave it: -j must name an
// earlier step, an element must lie in the model. True when it may be read.
bool operand_in_range(int solid, int k, int v, int bound)
{
    if (v < 0 && -v > k) {
        progress_error("ERROR  : CSG history step %d names step %d, not an earlier step - entity %d\n", k + 1, -v,
                       solid);
        return false;
    }
    if (v > 0 && (v > bound || cat_entry_of_element(v) < 0)) {
        progress_error("ERROR  : CSG history step %d names element %d outside the model - entity %d\n", k + 1, v,
                       solid);
        return false;
    }
    return true;
}

// Whether an operand of the history is a feature primitive that only
// `smart` reads and the solid converter rebuilds: such a history is read as
// under `smart` (its element tables, its limit trims, its associative
// codes), so that the converter gets its features without the word.
bool history_has_converted_features(int model, int solid, int steps, const std::vector<int> &t, int bound)
{
    // A limit trim is folded into its trim only by that reading.
    for (int k = 0; k < steps; ++k)
        if (t[3 * size_t(k)] == 32)
            return true;
    for (int k = 0; k < steps; ++k)
        for (int o = 1; o <= 2; ++o) {
            const int v = t[3 * size_t(k) + size_t(o)];
            if (v <= 0 || v > bound || cat_entry_of_element(v) < 0)
                continue;
            unsigned char desc[96], place[96];
            int kind = -1, colour = 0, status = 0;
            get_cat_prim_desc(model, solid, v, &kind, &colour, desc, place, &status);
            if (status == 0 && csg_kind_converted_without_smart(kind))
                return true;
        }
    return false;
}

// The history table of the solid: 3 x steps integers, room for 5 x steps + 2.
int read_history(int model, int solid, int steps, std::vector<int> &table)
{
    table.assign(size_t(5) * size_t(steps) + 2, 0);
    const int elements[2] = {solid, solid};
    int status = 0;
    get_cat_csg_list(model, elements, steps, table.data(), &status);
    return status;
}

void smart_tables(int model, int solid, int **elements)
{
    int updated = 1, status = 0;
    build_hist_elem_tables_cat(model, solid, elements, &updated, &status);
    if (updated == 0) {
        translator_options.read_warning_status = 1;
        progress_debug("<FEAT> : Warning solid %d history not updated\n", solid);
    } else if (status == NOT_SMART) {
        translator_options.read_warning_status = 1;
        progress_debug("<FEAT> : Warning solid %d is not a smart solid\n", solid);
    }
}

// Limit trims (code 32) folded into the union or subtract trim that uses
// them; the limit trim's step is emptied.
void limit_trim_rewrite(int model, int solid, int steps, std::vector<int> &t, const int *elements)
{
    bool cleared = false;
    for (int k = 0; k < steps; ++k) {
        if (t[3 * k] != 32)
            continue;
        for (int j = k + 1; j < steps; ++j) {
            int *s = &t[3 * j];
            if ((s[0] != 21 && s[0] != 22) || (s[1] != -(k + 1) && s[2] != -(k + 1)))
                continue;
            s[s[1] == -(k + 1) ? 1 : 2] = t[3 * k + 1];
            if (s[0] == 21) {
                s[0] = 1;
                progress_debug("<FEAT> : Warning Unable to process union limit trim converting to union\n");
            } else {
                s[0] = 3;
                progress_debug("<FEAT> : Warning Unable to process subtract limit trim converting to subtraction\n");
            }
            break;
        }
        t[3 * k] = t[3 * k + 1] = t[3 * k + 2] = 0;
        cleared = true;
    }
    if (cleared && debug21())
        list_csg_history_cat(model, solid, steps, t.data(), elements);
}

// The steps a limit trim's fold emptied (code and both operands 0) taken
// out of the table the solid converter builds from: it builds every step
// it is given and finds no body in an empty one. Later steps' references
// to earlier results move down with them; a step that still names an
// emptied one keeps its table as it was. Only without `smart`: the NX
// feature writer takes the steps as the history holds them.
void drop_emptied_steps(int *steps, std::vector<int> &t, std::vector<int> &status)
{
    const int n = *steps;
    std::vector<int> kept_at(size_t(n), -1);
    int kept = 0;
    for (int k = 0; k < n; ++k) {
        const int *s = &t[3 * size_t(k)];
        const bool empty = s[0] == 0 && s[1] == 0 && s[2] == 0 && status[size_t(k)] == 0;
        kept_at[size_t(k)] = empty ? -1 : kept;
        kept += empty ? 0 : 1;
    }
    if (kept == n || kept == 0)
        return;
    for (int k = 0; k < n; ++k)
        for (int o = 1; o <= 2; ++o) {
            const int v = t[3 * size_t(k) + size_t(o)];
            if (v < 0 && -v - 1 < n && kept_at[size_t(-v - 1)] < 0)
                return;
        }
    for (int k = 0; k < n; ++k) {
        const int to = kept_at[size_t(k)];
        if (to < 0)
            continue;
        for (int o = 0; o < 3; ++o) {
            int v = t[3 * size_t(k) + size_t(o)];
            if (o > 0 && v < 0 && -v - 1 < n)
                v = -(kept_at[size_t(-v - 1)] + 1);
            t[3 * size_t(to) + size_t(o)] = v;
        }
        status[size_t(to)] = status[size_t(k)];
    }
    *steps = kept;
}

// The steps' outcome for the solid's CSGSOL entry at id.
int file_csgsol(int model, int solid, int layer, int id, int steps, const std::vector<int> &t,
                const std::vector<int> &status, cat_id_map *ids, gco_block *store)
{
    csol *c = create_csol(CSOL_FULL, steps, t.data(), status.data(), 0, nullptr);
    entity_header *h =
        c ? create_entity_header(HEADER_FIELDS, CSGSOL, layer, int('m'), int('y'), int('y'), int('n')) : nullptr;
    if (!h) {
        free_csol(&c);
        progress_error("Error: in memory allocation for csg solid - entity %d\n", solid);
        return -1;
    }
    gco_data &e = store->gco_data[id];
    e.header = h;
    e.entity = c;
    e.he_id = solid;
    e.tg_id = 0;
    print_ent_progress_catia(model, solid, layer, "csg solid", id);
    if (ids && solid < cat_id_bound(ids))
        set_cat_id(ids, solid, id);
    // The solid is filed once its steps are read: a nested history that
    // cannot be spliced in, a fillet line without its value stack or a
    // division copy that fails leaves the lines concerned with their single
    // values, and the solid stays.
    int ier = 0;
    merge_nested_csol_gco(id, store->gco_data, &ier);
    if (ier != 0)
        progress_error("Error: no memory to merge the nested histories of csg solid - entity %d\n", solid);
    else
        divide_fillets_chamfers_gco(store, id, &ier);
    free_fillet_stacks();
    int tier = 0;
    divide_thickness_gco(store, id, &tier);
    return 0;
}

// What both walks do first: 1 when the history is to be read (steps and
// table filled), 0 when the solid is done (read as an isolated solid or
// not read).
int open_history(int model, int solid, cat_id_map *ids, gco_block *store, int *steps)
{
    int ier = 0;
    *steps = 0;
    // The value stacks of a solid's fillets and chamfers are its own.
    free_fillet_stacks();
    get_cat_csg_count(model, solid, steps, &ier);
    if (debug21())
        progress_debug("<FEAT> : csol %d  lhistory %d\n", solid, *steps);
    if (*steps < 1) {
        if (ent_type_mask[ENT_MASK_ISO] != 0 && RD_isol_CATIA(model, solid, ids, store) != 0)
            translator_options.read_status = 1;
        return 0;
    }
    return ent_type_mask[ENT_MASK_ISO] == 2 ? 0 : 1;
}

const double k_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// A detail of the members (usage 'g') tagged with the label, and its ditto
// (usage 'n'); the ditto's GCO id, or -1.
int detail_and_ditto(gco_block *store, int n, const int32_t *members, const char *label, int he_id)
{
    detail *d = create_detail(2700, n, members);
    const int did = d ? append_cat_record(store, DETAIL, 0, 'y', 'g', d, he_id) : -1;
    if (did < 0) {
        free_detail(&d);
        return -1;
    }
    add_tag_attribute(store->gco_data, did, label);
    ditto *t = create_ditto(2710, did, 1.0, k_identity);
    const int tid = t ? append_cat_record(store, DITTO, 0, 'y', 'n', t, he_id) : -1;
    if (tid < 0)
        free_ditto(&t);
    return tid;
}

const char *ditto_label(int kind)
{
    switch (kind) {
    case 0:
        return "isolate";
    case 1:
        return "split_plane";
    case 3:
        return "skin";
    case 9:
        return "cuboid";
    case 16:
        return "sphere";
    case 17:
        return "cylinder";
    case 18:
        return "cone";
    case 19:
        return "torus";
    case 23:
        return "sweep";
    case 24:
        return "prism";
    case 25:
        return "pyramid";
    case 26:
        return "fillet";
    case 27:
        return "draft";
    case 28:
        return "chamfer";
    case 29:
        return "shell";
    case 31:
        return "until";
    case 32:
        return "pipe";
    case 33:
        return "thickness";
    case 35:
        return "transform";
    case 36:
        return "import";
    case 40:
        return "vase";
    case 44:
        return "limit trim";
    case 48:
        return "volume";
    case 49:
        return "polyhedral_surface_face";
    case 50:
        return "planar face";
    case 51:
        return "offset";
    case 52:
        return "project";
    case 53:
        return "close";
    case 100:
        return "macro";
    default:
        return "unknown";
    }
}
}  // namespace

const char *csg_operation_name(int code)
{
    return code >= 0 && code <= 32 ? k_operation_names[code] : "Unknown";
}

int take_csg_solids_dropped(void)
{
    const int n = g_solids_dropped;
    g_solids_dropped = 0;
    return n;
}

void add_csg_solids_dropped(int n)
{
    g_solids_dropped += n;
}

namespace {
// The solid's body record in the feature audit file, when one is open: the
// model file's name, the solid, its seconds and its step counts.
void audit_solid(int solid, std::time_t started, int steps, int failed, int unsupported)
{
    if (!feature_audit_stream())
        return;
    const char *path = current_model_path ? current_model_path : "";
    const char *name = std::strrchr(path, '/');
    if (!name)
        name = std::strrchr(path, '\\');
    name = name ? name + 1 : path;
    const long seconds = static_cast<long>(std::time(nullptr) - started);
    write_body_record(0, name, solid, seconds, steps, steps - failed - unsupported, failed, unsupported, 0);
}
}  // namespace

int read_csg_history_catia(int model, int solid, int layer, int detail, const int *entmask_copy, cat_id_map *ids,
                           gco_block *store, int *count)
{
    const std::time_t started = std::time(nullptr);
    store->num_ents = *count;
    const int start = store->num_ents;
    int steps = 0;
    if (open_history(model, solid, ids, store, &steps) == 0) {
        audit_solid(solid, started, steps, 0, 0);
        *count = store->num_ents;
        return 0;
    }
    const int bound = ids ? cat_id_bound(ids) : 0;
    const int csg_id = reserve_cat_entry(store);
    if (csg_id < 0) {
        report_ent_error_catia(model, solid, 17);
        translator_options.read_status = 1;
        ++g_solids_dropped;
        *count = store->num_ents;
        return -1;
    }
    store->gco_data[csg_id] = gco_data{GCO_ID_FREE, 0, nullptr, nullptr, nullptr, nullptr};
    store->num_ents = csg_id + 1;
    std::vector<int> t;
    std::vector<int> status(size_t(steps), 0);
    int failed = 0, unsupported = 0;
    const int list_status = read_history(model, solid, steps, t);
    int *elements = nullptr;
    const bool smart = translator_options.smart_solids ||
                       (list_status == 0 && history_has_converted_features(model, solid, steps, t, bound));
    const int feature_read = set_csg_feature_read(smart ? 1 : 0);
    if (list_status != 0) {
        progress_error("ERROR  : reading csg solid history %d - entity %d\n", list_status, solid);
        failed = 1;
    } else if (smart) {
        smart_tables(model, solid, &elements);
        if (debug21())
            list_csg_history_cat(model, solid, steps, t.data(), elements);
        limit_trim_rewrite(model, solid, steps, t, elements);
    }
    int in_hand = 0, last_kind = 0;
    for (int k = 0; k < steps && list_status == 0; ++k) {
        int *s = &t[3 * size_t(k)];
        if (debug21())
            print_step(k, s);
        for (int o = 1; o <= 2; ++o) {
            if (smart)
                s[0] = plain_code(s[0]);
            const int v = s[o];
            if (!operand_in_range(solid, k, v, bound)) {
                s[o] = 0;
                status[size_t(k)] = -1;
                translator_options.read_status = 1;
                continue;
            }
            if (v < 0 && elements)
                elements[3 * k + o] = elements[3 * (-v - 1)];  // the local solid of step -v's result
            if (v <= 0)
                continue;
            if (!supported(s[0])) {
                progress_error("ERROR  : Unsupported csg operation form %d %s\n", s[0], csg_operation_name(s[0]));
                translator_options.read_status = 1;
                status[size_t(k)] = -2;
                continue;
            }
            const int mark = store->num_ents;
            if (debug21())
                print_prim_ident(model, solid, v);
            if (s[0] == 20)
                in_hand = s[1];
            int inactive = 0, aier = 0;
            cat_get_prim_active(model, v, &inactive, &aier);
            int kind = 0, ier = 0, n = store->num_ents;
            set_cat_hist_row(3 * k, o);
            read_csg_primitive_catia(model, solid, v, detail, entmask_copy, ids, store, &n, &kind, &in_hand, &ier);
            store->num_ents = n;
            last_kind = kind;
            if (ier != 0) {
                s[0] = 0;
                s[o] = 0;
                status[size_t(k)] = -1;
                translator_options.read_status = 1;
                progress_error("ERROR  : CSG solid primitive not read\n");
            } else {
                if (s[0] == 20 && o == 1 && in_hand > 0 && in_hand < store->num_ents)
                    store->gco_data[in_hand].he_id = v;
                s[o] = in_hand;
                for (int i = mark; i < store->num_ents; ++i)
                    if (store->gco_data[i].header)
                        store->gco_data[i].header->usage = 'g';
                if (s[0] == 5 && o == 1 && kind == CSG_KIND_SPLIT_PLANE)
                    s[0] = 4;
            }
            if (debug21())
                progress_debug("<FEAT> : prim ier %d  ngco %d\n", ier, store->num_ents);
        }
        if (elements && s[1] == 0 && s[2] == 0)
            progress_debug("<FEAT> : Unable to get local solid for\n");
    }
    for (int k = 0; k < steps; ++k) {
        failed += status[size_t(k)] == -1 ? 1 : 0;
        unsupported += status[size_t(k)] == -2 ? 1 : 0;
    }
    int result = 0;
    int filed = steps;
    if (smart && !translator_options.smart_solids && failed == 0 && unsupported == 0)
        drop_emptied_steps(&filed, t, status);
    if (filed == 1 && ((t[0] == 0 && t[1] == 0) || (t[0] == 4 && t[2] == 0))) {
        // A lone step without its operand is no solid, also when its
        // primitive failed (its code and operand are 0 then).
        const int type = t[0] == 0 ? last_kind : 17;
        drop_gco_entries_from(store, start, ids);
        progress_error("ERROR  : in csg solid read - entity %d\n", solid);
        report_ent_error_catia(model, solid, type);
    } else if (failed == 0 && unsupported == 0) {
        if (file_csgsol(model, solid, layer, csg_id, filed, t, status, ids, store) != 0)
            failed = 1;
    }
    set_csg_feature_read(feature_read);
    free_hist_elem_tables();
    audit_solid(solid, started, steps, failed, unsupported);
    if (failed != 0 || unsupported != 0) {
        report_ent_error_catia(model, solid, 17);
        drop_gco_entries_from(store, start, ids);
        translator_options.read_status = 1;
        ++g_solids_dropped;
        result = -1;
    }
    *count = store->num_ents;
    return result;
}

int read_csg_history_dittos_catia(int model, int solid, int, int, const int *, cat_id_map *ids, gco_block *store,
                                  int *count)
{
    store->num_ents = *count;
    int steps = 0;
    if (open_history(model, solid, ids, store, &steps) == 0) {
        *count = store->num_ents;
        return 0;
    }
    const int bound = ids ? cat_id_bound(ids) : 0;
    std::vector<int> t;
    const int list_status = read_history(model, solid, steps, t);
    if (list_status != 0) {
        progress_error("ERROR  : reading csg solid history %d - entity %d\n", list_status, solid);
        report_ent_error_catia(model, solid, 17);
        translator_options.read_status = 1;
        *count = store->num_ents;
        return 0;
    }
    int *elements = nullptr;
    smart_tables(model, solid, &elements);
    if (debug21())
        list_csg_history_cat(model, solid, steps, t.data(), elements);
    for (int k = 0; k < steps; ++k) {
        int *s = &t[3 * size_t(k)];
        if (debug21())
            print_step(k, s);
        for (int o = 1; o <= 2; ++o) {
            s[0] = plain_code(s[0]);
            const int v = s[o];
            if (!operand_in_range(solid, k, v, bound)) {
                s[o] = 0;
                translator_options.read_status = 1;
                continue;
            }
            if (v < 0) {
                s[o] = t[3 * size_t(-v - 1)];  // the ditto of step j
                continue;
            }
            if (v == 0)
                continue;
            if (debug21())
                print_prim_ident(model, solid, v);
            int kind = -1, colour = 0, ier = 0;
            unsigned char desc[96], place[96];
            get_cat_prim_desc(model, solid, v, &kind, &colour, desc, place, &ier);
            char label[96];
            snprintf(label, sizeof label, "%s %d", ditto_label(ier == 0 ? kind : -1), 0);
            s[o] = detail_and_ditto(store, 0, nullptr, label, v);
            if (s[o] < 0) {
                s[o] = 0;
                translator_options.read_status = 1;
                report_ent_error_catia(model, solid, 17);
            }
        }
        for (int o = 1; o <= 2; ++o)
            if (s[o] > 0 && s[o] < store->num_ents && store->gco_data[s[o]].header)
                store->gco_data[s[o]].header->usage = 'g';
        const int32_t members[2] = {s[1], s[2]};
        progress_debug("<FEAT> : hist %s %4d %4d %4d\n", csg_operation_name(s[0]), s[0], s[1], s[2]);
        char name[81] = "";
        if (k == steps - 1 && get_cat_tag_text(model, solid, name) > 0) {
        } else {
            snprintf(name, sizeof name, "%s", csg_operation_name(s[0]));
        }
        char label[96];
        snprintf(label, sizeof label, "%s %d", name, 0);
        const int code = s[0];
        s[0] = detail_and_ditto(store, 2, members, label, code);
        if (s[0] < 0) {
            s[0] = 0;
            translator_options.read_status = 1;
            report_ent_error_catia(model, solid, 17);
        }
        if (elements && s[1] == 0 && s[2] == 0)
            progress_debug("<FEAT> : Unable to get local solid for\n");
    }
    free_hist_elem_tables();
    *count = store->num_ents;
    return 0;
}
