// The GCO dump file: its frame, item encodings, cutting rules, envelopes and
// the bodies of the geometry and topology records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/dump/dump_bodies.h"
#include "gco/dump/dump_file.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "tests/gco/capture.h"
#include "tests/gco/dump/dump_sample_store.h"
#include "tests/gco/dump/dump_stream_writer.h"

namespace {

std::string read_file(const std::string &path)
{
    return read_whole_file(path);
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

std::string temp_path(const char *name)
{
    return std::string(::testing::TempDir()) + name + "_" + std::to_string(getpid());
}

class DumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_default_translator_options();
        translator_options.quiet = 1;
        init_gco_block(&store_, 1);
        unsetenv("QX_APPEND_TO_CONFIRM_FILE");
        unsetenv("PUTGCODEBUG");
    }
    void TearDown() override
    {
        free_gco_block(&store_);
        set_default_translator_options();
        for (auto &p : paths_)
            remove(p.c_str());
    }
    std::string path(const char *name)
    {
        paths_.push_back(temp_path(name));
        return paths_.back();
    }
    // The store of a single POINT at (1, 2, 3), he_id 5, tg_id -1.
    void one_point()
    {
        ASSERT_EQ(add_sample_entry(&store_, POINT, create_point(100, 1.0, 2.0, 3.0)), 0);
        store_.gco_data[0].he_id = 5;
    }
    gco_block store_;
    ProgressCapture progress_;
    std::vector<std::string> paths_;
};

} // namespace

// Worked by hand: line 1 is the magic and the version 9, the entity count 1
// and the units factor 1; line 2 the envelope: id #0, he_id 5, tg_id -1,
// header block 2 with type 1, layer 0, realm 'm' (109), realm id 0, status
// 'y' (121), visible 'y' (121), usage 'n' (110); relations block 10 with
// none (0); attributes block 1 with none (0); line 3 the body: version 1 and
// x, y, z.
TEST_F(DumpTest, TextFormOfOnePointIsWorkedByHand)
{
    one_point();
    std::string p = path("point.gco");
    ASSERT_EQ(put_gco_file(p.c_str(), GCO_DUMP_TEXT, store_.gco_data, store_.num_ents), 0);
    EXPECT_EQ(read_file(p), "QXC GCO ,9,1,1\n"
                            "#0,5,-1,2,1,0,109,0,121,121,110,10,0,1,0\n"
                            "1,1,2,3\n");
    EXPECT_EQ(translator_options.write_status, 0);
}

TEST_F(DumpTest, BinaryFormOfOnePointIsOneContinuousStream)
{
    one_point();
    std::string p = path("point.bin");
    ASSERT_EQ(put_gco_file(p.c_str(), GCO_DUMP_BINARY, store_.gco_data, store_.num_ents), 0);
    const unsigned char expected[] = {
        'q', 'x', 'c', ' ', 'g', 'c', 'o', ' ',            // magic
        0, 0, 0, 9, 0, 0, 0, 1,                            // version, count
        0x3F, 0xF0, 0, 0, 0, 0, 0, 0,                      // units factor 1.0
        '#', 0, 0, 0, 0, 0, 0, 5, 0xFF, 0xFF, 0xFF, 0xFF,  // id 0, he_id 5, tg_id -1
        0, 0, 0, 2, 1, 0, 0, 0, 0, 'm', 0, 0, 0, 0,        // header: 2, type, layer, realm, id
        'y', 'y', 'n',                                     // status, visible, usage
        0, 0, 0, 10, 0, 0, 0, 0,                           // no relations
        0, 0, 0, 1, 0, 0, 0, 0,                            // no attributes
        0, 0, 0, 1,                                        // body version
        0x3F, 0xF0, 0, 0, 0, 0, 0, 0,                      // 1.0
        0x40, 0x00, 0, 0, 0, 0, 0, 0,                      // 2.0
        0x40, 0x08, 0, 0, 0, 0, 0, 0,                      // 3.0
    };
    ASSERT_EQ(sizeof expected, 97u);
    EXPECT_EQ(read_file(p), std::string((const char *)expected, sizeof expected));
}

