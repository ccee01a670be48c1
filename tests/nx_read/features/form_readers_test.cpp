// Pads, pockets, slots and grooves as their primitives: each kind's values
// and texts against the parameters it was made with (the fields the kind
// does not have "0.0"), the face it stands on read as the body was without
// it (the cube's top z = 10 mm, or the cylinder's side r = 5 mm), a pad on
// a datum plane reading the plane once, and what a feature of another kind
// and the face-feature entry give.
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/features/feature_readers.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_pockets.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "tests/nx_read/features/cube_feature_fixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The UF create calls take their parameter texts as char *, so the const of a literal is cast away
// here. The result points at the literal itself: it must not be written to or freed.
char *s(const char *t)
{
    return const_cast<char *>(t);
}

// Placement shared by the cube cases: the middle of the top face in mm, then unit directions. Pads
// are made along fr_up, away from the body, pockets and slots along fr_down, into it, and fr_x is
// the length direction.
double fr_top[3] = {5, 5, 10}, fr_down[3] = {0, 0, -1}, fr_up[3] = {0, 0, 1}, fr_x[3] = {1, 0, 0};

// A test makes a feature, then read() fills the feature's row and runs a reader on it. The reader
// leaves the store index of its primitive in rows[1].gco_id, which entry() follows, and
// surface_at() goes on from a face of that primitive to its surface. The store and the rows
// outlive a single read, so a second read in the same part sees what the first one stored.
class FormReaders : public CubeFeatureTest {
protected:
    // The cube's face of a surface type lying at z (planes) or the one of
    // the type (cylinders).
    tag_t face_of(tag_t of, int type, double z)
    {
        // The list belongs to the caller and is deleted below. If several faces match, the last
        // one wins; if none does, NULL_TAG is returned.
        uf_list_p_t faces = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_faces(of, &faces));
        int n = 0;
        UF_MODL_ask_list_count(faces, &n);
        tag_t found = NULL_TAG;
        for (int i = 0; i < n; i++) {
            tag_t f = NULL_TAG;
            int t = 0;
            double box[6];
            UF_MODL_ask_list_item(faces, i, &f);
            // The box holds the lowest corner, then the highest, so box[2] and box[5] are the
            // least and greatest z. Both equal z only for a flat face lying at that height: the
            // cube's sides run from 0 to 10 and fail. For types other than 22, z is ignored.
            if (UF_MODL_ask_face_type(f, &t) == 0 && t == type && UF_MODL_ask_bounding_box(f, box) == 0 &&
                (type != 22 || (std::fabs(box[2] - z) < 1e-9 && std::fabs(box[5] - z) < 1e-9)))
                found = f;
        }
        UF_MODL_delete_list(&faces);
        return found;
    }
    // A new part holding a cylinder of radius 5 mm and height 10 mm on
    // the z axis instead of the cube.
    void fresh_cylinder()
    {
        // Tags of the closed part mean nothing in the next one, so the parameter cache, the store
        // and the id counter are all emptied before the new part is made.
        UF_PART_close_all();
        reset_feature_parameter_cache();
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        next_ = 0;
        tag_t part = NULL_TAG;
        // The counter changes the file name on each call, so one test can make several cylinders
        // without two parts sharing a path.
        ASSERT_EQ(0, UF_PART_new(path("cylinder" + std::to_string(++parts_) + ".prt").c_str(), 1, &part));
        double origin[3] = {0, 0, 0};
        // The first text is the height, the second the diameter, hence the radius of 5 mm.
        ASSERT_EQ(0, UF_MODL_create_cyl1(UF_NULLSIGN, origin, s("10"), s("10"), fr_up, &block));
        // The create call gives the feature, not the solid; the body is asked for separately
        // because face_of() searches a body's faces.
        ASSERT_EQ(0, UF_MODL_ask_feat_body(block, &body));
    }
    // Returns the reader's own status unchanged, so tests can check failures as well as successes.
    // extra_parent adds a parent to the row beyond those NX reports, which the datum plane test
    // needs.
    int read(tag_t f, int (*reader)(feat_reader_args *), tag_t extra_parent = NULL_TAG)
    {
        feat_reader_args a = reader_args(f, nullptr);
        int np = 0, nc = 0;
        tag_t *parents = nullptr, *children = nullptr;
        // The parent tags are copied into the row, so the arrays NX allocated can be freed right
        // after. The number of children is not passed on to the row; a test that needs children
        // sets num_childs itself.
        if (UF_MODL_ask_feat_relatives(f, &np, &parents, &nc, &children) == 0)
            rows[1].parent_tags.assign(parents, parents + np);
        UF_free(parents);
        UF_free(children);
        if (extra_parent != NULL_TAG)
            rows[1].parent_tags.push_back(extra_parent);
        // Counted after the extra parent has been added, so that the count and the vector agree.
        rows[1].num_parents = (int)rows[1].parent_tags.size();
        // The reader takes the location and the directions from its arguments, so they are filled
        // in before it is called.
        UF_MODL_ask_feat_location(f, a.location);
        UF_MODL_ask_feat_direction(f, a.xdir, a.ydir);
        return reader(&a);
    }
    // The checks here are EXPECTs because ASSERT can only be used in functions returning void. A
    // missing entry therefore comes back as nullptr, and callers assert on that before they use
    // the record.
    const psol *entry(int kind)
    {
        // The id is an index into the store's entries; a negative one means the reader made no
        // primitive, and must not be used as an index.
        const int id = rows[1].gco_id;
        EXPECT_GE(id, 0);
        if (id < 0)
            return nullptr;
        const psol *p = static_cast<const psol *>(store_.gco_data[id].entity);
        EXPECT_EQ(kind, p->psol_type);
        // The entry carries the tag of the NX feature it came from, which ties it to the row. The
        // cast matches the signed type of he_id.
        EXPECT_EQ((int32_t)rows[1].ug_tag, store_.gco_data[id].he_id);
        return p;
    }
    // The surface of the face entry a position holds.
    const gco_data &surface_at(const feature_info *info, int position)
    {
        // Two steps through the store: face_ids gives the index of a FACE entry, and that face's
        // surfid the index of its surface. A datum plane is stored as a PLANE without a face, so
        // its test does not come through here.
        const gco_data &f = store_.gco_data[info->face_ids[position]];
        EXPECT_EQ(FACE, f.header->entity_type);
        return store_.gco_data[static_cast<const face *>(f.entity)->surfid];
    }
    void expect_top_face(const feature_info *info)
    {
        // Asserted, not expected, since the lines below index the first face.
        ASSERT_EQ(1, info->num_faces);
        EXPECT_EQ(1, info->face_flags[0]);
        const plane *p = static_cast<const plane *>(surface_at(info, 0).entity);
        EXPECT_NEAR(1.0, std::fabs(p->c), 1e-12);
        // The plane is a*x + b*y + c*z + d = 0 with a unit normal. For z = 10, c = 1 gives d = -10
        // and c = -1 gives d = 10, so d * c is -10 whichever way the normal points.
        EXPECT_NEAR(-10.0, p->d * p->c, 1e-9);  // mm
    }
};

