// Reading a feature's references: the feature suppressed and brought back,
// dead edges and faces read through their alive successors into the
// store as construction data (checked against the example's closed forms:
// the blend's rim is the circle of diameter 10 mm on top of body A, the
// pockets' placement face the plane z = 40 mm), faces read once, smart
// face containers expanded, and the n-th reference of a role read as a
// face or a datum plane.
#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_table.h"
#include "nx_read/features/parent_types.h"
#include "nx_read/features/reference_reads.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_containers.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_history_example.h"

#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <string>
#include <vector>

namespace {

class ReferenceReads : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("r.prt").c_str(), 1, &part));
        ASSERT_EQ(0, nxb_make_history_features(&ex));
        translator_options.units_factor = 1.0;  // a millimetre output
        rows.resize(5);
        init_feat_table(rows.data(), 5);
        const tag_t a[5] = {ex.block, ex.pocket1, ex.pocket2, ex.cylinder, ex.blend};
        const char *names[5] = {"BLOCK(0)", "RECT_POCKET(1)", "RECT_POCKET(2)", "CYLINDER(3)", "BLEND(4)"};
        for (int i = 0; i < 5; i++)
            rows[i].ug_tag = a[i], rows[i].fname = names[i];
    }
    std::vector<tag_t> refs_of(tag_t f, std::vector<std::string> *roles = nullptr)
    {
        int n = 0;
        tag_t *tags = nullptr;
        char **names = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_references_of_features(&f, 1, &tags, &names, &n));
        std::vector<tag_t> out(tags, tags + n);
        if (roles != nullptr)
            for (int i = 0; i < n; i++)
                roles->push_back(names[i]);
        UF_free_string_array(n, names);
        UF_free(tags);
        return out;
    }
    bool suppressed(tag_t f)
    {
        int s = 0;
        EXPECT_EQ(0, UF_MODL_ask_suppress_feature(f, &s));
        return s != 0;
    }
    // Every entry from `first` on is construction data.
    void all_construction(int first)
    {
        for (int k = first; k < store_.num_ents; k++)
            if (store_.gco_data[k].header != nullptr) {
                EXPECT_EQ('g', store_.gco_data[k].header->usage) << k;
            }
    }
    const plane *surface_plane(int face_id)
    {
        const face *f = static_cast<const face *>(store_.gco_data[face_id].entity);
        const gco_data &s = store_.gco_data[f->surfid];
        EXPECT_EQ(PLANE, s.header->entity_type);
        return static_cast<const plane *>(s.entity);
    }
    // A 10 mm cube at (0, -50, 0) mm with a block cut from its top: every
    // face of the cube is dead, each with an alive successor. Its top face
    // (z = 10 mm) as it was before the cut.
    tag_t changed_cube_top()
    {
        nxb_object cube;
        cube.feature = "BLOCK";
        cube.values = {0, -50, 0};
        cube.texts = {"10", "10", "10"};
        tag_t block = NULL_TAG, body = NULL_TAG, top = NULL_TAG, cut = NULL_TAG;
        EXPECT_EQ(0, nxb_add_feature(cube, {}, &block));
        EXPECT_EQ(0, UF_MODL_ask_feat_body(block, &body));
        uf_list_p_t faces = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_faces(body, &faces));
        int n = 0;
        UF_MODL_ask_list_count(faces, &n);
        for (int i = 0; i < n; i++) {
            tag_t f = NULL_TAG;
            double box[6];
            UF_MODL_ask_list_item(faces, i, &f);
            if (UF_MODL_ask_bounding_box(f, box) == 0 && std::fabs(box[2] - 10) < 1e-9 && std::fabs(box[5] - 10) < 1e-9)
                top = f;
        }
        UF_MODL_delete_list(&faces);
        // A 2 mm block cut from the top's middle: the top goes on, changed,
        // as a new face (a boolean gives its target's faces new objects).
        double corner[3] = {4, -46, 8};
        char two[] = "2";
        char *sizes[3] = {two, two, two};
        EXPECT_EQ(0, UF_MODL_create_block1(UF_NEGATIVE, corner, sizes, &cut));
        return top;
    }
    nxb_history_example ex;
    std::vector<feat> rows;
    int next_ = 0;
};

TEST_F(ReferenceReads, TheFeatureIsSuppressedWhileItsReferencesAreRead)
{
    uf_list_p_t list = nullptr;
    ASSERT_EQ(0, suppress_feature_for_refs(rows.data(), 4, &list));
    EXPECT_EQ(1, rows[4].suppressed);
    EXPECT_TRUE(suppressed(ex.blend));
    // The blend's edge is the rim again: alive, a circle of 10 mm.
    std::vector<tag_t> refs = refs_of(ex.blend);
    ASSERT_EQ(2u, refs.size());
    EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(refs[1]));
    EXPECT_EQ(0, unsuppress_feature_for_refs(rows.data(), 4, &list));
    EXPECT_EQ(0, rows[4].suppressed);
    EXPECT_FALSE(suppressed(ex.blend));
    EXPECT_EQ(nullptr, list);

    // A feature suppressed already stays marked so; the bracket brings
    // it back as readers expect.
    std::vector<feat> c(2);
    init_feat_table(c.data(), 2);
    c[0].ug_tag = ex.block_c, c[1].ug_tag = ex.pocket_c;
    ASSERT_TRUE(suppressed(ex.pocket_c));
    ASSERT_EQ(0, suppress_feature_for_refs(c.data(), 1, &list));
    EXPECT_EQ(1, c[1].suppressed);
    EXPECT_EQ(0, unsuppress_feature_for_refs(c.data(), 1, &list));
    EXPECT_FALSE(suppressed(ex.pocket_c));
}

