// The GD&T calls of the PMI readers over a part holding the GD&T the
// writer makes: frames, sizes, datums, multiple datums and targets read
// back as written, display instances with their GD&T symbols (rendered as
// cell diagonals) and frame curves, saved and reopened, in mm and inch
// parts; every call's status for a dead tag, an object of another kind and
// an injected failure.
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_drf_pmi.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_so.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/apps/run_program.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/platform/nx_fixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

// What the example part holds, by tag.
struct ReadbackPart {
    tag_t top = NULL_TAG, side = NULL_TAG, edge = NULL_TAG;
    tag_t a = NULL_TAG, b = NULL_TAG, ab = NULL_TAG, frame_feature = NULL_TAG;
    tag_t position = NULL_TAG, round = NULL_TAG, size = NULL_TAG;
    tag_t point_target = NULL_TAG, rect_target = NULL_TAG;
    tag_t datum_instance = NULL_TAG, frame_instance = NULL_TAG, target_instance = NULL_TAG;
};

UF_GDT_feature_parms_t readback_parms(std::vector<tag_t> &faces, const char *name, int feature_type)
{
    UF_GDT_feature_parms_t p;
    EXPECT_EQ(0, UF_GDT_init(UF_GDT_FEATURE_RECORD, &p));
    p.num_faces = (int)faces.size();
    p.faces = faces.data();
    p.name.name = const_cast<char *>(name);
    p.name.description = const_cast<char *>(" ");
    p.feature_type = feature_type;
    return p;
}

tag_t readback_point(tag_t in, double x, double y, double z)
{
    tag_t s[3], point = NULL_TAG;
    double v[3] = {x, y, z};
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(0, UF_SO_create_scalar_double(in, UF_SO_update_within_modeling, v[i], &s[i]));
    EXPECT_EQ(0, UF_SO_create_point_3_scalars(in, UF_SO_update_after_modeling, s, &point));
    return point;
}

class GdtReadback : public NxKernelPartTest {
protected:
    // A new part of the units with a 2 x 3 x 4 box and a cylinder of radius
    // 1.5 and height 4 (part units) from a transmit file, and on them the
    // GD&T of the writer's example: datums A (the box's top) and B (its
    // bottom), the multiple datum A-B, the point target A12 and the 10 x 5
    // rectangular target B1, on the cylinder's side a position frame of
    // three rows (0.1 to A, 0.2 to B, 0.3 to A-B, diameter zones), a
    // circularity frame of 0.02 and a diameter of 3 +0.1 / -0.1; display
    // instances of A (type 3), the side's feature (type 5) and B1 in view
    // "Trimetric".
    ReadbackPart make_part(const std::string &name, int units)
    {
        ReadbackPart m;
        double k = units == 2 ? 0.0254 : 0.001;  // metres per part unit
        int bodies[2] = {kt::box_solid(2 * k, 3 * k, 4 * k).body, kt::cylinder_solid(1.5 * k, 4 * k).body};
        std::string xmt = path(name + ".xmt_txt");
        EXPECT_EQ(0, kernel_transmit(xmt.c_str(), 2, bodies));
        for (int body : bodies) {
            int ifail = 0;
            DELENT(&body, &ifail);
        }
        EXPECT_EQ(0, UF_PART_new(path(name + ".prt").c_str(), units, &part));
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_create_list(&list));
        EXPECT_EQ(0, UF_PS_import_data(xmt.c_str(), &list));
        std::vector<tag_t> made = nx_list_objects(&list);
        EXPECT_EQ(2u, made.size());
        if (made.size() != 2)
            return m;
        tag_t bottom = NULL_TAG;
        for (tag_t f : faces_of(made[0])) {
            int t = 0, dir_sign = 0;
            double point[3], dir[3], box[6], radius, rad_data;
            if (UF_MODL_ask_face_data(f, &t, point, dir, box, &radius, &rad_data, &dir_sign) != 0 ||
                t != UF_MODL_PLANAR_FACE || std::fabs(box[2] - box[5]) > 1e-9)
                continue;
            if (std::fabs(box[2] - 4) < 1e-9)
                m.top = f;
            else if (std::fabs(box[2]) < 1e-9)
                bottom = f;
        }
        for (tag_t f : faces_of(made[1])) {
            int t = 0, dir_sign = 0;
            double point[3], dir[3], box[6], radius, rad_data;
            if (UF_MODL_ask_face_data(f, &t, point, dir, box, &radius, &rad_data, &dir_sign) == 0 &&
                t == UF_MODL_CYLINDRICAL_FACE)
                m.side = f;
        }
        uf_list_p_t edges = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_edges(made[1], &edges));
        m.edge = nx_list_objects(&edges).at(0);

        std::vector<tag_t> top{m.top}, bot{bottom}, side{m.side}, none;
        UF_GDT_datum_t d;
        EXPECT_EQ(0, UF_GDT_init(UF_GDT_DATUM_RECORD, &d));
        d.label = const_cast<char *>("A");
        UF_GDT_feature_parms_t p = readback_parms(top, "A", 8);
        EXPECT_EQ(0, UF_GDT_create_datum_identifier(&p, &d, &m.a));
        d.label = const_cast<char *>("B");
        p = readback_parms(bot, "B", 8);
        EXPECT_EQ(0, UF_GDT_create_datum_identifier(&p, &d, &m.b));
        UF_GDT_datum_multiple_t multiple;
        EXPECT_EQ(0, UF_GDT_init(UF_GDT_MULTIPLE_RECORD, &multiple));
        tag_t members[2] = {m.a, m.b};
        multiple.num_datums = 2;
        multiple.datums = members;
        p = readback_parms(none, "A-B", 8);
        EXPECT_EQ(0, UF_GDT_create_datum_multiple(&p, &multiple, &m.ab));

        UF_GDT_target_point_t pt;
        EXPECT_EQ(0, UF_GDT_init(UF_GDT_POINT_TARGET_RECORD, &pt));
        pt.point = readback_point(made[0], 1, 1.5, 4);
        pt.location[0] = 1, pt.location[1] = 1.5, pt.location[2] = 4;
        pt.datum = m.a;
        pt.number = 12;
        EXPECT_EQ(0, UF_GDT_create_target_point(&pt, &m.point_target));
        UF_GDT_target_rect_area_t rect;
        EXPECT_EQ(0, UF_GDT_init(UF_GDT_RECT_TARGET_RECORD, &rect));
        rect = {m.b, 1, readback_point(made[0], 1, 1.5, 0), 1, 0, 10, 2, 5, 2};
        EXPECT_EQ(0, UF_GDT_create_target_rect_area(&rect, &m.rect_target));

        UF_GDT_fcf_data_t fcf;
        UF_GDT_frame_t rows[3];
        EXPECT_EQ(0, UF_GDT_init(UF_GDT_FCF_RECORD, &fcf));
        UF_GDT_datum_ref_t refs[3] = {{m.a, nullptr, 0}, {m.b, nullptr, 0}, {m.ab, nullptr, 0}};
        for (int r = 0; r < 3; r++) {
            EXPECT_EQ(0, UF_GDT_init(UF_GDT_FRAME_RECORD, &rows[r]));
            EXPECT_EQ(0, UF_GDT_init(UF_GDT_TOLERANCE_RECORD, &rows[r].tolerance));
            rows[r].tolerance.zone_shape = 1;
            rows[r].tolerance.value = 0.1 * (r + 1);
            rows[r].primary = &refs[r];
        }
        fcf.characteristic = 9;
        fcf.num_frames = 3;
        fcf.frames = rows;
        p = readback_parms(side, "#1046", 4);
        EXPECT_EQ(0, UF_GDT_create_fcf(&p, &fcf, &m.frame_feature, &m.position));
        UF_GDT_frame_t one;
        EXPECT_EQ(0, UF_GDT_init(UF_GDT_FRAME_RECORD, &one));
        EXPECT_EQ(0, UF_GDT_init(UF_GDT_TOLERANCE_RECORD, &one.tolerance));
        one.tolerance.value = 0.02;
        fcf.characteristic = 2;
        fcf.num_frames = 1;
        fcf.frames = &one;
        EXPECT_EQ(0, UF_GDT_add_fcf(m.frame_feature, &fcf, &m.round));
        UF_GDT_size_tolerance_t size;
        EXPECT_EQ(0, UF_GDT_init(UF_GDT_SIZE_RECORD, &size));
        size.size_type = 3;
        size.nominal = 3;
        size.upper = 0.1;
        size.lower = -0.1;
        EXPECT_EQ(0, UF_GDT_add_size_tolerance(m.frame_feature, &size, &m.size));

        tag_t view = NULL_TAG;
        EXPECT_EQ(0, UF_VIEW_ask_tag_of_view_name("Trimetric", &view));
        const double o1[3] = {0, 0, 6}, a1[3] = {0, 0, 4}, o2[3] = {12, 0, 6}, a2[3] = {11.5, 0, 4};
        EXPECT_EQ(0, UF_GDT_set_instance_display_information(1));
        EXPECT_EQ(0, UF_GDT_create_instance(3, m.a, view, m.edge, o1, a1, &m.datum_instance));
        EXPECT_EQ(0, UF_GDT_create_instance(5, m.frame_feature, view, m.edge, o2, a2, &m.frame_instance));
        EXPECT_EQ(0, UF_GDT_create_instance(6, m.rect_target, view, m.edge, o1, a1, &m.target_instance));
        return m;
    }
    static std::vector<tag_t> faces_of(tag_t body)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_faces(body, &list));
        return nx_list_objects(&list);
    }
    tag_t part = NULL_TAG;
};

