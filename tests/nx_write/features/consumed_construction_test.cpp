// What a primitive feature consumes is not left beside what it makes: the
// sheet a thickening is made from is blanked once the thickening is made
// (its parent, which the history reads) and deleted when it has failed,
// before the kernel's retry, so the part shows the solid alone, of its
// closed form; the torus's circle stays only as its revolution's
// section, blanked, and a torus whose revolution fails leaves no circle.
#include "tests/nx_write/features/csg_fixture.h"

#include "gco/store/store.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <vector>

namespace {

class ConsumedConstructionTest : public CsgWriterTest {
protected:
    // The offset primitive (mm) of the face of the plate with a hole
    // (the square 0 .. 10 mm on z = 0 less a hole of radius 2 mm), in
    // a store of its own; its id.
    int thickening(gco_block *plate, double o1, double o2)
    {
        init_gco_block(plate, 1);
        EXPECT_EQ(0, make_brep_fixture("plate_hole", plate));
        int base = -1;
        for (int i = 0; i < plate->num_ents; i++)
            if (plate->gco_data[i].header && plate->gco_data[i].header->entity_type == FACE)
                base = i;
        EXPECT_GE(base, 0);
        pofst *o = create_pofst(0);
        o->info = create_feature_info(0);
        o->surface_id = base;
        o->offset1 = o1;
        o->offset2 = o2;
        psol *p = create_psol(PSOL_FULL, 12);
        p->prim = o;
        return add_brep_fixture_entry(plate, PRIMSOL, p, 'g');
    }
    int torus(double major, double minor)
    {
        prot *r = create_prot(0);
        r->point2[2] = 1;
        r->radius1 = major;
        r->radius2 = minor;
        psol *p = create_psol(0);
        p->psol_type = 5;
        p->prim = r;
        const int id = add(PRIMSOL, p);
        store_.gco_data[id].header->usage = 'g';
        return id;
    }
    std::vector<tag_t> circles()
    {
        std::vector<tag_t> out;
        for (tag_t t = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_circle_type, &t) == 0 && t != NULL_TAG;)
            out.push_back(t);
        return out;
    }
};

TEST_F(ConsumedConstructionTest, AThickeningShowsItsSolidAlone)
{
    const struct {
        const char *name;
        bool fails;  // the thickening itself refused by NX
    } cases[] = {{"made", false}, {"refused", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        kernel_test_reset();
        ps_attribute_definitions = ps_attribute_tags{};  // the kernel forgot them
        open_new_part();
        gco_block plate{};
        const int id = thickening(&plate, 2, -5);
        if (c.fails)
            nx_test_fail_next("UF_MODL_create_thicken_sheet", NX_ERR_BAD_GEOMETRY);
        int n = plate.num_ents;
        tag_t feature = NULL_TAG;
        const int status = id >= 0 ? wr_thicken_sheet_ug(plate.gco_data, &n, id, &feature) : -1;
        free_gco_block(&plate);
        const std::vector<tag_t> bodies = part_bodies();
        if (c.fails) {
            EXPECT_NE(0, status);
            EXPECT_TRUE(bodies.empty()) << bodies.size() << " bodies left";
            continue;
        }
        ASSERT_EQ(0, status) << progress();
        ASSERT_EQ(2u, bodies.size());
        std::vector<tag_t> shown;
        for (tag_t b : bodies) {
            UF_OBJ_disp_props_t props{};
            ASSERT_EQ(0, UF_OBJ_ask_display_properties(b, &props));
            int type = 0;
            ASSERT_EQ(0, UF_MODL_ask_body_type(b, &type));
            if (props.blank_status == UF_OBJ_BLANKED)
                EXPECT_EQ(UF_MODL_SHEET_BODY, type);
            else
                shown.push_back(b);
        }
        ASSERT_EQ(1u, shown.size());
        int type = 0;
        ASSERT_EQ(0, UF_MODL_ask_body_type(shown[0], &type));
        EXPECT_EQ(UF_MODL_SOLID_BODY, type);
        // The plate 7 mm thick with its hole through it: the kernel
        // stand-in works to an absolute 1e-7 m, so the volume holds to 1e-6
        // relative and the centre to 1e-6 mm.
        const csg_body_measure m = measure(shown[0]);
        EXPECT_TRUE(m.valid);
        EXPECT_TRUE(near_rel(m.volume, 7 * (100 - 4 * M_PI), 1e-6)) << m.volume;  // mm^3
        EXPECT_NEAR(5.0, m.centre[0], 1e-6);                                      // mm
        EXPECT_NEAR(5.0, m.centre[1], 1e-6);
    }
}

TEST_F(ConsumedConstructionTest, TheTorusCircleIsOnlyItsRevolutionsSection)
{
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "revolution refused" : "revolution made");
        nx_test_reset();
        kernel_test_reset();
        ps_attribute_definitions = ps_attribute_tags{};  // the kernel forgot them
        open_new_part();
        const int id = torus(10, 2);
        if (fails)
            nx_test_fail_next("UF_MODL_create_revolution", NX_ERR_BAD_GEOMETRY);
        tag_t feature = NULL_TAG;
        const int status = wr_torus_ug(store_.gco_data, id, &feature);
        const std::vector<tag_t> left = circles();
        if (fails) {
            EXPECT_NE(0, status);
            EXPECT_TRUE(left.empty());
            continue;
        }
        ASSERT_EQ(0, status) << progress();
        ASSERT_EQ(1u, left.size());
        UF_OBJ_disp_props_t props{};
        ASSERT_EQ(0, UF_OBJ_ask_display_properties(left[0], &props));
        EXPECT_EQ(UF_OBJ_BLANKED, props.blank_status);
        tag_t body = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_feat_body(feature, &body));
        EXPECT_TRUE(near_rel(measure(body).volume, 2 * M_PI * M_PI * 10 * 4, 1e-9));  // 2 pi^2 R r^2, mm^3
    }
}

}  // namespace
