// The readers of the features that make a simple solid: cylinder, sphere,
// cone and block become rotational and parallelepiped primitives, a boss a
// boss primitive. Values stay in the part's units; each keeps NX's
// parameter texts (radii as the diameter's text times 0.5) so that the
// writer can rebuild the expressions.
#include "frame/log/run_log.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/expression_scaling.h"
#include "geometry/entity_ops/line_pcurves.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/reader_entries.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_holes.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Turns NX's simple solids and bosses into primitive records, and supplies the storing, placement
// and failure helpers that the hole and instance set readers use as well. A reader asks for the
// parameter texts, evaluates them in the feature's owning part, builds a record from values and
// texts side by side, and hands it to add_primitive_entry, which takes it over and advances
// *next_gco_id. Where a step fails, the reader returns the code chosen by
// feature_reader_made_nothing. Each value must travel with the text of the same quantity.
const char *const kZero = "0.0";

// NX's texts of one enquiry, released with UF_free when done.
struct nx_texts {
    // Room for the four texts of a cone; enquiries with fewer outputs leave the rest null.
    char *t[4] = {nullptr, nullptr, nullptr, nullptr};
    // Runs on every return from a reader, the failed enquiry included, so no reader frees these
    // texts itself.
    ~nx_texts()
    {
        for (char *s : t)
            UF_free(s);
    }
    // The pointer is good only while this object lives, and a missing text reads as "0.0".
    const char *text(int i) const { return t[i] != nullptr ? t[i] : kZero; }
};

// A rotational primitive from `start` along `dir` scaled by the height.
int add_rotational(feat_reader_args *a, int kind, const char *word, const double start[3], const double dir[3],
                   double r1, const char *r1_text, double r2, const char *r2_text, double h, const char *h_text)
{
    double end[3];
    for (int k = 0; k < 3; k++) {
        // The length equals h only if dir is a unit vector: start (0, 0, 10), dir (0, 0, 1) and h
        // 25 end at (0, 0, 35).
        end[k] = start[k] + h * dir[k];
        if (qxl_debug_set)
            progress_debug("<FEAT> -   dir_x[%d] = %f\n", k, end[k]);
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> -    creating %s prim at gco id %d\n", word, *a->next_gco_id);
    // No placement is copied in, because the start and end points already fix where the solid
    // lies.
    feature_info *info = create_feature_info(-1);
    prot *r = create_prot(PSOL_FULL, info, start, end, r1, r1_text, r2, r2_text, h, h_text);
    free_feature_info(&info);
    if (r == nullptr)
        return feature_reader_made_nothing(a);
    return add_primitive_entry(a, kind, r) == 0 ? 0 : feature_reader_made_nothing(a);
}

// The radius of a diameter and its text (malloc'ed, never null unless
// memory ran out).
char *radius_text(const char *diameter_text, double diameter)
{
    // The result belongs to the caller and goes to std::free, not to UF_free like NX's own texts.
    return scale_expression_string(diameter_text, diameter, 0.5);
}

}  // namespace

// The part whose expressions the feature's texts name.
tag_t feature_owner_part(tag_t feature)
{
    // A failed enquiry gives NULL_TAG, whatever the call may have left in the variable.
    tag_t part = NULL_TAG;
    if (UF_OBJ_ask_owning_part(feature, &part) != 0)
        part = NULL_TAG;
    return part;
}

// The caller owns the result and releases it with free_feature_info. Null comes back when none
// could be created. Without with_y the Y direction stays as create_feature_info set it.
feature_info *placed_feature_info(const feat_reader_args *a, bool with_y)
{
    feature_info *info = create_feature_info(-1);
    for (int k = 0; info != nullptr && k < 3; k++) {
        info->location[k] = a->location[k];
        info->x_direction[k] = a->xdir[k];
        if (with_y)
            info->y_direction[k] = a->ydir[k];
    }
    return info;
}

