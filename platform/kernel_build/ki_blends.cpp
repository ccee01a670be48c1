// Blends and chamfers of a solid's edges, through the modelling library's
// fillet and chamfer builders on a copy of the body's shape; the body keeps
// its tag and every face it had goes on, with one new face per rounded or
// bevelled edge.
#include "platform/kernel_build/kernel_local_ops.h"
#include "platform/kernel_ki/ki_features.h"
#include "platform/os/math_constants.h"

#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace kernel;

namespace {

// The size of the smallest face at the edges: the largest side of its box
// (metres). A radius or distance as large cannot fit on it.
double least_face_size(const LocalInput &in, const std::vector<TopoDS_Shape> &edges)
{
    double least = std::numeric_limits<double>::infinity();
    for (const TopoDS_Shape &e : edges)
        for (const TopoDS_Shape &f : faces_at(in, e)) {
            ShapeBox b = measure_box(f);
            if (b.is_void)
                continue;
            double side = std::max({b.box[3] - b.box[0], b.box[4] - b.box[1], b.box[5] - b.box[2]});
            least = std::min(least, side);
        }
    return least;
}

// Builds the library's fillet or chamfer: false when it made nothing (it
// may raise instead of saying so).
bool built(BRepBuilderAPI_MakeShape &algorithm)
{
    try {
        algorithm.Build();
        return algorithm.IsDone() && !algorithm.Shape().IsNull();
    } catch (const Standard_Failure &) {
        return false;
    }
}

// A blend or chamfer the library did not make.
int not_made(const char *routine, const LocalInput &in, double largest, const char *what)
{
    return fail(KI_blend_failed, "%s: the edges of body %d could not be given a %s of %g m", routine, in.body, what,
                largest);
}

// A radius or distance as large as a face at the edges is refused before
// the library tries it: it can give a body its checker passes that is no
// blend (a varying radius that grows past the faces).
int check_fits(const char *routine, const LocalInput &in, const std::vector<TopoDS_Shape> &edges, double largest,
               int too_large, const char *what)
{
    double size = least_face_size(in, edges);
    if (largest >= size)
        return fail(too_large, "%s: a %s of %g m does not fit on a face of %g m of body %d", routine, what, largest,
                    size, in.body);
    return 0;
}

int check_length(const char *routine, const char *what, double value)
{
    if (!std::isfinite(value) || value < 0)
        return fail(KI_bad_parameter, "%s: %s %g", routine, what, value);
    if (value < 10 * DEFAULT_TOLERANCE)
        return fail(KI_radius_eq_0, "%s: %s %g m is no length", routine, what, value);
    if (value > 2 * SIZE_BOX)
        return fail(KI_bad_parameter, "%s: %s %g m is larger than the modelling space", routine, what, value);
    return 0;
}

// Whether the library runs along an edge of a contour from the kernel's
// start vertex of that edge: its start in the contour is the vertex it does
// not share with the next edge (or shares with the one before).
bool runs_from_start(const BRepFilletAPI_MakeFillet &fillet, int contour, int index, const TopoDS_Shape &start)
{
    int n = fillet.NbEdges(contour);
    const TopoDS_Edge &e = fillet.Edge(contour, index);
    TopoDS_Vertex first, last;
    TopExp::Vertices(e, first, last);
    TopoDS_Vertex from;
    if (n == 1) {
        from = fillet.FirstVertex(contour);
    } else if (index < n) {
        TopoDS_Vertex a, b;
        TopExp::Vertices(fillet.Edge(contour, index + 1), a, b);
        from = (first.IsSame(a) || first.IsSame(b)) ? last : first;
    } else {
        TopoDS_Vertex a, b;
        TopExp::Vertices(fillet.Edge(contour, index - 1), a, b);
        from = (first.IsSame(a) || first.IsSame(b)) ? first : last;
    }
    return start.IsNull() || from.IsSame(start);
}

// The contour and the place in it of an edge added to a fillet.
bool place_of(const BRepFilletAPI_MakeFillet &fillet, const TopoDS_Edge &edge, int *contour, int *index)
{
    *contour = fillet.Contour(edge);
    if (*contour == 0)
        return false;
    for (int j = 1; j <= fillet.NbEdges(*contour); j++)
        if (fillet.Edge(*contour, j).IsSame(edge)) {
            *index = j;
            return true;
        }
    return false;
}

int blend_constant(int body, int n_edges, const int edges[], double radius)
{
    const char *routine = "KF_blend_edges";
    LocalInput in;
    std::vector<TopoDS_Shape> shapes;
    int code = local_open(routine, body, n_edges, edges, KI_class_edge, &in, &shapes);
    if (code == 0)
        code = check_length(routine, "radius", radius);
    if (code != 0)
        return code;
    code = check_fits(routine, in, shapes, radius, KI_radius_too_large, "radius");
    if (code != 0)
        return code;
    BRepFilletAPI_MakeFillet fillet(in.copy.shape);
    for (const TopoDS_Shape &e : shapes)
        // An edge on tangent to one given before is in its contour already.
        if (fillet.Contour(TopoDS::Edge(e)) == 0)
            fillet.Add(radius, TopoDS::Edge(e));
    if (!built(fillet))
        return not_made(routine, in, radius, "radius");
    return commit_local(routine, in, fillet.Shape(), &fillet, KI_blend_failed);
}

int blend_varying(int body, int n_edges, const KF_blend_edge_t edges[])
{
    const char *routine = "KF_blend_edges_varying";
    LocalInput in;
    int code = local_input(routine, body, &in);
    if (code != 0)
        return code;
    if (n_edges < 1 || edges == nullptr)
        return fail(KI_bad_parameter, "%s: no edges given", routine);
    std::vector<int> tags;
    for (int i = 0; i < n_edges; i++)
        tags.push_back(edges[i].edge);
    std::vector<TopoDS_Shape> shapes;
    code = local_entities(routine, in, n_edges, tags.data(), KI_class_edge, &shapes);
    if (code != 0)
        return code;
    double largest = 0;
    for (int i = 0; i < n_edges; i++) {
        const KF_blend_edge_t &e = edges[i];
        if (e.n_points < 1 || e.points == nullptr)
            return fail(KI_bad_parameter, "%s: edge %d has no radius", routine, e.edge);
        for (int k = 0; k < e.n_points; k++) {
            double t = e.points[k].parameter;
            if (!std::isfinite(t) || t < 0 || t > 1 || (k > 0 && t <= e.points[k - 1].parameter))
                return fail(KI_bad_parameter, "%s: parameter %g of edge %d (rising from 0 to 1)", routine, t, e.edge);
            code = check_length(routine, "radius", e.points[k].radius);
            if (code != 0)
                return code;
            largest = std::max(largest, e.points[k].radius);
        }
    }
    code = check_fits(routine, in, shapes, largest, KI_radius_too_large, "radius");
    if (code != 0)
        return code;
    BRepFilletAPI_MakeFillet fillet(in.copy.shape);
    for (int i = 0; i < n_edges; i++) {
        const KF_blend_edge_t &e = edges[i];
        const TopoDS_Edge &edge = TopoDS::Edge(shapes[i]);
        if (e.n_points == 1) {
            if (fillet.Contour(edge) == 0)
                fillet.Add(e.points[0].radius, edge);
            else
                fillet.SetRadius(e.points[0].radius, fillet.Contour(edge), edge);
            continue;
        }
        if (fillet.Contour(edge) == 0)
            fillet.Add(edge);
        int contour = 0, index = 0;
        if (!place_of(fillet, edge, &contour, &index))
            return fail(KI_blend_failed, "%s: edge %d of body %d cannot be blended", routine, e.edge, body);
        // The radii from the edge's start vertex, turned round when the
        // library runs the other way; held on before the first point and
        // after the last.
        const Edge &record = session().bodies.at(body).edges.at(live(e.edge)->index);
        int start_tag = record.vertex[0] >= 0 ? session().bodies.at(body).vertices.at(record.vertex[0]).tag : 0;
        auto start = in.by_tag.find(start_tag);
        bool along = runs_from_start(fillet, contour, index, start == in.by_tag.end() ? TopoDS_Shape() : start->second);
        std::vector<std::pair<double, double>> law;
        if (e.points[0].parameter > 0)
            law.emplace_back(0.0, e.points[0].radius);
        for (int k = 0; k < e.n_points; k++)
            law.emplace_back(e.points[k].parameter, e.points[k].radius);
        if (e.points[e.n_points - 1].parameter < 1)
            law.emplace_back(1.0, e.points[e.n_points - 1].radius);
        if (!along) {
            std::reverse(law.begin(), law.end());
            for (auto &p : law)
                p.first = 1 - p.first;
        }
        TColgp_Array1OfPnt2d radii(1, static_cast<int>(law.size()));
        for (size_t k = 0; k < law.size(); k++)
            radii(static_cast<int>(k) + 1) = gp_Pnt2d(law[k].first, law[k].second);
        fillet.SetRadius(radii, contour, index);
    }
    // A radius law of one edge says nothing of the edges running on tangent
    // to it: every edge of such a chain needs its own.
    for (int i = 0; i < n_edges; i++) {
        if (edges[i].n_points == 1)
            continue;
        int contour = fillet.Contour(TopoDS::Edge(shapes[i]));
        for (int j = 1; j <= fillet.NbEdges(contour); j++) {
            bool given = false;
            for (const TopoDS_Shape &e : shapes)
                given = given || e.IsSame(fillet.Edge(contour, j));
            if (!given)
                return fail(KI_not_implemented_in_standin,
                            "%s: edge %d runs on tangent to edges not given; radii along such chains are not served",
                            routine, edges[i].edge);
        }
    }
    if (!built(fillet))
        return not_made(routine, in, largest, "radius");
    return commit_local(routine, in, fillet.Shape(), &fillet, KI_blend_failed);
}

int chamfer(int body, int n_edges, const int edges[], const int faces[], const KF_chamfer_t *how)
{
    const char *routine = "KF_chamfer_edges";
    LocalInput in;
    std::vector<TopoDS_Shape> shapes;
    int code = local_open(routine, body, n_edges, edges, KI_class_edge, &in, &shapes);
    if (code != 0)
        return code;
    if (how == nullptr)
        return fail(KI_bad_parameter, "%s: no chamfer given", routine);
    int kind = how->kind;
    if (kind != KF_chamfer_one_distance && kind != KF_chamfer_two_distances && kind != KF_chamfer_distance_angle)
        return fail(KI_bad_parameter, "%s: chamfer kind %d (1 one distance, 2 two, 3 distance and angle)", routine,
                    kind);
    code = check_length(routine, "distance", how->first);
    if (code == 0 && kind == KF_chamfer_two_distances)
        code = check_length(routine, "second distance", how->second);
    if (code != 0)
        return code;
    double largest = std::max(how->first, kind == KF_chamfer_two_distances ? how->second : 0.0);
    if (kind == KF_chamfer_distance_angle) {
        if (!std::isfinite(how->second) || how->second <= 1e-6 || how->second >= QX_PI / 2 - 1e-6)
            return fail(KI_bad_angle, "%s: angle %g (above 0, below pi/2)", routine, how->second);
        largest = std::max(largest, how->first * std::tan(how->second));
    }
    // The named face of each edge, one of the two it bounds.
    std::vector<TopoDS_Shape> named(shapes.size());
    if (kind != KF_chamfer_one_distance) {
        if (faces == nullptr)
            return fail(KI_bad_parameter, "%s: no faces named for the edges", routine);
        for (size_t i = 0; i < shapes.size(); i++) {
            std::vector<TopoDS_Shape> one;
            code = local_entities(routine, in, 1, &faces[i], KI_class_face, &one);
            if (code != 0)
                return code;
            bool at = false;
            for (const TopoDS_Shape &f : faces_at(in, shapes[i]))
                at = at || f.IsSame(one[0]);
            if (!at)
                return fail(KI_bad_parameter, "%s: face %d does not meet edge %d", routine, faces[i], edges[i]);
            named[i] = one[0];
        }
    }
    code = check_fits(routine, in, shapes, largest, KI_distance_too_large, "chamfer");
    if (code != 0)
        return code;
    BRepFilletAPI_MakeChamfer bevel(in.copy.shape);
    for (size_t i = 0; i < shapes.size(); i++) {
        const TopoDS_Edge &e = TopoDS::Edge(shapes[i]);
        if (bevel.Contour(e) != 0)
            continue;
        if (kind == KF_chamfer_one_distance)
            bevel.Add(how->first, e);
        else if (kind == KF_chamfer_two_distances)
            bevel.Add(how->first, how->second, e, TopoDS::Face(named[i]));
        else
            bevel.AddDA(how->first, how->second, e, TopoDS::Face(named[i]));
    }
    if (!built(bevel))
        return not_made(routine, in, largest, "chamfer");
    return commit_local(routine, in, bevel.Shape(), &bevel, KI_blend_failed);
}

}  // namespace

