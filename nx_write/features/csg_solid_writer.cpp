// A CSG solid of the store into NX: the modelling tolerances relaxed for
// its features, every operand made into NX bodies, the operations walked in
// stored order, the result bodies coloured and named with the solid's own
// colour and name, and, when the walk fails, the solid's B-rep back-ups
// written in its place. Also the list of CSG solids written in a run.
#include "nx_write/features/csg_features.h"
#include "nx_write/features/csg_writer.h"

#include "brep/primitives/csg_untils.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/reports/csg_reports.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/feature_audit_file.h"
#include "gco/store/store.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/core/open_solid_writer.h"
#include "nx_write/core/solid_converter.h"
#include "nx_write/core/surface_writers.h"
#include "nx_write/core/valprops.h"
#include "parasolid/csg/csg_prep_offsets.h"
#include "parasolid/csg/ps_csg_sheets.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

namespace {

// Head of a singly linked list shared by the runs of wr_csg_solid_ug. It owns its nodes and their
// name strings, and keeps growing until clear_csg_solid_summary is called.
csg_solid_summary_node *summary_head = nullptr;

// Adds a node at the end, so the list keeps the order in which solids were started. Returns null
// when memory runs out, and the walk goes on without a node.
csg_solid_summary_node *append_summary(int he_id, int index, const char *name)
{
    // Zeroed memory gives the node success 0 and a null next, which the search for the tail relies
    // on.
    auto *node = static_cast<csg_solid_summary_node *>(std::calloc(1, sizeof(csg_solid_summary_node)));
    if (!node)
        return nullptr;
    node->he_id = he_id;
    node->index = index;
    node->name = strdup(name ? name : "");
    // tail addresses the link rather than the node, so an empty list needs no case of its own: the
    // first node lands in summary_head itself.
    csg_solid_summary_node **tail = &summary_head;
    while (*tail)
        tail = &(*tail)->next;
    *tail = node;
    return node;
}

// What the walk keeps per operation beside its csg_op_state.
struct op_result {
    // The length of tags; it stays 0 for an operation that was never reached.
    int count = 0;
    // Heap array filled by wr_csg_operation_ug and owned here; release_walk gives it back with
    // std::free.
    tag_t *tags = nullptr;
    // The same tags as an NX list. Later operations borrow it through negative operands, so it
    // must live until the whole walk is over.
    uf_list_p_t list = nullptr;
};

// Releases what the walk made once the caller has its own copy.
void release_walk(std::vector<csg_op_state> &ops, std::vector<op_result> &results)
{
    // Operand lists go before the result lists. The sign test on the operand keeps a borrowed list
    // from being deleted here and then a second time as the list of its own result.
    for (size_t i = 0; i < ops.size(); ++i) {
        for (int k = 0; k < 2; ++k) {
            // A negative operand borrows an earlier result list.
            if (ops[i].operand_bodies[k] && ops[i].operand[k] > 0)
                UF_MODL_delete_list(&ops[i].operand_bodies[k]);
            if (ops[i].operand_features[k])
                UF_MODL_delete_list(&ops[i].operand_features[k]);
        }
    }
    for (op_result &r : results) {
        std::free(r.tags);
        if (r.list)
            UF_MODL_delete_list(&r.list);
    }
}

// A heap copy of an operation's results for the caller.
void take_results(const op_result &r, int *out_count, tag_t **out_bodies)
{
    *out_count = 0;
    // With no results the count is 0 and *out_bodies is left as the caller set it, so a caller
    // should start it at null and go by the count.
    if (r.count <= 0 || !r.tags)
        return;
    tag_t *copy = static_cast<tag_t *>(std::malloc(sizeof(tag_t) * r.count));
    if (!copy)
        return;
    // The copy outlives release_walk, which frees r.tags at the end of the solid; the caller
    // releases it with std::free.
    std::memcpy(copy, r.tags, sizeof(tag_t) * r.count);
    *out_bodies = copy;
    *out_count = r.count;
}

// An NX body of a kernel body made in a fresh partition; the text names
// the kind for check_uf_status.
int ps_object(int ps_tag, tag_t *out)
{
    *out = NULL_TAG;
    // No kernel body is not an error here: the caller gets status 0 and NULL_TAG, and
    // write_operand then adds nothing to the operand's tags.
    if (ps_tag <= 0)
        return 0;
    return check_uf_status("Creating UG object from PS sheet",
                           UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(ps_tag), out));
}

