// Associative drawing dimensions made on the objects their datums name.
#include "nx_write/dimensions/assoc_dims.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/core/trimmed_faces.h"
#include "nx_write/dimensions/assoc_dim_core.h"
#include "nx_write/dimensions/angular_dims.h"
#include "nx_write/dimensions/appended_texts.h"
#include "nx_write/dimensions/assoc_dim_texts.h"
#include "nx_write/dimensions/created_dim_check.h"
#include "nx_write/dimensions/datum_arcs.h"
#include "nx_write/dimensions/datum_draw_points.h"
#include "nx_write/dimensions/datum_objects.h"
#include "nx_write/dimensions/dim_graphics.h"
#include "nx_write/dimensions/dim_record_queries.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "nx_write/dimensions/drawing_view_map.h"
#include "nx_write/dimensions/framed_appended.h"
#include "nx_write/dimensions/label_frames.h"
#include "nx_write/dimensions/ordinate_dims.h"
#include "nx_write/dimensions/suffix_tolerance.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_sket.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

namespace {

// Also the longest datum chain accepted: create_assoc_dimension_core turns down a record that uses
// more before it writes a slot. The slot arrays have one entry beyond this, initialised like the
// others.
const int SLOTS = 3;  // object structures filled from the datums
// The object type NX reports for an arc. It equals the datum type 5 that fill_datum_slot assigns,
// but the two belong to different numberings.
const int NX_ARC = 5;

// Kept apart from the set, because an empty set may also mean that the variable was read and
// listed nothing.
bool non_assoc_parsed = false;
std::set<int> non_assoc_ids;

// Only the presence of the variable counts: setting it to 0 still turns the messages on.
bool debug_on()
{
    return std::getenv("QXL_DEBUG") != nullptr;
}

// Marks the write as failed and hands the code back, so it can stand in a return statement. Paths
// that return a plain -1 leave the mark unset, and the caller can still try another way of writing
// the dimension.
int fail(int result)
{
    set_write_error_indicator();
    return result;
}

const dimension2 *record_of(const gco_data *entries, int id)
{
    return static_cast<const dimension2 *>(entries[id].entity);
}

// Reads the list on the first call and answers from the set afterwards. Ids are separated by white
// space: "12 40" lists both, while "12,40" is one token that atoi reads as 12. A token that does
// not begin with a number counts as 0.
bool listed_non_assoc(int he_id)
{
    if (!non_assoc_parsed) {
        non_assoc_parsed = true;
        if (const char *v = std::getenv("QX_NON_ASSOC_IDS")) {
            std::istringstream in(v);
            std::string token;
            while (in >> token)
                non_assoc_ids.insert(std::atoi(token.c_str()));
        }
    }
    return non_assoc_ids.count(he_id) != 0;
}

// Accepts any index, including -1 from a failed lookup, so callers can pass search results on
// unchecked.
bool is_view_numbered(const gco_data *entries, int count, int i, int number)
{
    if (i < 0 || i >= count)
        return false;
    const gco_data &e = entries[i];
    return e.he_id >= 0 && e.header && e.header->entity_type == VIEW && e.entity &&
           static_cast<const view *>(e.entity)->number == number;
}

// The VIEW entry of a picture number: among the drawing's own views (named
// by element id, through the he_id index, or by GCO id), else, for a
// drawing that lists none, the first VIEW of the store that has it; -1.
int find_view_entry(const gco_data *entries, int count, int number, int drawing_id)
{
    // The caller must have made sure that drawing_id is a DRAWING entry with its record; nothing
    // here tests it.
    const drawing *dr = static_cast<const drawing *>(entries[drawing_id].entity);
    for (int k = 0; dr->view_ids && k < dr->view_count; k++) {
        // The same number is tried first as an element id and then as an entry index. The picture
        // number has to agree as well, which keeps a chance match of the wrong sort from being
        // taken.
        const int by_he = find_datum_entity(entries, count, dr->view_ids[k]);
        if (is_view_numbered(entries, count, by_he, number))
            return by_he;
        if (is_view_numbered(entries, count, dr->view_ids[k], number))
            return dr->view_ids[k];
    }
    // A drawing that lists views but has none with this number gets -1; searching on could return
    // the view of another drawing with the same picture number.
    if (dr->view_count > 0)
        return -1;
    for (int i = 0; i < count; i++)
        if (is_view_numbered(entries, count, i, number))
            return i;
    return -1;
}

// The datums the dimension uses: ndatum, or 2 when an accepted third datum
// stands for a parameter or a drawing position; -1 for a datum no
// dimension can use.
int used_datums(const dimension2 *d, int id)
{
    // Datums are tested in order, so by the time the third one is given up with a 2, the first two
    // have passed. A record with no datums gives 0, which the caller refuses.
    for (int j = 0; j < d->ndatum; j++) {
        const dim2_datum *t = d->datum[j];
        if (!t)
            return -1;
        const bool third = j == 2 && d->ndatum == 3;
        // Only -1 to 2 name a point on an object. A value outside that range is tolerated on the
        // last of three datums, and only for an ordinate or a linear record of sub-type 3, which
        // then go on with two.
        if (t->dim_point > 2 || t->dim_point < -1) {
            if (debug_on())
                progress_debug("<DIM_INFO> - param values exist for dim '%d'\n", id);
            if (third && (d->dim_type == DIM2_KIND_ORDINATE || (d->dim_type == DIM2_KIND_LINEAR && d->sub_type == 3)))
                return 2;
            return -1;
        }
        // A missing entity is fatal for the first two datums. As the last of three it is dropped,
        // except that a datum of type 2 may be dropped only from an ordinate.
        if (t->he_id == -1) {
            if (!third)
                return -1;
            if (t->type == 2) {
                progress_debug("<DIM_INFO> - datum_he_id = -1 for dim '%d'\n", id);
                if (d->dim_type != DIM2_KIND_ORDINATE)
                    return -1;
            }
            return 2;
        }
    }
    return d->ndatum;
}

// The entity a datum names: a drawing record's datum by the entity's he_id,
// a model record's by its GCO id; -1 when none is live.
int datum_entity(const gco_data *entries, int count, bool model, int he_id)
{
    if (!model)
        return find_datum_entity(entries, count, he_id);
    // The GCO id indexes the entries directly, so it is checked for range, for a live he_id and
    // for a header before use.
    if (he_id < 0 || he_id >= count || entries[he_id].he_id < 0 || !entries[he_id].header)
        return -1;
    return he_id;
}

// The member view that shows datum j of a drawing record into slot k.
// 0, -1 or -2 (its VIEW has no member view).
int fill_datum_view(gco_data *entries, int count, int id, int drawing_id, const dimension2 *d, int j, int k, int gid,
                    UF_DRF_object_t *slots, bool *drawing_datum)
{
    const dim2_datum *t = d->datum[j];
    UF_DRF_object_t &o = slots[k];
    // The datum's own picture number wins when it is 1 or more; otherwise the dimension's is used.
    int view_id = find_view_entry(entries, count, t->picture >= 1 ? t->picture : d->picture_number, drawing_id);
    // A drawing entity with picture number 0 is taken to lie on the sheet, even if the dimension's
    // own picture has a VIEW. Setting QX_USE_DIM_VIEW_FOR_DATUM keeps that VIEW instead.
    if (drawing_datum[k] && t->picture == 0 && view_id >= 0 && !std::getenv("QX_USE_DIM_VIEW_FOR_DATUM")) {
        progress_debug("<DIM_INFO> - draw datum (%d), and datum->picture==0, assume draw view\n", j);
        view_id = -1;
    }
    // With no VIEW, a drawing entity gets the sheet's view and the second datum borrows the first
    // one's. That works because slots are filled in ascending order; for the first or third datum
    // there is nothing to borrow and the dimension is refused.
    if (view_id < 0) {
        if (drawing_datum[k]) {
            tag_t v = NULL_TAG;
            if (get_drawing_view_tag_ug(entries, drawing_id, &v) != 0)
                return -1;
            o.object_view_tag = v;
        } else if (k == 1) {
            o.object_view_tag = slots[0].object_view_tag;
        } else {
            progress_error("Error - Cannot find datum view for UG dimension %d\n", id);
            return -1;
        }
        return 0;
    }
    // The VIEW entry holds the member view the drawing writer placed for
    // it: its name may have been shortened, its tag has not. A view that
    // shows no model entity was made the sheet itself, and the entities
    // drawn in it lie on the drawing.
    tag_t member = (tag_t)entries[view_id].tg_id;
    if (entries[view_id].tg_id <= 0 && entries[gid].header->realm == 'v') {
        if (get_drawing_view_tag_ug(entries, drawing_id, &member) != 0)
            return -1;
        // From here on the entity counts as lying on the sheet, which the ordinate branch of
        // create_by_kind reads when it gathers the drawing objects to check.
        drawing_datum[k] = true;
    } else if (entries[view_id].tg_id <= 0) {
        progress_error("Error in finding view name for dimension %d in dwg %d\n", id, drawing_id);
        return -2;
    }
    o.object_view_tag = member;
    if (debug_on())
        progress_debug("<INFO> - datum - using view '%s', tag %d\n",
                       static_cast<const view *>(entries[view_id].entity)->name, (int)member);
    return 0;
}

// One datum into its object structure. 0, -1 or -2 (no member view). A
// model record's objects are all seen in the work view.
int fill_datum_slot(gco_data *entries, int count, int id, int drawing_id, dimension2 *d, int j, int k,
                    const assoc_family &family, UF_DRF_object_t *slots, int *gco_ids, bool *drawing_datum)
{
    dim2_datum *t = d->datum[j];
    const int gid = datum_entity(entries, count, family.model, t->he_id);
    // Stored before the test, so gco_ids holds -1 for a datum without an entity.
    gco_ids[k] = gid;
    if (gid < 0) {
        if (debug_on())
            progress_debug(
                "<DIM_INFO> - Error - Cannot find datum object (iobj %d, datum id '%d')  for UG "
                "dimension %d\n",
                k, t->he_id, id);
        else
            progress_debug("<DIM_INFO> - Error - Cannot find datum object for UG dimension %d\n", id);
        return -1;
    }
    UF_DRF_object_t &o = slots[k];
    o.object_tag = (tag_t)entries[gid].tg_id;
    // Realm 'd' marks an entity drawn on the sheet. It is set before the view is looked up,
    // because fill_datum_view reads it and may still turn it on.
    drawing_datum[k] = !family.model && entries[gid].header->realm == 'd';
    if (family.model) {
        o.object_view_tag = family.work_view;
    } else {
        const int rc = fill_datum_view(entries, count, id, drawing_id, d, j, k, gid, slots, drawing_datum);
        if (rc != 0)
            return rc;
    }
    // When the datum names no particular end, NX is asked what the object is, and an arc overrides
    // the recorded type. This writes into the record itself, so later steps that read the datum
    // see type 5 too. A datum of type 0 on an arc is thereby usable, where it would be refused
    // below as unknown.
    if ((t->dim_point == -1 || t->dim_point == 0) && t->type != 5) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(o.object_tag, &type, &subtype);
        if (translator_options.dim_diags)
            progress_debug("<DIM_INFO> - %d object[%d] - type = %d, subtype = %d, gco type = %d\n", id, k, type,
                           subtype, t->type);
        if (type == NX_ARC)
            t->type = 5;
    }
    // For an arc the point number chooses between centre (-1) and tangency (0). Points 1 and 2 of
    // an arc fall through to the end point branch.
    if (t->type == 5 && t->dim_point == -1) {
        o.object_assoc_type = UF_DRF_arc_center, o.object_assoc_modifier = 0;
    } else if (t->type == 5 && t->dim_point == 0) {
        o.object_assoc_type = UF_DRF_tangency, o.object_assoc_modifier = 50;
    } else if (t->type == 0) {
        progress_error("Error - Datum type UNKNOWN for UG dimension %d\n", id);
        return -1;
    } else {
        // End points are named in the direction of the NX object. If the written edge runs the
        // other way the ends are swapped: point 1 on a reversed edge becomes the last end point.
        o.object_assoc_type = UF_DRF_end_point;
        const bool agree = check_edge_direction_ug(entries, gid, o.object_tag) != -1;
        if (!agree && debug_on())
            progress_debug("<DIM_INFO> - datum %d direction reversed\n", j);
        if (t->dim_point == 1)
            o.object_assoc_modifier = agree ? UF_DRF_first_end_point : UF_DRF_last_end_point;
        else if (t->dim_point == 2)
            o.object_assoc_modifier = agree ? UF_DRF_last_end_point : UF_DRF_first_end_point;
        else if (t->dim_point == 0)
            o.object_assoc_modifier = k == 0 ? UF_DRF_first_end_point : UF_DRF_last_end_point;
    }
    return 0;
}

