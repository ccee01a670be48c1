// solidconv361 on CSG solids that carry only their history, named by
// "from" / "to" as the NX writer names them: primitives, booleans, nested
// solids, turned placements, placed copies and an inch store each become
// checked solid bodies of their closed-form volume; a step that leaves
// nothing or that is not built leaves no body and names the step.
#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/convert/solid_converter.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "tests/apps/run_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

const double kPi = 3.14159265358979323846;

struct csg_store {
    gco_block store{};
    // Entry 0 stays empty: an operand 0 names nothing.
    csg_store()
    {
        init_gco_block(&store, 1);
        add_gco_entry(&store);
    }
    ~csg_store() { free_gco_block(&store); }

    int entry(int type, void *record, char usage)
    {
        int id = add_gco_entry(&store);
        store.gco_data[id].he_id = 700 + id;
        store.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
        store.gco_data[id].entity = record;
        return id;
    }
    template <class T>
    int psol_of(int kind, T *record)
    {
        record->info = create_feature_info(0);
        psol *p = create_psol(PSOL_FULL, kind);
        p->prim = record;
        return entry(PRIMSOL, p, 'g');
    }
    // A block from a corner along three unit axes.
    int block(const double corner[3], const double x[3], const double y[3], const double z[3], const double l[3])
    {
        ppipd *b = create_ppipd(0);
        for (int k = 0; k < 3; ++k) {
            b->origin[k] = corner[k];
            b->x_axis[k] = x[k];
            b->y_axis[k] = y[k];
            b->z_axis[k] = z[k];
            b->lengths[k] = l[k];
        }
        return psol_of(2, b);
    }
    int box(double x0, double y0, double z0, double a, double b, double c)
    {
        const double corner[3] = {x0, y0, z0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
        const double l[3] = {a, b, c};
        return block(corner, x, y, z, l);
    }
    // Kinds 1, 3, 4: the first point, the second, the radii as the reader
    // files them (a cylinder's outer radius second, a sphere's too).
    int rotational(int kind, const double a[3], const double b[3], double r1, double r2)
    {
        prot *p = create_prot(0);
        for (int k = 0; k < 3; ++k) {
            p->point1[k] = a[k];
            p->point2[k] = b[k];
        }
        p->radius1 = r1;
        p->radius2 = r2;
        return psol_of(kind, p);
    }
    int cylinder(const double a[3], const double b[3], double r) { return rotational(3, a, b, 0, r); }
    // A plane through the point square to the normal (unit).
    int plane_at(const double point[3], const double normal[3])
    {
        const double *n = normal, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        const double *t = std::fabs(n[0]) < 0.9 ? x : y;
        double u[3] = {n[1] * t[2] - n[2] * t[1], n[2] * t[0] - n[0] * t[2], n[0] * t[1] - n[1] * t[0]};
        const double l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        for (double &c : u)
            c /= l;
        const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
        const double d = n[0] * point[0] + n[1] * point[1] + n[2] * point[2];
        return entry(PLANE, create_plane(2500, n[0], n[1], n[2], d, point, u, v), 'g');
    }
    // A prism of the square [-1, 1] x [-1, 1] on the plane z = 0, swept
    // along z over [from, to].
    int square_prism(double from, double to)
    {
        const double corners[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        int32_t ids[4];
        for (int k = 0; k < 4; ++k) {
            const double *a = corners[k], *b = corners[(k + 1) % 4];
            ids[k] = entry(STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304), 'g');
        }
        const int32_t counts[1] = {4};
        const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        plswp *p = create_plswp(0);
        p->contour = build_cont_def(1, counts, ids, 1, plane);
        p->direction[2] = 1;
        p->sweep_mode = 1;
        p->start_limit = from;
        p->end_limit = to;
        return psol_of(8, p);
    }
    // The faces (or planes) an until limit added to the primitive's list.
    void limit(int primitive, const std::vector<int> &faces)
    {
        feature_info *info = *static_cast<feature_info **>(static_cast<psol *>(store.gco_data[primitive].entity)->prim);
        std::free(info->face_ids);
        info->num_faces = static_cast<int>(faces.size());
        info->face_ids = static_cast<int32_t *>(std::malloc(faces.size() * sizeof(int32_t)));
        for (size_t k = 0; k < faces.size(); ++k)
            info->face_ids[k] = faces[k];
    }
    // A reference edge of a fillet or chamfer: a straight edge between two
    // points, or the whole circle of radius r about c square to z.
    int edge_on(int curve)
    {
        const int32_t faces[2] = {-1, -1}, vertices[2] = {0, 0};
        return entry(EDGE, create_edge(2200, curve, 0, faces, vertices), 'g');
    }
    int line_edge(const double a[3], const double b[3])
    {
        return edge_on(entry(STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304), 'g'));
    }
    int circle_edge(const double c[3], double r)
    {
        const double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        return edge_on(entry(CONIC, create_conic(200, c, r, 0.0, 2 * kPi, frame), 'g'));
    }
    // A feature primitive of the kind acting on the edges.
    template <class T>
    int edge_feature(int kind, T *record, const std::vector<int> &edges)
    {
        const int id = psol_of(kind, record);
        record->info->num_edges = static_cast<int32_t>(edges.size());
        record->info->edge_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * edges.size()));
        for (size_t k = 0; k < edges.size(); ++k)
            record->info->edge_ids[k] = edges[k];
        return id;
    }
    int fillet(double radius, const std::vector<int> &edges)
    {
        pfill *f = create_pfill(0);
        f->radius = radius;
        return edge_feature(23, f, edges);
    }
    int chamfer(double distance, const std::vector<int> &edges)
    {
        pchmf *c = create_pchmf(0);
        c->subtype = 2;
        c->offset1 = c->offset2 = distance;
        return edge_feature(25, c, edges);
    }
    // A pipe of the radii along centre curves joined end to end.
    int pipe(const std::vector<int> &curves, double outer, double inner)
    {
        ppipe *p = create_ppipe(0);
        p->num_curves = static_cast<int32_t>(curves.size());
        p->curve_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * curves.size()));
        for (size_t k = 0; k < curves.size(); ++k)
            p->curve_ids[k] = curves[k];
        p->outer_radius = outer;
        p->inner_radius = inner;
        p->extra = 0.01;
        return psol_of(7, p);
    }
    // The centre curves of a bent pipe: 10 along x from the origin, then a
    // quarter arc of radius 10 about (10, 10, 0) turning to +y.
    std::vector<int> bend_curves()
    {
        const double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, c[3] = {10, 10, 0};
        return {entry(STRING, create_string(302, 0.0, 0.0, 0.0, 10.0, 0.0, 0.0, 304), 'g'),
                entry(CONIC, create_conic(200, c, 10.0, -kPi / 2, 0.0, frame), 'g')};
    }
    // A transform primitive: type 1 rotation, 2 translation, 3 scale, 4
    // mirror; its matrix the rotation's rows and the translation (a
    // mirror's: its plane's origin and two axes).
    int transform(int type, const double m[12], int copies, double factor = 1)
    {
        ptransf *t = create_ptransf(0);
        t->transform_type = type;
        t->int_param = copies;
        t->factor = factor;
        for (int k = 0; k < 12; ++k)
            t->matrix[k] = m[k];
        return psol_of(29, t);
    }
    // A ditto placing a detail of the members (a macro step read with
    // dittos on): rows of the matrix the images of the axes, then the
    // translation.
    int ditto_of(const std::vector<int> &members, const double matrix[12], double scale)
    {
        std::vector<int32_t> ids(members.begin(), members.end());
        const int d = entry(DETAIL, create_detail(2700, static_cast<int>(ids.size()), ids.data()), 'g');
        return entry(DITTO, create_ditto(2710, d, scale, matrix), 'g');
    }
    // The CSG solid of steps (code, operand 1, operand 2): a name for it
    // that operands may use; the solids are filed after every primitive
    // (file_solids), so that one range names them all and nothing else.
    static const int kPending = 1000000;
    std::vector<std::vector<int>> pending;
    int csg(const std::vector<int> &steps)
    {
        pending.push_back(steps);
        return kPending + static_cast<int>(pending.size()) - 1;
    }
    int first_solid = -1;
    void file_solids()
    {
        first_solid = store.num_ents;
        for (std::vector<int> steps : pending) {
            for (size_t k = 0; k < steps.size(); ++k)
                if (k % 3 != 0 && steps[k] >= kPending)
                    steps[k] = id_of(steps[k]);
            const int n = static_cast<int>(steps.size() / 3);
            std::vector<int32_t> ops(steps.begin(), steps.end()), status(static_cast<size_t>(n), 0);
            csol *c = create_csol(CSOL_FULL, n, ops.data(), status.data(), 0, nullptr);
            entry(CSGSOL, c, 'm');
        }
    }
    int id_of(int name) const { return name >= kPending ? first_solid + name - kPending : name; }
};

