// Facet models: facets added with and without normals, asked back exactly,
// adjacency rebuilt from shared edges, saved and opened again; refused input
// and damaged facet records.
#include "tests/platform/nx_fixture.h"

#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_facet.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Coordinates lie flat, so a triangle has 9 values in each list. When normals are given there is
// one per vertex; an empty list makes add() pass a null pointer, and it is also what
// facets_of_model() returns for a facet stored without normals, so both directions compare with
// ==.
struct facet_in {
    std::vector<double> vertices;  // 3 per vertex
    std::vector<double> normals;   // empty: none
};

// Facets of a model as asked back: vertices, then normals.
std::vector<facet_in> facets_of_model(tag_t model)
{
    std::vector<facet_in> out;
    int max_verts = 0;
    // Asked once before the loop, because this count sizes the buffers for every facet of the
    // model.
    EXPECT_EQ(0, UF_FACET_ask_max_facet_verts(model, &max_verts));
    // The null id both starts and ends the cycle: f goes in as the last facet seen and comes back
    // as the next one.
    for (int f = UF_FACET_NULL_FACET_ID;;) {
        EXPECT_EQ(0, UF_FACET_cycle_facets(model, &f));
        if (f == UF_FACET_NULL_FACET_ID)
            break;
        int nv = 0, nn = 0, counted = 0;
        // Room for the largest facet. With the hexagon in the model that is 18 doubles, of which a
        // triangle fills 9.
        std::vector<double> v(3 * (size_t)max_verts), n(3 * (size_t)max_verts);
        EXPECT_EQ(0, UF_FACET_ask_num_verts_in_facet(model, f, &counted));
        EXPECT_EQ(0, UF_FACET_ask_vertices_of_facet(model, f, &nv, (double(*)[3])v.data()));
        EXPECT_EQ(0, UF_FACET_ask_normals_of_facet(model, f, &nn, (double(*)[3])n.data()));
        EXPECT_EQ(counted, nv);
        // Cut to the counts reported, or the unused zeros at the end would break the exact
        // comparisons. A facet without normals reports 0 and ends up with an empty list.
        v.resize(3 * (size_t)nv);
        n.resize(3 * (size_t)nn);
        out.push_back({v, n});
    }
    return out;
}

// Gives the new facet's id, or the negated status on failure, so one comparison checks both the
// outcome and the id.
int add(tag_t model, const facet_in &f, const int *adjacent = nullptr)
{
    // A value no test expects, so a call that reports success without writing the id still shows
    // up.
    int id = -7;
    int n = (int)f.vertices.size() / 3;
    int status =
        UF_FACET_add_facet_to_model(model, n, (const double(*)[3])f.vertices.data(),
                                    f.normals.empty() ? nullptr : (const double(*)[3])f.normals.data(), adjacent, &id);
    return status == 0 ? id : -status;
}

// Edge i runs from vertex i to the next one, and the last edge returns to vertex 0. The triangle's
// edge 1 goes (1,0,0) to (0,1,0); the neighbour's edge 2 covers the same two points the other way
// round.
const facet_in triangle = {{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1, 0, 0, 1}};
const facet_in neighbour = {{1, 0, 0, 1, 1, 0, 0, 1, 0}, {}};
// Lies at z = 5 and shares no vertex with the other two. Its six corners make it the largest
// facet, and its irrational coordinates show up any rounding on the way through the model or the
// file.
const facet_in hexagon = {{2, 0, 5, 1, 1.7320508075688772, 5, -1, 1.7320508075688772, 5, -2, 0, 5, -1,
                           -1.7320508075688772, 5, 1, -1.7320508075688772, 5},
                          {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}};

}  // namespace

