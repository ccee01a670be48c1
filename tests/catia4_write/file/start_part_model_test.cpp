// New models from a start part: the header records, model-level elements,
// drafts and views, master workspace elements, symbols, the subtype-45
// chain, set members and standards are copied and renumbered, the units,
// model dimension and colour table taken over, and the result reads back.
#include "tests/catia4_write/start_part_fixtures.h"
#include "tests/catia4_write/write_test.h"

#include "catia4_write/file/colour_table.h"
#include "catia4_write/file/start_part.h"
#include "tests/support/cat/cat_model_writer.h"
#include "tools/cat_element_lines.h"

#include <cstring>
#include <map>

namespace {
// One INDEX entry of a written model.
struct entry_view {
    int address, type, subtype, view, length;
    int32_t data, previous, next;
    std::vector<int32_t> pointers;
};

// The INDEX entries of a model file without export header, by address.
std::map<int, entry_view> index_entries(const std::string &b)
{
    std::map<int, entry_view> out;
    size_t data_bytes = size_t(be32(b, 1920));
    size_t index_ptr = 2000 + (data_bytes + 79) / 80 * 80;
    size_t index = index_ptr + 80;
    size_t end = index + size_t(be32(b, index_ptr)) - 8;
    for (size_t at = index; at + 40 <= end;) {
        entry_view e;
        e.length = be16(b, at);
        if (e.length <= 0)
            break;
        e.address = be32(b, at + 36);
        e.type = uint8_t(b[at + 4]);
        e.subtype = uint8_t(b[at + 5]);
        e.view = be16(b, at + 6);
        e.data = be32(b, at + 20);
        e.previous = be32(b, at + 24) & 0xFFFFFF;
        e.next = be32(b, at + 28) & 0xFFFFFF;
        for (int k = 0; k < be16(b, at + 32); ++k)
            e.pointers.push_back(be32(b, at + 40 + 4 * size_t(k)));
        out[e.address] = e;
        at += size_t(e.length) * 8;
    }
    return out;
}

std::vector<entry_view> of_kind(const std::map<int, entry_view> &entries, int type, int subtype)
{
    std::vector<entry_view> out;
    for (const auto &e : entries)
        if (e.second.type == type && e.second.subtype == subtype)
            out.push_back(e.second);
    return out;
}

}  // namespace

class StartPartModel : public CatWriteTest {
protected:
    // Writes a model from the start part at path; the state is kept for a
    // look at what it took over.
    std::string write(const std::string &start, const std::string &name, std::function<void(cat_write_options *)> opts,
                      double units = 1.0, double dim = 0.0, std::function<int(cat_write_state *)> writes = nullptr)
    {
        cat_start_part sp{};
        EXPECT_EQ(0, open_start_part(&sp, start.c_str(), 0));
        cwf_model m = model(name, 0, units);
        m.start_part = &sp;
        m.dimension = dim > 0 ? dim : sp.model_dim;
        m.options = opts;
        m.writes = writes;
        ws_ = create_cat_write_state();
        cwf_result r = cwf_write_model_with(ws_, m);
        EXPECT_TRUE(r.ok()) << r.create << " " << r.close;
        ws_->start_part = nullptr;
        close_start_part(&sp);
        return read_file(m.path);
    }
    void TearDown() override
    {
        free_cat_write_state(&ws_);
        CatWriteTest::TearDown();
    }
    cat_write_state *ws_ = nullptr;
};

TEST_F(StartPartModel, AModelOfTheCoreAsStartPartGivesTheSameInitialElements)
{
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        ASSERT_TRUE(cwf_write_model(model("e.model", mvs)).ok());
        cat_start_part sp{};
        ASSERT_EQ(0, open_start_part(&sp, path("e.model").c_str(), mvs));
        cwf_model m = model("f.model", mvs);
        m.start_part = &sp;
        ASSERT_TRUE(cwf_write_model(m).ok());
        close_start_part(&sp);
        std::string e = read_file(path("e.model")), f = read_file(path("f.model"));
        ASSERT_EQ(e.size(), f.size());
        EXPECT_EQ(e.substr(80, 80), f.substr(80, 80));
        EXPECT_EQ(e.substr(9 * 80, 160), f.substr(9 * 80, 160));
        EXPECT_EQ(index_entries(e).size(), index_entries(f).size());
        std::string lines[2];
        for (int k = 0; k < 2; ++k) {
            ASSERT_EQ(0, open_model(path(k ? "f.model" : "e.model")));
            lines[k] = cat_element_lines();
        }
        EXPECT_EQ(lines[0], lines[1]);
    }
}

