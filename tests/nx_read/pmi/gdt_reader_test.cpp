// The GD&T readers over a part holding true GD&T on a box and a cylinder:
// the GDT entries of frames and size tolerances with their relations, the
// datum feature, target and GROUP entries, and the records of display
// instances.
#include "nx_read/core/gdt_info.h"
#include "nx_read/core/pmi_instance_names.h"
#include "gco/store/attributes_numbered.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "nx_read/pmi/gdt_reader.h"
#include "nx_read/pmi/gdt_render.h"
#include "nx_read/pmi/gdt_stroke.h"
#include "nx_read/core/reading_store.h"
#include "nx_write/drawings/true_gdt.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_conic.h"
#include "platform/nx_ugopen/uf_csys.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_point.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "gco/transforms/gdt_frames.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_drafting/nx_drf_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "platform/nx_ugopen/uf_so.h"
#include "platform/nx_ugopen/uf_ugfont.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/platform/nx_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct GdtPart {
    tag_t top = NULL_TAG, bottom = NULL_TAG, side = NULL_TAG, edge = NULL_TAG, box = NULL_TAG;
    tag_t a = NULL_TAG, b = NULL_TAG, ab = NULL_TAG, point_target = NULL_TAG, rect_target = NULL_TAG;
};

UF_GDT_feature_parms_t gdtr_parms(std::vector<tag_t> &faces, const char *name, int feature_type)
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

tag_t gdtr_point(tag_t in, double x, double y, double z)
{
    tag_t s[3], point = NULL_TAG;
    double v[3] = {x, y, z};
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(0, UF_SO_create_scalar_double(in, UF_SO_update_within_modeling, v[i], &s[i]));
    EXPECT_EQ(0, UF_SO_create_point_3_scalars(in, UF_SO_update_after_modeling, s, &point));
    return point;
}

std::vector<tag_t> gdtr_faces(tag_t body)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(0, UF_MODL_ask_body_faces(body, &list));
    return nx_list_objects(&list);
}

const dimension2 *gdtr_dim2(const gco_block &s, int i)
{
    if (i < 0 || i >= s.num_ents || !s.gco_data[i].header || s.gco_data[i].header->entity_type != DIMENSION2)
        return nullptr;
    return static_cast<const dimension2 *>(s.gco_data[i].entity);
}

// The values of the entry's relations of `code`, in order.
std::vector<int> gdtr_rel(const gco_block &s, int i, int code)
{
    std::vector<int> out;
    const relations *r = s.gco_data[i].relations;
    for (int k = 0; r && k < r->count; k++)
        if (r->items[k].code == code)
            out.push_back(r->items[k].value);
    return out;
}

// The entries of dim_type `dim_type` (-1: GROUPs).
std::vector<int> gdtr_entries(const gco_block &s, int dim_type)
{
    std::vector<int> out;
    for (int i = 0; i < s.num_ents; i++) {
        const gco_data &e = s.gco_data[i];
        if (!e.header)
            continue;
        if (dim_type == -1 ? e.header->entity_type == GROUP : gdtr_dim2(s, i) && gdtr_dim2(s, i)->dim_type == dim_type)
            out.push_back(i);
    }
    return out;
}

class GdtReaderTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        kernel_test_reset();
        ASSERT_EQ(0, UF_initialize());
        translator_options.read_pmi = 2;
    }
    void TearDown() override
    {
        UF_PART_close_all();
        NxReadTest::TearDown();
        kernel_test_reset();
    }
    // A 2 x 3 x 4 box and a cylinder of radius 1.5 (mm) with datums A (top,
    // a point target A12 at (1, 1.5, 4)), B (bottom, a 10 x 5 rectangular
    // target B1) and the multiple datum A-B; in an inch part (units 2) the
    // same solids, their points in inches.
    GdtPart make(int units = 1)
    {
        GdtPart m;
        const double k = 0.001, u = units == 2 ? 1 / 25.4 : 1.0;
        int bodies[2] = {kt::box_solid(2 * k, 3 * k, 4 * k).body, kt::cylinder_solid(1.5 * k, 4 * k).body};
        std::string xmt = path("gdt.xmt_txt");
        EXPECT_EQ(0, kernel_transmit(xmt.c_str(), 2, bodies));
        tag_t part = NULL_TAG;
        EXPECT_EQ(0, UF_PART_new(path("gdt.prt").c_str(), units, &part));
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_create_list(&list));
        EXPECT_EQ(0, UF_PS_import_data(xmt.c_str(), &list));
        std::vector<tag_t> made = nx_list_objects(&list);
        if (made.size() != 2) {
            ADD_FAILURE() << "bodies not imported";
            return m;
        }
        m.box = made[0];
        for (tag_t f : gdtr_faces(made[0])) {
            int t = 0, sign = 0;
            double point[3], dir[3], box[6], radius, rad;
            if (UF_MODL_ask_face_data(f, &t, point, dir, box, &radius, &rad, &sign) != 0 || t != UF_MODL_PLANAR_FACE ||
                std::fabs(box[2] - box[5]) > 1e-9)
                continue;
            if (std::fabs(box[2] - 4 * u) < 1e-9)
                m.top = f;
            else if (std::fabs(box[2]) < 1e-9)
                m.bottom = f;
        }
        for (tag_t f : gdtr_faces(made[1])) {
            int t = 0, sign = 0;
            double point[3], dir[3], box[6], radius, rad;
            if (UF_MODL_ask_face_data(f, &t, point, dir, box, &radius, &rad, &sign) == 0 &&
                t == UF_MODL_CYLINDRICAL_FACE)
                m.side = f;
        }
        uf_list_p_t edges = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_edges(made[1], &edges));
        m.edge = nx_list_objects(&edges).at(0);
        std::vector<tag_t> top{m.top}, bot{m.bottom}, none;
        UF_GDT_datum_t d;
        EXPECT_EQ(0, UF_GDT_init(UF_GDT_DATUM_RECORD, &d));
        d.label = const_cast<char *>("A");
        UF_GDT_feature_parms_t p = gdtr_parms(top, "A", 8);
        EXPECT_EQ(0, UF_GDT_create_datum_identifier(&p, &d, &m.a));
        d.label = const_cast<char *>("B");
        p = gdtr_parms(bot, "B", 8);
        EXPECT_EQ(0, UF_GDT_create_datum_identifier(&p, &d, &m.b));
        UF_GDT_datum_multiple_t multiple;
        EXPECT_EQ(0, UF_GDT_init(UF_GDT_MULTIPLE_RECORD, &multiple));
        tag_t members[2] = {m.a, m.b};
        multiple.num_datums = 2;
        multiple.datums = members;
        p = gdtr_parms(none, "A-B", 8);
        EXPECT_EQ(0, UF_GDT_create_datum_multiple(&p, &multiple, &m.ab));
        UF_GDT_target_point_t pt;
        EXPECT_EQ(0, UF_GDT_init(UF_GDT_POINT_TARGET_RECORD, &pt));
        pt.point = gdtr_point(made[0], u, 1.5 * u, 4 * u);
        pt.location[0] = u, pt.location[1] = 1.5 * u, pt.location[2] = 4 * u;
        pt.datum = m.a;
        pt.number = 12;
        EXPECT_EQ(0, UF_GDT_create_target_point(&pt, &m.point_target));
        UF_GDT_target_rect_area_t rect;
        EXPECT_EQ(0, UF_GDT_init(UF_GDT_RECT_TARGET_RECORD, &rect));
        rect = {m.b, 1, gdtr_point(made[0], u, 1.5 * u, 0), 1, 0, 10 * u, 2, 5 * u, 2};
        EXPECT_EQ(0, UF_GDT_create_target_rect_area(&rect, &m.rect_target));
        return m;
    }
    // A frame of `rows` on the cylinder's side, row r of value 0.1 (r + 1)
    // with the given primary and secondary datums (NULL_TAG: none).
    tag_t frame(const GdtPart &m, const std::vector<std::pair<tag_t, tag_t>> &rows, int characteristic = 9)
    {
        std::vector<UF_GDT_frame_t> frames(rows.size());
        std::vector<UF_GDT_datum_ref_t> refs(2 * rows.size());
        for (size_t r = 0; r < rows.size(); r++) {
            EXPECT_EQ(0, UF_GDT_init(UF_GDT_FRAME_RECORD, &frames[r]));
            EXPECT_EQ(0, UF_GDT_init(UF_GDT_TOLERANCE_RECORD, &frames[r].tolerance));
            frames[r].tolerance.zone_shape = 1;
            frames[r].tolerance.value = 0.1 * (double)(r + 1);
            refs[2 * r] = {rows[r].first, nullptr, 0};
            refs[2 * r + 1] = {rows[r].second, nullptr, 0};
            frames[r].primary = rows[r].first != NULL_TAG ? &refs[2 * r] : nullptr;
            frames[r].secondary = rows[r].second != NULL_TAG ? &refs[2 * r + 1] : nullptr;
        }
        UF_GDT_fcf_data_t fcf;
        EXPECT_EQ(0, UF_GDT_init(UF_GDT_FCF_RECORD, &fcf));
        fcf.characteristic = characteristic;
        fcf.num_frames = (int)rows.size();
        fcf.frames = frames.data();
        std::vector<tag_t> side{m.side};
        UF_GDT_feature_parms_t p = gdtr_parms(side, "#1", 4);
        tag_t feature = NULL_TAG, fcf_tag = NULL_TAG;
        EXPECT_EQ(0, UF_GDT_create_fcf(&p, &fcf, &feature, &fcf_tag));
        return feature;
    }
    static UF_GDT_size_tolerance_t size_of(double nominal)
    {
        UF_GDT_size_tolerance_t size;
        EXPECT_EQ(0, UF_GDT_init(UF_GDT_SIZE_RECORD, &size));
        size.size_type = 3;
        size.nominal = nominal;
        size.upper = 0.1;
        size.lower = -0.1;
        return size;
    }
};

