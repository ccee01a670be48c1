// The reader of a body trimmed by a plane or a sheet (TRIM_SHT): the
// trimming object found among the feature's parents and references, its
// faces read through Parasolid, and the split line's operand made of them:
// the plane of the faces when they lie in one plane or the trim is by a
// datum plane or plane, else an open solid of the faces; the split code
// from the faces' senses.
#include "nx_read/features/trim_sheet_reader.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/plane_relations.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/body_brep_readers.h"
#include "nx_read/features/feature_lookup.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_rollback.h"
#include "nx_read/features/parent_types.h"
#include "nx_read/features/reader_entries.h"
#include "nx_read/features/reference_reads.h"
#include "parasolid/read/ps_face_reader.h"
#include "parasolid/read/ps_read_store.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_modl_sets.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ps.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns a trim feature into a split operand: the table row's gco_id is set to a plane or an open
// solid, and the caller's oper_code to 4 or 5. Candidates are gathered from parents and references
// first, and their types choose whose faces are read: those of a lone outside sheet body, or those
// of the trimmed feature itself. The faces then go into the store one by one, and their surfaces
// together with the candidate types decide the kind of operand. next_gco_id has to follow the
// store's num_ents throughout, because the plane search scans the newly added ids and the solid is
// appended behind them.
const int POS_SPLIT = 4;
const int NEG_SPLIT = 5;
const int PLANE_SURFACE_CLASS = 4001;
const int FACE_SUBTYPE = 2;
const double COPLANAR_TOL = 0.001;

// Zeroed at the start, so a failed query leaves defined values. box holds the minimum corner in
// elements 0 to 2 and the maximum corner in 3 to 5.
struct face_data {
    int type = 0, norm_dir = 0;
    double point[3] = {0, 0, 0}, dir[3] = {0, 0, 0}, box[6] = {0, 0, 0, 0, 0, 0}, radius = 0, rad_data = 0;
};

// The face's data (`context` quoted to the status check) and, under
// QXL_DEBUG, its five lines; `pad` puts the second blank of the trim
// reader's own face loop. 0 or the NX status.
int ask_face_data(tag_t face, const char *context, bool pad, face_data *d)
{
    int rc = UF_MODL_ask_face_data(face, &d->type, d->point, d->dir, d->box, &d->radius, &d->rad_data, &d->norm_dir);
    check_uf_status(context, rc);
    // A failed query returns before the listing, so values NX did not fill are not logged as face
    // data. Callers use norm_dir only on a 0 return.
    if (rc != 0 || !qxl_debug_set)
        return rc;
    const char *b = pad ? " " : "";
    progress_debug("<FEAT> - %sFace type : %d norm_dir : %d radius : %g rad_data %g\n", b, d->type, d->norm_dir,
                   d->radius, d->rad_data);
    progress_debug("<FEAT> - %sFace box minimum : %f : %f : %f\n", b, d->box[0], d->box[1], d->box[2]);
    progress_debug("<FEAT> - %sFace box maximum : %f : %f : %f\n", b, d->box[3], d->box[4], d->box[5]);
    progress_debug("<FEAT> - %sPoint     : %f : %f : %f \n", b, d->point[0], d->point[1], d->point[2]);
    progress_debug("<FEAT> - %sDirection : %f : %f : %f \n", b, d->dir[0], d->dir[1], d->dir[2]);
    return rc;
}

void debug_plane(const double origin[3], const double normal[3])
{
    if (!qxl_debug_set)
        return;
    progress_debug("<FEAT> - Origin : %f : %f : %f\n", origin[0], origin[1], origin[2]);
    progress_debug("<FEAT> - Normal : %f : %f : %f\n", normal[0], normal[1], normal[2]);
}

// Takes over a string allocated by NX: the text is copied first and the NX memory released after,
// so the caller must not use or free t again. A null pointer gives an empty string, which simply
// matches no feature name in the searches.
std::string owned_text(char *t)
{
    std::string s = t != nullptr ? t : "";
    UF_free(t);
    return s;
}