// Makes one dimension of the kind that linear_kind chose and returns the NX status. Kind 4 is a
// perpendicular with the objects exchanged, because the line-like object has to come first; kind 3
// takes them as they are.
int create_linear_kind(const dimension2 *d, int kind, const UF_DRF_object_t *a, const UF_DRF_object_t *b,
                       const UF_DRF_text_t *text, const double origin[3], tag_t *made)
{
    switch (kind) {
    case 0:
        return UF_DRF_create_horizontal_dim(a, b, text, origin, made);
    case 1:
        if (translator_options.dim_diags && b->object_tag == NULL_TAG)
            progress_error("<ERROR> - Dim %d has null 2nd object\n", (int)d->dim_type);
        return UF_DRF_create_vertical_dim(a, b, text, origin, made);
    case 2:
        return UF_DRF_create_parallel_dim(a, b, text, origin, made);
    case 4:
        return UF_DRF_create_perpendicular_dim(b, a, text, origin, made);
    default:
        return UF_DRF_create_perpendicular_dim(a, b, text, origin, made);
    }
}

// 1 when the angle (degrees) runs along the direction, either way round.
bool along(double angle, double direction)
{
    // Angles half a turn apart count as equal. 180 against 0 leaves a remainder of 0; 179.999999
    // leaves almost 180, which the second test catches; 90 against 0 leaves 90 and fails both.
    const double a = std::fmod(std::fabs(angle - direction), 180.0);
    return a < 1e-5 || 180.0 - a < 1e-5;
}

