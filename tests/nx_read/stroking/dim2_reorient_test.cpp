// A stroked dimension re-expressed in a view that sees it flipped: the
// views counted, the text box mapped into the view, the frame lines
// listed, the texts laid out in rows and lines, and the line components
// that leave the annotation's plane kept as PCURVE entries.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/stroking/dim2_params.h"
#include "nx_read/stroking/dim2_reorient.h"
#include "nx_read/stroking/dim2_stroke.h"
#include "nx_read/stroking/leader_graphics.h"
#include "nx_read/stroking/tol_frames.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ugfont.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const double PI = 3.14159265358979323846;
// Nine values taken row by row, each row an axis. This matrix and TURNED are diagonal, so each is
// its own transpose, which is why the tests pass one array both as a matrix and as its transpose.
const double IDENTITY[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const double TURNED[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};  // 180 degrees about z

// The status doubles as the view's name, "V" and its number, and the other fields stay zero, so a
// test that uses this view can lean on the status and name alone.
PMI_view_struct view_with(int status)
{
    PMI_view_struct v;
    std::memset(&v, 0, sizeof v);
    v.orient_status = status;
    std::snprintf(v.view_name, sizeof v.view_name, "V%d", status);
    return v;
}

// Holds one record and one part per test. record() overwrites record_ without freeing what it
// held, so a test that needs a second record must call free_dimension2(&record_) first or go on
// using record_. TearDown frees whatever record_ still points to, so a record that is also stored
// in an entry has to be taken out of that entry before the test ends.
class Dim2ReorientTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        // Done here and again in TearDown, so a test neither starts from stroking state set
        // earlier nor leaves its own behind.
        reset_stroking_environment();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, UF_PART_new(path("reorient.prt").c_str(), 1, &part_));
    }
    void TearDown() override
    {
        free_dimension2(&record_);
        reset_stroking_environment();
        NxReadTest::TearDown();
    }
    // A Top view turned by `degrees` about z.
    tag_t turned_view(const char *name, double degrees)
    {
        const double a = degrees * PI / 180.0;
        EXPECT_EQ(0, uc6450("Top", name, 0, 0));
        // The view's x axis followed by its y axis. For 180 degrees they are (-1, 0, 0) and (0,
        // -1, 0) up to rounding, the first two rows of TURNED; the z axis follows from these two.
        const double values[6] = {std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0};
        EXPECT_EQ(0, uc6434(name, 4, NULL_TAG, values));
        tag_t view = NULL_TAG;
        EXPECT_EQ(0, UF_VIEW_ask_tag_of_view_name(name, &view));
        return view;
    }
    // A note whose text is "N", seen in `views`. An empty list of views or lines is allowed, so a
    // test can give just the part it is about.
    tag_t note(const std::vector<tag_t> &views, const std::vector<nx_open::pmi_line_component> &lines)
    {
        nx_open::pmi_builder b = nx_open::create_pmi_builder(part_, nx_open::PMI_NOTE, NULL_TAG);
        b.data.views = views;
        b.data.texts = {"N"};
        b.data.line_components = lines;
        const tag_t n = nx_open::commit(b);
        nx_open::destroy(b);
        return n;
    }
    // A record with one text block in the XY plane at depth z and a
    // sub-text of colour 7, and `graphics` line items of the given types.
    dimension2 *record(double z, const std::vector<int> &graphics)
    {
        // The arrays of text blocks and sub-texts are allocated by hand, so ntext and nstxt have
        // to be set along with them. From here on the arrays belong to the record and go with it
        // in free_dimension2.
        record_ = create_dimension2(1);
        record_->text = static_cast<Gco_char_block2 **>(std::calloc(1, sizeof(Gco_char_block2 *)));
        record_->text[0] = create_dim2_text(0);
        record_->ntext = 1;
        Gco_char_block2 *t = record_->text[0];
        for (int i = 0; i < 3; i++)
            t->orient[i][i] = 1.0;
        // With unit axes, the origin's z alone fixes the annotation's plane: it is the plane z =
        // `z` that the component tests measure distances from.
        t->origin[2] = z;
        t->stxt = static_cast<dim2_subtext **>(std::calloc(1, sizeof(dim2_subtext *)));
        t->stxt[0] = create_dim2_subtext(0);
        // A recognisable colour: the graphics made for a component outside the plane are expected
        // to take it over from this sub-text.
        t->stxt[0]->params.colour = 7;
        t->nstxt = 1;
        for (size_t i = 0; i < graphics.size(); i++) {
            const int g = reserve_dim2_graphics(record_, 1, "test");
            // Item i runs from (0, i) to (1, i), so no two lines coincide and an item's position
            // in the array can be told from its y.
            set_dim2_line(record_->graphics[g], graphics[i], 0, (double)i, 1, (double)i);
        }
        return record_;
    }
    tag_t part_ = NULL_TAG;
    dimension2 *record_ = nullptr;
};

// ---- the views counted ----

