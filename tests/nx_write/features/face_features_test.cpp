// Drafts, shells, thicknesses, machining features and instance sets of CSG
// solids as NX tapers, hollows, face offsets, form features and instance
// sets: the face searches on NX bodies, each feature made through the CSG
// walk on a block feature (its reference faces those of a B-rep box of
// the same size in the store) and measured by Open CASCADE against its
// closed form (mm^3, 1e-6 relative), and the refusals with their lines.
#include "tests/nx_write/features/csg_fixture.h"
#include "tests/nx_write/features/store_face_lookup.h"

#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "nx_write/features/face_features.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_modl_holes.h"
#include "platform/nx_ugopen/uf_modl_iset.h"
#include "platform/nx_ugopen/uf_modl_taper.h"

#include <cstring>
#include <functional>

namespace {

const double kFacePi = 3.14159265358979323846;

class FaceFeatureTest : public CsgWriterTest {
protected:
    // A feature information at `at` with first direction x and second y,
    // naming the store faces.
    static feature_info *face_info(std::array<double, 3> at, std::array<double, 3> x, std::array<double, 3> y,
                                   const std::vector<int> &faces)
    {
        feature_info *info = create_feature_info(0);
        for (int k = 0; k < 3; ++k) {
            info->location[k] = at[k];
            info->x_direction[k] = x[k];
            info->y_direction[k] = y[k];
        }
        info->num_faces = static_cast<int>(faces.size());
        info->face_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * (faces.size() + 1)));
        for (size_t i = 0; i < faces.size(); ++i)
            info->face_ids[i] = faces[i];
        return info;
    }
    int feature(int kind, void *record)
    {
        psol *p = create_psol(0);
        p->psol_type = kind;
        p->prim = record;
        const int id = add(PRIMSOL, p);
        store_.gco_data[id].header->usage = 'g';
        return id;
    }
    // The store face of the B-rep solid whose box middle is `centre`.
    int face_at(int solid, std::array<double, 3> centre)
    {
        const int id = store_face_at(store_.gco_data, store_.num_ents, solid, centre);
        EXPECT_GE(id, 0) << "no face at " << centre[0] << " " << centre[1] << " " << centre[2];
        return id;
    }
    // The block (mm) as an NX block feature written alone; its body.
    tag_t block_body(std::array<double, 3> lo, std::array<double, 3> hi)
    {
        const int prim = block_primitive(lo, hi);
        EXPECT_EQ(0, write(csg({{CSG_NULL, prim, 0}}, {}, "BLOCK"))) << progress();
        return bodies_.empty() ? NULL_TAG : bodies_[0];
    }
    // Writes the history on the block and measures its one body.
    csg_body_measure write_on_block(std::array<double, 3> lo, std::array<double, 3> hi,
                                    std::vector<std::array<int32_t, 3>> rest, int *status = nullptr)
    {
        const int block = block_primitive(lo, hi);
        rest.insert(rest.begin(), {CSG_NULL, block, 0});
        const int s = write(csg(rest));
        if (status)
            *status = s;
        else
            EXPECT_EQ(0, s) << progress();
        EXPECT_EQ(1u, bodies_.size());
        return bodies_.empty() ? csg_body_measure{} : measure(bodies_[0]);
    }
    int hole(std::array<double, 3> at, std::array<double, 3> axis, int kind, double diameter, double depth,
             const char *depth_text = nullptr)
    {
        phole *h = create_phole(0);
        h->info = face_info(at, axis, {1, 0, 0}, {});
        h->subtype = kind;
        h->diameter = diameter;
        h->depth = depth;
        h->depth_exp = depth_text ? strdup(depth_text) : nullptr;
        return feature(16, h);
    }
    std::vector<std::string> features_of_type(const char *type)
    {
        std::vector<std::string> out;
        for (tag_t f = NULL_TAG; UF_MODL_ask_next_feature(f, &f) == 0 && f != NULL_TAG;) {
            char *t = nullptr;
            if (UF_MODL_ask_feat_type(f, &t) == 0 && t) {
                if (std::strcmp(t, type) == 0)
                    out.push_back(t);
                UF_free(t);
            }
        }
        return out;
    }
    tag_t last_feature_of_type(const char *type)
    {
        tag_t found = NULL_TAG;
        for (tag_t f = NULL_TAG; UF_MODL_ask_next_feature(f, &f) == 0 && f != NULL_TAG;) {
            char *t = nullptr;
            if (UF_MODL_ask_feat_type(f, &t) == 0 && t) {
                if (std::strcmp(t, type) == 0)
                    found = f;
                UF_free(t);
            }
        }
        return found;
    }
    size_t count_of(const std::string &text, const std::string &what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

// The planar face at a feature's origin: within 0.1 mm accepted, farther
// not obtained; of two faces through the origin the first of the body; a
// body without planar faces has none; a groove on a plane is refused.
TEST_F(FaceFeatureTest, FaceSearchesFindFacesByGeometry)
{
    const tag_t body = block_body({0, 0, 0}, {10, 10, 10});
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_faces(body, &faces));
    tag_t first_top_or_side = NULL_TAG;
    int count = 0;
    UF_MODL_ask_list_count(faces, &count);
    for (int k = 0; k < count && first_top_or_side == NULL_TAG; ++k) {
        tag_t f = NULL_TAG;
        double box[6];
        UF_MODL_ask_list_item(faces, k, &f);
        UF_MODL_ask_bounding_box(f, box);
        if ((box[2] > 9.999 && box[5] > 9.999) || (box[0] > 9.999 && box[3] > 9.999))
            first_top_or_side = f;  // the top z = 10 or the side x = 10
    }
    UF_MODL_delete_list(&faces);
    struct row {
        const char *what;
        std::array<double, 3> at;
        double units;  // units_factor: 1 mm, 25.4 inch (the limit 0.1 / units)
        int status;
    } rows[] = {
        {"0.05 above the top", {5, 5, 10.05}, 1, 0},
        {"0.2 above the top", {5, 5, 10.2}, 1, FACE_NOT_OBTAINED},
        {"on the edge of the top and a side", {10, 5, 10}, 1, 0},
        {"0.003 above the top of an inch model", {5, 5, 10.003}, 25.4, 0},
        {"0.05 above the top of an inch model", {5, 5, 10.05}, 25.4, FACE_NOT_OBTAINED},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        const int id = hole(r.at, {0, 0, -1}, 1, 2, 5);
        tag_t face = NULL_TAG;
        const double units = translator_options.units_factor;
        translator_options.units_factor = r.units;
        EXPECT_EQ(r.status, find_placement_face_ug(store_.gco_data, store_.num_ents, id, body, &face));
        translator_options.units_factor = units;
        if (r.status != 0) {
            EXPECT_EQ(NULL_TAG, face);
            continue;
        }
        double box[6];
        ASSERT_EQ(0, UF_MODL_ask_bounding_box(face, box));
        if (r.at[0] == 10) {
            EXPECT_EQ(first_top_or_side, face);
        } else {
            EXPECT_NEAR(10.0, box[2], 1e-9);  // mm, the top
        }
    }
    // A sphere has no planar face; a plain point is no target.
    prot *s = create_prot(0);
    s->radius2 = 3;
    s->point1[2] = s->point2[2] = 0;
    const int sphere = add(PRIMSOL, [&] {
        psol *p = create_psol(0);
        p->psol_type = 1;
        p->prim = s;
        return p;
    }());
    ASSERT_EQ(0, write(csg({{CSG_NULL, sphere, 0}}))) << progress();
    ASSERT_EQ(1u, bodies_.size());
    tag_t face = NULL_TAG;
    const int at_centre = hole({0, 0, 3}, {0, 0, -1}, 1, 1, 1);
    EXPECT_EQ(FACE_NOT_OBTAINED,
              find_placement_face_ug(store_.gco_data, store_.num_ents, at_centre, bodies_[0], &face));
    tag_t point = NULL_TAG;
    const double origin[3] = {0, 0, 0};
    UF_CURVE_create_point(origin, &point);
    EXPECT_EQ(-1, find_placement_face_ug(store_.gco_data, store_.num_ents, at_centre, point, &face));
    EXPECT_NE(std::string::npos,
              progress().find("ERROR : solid tag " + std::to_string(point) + " is invalid for feature\n"));

    // A slot 4 deep along x through the cube: the line at its mid-depth
    // meets the end faces x = 0 and x = 10, 5 mm from the centre each.
    {
        pslot *sl = create_pslot(0);
        sl->info = face_info({5, 5, 10}, {0, 0, 1}, {1, 0, 0}, {});
        sl->depth = 4;
        sl->through_flag = 1;
        tag_t one = NULL_TAG, two = NULL_TAG;
        ASSERT_EQ(0, find_slot_through_faces_ug(store_.gco_data, store_.num_ents, feature(17, sl), body, &one, &two));
        ASSERT_NE(NULL_TAG, one);
        ASSERT_NE(NULL_TAG, two);
        double a[6], b[6];
        UF_MODL_ask_bounding_box(one, a);
        UF_MODL_ask_bounding_box(two, b);
        EXPECT_NEAR(0.0, a[0] - a[3], 1e-9);  // mm: both square to x
        EXPECT_NEAR(0.0, b[0] - b[3], 1e-9);
        EXPECT_NEAR(10.0, std::fabs(a[0] - b[0]), 1e-9);
    }

    // A groove whose reference face lies on a plane.
    const int plane = plane_z(0);
    const int flat = add(FACE, create_face(2100, 0, plane, 0, 0, 1));
    pgrve *g = create_pgrve(0);
    g->info = face_info({5, 5, 5}, {0, 0, 1}, {1, 0, 0}, {flat});
    const int groove = feature(18, g);
    const size_t before = progress().size();
    EXPECT_EQ(-1, find_groove_face_ug(store_.gco_data, store_.num_ents, groove, body, &face));
    const std::string lines = progress().substr(before);
    EXPECT_NE(std::string::npos, lines.find("ERROR : Groove surface type 22 is invalid\n")) << lines;
    EXPECT_NE(std::string::npos, lines.find("ERROR : Must be CONE or CYLINDER\n")) << lines;
    // No reference face at all: refused before any face is read.
    pgrve *bare = create_pgrve(0);
    bare->info = face_info({5, 5, 5}, {0, 0, 1}, {1, 0, 0}, {});
    EXPECT_EQ(-1, find_groove_face_ug(store_.gco_data, store_.num_ents, feature(18, bare), body, &face));
    EXPECT_NE(std::string::npos, progress().find("has no reference face\n"));
}