TEST_F(GdtReaderTest, FrameOfThreeRowsWithSizeToleranceAndDatums)
{
    GdtPart m = make();
    tag_t feature = frame(m, {{m.a, NULL_TAG}, {m.b, m.ab}, {m.ab, NULL_TAG}});
    UF_GDT_size_tolerance_t size = size_of(3);
    tag_t size_tag = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_add_size_tolerance(feature, &size, &size_tag));
    ASSERT_EQ(0, RD_GDT_info_UG(feature, 0, &store_));

    std::vector<int> gdt = gdtr_entries(store_, 10);
    ASSERT_EQ(1u, gdt.size());
    const dimension2 *d = gdtr_dim2(store_, gdt[0]);
    EXPECT_EQ((int32_t)feature, store_.gco_data[gdt[0]].he_id);
    ASSERT_EQ(4, d->nvals);  // the size tolerance, then the three rows
    EXPECT_DOUBLE_EQ(3.0, d->value[0]);
    EXPECT_DOUBLE_EQ(0.1, d->upper_tol_value[0]);
    EXPECT_DOUBLE_EQ(-0.1, d->lower_tol_value[0]);
    for (int r = 1; r < 4; r++)
        EXPECT_NEAR(0.1 * r, d->value[r], 1e-12) << r;
    EXPECT_EQ(3u, gdtr_rel(store_, gdt[0], REL_DROP_IF_LAST).size());
    EXPECT_EQ(std::vector<int>{(int)m.side}, gdtr_rel(store_, gdt[0], REL_APPLIES_TO));

    // A and B are read once each although referred to three times; the
    // secondary reference to A-B is to its GROUP.
    std::vector<int> features = gdtr_entries(store_, 11), groups = gdtr_entries(store_, -1);
    ASSERT_EQ(2u, features.size());
    ASSERT_EQ(1u, groups.size());
    const int a = features[0], b = features[1], ab = groups[0];
    EXPECT_EQ((int32_t)m.a, store_.gco_data[a].he_id);
    EXPECT_EQ((int32_t)m.b, store_.gco_data[b].he_id);
    EXPECT_EQ((int32_t)m.ab, store_.gco_data[ab].he_id);
    EXPECT_EQ((std::vector<int>{a, b, ab, ab}), gdtr_rel(store_, gdt[0], 1023));
    const detail *group = static_cast<const detail *>(store_.gco_data[ab].entity);
    ASSERT_EQ(2, group->num_ents);
    EXPECT_EQ(a, group->ents[0]);
    EXPECT_EQ(b, group->ents[1]);
}

TEST_F(GdtReaderTest, SizeToleranceAloneGivesOneFrameWithoutDatums)
{
    GdtPart m = make();
    std::vector<tag_t> side{m.side};
    UF_GDT_feature_parms_t p = gdtr_parms(side, "#2", 4);
    UF_GDT_size_tolerance_t size = size_of(1.5);
    size.size_type = 2;
    tag_t size_tag = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_create_size_tolerance(&p, &size, &size_tag));
    tag_t feature = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_ask_feature_of(size_tag, &feature));
    ASSERT_EQ(0, RD_GDT_info_UG(feature, 0, &store_));
    std::vector<int> gdt = gdtr_entries(store_, 10);
    ASSERT_EQ(1u, gdt.size());
    const dimension2 *d = gdtr_dim2(store_, gdt[0]);
    EXPECT_EQ(1, d->nvals);
    EXPECT_DOUBLE_EQ(1.5, d->value[0]);
    EXPECT_TRUE(gdtr_rel(store_, gdt[0], 1023).empty());
    EXPECT_TRUE(gdtr_entries(store_, 11).empty());
}

TEST_F(GdtReaderTest, DirectedDimensionRelatesItsOriginFaces)
{
    GdtPart m = make();
    std::vector<tag_t> faces{m.top, m.bottom};
    UF_GDT_feature_parms_t p = gdtr_parms(faces, "#3", 8);
    UF_GDT_size_tolerance_t size = size_of(4);
    size.size_type = 1;
    tag_t size_tag = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_create_size_tolerance(&p, &size, &size_tag));
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        UF_GDT_directed_t dir;
        ASSERT_EQ(0, UF_GDT_init(UF_GDT_DIRECTED_RECORD, &dir));
        dir.kind = kind;
        dir.size = size;
        tag_t origin[1] = {m.bottom};
        dir.num_objects = 1;
        dir.objects = origin;
        ASSERT_EQ(0, UF_GDT_set_directed_dimension(size_tag, &dir));
        tag_t feature = NULL_TAG;
        ASSERT_EQ(0, UF_GDT_ask_feature_of(size_tag, &feature));
        const int before = store_.num_ents;
        ASSERT_EQ(0, RD_GDT_info_UG(feature, 0, &store_));
        std::vector<int> gdt = gdtr_entries(store_, 10);
        ASSERT_FALSE(gdt.empty());
        const int g = gdt.back();
        ASSERT_GE(g, before);
        EXPECT_EQ(std::vector<int>{(int)m.top}, gdtr_rel(store_, g, REL_APPLIES_TO));
        EXPECT_EQ(std::vector<int>{(int)m.bottom}, gdtr_rel(store_, g, REL_SIZE_DIMENSION));
        // The size code is the first text block's character.
        const dimension2 *d = gdtr_dim2(store_, g);
        EXPECT_DOUBLE_EQ(4.0, d->value[0]);
        ASSERT_GT(d->ntext, 0);
        ASSERT_GT(d->text[0]->nstxt, 0);
        ASSERT_GT(d->text[0]->stxt[0]->string->nchars, 0);
        EXPECT_EQ(get_gdt_characteristic_char(kind ? 5023 : 5021), d->text[0]->stxt[0]->string->gco_chars[0]);
        EXPECT_NE(get_gdt_characteristic_char(kind ? 5021 : 5023), d->text[0]->stxt[0]->string->gco_chars[0]);
    }
}

TEST_F(GdtReaderTest, DatumTargetsAndDatumFeature)
{
    GdtPart m = make();
    const int index = RD_GDT_datum_UG(m.a, &store_);
    ASSERT_GE(index, 0);
    const dimension2 *a = gdtr_dim2(store_, index);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(11, a->dim_type);
    std::vector<int> targets = gdtr_entries(store_, 12);
    ASSERT_EQ(1u, targets.size());
    EXPECT_EQ(std::vector<int>{targets[0]}, gdtr_rel(store_, index, REL_DATUM_TARGET));
    EXPECT_EQ(std::vector<int>{(int)m.top}, gdtr_rel(store_, index, REL_APPLIES_TO));
    const dimension2 *t = gdtr_dim2(store_, targets[0]);
    EXPECT_EQ(5207, t->sub_type);
    EXPECT_EQ((int32_t)m.point_target, store_.gco_data[targets[0]].he_id);
    ASSERT_EQ(1, t->ndatum);
    const point *p = static_cast<const point *>(store_.gco_data[t->datum[0]->he_id].entity);
    EXPECT_NEAR(1.0, p->x, 1e-9);  // mm
    EXPECT_NEAR(1.5, p->y, 1e-9);
    EXPECT_NEAR(4.0, p->z, 1e-9);

    const int b = RD_GDT_datum_UG(m.b, &store_);
    ASSERT_GE(b, 0);
    targets = gdtr_entries(store_, 12);
    ASSERT_EQ(2u, targets.size());
    const dimension2 *rect = gdtr_dim2(store_, targets[1]);
    EXPECT_EQ(5205, rect->sub_type);
    ASSERT_EQ(2, rect->nvals);
    EXPECT_DOUBLE_EQ(10.0, rect->value[0]);  // mm
    EXPECT_DOUBLE_EQ(5.0, rect->value[1]);
    // Every value has its tolerances, as the dump writes them.
    EXPECT_DOUBLE_EQ(0.0, rect->upper_tol_value[1]);
    EXPECT_DOUBLE_EQ(0.0, rect->lower_tol_value[1]);
    EXPECT_EQ(std::vector<int>{targets[1]}, gdtr_rel(store_, b, REL_DATUM_TARGET));

    // Read before: found, not read again.
    EXPECT_EQ(-1, RD_GDT_datum_UG(m.point_target, &store_));
    const int count = store_.num_ents;
    ASSERT_EQ(0, RD_GDT_info_UG(m.a, 0, &store_));
    EXPECT_EQ(count, store_.num_ents);
}

