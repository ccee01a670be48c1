// A body whose topology NX finds at fault can be rebuilt from a copy of
// that topology, or healed, before its kernel body is read.
#include "nx_read/core/brep_validate.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdlib>

namespace {

const char *const state_texts[] = {
    "Bad loop",                                    // 209
    "Dis-joint shell",                             // 210
    "Non-manifold",                                // 211
    "Topology error",                              // 212
    "Unknown body fault",                          // 213
    "Body inside out",                             // 214
    "Self intersecting",                           // 215
    "Degenerate geometry",                         // 216
    "Invalid geometry",                            // 217
    "Face-face inconsistency",                     // 218
    "Uncategorisable face error",                  // 219
    "Vertex not on curve (specify larger tol)",    // 220
    "Edge reversed",                               // 221
    "Vertex not on surface (specify larger tol)",  // 222
    "Edge not on surface (specify larger tol)",    // 223
    "Loop inconsistent",                           // 224
    "not G1 continuous",                           // 225
    "",                                            // 226
    "required tolerance exceeds user request",     // 227
    "Inconsistent geometry",                       // 228
    "Geometry does not pass checks",               // 229
};

void report_states(int n, UF_BREP_state_t *states, bool heal_report)
{
    for (int i = 0; i < n && states; i++) {
        progress_info("INFO: state %d code %d (%s) is ", i, states[i].code,
                      brep_state_text(states[i].code, heal_report));
        progress_info((states[i].flags & UF_BREP_STATE_FIXED) ? "fixed\n" : "NOT fixed\n");
    }
    UF_free(states);
}

void release_user_data(void *data)
{
    free(data);
}

void report_consistency(tag_t body, const char *when, int *status)
{
    int n = 0;
    int *problems = nullptr;
    tag_t *objects = nullptr;
    *status =
        check_uf_status("UF_BREP_ask_body_consistency", UF_MODL_ask_body_consistency(body, &n, &problems, &objects));
    if (*status == 0 && n > 0) {
        progress_debug("INFO : consistency issues %s healing\n", when);
        for (int i = 0; i < n; i++) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(objects[i], &type, &subtype);
            char text[96];
            snprintf(text, sizeof text, "  Tag %d, type %d, stype %d", (int)objects[i], type, subtype);
            check_uf_status(text, problems[i]);
        }
    }
    UF_free(problems);
    UF_free(objects);
}

}  // namespace

const char *brep_state_text(int code, bool heal_report)
{
    int last = heal_report ? 225 : 229;
    if (code < 209 || code > last)
        return "";
    return state_texts[code - 209];
}

void walk_brep_topology_ug(UF_BREP_topology_p_t source_parent, UF_BREP_topology_p_t source, int position,
                           UF_BREP_topology_p_t copy_parent, UF_BREP_topology_p_t *copy)
{
    int orientation = source_parent ? source_parent->children[position].orientation : UF_BREP_ORIENTATION_NONE;
    if (source->user_data) {
        if (copy_parent) {
            copy_parent->children[position].child = static_cast<UF_BREP_topology_p_t>(source->user_data);
            copy_parent->children[position].orientation = orientation;
        }
        *copy = static_cast<UF_BREP_topology_p_t>(source->user_data);
        return;
    }
    auto *node = static_cast<UF_BREP_topology_p_t>(calloc(1, sizeof(UF_BREP_topology_t)));
    *copy = node;
    if (!node)
        return;
    node->type = source->type;
    if (source->num_children > 0) {
        node->children = static_cast<UF_BREP_child_t *>(calloc((size_t)source->num_children, sizeof(UF_BREP_child_t)));
        node->num_children = node->children ? source->num_children : 0;
    }
    if (node->type == UF_BREP_FACE_TOPO || node->type == UF_BREP_EDGE_TOPO || node->type == UF_BREP_VERTEX_TOPO) {
        UF_BREP_geometry_t g;
        int n = 0;
        UF_BREP_state_t *states = nullptr;
        if (UF_BREP_ask_geometry(source, &g, &n, &states) == 0) {
            UF_free(states);
            states = nullptr;
            UF_BREP_attach_geometry(node, &g, UF_BREP_ORIENTATION_FORWARD, &n, &states);
            UF_BREP_free_geometry_data(&g);
        }
        UF_free(states);
    }
    source->user_data = node;
    if (source_parent && copy_parent) {
        copy_parent->children[position].child = node;
        copy_parent->children[position].orientation = orientation;
    }
    for (int i = 0; i < node->num_children; i++) {
        UF_BREP_topology_p_t child = nullptr;
        walk_brep_topology_ug(source, source->children[i].child, i, node, &child);
    }
}

int validate_brep_topology_ug(tag_t body, tag_t *new_body)
{
    *new_body = NULL_TAG;
    int type = 0, subtype = 0;
    check_uf_status("UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(body, &type, &subtype));
    if (!translator_options.regen_brep || type != 70 || subtype != 0)
        return 0;
    int body_type = 0;
    UF_MODL_ask_body_type(body, &body_type);
    UF_BREP_topology_p_t topology = nullptr;
    int n = 0;
    UF_BREP_state_t *states = nullptr;
    int rc = check_uf_status("UF_BREP_ask_topology", UF_BREP_ask_topology(body, NULL_TAG, &topology, &n, &states));
    UF_free(states);
    if (rc != 0 || !topology) {
        progress_info("INFO : Can't regenerate brep (Tag %d) toplogy processing error\n", (int)body);
        return rc != 0 ? rc : 1;
    }
    states = nullptr;
    if (check_uf_status("UF_BREP_validate_topology", UF_BREP_validate_topology(topology, &n, &states)) == 0) {
        progress_info("INFO : UF_BREP_validate_topology returns %d problem states\n", n);
        report_states(n, states, false);
    }
    UF_BREP_topology_p_t copy = nullptr;
    walk_brep_topology_ug(nullptr, topology, 0, nullptr, &copy);
    UF_BREP_topology_p_t start = copy;
    if (body_type == UF_MODL_SHEET_BODY)
        while (start && start->type != UF_BREP_FACE_TOPO && start->num_children > 0)
            start = start->children[0].child;
    tag_t made = NULL_TAG;
    n = 0;
    states = nullptr;
    bool ok = start && check_uf_status("UF_BREP_make_body", UF_BREP_make_body(start, &made, &n, &states)) == 0 &&
              made != NULL_TAG;
    if (n > 0) {
        progress_info("INFO : UF_BREP_make_body returns %d problem states\n", n);
        report_states(n, states, false);
    } else {
        UF_free(states);
    }
    check_uf_status("UF_BREP_release_topology 1", UF_BREP_release_topology(topology, nullptr));
    if (copy)
        check_uf_status("UF_BREP_release_topology 2", UF_BREP_release_topology(copy, release_user_data));
    if (!ok) {
        progress_info("INFO : Error making brep from topology, reverting to original body\n");
        return 1;
    }
    progress_info("INFO : Regenerated brep from topology OK\n");
    *new_body = made;
    return 0;
}

int heal_brep_body_ug(tag_t body)
{
    int status = 0;
    report_consistency(body, "BEFORE", &status);
    double units = effective_units_factor(translator_options.units_factor);
    int n = 0;
    UF_BREP_state_t *states = nullptr;
    if (check_uf_status("UF_BREP_heal_body", UF_BREP_heal_body(body, 4, 0.0095 / units, &n, &states)) == 0) {
        progress_info("INFO : UF_BREP_heal_body returns %d problem states\n", n);
        report_states(n, states, true);
    } else {
        UF_free(states);
    }
    report_consistency(body, "AFTER", &status);
    return status;
}