// One kind: how it is made on the top face, and what its record must hold
// as values (record order) and texts.
struct FormCase {
    const char *name;
    // 21 is a pad, 19 a pocket and 17 a slot. The number selects both the reader and the record
    // type the primitive is cast to.
    int kind;     // psol kind
    int subtype;  // the record's kind value
    // Makes the feature on the given face and returns the UF status, 0 on success.
    std::function<int(tag_t face, tag_t *f)> make;
    // In the order of values_of(), which differs from the order of the create call's arguments for
    // several kinds.
    std::vector<double> values;
    // The formula for the value at the same index, or "0.0" where the kind has no such field. Both
    // vectors must have the same length, since one index runs over both.
    std::vector<const char *> texts;
};

// prim is untyped, so psol_type decides which record it is cast to. The order of the values
// returned is what the expected tables are written in; changing it here means changing texts_of()
// and the tables as well.
std::vector<double> values_of(const psol *p)
{
    switch (p->psol_type) {
    case 21: {
        const ppad *r = static_cast<const ppad *>(p->prim);
        return {r->length, r->width, r->height, r->corner_radius, r->taper_angle};
    }
    case 19: {
        const ppock *r = static_cast<const ppock *>(p->prim);
        return {r->diameter, r->length, r->width, r->depth, r->floor_radius, r->corner_radius, r->taper_angle};
    }
    case 17: {
        const pslot *r = static_cast<const pslot *>(p->prim);
        return {r->width, r->depth, r->distance, r->bottom_width, r->bottom_depth, r->corner_radius, r->angle};
    }
    // Everything that is not a pad, pocket or slot is taken for a groove (18), so a further kind
    // needs a case of its own before it is passed in.
    default: {
        const pgrve *r = static_cast<const pgrve *>(p->prim);
        return {r->diameter, r->width, r->corner_radius};
    }
    }
}

