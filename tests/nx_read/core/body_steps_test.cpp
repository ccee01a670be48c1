// Solid bodies of a part built through the stand-in read into the store:
// B-rep solids with their NX faces and mass properties, facetted solids in
// place of them or beside them, healing and rebuilding, bodies read face
// by face, the loop's tag list.
#include "nx_read/core/body_steps.h"
#include "nx_read/core/brep_validate.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/entity_loop.h"
#include "nx_read/core/facet_readers.h"
#include "nx_read/core/object_count.h"
#include "nx_read/core/ps_solid.h"
#include "nx_read/core/reader_state.h"
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_fsol.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/facet_attributes.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_ugopen/uf_facet.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "tests/platform/kernel_fixture.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace {

// Builds small parts from kernel bodies, reads them into store_ and checks the entities that come
// out. Most tests set translator_options, call make_box_and_cylinder and then read, which runs the
// reader and fills bodies_ with the part's solid tags in list order. They then pick entries with
// live_of and match them to NX by he_id, which holds the tag. Options have to be set before read,
// since that is when the reader uses them. The facet model and face-by-face tests call a single
// reader directly instead of read.
class NxBodyRead : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        kernel_test_reset();
        translator_options.read_dittos = 0;  // a flat read: every body the filter passes
    }
    void TearDown() override
    {
        UF_PART_close_all();
        kernel_test_reset();
        NxReadTest::TearDown();
    }
    // A part holding the 20 x 30 x 40 box and the cylinder of radius 15 and
    // height 20 (kernel metres, read as millimetres).
    void make_box_and_cylinder(const std::string &file)
    {
        // The box goes first: later tests take bodies_[0] as the box and bodies_[1] as the
        // cylinder.
        int bodies[2] = {kt::box_solid(0.02, 0.03, 0.04).body, kt::cylinder_solid(0.015, 0.02).body};
        std::string xmt = path("two.xmt_txt");
        ASSERT_EQ(0, kernel_transmit(xmt.c_str(), 2, bodies));
        // The transmit file now holds both bodies, so the kernel's originals are deleted and the
        // part gets its bodies from the file alone.
        for (int b : bodies) {
            int ifail = 0;
            DELENT(&b, &ifail);
        }
        // One row of type 70 brings in the whole transmit file, so this single row gives two
        // bodies. Its name is the one the log later shows in quotes.
        nxb_object row;
        row.type = 70;
        row.text = xmt;
        row.name = "BLOCK";
        make_part(file, 1, {row});
    }
    // Runs a whole read in the order the reader needs: state reset, part opened, path and colour
    // table set, objects listed, store sized, then read_ug_gco, whose result is returned.
    int read(const std::string &file)
    {
        // The reset comes before the path and the colour table are set, so whatever it clears
        // cannot undo them.
        reset_nx_reader_state();
        part_ = open_part(file);
        input_part_path = path(file);
        load_colour_table_ug(&colour_cache_count, &colour_cache);
        tag_t *list = nullptr;
        int listed = 0, solids = 0;
        count_ents_ug(&list, &listed, &solids);
        bodies_.clear();
        for (int i = 0; i < listed; i++) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(list[i], &type, &subtype);
            // Subtype 0 keeps solid bodies only. List order is preserved, so bodies_[i] can be
            // compared with the i-th B-rep in the store.
            if (type == 70 && subtype == 0)
                bodies_.push_back(list[i]);
        }
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(0, expand_gco_block(&store_, 64));
        int result = read_ug_gco(&store_, list, listed, path(file).c_str());
        // The list was allocated by count_ents_ug and belongs to the caller; it is freed only
        // after the read has used it.
        free(list);
        return result;
    }
    // Collects store indices in ascending order. An entry counts as live when its he_id is not
    // negative and it has a header; the header is tested before its type is read.
    std::vector<int> live_of(int type)
    {
        std::vector<int> out;
        for (int i = 0; i < store_.num_ents; i++)
            if (store_.gco_data[i].he_id >= 0 && store_.gco_data[i].header &&
                store_.gco_data[i].header->entity_type == type)
                out.push_back(i);
        return out;
    }
    tag_t part_ = NULL_TAG;
    std::vector<tag_t> bodies_;
};

