// One NX leader of a PMI builder as leader graphics: where it leaves the
// text box (stub side, flag and datum leaders), its type, terminator,
// stub and jogs, a datum target's variant, and records it cannot be put
// on. The text box below is (0, 0) to (10, 4) in plane coordinates
// (millimetres), its middle x 5; a leader line runs from the arrow to the
// stub's near end S, the stub from S to the attach point.
#include "tests/nx_read/pmi/pmi_leader_fixture.h"

#include "nx_read/pmi/pmi_arrowheads.h"
#include "nx_read/pmi/pmi_leader_data.h"
#include "platform/nx_ugopen/uf_drf.h"

#include <string>

namespace {

const double AT_ORIGIN[3] = {0, 0, 0};

// With check_stub the arrow decides the side against the box's middle x;
// a right stub leaves the middle of the right edge, a left one the middle
// of the left edge; without a box the text origin; a roughness record
// keeps the text origin and doubles its stub.
TEST_F(PmiLeaderTest, StubSideAndAttachPointFollowTheBox)
{
    struct row {
        int dim_type;
        bool with_box, check_stub;
        int nx_side;
        double arrow_x;
        double S[2], attach[2];
        const char *line;
    };
    const row rows[] = {
        {9, true, true, 0, 8, {12, 2}, {10, 2}, "switch to RIGHT"},
        {9, true, false, 0, 8, {-2, 2}, {0, 2}, nullptr},
        {9, true, false, 1, 8, {12, 2}, {10, 2}, nullptr},
        {9, true, true, 1, 3, {-2, 2}, {0, 2}, "switch to LEFT"},
        {9, false, true, 0, 8, {-1, 1}, {1, 1}, nullptr},
        {14, true, false, 1, 8, {5, 1}, {1, 1}, nullptr},
    };
    const double origin[3] = {1, 1, 0};
    for (const row &r : rows) {
        SCOPED_TRACE(std::to_string(r.dim_type) + (r.check_stub ? " check" : "") + " side " +
                     std::to_string(r.nx_side) + " x " + std::to_string(r.arrow_x));
        fresh(r.dim_type);
        text(origin);
        if (r.with_box)
            box(0, 0, 10, 4);
        translator_options.check_stub = r.check_stub;
        const int before = (int)progress().size();
        EXPECT_EQ(0, get_pmi_leader_data(pmi_leader_to(r.arrow_x, -6, 0, 2, r.nx_side), store_.gco_data, 0, &count_));
        ASSERT_EQ(2, d_->ngraphics);
        expect_line(0, r.arrow_x, -6, r.S[0], r.S[1]);
        expect_line(1, r.S[0], r.S[1], r.attach[0], r.attach[1]);
        const std::string said = progress().substr(before);
        if (r.line)
            EXPECT_NE(std::string::npos, said.find(r.line));
        else
            EXPECT_EQ(std::string::npos, said.find("switch to"));
    }
}

// A flag leader moves only the one coordinate of the box edge its arrow
// lies on (within 0.01); a datum leader leaves the middle of the side
// facing its arrow. Stub size 0: the leader line ends at the attach point,
// which starts at the middle of the left edge (0, 2).
TEST_F(PmiLeaderTest, FlagAndDatumLeadersLeaveTheEdgeTheArrowFaces)
{
    struct row {
        int terminator;
        double arrow[2];
        bool with_box;
        double attach[2];
        const char *line;
    };
    const row rows[] = {
        {3, {10.005, 7}, true, {10, 2}, nullptr},
        {3, {4, 4.005}, true, {0, 4}, nullptr},
        {3, {20, 30}, true, {0, 2}, "Leader flag type but unable to determine orientation"},
        {3, {20, 30}, false, {1, 1}, nullptr},
        {4, {5, -3}, true, {5, 0}, nullptr},
        {4, {-3, 1}, true, {0, 2}, nullptr},
        {4, {13, 1}, true, {10, 2}, nullptr},
        {4, {5, 7}, true, {5, 4}, nullptr},
        {4, {5, 2}, true, {0, 2}, "Leader datum type but unable to determine orientation"},
        {4, {5, 2}, false, {1, 1}, nullptr},
    };
    const double origin[3] = {1, 1, 0};
    for (const row &r : rows) {
        SCOPED_TRACE(std::to_string(r.terminator) + " at " + std::to_string(r.arrow[0]) + ", " +
                     std::to_string(r.arrow[1]));
        fresh();
        text(origin);
        if (r.with_box)
            box(0, 0, 10, 4);
        const int before = (int)progress().size();
        EXPECT_EQ(0, get_pmi_leader_data(pmi_leader_to(r.arrow[0], r.arrow[1], 0, 0, 0, r.terminator), store_.gco_data,
                                         0, &count_));
        ASSERT_EQ(1, d_->ngraphics);
        expect_line(0, r.arrow[0], r.arrow[1], r.attach[0], r.attach[1]);
        const std::string said = progress().substr(before);
        if (r.line)
            EXPECT_NE(std::string::npos, said.find(r.line));
        else
            EXPECT_EQ(std::string::npos, said.find("unable to determine orientation"));
    }
}

// NX's terminator type 2 is a leader without stub on a datum target and a
// plain one elsewhere; the arrowhead kinds give the store's terminators,
// the cross of a weld leader being a slash.
TEST_F(PmiLeaderTest, LeaderTypesAndTerminatorsAreNxs)
{
    struct type_row {
        int dim_type, terminator;
        const char *name;
        int graphics;  // with stub size 2: 2 with a stub
    };
    const type_row types[] = {
        {12, 2, "(PlainNoStub)", 1}, {9, 2, "(Plain)", 2},     {9, 0, "(Plain)", 2}, {9, 1, "(AllAround)", 3},
        {9, 3, "(FlagType)", 2},     {9, 4, "(DatumType)", 1}, {9, 7, "(?)", 2}};
    for (const type_row &r : types) {
        SCOPED_TRACE(std::to_string(r.dim_type) + " " + std::to_string(r.terminator));
        fresh(r.dim_type);
        text(AT_ORIGIN);
        const int before = (int)progress().size();
        get_pmi_leader_data(pmi_leader_to(8, -6, 0, 2, 0, r.terminator), store_.gco_data, 0, &count_);
        EXPECT_EQ(r.graphics, d_->ngraphics);
        EXPECT_NE(std::string::npos,
                  progress().substr(before).find("Leader Type = " + std::to_string(r.terminator) + " " + r.name));
    }
    struct arrow_row {
        int arrowhead;
        const char *name;
        int type, sub_type, weld_type;
    };
    const arrow_row arrows[] = {{0, "ClosedArrow", 1, 2, 1},
                                {3, "FilledArrow", 1, 3, 1},
                                {6, "OpenDoubleArrow", 13, 1, 13},
                                {8, "NoArrow", 0, 0, 0},
                                {10, "CrossArrow", 2, 0, 7},
                                {12, "DotArrow", 1, 1, 1},
                                {13, "FilledDot", 3, 3, 3},
                                {17, "FilledDatumArrow", 5, 3, 5},
                                {21, "BottomFilledArrow", 12, 3, 12},
                                {22, "?", 1, 1, 1},
                                {-1, "?", 1, 1, 1}};
    for (const arrow_row &r : arrows) {
        SCOPED_TRACE(r.arrowhead);
        int type = -5, sub = -5;
        EXPECT_STREQ(r.name, pmi_arrowhead_terminator(r.arrowhead, PMI_ARROWHEADS_LEADER, &type, &sub));
        EXPECT_EQ(r.type, type);
        EXPECT_EQ(r.sub_type, sub);
        pmi_arrowhead_terminator(r.arrowhead, PMI_ARROWHEADS_WELD, &type, &sub);
        EXPECT_EQ(r.weld_type, type);
        fresh();
        text(AT_ORIGIN);
        get_pmi_leader_data(pmi_leader_to(8, -6, 0, 0, 0, 0, r.arrowhead), store_.gco_data, 0, &count_);
        ASSERT_EQ(r.type == 0 ? 0 : 1, d_->nsymbols);
        if (r.type != 0) {
            EXPECT_EQ(r.type, d_->term_symbols[0]->type);
            EXPECT_EQ(r.sub_type, d_->term_symbols[0]->sub_type);
            EXPECT_DOUBLE_EQ(1.75, d_->term_symbols[0]->length);  // no preferences: half of 3.5 mm
        }
    }
}

// Jogs are handed on in NX's order: the leader runs to the first, the jog
// lines to the stub. A jog list that is no whole number of points is
// reported and the leader built without jogs.
TEST_F(PmiLeaderTest, JogsAreReadInNxsOrder)
{
    text(AT_ORIGIN);
    nx_open::pmi_leader l = pmi_leader_to(8, -6, 0, 1, 0);
    l.jogs = {5, -5, 0, 5, -3, 0, 3, -1, 0};
    get_pmi_leader_data(l, store_.gco_data, 0, &count_);
    ASSERT_EQ(5, d_->ngraphics);
    expect_line(0, 8, -6, 5, -5);
    expect_line(1, 5, -5, 5, -3);
    expect_line(2, 5, -3, 3, -1);
    expect_line(3, 3, -1, -1, 0);
    expect_line(4, -1, 0, 0, 0);
    EXPECT_TRUE(logged("INFO : jog pt (5.000000 -3.000000 0.000000)"));

    fresh();
    text(AT_ORIGIN);
    l.jogs.pop_back(), l.jogs.pop_back();
    get_pmi_leader_data(l, store_.gco_data, 0, &count_);
    EXPECT_TRUE(logged("ERROR: leader jog count error (3 2)"));
    ASSERT_EQ(2, d_->ngraphics);
    expect_line(0, 8, -6, -1, 0);
}

// An annotation in the Front view: plane X along model X, plane Y along
// model Z, normal -Y. The arrow at model (8, 0, -6) lies at plane (8, -6)
// and, right of the box's middle, turns the stub to the right.
TEST_F(PmiLeaderTest, ALeaderInARotatedPlaneIsPlacedInThatPlane)
{
    const double front[3][3] = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
    text(AT_ORIGIN, front);
    box(0, 0, 10, 4);
    translator_options.check_stub = 1;
    get_pmi_leader_data(pmi_leader_to(8, 0, -6, 2, 0), store_.gco_data, 0, &count_);
    ASSERT_EQ(2, d_->ngraphics);
    expect_line(0, 8, -6, 12, 2);
    expect_line(1, 12, 2, 10, 2);
    EXPECT_TRUE(logged("switch to RIGHT"));
}

// A record without a text block, or whose first block has no sub-text,
// gets no leader (its plane and colour are those of text[0].stxt[0]).
TEST_F(PmiLeaderTest, ARecordWithoutASubTextGetsNoLeader)
{
    for (int nstxt : {-1, 0}) {
        SCOPED_TRACE(nstxt);
        fresh();
        if (nstxt == 0)
            text(AT_ORIGIN, nullptr, 0);
        EXPECT_EQ(0, get_pmi_leader_data(pmi_leader_to(8, -6, 0), store_.gco_data, 0, &count_));
        EXPECT_EQ(0, get_pmi_leader_data3(pmi_leader_to(8, -6, 0), store_.gco_data, 0, &count_, true, 4));
        EXPECT_EQ(0, d_->ngraphics);
        EXPECT_EQ(0, d_->nsymbols);
    }
}

// The datum target variant: the stub grows by a quarter of the ID symbol
// size unless the leader has none; the box is the square around the
// target's circle, and the side is right whenever the arrow lies right of
// its left edge; NX's datum type is no datum leader here.
TEST_F(PmiLeaderTest, DatumTargetLeadersUseTheirCircleAndSymbolSize)
{
    fresh(12);
    text(AT_ORIGIN);
    get_pmi_leader_data3(pmi_leader_to(8, -6, 0, 2, 0), store_.gco_data, 0, &count_, false, 4);
    ASSERT_EQ(2, d_->ngraphics);
    expect_line(1, -3, 0, 0, 0);  // stub 2 + 4 / 4 = 3
    EXPECT_TRUE(logged("INFO : Stub size (adj) = 3.000000"));

    fresh(12);
    text(AT_ORIGIN);
    get_pmi_leader_data3(pmi_leader_to(8, -6, 0, 2, 0, 2), store_.gco_data, 0, &count_, false, 4);
    EXPECT_EQ(1, d_->ngraphics);  // plain without stub

    // A circle of radius 5 about (20, 0): box (15, -5) to (25, 5); the arrow
    // at x 17 is right of x 15 though left of the middle.
    fresh(12);
    text(AT_ORIGIN);
    box(0, 0, 10, 4);  // not used: the circle gives the box
    d_->graphics = static_cast<dim2_graphics **>(calloc(1, sizeof(dim2_graphics *)));
    d_->graphics[0] = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    d_->graphics[0]->type = 12;
    d_->graphics[0]->sub_type = DIM2_ARC;
    d_->graphics[0]->dim_graphics.dim_arc = {{20, 0}, 5, 0, 6.283185307179586};
    d_->ngraphics = 1;
    get_pmi_leader_data3(pmi_leader_to(17, -9, 0, 2, 0, 4), store_.gco_data, 0, &count_, false, 0);
    ASSERT_EQ(3, d_->ngraphics);
    expect_line(1, 17, -9, 27, 0);
    expect_line(2, 27, 0, 25, 0);
    EXPECT_TRUE(logged("INFO : Leader Type = 4 (?)"));
}

// The terminator size is real preference 5 of the entry's NX object; a
// datum target's no-arrow kind with DrawX is a cross of real preference
// 44's size, without DrawX no terminator.
TEST_F(PmiLeaderTest, TerminatorSizesComeFromTheObjectsPreferences)
{
    ASSERT_EQ(0, UF_initialize());
    tag_t part = NULL_TAG, note = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("prefs.prt").c_str(), 1, &part));
    char line[] = "N";
    char *lines[] = {line};
    double at[3] = {0, 0, 0};
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &note));
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(note, mpi, mpr, radius, diameter));
    mpr[5] = 1.25, mpr[44] = 2.5;
    ASSERT_EQ(0, UF_DRF_set_object_preferences(note, mpi, mpr, radius, diameter));

    struct row {
        bool datum_target, draw_x;
        int arrowhead;
        int type, sub_type;
        double size;
    };
    const row rows[] = {{false, false, 0, 1, 2, 1.25},
                        {true, false, 0, 1, 2, 1.25},
                        {true, true, 8, 2, 0, 2.5},
                        {true, false, 8, 0, 0, 0}};
    for (const row &r : rows) {
        SCOPED_TRACE(std::to_string(r.arrowhead) + (r.draw_x ? " draw x" : ""));
        fresh(r.datum_target ? 12 : 9);
        store_.gco_data[0].he_id = (int)note;
        text(AT_ORIGIN);
        const nx_open::pmi_leader l = pmi_leader_to(8, -6, 0, 0, 0, 0, r.arrowhead);
        if (r.datum_target)
            get_pmi_leader_data3(l, store_.gco_data, 0, &count_, r.draw_x, 0);
        else
            get_pmi_leader_data(l, store_.gco_data, 0, &count_);
        ASSERT_EQ(r.type == 0 ? 0 : 1, d_->nsymbols);
        if (r.type == 0)
            continue;
        EXPECT_EQ(r.type, d_->term_symbols[0]->type);
        EXPECT_EQ(r.sub_type, d_->term_symbols[0]->sub_type);
        EXPECT_DOUBLE_EQ(r.size, d_->term_symbols[0]->length);
    }
    EXPECT_TRUE(logged("INFO : Arrow Type = 8 (X-Arrow)"));
}

}  // namespace
