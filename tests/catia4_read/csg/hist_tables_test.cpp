// The history element tables of smart solids and the framed history
// listing: the ring of local solids linked to the steps and operands they
// hold, the lookup of a linked element, solids that are not smart, rings
// that never close, the "history not updated" warning, and the table that
// debug level 21 prints for each solid.
#include "catia4_read/csg/hist_tables.h"
#include "catia4_read/file/reader_services.h"
#include "frame/log/run_log.h"
#include "gco/store/store.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <string>
#include <vector>

class HistTablesTest : public StoreReadTest {
protected:
    void TearDown() override
    {
        free_hist_elem_tables();
        translator_options.smart_solids = 0;
        translator_options.debug_level = 0;
        g_run_log.progress_debug_enabled = 0;
        cat_skin_reading = 0;
        StoreReadTest::TearDown();
    }
    int dw(int position) const { return model_.elements[size_t(position)].data_dw; }
    static tmw_csg_prim_spec box(const std::string &name)
    {
        const double c[3] = {0, 0, 0}, x[3] = {2, 0, 0}, y[3] = {0, 2, 0}, z[3] = {0, 0, 2};
        return tmw_csg_cuboid(name, c, x, y, z);
    }
    static tmw_csg_prim_spec ball(const std::string &name)
    {
        const double c[3] = {1, 1, 1};
        return tmw_csg_sphere(name, c, 1);
    }
    static tmw_csg_solid_spec solid(const std::string &name, const std::vector<int> &tree,
                                    const std::vector<int> &operands)
    {
        tmw_csg_solid_spec s;
        s.name = name;
        s.tree = tree;
        s.operands = operands;
        s.volume = 8;
        s.area = 24;
        return s;
    }
    // A model with the smart solid SMART: box a union ball b, its local
    // solids a alone and (1, a, b); positions in a_, b_, solid_, locals_.
    tmw_model smart_model(bool not_updated, bool closed = true)
    {
        tmw_model m = tmw_example_model("SMART", TMW_AIX, 1.0);
        a_ = tmw_add_csg_prim(m, box("A"));
        b_ = tmw_add_csg_prim(m, ball("B"));
        solid_ = tmw_add_csg_smart_solid(m, solid("SMART", {0x8001, 1, 2}, {a_, b_}),
                                         {{{1}, {a_}, {}}, {{0x8001, 1, 2}, {a_, b_}, {}}}, not_updated);
        locals_ = {solid_ + 1, solid_ + 2};
        if (!closed)
            m.elements[size_t(locals_[1])].pointers[1] = {0, locals_[0]};
        tmw_chain_first(m, solid_);
        return m;
    }
    int a_ = 0, b_ = 0, solid_ = 0;
    std::vector<int> locals_;
};

// The ring links each local solid to its place: a lone primitive to the
// operand cell naming it, a matching run of steps to its last step's
// result cell; the lookup finds the linked element, the row's result and
// the other operand. Sub-record 202 says the history was not updated.
TEST_F(HistTablesTest, TheRingLinksLocalSolidsToTheirCells)
{
    for (bool not_updated : {false, true}) {
        SCOPED_TRACE(not_updated ? "not updated" : "updated");
        reset_read();
        ASSERT_EQ(0, read(smart_model(not_updated), "smart.model"));
        int *cells = nullptr, updated = -1, status = -1;
        build_hist_elem_tables_cat(0, dw(solid_), &cells, &updated, &status);
        EXPECT_EQ(0, status);
        EXPECT_EQ(not_updated ? 0 : 1, updated);
        ASSERT_NE(nullptr, cells);
        EXPECT_EQ(dw(locals_[1]), cells[0]) << "step 1's result is the local solid (1, a, b)";
        EXPECT_EQ(dw(locals_[0]), cells[1]) << "operand a is the local solid of a alone";
        EXPECT_EQ(0, cells[2]);
        for (int i = 3; i < 7; ++i)
            EXPECT_EQ(0, cells[i]) << i;
        int other = -1, operation = -1, type = -1;
        EXPECT_EQ(dw(locals_[0]), get_cat_hist_elem(dw(a_), &other, &operation, &type));
        EXPECT_EQ(dw(locals_[1]), operation);
        EXPECT_EQ(0, other);
        EXPECT_EQ(0, type) << "the local solid's pointer 1 names nothing";
        // The current row: step 1, operand 2 (b).
        set_cat_hist_row(0, 2);
        EXPECT_EQ(dw(locals_[0]), get_cat_hist_elem(0, &other, &operation, &type));
        EXPECT_EQ(dw(locals_[1]), operation);
        EXPECT_EQ(0, other);
        free_hist_elem_tables();
    }
}