extern "C" {

int KF_blend_edges(int body, int n_edges, const int edges[], double radius)
{
    return run_call("KF_blend_edges", tags_text(body, n_edges, edges) + " " + real_text(&radius),
                    [&](const KernelTestAnswer *) { return blend_constant(body, n_edges, edges, radius); });
}

int KF_blend_edges_varying(int body, int n_edges, const KF_blend_edge_t edges[])
{
    std::vector<int> tags;
    for (int i = 0; edges != nullptr && i < n_edges && i < 64; i++)
        tags.push_back(edges[i].edge);
    return run_call("KF_blend_edges_varying", tags_text(body, n_edges, tags.data()),
                    [&](const KernelTestAnswer *) { return blend_varying(body, n_edges, edges); });
}

int KF_chamfer_edges(int body, int n_edges, const int edges[], const int faces[], const KF_chamfer_t *chamfer_of)
{
    std::string arguments = tags_text(body, n_edges, edges);
    if (chamfer_of != nullptr)
        arguments += " " + std::to_string(chamfer_of->kind) + " " + real_text(&chamfer_of->first) + " " +
                     real_text(&chamfer_of->second);
    return run_call("KF_chamfer_edges", arguments,
                    [&](const KernelTestAnswer *) { return chamfer(body, n_edges, edges, faces, chamfer_of); });
}

}  // extern "C"