// ---- Frames, sizes, datums and targets -------------------------------------

TEST_F(GdtReadback, FramesSizesDatumsAndTargetsReadBackAsWritten)
{
    ReadbackPart m = make_part("readback", 1);
    int n = 0;
    tag_t *tags = nullptr;
    ASSERT_EQ(0, UF_GDT_ask_fcf_tags(m.frame_feature, &n, &tags));
    ASSERT_EQ(2, n);
    EXPECT_EQ(m.position, tags[0]);
    EXPECT_EQ(m.round, tags[1]);
    UF_free(tags);

    UF_GDT_fcf_data_t fcf;
    ASSERT_EQ(0, UF_GDT_ask_fcf_parms(m.position, &fcf));
    EXPECT_EQ(9, fcf.characteristic);
    ASSERT_EQ(3, fcf.num_frames);
    const tag_t datums[3] = {m.a, m.b, m.ab};
    for (int r = 0; r < 3; r++) {
        EXPECT_EQ(1, fcf.frames[r].tolerance.zone_shape) << r;
        EXPECT_DOUBLE_EQ(0.1 * (r + 1), fcf.frames[r].tolerance.value) << r;
        ASSERT_NE(nullptr, fcf.frames[r].primary);
        EXPECT_EQ(datums[r], fcf.frames[r].primary->datum);
        EXPECT_EQ(nullptr, fcf.frames[r].secondary);
        EXPECT_EQ(nullptr, fcf.frames[r].tertiary);
    }
    EXPECT_EQ(0, UF_GDT_free(UF_GDT_FCF_RECORD, &fcf));
    EXPECT_EQ(0, fcf.num_frames);
    EXPECT_EQ(nullptr, fcf.frames);

    tag_t size = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_ask_size_tolerance_tag(m.frame_feature, &size));
    EXPECT_EQ(m.size, size);
    for (tag_t asked : {m.frame_feature, m.size}) {
        UF_GDT_size_tolerance_t s;
        ASSERT_EQ(0, UF_GDT_ask_size_tolerance_parms(asked, &s));
        EXPECT_EQ(3, s.size_type);
        EXPECT_EQ(3.0, s.nominal);
        EXPECT_EQ(0.1, s.upper);
        EXPECT_EQ(-0.1, s.lower);
        EXPECT_EQ(0, UF_GDT_free(UF_GDT_SIZE_RECORD, &s));
    }
    // No size tolerance on a datum; no direction on the diameter.
    ASSERT_EQ(0, UF_GDT_ask_size_tolerance_tag(m.a, &size));
    EXPECT_EQ(NULL_TAG, size);
    UF_GDT_size_tolerance_t s;
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_GDT_ask_size_tolerance_parms(m.a, &s));
    UF_GDT_directed_t directed;
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_GDT_ask_directed_dimension(m.frame_feature, &directed));

    UF_GDT_datum_multiple_t *multiple = nullptr;
    ASSERT_EQ(0, UF_GDT_ask_datum_multiple_parms(m.ab, &multiple));
    ASSERT_EQ(2, multiple->num_datums);
    EXPECT_EQ(m.a, multiple->datums[0]);
    EXPECT_EQ(m.b, multiple->datums[1]);
    UF_free(multiple);  // one block
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_GDT_ask_datum_multiple_parms(m.a, &multiple));
    EXPECT_EQ(nullptr, multiple);

    char *label = nullptr;
    ASSERT_EQ(0, UF_GDT_ask_label_of_datum(m.b, &label));
    EXPECT_STREQ("B", label);
    UF_free(label);
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_GDT_ask_label_of_datum(m.ab, &label));
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_GDT_ask_label_of_datum(m.frame_feature, &label));

    for (auto datum : {std::make_pair(m.a, m.point_target), std::make_pair(m.b, m.rect_target)}) {
        ASSERT_EQ(0, UF_GDT_ask_targets_of_datum(datum.first, &n, &tags));
        ASSERT_EQ(1, n);
        EXPECT_EQ(datum.second, tags[0]);
        UF_free(tags);
    }
    UF_GDT_target_point_t point;
    ASSERT_EQ(0, UF_GDT_ask_target_point_parms(m.point_target, &point));
    EXPECT_EQ(12, point.number);
    EXPECT_EQ(m.a, point.datum);
    EXPECT_EQ((std::vector<double>{1, 1.5, 4}), std::vector<double>(point.location, point.location + 3));
    UF_GDT_target_rect_area_t rect;
    ASSERT_EQ(0, UF_GDT_ask_target_rect_parms(m.rect_target, &rect));
    EXPECT_EQ(10.0, rect.length);
    EXPECT_EQ(5.0, rect.width);
    EXPECT_EQ(m.b, rect.datum);
    EXPECT_EQ(1, rect.number);
    // A target asked as another kind is of the wrong type; a point target
    // has no cross-hatching.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_GDT_ask_target_rect_parms(m.point_target, &rect));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_GDT_ask_target_point_parms(m.rect_target, &point));
    double distance = 0, angle = 0;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_GDT_ask_target_area_xhatch(m.point_target, &distance, &angle));

    // The tolerance types are NX's numbers: frames, then the size, on the
    // side's feature; a datum identifier, a multiple datum; a target its
    // kind.
    struct {
        tag_t object;
        std::vector<int> types;
    } const kinds[] = {
        {m.frame_feature, {UF_GDT_TOL_FCF, UF_GDT_TOL_FCF, UF_GDT_TOL_SIZE}},
        {m.a, {UF_GDT_TOL_DATUM}},
        {m.ab, {UF_GDT_TOL_MULTIPLE}},
        {m.point_target, {UF_GDT_TOL_TARGET_POINT}},
        {m.rect_target, {UF_GDT_TOL_TARGET_RECT}},
    };
    for (const auto &k : kinds) {
        int *types = nullptr;
        ASSERT_EQ(0, UF_GDT_ask_tolerance_types(k.object, &n, &types));
        EXPECT_EQ(k.types, std::vector<int>(types, types + n));
        UF_free(types);
    }
    EXPECT_EQ(3, UF_GDT_TOL_DATUM);
    EXPECT_EQ(5, UF_GDT_TOL_FCF);
    EXPECT_EQ(6, UF_GDT_TOL_SIZE);
    EXPECT_EQ(8, UF_GDT_TOL_TARGET_RECT);
}

