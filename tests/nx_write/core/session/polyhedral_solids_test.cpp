// Facetted solids as facet models: strips and fans of marked solids as
// triangles of one winding, polygons of unmarked ones triangulated, fsol2
// fans as whole polygons; bad point ids, wrong domain counts and the
// diagnostics of poly_diags.
#include "gco/records/rec_fsol.h"
#include "gco/store/attributes.h"
#include "nx_write/core/polyhedral_solids.h"
#include "platform/nx_ugopen/uf_facet.h"
#include "tests/apps/run_program.h"
#include "tests/support/store/fsol_records.h"
#include "writer_fixture.h"

#include <sstream>

namespace {

// A facet read back: its vertices (and their x as ids, for points whose x
// is their id) and its normals.
struct read_facet {
    std::vector<int> ids;
    std::vector<double> xyz;
    // Three numbers for each normal; empty when the facet carries none.
    std::vector<double> normals;
};

// Reads the facets of a model in the order NX cycles through them. Failed calls are recorded with
// EXPECT, so the reading goes on and the caller's comparison still runs.
std::vector<read_facet> facets_in(tag_t model)
{
    std::vector<read_facet> out;
    int max_verts = 0;
    EXPECT_EQ(UF_FACET_ask_max_facet_verts(model, &max_verts), 0);
    // Room for one vertex more than the largest facet has, so that the buffers are not empty even
    // for a model without facets. n takes its size from v, so v must be declared first.
    std::vector<double> v(3 * (size_t)(max_verts + 1)), n(v.size());
    // The cycle starts from the null facet id and is over when that id comes back, or when the
    // call fails.
    for (int f = UF_FACET_NULL_FACET_ID; UF_FACET_cycle_facets(model, &f) == 0 && f != UF_FACET_NULL_FACET_ID;) {
        int nv = 0, nn = 0;
        EXPECT_EQ(UF_FACET_ask_vertices_of_facet(model, f, &nv, (double(*)[3])v.data()), 0);
        EXPECT_EQ(UF_FACET_ask_normals_of_facet(model, f, &nn, (double(*)[3])n.data()), 0);
        read_facet r;
        // The cast gives the id only where x is the id, as in marked_points. For ring_points the
        // numbers mean nothing and ids_among is used instead.
        for (int k = 0; k < nv; k++)
            r.ids.push_back((int)v[3 * k]);
        // The buffers are reused for each facet, so only the part filled for this one is copied;
        // what lies behind it may be left from a longer facet.
        r.xyz.assign(v.begin(), v.begin() + 3 * nv);
        r.normals.assign(n.begin(), n.begin() + 3 * nn);
        out.push_back(r);
    }
    return out;
}

std::vector<std::vector<int>> ids_of(const std::vector<read_facet> &facets)
{
    std::vector<std::vector<int>> out;
    for (const read_facet &f : facets)
        out.push_back(f.ids);
    return out;
}

// Point i at (i, i * i / 8, 1); in a marked solid the normal of point i,
// (0, 0, 1 + i), follows all positions.
std::vector<double> marked_points(int count)
{
    // The result holds 2 * count triples. An id of count or more therefore still falls inside the
    // array at first, but on a normal: with 6 points, id 6 is the normal of point 0.
    std::vector<double> xyz;
    // Point 4 is (4, 2, 1). The points lie on a parabola, so no three of them are in line and no
    // triangle made from them is flat.
    for (int i = 0; i < count; i++)
        xyz.insert(xyz.end(), {double(i), i * i / 8.0, 1.0});
    // The z of the normal gives the vertex away: id 10 has (0, 0, 11). The normals are not of unit
    // length, and the tests expect them back unchanged.
    for (int i = 0; i < count; i++)
        xyz.insert(xyz.end(), {0.0, 0.0, 1.0 + i});
    return xyz;
}

// The same normals as in marked_points, as an array of their own, because test_fsol2 takes points
// and normals apart.
std::vector<double> plain_normals(int count)
{
    std::vector<double> n;
    for (int i = 0; i < count; i++)
        n.insert(n.end(), {0.0, 0.0, 1.0 + i});
    return n;
}

// Consecutive ids: run_of(10, 5) gives 10, 11, 12, 13, 14.
std::vector<int32_t> run_of(int from, int count)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < count; i++)
        ids.push_back(from + i);
    return ids;
}