// The NX kind of a linear record: 0 horizontal, 1 vertical, 2 parallel,
// 3 perpendicular; -1 refused, -3 a perpendicular whose first object is
// no line.
int linear_kind(gco_data *entries, int count, int id, const dimension2 *d, bool model, const UF_DRF_object_t *first,
                const UF_DRF_object_t *second)
{
    // Worked out once for the first object, since a perpendicular dimension measures from a line.
    const bool line_like = check_datum_object_type(3, first->object_tag, nullptr) == 1;
    switch (d->sub_type) {
    case 0:
    case 1:
    case 2:
        // These three sub-types are already the kind numbers that create_linear_kind expects.
        return d->sub_type;
    case 3: {
        // Sub-type 3 does not fix the kind, so the class of the datums decides: 3 needs a
        // line-like first object, 4 is measured parallel, and a class no branch accepts is
        // refused.
        const int cls = ask_dim2_datum_type(entries, count, id);
        if (cls == 3) {
            if (line_like)
                return 3;
            progress_error("Invalid first object (Tag %d) datum type (%d) for perp dim\n", (int)first->object_tag, cls);
            return -3;
        }
        if (cls == 4)
            return 2;
        // A model distance from an edge end to a face: perpendicular from
        // the second object to the first when the second is line-like.
        if (model && cls == 5 && check_datum_object_type(3, second->object_tag, nullptr) == 1)
            return 4;
        progress_error("Error - Dim2 Linear sub-type variable axis for dimension %d \n", id);
        return -1;
    }
    // The angles decide before the sub-type does: a dimension line at 180 with projection lines at
    // 270 is horizontal. Only a slanted one reaches the tests below, where sub-type 5 becomes
    // parallel and sub-type 4 perpendicular.
    case 4:
    case 5:
        if (debug_on())
            progress_debug("<DIM_INFO> - dim_angle = %f, proj_angle = %f\n", d->dim_angle, d->proj_angle);
        // A direction and its reverse are one: a dimension line at 180
        // degrees is as horizontal as one at 0.
        if (along(d->dim_angle, 0) && along(d->proj_angle, 90))
            return 0;
        if (along(d->dim_angle, 90) && along(d->proj_angle, 0))
            return 1;
        if (d->sub_type == 5)
            return 2;
        if (line_like)
            return 3;
        progress_error("Invalid first Object (Tag %d) datum type (%d) for perp dim\n", (int)first->object_tag, 3);
        return -3;
    default:
        progress_error("Error - Dim2 Linear sub-type undefined for dimension %d \n", id);
        return -1;
    }
}

