// The GCO dump file: its frame, envelopes and the bodies of the geometry
// and topology records written, with its cutting rules; and the file read
// back into a store: each record kind with a reader, the envelope (header,
// relations, attributes of every value form), erased and deleted entries,
// in both forms, so that writing what was read gives the same file again;
// damaged, foreign and newer files refused with the byte offset and nothing
// handed over; unknown types kept as none.
#include <gtest/gtest.h>

#include <cstdint>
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
#include "gco/dump/dump_bodies.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_text.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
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

}  // namespace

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
    EXPECT_EQ(read_file(p),
              "QXC GCO ,9,1,1\n"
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
        'q',  'x',  'c', ' ', 'g', 'c', 'o', ' ',                                // magic
        0,    0,    0,   9,   0,   0,   0,   1,                                  // version, count
        0x3F, 0xF0, 0,   0,   0,   0,   0,   0,                                  // units factor 1.0
        '#',  0,    0,   0,   0,   0,   0,   5,   0xFF, 0xFF, 0xFF, 0xFF,        // id 0, he_id 5, tg_id -1
        0,    0,    0,   2,   1,   0,   0,   0,   0,    'm',  0,    0,    0, 0,  // header: 2, type, layer, realm, id
        'y',  'y',  'n',                                                         // status, visible, usage
        0,    0,    0,   10,  0,   0,   0,   0,                                  // no relations
        0,    0,    0,   1,   0,   0,   0,   0,                                  // no attributes
        0,    0,    0,   1,                                                      // body version
        0x3F, 0xF0, 0,   0,   0,   0,   0,   0,                                  // 1.0
        0x40, 0x00, 0,   0,   0,   0,   0,   0,                                  // 2.0
        0x40, 0x08, 0,   0,   0,   0,   0,   0,                                  // 3.0
    };
    ASSERT_EQ(sizeof expected, 97u);
    EXPECT_EQ(read_file(p), std::string((const char *)expected, sizeof expected));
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
        bool block;         // false: a view that shows every entry, no block made
        const char *items;  // what follows the attribute's count field
    };
    const Case cases[] = {{8, true, ",8,-1,1"}, {0, true, ",0,0"}, {9, true, ",9,-1,1"}, {9, false, ",9,-1,-1"}};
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
        if (!c.block) {
            free(mask);
            a->values[1].p = nullptr;
        }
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
    EXPECT_NE(progress_.text().find("Error - failure to open text file for write access\n"), std::string::npos);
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

