// Dittos read through the whole read pass: the detail read once into a
// DETAIL entry placed by DITTO entries, nested details, the explosion into
// moved and recoloured copies, and the dittos refused for a placement of
// scale 0 or a detail that holds itself.
#include "catia4_read/driver/dittos.h"
#include "catia4_read/wire/element_identity.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_pcurve.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {
// Twelve numbers place a ditto: the images of the x, y and z axes as three rows, then the
// translation. A point is a row vector multiplied from the left, so the last three numbers are
// added after the turn and scale.
const double kIdentityPlacement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// The model: detail "DET1" of three points and a line, and the dittos of
// the given placements on the master workspace.
struct ditto_model {
    tmw_model m;
    // Index of the detail's workspace in m.elements, -1 until two_dittos has added it.
    int detail = -1;
    // Indexes into m.elements in the order of the placements, so that a test can look up the
    // element behind a DITTO entry.
    std::vector<int> dittos;
};

// Makes one ditto per placement, whatever their number. The detail's workspace has to be added
// before the dittos, because they refer to it by its index, and the master comes last, once its
// members are known.
ditto_model two_dittos(const std::vector<std::vector<double>> &placements, int form)
{
    ditto_model d;
    d.m.title = "DITTOS";
    d.m.form = form;
    std::vector<int> members;
    for (int i = 0; i < 3; ++i) {
        // The index is taken before the push, when the size is still the place the new element
        // will get.
        members.push_back(int(d.m.elements.size()));
        // The points are (0, 1, 2), (1, 1, 2) and (2, 1, 2): they differ in x, so an exploded copy
        // shows which member it came from.
        d.m.elements.push_back(tmw_point_element("DP" + std::to_string(i + 1), i, 1, 2, form));
    }
    const double a[3] = {0, 0, 0}, b[3] = {1, 1, 0};
    members.push_back(int(d.m.elements.size()));
    d.m.elements.push_back(tmw_line_element("DL1", a, b, form));
    d.detail = tmw_add_workspace(d.m, "DET1", members, {}, false);
    std::vector<int> master;
    for (size_t k = 0; k < placements.size(); ++k) {
        d.dittos.push_back(int(d.m.elements.size()));
        master.push_back(int(d.m.elements.size()));
        // Twelve values are expected behind the pointer, so a placement vector must hold all
        // twelve.
        tmw_element e = tmw_ditto_element("DIT" + std::to_string(k + 1), d.detail, placements[k].data(), form);
        // The flag marks the ditto's colour as given; the exploded copies are later checked for
        // the ditto's colour.
        e.flags |= 0x80;
        e.colour = 4;
        d.m.elements.push_back(e);
    }
    master.push_back(int(d.m.elements.size()));
    // A point outside the detail, placed after the dittos, so it comes after their copies in the
    // exploded store.
    d.m.elements.push_back(tmw_point_element("TOP", 9, 9, 9, form));
    tmw_add_workspace(d.m, "*MASTER", master, {}, true);
    return d;
}

// Takes (x, y, z) to (-scale y, scale x, scale z) + t; the translation itself is not scaled. With
// scale 2 and t = (-5, 0, 1), the point (1, 1, 2) lands at (-7, 2, 5).
std::vector<double> placement(double scale, const double t[3])
{
    // A quarter turn about z, scaled, then moved.
    return {0, scale, 0, -scale, 0, 0, 0, 0, scale, t[0], t[1], t[2]};
}
}  // namespace

class DittosTest : public StoreReadTest {
protected:
    // Sets the mvs option to match the form the model was built in before reading it, so a loop
    // over both forms leaves no stale setting for the next read.
    int read_form(const tmw_model &m, int form)
    {
        translator_options.mvs = form == TMW_MVS;
        return read(m, "dittos.model");
    }
};

