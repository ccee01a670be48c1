// NURBS curves and surfaces, composite curves and sweep profiles read
// through the whole read pass in both machine forms: knots in the store's
// form, poles relative to the first, the refusals of damaged NURBS data,
// composite members named after their composite, and the edges and
// primitive of structure and GPR elements.
#include "catia4_read/wire/curve_records.h"
#include "catia4_read/wire/element_identity.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <cmath>
#include <string>
#include <vector>

// The store's form of a knot vector is the full one without its first and last knot: n + p + 1
// knots go in and n + p - 1 come out. For degree 2 and 4 poles, the 7 knots 0 0 0 0.5 1 1 1 become
// the 5 knots 0 0 0.5 1 1. A null source asks for a uniform vector over [a, b], and input that
// gives no clamped vector returns -1.
TEST(UtilNurbsKnots, StoreFormOfAKnotVector)
{
    struct knot_case {
        const char *name;
        int p, n;
        double a, b;
        std::vector<double> src;  // empty: none
        int result;
        // Empty where the call is refused, so only the return code is compared there.
        std::vector<double> want;
    };
    // The uniform case has 6 - 3 = 3 spans, hence the inner knots 1/3 and 2/3. An end knot within
    // 1e-5 of its neighbour still counts as clamped, but it is stored as given: 0.000001 stays and
    // is not pulled to 0. A curve needs at least p + 1 poles, so n equal to p is refused even
    // without a source vector.
    const knot_case cases[] = {
        {"clamped degree 2", 2, 4, 0, 1, {0, 0, 0, 0.5, 1, 1, 1}, 0, {0, 0, 0.5, 1, 1}},
        {"start not clamped", 2, 4, 0, 1, {0, 0, 0.1, 0.5, 1, 1, 1}, -1, {}},
        {"end not clamped", 2, 4, 0, 1, {0, 0, 0, 0.5, 0.8, 1, 1}, -1, {}},
        {"within 1e-5", 1, 2, 0, 1, {0, 0.000001, 1, 1}, 0, {0.000001, 1}},
        {"uniform degree 3", 3, 6, 0, 1, {}, 0, {0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1}},
        {"n equal to p", 2, 2, 0, 1, {}, -1, {}},
        {"n below p with a vector", 3, 2, 0, 1, {0, 0, 0, 0, 1, 1}, -1, {}},
        {"final not above initial", 2, 4, 1, 1, {}, -1, {}},
        {"reversed range", 2, 4, 1, 0, {}, -1, {}},
    };
    for (const knot_case &c : cases) {
        // No expected vector holds -7, so a knot that is left unwritten fails the comparison
        // below.
        std::vector<double> out(size_t(c.n + c.p > 0 ? c.n + c.p : 1), -7.0);
        EXPECT_EQ(c.result, util_nurbs_knots(c.p, c.n, c.a, c.b, c.src.empty() ? nullptr : c.src.data(), out.data()))
            << c.name;
        for (size_t i = 0; i < c.want.size(); ++i)
            EXPECT_NEAR(c.want[i], out[i], 1e-15) << c.name << " " << i;
    }
}

namespace {
// Four poles as x, y, z triples. With degree 2 they need 4 + 2 + 1 = 7 knots, the count that the
// damaged vectors below break or keep on purpose.
const std::vector<double> kCurvePoles = {0, 0, 0, 1, 2, 0, 3, 2, 1, 4, 0, 1};
const std::vector<double> kCurveWeights = {1, 0.5, 2, 1};

// Degree 2 and the range 0 to 1 are fixed here, to go with kCurvePoles; the vector itself is not
// checked, so damaged ones can be passed too.
tmw_nurbs_knots curve_knots(const std::vector<double> &full)
{
    return tmw_knots_from_vector(2, full, 0, 1);
}

// The elements on the master workspace, with the default axis.
tmw_model model_of(std::vector<tmw_element> elements, int form)
{
    // The axis goes in last, so the element under test stays the first of the model and can be
    // found as elements[0].
    elements.push_back(tmw_default_axis(form));
    return tmw_workspace_model("CURVE RECORDS", form, elements);
}
}  // namespace

