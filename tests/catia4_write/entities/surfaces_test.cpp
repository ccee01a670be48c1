// Surfaces: polynomial surface elements from patch grids with their
// analysis, display and exact-solid copies; the surface writer's choices
// and refusals; planes read back by the project's reader; surfaces of
// revolution and tabulated cylinders as their generator curves.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_write/approx/surface_elements.h"
#include "catia4_write/entities/surface_writer.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"

#include <cmath>

namespace {
// A plane patch x = 10 u, y = 5 v, z = 1 as c x d power coefficients
// (triples, u index fastest), repeated for every patch of the grid.
std::vector<double> plane_patches(int patches, int c, int d)
{
    std::vector<double> out;
    for (int p = 0; p < patches; ++p)
        for (int j = 0; j < d; ++j)
            for (int i = 0; i < c; ++i) {
                double x = i == 1 && j == 0 ? 10 : 0, y = i == 0 && j == 1 ? 5 : 0, z = i == 0 && j == 0 ? 1 : 0;
                if (i == 0 && j == 0)
                    x = 10.0 * (p / 1);
                out.insert(out.end(), {x, y, z});
            }
    return out;
}

// The byte offset in a DATA record of its sub-record of the kind.
size_t sub_of(const std::string &rec, int kind)
{
    int count = be16(rec, 10);
    size_t at = 16;
    for (int i = 0; i < count; ++i) {
        if (be16(rec, at + 2) == kind)
            return at;
        at += size_t(be32(rec, at + 4)) * 8;
    }
    return std::string::npos;
}
}  // namespace