// The candidate lists, grown as candidates come (the references may name
// more objects than the row has parents).
struct candidates {
    // Parallel lists: types[i] belongs to tags[i]. Adding through add() keeps them the same
    // length, which the copying in get_trim_objects_ug relies on.
    std::vector<tag_t> tags;
    std::vector<int> types;
    void add(tag_t t, int type)
    {
        tags.push_back(t);
        types.push_back(type);
    }
};

// A face reference: made alive where NX gives a successor, its data listed.
void trim_face_reference(tag_t *g)
{
    int status = UF_OBJ_ask_status(*g);
    if (qxl_debug_set)
        progress_debug("<FEAT> - Tag %d has status %d\n", (int)*g, status);
    // A face that is not alive is replaced only when its successor is itself alive. Otherwise the
    // old tag stays, and the status asked again below leads to the error line instead of a data
    // query on a dead face.
    if (status != UF_OBJ_ALIVE) {
        tag_t alive = NULL_TAG;
        if (check_uf_status("UF_MODL_ask_alive_face", UF_MODL_ask_alive_face(*g, &alive)) == 0) {
            int now = UF_OBJ_ask_status(alive);
            if (qxl_debug_set)
                progress_debug("<FEAT> - new tag is '%d', status = %d\n", (int)alive, now);
            if (now == UF_OBJ_ALIVE)
                *g = alive;
        }
        status = UF_OBJ_ask_status(*g);
        if (qxl_debug_set)
            progress_debug("<FEAT> - Tag %d has status %d\n", (int)*g, status);
    }
    if (status == UF_OBJ_ALIVE) {
        face_data d;
        ask_face_data(*g, "calling UF_MODL_ask_face_data", false, &d);
    } else {
        progress_error("<FEAT> - ERROR - face %d is NOT ALIVE\n", (int)*g);
    }
}