// A linear dimension through the combinations of its objects' ends until
// one measures what the record shows.
int create_linear(gco_data *entries, int count, int id, const dimension2 *d, bool model, const UF_DRF_object_t *a,
                  const UF_DRF_object_t *b, const UF_DRF_text_t *text, const double origin[3], tag_t *dim)
{
    const int kind = linear_kind(entries, count, id, d, model, a, b);
    // The refusal code goes up unchanged, so that -3 stays distinguishable from -1.
    if (kind < 0)
        return kind;
    dim_datum_candidate list[DIM_DATUM_CANDIDATES_MAX];
    const int n = list_dim_datum_candidates(d, list, a, b);
    progress_debug("<DIM_INFO> - Datum objects - cycle_num = %d\n", n);
    // The combinations are applied to copies; the caller's slots keep the ends they were filled
    // with and can serve the next pair of a chain.
    UF_DRF_object_t first = *a, second = *b;
    for (int k = 0; k < n; k++) {
        apply_datum_object_cycle(k, list, &first, &second);
        tag_t made = NULL_TAG;
        const int status = create_linear_kind(d, kind, &first, &second, text, origin, &made);
        // A combination NX refuses is no failure of the record: the next one is tried, and the
        // status is logged only when debugging.
        if (status != 0 || made == NULL_TAG) {
            if (debug_on())
                check_uf_status("UF_DRF_create_xxxxxxx_dim", status);
            continue;
        }
        const int check = check_created_dim(d, made);
        // A model dimension whose value text differs is kept: the record's
        // own text is shown in the model as it stood.
        if (check == 0 || (check == -2 && model)) {
            *dim = made;
            return 0;
        }
        // A rejected dimension already exists in the part, so it is deleted before the next
        // attempt; otherwise each failed combination would leave one behind.
        check_uf_status("deleting incorrect linear_dim", UF_OBJ_delete_object(made));
        // A -2 from the check ends the search for a drawing record, while other mismatches go on
        // to the next combination of ends.
        if (check == -2)
            return -2;
    }
    // Reached when no combination held, or when the list was empty.
    return -1;
}

// The text angle the dimension shows against the session's: kept within
// the minimum angle (degrees) either way round.
bool radius_text_angle_fits(tag_t dim, double expected, bool model)
{
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    // A dimension whose preferences cannot be read is kept, as there is nothing to judge it by.
    if (UF_DRF_ask_object_preferences(dim, mpi, mpr, radius, diameter) != 0)
        return true;
    const double actual = mpr[4];
    // The default of 30 can be replaced through the environment only for drawing records with
    // krw_option; model records always use 30.
    double minimum = 30.0;
    if (!model && translator_options.krw_option && std::getenv("QXL_MIN_RAD_TEXT_ANGLE"))
        minimum = std::atof(std::getenv("QXL_MIN_RAD_TEXT_ANGLE"));
    // With 10 expected, an actual 35 differs by 25 and fits. An actual 350 adds up to 360 and fits
    // through the first test, which treats an angle and its negative as equal. An actual 60
    // differs by 50, adds up to 70 and is refused.
    if (std::fabs(360 - (expected + actual)) < minimum || std::fabs(expected - actual) <= minimum)
        return true;
    progress_debug("<DIM_INFO> - Warning - radial dim text angle '%f', expected '%f'\n", actual, expected);
    return false;
}

int create_radius(gco_data *entries, int drawing_id, const dimension2 *d, bool model, int datum_gco_id,
                  UF_DRF_object_t *o, const UF_DRF_text_t *text, const double origin[3], tag_t *dim)
{
    if (translator_options.dim_diags && o->object_tag == NULL_TAG)
        progress_error("<ERROR> - Rad Dim %d has null object\n", (int)d->dim_type);
    // With this option set, a record drawn with a leader or with more than one dimension line is
    // refused before anything is made in NX.
    if (!model && translator_options.krw_option && std::getenv("QXL_NO_DOGLEG_RDIM")) {
        int leaders = 0, frames = 0, dim_lines = 0, others = 0;
        count_dim2_graphics(d, &leaders, &frames, &dim_lines, &others);
        if (leaders > 0 || dim_lines > 1) {
            progress_debug("<DIM_INFO> - Warning - radius dim with dogleg leader - not supported\n");
            return -1;
        }
    }
    // Radius dimensions need an arc, so the object is tested first and the creation call is never
    // reached with another kind.
    if (ensure_object_is_arc(entries, datum_gco_id, drawing_id, o) != 0) {
        progress_debug("<DIM_INFO> - object type is not an arc - radius dim creation not possible\n");
        return -1;
    }
    int mpi[100];
    double mpr[70];
    char radius[27], diameter[27];
    double expected = 0;
    // Taken from the session's preferences, which are in force for the dimension about to be made.
    // If they cannot be read, the comparison is against 0.
    if (UF_DRF_ask_preferences(mpi, mpr, radius, diameter) == 0)
        expected = mpr[4];
    tag_t made = NULL_TAG;
    const int status = UF_DRF_create_radius_dim(o, text, origin, &made);
    check_uf_status("UF_DRF_create_radius_dim", status);
    if (status != 0 || made == NULL_TAG) {
        if (debug_on())
            progress_debug("<DIM_INFO> - UF_DRF_create_radius_dim failed, rc = %d\n", status);
        return -1;
    }
    if (!radius_text_angle_fits(made, expected, model)) {
        // The refused dimension must not stay in the part, because the caller gets only -1 and no
        // tag with which to remove it.
        check_uf_status("deleting rad_dim with incorrect text angle", UF_OBJ_delete_object(made));
        return -1;
    }
    *dim = made;
    return 0;
}