namespace {

std::string drt_path(const char *name)
{
    return std::string(::testing::TempDir()) + name + "_" + std::to_string(getpid());
}

std::string drt_bytes(const std::string &path)
{
    std::string out;
    if (FILE *f = fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t n = 0;
        while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
            out.append(chunk, n);
        fclose(f);
    }
    return out;
}

int drt_add(gco_block *s, int type, void *record, int layer = 0)
{
    const int id = add_gco_entry(s);
    gco_data &e = s->gco_data[id];
    e.he_id = 100 + id;
    e.tg_id = -1;
    e.header = create_entity_header(HEADER_FIELDS, type, layer, 'm', 'y', 'y', 'g');
    e.entity = record;
    return id;
}

// A store of every kind the reader reads, with the envelope's forms: a
// hidden entry on a layer with relations, attributes of each value type,
// the view mask and the fixed code 2, an erased entry and a deleted one.
void drt_fill(gco_block *s)
{
    const double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    const double centre[3] = {1, 2, 3}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double two[6] = {0, 0, 0, 10, 0.1, -3};
    const int p = drt_add(s, POINT, create_point(100, 1.5, -2.0, 1e-300), 7);
    drt_add(s, CONIC, create_conic(200, origin, 5.0, 0.25, 1.5707963267948966, identity));
    string *st = create_string(303, two, 304);
    const double three[9] = {1, 1, 1, 2, 2, 2, 3, 3, 3.25};
    modify_string(&st, 1, 3, three);
    drt_add(s, STRING, st);
    drt_add(s, PLANE, create_plane(2500, 0.0, 0.0, 1.0, -4.0, origin, x, y));
    drt_add(s, CYLINDER, create_cylinder(3000, 2.5, centre, x, z));
    drt_add(s, CONE, create_cone(3100, 1.0, 0.5, centre, x, z));
    drt_add(s, SPHERE, create_sphere(3200, 4.0, centre, x, z));
    drt_add(s, TORUS, create_torus(3300, 5.0, 1.0, centre, x, z));
    // A rational quarter circle (NURBS, trimmed), a uniform B-spline and a
    // composite of two members.
    const double poles[12] = {2, 0, 0, 1, 2, 2, 0, 0.7071067811865476, 0, 2, 0, 1};
    const double knots[4] = {0, 0, 1, 1}, range[2] = {0.125, 0.875};
    drt_add(s, PCURVE, create_pcurve(702, 2, 3, poles, knots, centre, 1, range, 0, 1, 0, 2, 1));
    drt_add(s, PCURVE, create_pcurve(700, 2, 3, poles));
    const int32_t members[2] = {2, 3}, senses[2] = {1, -1}, smooth[2] = {0, 1};
    drt_add(s, COMP_CRV, create_comp_crv(3700, 2, members, senses, smooth, 1, 0.001));
    // Topology: a vertex on two edges, an edge between two faces, a face of
    // two loops with edge curves, one without, and a solid of one shell.
    const int32_t edges[2] = {15, 16}, faces[2] = {17, -1}, ends[2] = {14, 14};
    drt_add(s, VERTEX, create_vertex(2300, centre, 20, 2, edges));
    drt_add(s, EDGE, create_edge(2200, 2, 1, faces, ends));
    face *f = create_face(2100, 20, 5, 2, 3, -1);
    const int32_t counts[2] = {2, 1}, entries[3] = {15, -14, 16}, senses3[3] = {1, -1, 1};
    for (int k = 0; k < 3; ++k) {
        f->edgeptr[k] = entries[k];
        f->direction[k] = senses3[k];
        f->edgecurve[k] = create_pcurve(702, 2, 3, poles, knots, origin, 0, range, 0, 1, 0, 0, 1);
    }
    for (int k = 0; k < 2; ++k)
        f->nedges[k] = counts[k];
    drt_add(s, FACE, f);
    drt_add(s, FACE, create_face(2100, 20, 4, 0, 0, 1));
    const int32_t shell[1] = {2}, face_ids[2] = {17, 18};
    drt_add(s, BREPSOL, create_bsolid(2400, 1, 1, shell, face_ids));
    gco_data &e = s->gco_data[p];
    e.header->visible = 'n';
    e.header->realm = 'v';
    e.header->realm_id = 3;
    e.relations = create_relations(RELATIONS_ARGS, 2, 5, 'k', 1, 6, 'u', 2);
    add_text_attribute(s->gco_data, p, 11001, "SYMBOL", "TITLE, with a comma\nand a line end");
    const double reals[2] = {0.1, -7.25};
    add_double_arr_attribute(s->gco_data, p, 12, "REALS", 2, reals);
    const int32_t ints[3] = {-1, 0, 2147483647};
    add_int_arr_attribute(s->gco_data, p, 13, "INTS", 3, ints);
    const char chars[2] = {'a', char(200)};
    append_attribute(&e.attributes, 14, 'u', "CHARS", 'c', 2, chars);
    const int16_t shorts[2] = {-32768, 32767};
    append_attribute(&s->gco_data[p].attributes, 15, 'k', "SHORTS", 's', 2, shorts);
    const float floats[1] = {0.5f};
    append_attribute(&s->gco_data[p].attributes, 16, 'k', "FLOATS", 'f', 1, floats);
    add_text_attribute(s->gco_data, p, 17, "EMPTY", "");
    unsigned char *mask = static_cast<unsigned char *>(malloc(3));
    mask[0] = 0xF0, mask[1] = 0x0F, mask[2] = 0x80;
    add_view_mask_attribute(s->gco_data, p, 9, mask);
    const int32_t display[8] = {-1, 0, 0, 1, 0, 2, 3, 4};
    append_attribute(&s->gco_data[p].attributes, 2, 'k', "DISPLAY", 'i', 8, display);
    s->gco_data[p].attributes->items[s->gco_data[p].attributes->count - 1].values[2].d = 0.75;
    // A bilinear NURBS patch of 2 x 2 poles and a Bezier patch.
    const double patch[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1};
    const double unit[2] = {0, 1};
    drt_add(s, PSURFACE, create_psurface(802, 1, 1, 2, 2, patch, 0.0, unit, unit, origin, 1, 1, 0, 0, 0, 0, 0));
    drt_add(s, PSURFACE, create_psurface(801, 1, 1, 2, 2, patch, 2.5));
    // A text of two lines, the second not attached yet (written empty).
    text *t = create_text(500, 2, 1.0, 2.0, 3.0, 'l', 'b', 'p', 'n', 3.5, 0.35, 0.0, 2.5, 0.0, 1.5, 0.5, 7, "SIMPLEX");
    t->string = static_cast<text_line *>(calloc(2, sizeof(text_line)));
    t->string[0].nchars = 2;
    t->string[0].gco_chars = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
    t->string[0].gco_chars[0] = 'H', t->string[0].gco_chars[1] = 'i';
    drt_add(s, TEXT, t);
    const int erased = drt_add(s, POINT, create_point(100, 9.0, 9.0, 9.0));
    s->gco_data[erased].he_id = -1;
    add_gco_entry(s);  // deleted: no header, written as type 0
}

class DumpRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_default_translator_options();
        translator_options.quiet = 1;
        unsetenv("QX_APPEND_TO_CONFIRM_FILE");
        init_gco_block(&store_, 1);
        init_gco_block(&read_, 1);
    }
    void TearDown() override
    {
        free_gco_block(&store_);
        free_gco_block(&read_);
    }
    gco_block store_{}, read_{};
};

}  // namespace

