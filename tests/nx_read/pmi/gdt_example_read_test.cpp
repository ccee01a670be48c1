// The GD&T of the PMI example's block (tests/support/nx/nx_gdt_example.h)
// read as GD&T, in a millimetre and an inch part: each GD&T object's record
// against what the NX stand-in's part holds, the datum and target shown by
// no display instance at their face or point, the one shown at its text, the
// multiple datum as its label between its members.
#include "nx_read/core/gdt_info.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_gdt_example.h"
#include "tests/support/nx/nx_pmi_example.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class GdtExampleRead : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        translator_options.read_pmi = 2;  // read_gdt
    }
    void TearDown() override
    {
        UF_PART_close_all();
        NxReadTest::TearDown();
    }
    // The dimension2 entries read from `tag`, in order.
    std::vector<const dimension2 *> records_of(tag_t tag) const
    {
        std::vector<const dimension2 *> out;
        for (int i = 0; i < store_.num_ents; i++) {
            const gco_data &e = store_.gco_data[i];
            if (e.he_id == (int32_t)tag && e.header && e.header->entity_type == DIMENSION2 && e.entity)
                out.push_back(static_cast<const dimension2 *>(e.entity));
        }
        return out;
    }
};

// Every sub-text's characters of a record, each sub-text ended by '|'
// (codes below 256 only).
std::string record_text(const dimension2 *d)
{
    std::string out;
    for (int t = 0; d && t < d->ntext; t++)
        for (int k = 0; d->text[t] && k < d->text[t]->nstxt; k++) {
            const dim2_subtext *s = d->text[t]->stxt[k];
            for (int c = 0; s && s->string && c < s->string->nchars; c++)
                out += (char)(s->string->gco_chars[c] & 0xff);
            out += '|';
        }
    return out;
}

size_t count_of(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        n++;
    return n;
}

