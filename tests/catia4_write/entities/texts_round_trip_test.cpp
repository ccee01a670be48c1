// Texts, constraint points and axis systems written through the fixture in
// both forms and read back with the project's reader: each text's
// characters, position, angle, size and font; each constraint point set
// field by field; each axis system's directions, origin and handedness.
#include "tests/catia4_write/text_fixtures.h"
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/text_block_layout.h"
#include "catia4_read/wire/decode_words.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_write/entities/cst_axis_writers.h"
#include "catia4_write/entities/text_writer.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_design.h"

#include <cmath>
#include <memory>

namespace {
struct rt_text {
    std::vector<std::string> lines;
    double angle;  // degrees
    int note;      // written as a one-block DIMENSION2 note
};

// The one-line texts cover the filling of the characters to double words: one character, eight
// that just fill one, and nine that need a second. The text of three lines takes the other way of
// placing, one element per line.
const rt_text k_rt_texts[] = {
    {{"A"}, 0, 0},
    {{"ABCDEFGH"}, 90, 1},
    {{"ABCDEFGHI"}, -30, 1},
    {{"ONE", "TWO", "THREE"}, -30, 0},
};

// A block of the element's sub-record 4 as the reader finds it: the text,
// its position, angle, size and font.
struct read_text {
    std::string chars;
    double position[3];
    int angle, size;
    std::string font;
};

// Characters and position come through the reader's get_cat_text; angle, size and font are taken
// from the bytes of the block itself. False means that the element gave no text or no sub-record
// 4, and t may then be partly filled.
bool read_text_block(int element, read_text *t)
{
    char text[256];
    unsigned char values[24];
    if (get_cat_text(0, element, sizeof text, text, values) != 0)
        return false;
    t->chars = text;
    for (int k = 0; k < 3; ++k)
        t->position[k] = util_read_model_double(values + 8 * k);
    // The last sub-record 4 holds the text, after a point's identifier display.
    int length = 0, status = 0;
    unsigned char *b = nullptr;
    for (int n = 1; n <= 2; ++n) {
        int next_length = 0;
        unsigned char *next = read_cat_sub_record(cat_record_of(element), 4, n, &next_length, &status);
        if (!next)
            break;
        free(b);
        b = next;
        length = next_length;
    }
    if (!b)
        return false;
    const int nchars = get_cat_half(util_get_be_int(b + 32), 2);
    t->angle = cat_text_block_angle(util_get_be_int(b + 36));
    // The characters start at byte 40 and are filled up to whole double words: 8 characters put
    // the attributes at byte 48, 9 put them at 56.
    const int a = 40 + 8 * ((nchars + 7) / 8);
    // These stand for a block that ends before its 64 bytes of attributes.
    t->size = 1;
    t->font = "CHR_DSUS";
    if (a + 64 <= length) {
        // The size code is spread over two bytes, one among the attributes and one in the block's
        // head.
        t->size = cat_text_block_size(b[a + 2], b[7]);
        std::string font(reinterpret_cast<const char *>(b + a + 8), 8);
        // The font name is converted only when the model is in MVS form and the name is not
        // already ASCII; converting an ASCII name would garble it.
        if (translator_options.mvs && !cat_text_font_is_ascii(b + a + 8, 1))
            util_ebcdic_ascii(&font[0], 8, EBCDIC_TO_ASCII);
        // A name of blanks only gives an empty string: find_last_not_of returns npos, and npos + 1
        // is 0.
        t->font = font.substr(0, font.find_last_not_of(' ') + 1);
    }
    free(b);
    return true;
}

// Rows of a rotation by the angle (degrees) about z, tilted about x.
void turned(double angle, double orient[9])
{
    // The result is rx * rz, with a fixed tilt of 36 degrees. The tilt takes the text plane out of
    // XY, so that a position left untransformed does not pass for a transformed one. The columns
    // are the images of the local axes: for angle 0 the local y axis goes to (0, cos 36, sin 36).
    double a = angle * M_PI / 180, b = M_PI / 5;
    const double rz[9] = {std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1};
    const double rx[9] = {1, 0, 0, 0, std::cos(b), -std::sin(b), 0, std::sin(b), std::cos(b)};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            orient[3 * i + j] = 0;
            for (int k = 0; k < 3; ++k)
                orient[3 * i + j] += rx[3 * i + k] * rz[3 * k + j];
        }
}