TEST_F(DumpRead, EveryKindReadBackWritesTheSameFile)
{
    drt_fill(&store_);
    for (int form : {GCO_DUMP_BINARY, GCO_DUMP_TEXT}) {
        SCOPED_TRACE(form);
        const std::string first = drt_path("first.gco"), again = drt_path("again.gco");
        ASSERT_EQ(0, put_gco_file(first.c_str(), form, store_.gco_data, store_.num_ents));
        free_gco_block(&read_);
        init_gco_block(&read_, 1);
        int unknown = -1, facets = 0;
        ASSERT_EQ(0, get_gco_file(first.c_str(), &read_, &unknown, &facets));
        EXPECT_EQ(0, unknown);
        EXPECT_EQ(-1, facets);
        ASSERT_EQ(store_.num_ents, read_.num_ents);
        ASSERT_EQ(0, put_gco_file(again.c_str(), form, read_.gco_data, read_.num_ents));
        EXPECT_EQ(drt_bytes(first), drt_bytes(again));
        // A few fields as held: the header, the erased entry, the tiny z,
        // the text's line end blanked only in the text form.
        const gco_data &p = read_.gco_data[0];
        EXPECT_EQ('v', p.header->realm);
        EXPECT_EQ(3, p.header->realm_id);
        EXPECT_EQ(1e-300, static_cast<const point *>(p.entity)->z);
        EXPECT_EQ(2, p.relations->count);
        EXPECT_EQ(6, p.relations->items[1].code);
        const char *held = p.attributes->items[0].values[0].t;
        EXPECT_STREQ(
            form == GCO_DUMP_TEXT ? "TITLE, with a comma and a line end" : "TITLE, with a comma\nand a line end", held);
        EXPECT_EQ(-1, read_.gco_data[19].he_id);
        EXPECT_EQ(0, read_.gco_data[20].header->entity_type);
        EXPECT_EQ('i', static_cast<const text *>(read_.gco_data[18].entity)->string[0].gco_chars[1]);
        const face *f = static_cast<const face *>(read_.gco_data[13].entity);
        ASSERT_NE(nullptr, f->edgecurve);
        EXPECT_EQ(-14, f->edgeptr[1]);
        EXPECT_EQ('n', f->edgecurve[2]->form);
        EXPECT_EQ(0.125, static_cast<const pcurve *>(read_.gco_data[8].entity)->trim_start);
        EXPECT_EQ(STRING, read_.gco_data[2].header->entity_type);
        EXPECT_EQ(2, static_cast<const string *>(read_.gco_data[2].entity)->nsections);
        remove(first.c_str());
        remove(again.c_str());
    }
}