// Lists the texts in the same field order as values_of(), so index i means the same field in both.
std::vector<std::string> texts_of(const psol *p)
{
    auto t = [](const char *x) { return std::string(x != nullptr ? x : "(null)"); };
    switch (p->psol_type) {
    case 21: {
        const ppad *r = static_cast<const ppad *>(p->prim);
        return {t(r->length_exp), t(r->width_exp), t(r->height_exp), t(r->corner_radius_exp), t(r->taper_angle_exp)};
    }
    case 19: {
        const ppock *r = static_cast<const ppock *>(p->prim);
        return {t(r->diameter_exp),     t(r->length_exp),        t(r->width_exp),      t(r->depth_exp),
                t(r->floor_radius_exp), t(r->corner_radius_exp), t(r->taper_angle_exp)};
    }
    case 17: {
        const pslot *r = static_cast<const pslot *>(p->prim);
        return {t(r->width_exp),        t(r->depth_exp),         t(r->distance_exp), t(r->bottom_width_exp),
                t(r->bottom_depth_exp), t(r->corner_radius_exp), t(r->angle_exp)};
    }
    default: {
        const pgrve *r = static_cast<const pgrve *>(p->prim);
        return {t(r->diameter_exp), t(r->width_exp), t(r->corner_radius_exp)};
    }
    }
}

// NX's "name=formula" text of a parameter made with `formula`, or "0.0"
// for a field the kind does not have.
void expect_text(const std::string &formula, const std::string &text)
{
    // "0.0" must match whole, without a name, while a real parameter of zero is written "0" in the
    // tables. The rectangular pocket shows both: its missing diameter is "0.0", its taper of "0"
    // must read as "name=0".
    if (formula == "0.0") {
        EXPECT_EQ("0.0", text);
        return;
    }
    // The name is chosen by NX and is not compared: "p7=4" is cut after the first "=" and leaves
    // "4". The assert matters because npos + 1 wraps to 0 and would compare the whole text.
    const size_t at = text.find('=');
    ASSERT_NE(std::string::npos, at) << text;
    EXPECT_EQ(formula, text.substr(at + 1)) << text;
}

int subtype_of(const psol *p)
{
    return static_cast<const pslot *>(p->prim)->subtype;  // each record: info, then its kind value
}