TEST_F(Dim2ReorientTest, ViewsAreCountedOnlyWhenNoneSeesTheDimensionStraight)
{
    // Statuses are rewritten in place. One view that sees the dimension straight is enough for a
    // count of 0 and a first index of -1, and a flipped view beside it becomes iso. With two
    // flipped views both are counted, though just the first stays flipped and the second becomes
    // iso. In the last row the first flipped view is at index 1, so `first` is an index into the
    // array, not into the flipped ones.
    struct row {
        std::vector<int> in, out;
        int counted, first;
    } rows[] = {
        {{PMI_VIEW_OK}, {PMI_VIEW_OK}, 0, -1},
        {{PMI_VIEW_FLIPPED, PMI_VIEW_OK}, {PMI_VIEW_ISO, PMI_VIEW_OK}, 0, -1},
        {{PMI_VIEW_FLIPPED, PMI_VIEW_FLIPPED}, {PMI_VIEW_FLIPPED, PMI_VIEW_ISO}, 2, 0},
        {{PMI_VIEW_ISO, PMI_VIEW_FLIPPED}, {PMI_VIEW_ISO, PMI_VIEW_FLIPPED}, 1, 1},
    };
    for (const row &r : rows) {
        std::vector<PMI_view_struct> views;
        for (int s : r.in)
            views.push_back(view_with(s));
        // A value no row expects, so the -1 of the rows without a counted view has to be written
        // by the call.
        int first = 99;
        EXPECT_EQ(r.counted, dim2_tally_flipped_views(1, views.data(), (int)views.size(), &first));
        EXPECT_EQ(r.first, first);
        for (size_t i = 0; i < views.size(); i++)
            EXPECT_EQ(r.out[i], views[i].orient_status) << i;
    }
    EXPECT_TRUE(logged("INFO : annotation orient differs in view (0 of 2)"));
}

TEST_F(Dim2ReorientTest, OnlyABaseAngleAboveAThousandthTurnsTheMatrixBeforeTheCheck)
{
    const tag_t v = turned_view("TOP_180", 180);
    const tag_t n = note({v}, {});
    // 0.0005 lies below the limit of 0.001 radians and leaves the matrix alone. -0.5 is below it
    // as a signed number but above it in size, so this row fails if the sign is not dropped before
    // comparing.
    struct row {
        double base;  // radians
        bool turned;
    } rows[] = {{0.0005, false}, {-0.5, true}};
    for (const row &r : rows) {
        double M[9];
        // The check turns the matrix it is given in place, so each row starts again from the
        // identity.
        std::memcpy(M, IDENTITY, sizeof M);
        PMI_view_struct *views = nullptr;
        int count = 0;
        ASSERT_EQ(0, check_pmi_orient_in_views2(n, M, &views, &count, r.base));
        ASSERT_EQ(1, count);
        // The turned x axis is (cos, sin, 0) of the base angle: for -0.5 that is M[0] = 0.8776 and
        // M[1] = -0.4794. Untouched, the two stay 1 and 0.
        const double want = r.turned ? std::cos(r.base) : 1.0;
        EXPECT_NEAR(want, M[0], 1e-12) << r.base;
        EXPECT_NEAR(r.turned ? std::sin(r.base) : 0.0, M[1], 1e-12) << r.base;
        // The check allocates the array of views and the caller releases it with free.
        std::free(views);
    }
    EXPECT_TRUE(logged("INFO : Applying base_angle rot to aMatrix"));
}

TEST_F(Dim2ReorientTest, AViewAtScaleTwoIsJudgedAsAtScaleOne)
{
    // Two views with the same orientation that differ in scale alone, so a difference between
    // their results can come from nothing but the scale.
    const tag_t a = turned_view("TOP_180_A", 180);
    const tag_t b = turned_view("TOP_180_B", 180);
    const double centre[3] = {0, 0, 0};
    ASSERT_EQ(0, uc6431("TOP_180_B", centre, 2.0));
    const tag_t n = note({a, b}, {});
    double M[9];
    std::memcpy(M, IDENTITY, sizeof M);
    PMI_view_struct *views = nullptr;
    int count = 0;
    ASSERT_EQ(0, check_pmi_orient_in_views2(n, M, &views, &count, 0.0));
    ASSERT_EQ(2, count);
    EXPECT_EQ(PMI_VIEW_FLIPPED, views[0].orient_status);
    EXPECT_EQ(views[0].orient_status, views[1].orient_status);
    // The 3 by 3 matrix is read as nine values in row order. The scale has to be taken out of it:
    // at scale 2 the first value is still -1, not -2 or -0.5.
    for (int i = 0; i < 9; i++) {
        EXPECT_NEAR(TURNED[i], (&views[0].view_matrix[0][0])[i], 1e-9) << i;
        EXPECT_NEAR(TURNED[i], (&views[1].view_matrix[0][0])[i], 1e-9) << i;
    }
    int first = -1;
    EXPECT_EQ(2, dim2_tally_flipped_views(n, views, count, &first));
    std::free(views);
}

// ---- the text box in the view ----

TEST_F(Dim2ReorientTest, AViewTurnedHalfAboutZFlipsBothRows)
{
    // a[0] is the angle between the x axis of the annotation and that of the view: (1, 0, 0)
    // against (-1, 0, 0) gives pi, which counts as a flip. Equal axes must give exactly 0, so a[1]
    // is compared without a tolerance.
    double a[3];
    int xflip = -1, yflip = -1;
    dim2_view_flips(IDENTITY, TURNED, a, &xflip, &yflip);
    EXPECT_EQ(1, xflip);
    EXPECT_EQ(1, yflip);
    EXPECT_NEAR(PI, a[0], 1e-12);
    dim2_view_flips(IDENTITY, IDENTITY, a, &xflip, &yflip);
    EXPECT_EQ(0, xflip);
    EXPECT_EQ(0, yflip);
    EXPECT_EQ(0.0, a[1]);
}