TEST_F(CatWriteTest, PolynomialSurfaceElements)
{
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        cwf_model m = model("s.model", mvs);
        m.options = [](cat_write_options *o) {
            o->surface_iso_nu = 0;
            o->surface_iso_nv = 3;
        };
        m.writes = [mvs](cat_write_state *ws) {
            int model = 1, ier = -1, ids[2] = {-7, -7};
            // One bicubic patch (c = d = 4): a grid of 57 words.
            std::vector<double> one = plane_patches(1, 4, 4);
            cat_patch_grid g{nullptr, 0};
            EXPECT_EQ(0, pack_patch_grid(1, 1, 4, 4, one.data(), &g));
            EXPECT_EQ(57, g.count);
            int entry = ws->next_index_addr;
            cat_create_surface(ws, &model, &g, ids, &ier);
            free_patch_grid(&g);
            EXPECT_EQ(0, ier);
            EXPECT_EQ(-7, ids[1]);
            std::string e = written_entry(ws, entry);
            EXPECT_EQ(5, uint8_t(e[4]));
            std::string r = written_record(ws, ids[0]);
            EXPECT_EQ(32769, be16(r, 8));
            size_t grid = sub_of(r, 2), iso = sub_of(r, 29), analysis = sub_of(r, 45), boundary = sub_of(r, 30);
            if (grid == std::string::npos || iso == std::string::npos || analysis == std::string::npos)
                return 1;
            EXPECT_EQ(58, be32(r, grid + 4));
            EXPECT_EQ(9, be32(r, analysis + 4));
            EXPECT_EQ(6, be32(r, boundary + 4));
            // Isoparametric lines: none along u, three along v.
            EXPECT_EQ(5, be32(r, iso + 4));
            EXPECT_EQ(1, be16(r, iso + 16));
            EXPECT_EQ(1, be16(r, iso + 18));
            EXPECT_NEAR(0.25, model_float(r, iso + 20, mvs), 1e-6);
            EXPECT_NEAR(0.75, model_float(r, iso + 36, mvs), 1e-6);
            // The patch: its box (x from 0 to 10, widened by 0.2), its
            // display counts, and its coefficients.
            size_t patch = grid + 8 + 32;
            EXPECT_EQ(53, be16(r, patch));
            EXPECT_EQ(4, be16(r, patch + 2));
            EXPECT_EQ(2, be16(r, patch + 6));
            EXPECT_EQ(2, be16(r, patch + 8));
            EXPECT_NEAR(-0.2f, model_float(r, patch + 16, mvs), 1e-5);
            EXPECT_NEAR(10.2f, model_float(r, patch + 20, mvs), 1e-5);
            EXPECT_EQ(10.0, model_double(r, patch + 40 + 8, mvs));
            // The analysis: boundary lengths 5 (u = 0, 1) and 10 (v = 0,
            // 1), the gap of the open patch across each direction.
            size_t a = analysis + 8;
            EXPECT_NEAR(5.0, model_double(r, a + 32, mvs), 1e-9);
            EXPECT_NEAR(10.0, model_double(r, a + 48, mvs), 1e-9);
            EXPECT_NEAR(10.0f, model_float(r, a, mvs), 1e-5);
            EXPECT_NEAR(5.0f, model_float(r, a + 16, mvs), 1e-5);
            EXPECT_EQ(0.0f, model_float(r, a + 8, mvs));

            // Exact-solid modes: 3 writes the copy only, 2 both.
            for (int mode : {3, 2}) {
                ws->opts.solide_mode = mode;
                cat_patch_grid h{nullptr, 0};
                pack_patch_grid(1, 1, 4, 4, one.data(), &h);
                int counter = ws->ident_counters[CAT_ID_SUR], row4 = ws->chains[4].last;
                ids[0] = ids[1] = -7;
                entry = ws->next_index_addr;
                cat_create_surface(ws, &model, &h, ids, &ier);
                free_patch_grid(&h);
                EXPECT_EQ(0, ier);
                EXPECT_EQ(counter + 1, ws->ident_counters[CAT_ID_SUR]);
                EXPECT_EQ(row4 + 1, ws->chains[4].last);
                EXPECT_EQ(mode == 3, ids[0] == -7);
                std::string copy = written_entry(ws, mode == 3 ? entry : entry + 5);
                EXPECT_EQ(0x67, uint8_t(copy[12]));
                EXPECT_EQ(0x7F, uint8_t(copy[13]));
                if (mode == 2) {
                    EXPECT_EQ(0x23, uint8_t(written_entry(ws, entry)[12]));
                }
            }
            ws->opts.solide_mode = 0;

            // A grid of 2 x 1 patches meeting along u = 1 / u = 0: no angle.
            std::vector<double> two = plane_patches(2, 2, 2);
            cat_patch_grid t{nullptr, 0};
            pack_patch_grid(2, 1, 2, 2, two.data(), &t);
            unsigned char *an = nullptr;
            EXPECT_EQ(0, analyse_surface_patches(ws, &t, &an));
            float angles[2];
            memcpy(angles, an + 8, 8);
            EXPECT_EQ(0.0f, angles[0]);
            EXPECT_EQ(0.0f, angles[1]);
            free(an);
            free_patch_grid(&t);
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
    }
    EXPECT_NEAR(M_PI / 2 - 0.1, fold_line_angle(M_PI / 2 + 0.1), 1e-15);
    EXPECT_NEAR(0.1, fold_line_angle(2 * M_PI - 0.1), 1e-15);
    const double x[3] = {1, 0, 0}, tiny[3] = {1e-6, 0, 0};
    EXPECT_EQ(0.0, util_vector_angle(x, x));
    EXPECT_NEAR(M_PI / 2, util_vector_angle(x, tiny), 1e-15);
}