// One operand with a positive value written by its entry's type: 0 with
// its bodies (possibly none), or the writer's status.
int write_operand(const char *part_name, gco_data *entries, int *num_ents, std::vector<csg_op_state> &ops, int i,
                  int position, char *kind, char *feature_name, std::vector<tag_t> *tags)
{
    // A reference into the walk's own array, so a change of op_code made below is what
    // wr_csg_operation_ug later sees.
    csg_op_state &op = ops[i];
    const int id = op.operand[position];
    tags->clear();
    if (id >= *num_ents || !entries[id].header) {
        progress_error("ERROR : unsupported entity in CSG \n");
        return 0;
    }
    const int type = entries[id].header->entity_type;
    tag_t tag = NULL_TAG;
    int status = 0;
    switch (type) {
    case PSURFACE: {
        copy_csg_name(kind, "Psurface");
        if (op.op_code == CSG_SPLIT_POS || op.op_code == CSG_SPLIT_NEG) {
            // The cutting sheet reaches a little beyond the solid's faces.
            const double uf = effective_units_factor(translator_options.units_factor);
            // Dividing by the units factor turns the fixed margin into the units of the stored
            // entries: 0.02 at a factor of 1, about 0.00079 at 25.4. It is done before the sheet
            // is made, since the body is built from the extended entry.
            extend_psurface_boundary(entries, id, 0.02 / uf);
        }
        // The partition is made current before the sheet is created, so that the kernel body is
        // built inside it.
        tag_t partition = NULL_TAG;
        UF_PS_create_partition(&partition);
        UF_PS_set_current_partition(partition);
        int body = -1;
        status = create_ps_sheet_body(entries, id, &body);
        if (status == 0 && body > 0) {
            // The merge result does not touch status: 48 passes without a message, other failures
            // are logged, and in each case the sheet still goes on to ps_object.
            int fail = 0;
            MERGEN(&body, &fail);
            if (fail == 0)
                progress_write_ents("INFO : Entities merged via MERGEN on tag %d\n", body);
            else if (fail != 48)
                progress_error("ERROR : %d in MERGEN call for BODY tag %d\n", fail, body);
            status = ps_object(body, &tag);
        }
        break;
    }
    case PLANE:
        copy_csg_name(kind, "Plane");
        status = wr_plane_ug(static_cast<const plane *>(entries[id].entity), &tag);
        break;
    case OPENSOL:
        copy_csg_name(kind, "Sheet body");
        status = wr_opensolid_ug(entries, *num_ents, id, &tag);
        break;
    case PRIMSOL:
        // How a primitive is written depends on the operation: a transform or an instance needs
        // the other operand as well, while the remaining operations make a solid of its own.
        if (op.op_code == CSG_TRANSFORM) {
            copy_csg_name(kind, "Transform");
            int n = 0;
            tag_t *made = nullptr;
            // Operand 0 is handed over by number, so the transform finds what it moves from the
            // entry and not from bodies made earlier in the walk.
            status = wr_csg_transform_ug(part_name, entries, *num_ents, op.operand[0], id, &n, &made);
            if (status == 0)
                tags->assign(made, made + n);
            // The array came from the writer and has been copied into tags; freeing it after a
            // failure is also fine, since made starts as null.
            std::free(made);
        } else if (op.op_code == CSG_INSTANCE) {
            // Position 0 only checks that the repeated feature can be found and makes no body.
            // Position 1 searches again, then builds the instance from the feature list stored at
            // ops[at].operand_features[where].
            copy_csg_name(kind, position == 0 ? "Instanced Feature" : "Instance");
            int at = 0, where = 0;
            // Both operands look for where the repeated feature was made.
            status = find_instanced_feature(entries, op.operand[0], ops.data(), i, &at, &where);
            if (status == 0 && position == 1)
                status =
                    wr_csg_instance_ug(entries, *num_ents, &op, ops[at].operand_features[where], &tag, feature_name);
        } else {
            int n = 0;
            tag_t *made = nullptr;
            // num_ents goes by pointer through to the walk's own count, so a change made by this
            // writer is seen by later operands and operations.
            status = wr_primitive_solid_ug(entries, num_ents, &op, position, kind, feature_name, &n, &made);
            if (status == 0 && made)
                tags->assign(made, made + n);
            std::free(made);
        }
        break;
    case SPHERE:
    case TORUS: {
        copy_csg_name(kind, type == SPHERE ? "Spherical surface" : "Toroidal surface");
        tag_t partition = NULL_TAG;
        UF_PS_create_partition(&partition);
        UF_PS_set_current_partition(partition);
        int body = -1;
        // Unlike the sheet case, a failure here also sets the write error indicator, before the
        // walk reports the operand.
        status = create_ps_analytic_body(entries, id, &body);
        if (status == 0)
            status = ps_object(body, &tag);
        else
            set_write_error_indicator();
        // A sheet of a closed surface keeps the side opposite to a plane's.
        if (op.op_code == CSG_SPLIT_POS)
            op.op_code = CSG_SPLIT_NEG;
        else if (op.op_code == CSG_SPLIT_NEG)
            op.op_code = CSG_SPLIT_POS;
        break;
    }
    case DITTO:
        copy_csg_name(kind, "Macroprimitive");
        // For a transform, operand 0 is skipped and its list stays empty; the macro primitive is
        // written when it stands in another position or operation.
        if (!(op.op_code == CSG_TRANSFORM && position == 0)) {
            int n = 0;
            tag_t *made = nullptr;
            status = wr_csg_macro_link_ug(part_name, entries, *num_ents, id, &n, &made);
            if (status == 0)
                tags->assign(made, made + n);
            std::free(made);
        }
        break;
    // The status stays 0 for an unsupported type, so the operation is still run, with an empty
    // list for this operand.
    default:
        progress_error("ERROR : unsupported entity in CSG \n");
        break;
    }
    // Writers that make one body leave it in tag; those that make several have already filled
    // tags. Both end up in the same vector.
    if (status == 0 && tag != NULL_TAG)
        tags->push_back(tag);
    return status;
}