struct listed_body {
    bool solid = false, valid = false;
    double volume = -1;
    double centre[3] = {0, 0, 0};  // mm
};

std::vector<listed_body> list_bodies(const std::string &dir)
{
    std::vector<listed_body> out;
    program_run list = run_program(KERNEL_LIST_PROGRAM, {"--mm", "out.xmt_txt"}, dir);
    EXPECT_EQ(0, list.exit_code) << list.output;
    std::istringstream in(list.output);
    for (std::string line; std::getline(in, line);) {
        if (line.find("body ") != 0)
            continue;
        listed_body b;
        b.solid = line.find(": solid,") != std::string::npos;
        b.valid = line.find("check valid") != std::string::npos;
        const size_t at = line.find("volume ");
        if (at != std::string::npos)
            b.volume = std::atof(line.c_str() + at + 7);
        const size_t centre = line.find("centre (");
        if (centre != std::string::npos)
            std::sscanf(line.c_str() + centre, "centre (%lf, %lf, %lf)", &b.centre[0], &b.centre[1], &b.centre[2]);
        out.push_back(b);
    }
    return out;
}

struct csg_case {
    const char *name;
    double mm;                              // millimetres per store unit
    std::function<int(csg_store &)> build;  // the CSG solid's id
    int bodies;
    double volume;                             // each body's, store units cubed
    std::vector<std::vector<double>> centres;  // the bodies', in order (store units); none: not checked
};