class CurveRecordsTest : public StoreReadTest {
protected:
    void SetUp() override
    {
        StoreReadTest::SetUp();
        // The bit is added to the masks and the other bits stay on, because a NURBS curve is read
        // only if the curve class is on as well; NurbsCurveNeedsTheCurveClass shows the result
        // without it.
        ent_type_mask[ENT_MASK_CURVE] |= 4;
        ent_type_mask[ENT_MASK_SURFACE] |= 4;
    }
    int read_form(const tmw_model &m, int form)
    {
        // The option must match the form the model was built in, and it is set before every read
        // because the tests switch forms between passes.
        translator_options.mvs = form == TMW_MVS;
        return read(m, "curves.model");
    }
    // Gives the k-th entry of a type, or null when there are fewer, so a caller asserts on the
    // pointer before using it. The cast is unchecked: T has to be the record struct that belongs
    // to the type number.
    template <typename T>
    const T *record(int type, int k = 0) const
    {
        std::vector<int> ids = entries_of_type(type);
        return k < int(ids.size()) ? static_cast<const T *>(store_.gco_data[ids[size_t(k)]].entity) : nullptr;
    }
};

// One curve goes through both machine forms, rational and polynomial, and must give the same
// record each time. The polynomial element's weights are expected back as well, since the record
// is kept rational.
TEST_F(CurveRecordsTest, NurbsCurveKeepsItsPolesWeightsAndKnots)
{
    for (int form : {TMW_AIX, TMW_MVS})
        for (bool rational : {true, false}) {
            tmw_element e = tmw_nurbs_curve_element("NC1", kCurvePoles, kCurveWeights,
                                                    curve_knots({0, 0, 0, 0.5, 1, 1, 1}), rational, form);
            e.flags |= 0x80;
            e.colour = 4;
            e.layer = 7;
            ASSERT_EQ(0, read_form(model_of({e}, form), form));
            EXPECT_EQ(0, translator_options.read_status) << read_progress();
            std::vector<int> ids = entries_of_type(PCURVE);
            ASSERT_EQ(1u, ids.size()) << read_progress();
            const gco_data &entry = store_.gco_data[ids[0]];
            // The entry carries the data_dw of its source element, which is how a record is traced
            // back to the model.
            EXPECT_EQ(model_.elements[0].data_dw, entry.he_id);
            EXPECT_EQ(7, entry.header->layer_number);
            EXPECT_EQ('n', entry.header->usage);
            const pcurve *c = static_cast<const pcurve *>(entry.entity);
            EXPECT_EQ('n', c->form);
            EXPECT_EQ(2, c->degree);
            ASSERT_EQ(4, c->npoints);
            EXPECT_EQ(1, c->rational) << "a polynomial element is kept rational";
            // The 7 knots written, less the first and the last.
            const double knots[5] = {0, 0, 0.5, 1, 1};
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(knots[i], c->knots[i]) << i;
            // Stored poles take four doubles, x y z and weight, against three in the source list.
            // The coordinates are relative to the origin and are not multiplied by the weight:
            // pole 1 has weight 0.5 and still comes back as 1, 2, 0.
            for (int i = 0; i < 4; ++i) {
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(kCurvePoles[size_t(3 * i + k)], c->points[4 * i + k] + c->origin[k]);
                EXPECT_EQ(kCurveWeights[size_t(i)], c->points[4 * i + 3]);
            }
            // The trim spans the curve's whole parameter range, 0 to 1.
            EXPECT_EQ(1, c->trim);
            EXPECT_EQ(0.0, c->trim_start);
            EXPECT_EQ(1.0, c->trim_end);
            char *tag = get_tag_attribute(store_.gco_data, ids[0]);
            EXPECT_STREQ("NC1", tag);
            // The tag is the caller's own copy and has to be freed.
            free(tag);
            int32_t kind = 0, colour = 0;
            ASSERT_EQ(0, get_colour_attribute(store_.gco_data, ids[0], &kind, &colour));
            // The expected colour goes in as the element's colour byte plus one, 5 for byte 4, and
            // is compared as get_cat_colour leaves it, so no final colour value is written into
            // the test.
            int model = 1, want = 5;
            get_cat_colour(&model, &want);
            EXPECT_EQ(want, colour);
            EXPECT_EQ(1u, count_in_progress("nurbs curve catia id ")) << read_progress();
            // The entry and message counts above are for a single read, so each pass has to start
            // from a cleared state.
            reset_read();
        }
}