TEST_F(DittosTest, KeptStructureOneDetailTwoDittos)
{
    const double t1[3] = {10, 20, 30}, t2[3] = {-5, 0, 1};
    for (int form : {TMW_AIX, TMW_MVS}) {
        ditto_model d = two_dittos({placement(1, t1), placement(2, t2)}, form);
        ASSERT_EQ(0, read_form(d.m, form));
        std::vector<int> details = entries_of_type(DETAIL), dittos = entries_of_type(DITTO);
        // Two dittos share one DETAIL entry: the second refers to what the first had read.
        ASSERT_EQ(1u, details.size()) << read_progress();
        ASSERT_EQ(2u, dittos.size()) << read_progress();
        const detail *rd = static_cast<const detail *>(store_.gco_data[details[0]].entity);
        // Three points and the line. This must hold before the loop below indexes four members.
        ASSERT_EQ(4, rd->num_ents);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ('g', store_.gco_data[rd->ents[i]].header->usage);
        EXPECT_EQ('g', store_.gco_data[details[0]].header->usage);
        // The message appears once because the first ditto reads the detail and the second finds
        // it done. It names the detail by index_dw, whereas a DITTO entry's element id is compared
        // with data_dw below.
        EXPECT_EQ(1u,
                  count_in_progress("catia detail id " + std::to_string(model_.elements[size_t(d.detail)].index_dw) +
                                    " previously processed - gco id"))
            << read_progress();
        // The store keeps the scale apart from the turn: the second placement has rows of length
        // 2, yet its entry holds scale 2 and the same unit rows as the first.
        const double scale[2] = {1, 2};
        const double *t[2] = {t1, t2};
        for (int k = 0; k < 2; ++k) {
            const gco_data &e = store_.gco_data[dittos[size_t(k)]];
            EXPECT_EQ('n', e.header->usage);
            EXPECT_EQ(model_.elements[size_t(d.dittos[size_t(k)])].data_dw, e.he_id);
            const ditto *p = static_cast<const ditto *>(e.entity);
            EXPECT_EQ(details[0], p->detail_id);
            EXPECT_EQ(scale[k], p->scale);
            const double rows[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(rows[r][c], p->matrix[r][c]) << k;
            // The fourth matrix row is the translation, exactly as given and not multiplied by the
            // scale.
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(t[k][c], p->matrix[3][c]) << k;
        }
        EXPECT_EQ(0, translator_options.read_status) << read_progress();
        reset_read();
    }
}

TEST_F(DittosTest, ExplodedCopiesMovedAndInTheDittosColour)
{
    const double t1[3] = {10, 20, 30}, t2[3] = {-5, 0, 1};
    for (int form : {TMW_AIX, TMW_MVS}) {
        // 0 explodes the dittos, 1 keeps them. The end of the loop body puts it back to 1, so it
        // is set again for the second form.
        translator_options.offditto = 0;
        ditto_model d = two_dittos({placement(1, t1), placement(2, t2)}, form);
        ASSERT_EQ(0, read_form(d.m, form));
        EXPECT_TRUE(entries_of_type(DETAIL).empty());
        EXPECT_TRUE(entries_of_type(DITTO).empty());
        std::vector<int> points = entries_of_type(POINT);
        // Three points per copy, and the master's own.
        ASSERT_EQ(7u, points.size()) << read_progress();
        int model = 1, ditto_colour = 5;
        // The colour goes in by pointer, and the copies are compared with what ditto_colour holds
        // after the call.
        get_cat_colour(&model, &ditto_colour);
        const double scale[2] = {1, 2};
        const double *t[2] = {t1, t2};
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 3; ++i) {
                // Relies on store order: copies in ditto order, points in member order within a
                // copy. Indexes 0 to 5 are the copies, and index 6 is the master's own point.
                const point *p = static_cast<const point *>(store_.gco_data[points[size_t(3 * k + i)]].entity);
                // (i, 1, 2) . M + T with M the scaled quarter turn.
                const double want[3] = {-scale[k] * 1 + t[k][0], scale[k] * i + t[k][1], scale[k] * 2 + t[k][2]};
                // The tolerance grows with the coordinate but stays at least 1e-9, so an expected
                // 0 still has a usable bound. For k = 1, i = 2 the expected point is (-2 - 5, 4 +
                // 0, 4 + 1) = (-7, 4, 5).
                EXPECT_NEAR(want[0], p->x, 1e-9 * (1 + std::fabs(want[0])));
                EXPECT_NEAR(want[1], p->y, 1e-9 * (1 + std::fabs(want[1])));
                EXPECT_NEAR(want[2], p->z, 1e-9 * (1 + std::fabs(want[2])));
                int32_t kind = 0, colour = 0;
                ASSERT_EQ(0, get_colour_attribute(store_.gco_data, points[size_t(3 * k + i)], &kind, &colour));
                EXPECT_EQ(ditto_colour, colour);
            }
        EXPECT_EQ(0, translator_options.read_status) << read_progress();
        reset_read();
        translator_options.offditto = 1;
    }
}

TEST_F(DittosTest, ADetailWithoutEntriesMakesNothing)
{
    ditto_model d = two_dittos({std::vector<double>(kIdentityPlacement, kIdentityPlacement + 12)}, TMW_AIX);
    // The detail's elements are all masked out.
    ent_type_mask[1] = MASK_OFF;
    ent_type_mask[2] = MASK_OFF;
    ASSERT_EQ(0, read_form(d.m, TMW_AIX));
    // The read still succeeds, but an empty detail leaves no DETAIL entry, and its ditto is
    // dropped with it rather than pointing at nothing.
    EXPECT_TRUE(entries_of_type(DETAIL).empty());
    EXPECT_TRUE(entries_of_type(DITTO).empty());
}

