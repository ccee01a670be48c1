// Tapers, hollows and offsets of a solid's faces, through the modelling
// library's draft, thick solid and offset algorithms on a copy of the
// body's shape; the body keeps its tag.
#include "platform/kernel_build/kernel_local_ops.h"
#include "platform/kernel_ki/ki_features.h"
#include "platform/os/math_constants.h"

#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <cmath>

using namespace kernel;

namespace {

// Changes chosen faces of a body in three ways that share one course. Each entry point wraps its
// worker in run_call, and the worker starts with local_open, which supplies the working copy and
// the shapes of the named faces. The numbers are checked next, the library's algorithm runs on the
// copy, and commit_local receives the result together with a history that relates old shapes to
// new ones. Failures before that last step return early with a code. Hollowing hands over the
// library's builder as its history, while tapering and offsetting build theirs through a callback.
int check_offset(const char *routine, const char *what, double value)
{
    // The finite test has to come first: a NaN compares false both ways and would slip through the
    // two size tests.
    if (!std::isfinite(value) || std::fabs(value) > 2 * SIZE_BOX)
        return fail(KI_bad_parameter, "%s: %s %g m", routine, what, value);
    // Only the size is judged, so a negative value passes; hollow, which needs a positive one,
    // tests the sign itself.
    if (std::fabs(value) < 10 * DEFAULT_TOLERANCE)
        return fail(KI_bad_thickness, "%s: %s %g m is no length", routine, what, value);
    return 0;
}

int taper(int body, int n_faces, const int faces[], const double point[3], const double direction[3], double angle)
{
    const char *routine = "KF_taper_faces";
    LocalInput in;
    std::vector<TopoDS_Shape> shapes;
    int code = local_open(routine, body, n_faces, faces, KI_class_face, &in, &shapes);
    gp_Dir pull;
    // The code is carried from check to check, so the first failure is the one reported and later
    // checks are skipped. The pull direction is filled in by the last of them and is not used
    // unless all succeed.
    if (code == 0)
        code = check_position(routine, "neutral point", point);
    if (code == 0)
        code = check_direction(routine, "pull direction", direction, &pull);
    if (code != 0)
        return code;
    // Radians, of either sign: 1.5 and -1.5 both pass, while 0 and a quarter turn are refused,
    // each with a small margin.
    if (!std::isfinite(angle) || std::fabs(angle) < 1e-9 || std::fabs(angle) >= QX_PI / 2 - 1e-6)
        return fail(KI_bad_angle, "%s: angle %g (between -pi/2 and pi/2, not 0)", routine, angle);
    // The plane's normal is the pull direction. Tapered faces tilt about their intersection with
    // this plane, which stays where it is.
    gp_Pln neutral(gp_Pnt(point[0], point[1], point[2]), pull);
    BRepOffsetAPI_DraftAngle draft(in.copy.shape);
    for (size_t i = 0; i < shapes.size(); i++) {
        // Faces on tangent to one given before are tapered with it.
        bool done = false;
        // Each face is judged as it is added, since the library may either throw or merely report
        // the failure. Leaving at once lets the message name the face, as shapes and faces run in
        // the same order, and avoids building with a refused face.
        try {
            draft.Add(TopoDS::Face(shapes[i]), pull, angle, neutral, Standard_True);
            done = draft.AddDone();
        } catch (const Standard_Failure &) {
            done = false;
        }
        if (!done)
            return fail(KI_taper_failed, "%s: face %d of body %d cannot be tapered about the plane", routine, faces[i],
                        body);
    }
    try {
        draft.Build();
    } catch (const Standard_Failure &) {
        return fail(KI_taper_failed, "%s: the faces of body %d could not be tapered", routine, body);
    }
    if (!draft.IsDone() || draft.Shape().IsNull())
        return fail(KI_taper_failed, "%s: the faces of body %d could not be tapered", routine, body);
    // The draft answers some faces it moved only as the shape its modifier
    // made of them.
    TopoDS_Shape result = draft.Shape();
    // The callback holds the draft builder by reference, so the builder must outlive the tracing
    // of the history.
    KeptHistory history(traced_history(in, result,
                                       [&](const TopoDS_Shape &s, TopTools_ListOfShape *images) {
                                           *images = draft.Modified(s);
                                           if (images->IsEmpty()) {
                                               TopoDS_Shape made = draft.ModifiedShape(s);
                                               // With no image from either query the list stays
                                               // empty, and no null shape gets into the history.
                                               if (!made.IsNull())
                                                   images->Append(made);
                                           }
                                       }),
                        result);
    return commit_local(routine, in, result, &history, KI_taper_failed);
}

// The named faces become the openings, and the remaining ones are given walls of the thickness on
// the chosen side.
int hollow(int body, int n_faces, const int faces[], double thickness, int side)
{
    const char *routine = "KF_hollow";
    LocalInput in;
    std::vector<TopoDS_Shape> shapes;
    int code = local_open(routine, body, n_faces, faces, KI_class_face, &in, &shapes);
    if (code != 0)
        return code;
    // Tested here because the sign chosen below would take any unknown value for the outside.
    if (side != KF_hollow_inside && side != KF_hollow_outside)
        return fail(KI_bad_parameter, "%s: side %d (%d inside, %d outside)", routine, side,
                    static_cast<int>(KF_hollow_inside), static_cast<int>(KF_hollow_outside));
    if (!std::isfinite(thickness) || thickness <= 0)
        return fail(KI_bad_thickness, "%s: thickness %g m (above 0)", routine, thickness);
    code = check_offset(routine, "thickness", thickness);
    if (code != 0)
        return code;
    // At least one face must remain to carry a wall: on a box of six faces, five may be opened but
    // not six.
    if (shapes.size() >= session().bodies.at(body).faces.size())
        return fail(KI_all_faces_in_body, "%s: every face of body %d would be removed", routine, body);
    // The sign carries the side: a thickness of 0.002 becomes -0.002 for walls inside the original
    // faces and stays 0.002 for walls outside.
    const double walls_at = side == KF_hollow_inside ? -thickness : thickness;
    // A nonzero answer is the radius of a face the offset would carry past its axis; zero means
    // none was found. The opened faces go in as the last argument, whereas offset_faces puts its
    // moved faces in the one before.
    if (double radius = radius_an_offset_passes(in.copy.shape, walls_at, {}, shapes))
        return fail(KI_bad_thickness,
                    "%s: body %d cannot be hollowed to %g m: a face of radius %g m would pass its axis", routine, body,
                    thickness, radius);
    TopTools_ListOfShape removed;
    for (const TopoDS_Shape &f : shapes)
        removed.Append(f);
    BRepOffsetAPI_MakeThickSolid walls;
    // Faces offset outward meet with their edges extended, as OFFABY's do.
    walls.MakeThickSolidByJoin(in.copy.shape, removed, walls_at, DEFAULT_TOLERANCE, BRepOffset_Skin, Standard_False,
                               Standard_False, GeomAbs_Intersection);
    if (!walls.IsDone() || walls.Shape().IsNull())
        return fail(KI_offset_failed, "%s: body %d could not be hollowed to %g m", routine, body, thickness);
    return commit_local(routine, in, walls.Shape(), &walls, KI_offset_failed);
}

// The library's offset with a distance of each face of its own (the
// others stay where they are), kept as a builder for its result.
class FaceOffset : public BRepOffsetAPI_MakeOffsetShape {
public:
    // The order matters: Initialize sets a distance of 0 for the whole shape, the chosen faces
    // then override it, and only after that is the offset computed.
    bool perform(const TopoDS_Shape &shape, const std::vector<TopoDS_Shape> &faces, double distance)
    {
        myOffsetShape.Initialize(shape, 0.0, DEFAULT_TOLERANCE, BRepOffset_Skin, Standard_False, Standard_False,
                                 GeomAbs_Intersection);
        for (const TopoDS_Shape &f : faces)
            myOffsetShape.SetOffsetOnFace(TopoDS::Face(f), distance);
        myOffsetShape.MakeOffsetShape();
        if (!myOffsetShape.IsDone() || myOffsetShape.Error() != BRepOffset_NoError)
            return false;
        // The base class knows nothing of the work done on its inner offset object, so the result
        // is stored and marked done by hand; otherwise Shape() would not hand it out.
        myShape = myOffsetShape.Shape();
        Done();
        return !myShape.IsNull();
    }
    // Gives the history callback access to the image tables, which the builder's own interface
    // does not offer in this form.
    const BRepOffset_MakeOffset &offset() const { return myOffsetShape; }
};

// The distance keeps its sign all the way to the library, so the same path moves faces outward or
// inward.
int offset_faces(int body, int n_faces, const int faces[], double distance)
{
    const char *routine = "KF_offset_faces";
    LocalInput in;
    std::vector<TopoDS_Shape> shapes;
    int code = local_open(routine, body, n_faces, faces, KI_class_face, &in, &shapes);
    if (code == 0)
        code = check_offset(routine, "distance", distance);
    if (code != 0)
        return code;
    if (double radius = radius_an_offset_passes(in.copy.shape, distance, shapes, {}))
        return fail(KI_bad_thickness,
                    "%s: the faces of body %d cannot be offset by %g m: a face of radius %g m would pass its axis",
                    routine, body, distance, radius);
    FaceOffset offset;
    if (!offset.perform(in.copy.shape, shapes, distance))
        return fail(KI_offset_failed, "%s: the faces of body %d could not be offset by %g m", routine, body, distance);
    // Every face and edge has its image among the offset shapes, moved by
    // its distance or by none.
    TopoDS_Shape result = offset.Shape();
    KeptHistory history(traced_history(in, result,
                                       [&](const TopoDS_Shape &s, TopTools_ListOfShape *images) {
                                           // Faces and edges have separate image tables, so the
                                           // kind of shape decides which is asked; whatever is not
                                           // a face goes to the edge table.
                                           const BRepAlgo_Image &image = s.ShapeType() == TopAbs_FACE
                                                                             ? offset.offset().OffsetFacesFromShapes()
                                                                             : offset.offset().OffsetEdgesFromShapes();
                                           images->Clear();
                                           // Asked first so that a shape without an image yields
                                           // an empty list. LastImage follows a chain of images to
                                           // its end, giving the final shapes and not intermediate
                                           // ones.
                                           if (image.HasImage(s))
                                               image.LastImage(s, *images);
                                       }),
                        result);
    return commit_local(routine, in, result, &history, KI_offset_failed);
}

}  // namespace

extern "C" {

// The three entry points return their code directly instead of through an ifail argument.
int KF_taper_faces(int body, int n_faces, const int faces[], const double point[3], const double direction[3],
                   double angle)
{
    return run_call("KF_taper_faces",
                    tags_text(body, n_faces, faces) + " " + vector_text(point) + " " + vector_text(direction) + " " +
                        real_text(&angle),
                    [&](const KernelTestAnswer *) { return taper(body, n_faces, faces, point, direction, angle); });
}

int KF_hollow(int body, int n_faces, const int faces[], double thickness, int side)
{
    return run_call("KF_hollow",
                    tags_text(body, n_faces, faces) + " " + real_text(&thickness) + " " + std::to_string(side),
                    [&](const KernelTestAnswer *) { return hollow(body, n_faces, faces, thickness, side); });
}

int KF_offset_faces(int body, int n_faces, const int faces[], double distance)
{
    return run_call("KF_offset_faces", tags_text(body, n_faces, faces) + " " + real_text(&distance),
                    [&](const KernelTestAnswer *) { return offset_faces(body, n_faces, faces, distance); });
}

}  // extern "C"