// The readers ask a target area's hatching for its circle
// (UF_GDT_ask_target_dia_parms of the crosshatch, as they come to it through
// the instance's texts): a circular area's hatching answers its target's
// parameters, a rectangular area's the wrong type with a record holding no
// data (all cleared), as does any call asked of a target of another kind.
TEST_F(GdtReadback, TheHatchingOfATargetAreaAnswersItsCircleOrNoData)
{
    ReadbackPart m = make_part("hatch", 1);
    UF_GDT_target_dia_area_t made = {m.a, 4, readback_point(part, 1, 1, 4), 2.5, 2, 0, 2, 1, 0};
    tag_t dia_target = NULL_TAG, dia_instance = NULL_TAG, view = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_create_target_dia_area(&made, &dia_target));
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Trimetric", &view));
    const double o[3] = {20, 0, 6}, a[3] = {1, 1, 4};
    ASSERT_EQ(0, UF_GDT_create_instance(6, dia_target, view, m.edge, o, a, &dia_instance));
    // The crosshatch of each area instance, found through its texts.
    auto hatch_of = [](tag_t instance) {
        tag_t *curves = nullptr, *texts = nullptr, found = NULL_TAG;
        int nc = 0, nt = 0;
        EXPECT_EQ(0, UF_GDT_ask_tags(instance, &curves, &nc, &texts, &nt));
        for (int k = 0; k < nt; k++) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(texts[k], &type, &subtype);
            if (type == UF_drafting_entity_type && subtype == UF_draft_crosshatch_subtype)
                found = texts[k];
        }
        UF_free(curves);
        UF_free(texts);
        return found;
    };
    const tag_t circle_hatch = hatch_of(dia_instance), rect_hatch = hatch_of(m.target_instance);
    ASSERT_NE(NULL_TAG, circle_hatch);
    ASSERT_NE(NULL_TAG, rect_hatch);

    UF_GDT_target_dia_area_t dia;
    std::memset(&dia, 0x5a, sizeof dia);
    ASSERT_EQ(0, UF_GDT_ask_target_dia_parms(circle_hatch, &dia));
    EXPECT_EQ(m.a, dia.datum);
    EXPECT_EQ(4, dia.number);
    EXPECT_EQ(2.5, dia.diameter);  // part units (mm)
    EXPECT_EQ(0, UF_GDT_free(UF_GDT_DIA_TARGET_RECORD, &dia));

    const UF_GDT_target_dia_area_t none = {};
    UF_GDT_target_rect_area_t rect;
    UF_GDT_target_point_t point;
    const UF_GDT_target_rect_area_t no_rect = {};
    const UF_GDT_target_point_t no_point = {};
    struct Asked {
        const char *what;
        std::function<int()> call;
        std::function<bool()> cleared;
    } const asked[] = {
        {"the rectangular area's hatching as a circle", [&] { return UF_GDT_ask_target_dia_parms(rect_hatch, &dia); },
         [&] { return std::memcmp(&dia, &none, sizeof dia) == 0; }},
        {"the rectangular target as a circle", [&] { return UF_GDT_ask_target_dia_parms(m.rect_target, &dia); },
         [&] { return std::memcmp(&dia, &none, sizeof dia) == 0; }},
        {"the circular area's hatching as a rectangle",
         [&] { return UF_GDT_ask_target_rect_parms(circle_hatch, &rect); },
         [&] { return std::memcmp(&rect, &no_rect, sizeof rect) == 0; }},
        {"the point target as a rectangle", [&] { return UF_GDT_ask_target_rect_parms(m.point_target, &rect); },
         [&] { return std::memcmp(&rect, &no_rect, sizeof rect) == 0; }},
        {"a frame's instance as a point", [&] { return UF_GDT_ask_target_point_parms(m.frame_instance, &point); },
         [&] { return std::memcmp(&point, &no_point, sizeof point) == 0; }},
    };
    for (const Asked &c : asked) {
        std::memset(&dia, 0x5a, sizeof dia);
        std::memset(&rect, 0x5a, sizeof rect);
        std::memset(&point, 0x5a, sizeof point);
        EXPECT_EQ(NX_ERR_WRONG_TYPE, c.call()) << c.what;
        EXPECT_TRUE(c.cleared()) << c.what;
    }
    // The rectangular area read through its hatching gives its own sizes.
    ASSERT_EQ(0, UF_GDT_ask_target_rect_parms(rect_hatch, &rect));
    EXPECT_EQ(10.0, rect.length);
    EXPECT_EQ(5.0, rect.width);
    EXPECT_EQ(0, UF_GDT_free(UF_GDT_RECT_TARGET_RECORD, &rect));
}