// A box 30 long and 5 high with its corner at (10, 20). The structure keeps the pointers V and Vt,
// so the arrays passed in must outlive it. The caller gives the flips, and they must fit V, since
// nothing here derives one from the other.
dim2_view_box_input box_input(const double *V, const double *Vt, int xflip, int yflip, int has_type2)
{
    dim2_view_box_input in;
    std::memset(&in, 0, sizeof in);
    in.M = IDENTITY;
    in.Mt = IDENTITY;
    in.V = V;
    in.Vt = Vt;
    in.corner[0] = 10;  // mm
    in.corner[1] = 20;
    in.length = 30;
    in.height = 5;
    in.text_height = 2.5;
    in.text_orientation = 1;
    in.xflip = xflip;
    in.yflip = yflip;
    // The angle that goes with a flip in dim2_view_flips for a half turn: pi when flipped, 0 when
    // not.
    in.a[0] = xflip ? PI : 0;
    in.a[1] = yflip ? PI : 0;
    in.has_type2 = has_type2;
    return in;
}

TEST_F(Dim2ReorientTest, YFlipWithoutTypeTwoTextMovesTheCornerDownOneHeight)
{
    dim2_view_box_input in = box_input(TURNED, TURNED, 1, 1, 0);
    double P[3], C[3], e[8], b[3];
    dim2_view_box(&in, P, C, e, b);
    EXPECT_NEAR(10.0, P[0], 1e-12);
    EXPECT_NEAR(20.0 - 2.5, P[1], 1e-12);
    // Box (10..40, 17.5..22.5) in the annotation plane, turned half about z.
    const double want[8] = {-40, -22.5, -10, -22.5, -40, -17.5, -10, -17.5};
    // The corners come as x, y pairs: lower left, lower right, upper left, upper right, as the
    // view sees them. The half turn negates both coordinates, so the annotation's right edge at x
    // 40 becomes the left one at -40, and its top at 22.5 becomes the bottom at -22.5.
    for (int i = 0; i < 8; i++)
        EXPECT_NEAR(want[i], e[i], 1e-9) << i;
    // C is P carried into the view: (10, 17.5) becomes (-10, -17.5). The text's lower left corner
    // is therefore the upper right one of the box in the view, the last pair of e.
    EXPECT_NEAR(-10.0, C[0], 1e-12);
    EXPECT_NEAR(-17.5, C[1], 1e-12);
    // b is the box's length along the annotation's x axis, as the view sees it: 30 to the right
    // becomes 30 to the left, with no part along y.
    EXPECT_NEAR(-30.0, b[0], 1e-9);
    EXPECT_NEAR(0.0, b[1], 1e-9);
    // A type-2 text moves the corner 3.5 heights instead.
    in = box_input(TURNED, TURNED, 1, 1, 1);
    dim2_view_box(&in, P, C, e, b);
    // 3.5 times 2.5 is 8.75, so the corner lies at y 11.25 instead of 17.5.
    EXPECT_NEAR(20.0 - 3.5 * 2.5, P[1], 1e-12);
}

TEST_F(Dim2ReorientTest, StoredExtentsHaveTheLowerLeftBelowAndLeftOfTheUpperRight)
{
    // Negating x and z is a half turn about y, so this is still a rotation. It reverses the text's
    // direction but not its up direction, hence the flips {1, 0} in the third pair below. Being
    // diagonal, it also serves as its own transpose.
    const double mirror_x[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
    const double *views[] = {IDENTITY, TURNED, mirror_x};
    const int flips[][2] = {{0, 0}, {1, 1}, {1, 0}};
    for (int k = 0; k < 3; k++) {
        dim2_view_box_input in = box_input(views[k], views[k], flips[k][0], flips[k][1], 0);
        double P[3], C[3], e[8], b[3];
        dim2_view_box(&in, P, C, e, b);
        // The lower left corner is e[0], e[1] and the upper right one e[6], e[7]. A flip swaps
        // which corner of the text ends up there, so the corners have to be put in order after
        // mapping. The size checks make sure that ordering them does not change the box: 30 by 5
        // in each view.
        EXPECT_LE(e[0], e[6]) << k;
        EXPECT_LE(e[1], e[7]) << k;
        EXPECT_NEAR(30.0, e[6] - e[0], 1e-9) << k;  // the box length, mm
        EXPECT_NEAR(5.0, e[7] - e[1], 1e-9) << k;
    }
}

// ---- the frame lines ----

TEST_F(Dim2ReorientTest, FrameLinesAreListedFromTheLastAndTheListGrows)
{
    // Gives graphics 0 to 11: a plain line, one basic tolerance line at 1, nine bracket lines at 2
    // to 10 and a plain line at 11. Listed from the last, the brackets come as 10, 9 and so on
    // down to 2, which is 10 - i.
    std::vector<int> types = {0, DIM2_BASIC_TOL_GRAPHICS};
    for (int i = 0; i < 9; i++)
        types.push_back(DIM2_DUAL_BRACKET_GRAPHICS);
    types.push_back(0);
    dimension2 *d = record(0, types);
    int count = -1, *index = nullptr;
    ASSERT_EQ(1, get_dim2_dual_bracket_lines(d, &count, &index));
    ASSERT_EQ(9, count);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(10 - i, index[i]);
    // The list belongs to the caller and has to be freed before `index` is passed on, because the
    // next call overwrites the pointer.
    std::free(index);
    ASSERT_EQ(1, get_dim2_basic_tol_lines(d, &count, &index));
    ASSERT_EQ(1, count);
    EXPECT_EQ(1, index[0]);
    std::free(index);
    // An arc of the frame's type is no frame line.
    d->graphics[1]->sub_type = DIM2_ARC;
    int sentinel = 0;
    // Starts from a pointer that is not null, so the null expected below shows that the call
    // itself clears the list when it finds no line.
    index = &sentinel;
    EXPECT_EQ(0, get_dim2_basic_tol_lines(d, &count, &index));
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, index);
}

