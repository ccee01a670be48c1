// A face carried across as an untrimmed sheet and wire bodies.
#include "parasolid/write/ps_face_sheet_or_wire.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/surface_transformers.h"
#include "geometry/entity_ops/curve_eval.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/errors/ps_sheet_diagnostics.h"
#include "parasolid/geometry/ps_curves.h"
#include "parasolid/geometry/ps_entries.h"
#include "parasolid/geometry/ps_lists.h"
#include "platform/kernel_ki/ki_assembly.h"
#include "platform/kernel_ki/ki_bodies.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cstdio>
#include <vector>

namespace {

// A negative id or an entry without a header gives 0, so callers can compare types without testing
// these first. The upper end of the store is not tested.
int wire_entry_type(const gco_data *entries, int id)
{
    return id >= 0 && entries[id].header != nullptr ? entries[id].header->entity_type : 0;
}

// CHCKEN on a body of the assembly: faults reported with `what` ("Sheet",
// "Wire") and the solid error flag set; the body stays either way.
void wire_check(int body, const char *what)
{
    // With checking switched off the solid error flag is left as it is.
    if (translator_options.nocheck)
        return;
    int n_options = 0, tokens = 0, entities = 0, positions = 0, n_faults = 0, ifail = 0;
    CHCKEN(&body, &n_options, nullptr, &tokens, &entities, &positions, &n_faults, &ifail);
    // Only faults found by a completed check set the flag; a failure of CHCKEN itself is not
    // reported here.
    if (ifail == 0 && n_faults > 0) {
        ps_solid_error_flag = 1;
        // A single fault is named by its token, several only by their number.
        if (n_faults == 1) {
            int token = 0, start = 1, one = 1;
            GTINLI(&tokens, &start, &one, &token, &ifail);
            progress_error("%s body face creation - CHCKEN error %d\n", what, token);
        } else {
            progress_error("%s body face creation - CHCKEN gives %d errors \n", what, n_faults);
        }
    }
    // Reached with or without faults, so the lists of a check are released on both paths.
    free_chcken_fault_lists(tokens, entities, positions, n_faults);
}

// An instance of the body in the assembly; false when it was refused.
bool wire_instance(int assembly, int body)
{
    int transform = 0, type = KI_instance_type, instance = 0, ifail = 0;
    CREINS(&assembly, &body, &transform, &type, &instance, &ifail);
    return ifail == 0;
}

// The untrimmed sheet on the face's surface.
void wire_sheet(gco_data *entries, int face_id, const face *f, int assembly)
{
    // For a face with negative dirn the store's own surface is reversed in place, so that the
    // kernel surface is made from the turned one.
    bool turned = f->dirn < 0;
    if (turned)
        reverse_gco_surface(&entries[f->surfid]);
    char kind[PS_KIND_WORD_SIZE] = {0};
    int surface = 0;
    int made = create_ps_surface(entries, f->surfid, kind, &surface);
    // Turned back before the result is looked at, so that a failed creation also leaves the
    // store's surface as it was found.
    if (turned)
        reverse_gco_surface(&entries[f->surfid]);
    if (made != 0) {
        progress_error("Error in creation of surface id %d for face %d\n", f->surfid, face_id);
        ps_solid_error_flag = 1;
    } else {
        print_gco_tag_map(f->surfid, entries[f->surfid].he_id, surface, 0, kind);
    }
    int option = 0, body = 0, ifail = 0;
    CRBYGE(&surface, &option, &body, &ifail);
    if (ifail != 0) {
        progress_error("Error %d in creating body from surface\n", ifail);
        ps_solid_error_flag = 1;
        // There is no body to check or to instance.
        return;
    }
    // The outcome of the check does not hold the sheet back: a faulty one still gets its instance,
    // with the error flag set.
    wire_check(body, "Sheet");
    if (!wire_instance(assembly, body)) {
        progress_error("  Error adding Sheet Body instance\n");
        ps_solid_error_flag = 1;
    }
}

// The seven-entity table of a wire body along one edge: body, shell, face,
// a loop along the edge and back, the edge and its two vertices.
int wire_topology(int *tags)
{
    const int classes[7] = {KI_class_body, KI_class_shell,  KI_class_face,  KI_class_loop,
                            KI_class_edge, KI_class_vertex, KI_class_vertex};
    const int ids[7] = {1, 2, 3, 4, 5, 6, 7};
    // Entry k lists the children of entity k + 1 by the ids above, a minus sign meaning the
    // opposite direction. The loop {5, -5} runs along edge 5 and back, and the edge {6, 7} has
    // vertex 6 first and vertex 7 second.
    const std::vector<std::vector<int>> children = {{2}, {3}, {4}, {5, -5}, {6, 7}, {}, {}};
    std::vector<int> made;
    int class_list = 0, id_list = 0, child_lists = 0, result = -1;
    std::vector<int> child_tags(7, 0);
    // Deletes the lists collected in made, not the body; each exit after the first list was
    // created must go through it.
    auto drop = [&]() {
        int ignored = 0;
        for (int t : made)
            DELENT(&t, &ignored);
    };
    if (create_ps_integer_list(classes, 7, &class_list) != 0)
        return -1;
    made.push_back(class_list);
    if (create_ps_integer_list(ids, 7, &id_list) != 0) {
        drop();
        return -1;
    }
    made.push_back(id_list);
    for (int k = 0; k < 7; k++) {
        // The two vertices have no children, so their places in child_tags stay 0 while the table
        // keeps its seven entries.
        if (children[k].empty())
            continue;
        if (create_ps_integer_list(children[k].data(), static_cast<int>(children[k].size()), &child_tags[k]) != 0) {
            drop();
            return -1;
        }
        made.push_back(child_tags[k]);
    }
    if (create_ps_tag_list(child_tags.data(), 7, &child_lists) != 0) {
        drop();
        return -1;
    }
    made.push_back(child_lists);
    int kind = KI_crtoby_wire, list = 0, state = 0, failing = 0, ifail = 0;
    CRTOBY(&kind, &class_list, &id_list, &child_lists, &list, &state, &failing, &ifail);
    // Both answers have to be good: the call can return without an error code and still report
    // through state that the topology was not accepted.
    if (ifail != 0 || state != KI_crtoby_ok) {
        progress_error("CRTOBY error %d ret code %d\n", ifail, state);
    } else {
        int start = 1, count = 7;
        // The tags are used in the order of the table: tags[0] is the body, tags[4] the edge,
        // tags[5] and tags[6] its vertices. The caller attaches geometry by these positions, so a
        // change to the table must be matched there.
        GTTGLI(&list, &start, &count, tags, &ifail);
        if (ifail != 0)
            progress_error("Error %d in reading list of topology tags\n", ifail);
        else
            result = 0;
    }
    // The result list joins the input lists, so that one call of drop deletes them together.
    if (list != 0)
        made.push_back(list);
    drop();
    return result;
}

// The wire body of use k; -1 when the rest of the domain is to be left.
int wire_of_use(gco_data *entries, int face_id, const face *f, int k, int assembly)
{
    // An entry of another type gives a null edge and so curve id -1, which ends in the error
    // message below before a curve is asked for.
    const edge *e = wire_entry_type(entries, f->edgeptr[k]) == EDGE
                        ? static_cast<const edge *>(entries[f->edgeptr[k]].entity)
                        : nullptr;
    int curve_id = e != nullptr ? e->curvid : -1;
    // Without a direction array the use counts as forward.
    int sense = f->direction != nullptr ? f->direction[k] : 1;
    char kind[PS_KIND_WORD_SIZE] = {0};
    int curve = 0;
    if (e == nullptr || curve_id < 0 || create_ps_curve(entries, curve_id, sense, kind, &curve) != 0) {
        progress_error("Error in creation of curve id %d for face %d\n", curve_id, face_id);
        return -1;
    }
    // The points follow the sense the curve was made with: a forward use takes them at 0 and then
    // 1, a reversed one at 1 and then 0. The first point fills xyz[0] to xyz[2], the second xyz[3]
    // to xyz[5].
    double ends[2] = {sense >= 0 ? 0.0 : 1.0, sense >= 0 ? 1.0 : 0.0}, xyz[6];
    if (eval_gco_curve(entries, curve_id, 2, ends, 1, xyz) != 0) {
        progress_error("Error in evaluation of vertex for curve id %d for face %d\n", curve_id, face_id);
        return -1;
    }
    int points[2] = {0, 0};
    if (create_ps_point(xyz, &points[0]) != 0 || create_ps_point(xyz + 3, &points[1]) != 0) {
        progress_error("Error in creation of vertex for curve id %d for face %d\n", curve_id, face_id);
        return -1;
    }
    // The topology comes after the curve and both points, so a failure in the geometry leaves no
    // half-made body behind.
    int tags[7] = {0};
    if (wire_topology(tags) != 0)
        return -1;
    int one = 1, ifail = 0;
    ATTGEO(&tags[4], &curve, &one, &ifail);
    if (ifail != 0) {
        progress_error("Error %d in attaching curve to edge\n", ifail);
        return -1;
    }
    // Point 0 goes to tags[5], the edge's first vertex, and point 1 to tags[6], in the order in
    // which the ends were evaluated.
    for (int v = 0; v < 2; v++) {
        ATTGEO(&tags[5 + v], &points[v], &one, &ifail);
        if (ifail != 0) {
            progress_error("Error %d in attaching point to vertex\n", ifail);
            return -1;
        }
    }
    // The check has to wait until the curve and both points are attached, as the body has no
    // geometry before that.
    wire_check(tags[0], "Wire");
    if (!wire_instance(assembly, tags[0]))
        progress_error("  Error adding wire body instance\n");
    return 0;
}

}  // namespace

