// The two roads of a CSG solid that keeps its exact B-rep beside its
// history, for the end-to-end tests of the CSG example: v4read_vo2406 with
// "smart" builds the solid from its history, without it the exact-solid
// pass reads the B-rep. The parts are listed by nxpart_list and their
// transmit files measured again by kernel_list.
#ifndef QX_TESTS_APPS_CSG_EXACT_ROADS_H
#define QX_TESTS_APPS_CSG_EXACT_ROADS_H

#include "nxpart_bodies.h"
#include "part_body_listings.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// A solid of the example and its closed form.
struct cer_solid {
    std::string name;
    double volume, area;  // model units cubed and squared
    double centre[3];     // model units
};

struct cer_variant {
    const char *label;
    std::vector<std::string> words;  // make_example_model's after "--csg"
    double mm;                       // millimetres per model unit
};

struct cer_dir : scratch_dir {
    std::vector<std::pair<std::string, std::string>> env() const
    {
        return {{"QXC_TEMP_DIR", dir}, {"TEMP", dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}};
    }
};

// One line of kernel_list per body: its volume, area, centre and verdict.
using cer_kernel_body = kernel_listed_body;

inline bool cer_near(double want, double got)
{
    return std::fabs(got - want) <= 1e-6 * std::fabs(want);
}

struct cer_part {
    int code = -1;
    std::string log;
    std::vector<nxpart_body> bodies;
    std::vector<cer_kernel_body> kernel;
};

// v4read_vo2406 on the directory's c.model into the part, with the words;
// the progress file, the part's bodies and their kernel measures.
inline cer_part cer_translate(const cer_dir &d, const std::string &part, const std::vector<std::string> &words)
{
    std::vector<std::string> args = {d.path("c.model"), d.path(part)};
    args.insert(args.end(), words.begin(), words.end());
    cer_part p;
    p.code = run_program(V4READ_PROGRAM, args, d.dir, d.env()).exit_code;
    p.log = read_file(d.path("qxcprogresscu.log"));
    const part_body_listings l = list_part_bodies(d.path(part), d.dir);
    p.bodies = l.bodies;
    p.kernel = l.kernel;
    return p;
}

// make_example_model --csg with the variant's words into the directory.
inline void cer_make_example(const cer_dir &d, const cer_variant &v)
{
    ASSERT_EQ(0, make_csg_example(d.dir, v.words));
}

// The one body of the part named so; null when there is none or more.
inline const nxpart_body *cer_only(const cer_part &p, const std::string &name)
{
    const nxpart_body *found = nullptr;
    int count = 0;
    for (const nxpart_body &b : p.bodies)
        if (b.name == name)
            found = &b, ++count;
    EXPECT_EQ(1, count) << name;
    return count == 1 ? found : nullptr;
}

// The solid in both parts: read by the exact-solid pass only without smart,
// as a CSG solid with smart, once in each part, a valid solid of the closed
// form in each and equal in both; and measured again by the kernel on the
// transmit files, in millimetres: exactly one valid body of the closed
// forms where the solid stands (within centre_tolerance model units).
inline void cer_expect_both_roads(const cer_part &smart, const cer_part &exact, const cer_solid &s, double mm,
                                  double centre_tolerance)
{
    SCOPED_TRACE(s.name);
    EXPECT_NE(std::string::npos, exact.log.find("Solide " + s.name + " brep evaluation.\n")) << exact.log;
    EXPECT_EQ(std::string::npos, smart.log.find("Solide " + s.name + " brep evaluation.\n")) << smart.log;
    EXPECT_NE(std::string::npos, exact.log.find("Ident " + s.name + " Type 70 Colour 1 ent type brep solid"))
        << exact.log;
    EXPECT_NE(std::string::npos, smart.log.find("Ident " + s.name + " Type 70 Colour 1 ent type csg solid"))
        << smart.log;

    const nxpart_body *a = cer_only(smart, s.name), *b = cer_only(exact, s.name);
    ASSERT_TRUE(a && b);
    const double m = mm / 1000.0;
    for (const nxpart_body *body : {a, b}) {
        EXPECT_EQ("solid", body->kind);
        EXPECT_TRUE(body->checked);
        EXPECT_TRUE(cer_near(s.volume * m * m * m, body->volume)) << body->volume;
        EXPECT_TRUE(cer_near(s.area * m * m, body->area)) << body->area;
    }
    EXPECT_TRUE(cer_near(a->volume, b->volume)) << a->volume << " " << b->volume;
    EXPECT_TRUE(cer_near(a->area, b->area)) << a->area << " " << b->area;

    const double mm3 = s.volume * mm * mm * mm, mm2 = s.area * mm * mm;
    auto stands = [&](const cer_kernel_body &k) {
        for (int i = 0; i < 3; ++i)
            if (std::fabs(k.centre[i] - s.centre[i] * mm) > centre_tolerance * mm)
                return false;
        return true;
    };
    for (const cer_part *p : {&smart, &exact}) {
        int matches = 0;
        for (const cer_kernel_body &k : p->kernel)
            if (cer_near(mm3, k.volume) && stands(k)) {
                ++matches;
                EXPECT_TRUE(cer_near(mm2, k.area)) << k.area;
                EXPECT_TRUE(k.valid);
            }
        EXPECT_EQ(1, matches) << (p == &smart ? "smart" : "exact");
    }
}

#endif