// The colour and names of the result bodies.
void colour_and_name(gco_data *entries, int index, const char *name, int count, const tag_t *bodies)
{
    int32_t colour_kind = 0, colour_value = 0;
    // A return of 0 means the solid has a colour of its own; otherwise the bodies keep the colour
    // they were created with.
    if (get_colour_attribute(entries, index, &colour_kind, &colour_value) == 0) {
        int colour = colour_value;
        // Kind 5 is used as the NX colour number directly; the other kinds go through
        // map_gco_colour_ug, with the raw value as the starting colour.
        if (colour_kind != 5)
            map_gco_colour_ug(colour_kind, colour_value, &colour);
        for (int k = 0; k < count; ++k)
            UF_OBJ_set_color(bodies[k], colour);
    }
    if (!name)
        return;
    for (int k = 0; k < count; ++k) {
        // When no usable name results, or NX refuses it, set_ent_name_ug names the body instead.
        // Without any name given, the function has returned above and the names are left alone.
        const std::string body_name = imported_body_name(name, k);
        if (body_name.empty() || UF_OBJ_set_name(bodies[k], body_name.c_str()) != 0)
            set_ent_name_ug(bodies[k]);
    }
}

// Every body of the display part (sheets and solids).
std::set<tag_t> part_bodies_now()
{
    std::set<tag_t> out;
    const tag_t part = UF_PART_ask_display_part();
    // The cycle starts from NULL_TAG and NX hands back NULL_TAG after the last object, so that
    // value both opens and ends the loop.
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &t) == 0 && t != NULL_TAG;) {
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(t, &type, &subtype) == 0 && subtype == 0)
            out.insert(t);
    }
    return out;
}

