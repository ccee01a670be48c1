// Bodies split at a datum plane: the pieces measured by Open CASCADE
// against closed forms (volumes and centres of gravity in mm), each judged
// by its checker; the body split goes, a plane that misses gives the body
// back as one piece, and what the split cannot serve leaves every body.
// The faces of the pieces through surface evaluators: the cut face is the
// one at distance 0 from a point of the plane, nearest points stay within
// a face's boundary, and an evaluator of a face that is gone refuses.
#include "tests/platform/nx_fixture.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_drafting/nx_section_booleans.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_evalsf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

class SectionSplitsTest : public NxPartTest {
protected:
    struct piece {
        bool valid = false;
        double volume = 0;      // mm^3
        double centre[3] = {};  // mm
    };
    // The body as Open CASCADE reads its kernel body back (metres).
    piece measure(tag_t body)
    {
        piece m;
        tag_t ps = NULL_TAG;
        if (UF_PS_ask_ps_tag_of_object(body, &ps) != 0)
            return m;
        std::string file = path("p" + std::to_string(ps) + ".brep");
        if (kernel_export_brep((int)ps, file.c_str()) != 0)
            return m;
        TopoDS_Shape shape;
        BRep_Builder builder;
        if (!BRepTools::Read(shape, file.c_str(), builder))
            return m;
        m.valid = BRepCheck_Analyzer(shape).IsValid();
        GProp_GProps props;
        BRepGProp::VolumeProperties(shape, props);
        m.volume = props.Mass() * 1e9;
        const gp_Pnt c = props.CentreOfMass();
        m.centre[0] = c.X() * 1e3, m.centre[1] = c.Y() * 1e3, m.centre[2] = c.Z() * 1e3;
        return m;
    }
    static tag_t body_of(tag_t feature)
    {
        tag_t b = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_feat_body(feature, &b));
        return b;
    }
    static tag_t block()
    {
        char a[] = "20", b[] = "20", c[] = "20";
        char *len[3] = {a, b, c};
        double corner[3] = {0, 0, 0};
        tag_t feature = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &feature));
        return body_of(feature);
    }
    static tag_t cylinder()
    {
        double origin[3] = {50, 0, 0}, axis[3] = {0, 0, 1};
        char height[] = "10", diameter[] = "8";
        tag_t feature = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, axis, &feature));
        return body_of(feature);
    }
    static std::vector<tag_t> faces_of(tag_t body)
    {
        std::vector<tag_t> out;
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_faces(body, &list));
        int count = 0;
        EXPECT_EQ(0, UF_MODL_ask_list_count(list, &count));
        for (int i = 0; i < count; i++) {
            tag_t f = NULL_TAG;
            EXPECT_EQ(0, UF_MODL_ask_list_item(list, i, &f));
            out.push_back(f);
        }
        UF_MODL_delete_list(&list);
        return out;
    }
    static bool alive(tag_t t)
    {
        int type = 0, subtype = 0;
        return UF_OBJ_ask_type_and_subtype(t, &type, &subtype) == 0;
    }
};

}  // namespace