TEST_F(GdtReadback, CylinderTargetsAndDirectedSizesReadBack)
{
    ReadbackPart m = make_part("cyl", 1);
    UF_GDT_target_cyl_area_t cyl = {m.a, 7, readback_point(part, 1, 1, 4), 2.5, 2, 6, 2, 1, 0}, back;
    tag_t target = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_create_target_cyl_area(&cyl, &target));
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_CYL_TARGET_RECORD, &back));
    ASSERT_EQ(0, UF_GDT_ask_target_cyl_parms(target, &back));
    EXPECT_EQ(2.5, back.diameter);
    EXPECT_EQ(6.0, back.length);
    EXPECT_EQ(7, back.number);
    EXPECT_EQ(0, UF_GDT_free(UF_GDT_CYL_TARGET_RECORD, &back));
    UF_GDT_directed_t dir;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_DIRECTED_RECORD, &dir));
    dir.kind = 1;
    tag_t objects[1] = {m.top};
    dir.num_objects = 1;
    dir.objects = objects;
    ASSERT_EQ(0, UF_GDT_set_directed_dimension(m.size, &dir));
    UF_GDT_directed_t got;
    ASSERT_EQ(0, UF_GDT_ask_directed_dimension(m.frame_feature, &got));
    EXPECT_EQ(1, got.kind);
    ASSERT_EQ(1, got.num_objects);
    EXPECT_EQ(m.top, got.objects[0]);
    EXPECT_EQ(0, UF_GDT_free(UF_GDT_DIRECTED_RECORD, &got));
    int n = 0, *types = nullptr;
    ASSERT_EQ(0, UF_GDT_ask_tolerance_types(m.frame_feature, &n, &types));
    EXPECT_EQ((std::vector<int>{UF_GDT_TOL_FCF, UF_GDT_TOL_FCF, UF_GDT_TOL_SIZE, UF_GDT_TOL_DIRECTED}),
              std::vector<int>(types, types + n));
    UF_free(types);
    ASSERT_EQ(0, UF_GDT_ask_tolerance_types(target, &n, &types));
    EXPECT_EQ(std::vector<int>{UF_GDT_TOL_TARGET_CYL}, std::vector<int>(types, types + n));
    UF_free(types);

    // Saved and reopened, the cylinder keeps its sizes.
    save_and_reopen(path("cyl.prt"));
    tag_t reopened = NULL_TAG;
    for (tag_t t = UF_OBJ_cycle_all(UF_PART_ask_display_part(), NULL_TAG); t != NULL_TAG;
         t = UF_OBJ_cycle_all(UF_PART_ask_display_part(), t)) {
        int type = 0, subtype = 0, code = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        if (type == UF_gdt_type && subtype == UF_gdt_datum_target_subtype && UF_GDT_ask_target_kind(t, &code) == 0 &&
            code == UF_GDT_CYL_TARGET_RECORD)
            reopened = t;
    }
    ASSERT_NE(NULL_TAG, reopened);
    ASSERT_EQ(0, UF_GDT_ask_target_cyl_parms(reopened, &back));
    EXPECT_EQ(2.5, back.diameter);
    EXPECT_EQ(6.0, back.length);
}

// An inch part keeps its targets' sizes in its own units.
TEST_F(GdtReadback, TargetSizesAreInPartUnits)
{
    ReadbackPart m = make_part("inch", 2);
    UF_GDT_target_rect_area_t rect;
    ASSERT_EQ(0, UF_GDT_ask_target_rect_parms(m.rect_target, &rect));
    EXPECT_EQ(10.0, rect.length);
    EXPECT_EQ(5.0, rect.width);
    UF_GDT_target_point_t point;
    ASSERT_EQ(0, UF_GDT_ask_target_point_parms(m.point_target, &point));
    EXPECT_EQ(4.0, point.location[2]);
    // The area is hatched 3 mm apart, given in inches.
    double distance = 0, angle = 0;
    ASSERT_EQ(0, UF_GDT_ask_target_area_xhatch(m.rect_target, &distance, &angle));
    EXPECT_NEAR(3.0 / 25.4, distance, 1e-12);
    EXPECT_EQ(45.0, angle);
}

// ---- Display instances -----------------------------------------------------

struct ReadbackStrokes {
    int moves = 0, draws = 0, arcs = 0;
};

UF_DRF_render_callbacks_t readback_callbacks()
{
    UF_DRF_render_callbacks_t cb{};
    cb.set_to_position = [](double *, void *c, int, char *flag) {
        static_cast<ReadbackStrokes *>(c)->moves++;
        *flag = 0;
        return 0;
    };
    cb.draw_to_position = [](double *, int, char, void *c, int, char *flag) {
        static_cast<ReadbackStrokes *>(c)->draws++;
        *flag = 0;
        return 0;
    };
    cb.draw_arc = [](double *, double, double, double, void *c) {
        static_cast<ReadbackStrokes *>(c)->arcs++;
        return 0;
    };
    cb.draw_char = [](double *, char, void *) { return 0; };
    cb.draw_user_symbol = [](const char *, double *, void *) { return 0; };
    cb.push_orientation = [](double *, void *) { return 0; };
    cb.fill_region = [](int, double *, double, void *, char *flag) {
        *flag = 0;
        return 0;
    };
    return cb;
}

// The lines of a GD&T symbol and the strokes of its text entry.
std::vector<std::string> readback_lines(tag_t part, tag_t symbol, ReadbackStrokes *strokes)
{
    UF_DRF_gdt_symbol_info_t *info = nullptr;
    EXPECT_EQ(0, UF_DRF_ask_gdt_symbol_info(symbol, &info));
    std::vector<std::string> lines;
    if (info == nullptr)
        return lines;
    UF_DRF_render_callbacks_t cb = readback_callbacks();
    for (int t = 0; t < info->num_text; t++) {
        for (int l = 0; l < info->text[t].num_lines; l++)
            lines.push_back(info->text[t].text[l]);
        EXPECT_EQ(0, UF_DRF_render_text(part, symbol, info->text[t].num_lines, info->text[t].text, &info->text[t], &cb,
                                        strokes));
    }
    EXPECT_EQ(0, UF_DRF_free_gdtsymbol(&info));
    EXPECT_EQ(nullptr, info);
    return lines;
}