TEST_F(Dim2ReorientTest, ARecordWithoutGraphicsHasNoFrameLines)
{
    dimension2 *d = record(0, {});
    int count = -1, *index = nullptr;
    // Three results are kept apart: 1 when lines were found, 0 when the record has graphics but
    // none of the type, and -1 when it has no graphics at all. In the last two the count is 0 and
    // the list null.
    EXPECT_EQ(-1, get_dim2_dual_bracket_lines(d, &count, &index));
    EXPECT_EQ(-1, get_dim2_basic_tol_lines(d, &count, &index));
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, index);
    EXPECT_TRUE(logged("ERROR: Can't reorient dim2 graphics - ngraphics = 0"));
}

// ---- the texts laid out ----

TEST_F(Dim2ReorientTest, ValuesAreSortedDescendingAndEqualOnesKeepTheirOrder)
{
    // The second array moves with the values, so after sorting x[k] is the original index of the
    // k-th largest value: 3, 2, 1 came from positions 0, 2, 1.
    double v[3] = {3, 1, 2};
    int x[3] = {0, 1, 2};
    sort_values_desc(v, x, 3);
    EXPECT_EQ(3, v[0]);
    EXPECT_EQ(2, v[1]);
    EXPECT_EQ(1, v[2]);
    EXPECT_EQ(0, x[0]);
    EXPECT_EQ(2, x[1]);
    EXPECT_EQ(1, x[2]);
    // The 5 moves to the front and the three equal values follow as 0, 2, 3. A sort that is not
    // stable could return these in another order.
    double e[4] = {2, 5, 2, 2};
    int y[4] = {0, 1, 2, 3};
    sort_values_desc(e, y, 4);
    const int want[4] = {1, 0, 2, 3};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(want[i], y[i]) << i;
}

// Texts of one line of `text`, type and origin x, y.
struct text_spec {
    const char *text;
    int type;
    double x, y;
};

// Owns the storage the text structures point into: t[i].text is the address of lines[i]. A copy of
// a text_set would still point into the lines of the one it was copied from, so each test builds
// its set in place.
struct text_set {
    std::vector<UF_DRF_draft_aid_text_info_t> t;
    std::vector<char *> lines;
    explicit text_set(const std::vector<text_spec> &specs, double h)
    {
        // Both vectors get their full size before an address is taken. Growing `lines` afterwards
        // could move its elements and leave the text pointers dangling.
        lines.resize(specs.size());
        t.resize(specs.size());
        for (size_t i = 0; i < specs.size(); i++) {
            // The structure wants a char pointer, but this is a string literal, so code given
            // these texts must not write to their characters.
            lines[i] = const_cast<char *>(specs[i].text);
            UF_DRF_draft_aid_text_info_t &x = t[i];
            std::memset(&x, 0, sizeof x);
            x.text_type = specs[i].type;
            x.num_lines = 1;
            x.text = &lines[i];
            x.origin[0] = specs[i].x;
            x.origin[1] = specs[i].y;
            x.height = h;
            x.aspect_ratio = 1;
        }
    }
};

// The box the texts are placed in: left edge 100, top 50 (mm).
void box(dim2_reorient *ro)
{
    // Same corner order as dim2_view_box gives: lower left, lower right, upper left, upper right.
    // The placing takes its left edge and top from here.
    const double e[8] = {100, 40, 140, 40, 100, 50, 140, 50};
    std::memcpy(ro->dim_extents, e, sizeof e);
}

TEST_F(Dim2ReorientTest, TextsFormLinesFromTheTopAndAreStackedInTheBox)
{
    const double h = 2.5, corner[3] = {0, 0, 0};  // mm
    text_set s({{"A", 1, 0, 10}, {"B", 0, 8, 10}, {"C", 0, 0, 4}}, h);
    dim2_reorient ro;
    dim2_analyse_texts(s.t.data(), 3, h, corner, &ro.layout);
    EXPECT_EQ(2, ro.layout.nlines);
    EXPECT_EQ(1, ro.layout.line_num[0]);
    EXPECT_EQ(1, ro.layout.line_num[1]);
    EXPECT_EQ(2, ro.layout.line_num[2]);
    box(&ro);
    ASSERT_EQ(0, dim2_place_texts(&ro, record(0, {}), s.t.data(), 3, h, 0));
    // Line 2: top - 2 h - 0.5 h (a reference text moves the others along
    // with their original spacing to it; here the reference is text A).
    EXPECT_NEAR(50 - 2.5, s.t[0].origin[1], 1e-9);
    EXPECT_NEAR(50 - 2.5, s.t[1].origin[1], 1e-9);
    // C keeps its original distance of 6 below the reference: 50 - 2.5 - 6 = 41.5.
    EXPECT_NEAR(50 - 2.5 - 6.0, s.t[2].origin[1], 1e-9);
    // Without a reference the lines are stacked from the top alone.
    text_set plain({{"A", 0, 0, 10}, {"B", 0, 8, 10}, {"C", 0, 0, 4}}, h);
    dim2_reorient ro2;
    dim2_analyse_texts(plain.t.data(), 3, h, corner, &ro2.layout);
    box(&ro2);
    ASSERT_EQ(0, dim2_place_texts(&ro2, record_, plain.t.data(), 3, h, 0));
    EXPECT_NEAR(50 - 6.25, plain.t[2].origin[1], 1e-9);
    EXPECT_NEAR(50 - 2.5, plain.t[0].origin[1], 1e-9);
}