// The dimension of one pair of slots (ordinates take all of them). 0 with
// the dimension, or a result code.
int create_by_kind(gco_data *entries, int count, int id, int drawing_id, dimension2 *d, bool model, int value_index,
                   UF_DRF_object_t *slots, const int *gco_ids, const bool *drawing_datum, double origin[3], tag_t *dim)
{
    // Creation always gets an empty text; the texts around the value are added to the finished
    // dimension in create_dims_of_pairs.
    UF_DRF_text_t text = {0, 0, nullptr};
    UF_DRF_object_t *a = &slots[0], *b = &slots[1];
    tag_t made = NULL_TAG;
    int rc = -1;
    bool check_once = true;
    switch (d->dim_type) {
    case DIM2_KIND_LINEAR:
        // Returns directly because create_linear has already checked, and where necessary deleted,
        // what it made; the shared check at the end would judge it twice.
        return create_linear(entries, count, id, d, model, a, b, &text, origin, dim);
    case DIM2_KIND_RADIUS:
        // Diameter, hole and radius use the first slot only. Sub-types 5 and 6 use two, and for a
        // record with a single datum the second slot is a copy of the first.
        switch (d->sub_type) {
        case 1:
        case 3:
        case 7:
        case 8:
        case 9:
            rc = UF_DRF_create_diameter_dim(a, &text, origin, &made);
            break;
        case 4:
            rc = UF_DRF_create_hole_dim(a, &text, origin, &made);
            break;
        case 5:
            rc = UF_DRF_create_concir_dim(a, b, &text, origin, &made);
            break;
        case 6:
            rc = UF_DRF_create_cylindrical_dim(a, b, &text, origin, &made);
            break;
        case 0:
        case 2:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
            // A radius is judged twice: create_radius tests the text angle, and the shared check
            // below then compares the dimension with the record.
            rc = create_radius(entries, drawing_id, d, model, gco_ids[0], a, &text, origin, &made);
            break;
        default:
            progress_error("Error - Dim2 Rad-dia sub-type invalid for dimension %d \n", id);
            return -1;
        }
        break;
    case 2: {
        if (translator_options.dim_diags && b->object_tag == NULL_TAG)
            progress_error("<ERROR> - Ang Dim %d has null 2nd object\n", id);
        // A chain of angles calls this once per neighbouring pair; value_index tells the angular
        // writer which of the record's values belongs to this pair.
        const int ids[2] = {gco_ids[0], gco_ids[1]};
        rc = create_assoc_angular_dim_ug(entries, d, drawing_id, value_index, origin, &text, ids, slots, &made);
        check_once = false;  // the angular writer judged its own dimension
        break;
    }
    case 3:
        rc = UF_DRF_create_arclength_dim(a, &text, origin, &made);
        break;
    case 4:
        return -1;
    case 5:
    case 6:
    case 7: {
        static const char *const words[] = {"DIM2_SLOPE", "DIM2_CHAMFER", "DIM2_THICKNESS"};
        // The table starts at type 5, so type 7 reads the third word.
        progress_error("Error - Cannot create associative UG dimension \n");
        progress_error("- type %d - %s \n", (int)d->dim_type, words[d->dim_type - 5]);
        return -1;
    }
    case 8: {
        // Only objects lying on the sheet are handed over by entry id; -1 stands for one seen in a
        // member view. A model record has no drawing, and its check is skipped.
        int draw_ids[SLOTS] = {-1, -1, -1};
        for (int k = 0; k < 2; k++)
            draw_ids[k] = drawing_datum[k] ? gco_ids[k] : -1;
        if (drawing_id >= 0 && check_datum_objects(entries, count, drawing_id, draw_ids, slots, 2) != 0)
            return -1;
        rc = create_ordinate_dimension2_ug(d, origin, &text, slots, &made);
        break;
    }
    default:
        progress_debug("<DIM_INFO> - Error - Cannot create associative UG dimension \n");
        progress_debug("- type %d \n", (int)d->dim_type);
        return -1;
    }
    // Success without a tag counts as a failure. Of the failure codes only -3 survives; an NX
    // error number becomes -1, so callers meet just the small set of codes they test for.
    if (rc != 0 || made == NULL_TAG)
        return rc == -3 ? -3 : -1;
    if (check_once) {
        const int check = check_created_dim(d, made);
        if (check != 0) {
            // As with linear dimensions, one that disagrees with the record is removed before the
            // code is returned. Here a -2 is not excused for model records.
            check_uf_status("deleting incorrect dim", UF_OBJ_delete_object(made));
            return check == -2 ? -2 : -1;
        }
    }
    *dim = made;
    return 0;
}

// The working-copy slot takes the replacement; the copy it held goes.
void use_working_copy(dimension2 **slot, dimension2 *replacement)
{
    // The test against the replacement keeps the record from being freed just before it is stored.
    // A slot that holds null means the entry's own record was in use, and that one is not freed
    // here.
    if (*slot && *slot != replacement)
        free_dimension2(slot);
    *slot = replacement;
}

