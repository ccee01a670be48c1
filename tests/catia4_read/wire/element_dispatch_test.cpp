// Element decoding through dr_cat_data and dr_cat_ent on models written by
// the test-support writer: one store entry per simple kind with its header,
// the failure message of every reader type, and the diagnostic program's
// decoded values, the same for AIX and MVS models.
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/wire/element_iteration.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/store/store.h"
#include "tests/catia4_read/model_fixture.h"
#include "tests/support/cat/cat_poly_segments.h"
#include "tools/cat_element_lines.h"

#include <cstdlib>
#include <map>
#include <vector>

namespace {
// The entity goes first, while the header that names its type still exists. Attributes are handled
// apart from the header, since an entry can carry them without having one. An entry that was never
// filled passes through untouched.
void release(gco_data &e)
{
    if (e.header) {
        free_gco_entity(&e, 0);
        free_entity_header(&e.header);
    }
    if (e.attributes)
        free_attributes(&e.attributes);
}

// The identifier of an element of an AIX model, without its padding.
std::string name_of(const tmw_element &e)
{
    // The first sub-record holds the identifier. When it has no blank, find returns npos and
    // substr keeps the whole text.
    std::string n(e.subs[0].data.begin(), e.subs[0].data.end());
    return n.substr(0, n.find(' '));
}
}  // namespace

// The tests take the path of the reader itself: a model is written and opened, the element's data
// address leads to its type and size, dr_cat_data copies the description into a buffer and
// dr_cat_ent turns that into a store entry.
class DispatchTest : public ModelFileTest {
protected:
    // The reader type that decoding goes by: a curve whose segment is a
    // conic reads as a general conic.
    static int reader_type(const tmw_element &e)
    {
        // The call takes its arguments by address, so even the constant model number needs a
        // variable. The data address comes from the element and is valid only after the model has
        // been loaded.
        int model = 1, jent = e.data_dw, type = 0, subtype = 0, spare = 0, ier = 0;
        cirtps(&model, &jent, &type, &subtype, &spare, &ier);
        EXPECT_EQ(0, ier);
        return type;
    }

    // Fetches and decodes element e; the entry is the caller's to release.
    int decode(const tmw_element &e, int layer, gco_data *entry)
    {
        int model = 1, jent = e.data_dw, lmat = 0, ier = 0;
        // The size must be asked for first, because the buffer for dr_cat_data is made from it.
        // The checks in this helper are EXPECTs, as ASSERT cannot be used in a function that
        // returns a value.
        cirsiz(0, jent, &lmat, &ier);
        EXPECT_EQ(0, ier);
        // At least one word is allocated, since data() of an empty vector may be null.
        std::vector<double> xmat(size_t(lmat > 0 ? lmat : 1));
        dr_cat_data(&model, &jent, &lmat, xmat.data(), &ier);
        EXPECT_EQ(0, ier);
        // The subtype is fixed at 1 here. The layer and the letter g end up in the entry's header,
        // where the first test looks for them.
        return dr_cat_ent(model, jent, xmat.data(), lmat, reader_type(e), 1, layer, 'g', entry);
    }
};

