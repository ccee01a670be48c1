// Helpers of the kernel stand-in's tests: lists, tables, and boxes and
// cylinders made as the Parasolid interface makes bodies.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/kernel_transmit.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kt {

// Creates an empty list and then fills it from position 1, since list positions count from 1. Any
// type other than KI_list_tag is filled through the integer call, so lists of reals must not be
// made here.
int make_list(int type, const std::vector<int> &values)
{
    int list = 0, ifail = 0, start = 1, n = static_cast<int>(values.size());
    CRLIST(&type, &list, &ifail);
    EXPECT_EQ(0, ifail);
    if (type == KI_list_tag)
        PTTGLI(&list, &start, &n, values.data(), &ifail);
    else
        PTINLI(&list, &start, &n, values.data(), &ifail);
    EXPECT_EQ(0, ifail);
    return list;
}

int list_length(int list)
{
    int n = 0, ifail = 0;
    COLIST(&list, &n, &ifail);
    EXPECT_EQ(0, ifail);
    return n;
}

// Reads tag lists and integer lists alike: the list is first asked for its types, and the second
// one decides which call fetches the values. An empty list skips both calls and gives an empty
// vector.
std::vector<int> list_ints(int list)
{
    int n = list_length(list), start = 1, ifail = 0;
    std::vector<int> v(n);
    int types[3] = {0, 0, 0}, nt = 0, room = 3;
    ENENTY(&list, &room, types, &nt, &ifail);
    if (n > 0 && types[1] == KI_list_tag)
        GTTGLI(&list, &start, &n, v.data(), &ifail);
    else if (n > 0)
        GTINLI(&list, &start, &n, v.data(), &ifail);
    EXPECT_EQ(0, ifail);
    return v;
}

// Unlike list_ints, this does not ask what the list holds, so the caller must pass a list of
// reals.
std::vector<double> list_reals(int list)
{
    int n = list_length(list), start = 1, ifail = 0;
    std::vector<double> v(n);
    if (n > 0)
        GTRLLI(&list, &start, &n, v.data(), &ifail);
    EXPECT_EQ(0, ifail);
    return v;
}

// Turns the rows into kernel lists and hands them to CRTOBY. Row i describes id i + 1; ids start
// at 1 so that a minus sign can mark an edge used backwards and 0 can mean none. On success the
// callers find the tag of an id at tags[id - 1]. On failure *tags is left as it was, which is why
// callers pass an empty vector and test it afterwards. The kernel's error is returned, while the
// state of the topology comes back separately through `state`.
int Table::make(int kind, std::vector<int> *tags, int *state, int *failing) const
{
    std::vector<int> ids, child_lists;
    for (size_t i = 0; i < classes.size(); i++) {
        ids.push_back(static_cast<int>(i) + 1);
        // A row without children, such as a vertex, gets 0 in place of a list.
        child_lists.push_back(children[i].empty() ? 0 : make_list(KI_list_integer, children[i]));
    }
    int c = make_list(KI_list_integer, classes), i = make_list(KI_list_integer, ids);
    int k = make_list(KI_list_tag, child_lists);
    int out = 0, ifail = 0;
    CRTOBY(&kind, &c, &i, &k, &out, state, failing, &ifail);
    if (ifail == 0 && *state == KI_crtoby_ok && tags != nullptr)
        *tags = list_ints(out);
    return ifail;
}

int point(const P3 &p)
{
    int tag = 0, ifail = 0;
    CRCAPO(p.data(), &tag, &ifail);
    EXPECT_EQ(0, ifail);
    return tag;
}

