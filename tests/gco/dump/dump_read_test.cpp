// A GCO dump file read back into a store: each record kind with a reader,
// the envelope (header, relations, attributes of every value form), erased
// and deleted entries, in both forms, so that writing what was read gives
// the same file again; damaged, foreign and newer files refused with the
// byte offset and nothing handed over; unknown types kept as none.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/dump/dump_read.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_text.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "tests/gco/capture.h"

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
    text *t = create_text(500, 2, 1.0, 2.0, 3.0, 'l', 'b', 'p', 'n', 3.5, 0.35, 0.0, 2.5, 0.0, 1.5, 0.5, 7,
                          "SIMPLEX");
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
        EXPECT_STREQ(form == GCO_DUMP_TEXT ? "TITLE, with a comma and a line end" : "TITLE, with a comma\nand a line end",
                     held);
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
            shuffled[27] = 5;   // the first entity id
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
            const int r = get_gco_bytes(reinterpret_cast<const unsigned char *>(bad.data()), int64_t(bad.size()), &kept);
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