// The whole store dumped and converted in one run, every solid from entry 1
// on named, as the NX writer names the solids of one store.
program_run convert(csg_store &s, double mm, const scratch_dir &scratch)
{
    s.file_solids();
    const int units = translator_options.part_units_code;
    translator_options.part_units_code = mm == 25.4 ? 2 : 1;
    translator_options.quiet = 1;
    EXPECT_EQ(0, put_gco_file(scratch.path("c.gco").c_str(), GCO_DUMP_BINARY, s.store.gco_data, s.store.num_ents));
    translator_options.part_units_code = units;
    translator_options.units_factor = 1;
    return run_program(SOLIDCONV_PROGRAM,
                       {"c.gco", "out", "progress_file", "out.la6", "from", std::to_string(s.first_solid), "to",
                        std::to_string(s.store.num_ents - 1)},
                       scratch.dir);
}

// The bodies the progress file gives each CSG solid ("CSG solid N (he_id
// H): K bodies made"), in the order they are filed: the index of its first
// body and their number, by solid id.
std::map<int, std::pair<int, int>> bodies_by_solid(const std::string &progress)
{
    std::map<int, std::pair<int, int>> out;
    std::istringstream in(progress);
    int next = 0;
    for (std::string line; std::getline(in, line);) {
        int id = 0, he_id = 0, n = 0;
        if (std::sscanf(line.c_str(), "INFO : CSG solid %d (he_id %d): %d bod", &id, &he_id, &n) == 3) {
            out[id] = {next, n};
            next += n;
        }
    }
    return out;
}

// Every case's solid in one store of the case's unit: each its number of
// checked solid bodies, each body of the closed-form volume.
void expect_closed_forms(const std::vector<csg_case> &cases, double mm)
{
    scratch_dir scratch;
    csg_store s;
    std::vector<int> ids;
    for (const csg_case &k : cases)
        ids.push_back(k.build(s));
    program_run r = convert(s, mm, scratch);
    for (int &id : ids)
        id = s.id_of(id);
    const std::string progress = read_file(scratch.path("out.la6"));
    EXPECT_EQ(0, r.exit_code) << progress;
    const std::map<int, std::pair<int, int>> made = bodies_by_solid(progress);
    const std::vector<listed_body> bodies = list_bodies(scratch.dir);
    for (size_t c = 0; c < cases.size(); ++c) {
        const csg_case &k = cases[c];
        SCOPED_TRACE(k.name);
        const auto at = made.find(ids[c]);
        ASSERT_NE(made.end(), at) << progress;
        ASSERT_EQ(k.bodies, at->second.second) << progress;
        const double mm3 = k.volume * mm * mm * mm;
        for (int b = at->second.first; b < at->second.first + at->second.second; ++b) {
            ASSERT_LT(static_cast<size_t>(b), bodies.size()) << progress;
            EXPECT_TRUE(bodies[size_t(b)].solid);
            EXPECT_TRUE(bodies[size_t(b)].valid);
            EXPECT_NEAR(mm3, bodies[size_t(b)].volume, 1e-9 * mm3);
            const size_t n = size_t(b - at->second.first);
            for (int q = 0; n < k.centres.size() && q < 3; ++q)
                EXPECT_NEAR(k.centres[n][size_t(q)] * mm, bodies[size_t(b)].centre[q], 1e-9) << "body " << n;
        }
    }
}