// Datums and targets without a display instance, in a millimetre and an
// inch part: each record's text stands where its object is, never at the
// origin, lettered in the part's character size. A datum stands on its
// face (the face's box centre, which for the box's planar faces is their
// middle), a target at its own point.
TEST_F(GdtReaderTest, UndisplayedDatumsAndTargetsStandAtTheirObjects)
{
    struct Case {
        int units;
        double height;  // part units: 3.5 mm, 1/8 inch
    };
    for (const Case &c : {Case{1, 3.5}, Case{2, 0.125}}) {
        SCOPED_TRACE(c.units);
        UF_PART_close_all();
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        GdtPart m = make(c.units);
        const double u = c.units == 2 ? 1 / 25.4 : 1.0;  // part units per mm
        ASSERT_GE(RD_GDT_datum_UG(m.a, &store_), 0) << progress();
        ASSERT_GE(RD_GDT_datum_UG(m.b, &store_), 0) << progress();
        struct Want {
            tag_t tag;
            double at[3];  // part units
        };
        auto face_middle = [](tag_t f, double out[3]) {
            int t = 0, sign = 0;
            double point[3], dir[3], box[6], radius, rad;
            ASSERT_EQ(0, UF_MODL_ask_face_data(f, &t, point, dir, box, &radius, &rad, &sign));
            for (int k = 0; k < 3; k++)
                out[k] = 0.5 * (box[k] + box[k + 3]);
        };
        Want wants[4] = {{m.a, {0, 0, 0}},
                         {m.b, {0, 0, 0}},
                         {m.point_target, {u, 1.5 * u, 4 * u}},
                         {m.rect_target, {u, 1.5 * u, 0}}};
        face_middle(m.top, wants[0].at);
        face_middle(m.bottom, wants[1].at);
        EXPECT_NEAR(4 * u, wants[0].at[2], 1e-9);
        for (const Want &w : wants) {
            SCOPED_TRACE((int)w.tag);
            int found = -1;
            for (int i = 0; i < store_.num_ents; i++)
                if (store_.gco_data[i].he_id == (int32_t)w.tag && gdtr_dim2(store_, i))
                    found = i;
            ASSERT_GE(found, 0);
            const dimension2 *d = gdtr_dim2(store_, found);
            ASSERT_GE(d->ntext, 1);
            const Gco_char_block2 *b = d->text[0];
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(w.at[k], b->origin[k], 1e-9) << k;  // part units
            ASSERT_GE(b->nstxt, 1);
            for (int s = 0; s < b->nstxt; s++)
                EXPECT_NEAR(c.height, b->stxt[s]->params.height, 1e-12) << s;
        }
    }
}

TEST_F(GdtReaderTest, CylindricalTargetLeavesNoSlot)
{
    GdtPart m = make();
    UF_GDT_target_cyl_area_t cyl;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_CYL_TARGET_RECORD, &cyl));
    cyl.datum = m.a;
    cyl.number = 3;
    cyl.point = gdtr_point(m.box, 1, 1, 4);
    cyl.diameter = 2;
    cyl.length = 1;
    tag_t target = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_create_target_cyl_area(&cyl, &target));
    const int index = RD_GDT_datum_UG(m.a, &store_);
    ASSERT_GE(index, 0);
    std::vector<int> targets = gdtr_entries(store_, 12);
    ASSERT_EQ(1u, targets.size());  // the point target A12 only
    EXPECT_EQ(std::vector<int>{targets[0]}, gdtr_rel(store_, index, REL_DATUM_TARGET));
}

TEST_F(GdtReaderTest, DatumWithoutTargetsGivesOneEntry)
{
    GdtPart m = make();
    std::vector<tag_t> side{m.side};
    UF_GDT_datum_t d;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_DATUM_RECORD, &d));
    d.label = const_cast<char *>("C");
    UF_GDT_feature_parms_t p = gdtr_parms(side, "C", 4);
    tag_t c = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_create_datum_identifier(&p, &d, &c));
    ASSERT_EQ(0, RD_GDT_info_UG(c, 0, &store_));
    ASSERT_EQ(1, store_.num_ents);
    EXPECT_EQ(11, gdtr_dim2(store_, 0)->dim_type);
    EXPECT_EQ((int32_t)c, store_.gco_data[0].he_id);
}

TEST_F(GdtReaderTest, OnlyTargetTypesGiveNoEntry)
{
    GdtPart m = make();
    ASSERT_EQ(0, RD_GDT_info_UG(m.point_target, 0, &store_));
    EXPECT_EQ(0, store_.num_ents);
    EXPECT_TRUE(logged("Unprocessed gdt tolerance type  UF_GDT_DATUM_TARGET_POINT_TYPE\n")) << progress();
}

// An object NX gives both datum kinds is read by the one its list names
// last: the multiple datum A-B (3, 4) as its GROUP, the datum A (4, 3) as
// its datum feature.
TEST_F(GdtReaderTest, BothDatumKindsAreReadByTheLast)
{
    GdtPart m = make();
    const int ab_types[2] = {UF_GDT_TOL_DATUM, UF_GDT_TOL_MULTIPLE},
              a_types[2] = {UF_GDT_TOL_MULTIPLE, UF_GDT_TOL_DATUM};
    ASSERT_EQ(0, nx_test_set_gdt_tolerance_types(m.ab, 2, ab_types));
    ASSERT_EQ(0, nx_test_set_gdt_tolerance_types(m.a, 2, a_types));
    const int group = RD_GDT_datum_UG(m.ab, &store_);
    ASSERT_GE(group, 0) << progress();
    ASSERT_EQ(GROUP, store_.gco_data[group].header->entity_type);
    EXPECT_EQ((int32_t)m.ab, store_.gco_data[group].he_id);
    std::vector<int> features = gdtr_entries(store_, 11);
    ASSERT_EQ(2u, features.size());
    const detail *members = static_cast<const detail *>(store_.gco_data[group].entity);
    ASSERT_EQ(2, members->num_ents);
    EXPECT_EQ(features[0], members->ents[0]);
    EXPECT_EQ(features[1], members->ents[1]);

    free_gco_block(&store_);
    init_gco_block(&store_, 5);
    const int a = RD_GDT_datum_UG(m.a, &store_);
    ASSERT_GE(a, 0) << progress();
    ASSERT_NE(nullptr, gdtr_dim2(store_, a));
    EXPECT_EQ(11, gdtr_dim2(store_, a)->dim_type);
    EXPECT_EQ((int32_t)m.a, store_.gco_data[a].he_id);
    EXPECT_TRUE(gdtr_entries(store_, -1).empty());
}

// The list of an object's unprocessed types keeps every name that leaves
// it below 198 characters: five names make 170, the next one (28) would
// reach 198 and is left out, a later one of 27 still fits.
TEST_F(GdtReaderTest, LongListOfTypesIsCutBelow198Characters)
{
    GdtPart m = make();
    const int types[7] = {15, 13, 15, 12, 12, 12, 11};
    ASSERT_EQ(0, nx_test_set_gdt_tolerance_types(m.point_target, 7, types));
    ASSERT_EQ(0, RD_GDT_info_UG(m.point_target, 0, &store_));
    EXPECT_EQ(0, store_.num_ents);
    const std::string user = " UF_GDT_DATUM_TARGET_USER_DEFINED_TYPE", fits = " UF_GDT_LIMITS_AND_FITS_TOLERANCE_TYPE",
                      depth = " UF_GDT_DEPTH_TOLERANCE_TYPE", wall = " UF_GDT_WALL_THICKNESS_TYPE";
    const std::string list = user + fits + user + depth + depth + wall;
    ASSERT_EQ(197u, list.size());
    EXPECT_TRUE(logged("Unprocessed gdt tolerance type " + list + "\n")) << progress();
}

TEST_F(GdtReaderTest, FrameValueRefusesAnotherEntryAndGrowsItsArrays)
{
    GdtPart m = make();
    const int index = RD_GDT_datum_UG(m.b, &store_);
    ASSERT_GE(index, 0);
    const int none[3] = {-1, -1, -1};
    EXPECT_EQ(-1, add_gdt_frame_value(store_.gco_data, index, 1, 0.5, none));
    EXPECT_TRUE(logged("Error - GCO id " + std::to_string(index) + " is not a Feature Control Frame\n"));

    int32_t next = store_.num_ents;
    const int g = add_gdt_dimension2(&store_, &next, nullptr, 0, 0, 0);
    ASSERT_GE(g, 0);
    const int datums[3] = {index, -1, 2};
    for (int f = 1; f <= 3; f++)
        ASSERT_EQ(0, add_gdt_frame_value(store_.gco_data, g, f, 0.25 * f, f == 3 ? datums : none));
    const dimension2 *d = gdtr_dim2(store_, g);
    ASSERT_EQ(3, d->nvals);
    EXPECT_DOUBLE_EQ(0.75, d->value[2]);
    EXPECT_DOUBLE_EQ(0.0, d->upper_tol_value[2]);
    EXPECT_EQ(2u, gdtr_rel(store_, g, REL_DROP_IF_LAST).size());
    EXPECT_EQ((std::vector<int>{index, 2}), gdtr_rel(store_, g, 1023));
}

TEST_F(GdtReaderTest, ToleranceTypeNames)
{
    const std::pair<int, const char *> cases[] = {
        {0, " UF_GDT_DATUM_TARGET_POINT_TYPE"}, {3, " UF_GDT_DATUM_IDENTIFIER_TYPE"},
        {9, " UF_GDT_DIRECTED_DIMENSION_TYPE"}, {15, " UF_GDT_DATUM_TARGET_USER_DEFINED_TYPE"},
        {2, " Unknown tolerance type 2"},       {16, " Unknown tolerance type 16"},
        {-4, " Unknown tolerance type -4"}};
    for (const auto &c : cases) {
        char name[50];
        get_gdt_tolerance_type_name(c.first, name);
        EXPECT_STREQ(c.second, name) << c.first;
    }
}

