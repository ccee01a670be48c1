// Points written with the element record builders, read back with the
// project's reader in both forms: coordinates, layer, colour (packed from
// the default table or the start part's), show state and identifier, and
// the element listing of cat_elements.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_write/file/colour_table.h"
#include "catia4_write/file/start_part.h"
#include "gco/records/rec_point.h"
#include "tools/cat_element_lines.h"

#include <cmath>

namespace {
struct test_point {
    double xyz[3];
    int layer, colour, show;
};

const test_point k_points[] = {
    {{1.5, -2.25, 1e6}, 0, 0, 1},      {{0, 0, 0}, 254, 2, 1},      {{-1e-7, 3.0, 4.0}, 254, 34, 0},
    {{123.456, 0.1, -7.0}, 0, 125, 0}, {{9.0, 9.0, 9.0}, 7, 21, 1},
};

// The reader's packed colour of a colour index of the model opened last.
int packed_of(int index)
{
    int model = 1, colour = index;
    get_cat_colour(&model, &colour);
    return colour;
}
}  // namespace

class PointsRoundTrip : public CatWriteTest {
protected:
    // Writes the points (the first two numbered *PT9999 and *PT10000) and
    // records the writer's colours of their indexes.
    void write_points(cwf_model m)
    {
        m.writes = [this](cat_write_state *ws) {
            ws->ident_counters[CAT_ID_PT] = 9999;
            for (const test_point &p : k_points) {
                int element = 0;
                int r = write_test_point(ws, p.xyz, p.layer, p.colour, p.show, &element);
                if (r != 0)
                    return r;
                elements_.push_back(element);
                int model = 1, index = p.colour, ier = 0;
                double rgb[3] = {0, 0, 0};
                get_cat_write_colour_rgb(ws, &model, &index, &rgb[0], &rgb[1], &rgb[2], &ier);
                written_rgb_.push_back({rgb[0], rgb[1], rgb[2]});
            }
            return 0;
        };
        cwf_result r = cwf_write_model(m);
        ASSERT_TRUE(r.ok()) << r.create << " " << r.writes << " " << r.close;
    }

    // Reads every point back and compares it with what was written.
    void check_points(const std::string &file, int mvs)
    {
        ASSERT_EQ(0, open_model(file));
        EXPECT_EQ(mvs, translator_options.mvs);
        for (size_t i = 0; i < elements_.size(); ++i) {
            SCOPED_TRACE(i);
            const test_point &p = k_points[i];
            int element = elements_[i], model = 1, layer = -1, show = -1, pick = 0, colour = -1, blank = 0,
                thickness = 0, line = 0, st = 0;
            cirlay(0, element, &layer, &st);
            EXPECT_EQ(0, st);
            EXPECT_EQ(p.layer, layer);
            cirvis(0, element, &show, &pick, &colour, &blank, &thickness, &line, &st);
            EXPECT_EQ(p.show, show);
            EXPECT_EQ(p.colour, colour);
            int length = 0, ier = 0;
            char ident[CAT_IDENT_SIZE];
            get_ident(&model, &element, &length, ident, &ier);
            std::string id(ident, size_t(length));
            EXPECT_EQ(i == 0   ? "*PT9999 "
                      : i == 1 ? "*PT10000        "
                               : "*PT1000" + std::to_string(i - 1) + "        ",
                      id);
            // The coordinates, as the reader decodes them.
            gco_data e;
            ASSERT_EQ(0, read_back_entity(element, &e));
            ASSERT_EQ(POINT, e.header->entity_type);
            const point *q = static_cast<const point *>(e.entity);
            EXPECT_EQ(p.xyz[0], q->x);
            EXPECT_EQ(p.xyz[1], q->y);
            EXPECT_EQ(p.xyz[2], q->z);
            free_read_back(&e);
            if (p.colour > 0) {
                // The reader packs each fraction into 0-255.
                int packed = packed_of(p.colour);
                const int parts[3] = {(packed >> 16) & 255, (packed >> 8) & 255, packed & 255};
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(written_rgb_[i][size_t(k)] * 255, parts[k], 1.0) << p.colour << " " << k;
            }
        }
    }

    std::vector<int> elements_;
    std::vector<std::vector<double>> written_rgb_;
};

TEST_F(PointsRoundTrip, PointsOfBothFormsReadBack)
{
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        elements_.clear();
        written_rgb_.clear();
        write_points(model(mvs ? "mvs.model" : "aix.model", mvs));
        check_points(path(mvs ? "mvs.model" : "aix.model"), mvs);
        // cat_elements lists each point with its layer, colour, show state
        // and identifier.
        program_run r = run_program(CAT_ELEMENTS_PROGRAM, {mvs ? "mvs.model" : "aix.model"}, scratch_.dir);
        ASSERT_EQ(0, r.exit_code) << r.output;
        for (size_t i = 0; i < elements_.size(); ++i) {
            const test_point &p = k_points[i];
            char line[160];
            snprintf(line, sizeof line,
                     "element %6d  raw   1/0    type     1  layer %3d  colour %3d  show %d  size 3\n", elements_[i],
                     p.layer, p.colour, p.show);
            EXPECT_NE(std::string::npos, r.output.find(line)) << line << r.output;
        }
        EXPECT_NE(std::string::npos, r.output.find("  ident *PT9999  packed -\n")) << r.output;
        EXPECT_NE(std::string::npos, r.output.find("  values point 1.5 -2.25 1000000\n")) << r.output;
    }
}

TEST_F(PointsRoundTrip, PackedColoursComeFromTheStartPartsTable)
{
    // A start part whose table makes colour 34 pure blue.
    cwf_model sp_model = model("sp.model");
    sp_model.options = [](cat_write_options *o) { o->override_colour = 1; };
    sp_model.writes = [](cat_write_state *ws) {
        int model = 1, index = 34, ier = 0;
        double r = 0, g = 0, b = 100;
        set_cat_colour_rgb(ws, &model, &index, &r, &g, &b, &ier);
        return ier;
    };
    ASSERT_TRUE(cwf_write_model(sp_model).ok());
    cat_start_part sp{};
    ASSERT_EQ(0, open_start_part(&sp, path("sp.model").c_str(), 0));
    cwf_model m = model("p.model");
    m.start_part = &sp;
    write_points(m);
    close_start_part(&sp);
    EXPECT_EQ(std::vector<double>({0, 0, 1}), written_rgb_[2]);
    check_points(path("p.model"), 0);
    EXPECT_EQ(0x0000FF, packed_of(34));
}