TEST_F(StartPartModel, UnitsAndDimensionComeFromTheStartPartUnlessGiven)
{
    ASSERT_TRUE(tmw_write(spf_rich_start_part(25.4), path("inch.model")));
    std::string b = write(path("inch.model"), "n.model", nullptr, 25.4);
    ASSERT_EQ(0, open_model(path("n.model")));
    EXPECT_EQ(25.4, translator_options.units_factor);
    EXPECT_EQ(123.0, translator_options.model_dimension);
    // Records 18 to 24 are the start part's, byte for byte.
    std::string s = read_file(path("inch.model"));
    EXPECT_EQ(s.substr(17 * 80, 7 * 80), b.substr(17 * 80, 7 * 80));
    // Record 16 is copied: the colour table is stored there.
    EXPECT_EQ(1, b[15 * 80 + 12]);

    // A dimension given on the command line is the model's.
    free_cat_write_state(&ws_);
    b = write(
        path("inch.model"), "g.model", [](cat_write_options *o) { o->mdim_given = 1; }, 25.4, 500.0);
    ASSERT_EQ(0, open_model(path("g.model")));
    EXPECT_EQ(500.0, translator_options.model_dimension);
    EXPECT_DOUBLE_EQ(0.005, translator_options.model_curve_tolerance);
}

TEST_F(StartPartModel, ElementsOfEveryKindAreCopiedAndRenumbered)
{
    ASSERT_TRUE(tmw_write(spf_rich_start_part(1.0), path("rich.model")));
    // Colours asked while the model is written come from the start part.
    double rgb[2][3] = {};
    std::string b = write(
        path("rich.model"), "c.model", [](cat_write_options *o) { o->draw_symbols = 1; }, 1.0, 0.0,
        [&rgb](cat_write_state *ws) {
            int model = 1, ier = -1;
            for (int k = 0; k < 2; ++k) {
                int index = 21 + k;
                get_cat_write_colour_rgb(ws, &model, &index, &rgb[k][0], &rgb[k][1], &rgb[k][2], &ier);
            }
            return ws->colours.state == 1 ? 0 : 1;
        });
    std::map<int, entry_view> e = index_entries(b);
    // The model element and the DIM STD join row 2 after the nine.
    ASSERT_EQ(1u, of_kind(e, 201, 1).size());
    ASSERT_EQ(1u, of_kind(e, 202, 2).size());
    EXPECT_EQ(49, of_kind(e, 201, 1)[0].address);
    // Views: the head view taken as *VU1 (view 1), FRONT and SIDE copied.
    std::vector<entry_view> views = of_kind(e, 30, 0);
    ASSERT_EQ(2u, views.size());
    EXPECT_EQ(2, views[0].view);
    EXPECT_EQ(3, views[1].view);
    EXPECT_EQ(0x5000000B, views[0].pointers[0]);  // to the new master workspace
    // The second draft starts a ring of its own with its view.
    std::vector<entry_view> drafts = of_kind(e, 0, 33);
    ASSERT_EQ(1u, drafts.size());
    EXPECT_EQ(0x5000000B, drafts[0].pointers[0]);
    EXPECT_EQ(views[1].address, drafts[0].next);
    EXPECT_EQ(drafts[0].address, views[1].next);
    // The master workspace element; the head 2D axis element is built.
    EXPECT_EQ(1u, of_kind(e, 143, 0).size());
    EXPECT_EQ(1u, of_kind(e, 83, 129).size());
    // Symbols replace the symbol-chain header of draw_symbols.
    EXPECT_EQ(1u, of_kind(e, 0, 38).size());
    EXPECT_EQ(1u, of_kind(e, 94, 0).size());
    EXPECT_EQ(1u, of_kind(e, 0, 45).size());
    // The set member points at the copied view; its pointer to an element
    // that is not copied stays, with a message.
    std::vector<entry_view> notes = of_kind(e, 98, 1);
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(0x18000000 | views[0].address, notes[0].pointers[0]);
    EXPECT_EQ(0x18000006, notes[0].pointers[1]);  // the start part's address of the model element
    std::string p = progress_text();
    size_t first = p.find("Error: found unknown extra pointer in set chain\n");
    EXPECT_NE(std::string::npos, first) << p;
    EXPECT_EQ(std::string::npos, p.find("Error: found unknown extra pointer in set chain\n", first + 1));
    // The standard hangs between the set and the master workspace; its
    // member keeps its pointer to the set member, renumbered.
    std::vector<entry_view> standards = of_kind(e, 0, 30);
    ASSERT_EQ(1u, standards.size());
    int std_addr = standards[0].address;
    EXPECT_EQ(std_addr, ws_->cur_std_addr);
    EXPECT_EQ(0x7A00001C, standards[0].pointers[0]);
    EXPECT_EQ(0x7A00000B, standards[0].pointers[1]);
    EXPECT_EQ(0x7A000000 | std_addr, e[11].pointers[0]);
    EXPECT_EQ(0x7A000000 | std_addr, e[28].pointers[1]);
    std::vector<entry_view> members = of_kind(e, 0, 31);
    ASSERT_EQ(1u, members.size());
    EXPECT_EQ(0x30000000 | notes[0].address, members[0].pointers[0]);
    EXPECT_EQ(std_addr, members[0].next);
    EXPECT_EQ(members[0].address, standards[0].next);
    // The start part's display defaults and colour table were taken over.
    EXPECT_EQ(2, ws_->display.point_type);
    EXPECT_EQ(1, ws_->display.point_ids);
    EXPECT_EQ(7, ws_->display.thickness);
    EXPECT_EQ(1.0, rgb[0][0]);
    EXPECT_EQ(0.0, rgb[0][2]);
    EXPECT_EQ(0.0, rgb[1][0]);
    EXPECT_EQ(1.0, rgb[1][2]);
    // The reader opens the model and walks its master workspace.
    ASSERT_EQ(0, open_model(path("c.model")));
    EXPECT_NE(std::string::npos, cat_element_lines().find("ident NOTE")) << cat_element_lines();
}

