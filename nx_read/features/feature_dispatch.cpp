// The feature reader pass and its dispatch table (feature_dispatch.h).
#include "nx_read/features/feature_dispatch.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_rollback.h"
#include "nx_read/features/feature_types.h"
#include "nx_read/features/parent_types.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_iset.h"

#include <cstdlib>
#include <cstring>

// Features are read by looking up their NX type text in one table, which gives the reader, the
// arguments it receives, the history code and the treatment in the face-feature entry.
// RD_feature_list_UG walks a body's features in order: it unsuppresses the earlier ones, fills the
// row through get_feature_info, runs the reader and turns its status into counts, row types and
// entry names. RD_primitive_feature_UG uses the same table for a single tag without rows. Both
// recognise a made entry by the next free id having risen.
int face_feature_mode = 0;

namespace {

// Which of the reader's arguments after `count` hold values.
enum arg_form {
    FORM_NONE,        // no reader
    FORM_DIR_LOC,     // xdir, location, store, next_gco_id
    FORM_LOC,         // location, store, next_gco_id
    FORM_STORE,       // store, next_gco_id
    FORM_STORE_SIZE,  // store, next_gco_id, store_size
    FORM_BODY,        // store, store_size, next_gco_id, ps_status, colour
    FORM_LINK,        // body_tag first; store, next_gco_id
    FORM_PLACED,      // xdir, ydir, location, store, next_gco_id, store_size
    FORM_TRIM,        // store, next_gco_id, ps_status, colour, store_size, operation code
    FORM_BREP,        // store, next_gco_id, ps_status, colour, store_size
    FORM_AXIAL,       // xdir, location, store, next_gco_id, store_size
    FORM_SWEEP,       // xdir, ydir, location, store, store_size, next_gco_id, processed_prim_ops
    FORM_BLOCK        // xdir, ydir, location, store, next_gco_id
};

// The history line's code: a fixed one, the feature's boolean, or the one
// the reader writes.
const int CODE_BOOLEAN = -1, CODE_OUT = -2;

// What the face-feature entry does with a type.
enum face_use { FACE_READ, FACE_NO_PRIMITIVE, FACE_INSTANCE, FACE_UNSUPPORTED };

// One row holds all the two passes need to know about a feature type, so a new type is added by a
// row here rather than by branches in the passes.
struct dispatch_row {
    const char *ftype;
    // Null for a known type that needs no reader, as META. That differs from a type without a row,
    // which the list pass counts as failed.
    feat_reader_t reader;
    arg_form form;
    // The two markers are negative and have to stay different from every operation code used in
    // the table, or a fixed code would be taken for a marker.
    int code;
    // A reader whose feature must make an entry: one that made none did
    // not read the feature, whatever it answered.
    bool must_make;
    // Used by RD_primitive_feature_UG alone; the list pass does not look at it.
    face_use face;
};

// Types are compared as exact text, so the spelling matters: "SIMPLE HOLE" has a blank where the
// other holes have an underscore. The table is not const because feature_reader_slot hands out
// addresses of its reader fields. Types that share a reader still have a field each, so replacing
// the one of U_SLOT leaves T_SLOT as it was.
dispatch_row dispatch_table[] = {
    {"CYLINDER", RD_cylinder_feature_UG, FORM_DIR_LOC, CODE_BOOLEAN, true, FACE_READ},
    {"SPHERE", RD_sphere_feature_UG, FORM_LOC, CODE_BOOLEAN, true, FACE_READ},
    {"CONE", RD_cone_feature_UG, FORM_DIR_LOC, CODE_BOOLEAN, true, FACE_READ},
    {"BLEND", RD_blend_feature_UG, FORM_STORE, OPER_FILLET, false, FACE_READ},
    {"FACE_BLEND", RD_face_blend_feature_UG, FORM_STORE_SIZE, OPER_FILLET, false, FACE_READ},
    {"SEW", RD_sew_feature_UG, FORM_BODY, CODE_BOOLEAN, false, FACE_NO_PRIMITIVE},
    {"FLANGE", RD_flange_feature_UG, FORM_BODY, CODE_BOOLEAN, false, FACE_NO_PRIMITIVE},
    {"THRU_CURVE", RD_thru_curve_feature_UG, FORM_BODY, CODE_BOOLEAN, false, FACE_NO_PRIMITIVE},
    {"THRU_CURVE_MESH", RD_thru_curve_feature_UG, FORM_BODY, CODE_BOOLEAN, false, FACE_NO_PRIMITIVE},
    {"THICKEN_SHEET", RD_thicken_sheet_feature_UG, FORM_BODY, CODE_BOOLEAN, false, FACE_READ},
    {"SUBDIVIDE_FACE", RD_subdivide_face_feature_UG, FORM_STORE_SIZE, CODE_BOOLEAN, false, FACE_NO_PRIMITIVE},
    {"EXTRACT_BODY", RD_extract_body_feature_UG, FORM_LINK, CODE_BOOLEAN, false, FACE_NO_PRIMITIVE},
    {"PROMOTION", RD_promotion_feature_UG, FORM_LINK, CODE_BOOLEAN, false, FACE_NO_PRIMITIVE},
    {"LINKED_BODY", RD_promotion_feature_UG, FORM_LINK, CODE_BOOLEAN, false, FACE_NO_PRIMITIVE},
    {"BOSS", RD_boss_feature_UG, FORM_DIR_LOC, OPER_BOSS, true, FACE_READ},
    {"CIRCULAR_ISET", RD_circular_iset_feature_UG, FORM_PLACED, OPER_INSTANCE, true, FACE_READ},
    {"LINEAR_ISET", RD_linear_iset_feature_UG, FORM_PLACED, OPER_INSTANCE, true, FACE_READ},
    {"RECT_PAD", RD_pad_feature_UG, FORM_PLACED, OPER_PAD, false, FACE_READ},
    {"RECT_POCKET", RD_pocket_feature_UG, FORM_PLACED, OPER_POCKET, false, FACE_READ},
    {"CYL_POCKET", RD_pocket_feature_UG, FORM_PLACED, OPER_POCKET, false, FACE_READ},
    {"RECT_SLOT", RD_slot_feature_UG, FORM_PLACED, OPER_SLOT, false, FACE_READ},
    {"BALL_END_SLOT", RD_slot_feature_UG, FORM_PLACED, OPER_SLOT, false, FACE_READ},
    {"U_SLOT", RD_slot_feature_UG, FORM_PLACED, OPER_SLOT, false, FACE_READ},
    {"T_SLOT", RD_slot_feature_UG, FORM_PLACED, OPER_SLOT, false, FACE_READ},
    {"DOVE_TAIL_SLOT", RD_slot_feature_UG, FORM_PLACED, OPER_SLOT, false, FACE_READ},
    {"CHAMFER", RD_chamfer_feature_UG, FORM_STORE_SIZE, OPER_CHAMFER, false, FACE_READ},
    {"TRIM_SHT", RD_trim_sheet_feature_UG, FORM_TRIM, CODE_OUT, false, FACE_NO_PRIMITIVE},
    {"PATCH", RD_patch_feature_UG, FORM_TRIM, CODE_OUT, false, FACE_NO_PRIMITIVE},
    {"BREP", RD_brep_feature_UG, FORM_BREP, CODE_BOOLEAN, false, FACE_UNSUPPORTED},
    {"RECT_GROOVE", RD_groove_feature_UG, FORM_AXIAL, OPER_GROOVE, false, FACE_READ},
    {"BALL_END_GROOVE", RD_groove_feature_UG, FORM_AXIAL, OPER_GROOVE, false, FACE_READ},
    {"U_GROOVE", RD_groove_feature_UG, FORM_AXIAL, OPER_GROOVE, false, FACE_READ},
    {"SIMPLE HOLE", RD_hole_feature_UG, FORM_AXIAL, OPER_HOLE, false, FACE_READ},
    {"CBORE_HOLE", RD_hole_feature_UG, FORM_AXIAL, OPER_HOLE, false, FACE_READ},
    {"CSUNK_HOLE", RD_hole_feature_UG, FORM_AXIAL, OPER_HOLE, false, FACE_READ},
    {"INSTANCE", RD_instance_feature_UG, FORM_STORE, CODE_BOOLEAN, false, FACE_INSTANCE},
    {"TAPER", RD_taper_feature_UG, FORM_AXIAL, OPER_DRAFT, false, FACE_READ},
    {"HOLLOW", RD_hollow_feature_UG, FORM_STORE_SIZE, OPER_SHELL, false, FACE_READ},
    {"SCALE", RD_scale_feature_UG, FORM_STORE_SIZE, OPER_TRANSFORM, false, FACE_READ},
    {"MIRROR", RD_mirror_feature_UG, FORM_STORE_SIZE, OPER_TRANSFORM, false, FACE_READ},
    {"OFFSET", RD_offset_feature_UG, FORM_STORE_SIZE, OPER_THICKEN, false, FACE_READ},
    {"SKIN", RD_skin_feature_UG, FORM_BODY, CODE_BOOLEAN, false, FACE_NO_PRIMITIVE},
    {"SWP104", RD_swp104_feature_UG, FORM_SWEEP, CODE_BOOLEAN, false, FACE_READ},
    {"EXTRUDE", RD_extrude_feature_UG, FORM_SWEEP, CODE_BOOLEAN, false, FACE_UNSUPPORTED},
    {"BLOCK", RD_block_feature_UG, FORM_BLOCK, CODE_BOOLEAN, false, FACE_READ},
    {"META", nullptr, FORM_NONE, CODE_BOOLEAN, false, FACE_NO_PRIMITIVE},
};

// The variable radius reader BLEND tries first under QX_UG_VAR_BLEND.
feat_reader_t var_blend_reader = RD_var_blend_feature_UG;

// The match is exact and depends on case. Callers have to test for null before they look at the
// reader, since a row may exist without one.
const dispatch_row *find_row(const std::string &ftype)
{
    for (const dispatch_row &d : dispatch_table)
        if (ftype == d.ftype)
            return &d;
    return nullptr;
}

// The reader's arguments as its form gives them: the others zeroed.
feat_reader_args in_form(const feat_reader_args &all, arg_form form)
{
    // The fields set first go to every reader, whatever its form.
    feat_reader_args a;
    a.tag = all.tag;
    a.layer = all.layer;
    a.row = all.row;
    a.feats = all.feats;
    a.count = all.count;
    a.name = all.name;
    a.store = all.store;
    a.next_gco_id = all.next_gco_id;
    // A form may have the x direction without the y one. A CONE, being FORM_DIR_LOC, receives xdir
    // and location with ydir zeroed, while a SPHERE, being FORM_LOC, receives the location only.
    bool x =
        form == FORM_DIR_LOC || form == FORM_PLACED || form == FORM_AXIAL || form == FORM_SWEEP || form == FORM_BLOCK;
    bool y = form == FORM_PLACED || form == FORM_SWEEP || form == FORM_BLOCK;
    // Every form with an x direction also has a location, so only FORM_LOC has to be added.
    bool loc = x || form == FORM_LOC;
    bool body = form == FORM_BODY || form == FORM_TRIM || form == FORM_BREP;
    for (int k = 0; k < 3; k++) {
        a.xdir[k] = x ? all.xdir[k] : 0;
        a.ydir[k] = y ? all.ydir[k] : 0;
        a.location[k] = loc ? all.location[k] : 0;
    }
    // This makes EXTRACT_BODY, PROMOTION and LINKED_BODY the types whose readers are given the
    // body's tag.
    if (form == FORM_LINK)
        a.body_tag = all.body_tag;
    if (body) {
        a.ps_status = all.ps_status;
        a.colour = all.colour;
    }
    if (form == FORM_SWEEP)
        a.processed_prim_ops = all.processed_prim_ops;
    // A row with CODE_OUT needs this form. Without the pointer its reader could not report a code,
    // and the history would get the starting value.
    if (form == FORM_TRIM)
        a.oper_code = all.oper_code;
    return a;
}

// This only reports. A sweep of another kind is still handed to its reader.
void warn_sweep_kind(const std::string &name, bool face)
{
    // The second text is the number of leading characters to compare, and it has to equal the
    // length of the first. "EXTRUDED(5)" is accepted because its first 8 characters match; what
    // follows them is ignored.
    static const char *const kinds[][2] = {{"REVOLVED", "8"}, {"SWEEP", "5"}, {"CABLE", "5"}, {"EXTRUDED", "8"}};
    for (const auto &k : kinds)
        if (name.compare(0, (size_t)std::atoi(k[1]), k[0]) == 0)
            return;
    const char *text = "<FEAT - WARNING> - UG SWP104 type '%s' not supported (yet?) - ignoring\n";
    // The face-feature entry reports whether or not debug is on, the list pass only with debug on.
    if (face)
        progress_read_ents(text, name.c_str());
    else if (qxl_debug_set)
        progress_debug(text, name.c_str());
}

// A blend resting on a cliff edge. The one-radius record has no room for
// the cliff, and its reader would take the cliff edge (a blend edge
// reference too) for a second rounded edge: such a blend is read by the
// variable blend reader, which keeps the cliff as its edge's cliff edge.
bool rests_on_cliff_edge(tag_t blend)
{
    UF_MODL_edge_blend_data_t data{};
    // A failed enquiry counts as no cliff edge, which leaves the blend to the row's own reader.
    if (UF_MODL_ask_edge_blend(blend, 0, &data) != 0)
        return false;
    // The answer is collected in a flag instead of returned from the loop, because NX's data has
    // to be freed first.
    bool cliff = false;
    for (int i = 0; i < data.n_edges && data.edges != nullptr; i++)
        cliff = cliff || data.edges[i].cliff_edge != NULL_TAG;
    UF_MODL_free_edge_blend_data(&data);
    return cliff;
}

// Runs the row's reader (BLEND: the variable radius one first when asked,
// or when the blend rests on a cliff edge).
int run_reader(const dispatch_row &d, const feat_reader_args &all, bool var_blend)
{
    feat_reader_args a = in_form(all, d.form);
    // var_blend is tested first, so NX is not asked for cliff edges when the variable reader is
    // wanted anyway. The comparison is on the whole text, so FACE_BLEND does not come here.
    if (std::strcmp(d.ftype, "BLEND") == 0 && (var_blend || rests_on_cliff_edge(a.tag))) {
        // Only 0 is taken as final. With any other status the row's own reader runs next and its
        // status is the one returned.
        int status = var_blend_reader(&a);
        if (status == 0)
            return 0;
    }
    return d.reader(&a);
}

// These are the statuses the passes can act on: 0 is read, -1 partly read, -2 failed, -3 not
// processed, and -99 stops the list pass. Both passes turn anything else into -2.
bool in_contract(int status)
{
    return status == 0 || status == -1 || status == -2 || status == -3 || status == -99;
}

// The debug lines of the row's relatives; an EXTRACT_BODY parent stands
// for the parent it was extracted from.
void trace_relatives(feat &r)
{
    // This loop runs with debug off as well, because it changes the row's parent tags and does not
    // just print them. A parent stays as it is when the extraction has no known source.
    for (size_t j = 0; j < r.parent_tags.size(); j++) {
        std::string type = ask_feat_text(UF_MODL_ask_feat_type, r.parent_tags[j], "Failure to ask feature type");
        std::string name = ask_feat_text(UF_MODL_ask_feat_name, r.parent_tags[j], "Failure to ask feature name");
        if (type == "EXTRACT_BODY") {
            tag_t up = get_extract_body_parent_ug(r.parent_tags[j]);
            if (up != NULL_TAG)
                r.parent_tags[j] = up;
        }
        if (qxl_debug_set)
            progress_debug("<FEAT> - Parent Tag %d = %d Type = %s Name = %s\n", (int)j, (int)r.parent_tags[j],
                           type.c_str(), name.c_str());
    }
    // Nothing below changes the row, so it can be left out without debug.
    if (!qxl_debug_set)
        return;
    for (size_t j = 0; j < r.child_tags.size(); j++)
        progress_debug("<FEAT> - Child Tag %d = %d Type = %s Name = %s\n", (int)j, (int)r.child_tags[j],
                       ask_feat_text(UF_MODL_ask_feat_type, r.child_tags[j], "Failure to ask feature type").c_str(),
                       ask_feat_text(UF_MODL_ask_feat_name, r.child_tags[j], "Failure to ask feature name").c_str());
}

void ask_vectors(tag_t t, double xdir[3], double ydir[3], double location[3], const char *direction_context,
                 const char *location_context)
{
    int s = UF_MODL_ask_feat_direction(t, xdir, ydir);
    // A feature without a direction is normal, so that status is not passed on as an error; the
    // location is treated alike. No status is returned, which is why both passes zero the vectors
    // beforehand.
    if (s != 0 && s != NX_ERR_NO_DIRECTION)
        check_uf_status(direction_context, s);
    s = UF_MODL_ask_feat_location(t, location);
    if (s != 0 && s != NX_ERR_NO_LOCATION)
        check_uf_status(location_context, s);
}

void ask_relatives(tag_t t, std::vector<tag_t> *parents, std::vector<tag_t> *children)
{
    int np = 0, nc = 0;
    tag_t *p = nullptr, *c = nullptr;
    // On failure the two vectors are left as they came in, which for the callers here means empty.
    if (check_uf_status("UF_MODL_ask_feat_relatives", UF_MODL_ask_feat_relatives(t, &np, &p, &nc, &c)) == 0) {
        parents->assign(p, p + np);
        children->assign(c, c + nc);
    }
    // The tags have been copied into the vectors, so NX's arrays are released on both outcomes.
    UF_free(p);
    UF_free(c);
}

}  // namespace

