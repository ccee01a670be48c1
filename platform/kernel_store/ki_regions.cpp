// Regions and shells of a body: shells signed by the volume they bound,
// voids grouped with the external shell they lie in.
#include "platform/kernel_ki/ki_regions.h"
#include "platform/kernel_store/kernel_occt.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Solid.hxx>

#include <cmath>
#include <cstdlib>
#include <utility>

using namespace kernel;

namespace {

// A live entity of one class: its body and record index.
int find_member(const char *routine, int tag, int cls, Body **body, int *index)
{
    const TagEntry *e = live(tag);
    if (e == nullptr)
        return fail(KI_dead_tag, "%s: tag %d names no live entity", routine, tag);
    if (e->cls != cls)
        return fail(KI_bad_parameter, "%s: tag %d is a %s, not a %s", routine, tag, class_name(e->cls),
                    class_name(cls));
    *body = &session().bodies.at(e->body);
    *index = e->index;
    return 0;
}

// Whether every edge of a shell's faces is used twice within the shell
// and every face has a surface.
bool shell_closed(const Body &b, const Shell &shell)
{
    std::vector<char> in_shell(b.faces.size(), 0);
    for (int f : shell.faces)
        in_shell[f] = 1;
    for (int f : shell.faces) {
        if (b.faces[f].surface == 0)
            return false;
        for (int l : b.faces[f].loops)
            for (int i : b.loops[l].fins) {
                const Edge &e = b.edges[b.fins[i].edge];
                if (e.fins.size() != 2)
                    return false;
                for (int other : e.fins)
                    if (!in_shell[b.loops[b.fins[other].loop].face])
                        return false;
            }
    }
    return !shell.faces.empty();
}

// A shell of the library holding a shell's faces as the body's shape has
// them.
TopoDS_Shell shell_shape(const Body &b, const BodyShape &shape, int shell)
{
    TopoDS_Shell out;
    BRep_Builder make;
    make.MakeShell(out);
    for (int f : b.shells[shell].faces)
        if (static_cast<size_t>(f) < shape.faces.size() && !shape.faces[f].IsNull())
            make.Add(out, shape.faces[f]);
    return out;
}

// The share of the sum of its terms' sizes that a volume summed over
// segments must reach for its sign to be taken.
const double SETTLED_SHARE = 1e-9;

}  // namespace

// The volume a shell of planes bounded by straight edges encloses, summed
// exactly over its faces: each face's polygons fanned from a point of its
// plane into tetrahedra with a corner of the shell. False (nothing set)
// when a face is not a plane or an edge not straight.
bool kernel::planar_shell_volume(const TopoDS_Shape &shell, double *volume)
{
    bool have_origin = false, segments = false;
    gp_XYZ origin;
    double six_times = 0, spread = 0;
    for (TopExp_Explorer fx(shell, TopAbs_FACE); fx.More(); fx.Next()) {
        const TopoDS_Face &face = TopoDS::Face(fx.Current());
        if (face.Orientation() != TopAbs_FORWARD && face.Orientation() != TopAbs_REVERSED)
            return false;
        BRepAdaptor_Surface surface(face, false);
        if (surface.GetType() != GeomAbs_Plane)
            return false;
        const gp_XYZ on_plane = surface.Plane().Location().XYZ();
        if (!have_origin) {
            origin = on_plane;
            have_origin = true;
        }
        const gp_XYZ p0 = on_plane - origin;
        // The edges as the face uses them: outer and inner loops each run
        // round the face's material normal their own way.
        for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopoDS_Edge &edge = TopoDS::Edge(ex.Current());
            if (BRep_Tool::Degenerated(edge))
                continue;
            if (edge.Orientation() != TopAbs_FORWARD && edge.Orientation() != TopAbs_REVERSED)
                return false;
            BRepAdaptor_Curve curve(edge);
            if (curve.GetType() == GeomAbs_BSplineCurve) {
                // A segment written as a B-spline (the sewing's edges of a
                // box): two poles, degree 1, straight between its ends.
                const Handle(Geom_BSplineCurve) b = curve.BSpline();
                if (b.IsNull() || b->Degree() != 1 || b->NbPoles() != 2 || b->IsRational())
                    return false;
                segments = true;
            } else if (curve.GetType() != GeomAbs_Line) {
                return false;
            }
            gp_XYZ a = curve.Value(curve.FirstParameter()).XYZ() - origin;
            gp_XYZ b = curve.Value(curve.LastParameter()).XYZ() - origin;
            if (edge.Orientation() == TopAbs_REVERSED)
                std::swap(a, b);
            const double term = p0.Dot(a.Crossed(b));
            six_times += term;
            spread += std::fabs(term);
        }
    }
    if (!have_origin)
        return false;
    // With segments among the edges the sum answers only where its sign is
    // far above the rounding of its terms; a shell that nearly cancels
    // (flat or folded) is left to the integrations, as it was before.
    if (segments && !(std::fabs(six_times) > SETTLED_SHARE * spread))
        return false;
    *volume = six_times / 6.0;
    return true;
}

