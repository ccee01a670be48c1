// The listing program gco_dump_list run as a user inspecting converter
// input would: one line per entry with its type, in both dump forms, and a
// damaged dump refused with the byte offset and a non-zero code.
#include "run_program.h"

#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/transforms/dim2_graphics.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

// Small stores are built in memory, written by put_gco_file, and listed by the real program in a
// process of its own, so the file is all that passes between the two. Where both forms are
// written, one store serves for both and the same lines are expected, so a difference between the
// forms fails. The golden-dump test builds nothing and counts entry lines instead. The checks
// search the captured output for exact text, so a change in the program's spacing or number format
// fails here too.
TEST(GcoDumpListProgram, ListsEveryEntryAndRefusesADamagedDump)
{
    scratch_dir scratch;
    const std::string dir = scratch.dir;
    translator_options.quiet = 1;
    gco_block store;
    init_gco_block(&store, 1);
    // Two points as x y z triples, which the listing sums up as "sections 1 points 2".
    const double line[6] = {0, 0, 0, 10, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const int id = add_gco_entry(&store);
        // Taken after the add and not kept for the next round, so it cannot go stale should an add
        // move the array.
        gco_data &e = store.gco_data[id];
        e.he_id = 100 + id;
        // The layer and he_id follow the index so that no two entry lines are alike: entry 1 is
        // the STRING with he_id 101 on layer 5, entry 2 a POINT with he_id 102 on layer 6.
        e.header = create_entity_header(HEADER_FIELDS, k == 1 ? STRING : POINT, 4 + k, 'm', 'y', 'y', 'g');
        // The creators return different pointer types, so both arms are cast to void * to give the
        // conditional one type. The x of a point is k, hence "at 0 2 3" and "at 2 2 3".
        e.entity = k == 1 ? static_cast<void *>(create_string(303, line, 304))
                          : static_cast<void *>(create_point(100, 1.0 * k, 2.0, 3.0));
    }
    // The string is one of a PMI region's curves.
    ASSERT_EQ(0, add_text_attribute(store.gco_data, 1, 11001, "SET", "CYLINDRICAL_REGION_1"));
    for (int form : {GCO_DUMP_BINARY, GCO_DUMP_TEXT}) {
        SCOPED_TRACE(form);
        const std::string path = dir + "/listed.gco";
        ASSERT_EQ(0, put_gco_file(path.c_str(), form, store.gco_data, store.num_ents));
        program_run r = run_program(GCO_DUMP_LIST_PROGRAM, {path}, dir);
        ASSERT_EQ(0, r.exit_code) << r.output;
        // The STRING item spans two lines, so its set name must come directly below its own entry
        // line and not just somewhere in the output.
        for (const char *line : {"     0  type   1 POINT         he_id 100  layer 4  at 0 2 3  usage g\n",
                                 "     1  type   3 STRING        he_id 101  layer 5  sections 1 points 2  usage g\n"
                                 "        set CYLINDRICAL_REGION_1\n",
                                 "     2  type   1 POINT         he_id 102  layer 6  at 2 2 3  usage g\n"})
            EXPECT_NE(std::string::npos, r.output.find(line)) << line << r.output;
        // Cut in the last entry's body.
        std::ifstream in(path, std::ios::binary);
        // Binary mode on both the read and the write keeps the bytes as they are, so the cut is
        // the only change to the dump.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        // The unnamed stream closes at the end of this statement, so the shortened file is
        // complete on disk before the program opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 10);
        r = run_program(GCO_DUMP_LIST_PROGRAM, {path}, dir);
        EXPECT_EQ(1, r.exit_code);
        EXPECT_NE(std::string::npos, r.output.find(" at byte ")) << r.output;
    }
    free_gco_block(&store);
}

// The golden dumps of the dump tests, in both forms: one line per entry,
// each with a type the program names.
TEST(GcoDumpListProgram, ListsEveryEntryOfTheGoldenDumps)
{
    scratch_dir scratch;
    // QX_SOURCE_DIR must be set for this test, because getenv gives a null pointer otherwise and a
    // std::string cannot be built from one.
    const std::string golden = std::string(getenv("QX_SOURCE_DIR")) + "/tests/gco/dump/golden/";
    const struct {
        const char *file;
        int entries;
    } files[] = {
        {"geometry_store.gco", 19}, {"geometry_store.bin", 19}, {"solid_store.gco", 15}, {"solid_store.bin", 15}};
    for (const auto &f : files) {
        SCOPED_TRACE(f.file);
        program_run r = run_program(GCO_DUMP_LIST_PROGRAM, {golden + f.file}, scratch.dir);
        ASSERT_EQ(0, r.exit_code) << r.output;
        int lines = 0;
        // The two spaces before "type" occur on entry lines; detail lines such as "graphic 0 type
        // 12" have one and are not counted. Stepping one past each match lets the next search find
        // the following entry.
        for (size_t at = 0; (at = r.output.find("  type ", at)) != std::string::npos; ++at)
            ++lines;
        EXPECT_EQ(f.entries, lines) << r.output;
        EXPECT_EQ(std::string::npos, r.output.find(" ? ")) << r.output;
    }
}