// Damage anywhere refuses the file with the byte offset, and the caller's
// store stays as it was: the binary file cut after every byte and the text
// file after every line, a count of 2^31 - 1, a newer version, a foreign
// file, and an entity id out of order.
TEST_F(DumpRead, DamagedFilesAreRefusedWithTheirOffset)
{
    drt_fill(&store_);
    for (int form : {GCO_DUMP_BINARY, GCO_DUMP_TEXT}) {
        SCOPED_TRACE(form);
        const std::string path = drt_path("whole.gco");
        ASSERT_EQ(0, put_gco_file(path.c_str(), form, store_.gco_data, store_.num_ents));
        const std::string whole = drt_bytes(path);
        remove(path.c_str());
        std::vector<std::string> damaged;
        // The text form is cut before each line end and each comma but the
        // file's last line end.
        for (size_t cut = 0; cut + (form == GCO_DUMP_TEXT ? 1 : 0) < whole.size(); ++cut)
            if (form == GCO_DUMP_BINARY || whole[cut] == '\n' || whole[cut] == ',')
                damaged.push_back(whole.substr(0, cut));
        std::string big = whole, newer = whole, foreign = whole, shuffled = whole;
        if (form == GCO_DUMP_BINARY) {
            const char count[4] = {0x7F, char(0xFF), char(0xFF), char(0xFF)};
            big.replace(12, 4, count, 4);
            newer[11] = 10;
            shuffled[27] = 5;  // the first entity id
        } else {
            big.replace(big.find(",", 9) + 1, 2, "2147483647");
            newer.replace(9, 1, "10");
            shuffled.replace(shuffled.find("#0"), 2, "#5");
        }
        foreign[0] = 'x';
        for (const std::string &s : {big, newer, foreign, shuffled})
            damaged.push_back(s);
        for (const std::string &bad : damaged) {
            ProgressCapture log;
            gco_block kept{};
            init_gco_block(&kept, 1);
            drt_add(&kept, POINT, create_point(100, 1.0, 1.0, 1.0));
            const int r =
                get_gco_bytes(reinterpret_cast<const unsigned char *>(bad.data()), int64_t(bad.size()), &kept);
            EXPECT_EQ(-1, r) << bad.size();
            EXPECT_EQ(1, kept.num_ents) << bad.size();
            EXPECT_NE(std::string::npos, log.text().find(" at byte ")) << log.text();
            free_gco_block(&kept);
        }
    }
}

TEST_F(DumpRead, UnknownTypesAreKeptAsNone)
{
    const std::string path = drt_path("unknown.gco");
    // An entry of a type the writer never writes a body for (its type byte
    // changed in the file) is kept as type 0 and counted.
    drt_add(&store_, POINT, create_point(100, 1.0, 2.0, 3.0));
    add_gco_entry(&store_);
    ASSERT_EQ(0, put_gco_file(path.c_str(), GCO_DUMP_BINARY, store_.gco_data, store_.num_ents));
    std::string bytes = drt_bytes(path);
    remove(path.c_str());
    // Frame 24, entry 0 of 45 + 28 bytes, then id, he_id, tg_id and the
    // header block's version before the type byte of entry 1.
    const size_t type_at = 24 + 45 + 28 + 16;
    ASSERT_EQ(0, bytes[type_at]);
    bytes[type_at] = 43;
    int unknown = 0;
    ASSERT_EQ(0, get_gco_bytes(reinterpret_cast<const unsigned char *>(bytes.data()), int64_t(bytes.size()), &read_,
                               &unknown));
    EXPECT_EQ(1, unknown);
    ASSERT_EQ(2, read_.num_ents);
    EXPECT_EQ(0, read_.gco_data[1].header->entity_type);
    EXPECT_EQ(2.0, static_cast<const point *>(read_.gco_data[0].entity)->y);
}