// An area's hatching: a crosshatch (25/6) whose one boundary is the
// frame circle (part units), about the circle's centre.
void expect_circle_hatched(tag_t hatch, const UF_CURVE_arc_t &circle)
{
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(hatch, &type, &subtype));
    ASSERT_EQ(UF_drafting_entity_type, type);
    ASSERT_EQ(UF_draft_crosshatch_subtype, subtype);
    int nb = 0, *members = nullptr, *kinds = nullptr;
    double *values = nullptr, origin[3];
    ASSERT_EQ(0, UF_DRF_ask_crosshatch_boundaries(hatch, &nb, &members, &kinds, &values));
    ASSERT_EQ(1, nb);
    EXPECT_EQ(1, members[0]);
    EXPECT_EQ(2, kinds[0]);  // an arc, centred on the crosshatch's origin
    EXPECT_NEAR(0.0, std::hypot(values[0], values[1]), 1e-9);
    EXPECT_NEAR(circle.radius, values[2], 1e-9);
    EXPECT_NEAR(4 * std::acos(0.0), values[4] - values[3], 1e-9);  // a full turn
    UF_free(members), UF_free(kinds), UF_free(values);
    ASSERT_EQ(0, UF_DRF_ask_origin(hatch, origin));
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(circle.arc_center[k], origin[k], 1e-9) << k;
}

TEST_F(GdtReadback, InstancesHoldTheirSymbolsAndFrameCurves)
{
    ReadbackPart m = make_part("instances", 1);
    // Subtypes say what each shows.
    struct {
        tag_t instance;
        int subtype;
    } const shown[] = {{m.datum_instance, 1}, {m.frame_instance, 0}, {m.target_instance, 5}};
    for (const auto &s : shown) {
        int type = 0, subtype = -1;
        ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(s.instance, &type, &subtype));
        EXPECT_EQ(UF_tol_feature_instance_type, type);
        EXPECT_EQ(s.subtype, subtype);
    }
    int n = 0;
    tag_t *instances = nullptr;
    ASSERT_EQ(0, UF_GDT_ask_tol_feat_instance(m.position, &n, &instances));  // a frame: its feature's
    ASSERT_EQ(1, n);
    EXPECT_EQ(m.frame_instance, instances[0]);
    UF_free(instances);

    // The frame instance: its frames row by row (a text object per row, as
    // NX shows a frame of several rows), then the size, in creation order,
    // each a GD&T symbol rendered by its own text entry; four frame lines
    // each.
    tag_t *curves = nullptr, *texts = nullptr;
    int num_curves = 0, num_texts = 0;
    ASSERT_EQ(0, UF_GDT_ask_tags(m.frame_instance, &curves, &num_curves, &texts, &num_texts));
    ASSERT_EQ(5, num_texts);
    EXPECT_EQ(20, num_curves);
    const std::vector<std::vector<std::string>> expected = {{"<&70><+><&10><+><O>0.1<+>A<+><&90>"},
                                                            {"<&70><+><&10><+><O>0.2<+>B<+><&90>"},
                                                            {"<&70><+><&10><+><O>0.3<+>A-B<+><&90>"},
                                                            {"<&70><+><&3><+>0.02<+><&90>"},
                                                            {"<O>3 +0.1/-0.1"}};
    for (int k = 0; k < num_texts; k++) {
        int type = 0, subtype = 0;
        ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(texts[k], &type, &subtype));
        EXPECT_EQ(UF_drafting_entity_type, type);
        EXPECT_EQ(UF_draft_gdt_symbol_subtype, subtype);
        ReadbackStrokes strokes;
        EXPECT_EQ(expected[k], readback_lines(part, texts[k], &strokes)) << k;
        EXPECT_GT(strokes.draws, 0) << k;
    }
    for (int k = 0; k < num_curves; k++) {
        UF_CURVE_line_t line;
        ASSERT_EQ(0, UF_CURVE_ask_line_data(curves[k], &line)) << k;
        // Each frame lies in the WCS XY plane at the instance's height.
        EXPECT_NEAR(6.0, line.start_point[2], 1e-9);
        EXPECT_NEAR(6.0, line.end_point[2], 1e-9);
    }
    // The first frame's box is the box of its symbol's text (mm).
    double ul[3], length = 0, height = 0;
    ASSERT_EQ(0, UF_DRF_ask_annotation_text_box(texts[0], ul, &length, &height));
    EXPECT_GT(length, 0);
    UF_CURVE_line_t first;
    ASSERT_EQ(0, UF_CURVE_ask_line_data(curves[0], &first));
    EXPECT_NEAR(ul[0], first.start_point[0], 1e-9);
    EXPECT_NEAR(ul[0] + length, first.end_point[0], 1e-9);
    UF_free(curves);
    UF_free(texts);

    // The rectangular target: its sizes over its name, in a circle with its
    // diameter, hatched; a character that is no '0' strokes its cell's two
    // diagonals.
    ASSERT_EQ(0, UF_GDT_ask_tags(m.target_instance, &curves, &num_curves, &texts, &num_texts));
    ASSERT_EQ(2, num_texts);
    ASSERT_EQ(2, num_curves);
    ReadbackStrokes strokes;
    EXPECT_EQ((std::vector<std::string>{"10X5", "B1"}), readback_lines(part, texts[0], &strokes));
    EXPECT_EQ(2 * 5, strokes.draws);  // 1 X 5 B 1
    EXPECT_EQ(1, strokes.arcs);       // 0
    UF_CURVE_arc_t circle;
    EXPECT_EQ(0, UF_CURVE_ask_arc_data(curves[0], &circle));
    UF_CURVE_line_t diameter;
    EXPECT_EQ(0, UF_CURVE_ask_line_data(curves[1], &diameter));
    EXPECT_NEAR(
        2 * circle.radius,
        std::hypot(diameter.end_point[0] - diameter.start_point[0], diameter.end_point[1] - diameter.start_point[1]),
        1e-9);
    expect_circle_hatched(texts[1], circle);
    // The hatching is asked of the target, its instance or the crosshatch;
    // a GD&T symbol, a frame's instance and a drawing's own crosshatch have
    // none.
    int mpi[100];
    double mpr[70];
    char radius[27], dia[27];
    ASSERT_EQ(0, UF_DRF_ask_preferences(mpi, mpr, radius, dia));
    for (tag_t asked : {m.rect_target, m.target_instance, texts[1]}) {
        double distance = -1, angle = -1;
        ASSERT_EQ(0, UF_GDT_ask_target_area_xhatch(asked, &distance, &angle));
        EXPECT_EQ(mpr[12], distance);  // MPR[13], mm
        EXPECT_EQ(mpr[11], angle);     // MPR[12], degrees
    }
    double distance = 0, angle = 0;
    for (tag_t other : {texts[0], m.frame_instance, m.datum_instance})
        EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_GDT_ask_target_area_xhatch(other, &distance, &angle));
    UF_free(curves);
    UF_free(texts);

    ASSERT_EQ(0, UF_GDT_ask_tags(m.datum_instance, &curves, &num_curves, &texts, &num_texts));
    ASSERT_EQ(1, num_texts);
    EXPECT_EQ(4, num_curves);
    EXPECT_EQ(std::vector<std::string>{"<&70><+>A<+><&90>"}, readback_lines(part, texts[0], &strokes));
    UF_free(curves);
    UF_free(texts);
}