namespace {

// The sign of every shell of a body; 0, or a code when the body cannot be
// laid out.
int shell_signs(const char *routine, Body &b, std::vector<int> *signs)
{
    signs->assign(b.shells.size(), KI_shell_open);
    if (b.type != KI_body_solid)
        return 0;
    const BodyShape *shape = nullptr;
    BuildFault fault;
    int code = body_shape(routine, b, &shape, &fault);
    if (code != 0)
        return code;
    // Measured once per shape: the regions and the shells' signs both ask.
    if (shape->signs_measured && shape->shell_signs.size() == b.shells.size()) {
        *signs = shape->shell_signs;
        return 0;
    }
    for (size_t s = 0; s < b.shells.size(); s++) {
        if (!shell_closed(b, b.shells[s]))
            continue;
        // Only the sign counts: a shell of planes and straight edges needs
        // no integration, and a few points a knot span settle the sign of
        // any shell that is not flat (the library's rule on a sphere of
        // degree-9 patches takes some 300 million instructions, nearly all
        // of them evaluations on the patches' sides); a shell they cannot
        // settle is integrated by the library as before.
        TopoDS_Shell shell = shell_shape(b, *shape, static_cast<int>(s));
        double volume = 0;
        if (!planar_shell_volume(shell, &volume) && (volume = quick_volume_sign(shell)) == 0) {
            GProp_GProps props;
            BRepGProp::VolumeProperties(shell, props);
            volume = props.Mass();
        }
        if (volume > 0)
            (*signs)[s] = KI_shell_external;
        else if (volume < 0)
            (*signs)[s] = KI_shell_void;
    }
    shape->shell_signs = *signs;
    shape->signs_measured = true;
    return 0;
}

// Whether a void shell lies inside an external one: a point of the void
// classified against the solid the external shell bounds.
bool lies_inside(const Body &b, const BodyShape &shape, int outer, int inner)
{
    TopoDS_Shell in = shell_shape(b, shape, inner);
    gp_Pnt p;
    bool found = false;
    for (TopExp_Explorer x(in, TopAbs_VERTEX); x.More() && !found; x.Next()) {
        p = BRep_Tool::Pnt(TopoDS::Vertex(x.Current()));
        found = true;
    }
    if (!found) {
        // A shell without vertices (a whole sphere): a point of its first face.
        TopExp_Explorer x(in, TopAbs_FACE);
        if (!x.More())
            return false;
        Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(x.Current()));
        double u0, u1, v0, v1;
        s->Bounds(u0, u1, v0, v1);
        p = s->Value(0.5 * (u0 + u1), 0.5 * (v0 + v1));
    }
    TopoDS_Solid solid;
    BRep_Builder make;
    make.MakeSolid(solid);
    make.Add(solid, shell_shape(b, shape, outer));
    BRepClass3d_SolidClassifier classify(solid, p, 1e-7);
    return classify.State() == TopAbs_IN;
}

