// 3D associative dimensions: a model record's datums name their entities
// by GCO id; the dimension is made in the model in the plane of the
// record's first text block, attached to the datums' objects, and made
// view-independent. A linear dimension whose value text differs from NX's
// measure is kept (on a drawing it is deleted). Whatever happens, the
// WCS, the work view and the display are as before the call and the text
// plane's coordinate system is gone. Two model points lie 50 mm apart
// along x; lengths are millimetres, values agree to 1e-9 mm.
#include "tests/nx_write/dimensions/dim_writer_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_point.h"
#include "nx_write/dimensions/assoc_3d_dims.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include <string>
#include <vector>

namespace {

struct model_case {
    const char *name;
    int dim_type, sub_type;
    int datums;  // 2: both points; 1: the second names no entity
    int datum_type;
    double value;
    const char *value_text;
    bool plane_xz;  // the text plane is the XZ plane (else XY)
    int result;
    int nx_subtype;
};

class Assoc3dDimsTest : public DimWriterTest {
protected:
    int p1 = -1, p2 = -1;

    void SetUp() override
    {
        DimWriterTest::SetUp();
        p1 = model_point(0, 0);
        p2 = model_point(50, 0);
        g_run_log.progress_debug_enabled = 1;
    }
    // A written model point whose he_id differs from its GCO id.
    int model_point(double x, double y)
    {
        const double p[3] = {x, y, 0};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_point(p, &t));
        const int id = add(POINT, create_point(100, x, y, 0.0));
        store_.gco_data[id].tg_id = (int32_t)t;
        store_.gco_data[id].he_id = 7000 + id;
        return id;
    }
    int add_record(const model_case &c)
    {
        dimension2 *d = valued_dimension2(c.value);
        d->dim_type = c.dim_type, d->sub_type = c.sub_type;
        d->associative = 'y';
        Gco_char_block2 *b = make_block(1, 25, 10);
        if (c.plane_xz) {  // text x along model x, text y along model z
            for (int r = 0; r < 3; r++)
                for (int k = 0; k < 3; k++)
                    b->orient[r][k] = 0;
            b->orient[0][0] = 1, b->orient[2][1] = 1, b->orient[1][2] = -1;
        }
        add_subtext(b, make_subtext(c.value_text));
        add_block(d, b);
        d->ndatum = 2;
        d->datum = (dim2_datum **)calloc(3, sizeof(dim2_datum *));
        for (int i = 0; i < 2; i++) {
            d->datum[i] = (dim2_datum *)calloc(1, sizeof(dim2_datum));
            d->datum[i]->type = c.datum_type;
            d->datum[i]->dim_point = 1;
            d->datum[i]->he_id = i == 0 ? p1 : (c.datums == 2 ? p2 : 99999);
        }
        return add_dim2(d, 'm');
    }
    static int count_of(int type)
    {
        int n = 0;
        tag_t t = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), type, &t) == 0 && t != NULL_TAG)
            n++;
        return n;
    }
    static std::string work_view_name()
    {
        tag_t v = NULL_TAG;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        EXPECT_EQ(0, UF_VIEW_ask_work_view(&v));
        EXPECT_EQ(0, UF_OBJ_ask_name(v, name));
        return name;
    }
};

TEST_F(Assoc3dDimsTest, ModelDimensionsOnTheirDatumsObjects)
{
    const std::vector<model_case> cases = {
        {"points 50 apart, horizontal", 0, 0, 2, 2, 50, "50", false, 0, UF_dim_horizontal_subtype},
        {"in a text plane standing upright", 0, 0, 2, 2, 50, "50", true, 0, UF_dim_horizontal_subtype},
        {"a value 1e-4 off its measure is kept in the model", 0, 0, 2, 2, 50.0001, "50.0001", false, 0,
         UF_dim_horizontal_subtype},
        {"a created value other than the record's is deleted", 0, 0, 2, 2, 40, "40", false, -1, 0},
        {"a chamfer has no associative form", 6, 0, 2, 2, 50, "50", false, -1, 0},
        {"a datum naming no entity", 0, 0, 1, 2, 50, "50", false, -1, 0},
        {"an unknown datum type", 0, 0, 2, 0, 50, "50", false, -1, 0},
    };
    // A work view of our own, the drawing display on: both come back.
    ASSERT_EQ(0, uc6450("", "SIDE", 0, 0));
    ASSERT_EQ(0, uc6449("SIDE"));
    for (const model_case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(0, UF_DRAW_set_display_state(2));
        tag_t wcs_before = NULL_TAG;
        ASSERT_EQ(0, UF_CSYS_ask_wcs(&wcs_before));
        const int dims_before = count_of(UF_dimension_type), csys_before = count_of(UF_coordinate_system_type);
        const size_t said_before = progress().size();
        const int id = add_record(c);
        tag_t tag = NULL_TAG;
        EXPECT_EQ(c.result, create_3d_associative_dimension2_ug(store_.gco_data, store_.num_ents, id, -1, &tag))
            << progress().substr(said_before);
        tag_t wcs_after = NULL_TAG;
        ASSERT_EQ(0, UF_CSYS_ask_wcs(&wcs_after));
        EXPECT_EQ(wcs_before, wcs_after);
        EXPECT_EQ(csys_before, count_of(UF_coordinate_system_type));
        EXPECT_EQ("SIDE", work_view_name());
        int state = 0;
        ASSERT_EQ(0, UF_DRAW_ask_display_state(&state));
        EXPECT_EQ(2, state);
        if (c.result != 0) {
            EXPECT_EQ(NULL_TAG, tag);
            EXPECT_EQ(dims_before, count_of(UF_dimension_type));
            continue;
        }
        ASSERT_NE(NULL_TAG, tag);
        EXPECT_EQ(dims_before + 1, count_of(UF_dimension_type));
        UF_DRF_dim_info_t info;
        ASSERT_EQ(0, UF_DRF_ask_dim_info(tag, &info));
        EXPECT_EQ(c.nx_subtype, info.dim_subtype);
        EXPECT_NEAR(50, info.value, 1e-9);
        ASSERT_EQ(2, info.num_objects);
        EXPECT_EQ((tag_t)store_.gco_data[p1].tg_id, info.objects[0].object_tag);
        EXPECT_EQ((tag_t)store_.gco_data[p2].tg_id, info.objects[1].object_tag);
        EXPECT_NE(std::string::npos,
                  progress().find("UC6401 for " + std::to_string((int)tag) + " - return code 0", said_before));
    }
}

}  // namespace