// The sizes keep each feature within the 10 mm cube, and most parameters of a case differ, so that
// a value landing in the wrong field shows up.
std::vector<FormCase> cube_cases()
{
    return {
        {"rectangular pad tapered",
         21,
         1,
         [](tag_t face, tag_t *f) {
             // The three lengths are length, width and height; the corner radius of 1 and the
             // taper angle of 5 follow, the same order as in the record.
             char *len[3] = {s("4"), s("3"), s("2")};
             return UF_MODL_create_rect_pad(fr_top, fr_up, fr_x, len, s("1"), s("5"), face, f);
         },
         {4, 3, 2, 1, 5},
         {"4", "3", "2", "1", "5"}},
        {"rectangular pocket",
         19,
         1,
         [](tag_t face, tag_t *f) {
             // The create call takes the corner radius (1) before the floor radius (0.5), the
             // record holds them the other way round, and its first field, the diameter, stays 0
             // for this kind.
             char *len[3] = {s("4"), s("3"), s("2")};
             return UF_MODL_create_rect_pocket(fr_top, fr_down, fr_x, len, s("1"), s("0.5"), s("0"), face, f);
         },
         {0, 4, 3, 2, 0.5, 1, 0},
         {"0.0", "4", "3", "2", "0.5", "1", "0"}},
        {"cylindrical pocket",
         19,
         2,
         [](tag_t face, tag_t *f) {
             // Diameter, depth, floor radius and taper angle. Length, width and corner radius
             // belong to the rectangular kind and are expected as 0 with the text "0.0".
             return UF_MODL_create_cyl_pocket(fr_top, fr_down, s("4"), s("2"), s("0.5"), s("0"), face, f);
         },
         {4, 0, 0, 2, 0.5, 0, 0},
         {"4", "0.0", "0.0", "2", "0.5", "0.0", "0"}},
        {"rectangular slot",
         17,
         1,
         [](tag_t face, tag_t *f) {
             // The two NULL_TAGs stand where the trim faces go. Without them the slot is not a
             // through slot, and only the placement face is expected.
             return UF_MODL_create_rect_slot(fr_top, fr_down, fr_x, s("2"), s("2"), s("6"), face, NULL_TAG, NULL_TAG,
                                             f);
         },
         {2, 2, 6, 0, 0, 0, 0},
         {"2", "2", "6", "0.0", "0.0", "0.0", "0.0"}},
        {"U slot",
         17,
         3,
         [](tag_t face, tag_t *f) {
             // The corner radius comes before the distance in the call, but sixth in the record,
             // so 2, 3, 0.5, 6 is read back as 2, 3, 6, 0, 0, 0.5, 0.
             return UF_MODL_create_u_slot(fr_top, fr_down, fr_x, s("2"), s("3"), s("0.5"), s("6"), face, NULL_TAG,
                                          NULL_TAG, f);
         },
         {2, 3, 6, 0, 0, 0.5, 0},
         {"2", "3", "6", "0.0", "0.0", "0.5", "0.0"}},
        {"T slot: top width and depth as width and depth",
         17,
         4,
         [](tag_t face, tag_t *f) {
             // The call gives top width, top depth, bottom width, bottom depth and distance. The
             // distance moves to third place in the record, ahead of the bottom width of 4 and the
             // bottom depth of 2.
             return UF_MODL_create_t_slot(fr_top, fr_down, fr_x, s("2"), s("2"), s("4"), s("2"), s("6"), face, NULL_TAG,
                                          NULL_TAG, f);
         },
         {2, 2, 6, 4, 2, 0, 0},
         {"2", "2", "6", "4", "2", "0.0", "0.0"}},
        {"dove-tail slot",
         17,
         5,
         [](tag_t face, tag_t *f) {
             // The angle of 60 degrees precedes the distance in the call and is the last field of
             // the record.
             return UF_MODL_create_dove_tail_slot(fr_top, fr_down, fr_x, s("2"), s("2"), s("60"), s("6"), face,
                                                  NULL_TAG, NULL_TAG, f);
         },
         {2, 2, 6, 0, 0, 0, 60},
         {"2", "2", "6", "0.0", "0.0", "0.0", "60"}},
    };
}

// Any kind but 21 and 19 gets the slot reader. Grooves do not pass through here; their test names
// its reader directly.
int (*reader_of(int kind))(feat_reader_args *)
{
    return kind == 21 ? RD_pad_feature_UG : kind == 19 ? RD_pocket_feature_UG : RD_slot_feature_UG;
}

// Each case starts from a new cube, so neither the placement face nor the store holds anything
// left by the case before.
TEST_F(FormReaders, EachKindKeepsItsValuesTextsAndPlacementFace)
{
    for (const FormCase &c : cube_cases()) {
        SCOPED_TRACE(c.name);
        fresh_cube();
        tag_t f = NULL_TAG;
        // The face is looked up after fresh_cube(), because its tag is valid only in the part now
        // open.
        ASSERT_EQ(0, c.make(face_of(body, 22, 10), &f));
        ASSERT_EQ(0, read(f, reader_of(c.kind)));
        const psol *p = entry(c.kind);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(c.subtype, subtype_of(p));
        const std::vector<double> v = values_of(p);
        const std::vector<std::string> t = texts_of(p);
        // Guards the indexing of the expected values in the loop below.
        ASSERT_EQ(c.values.size(), v.size());
        for (size_t i = 0; i < v.size(); i++) {
            EXPECT_DOUBLE_EQ(c.values[i], v[i]) << "value " << i;  // mm, degrees
            expect_text(c.texts[i], t[i]);
        }
        // Every record begins with its feature_info pointer, so prim can be read as a pointer to
        // that pointer without knowing the kind.
        const feature_info *info = *static_cast<feature_info *const *>(p->prim);
        for (int k = 0; k < 3; k++)
            EXPECT_DOUBLE_EQ(fr_top[k], info->location[k]);  // mm
        // For the kinds that have one, the length direction is expected in y_direction. It was
        // given as fr_x, so its x component must be 1 in size; the sign is left open.
        if (c.subtype != 2 || c.kind != 19) {                // a cylindrical pocket has no length direction
            EXPECT_NEAR(1.0, std::fabs(info->y_direction[0]), 1e-12) << "the length direction";
        }
        expect_top_face(info);
        EXPECT_EQ(0, rows[1].suppressed) << "the feature is back";
    }
}