TEST_F(NxPartTest, FacetsAreKeptExactlyAndSurviveSaveAndOpen)
{
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(path("facets.prt").c_str(), 1, &part));
    tag_t model = NULL_TAG;
    ASSERT_EQ(0, UF_FACET_create_model(part, &model));
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(model, &type, &subtype));
    EXPECT_EQ(UF_faceted_model_type, type);
    // Ids count up from 0 in the order of adding; the adjacency checks below rely on these
    // numbers.
    EXPECT_EQ(0, add(model, triangle));
    EXPECT_EQ(1, add(model, neighbour));
    EXPECT_EQ(2, add(model, hexagon));
    // No adjacency was handed to add(), so the links asked for below come from this call.
    ASSERT_EQ(0, UF_FACET_rebuild_adjacencies(model));
    ASSERT_EQ(0, UF_FACET_model_edits_done(model));
    // Across the shared edge (1,0,0)-(0,1,0): edge 1 of the triangle and
    // edge 2 of its neighbour.
    int adjacent = 0, edge = 0;
    ASSERT_EQ(0, UF_FACET_ask_adjacent_facet(model, 0, 1, &adjacent, &edge));
    EXPECT_EQ(1, adjacent);
    EXPECT_EQ(2, edge);
    // Edge 0, (0,0,0)-(1,0,0), belongs to the triangle alone, so it has no facet across it.
    ASSERT_EQ(0, UF_FACET_ask_adjacent_facet(model, 0, 0, &adjacent, &edge));
    EXPECT_EQ(UF_FACET_NULL_FACET_ID, adjacent);

    // Taken before the save, as the reference for what the reopened part must give back.
    std::vector<facet_in> before = facets_of_model(model);
    ASSERT_EQ(3u, before.size());
    EXPECT_EQ(triangle.vertices, before[0].vertices);
    EXPECT_EQ(triangle.normals, before[0].normals);
    EXPECT_TRUE(before[1].normals.empty());
    EXPECT_EQ(hexagon.vertices, before[2].vertices);
    EXPECT_EQ(hexagon.normals, before[2].normals);

    ASSERT_EQ(0, UF_PART_save());
    std::string first = read_file(path("facets.prt"));
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("facets.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    // The old model tag is not used after the close; the model is looked up again by its type.
    tag_t reopened = UF_OBJ_cycle_all(part, NULL_TAG);
    while (reopened != NULL_TAG) {
        UF_OBJ_ask_type_and_subtype(reopened, &type, &subtype);
        if (type == UF_faceted_model_type)
            break;
        reopened = UF_OBJ_cycle_all(part, reopened);
    }
    ASSERT_NE(NULL_TAG, reopened);
    std::vector<facet_in> after = facets_of_model(reopened);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); i++) {
        EXPECT_EQ(before[i].vertices, after[i].vertices);
        EXPECT_EQ(before[i].normals, after[i].normals);
    }
    int done = 0;
    ASSERT_EQ(0, UF_FACET_ask_model_edits_done(reopened, &done));
    // The mark set by UF_FACET_model_edits_done is stored with the part.
    EXPECT_EQ(1, done);
    // The same shared edge seen from the neighbour: its edge 2 leads back to facet 0. No rebuild
    // is called after the open, so the link was read from the file.
    ASSERT_EQ(0, UF_FACET_ask_adjacent_facet(reopened, 1, 2, &adjacent, &edge));
    EXPECT_EQ(0, adjacent);
    // A facet added after the open pools its vertices with the ones read.
    EXPECT_EQ(3, add(reopened, neighbour));
    // Adding a facet takes back the done mark.
    ASSERT_EQ(0, UF_FACET_ask_model_edits_done(reopened, &done));
    EXPECT_EQ(0, done);
    ASSERT_EQ(0, UF_PART_save_as(path("again.prt").c_str()));
    EXPECT_NE(first, read_file(path("again.prt")));
}