// Returns the address of the reader pointer itself, so a caller can put another reader in its
// place for later runs. A non-zero alternate selects the variable radius reader, which only BLEND
// has. The result is null for a null or unknown type and for a row without a reader, so META
// cannot be given one this way.
feat_reader_t *feature_reader_slot(const char *ftype, int alternate)
{
    if (ftype == nullptr)
        return nullptr;
    if (alternate)
        return std::strcmp(ftype, "BLEND") == 0 ? &var_blend_reader : nullptr;
    for (dispatch_row &d : dispatch_table)
        if (std::strcmp(ftype, d.ftype) == 0)
            return d.reader != nullptr ? &d.reader : nullptr;
    return nullptr;
}

// A META feature is judged by the start of its name, every other type by its boolean. A META named
// "SUBTRACT(7)" gives OPER_SUBTRACT, whatever ug_boolean holds. Where nothing matches the code is
// 0. The return value is 0 in all cases, so callers read *code only.
int get_feat_boolean_type(const char *type, const char *name, int ug_boolean, int *code)
{
    int c = 0;
    if (type != nullptr && std::strcmp(type, "META") == 0) {
        const char *n = name != nullptr ? name : "";
        if (std::strncmp(n, "UNITE", 5) == 0)
            c = OPER_UNION;
        else if (std::strncmp(n, "SUBTRACT", 8) == 0)
            c = OPER_SUBTRACT;
        else if (std::strncmp(n, "INTERSECT", 9) == 0)
            c = OPER_INTERSECT;
    } else {
        c = ug_boolean == UF_UNITE       ? OPER_UNION
            : ug_boolean == UF_SUBTRACT  ? OPER_SUBTRACT
            : ug_boolean == UF_INTERSECT ? OPER_INTERSECT
                                         : 0;
    }
    *code = c;
    return 0;
}