// Lists of a marked fsol (the domain count -2 marks a fan) and of an fsol2
// (domain count 1, the facet type 3 marks a fan).
test_facet strip_of(std::vector<int32_t> ids)
{
    // One loop holding all the ids, with a true domain count of 1.
    return {{ids}, 1, {0, 0, 0}, 0, 2};
}
test_facet fan_of(std::vector<int32_t> ids)
{
    // The -2 is a mark and not a count: there is still just one loop in the list.
    return {{ids}, -2, {0, 0, 0}, 0, 3};
}
test_facet fan2_of(std::vector<int32_t> ids)
{
    // The domain count stays 1 here, so only the last number tells this list from a strip.
    return {{ids}, 1, {0, 0, 0}, 0xff8000, 3};
}

// The corners of a regular polygon of n corners in the plane z = 1.
std::vector<double> ring_points(int n)
{
    std::vector<double> xyz;
    // The corners lie on a circle of radius 10 about (50, 0, 1): for n = 6, corner 0 is (60, 0,
    // 1). The polygon is convex, so any triangulation of it has n - 2 triangles.
    for (int i = 0; i < n; i++) {
        double a = 6.283185307179586 * i / n;
        xyz.insert(xyz.end(), {50 + 10 * std::cos(a), 10 * std::sin(a), 1.0});
    }
    return xyz;
}

// The ids of facets read back, found among the points they were made of.
std::vector<std::vector<int>> ids_among(const std::vector<read_facet> &facets,
                                        const std::vector<std::vector<double>> &positions)
{
    std::vector<std::vector<int>> out;
    for (const read_facet &f : facets) {
        std::vector<int> ids;
        for (size_t k = 0; k < f.xyz.size(); k += 3) {
            // -1 stays for a vertex that is none of the given points, so a stray vertex fails the
            // comparison instead of passing as id 0.
            int id = -1;
            // The first point that matches wins. The coordinates are compared exactly, so they
            // must come back from the model without any rounding.
            for (size_t p = 0; p < positions.size() && id < 0; p++)
                if (positions[p][0] == f.xyz[k] && positions[p][1] == f.xyz[k + 1] && positions[p][2] == f.xyz[k + 2])
                    id = (int)p;
            ids.push_back(id);
        }
        out.push_back(ids);
    }
    return out;
}

// Gives the tests two ways in: open_part and new_model for calling the facet writers directly, and
// the store inherited from WriterTest for running the whole writer, which makes its own part.
class PolyhedralSolids : public WriterTest {
protected:
    void open_part()
    {
        // Must run before new_model and models_in_part, which both work on part_.
        ASSERT_EQ(UF_initialize(), 0);
        ASSERT_EQ(UF_PART_new(part("facets.prt").c_str(), 1, &part_), 0);
    }
    tag_t new_model()
    {
        tag_t m = NULL_TAG;
        EXPECT_EQ(UF_FACET_create_model(part_, &m), 0);
        return m;
    }
    int marked(fsol *rd, const char *tag = nullptr)
    {
        int id = add(FCETSOL, rd, 1, tag);
        // This attribute is what makes a solid a marked one: its points are then read as positions
        // followed by normals, and its lists as strips and fans.
        add_text_attribute(store_.gco_data, id, 46238, "CGR_FLAG", "CGR");
        return id;
    }
    int models_in_part()
    {
        // Counts by walking the part, so a model left behind by a failed write is found even
        // though its tag was never handed out.
        int n = 0;
        for (tag_t o = NULL_TAG; UF_OBJ_cycle_objs_in_part(part_, UF_faceted_model_type, &o) == 0 && o != NULL_TAG;)
            n++;
        return n;
    }
    tag_t part_ = NULL_TAG;
};

}  // namespace