// Each directed edge of the facets, by the places of its ends (points
// at one place with different normals are one place), appears once each
// way.
bool facets_closed(const std::vector<std::vector<int>> &loops, const std::vector<std::array<double, 3>> &points)
{
    // Coordinates are rounded to a millionth of a unit so they can serve as exact map keys:
    // 20.0000004 and 20 both become 20000000.
    auto place = [&](int i) {
        const std::array<double, 3> &p = points[(size_t)i];
        return std::array<long long, 3>{std::llround(p[0] * 1e6), std::llround(p[1] * 1e6), std::llround(p[2] * 1e6)};
    };
    using key = std::pair<std::array<long long, 3>, std::array<long long, 3>>;
    std::map<key, int> directed;
    // The modulo closes the loop: corners 0, 1, 2 give the edges 0-1, 1-2 and 2-0.
    for (const std::vector<int> &l : loops)
        for (size_t v = 0; v < l.size(); v++)
            directed[{place(l[v]), place(l[(v + 1) % l.size()])}]++;
    // A lone triangle fails because 1-0 is missing. Two neighbours wound in opposite senses fail
    // because their shared edge is counted twice in one direction.
    for (const auto &d : directed) {
        auto back = directed.find({d.first.second, d.first.first});
        if (d.second != 1 || back == directed.end() || back->second != 1)
            return false;
    }
    // A solid without facets has no open edge either, so emptiness must be refused explicitly.
    return !directed.empty();
}

TEST_F(NxBodyRead, SolidsBecomeBrepsWithNxFacesAndMassProperties)
{
    translator_options.mprops = 11295;
    make_box_and_cylinder("two.prt");
    read("two.prt");
    ASSERT_EQ(2u, bodies_.size());
    std::vector<int> sols = live_of(BREPSOL);
    ASSERT_EQ(2u, sols.size()) << progress();
    EXPECT_EQ((int32_t)bodies_[0], store_.gco_data[sols[0]].he_id);
    EXPECT_EQ((int32_t)bodies_[1], store_.gco_data[sols[1]].he_id);
    // The box's faces lie between its solid and the cylinder's.
    int box_faces = 0;
    // The he_id of each face entry must be a tag NX knows as a face. Asking for its body separates
    // the box's six faces from the cylinder's.
    for (int k : live_of(FACE)) {
        const gco_data &f = store_.gco_data[k];
        int type = 0, subtype = 0;
        ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype((tag_t)f.he_id, &type, &subtype)) << k;
        tag_t body = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_face_body((tag_t)f.he_id, &body));
        box_faces += body == bodies_[0];
    }
    EXPECT_EQ(6, box_faces);
    for (size_t i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        double v[5];
        ASSERT_EQ(0, get_solid_mprops_attribute(store_.gco_data, sols[i], v));
        double props[47], stats[13], acc[11] = {1.0};
        tag_t b = bodies_[i];
        ASSERT_EQ(0, UF_MODL_ask_mass_props_3d(&b, 1, 1, 4, 0.0, 1, acc, props, stats));
        // The properties are asked in metres, so the volume is scaled by 1e9: the box gives 0.02 x
        // 0.03 x 0.04 = 2.4e-5 cubic metres, or 24000 cubic millimetres.
        double volume_mm3 = props[1] * 1e9;
        bool found = false;
        // All five values are searched, so the check does not depend on which of them holds the
        // volume. The tolerance is relative.
        for (int j = 0; j < 5; j++)
            found = found || std::fabs(v[j] - volume_mm3) <= 1e-9 * volume_mm3;
        EXPECT_TRUE(found) << v[0] << " " << v[1] << " " << volume_mm3;
    }
    EXPECT_TRUE(logged("Processing solid (" + std::to_string((int)bodies_[0]) + ") 'BLOCK' via Parasolid"));
}