TEST(SolidConverterCsg, HistoryOnlySolidsBecomeTheirClosedForms)
{
    const double o[3] = {0, 0, 0};
    const double c = std::cos(kPi / 6), n = std::sin(kPi / 6);
    const std::vector<csg_case> cases = {
        {"box",
         1,
         [](csg_store &s) {
             return s.csg({0, s.box(0, 0, 0, 10, 20, 30), 0});
         },
         1,
         6000,
         {}},
        {"cylinder",
         1,
         [](csg_store &s) {
             const double a[3] = {1, 2, 3}, b[3] = {1, 2, 13};
             return s.csg({0, s.cylinder(a, b, 3), 0});
         },
         1,
         90 * kPi,
         {}},
        {"sphere",
         1,
         [&](csg_store &s) {
             const double a[3] = {4, 5, 6};
             return s.csg({0, s.rotational(1, a, a, 0, 5), 0});
         },
         1,
         4.0 / 3.0 * kPi * 125,
         {}},
        {"cone",
         1,
         [&](csg_store &s) {
             const double a[3] = {0, 0, 0}, b[3] = {0, 12, 0};
             return s.csg({0, s.rotational(4, a, b, 6, 2), 0});
         },
         1,
         kPi * 12 / 3 * (36 + 12 + 4),
         {}},
        {"box minus a through and a blind cylinder",
         1,
         [](csg_store &s) {
             const double a1[3] = {4, 5, -1}, b1[3] = {4, 5, 31}, a2[3] = {7, 15, 20}, b2[3] = {7, 15, 31};
             const int box = s.box(0, 0, 0, 10, 20, 30);
             return s.csg({3, box, s.cylinder(a1, b1, 3), 3, -1, s.cylinder(a2, b2, 2)});
         },
         1,
         6000 - 270 * kPi - 40 * kPi,
         {}},
        {"box union cylinder",
         1,
         [](csg_store &s) {
             const double a[3] = {10, 5, 0}, b[3] = {10, 5, 10};
             return s.csg({1, s.box(0, 0, 0, 10, 10, 10), s.cylinder(a, b, 3)});
         },
         1,
         1000 + 45 * kPi,
         {}},
        {"box intersect cylinder",
         1,
         [](csg_store &s) {
             const double a[3] = {10, 5, 0}, b[3] = {10, 5, 10};
             return s.csg({2, s.box(0, 0, 0, 10, 10, 10), s.cylinder(a, b, 3)});
         },
         1,
         45 * kPi,
         {}},
        {"box minus a sphere centred on a face",
         1,
         [](csg_store &s) {
             const double a[3] = {5, 5, 10};
             return s.csg({3, s.box(0, 0, 0, 10, 10, 10), s.rotational(1, a, a, 0, 3)});
         },
         1,
         1000 - 18 * kPi,
         {}},
        {"nested: (box minus cylinder) union cylinder",
         1,
         [](csg_store &s) {
             const double a[3] = {5, 5, -1}, b[3] = {5, 5, 11}, a2[3] = {5, 5, -5}, b2[3] = {5, 5, 15};
             const int inner = s.csg({3, s.box(0, 0, 0, 10, 10, 10), s.cylinder(a, b, 2)});
             return s.csg({1, inner, s.cylinder(a2, b2, 3)});
         },
         1,
         1000 + 90 * kPi,
         {}},
        {"(box union cylinder) minus cylinder, turned",
         1,
         [&](csg_store &s) {
             // The box's axes turned 30 degrees about z; a half cylinder
             // of radius 2 on its top along its x axis, a hole of radius 1
             // through it along its y axis at mid height.
             const double x[3] = {c, n, 0}, y[3] = {-n, c, 0}, z[3] = {0, 0, 1}, l[3] = {10, 10, 10};
             auto at = [&](double u, double v, double w, double p[3]) {
                 for (int k = 0; k < 3; ++k)
                     p[k] = u * x[k] + v * y[k] + w * z[k];
             };
             double a1[3], b1[3], a2[3], b2[3];
             at(0, 5, 10, a1);
             at(10, 5, 10, b1);
             at(5, -1, 5, a2);
             at(5, 11, 5, b2);
             const int box = s.block(o, x, y, z, l);
             return s.csg({1, box, s.cylinder(a1, b1, 2), 3, -1, s.cylinder(a2, b2, 1)});
         },
         1,
         1000 + 20 * kPi - 10 * kPi,
         {}},
        {"three copies placed by a translation",
         1,
         [](csg_store &s) {
             const double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0};
             return s.csg({30, s.box(0, 0, 0, 2, 3, 4), s.transform(2, m, 3)});
         },
         4,
         24,
         {{1, 1.5, 2}, {6, 1.5, 2}, {11, 1.5, 2}, {16, 1.5, 2}}},
        {"three copies turned a quarter about z",
         1,
         [](csg_store &s) {
             const double m[12] = {0, -1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0};
             return s.csg({30, s.box(5, 0, 0, 2, 3, 4), s.transform(1, m, 3)});
         },
         4,
         24,
         {{6, 1.5, 2}, {-1.5, 6, 2}, {-6, -1.5, 2}, {1.5, -6, 2}}},
        {"a mirror image in x = 0",
         1,
         [](csg_store &s) {
             const double m[12] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
             return s.csg({30, s.box(1, 0, 0, 2, 3, 4), s.transform(4, m, 1)});
         },
         2,
         24,
         {{2, 1.5, 2}, {-2, 1.5, 2}}},
        {"a macro ditto of two boxes turned a quarter about z and moved, united with a box",
         1,
         [](csg_store &s) {
             const double m[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 100, 0, 0};
             const int d = s.ditto_of({s.box(0, 0, 0, 2, 3, 4), s.box(10, 0, 0, 2, 3, 4)}, m, 1);
             return s.csg({1, d, s.box(200, 0, 0, 2, 3, 4)});
         },
         3,
         24,
         {{98.5, 1, 2}, {98.5, 11, 2}, {201, 1.5, 2}}},
        // A round of radius r along a straight edge of length L takes
        // (1 - pi / 4) r^2 L; along a circle of radius R (Pappus) that
        // section times 2 pi times the radius of its centroid, which lies
        // r (10 - 3 pi) / (12 - 3 pi) in from the corner.
        {"a box with one vertical edge rounded by 2",
         1,
         [](csg_store &s) {
             const double a[3] = {10, 20, 0}, b[3] = {10, 20, 30};
             return s.csg({11, s.box(0, 0, 0, 10, 20, 30), s.fillet(2, {s.line_edge(a, b)})});
         },
         1,
         6000 - (1 - kPi / 4) * 4 * 30,
         {}},
        {"a cylinder with its top circle rounded by 1",
         1,
         [](csg_store &s) {
             const double a[3] = {0, 0, 0}, b[3] = {0, 0, 10};
             return s.csg({11, s.cylinder(a, b, 5), s.fillet(1, {s.circle_edge(b, 5)})});
         },
         1,
         250 * kPi - (1 - kPi / 4) * 2 * kPi * (5 - (10 - 3 * kPi) / (12 - 3 * kPi)),
         {}},
        {"a box minus a cylinder, two edges of the box bevelled by 2",
         1,
         [](csg_store &s) {
             const double a[3] = {10, 20, 0}, b[3] = {10, 20, 30}, c[3] = {0, 0, 30}, d[3] = {10, 0, 30};
             const double p[3] = {5, 10, -1}, q[3] = {5, 10, 31};
             const int holed = s.csg({3, s.box(0, 0, 0, 10, 20, 30), s.cylinder(p, q, 1)});
             return s.csg({13, holed, s.chamfer(2, {s.line_edge(a, b), s.line_edge(c, d)})});
         },
         1,
         6000 - 30 * kPi - 2 * 30 - 2 * 10,
         {}},
        // A pipe follows its line and arc exactly: its section times the
        // length of its centre line (Pappus), as NX's tube builds it.
        {"a pipe of radius 1 along a line and a quarter arc",
         1,
         [](csg_store &s) {
             return s.csg({0, s.pipe(s.bend_curves(), 1, 0), 0});
         },
         1,
         kPi * (10 + 5 * kPi),
         {}},
        {"a hollow pipe of radii 2 and 1 along a line and a quarter arc, less a box",
         1,
         [](csg_store &s) {
             return s.csg({3, s.pipe(s.bend_curves(), 2, 1), s.box(-5, -5, -5, 10, 10, 10)});
         },
         1,
         3 * kPi * (5 + 5 * kPi),
         {}},
        {"scaled by 2 about the origin",
         1,
         [](csg_store &s) {
             const double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
             return s.csg({30, s.box(1, 0, 0, 2, 3, 4), s.transform(3, m, 1, 2)});
         },
         1,
         192,
         {{4, 3, 4}}},
    };
    expect_closed_forms(cases, 1);
    const std::vector<csg_case> inch = {
        {"inch box minus cylinder",
         25.4,
         [](csg_store &s) {
             const double a[3] = {0.5, 1, -0.5}, b[3] = {0.5, 1, 3.5};
             return s.csg({3, s.box(0, 0, 0, 1, 2, 3), s.cylinder(a, b, 0.25)});
         },
         1,
         6 - kPi / 16 * 3,
         {}},
    };
    expect_closed_forms(inch, 25.4);
}

