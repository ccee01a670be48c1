// Exact B-reps beside CSG histories: a CATIA V4 solid keeps the body its
// history evaluates to next to the history itself, named from the solid's
// link element, so that a reader that does not replay histories still
// finds the solid's shape.
#include "tests/support/cat/cat_model_writer.h"

#include <string>
#include <vector>

namespace {
enum { COMPANION_TAG = 0x16 };

// The CSG solid element named so; -1 when the model has none.
int csg_solid_named(const tmw_model &m, const std::string &name)
{
    tmw_bytes want;
    tmw_put_text(want, name, 8, m.form);
    for (size_t i = 0; i < m.elements.size(); ++i) {
        const tmw_element &e = m.elements[i];
        if (e.type == 17 && !e.subs.empty() && e.subs[0].number == 1 && e.subs[0].data == want &&
            e.pointers.size() >= 2)
            return int(i);
    }
    return -1;
}
}  // namespace

bool tmw_csg_give_exact_body(tmw_model &m, int solid, const std::vector<int> &faces)
{
    if (solid < 0 || size_t(solid) >= m.elements.size() || m.elements[size_t(solid)].pointers.size() < 2 ||
        faces.empty())
        return false;
    // The link element (raw 254, subtype 1) ringed after the solid, before
    // the element at `next`.
    auto add_link = [&](int next) {
        tmw_element l;
        l.type = 254;
        l.subtype = 1;
        l.subs.push_back(tmw_sub_record{1, tmw_bytes(8, 0)});
        l.pointers = {{0, solid}, {0, next}};
        m.elements.push_back(l);
        const int at = int(m.elements.size()) - 1;
        m.elements[size_t(solid)].pointers[1] = {0, at};
        return at;
    };
    int link = m.elements[size_t(solid)].pointers[0].target;
    if (link >= 0 && m.elements[size_t(link)].type == 254 && m.elements[size_t(link)].subtype == 2) {
        // A smart solid names its smart-solid element at pointer word 10
        // and rings its local solids from word 11: the link joins that
        // ring right after the solid (the ring's walk passes over it).
        const int ring = m.elements[size_t(solid)].pointers[1].target;
        link = ring;
        if (ring < 0 || m.elements[size_t(ring)].type != 254 || m.elements[size_t(ring)].subtype != 1)
            link = add_link(ring);
    } else if (link < 0) {
        link = add_link(solid);
        m.elements[size_t(solid)].pointers[0] = {0, link};
    }
    const tmw_element &named = m.elements[size_t(link)];
    if (named.type != 254 || named.subtype != 1)
        return false;
    // Every face keeps its own direction: the writers make them outward.
    const int companion =
        tmw_add_volume_companion(m, {int(faces.size())}, faces, std::vector<int>(faces.size(), 1), nullptr);
    m.elements[size_t(link)].pointers.push_back({COMPANION_TAG, companion});
    return true;
}

void tmw_csg_example_add_exact_bodies(tmw_model &m)
{
    // CSG1: the box [0, 10] x [0, 20] x [0, 30] pierced along z by the
    // cylinder of radius 3 about (5, 10).
    const double lo1[3] = {0, 0, 0}, size1[3] = {10, 20, 30};
    tmw_csg_give_exact_body(m, csg_solid_named(m, "CSG1"), tmw_add_holed_box_faces(m, lo1, size1, 3));
    // CSG2: the cube [20, 30] x [0, 10] x [0, 10] united with the ball of
    // radius 5 about its corner (30, 10, 10).
    const double lo2[3] = {20, 0, 0}, size2[3] = {10, 10, 10};
    tmw_csg_give_exact_body(m, csg_solid_named(m, "CSG2"), tmw_add_ball_cornered_box_faces(m, lo2, size2, 5));
    // CSG3: the cone of radius 6 at z = 0 to 2 at z = 12 about (50, 0) cut
    // by the box 8 x 8 from z = 0 to 10.
    const double axis3[2] = {50, 0};
    tmw_csg_give_exact_body(m, csg_solid_named(m, "CSG3"), tmw_add_boxed_cone_faces(m, axis3, 6, 2, 12, 4, 10));
    // CSG4: the torus of radii 10 and 2 about z through (80, 0, 0).
    const double centre4[3] = {80, 0, 0};
    tmw_csg_give_exact_body(m, csg_solid_named(m, "CSG4"), tmw_add_torus_faces(m, centre4, 10, 2));
    tmw_csg_example_add_exact_bodies_volumes(m);
    tmw_csg_example_add_exact_bodies_profiles(m);
    tmw_csg_example_add_exact_bodies_features(m);
}

int tmw_csg_solid_named(const tmw_model &m, const std::string &name)
{
    return csg_solid_named(m, name);
}