TEST_F(Dim2ReorientTest, ASingleTextSitsOneHeightBelowTheTopAtItsOffset)
{
    const double h = 2.5, corner[3] = {1, 0, 0};  // mm
    text_set s({{"12.5", 1, 4, 10}}, h);
    dim2_reorient ro;
    dim2_analyse_texts(s.t.data(), 1, h, corner, &ro.layout);
    box(&ro);
    // The box vector's z is added to the depth passed as the last argument: 2.0 + 0.5 = 2.5, the z
    // expected at the end.
    ro.box_vec[2] = 0.5;
    ASSERT_EQ(0, dim2_place_texts(&ro, record(0, {}), s.t.data(), 1, h, 2.0));
    // The text's offset is its x less that of the corner, 4 - 1 = 3, and is counted from the box's
    // left edge.
    EXPECT_NEAR(100 + 3, s.t[0].origin[0], 1e-12);
    EXPECT_NEAR(50 - 2.5, s.t[0].origin[1], 1e-12);
    EXPECT_NEAR(2.5, s.t[0].origin[2], 1e-12);
}

TEST_F(Dim2ReorientTest, ARowIsPackedFromTheLeftEdgeAndAnEmptyTextKeepsItsPlace)
{
    // The two texts differ by 0.4 in y, a fifth of the height, and still count as one line.
    const double h = 2.0, corner[3] = {0, 0, 0};  // mm
    // The first text stands right of the second on one row.
    text_set s({{"BB", 0, 9, 10.4}, {"AAA", 0, 1, 10}}, h);
    dim2_reorient ro;
    dim2_analyse_texts(s.t.data(), 2, h, corner, &ro.layout);
    // x_order lists the texts from left to right by their index: AAA, given second, comes first.
    EXPECT_EQ(1, ro.layout.x_order[0]);
    EXPECT_EQ(0, ro.layout.x_order[1]);
    EXPECT_EQ(1, ro.layout.nlines);
    box(&ro);
    ASSERT_EQ(0, dim2_place_texts(&ro, record(0, {}), s.t.data(), 2, h, 0));
    // AAA at the edge plus its offset 1; BB after AAA's 3 characters of
    // width 2, 0.3 heights and AAA's offset.
    EXPECT_NEAR(101, s.t[1].origin[0], 1e-12);
    // Comes to 107.6. The original x of 9 plays no part: what counts is the width of the text
    // before it.
    EXPECT_NEAR(100 + 6 + 0.6 + 1, s.t[0].origin[0], 1e-12);
    // An empty first text still holds its place in the row.
    text_set e({{"", 0, 2, 10}, {"X", 0, 6, 10}}, h);
    dim2_reorient ro2;
    dim2_analyse_texts(e.t.data(), 2, h, corner, &ro2.layout);
    box(&ro2);
    ASSERT_EQ(0, dim2_place_texts(&ro2, record_, e.t.data(), 2, h, 0));
    EXPECT_NEAR(102, e.t[0].origin[0], 1e-12);
    // No characters means no width, but the gap of 0.6 and the empty text's offset of 2 are still
    // added, so X lands at 102.6.
    EXPECT_NEAR(100 + 0 + 0.6 + 2, e.t[1].origin[0], 1e-12);
    EXPECT_NEAR(e.t[0].origin[1], e.t[1].origin[1], 1e-12);
}

TEST_F(Dim2ReorientTest, BasicTolLinesSpanningSixGiveAnAdjustmentOfFour)
{
    const double h = 2.66, corner[3] = {0, 0, 0};  // mm
    // Four box lines from y 0 to y 6.
    dimension2 *d = record(0, {});
    // Two horizontal and two vertical lines closing a rectangle 20 wide. Their y values reach from
    // 0 to 6, and this span of 6 is what sets the adjustment.
    const double ys[4][4] = {{0, 0, 20, 0}, {0, 6, 20, 6}, {0, 0, 0, 6}, {20, 0, 20, 6}};
    for (const auto &l : ys) {
        const int g = reserve_dim2_graphics(d, 1, "test");
        set_dim2_line(d->graphics[g], DIM2_BASIC_TOL_GRAPHICS, l[0], l[1], l[2], l[3]);
    }
    text_set s({{"10", 5, 0, 10}, {"B", 6, 0, 4}}, h);
    dim2_reorient ro;
    dim2_analyse_texts(s.t.data(), 2, h, corner, &ro.layout);
    ASSERT_EQ(1, get_dim2_basic_tol_lines(d, &ro.nbasic, &ro.basic));
    // Set by hand, as this test fills the list itself instead of going through the graphics step.
    // The list and its count alone do not tell the placing that a frame was found.
    ro.basic_found = 1;
    box(&ro);
    ASSERT_EQ(0, dim2_place_texts(&ro, d, s.t.data(), 2, h, 0));
    // The reference keeps the top line; the other text lies the original
    // gap plus 2.66 less 4 below it: 10 + 4 - 4 - 2.66.
    EXPECT_NEAR(50 - 2.66, s.t[0].origin[1], 1e-9);
    // The original gap is 10 - 4 = 6. Adding the adjustment of 4 and taking off one height of 2.66
    // gives 7.34, so the text ends at y 40.
    EXPECT_NEAR(50 - 2.66 - (10 + 4 - 4 - 2.66), s.t[1].origin[1], 1e-9);
    std::free(ro.basic);
    ro.basic = nullptr;
}

