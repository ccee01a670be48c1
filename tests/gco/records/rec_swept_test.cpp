/*
 * Checks the records that hold other records: the generator, which wraps a curve of one of several
 * kinds, and the tabulated cylinder, surface of revolution and ruled surface built on it. The
 * recurring rule is ownership: a record given to a create function is copied, so the caller still
 * frees its own, and a copy must outlive its source. Tests therefore free the source first and
 * read the copy afterwards. Caches are not part of a copy. The last test puts nine surface kinds
 * in a store and takes the block through the same copy, print and free.
 */
#include "gco/store/entity_header.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"
#include "gco/records/surface_caches.h"

#include "tests/gco/capture_info.h"

#include "tests/gco/gco_errors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Moves on by one character after a hit, so overlapping matches count as well. It is used where
// the number of reports matters and not just their presence.
int count_of(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

// Makes a string with one section of two points. The caller owns it and must free it even after
// passing it to a create function, since those take copies.
string *line(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return create_string(302, x0, y0, z0, x1, y1, z1, 304);
}

// Valid only for a generator whose type is STRING, as the cast isn't checked. The points are flat
// x, y, z triples, so index 3 is the x of the second point and 5 its z. The pointer belongs to the
// generator and dies with it.
const double *first_point(const generator *g)
{
    return static_cast<const string *>(g->curve)->sections[0].points;
}

}  // namespace

// ---- generator ---------------------------------------------------------------

// Each held kind: made from a record, copied, released with its record.
struct HeldCase {
    const char *name;
    int type;
    // Returns a new record that the test releases through the entry for its type in the gco_kind
    // table.
    void *(*make)();
};

void PrintTo(const HeldCase &c, std::ostream *os)
{
    *os << c.name;
}

class GeneratorKinds : public testing::TestWithParam<HeldCase> {};

// Three owners are kept apart here: the caller's record, the generator's copy of it and the copied
// generator's own copy. They are released at different times, so memory shared between two of them
// would be read after release or freed twice.
TEST_P(GeneratorKinds, HoldsItsOwnCopy)
{
    const HeldCase &c = GetParam();
    void *record = c.make();
    ASSERT_NE(record, nullptr);
    generator *g = create_generator(1200, c.type, &record);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->ent_type, GENERATOR);
    EXPECT_EQ(g->type, c.type);
    ASSERT_NE(g->curve, nullptr);
    EXPECT_NE(g->curve, record);
    EXPECT_EQ(*static_cast<int32_t *>(g->curve), c.type);
    generator *copy = copy_generator(&g);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ent_type, GENERATOR);
    EXPECT_EQ(copy->type, c.type);
    EXPECT_NE(copy->curve, g->curve);
    free_generator(&g);
    EXPECT_EQ(g, nullptr);
    // Read after the source generator is gone, so the held curve must be a separate allocation.
    EXPECT_EQ(*static_cast<int32_t *>(copy->curve), c.type);
    free_generator(&copy);
    // The caller's record is still its own.
    generator *again = create_generator(1200, c.type, &record);
    free_generator(&again);
    // The record has been through two create and free rounds by now and must still be whole for
    // its own release.
    gco_kind(c.type)->release(&record);
    EXPECT_EQ(record, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Held, GeneratorKinds,
                         testing::Values(HeldCase{"point", POINT,
                                                  [] { return (void *)create_point(100, 1.0, 2.0, 3.0); }},
                                         HeldCase{"conic", CONIC, [] { return (void *)create_conic(-1); }},
                                         HeldCase{"string", STRING, [] { return (void *)create_string(-1); }},
                                         HeldCase{"pcurve", PCURVE, [] { return (void *)create_pcurve(-1); }},
                                         HeldCase{"psurface", PSURFACE, [] { return (void *)create_psurface(-1); }}),
                         [](const testing::TestParamInfo<HeldCase> &info) { return std::string(info.param.name); });