// Goes from the instance to its set, from there to the set's list of instances, and takes item 0.
// Returns 1 when any step fails.
int ask_first_instance_ug(tag_t tag, tag_t *first)
{
    tag_t iset = NULL_TAG;
    uf_list_p_t instances = nullptr;
    int n = 0;
    // Each call needs what the one before it gave, and the || chain stops at the first failure, so
    // none runs on a result that was not obtained.
    int bad = check_uf_status("Error calling UF_MODL_ask_instance_iset", UF_MODL_ask_instance_iset(tag, &iset)) != 0 ||
              check_uf_status("Error calling UF_MODL_ask_instance", UF_MODL_ask_instance(iset, &instances)) != 0 ||
              check_uf_status("Error calling UF_MODL_ask_list_count", UF_MODL_ask_list_count(instances, &n)) != 0;
    if (!bad && qxl_debug_set)
        progress_debug("<FEAT> - %d items in instance list\n", n);
    if (!bad)
        bad = check_uf_status("Error calling UF_MODL_ask_list_item", UF_MODL_ask_list_item(instances, 0, first)) != 0;
    // Reached on success and failure alike; nothing returns earlier, so the list is not left
    // behind.
    UF_MODL_delete_list(&instances);
    return bad ? 1 : 0;
}

// Only the first instance of a set stands for the master; for the others, and when an enquiry
// fails, 0 is returned with row and tag unchanged. On success the row takes the master's type,
// name, tag and suppression, and *tag becomes the master.
int replace_first_instance_by_master(tag_t *tag, feat *feats, int row)
{
    tag_t first = NULL_TAG, master = NULL_TAG;
    if (ask_first_instance_ug(*tag, &first) != 0 || first != *tag)
        return 0;
    if (qxl_debug_set)
        progress_debug("Feature (tag %d) is first instance\n", (int)first);
    if (check_uf_status("Error calling UF_MODL_ask_master", UF_MODL_ask_master(*tag, &master)) != 0)
        return 0;
    feat &r = feats[row];
    std::string mtype = ask_feat_text(UF_MODL_ask_feat_type, master, "Failure to ask feature type");
    std::string mname = ask_feat_text(UF_MODL_ask_feat_name, master, "Failure to ask feature name");
    std::string inst = r.fname;
    if (qxl_debug_set) {
        progress_debug("<FEAT> - replacing INSTANCE type with '%s', name '%s'\n", mtype.c_str(), mname.c_str());
        progress_debug("<FEAT> - inst_name =  '%s'\n", inst.c_str());
    }
    // The leading part of the instance's name, as long as the instance's
    // name is longer than the master's by more than the slash; a shorter
    // one is kept whole.
    int lead = (int)inst.size() - (int)mname.size() - 1;
    // For the master "BOSS(3)" and the instance "INSTANCE[0]/BOSS(3)" the lengths are 7 and 19, so
    // lead is 11, part is "INSTANCE[0]" and the row is named "BOSS(3)/INSTANCE[0]". At most 384
    // characters of the leading part are kept.
    std::string part = lead > 0 ? inst.substr(0, (size_t)std::min(lead, 384)) : inst;
    r.ftype = mtype;
    r.fname = mname + "/" + part;
    if (qxl_debug_set)
        progress_debug("<FEAT> - replacing INSTANCE name with '%s' (len1 = %d, len2 = %d)\n", r.fname.c_str(),
                       (int)inst.size(), (int)mname.size());
    r.ftype_id = get_feat_type_id(master, mtype.c_str(), mname.c_str());
    r.ug_tag = master;
    // Has to come before *tag is overwritten, as it records the instance that was replaced. With
    // tool_ref set here, get_feature_info does not fill it from the tool references later.
    r.tool_ref = (int)*tag;
    r.suppressed = ask_feat_suppressed(master, "Failure to ask body feature suppressed");
    *tag = master;
    return 1;
}

