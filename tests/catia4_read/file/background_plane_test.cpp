// The background plane of a model: the number in bytes 10-11 of the INDEX
// entry that MODEL 612 names, or, when those are zero and the entry is a
// view, the view number in its bytes 6-7 (the layout the project's model
// file writer uses).
#include "tests/catia4_read/model_fixture.h"

TEST_F(ModelFileTest, BackgroundPlaneFromEitherPlaceOfTheViewEntry)
{
    struct {
        int type, bytes_6_7, bytes_10_11, expected;
    } cases[] = {
        {30, 3, 2, 2},  // the number where the reader has always taken it
        {30, 3, 0, 3},  // a view with its number at bytes 6-7
        {30, 0, 0, 0},
        {4, 3, 0, 0},  // not a view: bytes 6-7 mean something else
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.bytes_6_7) + " " + std::to_string(c.bytes_10_11));
        reset_cat_state();
        for (int form : {TMW_AIX, TMW_MVS}) {
            tmw_model m;
            m.form = form;
            m.bpln_number = c.bytes_10_11;
            tmw_element e;
            e.type = c.type;
            e.plane = c.bytes_6_7;
            tmw_sub_record ident{1, {}};
            tmw_put_text(ident.data, "*VU1", 8, form);
            e.subs.push_back(ident);
            m.elements.push_back(e);
            m.bpln_dw = 1;  // the element's entry is the first of the INDEX
            tmw_file f;
            tmw_add_model(f, m);
            tmw_end_models(f);
            reset_cat_state();
            ASSERT_EQ(0, open(write(f), 1));
            int bpln = -1;
            get_cat_cur_bpln(&bpln);
            EXPECT_EQ(c.expected, bpln);
        }
    }
}
