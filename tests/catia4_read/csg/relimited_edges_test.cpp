// Relimited edges and local solids on models: the two forms of sub-record
// 190 and the elements that are none; the faces of a local solid with
// their positions (a skin, composite parts, the selection sort, invalid
// parts, face indexes outside the part); the faces a reference (t, n, P)
// resolves to among the faces of P's local solid, linked through the smart
// solid's history element tables: runs of faces on one surface, planes
// alone for kind 10, the renumbering table, revolutions of less than a
// turn, references past the faces, and a chain of relimited edges that
// leads back to itself.
#include "catia4_read/csg/hist_tables.h"
#include "catia4_read/csg/relimited_edges.h"
#include "catia4_read/file/element_access.h"
#include "frame/log/run_log.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

class RelimitedEdgesTest : public StoreReadTest {
protected:
    void TearDown() override
    {
        free_hist_elem_tables();
        StoreReadTest::TearDown();
    }
    int dw(int position) const { return model_.elements[size_t(position)].data_dw; }
    int entry(int position) const { return cat_entry_of_element(dw(position)); }
    // The local solid's faces as element positions, with their positions.
    std::vector<std::pair<int, int>> local_faces(int local, int sort, int *status)
    {
        int *faces = nullptr, *positions = nullptr, count = 0;
        get_cat_local_solid_faces(dw(local), sort, &faces, &count, &positions, status);
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < count; ++i)
            out.push_back({position_of_entry(faces[i]), positions[i]});
        free(faces);
        free(positions);
        return out;
    }
    int position_of_entry(int index_offset) const
    {
        const int e = cat_element_of_entry(index_offset);
        for (size_t p = 0; p < model_.elements.size(); ++p)
            if (model_.elements[p].data_dw == e)
                return int(p);
        return -1;
    }
    int position_of_element(int e) const
    {
        for (size_t p = 0; p < model_.elements.size(); ++p)
            if (model_.elements[p].data_dw == e)
                return int(p);
        return -1;
    }
    // The faces (t, n, P) resolves to, as element positions.
    std::vector<int> resolve(int t, int n, int p, int *status)
    {
        int *faces = nullptr, count = -1;
        *status = 0;
        get_cat_relimited_edge_faces(t, n, entry(p), &faces, &count, status);
        std::vector<int> out;
        for (int i = 0; i < count; ++i)
            out.push_back(position_of_element(faces[i]));
        free(faces);
        return out;
    }
    // A plane of the model's faces: z = height.
    int plane(tmw_model &m, double height)
    {
        const double o[3] = {0, 0, height}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        m.elements.push_back(tmw_face_plane_element("PLN", o, u, v, m.form));
        return int(m.elements.size()) - 1;
    }
    // A cylinder's side surface (a polynomial surface of its first quarter).
    int cylinder(tmw_model &m)
    {
        const double axis[2] = {0, 0};
        return tmw_face_surface(m, tmw_add_cylinder_faces(m, axis, 5, 10)[0]);
    }
    // The smart solid SMART (1, X, Y) whose operands X and Y are the parts
    // of its two lone local solids: X (p_) over faces_, all at position 0,
    // with the extra sub-records, Y one face on a plane.
    void link_solid(tmw_model &m, const std::vector<tmw_sub_record> &extra)
    {
        std::vector<int> indexes;
        for (size_t i = 0; i < faces_.size(); ++i)
            indexes.push_back(int(i) + 1);
        p_ = tmw_add_local_part(m, faces_, {{0, indexes}});
        for (const tmw_sub_record &s : extra)
            m.elements[size_t(p_)].subs.push_back(s);
        const int other = tmw_add_local_part(m, {tmw_add_face_on(m, "G1", plane(m, -5))}, {{0, {1}}});
        tmw_csg_solid_spec s;
        s.name = "SMART";
        s.tree = {0x8001, 1, 2};
        s.operands = {p_, other};
        s.mass = false;
        solid_ = tmw_add_csg_smart_solid(m, s, {{{1}, {p_}, {}}, {{1}, {other}, {}}}, false);
    }
    // Reads the model (its CSG solids left out) and builds the smart
    // solid's tables.
    void open_linked(const tmw_model &m)
    {
        ASSERT_EQ(0, read(m, "relimited.model"));
        int *cells = nullptr, updated = 0, status = -1;
        build_hist_elem_tables_cat(0, dw(solid_), &cells, &updated, &status);
        ASSERT_EQ(0, status);
    }
    std::vector<int> faces_;
    int p_ = -1, solid_ = -1;
};