// Every characteristic the writer writes is the frame's first cell, as the
// control <&n> of NX's symbol font (n the characteristic plus one, total
// runout's 13 <&15>); an appended text of no lines adds none.
TEST_F(GdtReadback, EveryCharacteristicIsTheFirstCell)
{
    ReadbackPart m = make_part("codes", 1);
    tag_t view = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Trimetric", &view));
    for (int c = 0; c <= 13; c++) {
        UF_GDT_fcf_data_t fcf;
        UF_GDT_frame_t row;
        ASSERT_EQ(0, UF_GDT_init(UF_GDT_FCF_RECORD, &fcf));
        ASSERT_EQ(0, UF_GDT_init(UF_GDT_FRAME_RECORD, &row));
        ASSERT_EQ(0, UF_GDT_init(UF_GDT_TOLERANCE_RECORD, &row.tolerance));
        row.tolerance.value = 0.5;
        fcf.characteristic = c;
        fcf.num_frames = 1;
        fcf.frames = &row;
        std::vector<tag_t> faces{m.top};
        UF_GDT_feature_parms_t p = readback_parms(faces, "#2", 8);
        tag_t feature = NULL_TAG, frame = NULL_TAG, instance = NULL_TAG;
        ASSERT_EQ(0, UF_GDT_create_fcf(&p, &fcf, &feature, &frame));
        ASSERT_EQ(0, UF_GDT_set_appended_text(frame, 1, 0, nullptr));
        const double o[3] = {0, 0, 6};
        ASSERT_EQ(0, UF_GDT_create_instance(5, feature, view, m.edge, o, o, &instance));
        tag_t *curves = nullptr, *texts = nullptr;
        int nc = 0, nt = 0;
        ASSERT_EQ(0, UF_GDT_ask_tags(frame, &curves, &nc, &texts, &nt));
        ASSERT_EQ(1, nt);
        ReadbackStrokes strokes;
        EXPECT_EQ(std::vector<std::string>{"<&70><+><&" + std::to_string(c == 13 ? 15 : c + 1) + "><+>0.5<+><&90>"},
                  readback_lines(part, texts[0], &strokes))
            << c;
        UF_free(curves);
        UF_free(texts);
    }
}

// A display instance in a rotated WCS lies in the WCS's XY plane; saved
// and reopened, instances keep their subtype, symbols and curves, and
// nxpart_list lists them.
TEST_F(GdtReadback, InstancesAreSavedReopenedAndListed)
{
    ReadbackPart m = make_part("saved", 1);
    tag_t view = NULL_TAG, matrix = NULL_TAG, csys = NULL_TAG, turned = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Trimetric", &view));
    // X along the absolute Y, Y along Z: the XZ-facing plane x = const.
    const double values[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0}, at[3] = {20, 0, 0};
    ASSERT_EQ(0, UF_CSYS_create_matrix(values, &matrix));
    ASSERT_EQ(0, UF_CSYS_create_csys(at, matrix, &csys));
    ASSERT_EQ(0, UF_CSYS_set_wcs(csys));
    const double o[3] = {20, 2, 3};
    ASSERT_EQ(0, UF_GDT_create_instance(3, m.b, view, m.edge, o, o, &turned));
    tag_t *curves = nullptr, *texts = nullptr;
    int nc = 0, nt = 0;
    ASSERT_EQ(0, UF_GDT_ask_tags(turned, &curves, &nc, &texts, &nt));
    ASSERT_EQ(4, nc);
    for (int k = 0; k < nc; k++) {
        UF_CURVE_line_t line;
        ASSERT_EQ(0, UF_CURVE_ask_line_data(curves[k], &line));
        EXPECT_NEAR(20.0, line.start_point[0], 1e-9);
        EXPECT_NEAR(20.0, line.end_point[0], 1e-9);
    }
    double origin[3];
    ASSERT_EQ(0, UF_DRF_ask_origin(texts[0], origin));
    EXPECT_NEAR(20.0, origin[0], 1e-9);
    EXPECT_NEAR(2.0, origin[1], 1e-9);
    EXPECT_NEAR(3.0, origin[2], 1e-9);
    UF_free(curves);
    UF_free(texts);

    std::string prt = path("saved.prt");
    tag_t reopened = save_and_reopen(prt);
    ASSERT_NE(NULL_TAG, reopened);
    std::vector<std::pair<int, int>> found;  // subtype, texts
    for (tag_t t = UF_OBJ_cycle_all(reopened, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(reopened, t)) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        if (type != UF_tol_feature_instance_type)
            continue;
        ASSERT_EQ(0, UF_GDT_ask_tags(t, &curves, &nc, &texts, &nt));
        found.push_back({subtype, nt});
        UF_free(curves);
        UF_free(texts);
    }
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}, {0, 5}, {5, 2}, {1, 1}}), found);
    const std::string first = read_file(prt);
    ASSERT_EQ(0, UF_PART_save());
    EXPECT_EQ(first, read_file(prt));
    ASSERT_EQ(0, UF_PART_close_all());

    program_run run = run_program(NXPART_LIST_PROGRAM, {prt}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    for (const char *line : {"  target 1 rectangular area 10 x 5 point ", "  target 12 point at 1 1.5 4 ",
                             "  instance subtype 0 texts 5 curves 20 (lines 20 arcs 0)\n",
                             "  instance subtype 5 texts 2 curves 2 (lines 1 arcs 1)\n", " '10X5' 'B1'\n",
                             " distance 3 angle 45\n", " '<&70><+><&10><+><O>0.3<+>A-B<+><&90>'"})
        EXPECT_NE(std::string::npos, run.output.find(line)) << line << "\n" << run.output;

    // A part saved before areas were hatched reads back with its instance
    // unhatched: the crosshatch stays an object of its own.
    const std::string older = std::regex_replace(first, std::regex(",\"xhatch\":\\[\\{\"pid\":[0-9]+\\}\\]"), "");
    ASSERT_LT(older.size(), first.size());
    write_file(prt, older);
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(prt.c_str(), &reopened, &ls));
    UF_PART_free_load_status(&ls);
    int instances = 0, hatches = 0;
    for (tag_t t = UF_OBJ_cycle_all(reopened, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(reopened, t)) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        hatches += type == UF_drafting_entity_type && subtype == UF_draft_crosshatch_subtype;
        if (type != UF_tol_feature_instance_type || subtype != 5)
            continue;
        instances++;
        ASSERT_EQ(0, UF_GDT_ask_tags(t, &curves, &nc, &texts, &nt));
        EXPECT_EQ(1, nt);
        UF_free(curves);
        UF_free(texts);
        double distance = 0, angle = 0;
        EXPECT_EQ(NX_ERR_NOT_FOUND, UF_GDT_ask_target_area_xhatch(t, &distance, &angle));
    }
    EXPECT_EQ(1, instances);
    EXPECT_EQ(1, hatches);
}