TEST_F(Dim2ReorientTest, TextsOtherThanThoseLaidOutAreLeftInPlace)
{
    const double h = 2.5, corner[3] = {0, 0, 0};  // mm
    text_set s({{"A", 1, 0, 10}, {"B", 0, 8, 10}}, h);
    dim2_reorient ro;
    // The layout is made for one text and the placing is then asked to handle two. It has to
    // refuse before it moves anything: a placed A would have x 100, not 0.
    dim2_analyse_texts(s.t.data(), 1, h, corner, &ro.layout);
    box(&ro);
    EXPECT_EQ(-1, dim2_place_texts(&ro, record(0, {}), s.t.data(), 2, h, 0));
    EXPECT_EQ(0.0, s.t[0].origin[0]);
}

// ---- the view matrix object ----

TEST_F(Dim2ReorientTest, TheViewMatrixObjectIsDeletedWithTheReorientation)
{
    // Allocated with new because free_dim2_reorient deletes the object and clears the caller's
    // pointer. The matrix tag is copied out first, as it can no longer be read from there
    // afterwards.
    dim2_reorient *ro = new dim2_reorient();
    ASSERT_EQ(0, UF_CSYS_create_matrix(TURNED, &ro->view_matrix));
    const tag_t m = ro->view_matrix;
    double values[9];
    // Shows that the matrix can be read before the deletion, so the failure expected at the end is
    // due to the deletion.
    ASSERT_EQ(0, UF_CSYS_ask_matrix_values(m, values));
    free_dim2_reorient(&ro);
    EXPECT_EQ(nullptr, ro);
    EXPECT_NE(0, UF_CSYS_ask_matrix_values(m, values));
}

// ---- the graphics step ----

TEST_F(Dim2ReorientTest, TheGraphicsStepMapsLinesIntoTheViewAndSwitchesTheMatrix)
{
    UF_CURVE_line_t l = {{0, 0, 0}, {20, 0, 0}};
    tag_t line = NULL_TAG, dim = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    UF_DRF_object_t a, b;
    UF_DRF_init_object_structure(&a);
    UF_DRF_init_object_structure(&b);
    a.object_tag = b.object_tag = line;
    a.object_assoc_type = b.object_assoc_type = UF_DRF_end_point;
    // The two modifiers pick the two ends of the same line, so the dimension measures its length
    // of 20 mm.
    a.object_assoc_modifier = 1;
    b.object_assoc_modifier = 2;
    double at[3] = {10, 7, 0};
    ASSERT_EQ(0, UF_DRF_create_horizontal_dim(&a, &b, nullptr, at, &dim));
    tag_t own = NULL_TAG;
    // Kept so the dimension can be given its own matrix again: the graphics step makes the
    // dimension use the view's matrix instead.
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(dim, &own));
    record_ = create_dimension2(0);
    ASSERT_EQ(0, dr_ug_dim2_origin((int)dim, record_));
    const int g = reserve_dim2_graphics(record_, 1, "test");
    set_dim2_line(record_->graphics[g], 0, 1, 2, 3, 2);  // mm
    dim2_stroke_state st;
    // Fields not set below stay zero. The ones that follow are those this test gives the graphics
    // step to work with.
    std::memset(&st, 0, sizeof st);
    st.tag = dim;
    st.record = record_;
    st.own_matrix = own;
    st.first_stroke = 1;
    st.reorient = new dim2_reorient();
    std::memcpy(st.reorient->V, TURNED, sizeof TURNED);
    std::memcpy(st.reorient->Vt, TURNED, sizeof TURNED);
    st.reorient->xflip = st.reorient->yflip = 1;
    // V and Vt are just numbers for mapping the lines. Switching the dimension's matrix needs a
    // real matrix object in the part, with the same values.
    ASSERT_EQ(0, UF_CSYS_create_matrix(TURNED, &st.reorient->view_matrix));
    ASSERT_EQ(0, reorient_stroked_dimension_graphics(&st));
    const dim2_line &m = record_->graphics[0]->dim_graphics.dim_line;
    // The half turn negates x and y: (1, 2)-(3, 2) becomes (-1, -2)-(-3, -2), and the start stays
    // the start.
    EXPECT_NEAR(-1.0, m.start.x, 1e-12);
    EXPECT_NEAR(-2.0, m.start.y, 1e-12);
    EXPECT_NEAR(-3.0, m.end.x, 1e-12);
    EXPECT_EQ(1, record_->ntext);
    tag_t now = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(dim, &now));
    EXPECT_EQ(st.reorient->view_matrix, now);
    // No frame lines: the lists stay empty.
    EXPECT_EQ(0, st.reorient->ndual);
    EXPECT_EQ(0, st.reorient->basic_found);
    // The read puts the own matrix back before the view's is deleted.
    ASSERT_EQ(0, UF_CSYS_edit_matrix_of_object(dim, own));
    free_dim2_reorient(&st.reorient);
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(dim, &now));
    EXPECT_EQ(own, now);
}

// ---- line components outside the plane ----