// Returns 1 with the first META child in NX's order. Otherwise it returns 0 and leaves *child
// alone; a failed enquiry also counts as no such child.
int find_meta_child_ug(tag_t tag, tag_t *child)
{
    std::vector<tag_t> parents, children;
    int np = 0, nc = 0;
    tag_t *p = nullptr, *c = nullptr;
    if (UF_MODL_ask_feat_relatives(tag, &np, &p, &nc, &c) != 0) {
        UF_free(p);
        UF_free(c);
        return 0;
    }
    int found = 0;
    for (int i = 0; i < nc && !found; i++)
        if (ask_feat_text(UF_MODL_ask_feat_type, c[i], "Failure to ask feature type") == "META") {
            *child = c[i];
            found = 1;
        }
    UF_free(p);
    UF_free(c);
    return found;
}

// Works from the tag alone and needs no feature table, unlike get_feature_info. The result is 0
// even when an enquiry failed.
int get_tag_feature_info(tag_t tag, std::string *type, std::string *name, double xdir[3], double ydir[3],
                         double location[3])
{
    *type = ask_feat_text(UF_MODL_ask_feat_type, tag, "Failure to ask feature type");
    *name = ask_feat_text(UF_MODL_ask_feat_name, tag, "Failure to ask feature name");
    if (qxl_debug_set) {
        progress_debug("<FEAT> : Feature Tag = %d Type = %s Name = %s \n", (int)tag, type->c_str(), name->c_str());
        progress_debug("<FEAT> --------------------------------------------------------------------\n");
    }
    ask_vectors(tag, xdir, ydir, location, "Failure to ask feature direction", "Failure to ask feature location");
    return 0;
}