struct rt_axis {
    const char *name;
    double z_sign;
    int layer;
    char visible;
};
const rt_axis k_rt_axes[] = {{"FRAME_A", 1, 3, 'y'}, {nullptr, -1, 7, 'n'}, {"LEFTY", -1, 0, 'y'}};
}  // namespace

class TextsRoundTrip : public CatWriteTest {
protected:
    // Writes the texts, constraint points and axes; the elements of each
    // text line, constraint set and axis go to the lists.
    void write_all(const std::string &name, int mvs, int point_ids)
    {
        // The store has to outlive the writing, because check_csts compares with its records. The
        // lists start empty, as the test calls this once for each combination of form and point
        // identifiers.
        store_.reset(new test_store);
        texts_.clear();
        csts_.clear();
        axes_.clear();
        cwf_model m = model(name, mvs);
        m.options = [point_ids](cat_write_options *o) {
            o->text_angle = 1;
            o->point_ids = point_ids;
        };
        m.writes = [this](cat_write_state *ws) {
            int model = 1;
            for (const rt_text &t : k_rt_texts) {
                std::vector<std::vector<int32_t>> lines;
                for (const std::string &l : t.lines)
                    lines.push_back(store_codes(l));
                double orient[9];
                turned(t.angle, orient);
                const double origin[3] = {10, 20, 5};
                // A note takes its angle in radians and a TEXT in degrees; mixing them up would
                // turn -30 degrees into -30 radians.
                int id = t.note ? store_->add(DIMENSION2,
                                              make_test_note(lines, origin, 5, 1.5, t.angle * M_PI / 180, orient))
                                : store_->add(TEXT, make_test_text(lines, origin, 5, 1.5, t.angle, orient));
                int count = 0, *ids = nullptr;
                int r = wr_txt_catia(ws, &model, store_->at(id), &count, &ids);
                texts_.push_back(std::vector<int>(ids, ids + count));
                free(ids);
                if (r != 0)
                    return r;
            }
            const cst_point_code codes[3] = {{1, 0, 0}, {0, 0, 101}, {2, 0, 110}};
            // Each point takes as many values as its code asks for: code 0 its three coordinates,
            // code 101 also one vector and a curvature, 7 in all, and code 110 two vectors, 9 in
            // all. That makes the 19 values here.
            const double values[] = {1, 2, 3, 4, 5, 6, 0, 0, 1, 0.125, -7, 8.5, 9, 1, 0, 0, 0, 1, 0};
            for (int inv : {0, 1}) {
                int id = store_->add(CST, create_cst(CST_FULL, 3, inv, codes, values), 5);
                int element = 0;
                int r = wr_cst_catia(ws, &model, store_->at(id), &element);
                csts_.push_back(element);
                if (r != 0)
                    return r;
            }
            for (const rt_axis &a : k_rt_axes) {
                double orient[9];
                turned(37, orient);
                // These offsets are sums of a few powers of two, so both number forms hold them
                // exactly and they are later compared without a tolerance.
                const double offset[3] = {-1.25, 1e4, 3.5}, scale[3] = {1, 1, 1};
                // turned gives a rotation; negating its third row alone changes the sign of the
                // determinant and so makes the system left-handed.
                for (int k = 6; k < 9; ++k)
                    orient[k] *= a.z_sign;
                int id = store_->add(ESPACE, create_espace(1800, a.name, offset, scale, orient), a.layer, a.visible);
                int element = 0;
                int r = wr_axis_catia(ws, &model, store_->at(id), &element);
                axes_.push_back(element);
                if (r != 0)
                    return r;
            }
            return 0;
        };
        cwf_result r = cwf_write_model(m);
        ASSERT_TRUE(r.ok()) << r.create << " " << r.writes << " " << r.close;
    }