TEST_F(DittosTest, NestedDetailIsAMemberOfItsEnclosingDetail)
{
    tmw_model m;
    m.title = "NESTED";
    // Detail B: one point; detail A: one point and a ditto of B; two dittos
    // of A on the master workspace.
    m.elements.push_back(tmw_point_element("BP", 1, 0, 0, TMW_AIX));
    // Details are added from the inside out, since ADB needs the index of B and the master's
    // dittos need the index of A.
    const int b = tmw_add_workspace(m, "DETB", {0}, {}, false);
    const int ap = int(m.elements.size());
    m.elements.push_back(tmw_point_element("AP", 2, 0, 0, TMW_AIX));
    const double shift[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0};
    const int adb = int(m.elements.size());
    m.elements.push_back(tmw_ditto_element("ADB", b, shift, TMW_AIX));
    const int a = tmw_add_workspace(m, "DETA", {ap, adb}, {}, false);
    const int d1 = int(m.elements.size());
    m.elements.push_back(tmw_ditto_element("DA1", a, kIdentityPlacement, TMW_AIX));
    const int d2 = int(m.elements.size());
    m.elements.push_back(tmw_ditto_element("DA2", a, shift, TMW_AIX));
    tmw_add_workspace(m, "*MASTER", {d1, d2}, {}, true);
    ASSERT_EQ(0, read_form(m, TMW_AIX));
    std::vector<int> details = entries_of_type(DETAIL), dittos = entries_of_type(DITTO);
    ASSERT_EQ(2u, details.size()) << read_progress();
    // Three and not four: A is used twice but read once, so its inner ditto gives a single entry
    // beside the two on the master.
    ASSERT_EQ(3u, dittos.size()) << read_progress();
    // DETAIL B first (read inside A), its DITTO a member of DETAIL A.
    const detail *detail_a = static_cast<const detail *>(store_.gco_data[details[1]].entity);
    ASSERT_EQ(2, detail_a->num_ents);
    // Members keep the workspace's order, the point AP first and the ditto ADB second.
    const int inner = detail_a->ents[1];
    EXPECT_EQ(DITTO, store_.gco_data[inner].header->entity_type);
    EXPECT_EQ('g', store_.gco_data[inner].header->usage);
    EXPECT_EQ(details[0], static_cast<const ditto *>(store_.gco_data[inner].entity)->detail_id);
    int top = 0;
    // Usage 'n' picks out the dittos on the master; the inner one has 'g' and must point at B, not
    // A.
    for (int id : dittos)
        if (store_.gco_data[id].header->usage == 'n') {
            ++top;
            EXPECT_EQ(details[1], static_cast<const ditto *>(store_.gco_data[id].entity)->detail_id);
        }
    EXPECT_EQ(2, top);
}

TEST_F(DittosTest, AxisInsideADetailOnlyUnderStructRead)
{
    for (int struct_read : {0, 1}) {
        tmw_model m;
        m.title = "AXES";
        const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, o[3] = {1, 2, 3};
        m.elements.push_back(tmw_axis_element("DAX", x, y, z, o, TMW_AIX));
        // The point keeps the detail from being empty when the axis is left out, so the ditto
        // still has something to place.
        m.elements.push_back(tmw_point_element("DP", 0, 0, 0, TMW_AIX));
        const int det = tmw_add_workspace(m, "DET", {0, 1}, {}, false);
        const int dit = int(m.elements.size());
        m.elements.push_back(tmw_ditto_element("D", det, kIdentityPlacement, TMW_AIX));
        tmw_add_workspace(m, "*MASTER", {dit}, {}, true);
        translator_options.struct_read = struct_read;
        ASSERT_EQ(0, read_form(m, TMW_AIX));
        // The flag doubles as the expected count: no ESPACE entry for 0, one for 1.
        EXPECT_EQ(size_t(struct_read), entries_of_type(ESPACE).size()) << struct_read << read_progress();
        reset_read();
        translator_options.struct_read = 0;
    }
}