TEST_F(SectionSplitsTest, PiecesAreTheBodyCutAtThePlaneAndTakeItsPlace)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("split.prt").c_str(), 1, &part));
    const double pi = 3.14159265358979323846;
    struct split_case {
        const char *what;
        bool round;  // the cylinder, else the block
        double origin[3], normal[3];
        std::vector<double> volumes;  // mm^3, smallest first
        int axis;                     // the centres' coordinate compared
        std::vector<double> centres;  // mm, in the volumes' order
    } cases[] = {
        {"the block at z = 5", false, {0, 0, 5}, {0, 0, 1}, {2000, 6000}, 2, {2.5, 12.5}},
        {"the block at x = 10, the normal reversed", false, {10, 3, 7}, {-1, 0, 0}, {4000, 4000}, 0, {5, 15}},
        {"the block missed by z = 30", false, {0, 0, 30}, {0, 0, 1}, {8000}, 2, {10}},
        // Half a cylinder of radius 4 and height 10: its centre lies 4r / 3 pi
        // off the axis.
        {"the cylinder along its axis",
         true,
         {50, 0, 0},
         {0, 1, 0},
         {80 * pi, 80 * pi},
         1,
         {-16 / (3 * pi), 16 / (3 * pi)}},
    };
    for (const split_case &c : cases) {
        SCOPED_TRACE(c.what);
        tag_t body = c.round ? cylinder() : block();
        tag_t plane = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_fixed_dplane(c.origin, c.normal, &plane));
        int n = 0;
        tag_t *pieces = nullptr;
        ASSERT_EQ(0, UF_MODL_split_body(1, &body, plane, &n, &pieces));
        ASSERT_EQ(c.volumes.size(), size_t(n));
        EXPECT_FALSE(alive(body)) << "the body split goes";
        std::vector<piece> measured;
        for (int i = 0; i < n; i++) {
            EXPECT_TRUE(alive(pieces[i]));
            EXPECT_NE(body, pieces[i]);
            measured.push_back(measure(pieces[i]));
        }
        UF_free(pieces);
        std::sort(measured.begin(), measured.end(), [&](const piece &a, const piece &b) {
            return a.volume < b.volume - 1e-6 ||
                   (std::fabs(a.volume - b.volume) <= 1e-6 && a.centre[c.axis] < b.centre[c.axis]);
        });
        for (size_t i = 0; i < measured.size(); i++) {
            EXPECT_TRUE(measured[i].valid) << i;
            EXPECT_NEAR(c.volumes[i], measured[i].volume, 1e-6 * c.volumes[i]) << i;       // mm^3
            EXPECT_NEAR(c.centres[i], measured[i].centre[c.axis], 1e-9 + 1e-9 * 20) << i;  // mm
        }
    }
}

TEST_F(SectionSplitsTest, WhatCannotBeSplitLeavesEveryBody)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("refused.prt").c_str(), 1, &part));
    tag_t body = block(), other = cylinder();
    double origin[3] = {0, 0, 5}, normal[3] = {0, 0, 1};
    tag_t plane = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(origin, normal, &plane));
    tag_t dead = block();
    ASSERT_EQ(0, UF_OBJ_delete_object(dead));
    tag_t curved = NULL_TAG;
    for (tag_t f : faces_of(other)) {
        int type = 0;
        ASSERT_EQ(0, UF_MODL_ask_face_type(f, &type));
        if (type != UF_MODL_PLANAR_FACE)
            curved = f;
    }
    ASSERT_NE(NULL_TAG, curved);
    int n = -1;
    tag_t *pieces = nullptr;
    struct refusal {
        const char *what;
        std::vector<tag_t> bodies;
        tag_t cutter;
        int code;
    } cases[] = {
        {"no body", {}, plane, NX_ERR_BAD_ARGUMENT},
        {"a cutter that is a body", {body}, other, NX_ERR_NOT_SUPPORTED},
        {"a cutter that is a curved face", {body}, curved, NX_ERR_NOT_SUPPORTED},
        {"a dead cutter", {body}, dead, NX_ERR_BAD_TAG},
        {"a dead body after a live one", {body, dead}, plane, NX_ERR_BAD_TAG},
        {"a datum plane as a body", {body, plane}, plane, NX_ERR_WRONG_TYPE},
    };
    for (const refusal &r : cases) {
        SCOPED_TRACE(r.what);
        std::vector<tag_t> list = r.bodies;
        EXPECT_EQ(r.code,
                  UF_MODL_split_body(int(list.size()), list.empty() ? nullptr : list.data(), r.cutter, &n, &pieces));
        EXPECT_EQ(nullptr, pieces);
        EXPECT_TRUE(alive(body));
        EXPECT_TRUE(alive(other));
    }
    EXPECT_NEAR(8000, measure(body).volume, 1e-6);  // mm^3
}