// The default holds a point at x 0, while mode 0 holds nothing: type 0 and a null curve. Such an
// empty generator can be freed but not copied, and copy_generator returns null for it.
TEST(Generator, ModesAndErrors)
{
    generator *d = create_generator(-1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->type, POINT);
    EXPECT_EQ(static_cast<point *>(d->curve)->x, 0.0);
    generator *z = create_generator(0);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->type, 0);
    EXPECT_EQ(z->curve, nullptr);
    string *s = create_string(-1);
    std::string out = gco_errors_of([&] {
        // Neither an unsupported curve type nor an unknown mode yields a record: create_generator
        // returns null, unlike the surface functions below, which hand one back.
        EXPECT_EQ(create_generator(1200, 4, &s), nullptr);
        EXPECT_EQ(create_generator(1201), nullptr);
        EXPECT_EQ(copy_generator(&z), nullptr);
        generator *none = nullptr;
        EXPECT_EQ(copy_generator(&none), nullptr);
        free_generator(&none);
    });
    // One report comes from curve type 4 and one from mode 1201; the exact count also shows that
    // neither is reported twice.
    EXPECT_EQ(count_of(out, "2 in Function [create_generator]"), 2) << out;
    EXPECT_TRUE(gco_reports(out, 1, "copy_generator"));
    EXPECT_TRUE(gco_reports(out, 1, "free_generator"));
    free_string(&s);
    free_generator(&d);
    free_generator(&z);
    EXPECT_EQ(z, nullptr);
}

// ---- tabulated cylinder ------------------------------------------------------

TEST(Tcylinder, ModesAndBounds)
{
    tcylinder *d = create_tcylinder(-1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->directrix->type, STRING);
    // Index 5 is the z of the second point.
    EXPECT_EQ(first_point(d->directrix)[5], 1.0);  // (0, 0, 0) to (0, 0, 1)
    EXPECT_EQ(d->generator->type, CONIC);
    EXPECT_EQ(d->high_bound, 1.0);
    // An empty cylinder still runs from 0 to 1, so its bounds can't be used to tell whether it has
    // curves.
    tcylinder *z = create_tcylinder(0);
    EXPECT_EQ(z->high_bound, 1.0);
    EXPECT_EQ(z->low_bound, 0.0);
    EXPECT_EQ(z->directrix, nullptr);
    // The curves are null here, so copy_tcylinder has to skip them instead of passing them on to
    // copy_generator, which reports an error for a null record.
    tcylinder *cz = copy_tcylinder(&z);
    ASSERT_NE(cz, nullptr);
    EXPECT_EQ(cz->generator, nullptr);
    tcylinder *bad = nullptr;
    // Code 2 is reported, yet a record with the bounds of mode 0 comes back and must be freed.
    std::string out = gco_errors_of([&] { bad = create_tcylinder(1101); });
    EXPECT_TRUE(gco_reports(out, 2, "create_tcylinder"));
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->high_bound, 1.0);
    for (tcylinder **t : {&d, &z, &cz, &bad}) {
        free_tcylinder(t);
        EXPECT_EQ(*t, nullptr);
    }
}

// The directrix is valid and the generator has the unsupported type 4. The failure doesn't undo
// the earlier steps: bounds and directrix stay, the generator is null, and the caller must free
// the partly filled record.
TEST(Tcylinder, BadCurveTypeKeepsWhatWasFilled)
{
    string *dir = line(0, 0, 0, 0, 0, 2);
    conic *c = create_conic(-1);
    tcylinder *t = nullptr;
    std::string out = gco_errors_of([&] { t = create_tcylinder(1100, 0.5, 2.0, STRING, &dir, 4, &c); });
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(gco_reports(out, 2, "create_tcylinder"));
    EXPECT_EQ(t->low_bound, 0.5);
    ASSERT_NE(t->directrix, nullptr);
    EXPECT_EQ(t->generator, nullptr);
    free_tcylinder(&t);
    free_string(&dir);
    free_conic(&c);
}