// A dump's attribute cells are numbers the reader copies; a type letter
// that says text must not make them text addresses that the store later
// reads and frees (a dump of a few hundred bytes did this).
TEST_F(DumpTest, AttributeCellsReadFromADumpAreNeverTakenAsAddresses)
{
    // The eight fixed cells of code 2.
    struct Case {
        const char *name;
        int code;
    };
    for (const Case &c : {Case{"code 2", 2}}) {
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        one_point();
        const int32_t cells[8] = {0x41414141, 0x42424242, 0, 0x43434343, 0, 7, 8, 9};
        ASSERT_EQ(append_attribute(&store_.gco_data[0].attributes, c.code, 'k', "blank", 'i', 8, cells), 0);
        std::string p = path("cells.gco");
        ASSERT_EQ(put_gco_file(p.c_str(), GCO_DUMP_TEXT, store_.gco_data, 1), 0);
        std::string text = read_file(p);
        size_t at = text.find(",blank,105,");
        ASSERT_NE(at, std::string::npos) << c.name;
        text.replace(at, 11, ",blank,116,");  // 't'
        std::ofstream(p, std::ios::binary) << text;
        gco_block back;
        init_gco_block(&back, 1);
        ASSERT_EQ(get_gco_file(p.c_str(), &back), 0) << c.name;
        ASSERT_EQ(back.num_ents, 1);
        const attributes *list = back.gco_data[0].attributes;
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count, 1);
        EXPECT_NE(list->items[0].type, 't') << c.name;
        EXPECT_EQ(list->items[0].values[0].i, 0x41414141) << c.name;
        EXPECT_EQ(list->items[0].values[7].i, 9) << c.name;
        free_gco_block(&back);
    }
}

// Every id a topology record reads from a dump names an entry of the dump:
// an id past the entries (a bit flipped in a file) refuses the file with
// its place, before anything indexes the store with it.
TEST_F(DumpTest, IdsPastTheEntriesRefuseTheDump)
{
    struct Case {
        const char *name;
        void (*damage)(gco_data *entries);
    };
    const Case cases[] = {
        {"an edge's curve", [](gco_data *e) { static_cast<edge *>(e[2].entity)->curvid = 99; }},
        {"an edge's end vertex", [](gco_data *e) { static_cast<edge *>(e[2].entity)->vertid[1] = 1 << 20; }},
        {"a vertex's edge", [](gco_data *e) { static_cast<vertex *>(e[1].entity)->edgelist[0] = 77; }},
        {"a face's surface", [](gco_data *e) { static_cast<face *>(e[3].entity)->surfid = 4000; }},
        {"a face's vertex loop", [](gco_data *e) { static_cast<face *>(e[3].entity)->edgeptr[0] = -(1 << 30); }},
        {"a solid's face", [](gco_data *e) { static_cast<brep *>(e[4].entity)->faceid[0] = 5; }},
        {"none: the store as made", [](gco_data *) {}},
    };
    for (const Case &c : cases) {
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        const double org[3] = {1, 2, 3};
        const int32_t edges[1] = {2}, faces[2] = {3, -1}, vertices[2] = {1, 1}, nfaces[1] = {1}, solid_faces[1] = {3};
        ASSERT_EQ(add_sample_entry(&store_, POINT, create_point(100, 1.0, 2.0, 3.0)), 0);
        ASSERT_EQ(add_sample_entry(&store_, VERTEX, create_vertex(2300, org, 4, 1, edges)), 0);
        ASSERT_EQ(add_sample_entry(&store_, EDGE, create_edge(2200, 0, 1, faces, vertices)), 0);
        face *f = create_face(2100, 4, 0, 1, 1, 1);
        ASSERT_NE(f, nullptr);
        f->nedges[0] = 1;
        f->edgeptr[0] = -1;  // a face bounded by its vertex alone
        ASSERT_EQ(add_sample_entry(&store_, FACE, f), 0);
        ASSERT_EQ(add_sample_entry(&store_, BREPSOL, create_bsolid(2400, 1, 1, nfaces, solid_faces)), 0);
        c.damage(store_.gco_data);
        std::string p = path("ids.gco");
        ASSERT_EQ(put_gco_file(p.c_str(), GCO_DUMP_BINARY, store_.gco_data, store_.num_ents), 0) << c.name;
        gco_block back;
        init_gco_block(&back, 1);
        size_t before = progress_.text().size();
        bool whole = &c == &cases[6];
        EXPECT_EQ(get_gco_file(p.c_str(), &back), whole ? 0 : -1) << c.name;
        EXPECT_EQ(back.num_ents, whole ? 5 : 0) << c.name;
        if (!whole) {
            EXPECT_NE(progress_.text().find("names an entry beyond the file at byte", before), std::string::npos)
                << c.name << ": " << progress_.text();
        }
        free_gco_block(&back);
    }
}