TEST_F(CatWriteTest, SurfaceWriterChoicesAndRefusals)
{
    // A 2 x 2 bilinear NURBS, rational or not, and surfaces of other forms.
    const double poles[] = {0, 0, 0, 1, 1, 0, 0, 2, 0, 1, 0, 1, 1, 1, 1, 1};
    const double knots[] = {0, 1}, origin[3] = {0, 0, 0};
    auto nurbs = [&](double w, int rational) {
        std::vector<double> p(poles, poles + 16);
        p[7] = w;
        return create_psurface(802, 1, 1, 2, 2, p.data(), 0.0, knots, knots, origin, 0, 0, rational, 0, 0, 0, 0);
    };
    psurface *ones = nurbs(1.0, 1), *negative = nurbs(-2.0, 1), *rational = nurbs(2.0, 1);
    ASSERT_NE(nullptr, ones);
    psurface *odd = copy_psurface(&ones);
    odd->form = 'x';
    cwf_model m = model("w.model");
    int status[5] = {-1, -1, -1, -1, -1};
    int counter_before = 0, counter_after = 0;
    m.writes = [&](cat_write_state *ws) {
        int model = 1, ids[2] = {0, 0}, npu = -1, npv = -1;
        status[0] = wr_surface_catia(ws, &model, ones, 1, ids, &npu, &npv);
        status[1] = wr_surface_catia(ws, &model, negative, 1, ids, &npu, &npv);
        status[2] = wr_surface_catia(ws, &model, rational, 1, ids, &npu, &npv);
        counter_before = ws->ident_counters[CAT_ID_SUR];
        status[3] = wr_surface_catia(ws, &model, odd, 1, ids, &npu, &npv);
        counter_after = ws->ident_counters[CAT_ID_SUR];
        status[4] = wr_surface_catia(ws, &model, rational, 0, ids, &npu, &npv);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    // Surfaces that cannot be NURBS elements go the polynomial way with the
    // reason; the rational one is written with its span boxes. Weights of
    // both signs put a point of the surface at infinity, which no
    // polynomial patch follows: refused with the reason.
    EXPECT_EQ(0, status[0]);
    EXPECT_EQ(9001, status[1]);
    EXPECT_EQ(0, status[2]);
    EXPECT_EQ(9002, status[3]);
    EXPECT_EQ(counter_before, counter_after);
    EXPECT_EQ(0, status[4]);
    std::string p = progress_text();
    for (const char *line :
         {"Warning: Created Bezier surface beacuse all weights == 1.0\n",
          "Warning: Created Bezier surface because surface contains negative weights\n", "Unrecognised surface type\n",
          "Error in conversion of rational surface - patch cannot be fitted\n"})
        EXPECT_NE(std::string::npos, p.find(line)) << line << p;
    for (psurface *s : {ones, negative, rational, odd})
        free_psurface(&s);
}

TEST_F(CatWriteTest, PlanesAndSweptSurfaces)
{
    test_store store;
    auto make_plane = [](const double u[3], const double v[3]) {
        plane *p = static_cast<plane *>(calloc(1, sizeof(plane)));
        p->ent_type = 22;
        const double o[3] = {4, 5, 6};
        memcpy(p->org, o, sizeof o);
        memcpy(p->uvec, u, 24);
        memcpy(p->vvec, v, 24);
        return p;
    };
    const double u1[3] = {2, 0, 0}, v1[3] = {1, 1, 0}, v2[3] = {0.001, 0, 0};
    int good = store.add(PLANE, make_plane(u1, v1), 11, 'n');
    int flat = store.add(PLANE, make_plane(u1, v2), 11);
    // A surface of revolution of an arc about z, and one of a point.
    const double centre[3] = {5, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double axis[6] = {0, 0, 0, 0, 0, 10}, three[9] = {0, 0, 0, 0, 0, 5, 0, 0, 10};
    conic *arc = create_conic(200, centre, 1.0, 0.0, M_PI / 2, orient);
    auto srev = [&](int type, void *curve, string *ax) {
        srevolution *s = static_cast<srevolution *>(calloc(1, sizeof(srevolution)));
        s->ent_type = 9;
        s->axis = ax;
        s->start_angle = 0;
        s->end_angle = M_PI / 2;
        s->generator = create_generator(1200, type, &curve);
        return s;
    };
    point *pt = create_point(100, 1.0, 2.0, 3.0);
    int rev = store.add(SREVOLUTION, srev(2, arc, create_string(303, axis, 304)), 12);
    int pointed = store.add(SREVOLUTION, srev(1, pt, create_string(303, axis, 304)), 12);
    int bent = store.add(SREVOLUTION, srev(2, arc, create_string(301, 3, three, 304)), 12);
    tcylinder *cyl = static_cast<tcylinder *>(calloc(1, sizeof(tcylinder)));
    cyl->ent_type = 8;
    string *dir = create_string(303, axis, 304);
    cyl->directrix = create_generator(1200, 3, &dir);
    free_string(&dir);
    cyl->generator = create_generator(1200, 2, &arc);
    int tc = store.add(TCYLINDER, cyl, 13);
    cwf_model m = model("q.model");
    int ids[6] = {0, 0, 0, 0, 0, 0}, status[6] = {-9, -9, -9, -9, -9, -9};
    int curves[6] = {0, 0, 0, 0, 0, 0};
    m.writes = [&](cat_write_state *ws) {
        int model = 1;
        const int entries[6] = {good, flat, rev, pointed, bent, tc};
        for (int i = 0; i < 6; ++i) {
            int before = ws->ident_counters[CAT_ID_CRV];
            gco_data *e = store.at(entries[i]);
            status[i] = e->header->entity_type == PLANE         ? put_plane_catia(ws, &model, e, &ids[i])
                        : e->header->entity_type == SREVOLUTION ? put_srev_catia(ws, &model, e, &ids[i])
                                                                : put_tcyl_catia(ws, &model, e, &ids[i]);
            curves[i] = ws->ident_counters[CAT_ID_CRV] - before;
        }
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    EXPECT_EQ(0, status[0]);
    EXPECT_EQ(1, status[1]);
    EXPECT_EQ(0, ids[1]);
    EXPECT_EQ(-1, status[2]);
    EXPECT_EQ(0, ids[2]);
    EXPECT_EQ(1, curves[2]);
    EXPECT_EQ(1, status[3]);
    EXPECT_EQ(0, curves[3]);
    EXPECT_EQ(1, status[4]);
    EXPECT_EQ(1, curves[4]);
    EXPECT_EQ(-1, status[5]);
    EXPECT_EQ(1, curves[5]);
    std::string p = progress_text();
    for (const char *line : {"span no plane - plane not written\n", "Srev unsupported generator type 1\n",
                             "Srev unsupported axis definition nsegs 1 nlocs 3\n",
                             "Surface of revolution of source id 2 written as its generator curve only\n",
                             "Tabulated cylinder of source id 5 written as its generator curve only\n"})
        EXPECT_NE(std::string::npos, p.find(line)) << line << p;
    // The plane reads back with unit axes, v made square to u, hidden.
    ASSERT_EQ(0, open_model(m.path));
    gco_data e;
    ASSERT_EQ(0, read_back_entity(ids[0], &e));
    const plane *q = static_cast<const plane *>(e.entity);
    EXPECT_EQ(4.0, q->org[0]);
    EXPECT_EQ(1.0, q->uvec[0]);
    EXPECT_EQ(0.0, q->uvec[1]);
    EXPECT_NEAR(0.0, q->vvec[0], 1e-15);
    EXPECT_NEAR(1.0, q->vvec[1], 1e-15);
    free_read_back(&e);
    int show = 1, pick, colour, blank, thickness, line, st, layer = 0;
    cirvis(0, ids[0], &show, &pick, &colour, &blank, &thickness, &line, &st);
    cirlay(0, ids[0], &layer, &st);
    EXPECT_EQ(0, show);
    EXPECT_EQ(11, layer);
    free_conic(&arc);
    free_point(&pt);
}

namespace {
// Random power coefficients of npu x npv patches of c x d (triples, u
// index fastest), with the awkward values the short cuts of the analysis
// must pass by: exact zeros (points and derivatives that are zeros at a
// boundary), negative zeros and huge values.
std::vector<double> awkward_patches(unsigned seed, int patches, int c, int d)
{
    srand(seed);
    std::vector<double> out;
    for (int p = 0; p < patches; ++p)
        for (int k = 0; k < c * d; ++k)
            for (int a = 0; a < 3; ++a) {
                double x = (rand() % 20001 - 10000) / 200.0;
                switch (rand() % 23) {
                case 0:
                    x = 0.0;
                    break;
                case 1:
                    x = -0.0;
                    break;
                case 2:
                    x = seed % 3 == 0 ? 3e301 : x;
                    break;
                }
                // Whole constant rows of a coordinate on some patches.
                if (seed % 4 == 1 && p % 2 == 0 && k < c && a == 1)
                    x = 0.0;
                out.push_back(x);
            }
    return out;
}

// The same patches with zero coefficients of higher powers up to c2 x d2.
std::vector<double> padded(const std::vector<double> &k, int patches, int c, int d, int c2, int d2)
{
    std::vector<double> out;
    for (int p = 0; p < patches; ++p)
        for (int j = 0; j < d2; ++j)
            for (int i = 0; i < c2; ++i)
                for (int a = 0; a < 3; ++a)
                    out.push_back(i < c && j < d ? k[(size_t(p) * c * d + size_t(j) * c + i) * 3 + a] : 0.0);
    return out;
}
}  // namespace

// Higher powers with zero coefficients leave every Horner sum of a patch
// as it is (each sum starts at zero and a zero times a parameter of 0 .. 1
// is a zero), and a patch of 17 x 65 takes the analysis's plain evaluation
// at every boundary and middle point: so the short cuts of smaller patches
// must give the same boxes, counts, lengths, angles and gaps bit for bit.
TEST(SurfacePatchAnalysis, SameBitsAsThePlainEvaluationOfPaddedPatches)
{
    cat_write_state *ws = create_cat_write_state();
    ws->units = 1.0;
    struct shape {
        int npu, npv, c, d;
    };
    const shape shapes[] = {{2, 2, 10, 10}, {1, 1, 10, 10}, {3, 2, 4, 4}, {4, 5, 10, 10}, {2, 3, 3, 12},
                            {2, 1, 12, 3},  {1, 2, 1, 5},   {2, 2, 2, 2}, {1, 1, 16, 16}};
    unsigned seed = 1;
    for (const shape &sh : shapes)
        for (int round = 0; round < 4; ++round, ++seed) {
            SCOPED_TRACE(seed);
            const int n = sh.npu * sh.npv;
            std::vector<double> k = awkward_patches(seed, n, sh.c, sh.d);
            cat_patch_grid small{nullptr, 0}, big{nullptr, 0};
            ASSERT_EQ(0, pack_patch_grid(sh.npu, sh.npv, sh.c, sh.d, k.data(), &small));
            std::vector<double> k2 = padded(k, n, sh.c, sh.d, 17, 65);
            ASSERT_EQ(0, pack_patch_grid(sh.npu, sh.npv, 17, 65, k2.data(), &big));
            unsigned char *a_small = nullptr, *a_big = nullptr;
            ASSERT_EQ(0, analyse_surface_patches(ws, &small, &a_small));
            ASSERT_EQ(0, analyse_surface_patches(ws, &big, &a_big));
            EXPECT_EQ(0, memcmp(a_small, a_big, size_t(64) * n));
            EXPECT_EQ(0, memcmp(small.words + 8, big.words + 8, 24));
            for (int p = 0; p < n; ++p) {
                const size_t ws_ = 8 * size_t(4 + p * (3 * sh.c * sh.d + 5)),
                             wb = 8 * size_t(4 + p * (3 * 17 * 65 + 5));
                EXPECT_EQ(0, memcmp(small.words + ws_ + 6, big.words + wb + 6, 2)) << p;
                EXPECT_EQ(0, memcmp(small.words + ws_ + 8, big.words + wb + 8, 32)) << p;
            }
            free(a_small);
            free(a_big);
            free_patch_grid(&small);
            free_patch_grid(&big);
        }
    free_cat_write_state(&ws);
}

// A patch's box takes its inner grid (u and v at 0.1 to 0.9 by 0.1) beside
// its boundaries and middle curves: a bump whose top is at one inner grid
// point (z = -(u - a)^2 - (v - b)^2, the top 0 off the boundaries and the
// curves at 0.5) must reach the box's top, 0 widened by 0.2, while every
// other sampled point lies at least 0.01 lower.
TEST(SurfacePatchAnalysis, BoxReachesTheTopAtAnInnerGridPoint)
{
    cat_write_state *ws = create_cat_write_state();
    ws->units = 1.0;
    const double tops[][2] = {{0.3, 0.7}, {0.1, 0.9}, {0.9, 0.9}, {0.7, 0.2}, {0.8, 0.4}, {0.9, 0.1}};
    for (const auto &top : tops) {
        const double a = top[0], b = top[1];
        SCOPED_TRACE(testing::Message() << "top at u " << a << ", v " << b);
        // Coefficients of u^i v^j at (3 j + i) 3 + coordinate: x = u, y = v.
        std::vector<double> k(27, 0.0);
        k[3 * 1 + 0] = 1.0;
        k[3 * 3 + 1] = 1.0;
        k[3 * 0 + 2] = -a * a - b * b;
        k[3 * 1 + 2] = 2.0 * a;
        k[3 * 2 + 2] = -1.0;
        k[3 * 3 + 2] = 2.0 * b;
        k[3 * 6 + 2] = -1.0;
        cat_patch_grid g{nullptr, 0};
        ASSERT_EQ(0, pack_patch_grid(1, 1, 3, 3, k.data(), &g));
        unsigned char *analysis = nullptr;
        ASSERT_EQ(0, analyse_surface_patches(ws, &g, &analysis));
        // The patch's z bounds in its word 4 + 4 (the patch starts at 4).
        float lo = 0.0f, hi = 0.0f;
        memcpy(&lo, g.words + 8 * 8, 4);
        memcpy(&hi, g.words + 8 * 8 + 4, 4);
        EXPECT_EQ(0.2f, hi);
        EXPECT_LT(lo, hi);
        free(analysis);
        free_patch_grid(&g);
    }
    free_cat_write_state(&ws);
}
