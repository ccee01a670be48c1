// Booleans of solids: SUBBYS, UNIBYS and the intersection KF_intersect,
// through the modelling library's boolean operation on copies of the
// bodies' shapes; and the clash of two bodies, which they and CLENEN ask.
#include "platform/kernel_build/kernel_feature_ops.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_clash.h"
#include "platform/kernel_ki/ki_features.h"

#include <BRepAlgoAPI_BooleanOperation.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepBndLib.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <set>

namespace kernel {

// Two shapes clash when they share volume (solids) or area; touch when
// they come within the tolerance without that; else they are apart.
int clash_shapes(const TopoDS_Shape &a, const TopoDS_Shape &b, bool solids)
{
    BRepAlgoAPI_Common common(a, b);
    if (common.IsDone() && !common.HasErrors()) {
        GProp_GProps props;
        double size = 0;
        if (solids) {
            BRepGProp::VolumeProperties(common.Shape(), props);
            size = std::fabs(props.Mass());
            GProp_GProps pa;
            BRepGProp::VolumeProperties(a, pa);
            if (size > 1e-9 * std::fabs(pa.Mass()) && size > 1e-18)
                return KI_clash_interfering;
        } else {
            BRepGProp::SurfaceProperties(common.Shape(), props);
            size = std::fabs(props.Mass());
            if (size > 1e-14)
                return KI_clash_interfering;
        }
    }
    BRepExtrema_DistShapeShape distance(a, b);
    if (distance.IsDone() && distance.Value() <= 10 * DEFAULT_TOLERANCE)
        return KI_clash_touching;
    return KI_clash_apart;
}

}  // namespace kernel

using namespace kernel;

namespace {

// What is known of a tool's clash with the target of a union or an
// intersection: not yet, apart (the operation is refused), or meeting it.
enum ToolClash { clash_unknown, clash_apart, clash_meets };

// The touching distance of clash_shapes (metres).
const double TOUCHING = 10 * DEFAULT_TOLERANCE;

Bnd_Box shape_box(const TopoDS_Shape &s)
{
    Bnd_Box box;
    BRepBndLib::Add(s, box, Standard_False);
    return box;
}

// Boxes that hold the shapes and stand further apart than twice the
// touching distance: the shapes share no volume and come no nearer than
// the touching distance, which is what clash_shapes would find, without a
// boolean.
bool boxes_apart(const Bnd_Box &target, const TopoDS_Shape &tool)
{
    Bnd_Box wide = target;
    wide.Enlarge(2 * TOUCHING);
    return wide.IsOut(shape_box(tool));
}

// What the boolean made of a shape's faces, edges and vertices: the
// section edges and vertices it generated on them and their images in the
// result (a face, an edge or a vertex that coincides with one of another
// shape has the same image as it), keyed as shapes.
void made_from(BRepBuilderAPI_MakeShape &op, const TopoDS_Shape &shape, TopTools_MapOfShape *out)
{
    auto add = [out](const TopTools_ListOfShape &made) {
        for (TopTools_ListIteratorOfListOfShape it(made); it.More(); it.Next())
            out->Add(it.Value());
    };
    for (TopAbs_ShapeEnum type : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
        TopTools_MapOfShape seen;
        for (TopExp_Explorer x(shape, type); x.More(); x.Next()) {
            if (!seen.Add(x.Current()))
                continue;
            if (type != TopAbs_VERTEX)
                add(op.Generated(x.Current()));
            add(op.Modified(x.Current()));
        }
    }
}

// The edges and vertices of what stays of a shape's faces in the result
// (their images, or the faces themselves where the boolean kept them):
// where another shape's edge or vertex lies in one of them, it lies on
// the shape's boundary.
void kept_face_parts(BRepBuilderAPI_MakeShape &op, const TopoDS_Shape &shape, TopTools_MapOfShape *out)
{
    auto add_parts = [out](const TopoDS_Shape &face) {
        for (TopAbs_ShapeEnum type : {TopAbs_EDGE, TopAbs_VERTEX})
            for (TopExp_Explorer x(face, type); x.More(); x.Next())
                out->Add(x.Current());
    };
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        const TopTools_ListOfShape images = op.Modified(f.Current());
        for (TopTools_ListIteratorOfListOfShape it(images); it.More(); it.Next())
            add_parts(it.Value());
        if (images.IsEmpty() && !op.IsDeleted(f.Current()))
            add_parts(f.Current());
    }
}

// The edges and vertices of a shape itself.
void own_parts(const TopoDS_Shape &shape, TopTools_MapOfShape *out)
{
    for (TopAbs_ShapeEnum type : {TopAbs_EDGE, TopAbs_VERTEX})
        for (TopExp_Explorer x(shape, type); x.More(); x.Next())
            out->Add(x.Current());
}