// Two tags run through this function. `own` is the feature as listed and is asked for direction,
// location and relatives. `t` is the master when a first instance was replaced, else the same tag,
// and is asked for type, suppression and references. The caller gets `t` back in *tag and passes
// it to the reader.
int get_feature_info(tag_t *tag, int row, feat *feats, int gco_id, double xdir[3], double ydir[3], double location[3],
                     int *oper_code)
{
    feat &r = feats[row];
    // Taken before the replacement below can change *tag.
    tag_t own = *tag;
    if (r.ftype == "INSTANCE")
        replace_first_instance_by_master(tag, feats, row);
    tag_t t = *tag;
    // 0 for an active feature, 2 for a suppressed one. The row receives it only at the end,
    // because unsuppressing the relatives may still change it.
    int state = 0;
    if (ask_feat_suppressed(t, "Failure to ask body feature suppressed")) {
        if (qxl_debug_set)
            progress_debug("<FEAT> - feature %d is suppressed\n", row);
        state = 2;
    } else {
        r.suppressed = 0;
    }
    std::string type = ask_feat_text(UF_MODL_ask_feat_type, t, "Failure to ask feature type");
    if (qxl_debug_set) {
        progress_debug("<FEAT> -Feature %d  Tag = %d Type = %s Name = %s Boolean = %d Suppressed = %d\n", row, (int)t,
                       type.c_str(), r.fname.c_str(), r.ug_boolean, state);
        progress_debug("<FEAT> --------------------------------------------------------------------\n");
    }
    // For a replaced instance the row's name is now the master's name, a slash and the instance
    // part. It still begins with the master's name, so the test on the start of a META name keeps
    // working.
    get_feat_boolean_type(type.c_str(), r.fname.c_str(), r.ug_boolean, oper_code);
    ask_vectors(own, xdir, ydir, location, "calling UF_MODL_ask_feat_direction", "calling UF_MODL_ask_feat_location");
    if (qxl_debug_set) {
        progress_debug("<FEAT> -  Feature direction vectors : X %f %f %f\n", xdir[0], xdir[1], xdir[2]);
        progress_debug("<FEAT> -  Feature direction vectors : Y %f %f %f\n", ydir[0], ydir[1], ydir[2]);
        progress_debug("<FEAT> -  Feature location : X: %f Y: %f Z: %f\n", location[0], location[1], location[2]);
    }
    std::vector<tag_t> parents, children;
    ask_relatives(own, &parents, &children);
    for (tag_t c : children)
        add_mirror_set(c);
    // The master's relatives are asked for the trace only; the row keeps those of the listed
    // feature.
    if (t != own && qxl_debug_set) {
        std::vector<tag_t> mp, mc;
        ask_relatives(t, &mp, &mc);
        progress_debug("<FEAT> - Master Tag %d\n", (int)t);
        for (size_t j = 0; j < mp.size(); j++)
            progress_debug("<FEAT> - Parent Tag %d = %d\n", (int)j, (int)mp[j]);
        for (size_t j = 0; j < mc.size(); j++)
            progress_debug("<FEAT> - Child Tag %d = %d\n", (int)j, (int)mc[j]);
    }
    // Comes after the relatives were asked, since it needs the parents. Its result replaces the 2
    // and ends up in the row.
    if (state == 2)
        state = unsuppress_suppressed_relatives(t, (int)parents.size(), parents.data());
    // Emptied first, so that filling the same row again does not append its references a second
    // time.
    r.target_ref_feats.clear();
    r.tool_ref_feats.clear();
    int last_target = 0, last_tool = 0;
    // Only primitives and booleans are asked for targets and tools; the other types keep both
    // lists empty.
    if (r.ftype_id == FEAT_PRIM || r.ftype_id == FEAT_BOOL) {
        tag_t *refs = nullptr;
        char **roles = nullptr;
        int n = 0;
        if (check_uf_status("Failure to ask references_of_features",
                            UF_MODL_ask_references_of_features(&t, 1, &refs, &roles, &n)) == 0) {
            if (qxl_debug_set)
                progress_debug("<FEAT> -  No of ref_parents = %d\n", n);
            for (int j = 0; j < n; j++) {
                const char *role = roles != nullptr && roles[j] != nullptr ? roles[j] : "";
                if (qxl_debug_set)
                    progress_debug("<FEAT> -   parent[%d] = %d, name '%s'\n", j, (int)refs[j], role);
                int kind = get_feat_parent_type(role);
                // Kind 2 is a target and kind 1 a tool; other kinds are passed over. All of them
                // go into the lists, but the last one also becomes the row's single reference:
                // targets 40 and 41 give the list 40, 41 and, if target_ref was still -1, a
                // target_ref of 41.
                if (kind == 2) {
                    r.target_ref_feats.push_back((int)refs[j]);
                    last_target = (int)refs[j];
                } else if (kind == 1) {
                    r.tool_ref_feats.push_back((int)refs[j]);
                    last_tool = (int)refs[j];
                }
            }
        }
        UF_free(refs);
        UF_free_string_array(n, roles);
    }
    r.parent_tags = parents;
    r.num_parents = (int)parents.size();
    r.child_tags = children;
    r.num_childs = (int)children.size();
    r.ug_tag = t;
    // This is the id the next entry will get, set before the reader has run. The list pass puts -1
    // back when the reader makes nothing.
    r.gco_id = gco_id;
    r.work_id = -1;
    r.hist_proc_no = 1;
    // -1 stands for not set yet. A reference that is already there is kept, and one that is not
    // set becomes 0 when no target was found.
    if (r.target_ref == -1)
        r.target_ref = last_target;
    if (r.tool_ref == -1)
        r.tool_ref = last_tool;
    r.num_target_ref_feats = (int)r.target_ref_feats.size();
    r.num_tool_ref_feats = (int)r.tool_ref_feats.size();
    r.suppressed = state;
    return 0;
}