TEST_F(SectionSplitsTest, SurfaceEvaluatorsFindTheCutFaceAndNearestPointsWithinFaces)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("faces.prt").c_str(), 1, &part));
    tag_t body = block();
    double origin[3] = {0, 0, 5}, normal[3] = {0, 0, 1};
    tag_t plane = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(origin, normal, &plane));
    int n = 0;
    tag_t *pieces = nullptr;
    ASSERT_EQ(0, UF_MODL_split_body(1, &body, plane, &n, &pieces));
    ASSERT_EQ(2, n);
    std::vector<tag_t> split(pieces, pieces + n);
    UF_free(pieces);
    // A point of the plane inside the block lies on one face of each piece.
    const double on_plane[3] = {7, 11, 5};
    for (tag_t piece_body : split) {
        int cut = 0;
        for (tag_t f : faces_of(piece_body)) {
            UF_EVALSF_p_t e = nullptr;
            ASSERT_EQ(0, UF_EVALSF_initialize(f, &e));
            UF_EVALSF_pos3_t pos;
            ASSERT_EQ(0, UF_EVALSF_find_closest_point(e, on_plane, &pos));
            const double d = std::sqrt((pos.pnt3[0] - 7) * (pos.pnt3[0] - 7) + (pos.pnt3[1] - 11) * (pos.pnt3[1] - 11) +
                                       (pos.pnt3[2] - 5) * (pos.pnt3[2] - 5));
            EXPECT_NEAR(d, pos.distance, 1e-12);  // mm
            if (pos.distance < 0.001) {           // mm, as the readers mark cut faces
                ++cut;
                EXPECT_NEAR(5, pos.pnt3[2], 1e-9);  // mm
            }
            ASSERT_EQ(0, UF_EVALSF_free(&e));
            EXPECT_EQ(nullptr, e);
        }
        EXPECT_EQ(1, cut);
    }
    // The nearest point of a face stays within its boundary: from above
    // and beside the top face [0, 20]^2 at z = 20, its edge.
    tag_t top = NULL_TAG;
    for (tag_t piece_body : split)
        for (tag_t f : faces_of(piece_body)) {
            double box[6] = {};
            int type = 0;
            double point[3], dir[3], radius = 0, rad_data = 0;
            int norm_dir = 0;
            ASSERT_EQ(0, UF_MODL_ask_face_data(f, &type, point, dir, box, &radius, &rad_data, &norm_dir));
            if (box[2] > 19.999 && box[5] > 19.999)
                top = f;
        }
    ASSERT_NE(NULL_TAG, top);
    UF_EVALSF_p_t e = nullptr;
    ASSERT_EQ(0, UF_EVALSF_initialize(top, &e));
    struct nearest {
        double from[3], to[3], distance;  // mm
    } rows[] = {
        {{10, 10, 30}, {10, 10, 20}, 10},
        {{30, 10, 20}, {20, 10, 20}, 10},
        {{23, 24, 24}, {20, 20, 20}, std::sqrt(9.0 + 16 + 16)},
    };
    for (const nearest &r : rows) {
        UF_EVALSF_pos3_t pos;
        ASSERT_EQ(0, UF_EVALSF_find_closest_point(e, r.from, &pos));
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(r.to[i], pos.pnt3[i], 1e-9) << i;  // mm
        EXPECT_NEAR(r.distance, pos.distance, 1e-9);       // mm
    }
    // Refusals: a face whose body is gone, an object that is no face, a
    // null evaluator.
    for (tag_t piece_body : split)
        ASSERT_EQ(0, UF_OBJ_delete_object(piece_body));
    UF_EVALSF_pos3_t pos;
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_EVALSF_find_closest_point(e, rows[0].from, &pos));
    EXPECT_EQ(0, UF_EVALSF_free(&e));
    UF_EVALSF_p_t none = nullptr;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_EVALSF_initialize(plane, &none));
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_EVALSF_free(&none));
}