// An until step runs its primitive up to the planes its limit picked: a
// prism of a 2 x 2 square up to a plane tilted across it above (z = 5 +
// x / 2) and down to one below (z = -5 + x / 2), each the integral of its
// heights over the square (volume, moments); a cylinder of radius 1 cut by
// a plane nearer its first end (that end moves to it), and between two
// planes; as the tool of a subtraction with its plane across its axis the
// hole it stands for; a limit on a ball or without faces leaves the
// primitive as it is. Lengths in model units (millimetres).
TEST(SolidConverterCsg, UntilStepsRunTheirPrimitiveUpToTheirPlanes)
{
    static const double a[3] = {0, 0, 0}, b[3] = {0, 0, 1}, up[3] = {0, 0, 1};
    const std::vector<csg_case> cases = {
        {"a prism up to a tilted plane",
         1,
         [](csg_store &s) {
             const double at[3] = {0, 0, 5}, n[3] = {-1 / std::sqrt(5.0), 0, 2 / std::sqrt(5.0)};
             const int prism = s.square_prism(0, 1);
             s.limit(prism, {s.plane_at(at, n)});
             return s.csg({20, prism, 0});
         },
         1,
         20,
         {{1.0 / 30, 0, 2.5 + 1.0 / 120}}},
        {"a prism down to a tilted plane below it",
         1,
         [](csg_store &s) {
             const double at[3] = {0, 0, -5}, n[3] = {-1 / std::sqrt(5.0), 0, 2 / std::sqrt(5.0)};
             const int prism = s.square_prism(1, 2);
             s.limit(prism, {s.plane_at(at, n)});
             return s.csg({20, prism, 0});
         },
         1,
         28,
         {{-1.0 / 42, 0, (4 * (4 - 25) / 2.0 - 4.0 / 24) / 28}}},
        {"cut by a plane nearer its first end",
         1,
         [](csg_store &s) {
             const double p[3] = {0, 0, 10}, q[3] = {0, 0, 4};
             const int cylinder = s.cylinder(a, p, 1);
             s.limit(cylinder, {s.plane_at(q, up)});
             return s.csg({20, cylinder, 0});
         },
         1,
         6 * kPi,
         {{0, 0, 7}}},
        {"between two planes",
         1,
         [](csg_store &s) {
             const double p[3] = {0, 0, 2}, q[3] = {0, 0, -3};
             const int cylinder = s.cylinder(a, b, 1);
             s.limit(cylinder, {s.plane_at(p, up), s.plane_at(q, up)});
             return s.csg({20, cylinder, 0});
         },
         1,
         5 * kPi,
         {{0, 0, -0.5}}},
        {"a hole from the top of a box",
         1,
         [](csg_store &s) {
             const double p[3] = {5, 5, 10}, q[3] = {5, 5, 8};
             const int cylinder = s.cylinder(p, q, 1);
             s.limit(cylinder, {s.plane_at(p, up)});
             return s.csg({20, cylinder, 0, 3, s.box(0, 0, 0, 10, 10, 10), -1});
         },
         1,
         1000 - 2 * kPi,
         {{5, 5, (5000 - 2 * kPi * 9) / (1000 - 2 * kPi)}}},
        {"a ball limited",
         1,
         [](csg_store &s) {
             const double c[3] = {0, 0, 0}, p[3] = {0, 0, 5};
             const int ball = s.rotational(1, c, c, 0, 2);
             s.limit(ball, {s.plane_at(p, up)});
             return s.csg({20, ball, 0});
         },
         1,
         32 * kPi / 3,
         {{0, 0, 0}}},
        {"a limit without faces",
         1,
         [](csg_store &s) {
             return s.csg({20, s.cylinder(a, b, 1), 0});
         },
         1,
         kPi,
         {{0, 0, 0.5}}},
    };
    expect_closed_forms(cases, 1);
}