TEST_F(ReferenceReads, EdgesAreReadAliveIntoTheStore)
{
    // The blend's consumed rim, a condemned edge, read through its alive
    // successor.
    std::vector<tag_t> refs = refs_of(ex.blend);
    ASSERT_EQ(UF_OBJ_CONDEMNED, UF_OBJ_ask_status(refs[1]));
    int id = -1;
    ASSERT_EQ(0, get_alive_edge_ug(refs[1], &store_, &next_, &id));
    EXPECT_EQ(store_.num_ents, next_);
    ASSERT_EQ(EDGE, store_.gco_data[id].header->entity_type);
    all_construction(0);

    // With the blend suppressed its reference is the rim itself: the
    // circle of radius 5 mm about (50, 30, 40) mm, Open CASCADE's circle
    // (read as its own curve, not as a B-spline).
    translator_options.rd_native_edge = 1;
    uf_list_p_t list = nullptr;
    ASSERT_EQ(0, suppress_feature_for_refs(rows.data(), 4, &list));
    refs = refs_of(ex.blend);
    const int first = store_.num_ents;
    ASSERT_EQ(0, get_alive_edge_ug(refs[1], &store_, &next_, &id));
    EXPECT_EQ(0, unsuppress_feature_for_refs(rows.data(), 4, &list));
    all_construction(first);
    const edge *e = static_cast<const edge *>(store_.gco_data[id].entity);
    const gco_data &curve = store_.gco_data[e->curvid];
    ASSERT_EQ(CONIC, curve.header->entity_type);
    const conic *k = static_cast<const conic *>(curve.entity);
    EXPECT_EQ('a', k->type);
    gp_Circ rim(gp_Ax2(gp_Pnt(50, 30, 40), gp_Dir(0, 0, 1)), 5);
    EXPECT_NEAR(rim.Radius(), k->hmajor, 1e-9);  // mm
    double centre[3];
    for (int r = 0; r < 3; r++)
        centre[r] = k->orient[r][0] * k->vertex.x + k->orient[r][1] * k->vertex.y + k->orient[r][2] * k->vertex.z;
    EXPECT_NEAR(0.0, rim.Location().Distance(gp_Pnt(centre[0], centre[1], centre[2])), 1e-9);  // mm

    // What is no edge reads nothing.
    tag_t container = NULL_TAG, top = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_alive_face(changed_cube_top(), &top));
    ASSERT_NE(NULL_TAG, top);
    ASSERT_EQ(0, UF_MODL_create_smart_face_container(1, &top, &container));
    struct Case {
        tag_t tag;
        int status;
    } cases[] = {{container, -99}, {top, -1}, {ex.blend, -1}};
    for (const Case &c : cases) {
        const int before = store_.num_ents;
        EXPECT_EQ(c.status, get_alive_edge_ug(c.tag, &store_, &next_, &id)) << c.tag;
        EXPECT_EQ(before, store_.num_ents);
    }
    EXPECT_NE(0, get_alive_edge_ug(0x7ffffff0u, &store_, &next_, &id)) << "no object had the tag";
}

TEST_F(ReferenceReads, FacesAreReadAliveOnceAndMarkedAsTheCallerAsks)
{
    // The cube's top, changed by the cut: its alive successor is the
    // plane z = 10 mm.
    tag_t face = changed_cube_top();
    ASSERT_EQ(UF_OBJ_DELETED, UF_OBJ_ask_status(face));
    const tag_t dead = face;
    int id = -1;
    ASSERT_EQ(0, get_alive_face_ug(&face, &store_, &next_, &id, -1));
    EXPECT_NE(dead, face) << "the caller's tag is the alive face now";
    EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(face));
    ASSERT_EQ(FACE, store_.gco_data[id].header->entity_type);
    EXPECT_LT(store_.gco_data[id].he_id, 0) << "a reference face is never taken for the body's own";
    all_construction(0);
    const plane *p = surface_plane(id);
    EXPECT_NEAR(1.0, std::fabs(p->c), 1e-12);
    EXPECT_NEAR(-10.0, p->d * p->c, 1e-9);  // mm
    for (int k = 0; k < store_.num_ents; k++)
        EXPECT_NE(-1, store_.gco_data[k].he_id) << "a live entry read as free: " << k;

    // Asked again it is found, nothing new is read.
    const int count = store_.num_ents;
    int again = -1;
    ASSERT_EQ(0, get_alive_face_ug(&face, &store_, &next_, &again, 0));
    EXPECT_EQ(id, again);
    EXPECT_EQ(count, store_.num_ents);

    // Another face with base 0: marked, its he_id kept.
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_faces(ex.body_b, &faces));
    tag_t other = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_list_item(faces, 0, &other));
    UF_MODL_delete_list(&faces);
    ASSERT_EQ(0, get_alive_face_ug(&other, &store_, &next_, &id, 0));
    EXPECT_GT(store_.gco_data[id].he_id, 0);
    all_construction(count);

    tag_t edge = refs_of(ex.blend)[1];
    EXPECT_EQ(-1, get_alive_face_ug(&edge, &store_, &next_, &id, 0)) << "an edge is no face";
}