// The direction handed over is `to` minus `from`, not scaled to unit length: from (1, 0, 0) to (1,
// 2, 0) it is (0, 2, 0). The two points must differ, or there is no direction.
int line(const P3 &from, const P3 &to)
{
    P3 d{to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    int tag = 0, ifail = 0;
    CRLICU(from.data(), d.data(), &tag, &ifail);
    EXPECT_EQ(0, ifail);
    return tag;
}

int circle(const P3 &centre, const P3 &axis, double radius)
{
    int tag = 0, ifail = 0;
    CRCICU(centre.data(), axis.data(), &radius, &tag, &ifail);
    EXPECT_EQ(0, ifail);
    return tag;
}

int plane(const P3 &p, const P3 &normal)
{
    int tag = 0, ifail = 0;
    CRPLSU(p.data(), normal.data(), &tag, &ifail);
    EXPECT_EQ(0, ifail);
    return tag;
}

int cylinder_surface(const P3 &p, const P3 &axis, double radius)
{
    int tag = 0, ifail = 0;
    CRCYSU(p.data(), axis.data(), &radius, &tag, &ifail);
    EXPECT_EQ(0, ifail);
    return tag;
}

// A failure is recorded as a failed expectation and not returned, so a builder carries on past it
// and its caller still receives the body.
void attach(int topology, int geometry, int sense)
{
    int ifail = 0;
    ATTGEO(&topology, &geometry, &sense, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
}

namespace {

P3 add(const P3 &a, const P3 &b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

// A solid or sheet bounded by planar faces: vertex positions, and per face
// its corners anticlockwise about its normal. Edges are lines between
// corners, each made once, running from the lower vertex number.
Made polyhedron(int kind, const std::vector<P3> &at, const std::vector<std::vector<int>> &faces,
                const std::vector<P3> &normals, const std::vector<int> &face_shells = {})
{
    // The body goes in first so that its tag is tags[0] further down.
    Table t;
    int body = t.add(KI_class_body);
    int n_shells = 1;
    // The number of shells is the highest index in face_shells plus one: {0, 1} gives two, and an
    // empty vector gives one shell holding all faces. Indices must not skip a number, or a shell
    // is left without faces.
    for (int s : face_shells)
        n_shells = std::max(n_shells, s + 1);
    std::vector<int> shells;
    for (int s = 0; s < n_shells; s++)
        shells.push_back(t.add(KI_class_shell));
    t.children[body - 1] = shells;
    std::vector<int> face_ids, loop_ids, vertex_ids;
    for (size_t f = 0; f < faces.size(); f++)
        face_ids.push_back(t.add(KI_class_face));
    for (size_t f = 0; f < faces.size(); f++)
        loop_ids.push_back(t.add(KI_class_loop));
    // Both faces beside an edge look it up under the same key, whichever way they run along it.
    // The 24 corner steps of a box's six faces therefore give 12 edges.
    std::map<std::pair<int, int>, int> edge_of;  // (low, high) vertex -> edge number
    std::vector<std::pair<int, int>> edge_ends;
    for (const auto &f : faces)
        for (size_t k = 0; k < f.size(); k++) {
            // The remainder joins the last corner back to the first, closing the loop.
            int a = f[k], b = f[(k + 1) % f.size()];
            std::pair<int, int> key{std::min(a, b), std::max(a, b)};
            // The number offered is the position the pair would take in edge_ends. When the key is
            // already there nothing is stored and nothing is pushed, so map and vector stay in
            // step.
            if (edge_of.emplace(key, static_cast<int>(edge_ends.size())).second)
                edge_ends.push_back(key);
        }
    std::vector<int> edge_ids;
    for (size_t e = 0; e < edge_ends.size(); e++)
        edge_ids.push_back(t.add(KI_class_edge));
    for (size_t v = 0; v < at.size(); v++)
        vertex_ids.push_back(t.add(KI_class_vertex));
    for (size_t f = 0; f < faces.size(); f++)
        t.children[shells[face_shells.empty() ? 0 : face_shells[f]] - 1].push_back(face_ids[f]);
    for (size_t f = 0; f < faces.size(); f++) {
        t.children[face_ids[f] - 1] = {loop_ids[f]};
        std::vector<int> &loop = t.children[loop_ids[f] - 1];
        for (size_t k = 0; k < faces[f].size(); k++) {
            int a = faces[f][k], b = faces[f][(k + 1) % faces[f].size()];
            int e = edge_of.at({std::min(a, b), std::max(a, b)});
            // The sign tells whether the loop runs with the edge, from low to high vertex, or
            // against it. The box's first face, 0 2 3 1, steps 0-2 and 2-3 forwards, then 3-1 and
            // 1-0 backwards, so its signs are + + - -. Its neighbour 0 1 5 4 takes the edge 0-1
            // forwards: two faces meeting at an edge must use it in opposite directions.
            loop.push_back(a < b ? edge_ids[e] : -edge_ids[e]);
        }
    }
    for (size_t e = 0; e < edge_ends.size(); e++)
        t.children[edge_ids[e] - 1] = {vertex_ids[edge_ends[e].first], vertex_ids[edge_ends[e].second]};
    std::vector<int> tags;
    int state = 0, failing = 0;
    EXPECT_EQ(0, t.make(kind, &tags, &state, &failing));
    EXPECT_EQ(KI_crtoby_ok, state) << "at id " << failing;
    Made m;
    // The ids are used below as positions in `tags`, so every row must have come back with a tag.
    // Otherwise the function stops here, before making any geometry.
    if (tags.size() != t.classes.size())
        return m;
    m.body = tags[0];
    for (int id : face_ids)
        m.faces.push_back(tags[id - 1]);
    for (int id : edge_ids)
        m.edges.push_back(tags[id - 1]);
    for (int id : vertex_ids)
        m.vertices.push_back(tags[id - 1]);
    for (size_t f = 0; f < faces.size(); f++) {
        // The plane is fixed by the face's first corner and the given normal alone. The other
        // corners must lie in it, and the normal must agree with their order; nothing here checks
        // either.
        m.surfaces.push_back(plane(at[faces[f][0]], normals[f]));
        attach(m.faces[f], m.surfaces.back(), 1);
    }
    for (size_t e = 0; e < edge_ends.size(); e++) {
        // The line runs from the low vertex to the high one, the same way as the edge's two
        // children, so curve and edge agree and the sense is 1.
        m.curves.push_back(line(at[edge_ends[e].first], at[edge_ends[e].second]));
        attach(m.edges[e], m.curves.back(), 1);
    }
    for (size_t v = 0; v < at.size(); v++) {
        m.points.push_back(point(at[v]));
        attach(m.vertices[v], m.points.back(), 1);
    }
    return m;
}

// The bits of the corner's number choose its position: bit 0 adds a along x, bit 1 adds b along y,
// bit 2 adds c along z. Corner 5 is binary 101 and lies at (a, 0, c) from `at`. The corner numbers
// in box_faces depend on this order.
std::vector<P3> box_corners(double a, double b, double c, const P3 &at)
{
    std::vector<P3> v;
    for (int i = 0; i < 8; i++)
        v.push_back(add(at, {(i & 1) * a, ((i >> 1) & 1) * b, ((i >> 2) & 1) * c}));
    return v;
}

// In order: low z, high z, low y, high y, low x, high x, each with its corners anticlockwise seen
// from outside. box_normals must keep the same order, as the two are read by one index.
const std::vector<std::vector<int>> box_faces = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                 {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
const std::vector<P3> box_normals = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};

}  // namespace

Made box_solid(double a, double b, double c, const P3 &at)
{
    return polyhedron(KI_crtoby_solid, box_corners(a, b, c, at), box_faces, box_normals);
}

// Each face is built with its own copy of four corners, renumbered 0 to 3. Neighbouring sheets
// therefore coincide in position but share no edge or vertex: the six bodies have 24 edges between
// them where the solid box has 12. They come back in the order of box_faces, with normals pointing
// outwards.
std::vector<int> box_sheets(double a, double b, double c, const P3 &at)
{
    std::vector<P3> corners = box_corners(a, b, c, at);
    std::vector<int> bodies;
    for (size_t f = 0; f < box_faces.size(); f++) {
        std::vector<P3> own;
        for (int v : box_faces[f])
            own.push_back(corners[v]);
        Made m = polyhedron(KI_crtoby_sheet, own, {{0, 1, 2, 3}}, {box_normals[f]});
        bodies.push_back(m.body);
    }
    return bodies;
}

int square_sheet(double x, double y, double s)
{
    return polygon_sheet({{x, y, 0}, {x + s, y, 0}, {x + s, y + s, 0}, {x, y + s, 0}}, {0, 0, 1});
}

// The corners must be given anticlockwise about `normal` and lie in one plane, since they are
// taken as a single face in the order received.
int polygon_sheet(const std::vector<P3> &corners, const P3 &normal)
{
    std::vector<int> order;
    for (size_t i = 0; i < corners.size(); i++)
        order.push_back(static_cast<int>(i));
    return polyhedron(KI_crtoby_sheet, corners, {order}, {normal}).body;
}

Made polyhedron_solid(const std::vector<P3> &at, const std::vector<std::vector<int>> &faces,
                      const std::vector<P3> &normals)
{
    return polyhedron(KI_crtoby_solid, at, faces, normals);
}

namespace {

// The cylinder's faces as tables: `which` 7 the whole solid; 1 the side,
// 2 the bottom cap, 4 the top cap, each as a sheet of its own.
Made cylinder_part(int which, double r, double h)
{
    bool side = which & 1, bottom = which & 2, top = which & 4;
    // A ring belongs to the side and to the cap at its end, so either of them asks for it. With
    // `which` 1 both rings are made and no cap; with 2 just the bottom ring; with 7 two rings
    // serve three faces.
    bool ring_bottom = side || bottom, ring_top = side || top;
    Table t;
    int body = t.add(KI_class_body), shell = t.add(KI_class_shell);
    t.children[body - 1] = {shell};
    // Ids start at 1, so 0 can stand for a part that is not made, and the tests below rely on
    // that.
    int f_side = side ? t.add(KI_class_face) : 0;
    int f_bottom = bottom ? t.add(KI_class_face) : 0;
    int f_top = top ? t.add(KI_class_face) : 0;
    int l_side_bottom = side ? t.add(KI_class_loop) : 0;
    int l_side_top = side ? t.add(KI_class_loop) : 0;
    int l_bottom = bottom ? t.add(KI_class_loop) : 0;
    int l_top = top ? t.add(KI_class_loop) : 0;
    int e_bottom = ring_bottom ? t.add(KI_class_edge) : 0;
    int e_top = ring_top ? t.add(KI_class_edge) : 0;
    int v_bottom = ring_bottom ? t.add(KI_class_vertex) : 0;
    int v_top = ring_top ? t.add(KI_class_vertex) : 0;
    for (int f : {f_side, f_bottom, f_top})
        if (f)
            t.children[shell - 1].push_back(f);
    if (side) {
        // The side has two loops of one ring edge each. Both circles turn about +z, so the side
        // takes the bottom ring forwards and the top ring backwards, and each cap takes its ring
        // the other way from the side.
        t.children[f_side - 1] = {l_side_bottom, l_side_top};
        t.children[l_side_bottom - 1] = {e_bottom};
        t.children[l_side_top - 1] = {-e_top};
    }
    if (bottom)
        t.children[f_bottom - 1] = {l_bottom}, t.children[l_bottom - 1] = {-e_bottom};
    if (top)
        t.children[f_top - 1] = {l_top}, t.children[l_top - 1] = {e_top};
    // A ring is closed, so it has a single vertex as its child, where an open edge has two.
    if (ring_bottom)
        t.children[e_bottom - 1] = {v_bottom};
    if (ring_top)
        t.children[e_top - 1] = {v_top};
    std::vector<int> tags;
    int state = 0, failing = 0;
    int kind = which == 7 ? KI_crtoby_solid : KI_crtoby_sheet;
    EXPECT_EQ(0, t.make(kind, &tags, &state, &failing));
    EXPECT_EQ(KI_crtoby_ok, state) << "at id " << failing;
    Made m;
    if (tags.empty())
        return m;
    m.body = tags[0];
    P3 z{0, 0, 1};
    if (side) {
        m.faces.push_back(tags[f_side - 1]);
        m.surfaces.push_back(cylinder_surface({0, 0, 0}, z, r));
        attach(m.faces.back(), m.surfaces.back(), 1);
    }
    if (bottom) {
        m.faces.push_back(tags[f_bottom - 1]);
        m.surfaces.push_back(plane({0, 0, 0}, {0, 0, -1}));
        attach(m.faces.back(), m.surfaces.back(), 1);
    }
    if (top) {
        m.faces.push_back(tags[f_top - 1]);
        m.surfaces.push_back(plane({0, 0, h}, z));
        attach(m.faces.back(), m.surfaces.back(), 1);
    }
    // Parts that were not made are skipped, so positions in Made depend on `which`: for the top
    // cap alone, edges[0] is the top ring, while for the whole solid it is the bottom one. The
    // vertex at (r, 0, z0) lies on its circle, as it must for the edge to fit.
    for (int k = 0; k < 2; k++) {
        int e = k == 0 ? e_bottom : e_top, v = k == 0 ? v_bottom : v_top;
        if (!e)
            continue;
        double z0 = k == 0 ? 0 : h;
        m.edges.push_back(tags[e - 1]);
        m.curves.push_back(circle({0, 0, z0}, z, r));
        attach(m.edges.back(), m.curves.back(), 1);
        m.vertices.push_back(tags[v - 1]);
        m.points.push_back(point({r, 0, z0}));
        attach(m.vertices.back(), m.points.back(), 1);
    }
    return m;
}

}  // namespace

Made cylinder_solid(double r, double h)
{
    return cylinder_part(7, r, h);
}

// Side, bottom, top, in that order. Each sheet has rings of its own, so the three together hold
// four ring edges where the solid has two.
std::vector<int> cylinder_sheets(double r, double h)
{
    return {cylinder_part(1, r, h).body, cylinder_part(2, r, h).body, cylinder_part(4, r, h).body};
}

// The wire is described to the kernel as a face with one loop that runs along the edge and back
// again. That face gets no surface; geometry goes to the edge and its two vertices. Returns 0 when
// the topology is refused.
int wire_body(const P3 &from, const P3 &to)
{
    Table t;
    int body = t.add(KI_class_body), shell = t.add(KI_class_shell), face = t.add(KI_class_face);
    int loop = t.add(KI_class_loop), edge = t.add(KI_class_edge);
    int v0 = t.add(KI_class_vertex), v1 = t.add(KI_class_vertex);
    t.children[body - 1] = {shell};
    t.children[shell - 1] = {face};
    t.children[face - 1] = {loop};
    t.children[loop - 1] = {edge, -edge};
    t.children[edge - 1] = {v0, v1};
    std::vector<int> tags;
    int state = 0, failing = 0;
    EXPECT_EQ(0, t.make(KI_crtoby_wire, &tags, &state, &failing));
    EXPECT_EQ(KI_crtoby_ok, state);
    if (tags.empty())
        return 0;
    attach(tags[edge - 1], line(from, to), 1);
    attach(tags[v0 - 1], point(from), 1);
    attach(tags[v1 - 1], point(to), 1);
    return tags[0];
}

// Returns one pair of fault token and entity for each fault CHCKEN reports, so an empty result
// with no failure means it found none. A caller that passes ifail_out receives the error code and
// judges it; without it, an error fails the test.
std::vector<std::pair<int, int>> check(int body, int *ifail_out)
{
    int tokens = 0, entities = 0, positions = 0, n = 0, ifail = 0, none = 0;
    CHCKEN(&body, &none, nullptr, &tokens, &entities, &positions, &n, &ifail);
    // Handed out here because the deletions below reuse `ifail`.
    if (ifail_out != nullptr)
        *ifail_out = ifail;
    else
        EXPECT_EQ(0, ifail) << kernel_failure_text();
    std::vector<std::pair<int, int>> faults;
    if (n == 0)
        return faults;
    std::vector<int> t = list_ints(tokens), e = list_ints(entities), p = list_ints(positions);
    for (int i = 0; i < n; i++)
        faults.emplace_back(t[i], e[i]);
    // Entries of the positions list can be lists themselves. They were copied into `p` above, and
    // those above zero are deleted along with the three outer lists.
    for (int list : p)
        if (list > 0)
            DELENT(&list, &ifail);
    for (int list : {tokens, entities, positions})
        DELENT(&list, &ifail);
    return faults;
}

// With a density of 1 the amount of a solid equals its volume, and the periphery is its surface
// area: a unit cube at the origin gives amount 1, periphery 6 and centre (0.5, 0.5, 0.5). When
// MASSPR fails, the result is returned without being filled in.
MassProps mass(int body)
{
    int lists[5] = {0, 0, 0, 0, 0}, ifail = 0, selector = KI_mass_centre;
    double density = 1, accuracy = 0.95;
    MASSPR(&body, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    MassProps m;
    if (ifail != 0)
        return m;
    m.periphery = list_reals(lists[0]).at(0);
    m.amount = list_reals(lists[1]).at(0);
    std::vector<double> c = list_reals(lists[3]);
    m.centre = {c.at(0), c.at(1), c.at(2)};
    for (int list : lists)
        if (list != 0)
            DELENT(&list, &ifail);
    return m;
}

// The order is shells, faces, edges, vertices, which callers compare against literal arrays; a box
// gives {1, 6, 12, 8}. The numbers come straight from IDCOEN, so its lists are deleted unread.
std::array<int, 4> counts(int body)
{
    std::array<int, 4> n{};
    int classes[4] = {KI_class_shell, KI_class_face, KI_class_edge, KI_class_vertex};
    for (int i = 0; i < 4; i++) {
        int list = 0, ifail = 0;
        IDCOEN(&body, &classes[i], &list, &n[i], &ifail);
        EXPECT_EQ(0, ifail);
        DELENT(&list, &ifail);
    }
    return n;
}

// Goes from each vertex to its point and from there to the coordinates, in the order the kernel
// lists the vertices. Comparing two bodies by the result therefore compares that order as well.
std::vector<P3> vertex_positions(int body)
{
    int list = 0, n = 0, ifail = 0, cls = KI_class_vertex;
    IDCOEN(&body, &cls, &list, &n, &ifail);
    std::vector<P3> out;
    for (int v : list_ints(list)) {
        int p = 0;
        P3 xyz{};
        IDPOFV(&v, &p, &ifail);
        OUTPOI(&p, xyz.data(), &ifail);
        EXPECT_EQ(0, ifail);
        out.push_back(xyz);
    }
    DELENT(&list, &ifail);
    return out;
}

// Google Test accepts only letters, digits and underscores in parameter names. Just spaces are
// replaced here, so a case's name must hold no other punctuation.
std::string case_name(const char *name)
{
    std::string n = name;
    for (char &c : n)
        if (c == ' ')
            c = '_';
    return n;
}

// Asks for the entity's types only to see whether the call succeeds. A failure is the answer "no",
// so it raises no expectation.
bool alive(int tag)
{
    int types[3], n = 0, room = 3, ifail = 0;
    ENENTY(&tag, &room, types, &n, &ifail);
    return ifail == 0;
}

// Evaluates a B-spline by de Boor's repeated interpolation, independently of the kernel. `poles`
// is flat, `dim` numbers to a pole, the fourth being a weight when dim is 4. `knots` is written
// out with its repeats, as many as poles plus order.
P3 de_boor(const std::vector<double> &poles, int dim, int order, const std::vector<double> &knots, double t)
{
    int n = static_cast<int>(poles.size()) / dim;
    int p = order - 1;
    // Finds the last span that starts at or before t, passing over repeated knots so that the
    // divisions below are not by zero. It stops at n - 1 so that the end of the curve still falls
    // in the last real span. With order 2, three poles and knots 0 0 1 2 2, both t = 1 and t = 2
    // give span 2.
    int span = p;
    while (span < n - 1 && t >= knots[span + 1])
        span++;
    std::vector<std::array<double, 4>> d(p + 1);
    for (int j = 0; j <= p; j++) {
        const double *q = &poles[(span - p + j) * dim];
        double w = dim == 4 ? q[3] : 1;
        // Poles arrive as plain positions beside their weights, so each is multiplied by its
        // weight before interpolating, and the result is divided by the interpolated weight at the
        // end.
        d[j] = {q[0] * w, q[1] * w, q[2] * w, w};
    }
    for (int r = 1; r <= p; r++)
        for (int j = p; j >= r; j--) {
            int i = span - p + j;
            double a = (t - knots[i]) / (knots[i + p - r + 1] - knots[i]);
            for (int k = 0; k < 4; k++)
                d[j][k] = (1 - a) * d[j - 1][k] + a * d[j][k];
        }
    return {d[p][0] / d[p][3], d[p][1] / d[p][3], d[p][2] / d[p][3]};
}

// A periodic spline is unrolled into an ordinary one before it is evaluated. It has n poles and n
// + 1 knots, so t must lie between knots[0] and knots[n], and n must be at least the degree d.
P3 Spline::at(double t) const
{
    if (!periodic)
        return de_boor(poles, dim, order, knots, t);
    int d = order - 1;
    std::vector<double> p = poles;
    // The first d poles are repeated at the end, and d knots, shifted by one period, are added on
    // either side. For order 4, n = 6 and knots 0 to 6, this gives 9 poles and the 13 knots from
    // -3 to 9, matching poles plus order.
    p.insert(p.end(), poles.begin(), poles.begin() + d * dim);
    std::vector<double> k;
    double period = knots[n] - knots[0];
    for (int i = 0; i < d; i++)
        k.push_back(knots[n - d + i] - period);
    k.insert(k.end(), knots.begin(), knots.end());
    for (int i = 0; i < d; i++)
        k.push_back(knots[1 + i] + period);
    return de_boor(p, dim, order, k, t);
}

// Takes over the three lists: they are read and then deleted, so the caller must not use their
// tags afterwards. The spline counts as periodic if any entry of the property list says so.
Spline spline_of(int poles, int dim, int order, int n, int knots, int properties)
{
    Spline s;
    s.dim = dim;
    s.order = order;
    s.n = n;
    s.poles = list_reals(poles);
    s.knots = list_reals(knots);
    for (int p : list_ints(properties))
        s.periodic = s.periodic || p == KI_property_periodic;
    int ifail = 0;
    for (int l : {poles, knots, properties})
        DELENT(&l, &ifail);
    return s;
}

}  // namespace kt

namespace kt {

namespace {

// A body of one face bounded by its surface alone (no loops).
int one_face_solid(int surface)
{
    Table t;
    int body = t.add(KI_class_body), shell = t.add(KI_class_shell), face = t.add(KI_class_face);
    t.children[body - 1] = {shell};
    t.children[shell - 1] = {face};
    std::vector<int> tags;
    int state = 0, failing = 0;
    EXPECT_EQ(0, t.make(KI_crtoby_solid, &tags, &state, &failing));
    EXPECT_EQ(KI_crtoby_ok, state) << "at id " << failing;
    // Body, shell and face were added in that order, so exactly three tags are expected and the
    // face is tags[2].
    if (tags.size() != 3)
        return 0;
    attach(tags[2], surface, 1);
    return tags[0];
}

}  // namespace

// A 4 x 2 x 2 box with two unit cubes hollowed out, at x 0.5 to 1.5 and 2.5 to 3.5, so its volume
// is 16 - 2 = 14. The outer faces are shell 0 and the voids shells 1 and 2, giving 18 faces and 24
// vertices.
int two_void_solid()
{
    std::vector<P3> at = box_corners(4, 2, 2, {0, 0, 0});
    std::vector<std::vector<int>> faces = box_faces;
    std::vector<P3> normals = box_normals;
    std::vector<int> shells(6, 0);
    for (int k = 0; k < 2; k++) {
        // Taken before the void's corners are appended, so that it is the number of its first
        // corner: 8 for the first void, 16 for the second.
        int base = static_cast<int>(at.size());
        for (const P3 &p : box_corners(1, 1, 1, {0.5 + 2.0 * k, 0.5, 0.5}))
            at.push_back(p);
        for (size_t f = 0; f < box_faces.size(); f++) {
            // A void's faces look into the void: corners the other way round.
            std::vector<int> corners;
            for (auto it = box_faces[f].rbegin(); it != box_faces[f].rend(); ++it)
                corners.push_back(base + *it);
            faces.push_back(corners);
            // The normal is turned together with the corner order, which keeps the corners
            // anticlockwise about it as polyhedron requires.
            normals.push_back({-box_normals[f][0], -box_normals[f][1], -box_normals[f][2]});
            shells.push_back(1 + k);
        }
    }
    return polyhedron(KI_crtoby_solid, at, faces, normals, shells).body;
}

// Two unit squares in the plane z = 0, at x 0 to 1 and 3 to 4. The gap keeps them from sharing an
// edge or vertex, and face_shells puts each in a shell of its own.
int two_shell_sheet()
{
    std::vector<P3> at = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, 0}};
    return polyhedron(KI_crtoby_sheet, at, {{0, 1, 2, 3}, {4, 5, 6, 7}}, {{0, 0, 1}, {0, 0, 1}}, {0, 1}).body;
}

// The surface closes on itself, so the body has one shell and one face but no edges or vertices.
int whole_sphere_solid(double radius)
{
    P3 centre{0, 0, 0};
    int sphere = 0, ifail = 0;
    CRSPSU(centre.data(), &radius, &sphere, &ifail);
    EXPECT_EQ(0, ifail);
    return one_face_solid(sphere);
}

int whole_torus_solid(double major, double minor)
{
    P3 centre{0, 0, 0}, axis{0, 0, 1};
    int torus = 0, ifail = 0;
    CRTOSU(centre.data(), axis.data(), &major, &minor, &torus, &ifail);
    EXPECT_EQ(0, ifail);
    return one_face_solid(torus);
}

// The half angle is in radians and h is the distance from the apex to the flat cap. The side is
// bounded by the cap's ring and by a loop made of the apex vertex alone. Returns 0 when the
// topology is refused.
int apex_cone_solid(double half_angle, double h)
{
    Table t;
    int body = t.add(KI_class_body), shell = t.add(KI_class_shell);
    int side = t.add(KI_class_face), cap = t.add(KI_class_face);
    int side_ring = t.add(KI_class_loop), side_apex = t.add(KI_class_loop);
    int cap_ring = t.add(KI_class_loop);
    int ring = t.add(KI_class_edge);
    int v_ring = t.add(KI_class_vertex), v_apex = t.add(KI_class_vertex);
    t.children[body - 1] = {shell};
    t.children[shell - 1] = {side, cap};
    t.children[side - 1] = {side_ring, side_apex};
    t.children[cap - 1] = {cap_ring};
    // The cap's normal is +z and the ring's circle turns about +z, so the cap takes the ring
    // forwards and the side takes it backwards.
    t.children[side_ring - 1] = {-ring};
    t.children[side_apex - 1] = {v_apex};
    t.children[cap_ring - 1] = {ring};
    t.children[ring - 1] = {v_ring};
    std::vector<int> tags;
    int state = 0, failing = 0;
    EXPECT_EQ(0, t.make(KI_crtoby_solid, &tags, &state, &failing));
    EXPECT_EQ(KI_crtoby_ok, state) << "at id " << failing;
    if (tags.size() != t.classes.size())
        return 0;
    // The ring must lie on the cone, so its radius follows from the angle: a half angle of about
    // 0.5236 and h = 1 give r of about 0.577.
    double r = h * std::tan(half_angle), zero = 0, widening = -half_angle;
    P3 origin{0, 0, 0}, z{0, 0, 1};
    int cone = 0, ifail = 0;
    // Its apex at the origin, widening up +z (the kernel's cone narrows along
    // its axis for a positive angle).
    CRCOSU(origin.data(), z.data(), &zero, &widening, &cone, &ifail);
    EXPECT_EQ(0, ifail);
    attach(tags[side - 1], cone, 1);
    attach(tags[cap - 1], plane({0, 0, h}, z), 1);
    attach(tags[ring - 1], circle({0, 0, h}, z, r), 1);
    attach(tags[v_ring - 1], point({r, 0, h}), 1);
    attach(tags[v_apex - 1], point({0, 0, 0}), 1);
    return tags[0];
}

int minimum_body(const P3 &at)
{
    int p = point(at), body = 0, ifail = 0;
    CRMINO(&p, &body, &ifail);
    EXPECT_EQ(0, ifail);
    return body;
}

// The table is set up once and holds functions, not bodies, so every call of `make` builds a new
// body. The names also become file names in write_fixture_files, so they must differ from one
// another.
const std::vector<FixtureBody> &fixture_bodies()
{
    static const std::vector<FixtureBody> all = {
        {"cube", [] { return box_solid(1, 1, 1).body; }},
        {"two_voids", two_void_solid},
        {"two_shell_sheet", two_shell_sheet},
        {"sphere", [] { return whole_sphere_solid(1); }},
        {"cone", [] { return apex_cone_solid(0.5235987755982988, 1); }},
        {"torus", [] { return whole_torus_solid(2, 0.5); }},
        {"wire",
         [] {
             return wire_body({0, 0, 0}, {1, 2, 3});
         }},
        {"minimum",
         [] {
             return minimum_body({1, 2, 3});
         }},
    };
    return all;
}

// Builds each fixture body and files it as text under its name, returning the paths in the order
// of fixture_bodies. A failed transmit fails the test but does not stop the loop, and its path is
// still in the result.
std::vector<std::string> write_fixture_files(const std::string &directory)
{
    std::vector<std::string> paths;
    for (const FixtureBody &f : fixture_bodies()) {
        int body = f.make();
        std::string path = directory + "/" + f.name + ".xmt_txt";
        EXPECT_EQ(0, kernel_transmit(path.c_str(), 1, &body)) << f.name << ": " << kernel_failure_text();
        paths.push_back(path);
    }
    return paths;
}

}  // namespace kt