// Grooves need a cylindrical face, so each case replaces the cube with a cylinder of diameter 10
// mm and cuts to a diameter of 6. The values are diameter, width and corner radius, and only the U
// groove has the last.
TEST_F(FormReaders, GroovesStandOnTheCylinderAndHaveNoYDirection)
{
    struct Case {
        const char *name;
        int subtype;
        std::function<int(tag_t face, tag_t *f)> make;
        std::vector<double> values;
        std::vector<const char *> texts;
    } cases[] = {
        {"rectangular",
         1,
         [](tag_t face, tag_t *f) {
             double at[3] = {0, 0, 4};
             return UF_MODL_create_rect_groove(at, fr_up, s("6"), s("2"), face, f);
         },
         {6, 2, 0},
         {"6", "2", "0.0"}},
        {"ball end",
         2,
         [](tag_t face, tag_t *f) {
             double at[3] = {0, 0, 4};
             // The second size is the ball's diameter, and it is read back from the record's width
             // field.
             return UF_MODL_create_ball_groove(at, fr_up, s("6"), s("2"), face, f);
         },
         {6, 2, 0},
         {"6", "2", "0.0"}},
        {"U",
         3,
         [](tag_t face, tag_t *f) {
             double at[3] = {0, 0, 4};
             return UF_MODL_create_u_groove(at, fr_up, s("6"), s("2"), s("0.5"), face, f);
         },
         {6, 2, 0.5},
         {"6", "2", "0.5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh_cylinder();
        tag_t f = NULL_TAG;
        // The height passed to face_of() has no effect for a cylindrical face; the type alone
        // finds it.
        ASSERT_EQ(0, c.make(face_of(body, 16, 0), &f));  // 16 cylindrical
        ASSERT_EQ(0, read(f, RD_groove_feature_UG));
        const psol *p = entry(18);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(c.subtype, subtype_of(p));
        const std::vector<double> v = values_of(p);
        const std::vector<std::string> t = texts_of(p);
        for (size_t i = 0; i < 3; i++) {
            EXPECT_DOUBLE_EQ(c.values[i], v[i]);  // mm
            expect_text(c.texts[i], t[i]);
        }
        const feature_info *info = *static_cast<feature_info *const *>(p->prim);
        // Compared exactly: the field has to be zero, not merely small.
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(0.0, info->y_direction[k]);
        ASSERT_EQ(1, info->num_faces);
        // The side of the cylinder as it was (a curved surface, not one of
        // the flat ends).
        const gco_data &surface = surface_at(info, 0);
        EXPECT_NE(PLANE, surface.header->entity_type);
        EXPECT_EQ(1, info->face_flags[0]);
    }
}

// Both pads go through the same row and store without a reset in between. That is what lets the
// second read find the plane entry made by the first.
TEST_F(FormReaders, APadOnADatumPlaneReadsThePlaneOnce)
{
    double at[3] = {5, 5, 10};
    tag_t plane = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(at, fr_up, &plane));
    tag_t g = NULL_TAG, datum = NULL_TAG;
    // The row's parents are features, so the datum plane's feature is needed. Walking the features
    // to the end leaves the last one, which is the datum plane only as long as this runs before
    // the pads are made.
    while (UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG)
        datum = g;
    tag_t pads[2] = {NULL_TAG, NULL_TAG};
    double at2[3] = {2, 2, 10};
    char *len[3] = {s("2"), s("2"), s("1")};
    ASSERT_EQ(0, UF_MODL_create_rect_pad(at, fr_up, fr_x, len, s("0"), s("0"), plane, &pads[0]));
    ASSERT_EQ(0, UF_MODL_create_rect_pad(at2, fr_up, fr_x, len, s("0"), s("0"), plane, &pads[1]));
    int planes_before = 0;
    for (int k = 0; k < 2; k++) {
        SCOPED_TRACE(k);
        // The datum plane feature is passed as an extra parent, since a pad gets its plane from
        // the parents in its row; without it the read fails, as the next test shows.
        ASSERT_EQ(0, read(pads[k], RD_pad_feature_UG, datum));
        const psol *p = entry(21);
        ASSERT_NE(nullptr, p);
        const feature_info *info = *static_cast<feature_info *const *>(p->prim);
        ASSERT_EQ(1, info->num_faces);
        // For a datum plane, face_ids leads straight to a PLANE entry with no FACE between, and
        // the entry is marked as not visible.
        const gco_data &e = store_.gco_data[info->face_ids[0]];
        EXPECT_EQ(PLANE, e.header->entity_type);
        EXPECT_EQ('n', e.header->visible);
        int planes = 0;
        // Counts the planes in the whole store, skipping entries without a header; each comparison
        // adds 0 or 1. The total must be 1 after the first pad and still 1 after the second.
        for (int i = 0; i < store_.num_ents; i++)
            planes += store_.gco_data[i].header != nullptr && store_.gco_data[i].header->entity_type == PLANE;
        EXPECT_EQ(1, planes) << "the second pad reuses the plane";
        if (k == 1) {
            EXPECT_EQ(planes_before, planes);
        }
        planes_before = planes;
    }
}

// The datum plane is left out of the row's parents here. A pad then fails, with a status that
// depends on whether other features hang on it, while a pocket is still made, only without a face.
TEST_F(FormReaders, WithoutAPlacementPadsAndSlotsMakeNothingAndPocketsStillCome)
{
    double at[3] = {5, 5, 10};
    tag_t plane = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(at, fr_up, &plane));
    char *len[3] = {s("2"), s("2"), s("1")};
    tag_t pad = NULL_TAG, pocket = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_rect_pad(at, fr_up, fr_x, len, s("0"), s("0"), plane, &pad));
    // No reference and no datum plane parent in the row.
    EXPECT_EQ(-2, read(pad, RD_pad_feature_UG)) << "no children";
    for (int i = 0; i < store_.num_ents; i++)
        EXPECT_NE(PRIMSOL, store_.gco_data[i].header->entity_type) << "no pad made";
    feat_reader_args again = reader_args(pad, nullptr);
    // Set after reader_args() and followed by a direct call, because read() would build the
    // arguments anew. One child turns the status from -2 into -99.
    rows[1].num_childs = 1;
    EXPECT_EQ(-99, RD_pad_feature_UG(&again)) << "later features depend on it";
    double aside[3] = {2, 2, 10};  // mm, clear of the pad
    ASSERT_EQ(0, UF_MODL_create_rect_pocket(aside, fr_down, fr_x, len, s("0"), s("0"), s("0"), plane, &pocket));
    ASSERT_EQ(0, read(pocket, RD_pocket_feature_UG));
    const psol *p = entry(19);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0, (*static_cast<feature_info *const *>(p->prim))->num_faces);
}