TEST_F(GdtReaderTest, DisplayInstancesOfAFrame)
{
    GdtPart m = make();
    tag_t feature = frame(m, {{m.a, NULL_TAG}});
    UF_GDT_frame_t one;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_FRAME_RECORD, &one));
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_TOLERANCE_RECORD, &one.tolerance));
    one.tolerance.value = 0.02;
    UF_GDT_fcf_data_t fcf;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_FCF_RECORD, &fcf));
    fcf.characteristic = 2;
    fcf.num_frames = 1;
    fcf.frames = &one;
    tag_t round = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_add_fcf(feature, &fcf, &round));
    UF_GDT_size_tolerance_t size = size_of(3);
    tag_t size_tag = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_add_size_tolerance(feature, &size, &size_tag));
    tag_t view = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Trimetric", &view));
    const double o1[3] = {12, 0, 6}, a1[3] = {11.5, 0, 4}, o2[3] = {20, 0, 6};
    ASSERT_EQ(0, UF_GDT_set_instance_display_information(1));
    tag_t first = NULL_TAG, second = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_create_instance(5, feature, view, m.edge, o1, a1, &first));
    ASSERT_EQ(0, UF_GDT_create_instance(5, feature, view, m.edge, o2, a1, &second));

    dimension2 *record = read_gdt_display_instances(feature, 0);
    ASSERT_NE(nullptr, record);
    EXPECT_TRUE(logged("Multiple Display Instances found for GDT Tag Id " + std::to_string((int)feature) + "\n"));
    EXPECT_TRUE(logged("Ignoring subsequent display instance\n"));
    // One block per text object of the first instance, and its frame lines.
    tag_t *curves = nullptr, *texts = nullptr;
    int ncurves = 0, ntexts = 0;
    ASSERT_EQ(0, UF_GDT_ask_tags(first, &curves, &ncurves, &texts, &ntexts));
    UF_free(curves);
    UF_free(texts);
    ASSERT_EQ(3, ntexts);  // two frames and the size
    ASSERT_EQ(3, record->ntext);
    // In the order of the text objects: each stands under the one before.
    EXPECT_GT(record->text[0]->origin[1], record->text[1]->origin[1]);
    EXPECT_GT(record->text[1]->origin[1], record->text[2]->origin[1]);
    int frame_lines = 0;
    for (int g = 0; g < record->ngraphics; g++)
        frame_lines += record->graphics[g]->type == -1;
    EXPECT_EQ(ncurves, frame_lines);
    for (int t = 0; t < record->ntext; t++)
        EXPECT_GT(record->text[t]->nstxt, 0) << t;
    free_dimension2(&record);

    // At level 1 the instances are rendered into entries instead.
    translator_options.read_pmi = 1;
    reading_store_scope registered(&store_);
    EXPECT_EQ(nullptr, read_gdt_display_instances(feature, 0, store_.gco_data, &store_.num_ents));
    EXPECT_TRUE(logged("adding subsequent display instance\n"));
    EXPECT_EQ(2 * ntexts, store_.num_ents);
}

// The frame instance of four texts (a frame of two rows, a text each, a
// second frame and a size) at level 1 with pmi_attr: one entry of the
// object's four coplanar rendered entries, holding the graphics of all and
// their texts joined; without pmi_attr the texts go in NX's order.
TEST_F(GdtReaderTest, RenderedFrameInstanceEndsAsOneEntry)
{
    GdtPart m = make();
    tag_t feature = frame(m, {{m.a, NULL_TAG}, {m.a, m.b}});
    UF_GDT_frame_t one;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_FRAME_RECORD, &one));
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_TOLERANCE_RECORD, &one.tolerance));
    one.tolerance.value = 0.02;
    UF_GDT_fcf_data_t fcf;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_FCF_RECORD, &fcf));
    fcf.characteristic = 2;
    fcf.num_frames = 1;
    fcf.frames = &one;
    tag_t round = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_add_fcf(feature, &fcf, &round));
    UF_GDT_size_tolerance_t size = size_of(3);
    tag_t size_tag = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_add_size_tolerance(feature, &size, &size_tag));
    tag_t view = NULL_TAG, instance = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Trimetric", &view));
    const double o[3] = {12, 0, 6}, a[3] = {11.5, 0, 4};
    ASSERT_EQ(0, UF_GDT_create_instance(5, feature, view, m.edge, o, a, &instance));
    tag_t *curves = nullptr, *texts = nullptr;
    int ncurves = 0, ntexts = 0;
    ASSERT_EQ(0, UF_GDT_ask_tags(instance, &curves, &ncurves, &texts, &ntexts));
    std::vector<tag_t> text_tags(texts, texts + ntexts);
    UF_free(curves);
    UF_free(texts);
    ASSERT_EQ(4, ntexts);

    translator_options.read_pmi = 1;
    translator_options.pmi_attr = 0;
    reading_store_scope registered(&store_);
    // Each text object its own entry, in NX's order, before the merge.
    ASSERT_EQ(0, util_gdt_render_display_instance(instance, store_.gco_data, &store_.num_ents));
    ASSERT_EQ(ntexts, store_.num_ents);
    for (int i = 0; i < ntexts; i++)
        EXPECT_EQ((int)text_tags[(size_t)i], store_.gco_data[i].he_id) << i;
    // The frame curves are the first record's only.
    int render_lines = 0;
    for (int g = 0; g < gdtr_dim2(store_, 0)->ngraphics; g++)
        render_lines += gdtr_dim2(store_, 0)->graphics[g]->type == 11;
    EXPECT_EQ(ncurves, render_lines);
    for (int i = 1; i < ntexts; i++)
        for (int g = 0; g < gdtr_dim2(store_, i)->ngraphics; g++)
            EXPECT_NE(11, gdtr_dim2(store_, i)->graphics[g]->type) << i;
    // Texts the store holds already (the object loop strokes them as
    // drafting aids) are not rendered again, nor are their curves added.
    ASSERT_EQ(0, util_gdt_render_display_instance(instance, store_.gco_data, &store_.num_ents));
    EXPECT_EQ(ntexts, store_.num_ents);
    EXPECT_TRUE(logged("INFO : GDT text tag " + std::to_string((int)text_tags[1]) +
                       " read already (gco id 1) - not rendered again\n"));
    EXPECT_EQ(ncurves, render_lines);
    int again = 0;
    for (int g = 0; g < gdtr_dim2(store_, 0)->ngraphics; g++)
        again += gdtr_dim2(store_, 0)->graphics[g]->type == 11;
    EXPECT_EQ(ncurves, again);
    free_gco_block(&store_);
    init_gco_block(&store_, 5);

    translator_options.pmi_attr = 1;
    ASSERT_EQ(0, RD_GDT_stroke_info_UG(feature, 0, store_.gco_data, &store_.num_ents));
    ASSERT_EQ(1, store_.num_ents);
    const dimension2 *d = gdtr_dim2(store_, 0);
    ASSERT_NE(nullptr, d);
    char *text = nullptr;
    ASSERT_EQ(0, get_pmi_polyline_unicode_attr(store_.gco_data, 0, &text));
    const std::string joined = text;
    std::free(text);
    // "<first>\x<second>\x<third>\x<fourth>"
    int separators = 0;
    for (size_t x = joined.find("\\x"); x != std::string::npos; x = joined.find("\\x", x + 2))
        separators++;
    EXPECT_EQ(ntexts - 1, separators) << joined;
    EXPECT_TRUE(logged("INFO : Merging dim (1) unicode attr str '"));
    int lines = 0;
    for (int g = 0; g < d->ngraphics; g++)
        lines += d->graphics[g]->type == 11 && d->graphics[g]->sub_type == DIM2_LINE;
    EXPECT_EQ(ncurves, lines);
    // Level 3 renders nothing.
    translator_options.read_pmi = 3;
    ASSERT_EQ(0, RD_GDT_stroke_info_UG(feature, 0, store_.gco_data, &store_.num_ents));
    EXPECT_EQ(1, store_.num_ents);
}