// Works in three passes whose order matters. The first counts usable parents and distinct bodies,
// the second uses those counts to accept a sheet body and remembers the datum plane feature, and
// the third needs that feature to resolve datum plane references. The result is the status of the
// last checked call in the reference pass, or that of asking for the references when there are
// none.
int gather_trim_objects(tag_t tag, int row, const feat *feats, int count, candidates *out)
{
    const feat &r = feats[row];
    feat_index index;
    index_feat_table(feats, count, &index);
    int valid = 0, trim_bodies = 0;
    tag_t first_body = NULL_TAG;
    for (tag_t p : r.parent_tags) {
        tag_t body = NULL_TAG;
        int prow = find_feature_row(index, p);
        // A parent outside the table counts as valid only when its body is a sheet, yet a solid
        // body still goes on to the body count below. An outside solid can therefore raise
        // trim_bodies without raising valid.
        if (prow < 0) {
            if (UF_MODL_ask_feat_body(p, &body) == 0 && body != NULL_TAG) {
                int type = 0;
                UF_MODL_ask_body_type(body, &type);
                if (type == BODY_TYPE_SHEET)
                    valid++;
            } else {
                body = NULL_TAG;
            }
        } else {
            const std::vector<tag_t> &kids = feats[prow].child_tags;
            // Being listed as a parent is not enough for a feature in the table: it counts only if
            // its own child list names this trim too.
            if (std::find(kids.begin(), kids.end(), tag) != kids.end()) {
                valid++;
                if (UF_MODL_ask_feat_body(p, &body) != 0)
                    body = NULL_TAG;
            }
        }
        if (body == NULL_TAG)
            continue;
        if (qxl_debug_set)
            progress_debug("<FEAT> - Possible valid parent trimming obj is of body %d\n", (int)body);
        // Bodies are compared with the first one only: parents on bodies A and A give 1, on A and
        // B give 2. That is enough, since the later test asks just whether the count is exactly 1.
        if (first_body == NULL_TAG) {
            first_body = body;
            trim_bodies = 1;
        } else if (body != first_body) {
            trim_bodies++;
        }
    }
    if (qxl_debug_set) {
        progress_debug("<FEAT> - Num of potentially valid parents used in this trim = %d\n", valid);
        progress_debug("<FEAT> - Num of trim bodies = %d\n", trim_bodies);
    }
    tag_t datum_feature = NULL_TAG;
    for (tag_t p : r.parent_tags) {
        char *name = nullptr, *type = nullptr;
        check_uf_status("Failure from UF_MODL_ask_feat_name", UF_MODL_ask_feat_name(p, &name));
        check_uf_status("Failure from UF_MODL_ask_feat_type", UF_MODL_ask_feat_type(p, &type));
        std::string pname = owned_text(name), ptype = owned_text(type);
        int otype = 0, osub = 0;
        check_uf_status("Failure from UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(p, &otype, &osub));
        if (qxl_debug_set) {
            progress_debug("<FEAT> - feat.parent tag %d Feature Name : %s : feature type %s\n", (int)p, pname.c_str(),
                           ptype.c_str());
            progress_debug("<FEAT> - Object Type : %d : sub type %d\n", otype, osub);
        }
        // The datum plane is remembered here but not yet added as a candidate; that happens when a
        // reference of datum plane type turns up. With several such parents the last one
        // successfully asked is kept.
        if (pname.find("DATUM_PLANE") != std::string::npos) {
            int n = 0;
            tag_t *objects = nullptr;
            if (check_uf_status("Failure from UF_MODL_ask_feat_object", UF_MODL_ask_feat_object(p, &n, &objects)) ==
                0) {
                datum_feature = p;
                progress_read_ents("<FEAT> - Datum plane feature %d object %d\n", (int)p, n > 0 ? (int)objects[0] : 0);
            }
            UF_free(objects);
        } else if (valid > 0 && trim_bodies == 1 && find_feature_row(index, p) < 0) {
            tag_t body = NULL_TAG;
            int btype = 0;
            if (UF_MODL_ask_feat_body(p, &body) == 0 && body != NULL_TAG) {
                UF_MODL_ask_body_type(body, &btype);
                if (qxl_debug_set)
                    progress_debug("<FEAT> : Trimming body %d (%s) is type %d\n", (int)body, pname.c_str(), btype);
                if (btype == BODY_TYPE_SHEET) {
                    progress_read_ents(
                        "<FEAT> - feat_name '%s' is a SHEET_BODY and is NOT in the feat struc - assuming trim body\n",
                        pname.c_str());
                    // Only the first matching sheet feature is taken. The reader looks for exactly
                    // one candidate of feature type, and a second entry would make it fall back to
                    // the trim's own faces.
                    if (out->tags.empty())
                        out->add(p, otype);
                }
            }
        }
    }
    std::vector<tag_t> refs;
    std::vector<std::string> roles;
    int status = ask_feature_references(tag, &refs, &roles);
    if (qxl_debug_set) {
        progress_debug("\n");
        progress_debug("<FEAT> - TRIM_SHT feature %d No. of ref parents = %d\n", (int)tag, (int)refs.size());
    }
    for (size_t k = 0; k < refs.size(); k++) {
        // g is a local copy, so a successor found for a dead face changes this variable and not
        // the reference list.
        tag_t g = refs[k];
        const char *s = roles[k].c_str();
        if (qxl_debug_set)
            progress_debug("<FEAT> - Ref Parent %d tag %d name %s\n", (int)k, (int)g, s);
        int role = get_feat_parent_type(s);
        int otype = 0, osub = 0;
        status =
            check_uf_status("Failure from UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(g, &otype, &osub));
        if (qxl_debug_set)
            progress_debug("<FEAT> - Parent %d tag %d name %s type %d sub_type %d ref_type %d\n", (int)k, (int)g, s,
                           otype, osub, role);
        // Face references are checked and logged but add no candidate. A trim that refers only to
        // faces can thus end with an empty list, and the reader then uses the feature's own faces.
        if (otype == UF_solid_type && osub == FACE_SUBTYPE) {
            trim_face_reference(&g);
        } else if (otype == UF_datum_plane_type) {
            // A reference gives the datum plane object, while the parameters are asked of the
            // feature that owns it. Without a feature remembered from the parents there is nothing
            // to ask, so the reference is skipped.
            if (datum_feature == NULL_TAG) {
                progress_read_ents("<FEAT> : Datum plane feature for parent %d string %s not found\n", (int)g, s);
                continue;
            }
            progress_read_ents("<FEAT> - Accessing Datum plane feature %d\n", (int)datum_feature);
            double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
            char *offset = nullptr, *angle = nullptr;
            status = check_uf_status("UF_MODL_ask_datum_plane_parms",
                                     UF_MODL_ask_datum_plane_parms(datum_feature, origin, normal, &offset, &angle));
            debug_plane(origin, normal);
            if (qxl_debug_set && offset != nullptr)
                progress_debug("<FEAT> - Offset : %s \n", offset);
            if (qxl_debug_set && angle != nullptr)
                progress_debug("<FEAT> - Angle : %s \n", angle);
            UF_free(offset);
            UF_free(angle);
            // The feature's tag is stored with the datum plane type, not with the type of a
            // feature. The reader therefore does not mistake it for an outside sheet body when it
            // counts feature types.
            out->add(datum_feature, UF_datum_plane_type);
        } else if (otype == UF_plane_type) {
            double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
            status = check_uf_status("UF_MODL_ask_plane", UF_MODL_ask_plane(g, origin, normal));
            debug_plane(origin, normal);
            out->add(g, UF_plane_type);
        } else {
            progress_read_ents("<FEAT> : Unsupported parent id %d string %s\n", (int)g, s);
        }
    }
    return status;
}

// The length scale of the Parasolid read, from the units asked for.
void set_trim_scale()
{
    translator_option_state *o = &translator_options;
    // The scale is inverse to the effective units factor: a factor of 1000 gives 1, and 25.4 gives
    // about 39.37.
    o->scale_factor = 1000.0 / effective_units_factor(o->units_factor);
}

// Follows the face's surfid to its surface and returns null when the face is missing, the id lies
// outside the store or the surface is not a plane. The pointer refers to store data and is not to
// be freed. face_id itself is not checked, so it must be a valid id.
const plane *plane_of_face(const gco_block *store, int face_id)
{
    const face *f = static_cast<const face *>(store->gco_data[face_id].entity);
    if (f == nullptr || f->surfid < 0 || f->surfid >= store->num_ents)
        return nullptr;
    const gco_data &s = store->gco_data[f->surfid];
    return s.header != nullptr && s.header->entity_type == PLANE ? static_cast<const plane *>(s.entity) : nullptr;
}

// The open solid of the faces at *next_gco_id (grown first). Its id, or -1.
int add_open_solid(feat_reader_args *a, const std::vector<int> &faces, int32_t he_id)
{
    gco_block *store = a->store;
    const int id = *a->next_gco_id;
    // The solid must land exactly at the next free id, so a next_gco_id that has drifted from
    // num_ents is refused before anything is added. Space is reserved before the reference to the
    // entry is taken below.
    if (id != store->num_ents || reserve_gco_entries(store, 1) != 0 || add_gco_entry(store) != id)
        return -1;
    int32_t nfaces[1] = {(int32_t)faces.size()};
    gco_data &e = store->gco_data[id];
    e.entity = create_bsolid(2400, 1, 1, nfaces, faces.data());
    e.header = create_entity_header(HEADER_FIELDS, OPENSOL, a->layer, 'm', 'y', 'n', 'g');
    e.he_id = he_id;
    if (e.entity == nullptr || e.header == nullptr) {
        progress_error("<FEAT> - no room in the store for feature %d '%s'\n", (int)a->tag, a->name);
        // Setting num_ents back drops the half-made entry. next_gco_id has not moved yet, so both
        // counters still agree afterwards.
        store->num_ents = id;
        return -1;
    }
    // The faces are linked back to the solid only once it is complete; a failure above leaves
    // their solid fields as they were.
    for (int f : faces)
        static_cast<face *>(store->gco_data[f].entity)->solid = id;
    *a->next_gco_id = id + 1;
    return id;
}

}  // namespace

// Candidates are gathered in vectors first because their number is not known beforehand, then
// copied to heap lists the caller owns. The outputs are cleared before the row is checked, so they
// are defined on every return. A nonzero status may still come with usable lists.
int get_trim_objects_ug(tag_t tag, int row, const feat *feats, int count, int *number, tag_t **tags, int **types)
{
    *number = 0;
    *tags = nullptr;
    *types = nullptr;
    if (feats == nullptr || row < 0 || row >= count)
        return -1;
    candidates c;
    int status = gather_trim_objects(tag, row, feats, count, &c);
    // With 3 parents and 5 candidates there is room for 5. The minimum of 1 avoids a zero-size
    // calloc, which may return null and would then be taken for lack of memory.
    size_t room = std::max<size_t>({c.tags.size(), (size_t)feats[row].num_parents, 1});
    *tags = static_cast<tag_t *>(std::calloc(room, sizeof(tag_t)));
    *types = static_cast<int *>(std::calloc(room, sizeof(int)));
    if (*tags == nullptr || *types == nullptr) {
        std::free(*tags);
        std::free(*types);
        *tags = nullptr;
        *types = nullptr;
        return -1;
    }
    std::copy(c.tags.begin(), c.tags.end(), *tags);
    std::copy(c.types.begin(), c.types.end(), *types);
    *number = (int)c.tags.size();
    return status;
}

// A face that cannot be read, or a solid that cannot be made, ends the whole feature rather than
// giving a partial operand. Every exit after the face list is obtained must release that list.
int RD_trim_sheet_feature_UG(feat_reader_args *a)
{
    if (!reads_table_row(a))
        return feature_reader_made_nothing(a);
    uf_list_p_t suppressed = nullptr;
    // The suppression covers only the search for candidates. It is undone before the faces are
    // asked for, and only if a list of suppressed features came back.
    suppress_feature_for_refs(a->feats, a->row, &suppressed);
    int n_candidates = 0, *types = nullptr;
    tag_t *candidate_tags = nullptr;
    get_trim_objects_ug(a->tag, a->row, a->feats, a->count, &n_candidates, &candidate_tags, &types);
    if (suppressed != nullptr)
        unsuppress_previous_feats(a->feats, a->row, suppressed);
    // If the search failed, the lists are null and the count is 0, which makes two empty vectors;
    // the trim's own faces are used in that case.
    std::vector<tag_t> cands(candidate_tags, candidate_tags + n_candidates);
    std::vector<int> ctypes(types, types + n_candidates);
    std::free(candidate_tags);
    std::free(types);
    // The trim source: one outside sheet-body feature, else the feature.
    tag_t source = a->tag, sheet_body = NULL_TAG;
    // Exactly one candidate of feature type makes it the source. None, or more than one, leaves
    // the trim feature as its own source, and that comparison with a->tag steers the split code
    // further down.
    if (std::count(ctypes.begin(), ctypes.end(), (int)UF_feature_type) == 1)
        for (size_t i = 0; i < ctypes.size(); i++)
            if (ctypes[i] == UF_feature_type)
                source = cands[i];
    uf_list_p_t faces = nullptr;
    if (source == a->tag) {
        check_uf_status("calling UF_MODL_ask_feat_faces", UF_MODL_ask_feat_faces(a->tag, &faces));
        if (qxl_debug_set)
            progress_debug("<FEAT> : Using trimmed sheet face(s) as trimming object\n");
    } else if (check_uf_status("calling UF_MODL_ask_feat_body", UF_MODL_ask_feat_body(source, &sheet_body)) == 0) {
        int btype = 0;
        UF_MODL_ask_body_type(sheet_body, &btype);
        if (qxl_debug_set)
            progress_debug("<FEAT> : Trimming body %d is type %d\n", (int)sheet_body, btype);
        check_uf_status("calling UF_MODL_ask_body_faces", UF_MODL_ask_body_faces(sheet_body, &faces));
        if (qxl_debug_set)
            progress_debug("<FEAT> : Using SHEET_BODY feature (%d) body_id (%d) as trimming object\n", (int)source,
                           (int)sheet_body);
    }
    int n = 0;
    if (faces != nullptr)
        UF_MODL_ask_list_count(faces, &n);
    if (qxl_debug_set)
        progress_debug("<FEAT> : No of faces for TRIM_SHT feature %d = %d\n", (int)source, n);
    gco_block *store = a->store;
    *a->next_gco_id = store->num_ents;
    // Marks where this feature's entries begin. The plane branch later scans from here up to
    // next_gco_id, so entries of earlier features are not touched.
    const int first = *a->next_gco_id;
    std::vector<int> face_ids;
    bool all_planar = true;
    int sheet_norm_dir = 0;
    for (int j = 0; j < n; j++) {
        tag_t f = NULL_TAG, ps = NULL_TAG;
        UF_MODL_ask_list_item(faces, j, &f);
        if (check_uf_status("calling UF_PS_ask_ps_tag_of_object", UF_PS_ask_ps_tag_of_object(f, &ps)) != 0) {
            UF_MODL_delete_list(&faces);
            return feature_reader_made_nothing(a);
        }
        if (qxl_debug_set)
            progress_debug("<FEAT> : Face %d tag = %d PS tag %d\n", j, (int)f, (int)ps);
        set_trim_scale();
        // Each face gets its own index, freed straight after the read whether it succeeded or not.
        // If no index can be made, rc becomes -1 and the failure path below is taken.
        ps_read_index *index = create_ps_read_index();
        int face_id = -1, surface_class = 0;
        int rc = index != nullptr ? rd_face((int)ps, store, index, &face_id, &surface_class) : -1;
        free_ps_read_index(&index);
        *a->next_gco_id = store->num_ents;
        if (rc != 0 || face_id < 0) {
            progress_error("ERROR : %d reading face via PS (ps tag = %d)\n", rc, (int)ps);
            UF_MODL_delete_list(&faces);
            return feature_reader_made_nothing(a);
        }
        face_ids.push_back(face_id);
        all_planar = all_planar && surface_class == PLANE_SURFACE_CLASS;
        if (qxl_debug_set)
            progress_debug("<FEAT> : Face (gco id %d) Surface (gco id %d) Type %d\n", face_id,
                           static_cast<const face *>(store->gco_data[face_id].entity)->surfid, surface_class);
        face_data d;
        // The sense is kept only for an outside sheet, as it is compared later with the senses of
        // the trimmed feature's faces. With several faces the last one successfully asked counts.
        if (ask_face_data(f, "calling UF_MODL_ask_face_data", false, &d) == 0 && source != a->tag)
            sheet_norm_dir = d.norm_dir;
    }
    // Faces in one plane trim as that plane.
    if (n > 1 && all_planar) {
        bool same = true;
        for (int j = 0; j + 1 < n && same; j++) {
            const plane *p = plane_of_face(store, face_ids[j]), *q = plane_of_face(store, face_ids[j + 1]);
            // Results 1 and 2 both count as coincident. A face without a plane gives 0 and so
            // counts as different.
            int how = p != nullptr && q != nullptr ? check_planes_coincident(p, q, COPLANAR_TOL) : 0;
            if (how != 1 && how != 2) {
                same = false;
                if (qxl_debug_set)
                    progress_debug("<FEAT> : Face planes differ - continue with opensolid processing\n");
            }
        }
        if (same) {
            // Replacing the candidates by one of datum plane type leads into the plane branch
            // below. The null tag does no harm, because the source is already chosen and only the
            // types are looked at from here on.
            cands.assign(1, NULL_TAG);
            ctypes.assign(1, UF_datum_plane_type);
        }
    }
    feat &row = a->feats[a->row];
    int result = 0;
    if (n == 0) {
        // Nothing to trim with: no operand for the split line.
        progress_warning("<FEAT> - TRIM_SHT feature %d '%s' has no trimming faces - not read\n", (int)a->tag, a->name);
        result = feature_reader_made_nothing(a);
    } else if (ctypes.size() == 1 && (ctypes[0] == UF_datum_plane_type || ctypes[0] == UF_plane_type)) {
        // Clearing the id first lets the scan take the first plane it meets and lets the check
        // after it tell that none was found.
        row.gco_id = -1;
        int dirn = 1;
        for (int k = first; k < *a->next_gco_id; k++) {
            gco_data &e = store->gco_data[k];
            if (e.header == nullptr)
                continue;
            if (e.header->entity_type == FACE)
                dirn = static_cast<const face *>(e.entity)->dirn;
            // The chosen plane keeps its he_id, while the other new entries that have a header get
            // -1. Of two coincident faces, only the first plane remains the operand.
            if (e.header->entity_type == PLANE && row.gco_id < 0) {
                row.gco_id = k;
                if (qxl_debug_set)
                    progress_debug("<fEAT> : Trim object is plane at gco id %d\n", k);
            } else {
                e.he_id = -1;
            }
        }
        if (row.gco_id < 0)
            result = feature_reader_made_nothing(a);
        else if (a->oper_code != nullptr)
            *a->oper_code = dirn == -1 ? POS_SPLIT : NEG_SPLIT;
    } else {
        // The solid carries the outside sheet body's tag if there is one, else the he_id of the
        // first face. Index 0 exists because n is not 0 here and every face read added an id.
        int32_t he_id = sheet_body != NULL_TAG ? (int32_t)sheet_body : store->gco_data[face_ids[0]].he_id;
        int open = add_open_solid(a, face_ids, he_id);
        if (open < 0) {
            UF_MODL_delete_list(&faces);
            return feature_reader_made_nothing(a);
        }
        row.gco_id = open;
        if (qxl_debug_set)
            progress_debug("<FEAT> : Trim object is opensol at gco id %d\n", open);
        int code = NEG_SPLIT;
        if (source != a->tag) {
            // The sheet's face list is released before the variable takes the trimmed feature's
            // own list. The common release at the end then frees only the second one.
            UF_MODL_delete_list(&faces);
            check_uf_status("calling UF_MODL_ask_feat_faces", UF_MODL_ask_feat_faces(a->tag, &faces));
            int m = 0;
            if (faces != nullptr)
                UF_MODL_ask_list_count(faces, &m);
            if (qxl_debug_set) {
                progress_debug("<FEAT> : Checking face normals of TRIM_SHT feature %d to determine split dir\n",
                               (int)a->tag);
                progress_debug("<FEAT> :  No of faces for TRIM_SHT feature %d = %d\n", (int)a->tag, m);
            }
            int last = 0;
            for (int j = 0; j < m; j++) {
                tag_t f = NULL_TAG;
                UF_MODL_ask_list_item(faces, j, &f);
                face_data d;
                if (ask_face_data(f, "calling UF_MODL_ask_face_data", true, &d) == 0)
                    last = d.norm_dir;
            }
            // Equal senses give the negative split and different ones the positive: a sheet sense
            // of 1 against a last face sense of -1 gives code 4.
            code = last == sheet_norm_dir ? NEG_SPLIT : POS_SPLIT;
            if (qxl_debug_set)
                progress_debug(code == NEG_SPLIT ? "<FEAT> - NEG split\n" : "<FEAT> - POS split\n");
        }
        if (a->oper_code != nullptr)
            *a->oper_code = code;
    }
    if (faces != nullptr)
        UF_MODL_delete_list(&faces);
    return result;
}