// The GD&T display instances the writer makes are PMIs of the part's PMI
// manager, as in NX: a datum feature symbol's and a frame's, numbered in
// creation order with the other PMI (never a number twice), their texts
// (a frame's rows) its display instances, of the classes Datum (with the
// datum's label), Fcf and DatumTarget (the target's datum as label, its
// number as the builder's index); the numbers stay when the part is
// reopened.
TEST_F(GdtReadback, InstancesArePmisOfThePmiManager)
{
    using namespace nx_open;
    ReadbackPart m = make_part("pmis", 1);
    ASSERT_EQ((std::vector<tag_t>{m.datum_instance, m.frame_instance, m.target_instance}), pmi_pmis(part));
    EXPECT_EQ(1, pmi_sequence_number(m.datum_instance));
    EXPECT_EQ(2, pmi_sequence_number(m.frame_instance));
    EXPECT_EQ(3, pmi_sequence_number(m.target_instance));
    // The rectangular target B1: one text ("10X5" over "B1").
    const std::vector<tag_t> target = pmi_display_instances(m.target_instance);
    ASSERT_EQ(1u, target.size());
    EXPECT_EQ(PMI_DATUM_TARGET, pmi_class_of(target[0]));
    EXPECT_TRUE(pmi_is(target[0], PMI_ANNOTATION));
    EXPECT_FALSE(pmi_is(target[0], PMI_DATUM));
    EXPECT_FALSE(pmi_is(target[0], PMI_FCF));
    EXPECT_EQ(m.target_instance, pmi_of_annotation(target[0]));
    EXPECT_EQ("B", pmi_annotation(target[0]).label);
    {
        pmi_builder tb = create_pmi_builder(part, PMI_DATUM_TARGET, target[0]);
        EXPECT_EQ(1, tb.data.index);
        EXPECT_EQ("B", tb.data.label);
        destroy(tb);
    }
    EXPECT_THROW(create_pmi_builder(part, PMI_DATUM, target[0]), nx_open::exception);
    const std::vector<tag_t> rows = pmi_display_instances(m.frame_instance);
    ASSERT_EQ(5u, rows.size());  // three rows, the circularity frame, the size
    for (tag_t t : rows) {
        EXPECT_TRUE(pmi_is(t, PMI_FCF)) << t;
        EXPECT_TRUE(pmi_is(t, PMI_ANNOTATION)) << t;
        EXPECT_FALSE(pmi_is(t, PMI_DATUM)) << t;
        EXPECT_EQ(m.frame_instance, pmi_of_annotation(t)) << t;
    }
    const std::vector<tag_t> datum = pmi_display_instances(m.datum_instance);
    ASSERT_EQ(1u, datum.size());
    EXPECT_EQ(PMI_DATUM, pmi_class_of(datum[0]));
    EXPECT_FALSE(pmi_is(datum[0], PMI_FCF));
    EXPECT_EQ("A", pmi_annotation(datum[0]).label);
    EXPECT_TRUE(pmi_associated_objects(datum[0]).empty());
    // Still no display instance for the drafting calls: a GD&T symbol
    // answers them from its own note.
    logical is_instance = 1;
    ASSERT_EQ(0, UF_DRF_is_pmi_display_instance(datum[0], &is_instance));
    EXPECT_FALSE(is_instance);

    pmi_builder b = create_pmi_builder(part, PMI_NOTE, NULL_TAG);
    b.data.texts = {"NOTE 1"};
    const tag_t note = commit(b);
    destroy(b);
    EXPECT_EQ(4, pmi_sequence_number(pmi_of_annotation(note)));
    tag_t view = NULL_TAG, second = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Trimetric", &view));
    const double o[3] = {0, 10, 6};
    ASSERT_EQ(0, UF_GDT_create_instance(3, m.b, view, m.edge, o, o, &second));
    EXPECT_EQ(5, pmi_sequence_number(second));

    const tag_t reopened = save_and_reopen(path("pmis.prt"));
    ASSERT_NE(NULL_TAG, reopened);
    std::vector<int> numbers;
    std::vector<int> datums;
    for (tag_t pmi : pmi_pmis(reopened)) {
        numbers.push_back(pmi_sequence_number(pmi));
        for (tag_t t : pmi_display_instances(pmi))
            datums.push_back(pmi_is(t, PMI_DATUM));
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), numbers);
    EXPECT_EQ((std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 1}), datums);

    // A part saved before the instances had numbers: they get theirs when
    // first listed, in creation order after every number given (the
    // note's 4, the next number 6).
    ASSERT_EQ(0, UF_PART_close_all());
    const std::string prt = path("pmis.prt");
    // The instance records' numbers go (a PMI record's stands last, before
    // its closing brace).
    const std::string saved = read_file(prt);
    const std::string older = std::regex_replace(saved, std::regex("\"sequence\":[0-9]+,"), "");
    ASSERT_EQ(saved.size(), older.size() + 4 * std::string("\"sequence\":1,").size());
    write_file(prt, older);
    tag_t opened = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(prt.c_str(), &opened, &ls));
    UF_PART_free_load_status(&ls);
    numbers.clear();
    for (tag_t pmi : pmi_pmis(opened))
        numbers.push_back(pmi_sequence_number(pmi));
    EXPECT_EQ((std::vector<int>{4, 6, 7, 8, 9}), numbers);
}

// ---- Statuses --------------------------------------------------------------