    void check_texts()
    {
        for (size_t i = 0; i < texts_.size(); ++i) {
            const rt_text &t = k_rt_texts[i];
            ASSERT_EQ(t.lines.size(), texts_[i].size());
            double orient[9];
            turned(t.angle, orient);
            for (size_t l = 0; l < t.lines.size(); ++l) {
                SCOPED_TRACE(t.lines[l]);
                read_text r;
                ASSERT_TRUE(read_text_block(texts_[i][l], &r));
                EXPECT_EQ(t.lines[l], r.chars);
                EXPECT_EQ(int(t.angle), r.angle);
                EXPECT_EQ("DSDC", r.font);
                // One line: size code 5 from the height, a TEXT at its own
                // origin, a note at its origin in model axes; more lines:
                // size code 2, each at its line's point.
                EXPECT_EQ(t.lines.size() == 1 ? 5 : 2, r.size);
                double expect[3] = {10, 20, 5};
                // A one-line TEXT keeps the origin (10, 20, 5) although it has a tilted
                // orientation; for the other texts orient is applied to it, each row giving one
                // model coordinate.
                if (t.lines.size() > 1 || t.note) {
                    // The feed is a unit vector in the text's own plane, across the line: at -30
                    // degrees it is (-0.5, -0.866, 0). Its z is 0, so d leaves out the third
                    // column of orient. With 5 * 1.5 = 7.5 per line, THREE lies 15 units from ONE.
                    const double a = t.angle * M_PI / 180, feed[3] = {std::sin(a), -std::cos(a), 0};
                    double p[3], d[3];
                    for (int k = 0; k < 3; ++k) {
                        p[k] = orient[3 * k] * 10 + orient[3 * k + 1] * 20 + orient[3 * k + 2] * 5;
                        d[k] = orient[3 * k] * feed[0] + orient[3 * k + 1] * feed[1];
                    }
                    for (int k = 0; k < 3; ++k)
                        expect[k] = p[k] + d[k] * 7.5 * double(l);
                }
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(expect[k], r.position[k], 1e-12 * (1 + std::fabs(expect[k]))) << k;
            }
        }
    }

    void check_csts()
    {
        for (size_t i = 0; i < csts_.size(); ++i) {
            gco_data e;
            ASSERT_EQ(0, read_back_entity(csts_[i], &e));
            ASSERT_EQ(CST, e.header->entity_type);
            const cst *got = static_cast<const cst *>(e.entity);
            // This relies on write_all adding the constraint sets one after the other, in the
            // order of csts_.
            const cst *want = static_cast<const cst *>(store_->at(store_csts_first() + int(i))->entity);
            EXPECT_EQ(want->num_points, got->num_points);
            EXPECT_EQ(want->inv_dir, got->inv_dir);
            // A differing count fails above without ending the test, so the loop stops at the
            // smaller one to stay inside both arrays.
            for (int p = 0; p < want->num_points && p < got->num_points; ++p) {
                const cst_point_block &a = want->cst_pt_blk[p], &b = got->cst_pt_blk[p];
                EXPECT_EQ(a.constraints, b.constraints);
                EXPECT_EQ(a.pt_lock_con, b.pt_lock_con);
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(a.cst_pt[k], b.cst_pt[k]);
                for (int v = 0; v < cst_vector_count(a.constraints); ++v) {
                    EXPECT_EQ(a.cst_vec[v].i, b.cst_vec[v].i);
                    EXPECT_EQ(a.cst_vec[v].j, b.cst_vec[v].j);
                    EXPECT_EQ(a.cst_vec[v].k, b.cst_vec[v].k);
                }
                // The curvature is a pointer and may be null. Values are compared when both sides
                // have one; otherwise both must be without.
                if (a.cst_crv && b.cst_crv) {
                    EXPECT_EQ(*a.cst_crv, *b.cst_crv);
                } else {
                    EXPECT_EQ(a.cst_crv == nullptr, b.cst_crv == nullptr);
                }
            }
            free_read_back(&e);
        }
    }

    // Entries are numbered from 0, so with four texts ahead of it the first constraint set is
    // entry 4. Without any set the result is -1, which is no valid index.
    int store_csts_first()
    {
        for (size_t i = 0; i < store_->entries.size(); ++i)
            if (store_->entries[i].header->entity_type == CST)
                return int(i);
        return -1;
    }

