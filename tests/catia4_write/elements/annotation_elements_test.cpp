// Annotation text elements: the six bodies and their sizes, the
// justification and writing rule, sizes in millimetres and inches, the font
// ratio of a graphism of type 2, both forms, the INDEX entry, and texts
// written into a model and listed by the reader.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/elements/annotation_elements.h"

#include <cmath>

namespace {
std::string ann_str(const unsigned char *p, int size)
{
    return std::string(reinterpret_cast<const char *>(p), size_t(size));
}
}  // namespace

TEST(AnnotationElements, BodiesAndRecordInBothFormsAndUnits)
{
    struct {
        const char *text;
        int mvs;
        double units, angle;
        int just, rule, font_kind;
        // Characters start at byte 44 of the text body, are padded to 4 bytes, take 8 more for
        // font kind 2, and the whole is rounded up to 8: 10 characters give 56 or 64, and 16 of
        // kind 2 give 60 + 8 = 68, so 72. The record adds the other five bodies (232), six heads
        // of 8 bytes and its own 16: 56 + 232 + 48 + 16 = 352.
        int text_body, record;
    } cases[] = {
        {"ABCDEFGHIJ", 0, 1.0, 0, 1, 2, 1, 56, 352},
        {"ABCDEFGHIJ", 1, 25.4, 90, 5, 1, 2, 64, 360},
        {"A", 0, 25.4, -30, 9, 3, 0, 48, 344},
        {"0123456789ABCDEF", 1, 1.0, 45, 4, 2, 2, 72, 368},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.mvs) + " " + std::to_string(c.units));
        cat_write_state *ws = create_cat_write_state();
        ws->opts.mvs_model = c.mvs;
        ws->units = c.units;
        ws->text_just_code = c.just;
        ws->text_writing_rule = c.rule;
        ws->ann_font_kind = c.font_kind;
        ws->ann_font_ratio = 0.625;
        ws->rec_serial = 9;
        const int n = int(strlen(c.text));
        const double position[2] = {12.5, -40};
        cat_ann_bodies b;
        ASSERT_EQ(0, build_cat_ann_bodies(ws, c.angle, position, n, c.text, &b));
        const int sizes[6] = {48, 120, 8, 8, c.text_body, 48};
        for (int k = 0; k < CAT_ANN_BODIES; ++k)
            EXPECT_EQ(sizes[k], b.size[k]) << k;
        unsigned char *rec = nullptr;
        int size = 0;
        ASSERT_EQ(0, build_cat_ann_rec(ws, &b, &rec, &size));
        // The record holds its own copy of the bodies, so they can go before it is read.
        free_cat_ann_bodies(&b);
        const std::string r = ann_str(rec, size);
        free(rec);
        ASSERT_EQ(c.record, size);
        EXPECT_EQ(32769, be16(r, 8));
        EXPECT_EQ(6, be16(r, 10));
        EXPECT_EQ(9, be32(r, 12));
        // The serial is used, then advanced: 9 goes into the record and 10 is left for the next.
        EXPECT_EQ(10, ws->rec_serial);
        const int kinds[6] = {160, 161, 162, 164, 165, 166};
        for (int k = 0; k < 6; ++k) {
            // A body follows an 8-byte head that gives its kind and its length in 8-byte words,
            // head included: 48 bytes give 48 / 8 + 1 = 7.
            const size_t at = sub_record_body(r, k);
            EXPECT_EQ(kinds[k], be16(r, at - 6)) << k;
            EXPECT_EQ(sizes[k] / 8 + 1, be32(r, at - 4)) << k;
        }
        const size_t pos = sub_record_body(r, 0), fmt = sub_record_body(r, 1), txt = sub_record_body(r, 4);
        const size_t fixed = sub_record_body(r, 2), trailer = sub_record_body(r, 5);
        // The position is stored as given, in model units; the sizes below are millimetres divided
        // by the model's unit, so 5 becomes about 0.197 in an inch model.
        EXPECT_EQ(12.5, model_double(r, pos + 32, c.mvs));
        EXPECT_EQ(-40, model_double(r, pos + 40, c.mvs));
        // Degrees become radians with this shortened pi; M_PI would fail the exact comparison for
        // the angles other than 0.
        EXPECT_EQ(c.angle * 3.141592654 / 180, model_double(r, fmt + 64, c.mvs));
        EXPECT_EQ(c.angle * 3.141592654 / 180, model_double(r, pos + 24, c.mvs));
        EXPECT_EQ(5 / c.units, model_double(r, fmt + 24, c.mvs));
        EXPECT_NEAR(0.2 / c.units, model_float(r, fmt + 96, c.mvs), 1e-6 * std::fabs(0.2 / c.units));
        // The code sits in the low byte under a fixed high byte: justification 5 gives 0x0205, and
        // rule 1 below gives 0x0101.
        EXPECT_EQ(512 + c.just, be16(r, fmt + 110));
        EXPECT_EQ(256 + c.rule, be16(r, fmt + 114));
        EXPECT_NEAR(3.5 / c.units, model_float(r, txt + 8, c.mvs), 1e-6 * std::fabs(3.5 / c.units));
        EXPECT_NEAR(1.4 / c.units, model_float(r, txt + 12, c.mvs), 1e-6 * std::fabs(1.4 / c.units));
        EXPECT_EQ(n, be16(r, txt + 24));
        // Only kind 2 changes this code; kinds 0 and 1 share 1281.
        EXPECT_EQ(c.font_kind == 2 ? 1291 : 1281, be16(r, txt + 30));
        EXPECT_EQ(n, be16(r, txt + 42));
        std::string chars = r.substr(txt + 44, size_t(n));
        // With mvs set the characters are stored in EBCDIC, so they are turned to ASCII before
        // comparing.
        if (c.mvs)
            util_ebcdic_ascii(&chars[0], n, EBCDIC_TO_ASCII);
        EXPECT_EQ(c.text, chars);
        if (c.font_kind == 2) {
            // The ratio sits 4 bytes past the padded characters: for 10 of them, 57 / 4 * 4 + 4 =
            // 60 in whole-number division.
            EXPECT_NEAR(0.625, model_float(r, txt + size_t((44 + n + 3) / 4 * 4 + 4), c.mvs), 1e-7);
        }
        EXPECT_EQ(c.mvs ? "40404040" : "20202020", hex(r, fixed + 4, 4));
        EXPECT_NEAR(-4.9 / c.units, model_float(r, trailer + 28, c.mvs), 1e-6 * std::fabs(-4.9 / c.units));
        free_cat_write_state(&ws);
    }
}