// The regions a body's shells make (tags not yet given).
int group_regions(const char *routine, Body &b, std::vector<Region> *out)
{
    out->clear();
    std::vector<int> all;
    for (size_t s = 0; s < b.shells.size(); s++)
        all.push_back(static_cast<int>(s));
    if (b.type != KI_body_solid) {
        Region r;
        r.shells = all;
        out->push_back(r);
        return 0;
    }
    std::vector<int> signs;
    int code = shell_signs(routine, b, &signs);
    if (code != 0)
        return code;
    out->push_back(Region());  // outside
    std::vector<int> externals, voids, open;
    for (int s : all) {
        if (signs[s] == KI_shell_external)
            externals.push_back(s);
        else if (signs[s] == KI_shell_void)
            voids.push_back(s);
        else
            open.push_back(s);
    }
    for (int s : externals) {
        Region r;
        r.solid = true;
        r.shells.push_back(s);
        out->push_back(r);
    }
    const BodyShape *shape = stored_shape(b.tag);
    for (int v : voids) {
        size_t home = 0;
        for (size_t i = 0; i < externals.size() && home == 0; i++)
            if (externals.size() == 1 || lies_inside(b, *shape, externals[i], v))
                home = i + 1;
        if (home != 0) {
            (*out)[home].shells.push_back(v);
        } else {
            Region r;
            r.solid = true;
            r.shells.push_back(v);
            out->push_back(r);
        }
    }
    // Shells that bound nothing go with the first solid region.
    if (!open.empty()) {
        if (out->size() == 1) {
            Region r;
            r.solid = true;
            out->push_back(r);
        }
        (*out)[1].shells.insert((*out)[1].shells.end(), open.begin(), open.end());
    }
    for (size_t i = 0; i < voids.size(); i++)
        out->push_back(Region());  // inside each void
    return 0;
}

int ask_regions(int body, int *n, int **array)
{
    if (n == nullptr)
        return fail(KI_bad_parameter, "PK_BODY_ask_regions: no place for the count");
    *n = 0;
    if (array != nullptr)
        *array = nullptr;
    Body *b = nullptr;
    int code = find_body("PK_BODY_ask_regions", body, &b);
    if (code != 0)
        return code;
    std::vector<Region> grouped;
    code = group_regions("PK_BODY_ask_regions", *b, &grouped);
    if (code != 0)
        return code;
    bool same = grouped.size() == b->regions.size();
    for (size_t i = 0; same && i < grouped.size(); i++)
        same = grouped[i].solid == b->regions[i].solid && grouped[i].shells == b->regions[i].shells;
    if (!same) {
        for (const Region &r : b->regions)
            kill_tag(r.tag);
        for (size_t i = 0; i < grouped.size(); i++)
            grouped[i].tag = new_tag(KI_class_region, b->tag, static_cast<int>(i));
        b->regions = grouped;
    }
    std::vector<int> tags;
    for (const Region &r : b->regions)
        tags.push_back(r.tag);
    return hand_out_tags(tags, n, array);
}

}  // namespace

namespace kernel {

int region_shape(const char *routine, int region, Body **body, TopoDS_Shape *out)
{
    int index = 0;
    int code = find_member(routine, region, KI_class_region, body, &index);
    if (code != 0)
        return code;
    Body &b = **body;
    const BodyShape *shape = nullptr;
    BuildFault fault;
    code = body_shape(routine, b, &shape, &fault);
    if (code != 0)
        return code;
    const Region &r = b.regions.at(index);
    TopoDS_Solid solid;
    BRep_Builder make;
    make.MakeSolid(solid);
    for (int s : r.shells)
        make.Add(solid, shell_shape(b, *shape, s));
    *out = solid;
    return 0;
}

}  // namespace kernel