    void check_axes()
    {
        for (size_t i = 0; i < axes_.size(); ++i) {
            const rt_axis &a = k_rt_axes[i];
            SCOPED_TRACE(i);
            int element = axes_[i], model = 1, type = 0, subtype = 0, spare = 0, lmat = 0, status = 0;
            cirtps(&model, &element, &type, &subtype, &spare, &status);
            EXPECT_EQ(8, type);
            cirsiz(0, element, &lmat, &status);
            ASSERT_EQ(0, status);
            // Nine direction values and three of the origin are read below, so a shorter element
            // must stop the test here.
            ASSERT_GE(lmat, 12);
            std::vector<double> raw(static_cast<size_t>(lmat));
            dr_cat_data(&model, &element, &lmat, raw.data(), &status);
            ASSERT_EQ(0, status);
            double d[12];
            ASSERT_TRUE(cat_desc_doubles(raw.data(), 0, 12, d));
            double orient[9];
            turned(37, orient);
            // X, Y, then the stored third axis: the unit X x Y, negated for
            // a left-handed system, so that it is the source's Z row.
            for (int k = 0; k < 9; ++k)
                EXPECT_NEAR(orient[k] * (k >= 6 ? a.z_sign : 1), d[k], 1e-12) << k;
            EXPECT_EQ(-1.25, d[9]);
            EXPECT_EQ(1e4, d[10]);
            EXPECT_EQ(3.5, d[11]);
            int entry = cat_entry_of_element(element), byte15 = 0;
            // Byte 15 of the INDEX entry marks the handedness: 48 for left, 32 for right.
            ASSERT_EQ(0, cat_read_byte(CAT_BLOCK_INDEX, int64_t(entry) + 15, &byte15));
            EXPECT_EQ(a.z_sign < 0 ? 48 : 32, byte15);
            // Layer and show start at -1, which is never expected, so a call that sets nothing is
            // noticed; a start of 0 would pass for LEFTY's layer.
            int layer = -1, show = -1, pick = 0, colour = -1, blank = 0, thickness = 0, line = 0, st = 0;
            cirlay(0, element, &layer, &st);
            EXPECT_EQ(a.layer, layer);
            cirvis(0, element, &show, &pick, &colour, &blank, &thickness, &line, &st);
            EXPECT_EQ(a.visible == 'n' ? 0 : 1, show);
            int length = 0, ier = 0;
            char ident[CAT_IDENT_SIZE];
            get_ident(&model, &element, &length, ident, &ier);
            std::string id(ident, size_t(length));
            // The identifier is filled with blanks to eight characters: FRAME_A gets one and LEFTY
            // three.
            EXPECT_EQ(a.name ? std::string(a.name) + std::string(8 - strlen(a.name) % 8, ' ') : "*AXI2   ", id);
        }
    }

    std::unique_ptr<test_store> store_;
    std::vector<std::vector<int>> texts_;
    std::vector<int> csts_, axes_;
};

TEST_F(TextsRoundTrip, TextsConstraintsAndAxesReadBackInBothForms)
{
    for (int mvs : {0, 1})
        for (int point_ids : {0, 1}) {
            SCOPED_TRACE(std::to_string(mvs) + " " + std::to_string(point_ids));
            const std::string name = "rt" + std::to_string(mvs) + std::to_string(point_ids) + ".model";
            write_all(name, mvs, point_ids);
            // The checks read from the open model and compare with what write_all kept, so both
            // steps must come before them.
            ASSERT_EQ(0, open_model(path(name)));
            check_texts();
            check_csts();
            check_axes();
            if (mvs == 0 && point_ids == 0) {
                program_run r = run_program(CAT_ELEMENTS_PROGRAM, {name}, scratch_.dir);
                ASSERT_EQ(0, r.exit_code) << r.output;
                // Each axis with its layer, show state and identifier; each
                // constraint set decoded.
                for (size_t i = 0; i < axes_.size(); ++i) {
                    char line[160];
                    // The blank at the end of the expected text closes the identifier, so a longer
                    // one with the same start does not match.
                    snprintf(
                        line, sizeof line,
                        "element %6d  raw   8/1    type     8  layer %3d  colour   0  show %d  size 12\n  ident %s ",
                        axes_[i], k_rt_axes[i].layer, k_rt_axes[i].visible == 'n' ? 0 : 1,
                        k_rt_axes[i].name ? k_rt_axes[i].name : "*AXI2");
                    EXPECT_NE(std::string::npos, r.output.find(line)) << line << r.output;
                }
                // This is the set written second, with inv_dir 1. Code 0 lists no more than the
                // coordinates, while code 101 adds a vector and the value 0.125.
                EXPECT_NE(std::string::npos, r.output.find("  ident *CST2  packed -\n  values cst inverted 1 | lock 1 "
                                                           "code 0 at 1 2 3 | lock 0 code 101 at 4 5 6 vector 0 0 1 "
                                                           "value 0.125 | lock 2 code 110"))
                    << r.output;
            }
        }
}