// Sub-record 190 in its two forms gives kind, number and the primitive;
// the other pairings of length and form code, an element without the
// sub-record and one that is no relimited edge are refused with their
// statuses and lines.
TEST_F(RelimitedEdgesTest, TheEdgeIsReadInEitherFormOnly)
{
    struct row {
        const char *name;
        bool long_form;
        int form_code;  // written over the form's own code, 0 keeps it
        bool no_sub;
        bool point;
        int status;
        const char *said;
    } rows[] = {
        {"40 bytes, form 4", false, 0, false, false, 0, nullptr},
        {"56 bytes, form 6", true, 0, false, false, 0, nullptr},
        {"40 bytes, form 6", false, 6, false, false, 3, "Error: Unrecognized subrecord for relimited edge "},
        {"56 bytes, form 4", true, 4, false, false, 3, "Error: Unrecognized subrecord for relimited edge "},
        {"no sub-record 190", false, 0, true, false, 2, "Error: Failed to get subrecord for relimited edge "},
        {"a point", false, 0, false, true, 1, "Error: Failed to get relimited edge from entity "},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        tmw_model m = tmw_example_model("EDGE", TMW_AIX, 1.0);
        const int prim = tmw_add_csg_prim(m, tmw_csg_sphere("P", std::array<double, 3>{0, 0, 0}.data(), 1));
        tmw_element e = r.point ? tmw_point_element("E", 1, 2, 3, m.form)
                                : tmw_relimited_edge("E", prim, 41, 3, r.long_form, m.form);
        if (r.form_code)
            e.subs[1].data[3] = uint8_t(r.form_code);
        if (r.no_sub)
            e.subs.pop_back();
        m.elements.push_back(e);
        const int at = int(m.elements.size()) - 1;
        ASSERT_EQ(0, read(m, "edge.model"));
        int t = 0, n = 0, p = 0, status = -1;
        get_cat_relimited_edge(entry(at), &t, &n, &p, &status);
        EXPECT_EQ(r.status, status);
        if (r.status == 0) {
            EXPECT_EQ(41, t);
            EXPECT_EQ(3, n);
            EXPECT_EQ(entry(prim), p);
        } else {
            EXPECT_EQ(1u, count_in_progress(r.said)) << read_progress();
        }
    }
}