TEST(DumpEncoders, IdsFromTwoToTheTwentyFourKeepTheirFirstByte)
{
    StreamWriter s(GCO_DUMP_BINARY);
    gco_put_id(&s.w, 16777215);
    gco_put_id(&s.w, 16777216);
    EXPECT_EQ(s.text(), std::string("#\xFF\xFF\xFF\x01\x00\x00\x00", 8));
}

TEST(DumpEncoders, ItemsInBothForms)
{
    struct Case {
        const char *what;
        void (*put)(gco_file_writer *);
        std::string binary;
        std::string text;
    };
    const Case cases[] = {
        {"char above 127 is signed", [](gco_file_writer *w) { gco_put_char(w, (char)0xE9); },
         std::string("\xE9", 1), "-23\n"},
        {"16-bit field sign-extended", [](gco_file_writer *w) { gco_put_short(w, -2); },
         std::string("\xFF\xFF\xFF\xFE", 4), "-2\n"},
        {"mask word bytes exchanged", [](gco_file_writer *w) { gco_put_ushort(w, 0x1234); },
         std::string("\x00\x00\x34\x12", 4), "13330\n"},
        {"double", [](gco_file_writer *w) { gco_put_double(w, 0.1); },
         std::string("\x3F\xB9\x99\x99\x99\x99\x99\x9A", 8), "0.1\n"},
        {"empty string", [](gco_file_writer *w) { gco_put_string(w, ""); },
         std::string("\0\0\0\0", 4), "0,\n"},
        {"null string is empty", [](gco_file_writer *w) { gco_put_string(w, nullptr); },
         std::string("\0\0\0\0", 4), "0,\n"},
        {"string", [](gco_file_writer *w) { gco_put_string(w, "ab"); },
         std::string("\0\0\0\x02" "ab", 6), "2,ab\n"},
        {"two ints", [](gco_file_writer *w) { gco_put_int(w, 7); gco_put_int(w, -1); },
         std::string("\0\0\0\x07\xFF\xFF\xFF\xFF", 8), "7,-1\n"},
    };
    for (const Case &c : cases) {
        StreamWriter b(GCO_DUMP_BINARY), t(GCO_DUMP_TEXT);
        c.put(&b.w);
        c.put(&t.w);
        EXPECT_EQ(b.text(), c.binary) << c.what;
        EXPECT_EQ(t.text(), c.text) << c.what;
    }
}

TEST(DumpEncoders, EmptyStringShowsTwoCommasInARow)
{
    StreamWriter t(GCO_DUMP_TEXT);
    gco_put_int(&t.w, 5);
    gco_put_string(&t.w, "");
    gco_put_int(&t.w, 6);
    EXPECT_EQ(t.text(), "5,0,,6\n");
}

TEST(DumpEncoders, TextLinesAreCutAtEightyCharacters)
{
    // 78 characters, then a 5-character item: the comma still joins the
    // line, the item begins the next.
    StreamWriter a(GCO_DUMP_TEXT);
    gco_put_bytes(&a.w, std::string(78, 'x').c_str(), 78);
    gco_put_int(&a.w, 12345);
    EXPECT_EQ(a.text(), std::string(78, 'x') + ",\n12345\n");

    // Exactly 80 characters, then an item: the next line begins with the comma.
    StreamWriter b(GCO_DUMP_TEXT);
    gco_put_bytes(&b.w, std::string(80, 'x').c_str(), 80);
    gco_put_int(&b.w, 1);
    EXPECT_EQ(b.text(), std::string(80, 'x') + "\n,1\n");

    // A 200-character string: its length, a comma, then 80, 80 and 40
    // characters on three lines, the next item's comma after the last 40.
    StreamWriter c(GCO_DUMP_TEXT);
    std::string s200(80, 'a');
    s200 += std::string(80, 'b') + std::string(40, 'c');
    gco_put_string(&c.w, s200.c_str());
    gco_put_int(&c.w, 9);
    EXPECT_EQ(c.text(), "200,\n" + std::string(80, 'a') + "\n" + std::string(80, 'b') + "\n" +
                            std::string(40, 'c') + ",9\n");
}