TEST(Tcylinder, PsurfaceGeneratorIsReleasedWithTheSurface)
{
    string *dir = line(0, 0, 0, 0, 0, 2);
    psurface *ps = create_psurface(-1);
    tcylinder *t = create_tcylinder(1100, 0.5, 2.0, STRING, &dir, PSURFACE, &ps);
    ASSERT_NE(t, nullptr);
    // Attached by hand to give the surface something extra to own. The copy must start with a null
    // cache, as sharing this one would free it twice, and free_tcylinder must release it with the
    // source.
    t->cache = calloc(1, sizeof(tcylinder_cache));
    tcylinder *c = copy_tcylinder(&t);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->cache, nullptr);
    EXPECT_EQ(c->low_bound, 0.5);
    EXPECT_EQ(c->high_bound, 2.0);
    EXPECT_EQ(c->generator->type, PSURFACE);
    EXPECT_NE(c->generator->curve, t->generator->curve);
    free_tcylinder(&t);  // the sanitizer finds any part of it left behind
    // The source is already gone, so this reads the psurface that the copy holds for itself.
    EXPECT_EQ(static_cast<psurface *>(c->generator->curve)->ncols, 4);
    free_tcylinder(&c);
    free_string(&dir);
    free_psurface(&ps);
}

// The expected text is put together from separate prints of the two strings, so the surface must
// print its curves just as print_string does, with no lines added for the generator around them.
TEST(Tcylinder, GoldenPrint)
{
    string *dir = line(0, 0, 0, 0, 0, 1);
    string *gen = line(1, 0, 0, 2, 0, 0);
    tcylinder *t = create_tcylinder(1100, 0.0, 3.0, STRING, &dir, STRING, &gen);
    std::string text = capture_info([&] { print_tcylinder(t); });
    std::string dir_text = capture_info([&] { print_string(dir); });
    std::string gen_text = capture_info([&] { print_string(gen); });
    EXPECT_EQ(text,
              "----------- GCO TCYL OBJECT STRUCTURE -----------\n \n"
              "   low bound 0.000000   high bound 3.000000\n"
              "Directrix \n" +
                  dir_text + "Generator curve \n" + gen_text +
                  "----- TCYLINDER   ---- END ---------------------------\n");
    free_tcylinder(&t);
    free_string(&dir);
    free_string(&gen);
}

// ---- surface of revolution ---------------------------------------------------

TEST(Srevolution, ModesAndIndependentCopy)
{
    srevolution *d = create_srevolution(-1);
    ASSERT_NE(d, nullptr);
    // A full turn in radians, so the default surface is closed.
    EXPECT_EQ(d->end_angle, 6.283185307179586);
    // The y of the second point, at index 3 + 1.
    EXPECT_EQ(d->axis->sections[0].points[4], 1.0);  // (0, 0, 0) to (0, 1, 0)
    EXPECT_EQ(first_point(d->generator)[3], 1.0);    // (0, 0, 0) to (1, 1, 1)
    d->cache = calloc(1, sizeof(srevolution_cache));
    srevolution *c = copy_srevolution(&d);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->cache, nullptr);
    EXPECT_NE(c->axis, d->axis);
    EXPECT_NE(c->generator, d->generator);
    EXPECT_NE(c->generator->curve, d->generator->curve);
    // Taken while the source is still alive, so the copy can be compared with it after the source
    // has been freed.
    std::string printed = capture_info([&] { print_srevolution(d); });
    free_srevolution(&d);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(capture_info([&] { print_srevolution(c); }), printed);
    EXPECT_EQ(c->end_angle, 6.283185307179586);
    free_srevolution(&c);

    srevolution *z = create_srevolution(0);
    EXPECT_EQ(z->axis, nullptr);
    // Mode 0 leaves the end angle at 0, whereas the empty cylinder above gets a high bound of 1.
    EXPECT_EQ(z->end_angle, 0.0);
    srevolution *cz = copy_srevolution(&z);
    EXPECT_EQ(cz->generator, nullptr);
    srevolution *bad = nullptr;
    std::string out = gco_errors_of([&] { bad = create_srevolution(1301); });
    EXPECT_TRUE(gco_reports(out, 2, "create_srevolution"));
    for (srevolution **s : {&z, &cz, &bad})
        free_srevolution(s);
}