// A step that leaves nothing, or one the kernel does not build here, makes
// no body of the solid: the progress file names the step, nothing of the
// solid is filed, the rest is, and the run says it failed.
TEST(SolidConverterCsg, AStepThatLeavesNothingLeavesNoBody)
{
    const struct {
        const char *name;
        std::function<int(csg_store &)> build;
        const char *says;
    } cases[] = {
        {"cylinder minus a box that holds it",
         [](csg_store &s) {
             const double a[3] = {5, 5, 2}, b[3] = {5, 5, 8};
             return s.csg({3, s.cylinder(a, b, 2), s.box(0, 0, 0, 10, 10, 10)});
         },
         "operation 1 (subtract) leaves no body"},
        {"a box intersected with a sphere apart from it",
         [](csg_store &s) {
             const double c[3] = {30, 5, 5};
             return s.csg({2, s.box(0, 0, 0, 10, 10, 10), s.rotational(1, c, c, 0, 3)});
         },
         "operation 1 (intersect) leaves no body"},
        {"a pipe whose tube reaches its bend's axis",
         [](csg_store &s) {
             return s.csg({0, s.pipe(s.bend_curves(), 10, 0), 0});
         },
         "units is thicker than its bend, the arc "},
        {"a hollow pipe thicker than its bend",
         [](csg_store &s) {
             return s.csg({0, s.pipe(s.bend_curves(), 12, 1), 0});
         },
         "is not converted: its tube of outer radius 12 model units is thicker than its bend, the arc "},
        {"a box intersected with nothing",
         [](csg_store &s) {
             return s.csg({2, s.box(0, 0, 0, 10, 10, 10), 0});
         },
         "operation 1 (intersect) leaves no body"},
        {"a fillet naming no edge of the solid",
         [](csg_store &s) {
             pfill *f = create_pfill(0);
             f->radius = 1;
             const int fillet = s.psol_of(23, f);
             return s.csg({1, s.box(0, 0, 0, 10, 10, 10), s.box(10, 0, 0, 5, 5, 5), 11, -1, fillet});
         },
         "operation 2 (fillet) failed: none of the 0 edges of the fillet "},
        {"a chamfer of unequal sides",
         [](csg_store &s) {
             pchmf *c = create_pchmf(0);
             c->subtype = 2;
             c->offset1 = 1;
             c->offset2 = 2;
             const int chamfer = s.psol_of(25, c);
             return s.csg({13, s.box(0, 0, 0, 10, 10, 10), chamfer});
         },
         "operation 1 (chamfer) is not converted: the chamfer "},
        {"a shell naming no face of the solid",
         [](csg_store &s) {
             pshll *h = create_pshll(0);
             h->thickness = 1;
             const int shell = s.psol_of(26, h);
             return s.csg({14, s.box(0, 0, 0, 10, 10, 10), shell});
         },
         "operation 1 (shell) failed: none of the 0 faces of the shell "},
        {"an until step up to a face off every plane",
         [](csg_store &s) {
             const double a[3] = {0, 0, 0}, b[3] = {0, 0, 1}, c[3] = {0, 0, 5};
             const int cylinder = s.cylinder(a, b, 1);
             s.limit(cylinder, {s.rotational(1, c, c, 0, 3)});
             return s.csg({20, cylinder, 0});
         },
         "operation 1 (until) is not converted: the limit of primitive "},
        {"a step that names a later one",
         [](csg_store &s) {
             return s.csg({0, s.box(0, 0, 0, 1, 1, 1), 0, 1, -2, s.box(0, 0, 0, 2, 2, 2)});
         },
         "operation 2 (union) names no earlier operation"},
    };
    scratch_dir scratch;
    csg_store s;
    std::vector<int> ids;
    for (const auto &k : cases)
        ids.push_back(k.build(s));
    int good = s.csg({0, s.box(0, 0, 0, 3, 4, 5), 0});
    program_run r = convert(s, 1, scratch);
    for (int &id : ids)
        id = s.id_of(id);
    good = s.id_of(good);
    const std::string progress = read_file(scratch.path("out.la6"));
    // Written with failures: the good solid alone is filed.
    EXPECT_EQ(1, r.exit_code) << progress;
    for (size_t c = 0; c < ids.size(); ++c) {
        SCOPED_TRACE(cases[c].name);
        EXPECT_NE(std::string::npos, progress.find(cases[c].says)) << progress;
        EXPECT_NE(std::string::npos, progress.find("No body made for CSG solid " + std::to_string(ids[c]))) << progress;
    }
    EXPECT_NE(std::string::npos, progress.find("CSG solid " + std::to_string(good) + " (he_id " +
                                               std::to_string(700 + good) + "): 1 body made"))
        << progress;
    const std::vector<listed_body> bodies = list_bodies(scratch.dir);
    ASSERT_EQ(1u, bodies.size());
    EXPECT_TRUE(bodies[0].valid);
    EXPECT_NEAR(60, bodies[0].volume, 1e-9 * 60);
}

