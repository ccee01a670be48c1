// Open CASCADE side of the curve intersection benchmark.
#include "bench/curve_intersection_occt.h"

#include "tests/geometry/occt_reference.h"

#include <GC_MakeSegment.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <Geom_TrimmedCurve.hxx>

#include <vector>

struct occt_curve_set {
    std::vector<Handle(Geom_Curve)> profiles, slanted, lines;
};

occt_curve_set *make_occt_curve_set(int npairs)
{
    occt_curve_set *s = new occt_curve_set;
    for (int i = 0; i < npairs; i++) {
        const bench_planar_curve a = bench_profile(i), b = bench_slanted(i);
        s->profiles.push_back(occt_curve_of(a.poles.data(), nullptr, a.stored.data(), bench_planar_curve::kPoles,
                                            bench_planar_curve::kDegree));
        s->slanted.push_back(occt_curve_of(b.poles.data(), nullptr, b.stored.data(), bench_planar_curve::kPoles,
                                           bench_planar_curve::kDegree));
        double e[6];
        bench_line(i, e);
        s->lines.push_back(GC_MakeSegment(gp_Pnt(e[0], e[1], e[2]), gp_Pnt(e[3], e[4], e[5])).Value());
    }
    return s;
}

void free_occt_curve_set(occt_curve_set *s)
{
    delete s;
}

int intersect_occt_pair(occt_curve_set *s, int i, int lines)
{
    GeomAPI_ExtremaCurveCurve ex(s->profiles[i], lines ? s->lines[i] : s->slanted[i]);
    int hits = 0;
    for (int k = 1; k <= ex.NbExtrema(); k++)
        hits += ex.Distance(k) < 1e-7;
    return hits;
}