class Dim2ComponentTest : public Dim2ReorientTest {
protected:
    // Room for the record at 0 and six entries after it.
    gco_data *entries()
    {
        // Fills up to eight entries, so a second call in the same test adds none and returns the
        // same entries.
        while (store_.num_ents < 8)
            add_gco_entry(&store_);
        return store_.gco_data;
    }
    // A line from (0, 0, z0) to (10, 0, z1). The tests vary just its depths, which decide whether
    // it leaves the plane.
    nx_open::pmi_line_component line(double z0, double z1)
    {
        nx_open::pmi_line_component c;
        c.end[0] = 10;
        c.start[2] = z0;
        c.end[2] = z1;
        return c;
    }
};

TEST_F(Dim2ComponentTest, OnlyComponentsWithAnEndMoreThanATenthOffThePlaneAreKept)
{
    // The distance to the plane is taken for each end by itself. In {0.05, -0.05} the ends are 0.1
    // apart, yet neither is more than 0.05 away, so the line is not kept. One end is enough,
    // whether it is the end point (0.5) or the start point (0.2).
    struct row {
        double z0, z1;  // mm off the plane at z 1
    } rows[] = {{0, 0.09}, {0, 0.05}, {0.05, -0.05}, {0, 0.5}, {0.2, 0}};
    for (const row &r : rows) {
        const tag_t n = note({}, {line(1 + r.z0, 1 + r.z1)});
        dimension2 *d = record(1.0, {0});
        gco_data *e = entries();
        int index = 0;
        // `index` goes in as the record's own entry and comes back as the last entry used: 1 when
        // a curve was added, still 0 when not.
        check_annotation_component_data(n, d, 0, e, &index);
        const bool out = std::fabs(r.z0) > 0.1 || std::fabs(r.z1) > 0.1;
        EXPECT_EQ(out ? 1 : 0, index) << r.z0 << " " << r.z1;
        EXPECT_EQ(out ? 2 : 1, d->ngraphics);
        if (out) {
            EXPECT_EQ(DIM2_PCURVE, d->graphics[1]->sub_type);
            // The graphic does not hold the curve itself but the index of the entry that does.
            EXPECT_EQ(1, d->graphics[1]->dim_graphics.dim_pcurve);
            EXPECT_EQ(7, d->graphics[1]->colour);
            ASSERT_NE(nullptr, e[1].header);
            EXPECT_EQ(6, e[1].header->entity_type);
            EXPECT_EQ('g', e[1].header->usage);
            EXPECT_EQ((int)n, e[1].he_id);
            EXPECT_EQ(d, e[0].entity);
            // The call stored the record in entry 0 while record_ still owns it. Clearing the
            // entry keeps the record from being released twice. Entry 1 is then deleted, so the
            // next row finds it empty.
            e[0].entity = nullptr;
            delete_gco_entity(e, 1);
        }
        free_dimension2(&record_);
    }
}

TEST_F(Dim2ComponentTest, ThreeOutsideComponentsFollowTheRecordInOrder)
{
    // The first component lies in the plane and is skipped without leaving a gap: the other three
    // go to entries 3, 4 and 5, right after the record at 2, and become graphics 0 to 2.
    const tag_t n = note({}, {line(0, 0), line(2, 0), line(0, 0.3), line(-1, -1)});
    dimension2 *d = record(0.0, {});
    gco_data *e = entries();
    int index = 2;  // the record is entry 2
    check_annotation_component_data(n, d, 2, e, &index);
    ASSERT_EQ(5, index);
    ASSERT_EQ(3, d->ngraphics);
    const double starts[3] = {2, 0, -1};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(3 + i, d->graphics[i]->dim_graphics.dim_pcurve);
        EXPECT_EQ(-1, d->graphics[i]->type);
        ASSERT_NE(nullptr, e[3 + i].header);
        EXPECT_EQ(6, e[3 + i].header->entity_type) << starts[i];
    }
    // record_ still owns the record, and TearDown frees it.
    e[2].entity = nullptr;
}

TEST_F(Dim2ComponentTest, ARecordWithoutASubTextIsLeftAlone)
{
    const tag_t n = note({}, {line(0, 5)});
    dimension2 *d = record(0.0, {});
    // Without a sub-text there is no colour to take over, so even a component 5 mm off the plane
    // adds no entry and no graphic.
    d->text[0]->nstxt = 0;
    int index = 0;
    EXPECT_EQ(-1, check_annotation_component_data(n, d, 0, entries(), &index));
    EXPECT_EQ(0, index);
    EXPECT_EQ(0, d->ngraphics);
    // The sub-text is still allocated; its count is put back so that it matches again when
    // TearDown frees the record.
    d->text[0]->nstxt = 1;
}

}  // namespace

// ---- the whole read ----

namespace {

struct dr_object {
    tag_t tag;
    int type, subtype;
    bool operator==(const dr_object &o) const { return tag == o.tag && type == o.type && subtype == o.subtype; }
};

// Takes down the part's objects in the order the cycle gives them. Comparing two such lists shows
// an object that was added, removed or changed in type, as well as a change in order.
std::vector<dr_object> dr_objects(tag_t part)
{
    std::vector<dr_object> out;
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        out.push_back({t, type, subtype});
    }
    return out;
}

}  // namespace