// A block is none of these kinds, so each reader must answer -1 and leave the store empty. The
// second half calls a reader without a feature table, as the face-feature entry does.
TEST_F(FormReaders, OtherKindsAndTheFaceFeatureEntry)
{
    EXPECT_EQ(-1, read(block, RD_pad_feature_UG));
    EXPECT_EQ(-1, read(block, RD_pocket_feature_UG));
    EXPECT_EQ(-1, read(block, RD_slot_feature_UG));
    EXPECT_EQ(-1, read(block, RD_groove_feature_UG));
    EXPECT_EQ(0, store_.num_ents);
    // The face-feature entry: no table, nothing suppressed, no face read,
    // the primitive made.
    tag_t slot = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_rect_slot(fr_top, fr_down, fr_x, s("2"), s("2"), s("6"), face_of(body, 22, 10),
                                          NULL_TAG, NULL_TAG, &slot));
    // A global switch. The status is kept and the switch put back before anything is asserted,
    // since a failing ASSERT leaves the test at once and would carry the mode into later tests.
    face_feature_mode = 1;
    // Only the tag, the store and the id counter are set. With no row to hold the primitive's id,
    // the entry is looked up directly at index 0 of the store, which was empty until now.
    feat_reader_args a;
    a.tag = slot;
    a.store = &store_;
    a.next_gco_id = &next_;
    const int status = RD_slot_feature_UG(&a);
    face_feature_mode = 0;
    ASSERT_EQ(0, status);
    ASSERT_EQ(1, store_.num_ents);
    const psol *p = static_cast<const psol *>(store_.gco_data[0].entity);
    EXPECT_EQ(17, p->psol_type);
    EXPECT_EQ(0, (*static_cast<feature_info *const *>(p->prim))->num_faces);
    // Starts at 1, so the 0 expected below can only come from the call.
    int suppressed = 1;
    EXPECT_EQ(0, UF_MODL_ask_suppress_feature(slot, &suppressed));
    EXPECT_EQ(0, suppressed);
}

}  // namespace

