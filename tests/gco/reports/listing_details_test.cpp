// The listing's detail blocks at LIST_ENTITIES 1 and 2: B-solid and open
// solid counts (distinct edges and vertices, curve kinds, the headers by
// number of solids), facetted solids, primitives by type, CSG solids by
// operation count, dittos by detail; ids that name nothing in the store;
// the text on the screen and at the LIST level in the plain and XML forms;
// and the counts against Open CASCADE's own topology of the same shapes.
#include <gtest/gtest.h>

#include "gco/records/rec_csol.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_psol.h"
#include "gco/reports/listing_details.h"
#include "gco/store/attributes_numbered.h"
#include "tests/gco/reports/solid_fixture.h"

#include <map>
#include <string>

#ifdef QX_HAVE_OCCT
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <BRepTools_WireExplorer.hxx>
#endif

namespace listing_details_test {

using qx_test::env_guard;
using qx_test::listing_run;
using qx_test::solid_fixture;

const std::string rule = "      +----------------------------------+\n";

std::string count(const char *label, int n)
{
    char line[96];
    snprintf(line, sizeof line, "                       %-14s%-8d\n", label, n);
    return line;
}

// The listing at the level; the screen and the plain progress file.
struct level_run {
    std::string screen, log;
    level_run(gco_block *b, const char *level, bool xml = false, bool *well_formed = nullptr)
    {
        env_guard env;
        env.set("LIST_ENTITIES", level);
        listing_run run(false, xml);
        run.list(b);
        screen = run.screen;
        log = run.log;
        if (well_formed) {
            std::string why;
            *well_formed = qx_test::xml_well_formed(run.path, &why);
            EXPECT_TRUE(*well_formed) << why;
        }
    }
    // The text that follows the row line, up to and including the block's
    // last line; checked to stand the same on the screen and in the log.
    std::string block_after(const std::string &row, const std::string &last) const
    {
        size_t a = screen.find(row);
        EXPECT_NE(a, std::string::npos) << screen;
        if (a == std::string::npos)
            return "";
        a += row.size();
        size_t b = screen.find(last, a);
        EXPECT_NE(b, std::string::npos) << screen;
        std::string text = screen.substr(a, b == std::string::npos ? std::string::npos : b + last.size() - a);
        EXPECT_NE(log.find(row + text), std::string::npos) << "LIST level differs:\n" << log;
        return text;
    }
};

TEST(SolidDetails, HeaderAndCountsFollowTheNumberOfSolidsAndTheLevel)
{
    struct {
        const char *what;
        int boxes;
        const char *level;
        std::string block;
    } cases[] = {
        {"one B-solid at level 1", 1, "1",
         rule + "        Bsolid   \n" + count("Faces", 6) + count("Planes", 6) + count("Edges", 12) +
             count("Lines", 12) + count("Vertices", 8) + rule + "\n"},
        {"two B-solids at level 1 are summed", 2, "1",
         rule + "        Bsolids  \n" + count("Faces", 12) + count("Planes", 12) + count("Edges", 24) +
             count("Lines", 24) + count("Vertices", 16) + rule + "\n"},
        {"two B-solids at level 2 one by one", 2, "2",
         rule + "        Bsolid (1)   \n" + count("Faces", 6) + count("Planes", 6) + count("Edges", 12) +
             count("Lines", 12) + count("Vertices", 8) + "        Bsolid (2)   \n" + count("Faces", 6) +
             count("Planes", 6) + count("Edges", 12) + count("Lines", 12) + count("Vertices", 8) + rule + "\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        solid_fixture s;
        for (int i = 0; i < c.boxes; i++)
            s.box(10.0 + i, 20.0, 30.0);
        level_run run(&s.block, c.level);
        char row[64];
        snprintf(row, sizeof row, "  %-14s%-8d %-8d\n", "Bsolids", c.boxes, c.boxes);
        EXPECT_EQ(run.block_after(row, rule + "\n"), c.block);
    }
}

TEST(SolidDetails, OpenSolidsHaveTheirOwnHeader)
{
    solid_fixture s;
    s.box(5, 5, 5, OPENSOL);
    level_run one(&s.block, "1");
    EXPECT_NE(one.screen.find(rule + "    Open solid   \n" + count("Faces", 6)), std::string::npos) << one.screen;
    level_run two(&s.block, "2");
    EXPECT_NE(two.screen.find(rule + "    Open solid (1)   \n" + count("Faces", 6)), std::string::npos) << two.screen;
}

TEST(SolidDetails, EdgesAndVerticesCountOnceAndCurvesByKind)
{
    // A plane face bounded by one closed arc (both ends on one vertex); a
    // cylinder face on that arc again and a loop of a three-section string
    // and an ellipse; a psurface face on the string again, a pcurve edge
    // and a vertex loop at an apex.
    solid_fixture s;
    int v0 = s.vertex(0, 0, 0), v1 = s.vertex(1, 0, 0), v2 = s.vertex(2, 1, 0), apex = s.vertex(0, 0, 5);
    int arc = s.edge(v0, v0, qx_test::FC_ARC);
    int str = s.edge(v1, v2, qx_test::FC_LINE, 3);
    int ell = s.edge(v2, v1, qx_test::FC_ELLIPSE);
    int other = s.edge(v1, v0, qx_test::FC_PCURVE);
    int f1 = s.face(PLANE, {{arc}});
    int f2 = s.face(CYLINDER, {{arc}, {str, ell}});
    int f3 = s.face(PSURFACE, {{str, other, 0}, {-apex}});
    s.solid({f1, f2, f3});
    level_run run(&s.block, "2");
    std::string want = rule + "        Bsolid (1)   \n" + count("Faces", 3) + count("Planes", 1) +
                       count("Surfaces", 1) + count("Other Surfs", 1) + count("Edges", 4) + count("Curves", 1) +
                       count("Lines", 3) + count("Arcs", 1) + count("Conics", 1) + count("Vertices", 4) + rule + "\n";
    EXPECT_EQ(run.block_after("  Bsolids       1        1       \n", rule + "\n"), want);
}

TEST(SolidDetails, CountEdgeAndVerticesSaysWhetherTheEdgeWasSeen)
{
    solid_fixture s;
    int v0 = s.vertex(0, 0, 0), v1 = s.vertex(1, 0, 0);
    int e = s.edge(v0, v1);
    std::vector<int32_t> edge_stamp(s.block.num_ents), vertex_stamp(s.block.num_ents);
    solid_detail_marks m = {edge_stamp.data(), vertex_stamp.data(), s.block.num_ents, 1};
    solid_detail_counts c = {};
    EXPECT_EQ(count_edge_and_vertices(s.block.gco_data, e, &c, &m), 0);
    EXPECT_EQ(count_edge_and_vertices(s.block.gco_data, e, &c, &m), 1);
    EXPECT_EQ(c.edges, 1);
    EXPECT_EQ(c.lines, 1);
    EXPECT_EQ(c.vertices, 2);
    m.solid = 2;  // the next solid counts the edge anew
    EXPECT_EQ(count_edge_and_vertices(s.block.gco_data, e, &c, &m), 0);
    EXPECT_EQ(c.edges, 2);
}

TEST(SolidDetails, IdsOutsideTheStoreAreReportedAndPassedOver)
{
    // Damaged records: a solid naming a face beyond the store and a negative
    // one, a face naming an edge beyond the store and a point as an edge, an
    // edge whose curve and end vertex lie beyond the store.
    solid_fixture s;
    int v0 = s.vertex(0, 0, 0);
    int bad_curve = s.edge(v0, v0);
    int point = s.add(POINT, 'n', create_point(100, 1.0, 2.0, 3.0));
    int good = s.edge(v0, v0, qx_test::FC_ARC);
    int f = s.face(PLANE, {{good, 99999, point, bad_curve}});
    static_cast<edge *>(s.block.gco_data[bad_curve].entity)->curvid = 123456;
    static_cast<edge *>(s.block.gco_data[bad_curve].entity)->vertid[1] = 777777;
    int solid = s.solid({f});
    static_cast<brep *>(s.block.gco_data[solid].entity)->faceid[0] = f;
    brep *b = static_cast<brep *>(s.block.gco_data[solid].entity);
    // Two more face ids than the record was made with would read past it:
    // the record's own counts are the bound, so grow it honestly.
    int32_t *ids = static_cast<int32_t *>(realloc(b->faceid, 3 * sizeof(int32_t)));
    ASSERT_NE(ids, nullptr);
    ids[1] = 88888;
    ids[2] = -4;
    b->faceid = ids;
    b->nfaces[0] = 3;
    level_run run(&s.block, "2");
    for (const char *line :
         {"Entity type error : gco id 88888 named by gco id", "Entity type error : gco id -4 named by gco id",
          "Entity type error : gco id 99999 is no EDGE of the store",
          "Entity type error : gco id 123456 named by gco id", "Entity type error : gco id 777777 named by gco id"}) {
        EXPECT_NE(run.log.find(line), std::string::npos) << line << "\n" << run.log;
        EXPECT_NE(run.screen.find(line), std::string::npos) << line;
    }
    char point_line[96];
    snprintf(point_line, sizeof point_line, "Entity type error : gco id %d is no EDGE of the store", point);
    EXPECT_NE(run.log.find(point_line), std::string::npos) << run.log;
    // What was sound is still counted: one face, the arc and the edge with
    // the lost curve, the one vertex.
    EXPECT_NE(run.screen.find("        Bsolid (1)   \n" + count("Faces", 1) + count("Planes", 1) + count("Edges", 2) +
                              count("Arcs", 1) + count("Vertices", 1)),
              std::string::npos)
        << run.screen;
}

TEST(SolidDetails, ADamagedVertexFoundLastIsReportedAndTheRestCounted)
{
    // The end of the second edge is a point: the solid is counted as far as
    // it is sound, each edge and vertex once, and the next solid on the same
    // edge is counted in full.
    solid_fixture s;
    int v0 = s.vertex(0, 0, 0), v1 = s.vertex(1, 0, 0);
    int point = s.add(POINT, 'n', create_point(100, 1.0, 2.0, 3.0));
    int e1 = s.edge(v0, v1), e2 = s.edge(v1, v0);
    static_cast<edge *>(s.block.gco_data[e2].entity)->vertid[1] = point;
    s.solid({s.face(PLANE, {{e1, e2}})});
    s.solid({s.face(PLANE, {{e1}})});
    level_run run(&s.block, "2");
    char lost[96];
    snprintf(lost, sizeof lost, "Entity type error : gco id %d named by gco id %d is no VERTEX", point, e2);
    EXPECT_NE(run.screen.find(lost), std::string::npos) << run.screen;
    const std::string part =
        count("Faces", 1) + count("Planes", 1) + count("Edges", 2) + count("Lines", 2) + count("Vertices", 2);
    const std::string whole =
        count("Faces", 1) + count("Planes", 1) + count("Edges", 1) + count("Lines", 1) + count("Vertices", 2);
    EXPECT_NE(run.screen.find(part), std::string::npos) << run.screen;
    EXPECT_NE(run.screen.find(whole), std::string::npos) << run.screen;
}

TEST(SolidDetails, ASolidThatFailsItsCheckLeavesNothingToTheNextSolid)
{
    // A damaged solid of two faces, listed first, whose edges and vertices
    // lie between the ids of a sound triangle listed after it (far apart, so
    // that the ids are many words of marks apart): whatever the damaged solid
    // had marked before its fault was found must not count in the triangle.
    enum damage { SURFACE_PAST_STORE, CURVE_PAST_STORE, END_IS_A_POINT };
    for (damage d : {SURFACE_PAST_STORE, CURVE_PAST_STORE, END_IS_A_POINT}) {
        SCOPED_TRACE(int(d));
        solid_fixture s;
        auto pad = [&s](int n) {
            for (int i = 0; i < n; i++)
                s.add(POINT, 'n', create_point(100, 1.0 * i, 0.0, 0.0));
        };
        int a0 = s.vertex(0, 0, 0), a1 = s.vertex(1, 0, 0);
        int a01 = s.edge(a0, a1);
        int point = s.add(POINT, 'n', create_point(100, 1.0, 2.0, 3.0));
        std::vector<int32_t> v, loop, back;
        for (int i = 0; i < 5; i++) {
            pad(70);
            v.push_back(s.vertex(5.0 + i, 0, 0));
        }
        for (int i = 0; i < 5; i++) {
            pad(70);
            loop.push_back(s.edge(v[size_t(i)], v[size_t(i + 1) % 5]));
        }
        back.assign(loop.rbegin(), loop.rend());
        pad(70);
        int a2 = s.vertex(1, 1, 0);
        s.solid({s.face(PLANE, {{a01, s.edge(a1, a2), s.edge(a2, a0)}})});
        int top = s.face(PLANE, {loop}), bottom = s.face(PLANE, {back});
        edge *last = static_cast<edge *>(s.block.gco_data[loop[4]].entity);
        if (d == SURFACE_PAST_STORE)
            static_cast<face *>(s.block.gco_data[bottom].entity)->surfid = 999999;
        else if (d == CURVE_PAST_STORE)
            last->curvid = 123456;
        else
            last->vertid[1] = point;
        s.solid({top, bottom});
        level_run run(&s.block, "2");
        EXPECT_NE(run.screen.find("Entity type error : gco id "), std::string::npos) << run.screen;
        EXPECT_NE(run.screen.find("        Bsolid (2)   \n" + count("Faces", 1) + count("Planes", 1) +
                                  count("Edges", 3) + count("Lines", 3) + count("Vertices", 3) + rule),
                  std::string::npos)
            << run.screen;
    }
}

TEST(FacettedDetails, VerticesAndFacetsBySolidOrSummed)
{
    solid_fixture s;
    s.add(FCETSOL, 'n', create_fsol(FSOL_FULL, 8, 12));
    s.add(FCETSOL, 'n', create_fsol(FSOL_FULL, 4, 4));
    s.add(FSOL2, 'n', create_fsol2(FSOL2_FULL, 6, 8));
    level_run one(&s.block, "1");
    EXPECT_EQ(one.block_after("  Fsolids       2        2       \n", rule + "\n"),
              rule + "        Fsolids  \n" + count("Vertices", 12) + count("Facets", 16) + rule + "\n");
    EXPECT_EQ(one.block_after("  Fsolids2      1        1       \n", rule + "\n"),
              rule + "        Fsolids2  \n" + count("Vertices", 6) + count("Facets", 8) + rule + "\n");
    level_run two(&s.block, "2");
    // Newest first: the solid of 4 points is the first one listed.
    EXPECT_EQ(two.block_after("  Fsolids       2        2       \n", rule + "\n"),
              rule + "        Fsolid (1)   \n" + count("Vertices", 4) + count("Facets", 4) + "        Fsolid (2)   \n" +
                  count("Vertices", 8) + count("Facets", 12) + rule + "\n");
    EXPECT_NE(two.screen.find("        Fsolid2 (1)   \n" + count("Vertices", 6)), std::string::npos);
}

TEST(PrimitiveDetails, CountedByTypeWithFeaturesUnderUnknown)
{
    solid_fixture s;
    for (int type : {1, 3, 1, 23, 0})
        s.add(PRIMSOL, 'n', create_psol(PSOL_FULL, type));
    for (const char *level : {"1", "2"}) {
        level_run run(&s.block, level);
        EXPECT_EQ(run.block_after("  Primitives    5        5       \n", rule + "\n"),
                  rule + "        2       Primitives  -  Type 'Sphere'\n" +
                      "        1       Primitives  -  Type 'Cylinder'\n" +
                      "        2       Primitives  -  Type '<unknown primitive type>'\n" + rule + "\n")
            << level;
    }
}

TEST(CsgDetails, TotalAtLevelOneGroupsByOperationCountAtLevelTwo)
{
    // The CSG solids take gco ids 5, 6 and 7 after the model's axis system
    // and four views.
    solid_fixture s;
    for (int i = 0; i < 4; i++)
        s.add(VIEW, 'n', nullptr);
    for (int ops : {4, 2, 4}) {
        std::vector<int32_t> triples(static_cast<size_t>(3 * ops), 0);
        std::vector<int32_t> status(static_cast<size_t>(ops), 0);
        int id = s.add(CSGSOL, 'n', create_csol(CSOL_FULL, ops, triples.data(), status.data(), 0, nullptr));
        ASSERT_NE(s.block.gco_data[id].entity, nullptr);
    }
    ASSERT_EQ(s.block.gco_data[5].header->entity_type, CSGSOL);
    const std::string row = "  CSG Solids    3        3       \n";
    level_run one(&s.block, "1");
    EXPECT_EQ(one.block_after(row, rule + "\n"), "        3       CSGsols  -  10  operations in total\n" + rule + "\n");
    level_run two(&s.block, "2");
    EXPECT_EQ(two.block_after(row, rule + "\n"), rule + "        1       CSGsols  -  2   operations each\n" +
                                                     "        2       CSGsols  -  4   operations each\n" + rule + "\n");
}

TEST(DittoDetails, GroupedByDetailWithBlankForAnUntaggedDetail)
{
    solid_fixture s;
    int v0 = s.vertex(0, 0, 0), v1 = s.vertex(1, 0, 0);
    int line = s.edge(v0, v1);
    int arc_edge = s.edge(v0, v0, qx_test::FC_ARC);
    int32_t arc = static_cast<edge *>(s.block.gco_data[arc_edge].entity)->curvid;
    int32_t string_id = static_cast<edge *>(s.block.gco_data[line].entity)->curvid;
    int32_t bracket_members[] = {v0, string_id, arc};
    int bracket = s.add(DETAIL, 'n', create_detail(2700, 3, bracket_members));
    add_tag_attribute(s.block.gco_data, bracket, "BRACKET");
    int32_t plain_members[] = {v1, 5555};  // the second names nothing
    int plain = s.add(DETAIL, 'n', create_detail(2700, 2, plain_members));
    auto place = [&](int detail_id, char usage) {
        ditto *d = create_ditto(0);
        d->detail_id = detail_id;
        return s.add(DITTO, usage, d);
    };
    place(plain, 'n');
    place(bracket, 'n');
    place(plain, 'g');
    place(bracket, 'n');
    int nested = place(bracket, 'n');
    int32_t outer_members[] = {nested};
    int outer = s.add(DETAIL, 'n', create_detail(2700, 1, outer_members));
    add_tag_attribute(s.block.gco_data, outer, "FRAME");
    place(outer, 'n');
    const std::string row = "  Dittos        6        5           1       \n";
    level_run one(&s.block, "1");
    // Groups in ascending order of their highest ditto id: the untagged
    // detail's (its last ditto is the third), the bracket's, the frame's.
    std::string groups =
        "        2       (1   sub) Dittos  -  Detail 'BLANK'\n"
        "        3                 Dittos  -  Detail 'BRACKET'\n"
        "        1                 Dittos  -  Detail 'FRAME'\n";
    // The missing name is said on the screen while the groups are made,
    // before the block's first rule; the LIST level has the block alone.
    char error[80];
    snprintf(error, sizeof error, "Error getting gco detail name for gco id %d\n", plain);
    EXPECT_NE(one.screen.find(row + error + rule + groups + rule), std::string::npos) << one.screen;
    EXPECT_NE(one.log.find(row + rule + groups + rule + "  -----------"), std::string::npos) << one.log;
    EXPECT_EQ(one.screen.find("Detail 'BLANK' -"), std::string::npos);
    size_t first = one.screen.find(error);
    EXPECT_NE(first, std::string::npos) << one.screen;
    EXPECT_EQ(one.screen.find(error, first + 1), std::string::npos) << "printed once per detail";
    EXPECT_EQ(one.log.find("Error getting gco detail name"), std::string::npos) << "standard output only";

    level_run two(&s.block, "2");
    std::string block = two.screen.substr(two.screen.find(row));
    // The lost member is reported where it is met, inside the BLANK group.
    size_t blank = block.find("\n          Detail 'BLANK' -\n");
    ASSERT_NE(blank, std::string::npos) << block;
    std::string blank_group = block.substr(blank, block.find("Detail 'BRACKET' -") - blank);
    EXPECT_NE(blank_group.find("            Vertices      1       \n"), std::string::npos) << blank_group;
    EXPECT_NE(block.find("\n          Detail 'BRACKET' -\n            Lines         1       \n"
                         "            Arcs          1       \n            Curves        1       \n"
                         "            Vertices      1       \n"),
              std::string::npos)
        << block;
    char lost[96];
    snprintf(lost, sizeof lost, "Entity type error : gco id 5555 named by gco id %d is no entity", plain);
    EXPECT_NE(two.log.find(lost), std::string::npos) << two.log;
    char nested_line[64];
    snprintf(nested_line, sizeof nested_line, "              Ditto gco id %d\n", nested);
    EXPECT_NE(two.screen.find("            Dittos        1       \n" + std::string(nested_line) + rule),
              std::string::npos)
        << two.screen;
}

TEST(DetailBlocks, XmlProgressFileStaysWellFormed)
{
    solid_fixture s;
    s.box(10, 20, 30);
    s.add(PRIMSOL, 'n', create_psol(PSOL_FULL, 2));
    ditto *d = create_ditto(0);
    d->detail_id = 999;  // names nothing: reported, grouped under BLANK
    s.add(DITTO, 'n', d);
    for (const char *level : {"1", "2"}) {
        bool well_formed = false;
        level_run run(&s.block, level, true, &well_formed);
        const char *solid = level[0] == '1' ? "<qx_detail>         Bsolid    </qx_detail>\n"
                                            : "<qx_detail>         Bsolid (1)    </qx_detail>\n";
        for (const char *element : {solid, "<qx_detail>                        Faces         6        </qx_detail>\n",
                                    "<qx_detail>         1       Dittos  -  Detail &apos;BLANK&apos;",
                                    "<qx_detail>       +----------------------------------+ </qx_detail>\n"})
            EXPECT_NE(run.log.find(element), std::string::npos) << element << run.log;
        EXPECT_EQ(run.log.find("<qx_detail>  </qx_detail>"), std::string::npos) << "no empty elements";
        EXPECT_EQ(run.log.find("<qx_list Type=\"    +"), std::string::npos) << "no detail line as a type row";
    }
}

TEST(DetailBlocks, NoBlockAtLevelZero)
{
    solid_fixture s;
    s.box(1, 1, 1);
    level_run run(&s.block, nullptr);
    EXPECT_EQ(run.screen.find(rule), std::string::npos) << run.screen;
}

#ifdef QX_HAVE_OCCT
// Open CASCADE shapes turned into store solids with one store entity per
// kernel face, distinct edge and vertex (degenerate edges become 0 entries,
// as the store keeps them); the listing must count what TopExp counts.
struct occt_counts {
    int faces, edges, vertices;
};

occt_counts store_from_shape(const TopoDS_Shape &shape, solid_fixture *s)
{
    TopTools_IndexedMapOfShape vertices, edges, faces;
    TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    std::vector<int> vid(static_cast<size_t>(vertices.Extent() + 1)), eid(static_cast<size_t>(edges.Extent() + 1));
    for (int i = 1; i <= vertices.Extent(); i++) {
        gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(vertices(i)));
        vid[static_cast<size_t>(i)] = s->vertex(p.X(), p.Y(), p.Z());
    }
    int real_edges = 0;
    for (int i = 1; i <= edges.Extent(); i++) {
        const TopoDS_Edge &e = TopoDS::Edge(edges(i));
        if (BRep_Tool::Degenerated(e))
            continue;
        real_edges++;
        TopoDS_Vertex a, b;
        TopExp::Vertices(e, a, b);
        GeomAbs_CurveType t = BRepAdaptor_Curve(e).GetType();
        qx_test::fixture_curve kind = t == GeomAbs_Line     ? qx_test::FC_LINE
                                      : t == GeomAbs_Circle ? qx_test::FC_ARC
                                                            : qx_test::FC_PCURVE;
        eid[static_cast<size_t>(i)] = s->edge(vid[static_cast<size_t>(vertices.FindIndex(a))],
                                              vid[static_cast<size_t>(vertices.FindIndex(b))], kind);
    }
    std::vector<int32_t> face_ids;
    for (int i = 1; i <= faces.Extent(); i++) {
        const TopoDS_Face &f = TopoDS::Face(faces(i));
        std::vector<std::vector<int32_t>> loops;
        for (TopExp_Explorer w(f, TopAbs_WIRE); w.More(); w.Next()) {
            std::vector<int32_t> loop;
            for (TopExp_Explorer e(w.Current(), TopAbs_EDGE); e.More(); e.Next()) {
                const TopoDS_Edge &edge = TopoDS::Edge(e.Current());
                loop.push_back(BRep_Tool::Degenerated(edge) ? 0 : eid[static_cast<size_t>(edges.FindIndex(edge))]);
            }
            loops.push_back(loop);
        }
        GeomAbs_SurfaceType t = BRepAdaptor_Surface(f).GetType();
        face_ids.push_back(s->face(t == GeomAbs_Plane            ? PLANE
                                   : t == GeomAbs_BSplineSurface ? PSURFACE
                                                                 : CYLINDER,
                                   loops));
    }
    s->solid(face_ids);
    return {faces.Extent(), real_edges, vertices.Extent()};
}

int listed(const std::string &screen, const char *label)
{
    std::string key = std::string("                       ") + label;
    size_t at = screen.find(key);
    return at == std::string::npos ? -1 : atoi(screen.c_str() + at + 23 + 14);
}

TEST(SolidDetails, CountsMatchOpenCascadeTopology)
{
    TopoDS_Shape block = BRepPrimAPI_MakeBox(20.0, 20.0, 10.0).Shape();
    TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10, 10, -1), gp::DZ()), 4.0, 12.0).Shape();
    struct {
        const char *what;
        TopoDS_Shape shape;
    } cases[] = {
        {"box", BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape()},
        {"cylinder with its seam", BRepPrimAPI_MakeCylinder(5.0, 10.0).Shape()},
        {"sphere with degenerate poles", BRepPrimAPI_MakeSphere(5.0).Shape()},
        {"cone to an apex", BRepPrimAPI_MakeCone(4.0, 0.0, 6.0).Shape()},
        {"torus", BRepPrimAPI_MakeTorus(10.0, 3.0).Shape()},
        {"block with a hole", BRepAlgoAPI_Cut(block, hole).Shape()},
        {"tiny box, micrometres", BRepPrimAPI_MakeBox(0.001, 0.002, 0.003).Shape()},
        {"huge box, ten kilometres", BRepPrimAPI_MakeBox(1e7, 2e7, 3e6).Shape()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        solid_fixture s;
        occt_counts want = store_from_shape(c.shape, &s);
        level_run run(&s.block, "2");
        EXPECT_EQ(listed(run.screen, "Faces"), want.faces) << run.screen;
        EXPECT_EQ(listed(run.screen, "Edges"), want.edges) << run.screen;
        EXPECT_EQ(listed(run.screen, "Vertices"), want.vertices) << run.screen;
    }
}
#endif

}  // namespace listing_details_test
