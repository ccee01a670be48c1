// Axis systems into NX coordinate systems, and blanking of points and
// coordinate systems in the customer-specific mode.
#include <cstdlib>

#include "gco/records/rec_design.h"
#include "nx_write/core/csys_writers.h"
#include "nx_write/core/curve_writers.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "writer_fixture.h"

namespace {
// The scale is fixed at 1, so a test that wants a scaled system has to put the factor into the
// mapping, as the one with doubled axes does.
espace *axes(const double mapping[9], const double offset[3], const char *name)
{
    const double scale[3] = {1, 1, 1};
    return create_espace(1800, name, offset, scale, mapping);
}

// The title narrows the count to QX_BLANKED, so other attributes on the object do not matter;
// exactly one match counts as marked.
bool has_blank_mark(tag_t tag)
{
    UF_ATTR_iterator_t it;
    UF_ATTR_init_user_attribute_iterator(&it);
    snprintf(it.title, sizeof it.title, "QX_BLANKED");
    it.unset = TRUE;
    int count = 0;
    UF_ATTR_count_user_attributes(tag, &it, &count);
    return count == 1;
}

// What a test needs to know of one system, copied out of NX. The values in m are the axes row by
// row: X in 0 to 2, Y in 3 to 5, Z in 6 to 8.
struct csys_read {
    double origin[3];
    double m[9];
    int blank;
    bool marked;
    std::string name;
};

// The coordinate systems of a saved part other than its WCS, in order.
std::vector<csys_read> read_csys(const std::string &file)
{
    // Drops the session before the file is opened, so the result comes from the saved part and not
    // from objects still in memory. Tags a caller got earlier are not to be used after this.
    nx_test_reset();
    std::vector<csys_read> out;
    UF_initialize();
    tag_t p = NULL_TAG;
    UF_PART_load_status_t load = {};
    UF_PART_open(file.c_str(), &p, &load);
    UF_PART_free_load_status(&load);
    tag_t wcs = NULL_TAG;
    // The part has a work coordinate system of its own that no entity produced. It has the same
    // object type, so it is left out by its tag; otherwise the counts in the tests would be one
    // too high.
    UF_CSYS_ask_wcs(&wcs);
    for (tag_t o = UF_OBJ_cycle_all(p, NULL_TAG); o != NULL_TAG; o = UF_OBJ_cycle_all(p, o)) {
        int type = 0, sub = 0;
        UF_OBJ_ask_type_and_subtype(o, &type, &sub);
        if (type != UF_coordinate_system_type || o == wcs)
            continue;
        csys_read c = {};
        tag_t m = NULL_TAG;
        // The origin comes from the system itself, but the axes sit in a separate matrix object,
        // which takes a second call.
        UF_CSYS_ask_csys_info(o, &m, c.origin);
        UF_CSYS_ask_matrix_values(m, c.m);
        UF_OBJ_disp_props_t d = {};
        UF_OBJ_ask_display_properties(o, &d);
        c.blank = d.blank_status;
        c.marked = has_blank_mark(o);
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(o, name);
        c.name = name;
        out.push_back(c);
    }
    return out;
}
}  // namespace