// Item i of the feature list belongs to feats[i], so both must have the same order and at least
// count elements. Returns 0 when the walk reached the end, even if features failed; those show in
// body_entry. It returns -99 at once when a feature stops the pass, which leaves the later rows
// unread and skips the steps after the loop.
int RD_feature_list_UG(tag_t body_tag, uf_list_p_t feature_list, int count, feat *feats, int colour, int layer,
                       int *lhis, int *ps_status, Feature_process_list *body_entry, int prim_ops,
                       int *processed_prim_ops, int *oper_codes, gco_block *store, int *next_gco_id)
{
    bool code_debug = std::getenv("QXL_CODE_DEBUG") != nullptr;
    bool var_blend = std::getenv("QX_UG_VAR_BLEND") != nullptr;
    // Starting values for the readers that report their own code. They live outside the loop, so a
    // code written for one feature is what the next of its kind starts with.
    int trim_code = OPER_SPLIT, patch_code = OPER_SEW;
    // Kept to tell whether this body has made any entry yet; without one a META row has nothing to
    // name.
    const int first_entry = *next_gco_id;
    for (int i = 0; i < count; i++) {
        feat &r = feats[i];
        tag_t tag = r.ug_tag;
        check_uf_status("Failure to ask body feature list item", UF_MODL_ask_list_item(feature_list, i, &tag));
        uf_list_p_t list = nullptr;
        UF_MODL_create_list(&list);
        if (ask_feat_suppressed(tag, "Failure to ask body feature suppressed")) {
            r.suppressed = 1;
            UF_MODL_put_list_item(list, tag);
        }
        // Runs before the row is filled, so that the enquiries in get_feature_info and the reader
        // see the earlier features active.
        unsuppress_previous_feats(feats, i, list);
        double xdir[3] = {0, 0, 0}, ydir[3] = {0, 0, 0}, location[3] = {0, 0, 0};
        int boolean = 0;
        // May switch tag to the master and give the row the master's type, so the table lookup has
        // to come after it.
        get_feature_info(&tag, i, feats, *next_gco_id, xdir, ydir, location, &boolean);
        const dispatch_row *d = find_row(r.ftype);
        // The comparison with this value after the reader has run is how the pass knows whether an
        // entry was made.
        const int before = *next_gco_id;
        int status = 0;
        if (d == nullptr) {
            progress_warning("<FEAT> - feature %d '%s' of type '%s' has no reader - not processed\n", (int)tag,
                             r.fname.c_str(), r.ftype.c_str());
            status = -2;
        } else if (d->reader == nullptr) {
            // No reader runs for such a type; its boolean is all that reaches the history.
            oper_codes[i] = boolean;
        } else {
            feat_reader_args a;
            a.body_tag = body_tag;
            a.tag = tag;
            a.layer = layer;
            a.row = i;
            a.feats = feats;
            a.count = count;
            a.name = r.fname.c_str();
            for (int k = 0; k < 3; k++) {
                a.xdir[k] = xdir[k];
                a.ydir[k] = ydir[k];
                a.location[k] = location[k];
            }
            a.store = store;
            a.next_gco_id = next_gco_id;
            a.ps_status = ps_status;
            a.colour = colour;
            a.processed_prim_ops = processed_prim_ops;
            int *out = r.ftype == "PATCH" ? &patch_code : &trim_code;
            a.oper_code = out;
            if (r.ftype == "SWP104")
                warn_sweep_kind(r.fname, false);
            status = run_reader(*d, a, var_blend);
            // Read after the reader has run, because TRIM_SHT and PATCH write their code through
            // a.oper_code. A BOSS gets the fixed OPER_BOSS, a BLOCK the boolean found for its row.
            oper_codes[i] = d->code == CODE_BOOLEAN ? boolean : d->code == CODE_OUT ? *out : d->code;
            if (!in_contract(status)) {
                progress_error("<FEAT> - feature %d '%s' - reader status %d taken as not processed\n", (int)tag,
                               r.fname.c_str(), status);
                status = -2;
            }
            // A reader's own failure status is kept; only a claimed success is overruled. If a
            // CYLINDER answers 0 and the next id is still 12 as before, it becomes -2, or -99 when
            // it has children, which ends the pass.
            if (d->must_make && *next_gco_id == before && (status == 0 || status == -1)) {
                progress_error("<FEAT> - feature %d '%s' - nothing made - not processed\n", (int)tag, r.fname.c_str());
                status = r.num_childs > 0 ? -99 : -2;
            }
        }
        // The row names an entry only when its reader made one.
        if (*next_gco_id == before && r.gco_id == before)
            r.gco_id = -1;
        // Placed before the counting, so a feature that stops the pass changes neither the counts
        // nor *lhis.
        if (status == -99)
            return -99;
        if (status == -1)
            body_entry->num_partial++;
        // Both statuses take the feature's history line away, unless it is a primitive, but only
        // -2 counts as failed. The type test has to come before ftype_id is overwritten, which
        // would make a primitive look like any other feature.
        if (status == -2 || status == -3) {
            if (status == -2)
                body_entry->num_failed++;
            if (r.ftype_id != FEAT_PRIM)
                (*lhis)--;
            r.ftype_id = status == -2 ? FEAT_SUPPRESSED : FEAT_NOPROCESS;
        }
        if (qxl_debug_set)
            progress_debug("<FEAT> - feature %d suppress flag = %d\n", i, r.suppressed);
        if (status == 0 || status == -1) {
            trace_relatives(r);
            // A feature that makes nothing (META) names the last entry of
            // the body made before it.
            bool made = *next_gco_id > before;
            // The next id is one past the newest entry. If it went from 7 to 9, entries 7 and 8
            // were made and the name goes to 8.
            if (made || (d != nullptr && d->reader == nullptr && *next_gco_id > first_entry))
                add_tag_attribute(store->gco_data, *next_gco_id - 1, r.fname.c_str());
        }
    }
    // Runs after the loop, when every row has been filled. Primitives that failed or were not
    // processed have lost FEAT_PRIM by then and drop out.
    if (prim_ops != 0)
        for (int i = 0; i < count; i++)
            if (feats[i].ftype_id == FEAT_PRIM && feats[i].ug_boolean != UF_NO_BOOLEAN)
                check_feature_booleaned_at_create(feats, i, count, processed_prim_ops);
    if (code_debug)
        print_feat_table(feats, count);
    return 0;
}