TEST(AnnotationElements, EntryPointsTwiceAtItself)
{
    cat_write_state *ws = create_cat_write_state();
    ws->next_index_addr = 300;
    ws->next_data_addr = 5001;
    ws->cur_layer = 7;
    ws->cur_colour = 5;
    unsigned char *entry = nullptr;
    int element = 0;
    ASSERT_EQ(0, build_cat_ann_index(ws, &entry, 352, 4, &element));
    const std::string e = ann_str(entry, 48);
    free(entry);
    EXPECT_EQ(5001, element);
    EXPECT_EQ(6, be16(e, 0));
    EXPECT_EQ(98, uint8_t(e[4]));
    EXPECT_EQ(1, uint8_t(e[5]));
    EXPECT_EQ(4, be16(e, 6));
    EXPECT_EQ(7, uint8_t(e[10]));
    EXPECT_EQ(0x80 | 0x67, uint8_t(e[12]));
    EXPECT_EQ(4, uint8_t(e[13]));
    EXPECT_EQ(2, uint8_t(e[14]));
    EXPECT_EQ(0, uint8_t(e[15]));
    // The low part is the record size in 8-byte words: 352 / 8 = 44 = 0x2C.
    EXPECT_EQ(0x0100002C, be32(e, 16));
    EXPECT_EQ(2, be16(e, 32));
    EXPECT_EQ(300, be32(e, 36));
    // Both words carry the entry's own address, 300 = 0x12C, below the high byte 0x7A.
    EXPECT_EQ(int32_t(0x7A00012C), be32(e, 40));
    EXPECT_EQ(int32_t(0x7A00012C), be32(e, 44));
    // The new entry's address also becomes the last one of chain 1.
    EXPECT_EQ(300, ws->chains[1].entries[ws->chains[1].last]);
    free_cat_write_state(&ws);
}

TEST_F(CatWriteTest, AnnotationTextsWrittenIntoAModelAreListed)
{
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        const std::string name = "annotations" + std::to_string(mvs) + ".model";
        std::vector<int> elements;
        int refused = 0;
        cwf_model m = model(name, mvs);
        m.writes = [&](cat_write_state *ws) {
            int model = 1, ier = 0, layer = 9, colour = 3;
            // The layer is set before the texts because the call names no element and counts for
            // those made afterwards; the colour is set per element and needs its id.
            set_cat_layer(ws, &model, &layer, &ier);
            const char *texts[] = {"12.5", "R10 TYP", "A"};
            for (const char *t : texts) {
                const double at[2] = {100, 50}, angle = 30;
                const int n = int(strlen(t));
                int element = 0;
                cat_create_annotation(ws, &model, &angle, at, &n, t, &element, &ier);
                if (ier != 0)
                    return ier;
                set_cat_colour(ws, &model, &element, &colour, &ier);
                elements.push_back(element);
            }
            // No characters, or more than one text holds: refused whole.
            for (int n : {0, CAT_ANN_MAX_CHARS + 1}) {
                const std::string t(size_t(n), 'X');
                const double at[2] = {0, 0}, angle = 0;
                // The odd starting value shows whether a refused call leaves the caller's element
                // untouched, which is counted together with the status 1994.
                int element = -5;
                cat_create_annotation(ws, &model, &angle, at, &n, t.c_str(), &element, &ier);
                refused += ier == 1994 && element == -5;
            }
            return 0;
        };
        cwf_result r = cwf_write_model(m);
        ASSERT_TRUE(r.ok()) << r.create << " " << r.writes << " " << r.close;
        EXPECT_EQ(2, refused);
        // The model is listed by a separate program, so the layer, colour and type checked here
        // come from the written file and not from the writer's state.
        program_run p = run_program(CAT_ELEMENTS_PROGRAM, {name}, scratch_.dir);
        ASSERT_EQ(0, p.exit_code) << p.output;
        for (int element : elements) {
            char line[160];
            snprintf(line, sizeof line, "element %6d  raw  98/1    type    98  layer   9  colour   3  show 1", element);
            EXPECT_NE(std::string::npos, p.output.find(line)) << line << "\n" << p.output;
        }
    }
}