// Drafts, shells and thicknesses on the 10 mm cube: the taper a frustum
// of squares, the hollows and offsets their boxes less or more, each
// judged by Open CASCADE.
TEST_F(FaceFeatureTest, DraftsShellsAndThicknessesBecomeTapersHollowsAndOffsets)
{
    const int box = brep_box({0, 0, 0}, {10, 10, 10});
    const int top = face_at(box, {5, 5, 10}), side = face_at(box, {10, 5, 5});
    const std::vector<int> sides = {face_at(box, {5, 0, 5}), face_at(box, {5, 10, 5}), face_at(box, {0, 5, 5}), side};
    const double t5 = std::tan(5 * kFacePi / 180), c = 10 - 20 * t5;
    auto draft = [&](double angle) {
        pdrft *d = create_pdrft(0);
        d->info = face_info({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, sides);
        d->angle = angle;
        return feature(24, d);
    };
    auto shell = [&](double inside, double outside, const char *text) {
        pshll *s = create_pshll(0);
        s->info = face_info({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {top});
        s->thickness = inside;
        s->thickness_exp = text ? strdup(text) : nullptr;
        s->offset2 = outside;
        return feature(26, s);
    };
    auto thick = [&](const std::vector<int> &faces, const std::vector<double> &offsets) {
        pthck *t = create_pthck(0);
        t->info = face_info({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, faces);
        t->thicknesses = static_cast<double *>(std::malloc(sizeof(double) * offsets.size()));
        t->thickness_exps = static_cast<char **>(std::calloc(offsets.size(), sizeof(char *)));
        for (size_t k = 0; k < offsets.size(); ++k)
            t->thicknesses[k] = offsets[k];
        return feature(31, t);
    };
    struct row {
        const char *what;
        int code;
        std::function<int()> make;
        double volume;  // mm^3
        const char *type;
        const char *line;
    } rows[] = {
        {"draft 5 degrees", CSG_DRAFT, [&] { return draft(5); }, 10.0 / 3 * (100 + 10 * c + c * c), "TAPER", nullptr},
        {"shell inside 2", CSG_SHELL, [&] { return shell(2, 0, "2.0000000000000000"); }, 1000 - 6 * 6 * 8, "HOLLOW",
         nullptr},
        {"shell outside 1 inside 2", CSG_SHELL, [&] { return shell(2, 1, nullptr); }, 1000 - 6 * 6 * 8, "HOLLOW",
         "Outside thickness ignored for feature "},
        {"top thickened by 2", CSG_THICK, [&] { return thick({top}, {2}); }, 1200, "OFFSET", nullptr},
        {"top by 2 and a side by 1", CSG_THICK,
         [&] {
             return thick({top, side}, {2, 1});
         },
         11 * 10 * 12, "OFFSET", nullptr},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        const size_t before = progress().size();
        const int f = r.make();
        const csg_body_measure m = write_on_block({0, 0, 0}, {10, 10, 10}, {{r.code, -1, f}});
        EXPECT_TRUE(m.valid);
        EXPECT_TRUE(near_rel(m.volume, r.volume)) << m.volume << " against " << r.volume << "\n" << progress();
        const tag_t made = last_feature_of_type(r.type);
        EXPECT_NE(NULL_TAG, made);
        if (r.line) {
            EXPECT_NE(std::string::npos, progress().find(r.line, before));
        }
        if (r.code == CSG_SHELL) {
            char *text = nullptr;
            ASSERT_EQ(0, UF_MODL_ask_hollow_parms(made, 0, &text));
            EXPECT_STREQ("-2", text);
            UF_free(text);
        }
        // The body's faces are there whatever the body: delete it so that
        // the next row's block stands alone.
        for (tag_t b : part_bodies())
            UF_OBJ_delete_object(b);
    }
    // One offset for the top alone, one per distinct offset for the top
    // and the side.
    EXPECT_EQ(3u, features_of_type("OFFSET").size());
}

// A draft on two bodies whose second alone holds the faces makes one
// taper; faces on neither make none and NX is not asked.
TEST_F(FaceFeatureTest, TapersGoOnTheBodiesHoldingTheirFaces)
{
    const int box = brep_box({20, 0, 0}, {30, 10, 10});
    const tag_t first = block_body({0, 0, 0}, {10, 10, 10});
    const tag_t second = block_body({20, 0, 0}, {30, 10, 10});
    pdrft *d = create_pdrft(0);
    d->info = face_info({20, 0, 0}, {0, 0, 1}, {1, 0, 0}, {face_at(box, {25, 0, 5}), face_at(box, {25, 10, 5})});
    d->angle = 5;
    const int id = feature(24, d);
    const tag_t bodies[2] = {first, second};
    tag_t taper = NULL_TAG;
    EXPECT_EQ(0, create_taper_ug(store_.gco_data, store_.num_ents, id, 2, bodies, &taper)) << progress();
    EXPECT_NE(NULL_TAG, taper);
    EXPECT_EQ(1u, features_of_type("TAPER").size());
    tag_t on = NULL_TAG;
    UF_MODL_ask_feat_body(taper, &on);
    EXPECT_EQ(second, on);
    // No reference face the search can use.
    pdrft *none = create_pdrft(0);
    none->info = face_info({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {});
    none->angle = 5;
    EXPECT_EQ(-1, create_taper_ug(store_.gco_data, store_.num_ents, feature(24, none), 2, bodies, &taper));
    EXPECT_EQ(NULL_TAG, taper);
    EXPECT_EQ(1u, features_of_type("TAPER").size());
}

// Machining features on the 10 mm cube: a hole of diameter 2 and depth 5
// takes 5 pi; the kinds outside the table are made as their first kind; a
// boss off every face stands on a datum plane; a through hole without a
// face to run to goes 5000 mm deep; a groove on a block fails.
TEST_F(FaceFeatureTest, MachiningFeaturesBecomeFormFeatures)
{
    struct row {
        const char *what;
        int code;
        std::function<int()> make;
        double volume;  // mm^3
        const char *type;
    } rows[] = {
        {"simple hole", 100,
         [&] {
             return hole({5, 5, 10}, {0, 0, -1}, 1, 2, 5);
         },
         1000 - 5 * kFacePi, "SIMPLE HOLE"},
        {"hole of kind 9", 100,
         [&] {
             return hole({5, 5, 10}, {0, 0, -1}, 9, 2, 5);
         },
         1000 - 5 * kFacePi, "SIMPLE HOLE"},
        {"slot of kind 0", 101,
         [&] {
             pslot *s = create_pslot(0);
             s->info = face_info({5, 5, 10}, {0, 0, -1}, {1, 0, 0}, {});
             s->width = 2;
             s->depth = 3;
             s->distance = 6;
             return feature(17, s);
         },
         1000 - 2 * 3 * 6, "RECT_SLOT"},
        {"pocket of kind 7", 103,
         [&] {
             ppock *p = create_ppock(0);
             p->info = face_info({5, 5, 10}, {0, 0, -1}, {1, 0, 0}, {});
             p->subtype = 7;
             p->length = 4;
             p->width = 3;
             p->depth = 2;
             return feature(19, p);
         },
         1000 - 24, "RECT_POCKET"},
        {"cylindrical pocket", 103,
         [&] {
             ppock *p = create_ppock(0);
             p->info = face_info({5, 5, 10}, {0, 0, -1}, {1, 0, 0}, {});
             p->subtype = 2;
             p->diameter = 4;
             p->depth = 1;
             return feature(19, p);
         },
         1000 - 4 * kFacePi, "CYL_POCKET"},
        {"pad", 105,
         [&] {
             ppad *p = create_ppad(0);
             p->info = face_info({5, 5, 10}, {0, 0, 1}, {1, 0, 0}, {});
             p->length = 4;
             p->width = 2;
             p->height = 1;
             return feature(21, p);
         },
         1008, "RECT_PAD"},
        {"boss", 104,
         [&] {
             pboss *b = create_pboss(0);
             b->info = face_info({5, 5, 10}, {0, 0, 1}, {1, 0, 0}, {});
             b->diameter = 2;
             b->height = 3;
             return feature(20, b);
         },
         1000 + 3 * kFacePi, "BOSS"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        const csg_body_measure m = write_on_block({0, 0, 0}, {10, 10, 10}, {{r.code, -1, r.make()}});
        EXPECT_TRUE(m.valid);
        EXPECT_TRUE(near_rel(m.volume, r.volume)) << m.volume << " against " << r.volume << "\n" << progress();
        EXPECT_NE(NULL_TAG, last_feature_of_type(r.type));
        for (tag_t b : part_bodies())
            UF_OBJ_delete_object(b);
    }

    // A boss standing 2 mm above the top: two warning halves and a datum
    // plane; the boss then stands on it, reaching down to the block.
    {
        const size_t before = progress().size();
        pboss *b = create_pboss(0);
        b->info = face_info({5, 5, 12}, {0, 0, -1}, {1, 0, 0}, {});
        b->diameter = 2;
        b->height = 3;
        const int id = feature(20, b);
        const tag_t body = block_body({0, 0, 0}, {10, 10, 10});
        tag_t boss = NULL_TAG;
        create_boss_ug(store_.gco_data, store_.num_ents, id, body, &boss);
        const std::string lines = progress().substr(before);
        EXPECT_NE(std::string::npos, lines.find("WARNING : Face for boss feature " + std::to_string(id) +
                                                " not obtained - Creating datum plane instead\n"))
            << lines;
        EXPECT_EQ(1u, features_of_type("DATUM_PLANE").size());
        for (tag_t t : part_bodies())
            UF_OBJ_delete_object(t);
    }

    // A through hole whose only matched face is its own placement face.
    {
        const int box = brep_box({0, 0, 0}, {10, 10, 10});
        const int id = hole({5, 5, 10}, {0, 0, -1}, 1, 2, 5);
        phole *h = static_cast<phole *>(static_cast<psol *>(store_.gco_data[id].entity)->prim);
        h->through_flag = 1;
        free_feature_info(&h->info);
        h->info = face_info({5, 5, 10}, {0, 0, -1}, {1, 0, 0}, {face_at(box, {5, 5, 10})});
        const csg_body_measure m = write_on_block({0, 0, 0}, {10, 10, 10}, {{100, -1, id}});
        EXPECT_TRUE(m.valid);
        EXPECT_TRUE(near_rel(m.volume, 1000 - 10 * kFacePi)) << m.volume;  // right through the cube
        char *d = nullptr, *depth = nullptr, *tip = nullptr;
        int thru = 0;
        ASSERT_EQ(0, UF_MODL_ask_simple_hole_parms(last_feature_of_type("SIMPLE HOLE"), 1, &d, &depth, &tip, &thru));
        EXPECT_NE(nullptr, std::strstr(depth, "=5000.000000")) << depth;
        UF_free(d);
        UF_free(depth);
        UF_free(tip);
        for (tag_t t : part_bodies())
            UF_OBJ_delete_object(t);
    }

    // A groove on a block: its reference face lies on a cylinder, the body
    // has no round face.
    {
        const double o[3] = {5, 5, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
        const int cyl = add(CYLINDER, create_cylinder(3000, 5.0, o, x, z));
        const int round = add(FACE, create_face(2100, 0, cyl, 0, 0, 1));
        pgrve *g = create_pgrve(0);
        g->info = face_info({5, 5, 4}, {0, 0, 1}, {1, 0, 0}, {round});
        g->diameter = 8;
        g->width = 2;
        const int id = feature(18, g);
        const size_t before = progress().size();
        const tag_t body = block_body({0, 0, 0}, {10, 10, 10});
        tag_t groove = NULL_TAG;
        EXPECT_EQ(-1, create_groove_ug(store_.gco_data, store_.num_ents, id, body, &groove));
        EXPECT_NE(std::string::npos,
                  progress().find("Error - face for groove feature " + std::to_string(id) + " not obtained\n", before));
    }
}

// A groove of kind 0 round a cylinder is a rectangular groove: the ring
// between the diameters 8 and 10 over the width 2 goes.
TEST_F(FaceFeatureTest, GroovesCutRoundTheirCylinder)
{
    prot *c = create_prot(0);
    c->radius1 = 0;  // no bore
    c->radius2 = 5;
    c->height = 10;
    c->point2[2] = 10;
    psol *p = create_psol(0);
    p->psol_type = 3;
    p->prim = c;
    const int cylinder_prim = add(PRIMSOL, p);
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    const int round = add(FACE, create_face(2100, 0, add(CYLINDER, create_cylinder(3000, 5.0, o, x, z)), 0, 0, 1));
    pgrve *g = create_pgrve(0);
    g->info = face_info({0, 0, 4}, {0, 0, 1}, {1, 0, 0}, {round});
    g->subtype = 0;
    g->diameter = 8;
    g->width = 2;
    const int groove = feature(18, g);
    ASSERT_EQ(0, write(csg({{CSG_NULL, cylinder_prim, 0}, {102, -1, groove}}))) << progress();
    ASSERT_EQ(1u, bodies_.size());
    const csg_body_measure m = measure(bodies_[0]);
    EXPECT_TRUE(m.valid);
    EXPECT_TRUE(near_rel(m.volume, kFacePi * 25 * 10 - kFacePi * (25 - 16) * 2)) << m.volume << "\n" << progress();
    EXPECT_NE(NULL_TAG, last_feature_of_type("RECT_GROOVE"));
}

// A counterbore with countersink of depth 20 and counterbore depth 5 puts
// its countersunk part on a datum plane 5 along the axis, 15 deep by the
// expression "(d)-(c)".
TEST_F(FaceFeatureTest, CounterboreWithCountersinkStandsOnItsFloor)
{
    const int id = hole({5, 5, 30}, {0, 0, -1}, 4, 2, 20, "dh=20");
    phole *h = static_cast<phole *>(static_cast<psol *>(store_.gco_data[id].entity)->prim);
    h->cbore_diameter = 4;
    h->cbore_depth = 5;
    h->cbore_depth_exp = strdup("cb=5");
    h->csink_diameter = 3;
    h->csink_angle = 90;
    const csg_body_measure m = write_on_block({0, 0, 0}, {10, 10, 30}, {{100, -1, id}});
    EXPECT_TRUE(m.valid);
    const tag_t sunk = last_feature_of_type("CSUNK_HOLE");
    ASSERT_NE(NULL_TAG, sunk) << progress();
    double at[3] = {0, 0, 0};
    ASSERT_EQ(0, UF_MODL_ask_feat_location(sunk, at));
    EXPECT_NEAR(25.0, at[2], 1e-9);  // mm
    EXPECT_EQ(2u, features_of_type("DATUM_PLANE").size() + features_of_type("CBORE_HOLE").size());
    char *cs = nullptr, *d = nullptr, *depth = nullptr, *csa = nullptr, *tip = nullptr;
    int thru = 0;
    ASSERT_EQ(0, UF_MODL_ask_c_sunk_hole_parms(sunk, 1, &cs, &d, &depth, &csa, &tip, &thru));
    EXPECT_NE(nullptr, std::strstr(depth, "=(dh)-(cb)")) << depth;
    for (char *t : {cs, d, depth, csa, tip})
        UF_free(t);
    ASSERT_EQ(0, UF_MODL_ask_c_sunk_hole_parms(sunk, 0, &cs, &d, &depth, &csa, &tip, &thru));
    EXPECT_DOUBLE_EQ(15.0, std::atof(depth));
    for (char *t : {cs, d, depth, csa, tip})
        UF_free(t);
}

// The repeated feature is found where an earlier operation first used it.
TEST_F(FaceFeatureTest, InstancedFeaturesAreFoundWhereFirstUsed)
{
    csg_op_state ops[3] = {};
    ops[0].operand[0] = 4;  // a block
    ops[0].operand[1] = 7;  // a hole added to it
    ops[1].operand[0] = -1;
    ops[1].operand[1] = 7;  // the same hole again
    ops[2].operand[0] = 7;
    ops[2].operand[1] = 9;  // the pattern
    struct row {
        const char *what;
        int value, before, op, position, status;
    } const rows[] = {
        {"operand 2 of the first operation", 7, 2, 0, 1, 0},
        {"operand 1", 4, 2, 0, 0, 0},
        {"no earlier operation uses it", 9, 2, -1, -1, -1},
        {"only later operations use it", 7, 0, -1, -1, -1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        int op = 5, position = 5;
        EXPECT_EQ(r.status, find_instanced_feature(store_.gco_data, r.value, ops, r.before, &op, &position));
        EXPECT_EQ(r.op, op);
        EXPECT_EQ(r.position, position);
    }
    EXPECT_NE(std::string::npos, progress().find("ERROR : The instanced feature (9) cannot be located \n"));
}

// Instance sets: six holes 3 mm off the cube's middle at 60 degrees take
// 30 pi; a rectangular 3 x 2 set runs along the primitive's directions,
// the WCS the user's again afterwards; a repeated operand without NX
// features fails the operand with its line.
TEST_F(FaceFeatureTest, InstanceOperationsBecomeInstanceSets)
{
    auto pattern = [&](int kind, std::array<double, 3> at, std::array<double, 3> x, std::array<double, 3> y) {
        pinst *r = create_pinst(0);
        r->info = face_info(at, x, y, {});
        r->inst_type = kind;
        return r;
    };
    {
        const int h = hole({8, 5, 10}, {0, 0, -1}, 1, 2, 5);
        pinst *r = pattern(2, {5, 5, 10}, {0, 0, 1}, {1, 0, 0});
        r->num_instances = 6;
        r->angle = 60;
        const csg_body_measure m = write_on_block({0, 0, 0}, {10, 10, 10}, {{100, -1, h}, {107, h, feature(28, r)}});
        EXPECT_TRUE(m.valid);
        EXPECT_TRUE(near_rel(m.volume, 1000 - 30 * kFacePi)) << m.volume << "\n" << progress();
        EXPECT_NE(NULL_TAG, last_feature_of_type(UF_FEAT_TYPE_CIRCULAR_ISET));
        for (tag_t t : part_bodies())
            UF_OBJ_delete_object(t);
    }
    auto coordinate_systems = [] {
        int n = 0;
        for (tag_t t = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_coordinate_system_type, &t) == 0 &&
             t != NULL_TAG;)
            ++n;
        return n;
    };
    int added[2] = {0, 0};  // coordinate systems the write left, the block's own too
    for (int diags = 0; diags < 2; ++diags) {
        SCOPED_TRACE(diags ? "with feat_diags" : "without feat_diags");
        translator_options.feat_diags = diags;
        const int systems_before = coordinate_systems();
        tag_t wcs_before = NULL_TAG;
        UF_CSYS_ask_wcs(&wcs_before);
        // The pattern's directions turned 90 degrees from the part's: 3
        // along y 3 mm apart, 2 along -x 4 mm apart, from (7, 2, 10).
        const int h = hole({7, 2, 10}, {0, 0, -1}, 1, 1, 2);
        pinst *r = pattern(1, {7, 2, 10}, {0, 1, 0}, {-1, 0, 0});
        r->num_x = 3;
        r->x_offset = 3;
        r->num_y = 2;
        r->y_offset = 4;
        const csg_body_measure m = write_on_block({0, 0, 0}, {10, 10, 10}, {{100, -1, h}, {107, h, feature(28, r)}});
        EXPECT_TRUE(m.valid);
        EXPECT_TRUE(near_rel(m.volume, 1000 - 6 * 0.25 * kFacePi * 2)) << m.volume << "\n" << progress();
        tag_t wcs_after = NULL_TAG;
        UF_CSYS_ask_wcs(&wcs_after);
        EXPECT_EQ(wcs_before, wcs_after);
        // The holes at y 2, 5, 8 and x 7, 3 lie symmetric about the cube's
        // middle (mm); along the part's x they would have left the cube.
        EXPECT_NEAR(5.0, m.centre[0], 1e-6);
        EXPECT_NEAR(5.0, m.centre[1], 1e-6);
        added[diags] = coordinate_systems() - systems_before;
        translator_options.feat_diags = 0;
        for (tag_t t : part_bodies())
            UF_OBJ_delete_object(t);
    }
    // The rectangular set's temporary coordinate system stays for
    // inspection only.
    EXPECT_EQ(added[0] + 1, added[1]);
    {
        // A volume made by the converter has no NX feature to repeat.
        const int cube = volume({0, 0, 0}, {10, 10, 10});
        const int tool = volume({4, 4, 8}, {6, 6, 10});
        pinst *r = pattern(2, {5, 5, 10}, {0, 0, 1}, {1, 0, 0});
        r->num_instances = 4;
        r->angle = 90;
        const size_t before = progress().size();
        EXPECT_NE(0, write(csg({{CSG_SUBTRACT, cube, tool}, {107, tool, feature(28, r)}})));
        EXPECT_NE(
            std::string::npos,
            progress().find("ERROR : The instanced feature (" + std::to_string(tool) + ") has no NX feature", before))
            << progress().substr(before);
        // An unknown pattern kind.
        const int h = hole({5, 5, 10}, {0, 0, -1}, 1, 1, 1);
        const int odd = feature(28, pattern(3, {5, 5, 10}, {0, 0, 1}, {1, 0, 0}));
        int status = 0;
        write_on_block({0, 0, 0}, {10, 10, 10}, {{100, -1, h}, {107, h, odd}}, &status);
        EXPECT_NE(0, status);
        EXPECT_NE(std::string::npos, progress().find("ERROR : Unknown INSTANCE type 3 found", before));
    }
}

}  // namespace