// A stroked drafting record lists its kind, graphics and sub-texts below its
// entry line, so that a reader's dump can be read by hand.
TEST(GcoDumpListProgram, ListsTheGraphicsAndSubTextsOfADimension2)
{
    scratch_dir scratch;
    translator_options.quiet = 1;
    gco_block store;
    init_gco_block(&store, 1);
    const int id = add_gco_entry(&store);
    gco_data &e = store.gco_data[id];
    e.he_id = 7;
    e.header = create_entity_header(HEADER_FIELDS, DIMENSION2, 1, 'm', 'y', 'y', 'g');
    // No kind is set below, so the "kind -1" expected in the listing is what the new record starts
    // with.
    dimension2 *d = create_dimension2(0);
    d->sub_type = 99;
    d->picture_number = 201;
    // The arrays and records hung below d are handed over with e.entity; the test itself releases
    // nothing but the whole block at the end.
    d->graphics = static_cast<dim2_graphics **>(calloc(3, sizeof(dim2_graphics *)));
    for (int k = 0; k < 3; ++k) {
        dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
        g->type = 12;
        // The sub_type says which member of dim_graphics is filled below, so the two choices must
        // stay in step. The listing shows them as 0, 1 and 3.
        g->sub_type = k == 0 ? DIM2_LINE : k == 1 ? DIM2_ARC : DIM2_PCURVE;
        g->visible = 'y';
        g->colour = 255;
        g->line_font = 1;
        g->line_density = 1;
        g->line_width = -1;
        if (k == 0)
            g->dim_graphics.dim_line = {{0, 0}, {2.45, 3.5}};
        else if (k == 1)
            g->dim_graphics.dim_arc = {{1, 2}, 0.5, 0, 3.14};
        else
            g->dim_graphics.dim_pcurve = 4;  // the entry of the pcurve it shows
        // The count doubles as the next free slot and ends at 3, the size of the array allocated
        // above.
        d->graphics[d->ngraphics++] = g;
    }
    Gco_char_block2 *b = create_dim2_text(0);
    b->text_type = 11;
    b->nlines = 1;
    b->origin[0] = 20;
    b->stxt = static_cast<dim2_subtext **>(calloc(1, sizeof(dim2_subtext *)));
    b->stxt[0] = create_dim2_subtext(0);
    b->nstxt = 1;
    b->stxt[0]->nline = 1;
    b->stxt[0]->params.height = 3.5;
    b->stxt[0]->params.font_id = 1;
    // The codes are counted by nchars and have no terminator. The digits are listed as numbers, so
    // '4' and '5' come out as 52 and 53 after the 130.
    b->stxt[0]->string->gco_chars = static_cast<int32_t *>(calloc(3, sizeof(int32_t)));
    b->stxt[0]->string->gco_chars[0] = 130;
    b->stxt[0]->string->gco_chars[1] = '4';
    b->stxt[0]->string->gco_chars[2] = '5';
    b->stxt[0]->string->nchars = 3;
    d->text = static_cast<Gco_char_block2 **>(calloc(1, sizeof(Gco_char_block2 *)));
    d->text[0] = b;
    d->ntext = 1;
    // A size of 3 (+0.1/-0.1) and a frame value of 0.2.
    d->nvals = 2;
    // Three parallel arrays of nvals items. The second value gets no tolerances, so the zeros from
    // calloc are listed as "+0 +0" after 0.2.
    d->value = static_cast<double *>(calloc(2, sizeof(double)));
    d->upper_tol_value = static_cast<double *>(calloc(2, sizeof(double)));
    d->lower_tol_value = static_cast<double *>(calloc(2, sizeof(double)));
    d->value[0] = 3, d->upper_tol_value[0] = 0.1, d->lower_tol_value[0] = -0.1, d->value[1] = 0.2;
    e.entity = d;
    // After the count of 2 come three arguments per relation, the last being the number listed
    // after the colon: 1022:7 and 1023:3.
    e.relations = create_relations(RELATIONS_ARGS, 2, (int)REL_APPLIES_TO, (int)'k', 7, 1023, (int)'k', 3);
    // Four corners as x y pairs, the lower two first and left before right, listed in the same
    // order.
    const double box[8] = {20, 0, 22.45, 0, 20, 3.5, 22.45, 3.5};  // mm
    ASSERT_EQ(0, put_dim_extents_attr(store.gco_data, id, box));
    ASSERT_EQ(0, put_pmi_polyline_unicode_attr(store.gco_data, id, "TXT\\wAB\\wC"));
    for (int form : {GCO_DUMP_BINARY, GCO_DUMP_TEXT}) {
        SCOPED_TRACE(form);
        const std::string path = scratch.dir + "/dim2.gco";
        ASSERT_EQ(0, put_gco_file(path.c_str(), form, store.gco_data, store.num_ents));
        program_run r = run_program(GCO_DUMP_LIST_PROGRAM, {path}, scratch.dir);
        ASSERT_EQ(0, r.exit_code) << r.output;
        // The first item starts at " kind", so the front of the entry line is left unchecked; the
        // detail items include their indentation.
        for (const char *line :
             {"  kind -1 sub_type 99 picture 201 values 2 texts 1 graphics 3  usage g\n",
              "        graphic 0 type 12 sub_type 0 from 0 0 to 2.45 3.5 colour 255 font 1\n",
              "        graphic 1 type 12 sub_type 1 centre 1 2 radius 0.5 angles 0 3.14 colour 255 "
              "font 1\n",
              "        graphic 2 type 12 sub_type 3 pcurve 4 colour 255 font 1\n",
              "        text 0 type 11 lines 1 origin 20 0 0\n",
              "          sub-text 0 line 1 height 3.5 font 1 codes 130 52 53\n",
              "        values 3 +0.1 -0.1 0.2 +0 +0\n", "        relations 1022:7 1023:3\n",
              "        extents 20 0  22.45 0  20 3.5  22.45 3.5\n", "        pmi text 'TXT\\wAB\\wC'\n"})
            EXPECT_NE(std::string::npos, r.output.find(line)) << line << r.output;
    }
    free_gco_block(&store);
}