TEST(DumpEncoders, BinaryItemsRunAcrossRecordsWithoutPadding)
{
    StreamWriter b(GCO_DUMP_BINARY);
    for (int i = 0; i < 201; i++)  // 804 bytes: one full record and four more
        gco_put_int(&b.w, i);
    std::string out = b.text();
    ASSERT_EQ(out.size(), 804u);
    EXPECT_EQ(out.substr(796, 8), std::string("\0\0\0\xC7\0\0\0\xC8", 8));
}

TEST_F(DumpTest, LineEndsInStringsAreBlankedInTheTextFormOnly)
{
    attributes *list = create_attributes(ATTRIBUTES_ARGS, 1, 900, 'u', "note", 't', 1, "a\r\nb");
    ASSERT_NE(list, nullptr);
    one_point();
    store_.gco_data[0].attributes = list;
    std::string text = path("crlf.gco"), binary = path("crlf.bin");
    ASSERT_EQ(put_gco_file(text.c_str(), GCO_DUMP_TEXT, store_.gco_data, 1), 0);
    ASSERT_EQ(put_gco_file(binary.c_str(), GCO_DUMP_BINARY, store_.gco_data, 1), 0);
    EXPECT_NE(read_file(text).find(",4,a  b"), std::string::npos);
    EXPECT_NE(read_file(binary).find("a\r\nb"), std::string::npos);
    // The dump writes what the store holds and leaves the store as it was.
    EXPECT_STREQ(list->items[0].values[0].t, "a\r\nb");
}

TEST_F(DumpTest, ViewMaskAttributeWritesItsOwnLength)
{
    struct Case {
        int entries;
        const char *items;  // what follows the attribute's count field
    };
    const Case cases[] = {{8, ",8,-1,1"}, {0, ",0,0"}, {9, ",9,-1,1"}};
    for (const Case &c : cases) {
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        one_point();
        attributes *list = create_attributes(ATTRIBUTES_EMPTY);
        ASSERT_NE(list, nullptr);
        list->items = (Gco_attribute *)calloc(1, sizeof(Gco_attribute));
        list->count = 1;
        Gco_attribute *a = &list->items[0];
        a->flag = 'k';
        a->code = ATTR_VIEW_VIS_BITMASK;
        a->name = "vis";
        a->type = 'i';
        a->count = 2;
        a->values = (gco_attr_cell *)calloc(2, sizeof(gco_attr_cell));
        a->values[0].i = c.entries;
        signed char *mask = (signed char *)calloc((size_t)(c.entries + 8) / 8, 1);
        if (c.entries >= 8) {
            mask[0] = -1;
            mask[1] = 1;
        }
        a->values[1].p = mask;
        store_.gco_data[0].attributes = list;
        std::string p = path("mask.gco");
        ASSERT_EQ(put_gco_file(p.c_str(), GCO_DUMP_TEXT, store_.gco_data, 1), 0);
        std::vector<std::string> l = lines_of(read_file(p));
        ASSERT_GE(l.size(), 2u);
        // ... attributes block 1, count 1, flag 'k' 107, code 1, name, type 'i' 105, count 2
        std::string head = ",1,1,107,1,3,vis,105,2";
        size_t at = l[1].find(head);
        ASSERT_NE(at, std::string::npos) << l[1];
        EXPECT_EQ(l[1].substr(at + head.size()), c.items) << "entries " << c.entries;
    }
}

TEST_F(DumpTest, NoEntriesLeavesAnEmptyFileAndAFailure)
{
    std::string p = path("empty.gco");
    EXPECT_EQ(put_gco_file(p.c_str(), GCO_DUMP_TEXT, store_.gco_data, 0), -1);
    EXPECT_EQ(access(p.c_str(), F_OK), 0);
    EXPECT_EQ(read_file(p), "");
    EXPECT_EQ(translator_options.write_status, 1);
}