TEST(Srevolution, FullModeCopiesAxisAndGenerator)
{
    string *axis = line(0, 0, 0, 0, 0, 1);
    // The default generator holds a point. In the print below nothing stands between "Generator
    // curve" and the end line, because a point gets no text of its own there.
    generator *g = create_generator(-1);
    srevolution *s = create_srevolution(1300, 0.5, 1.5, &axis, &g);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s->axis, axis);
    EXPECT_NE(s->generator, g);
    EXPECT_EQ(s->generator->type, POINT);
    EXPECT_EQ(s->start_angle, 0.5);
    EXPECT_EQ(capture_info([&] { print_srevolution(s); }),
              "----------- GCO SREV OBJECT STRUCTURE -----------\n"
              "   start angle 0.500000   end angle 1.500000\n"
              "Axis \n" +
                  capture_info([&] { print_string(axis); }) +
                  "Generator curve \n"
                  "----- SREVOLUTION ---- END ---------------------------\n");
    free_srevolution(&s);
    // Still owned by the caller, as mode 1300 copied both the axis and the generator.
    free_string(&axis);
    free_generator(&g);
}

// ---- ruled surface -----------------------------------------------------------

TEST(Rsurface, DefaultCarriesCornersAndTwoLines)
{
    // The four corners are kept as one string section of four points, so corner n starts at index
    // 3n: index 4 is the y of the second corner, and index 9 the x of the fourth.
    rsurface *r = create_rsurface(-1);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->corners->nsections, 1);
    ASSERT_EQ(r->corners->sections[0].npoints, 4);
    EXPECT_EQ(r->corners->sections[0].points[4], 1.0);  // second corner (0, 1, 0)
    EXPECT_EQ(first_point(r->curves[0])[3], 1.0);       // (0, 0, 0) to (1, 0, 0)
    EXPECT_EQ(first_point(r->curves[1])[1], 1.0);       // (0, 1, 0) to (1, 1, 0)
    // Set apart from the defaults so that a copy rebuilt from the default mode, without these
    // fields, would be noticed.
    r->jdir = 1;
    r->pform = 1;
    r->vend = 2.0;
    rsurface *c = copy_rsurface(&r);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->corners, r->corners);
    // Three levels must be separate: the array of curves, the generators in it and the curve
    // inside each generator.
    EXPECT_NE(c->curves, r->curves);
    EXPECT_NE(c->curves[1]->curve, r->curves[1]->curve);
    free_rsurface(&r);
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(c->jdir, 1);
    EXPECT_EQ(c->pform, 1);
    EXPECT_EQ(c->vend, 2.0);
    EXPECT_EQ(c->corners->sections[0].points[9], 1.0);
    free_rsurface(&c);
}

TEST(Rsurface, EmptyAndBadModes)
{
    // Without curves the array itself is null, not an array of null entries, so it must be checked
    // before curves[0] is read. Unknown mode 7 gives the same null array along with its report.
    rsurface *z = create_rsurface(0);
    EXPECT_EQ(z->curves, nullptr);
    EXPECT_EQ(z->corners, nullptr);
    rsurface *cz = copy_rsurface(&z);
    EXPECT_EQ(cz->curves, nullptr);
    rsurface *bad = nullptr;
    std::string out = gco_errors_of([&] { bad = create_rsurface(7); });
    EXPECT_TRUE(gco_reports(out, 2, "create_rsurface"));
    EXPECT_EQ(bad->curves, nullptr);
    for (rsurface **r : {&z, &cz, &bad})
        free_rsurface(r);
}

struct RuledPrintCase {
    int jdir, pform;
    // The whole expected lines with indent and line break, so they can be joined straight into the
    // full text.
    const char *jdir_line, *pform_line;
};

class RuledPrint : public testing::TestWithParam<RuledPrintCase> {};