TEST_F(GdtExampleRead, EveryObjectAgainstThePart)
{
    for (int units : {1, 2}) {
        SCOPED_TRACE(units);
        UF_PART_close_all();
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        nxb_pmi_example pmi;
        nxb_gdt_example g;
        ASSERT_EQ(0, nxb_build_pmi_example(path("gdt.prt"), units, false, &pmi));
        ASSERT_EQ(0, nxb_add_gdt_example(pmi, &g));
        const double height = units == 2 ? 0.125 : 3.5;  // part units
        tag_t part = UF_PART_ask_display_part(), object = NULL_TAG;
        int objects = 0;
        while (UF_OBJ_cycle_objs_in_part(part, UF_gdt_type, &object) == 0 && object != NULL_TAG) {
            ASSERT_EQ(0, RD_GDT_info_UG(object, 0, &store_)) << progress();
            objects++;
        }
        EXPECT_GT(objects, 0);

        // The shown texts' origins, from NX.
        auto shown_at = [](tag_t instance, double at[3]) {
            tag_t *curves = nullptr, *texts = nullptr;
            int ncurves = 0, ntexts = 0;
            ASSERT_EQ(0, UF_GDT_ask_tags(instance, &curves, &ncurves, &texts, &ntexts));
            ASSERT_GT(ntexts, 0);
            ASSERT_EQ(0, UF_DRF_ask_origin(texts[0], at));
            UF_free(curves);
            UF_free(texts);
        };
        double a_at[3], rect_at[3];
        shown_at(g.datum_symbol, a_at);
        shown_at(g.target_symbol, rect_at);
        struct Want {
            const char *name;
            tag_t tag;
            const double *at;  // part units
            const char *text;  // a sub-text the record holds
        };
        const double b_at[3] = {10, 5, 0}, point_at[3] = {1, 1.5, 5};  // the bottom face's middle; the target
        // The multiple datum's label between its members.
        const double ab_at[3] = {0.5 * (a_at[0] + b_at[0]), 0.5 * (a_at[1] + b_at[1]), 0.5 * (a_at[2] + b_at[2])};
        const Want wants[] = {{"A", g.a, a_at, "A|"},
                              {"B", g.b, b_at, "B|"},
                              {"A-B", g.ab, ab_at, "A-B|"},
                              {"A1", g.point_target, point_at, "A1|"},
                              {"B2", g.rect_target, rect_at, "B2|"}};
        for (const Want &w : wants) {
            SCOPED_TRACE(w.name);
            std::vector<const dimension2 *> records = records_of(w.tag);
            ASSERT_EQ(1u, records.size()) << progress();
            const dimension2 *d = records[0];
            ASSERT_GE(d->ntext, 1);
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(w.at[k], d->text[0]->origin[k], 1e-9) << k;  // part units
            const std::string text = record_text(d);
            EXPECT_NE(std::string::npos, text.find(w.text)) << text;
            for (int t = 0; t < d->ntext; t++)
                for (int k = 0; k < d->text[t]->nstxt; k++)
                    EXPECT_NEAR(height, d->text[t]->stxt[k]->params.height, 1e-12) << t << " " << k;
        }
        // The rectangular target's size once, as NX shows it.
        EXPECT_EQ(1u, count_of(record_text(records_of(g.rect_target)[0]), "10X5")) << progress();

        // The position frame: its size's code, its three rows and the size.
        std::vector<const dimension2 *> frames = records_of(g.position);
        ASSERT_EQ(1u, frames.size());
        const std::string rows = record_text(frames[0]);
        EXPECT_EQ(5, frames[0]->ntext) << rows;
        // Each cell a sub-text of its own, a zone or a size after its sign.
        std::vector<std::string> cells;
        size_t from = 0;
        for (size_t bar = rows.find('|'); bar != std::string::npos; from = bar + 1, bar = rows.find('|', from)) {
            std::string cell = rows.substr(from, bar - from);
            while (!cell.empty() && (unsigned char)cell[0] >= 0x80)
                cell.erase(0, 1);
            cells.push_back(cell);
        }
        for (const char *cell : {"0.1", "0.2", "0.3", "A-B", "B", "6 +0.1/-0.1"})
            EXPECT_EQ(1, std::count(cells.begin(), cells.end(), std::string(cell))) << cell << " in " << rows;
        EXPECT_EQ(2, std::count(cells.begin(), cells.end(), std::string("A"))) << rows;

        // The circularity frame, shown by no display instance, keeps its
        // value and writes its row from it at the middle of the hole's
        // side (its face's parameter box), in the part's character size.
        std::vector<const dimension2 *> round = records_of(g.circularity);
        ASSERT_EQ(1u, round.size());
        ASSERT_GE(round[0]->nvals, 1);
        EXPECT_NEAR(0.02, round[0]->value[0], 1e-12);
        ASSERT_EQ(1, round[0]->ntext) << record_text(round[0]);
        const std::string row = record_text(round[0]);
        EXPECT_NE(std::string::npos, row.find("|0.02|")) << row;
        double uv[4], param[2], side[3], u1[3], v1[3], u2[3], v2[3], n[3], radii[2];
        ASSERT_EQ(0, UF_MODL_ask_face_uv_minmax(g.hole_face, uv));
        param[0] = 0.5 * (uv[0] + uv[1]), param[1] = 0.5 * (uv[2] + uv[3]);
        ASSERT_EQ(0, UF_MODL_ask_face_props(g.hole_face, param, side, u1, v1, u2, v2, n, radii));
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(side[k], round[0]->text[0]->origin[k], 1e-9) << k;  // part units
        for (int k = 0; k < round[0]->text[0]->nstxt; k++)
            EXPECT_NEAR(height, round[0]->text[0]->stxt[k]->params.height, 1e-12) << k;
        EXPECT_TRUE(logged("is shown by no display instance - its 1 row(s) are written from its values")) << progress();
    }
}

// A frame shown by no display instance whose feature gives no place keeps
// its values without texts and says so.
TEST_F(GdtExampleRead, AFrameWithoutInstanceOrPlaceIsSaid)
{
    nxb_pmi_example pmi;
    nxb_gdt_example g;
    ASSERT_EQ(0, nxb_build_pmi_example(path("gdt.prt"), 1, false, &pmi));
    ASSERT_EQ(0, nxb_add_gdt_example(pmi, &g));
    nx_test_fail_next("UF_MODL_ask_face_uv_minmax", NX_ERR_NOT_SUPPORTED);
    nx_test_fail_next("UF_MODL_ask_face_data", NX_ERR_NOT_SUPPORTED);
    ASSERT_EQ(0, RD_GDT_info_UG(g.circularity, 0, &store_)) << progress();
    std::vector<const dimension2 *> round = records_of(g.circularity);
    ASSERT_EQ(1u, round.size());
    EXPECT_EQ(0, round[0]->ntext);
    EXPECT_TRUE(logged("is shown by no display instance - its 1 row(s) are read as values without texts"))
        << progress();
}

}  // namespace