double tolerance_of(const TopoDS_Shape &s)
{
    if (s.ShapeType() == TopAbs_FACE)
        return BRep_Tool::Tolerance(TopoDS::Face(s));
    if (s.ShapeType() == TopAbs_EDGE)
        return BRep_Tool::Tolerance(TopoDS::Edge(s));
    if (s.ShapeType() == TopAbs_VERTEX)
        return BRep_Tool::Tolerance(TopoDS::Vertex(s));
    return -1;
}

// Whether the boolean's own result shows a tool meeting the target: a
// face, edge or vertex that it made both of the target and of the tool (a
// section edge of two faces, an image of coinciding edges) lies on both
// within its tolerance, so the two come within twice that (scaled back by
// `factor` to metres); within the touching distance they touch or clash as
// clash_shapes judges: the tool is not apart.
bool result_shows_meeting(BRepBuilderAPI_MakeShape &op, const TopTools_MapOfShape &on_target, const TopoDS_Shape &tool,
                          double factor)
{
    TopTools_MapOfShape on_tool;
    made_from(op, tool, &on_tool);
    own_parts(tool, &on_tool);
    for (TopTools_MapIteratorOfMapOfShape it(on_tool); it.More(); it.Next()) {
        if (!on_target.Contains(it.Key()))
            continue;
        const double tolerance = tolerance_of(it.Key());
        if (tolerance >= 0 && 2 * tolerance / factor <= TOUCHING)
            return true;
    }
    return false;
}

struct BooleanWords {
    const char *routine;
    BOPAlgo_Operation operation;
    const char *doing;  // "subtraction from", ...
};

const BooleanWords SUBTRACT = {"SUBBYS", BOPAlgo_CUT, "subtracting from"};
const BooleanWords UNITE = {"UNIBYS", BOPAlgo_FUSE, "uniting with"};
const BooleanWords INTERSECT = {"KF_intersect", BOPAlgo_COMMON, "intersecting with"};