// Two reader options with the outcome they must give: the entity type of the facetted solids and
// the number of B-reps left beside them.
struct facet_case {
    int use_fsol2;
    int facet_solid_read;
    int type;
    int breps_left;
};

class NxBodyFacets : public NxBodyRead, public ::testing::WithParamInterface<facet_case> {};

TEST_P(NxBodyFacets, FacettedSolidsAreClosedAndReplaceOrJoinTheBreps)
{
    const facet_case c = GetParam();
    translator_options.create_facet = 1;
    translator_options.use_fsol2 = c.use_fsol2;
    translator_options.facet_solid_read = c.facet_solid_read;
    make_box_and_cylinder("facets.prt");
    UF_FACET_parameters_t before;
    // Taken before the read, because these defaults belong to the session and a change left behind
    // would affect later facetting.
    ASSERT_EQ(0, UF_FACET_ask_default_parameters(&before));
    read("facets.prt");
    std::vector<int> facetted = live_of(c.type);
    ASSERT_EQ(2u, facetted.size()) << progress();
    EXPECT_EQ((size_t)c.breps_left, live_of(BREPSOL).size());
    for (int k : facetted) {
        SCOPED_TRACE(k);
        std::vector<std::vector<int>> loops;
        std::vector<std::array<double, 3>> points;
        // The record is an untyped pointer, so the cast below must follow the entity type that
        // live_of selected.
        const void *rec = store_.gco_data[k].entity;
        if (c.type == FCETSOL) {
            // In a facet's loops array the first number is the vertex count and the indices
            // follow: 3, 7, 8, 9 is copied as 7, 8, 9.
            const fsol *f = static_cast<const fsol *>(rec);
            for (int i = 0; i < f->nfac; i++)
                loops.emplace_back(f->facets[i].loops + 1, f->facets[i].loops + 1 + f->facets[i].loops[0]);
            for (int i = 0; i < f->npts; i++)
                points.push_back({f->points[i][0], f->points[i][1], f->points[i][2]});
        } else {
            const fsol2 *f = static_cast<const fsol2 *>(rec);
            for (int i = 0; i < f->nfac; i++) {
                loops.emplace_back(f->facets[i].loops + 1, f->facets[i].loops + 1 + f->facets[i].loops[0]);
            }
            for (int i = 0; i < f->npts; i++)
                points.push_back({f->points[i].x, f->points[i].y, f->points[i].z});
            // FSOL2 also groups its facets by face, and the groups together must account for the
            // full facet count.
            int listed = 0;
            for (int j = 0; j < f->nfaces; j++)
                listed += f->ffac[j]->nfacets;
            EXPECT_EQ(f->nfac, listed);
        }
        EXPECT_TRUE(facets_closed(loops, points));
        int32_t solid = -1;
        EXPECT_EQ(1, get_body_facet_association_attr(store_.gco_data, k, &solid));
    }
    // The session's facet defaults are as the read found them.
    UF_FACET_parameters_t after;
    ASSERT_EQ(0, UF_FACET_ask_default_parameters(&after));
    EXPECT_EQ(before.max_facet_edges, after.max_facet_edges);
    EXPECT_EQ(before.store_face_tags, after.store_face_tags);
}

// The first two cases replace the B-reps with FCETSOL or FSOL2, so none are left. The third sets
// facet_solid_read and keeps both B-reps beside the facetted solids.
INSTANTIATE_TEST_SUITE_P(Kinds, NxBodyFacets,
                         ::testing::Values(facet_case{0, 0, FCETSOL, 0}, facet_case{1, 0, FSOL2, 0},
                                           facet_case{0, 1, FCETSOL, 2}));