// The piece a box section keeps of a body: the intersect boolean builder
// (tolerance 0.01 mm) of the body with a block of the box against Open
// CASCADE's common of the same two boxes (mm^3); what the builder refuses.
TEST_F(SectionSplitsTest, TheBoxSectionPieceIsTheCommonOfTheBodyAndTheBox)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("box.prt").c_str(), 1, &part));
    const double box[6] = {5, 5, -5, 15, 15, 10};  // the example's BOX section, mm
    auto box_block = [&](double x0, double y0, double z0) {
        char dx[] = "10", dy[] = "10", dz[] = "15";
        char *len[3] = {dx, dy, dz};
        double corner[3] = {x0, y0, z0};
        tag_t feature = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &feature));
        return body_of(feature);
    };
    tag_t body = block(), tool = box_block(box[0], box[1], box[2]);
    nx_open::boolean_builder b = nx_open::create_boolean_builder();
    b.operation = nx_open::BOOLEAN_INTERSECT;
    b.target = body;
    b.tools = {tool};
    b.tolerance = 0.01;  // mm
    EXPECT_TRUE(b.committed_objects().empty());
    const tag_t feature = b.commit();
    ASSERT_NE(NULL_TAG, feature);
    ASSERT_EQ(std::vector<tag_t>{feature}, b.committed_objects());
    char *type = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_feat_type(feature, &type));
    EXPECT_STREQ("META", type);  // the stand-in's booleans, named by their operation
    UF_free(type);
    char *name = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_feat_name(feature, &name));
    EXPECT_NE(nullptr, std::strstr(name, "INTERSECT")) << name;
    UF_free(name);
    ASSERT_EQ(1u, b.committed_bodies().size());
    const piece kept = measure(b.committed_bodies()[0]);
    BRepAlgoAPI_Common common(
        BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(20, 20, 20)).Shape(),
        BRepPrimAPI_MakeBox(gp_Pnt(box[0], box[1], box[2]), gp_Pnt(box[3], box[4], box[5])).Shape());
    ASSERT_TRUE(common.IsDone());
    GProp_GProps props;
    BRepGProp::VolumeProperties(common.Shape(), props);
    EXPECT_TRUE(kept.valid);
    EXPECT_NEAR(props.Mass(), kept.volume, 1e-9 * props.Mass());  // mm^3 (1000 here)
    EXPECT_NEAR(props.CentreOfMass().Z(), kept.centre[2], 1e-9);  // mm
    auto thrown = [](nx_open::boolean_builder &builder) {
        try {
            builder.commit();
        } catch (const nx_open::exception &e) {
            return e.code;
        }
        return 0;
    };
    EXPECT_EQ(NX_ERR_BAD_STATE, thrown(b));  // committed once
    struct refusal {
        const char *what;
        int operation;
        int tools;  // tools given: the box block, then the far one
        double tolerance;
        int code;
    } rows[] = {
        {"no tolerance", nx_open::BOOLEAN_INTERSECT, 1, 0, NX_ERR_BAD_ARGUMENT},
        {"two tools", nx_open::BOOLEAN_INTERSECT, 2, 0.01, NX_ERR_BAD_ARGUMENT},
        {"an unknown operation", 7, 1, 0.01, NX_ERR_BAD_ARGUMENT},
        {"a tool apart from the body", nx_open::BOOLEAN_INTERSECT, -1, 0.01, NX_ERR_TOOL_OUTSIDE_TARGET},
    };
    tag_t again = block(), near_tool = box_block(box[0], box[1], box[2]), far_tool = box_block(100, 100, 100);
    for (const refusal &r : rows) {
        SCOPED_TRACE(r.what);
        nx_open::boolean_builder refused = nx_open::create_boolean_builder();
        refused.operation = r.operation;
        refused.target = again;
        refused.tools = r.tools == -1 ? std::vector<tag_t>{far_tool} : std::vector<tag_t>(size_t(r.tools), near_tool);
        if (r.tools == 2)
            refused.tools[1] = far_tool;
        refused.tolerance = r.tolerance;
        EXPECT_EQ(r.code, thrown(refused));
        EXPECT_TRUE(refused.committed_objects().empty());
        EXPECT_TRUE(alive(again));
    }
}

