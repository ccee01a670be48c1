// The listing program gco_dump_list run as a user inspecting converter
// input would: one line per entry with its type, in both dump forms, and a
// damaged dump refused with the byte offset and a non-zero code.
#include "run_program.h"

#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

TEST(GcoDumpListProgram, ListsEveryEntryAndRefusesADamagedDump)
{
    scratch_dir scratch;
    const std::string dir = scratch.dir;
    translator_options.quiet = 1;
    gco_block store;
    init_gco_block(&store, 1);
    const double line[6] = {0, 0, 0, 10, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const int id = add_gco_entry(&store);
        gco_data &e = store.gco_data[id];
        e.he_id = 100 + id;
        e.header = create_entity_header(HEADER_FIELDS, k == 1 ? STRING : POINT, 4 + k, 'm', 'y', 'y', 'g');
        e.entity = k == 1 ? static_cast<void *>(create_string(303, line, 304))
                          : static_cast<void *>(create_point(100, 1.0 * k, 2.0, 3.0));
    }
    for (int form : {GCO_DUMP_BINARY, GCO_DUMP_TEXT}) {
        SCOPED_TRACE(form);
        const std::string path = dir + "/listed.gco";
        ASSERT_EQ(0, put_gco_file(path.c_str(), form, store.gco_data, store.num_ents));
        program_run r = run_program(GCO_DUMP_LIST_PROGRAM, {path}, dir);
        ASSERT_EQ(0, r.exit_code) << r.output;
        for (const char *line : {"     0  type   1 POINT         he_id 100  layer 4  at 0 2 3\n",
                                 "     1  type   3 STRING        he_id 101  layer 5  sections 1 points 2\n",
                                 "     2  type   1 POINT         he_id 102  layer 6  at 2 2 3\n"})
            EXPECT_NE(std::string::npos, r.output.find(line)) << line << r.output;
        // Cut in the last entry's body.
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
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
        for (size_t at = 0; (at = r.output.find("  type ", at)) != std::string::npos; ++at)
            ++lines;
        EXPECT_EQ(f.entries, lines) << r.output;
        EXPECT_EQ(std::string::npos, r.output.find(" ? ")) << r.output;
    }
}