// A horizontal PMI dimension both its views see turned half about z, read
// as a user reads it with orient_pmi_in_view and pmi_pcurves: the record
// is expressed in the first view (its lines mirrored, its text box stored),
// its extension line that leaves the plane by 0.2 mm is a pcurve entry
// after it, and the part is as it was: the same objects (the view matrix
// the read made is gone), the annotation's own matrix with the plane's
// axes, its data unchanged.
TEST_F(Dim2ComponentTest, AFlippedDimensionIsReadIntoItsViewAndThePartIsLeftAsItWas)
{
    const tag_t a = turned_view("TURNED_A", 180), b = turned_view("TURNED_B", 180);
    nx_open::pmi_builder d = nx_open::create_pmi_builder(part_, nx_open::PMI_LINEAR_DIMENSION, NULL_TAG);
    d.data.measurement_method = nx_open::PMI_METHOD_HORIZONTAL;
    // The plane's origin, then its x axis, then its y axis. The annotation thus lies at z 5 with
    // the axes of the identity matrix, which the matrix read back at the end is compared with.
    const double plane[9] = {10, 30, 5, 1, 0, 0, 0, 1, 0};
    std::memcpy(d.data.plane, plane, sizeof plane);
    d.data.origin[0] = 10, d.data.origin[1] = 30, d.data.origin[2] = 5;
    d.data.views = {a, b};
    d.data.texts = {"10"};
    d.data.value = 10;
    // The left extension line, the dimension line and the right extension line. The left one
    // starts at z 5.2, which is 0.2 off the plane and so beyond the limit of 0.1; the other two
    // lie in the plane.
    const double ends[3][6] = {{5, 24, 5.2, 5, 31, 5}, {5, 30, 5, 15, 30, 5}, {15, 24, 5, 15, 31, 5}};
    for (const auto &e : ends) {
        nx_open::pmi_line_component c;
        for (int k = 0; k < 3; k++)
            c.start[k] = e[k], c.end[k] = e[3 + k];
        d.data.line_components.push_back(c);
    }
    d.data.arrow_components = {{0, {5, 30, 5}, PI}, {0, {15, 30, 5}, 0}};
    const tag_t dim = nx_open::commit(d);
    nx_open::destroy(d);
    // NX keeps an annotation's matrix and the part's font table from the
    // start; the stand-in makes them when first asked for.
    tag_t own = NULL_TAG, fonts = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(dim, &own));
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part_, UF_font_table_type, &fonts));
    const std::vector<dr_object> before = dr_objects(part_);
    // Held by value, so it keeps the state before the read and is not changed along with the
    // annotation.
    const nx_open::pmi_annotation_data held = nx_open::pmi_annotation(dim);
    char work_before[UF_OBJ_NAME_BUFSIZE] = "";
    uc6448(work_before);

    translator_options.orient_pmi_in_view = 1;
    translator_options.pmi_pcurves = 1;
    gco_data *e = entries();
    int index = 0;
    ASSERT_EQ(0, RD_dimension2_stroke_UG(dim, 1, e, &index));
    // The record is entry 0 and the curve of the left extension line is entry 1, the last one
    // used.
    EXPECT_EQ(1, index);
    const dimension2 *r = static_cast<const dimension2 *>(e[0].entity);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(0, r->picture_number);
    ASSERT_GE(r->ngraphics, 3);
    EXPECT_TRUE(logged("INFO : PMI in 2 views (2 flipped, 0 iso 0 ok)\n")) << progress();
    EXPECT_TRUE(logged("INFO : orient_status_in_view = 2\n"));
    EXPECT_FALSE(logged("ERROR")) << progress();
    // The dimension line (5, 30)-(15, 30) mm seen in the turned view.
    const dim2_line &line = r->graphics[1]->dim_graphics.dim_line;
    EXPECT_NEAR(-5.0, line.start.x, 1e-9);
    EXPECT_NEAR(-30.0, line.start.y, 1e-9);
    EXPECT_NEAR(-15.0, line.end.x, 1e-9);
    double box[8];
    ASSERT_EQ(1, get_dim_extents_attr(e[0].attributes, box));
    // The same corner order as in dim2_view_box: the first pair is the lower left corner and the
    // last pair the upper right one, even though the text is seen upside down.
    EXPECT_LE(box[0], box[6]);
    EXPECT_LE(box[1], box[7]);
    // The leg 0.2 mm off the plane: a pcurve entry referred to by the last
    // graphic.
    ASSERT_NE(nullptr, e[1].header);
    EXPECT_EQ(PCURVE, e[1].header->entity_type);
    EXPECT_EQ('g', e[1].header->usage);
    const dim2_graphics *last = r->graphics[r->ngraphics - 1];
    EXPECT_EQ(DIM2_PCURVE, last->sub_type);
    EXPECT_EQ(1, last->dim_graphics.dim_pcurve);

    // A view matrix left behind by the read would show up here as one object too many.
    EXPECT_EQ(before, dr_objects(part_));
    tag_t now = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(dim, &now));
    EXPECT_EQ(own, now);
    double values[9];
    ASSERT_EQ(0, UF_CSYS_ask_matrix_values(now, values));
    // Compared without a tolerance: the values have to be the original ones, not the result of
    // turning the matrix there and back.
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(IDENTITY[i], values[i]) << i;
    const nx_open::pmi_annotation_data after = nx_open::pmi_annotation(dim);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(held.plane[i], after.plane[i]) << i;
    EXPECT_EQ(held.texts, after.texts);
    char work_after[UF_OBJ_NAME_BUFSIZE] = "";
    uc6448(work_after);
    EXPECT_STREQ(work_before, work_after);
    // The reader leaves the record's entry to its caller.
    dimension2 *stored = static_cast<dimension2 *>(e[0].entity);
    // Here the reader made the record, so record_ does not own it and the test frees it. The entry
    // is cleared afterwards, so it does not keep a pointer to freed memory.
    free_dimension2(&stored);
    e[0].entity = nullptr;
}