// An undo mark takes back what the section readers model after it: the
// split pieces, datum planes, lines, tool bodies and boolean features go,
// and a body split, intersected or trimmed since is whole again under its
// own tag (volume and validity by Open CASCADE). Nested marks give back
// each state in turn; what was made before a mark stays.
TEST_F(SectionSplitsTest, AnUndoMarkTakesBackSplitsBooleansTrimsAndNewObjects)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("undo.prt").c_str(), 1, &part));
    tag_t body = block();
    double p0[3] = {1, 1, 1};
    tag_t before = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_point(p0, &before));
    auto box_tool = [&]() {
        char dx[] = "10", dy[] = "10", dz[] = "15";
        char *len[3] = {dx, dy, dz};
        double corner[3] = {5, 5, -5};
        tag_t feature = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &feature));
        return body_of(feature);
    };
    enum { SPLIT, INTERSECT, TRIM };
    struct undo_case {
        const char *what;
        int op;
        double changed;  // the body's volume after the operation, mm^3 (0: it is gone)
    } cases[] = {
        {"a split at z = 5", SPLIT, 0},
        {"an intersection with the box [5, 15] x [5, 15] x [-5, 10]", INTERSECT, 1000},
        {"a trim at z = 5 keeping the back", TRIM, 2000},
    };
    for (const undo_case &c : cases) {
        SCOPED_TRACE(c.what);
        const int mark = nx_open::set_undo_mark(0, "Trim");
        double origin[3] = {0, 0, 5}, normal[3] = {0, 0, 1};
        tag_t plane = NULL_TAG, tool = NULL_TAG, line = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_fixed_dplane(origin, normal, &plane));
        UF_CURVE_line_t seg = {{0, 0, 0}, {1, 0, 0}};
        ASSERT_EQ(0, UF_CURVE_create_line(&seg, &line));
        std::vector<tag_t> made;
        int n = 0;
        tag_t *pieces = nullptr, feature = NULL_TAG;
        if (c.op == SPLIT) {
            ASSERT_EQ(0, UF_MODL_split_body(1, &body, plane, &n, &pieces));
        } else if (c.op == INTERSECT) {
            tool = box_tool();
            ASSERT_EQ(0, UF_MODL_intersect_bodies(body, tool, &n, &pieces));
        } else {
            ASSERT_EQ(0, UF_MODL_trim_body(body, plane, 0, &feature));
        }
        for (int i = 0; i < n; i++)
            if (pieces[i] != body)
                made.push_back(pieces[i]);
        UF_free(pieces);
        if (c.changed > 0)
            EXPECT_NEAR(c.changed, measure(body).volume, 1e-6 * c.changed);
        else
            EXPECT_FALSE(alive(body));
        nx_open::undo_to_mark(mark);
        EXPECT_EQ(0, nx_open::undo_mark_count());
        ASSERT_TRUE(alive(body)) << "the body comes back under its tag";
        const piece whole = measure(body);
        EXPECT_TRUE(whole.valid);
        EXPECT_NEAR(8000, whole.volume, 1e-6 * 8000);  // mm^3
        EXPECT_NEAR(10, whole.centre[2], 1e-9);        // mm
        for (tag_t t : made)
            EXPECT_FALSE(alive(t)) << "piece " << t;
        for (tag_t t : {plane, line, tool, feature})
            if (t != NULL_TAG) {
                EXPECT_FALSE(alive(t)) << "object " << t;
            }
        EXPECT_TRUE(alive(before));
        // The body works on as before.
        ASSERT_EQ(0, UF_MODL_create_fixed_dplane(origin, normal, &plane));
        ASSERT_EQ(0, UF_MODL_split_body(1, &body, plane, &n, &pieces));
        EXPECT_EQ(2, n);
        // Taken back by hand for the next case: a mark set before the split.
        UF_free(pieces);
        body = block();
    }
    // Nested marks: the inner one gives back the intersected body, the
    // outer one the whole block.
    const int outer = nx_open::set_undo_mark(0, "Box Section");
    tag_t tool = box_tool();
    int n = 0;
    tag_t *pieces = nullptr;
    ASSERT_EQ(0, UF_MODL_intersect_bodies(body, tool, &n, &pieces));
    UF_free(pieces);
    nx_open::set_undo_mark(0, "Trim");
    double origin[3] = {0, 0, 5}, normal[3] = {0, 0, 1};
    tag_t plane = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(origin, normal, &plane));
    ASSERT_EQ(0, UF_MODL_split_body(1, &body, plane, &n, &pieces));
    UF_free(pieces);
    EXPECT_FALSE(alive(body));
    nx_open::undo_last_visible_marks(1);
    ASSERT_TRUE(alive(body));
    EXPECT_NEAR(1000, measure(body).volume, 1e-6 * 1000);
    EXPECT_FALSE(alive(plane));
    EXPECT_TRUE(alive(tool) == false);
    nx_open::undo_to_mark(outer);
    EXPECT_NEAR(8000, measure(body).volume, 1e-6 * 8000);
    EXPECT_TRUE(measure(body).valid);
    // Deleting the last mark forgets what it kept: nothing comes back.
    const int last = nx_open::set_undo_mark(0, "Start");
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(origin, normal, &plane));
    ASSERT_EQ(0, UF_MODL_split_body(1, &body, plane, &n, &pieces));
    UF_free(pieces);
    nx_open::delete_undo_mark(last);
    EXPECT_FALSE(alive(body));
    EXPECT_THROW(nx_open::undo_to_mark(last), nx_open::exception);
}
