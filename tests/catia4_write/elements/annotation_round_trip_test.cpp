// Annotation texts written by the project's V4 writer and read back by the
// annotation text routines: characters, angle, height, length and
// positioning point, in millimetre and inch models of both forms.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/draft_decode/ann_texts.h"
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/elements/annotation_elements.h"

#include <cmath>

TEST_F(CatWriteTest, AnnotationTextsReadBackWithTheirAngleHeightAndPlace)
{
    const double pi = 3.141592654;
    for (int mvs : {0, 1})
        for (double units : {1.0, 25.4}) {
            SCOPED_TRACE(std::to_string(mvs) + " " + std::to_string(units));
            const std::string name = "texts" + std::to_string(mvs) + std::to_string(int(units)) + ".model";
            // Angle and justification, the anchor code of the reader.
            const double angles[4] = {0, 30, 30, 0};
            const int anchors[4] = {1, 5, 9, 3};
            std::vector<int> elements;
            cwf_model m = model(name, mvs, units);
            m.writes = [&](cat_write_state *ws) {
                int model = 1, ier = 0;
                for (int k = 0; k < 4; ++k) {
                    const double at[2] = {100, 50}, angle = angles[k];
                    ws->text_just_code = anchors[k];
                    const int n = 3;
                    int element = 0;
                    cat_create_annotation(ws, &model, &angle, at, &n, "ABC", &element, &ier);
                    if (ier != 0)
                        return ier;
                    elements.push_back(element);
                }
                return 0;
            };
            cwf_result r = cwf_write_model(m);
            ASSERT_TRUE(r.ok()) << r.create << " " << r.writes << " " << r.close;
            ASSERT_EQ(0, open_model(m.path));
            for (size_t k = 0; k < elements.size(); ++k) {
                const int context = 1, number = 1;
                ann_text_desc t = {};
                int status = -1;
                get_ann_text_catia(&context, &elements[k], &number, &t, &status);
                ASSERT_EQ(0, status);
                std::string chars(t.chars, size_t(t.count));
                if (mvs)
                    util_ebcdic_ascii(&chars[0], t.count, EBCDIC_TO_ASCII);
                EXPECT_EQ("ABC", chars);
                EXPECT_NEAR(angles[k], t.metrics[4], 1e-9);
                const double h = 3.5 / units;
                EXPECT_NEAR(h, t.metrics[1], 1e-6 * h);
                EXPECT_NEAR(h * (0.7285714 * 3 + 0.2 * 2), t.metrics[0], 1e-6 * h);
                EXPECT_EQ(17, t.type_code);
                EXPECT_STREQ("DSUS", t.font);
                EXPECT_EQ(1, t.mode);
                // The text's centre from its anchor at (100, 50), turned by
                // its angle: the offset of the anchor code's table.
                const double a = angles[k] * pi / 180, l = t.metrics[0];
                const int column = (anchors[k] - 1) / 3, row = (anchors[k] - 1) % 3;
                // The stored height is a 4-byte real: the offset takes it as read.
                const double u = (1 - column) * l / 2, v = (row - 1) * t.metrics[1] / 2;
                EXPECT_NEAR(100 + u * std::cos(a) - v * std::sin(a), t.positions[0], 1e-9) << anchors[k];
                EXPECT_NEAR(50 + u * std::sin(a) + v * std::cos(a), t.positions[1], 1e-9) << anchors[k];
            }
        }
}