// A refused curve costs only itself: read still returns 0, read_status becomes 1, one message is
// logged and the line placed after the curve arrives as a STRING entry.
TEST_F(CurveRecordsTest, DamagedNurbsCurvesAreRefusedAndTheRestRead)
{
    struct damage_case {
        const char *name;
        std::vector<double> knots;  // the full vector written
        int cut;                    // bytes cut from sub-record 2
        const char *line;
    };
    // The first two vectors have the right 7 knots and are refused for their ends alone. The next
    // two are clamped but hold 8 and 6 knots, where 4 points + degree 2 + 1 asks for 7.
    const damage_case cases[] = {
        {"start not clamped",
         {0, 0, 0.1, 0.5, 1, 1, 1},
         0,
         "Error: Non standard knot sequence found for NURBS curve\n"},
        {"end not clamped", {0, 0, 0, 0.5, 0.8, 1, 1}, 0, "Error: Non standard knot sequence found for NURBS curve\n"},
        {"multiplicities add up to 8",
         {0, 0, 0, 0.5, 0.5, 1, 1, 1},
         0,
         "not read - the knot multiplicities do not add up to points + degree + 1"},
        {"multiplicities add up to 6",
         {0, 0, 0.5, 1, 1, 1},
         0,
         "not read - the knot multiplicities do not add up to points + degree + 1"},
        {"weights cut off", {0, 0, 0, 0.5, 1, 1, 1}, 16, "not read - the data run past the element's record"},
    };
    for (int form : {TMW_AIX, TMW_MVS})
        for (const damage_case &c : cases) {
            tmw_element e =
                tmw_nurbs_curve_element("NC1", kCurvePoles, kCurveWeights, curve_knots(c.knots), true, form);
            // Sub-record 2 is subs[1]. Cutting 16 bytes takes two doubles from its end, where the
            // weights lie; a cut of 0 leaves the record whole.
            e.subs[1].data.resize(e.subs[1].data.size() - size_t(c.cut));
            const double a[3] = {0, 0, 0}, b[3] = {1, 1, 1};
            ASSERT_EQ(0, read_form(model_of({e, tmw_line_element("LN1", a, b, form)}, form), form));
            EXPECT_EQ(1, translator_options.read_status) << c.name;
            EXPECT_EQ(0u, entries_of_type(PCURVE).size()) << c.name;
            EXPECT_EQ(1u, entries_of_type(STRING).size()) << c.name;
            EXPECT_EQ(1u, count_in_progress(c.line)) << c.name << "\n" << read_progress();
            reset_read();
        }
}

TEST_F(CurveRecordsTest, NurbsCurveNeedsTheCurveClass)
{
    // Assigned, not or-ed as in SetUp, so that the curve class bit goes off. The element is then
    // passed over as unwanted, not as damaged, and read_status stays 0.
    ent_type_mask[ENT_MASK_CURVE] = 4;  // NURBS on, curves and B-splines off
    tmw_element e =
        tmw_nurbs_curve_element("NC1", kCurvePoles, kCurveWeights, curve_knots({0, 0, 0, 0.5, 1, 1, 1}), true, TMW_AIX);
    ASSERT_EQ(0, read_form(model_of({e}, TMW_AIX), TMW_AIX));
    EXPECT_EQ(0u, entries_of_type(PCURVE).size());
    EXPECT_EQ(0, translator_options.read_status);
}