// An interrupt sent while a solid's first box is made: that kernel call
// answers that it was aborted, the solid fails with the signal's lines, the
// next solid is filed, and the converter, run in a child of this process,
// leaves nothing allocated that the leak checker finds (a jump out of the
// handler left the conversion's arrays behind).
TEST(SolidConverterCsg, ASignalFailsOneSolidAndLeavesNothingAllocated)
{
    scratch_dir scratch;
    csg_store s;
    int aborted = s.csg({0, s.box(0, 0, 0, 1, 2, 3), 0});
    int good = s.csg({0, s.box(0, 0, 0, 3, 4, 5), 0});
    s.file_solids();
    translator_options.quiet = 1;
    ASSERT_EQ(0, put_gco_file(scratch.path("c.gco").c_str(), GCO_DUMP_BINARY, s.store.gco_data, s.store.num_ents));
    aborted = s.id_of(aborted);
    good = s.id_of(good);
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (chdir(scratch.dir.c_str()) != 0)
            _exit(100);
        kernel_test_reset();
        kernel_test_raise_signal("KF_make_block", SIGINT);
        const std::string from = std::to_string(s.first_solid), to = std::to_string(s.store.num_ents - 1);
        const char *argv[] = {"solidconv361", "c.gco",      "out", "progress_file", "out.la6",
                              "from",         from.c_str(), "to",  to.c_str(),      nullptr};
        int code = run_solid_converter(9, const_cast<char *const *>(argv));
        kernel_test_reset();
        int leaks = 0;
#if defined(__SANITIZE_ADDRESS__)
        leaks = __lsan_do_recoverable_leak_check();
#endif
        _exit(leaks != 0 ? 101 : code);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    const std::string progress = read_file(scratch.path("out.la6"));
    EXPECT_NE(101, WEXITSTATUS(status)) << "the leak checker found what the run left";
    // Written with a failure: the good solid alone is filed.
    EXPECT_EQ(1, WEXITSTATUS(status)) << progress;
    for (const char *line : {"SIGNAL 2 CODE 0 caught by Parasolid signal handler", "Error - KABORT failure 0",
                             "Attempt to resume after system error code 2"})
        EXPECT_NE(std::string::npos, progress.find(line)) << line << "\n" << progress;
    EXPECT_NE(std::string::npos,
              progress.find("Signal 2 caught while converting solid " + std::to_string(aborted) + " - solid failed"))
        << progress;
    EXPECT_NE(std::string::npos, progress.find("CSG solid " + std::to_string(good) + " (he_id " +
                                               std::to_string(700 + good) + "): 1 body made"))
        << progress;
    const std::vector<listed_body> bodies = list_bodies(scratch.dir);
    ASSERT_EQ(1u, bodies.size());
    EXPECT_TRUE(bodies[0].valid);
    EXPECT_NEAR(60, bodies[0].volume, 1e-9 * 60);
}