// Without tables the lookup answers 0 with every output 0; an element no
// triple names whose pointer 1 leads to a skin gives that skin.
TEST_F(HistTablesTest, LookupWithoutTablesAndThroughASkin)
{
    tmw_model m = smart_model(false);
    tmw_element skin;
    skin.type = 253;
    skin.subtype = 52;
    skin.subs.push_back(tmw_sub_record{1, tmw_bytes(8, 0)});
    m.elements.push_back(skin);
    const int s = int(m.elements.size()) - 1;
    tmw_element face;
    face.pointers = {{0, s}};
    face.subs.push_back(tmw_sub_record{1, tmw_bytes(8, 0)});
    m.elements.push_back(face);
    const int f = int(m.elements.size()) - 1;
    ASSERT_EQ(0, read(m, "skin.model"));
    int other = 7, operation = 7, type = 7;
    EXPECT_EQ(0, get_cat_hist_elem(dw(a_), &other, &operation, &type));
    EXPECT_EQ(0, other);
    EXPECT_EQ(0, operation);
    EXPECT_EQ(0, type);
    int *cells = nullptr, updated = 0, status = 0;
    build_hist_elem_tables_cat(0, dw(solid_), &cells, &updated, &status);
    ASSERT_EQ(0, status);
    cat_skin_reading = 1;
    EXPECT_EQ(dw(s), get_cat_hist_elem(dw(f), &other, &operation, &type));
    EXPECT_EQ(13, type);
    EXPECT_EQ(0, get_cat_hist_elem(dw(b_), &other, &operation, &type)) << "b is linked by no triple";
}

// A solid whose pointer 1 is not a smart-solid element, and a ring that
// never comes back: 2001 (read as not smart) with an all-zero array.
TEST_F(HistTablesTest, NotSmartAndUnclosedRingsAnswer2001)
{
    struct row {
        const char *name;
        bool closed;
        bool plain;
        const char *line;
    } rows[] = {
        {"plain CSG solid", true, true, nullptr},
        {"ring without end", false, false, "do not close their ring within"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        tmw_model m = smart_model(false, r.closed);
        if (r.plain)
            m.elements[size_t(solid_)].pointers[0] = {0, a_};
        ASSERT_EQ(0, read(m, "ring.model"));
        const size_t mark = progress_text().size();
        int *cells = nullptr, updated = 0, status = 0;
        build_hist_elem_tables_cat(0, dw(solid_), &cells, &updated, &status);
        EXPECT_EQ(2001, status);
        ASSERT_NE(nullptr, cells);
        if (r.plain) {
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(0, cells[i]) << i;
        }
        if (r.line) {
            EXPECT_NE(std::string::npos, progress_text().substr(mark).find(r.line)) << progress_text().substr(mark);
        }
        free_hist_elem_tables();
    }
}

// Debug level 21 with smart: the framed table of each solid (primitive
// rows with their ID texts and cells, the operation row with its
// reference), and the warnings of a history not updated or not smart.
TEST_F(HistTablesTest, DebugLevel21ListsTheFramedHistory)
{
    struct row {
        const char *name;
        bool not_updated;
        bool smart;
        const char *warning;
        const char *absent;
    } rows[] = {
        {"updated", false, true, nullptr, "history not updated"},
        {"not updated", true, true, "history not updated\n", "is not a smart solid"},
        {"not smart", false, false, "is not a smart solid", "history not updated"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        translator_options.smart_solids = 1;
        translator_options.debug_level = 21;
        g_run_log.progress_debug_enabled = 1;
        tmw_model m = smart_model(r.not_updated);
        if (!r.smart)
            m.elements[size_t(solid_)].pointers[0] = {0, a_};
        ASSERT_EQ(0, read(m, "list.model"));
        const std::string said = read_progress();
        const std::string frame = "+------------+----------+-------+-------+-------+-----------+------+--------+\n";
        EXPECT_EQ(2u, count_in_progress(frame)) << said;
        const int cell_a = r.smart ? dw(locals_[0]) : 0;
        const int cell_op = r.smart ? dw(locals_[1]) : 0;
        char want[3][200];
        snprintf(want[0], sizeof want[0], "|    1 : Cuboid        %6d primitive %6d             ID= $CUBE1     F |\n",
                 dw(a_), cell_a);
        snprintf(want[1], sizeof want[1], "|    2 : Sphere        %6d primitive %6d             ID= $SPHE2     F |\n",
                 dw(b_), 0);
        snprintf(want[2], sizeof want[2], "|    3 : Union              1 boolean   (   -1) - %6d %6d %6d    F |\n",
                 dw(a_), dw(b_), cell_op);
        for (const char *w : want)
            EXPECT_NE(std::string::npos, said.find(w)) << w << said;
        if (r.warning) {
            EXPECT_NE(std::string::npos, said.find(r.warning)) << said;
        }
        EXPECT_EQ(std::string::npos, said.find(r.absent)) << said;
        EXPECT_EQ(1u, entries_of_type(CSGSOL).size()) << said;
    }
}

// A lone primitive lists its primitive row and no operation row.
TEST_F(HistTablesTest, ALonePrimitiveListsOneRow)
{
    tmw_model m = tmw_example_model("LONE", TMW_AIX, 1.0);
    const int a = tmw_add_csg_prim(m, box("A"));
    const int s = tmw_add_csg_solid_of(m, solid("LONE", {1}, {a}));
    tmw_chain_first(m, s);
    ASSERT_EQ(0, read(m, "lone.model"));
    const size_t mark = progress_text().size();
    translator_options.debug_level = 21;
    const int history[3] = {0, dw(a), 0};
    list_csg_history_cat(0, dw(s), 1, history, nullptr);
    const std::string said = progress_text().substr(mark);
    char want[200];
    snprintf(want, sizeof want, "|    1 : Cuboid        %6d primitive                    ID= $CUBE1     F |\n", dw(a));
    EXPECT_NE(std::string::npos, said.find(want)) << said;
    EXPECT_EQ(std::string::npos, said.find("|    2 :")) << said;
    EXPECT_EQ(std::string::npos, said.find("boolean")) << said;
}