TEST_F(DumpTest, UnopenableFileFailsWithTheMessages)
{
    one_point();
    EXPECT_EQ(put_gco_file("/nonexistent-dir/x.gco", GCO_DUMP_BINARY, store_.gco_data, 1), -1);
    EXPECT_NE(progress_.text().find("Error - failure to open binary file for write access\n"
                                    "File name /nonexistent-dir/x.gco\n"),
              std::string::npos);
    EXPECT_EQ(put_gco_file("/nonexistent-dir/x.gco", GCO_DUMP_TEXT, store_.gco_data, 1), -1);
    EXPECT_NE(progress_.text().find("Error - failure to open text file for write access\n"),
              std::string::npos);
    EXPECT_EQ(translator_options.write_status, 1);
}

TEST_F(DumpTest, DeletedEntryGainsAHeaderOfTypeZeroAndNoBody)
{
    one_point();
    int32_t id = add_gco_entry(&store_);
    ASSERT_EQ(id, 1);
    std::string p = path("deleted.gco");
    ASSERT_EQ(put_gco_file(p.c_str(), GCO_DUMP_TEXT, store_.gco_data, 2), 0);
    ASSERT_NE(store_.gco_data[1].header, nullptr);
    EXPECT_EQ(store_.gco_data[1].header->entity_type, 0);
    EXPECT_EQ(store_.gco_data[1].header->usage, 'g');
    std::vector<std::string> l = lines_of(read_file(p));
    ASSERT_EQ(l.size(), 4u);  // frame, point envelope, point body, entry 1 envelope only
    EXPECT_EQ(l[3], "#1,-1,-1,2,0,0,109,0,121,121,103,10,0,1,0");
    EXPECT_EQ(progress_.text().find("Unsupported"), std::string::npos);
}

TEST_F(DumpTest, UnsupportedTypesAreReportedWrittenAsTypeZeroAndCounted)
{
    struct Case {
        int type;
        const char *message;
    };
    const Case cases[] = {
        {43, "Unsupported entity id 1 - type 43\n"},
        {DESIGN_INSTANCE, "Unsupported entity id 1 - Design Instance\n"},
        {COMPLEX, "Unsupported entity id 1 - Complex\n"},
    };
    for (const Case &c : cases) {
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        one_point();
        int32_t id = add_gco_entry(&store_);
        store_.gco_data[id].he_id = 7;
        store_.gco_data[id].header = create_entity_header(HEADER_TYPE, c.type);
        std::string p = path("unsupported.gco");
        EXPECT_EQ(put_gco_file(p.c_str(), GCO_DUMP_TEXT, store_.gco_data, 2), 0);
        EXPECT_NE(progress_.text().find(c.message), std::string::npos) << c.type;
        EXPECT_EQ(store_.gco_data[id].header->entity_type, 0);
        std::vector<std::string> l = lines_of(read_file(p));
        ASSERT_EQ(l.size(), 4u);
        EXPECT_EQ(l[3].substr(0, 10), "#1,7,-1,2,");
        EXPECT_EQ(l[3][10], '0');
    }
}

TEST_F(DumpTest, AppendVariableAppendsTextDumpsOnly)
{
    one_point();
    std::string t = path("append.gco"), b = path("append.bin");
    setenv("QX_APPEND_TO_CONFIRM_FILE", "1", 1);
    put_gco_file(t.c_str(), GCO_DUMP_TEXT, store_.gco_data, 1);
    put_gco_file(t.c_str(), GCO_DUMP_TEXT, store_.gco_data, 1);
    put_gco_file(b.c_str(), GCO_DUMP_BINARY, store_.gco_data, 1);
    put_gco_file(b.c_str(), GCO_DUMP_BINARY, store_.gco_data, 1);
    unsetenv("QX_APPEND_TO_CONFIRM_FILE");
    std::string text = read_file(t);
    EXPECT_EQ(text.find("QXC GCO "), 0u);
    EXPECT_NE(text.find("QXC GCO ", 1), std::string::npos);
    EXPECT_EQ(read_file(b).size(), 97u);
}

