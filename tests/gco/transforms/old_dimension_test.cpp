// The older DIMENSION record (type 11) that a store of an earlier format
// may hold: its dump body worked by hand, the fields a read of its dump
// puts back, its move in the drawing plane and its box. Drawing
// millimetres; positions to 1e-12.
#include "gco/dump/dump_bodies.h"
#include "gco/dump/dump_file.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/placed_extents.h"
#include "gco/transforms/transform_entity.h"
#include "geometry/kernels/compound_extents.h"
#include "tests/gco/capture.h"
#include "tests/gco/dump/dump_stream_writer.h"
#include "tests/gco/old_dimension_fixture.h"
#include "tests/gco/transforms/transform_fixtures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <unistd.h>

namespace {

const double kOldDimPi = 3.14159265358979323846;

struct old_dimension_owner {
    dimension *d = make_old_dimension();
    ~old_dimension_owner() { free_dimension(&d); }
};

}  // namespace

// Version 1, dim_type 0, sub_type 2; the appearance (standard 1, four 'y'
// as 121, precisions 3 and 2, 'd' 100, '.' 46, 'y' 121, "+-", 'n' 110,
// "MM", "", arrow type 2, 'y', 1, 3.5); picture 1, two values, factor 1;
// the values 10 20, the upper tolerances 0.1 0.2, then the lower -0.1
// -0.2; 8 slots of each text family and the 10 free texts, all empty here;
// the angles 270 and 400, 'n' 110; one dimension line of three marks and
// four coordinates, no extension line, no arc, no datum.
TEST(OldDimension, DumpBodyWorkedByHand)
{
    old_dimension_owner o;
    dimension *d = o.d;
    for (int f = 0; f < 5; f++)
        for (int i = 0; i < 8; i++)
            free_text(&dimension_text_family(d, f)[i]);
    for (text *&t : d->text)
        free_text(&t);
    free(d->extline[0]);
    free(d->extline);
    d->extline = nullptr, d->nextline = 0;
    free(d->dimarc[0]);
    free(d->dimarc);
    d->dimarc = nullptr, d->ndimarc = 0;
    free(d->datum[0]);
    free(d->datum);
    d->datum = nullptr, d->ndatum = 0;
    std::string empty_slots;
    for (int i = 0; i < 5 * 8 + 10; i++)
        empty_slots += "0,";
    EXPECT_EQ("1,0,2,1,121,121,121,121,3,2,100,46,121,2,+-,110,2,MM,0,,2,121,1,3.5,1,2,1,10,20,0.1,0.2,-0.1,-0.2," +
                  empty_slots + "270,400,110,1,121,121,121,0,0,30,0,0,0,0",
              flat(text_body_of(put_dimension, d)));
}

// A store holding the record, dumped and read back: the same bytes when
// written again, and the pieces where they were.
TEST(OldDimension, DumpReadBackKeepsEveryPiece)
{
    for (int form : {GCO_DUMP_BINARY, GCO_DUMP_TEXT}) {
        SCOPED_TRACE(form == GCO_DUMP_TEXT ? "text" : "binary");
        XfStore st, back;
        st.add(DIMENSION, make_old_dimension());
        const std::string path =
            std::string(::testing::TempDir()) + "old_dimension_" + std::to_string(getpid()) + ".gco";
        ProgressCapture log;
        ASSERT_EQ(0, put_gco_file(path.c_str(), form, st.e(), st.block.num_ents)) << log.text();
        const std::string first = read_whole_file(path);
        int unknown = -1;
        ASSERT_EQ(0, get_gco_bytes(reinterpret_cast<const unsigned char *>(first.data()), int64_t(first.size()),
                                   &back.block, &unknown))
            << log.text();
        EXPECT_EQ(0, unknown);
        ASSERT_EQ(1, back.block.num_ents);
        ASSERT_EQ(DIMENSION, back.e()[0].header->entity_type);
        const dimension *d = back.rec<dimension>(0);
        ASSERT_NE(nullptr, d);
        ASSERT_EQ(2, d->nvals);
        EXPECT_DOUBLE_EQ(-0.2, d->lower_tol_value[1]);
        ASSERT_NE(nullptr, d->value_text[1]);
        EXPECT_DOUBLE_EQ(25, d->value_text[1]->origin.x);
        EXPECT_EQ(nullptr, d->value_text[2]);
        ASSERT_NE(nullptr, d->text[5]);
        ASSERT_EQ(3, d->text[5]->string[0].nchars);
        EXPECT_EQ('F', d->text[5]->string[0].gco_chars[0]);
        EXPECT_STREQ("+-", d->appearance->tolerance_type);
        ASSERT_EQ(1, d->nextline);
        EXPECT_EQ('n', d->extline[0]->visible);
        EXPECT_DOUBLE_EQ(50, d->extline[0]->end.y);
        ASSERT_EQ(1, d->ndimarc);
        EXPECT_DOUBLE_EQ(5, d->dimarc[0]->radius);
        ASSERT_EQ(1, d->ndatum);
        EXPECT_EQ(3, d->datum[0]->he_id);
        ASSERT_EQ(0, put_gco_file(path.c_str(), form, back.e(), back.block.num_ents));
        EXPECT_EQ(first, read_whole_file(path));
        remove(path.c_str());
    }
}