// A GD&T frame to resolve into the texts around the value: a prefix or
// suffix text (above, before, below, after), more than four frame and
// separator lines, and a text or sub-text frame of unset type.
bool frames_to_resolve(const dimension2 *d)
{
    // Collects both text conditions in one pass over the blocks; the graphics are counted only
    // when both hold.
    bool appended = false, unset = false;
    for (int t = 0; t < d->ntext; t++) {
        const Gco_char_block2 *b = d->text[t];
        if (!b)
            continue;
        const int type = b->text_type;
        // Types 4 to 7 stand before or after the value, 9 and 10 above or below. Texts of dual
        // values do not count here.
        appended = appended || (type >= 4 && type <= 7) || type == 9 || type == 10;
        unset = unset || (b->frame && b->frame->type == -1);
        for (int k = 0; k < b->nstxt; k++)
            unset = unset || (b->stxt[k] && b->stxt[k]->frame && b->stxt[k]->frame->type == -1);
    }
    if (!appended || !unset)
        return false;
    int leaders = 0, frames = 0, lines = 0, others = 0;
    count_dim2_graphics(d, &leaders, &frames, &lines, &others);
    return frames > 4;
}

}  // namespace

// Empties the list and clears the flag, so the next lookup reads the environment again. Clearing
// the set alone would leave the list empty for good.
void reset_non_assoc_ids(void)
{
    non_assoc_parsed = false;
    non_assoc_ids.clear();
}

void print_drf_object(const UF_DRF_object_t *o)
{
    progress_debug("<DATUM INFO> - object.object_tag = %d\n", (int)o->object_tag);
    progress_debug("<DATUM INFO> - object.object_view_tag = %d\n", (int)o->object_view_tag);
    progress_debug("<DATUM INFO> - object.object_assoc_type = %d\n", o->object_assoc_type);
    progress_debug("<DATUM INFO> - object.object_assoc_modifier = %d\n", o->object_assoc_modifier);
    progress_debug("<DATUM INFO> - object.object2_tag = %d\n", (int)o->object2_tag);
    // The drawing position is printed only for the association type that uses it.
    if (o->object_assoc_type == 5) {
        progress_debug("<DATUM INFO> - object.assoc_dwg_pos[0] = %f\n", o->assoc_dwg_pos[0]);
        progress_debug("<DATUM INFO> - object.assoc_dwg_pos[1] = %f\n", o->assoc_dwg_pos[1]);
    }
    progress_debug("\n");
}

// Prepares a drawing record for create_assoc_dimension_core. It refuses listed or unsuitable
// records, then rewrites the record in up to two steps, each result replacing the working copy in
// *copy, and passes the latest one on. With a null `copy` both steps are left out and the entry's
// own record is used. *tag and *adjust are cleared first, so they are defined on every refusal.
int create_associative_dimension2_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag,
                                     dimension2 **copy, dim_frame_adjust *adjust)
{
    *tag = NULL_TAG;
    if (adjust)
        *adjust = dim_frame_adjust{0, {0, 0}};
    if (id < 0 || id >= num_ents || !entries[id].header || entries[id].header->entity_type != DIMENSION2 ||
        !entries[id].entity)
        return -1;
    // The list holds element ids, not GCO ids, hence the he_id. The -2 tells the caller that the
    // record was passed over on purpose.
    if (translator_options.krw_option && listed_non_assoc(entries[id].he_id)) {
        progress_info("<INFO> - Dim gco id %d (he_id %d) to be processed as NON ASSOC\n", id, entries[id].he_id);
        return -2;
    }
    // A record without a drawing has no member views to attach in.
    if (drawing_id < 0 || drawing_id >= num_ents || !entries[drawing_id].entity ||
        entries[drawing_id].header->entity_type != DRAWING) {
        progress_debug("<DIM_INFO> - dimension %d lies on no drawing\n", id);
        return -1;
    }
    // A working copy the caller already holds takes precedence. Without one the entry's own record
    // goes on, and fill_datum_slot may then change datum types in it, which is why the const is
    // cast away.
    dimension2 *d = copy && *copy ? *copy : const_cast<dimension2 *>(record_of(entries, id));
    const bool krw = translator_options.krw_option != 0;
    assoc_family family{false, NULL_TAG};
    if (krw && copy && !std::getenv("QXL_NO_SUFFIX_PROCESS")) {
        dimension2 *converted = nullptr;
        convert_suffix_to_tolerance(d, &converted);
        if (converted) {
            if (debug_on()) {
                progress_debug("<DIM_INFO> - suffix text converted to tolerance text :\n");
                print_dimension2(converted);
            }
            // This may free the record `d` points to, so `d` has to be set to the new copy before
            // it is read again.
            use_working_copy(copy, converted);
            d = converted;
        }
    }
    // Runs after the suffix step so that it sees the converted texts: a suffix that has become a
    // tolerance no longer counts as appended.
    if (copy && frames_to_resolve(d)) {
        int leaders = 0, frames = 0, lines = 0, others = 0;
        count_dim2_graphics(d, &leaders, &frames, &lines, &others);
        dimension2 *framed = nullptr;
        int kind = 0, frame_lines = 0;
        const int rc = adjust_dim2_frames_assoc(&d, &framed, &kind, &frame_lines, frames);
        if (rc == 0 && framed) {
            if (debug_on()) {
                progress_debug("<DEBUG> - Copy of dim after frame adjust\n");
                print_dimension2(framed);
            }
            use_working_copy(copy, framed);
            d = framed;
            // A kind above 0 later makes create_dims_of_pairs write the appended texts as framed
            // ones; the same pair is reported to the caller through *adjust.
            family.frame_kind = kind, family.frame_lines = frame_lines;
            if (adjust)
                *adjust = dim_frame_adjust{1, {kind, frame_lines}};
        } else if (framed) {
            // A copy that came with a failure code belongs to nobody yet and is freed here; `d`
            // and the working copy stay in use.
            free_dimension2(&framed);
        }
    }
    family.tol_origin = krw && std::getenv("QXL_USE_TOL_ORIGIN");
    return create_assoc_dimension_core(entries, num_ents, id, drawing_id, family, d, tag);
}