TEST_F(WriterTest, AxisSystemsBecomeCoordinateSystemsWithTheirAxes)
{
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // A quarter turn about Z. It is right handed, as X (0,1,0) cross Y (-1,0,0) gives Z (0,0,1),
    // so it must be accepted unchanged.
    const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    const double at[3] = {1, 2, 3}, zero[3] = {0, 0, 0};
    add(ESPACE, axes(identity, at, "Base axes"));
    // No name of its own, so the TAG added to entity 1 on the next line has to supply it.
    add(ESPACE, axes(turned, zero, ""));
    add_tag_attribute(store_.gco_data, 1, "TURNED");
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    auto c = read_csys(part());
    ASSERT_EQ(c.size(), 2u);
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(c[0].origin[k], at[k]);
    for (int k = 0; k < 9; k++) {
        EXPECT_NEAR(c[0].m[k], identity[k], 1e-15);
        EXPECT_NEAR(c[1].m[k], turned[k], 1e-15);  // rows X (0,1,0) and Y (-1,0,0)
    }
    // The space of "Base axes" arrives as an underscore.
    EXPECT_EQ(c[0].name, "Base_axes");  // its own name wins over the TAG
    EXPECT_EQ(c[1].name, "TURNED");
    // The line of each object written names it as it was named.
    const std::string log = progress();
    EXPECT_NE(log.find("INFO : gco id 0 NX id " + std::to_string(store_.gco_data[0].tg_id) + " Ident Base_axes "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("INFO : gco id 1 NX id " + std::to_string(store_.gco_data[1].tg_id) + " Ident TURNED "),
              std::string::npos)
        << log;
    // The 'dumb' line belongs to systems whose matrix is not orthogonal; these two are clean
    // rotations and must not take that path.
    EXPECT_EQ(log.find("dumb"), std::string::npos);
}

TEST_F(WriterTest, LeftHandedAxisSystemIsReportedCountedAndNotMade)
{
    // X cross Y gives (0,0,1) but Z is (0,0,-1), so the determinant is -1.
    const double left[9] = {1, 0, 0, 0, 1, 0, 0, 0, -1};
    const double zero[3] = {0, 0, 0};
    add(ESPACE, axes(left, zero, "LEFT"));
    add_point(1, 1, 1);
    // One refused entity does not fail the whole write: the result stays 0. The failure shows in
    // the log lines, the error count and the entry's tg_id of -1.
    EXPECT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    std::string log = progress();
    EXPECT_NE(log.find("Error - CSYS matrix supplied is not right handed - unsupported in UG\n"), std::string::npos);
    EXPECT_NE(log.find("ERROR : Error in NX write on gco id 0   type csys\n"), std::string::npos);
    EXPECT_EQ(nx_writer.write_error_count, 1);
    EXPECT_NE(log.find("Incomplete Siemens NX(2406) file created"), std::string::npos);
    EXPECT_EQ(store_.gco_data[0].tg_id, -1);
    EXPECT_EQ(read_csys(part()).size(), 0u);
}

TEST_F(WriterTest, ScaledAxisSystemIsWarnedAboutAndWrittenPlain)
{
    // The axes are perpendicular but have length 2, so the matrix times its transpose gives 4 on
    // the diagonal where 1 is needed.
    const double doubled[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
    const double zero[3] = {0, 0, 0};
    add(ESPACE, axes(doubled, zero, "BIG"));
    // The system is expected to come out blanked and marked. Both the customer mode and the
    // variable are set before the write for that.
    translator_options.krw_option = 1;
    setenv("QX_BLANK_WCS_SYMBOL", "1", 1);
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    unsetenv("QX_BLANK_WCS_SYMBOL");
    std::string log = progress();
    EXPECT_NE(log.find("WARN : Matrix is not orthogonal to a tolerance 1e-10\n"), std::string::npos);
    EXPECT_NE(log.find("INFO : Creating 'dumb' datum csys\n"), std::string::npos);
    auto c = read_csys(part());
    ASSERT_EQ(c.size(), 1u);
    // Indexes 0, 4 and 8 are the diagonal. It must read 1 and not 2: the factor is dropped and
    // unit axes are written.
    for (int k = 0; k < 9; k++)
        EXPECT_NEAR(c[0].m[k], k % 4 == 0 ? 1.0 : 0.0, 1e-15);
    EXPECT_EQ(c[0].blank, 1);
    EXPECT_TRUE(c[0].marked);
}

TEST_F(WriterTest, PointsAreBlankedOnlyInTheCustomerMode)
{
    setenv("QX_BLANK_POINTS", "", 1);
    // The variable is set in both rounds, so the mode alone makes the difference.
    for (int krw : {0, 1}) {
        // Both rounds make a part under the same file name, so the second starts from an empty
        // session.
        nx_test_reset();
        translator_options.krw_option = krw;
        ASSERT_EQ(UF_initialize(), 0);
        tag_t p = NULL_TAG;
        ASSERT_EQ(UF_PART_new(part().c_str(), UF_PART_METRIC, &p), 0);
        point pt = {};
        pt.x = 1;
        tag_t tag = NULL_TAG;
        ASSERT_EQ(wr_point_ug(&pt, &tag), 0);
        UF_OBJ_disp_props_t d = {};
        UF_OBJ_ask_display_properties(tag, &d);
        // krw is 0 or 1, which are also the values for shown and blanked, so it serves as the
        // expected status.
        EXPECT_EQ(d.blank_status, krw);
        EXPECT_EQ(has_blank_mark(tag), krw == 1);
    }
    unsetenv("QX_BLANK_POINTS");
}