TEST_F(PolyhedralSolids, StripsAndFansBecomeTrianglesOfOneWinding)
{
    open_part();
    struct list_case {
        const char *what;
        test_facet facet;
        // Five ids give 5 - 2 = 3 triangles. In a strip each second one has its first two ids
        // swapped: 10 11 12 runs the shared edge from 11 to 12, and 12 11 13 runs it back, which
        // keeps one winding. Two ids give no triangle.
        std::vector<std::vector<int>> triangles;
    } cases[] = {
        {"strip", strip_of(run_of(10, 5)), {{10, 11, 12}, {12, 11, 13}, {12, 13, 14}}},
        {"fan", fan_of(run_of(10, 5)), {{10, 11, 12}, {10, 12, 13}, {10, 13, 14}}},
        {"strip of two", strip_of(run_of(10, 2)), {}},
        {"fan of two", fan_of(run_of(10, 2)), {}},
    };
    for (const list_case &c : cases) {
        SCOPED_TRACE(c.what);
        fsol *rd = test_fsol(marked_points(15), {c.facet});
        tag_t model = new_model();
        // The caller has to pick the function by the -2 mark, since each of the two handles one
        // kind of list.
        int status = c.facet.nloops == -2 ? add_fan_facets_ug(rd, 0, model) : add_tristrip_facets_ug(rd, 0, model);
        EXPECT_EQ(status, 0);
        std::vector<read_facet> got = facets_in(model);
        EXPECT_EQ(ids_of(got), c.triangles);
        for (const read_facet &f : got) {
            // An ASSERT, because the next check reads into the array: three vertices with three
            // numbers each make 9.
            ASSERT_EQ(f.normals.size(), 9u);
            EXPECT_EQ(f.normals[2], 1.0 + f.ids[0]);  // each vertex its own normal
        }
        // This record never goes into the store, so the test has to free it.
        free_fsol(&rd);
    }
    // A list too short for a triangle is passed over without counting as an error.
    EXPECT_EQ(translator_options.write_status, 0);
}

TEST_F(PolyhedralSolids, PolyDiagsPrintsTheIdsTenToALine)
{
    open_part();
    translator_options.poly_diags = 6297;
    g_run_log.progress_debug_enabled = 1;
    fsol *rd = test_fsol(marked_points(23), {strip_of(run_of(0, 23))});
    EXPECT_EQ(add_tristrip_facets_ug(rd, 0, new_model()), 0);
    std::string log = progress();
    // The first line ends after nine ids, 0 to 8; the next takes ten, 9 to 18, and the last the
    // four that are left.
    EXPECT_NE(log.find("INFO : Tristrip facet 0 has 23 vertices\n0 1 2 3 4 5 6 7 8\n"
                       "9 10 11 12 13 14 15 16 17 18\n19 20 21 22\n"),
              std::string::npos)
        << log;
    // The second triangle: the corners are counted from 1, so places 2, 3 and 4 hold ids 1, 2 and
    // 3, and the swap of the first two gives 2 1 3.
    EXPECT_NE(log.find("INFO : ifac (0),iverts (2 3 4) => vertex id = 2 1 3\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Facet added to model - facet id 20\n"), std::string::npos);
    free_fsol(&rd);
}

// Without normals on request, but an fsol2's fans keep theirs; points made
// on request are named by their ids.
TEST_F(PolyhedralSolids, NormalsOffAndFacetPoints)
{
    open_part();
    scoped_env no_normals("QXL_FACET_NO_NORMALS", "1");
    scoped_env points("QXL_PRINT_FACET_PTS", "1");
    fsol *rd = test_fsol(marked_points(6), {fan_of(run_of(0, 4))});
    int sol = marked(rd);
    fsol2 *rd2 =
        test_fsol2(ring_points(6), plain_normals(6), {fan2_of(run_of(0, 6)), strip_of(run_of(0, 4))}, {{0, 1}});
    int sol2 = add(FSOL2, rd2);
    tag_t tag = NULL_TAG, tag2 = NULL_TAG;
    ASSERT_EQ(wr_polyhedral_solid_ug(store_.gco_data, store_.num_ents, sol, &tag), 0);
    ASSERT_EQ(wr_polyhedral_solid2_ug(store_.gco_data, store_.num_ents, sol2, &tag2), 0);
    for (const read_facet &f : facets_in(tag))
        EXPECT_TRUE(f.normals.empty());
    std::vector<read_facet> got2 = facets_in(tag2);
    // One whole polygon from the fan of six and two triangles from the strip of four.
    ASSERT_EQ(got2.size(), 3u);
    std::vector<std::vector<double>> corners;
    std::vector<double> ring = ring_points(6);
    // x is no id on the ring, so the corners are collected as positions to look the vertices up
    // in.
    for (size_t k = 0; k < ring.size(); k += 3)
        corners.push_back({ring[k], ring[k + 1], ring[k + 2]});
    EXPECT_EQ(ids_among(got2, corners)[0], std::vector<int>({0, 1, 2, 3, 4, 5}));
    // Six corners with three numbers each.
    EXPECT_EQ(got2[0].normals.size(), 18u);
    EXPECT_TRUE(got2[1].normals.empty());
    std::vector<std::string> names;
    for (tag_t o = NULL_TAG; UF_OBJ_cycle_objs_in_part(part_, UF_point_type, &o) == 0 && o;) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(o, name);
        names.push_back(name);
    }
    // The marked fan gives F0 to F3 and the strip of the fsol2 gives 0 to 3. The fan of the fsol2
    // gives no points, or 4 and 5 would be in the list.
    EXPECT_EQ(names, std::vector<std::string>({"F0", "F1", "F2", "F3", "0", "1", "2", "3"}));
}