// Two triangles sharing an edge: 4 points for 6 vertices, the shared
// vertices with one index, each facet's normal the mean of its vertices'.
TEST_F(NxBodyRead, FacetModelSharesPointsAndAveragesNormals)
{
    // The point only gives the facet model an object to belong to. It has no solid behind it,
    // which the FSOL2 check at the end relies on.
    make_part("empty.prt", 1, {nxr_point(0, 0, 0)});
    tag_t part = open_part("empty.prt");
    tag_t point = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(part, 2, &point);
    tag_t model = NULL_TAG;
    ASSERT_EQ(0, UF_FACET_create_model(point, &model));
    // A unit square cut along the diagonal from (1,0,0) to (0,1,0); both triangles list those two
    // corners.
    double a[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, b[3][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Normals agree at the shared corners, so each pair can become one point. The third one is not
    // of unit length, which shows whether the mean gets normalised.
    double na[3][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0.3, 0.9}}, nb[3][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0.3, 0.9}};
    int id = 0;
    ASSERT_EQ(0, UF_FACET_add_facet_to_model(model, 3, a, na, nullptr, &id));
    ASSERT_EQ(0, UF_FACET_add_facet_to_model(model, 3, b, nb, nullptr, &id));
    ASSERT_EQ(0, UF_FACET_model_edits_done(model));
    ASSERT_EQ(0, expand_gco_block(&store_, 4));
    // The CGR form keeps each point's normal behind the points.
    translator_options.fsol_cgr = 1;
    // The last argument is the store entry that receives the record: 1 here, 0 in the second read.
    ASSERT_EQ(0, RD_facet_model_UG(model, 1, store_.gco_data, store_.capacity, 1));
    const fsol *cgr = static_cast<const fsol *>(store_.gco_data[1].entity);
    ASSERT_NE(nullptr, cgr);
    // Four points and then four normals make 8, so the normal of point i is at 4 + i.
    EXPECT_EQ(8, cgr->npts);
    EXPECT_EQ(0.3, cgr->points[4 + cgr->facets[0].loops[3]][1]);
    char *flag = get_text_attribute_by_code(store_.gco_data, 1, 46238);
    EXPECT_STREQ("CGR", flag ? flag : "");
    free(flag);
    free_fsol(reinterpret_cast<fsol **>(&store_.gco_data[1].entity));
    translator_options.fsol_cgr = 0;
    ASSERT_EQ(0, RD_facet_model_UG(model, 1, store_.gco_data, store_.capacity, 0));
    const fsol *f = static_cast<const fsol *>(store_.gco_data[0].entity);
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(4, f->npts);
    ASSERT_EQ(2, f->nfac);
    // Equal indices, not just equal coordinates, prove the sharing. Vertices start at loops[1], so
    // loops[2] is the first triangle's second corner.
    EXPECT_EQ(f->facets[0].loops[2], f->facets[1].loops[1]);  // (1,0,0)
    EXPECT_EQ(f->facets[0].loops[3], f->facets[1].loops[3]);  // (0,1,0)
    EXPECT_EQ(1, f->facets[0].nloops);
    // The y parts are 0, 0 and 0.3, so the mean is 0.1. It is stored as it is, not scaled to unit
    // length.
    EXPECT_NEAR(0.1, f->facets[0].normal[1], 1e-12);
    EXPECT_NEAR((1 + 1 + 0.9) / 3, f->facets[0].normal[2], 1e-12);
    free_fsol(reinterpret_cast<fsol **>(&store_.gco_data[0].entity));
    // The FSOL2 reader needs the solid behind a model.
    EXPECT_EQ(-1, RD_facetted_body_UG(model, 1, store_.gco_data, store_.capacity, 0));
    EXPECT_TRUE(logged("NO available solid"));
    EXPECT_TRUE(logged("No verts returned for facets"));
}