// An inch part: the three rows of a frame, a text each in the part's
// lettering (1/8 inch), are rendered into coplanar entries (their origins
// in z within 1e-4 inch) and end as one entry holding the frame curves of
// all three, the texts joined and every row's text block; the tree name is
// the frame's, with the number of its display instance, which the PMI
// manager lists.
TEST_F(GdtReaderTest, InchFrameOfThreeRowsEndsAsOneNamedEntry)
{
    GdtPart m = make(2);
    const tag_t feature = frame(m, {{m.a, NULL_TAG}, {m.b, NULL_TAG}, {m.ab, NULL_TAG}});
    tag_t view = NULL_TAG, instance = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Trimetric", &view));
    const double o[3] = {0.5, 0, 0.25}, a[3] = {0.45, 0, 0.16};
    ASSERT_EQ(0, UF_GDT_create_instance(5, feature, view, m.edge, o, a, &instance));
    tag_t *curves = nullptr, *texts = nullptr;
    int ncurves = 0, ntexts = 0;
    ASSERT_EQ(0, UF_GDT_ask_tags(instance, &curves, &ncurves, &texts, &ntexts));
    const tag_t first = ntexts > 0 ? texts[0] : NULL_TAG;
    UF_free(curves);
    UF_free(texts);
    ASSERT_EQ(3, ntexts);

    translator_options.read_pmi = 1;
    translator_options.pmi_attr = 1;
    reading_store_scope registered(&store_);
    ASSERT_EQ(0, RD_GDT_stroke_info_UG(feature, 0, store_.gco_data, &store_.num_ents));
    ASSERT_EQ(1, store_.num_ents) << progress();
    EXPECT_EQ((int)first, store_.gco_data[0].he_id);
    const dimension2 *d = gdtr_dim2(store_, 0);
    ASSERT_NE(nullptr, d);
    // Every row keeps its text block, in order (the merge once kept the
    // first row's alone).
    ASSERT_EQ(ntexts, d->ntext);
    for (int t = 0; t < d->ntext; t++) {
        ASSERT_GE(d->text[t]->nstxt, 1) << t;
        EXPECT_NEAR(0.125, d->text[t]->stxt[0]->params.height, 1e-9) << t;  // inch
    }
    for (int t = 1; t < d->ntext; t++)
        EXPECT_GT(d->text[t - 1]->origin[1], d->text[t]->origin[1]) << t << ": rows top to bottom";
    int lines = 0;
    for (int g = 0; g < d->ngraphics; g++)
        lines += d->graphics[g]->type == 11 && d->graphics[g]->sub_type == DIM2_LINE;
    EXPECT_EQ(ncurves, lines);
    char *text = nullptr;
    ASSERT_EQ(0, get_pmi_polyline_unicode_attr(store_.gco_data, 0, &text));
    const std::string joined = text;
    std::free(text);
    int separators = 0;
    for (size_t x = joined.find("\\x"); x != std::string::npos; x = joined.find("\\x", x + 2))
        separators++;
    EXPECT_EQ(2, separators) << joined;

    ASSERT_EQ(0, get_pmi_instance_names(store_.gco_data, store_.num_ents, nullptr, 0));
    char *tag = get_tag_attribute(store_.gco_data, 0);
    ASSERT_NE(nullptr, tag);
    EXPECT_EQ("Feature Control Frame (" + std::to_string(nx_open::pmi_sequence_number(instance)) + ")",
              std::string(tag));
    std::free(tag);
}

// The characters of a sub-text as a string (codes below 256 only).
std::string gdtr_chars(const dim2_subtext *t)
{
    std::string out;
    for (int c = 0; t && t->string && c < t->string->nchars; c++)
        out += (char)(t->string->gco_chars[c] & 0xff);
    return out;
}

// A frame of three rows with a size tolerance, shown in one display
// instance and read as GD&T (level 2) in a millimetre and an inch part:
// one GDT record whose first block is the size's code, then a block per
// text object of the instance in the instance's order (each row, then the
// size), each at its NX text's origin and lettered in the part's character
// size (1/8 inch in the inch part, not 3.5); the code block stands on the
// size's own text, not at the origin 0 high; the instance's frame lines
// are there once. A size alone keeps its shown text after its code.
TEST_F(GdtReaderTest, FrameRowsOfAnInstanceAreTheRecordsBlocks)
{
    struct Case {
        int units;
        double height;  // part units
    };
    const int32_t diameter = get_gdt_characteristic_char(5020);
    for (const Case &c : {Case{1, 3.5}, Case{2, 0.125}}) {
        SCOPED_TRACE(c.units);
        UF_PART_close_all();
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        GdtPart m = make(c.units);
        const double u = c.units == 2 ? 1 / 25.4 : 1.0;  // part units per mm
        const tag_t feature = frame(m, {{m.a, NULL_TAG}, {m.a, m.b}, {m.ab, NULL_TAG}});
        UF_GDT_size_tolerance_t size = size_of(3);
        tag_t size_tag = NULL_TAG, view = NULL_TAG, instance = NULL_TAG;
        ASSERT_EQ(0, UF_GDT_add_size_tolerance(feature, &size, &size_tag));
        ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Trimetric", &view));
        const double o[3] = {12 * u, 0, 6 * u}, a[3] = {11.5 * u, 0, 4 * u};
        ASSERT_EQ(0, UF_GDT_create_instance(5, feature, view, m.edge, o, a, &instance));
        tag_t *curves = nullptr, *texts = nullptr;
        int ncurves = 0, ntexts = 0;
        ASSERT_EQ(0, UF_GDT_ask_tags(instance, &curves, &ncurves, &texts, &ntexts));
        std::vector<tag_t> text_tags(texts, texts + ntexts);
        UF_free(curves);
        UF_free(texts);
        ASSERT_EQ(4, ntexts);  // three rows and the size

        ASSERT_EQ(0, RD_GDT_info_UG(feature, 0, &store_));
        std::vector<int> gdt = gdtr_entries(store_, 10);
        ASSERT_EQ(1u, gdt.size()) << progress();
        const dimension2 *d = gdtr_dim2(store_, gdt[0]);
        ASSERT_EQ(1 + ntexts, d->ntext);
        // Each row's cells: the zone value, then its datums' labels.
        const std::vector<std::vector<std::string>> cells = {{"0.1", "A"}, {"0.2", "A", "B"}, {"0.3", "A-B"}};
        for (int t = 1; t < d->ntext; t++) {
            SCOPED_TRACE(t);
            const Gco_char_block2 *b = d->text[t];
            double at[3];
            ASSERT_EQ(0, UF_DRF_ask_origin(text_tags[(size_t)(t - 1)], at));
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(at[k], b->origin[k], 1e-9) << k;  // part units, the WCS is the model's
            ASSERT_GE(b->nstxt, 1);
            std::string joined;
            for (int k = 0; k < b->nstxt; k++) {
                EXPECT_NEAR(c.height, b->stxt[k]->params.height, 1e-12) << k;
                joined += gdtr_chars(b->stxt[k]) + "|";
            }
            if (t <= 3)
                for (const std::string &cell : cells[(size_t)(t - 1)])
                    EXPECT_NE(std::string::npos, joined.find(cell + "|")) << joined;
            else
                EXPECT_EQ(diameter, b->stxt[0]->string->gco_chars[0]) << joined;
        }
        const Gco_char_block2 *code = d->text[0];
        ASSERT_EQ(1, code->nstxt);
        EXPECT_EQ(diameter, code->stxt[0]->string->gco_chars[0]);
        for (int k = 0; k < 3; k++)
            EXPECT_DOUBLE_EQ(d->text[4]->origin[k], code->origin[k]) << k;
        EXPECT_NEAR(c.height, code->stxt[0]->params.height, 1e-12);
        int lines = 0;
        for (int g = 0; g < d->ngraphics; g++)
            lines += d->graphics[g]->type == -1;
        EXPECT_EQ(ncurves, lines);

        // A size alone, shown: its code, then its text.
        std::vector<tag_t> side{m.side};
        UF_GDT_feature_parms_t p = gdtr_parms(side, "#9", 4);
        UF_GDT_size_tolerance_t alone = size_of(1.5);
        tag_t alone_tag = NULL_TAG, alone_feature = NULL_TAG, shown = NULL_TAG;
        ASSERT_EQ(0, UF_GDT_create_size_tolerance(&p, &alone, &alone_tag));
        ASSERT_EQ(0, UF_GDT_ask_feature_of(alone_tag, &alone_feature));
        const double o2[3] = {20 * u, 0, 6 * u};
        ASSERT_EQ(0, UF_GDT_create_instance(5, alone_feature, view, m.edge, o2, a, &shown));
        ASSERT_EQ(0, RD_GDT_info_UG(alone_feature, 0, &store_));
        gdt = gdtr_entries(store_, 10);
        ASSERT_EQ(2u, gdt.size());
        const dimension2 *s = gdtr_dim2(store_, gdt[1]);
        ASSERT_EQ(2, s->ntext) << progress();
        ASSERT_GE(s->text[1]->nstxt, 1);
        std::string shown_text;
        for (int k = 0; k < s->text[1]->nstxt; k++)
            shown_text += gdtr_chars(s->text[1]->stxt[k]);
        EXPECT_NE(std::string::npos, shown_text.find("1.5")) << shown_text;
        EXPECT_NE(std::string::npos, shown_text.find("0.1")) << shown_text;
        EXPECT_NEAR(20 * u, s->text[0]->origin[0], 1e-9);  // on the size's text
        EXPECT_NEAR(c.height, s->text[0]->stxt[0]->params.height, 1e-12);
    }
}