TEST_F(DispatchTest, EveryElementOfTheSimpleKindsBecomesOneEntry)
{
    tmw_model m = tmw_simple_kinds_model("KINDS", TMW_AIX);
    load_model(m);
    // Identifier -> entity type and, for conics, the kind letter.
    const std::map<std::string, std::pair<int, char>> expected = {
        {"PT1", {POINT, 0}},    {"PT2", {POINT, 0}},    {"LN1", {STRING, 0}},   {"LN2", {STRING, 0}},
        {"PLN1", {PLANE, 0}},   {"CIR1", {CONIC, 'a'}}, {"ELL1", {CONIC, 'e'}}, {"PAR1", {CONIC, 'p'}},
        {"HYP1", {CONIC, 'h'}}, {"CST1", {CST, 0}},     {"DPT1", {POINT, 0}},   {"DLN1", {STRING, 0}},
        {"DCI1", {CONIC, 'a'}}, {"DEL1", {CONIC, 'e'}}, {"DPA1", {CONIC, 'p'}}, {"DHY1", {CONIC, 'h'}},
    };
    int seen = 0;
    for (const tmw_element &e : m.elements) {
        // Elements without sub-records or of these two types have no row in the table, so looking
        // them up would fail the test.
        if (e.subs.empty() || e.type == 30 || e.type == 0)
            continue;
        std::string name = name_of(e);
        SCOPED_TRACE(name);
        auto want = expected.find(name);
        // Stops before the iterator is used: an element the table does not know ends the test
        // here.
        ASSERT_NE(expected.end(), want);
        gco_data entry{-1, -1, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(0, decode(e, 7, &entry));
        ASSERT_NE(nullptr, entry.header);
        ASSERT_NE(nullptr, entry.entity);
        EXPECT_EQ(want->second.first, entry.header->entity_type);
        EXPECT_EQ(7, entry.header->layer_number);
        EXPECT_EQ('m', entry.header->realm);
        EXPECT_EQ(0, entry.header->realm_id);
        EXPECT_EQ('y', entry.header->status);
        EXPECT_EQ('y', entry.header->visible);
        EXPECT_EQ('g', entry.header->usage);
        // The letter is 0 for everything but conics, and only then may the entity be cast to a
        // conic.
        if (want->second.second) {
            EXPECT_EQ(want->second.second, static_cast<conic *>(entry.entity)->type);
        }
        release(entry);
        ++seen;
    }
    // The loop checks just the elements it meets; this count notices a table row for which the
    // model held no element.
    EXPECT_EQ(int(expected.size()), seen);
}

TEST_F(DispatchTest, LinesEndWhereTheyWereDrawn)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        // Drops the state of the previous form before the next model is opened.
        reset_cat_state();
        tmw_model m = tmw_simple_kinds_model("LINES", form);
        load_model(m);
        for (const tmw_element &e : m.elements) {
            if (e.type != 2)
                continue;
            gco_data entry{-1, -1, nullptr, nullptr, nullptr, nullptr};
            ASSERT_EQ(0, decode(e, 0, &entry));
            const string *s = static_cast<const string *>(entry.entity);
            std::vector<double> got(s->sections[0].points, s->sections[0].points + 6);
            // The model has two lines, and the x of the second end tells which one was decoded:
            // the first ends at (30, 40, 0), the other at the origin. A wrong end point on the
            // first line selects the other row and fails there.
            bool first = got[3] == 30;
            std::vector<double> want =
                first ? std::vector<double>{0, 0, 0, 30, 40, 0} : std::vector<double>{1, 2, 3, 0, 0, 0};
            for (int i = 0; i < 6; ++i)
                EXPECT_NEAR(want[size_t(i)], got[size_t(i)], 1e-12) << form << " " << i;
            release(entry);
        }
    }
}