TEST_F(NxBodyRead, ProblemStateTexts)
{
    // The flag matters: 228 has a text without it and none with it. No text means an empty string,
    // not null, or these comparisons would fail.
    EXPECT_STREQ("Inconsistent geometry", brep_state_text(228, false));
    EXPECT_STREQ("", brep_state_text(228, true));
    EXPECT_STREQ("", brep_state_text(226, false));
    EXPECT_STREQ("Bad loop", brep_state_text(209, true));
    EXPECT_STREQ("not G1 continuous", brep_state_text(225, true));
    EXPECT_STREQ("", brep_state_text(230, false));
}

TEST_F(NxBodyRead, HealedAndRebuiltBodiesAreRead)
{
    translator_options.regen_brep = 1;
    translator_options.heal_nx_read = 1;
    make_box_and_cylinder("heal.prt");
    read("heal.prt");
    EXPECT_TRUE(logged("UF_BREP_heal_body returns 0 problem states")) << progress();
    EXPECT_TRUE(logged("Regenerated brep from topology OK"));
    EXPECT_EQ(2u, live_of(BREPSOL).size());
    // The B-rep keeps the tag of the body the part holds.
    EXPECT_EQ((int32_t)bodies_[0], store_.gco_data[live_of(BREPSOL)[0]].he_id);
}

TEST_F(NxBodyRead, BodiesReadFaceByFace)
{
    make_box_and_cylinder("faces.prt");
    tag_t part = open_part("faces.prt");
    tag_t body = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(part, 70, &body);
    ASSERT_NE(NULL_TAG, body);
    int word = 0;
    // The first body in the part is the box, so six faces are expected. The 3 passed here comes
    // back as the layer of the face entries.
    ASSERT_EQ(0, RD_solid_faces_UG(body, 3, &store_, &word));
    EXPECT_EQ(6u, live_of(OPENSOL).size());
    // The sheets made for the read are gone again.
    int bodies = 0;
    // The cycle starts from a null tag and ends when it returns one. Only the original box and
    // cylinder may be left as solid bodies.
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, 70, &t) == 0 && t != NULL_TAG;) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        bodies += subtype == 0;
    }
    EXPECT_EQ(2, bodies);
    EXPECT_EQ(6u, live_of(FACE).size());
    for (int k : live_of(FACE))
        EXPECT_EQ(3, store_.gco_data[k].header->layer_number);
    // An object that is no body is not read.
    make_part("point.prt", 1, {nxr_point(1, 1, 1)});
    tag_t ppart = open_part("point.prt");
    tag_t point = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(ppart, 2, &point);
    // A refused object must leave the entry count as it was, with no half-made entry behind.
    int before = store_.num_ents;
    EXPECT_EQ(-99, RD_solid_faces_UG(point, 3, &store_, &word));
    EXPECT_EQ(before, store_.num_ents);
}

// The list grows as soon as it becomes full, not when the next tag arrives: 99 tags leave the
// capacity at 100, and the 100th raises it to 200.
TEST_F(NxBodyRead, TagListGrowsByHundreds)
{
    // A null list with zero counters is the starting state; the first call allocates, and the
    // caller frees the list.
    tag_t *list = nullptr;
    int count = 0, capacity = 0;
    ASSERT_EQ(0, add_tag_to_list(1001, &list, &count, &capacity));
    EXPECT_EQ(100, capacity);
    for (int i = 1; i < 99; i++)
        ASSERT_EQ(0, add_tag_to_list(1001 + i, &list, &count, &capacity));
    EXPECT_EQ(100, capacity);
    ASSERT_EQ(0, add_tag_to_list(1100, &list, &count, &capacity));  // the 100th
    EXPECT_EQ(200, capacity);
    EXPECT_EQ(100, count);
    // The last and first tags are checked to show that growing keeps the contents.
    EXPECT_EQ(1100u, list[99]);
    EXPECT_EQ(1001u, list[0]);
    free(list);
}

}  // namespace