namespace {
// The dimensions of the datum pairs, from the datums' object structures.
int create_dims_of_pairs(gco_data *entries, int num_ents, int id, int drawing_id, const assoc_family &family,
                         dimension2 *d, int used, UF_DRF_object_t slots[SLOTS + 1], int gco_ids[SLOTS + 1],
                         bool drawing_datum[SLOTS + 1], double origin[3], tag_t *tag);
}  // namespace

int create_assoc_dimension_core(gco_data *entries, int num_ents, int id, int drawing_id, const assoc_family &family,
                                dimension2 *d, tag_t *tag)
{
    *tag = NULL_TAG;
    const bool model = family.model;
    const bool on_drawing = drawing_id >= 0 && drawing_id < num_ents && entries[drawing_id].entity &&
                            entries[drawing_id].header && entries[drawing_id].header->entity_type == DRAWING;
    // A drawing record cannot go on without its DRAWING entry, whose views and extents are read
    // below. A model record passes with drawing_id -1.
    if (!model && !on_drawing)
        return -1;
    const int used = used_datums(d, id);
    if (used < 1)
        return -1;
    if (used > SLOTS) {
        // Only three objects are kept; a longer chain is written otherwise
        // rather than read past them.
        progress_debug("<DIM_INFO> - %d datums for dim %d, at most %d supported\n", used, id, SLOTS);
        return -1;
    }
    const drawing *dr = on_drawing ? static_cast<const drawing *>(entries[drawing_id].entity) : nullptr;
    // Stays 0 for a model record, which also keeps the view check further down from running.
    int num_views = 0;
    if (dr)
        check_uf_status("UF_DRAW_ask_num_views", UF_DRAW_ask_num_views((tag_t)entries[drawing_id].tg_id, &num_views));

    UF_DRF_object_t slots[SLOTS + 1];
    // All slots are initialised, not just those about to be filled, because the second slot is
    // passed on and the first three are printed whatever the number of datums.
    for (UF_DRF_object_t &o : slots)
        UF_DRF_init_object_structure(&o);
    int gco_ids[SLOTS + 1] = {-1, -1, -1, -1};
    bool drawing_datum[SLOTS + 1] = {false, false, false, false};
    // The order matters: the second datum may take over the view found for the first.
    for (int j = 0; j < used; j++) {
        const int rc =
            fill_datum_slot(entries, num_ents, id, drawing_id, d, j, j, family, slots, gco_ids, drawing_datum);
        if (rc != 0)
            return fail(rc);
    }
    // One datum means the object is measured by itself, so both slots name it. For a line the
    // second slot takes the last end; if the first slot also names the last end, the next test
    // moves it to the first.
    if (used == 1) {
        slots[1] = slots[0];
        gco_ids[1] = gco_ids[0], drawing_datum[1] = drawing_datum[0];
        if (slots[0].object_assoc_type == UF_DRF_end_point)
            slots[1].object_assoc_modifier = UF_DRF_last_end_point;
    }
    // Two slots on the same end of one object would measure nothing. Both on the first end become
    // first and last by moving the second slot; both on the last end, by moving the first slot.
    if (slots[0].object_tag == slots[1].object_tag && slots[0].object_assoc_type == UF_DRF_end_point &&
        slots[1].object_assoc_type == UF_DRF_end_point &&
        slots[0].object_assoc_modifier == slots[1].object_assoc_modifier) {
        if (slots[0].object_assoc_modifier == UF_DRF_first_end_point)
            slots[1].object_assoc_modifier = UF_DRF_last_end_point;
        else
            slots[0].object_assoc_modifier = UF_DRF_first_end_point;
    }
    if (!model && d->dim_type == DIM2_KIND_LINEAR && translator_options.krw_option && num_views > 0 &&
        std::getenv("QX_MASTER_MODEL") && !std::getenv("QX_ALLOW_ALL_DATUM_VIEWS")) {
        const int rc = check_datum_views(entries, num_ents, drawing_id, gco_ids, used, slots);
        if (debug_on())
            progress_debug("<DIM_INFO> - rc from 'check_datum_views' = %d\n", rc);
        // Only -99 stops the dimension here. Other results are logged when debugging and the slots
        // are used as they stand.
        if (rc == -99)
            return -99;
    }
    // The later steps read the first text and one value per pair, so a record without either
    // cannot be written.
    if (d->ntext < 1 || d->nvals < 1) {
        progress_error("Error - Datum/Dimension inconsistency for UG dimension %d\n", id);
        return fail(-1);
    }
    double origin[3] = {0, 0, 0};
    // A model record's origin lies in its text plane, the WCS the caller
    // set; a drawing record's is moved to the sheet's corner.
    get_dim2_text_origin(d, origin);
    // Drawing coordinates in NX start at the sheet's corner: with a lower extent of 20, a text at
    // x 120 goes to 100.
    if (dr && !model)
        origin[0] -= dr->extents.min_extent.x, origin[1] -= dr->extents.min_extent.y;
    origin[2] = 0;
    if (debug_on())
        progress_debug("<DIM_INFO> - Dim origin = (%f %f %f)\n", origin[0], origin[1], origin[2]);
    if (family.tol_origin && d->ntext > 0 && d->text[0]) {
        // Stacked tolerance texts lower than the value: the origin moves by
        // their height difference across the text's direction.
        const double angle = d->text[0]->params.base_angle;
        double corner[3] = {0, 0, 0}, tol_adjust = 0;
        if (get_tol_text_origin(entries, dr ? drawing_id : -1, d, corner, &tol_adjust) == 0) {
            if (debug_on())
                progress_debug("<DIM_INFO> - Tol origin = (%f %f %f), tol_adjust = %f, ang = %f\n", corner[0],
                               corner[1], corner[2], tol_adjust, angle);
            const dim2_value_format *fv = d->appearance ? d->appearance->first_value : nullptr;
            if (fv && fv->tolerance_show == 'y') {
                // The shift runs square to the text. At angle 0 the origin moves down by
                // tol_adjust, and at a quarter turn it moves by the same amount towards positive
                // x.
                origin[0] += tol_adjust * std::sin(angle);
                origin[1] -= tol_adjust * std::cos(angle);
                if (debug_on())
                    progress_debug("<DIM_INFO> - Dim origin (tol adjusted) = (%f %f %f)\n", origin[0], origin[1],
                                   origin[2]);
            }
        }
    }
    // A 3D dimension is made in the model, measured in the WCS.
    int status = UF_DRAW_set_display_state(model ? 1 : 2);
    // The display state decides where the dimension is made, so nothing is created when it cannot
    // be set. No lettering has been changed yet, and there is nothing to restore on this path.
    if (check_uf_status("UF_DRAW_set_display_state", status) != 0) {
        progress_error(model ? "Error in setting modelling mode- %d\n" : "Error in setting drawing mode- %d\n", status);
        return fail(-1);
    }
    // The texts around the value go to NX as appended text at one site,
    // with the lettering of the first of them, for this dimension alone.
    int site = ASSOC_TEXT_NONE;
    const bool texts_built = d->text[0] && d->text[0]->nstxt > 0 && d->text[0]->stxt && d->text[0]->stxt[0];
    if (texts_built) {
        char rows[APPENDED_SITE_ROWS][TEXT_ROW_BUFSIZE] = {};
        int rows_used = 0;
        double text_origin[2] = {0, 0};
        // What the steps below need from this call is the site code and the lettering it leaves
        // set in the part. It therefore has to run before the drafting preferences are set and
        // before the dimension is made.
        build_assoc_dim_texts_ug(d, APPENDED_SITE_ROWS, &rows_used, &site, rows, text_origin);
    }
    // A failure is reported but does not stop the dimension, which is then made with the
    // preferences in force.
    if (set_dim_prefs_ug(entries, 0, id, 0, 0, site, d) != 0)
        progress_error("Error in changing drafting parameters\n");
    // The result is held instead of returned at once, so that the part's lettering is put back
    // after a failure as well; otherwise it would carry over to the next dimension.
    const int result = create_dims_of_pairs(entries, num_ents, id, drawing_id, family, d, used, slots, gco_ids,
                                            drawing_datum, origin, tag);
    if (texts_built)
        restore_assoc_dim_text_prefs_ug();
    return result;
}