// Puts the primitive in a new PRIMSOL entry at *next_gco_id (the store
// grown first) under the feature's tag. The record passes to the entry,
// or is released when there is no room. 0 or -2.
int add_primitive_entry(feat_reader_args *a, int kind, void *record)
{
    gco_block *store = a->store;
    const int id = *a->next_gco_id;
    // The record arrives as a void pointer, so kind has to match its real type; nothing here can
    // check it.
    psol *p = create_psol(PSOL_FULL, kind);
    entity_header *h = create_entity_header(HEADER_FIELDS, PRIMSOL, a->layer, 'm', 'y', 'y', 'g');
    // The id may be at most one past the last entry. An id below num_ents reuses an existing slot
    // and needs no growth; an id equal to it needs one more. The null test comes first because the
    // rest reads the store.
    bool room = store != nullptr && id >= 0 && id <= store->num_ents &&
                (id < store->num_ents || reserve_gco_entries(store, 1) == 0);
    // add_gco_entry stands last, so the entry count does not change when the wrapper, the header
    // or the room is lacking.
    if (p == nullptr || h == nullptr || !room || (id == store->num_ents && add_gco_entry(store) != id)) {
        progress_error("<FEAT> - no room in the store for feature %d '%s'\n", (int)a->tag, a->name);
        if (h != nullptr)
            free_entity_header(&h);
        if (p != nullptr) {
            // Hung on the wrapper first, so that free_psol releases the two together.
            p->prim = record;
            free_psol(&p);
        }
        return -2;
    }
    p->prim = record;
    // Taken after the store has grown, so that it refers to the array as it now stands.
    gco_data &e = store->gco_data[id];
    e.entity = p;
    e.header = h;
    e.he_id = (int32_t)a->tag;
    *a->next_gco_id = id + 1;
    return 0;
}

// Gives -99 when the feature's row has children and -2 when it has none or there is no usable row
// to ask.
int feature_reader_made_nothing(const feat_reader_args *a)
{
    if (face_feature_mode || a->feats == nullptr || a->row < 0 || a->row >= a->count)
        return -2;
    return a->feats[a->row].num_childs > 0 ? -99 : -2;
}