// A frame added to the feature of datum A, which shows both its datum
// feature symbol and the frame: the frame's text objects are those of the
// frame's instance only, and the frame's record holds no text of the
// datum's symbol.
TEST_F(GdtReaderTest, FrameOnADatumsFeatureTakesItsOwnInstanceOnly)
{
    GdtPart m = make();
    UF_GDT_frame_t one;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_FRAME_RECORD, &one));
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_TOLERANCE_RECORD, &one.tolerance));
    one.tolerance.value = 0.05;
    UF_GDT_fcf_data_t fcf;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_FCF_RECORD, &fcf));
    fcf.characteristic = 5;
    fcf.num_frames = 1;
    fcf.frames = &one;
    tag_t flat = NULL_TAG, view = NULL_TAG, symbol = NULL_TAG, shown = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_add_fcf(m.a, &fcf, &flat));
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Trimetric", &view));
    const double o1[3] = {5, 0, 8}, o2[3] = {12, 0, 6}, at[3] = {1, 1.5, 4};
    ASSERT_EQ(0, UF_GDT_create_instance(3, m.a, view, m.top, o1, at, &symbol));
    ASSERT_EQ(0, UF_GDT_create_instance(5, m.a, view, m.top, o2, at, &shown));
    struct Asked {
        tag_t object;
        tag_t instance;  // whose texts it answers
    };
    for (const Asked &q : {Asked{flat, shown}, Asked{shown, shown}, Asked{symbol, symbol}}) {
        SCOPED_TRACE((int)q.object);
        tag_t *curves = nullptr, *texts = nullptr, *own_curves = nullptr, *own_texts = nullptr;
        int ncurves = 0, ntexts = 0, nown_curves = 0, nown_texts = 0;
        ASSERT_EQ(0, UF_GDT_ask_tags(q.object, &curves, &ncurves, &texts, &ntexts));
        ASSERT_EQ(0, UF_GDT_ask_tags(q.instance, &own_curves, &nown_curves, &own_texts, &nown_texts));
        EXPECT_EQ(std::vector<tag_t>(own_texts, own_texts + nown_texts), std::vector<tag_t>(texts, texts + ntexts));
        EXPECT_EQ(nown_curves, ncurves);
        UF_free(curves);
        UF_free(texts);
        UF_free(own_curves);
        UF_free(own_texts);
    }
    ASSERT_EQ(0, RD_GDT_info_UG(m.a, 0, &store_));
    for (int g : gdtr_entries(store_, 10)) {
        const dimension2 *d = gdtr_dim2(store_, g);
        for (int t = 0; t < d->ntext; t++)
            for (int k = 0; k < d->text[t]->nstxt; k++)
                EXPECT_EQ(std::string::npos, gdtr_chars(d->text[t]->stxt[k]).find('A')) << t << " " << k;
    }
}

// A text object whose stroking fails (NX gives neither its symbol data
// nor its associativity: a blank record) makes no entry; the next one is
// rendered and takes the frame curves.
TEST_F(GdtReaderTest, FailingTextObjectIsPassedOver)
{
    GdtPart m = make();
    tag_t feature = frame(m, {{m.a, NULL_TAG}});
    UF_GDT_size_tolerance_t size = size_of(3);
    tag_t size_tag = NULL_TAG, view = NULL_TAG, instance = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_add_size_tolerance(feature, &size, &size_tag));
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Trimetric", &view));
    const double o[3] = {12, 0, 6}, a[3] = {11.5, 0, 4};
    ASSERT_EQ(0, UF_GDT_create_instance(5, feature, view, m.edge, o, a, &instance));
    tag_t *curves = nullptr, *texts = nullptr;
    int ncurves = 0, ntexts = 0;
    ASSERT_EQ(0, UF_GDT_ask_tags(instance, &curves, &ncurves, &texts, &ntexts));
    ASSERT_EQ(2, ntexts);
    const tag_t second = texts[1];
    UF_free(curves);
    UF_free(texts);
    translator_options.read_pmi = 1;
    reading_store_scope registered(&store_);
    nx_test_fail_next("UF_DRF_ask_gdt_symbol_info", NX_ERR_BAD_ARGUMENT);
    nx_test_fail_times("UF_DRF_ask_associativity_data", 2, NX_ERR_BAD_ARGUMENT);
    util_gdt_render_display_instance(instance, store_.gco_data, &store_.num_ents);
    ASSERT_EQ(1, store_.num_ents) << progress();
    EXPECT_EQ((int)second, store_.gco_data[0].he_id);
    int render = 0;
    for (int g = 0; g < gdtr_dim2(store_, 0)->ngraphics; g++)
        render += gdtr_dim2(store_, 0)->graphics[g]->type == 11;
    EXPECT_EQ(ncurves, render);
}

// A rectangular target's display instance at level 1: its symbol is one
// entry with the frame circle and diameter; its cross-hatching, a text of
// the instance, is not rendered but logged with its distance (the part's
// 3 mm) and angle (45 degrees).
TEST_F(GdtReaderTest, AreaTargetHatchingIsLoggedNotRendered)
{
    GdtPart m = make();
    tag_t view = NULL_TAG, instance = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Trimetric", &view));
    const double o[3] = {0, 0, 6}, a[3] = {0, 0, 4};
    ASSERT_EQ(0, UF_GDT_create_instance(6, m.rect_target, view, m.edge, o, a, &instance));
    translator_options.read_pmi = 1;
    reading_store_scope registered(&store_);
    util_gdt_render_display_instance(instance, store_.gco_data, &store_.num_ents);
    ASSERT_EQ(1, store_.num_ents) << progress();
    int render = 0;
    for (int g = 0; g < gdtr_dim2(store_, 0)->ngraphics; g++)
        render += gdtr_dim2(store_, 0)->graphics[g]->type == 11;
    EXPECT_EQ(2, render);
    EXPECT_TRUE(logged("render_display_instance xhatch found\n     xhatch dist 3.000000 angle 45.000000\n"))
        << progress();
    EXPECT_TRUE(logged("     xhatch dia area call failed\n"));  // a rectangle
}

// The NX texts of one text object go left to right; of equal x the
// earlier stays first (x in mm).
TEST_F(GdtReaderTest, NxTextsOfOneObjectLeftToRight)
{
    const struct {
        std::vector<double> x;
        std::vector<int> order;
    } cases[] = {{{8, 0, 5}, {1, 2, 0}}, {{3, 1, 3, 1}, {1, 3, 0, 2}}, {{-2, 4}, {0, 1}}, {{7}, {0}}};
    for (const auto &c : cases) {
        std::vector<int> order(c.x.size(), -1);
        order_gdt_nx_texts_by_x((int)c.x.size(), c.x.data(), order.data());
        EXPECT_EQ(c.order, order) << c.x[0];
    }
}

TEST_F(GdtReaderTest, TextsInReadingOrder)
{
    // Lower left, upper, lower right (x, y, z).
    std::vector<tag_t> texts = {1, 2, 3};
    order_gdt_texts(&texts, {{0, 0, 0}, {5, 10, 0}, {8, 0, 0}});
    EXPECT_EQ((std::vector<tag_t>{2, 1, 3}), texts);
    texts = {3, 1, 2};  // lower right, lower left, upper
    order_gdt_texts(&texts, {{8, 0, 0}, {0, 0, 0}, {5, 10, 0}});
    EXPECT_EQ((std::vector<tag_t>{2, 1, 3}), texts);
}

// Arcs of a display instance against a record whose frame is the identity
// (normal +z): one about -z from 0 to 1.5 rad is drawn from -1.5 to 0, one
// standing upright is a conic entry after the record.
TEST_F(GdtReaderTest, FrameArcsByTheirNormal)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("arcs.prt").c_str(), 1, &part));
    const double down[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1}, upright[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    tag_t m_down = NULL_TAG, m_up = NULL_TAG, opposite = NULL_TAG, standing = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_create_matrix(down, &m_down));
    ASSERT_EQ(0, UF_CSYS_create_matrix(upright, &m_up));
    UF_CURVE_arc_t arc = {m_down, 0, 1.5, {0, 0, 0}, 2};
    ASSERT_EQ(0, UF_CURVE_create_arc(&arc, &opposite));
    arc.matrix_tag = m_up;
    ASSERT_EQ(0, UF_CURVE_create_arc(&arc, &standing));

    reading_store_scope registered(&store_);
    const int id = add_gco_entry(&store_);
    store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, DIMENSION2, 1, 'm', 'y', 'y', 'n');
    dimension2 *d = create_dimension2(0);
    d->text = static_cast<Gco_char_block2 **>(std::calloc(1, sizeof(Gco_char_block2 *)));
    d->text[0] = create_dim2_text(0);
    d->ntext = 1;
    for (int i = 0; i < 3; i++)
        d->text[0]->orient[i][i] = 1;
    store_.gco_data[id].entity = d;
    const tag_t curves[2] = {opposite, standing};
    ASSERT_EQ(0, add_gdt_curve_annotations(store_.gco_data, id, 2, curves));
    ASSERT_EQ(2, d->ngraphics);
    const dim2_graphics *g = d->graphics[0];
    EXPECT_EQ(11, g->type);
    ASSERT_EQ(DIM2_ARC, g->sub_type);
    EXPECT_NEAR(-1.5, g->dim_graphics.dim_arc.start_angle, 1e-12);  // radians
    EXPECT_NEAR(0.0, g->dim_graphics.dim_arc.end_angle, 1e-12);
    EXPECT_NEAR(2.0, g->dim_graphics.dim_arc.radius, 1e-12);  // mm
    EXPECT_EQ('y', g->visible);
    EXPECT_EQ(1, g->line_density);
    ASSERT_EQ(DIM2_CONIC, d->graphics[1]->sub_type);
    ASSERT_NE(nullptr, d->graphics[1]->term_symbols);
    store_gdt_conics(store_.gco_data, id, &store_.num_ents, 42);
    ASSERT_EQ(2, store_.num_ents);
    d = static_cast<dimension2 *>(store_.gco_data[id].entity);
    EXPECT_EQ(1, d->graphics[1]->dim_graphics.dim_conic);
    const conic *c = static_cast<const conic *>(store_.gco_data[1].entity);
    ASSERT_NE(nullptr, c);
    // The conic's normal is the arc's: (0, 1, 0) against the frame's z.
    EXPECT_NEAR(2.0, c->hmajor, 1e-12);  // mm
    EXPECT_NEAR(1.0, std::fabs(c->orient[1][2]), 1e-12);
}