TEST_F(CurveRecordsTest, NurbsSurfaceAsRowsOfPolesWithBothKnotVectors)
{
    // 3 poles along U (degree 2), 2 rows along V (degree 1), row after row.
    std::vector<double> poles, weights;
    // x follows the column and y the row, so exchanged directions would show in the poles. The
    // weights change by row only: 1 1 1, then 2 2 2.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            poles.insert(poles.end(), {double(c), double(r), double(c * r)});
            weights.push_back(1.0 + r);
        }
    // U has 3 + 2 + 1 = 6 knots and is stored as 4; V has 2 + 1 + 1 = 4 and is stored as the 2
    // knots 0 and 2. The V range of 0 to 2 is kept and not scaled to 1.
    const tmw_nurbs_knots u = tmw_knots_from_vector(2, {0, 0, 0, 1, 1, 1}, 0, 1);
    const tmw_nurbs_knots v = tmw_knots_from_vector(1, {0, 0, 2, 2}, 0, 2);
    for (int form : {TMW_AIX, TMW_MVS}) {
        tmw_element e = tmw_nurbs_surface_element("NS1", 3, 2, poles, weights, u, v, true, form);
        ASSERT_EQ(0, read_form(model_of({e}, form), form));
        EXPECT_EQ(0, translator_options.read_status) << read_progress();
        const psurface *s = record<psurface>(PSURFACE);
        ASSERT_NE(nullptr, s) << read_progress();
        EXPECT_EQ('n', s->form);
        EXPECT_EQ(2, s->degree_u);
        EXPECT_EQ(1, s->degree_v);
        EXPECT_EQ(3, s->ncols);
        EXPECT_EQ(2, s->nrows);
        EXPECT_EQ(1, s->rational);
        const double uk[4] = {0, 0, 1, 1}, vk[2] = {0, 2};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(uk[i], s->uknots[i]);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(vk[i], s->vknots[i]);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                // Each row is an array of its own with four doubles per pole, so column c starts
                // at 4 * c.
                const double *p = s->rows[r] + 4 * c;
                EXPECT_EQ(double(c), p[0] + s->origin[0]);
                EXPECT_EQ(double(r), p[1] + s->origin[1]);
                EXPECT_EQ(double(c * r), p[2] + s->origin[2]);
                EXPECT_EQ(1.0 + r, p[3]);
            }
        reset_read();
    }
}

TEST_F(CurveRecordsTest, DamagedNurbsSurfacesAreRefused)
{
    struct surface_case {
        const char *name;
        int pu, pv;
        std::vector<double> uk, vk;
        const char *line;
    };
    // With degrees 0 the knot counts still add up, 3 + 0 + 1 = 4 and 2 + 0 + 1 = 3, so that case
    // is refused for its degrees. The second case has 5 knots in U where 3 + 2 + 1 = 6 are needed.
    const surface_case cases[] = {
        {"both degrees 0", 0, 0, {0, 1, 2, 3}, {0, 1, 2}, "Error: Invalid mathematical description\n"},
        {"U multiplicities short", 2, 1, {0, 0, 1, 1, 1}, {0, 0, 2, 2}, "the knot multiplicities do not add up"},
        {"V not clamped",
         2,
         1,
         {0, 0, 0, 1, 1, 1},
         {0, 1, 2, 2, 2},
         "Error: Non standard knot sequence found for V NURB"},
    };
    for (const surface_case &c : cases) {
        // V not clamped: 2 rows of degree 1 need 4 knots; 3 poles along V
        // make the vector of 5 add up while leaving it unclamped.
        const int nv = c.vk.size() == 5 ? 3 : 2;
        // Three poles along U by nv rows: 9 * nv coordinates and 3 * nv weights. All poles
        // coincide, as these cases turn on degrees and knots, not on shape.
        std::vector<double> p(size_t(9 * nv), 1.0), w(size_t(3 * nv), 1.0);
        tmw_element e = tmw_nurbs_surface_element("NS1", 3, nv, p, w, tmw_knots_from_vector(c.pu, c.uk, 0, 1),
                                                  tmw_knots_from_vector(c.pv, c.vk, 0, 2), true, TMW_AIX);
        ASSERT_EQ(0, read_form(model_of({e}, TMW_AIX), TMW_AIX));
        EXPECT_EQ(1, translator_options.read_status) << c.name;
        EXPECT_EQ(0u, entries_of_type(PSURFACE).size()) << c.name;
        EXPECT_EQ(1u, count_in_progress(c.line)) << c.name << "\n" << read_progress();
        reset_read();
    }
}

