// Clash enquiries: CLENEN (a body against a list of bodies) and CLPTFA (a
// point against a face), on the bodies' shapes; nothing is changed.
#include "platform/kernel_ki/ki_clash.h"
#include "platform/kernel_build/kernel_feature_ops.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>

#include <algorithm>

using namespace kernel;

namespace {

// Answers two geometric questions without touching the model. Each C entry point clears its output
// and passes an echo of its arguments and a lambda to run_call; the lambda refuses null pointers
// before it calls the worker, and the resulting code lands in ifail. The body enquiry tests the
// target against one tool after another and gathers the answers in a list. The point enquiry
// narrows down in stages: distance to the surface, distance to the edges, then a test in the
// face's parameters.
int solid_or_sheet(const char *routine, int tag, Body **b)
{
    int code = find_body(routine, tag, b);
    if (code != 0)
        return code;
    if ((*b)->type != KI_body_solid && (*b)->type != KI_body_sheet)
        return fail(KI_bad_parameter, "%s: body %d is not a solid or sheet", routine, tag);
    return 0;
}

// All or nothing: results is written only after the last tool has passed, so one bad tool drops
// the answers already found. Answers stand in the order of the tool list, and a tool listed twice
// gets two.
int clash_all(int target, int tools, int *results)
{
    Body *b = nullptr;
    int code = solid_or_sheet("CLENEN", target, &b);
    if (code != 0)
        return code;
    List *list = nullptr;
    code = find_list("CLENEN", tools, KI_list_tag, &list);
    if (code != 0)
        return code;
    std::vector<int> tool_tags = list->ints;
    InputShape a;
    code = input_copy("CLENEN", target, &a);
    if (code != 0)
        return code;
    std::vector<int> answers;
    for (int t : tool_tags) {
        Body *tool = nullptr;
        code = solid_or_sheet("CLENEN", t, &tool);
        if (code != 0)
            return code;
        if (t == target)
            return fail(KI_bad_parameter, "CLENEN: body %d is clashed with itself", t);
        InputShape other;
        code = input_copy("CLENEN", t, &other);
        if (code != 0)
            return code;
        // One sheet on either side is enough to make this false.
        bool solids = b->type == KI_body_solid && tool->type == KI_body_solid;
        answers.push_back(clash_shapes(a.shape, other.shape, solids));
    }
    *results = make_int_list(KI_list_integer, answers);
    return 0;
}

// Being off the face is an answer with code 0; failure codes are kept for bad input, a missing
// surface or a failed projection.
int point_on_face(const double point[3], int face, int *answer)
{
    int code = check_position("CLPTFA", "point", point);
    if (code != 0)
        return code;
    const TagEntry *e = live(face);
    if (e == nullptr)
        return fail(KI_dead_tag, "CLPTFA: tag %d names no live entity", face);
    if (e->cls != KI_class_face)
        return fail(KI_bad_parameter, "CLPTFA: tag %d is a %s, not a face", face, class_name(e->cls));
    Body *b = nullptr;
    code = find_body("CLPTFA", e->body, &b);
    if (code != 0)
        return code;
    const BodyShape *shape = nullptr;
    BuildFault fault;
    code = body_shape("CLPTFA", *b, &shape, &fault);
    if (code != 0)
        return code;
    const TopoDS_Face &f = shape->faces.at(e->index);
    if (f.IsNull() || BRep_Tool::Surface(f).IsNull())
        return fail(KI_missing_geom, "CLPTFA: face %d has no surface", face);
    gp_Pnt p(point[0], point[1], point[2]);
    gp_Pnt2d uv;
    double d = 0;
    double tolerance = std::max(BRep_Tool::Tolerance(f), DEFAULT_TOLERANCE);
    if (!point_surface_foot(BRep_Tool::Surface(f), p, &uv, &d))
        return fail(KI_projection_failed, "CLPTFA: the point finds no foot on face %d", face);
    // The boundary within the largest tolerance of its edges.
    double edge_tolerance = tolerance;
    // One loose edge widens the limit for the whole face: with a starting tolerance of 1e-5 and an
    // edge at 4e-5, a point 3e-5 off the surface still goes on to the edge test.
    for (TopExp_Explorer x(f, TopAbs_EDGE); x.More(); x.Next())
        edge_tolerance = std::max(edge_tolerance, BRep_Tool::Tolerance(TopoDS::Edge(x.Current())));
    if (d > edge_tolerance) {
        *answer = KI_point_off_face;
        return 0;
    }
    TopoDS_Shape vertex = BRepBuilderAPI_MakeVertex(p).Shape();
    // Edges come before the classifier because this distance is measured in space: a point near an
    // edge counts as boundary even if its foot falls just inside or outside the outline.
    for (TopExp_Explorer x(f, TopAbs_EDGE); x.More(); x.Next()) {
        BRepExtrema_DistShapeShape to_edge(vertex, x.Current());
        if (to_edge.IsDone() && to_edge.Value() <= edge_tolerance) {
            *answer = KI_point_on_face_boundary;
            return 0;
        }
    }
    // The 1e-9 applies to the foot's surface parameters, not to a length in space. A state other
    // than in or on ends as off the face.
    BRepClass_FaceClassifier inside(f, uv, 1e-9);
    *answer = inside.State() == TopAbs_IN   ? KI_point_in_face
              : inside.State() == TopAbs_ON ? KI_point_on_face_boundary
                                            : KI_point_off_face;
    return 0;
}

}  // namespace

extern "C" {

void CLENEN(const int *target, const int *tools, int *results, int *ifail)
{
    if (ifail == nullptr)
        return;
    // Cleared before run_call, so a failed call leaves 0 here and not a stale tag.
    if (results != nullptr)
        *results = 0;
    *ifail = run_call("CLENEN", int_text(target) + " " + int_text(tools), [&](const KernelTestAnswer *) {
        if (target == nullptr || tools == nullptr || results == nullptr)
            return fail(KI_bad_parameter, "CLENEN: an argument is missing");
        return clash_all(*target, *tools, results);
    });
}

void CLPTFA(const double point[3], const int *face, int *answer, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (answer != nullptr)
        *answer = 0;
    *ifail = run_call("CLPTFA", vector_text(point) + " " + int_text(face), [&](const KernelTestAnswer *) {
        if (point == nullptr || face == nullptr || answer == nullptr)
            return fail(KI_bad_parameter, "CLPTFA: an argument is missing");
        return point_on_face(point, *face, answer);
    });
}

}  // extern "C"