TEST_F(NxPartTest, BadFacetInputIsRefused)
{
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(path("bad.prt").c_str(), 1, &part));
    // The point is a valid object of the wrong type, for the add that must fail with
    // NX_ERR_WRONG_TYPE.
    tag_t model = NULL_TAG, point = NULL_TAG;
    ASSERT_EQ(0, UF_FACET_create_model(part, &model));
    double xyz[3] = {0, 0, 0};
    ASSERT_EQ(0, UF_CURVE_create_point(xyz, &point));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    facet_in two = {{0, 0, 0, 1, 0, 0}, {}};
    facet_in not_finite = {{0, 0, 0, 1, nan, 0, 0, 1, 0}, {}};
    facet_in too_many;
    // One vertex more than the limit.
    too_many.vertices.assign(3 * (UF_FACET_MAX_VERTS + 1), 0.0);
    // The middle edge names facet 5, while the model has no facets at all.
    const int no_such_facet[3] = {-1, 5, -1};

    EXPECT_EQ(-NX_ERR_BAD_ARGUMENT, add(model, two));
    EXPECT_EQ(-NX_ERR_BAD_ARGUMENT, add(model, too_many));
    EXPECT_EQ(-NX_ERR_BAD_GEOMETRY, add(model, not_finite));
    EXPECT_EQ(-NX_ERR_BAD_ARGUMENT, add(model, triangle, no_such_facet));
    EXPECT_EQ(-NX_ERR_WRONG_TYPE, add(point, triangle));
    int n = -1;
    // None of the refused calls may leave a facet behind. The count starts at -1, so the 0 has to
    // be written by the call.
    ASSERT_EQ(0, UF_FACET_ask_n_facets_in_model(model, &n));
    EXPECT_EQ(0, n);
    double v[3][3];
    int nv = 0;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_FACET_ask_vertices_of_facet(model, 0, &nv, v));
    // A start id that names no facet is an error, not an empty cycle.
    int f = 3;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_FACET_cycle_facets(model, &f));

    // A deleted model is gone from the part and its file.
    EXPECT_EQ(0, add(model, triangle));
    // The model holds a facet by now, so the missing "facet_points" in the file comes from the
    // delete and not from an empty model.
    ASSERT_EQ(0, UF_OBJ_delete_object(model));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_FACET_ask_n_facets_in_model(model, &n));
    ASSERT_EQ(0, UF_PART_save());
    EXPECT_EQ(std::string::npos, read_file(path("bad.prt")).find("facet_points"));
}

TEST_F(NxPartTest, DamagedFacetRecordsAreRefused)
{
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(path("good.prt").c_str(), 1, &part));
    tag_t model = NULL_TAG;
    ASSERT_EQ(0, UF_FACET_create_model(part, &model));
    ASSERT_EQ(0, add(model, triangle));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    std::string text = read_file(path("good.prt"));
    struct edit {
        // A "facets" list holds a count and then that many point ids: [3,0,1,2] is one facet on
        // points 0 to 2. In [3,0,1,2,3,0] a second facet announces three ids but only one follows.
        // The triangle's three equal normals share id 0, so id 1 is already past the end.
        const char *what, *from, *to;
    } edits[] = {
        {"point id beyond the points", "\"facets\":[3,0,1,2]", "\"facets\":[3,0,1,3]"},
        {"facet of two vertices", "\"facets\":[3,0,1,2]", "\"facets\":[2,0,1]"},
        {"count beyond the ids", "\"facets\":[3,0,1,2]", "\"facets\":[3,0,1,2,3,0]"},
        {"normal id beyond the normals", "\"facet_normal_ids\":[0,0,0]", "\"facet_normal_ids\":[0,0,1]"},
        {"adjacent facet that does not exist", "\"facet_adjacent\":[-1,-1,-1]", "\"facet_adjacent\":[-1,4,-1]"},
    };
    for (const edit &e : edits) {
        SCOPED_TRACE(e.what);
        // Each edit starts from the good text, so every refusal is due to one damage alone.
        std::string damaged = text;
        size_t at = damaged.find(e.from);
        // If the record were written differently the edit would change nothing, so the test stops
        // here and shows the text.
        ASSERT_NE(std::string::npos, at) << text;
        damaged.replace(at, std::string(e.from).size(), e.to);
        write_file(path("damaged.prt"), damaged);
        UF_PART_load_status_t ls;
        tag_t opened = NULL_TAG;
        EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("damaged.prt").c_str(), &opened, &ls));
        // The load status is released after a refused open too.
        UF_PART_free_load_status(&ls);
    }
}