// Reads one feature for a face attribute from its tag alone. No table and no row are given, so a
// reader must not count on them; the face operation readers ask reads_table_row for this. Returns
// -99 when a reader or an INSTANCE gives it and 0 otherwise, even for a failed or unsupported
// type, so the caller sees from *next_gco_id whether an entry was made.
int RD_primitive_feature_UG(tag_t tag, int layer, gco_block *store, int *next_gco_id, int colour, int *ps_status)
{
    bool var_blend = std::getenv("QX_UG_VAR_BLEND") != nullptr;
    std::string type, name;
    double xdir[3] = {0, 0, 0}, ydir[3] = {0, 0, 0}, location[3] = {0, 0, 0};
    get_tag_feature_info(tag, &type, &name, xdir, ydir, location);
    // The reader counts in this local copy, and the caller's counter is written once at the end,
    // whatever the status.
    int next = *next_gco_id;
    const int before = next;
    const dispatch_row *d = find_row(type);
    // Stays in force for an unsupported type, which keeps such a feature from naming an entry
    // below.
    int status = -3;
    // A type without a row is treated like the rows marked FACE_UNSUPPORTED, such as BREP and
    // EXTRUDE.
    face_use use = d != nullptr ? d->face : FACE_UNSUPPORTED;
    if (use == FACE_READ) {
        // The readers are given somewhere to write these two, but there is no history here, so
        // both values are dropped on return.
        int processed = 0, code = type == "PATCH" ? OPER_SEW : OPER_SPLIT;
        feat_reader_args a;
        a.tag = tag;
        a.layer = layer;
        a.name = name.c_str();
        for (int k = 0; k < 3; k++) {
            a.xdir[k] = xdir[k];
            a.ydir[k] = ydir[k];
            a.location[k] = location[k];
        }
        a.store = store;
        a.next_gco_id = &next;
        a.ps_status = ps_status;
        a.colour = colour;
        a.processed_prim_ops = &processed;
        a.oper_code = &code;
        if (type == "SWP104")
            warn_sweep_kind(name, true);
        status = run_reader(*d, a, var_blend);
        if (!in_contract(status))
            status = -2;
    } else if (use == FACE_INSTANCE) {
        progress_error("ERROR : Unexpected INSTANCE feature tag : %d\n", (int)tag);
        status = -99;
    } else if (use == FACE_NO_PRIMITIVE) {
        if (qxl_debug_set)
            progress_debug("<FEAT> : Feature type : %s - No Primitive for FACE FEATURE ATTRIBUTE\n", type.c_str());
        // Counts as success although nothing was made; next has not moved, so no name is added.
        status = 0;
    } else {
        progress_read_ents("<FEAT> : Unsupported feature type : %s\n", type.c_str());
    }
    // Only a complete read names its entry here, whereas the list pass also names one that was
    // partly read.
    if (status == 0 && next > before)
        add_tag_attribute(store->gco_data, next - 1, name.c_str());
    *next_gco_id = next;
    return status == -99 ? -99 : 0;
}