namespace {

// Giving the slot two trim faces makes it a through slot. The reader must then return three faces
// in a fixed order, each read as it was before the slot was cut.
TEST_F(FormReaders, AThroughSlotReadsItsPlacementFaceAndBothTrimFaces)
{
    // The slot runs from the cube's side at x = 0 to its side at x = 10 mm,
    // whatever its length of 6 says.
    tag_t first = NULL_TAG, second = NULL_TAG;
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_faces(body, &faces));
    int n = 0;
    UF_MODL_ask_list_count(faces, &n);
    for (int i = 0; i < n; i++) {
        tag_t f = NULL_TAG;
        double box[6];
        UF_MODL_ask_list_item(faces, i, &f);
        // A face with no extent in x is one of the two sides across x. The one at x = 0 becomes
        // the first trim face, the other, at x = 10, the second; the top spans 0 to 10 and is
        // passed over.
        if (UF_MODL_ask_bounding_box(f, box) == 0 && std::fabs(box[3] - box[0]) < 1e-9)
            (std::fabs(box[0]) < 1e-9 ? first : second) = f;
    }
    UF_MODL_delete_list(&faces);
    ASSERT_NE(NULL_TAG, first);
    ASSERT_NE(NULL_TAG, second);
    tag_t slot = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_rect_slot(fr_top, fr_down, fr_x, s("2"), s("3"), s("6"), face_of(body, 22, 10), first,
                                          second, &slot));
    ASSERT_EQ(0, read(slot, RD_slot_feature_UG));
    const psol *p = entry(17);
    ASSERT_NE(nullptr, p);
    const pslot *r = static_cast<const pslot *>(p->prim);
    EXPECT_EQ(1, r->through_flag);
    EXPECT_DOUBLE_EQ(6, r->distance);  // mm, as the slot was made
    const feature_info *info = r->info;
    ASSERT_EQ(3, info->num_faces);
    // mm: the top across z, then the trim faces across x in their order.
    const struct {
        // The coordinate the face's normal lies along: 2 for z, 0 for x.
        int axis;
        double at;
    } expected[3] = {{2, 10}, {0, 0}, {0, 10}};
    for (int k = 0; k < 3; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(1, info->face_flags[k]);
        const plane *q = static_cast<const plane *>(surface_at(info, k).entity);
        // Takes the normal's component on that axis. Multiplying d by it removes the sign: for x =
        // 10, a = -1 goes with d = 10, and the product is -10 as it is for a = 1.
        const double normal = expected[k].axis == 2 ? q->c : q->a;
        EXPECT_NEAR(1.0, std::fabs(normal), 1e-12);
        EXPECT_NEAR(-expected[k].at, q->d * normal, 1e-9);
    }
    EXPECT_EQ(0, rows[1].suppressed) << "the feature is back";
}

}  // namespace