TEST_F(DispatchTest, FailedDecodersSayWhichKind)
{
    // Each type is given a description of zero words. Some types print two lines, first one from
    // the inner decoder with the reason and then one naming the kind; several types share the same
    // text.
    struct failing {
        int ptype;
        const char *message;  // null: silent
    } cases[] = {
        {1, "Error: in reading point data\n"},
        {2, "Error: in reading line data\n"},
        {202, "Error: in reading line data\n"},
        {-24, "Error: in reading line data\n"},
        {3, "Error: curve description of 0 words holds 0 segments\nError: in reading curve data\n"},
        {203, "Error: curve description of 0 words holds 0 segments\nError: in reading curve data\n"},
        {4, "Error: Insufficient data for plane 0\nError: in reading plane data\n"},
        {5, "Error: surface description of 0 words holds 0 x 0 patches\nError: in reading surface data\n"},
        {6, "Error: cannot read CATIA face via dr_cat_ent\n"},
        {12, "Error: curve description of 0 words holds 0 segments\nError: in reading edge data\n"},
        {14, "Error: in reading constraint data\n"},
        {17, "Error: Processing Solid - facetted data header invalid\nError: in reading fsol data\n"},
        {20, "Error: in reading circle data\n"},
        {21, "Error: in reading ellipse data\n"},
        {22, "Error: in reading parabola data\n"},
        {23, "Error: in reading hyperbola data\n"},
        {80, "Error: in reading draw point data\n"},
        {81, "Error: in reading draw line data\n"},
        {82, "Error: in reading draw circle data\n"},
        {182, "Error: in reading draw circle data\n"},
        {86, "Error: in reading draw ellipse data\n"},
        {186, "Error: in reading draw ellipse data\n"},
        {87, "Error: in reading parabola data\n"},
        {187, "Error: in reading parabola data\n"},
        {88, "Error: in reading hyperbola data\n"},
        {188, "Error: in reading hyperbola data\n"},
        {89, "Error: curve description of 0 words holds 0 segments\nError: in reading draw curve data\n"},
        {103, "Error: in reading conic data\n"},
        {204, "Error: in reading conic data\n"},
        {117, "Error: Processing Solid - facets chain incorrect\nError: in reading fsol data\n"},
        {217, "Error: Processing Solid - facets chain incorrect\nError: in reading fsol data\n"},
        {0, nullptr},
        {13, nullptr},
        {999, nullptr},
    };
    for (const failing &c : cases) {
        SCOPED_TRACE(c.ptype);
        // The progress file grows over all cases, so its position is noted and only the text
        // written after it is compared.
        long before = ftell(progress_);
        // An array needs at least one element; the length of 0 passed below is what makes the
        // description empty.
        double empty[1] = {0};
        gco_data entry{-1, -1, nullptr, nullptr, nullptr, nullptr};
        EXPECT_EQ(-1, dr_cat_ent(1, 1, empty, 0, c.ptype, 1, 0, 'n', &entry));
        // A failed decode must leave the entry as it was, without a header or entity, so nothing
        // has to be released.
        EXPECT_EQ(nullptr, entry.header);
        EXPECT_EQ(nullptr, entry.entity);
        EXPECT_EQ(c.message ? c.message : "", progress_text().substr(size_t(before)));
    }
}

TEST_F(DispatchTest, DescriptionIntoTooSmallABuffer)
{
    tmw_model m = tmw_simple_kinds_model("SMALL", TMW_AIX);
    load_model(m);
    const tmw_element &circle = m.elements[6];
    // The element is picked by position, so its type is checked in case the model's order changes.
    ASSERT_EQ(3, circle.type);
    // One word fewer than the 16 the description needs. On input lmat is the room in the buffer.
    int model = 1, jent = circle.data_dw, lmat = 15, ier = 0;
    double xmat[16] = {};
    dr_cat_data(&model, &jent, &lmat, xmat, &ier);
    EXPECT_EQ(-1, ier);
    // The buffer started at zero, so this shows that nothing was copied, not even the words that
    // would have fitted.
    EXPECT_EQ(0.0, xmat[0]);
    // The room is set again because the call takes lmat by address and may have changed it.
    lmat = 16;
    dr_cat_data(&model, &jent, &lmat, xmat, &ier);
    EXPECT_EQ(0, ier);
    EXPECT_EQ(16, lmat);
}