TEST_F(ReferenceReads, SmartFaceContainersAddTheirFacesAsFaceReferences)
{
    uf_list_p_t list = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_faces(ex.body_b, &list));
    std::vector<tag_t> faces(3);
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(0, UF_MODL_ask_list_item(list, i, &faces[i]));
    UF_MODL_delete_list(&list);
    tag_t container = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_smart_face_container(3, faces.data(), &container));

    std::vector<std::string> roles;
    std::vector<tag_t> tags = refs_of(ex.pocket1, &roles);
    ASSERT_EQ(2u, tags.size());
    EXPECT_EQ(-99, expand_face_container_ug(container, &tags, &roles));
    ASSERT_EQ(5u, tags.size());
    ASSERT_EQ(5u, roles.size());
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(faces[i], tags[2 + i]);
        EXPECT_EQ("Face_ref", roles[2 + i]);
        EXPECT_EQ(14, get_feat_parent_type(roles[2 + i].c_str()));
    }
    // Any other reference adds nothing.
    EXPECT_EQ(0, expand_face_container_ug(faces[0], &tags, &roles));
    EXPECT_EQ(0, expand_face_container_ug(ex.block, &tags, &roles));
    EXPECT_EQ(5u, tags.size());
}

TEST_F(ReferenceReads, TheNthReferenceOfARoleIsReadAsAFaceOrADatumPlane)
{
    uf_list_p_t list = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_faces(ex.body_b, &list));
    tag_t f1 = NULL_TAG, f2 = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_list_item(list, 0, &f1));
    ASSERT_EQ(0, UF_MODL_ask_list_item(list, 1, &f2));
    UF_MODL_delete_list(&list);
    tag_t edge = refs_of(ex.blend)[1];
    const std::vector<std::string> roles = {"blend_def edge  from BLEND", "Face_ref", "Face_ref"};
    struct Case {
        int occurrence;
        int status;
        tag_t face;  // the face read, by its kernel tag
    } cases[] = {{2, 0, f2}, {1, 0, f1}, {3, -1, NULL_TAG}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.occurrence);
        std::vector<tag_t> tags = {edge, f1, f2};
        int count = 7, id = -1, flag = 0;
        const int before = store_.num_ents;
        EXPECT_EQ(c.status, read_ref_face_ug(&store_, &next_, roles, &tags, 14, c.occurrence, &count, &id, &flag));
        if (c.status != 0) {
            EXPECT_EQ(7, count);
            EXPECT_EQ(0, flag);
            EXPECT_EQ(before, store_.num_ents);
            continue;
        }
        EXPECT_EQ(8, count);
        EXPECT_EQ(1, flag);
        tag_t ps = NULL_TAG;
        ASSERT_EQ(0, UF_PS_ask_ps_tag_of_object(c.face, &ps));
        ASSERT_EQ(FACE, store_.gco_data[id].header->entity_type);
        EXPECT_EQ(-(int32_t)ps, store_.gco_data[id].he_id);
        all_construction(before);
    }

    // A datum plane reference read twice gives one entry.
    const std::vector<std::string> plane_roles = {"Planar Placement Face"};
    for (int pass = 0; pass < 2; pass++) {
        std::vector<tag_t> tags = {ex.mirror_plane};
        int count = 0, id = -1, flag = 0;
        const int before = store_.num_ents;
        ASSERT_EQ(0, read_ref_face_ug(&store_, &next_, plane_roles, &tags, 10, 1, &count, &id, &flag));
        EXPECT_EQ(pass == 0 ? before + 1 : before, store_.num_ents);
        const gco_data &e = store_.gco_data[id];
        EXPECT_EQ(PLANE, e.header->entity_type);
        EXPECT_EQ('g', e.header->usage);
        EXPECT_EQ(-(int32_t)ex.mirror_plane, e.he_id);
        const plane *p = static_cast<const plane *>(e.entity);
        EXPECT_NEAR(1.0, p->a, 1e-12);
        EXPECT_NEAR(-240.0, p->d, 1e-9);  // the plane x = 240 mm
    }
}

}  // namespace