// A composite local solid lists its parts' faces with the positions of
// their groups; sorted, positions 3, 1, 3, 0 become 0, 1, 3, 3 with the
// two faces of position 3 swapped. A part of another reader type is passed
// over with status 2 (its neighbour still listed); a group naming a face
// outside the part gives 5. A skin lists its faces in order, unsorted.
TEST_F(RelimitedEdgesTest, ALocalSolidListsItsFacesByPosition)
{
    tmw_model m = tmw_example_model("LOCAL", TMW_AIX, 1.0);
    const int s = plane(m, 0);
    std::vector<int> f;
    for (int i = 0; i < 5; ++i)
        f.push_back(tmw_add_face_on(m, "F" + std::to_string(i + 1), s));
    const int part = tmw_add_local_part(m, {f[0], f[1], f[2], f[3]}, {{3, {1, 3}}, {1, {2}}, {0, {4}}});
    const int wrong = tmw_add_local_part(m, {f[4]}, {{0, {1}}}, 5, 0);
    const int beyond = tmw_add_local_part(m, {f[4]}, {{0, {1, 2}}});
    auto local_of = [&](const std::vector<int> &parts) {
        const int at = tmw_add_csg_solid(m, "LOCAL", {1}, {});
        for (int p : parts)
            m.elements[size_t(at)].pointers.push_back({0, p});
        return at;
    };
    const int good = local_of({part}), skipping = local_of({wrong, part}), outside = local_of({beyond});
    const int skin = tmw_add_skin(m, "SKIN", {f[2], f[0], f[1]}, {1, 1, 1}, false);
    ASSERT_EQ(0, read(m, "local.model"));

    int status = 0;
    using pairs = std::vector<std::pair<int, int>>;
    EXPECT_EQ((pairs{{f[0], 3}, {f[1], 1}, {f[2], 3}, {f[3], 0}}), local_faces(good, 0, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ((pairs{{f[3], 0}, {f[1], 1}, {f[2], 3}, {f[0], 3}}), local_faces(good, 1, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ((pairs{{f[0], 3}, {f[1], 1}, {f[2], 3}, {f[3], 0}}), local_faces(skipping, 0, &status));
    EXPECT_EQ(2, status);
    EXPECT_EQ(1u, count_in_progress("ERROR  : Invalid local solid ")) << read_progress();
    status = 0;
    EXPECT_EQ((pairs{{f[4], 0}}), local_faces(outside, 0, &status));
    EXPECT_EQ(5, status);
    status = 0;
    EXPECT_EQ((pairs{{f[2], 0}, {f[0], 1}, {f[1], 2}}), local_faces(skin, 1, &status));
    EXPECT_EQ(0, status);
    int *faces = nullptr, *positions = nullptr, count = -1;
    get_cat_local_solid_faces(0, 1, &faces, &count, &positions, &status);
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, faces);
}

// Faces by number among the faces of P's local solid: runs of faces on one
// surface (kind 3), planes alone starting a run (kind 10), kinds 2, 6 and
// 7 counting two more, the renumbering table bypassing the runs, kind 5
// counting two more for less than a full turn, and a number past the
// faces (status 5 and its line).
TEST_F(RelimitedEdgesTest, NumbersPickFacesOfTheLocalSolid)
{
    struct row {
        const char *name;
        int kind, number;
        std::vector<char> surfaces;  // per face: A, B (the cylinder), C, ... as letters
        std::vector<tmw_sub_record> extra;
        std::vector<int> want;  // face indexes from 0
        int status;
    };
    const double pi = 3.14159265358979323846;
    const std::vector<row> rows = {
        {"kind 3, n 2: both faces of the second surface", 3, 2, {'A', 'A', 'C', 'C', 'D'}, {}, {2, 3}, 0},
        {"kind 10, n 2: planes alone start runs", 10, 2, {'A', 'B', 'A', 'C'}, {}, {3}, 0},
        {"kind 2, n 1: the third run", 2, 1, {'A', 'C', 'D', 'D', 'E'}, {}, {2, 3}, 0},
        {"kind 2, n 1, renumbered to 4", 2, 1, {'A', 'C', 'D', 'D', 'E'}, {tmw_renumber_sub({{2, 1, 4}})}, {3}, 0},
        {"kind 5 over a full turn",
         5,
         1,
         {'A', 'C', 'D'},
         {tmw_csg_sub14(96, {{80, 0.0}, {88, 2 * pi}}, TMW_AIX)},
         {0},
         0},
        {"kind 5 over half a turn", 5, 1, {'A', 'C', 'D'}, {tmw_csg_sub14(96, {{80, 0.0}, {88, pi}}, TMW_AIX)}, {2}, 0},
        {"kind 3, n 4 of three faces", 3, 4, {'A', 'C', 'D'}, {}, {}, 5},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        free_hist_elem_tables();
        // The surfaces by letter: B the cylinder, the others planes.
        tmw_model m = tmw_example_model("RELIMITED", TMW_AIX, 1.0);
        std::vector<int> by_letter(26, -1);
        faces_.clear();
        for (char c : r.surfaces) {
            int &surface = by_letter[size_t(c - 'A')];
            if (surface < 0)
                surface = c == 'B' ? cylinder(m) : plane(m, double(c - 'A'));
            faces_.push_back(tmw_add_face_on(m, "F" + std::to_string(faces_.size() + 1), surface));
        }
        link_solid(m, r.extra);
        ASSERT_NO_FATAL_FAILURE(open_linked(m));
        int status = -1;
        const std::vector<int> got = resolve(r.kind, r.number, p_, &status);
        EXPECT_EQ(r.status, status) << read_progress();
        std::vector<int> want;
        for (int i : r.want)
            want.push_back(faces_[size_t(i)]);
        EXPECT_EQ(want, got);
        if (r.status == 5) {
            EXPECT_EQ(1u, count_in_progress("ERROR  : Local solid ")) << read_progress();
        }
    }
}

// Kind 30 takes P's first pointer, kind 80 the faces the transformation
// added (none past them: status 10, no line), and kind 61 the relimited
// edge among P's pointers; a chain of them that leads back to itself stops
// with status 5 and its line, however long the chain would run.
TEST_F(RelimitedEdgesTest, ReferencesThroughOtherElementsEnd)
{
    tmw_model m = tmw_example_model("RELIMITED", TMW_AIX, 1.0);
    const int a = plane(m, 0), c = plane(m, 1);
    faces_ = {tmw_add_face_on(m, "F1", a), tmw_add_face_on(m, "F2", c)};
    link_solid(m, {});
    // A primitive whose first pointer is a face.
    const int named = tmw_add_csg_volume_prim(m, "PRF", faces_[1]);
    // Two relimited edges of kind 61 naming, through the element each
    // names as its primitive, the other: Q1 -> H1 -> Q2 -> H2 -> Q1.
    const int h1 = tmw_add_local_part(m, {faces_[0]}, {{0, {1}}});
    const int h2 = tmw_add_local_part(m, {faces_[1]}, {{0, {1}}});
    m.elements.push_back(tmw_relimited_edge("Q1", h1, 61, 3, false, m.form));
    const int q1 = int(m.elements.size()) - 1;
    m.elements.push_back(tmw_relimited_edge("Q2", h2, 61, 3, false, m.form));
    const int q2 = int(m.elements.size()) - 1;
    m.elements[size_t(h1)].pointers.push_back({0, q2});
    m.elements[size_t(h2)].pointers.push_back({0, q1});
    ASSERT_NO_FATAL_FAILURE(open_linked(m));

    int status = -1;
    EXPECT_EQ((std::vector<int>{faces_[1]}), resolve(30, 7, named, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ((std::vector<int>{faces_[1]}), resolve(80, 2, p_, &status));
    EXPECT_EQ(0, status);
    EXPECT_TRUE(resolve(80, 3, p_, &status).empty());
    EXPECT_EQ(10, status);
    EXPECT_TRUE(resolve(61, 9, h1, &status).empty()) << "a pointer past the element's count";
    EXPECT_EQ(5, status);
    EXPECT_TRUE(resolve(61, 3, h1, &status).empty());
    EXPECT_EQ(5, status);
    EXPECT_EQ(1u, count_in_progress(" lead back to themselves - not resolved\n")) << read_progress();
}

// Kinds of fillet-like features take the face of their pick: kind 14 the
// pick of type 2 and that number, kind 15 the n-th pick of type 3, kind 16
// the n-th face after the picks' faces; a place past the faces listed is
// refused with status 5 rather than read beyond them.
TEST_F(RelimitedEdgesTest, PicksTakeTheFacesOfTheirPlaces)
{
    tmw_model m = tmw_example_model("RELIMITED", TMW_AIX, 1.0);
    faces_ = {tmw_add_face_on(m, "F1", plane(m, 0)), tmw_add_face_on(m, "F2", plane(m, 1)),
              tmw_add_face_on(m, "F3", plane(m, 2))};
    link_solid(m, {tmw_pick_table_sub({{2, 1}, {3, 1}, {2, 2}, {3, 2}})});
    ASSERT_NO_FATAL_FAILURE(open_linked(m));
    struct row {
        int kind, number;
        std::vector<int> want;  // face indexes from 0
        int status;
    } rows[] = {{14, 1, {0}, 0}, {72, 2, {2}, 0}, {15, 1, {1}, 0}, {73, 2, {}, 5}, {14, 3, {}, 0}, {16, 1, {}, 5}};
    for (const row &r : rows) {
        SCOPED_TRACE("kind " + std::to_string(r.kind) + ", n " + std::to_string(r.number));
        int status = -1;
        const std::vector<int> got = resolve(r.kind, r.number, p_, &status);
        EXPECT_EQ(r.status, status);
        std::vector<int> want;
        for (int i : r.want)
            want.push_back(faces_[size_t(i)]);
        EXPECT_EQ(want, got);
    }
}