TEST_F(DispatchTest, DiagnosticValuesAreTheSameInBothForms)
{
    std::string lines[2];
    for (int form : {TMW_AIX, TMW_MVS}) {
        reset_cat_state();
        tmw_model m = tmw_simple_kinds_model("VALUES", form);
        load_model(m);
        // The two forms serve as the indices 0 and 1 of the array.
        lines[form] = cat_element_lines();
    }
    // Comparing the whole text catches a difference between the forms on any line. The list below
    // then catches a mistake that both forms would share.
    EXPECT_EQ(lines[TMW_AIX], lines[TMW_MVS]);
    const std::string &t = lines[TMW_AIX];
    // Frame of the conics: x along y, y along z, z along x; the centre
    // (1, 2, 3) + 10 (0, 2, 0) + 20 (0, 0, 0.5) = (1, 22, 13) is (22, 13, 1)
    // in that frame.
    const char *frame = " vertex 22 13 1";
    const char *axes = " x 0 1 0 y 0 0 1 z 1 0 0\n";
    // Derived values to check by hand: the plane's last term is -1, from the normal (1, 0, 0) and
    // the origin (1, 2, 3); the hyperbola's minor is 3 * sqrt(3) and its range ends at
    // atan(sinh(1)).
    const std::string wanted[] = {
        "  values point 10 20 30\n",
        "  values point -1.5 0.25 1000000\n",
        "  values string | 0 0 0 | 30 40 0\n",
        "  values plane 1 0 0 -1 origin 1 2 3 u 0 1 0 v 0 0 1\n",
        std::string("  values conic a") + frame + " theta 0 major 5 minor 0 range 0 6.283185307" + axes,
        std::string("  values conic e") + frame + " theta 0.5 major 5 minor 4 range 0 3" + axes,
        std::string("  values conic p") + frame + " theta 0.25 major 0.5 minor 0 range -1 1.5" + axes,
        std::string("  values conic h") + frame +
            " theta 0.75 major 3 minor 5.196152423 range -0.8657694832 0.8657694832" + axes,
        "  values cst inverted 0 | lock 3 code 101 at 0 0 0 vector 0 0 1 value 0.25 | lock 1 code 10 at 10 0 0 "
        "vector 1 0 0\n",
        "  values point 7 8 0\n",
        "  values string | -1 2 0 | 3 2 0\n",
        "  values conic a vertex 7 8 0 theta 0 major 2 minor 0 range 0.25 1.5 x 1 0 0 y 0 1 0 z 0 0 1\n",
        "  values conic e vertex 7 8 0 theta 0.5 major 5 minor 3 range 0 3 x 1 0 0 y 0 1 0 z 0 0 1\n",
        "  values conic p vertex 7 8 0 theta 0.5 major 0.5 minor 0 range 1.5 -1 x 1 0 0 y 0 1 0 z 0 0 1\n",
        "  values conic h vertex 7 8 0 theta 0.5 major 3 minor 5.196152423 range -0.8657694832 0.8657694832 x 1 0 0 "
        "y 0 1 0 z 0 0 1\n",
    };
    // Each line is searched for by itself, so the order of the output is not checked.
    for (const std::string &w : wanted)
        EXPECT_NE(std::string::npos, t.find(w)) << w << "\nin\n" << t;
}

