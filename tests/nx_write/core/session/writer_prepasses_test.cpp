// The writer's passes over the store before NX starts: the scaling to
// millimetres, the CSG UNTIL conversion and the psurface simplification,
// with what they could not do counted as errors of the run.
#include <cmath>
#include <string>
#include <vector>

#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "nx_write/core/store_preparation.h"
#include "tests/geometry/surface_records.h"
#include "writer_fixture.h"

// Millimetre and inch models are left as they are; a model in metres is
// scaled by 1000 and is in millimetres afterwards.
TEST_F(WriterTest, OnlyModelsInOtherUnitsAreScaledToMillimetres)
{
    const struct {
        double units;
        double end_x;
        double units_after;
    } cases[] = {{1.0, 1.0, 1.0}, {25.4, 1.0, 25.4}, {1000.0, 1000.0, 1.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.units);
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
        int line = add_line(a, b);
        translator_options.units_factor = c.units;
        EXPECT_EQ(scale_store_to_millimetres(&store_), 0);
        const string *s = static_cast<const string *>(store_.gco_data[line].entity);
        EXPECT_DOUBLE_EQ(s->sections[0].points[3], c.end_x);
        EXPECT_DOUBLE_EQ(translator_options.units_factor, c.units_after);
    }
    EXPECT_EQ(progress().find("INFO : Scaling GCO data to millimetres\n"),
              progress().rfind("INFO : Scaling GCO data to millimetres\n"));
    EXPECT_NE(progress().find("INFO : Scaling GCO data to millimetres\n"), std::string::npos);
}

// A CSG solid whose UNTIL cylinder runs up to a curved face: with
// convert_untils the cylinder is made a prism of its circle before the
// solid is written, and the prism takes the UNTIL's place.
TEST_F(WriterTest, UntilCylindersAreMadePrismsBeforeTheSolidIsWritten)
{
    int errors[2] = {};
    for (int convert : {0, 1}) {
        SCOPED_TRACE(convert);
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        std::filesystem::remove(part());
        translator_options.write_status = 0;
        translator_options.smart_solids = 1;
        translator_options.convert_untils = convert;
        add_point(1, 2, 3);
        const double c[3] = {5, 0, 0}, ref[3] = {1, 0, 0}, axis[3] = {0, 1, 0};
        int surface = add(CYLINDER, create_cylinder(3000, 2.0, c, ref, axis));
        int stop = add(FACE, create_face(2100, -1, surface, 1, 0, 1));
        const int32_t until[1] = {stop}, flags[1] = {1};
        const double zero[3] = {0, 0, 0}, x[3] = {1, 0, 0};
        feature_info *info =
            create_feature_info(PSOL_FULL, 0, 0, nullptr, 1, until, flags, zero, x, x, 0, nullptr, 0, nullptr);
        const double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 10};
        psol *cyl = create_psol(PSOL_FULL, 3);
        cyl->prim = create_prot(PSOL_FULL, info, p1, p2, 1.0, "1", 1.0, "1", 10.0, "10");
        free_feature_info(&info);
        int w = add(PRIMSOL, cyl);
        psol *box = create_psol(PSOL_FULL, 2);
        box->prim = create_ppipd(0);
        int base = add(PRIMSOL, box);
        const int32_t ops[6] = {20, w, 0, 1, base, -1}, status[2] = {0, 0};
        add(CSGSOL, create_csol(CSOL_FULL, 2, ops, status, 0, nullptr));
        for (int id : {surface, stop, w, base})
            store_.gco_data[id].header->usage = 'g';
        put_UG_gco_block(part().c_str(), &store_);
        errors[convert] = nx_writer.write_error_count;
        const psol *made = static_cast<const psol *>(store_.gco_data[w].entity);
        EXPECT_EQ(convert == 1 ? 8 : 3, made->psol_type);
        // The passes before the solid is written leave nothing unbuilt; the
        // feature writer's own primitives may say they are not built yet.
        std::string passes = progress();
        for (size_t at; (at = passes.find("ERROR : NX feature writer of ")) != std::string::npos;)
            passes.erase(at, passes.find('\n', at) - at);
        EXPECT_EQ(std::string::npos, passes.find("not built yet")) << progress();
    }
    EXPECT_LE(errors[1], errors[0]);
}

// With simplify on, a solid's face on a NURBS quarter cylinder is on a
// cylinder entry when the solid is written.
TEST_F(WriterTest, SimplifyMakesPsurfaceFacesAnalytic)
{
    translator_options.simplify = 1;
    translator_options.ps_fixup = 0;
    const double R = 5, H = 4, w = std::sqrt(0.5);
    const double arc[3][3] = {{R, 0, 1}, {R, R, w}, {0, R, 1}};
    std::vector<double> poles;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 2; c++)
            poles.insert(poles.end(), {arc[r][0], arc[r][1], c * H, arc[r][2]});
    int surface = add(PSURFACE, make_nurbs_surface(1, 2, 2, 3, poles, {0, 1}, {0, 0, 1, 1}, 1));
    int f = add(FACE, create_face(2100, -1, surface, 1, 0, 1));
    const int32_t one = 1, faces[1] = {f};
    add(OPENSOL, create_bsolid(2400, 1, 1, &one, faces));
    store_.gco_data[surface].header->usage = 'g';
    store_.gco_data[f].header->usage = 'g';
    put_UG_gco_block(part().c_str(), &store_);
    EXPECT_EQ(store_.gco_data[surface].header->entity_type, CYLINDER);
    EXPECT_NE(progress().find("INFO : Following simplification:-\n"), std::string::npos);
}