TEST_P(RuledPrint, NamesTheJoinAndForm)
{
    const RuledPrintCase &c = GetParam();
    rsurface *r = create_rsurface(-1);
    r->jdir = c.jdir;
    r->pform = c.pform;
    r->vstart = 0.25;
    r->vend = 0.5;
    // The cast holds because the default ruled surface is built on two strings. The text is taken
    // from the curves inside the surface, so no second copy of their values is kept here.
    std::string g1 = capture_info([&] { print_string(static_cast<string *>(r->curves[0]->curve)); });
    std::string g2 = capture_info([&] { print_string(static_cast<string *>(r->curves[1]->curve)); });
    EXPECT_EQ(capture_info([&] { print_rsurface(r); }),
              std::string("----------- GCO RSURFACE OBJECT STRUCTURE -----------\n") + c.jdir_line + c.pform_line +
                  "   Vstart 0.250000  Vend 0.500000\n\n" + "Generator curve 1\n" + g1 + " \nGenerator curve 2\n" + g2 +
                  " \n----- RSURFACE ---- END ---------------------------\n");
    free_rsurface(&r);
}

// Besides the two named values, 5 and -2 lie above and below the range. Both must come out as
// "unknown type" with the number shown, not be used to look up a name.
INSTANTIATE_TEST_SUITE_P(
    Values, RuledPrint,
    testing::Values(RuledPrintCase{0, 0, "   jdir = 0 => start of curve 1 joined to start of curve 2\n",
                                   "   pform = 0 => relative parameter on each curve joined\n"},
                    RuledPrintCase{1, 1, "   jdir = 1 => start of curve 1 joined to end of curve 2\n",
                                   "   pform = 1 => relative distance on each curve joined\n"},
                    RuledPrintCase{5, -2, "   jdir = 5 unknown type\n", "   pform = -2 unknown type\n"}));

// ---- the store holding every surface kind -------------------------------------

TEST(SurfaceKinds, StoreCopiesPrintsAndFreesEveryKind)
{
    // The records made below pass to this block once they are set as entity; nothing else in the
    // test releases them, so free_gco_block must free headers and records alike.
    gco_block store;
    init_gco_block(&store, 1);
    struct {
        int type;
        void *record;
    } made[] = {
        {PSURFACE, create_psurface(-1)}, {TCYLINDER, create_tcylinder(-1)}, {SREVOLUTION, create_srevolution(-1)},
        {RSURFACE, create_rsurface(-1)}, {PLANE, create_plane(-1)},         {CYLINDER, create_cylinder(-1)},
        {CONE, create_cone(-1)},         {SPHERE, create_sphere(-1)},       {TORUS, create_torus(-1)}};
    std::vector<int32_t> ids;
    for (auto &m : made) {
        int id = add_gco_entry(&store);
        store.gco_data[id].he_id = 100 + id;
        // The type goes into the header because print_gco_surface is given just the array and an
        // index, and so has to find the kind from the entry.
        store.gco_data[id].header = create_entity_header(HEADER_TYPE, m.type);
        store.gco_data[id].entity = m.record;
        ids.push_back(id);
    }
    gco_block copy;
    init_gco_block(&copy, 1);
    // Returns 0 on success. The list names the entries in the order they were added, and the loop
    // below relies on the copies having the same indexes as their sources.
    ASSERT_EQ(copy_gco_entity_list(store.gco_data, ids.data(), (int)ids.size(), &copy, store.num_ents), 0);
    ASSERT_EQ(copy.num_ents, (int)ids.size());
    for (int id : ids) {
        EXPECT_NE(copy.gco_data[id].entity, store.gco_data[id].entity);
        std::string a = capture_info([&] { print_gco_surface(store.gco_data, id); });
        EXPECT_GT(a.size(), 40u) << id;
        EXPECT_EQ(a, capture_info([&] { print_gco_surface(copy.gco_data, id); })) << id;
    }
    // Freed before the copies are printed again, so a header or record still shared with the
    // source would be read after release.
    free_gco_block(&store);
    for (int id : ids)
        EXPECT_NE(capture_info([&] { print_gco_surface(copy.gco_data, id); }).find("OBJECT STRUCTURE"),
                  std::string::npos);
    free_gco_block(&copy);
}