TEST_F(DispatchTest, PartialDegeneracyBecomesAnAttributeOnce)
{
    struct marked {
        int code;       // the surface's partial-degeneracy code
        int existing;   // value of an attribute 200108 already there; 0: none
        int attribute;  // value found afterwards; 0: none
    } cases[] = {
        {6, 0, 6}, {5, 0, 5}, {6, 5, 5},  // the entry's own value stays
        {3, 0, 0}, {0, 0, 0},
    };
    for (const marked &c : cases) {
        // Joins both numbers into one label, such as 65 for code 6 with an existing 5.
        SCOPED_TRACE(c.code * 10 + c.existing);
        psurface *surface = create_psurface(-1);
        ASSERT_NE(nullptr, surface);
        surface->pdegen_code = int16_t(c.code);
        gco_data entry{-1, -1, nullptr, nullptr, nullptr, nullptr};
        // The attribute has to be there before the call, since the case checks that an existing
        // value wins over the surface's code.
        if (c.existing) {
            ASSERT_EQ(0, add_int_attribute(&entry, 0, 200108, "PDEGEN", c.existing));
        }
        keep_cat_partial_degen(surface, &entry);
        // The code is cleared in every case, also for 3, which becomes no attribute, and for 6
        // when the entry keeps its own 5.
        EXPECT_EQ(0, surface->pdegen_code);
        // At most one such attribute, holding the value that counts.
        int rows = 0;
        // The search starts before the first attribute and moves on through pos. The limit of 4
        // ends the loop even if the search kept finding the same one.
        for (int pos = -1; rows < 4 && find_entity_attribute(&entry, 0, 200108, &pos) == 0;)
            ++rows;
        EXPECT_EQ(c.attribute ? 1 : 0, rows);
        // Stays null when no attribute is found, so the free below has nothing to do in that case.
        int32_t *values = nullptr;
        if (get_int_attribute_by_code(&entry, 0, 200108, &values) == 1) {
            EXPECT_EQ(c.attribute, values[0]);
        }
        free(values);
        // The surface was never made part of the entry, so it is freed on its own, as are the
        // attributes.
        free_psurface(&surface);
        if (entry.attributes)
            free_attributes(&entry.attributes);
    }
}

// Only a curve of subtype 2 reads its B-spline block: the block's knots
// (0 to 4) trim it; subtypes 1 and 0 (a centre curve of a pipe, a member
// read without the B-spline form) are decoded from their segments alone.
TEST_F(DispatchTest, OnlySubtypeTwoReadsTheBsplineBlock)
{
    const double x[4] = {1, 3, 0, 1}, y[4] = {2, 0, 1.5, 0}, z[4] = {-1, 1, 0, 0};
    const tmw_poly_segment a = tmw_cubic(x, y, z), b = tmw_corner_follower(a);
    tmw_element e = tmw_polynomial_element("BS1", 3, {a, b}, {}, TMW_AIX);
    // The B-spline block is added behind the polynomial segments, so the element carries both
    // descriptions and the subtype decides which are used.
    e.subs.push_back(
        tmw_bspline_block_sub({7, 3, 3, 2, 0.0, 4.0, {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}}, nullptr, false, TMW_AIX));
    tmw_model m = tmw_workspace_model("BSPLINE", TMW_AIX, {e, tmw_default_axis(TMW_AIX)});
    // The mask is global; its value is kept here and put back at the end of the test.
    const int kept = ent_type_mask[ENT_MASK_CURVE];
    // Switched on before the model is loaded, and with an OR so that the other bits of the mask
    // stay. With the form enabled throughout, only the subtype can explain a difference between
    // the rounds.
    ent_type_mask[ENT_MASK_CURVE] |= MASK_FORM_BSPLINE;
    load_model(m);
    // The element and its words are the same in each round; the subtype is passed straight to
    // dr_cat_ent and not taken from the model.
    for (int stype : {2, 1, 0}) {
        SCOPED_TRACE(stype);
        int model = 1, jent = m.elements[0].data_dw, lmat = 0, ier = 0;
        cirsiz(0, jent, &lmat, &ier);
        ASSERT_EQ(0, ier);
        std::vector<double> xmat(static_cast<size_t>(lmat));
        dr_cat_data(&model, &jent, &lmat, xmat.data(), &ier);
        ASSERT_EQ(0, ier);
        gco_data entry{};
        ASSERT_EQ(0, dr_cat_ent(model, jent, xmat.data(), lmat, 3, stype, 0, 'n', &entry));
        const pcurve *c = static_cast<const pcurve *>(entry.entity);
        // The trim flag shows whether the block was read. Its end is then the last knot, 4.
        EXPECT_EQ(stype == 2 ? 1 : 0, c->trim);
        if (stype == 2) {
            EXPECT_EQ(4.0, c->trim_end);
        }
        release(entry);
    }
    ent_type_mask[ENT_MASK_CURVE] = kept;
}