TEST_F(DumpTest, PartUnitsSetTheUnitsFactor)
{
    one_point();
    std::string p = path("units.gco");
    translator_options.part_units_code = 2;
    ASSERT_EQ(put_gco_file(p.c_str(), GCO_DUMP_TEXT, store_.gco_data, 1), 0);
    EXPECT_EQ(lines_of(read_file(p))[0], "QXC GCO ,9,1,25.4");
    EXPECT_DOUBLE_EQ(translator_options.units_factor, 25.4);
}

TEST_F(DumpTest, FacetBlockWithoutABuilderIsWrittenEmptyAndTheDumpFails)
{
    one_point();
    std::string p = path("facets.gco");
    translator_options.facet_block_flag = 1;
    EXPECT_EQ(put_gco_file(p.c_str(), GCO_DUMP_TEXT, store_.gco_data, 1), -1);
    std::vector<std::string> l = lines_of(read_file(p));
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[3], "8,QXL OGL ,1,0");
    EXPECT_NE(progress_.text().find("cannot facet the model"), std::string::npos);
}

TEST_F(DumpTest, DiagnosticDumpGoesToANewFileOfTheTemporaryDirectory)
{
    one_point();
    std::string dir = temp_path("diag_dir");
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    setenv("QXC_TEMP_DIR", dir.c_str(), 1);
    char *written = put_gco_diagnostic_file("gco_errs", "zym", GCO_DUMP_TEXT, store_.gco_data, 1);
    unsetenv("QXC_TEMP_DIR");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(std::string(written).rfind(dir, 0), 0u) << written;
    EXPECT_EQ(read_file(written).substr(0, 8), "QXC GCO ");
    remove(written);
    free(written);
    rmdir(dir.c_str());
}

// Body edge cases, each written in the text form on its own line.
TEST(DumpBodies, BodiesWriteTheirItemsInOrder)
{
    static const double poles4[16] = {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1};
    static const double knots6[6] = {0, 0, 0, 1, 1, 1};
    static const double zero[3] = {0, 0, 0};
    static const double range[2] = {0, 1};
    static const double two[6] = {0, 0, 0, 1, 2, 3};
    static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    static const int32_t shells[2] = {6, 0};
    static const int32_t ids[6] = {1, 2, 3, 4, 5, 6};

    pcurve *nurbs = create_pcurve(702, 3, 4, poles4, knots6, zero, 0, range, 0, 0, 0, 0, 1);
    pcurve *bspline = create_pcurve(700, 3, 4, poles4);
    string *line = create_string(303, two, 304);
    conic *arc = create_conic(200, zero, 1.0, 0.0, 1.0, identity);
    brep *solid = create_bsolid(2400, 1, 2, shells, ids);
    ASSERT_TRUE(nurbs && bspline && line && arc && solid);

    StreamWriter a(GCO_DUMP_TEXT);
    put_pcurve(&a.w, nurbs);
    // 1, form 'n' 110, degree 3, 4 points, 16 pole values, then 6 knots.
    EXPECT_EQ(flat(a.text()), "1,110,3,4,0,0,0,1,1,0,0,1,2,0,0,1,3,0,0,1,0,0,0,1,1,1,0,0,0,0,0,1,0,0,0,0,1");

    StreamWriter b(GCO_DUMP_TEXT);
    put_pcurve(&b.w, bspline);
    EXPECT_EQ(flat(b.text()), "1,115,3,4,0,0,0,1,1,0,0,1,2,0,0,1,3,0,0,1");

    StreamWriter c(GCO_DUMP_TEXT);
    put_string(&c.w, line);
    EXPECT_EQ(c.text(), "1,1,2,0,0,0,1,2,3\n");

    StreamWriter d(GCO_DUMP_TEXT);
    put_conic(&d.w, arc);
    EXPECT_EQ(d.text().substr(0, 5), "1,97,");

    StreamWriter e(GCO_DUMP_TEXT);
    put_brep(&e.w, solid);
    EXPECT_EQ(e.text(), "666999666,1,2,6,0,1,2,3,4,5,6\n");

    free_pcurve(&nurbs);
    free_pcurve(&bspline);
    free_string(&line);
    free_conic(&arc);
    free_bsolid(&solid);
}