// An arc in a frame turned a quarter about z (annotation X along model Y):
// its centre and angles are the frame's, so its points are where NX draws
// them. Centre (3, 4, 0) mm, radius 2 mm, 0 to 1.5 rad about +z.
TEST_F(GdtReaderTest, FrameArcInATurnedFrameKeepsItsPoints)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("turned.prt").c_str(), 1, &part));
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t m = NULL_TAG, arc_tag = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_create_matrix(identity, &m));
    UF_CURVE_arc_t arc = {m, 0, 1.5, {3, 4, 0}, 2};
    ASSERT_EQ(0, UF_CURVE_create_arc(&arc, &arc_tag));
    const int id = add_gco_entry(&store_);
    store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, DIMENSION2, 1, 'm', 'y', 'y', 'n');
    dimension2 *d = create_dimension2(0);
    d->text = static_cast<Gco_char_block2 **>(std::calloc(1, sizeof(Gco_char_block2 *)));
    d->text[0] = create_dim2_text(0);
    d->ntext = 1;
    // Columns: X = (0, 1, 0), Y = (-1, 0, 0), normal (0, 0, 1).
    d->text[0]->orient[1][0] = 1;
    d->text[0]->orient[0][1] = -1;
    d->text[0]->orient[2][2] = 1;
    store_.gco_data[id].entity = d;
    ASSERT_EQ(0, add_gdt_curve_annotations(store_.gco_data, id, 1, &arc_tag));
    ASSERT_EQ(1, d->ngraphics);
    const dim2_arc &a = d->graphics[0]->dim_graphics.dim_arc;
    for (double u : {0.0, 0.75, 1.5}) {
        // The model point at u, in frame coordinates (x = p . X, y = p . Y).
        const double px = 3 + 2 * std::cos(u), py = 4 + 2 * std::sin(u);
        const double fx = py, fy = -px;
        const double v = a.start_angle + (a.end_angle - a.start_angle) * u / 1.5;
        EXPECT_NEAR(fx, a.origin.x + a.radius * std::cos(v), 1e-9) << u;  // mm
        EXPECT_NEAR(fy, a.origin.y + a.radius * std::sin(v), 1e-9) << u;
    }
}

// A datum feature symbol made in a turned WCS (X along the model's Y, Y
// along its Z, at x = 20 mm): the record's frame is that plane, and its
// text, frame lines, leader and arrowhead all lie in it. A model point p
// is (p.y, p.z) there: the text at (2, 3), the leader from the attach point
// (20, -1, 1) at (-1, 1) to the text, the box about the text.
TEST_F(GdtReaderTest, InstanceOfATurnedViewLiesInItsFrame)
{
    GdtPart m = make();
    tag_t view = NULL_TAG, matrix = NULL_TAG, csys = NULL_TAG, instance = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Trimetric", &view));
    const double values[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0}, at[3] = {20, 0, 0};
    ASSERT_EQ(0, UF_CSYS_create_matrix(values, &matrix));
    ASSERT_EQ(0, UF_CSYS_create_csys(at, matrix, &csys));
    ASSERT_EQ(0, UF_CSYS_set_wcs(csys));
    const double o[3] = {20, 2, 3}, a[3] = {20, -1, 1};
    ASSERT_EQ(0, UF_GDT_create_instance(3, m.a, view, m.edge, o, a, &instance));
    tag_t *curves = nullptr, *texts = nullptr;
    int ncurves = 0, ntexts = 0;
    ASSERT_EQ(0, UF_GDT_ask_tags(instance, &curves, &ncurves, &texts, &ntexts));
    ASSERT_EQ(1, ntexts);
    double ul[3], length = 0, height = 0;
    ASSERT_EQ(0, UF_DRF_ask_annotation_text_box(texts[0], ul, &length, &height));
    UF_free(curves);
    UF_free(texts);

    dimension2 *record = read_gdt_display_instances(m.a, 1);
    ASSERT_NE(nullptr, record);
    EXPECT_FALSE(logged("Warning - failed to get GDT positioning matrix\n")) << progress();
    ASSERT_EQ(1, record->ntext);
    const Gco_char_block2 *b = record->text[0];
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            EXPECT_DOUBLE_EQ(values[3 * c + r], b->orient[r][c]) << r << c;  // the axes as columns
    EXPECT_NEAR(2.0, b->origin[0], 1e-9);                                    // mm
    EXPECT_NEAR(3.0, b->origin[1], 1e-9);
    EXPECT_NEAR(20.0, b->origin[2], 1e-9);  // the plane's depth
    ASSERT_GT(b->nstxt, 0);
    EXPECT_NEAR(2.0, b->stxt[0]->origin.x, 1e-9);
    EXPECT_NEAR(3.0, b->stxt[0]->origin.y, 1e-9);

    // The box's corners in the frame: x from ul.y over its length, y from
    // ul.z down its height.
    const double x0 = ul[1], x1 = ul[1] + length, y1 = ul[2], y0 = ul[2] - height;
    EXPECT_LE(x0, 2.0);
    EXPECT_GE(x1, 2.0);
    int frame_lines = 0, leaders = 0, leader = -1;
    for (int g = 0; g < record->ngraphics; g++) {
        const dim2_graphics *gr = record->graphics[g];
        if (gr->sub_type != DIM2_LINE)
            continue;
        const dim2_line &l = gr->dim_graphics.dim_line;
        if (gr->type == -1) {
            frame_lines++;
            for (const dim2_point2 &p : {l.start, l.end}) {
                EXPECT_TRUE(std::fabs(p.x - x0) < 1e-9 || std::fabs(p.x - x1) < 1e-9) << p.x;
                EXPECT_TRUE(std::fabs(p.y - y0) < 1e-9 || std::fabs(p.y - y1) < 1e-9) << p.y;
            }
        } else if (gr->type == 2) {
            leaders++;
            leader = g;
            EXPECT_NEAR(-1.0, l.start.x, 1e-9);
            EXPECT_NEAR(1.0, l.start.y, 1e-9);
            EXPECT_NEAR(2.0, l.end.x, 1e-9);
            EXPECT_NEAR(3.0, l.end.y, 1e-9);
        }
    }
    EXPECT_EQ(4, frame_lines);
    ASSERT_EQ(1, leaders);
    // The arrowhead at the attach point, aimed from the text along the
    // leader, hung on the leader's start.
    ASSERT_EQ(1, record->nsymbols);
    const dim2_term_symbol *arrow = record->term_symbols[0];
    EXPECT_NEAR(-1.0, arrow->position.x, 1e-9);
    EXPECT_NEAR(1.0, arrow->position.y, 1e-9);
    EXPECT_NEAR(std::atan2(-2.0, -3.0) * 180 / M_PI, arrow->angle, 1e-9);  // degrees
    EXPECT_EQ(leader, arrow->assoc_graphics);
    EXPECT_EQ(1, arrow->location);
    free_dimension2(&record);
}

// Every characteristic the writer writes comes back as its code: a frame of
// each of the 14, read, names it by its first character.
TEST_F(GdtReaderTest, EveryCharacteristicComesBackAsItsCode)
{
    GdtPart m = make();
    tag_t view = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Trimetric", &view));
    for (int code = 5001; code <= 5014; code++) {
        SCOPED_TRACE(code);
        tag_t feature = frame(m, {{m.a, NULL_TAG}}, map_gdt_characteristic(code)), instance = NULL_TAG;
        const double o[3] = {12, 0, 6}, a[3] = {11.5, 0, 4};
        ASSERT_EQ(0, UF_GDT_create_instance(5, feature, view, m.edge, o, a, &instance));
        const int before = store_.num_ents;
        ASSERT_EQ(0, RD_GDT_info_UG(feature, 0, &store_));
        std::vector<int> gdt = gdtr_entries(store_, 10);
        ASSERT_FALSE(gdt.empty());
        ASSERT_GE(gdt.back(), before);
        EXPECT_EQ(code, get_gdt_characteristic(store_.gco_data, gdt.back(), 1));
    }
}