TEST_F(CurveRecordsTest, CompositeMembersNamedAfterTheComposite)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        tmw_model m = tmw_example_model("COMPOSITE", form, 1.0);
        ASSERT_EQ(0, read_form(m, form));
        EXPECT_EQ(0, translator_options.read_status) << read_progress();
        int composite = -1;
        // The members carry the composite's data_dw and not one of their own, so this id picks
        // them out from the other lines of the example model.
        for (const tmw_element &e : model_.elements)
            if (e.type == 12)
                composite = e.data_dw;
        std::vector<std::string> names;
        for (int id : entries_of_type(STRING)) {
            const gco_data &e = store_.gco_data[id];
            if (e.he_id != composite)
                continue;
            char *tag = get_tag_attribute(store_.gco_data, id);
            names.push_back(tag ? tag : "");
            free(tag);
            EXPECT_EQ('n', e.header->usage);
            int32_t kind = 0, colour = 0;
            ASSERT_EQ(0, get_colour_attribute(store_.gco_data, id, &kind, &colour));
            int model = 1, want = 5;  // the composite's colour byte 4
            get_cat_colour(&model, &want);
            EXPECT_EQ(want, colour);
        }
        // The first member takes the composite's plain name and the later ones add # and a running
        // number from 1. The comparison also fixes their order in the store.
        EXPECT_EQ((std::vector<std::string>{"CCV1", "CCV1#1", "CCV1#2"}), names) << read_progress();
        EXPECT_EQ(1u, count_in_progress("composite curve catia id ")) << read_progress();
        EXPECT_EQ(3u, count_in_progress("line of ccv catia id ")) << read_progress();
        reset_read();
    }
}

// Five profile points give five edges, so the profile is closed from the last point back to the
// first. Its edges have usage 'g', unlike the 'n' of curves that are elements themselves.
TEST_F(CurveRecordsTest, StructureGivesItsEdgesAndAPrism)
{
    const double p0[3] = {0, 0, 0}, p1[3] = {0, 0, 12.5}, u[3] = {1, 0, 0};
    const std::vector<double> square = {0, 0, 2, 0, 2, 1, 0, 1, 1, 0.5};
    for (int form : {TMW_AIX, TMW_MVS}) {
        tmw_element e = tmw_structure_element("STR1", p0, p1, u, square, form);
        ASSERT_EQ(0, read_form(model_of({e}, form), form));
        EXPECT_EQ(0, translator_options.read_status) << read_progress();
        std::vector<int> edges = entries_of_type(PCURVE);
        ASSERT_EQ(5u, edges.size()) << read_progress();
        for (int id : edges) {
            EXPECT_EQ('g', store_.gco_data[id].header->usage);
            EXPECT_EQ(1, static_cast<const pcurve *>(store_.gco_data[id].entity)->degree);
        }
        // The first edge runs from profile point 0 to point 1: (0,0,0) to (2,0,0)
        // in the profile plane spanned by U and V = D x U = (0, 1, 0).
        const pcurve *first = static_cast<const pcurve *>(store_.gco_data[edges[0]].entity);
        // Index 4 is the x of the second pole, at four doubles a pole.
        EXPECT_EQ(2.0, first->points[4] + first->origin[0]);
        std::vector<int> solids = entries_of_type(PRIMSOL);
        ASSERT_EQ(1u, solids.size());
        const psol *solid = static_cast<const psol *>(store_.gco_data[solids[0]].entity);
        EXPECT_EQ(8, solid->psol_type);
        const plswp *sweep = static_cast<const plswp *>(solid->prim);
        // The limit is held twice, as text and as a number. It is the distance from p0 to p1,
        // 12.5, and the text is padded with blanks on the left to ten characters.
        EXPECT_STREQ("      12.5", sweep->end_limit_exp);
        EXPECT_EQ(12.5, sweep->end_limit);
        // The direction is a unit vector: (0, 0, 12.5) divided by its length.
        EXPECT_EQ(1.0, sweep->direction[2]);
        ASSERT_NE(nullptr, sweep->contour);
        char *tag = get_tag_attribute(store_.gco_data, solids[0]);
        EXPECT_STREQ("STR1", tag);
        free(tag);
        reset_read();
    }
}