// The bodies a failed walk made that are not its output: each goes with its
// features, so that the part holds no geometry of the solid's steps beyond
// what the walk hands out.
void remove_leftover_bodies(const std::set<tag_t> &before, int count, const tag_t *kept)
{
    // With a count of 0 the range is empty, so kept may then be null.
    const std::set<tag_t> keep(kept, kept + (count > 0 ? count : 0));
    int removed = 0;
    // The loop runs over a finished set of tags and not over the NX cycle, because objects are
    // deleted inside it.
    for (tag_t body : part_bodies_now()) {
        // Bodies that existed before the solid belong to other work, and kept ones are handed to
        // the caller; neither may be deleted.
        if (before.count(body) || keep.count(body))
            continue;
        uf_list_p_t features = nullptr;
        int status = UF_MODL_ask_body_feats(body, &features);
        int n = 0;
        if (status == 0 && features)
            UF_MODL_ask_list_count(features, &n);
        // Deleting the features takes the body with them. Deleting the body as an object is kept
        // for one without features or one whose features could not be deleted.
        if (status == 0 && n > 0)
            status = UF_MODL_delete_feature(features);
        if (features)
            UF_MODL_delete_list(&features);
        int type = 0, subtype = 0;
        if ((status != 0 || n == 0) && UF_OBJ_ask_type_and_subtype(body, &type, &subtype) == 0)
            status = UF_OBJ_delete_object(body);
        if (status == 0)
            ++removed;
        else
            progress_error("ERROR : body %d of the failed CSG solid could not be removed (%d)\n",
                           static_cast<int>(body), status);
    }
    if (removed > 0)
        progress_info("INFO : %d %s of the failed CSG solid's operations removed\n", removed,
                      removed == 1 ? "body" : "bodies");
}

// The back-up B-rep solids written in the solid's place.
void write_backups(gco_data *entries, int num_ents, const csol *c)
{
    // A solid without back-ups is left with whatever bodies the walk handed out.
    if (c->num_breps < 1 || !c->brep_ids)
        return;
    progress_debug("<FEAT> : CSG processing has failed...... \n");
    progress_debug("<FEAT> : BREP processing beginning...... \n");
    for (int k = 0; k < c->num_breps; ++k) {
        const int b = c->brep_ids[k];
        // Back-up numbers come from the stored record, so they are checked against the store
        // before use; a bad one is skipped and the next is tried.
        if (b < 0 || b >= num_ents || !entries[b].header)
            continue;
        // The entry is marked 'n' just for the length of the put_brep_solid_ug call and 'g' after
        // it, the mark the CSG preparation also uses to keep an entry out of the passes.
        entries[b].header->usage = 'n';
        tag_t tag = NULL_TAG;
        put_brep_solid_ug(entries, num_ents, b, &tag);
        entries[b].header->usage = 'g';
    }
}

}  // namespace

// Hands out the live list, not a copy: its nodes are gone once clear_csg_solid_summary has run.
csg_solid_summary_node *csg_solid_summary_list(void)
{
    return summary_head;
}

void clear_csg_solid_summary(void)
{
    while (summary_head) {
        // The link is read before its node is freed. At the end summary_head is null, so a second
        // call does nothing and the next run starts with an empty list.
        csg_solid_summary_node *next = summary_head->next;
        std::free(summary_head->name);
        std::free(summary_head);
        summary_head = next;
    }
}

// Reads both modelling tolerances into the saved values and then loosens them where needed. A
// saved value of -1 tells reset_feature_tolerances_ug that the tolerance could not be read. The
// angle is handled even if the distance failed, and the last failing status is returned.
int set_feature_tolerances_ug(double *saved_distance, double *saved_angle)
{
    int result = 0;
    *saved_distance = -1.0;
    *saved_angle = -1.0;
    double distance = 0.0, angle = 0.0;
    int status = UF_MODL_ask_distance_tolerance(&distance);
    if (status != 0)
        result = status;
    else
        *saved_distance = distance;
    const double part_tolerance = nx_writer.dist_tolerance;
    // The distance is only ever loosened: with a part tolerance of 0.01, a current 0.001 becomes
    // 0.01, while a current 0.05 stays.
    if (status == 0 && part_tolerance > distance) {
        status = check_uf_status("Setting Distance Tolerance", UF_MODL_set_distance_tolerance(part_tolerance));
        if (status != 0)
            result = status;
        if (translator_options.feat_diags)
            progress_debug("<FEAT> : Unigraphics Distance Tolerance = %g reset to %g during FEATURE creation\n",
                           distance, part_tolerance);
    }
    status = UF_MODL_ask_angle_tolerance(&angle);
    if (status != 0)
        result = status;
    else
        *saved_angle = angle;
    // 0.5 is a lower bound: 0.1 is raised to 0.5, and 1.0 is left as it is.
    if (status == 0 && angle < 0.5) {
        status = check_uf_status("Setting Angle Tolerance", UF_MODL_set_angle_tolerance(0.5));
        if (status != 0) {
            result = status;
            set_write_error_indicator();
        }
        if (translator_options.feat_diags)
            progress_debug("<FEAT> : Unigraphics Angle Tolerance = %g reset to %g during EXTRUDE creation\n", angle,
                           0.5);
    }
    return result;
}