// A wrong domain count gives the solid up: no model is left half built.
TEST_F(PolyhedralSolids, WrongDomainCountLeavesNoModel)
{
    // In each case the first facet is good and the second is bad, so the failure comes when a
    // facet has already been accepted.
    open_part();
    test_facet first = {{{0, 1, 2}}, 1, {0, 0, 1}, 0, 2};
    test_facet holed = {{{0, 1, 2, 3}, {4, 5, 6}}, 2, {0, 0, 1}, 0, 2};
    test_facet no_loops = {{{0, 1, 2}}, -3, {0, 0, 1}, 0, 2};
    // The edges 0-2 and 1-3 cross inside the octagon, so the outline cannot be cut into triangles.
    test_facet folded = {{{0, 2, 1, 3}}, 1, {0, 0, 1}, 0, 2};  // crosses itself
    struct domain_case {
        const char *what;
        bool fsol2;
        test_facet second;
        const char *line;
    } cases[] = {
        {"unmarked fsol, second facet folded over itself", false, folded,
         "Error converting facetted solid to triangular format\n"},
        {"unmarked fsol, second facet marked -3", false, no_loops, "Error number of domains incorrect -facet 1\n"},
        {"fsol2, second facet of two loops", true, holed, "Error number of domains incorrect -facet 1\n"},
    };
    for (const domain_case &c : cases) {
        SCOPED_TRACE(c.what);
        // The status is not cleared by the functions under test, so without this a later case
        // could pass on the error of an earlier one.
        translator_options.write_status = 0;
        int id;
        if (c.fsol2)
            id = add(FSOL2, test_fsol2(ring_points(8), plain_normals(8), {first, c.second}, {{0, 1}}));
        else
            id = add(FCETSOL, test_fsol(ring_points(8), {first, c.second}));
        // A value other than NULL_TAG, so that the check below shows the function clearing it on
        // failure.
        tag_t tag = 99;
        int status = c.fsol2 ? wr_polyhedral_solid2_ug(store_.gco_data, store_.num_ents, id, &tag)
                             : wr_polyhedral_solid_ug(store_.gco_data, store_.num_ents, id, &tag);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_EQ(models_in_part(), 0);
        EXPECT_EQ(translator_options.write_status, 1);
        EXPECT_NE(progress().find(c.line), std::string::npos) << progress();
    }
}