// A boolean of a target with tools, the target keeping its tag; the tools
// are deleted. Out: the result bodies, target first.
int boolean_of(const BooleanWords &w, int target, int tools, std::vector<int> *made)
{
    const char *routine = w.routine;
    Body *b = nullptr;
    int code = find_body(routine, target, &b);
    if (code != 0)
        return code;
    List *list = nullptr;
    code = find_list(routine, tools, KI_list_tag, &list);
    if (code != 0)
        return code;
    std::vector<int> tool_tags = list->ints;
    if (b->type != KI_body_solid)
        return fail(KI_bad_parameter, "%s: body %d is not a solid", routine, target);
    std::set<int> seen{target};
    InputShape argument;
    code = input_copy(routine, target, &argument);
    if (code != 0)
        return code;
    // A union or an intersection refuses a tool that meets nothing of the
    // target, the first such tool in the list's order. Most answers come
    // cheaply: boxes apart before the boolean, what the boolean made of
    // both after it; only a tool that neither decides (inside the target,
    // or boxes that overlap with nothing made of both) takes the full
    // clash test.
    const bool asks_clash = w.operation != BOPAlgo_CUT;
    std::vector<InputShape> cutters(tool_tags.size());
    std::vector<int> clash(tool_tags.size(), clash_unknown);
    auto first_apart = [&](size_t upto) -> int {
        for (size_t j = 0; asks_clash && j < upto; j++) {
            if (clash[j] == clash_unknown)
                clash[j] =
                    clash_shapes(argument.shape, cutters[j].shape, true) == KI_clash_apart ? clash_apart : clash_meets;
            if (clash[j] == clash_apart)
                return static_cast<int>(j);
        }
        return -1;
    };
    // A fault found at tool i stands unless a tool before it is apart.
    auto fault_at = [&](size_t i, int fault) {
        const int j = first_apart(i);
        if (j < 0)
            return fault;
        return fail(KI_tool_outside_target, "%s: tool %d meets nothing of body %d", routine, tool_tags[j], target);
    };
    Bnd_Box target_box;
    if (asks_clash)
        target_box = shape_box(argument.shape);
    for (size_t i = 0; i < tool_tags.size(); i++) {
        int t = tool_tags[i];
        Body *tool = nullptr;
        code = find_body(routine, t, &tool);
        if (code != 0)
            return fault_at(i, code);
        if (tool->type != KI_body_solid || !seen.insert(t).second)
            return fault_at(i, fail(KI_bad_parameter, "%s: tool %d is not a solid of its own", routine, t));
        code = input_copy(routine, t, &cutters[i]);
        if (code != 0)
            return fault_at(i, code);
        if (asks_clash && boxes_apart(target_box, cutters[i].shape)) {
            clash[i] = clash_apart;
            return fault_at(i + 1, 0);
        }
    }
    if (tool_tags.empty())
        return fail(KI_bad_parameter, "%s: no tools given", routine);
    // The boolean runs on copies scaled to a span at which the library's
    // fixed tolerances are fine against the bodies (BOOLEAN_SPAN), its
    // result scaled back.
    std::vector<TopoDS_Shape> all{argument.shape};
    for (const InputShape &c : cutters)
        all.push_back(c.shape);
    const double factor = fitting_scale(all, BOOLEAN_SPAN);
    std::vector<ScaledCopy> scaled(all.size());
    std::vector<const ScaledCopy *> scaled_inputs;
    TopTools_ListOfShape arguments, tool_shapes;
    for (size_t i = 0; i < all.size(); i++) {
        scaled[i] = scaled_input(all[i], factor);
        scaled_inputs.push_back(&scaled[i]);
        (i == 0 ? arguments : tool_shapes).Append(scaled[i].shape);
    }
    BRepAlgoAPI_BooleanOperation op;
    op.SetOperation(w.operation);
    op.SetArguments(arguments);
    op.SetTools(tool_shapes);
    op.SetRunParallel(Standard_False);
    op.Build();
    const bool done = op.IsDone() && !op.HasErrors();
    if (asks_clash && done) {
        TopTools_MapOfShape on_target;
        made_from(op, scaled[0].shape, &on_target);
        kept_face_parts(op, scaled[0].shape, &on_target);
        for (size_t i = 0; i < cutters.size(); i++)
            if (result_shows_meeting(op, on_target, scaled[i + 1].shape, factor))
                clash[i] = clash_meets;
    }
    code = fault_at(cutters.size(), 0);
    if (code != 0)
        return code;
    if (!done)
        return fail(KI_cant_do_intersect, "%s: the boolean of body %d failed", routine, target);
    ScaledCopy result = scaled_back(op.Shape(), factor);
    ScaledHistory history(op, scaled_inputs, result);
    std::vector<TopoDS_Shape> pieces;
    code = checked_pieces(routine, result.shape, KI_body_solid, &pieces);
    if (code == KI_empty_body)
        return fail(KI_empty_body, "%s: nothing is left of body %d", routine, target);
    if (code != 0)
        return code;
    if (non_manifold(pieces) || (w.operation == BOPAlgo_FUSE && pieces.size() > 1))
        return fail(KI_non_manifold, "%s: the result of %s body %d is not manifold", routine, w.doing, target);
    code = commit_pieces(routine, pieces, target, made);
    if (code != 0)
        return code;
    for (int t : tool_tags)
        delete_body(t);
    std::vector<const InputShape *> inputs{&argument};
    for (const InputShape &c : cutters)
        inputs.push_back(&c);
    record_history(*made, &history, inputs);
    return 0;
}

void boolean_call(const BooleanWords &w, const int *target, const int *tools, int *results, int *n_results, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (results != nullptr)
        *results = 0;
    if (n_results != nullptr)
        *n_results = 0;
    *ifail = run_call(w.routine, int_text(target) + " " + int_text(tools), [&](const KernelTestAnswer *) {
        if (target == nullptr || tools == nullptr || results == nullptr || n_results == nullptr)
            return fail(KI_bad_parameter, "%s: an argument is missing", w.routine);
        std::vector<int> made;
        int code = boolean_of(w, *target, *tools, &made);
        if (code != 0)
            return code;
        *results = make_int_list(KI_list_tag, made);
        *n_results = static_cast<int>(made.size());
        return 0;
    });
}

}  // namespace

extern "C" {

void SUBBYS(const int *target, const int *tools, int *results, int *n_results, int *ifail)
{
    boolean_call(SUBTRACT, target, tools, results, n_results, ifail);
}

void UNIBYS(const int *target, const int *tools, int *results, int *n_results, int *ifail)
{
    boolean_call(UNITE, target, tools, results, n_results, ifail);
}

int KF_intersect(int target, int tools, int *n_bodies, int **bodies)
{
    if (n_bodies != nullptr)
        *n_bodies = 0;
    if (bodies != nullptr)
        *bodies = nullptr;
    return run_call("KF_intersect", std::to_string(target) + " " + std::to_string(tools),
                    [&](const KernelTestAnswer *) {
                        if (n_bodies == nullptr || bodies == nullptr)
                            return fail(KI_bad_parameter, "KF_intersect: an argument is missing");
                        std::vector<int> made;
                        int code = boolean_of(INTERSECT, target, tools, &made);
                        if (code != 0)
                            return code;
                        return hand_out_tags(made, n_bodies, bodies);
                    });
}

}  // extern "C"