// The GD&T of an inch part read for a metric run (units_factor 1): the
// size keeps its inches, and the frame lines stay in the part's units with
// the texts they frame, so the size's text lies inside its box.
TEST_F(GdtReaderTest, InchPartKeepsOneUnitPerRecord)
{
    GdtPart m = make(2);
    translator_options.units_factor = 1;
    std::vector<tag_t> side{m.side};
    UF_GDT_feature_parms_t p = gdtr_parms(side, "#4", 4);
    UF_GDT_size_tolerance_t size = size_of(3);
    tag_t size_tag = NULL_TAG, feature = NULL_TAG, view = NULL_TAG, instance = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_create_size_tolerance(&p, &size, &size_tag));
    ASSERT_EQ(0, UF_GDT_ask_feature_of(size_tag, &feature));
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Trimetric", &view));
    const double o[3] = {2, 1, 0.5}, a[3] = {1, 1, 0.2};  // inch
    ASSERT_EQ(0, UF_GDT_create_instance(5, feature, view, m.edge, o, a, &instance));
    ASSERT_EQ(0, RD_GDT_info_UG(feature, 0, &store_));
    std::vector<int> gdt = gdtr_entries(store_, 10);
    ASSERT_EQ(1u, gdt.size());
    EXPECT_DOUBLE_EQ(3.0, gdtr_dim2(store_, gdt[0])->value[0]);  // inch
    EXPECT_DOUBLE_EQ(0.1, gdtr_dim2(store_, gdt[0])->upper_tol_value[0]);
    // The size's text and frame, as its display instance gives them.
    dimension2 *d = read_gdt_display_instances(feature, 0);
    ASSERT_NE(nullptr, d);
    ASSERT_GT(d->ntext, 0);
    ASSERT_GT(d->text[0]->nstxt, 0);
    const dim2_point2 t = d->text[0]->stxt[0]->origin;
    EXPECT_NEAR(2.0, t.x, 1e-9);
    EXPECT_NEAR(1.0, t.y, 1e-9);
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    int lines = 0;
    for (int g = 0; g < d->ngraphics; g++) {
        if (d->graphics[g]->type != -1)
            continue;
        lines++;
        for (const dim2_point2 &q :
             {d->graphics[g]->dim_graphics.dim_line.start, d->graphics[g]->dim_graphics.dim_line.end}) {
            lo[0] = std::min(lo[0], q.x), lo[1] = std::min(lo[1], q.y);
            hi[0] = std::max(hi[0], q.x), hi[1] = std::max(hi[1], q.y);
        }
    }
    ASSERT_EQ(4, lines);
    EXPECT_LE(lo[0], t.x);
    EXPECT_GE(hi[0], t.x);
    EXPECT_LE(lo[1], t.y);
    EXPECT_GE(hi[1], t.y);
    EXPECT_LT(hi[0] - lo[0], 25.4);                      // not scaled to mm
    EXPECT_LT(d->text[0]->stxt[0]->params.height, 1.0);  // inch, as the lettering
    free_dimension2(&d);
}

// A line target along the top edge of the box from (0, 0, 4) to (2, 0, 4)
// mm, shown attached to that edge: a 5206 entry named A3 with the edge's
// two end points, related to datum A beside the point target.
TEST_F(GdtReaderTest, LineTargetOnAnEdge)
{
    GdtPart m = make();
    UF_GDT_target_line_t line;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_LINE_TARGET_RECORD, &line));
    line.points[0] = gdtr_point(m.box, 0, 0, 4);
    line.points[1] = gdtr_point(m.box, 2, 0, 4);
    line.datum = m.a;
    line.number = 3;
    tag_t target = NULL_TAG, view = NULL_TAG, instance = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_create_target_line(&line, &target));
    tag_t edge = NULL_TAG;
    uf_list_p_t edges = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_edges(m.box, &edges));
    for (tag_t e : nx_list_objects(&edges)) {
        UF_EVAL_p_t eval = nullptr;
        double limits[2], p0[3], p1[3];
        if (UF_EVAL_initialize(e, &eval) == 0 && UF_EVAL_ask_limits(eval, limits) == 0 &&
            UF_EVAL_evaluate(eval, 0, limits[0], p0, nullptr) == 0 &&
            UF_EVAL_evaluate(eval, 0, limits[1], p1, nullptr) == 0 && std::fabs(p0[2] - 4) < 1e-9 &&
            std::fabs(p1[2] - 4) < 1e-9 && std::fabs(p0[1]) < 1e-9 && std::fabs(p1[1]) < 1e-9)
            edge = e;
        if (eval)
            UF_EVAL_free(eval);
    }
    ASSERT_NE(NULL_TAG, edge);
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Trimetric", &view));
    const double o[3] = {1, -2, 5}, a[3] = {1, 0, 4};
    ASSERT_EQ(0, UF_GDT_create_instance(6, target, view, edge, o, a, &instance));

    const int datum = RD_GDT_datum_UG(m.a, &store_);
    ASSERT_GE(datum, 0);
    std::vector<int> targets = gdtr_entries(store_, 12);
    ASSERT_EQ(2u, targets.size());
    EXPECT_EQ(targets, gdtr_rel(store_, datum, REL_DATUM_TARGET));
    const dimension2 *t = gdtr_dim2(store_, targets[1]);
    EXPECT_EQ(5206, t->sub_type);
    EXPECT_EQ((int32_t)target, store_.gco_data[targets[1]].he_id);
    ASSERT_EQ(2, t->ndatum);
    const double ends[2][3] = {{0, 0, 4}, {2, 0, 4}};  // mm
    for (int k = 0; k < 2; k++) {
        const point *q = static_cast<const point *>(store_.gco_data[t->datum[k]->he_id].entity);
        ASSERT_NE(nullptr, q);
        EXPECT_NEAR(ends[k][0], q->x, 1e-9) << k;
        EXPECT_NEAR(ends[k][1], q->y, 1e-9) << k;
        EXPECT_NEAR(ends[k][2], q->z, 1e-9) << k;
    }
    // The target's display instance gave its text.
    EXPECT_GT(t->ntext, 0);
}

TEST_F(GdtReaderTest, FrameCurveThatCannotBeReadIsReported)
{
    dimension2 *record = create_dimension2(0);
    translator_options.read_status = 0;
    EXPECT_EQ(-1, add_fcf_line_graphics((tag_t)987654, record));
    EXPECT_EQ(-1, add_fcf_arc_graphics((tag_t)987654, record));
    EXPECT_EQ(0, record->ngraphics);
    EXPECT_EQ(1, translator_options.read_status);
    EXPECT_TRUE(logged("asking fcf line data - "));
    free_dimension2(&record);
}

TEST_F(GdtReaderTest, FrameLinesOfAnInchPartStayInPartUnits)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("inch.prt").c_str(), 2, &part));
    translator_options.units_factor = 1;
    UF_CURVE_line_t data = {{1, 2, 0.5}, {3, 2, 0.5}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&data, &line));
    dimension2 *record = create_dimension2(0);
    ASSERT_EQ(0, add_fcf_line_graphics(line, record));
    // In the annotation frame of a block turned a quarter about z: the
    // frame's x is the model's y.
    Gco_char_block2 *block = create_dim2_text(0);
    const double turned[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    memcpy(block->orient, turned, sizeof turned);
    record->text = static_cast<Gco_char_block2 **>(calloc(1, sizeof(Gco_char_block2 *)));
    record->text[0] = block;
    record->ntext = 1;
    ASSERT_EQ(0, add_fcf_line_graphics(line, record));
    ASSERT_EQ(2, record->ngraphics);
    const dim2_line &plain = record->graphics[0]->dim_graphics.dim_line;
    EXPECT_DOUBLE_EQ(1.0, plain.start.x);  // inch, as NX gives it
    EXPECT_DOUBLE_EQ(2.0, plain.start.y);
    EXPECT_DOUBLE_EQ(3.0, plain.end.x);
    EXPECT_EQ(-1, record->graphics[0]->type);
    const dim2_line &framed = record->graphics[1]->dim_graphics.dim_line;
    EXPECT_DOUBLE_EQ(2.0, framed.start.x);
    EXPECT_DOUBLE_EQ(-1.0, framed.start.y);
    EXPECT_DOUBLE_EQ(-3.0, framed.end.y);
    free_dimension2(&record);
}

TEST_F(GdtReaderTest, FontNamesAsSubTextsKeepThem)
{
    const char *const known[] = {"blockfont", "kanji", "a_font_of_twenty_chr"};
    nx_test_set_known_fonts(3, known);
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("fonts.prt").c_str(), 1, &part));
    tag_t table = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_font_table_type, &table));
    int kanji = 0, longer = 0;
    ASSERT_EQ(0, UF_UGFONT_add_font(table, &kanji, "kanji"));
    ASSERT_EQ(0, UF_UGFONT_add_font(table, &longer, "a_font_of_twenty_chr"));
    const std::pair<int, const char *> cases[] = {
        {1, "blockfont"}, {kanji, "KANJ"}, {longer, "a_font_of_twent"}, {99, ""}};
    for (const auto &c : cases) {
        char name[16] = "x";
        get_gdt_font_name(table, c.first, name);
        EXPECT_STREQ(c.second, name) << c.first;
    }
}

TEST_F(GdtReaderTest, SymbolLeaderAddsEachObjectOnce)
{
    dimension2 *record = create_dimension2(0);
    double segments[12] = {0, 0, 0, 1, 2, 0, 1, 2, 0, 3, 2, 0};
    UF_DRF_label_leader_t leader = {2, segments};
    const tag_t objects[4] = {(tag_t)5, (tag_t)5, (tag_t)0, (tag_t)7};
    add_gdt_symbol_leader(record, &leader, 4, objects);
    add_gdt_symbol_leader(record, &leader, 1, objects + 3);
    ASSERT_EQ(4, record->ngraphics);
    EXPECT_EQ(2, record->graphics[0]->type);
    EXPECT_DOUBLE_EQ(1.0, record->graphics[0]->dim_graphics.dim_line.end.x);
    EXPECT_DOUBLE_EQ(3.0, record->graphics[1]->dim_graphics.dim_line.end.x);
    EXPECT_EQ('y', record->associative);
    ASSERT_EQ(2, record->ndatum);
    EXPECT_EQ(5, record->datum[0]->he_id);
    EXPECT_EQ(7, record->datum[1]->he_id);
    EXPECT_EQ(2, record->datum[1]->type);
    EXPECT_EQ(1, record->datum[1]->dim_point);
    free_dimension2(&record);
}

}  // namespace