// Puts both tolerances back independently of each other, so a failure on the distance does not
// keep the angle from being restored. The last failing status is returned.
int reset_feature_tolerances_ug(double distance, double angle)
{
    // A tolerance that could not be asked (below 0) was never changed.
    int result = 0;
    if (distance >= 0) {
        const int status = check_uf_status("Resetting Distance Tolerance", UF_MODL_set_distance_tolerance(distance));
        if (status != 0)
            result = status;
    }
    if (angle >= 0) {
        const int status = check_uf_status("Setting Angle Tolerance", UF_MODL_set_angle_tolerance(angle));
        if (status != 0) {
            result = status;
            set_write_error_indicator();
        }
    }
    return result;
}

// Walks the stored operations in order, feeding each from written operands or earlier results, and
// returns the bodies of the last one taken. *out_bodies is a heap array for the caller to free,
// set only when *out_count is above 0. A status of 0 can also mean a partial result accepted under
// filefail. The exits from the walk meet at the shared clean-up at the end.
int wr_csg_solid_ug(const char *part_name, gco_data *entries, int num_ents, int index, int *out_count,
                    tag_t **out_bodies)
{
    const std::time_t started = feature_audit_stream() ? std::time(nullptr) : 0;
    double saved_distance = 0.0, saved_angle = 0.0;
    // Whatever part of the relaxing succeeded is put back afterwards: a
    // failed angle set must not leave the relaxed distance to later solids.
    set_feature_tolerances_ug(&saved_distance, &saved_angle);
    // Writers called during the walk see mprops as 0. The setting returns before the finished
    // bodies are measured, and again in the clean-up for paths that never get there.
    const int mprops = translator_options.mprops;
    translator_options.mprops = 0;
    *out_count = 0;
    const bool diags = translator_options.feat_diags != 0;
    if (translator_options.csgfix) {
        if (diags) {
            progress_debug("<FEAT> : Begin CSG solid healing : ");
            print_current_time();
        }
        // Runs before the operations are walked, so that the operands are built from the snapped
        // directions.
        snap_csg_directions(index, entries, num_ents);
    }
    if (diags) {
        progress_debug("<FEAT> : Begin CSG solid processing : \n");
        print_current_time();
    }
    const csol *c = static_cast<const csol *>(entries[index].entity);
    // Taken before the first operation: bodies found later and not in this set were made by the
    // walk, which is how remove_leftover_bodies tells them apart.
    const std::set<tag_t> bodies_before = part_bodies_now();
    int status = 0;
    int op_count = c ? c->num_operations : 0;
    int failed_features = 0;
    bool compared = false;
    double deviations[5] = {-1.0, -1.0, -1.0, -1.0, -1.0}, cog_distance = -1.0;
    char *tag_text = get_tag_attribute(entries, index);
    std::vector<csg_op_state> ops;
    std::vector<op_result> results;
    if (op_count < 1 || !c->operations) {
        // An empty history counts as a failure, which lets the back-ups be written if the record
        // names some.
        status = -1;
    } else {
        // Both arrays get their full size here and do not grow again, so the references and the
        // ops.data() pointer used during the walk stay valid.
        ops.assign(op_count, csg_op_state{});
        results.assign(op_count, op_result{});
        print_csg_history(entries, num_ents, index);
        std::string clean;
        if (tag_text) {
            // clean_ug_obj_name edits its text in place, so it gets a writable copy including the
            // closing zero, and tag_text itself stays as read.
            std::vector<char> buffer(tag_text, tag_text + std::strlen(tag_text) + 1);
            clean_ug_obj_name(buffer.data());
            clean = buffer.data();
        }
        // Listed before the walk starts, so a solid that fails is in the summary too, with success
        // still 0.
        csg_solid_summary_node *node = append_summary(entries[index].he_id, index, clean.c_str());
        bool ended = false;
        int i = 0;
        for (; i < op_count && status == 0 && !ended; ++i) {
            csg_op_state &op = ops[i];
            // Each row holds an operation code and two operands. A positive operand is a store
            // entry, a negative one an earlier result, and 0 means there is none.
            op.op_code = c->operations[i][0];
            op.operand[0] = c->operations[i][1];
            op.operand[1] = c->operations[i][2];
            for (int k = 0; k < 2 && !ended; ++k) {
                const int value = op.operand[k];
                if (value == 0)
                    continue;
                // Operand -n names the result of operation n counted from 1: -1 is results[0]. For
                // i = 2, -1 and -2 are accepted, while -3 is out of reach and leaves the operand
                // without a list.
                if (value < 0) {
                    // Only an earlier operation's result (a damaged history
                    // may hold any value).
                    if (value >= -i)
                        op.operand_bodies[k] = results[-value - 1].list;
                    continue;
                }
                char kind[CSG_NAME_SIZE] = "", feature_name[CSG_NAME_SIZE] = "";
                std::vector<tag_t> tags;
                int s = write_operand(part_name, entries, &num_ents, ops, i, k, kind, feature_name, &tags);
                if (s != 0) {
                    progress_error("ERROR : in %s creation\n", kind);
                    progress_error("ERROR : gco id %d %d - primitive write failure\n", value,
                                   value < num_ents ? entries[value].he_id : -1);
                    set_write_error_indicator();
                    // The failing operation has no result yet, so the bodies of the one before it
                    // are handed out; for the first operation there are none.
                    if (i >= 1)
                        take_results(results[i - 1], out_count, out_bodies);
                    // Under filefail those bodies are the accepted output and the status becomes
                    // 0, so neither the removal of leftovers nor the back-ups follow. Otherwise
                    // the writer's status brings on both.
                    status = translator_options.filefail ? 0 : s;
                    ended = true;
                    break;
                }
                s = check_uf_status("Failure to create body tag list", UF_MODL_create_list(&op.operand_bodies[k]));
                if (s != 0) {
                    status = s;
                    ended = true;
                    break;
                }
                progress_write_ents("INFO : Gco id %d Origid %d UG tags", value, entries[value].he_id);
                for (tag_t t : tags) {
                    s = check_uf_status("Failure to add to body tag list",
                                        UF_MODL_put_list_item(op.operand_bodies[k], t));
                    if (s != 0)
                        break;
                    progress_continue(" %d", static_cast<int>(t));
                }
                progress_continue(" %s%s %s\n", feature_name[0] ? " Name " : "", feature_name, kind);
                if (s != 0) {
                    status = s;
                    ended = true;
                }
            }
            if (ended)
                break;
            op_result &r = results[i];
            int s = wr_csg_operation_ug(i, &op, entries, num_ents, node, &r.count, &r.tags);
            int l = check_uf_status("Failure to create results tag list", UF_MODL_create_list(&r.list));
            // The loop stops at the first tag NX refuses, and l then carries that failure into the
            // check below.
            for (int k = 0; l == 0 && k < r.count; ++k)
                l = check_uf_status("Failure to add to results tag list", UF_MODL_put_list_item(r.list, r.tags[k]));
            if (l != 0) {
                // A list NX could not make ends the solid; it is then not
                // written from its features, whatever the operation said.
                status = s != 0 ? s : l;
                ended = true;
                break;
            }
            // A failed feature is counted and the walk goes on. CSG_FEATURE_FAILED_BACKUP is
            // passed over like this only when the solid has no back-ups; with some, it stays an
            // error so that they are written instead.
            if (s == CSG_FEATURE_FAILED || (s == CSG_FEATURE_FAILED_BACKUP && c->num_breps < 1)) {
                ++failed_features;
                s = 0;
            }
            if (s != 0) {
                status = s;
                // op_count is cut so that results[op_count - 1] is the output to hand out. If i is
                // 3, filefail gives 4 and the failed operation's own bodies; without it the count
                // is 3 and the bodies of the operation before are taken.
                if (translator_options.filefail) {
                    progress_error("ERROR : solids from failed operation  %d will be in output part\n", i + 1);
                    op_count = i + 1;
                } else {
                    progress_error("ERROR : processing aborted at operation %d\n", i);
                    op_count = i;
                }
            }
        }
        if (!ended) {
            // op_count is 0 when the very first operation failed without filefail, and there is
            // then no result to take.
            if (op_count >= 1)
                take_results(results[op_count - 1], out_count, out_bodies);
            if (status == 0) {
                if (node)
                    node->success = 1;
                colour_and_name(entries, index, tag_text ? clean.c_str() : nullptr, *out_count,
                                *out_count > 0 ? *out_bodies : nullptr);
                translator_options.mprops = mprops;
                if (mprops && *out_count > 0) {
                    double read[5];
                    // Deviations are kept only if the solid carries stored mass properties to
                    // compare with. The bodies are measured and printed either way.
                    compared = get_solid_mprops_attribute(entries, index, read) == 0;
                    double dev[5] = {0, 0, 0, 0, 0}, dist = 0.0;
                    print_mass_props_ug(entries, index, *out_count, *out_bodies, dev, &dist);
                    if (compared) {
                        for (int k = 0; k < 5; ++k)
                            deviations[k] = dev[k];
                        cog_distance = dist;
                    }
                }
            } else if (translator_options.filefail) {
                // The failed operation's bodies stay, uncoloured and unnamed.
                set_write_error_indicator();
                status = 0;
            }
        }
    }
    // This must come before write_backups: the back-up bodies are neither in bodies_before nor
    // among the kept ones, so a later call would delete them as leftovers.
    if (status != 0)
        remove_leftover_bodies(bodies_before, *out_count, *out_count > 0 ? *out_bodies : nullptr);
    if (status != 0 && c)
        write_backups(entries, num_ents, c);
    reset_feature_tolerances_ug(saved_distance, saved_angle);
    translator_options.mprops = mprops;
    if (feature_audit_stream()) {
        const long elapsed = static_cast<long>(std::time(nullptr) - started);
        // A failed solid counts no operation as succeeded. In a finished one the features passed
        // over during the walk are subtracted: 10 operations with 2 failed features give 8 and 2.
        const int succeeded = status != 0 ? 0 : op_count - failed_features;
        const int failed = status != 0 ? op_count : failed_features;
        // A value of -1 marks a deviation that was not compared, which sets it apart from a true
        // deviation of 0.
        update_body_record(entries[index].he_id, elapsed, succeeded, failed, compared ? deviations[0] : -1.0,
                           compared ? deviations[1] : -1.0, compared ? cog_distance : -1.0);
    }
    // Last use of the walk's lists; the caller's bodies are a separate copy and are not affected.
    release_walk(ops, results);
    std::free(tag_text);
    return status;
}

// Writes one CSG solid on its own layer, from its features when smart_solids is set and through
// wr_solid_ug otherwise. If several bodies result, *tag receives the first; the others remain in
// the part but are not reported.
int put_csg_solid_ug(const char *part_name, gco_data *entries, int num_ents, int index, tag_t *tag)
{
    // Set before either route, so that the bodies are created on the solid's layer.
    set_work_layer_ug(entries[index].header->layer_number);
    if (!translator_options.smart_solids)
        return wr_solid_ug(entries, num_ents, index, tag);
    int count = 0;
    tag_t *bodies = nullptr;
    int status = wr_csg_solid_ug(part_name, entries, num_ents, index, &count, &bodies);
    *tag = count > 0 ? bodies[0] : NULL_TAG;
    // Frees the array of tags, not the NX bodies. The status is returned separately from the tag,
    // so a failed solid may still give a body.
    std::free(bodies);
    return status;
}