int RD_cylinder_feature_UG(feat_reader_args *a)
{
    nx_texts t;
    if (UF_MODL_ask_cylinder_parms(a->tag, 1, &t.t[0], &t.t[1]) != 0) {
        progress_debug("<FEAT> - Error obtaining CYLINDER parameters for entity %d\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    tag_t part = feature_owner_part(a->tag);
    double d = eval_feature_parameter_expression(t.text(0), part);
    double h = eval_feature_parameter_expression(t.text(1), part);
    if (qxl_debug_set) {
        progress_debug("<FEAT> -   Cylinder Diameter = %s Value = %f\n", t.text(0), d);
        progress_debug("<FEAT> -            Height = %s Value = %f\n", t.text(1), h);
    }
    // Needed only for the call below: the text is freed as soon as the primitive has been made or
    // refused.
    char *rt = radius_text(t.t[0], d);
    // The first radius is 0 and the second is half the diameter: diameter 20 and height 50 give
    // radii 0 and 10 and an end point 50 along the X direction.
    int status = add_rotational(a, 3, "cylinder", a->location, a->xdir, 0.0, kZero, d * 0.5, rt, h, t.text(1));
    std::free(rt);
    return status;
}

int RD_sphere_feature_UG(feat_reader_args *a)
{
    nx_texts t;
    if (UF_MODL_ask_sphere_parms(a->tag, 1, &t.t[0]) != 0) {
        progress_debug("<FEAT> - Error obtaining SPHERE parameters for entity %d\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    double d = eval_feature_parameter_expression(t.text(0), feature_owner_part(a->tag));
    if (qxl_debug_set)
        progress_debug("<FEAT> -   Sphere Diameter = %s Value %f \n", t.text(0), d);
    // With a zero direction and a zero height the end point falls on the start, the centre of the
    // sphere.
    const double none[3] = {0, 0, 0};
    char *rt = radius_text(t.t[0], d);
    int status = add_rotational(a, 1, "sphere", a->location, none, 0.0, kZero, d * 0.5, rt, 0.0, kZero);
    std::free(rt);
    return status;
}

int RD_cone_feature_UG(feat_reader_args *a)
{
    nx_texts t;
    if (UF_MODL_ask_cone_parms(a->tag, 1, &t.t[0], &t.t[1], &t.t[2], &t.t[3]) != 0) {
        progress_debug("<FEAT> - Error obtaining CONE parameters for entity %d\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    tag_t part = feature_owner_part(a->tag);
    double v[4];
    // Order is base diameter, top diameter, height, half angle. The half angle is evaluated for
    // the log alone; the record gets the two radii and the height.
    for (int i = 0; i < 4; i++)
        v[i] = eval_feature_parameter_expression(t.text(i), part);
    if (qxl_debug_set) {
        static const char *const lines[4] = {
            "<FEAT> -   Cone  Base Diameter = %s Value %f\n", "<FEAT> -         Top  Diameter = %s Value %f\n",
            "<FEAT> -         Height        = %s Value %f\n", "<FEAT> -         Half angle    = %s Value %f\n"};
        for (int i = 0; i < 4; i++)
            if (t.t[i] != nullptr)
                progress_debug(lines[i], t.t[i], v[i]);
    }
    // A point top (or a top NX gives below zero) closes the cone.
    if (!(v[1] >= 1e-7))
        v[1] = 0.0;
    // Made after the top has been closed, so value and text are both derived from the corrected
    // diameter: a top of 0.00000001 is passed on as 0.
    char *r1 = radius_text(t.t[0], v[0]);
    char *r2 = radius_text(t.t[1], v[1]);
    int status = add_rotational(a, 4, "cone", a->location, a->xdir, v[0] * 0.5, r1, v[1] * 0.5, r2, v[2], t.text(2));
    std::free(r1);
    std::free(r2);
    return status;
}

int RD_block_feature_UG(feat_reader_args *a)
{
    nx_texts t;
    // Fills the first three slots with length, width and height; the fourth stays null.
    if (UF_MODL_ask_block_parms(a->tag, 1, t.t) != 0) {
        progress_debug("<FEAT> - Error obtaining BLOCK parameters for entity %d\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    tag_t part = feature_owner_part(a->tag);
    double sizes[3];
    for (int i = 0; i < 3; i++)
        sizes[i] = eval_feature_parameter_expression(t.text(i), part);
    if (qxl_debug_set)
        progress_debug("<FEAT> -   Block size : Length = %s (%f) Width = %s (%f) Height = %s (%f)\n", t.text(0),
                       sizes[0], t.text(1), sizes[1], t.text(2), sizes[2]);
    // The arguments carry only X and Y, so the third axis is their cross product, and the order of
    // the two sets its sense.
    double z[3];
    util_cross_vectors2(a->xdir, a->ydir, z);
    if (qxl_debug_set)
        progress_debug("<FEAT> -    creating block prim at gco id %d\n", *a->next_gco_id);
    // Left without placement, since the block record takes the location and all three axes
    // directly.
    feature_info *info = create_feature_info(-1);
    ppipd *r = create_ppipd(PSOL_FULL, info, a->location, a->xdir, a->ydir, z, sizes, t.text(0), t.text(1), t.text(2),
                            0.0, kZero);
    free_feature_info(&info);
    if (r == nullptr)
        return feature_reader_made_nothing(a);
    return add_primitive_entry(a, 2, r) == 0 ? 0 : feature_reader_made_nothing(a);
}

int RD_boss_feature_UG(feat_reader_args *a)
{
    nx_texts t;
    if (UF_MODL_ask_boss_parms(a->tag, 1, &t.t[0], &t.t[1], &t.t[2]) != 0) {
        progress_debug("<FEAT> - Error obtaining BOSS parameters for entity %d\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    tag_t part = feature_owner_part(a->tag);
    double v[3];
    for (int i = 0; i < 3; i++)
        v[i] = eval_feature_parameter_expression(t.text(i), part);
    if (qxl_debug_set) {
        static const char *const lines[3] = {"<FEAT> -   Boss Diameter = %s Value %f\n",
                                             "<FEAT> -   Boss Height = %s Value %f\n",
                                             "<FEAT> -   Boss Taper Angle = %s Value %f\n"};
        // Only texts NX returned are logged; a missing one was still evaluated, as "0.0".
        for (int i = 0; i < 3; i++)
            if (t.t[i] != nullptr)
                progress_debug(lines[i], t.t[i], v[i]);
        progress_debug("<FEAT> -    creating boss prim at gco id %d\n", *a->next_gco_id);
    }
    // The boss record has no arguments for position or direction, so both travel in the feature
    // information.
    feature_info *info = placed_feature_info(a, false);
    pboss *r = create_pboss(PSOL_FULL, info, v[0], t.text(0), v[1], t.text(1), v[2], t.text(2));
    free_feature_info(&info);
    if (r == nullptr)
        return feature_reader_made_nothing(a);
    return add_primitive_entry(a, 20, r) == 0 ? 0 : feature_reader_made_nothing(a);
}

// The condition for indexing a->feats with a->row. The table is tested for null before the row is
// compared, and face feature mode rules the row out even when it is valid.
bool reads_table_row(const feat_reader_args *a)
{
    return !face_feature_mode && a->feats != nullptr && a->row >= 0 && a->row < a->count;
}

// Accepts the result of a create call unchecked: a null record becomes the failure code here. Any
// other record is handed on for good, so the caller must not free it.
int make_reader_entry(feat_reader_args *a, int kind, const char *word, void *record)
{
    if (record == nullptr)
        return feature_reader_made_nothing(a);
    if (qxl_debug_set)
        progress_debug("<FEAT> -    creating %s prim at gco id %d\n", word, *a->next_gco_id);
    // Kept because the add moves *next_gco_id on; the row is given this id only once the entry
    // exists.
    const int id = *a->next_gco_id;
    if (add_primitive_entry(a, kind, record) != 0)
        return feature_reader_made_nothing(a);
    if (reads_table_row(a))
        a->feats[a->row].gco_id = id;
    return 0;
}