// A converter run in a child of this process with one kernel answer
// queued: its exit code and progress file.
struct child_conversion {
    int code = -1;
    std::string progress;
};
child_conversion convert_in_child(const csg_store &s, const scratch_dir &scratch, const char *routine,
                                  const KernelTestAnswer &answer)
{
    child_conversion out;
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0)
        return out;
    if (child == 0) {
        if (chdir(scratch.dir.c_str()) != 0)
            _exit(100);
        kernel_test_reset();
        kernel_test_queue(routine, &answer);
        const std::string from = std::to_string(s.first_solid), to = std::to_string(s.store.num_ents - 1);
        const char *argv[] = {"solidconv361", "c.gco",      "out", "progress_file", "out.la6",
                              "from",         from.c_str(), "to",  to.c_str(),      nullptr};
        int code = run_solid_converter(9, const_cast<char *const *>(argv));
        kernel_test_reset();
        _exit(code);
    }
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
        out.code = WEXITSTATUS(status);
    out.progress = read_file(scratch.path("out.la6"));
    return out;
}

// A CSG solid whose body the kernel's check faults is refused with the
// fault and counted as failed, its body not filed; the next solid is. (The
// kernel's answer to the check is queued, as a body it faults would give.)
TEST(SolidConverterCsg, ABodyTheCheckFaultsIsRefused)
{
    scratch_dir scratch;
    csg_store s;
    int faulty = s.csg({0, s.box(0, 0, 0, 1, 2, 3), 0});
    int good = s.csg({0, s.box(0, 0, 0, 3, 4, 5), 0});
    s.file_solids();
    translator_options.quiet = 1;
    ASSERT_EQ(0, put_gco_file(scratch.path("c.gco").c_str(), GCO_DUMP_BINARY, s.store.gco_data, s.store.num_ents));
    faulty = s.id_of(faulty);
    good = s.id_of(good);
    KernelTestAnswer fault{};
    fault.n_faults = 1;
    fault.fault_tokens[0] = 13804;  // a loop that crosses itself
    const child_conversion r = convert_in_child(s, scratch, "CHCKEN", fault);
    EXPECT_EQ(1, r.code) << r.progress;
    EXPECT_NE(
        std::string::npos,
        r.progress.find("ERROR : CSG solid " + std::to_string(faulty) + " (he_id " + std::to_string(700 + faulty) +
                        "): body 1 of 1 fails the kernel's check (code 0, 1 faults, the first 13804 on entity "))
        << r.progress;
    EXPECT_EQ(std::string::npos, r.progress.find("CSG solid " + std::to_string(faulty) + " (he_id " +
                                                 std::to_string(700 + faulty) + "): 1 body made"))
        << r.progress;
    EXPECT_NE(std::string::npos, r.progress.find("CSG solid " + std::to_string(good) + " (he_id " +
                                                 std::to_string(700 + good) + "): 1 body made"))
        << r.progress;
    // The summary counts the refused solid.
    // (solids from column 1, successes from 16, failures from 35)
    EXPECT_NE(std::string::npos, r.progress.find("\n 2" + std::string(14, ' ') + "1" + std::string(18, ' ') + "1\n"))
        << r.progress;
    const std::vector<listed_body> bodies = list_bodies(scratch.dir);
    ASSERT_EQ(1u, bodies.size());
    EXPECT_TRUE(bodies[0].valid);
    EXPECT_NEAR(60, bodies[0].volume, 1e-9 * 60);
}

}  // namespace