TEST(DumpBodies, FaceWritesItsEdgeCurvesOnlyWhenAllArePresent)
{
    static const double poles[8] = {0, 0, 0, 1, 1, 1, 0, 1};
    face f = {};
    int32_t nedges[2] = {3, 4};
    int32_t edgeptr[7] = {1, 2, 3, 4, 5, 6, 7};
    int32_t direction[7] = {1, 1, 1, -1, -1, -1, -1};
    pcurve *curves[7] = {};
    f.ent_type = FACE;
    f.solid = 20;
    f.surfid = 21;
    f.ndom = 2;
    f.nedges = nedges;
    f.edgeptr = edgeptr;
    f.direction = direction;
    f.edgecurve = curves;
    f.dirn = 1;
    for (auto &c : curves)
        c = create_pcurve(701, 1, 2, poles);
    pcurve *missing = curves[4];
    curves[4] = nullptr;

    const std::string head = "1,20,21,2,3,4,1,2,3,4,5,6,7,1,1,1,-1,-1,-1,-1,";
    StreamWriter without(GCO_DUMP_TEXT);
    put_face(&without.w, &f);
    EXPECT_EQ(flat(without.text()), head + "0,1");

    curves[4] = missing;
    StreamWriter with(GCO_DUMP_TEXT);
    put_face(&with.w, &f);
    std::string out = flat(with.text());
    EXPECT_EQ(out.substr(0, head.size() + 2), head + "1,");
    // seven Bezier bodies of 12 items each: 1, 'z' 122, degree, count, 8 values
    size_t bodies = 0;
    for (size_t at = 0; (at = out.find("1,122,1,2,", at)) != std::string::npos; at++)
        bodies++;
    EXPECT_EQ(bodies, 7u);
    EXPECT_EQ(out.substr(out.size() - 2), ",1");
    for (auto &c : curves)
        free_pcurve(&c);
}

TEST(DumpBodies, GeneratorOfATextEndsTheDumpWithStatusTen)
{
    generator g = {};
    g.ent_type = GENERATOR;
    g.type = TEXT;
    StreamWriter t(GCO_DUMP_TEXT);
    put_generator(&t.w, &g);
    EXPECT_EQ(t.w.status, GCO_DUMP_BAD_GENERATOR);
    t.w.status = 0;
    EXPECT_EQ(t.text(), "1,4\n");
}

TEST(DumpBodies, MissingRecordsFailTheWriter)
{
    StreamWriter t(GCO_DUMP_TEXT);
    put_pcurve(&t.w, nullptr);
    EXPECT_EQ(t.w.status, -1);
    put_point(&t.w, nullptr);  // nothing more once the status is set
    EXPECT_EQ(t.text(), "");
}

// The geometry store in both forms against golden files, which hold what
// the hand-worked cases above show, for every kind of the sample store.
TEST_F(DumpTest, GeometryStoreMatchesGoldenFilesAndIsStable)
{
    ASSERT_EQ(make_geometry_sample_store(&store_), 0);
    const std::string golden = std::string(getenv("QX_SOURCE_DIR")) + "/tests/gco/dump/golden/";
    std::string t1 = path("g1.gco"), t2 = path("g2.gco"), b1 = path("g1.bin");
    ASSERT_EQ(put_gco_file(t1.c_str(), GCO_DUMP_TEXT, store_.gco_data, store_.num_ents), 0);
    ASSERT_EQ(put_gco_file(t2.c_str(), GCO_DUMP_TEXT, store_.gco_data, store_.num_ents), 0);
    ASSERT_EQ(put_gco_file(b1.c_str(), GCO_DUMP_BINARY, store_.gco_data, store_.num_ents), 0);
    EXPECT_EQ(read_file(t1), read_file(t2));
    EXPECT_EQ(read_file(t1), read_file(golden + "geometry_store.gco"));
    EXPECT_EQ(read_file(b1), read_file(golden + "geometry_store.bin"));
    EXPECT_EQ(progress_.text().find("Error"), std::string::npos) << progress_.text();
}