extern "C" {

int PK_BODY_ask_regions(int body, int *n_regions, int **regions)
{
    if (n_regions != nullptr)
        *n_regions = 0;
    if (regions != nullptr)
        *regions = nullptr;
    return run_call("PK_BODY_ask_regions", std::to_string(body),
                    [&](const KernelTestAnswer *) { return ask_regions(body, n_regions, regions); });
}

int PK_REGION_is_solid(int region, int *is_solid)
{
    if (is_solid != nullptr)
        *is_solid = 0;
    return run_call("PK_REGION_is_solid", std::to_string(region), [&](const KernelTestAnswer *) {
        if (is_solid == nullptr)
            return fail(KI_bad_parameter, "PK_REGION_is_solid: no place for the answer");
        Body *b = nullptr;
        int index = 0;
        int code = find_member("PK_REGION_is_solid", region, KI_class_region, &b, &index);
        if (code == 0)
            *is_solid = b->regions.at(index).solid ? 1 : 0;
        return code;
    });
}

int PK_REGION_ask_shells(int region, int *n_shells, int **shells)
{
    if (n_shells != nullptr)
        *n_shells = 0;
    if (shells != nullptr)
        *shells = nullptr;
    return run_call("PK_REGION_ask_shells", std::to_string(region), [&](const KernelTestAnswer *) {
        if (n_shells == nullptr)
            return fail(KI_bad_parameter, "PK_REGION_ask_shells: no place for the count");
        Body *b = nullptr;
        int index = 0;
        int code = find_member("PK_REGION_ask_shells", region, KI_class_region, &b, &index);
        if (code != 0)
            return code;
        std::vector<int> tags;
        for (int s : b->regions.at(index).shells)
            if (s >= 0 && static_cast<size_t>(s) < b->shells.size())
                tags.push_back(b->shells[s].tag);
        return hand_out_tags(tags, n_shells, shells);
    });
}

int PK_SHELL_find_sign(int shell, int *sign)
{
    if (sign != nullptr)
        *sign = 0;
    return run_call("PK_SHELL_find_sign", std::to_string(shell), [&](const KernelTestAnswer *) {
        if (sign == nullptr)
            return fail(KI_bad_parameter, "PK_SHELL_find_sign: no place for the sign");
        Body *b = nullptr;
        int index = 0;
        int code = find_member("PK_SHELL_find_sign", shell, KI_class_shell, &b, &index);
        if (code != 0)
            return code;
        std::vector<int> signs;
        code = shell_signs("PK_SHELL_find_sign", *b, &signs);
        if (code == 0)
            *sign = signs.at(index);
        return code;
    });
}

int PK_SHELL_ask_oriented_faces(int shell, int *n_faces, int **faces, int **orientations)
{
    if (n_faces != nullptr)
        *n_faces = 0;
    if (faces != nullptr)
        *faces = nullptr;
    if (orientations != nullptr)
        *orientations = nullptr;
    return run_call("PK_SHELL_ask_oriented_faces", std::to_string(shell), [&](const KernelTestAnswer *) {
        if (n_faces == nullptr)
            return fail(KI_bad_parameter, "PK_SHELL_ask_oriented_faces: no place for the count");
        Body *b = nullptr;
        int index = 0;
        int code = find_member("PK_SHELL_ask_oriented_faces", shell, KI_class_shell, &b, &index);
        if (code != 0)
            return code;
        std::vector<int> tags, ones;
        for (int f : b->shells.at(index).faces) {
            tags.push_back(b->faces[f].tag);
            ones.push_back(1);
        }
        code = hand_out_tags(tags, n_faces, faces);
        if (code == 0)
            code = hand_out_tags(ones, n_faces, orientations);
        if (code != 0 && faces != nullptr) {
            std::free(*faces);
            *faces = nullptr;
            *n_faces = 0;
        }
        return code;
    });
}

}  // extern "C"