// A solid's faces per shell and a face's edges per domain are counts that
// every user sums to walk the ids after them: a negative one ({-1, 1} sums
// to none, so no id was checked) or a pair whose sum passes an int refuses
// the dump at the counts, in both forms.
TEST_F(DumpTest, NegativeOrOverflowingCountsRefuseTheDump)
{
    struct Case {
        const char *name;
        int32_t first, second;  // the two shells' or domains' counts
        bool solid;             // the solid's counts, else the face's
        const char *message;
    };
    const Case cases[] = {
        {"a shell of -1 faces", -1, 1, true, "a negative or overflowing face count"},
        {"shells summing past an int", INT32_MIN, -1, true, "a negative or overflowing face count"},
        {"a domain of -1 edges", 1, -1, false, "a negative or overflowing edge count"},
        {"none: counts as made", 0, 1, true, nullptr},
    };
    for (const Case &c : cases) {
        for (int form : {GCO_DUMP_BINARY, GCO_DUMP_TEXT}) {
            free_gco_block(&store_);
            init_gco_block(&store_, 1);
            const double org[3] = {1, 2, 3};
            const int32_t edges[1] = {2}, faces[2] = {3, -1}, vertices[2] = {1, 1}, nfaces[2] = {0, 1},
                          solid_faces[1] = {3};
            ASSERT_EQ(add_sample_entry(&store_, POINT, create_point(100, 1.0, 2.0, 3.0)), 0);
            ASSERT_EQ(add_sample_entry(&store_, VERTEX, create_vertex(2300, org, 4, 1, edges)), 0);
            ASSERT_EQ(add_sample_entry(&store_, EDGE, create_edge(2200, 0, 1, faces, vertices)), 0);
            face *f = create_face(2100, 4, 0, 2, 1, 1);
            ASSERT_NE(f, nullptr);
            f->nedges[0] = 0;
            f->nedges[1] = 1;
            f->edgeptr[0] = -1;
            ASSERT_EQ(add_sample_entry(&store_, FACE, f), 0);
            brep *b = create_bsolid(2400, 1, 2, nfaces, solid_faces);
            ASSERT_EQ(add_sample_entry(&store_, BREPSOL, b), 0);
            int32_t *counts = c.solid ? b->nfaces : f->nedges;
            counts[0] = c.first;
            counts[1] = c.second;
            std::string p = path("counts.gco");
            ASSERT_EQ(put_gco_file(p.c_str(), form, store_.gco_data, store_.num_ents), 0) << c.name;
            gco_block back;
            init_gco_block(&back, 1);
            size_t before = progress_.text().size();
            EXPECT_EQ(get_gco_file(p.c_str(), &back), c.message ? -1 : 0) << c.name << " form " << form;
            EXPECT_EQ(back.num_ents, c.message ? 0 : 5) << c.name;
            if (c.message) {
                EXPECT_NE(progress_.text().find(c.message, before), std::string::npos)
                    << c.name << ": " << progress_.text().substr(before);
            }
            free_gco_block(&back);
        }
    }
}

// A dump is written as every side file of a run: a link, a FIFO or a
// folder under its name is refused, and what the link names is untouched.
TEST_F(DumpTest, ADumpIsNeverWrittenThroughALinkOrIntoAFifo)
{
    one_point();
    std::string victim = path("victim.txt");
    std::ofstream(victim) << "a file the dump must not touch\n";
    std::string link = path("link.gco");
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    std::string fifo = path("fifo.gco");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (int form : {GCO_DUMP_TEXT, GCO_DUMP_BINARY}) {
        for (const std::string &p : {link, fifo}) {
            EXPECT_EQ(put_gco_file(p.c_str(), form, store_.gco_data, store_.num_ents), -1) << p;
            EXPECT_NE(progress_.text().find("is not a regular file"), std::string::npos) << progress_.text();
        }
    }
    EXPECT_EQ(read_file(victim), "a file the dump must not touch\n");
}