TEST_F(DittosTest, RefusedDittosAreReportedAndTheRestRead)
{
    struct refusal_case {
        const char *name;
        bool self;
        double scale;
        const char *line;
    };
    const refusal_case cases[] = {
        {"a detail that holds itself", true, 1, " that holds it - not read"},
        {"a placement of scale 0", false, 0, "has a placement of scale 0 or not a number - not read"},
    };
    for (const refusal_case &c : cases) {
        tmw_model m;
        m.title = "REFUSED";
        m.elements.push_back(tmw_point_element("SP", 1, 1, 1, TMW_AIX));
        const int self_ditto = int(m.elements.size());
        // The detail does not exist yet, so workspace 0 stands in until the pointer is replaced
        // below. The detail needs this element's index as a member and the element needs the
        // detail's, so one of them has to be patched afterwards.
        m.elements.push_back(tmw_ditto_element("SELF", 0, kIdentityPlacement, TMW_AIX));
        std::vector<int> members = {0};
        // In the scale 0 case SELF stays in the element list but belongs to no workspace, so TOPD
        // is the ditto being tested.
        if (c.self)
            members.push_back(self_ditto);
        const int det = tmw_add_workspace(m, "LOOP", members, {}, false);
        m.elements[size_t(self_ditto)].pointers = {{0, det}};
        std::vector<double> p(kIdentityPlacement, kIdentityPlacement + 12);
        // Scales the nine matrix values and leaves the translation; a scale of 0 makes all three
        // rows zero.
        for (int i = 0; i < 9; ++i)
            p[size_t(i)] *= c.scale;
        const int dit = int(m.elements.size());
        m.elements.push_back(tmw_ditto_element("TOPD", det, p.data(), TMW_AIX));
        const int other = int(m.elements.size());
        m.elements.push_back(tmw_point_element("OTHER", 7, 7, 7, TMW_AIX));
        tmw_add_workspace(m, "*MASTER", {dit, other}, {}, true);
        ASSERT_EQ(0, read_form(m, TMW_AIX)) << c.name;
        // A refused ditto does not fail the read call, which returned 0 above; the refusal shows
        // in read_status and in one progress line.
        EXPECT_EQ(1, translator_options.read_status) << c.name;
        EXPECT_EQ(1u, count_in_progress(c.line)) << c.name << read_progress();
        // OTHER comes after the refused ditto on the master, so finding its tag shows that the
        // read went on past the refusal.
        bool other_read = false;
        for (const std::string &t : tags())
            other_read = other_read || t == "OTHER";
        EXPECT_TRUE(other_read) << c.name;
        reset_read();
    }
}

TEST_F(DittosTest, NurbsInsideADetailAreMembersAndMoveWhenExploded)
{
    // Adds one bit to the curve mask and keeps those already set.
    ent_type_mask[ENT_MASK_CURVE] |= 4;
    const std::vector<double> poles = {0, 0, 0, 1, 2, 0, 3, 2, 1, 4, 0, 1};
    for (int offditto : {1, 0}) {
        translator_options.offditto = offditto;
        tmw_model m;
        m.title = "NURBS DETAIL";
        // Four poles of degree 2 need 4 + 2 + 1 = 7 knots, with the one inner knot at 0.5.
        m.elements.push_back(tmw_nurbs_curve_element(
            "NC", poles, {1, 1, 1, 1}, tmw_knots_from_vector(2, {0, 0, 0, 0.5, 1, 1, 1}, 0, 1), true, TMW_AIX));
        const int det = tmw_add_workspace(m, "DETN", {0}, {}, false);
        const double shift[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 100};
        const int dit = int(m.elements.size());
        m.elements.push_back(tmw_ditto_element("DN", det, shift, TMW_AIX));
        tmw_add_workspace(m, "*MASTER", {dit}, {}, true);
        ASSERT_EQ(0, read_form(m, TMW_AIX));
        std::vector<int> curves = entries_of_type(PCURVE);
        ASSERT_EQ(1u, curves.size()) << read_progress();
        const gco_data &e = store_.gco_data[curves[0]];
        if (offditto) {
            // Kept inside the detail, the curve is marked as a member and stays unmoved; the shift
            // belongs to the ditto.
            EXPECT_EQ('g', e.header->usage);
            std::vector<int> details = entries_of_type(DETAIL);
            ASSERT_EQ(1u, details.size());
            const detail *rd = static_cast<const detail *>(store_.gco_data[details[0]].entity);
            ASSERT_EQ(1, rd->num_ents);
            EXPECT_EQ(curves[0], rd->ents[0]);
        } else {
            EXPECT_EQ('n', e.header->usage);
            const pcurve *c = static_cast<const pcurve *>(e.entity);
            // The stored poles are relative to the curve's origin, so the two are added: the
            // pole's z of 0 becomes 100 whether the move went into the poles or the origin.
            EXPECT_NEAR(100.0, c->points[2] + c->origin[2], 1e-12);  // its first pole, moved
        }
        reset_read();
    }
    translator_options.offditto = 1;
}