TEST_F(CurveRecordsTest, GprStraightAndBentMembers)
{
    const double p[3] = {1, 2, 3}, u[3] = {1, 0, 0}, y[3] = {0, 1, 0}, n[3] = {0, 0, 1};
    struct gpr_case {
        const char *name;
        int kind;
        const double *third;
        int psol_kind;
    };
    // The kind decides what the third vector and 30.5 mean. A straight member takes y, sweeps
    // along u x y = (0, 0, 1) and has 30.5 as its length; a bent one takes n and has 30.5 as an
    // angle in degrees. The type of the solid tells which struct prim points to: 8 for plswp, 6
    // for prswp.
    const gpr_case cases[] = {{"straight", 1, y, 8}, {"bent", 2, n, 6}};
    for (const gpr_case &c : cases) {
        tmw_element e = tmw_gpr_element("GPR1", c.kind, p, u, c.third, 2, 1, 30.5, 10, TMW_AIX);
        ASSERT_EQ(0, read_form(model_of({e}, TMW_AIX), TMW_AIX));
        EXPECT_EQ(0, translator_options.read_status) << c.name << read_progress();
        EXPECT_EQ(4u, entries_of_type(PCURVE).size()) << c.name;
        std::vector<int> solids = entries_of_type(PRIMSOL);
        ASSERT_EQ(1u, solids.size()) << c.name;
        const psol *solid = static_cast<const psol *>(store_.gco_data[solids[0]].entity);
        EXPECT_EQ(c.psol_kind, solid->psol_type) << c.name;
        if (c.kind == 1) {
            const plswp *sweep = static_cast<const plswp *>(solid->prim);
            EXPECT_STREQ("30.5", sweep->end_limit_exp);
            EXPECT_EQ(1.0, sweep->direction[2]);
        } else {
            const prswp *sweep = static_cast<const prswp *>(solid->prim);
            EXPECT_STREQ("30.5", sweep->end_angle_exp);
            // The text keeps degrees while the number is in radians, about 0.5323. Pi is the
            // ten-decimal value on purpose: the full constant would shift the result by about
            // 1.7e-12, far beyond the 1e-15 allowed.
            EXPECT_NEAR(30.5 * 3.1415926536 / 180.0, sweep->end_angle, 1e-15);
        }
        reset_read();
    }
}

TEST_F(CurveRecordsTest, AStructureWithoutSweepIsReported)
{
    const double p0[3] = {0, 0, 0}, u[3] = {1, 0, 0};
    // Both end points are p0, so the sweep direction D has no length and D x U gives no second
    // profile axis. The element is then reported and makes no solid.
    tmw_element e = tmw_structure_element("STR0", p0, p0, u, {0, 0, 1, 0, 1, 1}, TMW_AIX);
    ASSERT_EQ(0, read_form(model_of({e}, TMW_AIX), TMW_AIX));
    EXPECT_EQ(1, translator_options.read_status);
    EXPECT_EQ(0u, entries_of_type(PRIMSOL).size());
    EXPECT_EQ(1u, count_in_progress("its sweep and profile directions span no plane")) << read_progress();
}