namespace {
int create_dims_of_pairs(gco_data *entries, int num_ents, int id, int drawing_id, const assoc_family &family,
                         dimension2 *d, int used, UF_DRF_object_t slots[SLOTS + 1], int gco_ids[SLOTS + 1],
                         bool drawing_datum[SLOTS + 1], double origin[3], tag_t *tag)
{
    const bool model = family.model;
    if (debug_on())
        for (int k = 0; k < SLOTS; k++)
            print_drf_object(&slots[k]);

    // Ordinates take both objects at once; a chain of three datums gives a
    // dimension per neighbouring pair, the last one returned.
    const int pairs = d->dim_type == DIM2_KIND_ORDINATE || used < 3 ? 1 : used - 1;
    // Three datums of a linear chain give two passes, the first with slots 0 and 1 and the second
    // with slots 1 and 2. Two datums, or an ordinate, give one.
    int result = -1;
    for (int p = 0; p < pairs; p++) {
        if (p > 0) {
            // create_by_kind looks at the front slots, so the next pair is moved there. In the
            // second pass slot 1 goes to slot 0 before slot 2 overwrites it; the other order would
            // lose the shared datum.
            slots[0] = slots[p], slots[1] = slots[p + 1];
            gco_ids[0] = gco_ids[p], gco_ids[1] = gco_ids[p + 1];
            drawing_datum[0] = drawing_datum[p], drawing_datum[1] = drawing_datum[p + 1];
        }
        const int value_index = p;
        // Each pair shows its own value, so a chain needs as many values as pairs. This -1 marks a
        // write error, unlike the one from a refused creation below.
        if (value_index >= d->nvals) {
            progress_error("Error - Datum/Dimension inconsistency for UG dimension %d\n", id);
            return fail(-1);
        }
        tag_t made = NULL_TAG;
        // A model record passes -1 as its drawing, whatever the caller gave, which switches off
        // the steps that look into a sheet.
        result = create_by_kind(entries, num_ents, id, model ? -1 : drawing_id, d, model, value_index, slots, gco_ids,
                                drawing_datum, origin, &made);
        if (result != 0) {
            if (result == -1) {
                // Refused here the record still goes to the dimension
                // writer's fallbacks, which report it if nothing is written.
                progress_debug("<DIM_INFO> - Error - Cannot create UG dimension - return code %d \n", result);
                return -1;
            }
            // The codes other than -1 go up unchanged and without a message here.
            return result;
        }
        // Appended texts are added once the dimension exists and has passed its checks, so a
        // rejected attempt never carries them. In a chain each pair's dimension gets the record's
        // texts.
        if (family.frame_kind > 0)
            set_framed_appended_text_ug(made, d, family.frame_kind, family.frame_lines);
        else
            set_appended_text_ug(made, d);
        *tag = made;
    }
    if (*tag == NULL_TAG)
        return fail(-1);
    return 0;
}
}  // namespace
