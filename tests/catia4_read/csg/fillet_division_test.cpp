// The division of multi-valued fillets and chamfers on stores built here:
// the history lines made room for (references to the divided line and
// later ones follow the move), the value sets sorted and shared out into
// portions with their picked edges and the edges that continue them, the
// extra edges that touch none dropped with their line, the chamfer order
// and kinds, the features left alone, a missing stack record and a copy
// that cannot be made.
#include "catia4_read/csg/fillet_division.h"
#include "catia4_read/csg/fillet_stack.h"
#include "catia4_read/csg/history_lines.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/model_fixture.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
using line = std::array<int, 3>;

csol *make_csol(const std::vector<line> &lines)
{
    std::vector<int32_t> ops, status(lines.size(), 0);
    for (const line &l : lines)
        ops.insert(ops.end(), l.begin(), l.end());
    return create_csol(CSOL_FULL, int(lines.size()), ops.data(), status.data(), 0, nullptr);
}

std::vector<line> lines_of(const csol *c)
{
    std::vector<line> out;
    for (int i = 0; i < c->num_operations; ++i)
        out.push_back({c->operations[i][0], c->operations[i][1], c->operations[i][2]});
    return out;
}
}  // namespace

// k lines after line i: later lines move, their references to line i's
// result or later ones move with them, earlier references stay.
TEST(HistoryLinesTest, LinesGoInAfterTheirLineAndReferencesFollow)
{
    struct row {
        const char *name;
        std::vector<line> before;
        int i, k;
        std::vector<line> after;
    } rows[] = {
        {"two after the first of three",
         {{11, 5, 6}, {1, -1, 7}, {2, -2, -1}},
         0,
         2,
         {{11, 5, 6}, {0, 0, 0}, {0, 0, 0}, {1, -3, 7}, {2, -4, -3}}},
        {"one after the middle: the first line's result keeps its number",
         {{0, 5, 0}, {13, -1, 6}, {1, -1, -2}},
         1,
         1,
         {{0, 5, 0}, {13, -1, 6}, {0, 0, 0}, {1, -1, -3}}},
        {"none", {{11, 5, 6}, {1, -1, 7}}, 0, 0, {{11, 5, 6}, {1, -1, 7}}},
        {"after the last", {{11, 5, 6}}, 0, 3, {{11, 5, 6}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        csol *c = make_csol(r.before);
        ASSERT_EQ(0, insert_csol_lines_gco(c, r.i, r.k));
        EXPECT_EQ(r.after, lines_of(c));
        for (int j = 1; j <= r.k; ++j)
            EXPECT_EQ(1, c->op_status[r.i + j]);
        free_csol(&c);
    }
    csol *c = make_csol({{11, 5, 6}});
    EXPECT_EQ(-1, insert_csol_lines_gco(c, 1, 1)) << "no line 1";
    EXPECT_EQ(-1, insert_csol_lines_gco(c, 0, -1));
    free_csol(&c);
}

class FilletDivisionTest : public ModelFileTest {
protected:
    void SetUp() override
    {
        ModelFileTest::SetUp();
        init_gco_block(&store_, 1);
        expand_gco_block(&store_, 200);
        add_gco_entry(&store_);  // entry 0 stays empty, as in every store
    }
    void TearDown() override
    {
        free_fillet_stacks();
        gco_fail_growth_after(-1);
        free_gco_block(&store_);
        ModelFileTest::TearDown();
    }
    int add(int type, void *record)
    {
        const int id = add_gco_entry(&store_);
        store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'g');
        store_.gco_data[id].entity = record;
        store_.gco_data[id].he_id = id;
        return id;
    }
    int vertex_at(double x, double y, double z)
    {
        const double o[3] = {x, y, z};
        return add(VERTEX, create_vertex(2300, o, 0, 0, nullptr));
    }
    // An edge between two vertex entries (no curve: only the vertices count).
    int edge_between(int a, int b)
    {
        const int32_t faces[2] = {-1, -1}, v[2] = {a, b};
        return add(EDGE, create_edge(2200, 0, 0, faces, v));
    }
    int feature(bool chamfer, const std::vector<int> &edges)
    {
        feature_info *fi = create_feature_info(0);
        fi->num_edges = int(edges.size());
        fi->edge_ids = static_cast<int32_t *>(malloc(sizeof(int32_t) * edges.size()));
        memcpy(fi->edge_ids, edges.data(), sizeof(int32_t) * edges.size());
        psol *p = create_psol(PSOL_FULL, chamfer ? 25 : 23);
        p->prim = chamfer ? static_cast<void *>(create_pchmf(PSOL_FULL, fi, 1, 0.0, "0", 0.0, "0", 0.0, "0"))
                          : static_cast<void *>(create_pfill(PSOL_FULL, fi, 0.0, "0"));
        free_feature_info(&fi);
        return add(PRIMSOL, p);
    }
    feature_info *info(int id)
    {
        psol *p = static_cast<psol *>(store_.gco_data[id].entity);
        return p->psol_type == 23 ? static_cast<pfill *>(p->prim)->info : static_cast<pchmf *>(p->prim)->info;
    }
    std::vector<int> edges(int id)
    {
        const feature_info *fi = info(id);
        return std::vector<int>(fi->edge_ids, fi->edge_ids + fi->num_edges);
    }
    pfill *fill(int id) { return static_cast<pfill *>(static_cast<psol *>(store_.gco_data[id].entity)->prim); }
    pchmf *chmf(int id) { return static_cast<pchmf *>(static_cast<psol *>(store_.gco_data[id].entity)->prim); }
    int solid(const std::vector<line> &lines) { return add(CSGSOL, make_csol(lines)); }
    csol *history(int id) { return static_cast<csol *>(store_.gco_data[id].entity); }
    void values(int feature, const std::vector<double> &radius, const std::vector<int> &number)
    {
        fillet_stack *s = append_fillet_stack(FILLET_STACK_FILLET, feature);
        s->nvalue = int(radius.size());
        s->radius = static_cast<double *>(malloc(sizeof(double) * radius.size()));
        memcpy(s->radius, radius.data(), sizeof(double) * radius.size());
        s->nnumber = int(number.size());
        s->number = static_cast<int *>(malloc(sizeof(int) * number.size()));
        memcpy(s->number, number.data(), sizeof(int) * number.size());
    }
    gco_block store_;
};

// Radii 2, 5, 5, 3 on four picked edges, an extra edge chain on the second
// and an extra edge touching nothing: the feature keeps 5 with the two
// picked edges of 5 and the chain, then 3, then 2, each on its own line;
// the later line's reference moves to the last new line; the lone extra
// edge is dropped with its line.
TEST_F(FilletDivisionTest, RadiiBecomeOneLineEachLargestFirst)
{
    std::vector<int> v;
    for (int k = 0; k < 10; ++k)
        v.push_back(vertex_at(k, 0, 0));
    const int e1 = edge_between(v[0], v[1]), e2 = edge_between(v[2], v[3]), e3 = edge_between(v[4], v[5]),
              e4 = edge_between(v[6], v[7]);
    const int x1 = edge_between(v[3], v[8]), x2 = edge_between(v[8], v[9]),
              lone = edge_between(vertex_at(-1, 0, 0), v[0]);
    // lone shares v[0] with e1; apart touches nothing.
    const int w1 = vertex_at(50, 0, 0), w2 = vertex_at(60, 0, 0);
    const int apart = edge_between(w1, w2);
    const int F = feature(false, {e1, e2, e3, e4, x1, x2, lone, apart});
    values(F, {2, 5, 5, 3}, {1, 1, 1, 1});
    const int s = solid({{11, 7, F}, {1, -1, 8}});
    const int before = store_.num_ents;
    int ier = -5;
    divide_fillets_chamfers_gco(&store_, s, &ier);
    EXPECT_EQ(0, ier);
    ASSERT_EQ(before + 2, store_.num_ents);
    const int r3 = before, r2 = before + 1;
    EXPECT_EQ((std::vector<line>{{11, 7, F}, {11, -1, r3}, {11, -2, r2}, {1, -3, 8}}), lines_of(history(s)));
    EXPECT_EQ(5.0, fill(F)->radius);
    EXPECT_STREQ("5.000000", fill(F)->radius_exp);
    EXPECT_EQ(3.0, fill(r3)->radius);
    EXPECT_EQ(2.0, fill(r2)->radius);
    EXPECT_EQ((std::vector<int>{e2, x1, x2, e3}), edges(F));
    EXPECT_EQ((std::vector<int>{e4}), edges(r3));
    EXPECT_EQ((std::vector<int>{e1, lone}), edges(r2));
    EXPECT_NE(std::string::npos, progress_text().find("Warning: edge " + std::to_string(apart) + " of fillet "));
}

// Chamfer sets (4, 2, 0), (4, 3, 0), (4, 3, 45) sort to (4, 3, 45), (4, 3,
// 0), (4, 2, 0): three portions of kinds 3, 2 and 2; equal offsets give
// kind 1 whatever the angle.
TEST_F(FilletDivisionTest, ChamferSetsSortBySecondOffsetThenAngle)
{
    struct row {
        std::vector<std::array<double, 3>> sets;
        std::vector<std::array<double, 4>> want;  // offset1, offset2, angle, kind per portion
    } rows[] = {
        {{{4, 2, 0}, {4, 3, 0}, {4, 3, 45}}, {{4, 3, 45, 3}, {4, 3, 0, 2}, {4, 2, 0, 2}}},
        {{{2, 2, 30}, {5, 1, 0}}, {{5, 1, 0, 2}, {2, 2, 30, 1}}},
        {{{3, 3, 45}, {3, 3, 45}}, {{3, 3, 45, 1}}},
    };
    for (const row &r : rows) {
        const int n = int(r.sets.size());
        std::vector<int> picked;
        for (int k = 0; k < n; ++k)
            picked.push_back(edge_between(vertex_at(10 * k, 1, 0), vertex_at(10 * k + 1, 1, 0)));
        const int F = feature(true, picked);
        fillet_stack *st = append_fillet_stack(FILLET_STACK_CHAMFER, F);
        st->nvalue = st->nnumber = n;
        st->offset1 = static_cast<double *>(calloc(size_t(n), sizeof(double)));
        st->offset2 = static_cast<double *>(calloc(size_t(n), sizeof(double)));
        st->angle = static_cast<double *>(calloc(size_t(n), sizeof(double)));
        st->number = static_cast<int *>(calloc(size_t(n), sizeof(int)));
        for (int k = 0; k < n; ++k) {
            st->offset1[k] = r.sets[size_t(k)][0];
            st->offset2[k] = r.sets[size_t(k)][1];
            st->angle[k] = r.sets[size_t(k)][2];
            st->number[k] = 1;
        }
        const int s = solid({{13, 3, F}});
        const int first_copy = store_.num_ents;
        int ier = -5;
        divide_fillets_chamfers_gco(&store_, s, &ier);
        EXPECT_EQ(0, ier);
        const std::vector<line> got = lines_of(history(s));
        ASSERT_EQ(r.want.size(), got.size());
        for (size_t p = 0; p < r.want.size(); ++p) {
            const int id = p == 0 ? F : first_copy + int(p) - 1;
            EXPECT_EQ(id, got[p][2]);
            const pchmf *c = chmf(id);
            EXPECT_EQ(r.want[p][0], c->offset1) << p;
            EXPECT_EQ(r.want[p][1], c->offset2) << p;
            EXPECT_EQ(r.want[p][2], c->theta) << p;
            EXPECT_EQ(int(r.want[p][3]), c->subtype) << p;
        }
        free_fillet_stacks();
    }
}

// Left alone: an item count other than 1, fewer edges than values. A line
// whose feature has no stack record stops the division with -1 and its
// line. A copy that cannot be made keeps its failure, writes nothing into
// it and adds no line for it.
TEST_F(FilletDivisionTest, FeaturesThatDoNotQualifyOrFail)
{
    const int a = edge_between(vertex_at(0, 0, 0), vertex_at(1, 0, 0));
    const int b = edge_between(vertex_at(5, 0, 0), vertex_at(6, 0, 0));
    const int grouped = feature(false, {a, b});
    values(grouped, {2, 3}, {2});
    const int short_list = feature(false, {a});
    values(short_list, {2, 3}, {1, 1});
    const int s = solid({{11, 7, grouped}, {11, -1, short_list}});
    int ier = -5;
    divide_fillets_chamfers_gco(&store_, s, &ier);
    EXPECT_EQ(0, ier);
    EXPECT_EQ(2, history(s)->num_operations);
    EXPECT_EQ(0.0, fill(grouped)->radius);

    const int lost = feature(false, {a});
    const int t = solid({{11, 7, lost}});
    divide_fillets_chamfers_gco(&store_, t, &ier);
    EXPECT_EQ(-1, ier);
    EXPECT_NE(std::string::npos, progress_text().find("ERROR  : fillet/chamfer not found \n"));

    const int failing = feature(false, {a, b});
    values(failing, {2, 3}, {1, 1});
    const int u = solid({{11, 7, failing}});
    const int count = store_.num_ents;
    gco_fail_growth_after(0);
    store_.capacity = store_.num_ents;  // no room left: the copy needs growth
    divide_fillets_chamfers_gco(&store_, u, &ier);
    gco_fail_growth_after(-1);
    EXPECT_EQ(-1, ier);
    EXPECT_EQ(count, store_.num_ents);
    EXPECT_EQ(1, history(u)->num_operations);
    EXPECT_EQ(3.0, fill(failing)->radius);
}