int create_ps_face_sheet_or_wire(gco_data *entries, int face_id, int *assembly)
{
    *assembly = -1;
    if (entries == nullptr || face_id < 0 || wire_entry_type(entries, face_id) != FACE ||
        entries[face_id].entity == nullptr) {
        progress_error("Error in sheet and wire body of entry %d - not a face\n", face_id);
        return -1;
    }
    const face *f = static_cast<const face *>(entries[face_id].entity);
    int p12 = 12, p10 = 10, kept12 = 0, kept10 = 0, c12 = 0, c10 = 0;
    double real12 = 0, real10 = 0;
    // The present values are read first, because restore needs them to put the session back.
    OUINTP(&p12, &kept12, &real12, &c12);
    OUINTP(&p10, &kept10, &real10, &c10);
    // The two parameters are changed only when both could be read; otherwise there would be
    // nothing to go back to.
    bool parameters_set = c12 == 0 && c10 == 0;
    if (parameters_set) {
        int one = 1, zero = 0;
        SEINTP(&p12, &one, &real12, &c12);
        SEINTP(&p10, &zero, &real10, &c10);
    }
    // Only reported: the sheet and wires are made even when the parameters could not be changed.
    if (c12 + c10 != 0)
        progress_error("Errors in applying nocheck requirements for ATTGEO %d %d\n", c12, c10);
    // These parameters belong to the session, not to this face, so each exit from here on has to
    // call this. It does nothing when they were not changed.
    auto restore = [&]() {
        if (!parameters_set)
            return;
        int r12 = 0, r10 = 0;
        SEINTP(&p12, &kept12, &real12, &r12);
        SEINTP(&p10, &kept10, &real10, &r10);
        if (r12 + r10 != 0)
            progress_error("Errors in resetting nocheck requirements for ATTGEO %d %d\n", r12, r10);
    };
    int type = KI_assembly_type, made = 0, ifail = 0;
    CREASS(&type, &made, &ifail);
    if (ifail != 0) {
        char text[96];
        std::snprintf(text, sizeof text, "  Error creating assembly when processing face %d as wire body\n", face_id);
        screen_print("%s", text);
        progress_error("%s", text);
        ps_solid_error_flag = 1;
        restore();
        return -1;
    }
    // A planar face gets no sheet and is carried by its wires alone.
    if (wire_entry_type(entries, f->surfid) != PLANE && f->surfid >= 0 && entries[f->surfid].entity != nullptr)
        wire_sheet(entries, face_id, f, made);
    int first = 0;
    // The edges of the domains lie end to end in edgeptr, and first is moved on by the domain just
    // finished. With nedges 4 and 3 the domains cover k = 0 to 3 and k = 4 to 6.
    for (int d = 0; d < f->ndom; first += f->nedges[d], d++)
        for (int k = first; k < first + f->nedges[d]; k++) {
            // An entry of zero or less names no edge here and is passed over without an error.
            if (f->edgeptr[k] <= 0)
                continue;
            if (wire_of_use(entries, face_id, f, k, made) != 0) {
                ps_solid_error_flag = 1;
                // Leaves only this domain; the next one still gets its wires, and those already
                // made stay in the assembly.
                break;
            }
        }
    restore();
    *assembly = made;
    // Failures of the sheet or of single wires do not change this 0; they show in
    // ps_solid_error_flag, so the assembly can be incomplete or even empty.
    return 0;
}