TEST_F(StartPartModel, WithDraftsViewsAreNumberedOneHigherAndTheMasterListsOneMore)
{
    ASSERT_TRUE(tmw_write(spf_rich_start_part(1.0), path("rich.model")));
    set_env("QX_DONT_INCLUDE_2DP", "1");
    std::string b = write(path("rich.model"), "d.model", [](cat_write_options *o) { o->draft = 1; });
    std::map<int, entry_view> e = index_entries(b);
    // The built *VU1 is view 1; the head view, FRONT and SIDE follow as 2 to 4.
    std::vector<entry_view> built = of_kind(e, 30, 128);
    ASSERT_EQ(1u, built.size());
    EXPECT_EQ(1, built[0].view);
    std::vector<entry_view> views = of_kind(e, 30, 0);
    ASSERT_EQ(3u, views.size());
    EXPECT_EQ(2, views[0].view);
    EXPECT_EQ(3, views[1].view);
    EXPECT_EQ(4, views[2].view);
    // The head 2D axis element is copied as well, one view higher.
    std::vector<entry_view> axes = of_kind(e, 83, 129);
    ASSERT_EQ(2u, axes.size());
    EXPECT_EQ(2, axes[1].view);
    // The master workspace lists two views: the default view 1 and the
    // start part's, now 2.
    size_t master = 2000 + size_t(e[11].data - 1) * 8;
    size_t kind9 = master + 16 + 16 + 16;
    EXPECT_EQ(9, be16(b, kind9 + 2));
    EXPECT_EQ(21, be32(b, kind9 + 4));
    EXPECT_EQ(1, be16(b, kind9 + 8));
    EXPECT_EQ(2, be16(b, kind9 + 88));
    // The DIM STD at close is the start part's own.
    std::vector<entry_view> dim = of_kind(e, 202, 2);
    ASSERT_EQ(1u, dim.size());
    size_t rec = 2000 + size_t(dim[0].data - 1) * 8;
    EXPECT_EQ("ISO MINE", b.substr(rec + 24, 8));
    EXPECT_EQ(1, be32(b, rec + 12));
    ASSERT_EQ(0, open_model(path("d.model")));
}

TEST_F(StartPartModel, ExportFilesTakeTheStartPartsHeader)
{
    ASSERT_TRUE(cwf_write_model(model("aix.model")).ok());
    tmw_file header;
    tmw_add_foreign_object(header, 2);
    ASSERT_TRUE(tmw_write(header, path("export.model")));
    std::string model_bytes = read_file(path("aix.model"));
    FILE *f = fopen(path("export.model").c_str(), "ab");
    fwrite(model_bytes.data(), 1, model_bytes.size(), f);
    fclose(f);
    std::string expected(header.bytes.begin(), header.bytes.end());
    auto exporting = [](cat_write_options *o) { o->export_file = 1; };
    std::string b = write(path("export.model"), "x.model", exporting);
    ASSERT_EQ(expected.size() + 4640, b.size());
    EXPECT_EQ(expected, b.substr(0, expected.size()));
    std::string title;
    ASSERT_EQ(0, open_model(path("x.model"), 1, &title));
    EXPECT_NE(std::string::npos, cat_element_lines().find("ident *AXS1"));

    // A plain model as start part: a plain model, and the reason.
    free_cat_write_state(&ws_);
    b = write(path("aix.model"), "y.model", exporting);
    EXPECT_EQ(4640u, b.size());
    EXPECT_NE(std::string::npos, progress_text().find("Warning: Unable to create export file because\n"
                                                      "         start part isn't an export file\n\n"
                                                      "         Created model file instead\n\n"));
}