// A point id the record does not hold costs its facet, with an error line;
// the other facets are written.
TEST_F(PolyhedralSolids, BadPointIdsCostTheirFacetOnly)
{
    open_part();
    struct id_case {
        const char *what;
        int kind;  // 0 marked fsol, 1 unmarked fsol, 2 fsol2
        test_facet good, bad;
        // A strip of four leaves two triangles, a triangle leaves one, and a fan of five in an
        // fsol2 leaves one polygon.
        size_t facets_left;
    } cases[] = {
        {"marked strip", 0, strip_of(run_of(0, 4)), strip_of({0, 1, 6}), 2},  // 6 is a normal
        {"unmarked triangle", 1, {{{0, 1, 2}}, 1, {0, 0, 1}, 0, 0}, {{{0, 1, 12}}, 1, {0, 0, 1}, 0, 0}, 1},
        {"fsol2 fan", 2, fan2_of(run_of(0, 5)), fan2_of({0, 1, -1}), 1},
    };
    for (const id_case &c : cases) {
        SCOPED_TRACE(c.what);
        translator_options.write_status = 0;
        int id;
        if (c.kind == 0)
            id = marked(test_fsol(marked_points(6), {c.good, c.bad}));
        else if (c.kind == 1)
            id = add(FCETSOL, test_fsol(ring_points(6), {c.good, c.bad}));
        else
            id = add(FSOL2, test_fsol2(ring_points(6), plain_normals(6), {c.good, c.bad}, {{0, 1}}));
        tag_t tag = NULL_TAG;
        int status = c.kind == 2 ? wr_polyhedral_solid2_ug(store_.gco_data, store_.num_ents, id, &tag)
                                 : wr_polyhedral_solid_ug(store_.gco_data, store_.num_ents, id, &tag);
        // A lost facet is no failure of the call: it returns 0 and hands out the model, and only
        // write_status and the log tell of the loss.
        EXPECT_EQ(status, 0);
        ASSERT_NE(tag, NULL_TAG);
        EXPECT_EQ(facets_in(tag).size(), c.facets_left);
        EXPECT_EQ(translator_options.write_status, 1);
        EXPECT_NE(progress().find("ERROR : Facet 1 names vertex id "), std::string::npos) << progress();
    }
}

// Long polygons and fans are taken whole, whatever their length.
TEST_F(PolyhedralSolids, LongFacetsAreTakenWhole)
{
    open_part();
    int polygon = add(FCETSOL, test_fsol(ring_points(12), {{{run_of(0, 12)}, 1, {0, 0, 0}, 0, 0}}));
    int fan = add(FSOL2, test_fsol2(ring_points(150), plain_normals(150), {fan2_of(run_of(0, 150))}, {{0}}));
    tag_t t1 = NULL_TAG, t2 = NULL_TAG;
    ASSERT_EQ(wr_polyhedral_solid_ug(store_.gco_data, store_.num_ents, polygon, &t1), 0);
    ASSERT_EQ(wr_polyhedral_solid2_ug(store_.gco_data, store_.num_ents, fan, &t2), 0);
    // The polygon of 12 corners is cut into 12 - 2 = 10 triangles, while the fan of 150 stays one
    // facet.
    EXPECT_EQ(facets_in(t1).size(), 10u);
    std::vector<read_facet> got = facets_in(t2);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].ids.size(), 150u);
    EXPECT_EQ(translator_options.write_status, 0) << progress();
}

TEST_F(PolyhedralSolids, Fsol2WithoutFaceGroupsIsRefused)
{
    open_part();
    int id = add(FSOL2, test_fsol2(ring_points(3), plain_normals(3), {fan2_of(run_of(0, 3))}, {}));
    // Starts as a tag that is not null, so that the refusal must be seen to clear it.
    tag_t tag = 5;
    EXPECT_EQ(wr_polyhedral_solid2_ug(store_.gco_data, store_.num_ents, id, &tag), -1);
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_NE(progress().find("ERROR : fsol2 with no face grouping not yet done\n"), std::string::npos);
}

namespace {
// One facet model as nxpart_list shows it.
struct listed_model {
    int colour = 0, layer = 0;
    std::string name;
    int facets = 0;
    std::vector<int> vertex_counts;
    std::vector<bool> with_normals;
};

std::vector<listed_model> list_models(const std::string &file, const std::string &dir)
{
    // The listing comes from a separate program reading the saved file, so these checks cover what
    // reached the disk and not the state of this session.
    program_run r = run_program(NXPART_LIST_PROGRAM, {file}, dir);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    std::vector<listed_model> out;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find(" type 139/0 ") != std::string::npos) {
            // A model line opens a new entry; the facet lines after it belong to the last entry,
            // and those before any model are dropped.
            listed_model m;
            sscanf(line.c_str(), "%*d type 139/0 layer %d colour %d", &m.layer, &m.colour);
            // The 7 is the length of " name '" with its quote, and the 20 further down that of "
            // facet model facets ". Both must change with the search strings.
            size_t q = line.find(" name '");
            if (q != std::string::npos)
                m.name = line.substr(q + 7, line.find('\'', q + 7) - q - 7);
            size_t f = line.find(" facet model facets ");
            if (f != std::string::npos)
                m.facets = atoi(line.c_str() + f + 20);
            out.push_back(m);
        } else if (line.rfind("  facet ", 0) == 0 && !out.empty()) {
            int id = 0, n = 0;
            sscanf(line.c_str(), "  facet %d vertices %d", &id, &n);
            out.back().vertex_counts.push_back(n);
            out.back().with_normals.push_back(line.find(" normals ") != std::string::npos);
        }
    }
    return out;
}
}  // namespace