// Turned a quarter about z, scaled 2 and shifted (10, 20, 30): a drawing
// point (x, y) goes to (10 - 2 y, 20 + 2 x); texts keep their z, a base
// angle past a turn loses one; arcs keep their angles and double their
// radius; the angles fold (270 to 90, 400 to 40).
TEST(OldDimension, MovesInTheDrawingPlane)
{
    XfStore st;
    const int id = st.add(DIMENSION, make_old_dimension());
    dimension *d = st.rec<dimension>(id);
    d->value_text[0]->params.base_angle = 7.0;
    const double m[12] = {0, 2, 0, -2, 0, 0, 0, 0, 2, 10, 20, 30};
    ASSERT_EQ(0, transform_entity(&st.e()[id], m));
    const struct {
        const char *what;
        double x, y, want_x, want_y;
    } points[] = {
        {"value text 0", d->value_text[0]->origin.x, d->value_text[0]->origin.y, -2, 30},
        {"value text 1", d->value_text[1]->origin.x, d->value_text[1]->origin.y, -2, 70},
        {"free text 5", d->text[5]->origin.x, d->text[5]->origin.y, -190, 220},
        {"dimension line start", d->dimline[0]->start.x, d->dimline[0]->start.y, 10, 20},
        {"dimension line end", d->dimline[0]->end.x, d->dimline[0]->end.y, 10, 80},
        {"extension line end", d->extline[0]->end.x, d->extline[0]->end.y, -90, 20},
        {"arc centre", d->dimarc[0]->origin.x, d->dimarc[0]->origin.y, -10, 50},
    };
    for (const auto &p : points) {
        EXPECT_NEAR(p.want_x, p.x, 1e-12) << p.what;
        EXPECT_NEAR(p.want_y, p.y, 1e-12) << p.what;
    }
    EXPECT_DOUBLE_EQ(7, d->value_text[0]->origin.z);
    EXPECT_NEAR(7.0 - 2 * kOldDimPi, d->value_text[0]->params.base_angle, 1e-12);
    EXPECT_DOUBLE_EQ(10, d->dimarc[0]->radius);
    EXPECT_DOUBLE_EQ(0, d->dimarc[0]->start_angle);
    EXPECT_NEAR(kOldDimPi / 2, d->dimarc[0]->end_angle, 1e-15);
    EXPECT_DOUBLE_EQ(90, d->dim_angle);
    EXPECT_DOUBLE_EQ(40, d->proj_angle);
}

// The box: the first nvals blocks of each family and of the free texts
// (their own z), the visible lines and the visible arc; the hidden
// extension line and the free text past the values add nothing.
TEST(OldDimension, BoxOfItsTextsLinesAndArcs)
{
    XfStore st;
    const int id = st.add(DIMENSION, make_old_dimension());
    double box[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
    calc_dimension_extents(&st.e()[id], box);
    const double want[6] = {-3, 0, 0, 30, 40, 7};
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(want[k], box[k], 1e-12) << k;
    // The member box of a drawing's entities takes the same box.
    double member[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
    EXPECT_EQ(1, calc_member_entity_extents(st.e(), st.block.num_ents, id, member));
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(want[k], member[k], 1e-12) << k;
}