TEST_F(GdtReadback, EveryCallAnswersDeadTagsWrongKindsAndInjectedFailures)
{
    ReadbackPart m = make_part("statuses", 1);
    tag_t dead = NULL_TAG;
    UF_CURVE_line_t l = {{0, 0, 0}, {1, 0, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    ASSERT_EQ(0, UF_SO_create_scalar_double(part, 0, 1.0, &dead));
    ASSERT_EQ(0, UF_OBJ_delete_object(dead));
    int n = 0;
    tag_t *tags = nullptr, *more = nullptr, t = NULL_TAG;
    int m2 = 0;
    char *label = nullptr;
    double d1 = 0, d2 = 0;
    UF_GDT_fcf_data_t fcf;
    UF_GDT_size_tolerance_t size;
    UF_GDT_directed_t directed;
    UF_GDT_datum_multiple_t *multiple = nullptr;
    UF_GDT_target_point_t point;
    UF_GDT_target_line_t tline;
    UF_GDT_target_dia_area_t dia;
    UF_GDT_target_rect_area_t rect;
    UF_GDT_target_cyl_area_t cyl;
    struct Call {
        const char *name;
        tag_t good;  // an object the call serves
        std::function<int(tag_t)> call;
    };
    const Call calls[] = {
        {"UF_GDT_ask_tags", m.frame_instance, [&](tag_t x) { return UF_GDT_ask_tags(x, &tags, &n, &more, &m2); }},
        {"UF_GDT_ask_tol_feat_instance", m.a, [&](tag_t x) { return UF_GDT_ask_tol_feat_instance(x, &n, &tags); }},
        {"UF_GDT_ask_fcf_tags", m.frame_feature, [&](tag_t x) { return UF_GDT_ask_fcf_tags(x, &n, &tags); }},
        {"UF_GDT_ask_size_tolerance_tag", m.frame_feature,
         [&](tag_t x) { return UF_GDT_ask_size_tolerance_tag(x, &t); }},
        {"UF_GDT_ask_fcf_parms", m.position, [&](tag_t x) { return UF_GDT_ask_fcf_parms(x, &fcf); }},
        {"UF_GDT_ask_size_tolerance_parms", m.size, [&](tag_t x) { return UF_GDT_ask_size_tolerance_parms(x, &size); }},
        {"UF_GDT_ask_directed_dimension", NULL_TAG,
         [&](tag_t x) { return UF_GDT_ask_directed_dimension(x, &directed); }},
        {"UF_GDT_ask_datum_multiple_parms", m.ab,
         [&](tag_t x) { return UF_GDT_ask_datum_multiple_parms(x, &multiple); }},
        {"UF_GDT_ask_label_of_datum", m.a, [&](tag_t x) { return UF_GDT_ask_label_of_datum(x, &label); }},
        {"UF_GDT_ask_targets_of_datum", m.a, [&](tag_t x) { return UF_GDT_ask_targets_of_datum(x, &n, &tags); }},
        {"UF_GDT_ask_target_point_parms", m.point_target,
         [&](tag_t x) { return UF_GDT_ask_target_point_parms(x, &point); }},
        {"UF_GDT_ask_target_line_parms", NULL_TAG, [&](tag_t x) { return UF_GDT_ask_target_line_parms(x, &tline); }},
        {"UF_GDT_ask_target_dia_parms", NULL_TAG, [&](tag_t x) { return UF_GDT_ask_target_dia_parms(x, &dia); }},
        {"UF_GDT_ask_target_rect_parms", m.rect_target,
         [&](tag_t x) { return UF_GDT_ask_target_rect_parms(x, &rect); }},
        {"UF_GDT_ask_target_cyl_parms", NULL_TAG, [&](tag_t x) { return UF_GDT_ask_target_cyl_parms(x, &cyl); }},
        {"UF_GDT_ask_target_area_xhatch", m.target_instance,
         [&](tag_t x) { return UF_GDT_ask_target_area_xhatch(x, &d1, &d2); }},
    };
    for (const Call &c : calls) {
        EXPECT_EQ(NX_ERR_BAD_TAG, c.call(dead)) << c.name;
        EXPECT_EQ(NX_ERR_WRONG_TYPE, c.call(line)) << c.name;
        if (c.good == NULL_TAG)
            continue;
        // An armed failure is answered twice, then the call serves again.
        nx_test_fail_times(c.name, 2, NX_ERR_NO_MEMORY);
        EXPECT_EQ(NX_ERR_NO_MEMORY, c.call(c.good)) << c.name;
        EXPECT_EQ(NX_ERR_NO_MEMORY, c.call(c.good)) << c.name;
        EXPECT_EQ(0, c.call(c.good)) << c.name;
        UF_free(tags), UF_free(more), UF_free(label), UF_free(multiple);
        tags = more = nullptr, label = nullptr, multiple = nullptr;
        if (std::string(c.name) == "UF_GDT_ask_fcf_parms")
            UF_GDT_free(UF_GDT_FCF_RECORD, &fcf);
        if (std::string(c.name) == "UF_GDT_ask_size_tolerance_parms")
            UF_GDT_free(UF_GDT_SIZE_RECORD, &size);
    }

    // A refused instance leaves no symbol or curve behind.
    tag_t view = NULL_TAG, instance = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Trimetric", &view));
    int before = 0;
    for (tag_t x = UF_OBJ_cycle_all(part, NULL_TAG); x != NULL_TAG; x = UF_OBJ_cycle_all(part, x))
        before++;
    const double o[3] = {0, 0, 6};
    nx_test_fail_next("UF_DRF_ask_annotation_text_box", NX_ERR_NO_MEMORY);
    EXPECT_EQ(NX_ERR_NO_MEMORY, UF_GDT_create_instance(5, m.frame_feature, view, m.edge, o, o, &instance));
    EXPECT_EQ(NULL_TAG, instance);
    int after = 0;
    for (tag_t x = UF_OBJ_cycle_all(part, NULL_TAG); x != NULL_TAG; x = UF_OBJ_cycle_all(part, x))
        after++;
    EXPECT_EQ(before, after);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_GDT_create_instance(5, m.position, view, m.edge, o, o, &instance));

    // Deleting an instance deletes its symbols, frame curves and hatching;
    // an area shown nowhere then has no hatching.
    for (tag_t deleted : {m.frame_instance, m.target_instance}) {
        tag_t *curves = nullptr, *texts = nullptr;
        int nc = 0, nt = 0;
        ASSERT_EQ(0, UF_GDT_ask_tags(deleted, &curves, &nc, &texts, &nt));
        ASSERT_EQ(0, UF_OBJ_delete_object(deleted));
        int type = 0, subtype = 0;
        for (int k = 0; k < nc; k++)
            EXPECT_EQ(NX_ERR_BAD_TAG, UF_OBJ_ask_type_and_subtype(curves[k], &type, &subtype)) << k;
        for (int k = 0; k < nt; k++)
            EXPECT_EQ(NX_ERR_BAD_TAG, UF_OBJ_ask_type_and_subtype(texts[k], &type, &subtype)) << k;
        UF_free(curves);
        UF_free(texts);
        EXPECT_EQ(NX_ERR_BAD_TAG, UF_GDT_ask_tags(deleted, &curves, &nc, &texts, &nt));
    }
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_GDT_ask_target_area_xhatch(m.rect_target, &d1, &d2));
}

}  // namespace