// The whole writer with poly_sol: a marked solid of one strip and one fan
// and an fsol2 of a hexagonal fan and a strip reach the part as two facet
// models in their palette colours, named by their TAGs.
TEST_F(PolyhedralSolids, WriterPutsBothKindsInThePart)
{
    for (bool normals_off : {false, true}) {
        SCOPED_TRACE(normals_off ? "QXL_FACET_NO_NORMALS" : "with normals");
        if (normals_off)
            setenv("QXL_FACET_NO_NORMALS", "1", 1);
        // The store is emptied for the second round; otherwise the solids of the first would be
        // written again beside the new ones.
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        translator_options.poly_sol = 6297;
        int mesh = marked(test_fsol(marked_points(10), {strip_of(run_of(0, 5)), fan_of(run_of(5, 5))}), "MESH");
        // Replaces the layer 1 that marked() gives, so the check below cannot pass on a default.
        store_.gco_data[mesh].header->layer_number = 3;
        add_colour_attribute(store_.gco_data, mesh, 5, 186);
        int shell =
            add(FSOL2,
                test_fsol2(ring_points(8), plain_normals(8), {fan2_of(run_of(0, 6)), strip_of({6, 7, 0, 1})}, {{0, 1}}),
                4, "SHELL");
        add_colour_attribute(store_.gco_data, shell, 5, 211);
        ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0) << progress();
        EXPECT_EQ(translator_options.write_status, 0) << progress();

        std::vector<listed_model> models = list_models(part(), dir_.string());
        ASSERT_EQ(models.size(), 2u);
        EXPECT_EQ(models[0].name, "MESH");
        EXPECT_EQ(models[0].colour, 186);
        EXPECT_EQ(models[0].layer, 3);
        // Round brackets: six entries of value 3, three triangles from the strip and three from
        // the fan. The braces used for the second model list the values themselves.
        EXPECT_EQ(models[0].vertex_counts, std::vector<int>(6, 3));
        EXPECT_EQ(models[0].with_normals, std::vector<bool>(6, !normals_off));
        EXPECT_EQ(models[1].name, "SHELL");
        EXPECT_EQ(models[1].colour, 211);
        EXPECT_EQ(models[1].layer, 4);
        EXPECT_EQ(models[1].vertex_counts, std::vector<int>({6, 3, 3}));
        // The fan keeps its normals in both rounds; only the two triangles of the strip follow the
        // switch.
        EXPECT_EQ(models[1].with_normals, std::vector<bool>({true, !normals_off, !normals_off}));
        unsetenv("QXL_FACET_NO_NORMALS");
    }
}

TEST_F(PolyhedralSolids, WriterKeepsTheGoodFacetsOfADamagedSolid)
{
    translator_options.poly_sol = 6297;
    // The bad list stands in the middle, so the result shows that writing goes on after it: one
    // triangle is left from the strip before and one from the fan behind.
    marked(test_fsol(marked_points(6), {strip_of({0, 1, 2}), strip_of({0, 1, 40}), fan_of({3, 4, 5})}), "DAMAGED");
    put_UG_gco_block(part().c_str(), &store_);
    EXPECT_EQ(translator_options.write_status, 1);
    EXPECT_NE(progress().find("ERROR : Facet 1 names vertex id 40 outside the 6 points of the solid "
                              "- facet not written\n"),
              std::string::npos)
        << progress();
    std::vector<listed_model> models = list_models(part(), dir_.string());
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0].vertex_counts, std::vector<int>({3, 3}));
}
