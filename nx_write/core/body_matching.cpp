// NX bodies matched back to the store; see body_matching.h.
#include "nx_write/core/body_matching.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/facet_attributes.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "nx_write/core/attribute_transfer.h"
#include "nx_write/core/nx_writer.h"
#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_face_enquiry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ps.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <unordered_map>
#include <vector>

namespace {

// An entry without a header yields 0 instead of a null access, so the loops below can ask about
// any row of a range before they look at its record.
int matching_type(const gco_data *entries, int id)
{
    return entries[id].header ? entries[id].header->entity_type : 0;
}

// The lines that only QXL_DEBUG asks for.
bool matching_debug(void)
{
    return nx_writer.debug != 0;
}

// The entries of the range by type and he_id, in index order: one look-up
// per NX face or edge instead of a walk over the range.
struct range_index {
    std::unordered_map<long long, std::vector<int>> by_id;
    // The type fills the upper 32 bits and the id the lower: type 3 with he_id 5 gives
    // 0x300000005. The cast to unsigned keeps a negative id from spreading its sign bits over the
    // type half.
    static long long key(int type, int he_id)
    {
        return (static_cast<long long>(type) << 32) ^ static_cast<unsigned>(he_id);
    }
    // Both ends of the range are included. Rows with a negative he_id stay out, so identity can't
    // reach them. tg_id is not part of the index, so it stays valid while matching fills tg_id in.
    range_index(const gco_data *entries, int first, int last)
    {
        for (int id = first; id <= last; id++) {
            int type = matching_type(entries, id);
            if ((type == FACE || type == EDGE) && entries[id].he_id >= 0)
                by_id[key(type, entries[id].he_id)].push_back(id);
        }
    }
    // The pointer leads into the map and lasts as long as the index does; null means that no row
    // has this type and he_id.
    const std::vector<int> *find(int type, int he_id) const
    {
        auto it = by_id.find(key(type, he_id));
        return it == by_id.end() ? nullptr : &it->second;
    }
};

// An NX entity's name from the entry's TAG text when that begins with "#".
void name_from_tag(gco_data *entries, int id, tag_t object, const char *what)
{
    // The text belongs to this function, which must free it on both the "#" path and the plain
    // one.
    char *text = get_tag_attribute(entries, id);
    if (!text)
        return;
    // The "#" test comes before clean_ug_obj_name, which works on this same buffer; the name set
    // and logged is what it leaves there. A name that NX refuses is passed over without a message
    // and does not undo the match.
    if (text[0] == '#') {
        clean_ug_obj_name(text);
        if (UF_OBJ_set_name(object, text) == 0)
            progress_info("TAG : Add tag name %s to %s\n", text, what);
    }
    std::free(text);
}

// Applies the same test as name_from_tag but changes nothing, so the edge search can pass over
// rows that would have no name to give.
bool tag_text_is_name(gco_data *entries, int id)
{
    char *text = get_tag_attribute(entries, id);
    bool named = text && text[0] == '#';
    std::free(text);
    return named;
}

// The "QXL/HE_ID" value of a kernel entity: 1 with *he_id, 0 when it has
// no such attribute, -1 when the kernel failed.
int kernel_he_id(int entity, int definition, int type, int *he_id)
{
    int attribute = 0, ifail = 0;
    IDATEN(&entity, &definition, &attribute, &ifail);
    // A failure that still hands back an attribute is -1, and match_kind then leaves the entity
    // unmatched. A failure without an attribute counts as "no identity", which sends the entity to
    // matching by geometry.
    if (ifail != 0) {
        if (attribute != 0 && matching_debug())
            progress_debug("<ATTR> - Error %d getting attribute tag\n", ifail);
        return ifail != 0 && attribute != 0 ? -1 : 0;
    }
    if (attribute == 0)
        return 0;
    if (matching_debug())
        progress_debug("<ATTR> - Attribute tag (%d) found (gco type %d)\n", attribute, type);
    // OUTATT fills in up to three kernel lists that this function has to delete. They start at 0
    // so that the clean-up can tell which ones exist, even after a failed call.
    int ints = 0, strings = 0, reals = 0, count = 0, ignored = 0;
    OUTATT(&attribute, &ints, &strings, &reals, &ifail);
    int result = -1;
    // The comma expression in the next condition calls COLIST and then tests its ifail. This keeps
    // the steps in one chain, so a failure at any of them still falls through to the deletion of
    // the lists.
    if (ifail != 0) {
        progress_error("Error %d outputting attribute\n", ifail);
    } else if (COLIST(&ints, &count, &ifail), ifail != 0) {
        progress_error("Error %d counting items in list\n", ifail);
    } else {
        if (matching_debug())
            progress_debug("<ATTR> - %d items in list\n", count);
        // List positions count from 1: the call reads one integer from the first position straight
        // into *he_id, which holds an identity only when the result is 1.
        int start = 1, one = 1;
        GTINLI(&ints, &start, &one, he_id, &ifail);
        if (ifail != 0) {
            progress_error("Error %d getting integer item from list\n", ifail);
        } else {
            if (matching_debug())
                progress_debug("<ATTR> - (gco type %d) - integer item in list = %d\n", type, *he_id);
            result = 1;
        }
    }
    // Reached after success and failure alike. The status of the deletion goes into a separate
    // variable so that it can't alter the result.
    for (int list : {ints, strings, reals})
        if (list != 0)
            DELENT(&list, &ignored);
    return result;
}

// The NX entity given to the entry with that he_id: the first free one
// takes it; when every one is taken, a face gets a split row.
void match_by_identity(gco_data *entries, const range_index &index, int type, int he_id, tag_t object)
{
    // With rows 40 and 41 both holding he_id 7, the first NX face takes 40, the second 41, and a
    // third becomes a split row of 40. Index order decides, because the index lists its rows in
    // ascending order.
    const std::vector<int> *ids = index.find(type, he_id);
    int split = -1;
    for (size_t k = 0; ids && k < ids->size(); k++) {
        int id = (*ids)[k];
        // A tg_id of -1 is what marks a row as free, so rows must hold -1 before matching starts;
        // any other value is taken as an earlier match.
        if (entries[id].tg_id == -1) {
            entries[id].tg_id = static_cast<int32_t>(object);
            if (matching_debug())
                progress_debug("<ATTR> - gco id [%d] - he_id '%d', tg_id set to '%d'\n", id, he_id, (int)object);
            name_from_tag(entries, id, object, type == FACE ? "face" : "edge");
            return;
        }
        if (matching_debug())
            progress_debug("<ATTR> - gco id [%d] - he_id '%d', has tg_id already set '%d'\n", id, he_id,
                           entries[id].tg_id);
        // Only the first taken row is remembered, and the loop goes on because a later row with
        // the same he_id may still be free.
        if (type == FACE && split < 0) {
            split = id;
            if (matching_debug())
                progress_debug("       - possible face split - search for other face(s)\n");
        }
    }
    // A free row would have returned above, so here every candidate is taken. A surplus edge never
    // sets split and leaves the store as it was.
    if (split >= 0) {
        add_face_split_tag(entries, split, static_cast<int32_t>(object));
        if (matching_debug())
            progress_debug("<ATTR> - No other faces split from gco id %d (he_id %d) found in gco\n", split, he_id);
    } else if (type == FACE && translator_options.write_names && matching_debug()) {
        progress_debug("<ATTR> - Error - no face match for attr value '%d'\n", he_id);
    }
}

// Entries that cannot be matched, reported once per body.
struct invalid_entries {
    // One object serves the edge pass and the face pass of a body. Without it, a bad row would be
    // reported again for each NX entity that is compared with it.
    std::set<int> reported;
    bool first_time(int id) { return reported.insert(id).second; }
};

// An edge without identity: a name from the nearest "#" TAG within 0.01.
void match_edge_by_geometry(gco_data *entries, int index, int first, int last, tag_t nx_edge, invalid_entries &invalid)
{
    // This path passes on a name only; it does not write tg_id. The evaluator is freed after the
    // loop, so skipped rows must use continue and not return.
    UF_EVAL_p_t evaluator = nullptr;
    if (UF_EVAL_initialize(nx_edge, &evaluator) != 0)
        return;
    double best = 1000;
    int nearest = -1;
    for (int id = first; id <= last; id++) {
        if (matching_type(entries, id) != EDGE)
            continue;
        const edge *e = static_cast<const edge *>(entries[id].entity);
        if (entries[id].he_id < 0 || !e || e->nface < 1) {
            if (invalid.first_time(id))
                progress_info("Invalid edge at gco id %d - Edge has no associated face\n", id);
            continue;
        }
        // Only the edge's first face is asked which body it belongs to, which keeps names from
        // other bodies in the range away. The TAG text is fetched last, after the cheaper tests.
        const face *f = e->faceid[0] >= 0 ? static_cast<const face *>(entries[e->faceid[0]].entity) : nullptr;
        if (!f || f->solid != index || !tag_text_is_name(entries, id))
            continue;
        // The distance is measured from a single point, the store curve at parameter 0.5, to the
        // closest point on the NX edge. It does not compare the curves along their length.
        double half = 0.5, mid[3], parm = 0, on[3];
        if (eval_gco_curve(entries, e->curvid, 1, &half, 1, mid) != 0)
            continue;
        if (UF_EVAL_evaluate_closest_point(evaluator, mid, &parm, on) != 0)
            continue;
        double d = std::sqrt((on[0] - mid[0]) * (on[0] - mid[0]) + (on[1] - mid[1]) * (on[1] - mid[1]) +
                             (on[2] - mid[2]) * (on[2] - mid[2]));
        if (d < best) {
            best = d;
            nearest = id;
        }
    }
    UF_EVAL_free(evaluator);
    // A nearest row at 0.004 gives its name; at 0.02 it is too far, and the edge goes to
    // set_ent_name_ug if names are wanted. The same happens when no row qualified and nearest is
    // still -1.
    if (nearest >= 0 && best < 0.01)
        name_from_tag(entries, nearest, nx_edge, "edge");
    else if (translator_options.write_names)
        set_ent_name_ug(nx_edge);
}

// The point in the middle of a kernel face's parameter box, in part units.
bool face_middle_point(int ps_face, double point[3])
{
    double box[4] = {0, 0, 0, 0};
    int code = PK_FACE_find_uvbox(ps_face, box);
    if (code != 0) {
        progress_error("Error %d calling ENPBEN\n", code);
        return false;
    }
    if (matching_debug())
        progress_debug("<ATTR> - face ps tag %d has uvlim (%f %f) (%f %f)\n", ps_face, box[0], box[2], box[1], box[3]);
    int surface = 0, sense = 0, ifail = 0;
    // The point is evaluated on the underlying surface, not on the trimmed face, so it may fall in
    // a hole or outside the face's boundary. The caller compares it with surfaces only, which
    // suits such a point.
    IDSOFF(&ps_face, &surface, &sense, &ifail);
    if (ifail != 0) {
        progress_error("Error %d calling IDSOFF for face tag\n", ifail);
        return false;
    }
    // The box holds low u, low v, high u, high v, so u pairs 0 with 2 and v pairs 1 with 3. A box
    // of (0, 1, 4, 3) gives the middle (2, 2).
    const double uv[2] = {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
    ENPOPS(&surface, uv, point, &ifail);
    if (ifail != 0) {
        progress_error("Error %d calling ENPOPS\n", ifail);
        return false;
    }
    // The kernel works in metres, the store in part units. With a units_factor of 1 the scale is
    // 0.001, and a coordinate of 0.025 becomes 25.
    double scale = translator_options.units_factor / 1000;
    for (int k = 0; k < 3; k++)
        point[k] /= scale;
    if (matching_debug())
        progress_debug("<ATTR> - point on surface = (%f %f %f)\n", point[0], point[1], point[2]);
    return true;
}

// The NX face given to a store face entry: its tg_id when free, else a
// split row.
void give_face(gco_data *entries, int id, tag_t object)
{
    // The first NX face claims the row and may take its "#" name. Later ones are added as split
    // rows and don't get that name, so pieces of one store face are not all named alike.
    if (entries[id].tg_id == -1) {
        entries[id].tg_id = static_cast<int32_t>(object);
        if (matching_debug())
            progress_debug("<ATTR> - gco id [%d] - he_id '%d', tg_id set to '%d'\n", id, entries[id].he_id,
                           (int)object);
        name_from_tag(entries, id, object, "face");
    } else {
        add_face_split_tag(entries, id, static_cast<int32_t>(object));
        if (translator_options.write_names)
            set_ent_name_ug(object);
    }
}

// A face without identity: every store face whose surface passes within
// 1e-4 of the face's middle point, else the nearest.
void match_face_by_geometry(gco_data *entries, int first, int last, tag_t object, int ps_face, invalid_entries &invalid)
{
    double point[3];
    if (!face_middle_point(ps_face, point))
        return;
    // The tolerances are divided by this factor to put them in part units: with 25.4, the limit of
    // 1e-4 becomes about 3.9e-6.
    double uf = translator_options.units_factor;
    // This start value is also a limit: a surface 100 or more away never becomes the nearest, and
    // if there is no closer one the face stays unmatched.
    double best = 100;
    int nearest = -1;
    bool matched = false;
    for (int id = first; id <= last; id++) {
        if (matching_type(entries, id) != FACE)
            continue;
        if (entries[id].he_id < 0) {
            if (invalid.first_time(id))
                progress_info("Invalid FACE at gco id %d - he_id = %d\n", id, entries[id].he_id);
            continue;
        }
        const face *f = static_cast<const face *>(entries[id].entity);
        double out9[9], uv[2];
        // A row without a face record, or one whose surface the point can't be projected to, is
        // passed over; out9 is read only after a successful projection, and its first three values
        // are the point found.
        if (!f || project_point_to_gco_surface(point, entries, f->surfid, 0.001 / uf, 0, 0, out9, uv) != 0)
            continue;
        double d = std::sqrt((out9[0] - point[0]) * (out9[0] - point[0]) + (out9[1] - point[1]) * (out9[1] - point[1]) +
                             (out9[2] - point[2]) * (out9[2] - point[2]));
        if (matching_debug())
            progress_debug("<ATTR> - Dist of ug face tag %d to gco face %d = %f\n", (int)object, id, d);
        if (d < best) {
            best = d;
            nearest = id;
        }
        // There is no break here, since several store faces can lie on the same surface. Two
        // coplanar faces both receive the object, each through its own tg_id or as a split row.
        if (d < 1e-4 / uf) {
            give_face(entries, id, object);
            matched = true;
        }
    }
    // The fallback takes the nearest row even when it is well off: a distance of 3 is still
    // accepted, and going beyond 0.5 / uf only adds a debug line.
    if (!matched && nearest >= 0) {
        if (matching_debug())
            progress_debug("<ATTR> - Min dist is %f (to gco  id %d, UG face tag %d)\n", best, nearest, (int)object);
        give_face(entries, nearest, object);
        if (best > 0.5 / uf && matching_debug())
            progress_debug("<ATTR> - Face tracking problems - Possible surface errors for ug face ENT%d\n",
                           (int)object);
    }
}

// The body's edges or faces as a list; null after the report.
uf_list_p_t body_entities(tag_t body, bool faces)
{
    // On success the caller owns the list and must release it with UF_MODL_delete_list.
    uf_list_p_t list = nullptr;
    int s = faces ? UF_MODL_ask_body_faces(body, &list) : UF_MODL_ask_body_edges(body, &list);
    if (s == 0)
        return list;
    if (matching_debug())
        progress_debug(faces ? "<ATTR> - Error %d getting faces for UG body (tag %d)\n"
                             : "<ATTR> - Error %d getting edges for UG body (tag %d)\n",
                       s, (int)body);
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(s, message) != 0)
        std::strcpy(message, "Unable to obtain UF error message");
    progress_error("Error code %d, %s\n", s, message);
    int type = 0, subtype = 0;
    // Asked for diagnosis only; whatever NX answers, the function still returns null.
    check_uf_status("asking type and subtype for body tag", UF_OBJ_ask_type_and_subtype(body, &type, &subtype));
    if (matching_debug())
        progress_debug("<ATTR> - Body tag '%d' - type %d, stype %d\n", (int)body, type, subtype);
    return nullptr;
}

// One kind (edges, then faces) of the body matched. 0, -1 or an NX status.
int match_kind(tag_t body, int definition, int index, gco_data *entries, int first, int last, bool faces,
               const range_index &ids, invalid_entries &invalid)
{
    uf_list_p_t list = body_entities(body, faces);
    if (!list)
        return -1;
    int n = 0;
    UF_MODL_ask_list_count(list, &n);
    if (matching_debug()) {
        progress_debug("<ATTR> - %d entities to process\n", n);
        if (faces) {
            int own = 0;
            for (int id = first; id <= last; id++)
                if (matching_type(entries, id) == FACE && entries[id].entity &&
                    static_cast<const face *>(entries[id].entity)->solid == index)
                    own++;
            progress_debug("<ATTR> - %d faces in gco body %d\n", own, index);
        }
    }
    int type = faces ? FACE : EDGE;
    int result = 0;
    for (int i = 0; i < n; i++) {
        tag_t object = NULL_TAG;
        // An item that can't be read is skipped without touching the result, so the rest of the
        // body is still matched.
        if (UF_MODL_ask_list_item(list, i, &object) != 0)
            continue;
        if (translator_options.write_names) {
            if (matching_debug())
                progress_debug("<ATTR> - ent %d is %d\n", i, (int)object);
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            // Faces without a name go to set_ent_name_ug before matching, so a "#" TAG name found
            // later replaces what it set. Edges are left for match_edge_by_geometry to deal with.
            if (faces && (UF_OBJ_ask_name(object, name) != 0 || name[0] == '\0'))
                set_ent_name_ug(object);
        }
        tag_t ps = NULL_TAG;
        // Both ways of matching start from the kernel tag. When NX can't give it, the loop ends,
        // the list is still freed below, and the NX status goes back to the caller; matches
        // already made stay in the store.
        int s = UF_PS_ask_ps_tag_of_object(object, &ps);
        if (s != 0) {
            char message[UF_UI_MAX_STRING_BUFSIZE] = "";
            if (UF_get_fail_message(s, message) != 0)
                std::strcpy(message, "Unable to obtain UF error message");
            progress_error("Error in getting ps tag for object %d\n", (int)object);
            progress_error("Error code %d, %s\n", s, message);
            result = s;
            break;
        }
        int he_id = 0;
        // A definition of 0 means there is no attribute to look for, so all entities go by
        // geometry. A result of -1 fits none of the branches below, and that entity stays
        // unmatched.
        int found = definition != 0 ? kernel_he_id(static_cast<int>(ps), definition, type, &he_id) : 0;
        if (found > 0) {
            match_by_identity(entries, ids, type, he_id, object);
        } else if (found == 0 && faces) {
            match_face_by_geometry(entries, first, last, object, static_cast<int>(ps), invalid);
        } else if (found == 0) {
            if (matching_debug())
                progress_debug("<ATTR> - no attribute tag returned for edge tag %d\n", (int)object);
            match_edge_by_geometry(entries, index, first, last, object, invalid);
        }
    }
    UF_MODL_delete_list(&list);
    if (faces && matching_debug())
        for (int id = first; id <= last; id++)
            if (matching_type(entries, id) == FACE)
                progress_debug("<ATTR> - face gco id %d, he_id = %d, tg_id = %d\n", id, entries[id].he_id,
                               entries[id].tg_id);
    return result;
}

// The kind of a body in the survey: solid, or sheet otherwise.
struct surveyed_body {
    // The defaults stand for whatever could not be asked: NULL_TAG for an unread list item, and a
    // keep of -1 until the second loop of survey_imported_bodies decides.
    tag_t tag = NULL_TAG;
    int type = 0, tiny = 0, faces = 0;
    double area = 0;
    int keep = -1;
};

// Fills the record in place. Failing to get the type ends the survey of this body; a failed face
// count or tiny test just leaves its default and the next question is asked.
void survey_one(surveyed_body &b)
{
    if (check_uf_status("UF_MODL_ask_body_type", UF_MODL_ask_body_type(b.tag, &b.type)) != 0)
        return;
    uf_list_p_t faces = nullptr;
    if (check_uf_status("calling UF_MODL_ask_body_faces", UF_MODL_ask_body_faces(b.tag, &faces)) == 0) {
        UF_MODL_ask_list_count(faces, &b.faces);
        UF_MODL_delete_list(&faces);
        progress_debug("INFO : body tag %d (type %d) has %d faces\n", (int)b.tag, b.type, b.faces);
    }
    int n_tiny = 0;
    tag_t *tiny = nullptr;
    if (check_uf_status("calling UF_MODL_ask_tiny_geometry", UF_MODL_ask_tiny_geometry(b.tag, 0.0, &n_tiny, &tiny)) ==
        0) {
        // The returned array may name parts of the body as well as the body, so tiny is set only
        // when the body's own tag is among them.
        for (int k = 0; k < n_tiny; k++)
            if (tiny[k] == b.tag)
                b.tiny = 1;
        if (b.tiny)
            progress_debug("INFO : body tag %d is TINY\n", (int)b.tag);
        UF_free(tiny);
    }
    double uf = translator_options.units_factor;
    // The areas are only compared with one another, so the unit matters less than its being the
    // same for all bodies of a survey; it comes from one global option, which ensures that.
    int units = units_are_inches(uf, 0.1) ? 1 : 4;
    double accuracy[11] = {0.9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, props[47] = {0}, stats[13] = {0};
    tag_t one = b.tag;
    int s =
        UF_MODL_ask_mass_props_3d(&one, 1, b.type == UF_MODL_SOLID_BODY ? 1 : 2, units, 1.0, 1, accuracy, props, stats);
    if (check_uf_status("calling UF_MODL_ask_mass_props_3d", s) == 0) {
        b.area = props[0];
        progress_debug("INFO : Surface area = %10.10f\n", b.area);
    }
}

}  // namespace

int survey_imported_bodies(int n, uf_list_p_t list, int **keep)
{
    *keep = nullptr;
    // One body leaves nothing to compare. The caller then gets -1 and a null *keep, so it must
    // test for that before reading flags.
    if (n <= 1)
        return -1;
    int *flags = static_cast<int *>(std::calloc(static_cast<size_t>(n), sizeof(int)));
    if (!flags) {
        progress_error("INFO : in malloc of body data\n");
        return -1;
    }
    std::vector<surveyed_body> bodies(static_cast<size_t>(n));
    // The limits start far outside the expected areas so that the first surveyed body replaces
    // both. Items that could not be read don't take part.
    double smallest = 1e10, largest = -1e10;
    int solids = 0, sheets = 0;
    for (int i = 0; i < n; i++) {
        surveyed_body &b = bodies[static_cast<size_t>(i)];
        if (check_uf_status("UF_MODL_ask_list_item", UF_MODL_ask_list_item(list, i, &b.tag)) != 0)
            continue;
        survey_one(b);
        (b.type == UF_MODL_SOLID_BODY ? solids : sheets)++;
        smallest = b.area < smallest ? b.area : smallest;
        largest = b.area > largest ? b.area : largest;
    }
    progress_debug("INFO : No. of solid bodies created = %d\n", solids);
    progress_debug("INFO : No. of sheet bodies created = %d\n", sheets);
    progress_debug("INFO : Min - Max surface area of bodies = %f - %f\n", smallest, largest);
    int kept_solids = 0, kept_sheets = 0, dropped = 0;
    // A second pass is needed because the size limit depends on the largest area, which is known
    // only after all bodies have been surveyed.
    for (int i = 0; i < n; i++) {
        surveyed_body &b = bodies[static_cast<size_t>(i)];
        // The limit comes from solids and sheets together: with a largest area of 5000, a sheet
        // below 5 is flagged 0, and one of exactly 5 is kept unless it is tiny. A row with
        // NULL_TAG keeps the flag 1.
        bool solid = b.type == UF_MODL_SOLID_BODY;
        // A genuine solid is never thrown away, however small.
        b.keep = !solid && b.tag != NULL_TAG && (b.tiny || b.area < largest / 1000) ? 0 : 1;
        flags[i] = b.keep;
        if (b.keep == 0)
            dropped++;
        else if (solid)
            kept_solids++;
        else
            kept_sheets++;
    }
    progress_debug("INFO : No. of solid bodies flagged for keeping = %d\n", kept_solids);
    progress_debug("INFO : No. of sheet bodies flagged for keeping = %d\n", kept_sheets);
    // Only reported: the flags are handed over and 0 is returned whatever the number of solids.
    if (kept_solids != 1)
        progress_info("INFO : A single solid has NOT been created??\n");
    if (kept_solids + kept_sheets + dropped != n) {
        progress_info("INFO : Mis-match in processed bodies\n");
        progress_info("INFO : No. of solid bodies flagged for keeping = %d\n", kept_solids);
        progress_info("INFO : No. of sheet bodies flagged for keeping = %d\n", kept_sheets);
        progress_info("INFO : No. of bodies flagged for deleting = %d\n", dropped);
        progress_info("INFO : Total No. of bodies = %d\n", n);
    }
    *keep = flags;
    // From here the caller owns the array, which came from calloc and must be released with
    // std::free. Its flags follow the order of the NX list.
    return 0;
}

int match_body_faces_edges_ug(tag_t body, int definition, int index, gco_data *entries, int first, int last)
{
    // The index is built once and serves both passes. Edges go first, and any failure there
    // returns before the faces are tried.
    range_index ids(entries, first, last);
    invalid_entries invalid;
    int s = match_kind(body, definition, index, entries, first, last, false, ids, invalid);
    if (s != 0)
        return s;
    return match_kind(body, definition, index, entries, first, last, true, ids, invalid);
}

int add_body_system_attrs_ug(tag_t body, int, gco_data *entries, int first, int last)
{
    // The range's entries by the NX tag they were matched to.
    std::unordered_map<long long, std::vector<int>> by_tag;
    // Relies on the tg_id values that match_body_faces_edges_ug stores, so it has to run after it.
    // Unmatched rows and rows without attributes are left out.
    for (int id = first; id <= last; id++) {
        int type = matching_type(entries, id);
        if ((type == FACE || type == EDGE) && entries[id].tg_id != -1 && entries[id].attributes)
            by_tag[(static_cast<long long>(type) << 32) ^ static_cast<unsigned>(entries[id].tg_id)].push_back(id);
    }
    for (bool faces : {false, true}) {
        if (matching_debug())
            progress_debug(
                faces ? "<ATTR> -getting faces for body_tag %d\n" : "<ATTR> -getting edges for body_tag %d\n",
                (int)body);
        uf_list_p_t list = body_entities(body, faces);
        if (!list)
            return -1;
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        if (matching_debug())
            progress_debug("<ATTR> - %d entities to process\n", n);
        int type = faces ? FACE : EDGE;
        for (int i = 0; i < n; i++) {
            tag_t object = NULL_TAG;
            if (UF_MODL_ask_list_item(list, i, &object) != 0)
                continue;
            // The key has the same layout as in range_index, with the NX tag in place of the he_id
            // in the lower half.
            auto it = by_tag.find((static_cast<long long>(type) << 32) ^ static_cast<unsigned>(object));
            if (it == by_tag.end())
                continue;
            // Several rows can share one NX object, for example coplanar store faces. They are
            // written in index order, and a failed write on one row does not stop the others.
            for (int id : it->second)
                wr_entity_attributes_ug(entries, id, object);
        }
        UF_MODL_delete_list(&list);
    }
    return 0;
}
