// Inside the kernel stand-in: what the operations that make or change
// bodies from the modelling library's algorithms share (booleans, splits,
// sweeps, primitives, copies): copies of the inputs that remember the tags
// of their faces and edges, the checker's judgement of every result, the
// results committed as bodies only when all of them can be, and the face
// and edge history of the operation.
#ifndef QX_PLATFORM_KERNEL_BUILD_KERNEL_FEATURE_OPS_H
#define QX_PLATFORM_KERNEL_BUILD_KERNEL_FEATURE_OPS_H

#include "platform/kernel_store/kernel_occt.h"

#include <BRepBuilderAPI_MakeShape.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_ReShape.hxx>
#include <TopTools_ListOfShape.hxx>

#include <memory>
#include <utility>
#include <vector>

namespace kernel {

// The edges of a face as a sorted key of their TShapes: a face rebuilt
// from the same edges (a loop ordering, a sewing) has the same key.
std::vector<const void *> face_edge_key(const TopoDS_Shape &face);

// An input of an operation: the shape handed to the algorithm and, per face,
// edge and vertex of it, the tag it stands for (a topology tag of a body, or
// the curve of a profile piece).
struct InputShape {
    TopoDS_Shape shape;
    std::vector<std::pair<TopoDS_Shape, int>> tagged;
    // Whether the operation uses the input up (a target, a tool): what of
    // it does not go on is deleted. A profile, a cutter or a copied body
    // stays as it was.
    bool consumed = true;
};
// The history of algorithms that keep it as the library's history record
// (the volume maker, several steps merged), asked as a builder's is.
class KeptHistory : public BRepBuilderAPI_MakeShape {
public:
    KeptHistory(const Handle(BRepTools_History) & history, const TopoDS_Shape &result) : history_(history)
    {
        myShape = result;
        Done();
    }
    void Build(const Message_ProgressRange & = Message_ProgressRange()) override {}
    const TopTools_ListOfShape &Modified(const TopoDS_Shape &s) override { return history_->Modified(s); }
    const TopTools_ListOfShape &Generated(const TopoDS_Shape &s) override { return history_->Generated(s); }
    Standard_Boolean IsDeleted(const TopoDS_Shape &s) override { return history_->IsRemoved(s); }

private:
    Handle(BRepTools_History) history_;
};

// The record of replaced shapes for the library's sewing
// (BRepBuilderAPI_Sewing::SetContext): the library's own, answering at once
// for a shape none of whose parts it recorded (pk_sew.cpp).
Handle(BRepTools_ReShape) sewing_record();

// A copy of a body's shape for an algorithm, with its tags. 0 or a code.
int input_copy(const char *routine, int body, InputShape *out);

// The solids (body_type KI_body_solid) or the sheets (a shell each,
// KI_body_sheet) of a result, each passed by the checker: 0, or
// KI_invalid_bodies when one is refused, KI_empty_body when there is none.
int checked_pieces(const char *routine, const TopoDS_Shape &result, int body_type, std::vector<TopoDS_Shape> *pieces);
// Whether pieces of a result touch each other, or more than two faces of a
// piece meet at an edge.
bool non_manifold(const std::vector<TopoDS_Shape> &pieces);

// How two shapes meet (KI_clash_...): sharing volume (`solids`, both
// solids) or area, touching within ten times the default tolerance, or apart.
int clash_shapes(const TopoDS_Shape &a, const TopoDS_Shape &b, bool solids);

// Commits pieces as bodies: the first takes the records of `keep` (a live
// body, its tag kept) unless `keep` is 0, the others are new bodies. Every
// piece is read first, so that a piece the stand-in cannot take leaves
// every body as it was. Out: the tags, in the pieces' order.
int commit_pieces(const char *routine, const std::vector<TopoDS_Shape> &pieces, int keep, std::vector<int> *bodies);

// Writes down the history of an operation that gave `bodies` (committed
// from the algorithm's result): each face and edge of the inputs that goes
// on in them (modified) or not (deleted), what the algorithm generated
// from each input face, edge or vertex, and every other face and edge of
// the results as generated from nothing. `algorithm` may be null (nothing
// is modified or generated from the inputs then).
void record_history(const std::vector<int> &bodies, BRepBuilderAPI_MakeShape *algorithm,
                    const std::vector<const InputShape *> &inputs);

// The end of an operation that makes new bodies: the result checked
// (checked_pieces), committed as new bodies and its history written down.
int commit_made(const char *routine, const TopoDS_Shape &result, int body_type, BRepBuilderAPI_MakeShape *algorithm,
                const std::vector<const InputShape *> &inputs, std::vector<int> *bodies);
// The same for an operation that must give one body.
int commit_one(const char *routine, const TopoDS_Shape &result, int body_type, BRepBuilderAPI_MakeShape *algorithm,
               const std::vector<const InputShape *> &inputs, int *body);

// ---- Runs of the library's algorithms in a scaled frame ----

// Sets a scaled shape's tolerances to what its geometry needs, at least the
// library's own least (in the scaled units): scaling multiplies every
// tolerance with the lengths, so the default tolerance of a millimetre part
// would stay 5e-5 of its size. An edge keeps what its curves on faces
// deviate from its curve in space (the checker's measure), a vertex what
// its edges keep and its distance from their ends.
void fit_tolerances(const TopoDS_Shape &shape);
// A copy of a shape scaled about the origin; `image` finds a sub-shape of
// the original in the copy (null when it is none of the original's).
struct ScaledCopy {
    std::shared_ptr<BRepBuilderAPI_Transform> made;
    TopoDS_Shape shape;
    TopoDS_Shape image(const TopoDS_Shape &s) const;
};
// An input scaled up by `factor`, its tolerances fitted.
ScaledCopy scaled_input(const TopoDS_Shape &s, double factor);
// A result made in the frame scaled by `factor`, scaled back to metres; its
// tolerances at least the session's default, as every body the stand-in
// makes keeps.
ScaledCopy scaled_back(const TopoDS_Shape &made, double factor);
// The history of an algorithm run on scaled inputs, asked in the terms of
// the inputs as given and of the result scaled back.
class ScaledHistory : public BRepBuilderAPI_MakeShape {
public:
    ScaledHistory(BRepBuilderAPI_MakeShape &op, const std::vector<const ScaledCopy *> &inputs,
                  const ScaledCopy &result);
    void Build(const Message_ProgressRange & = Message_ProgressRange()) override {}
    const TopTools_ListOfShape &Modified(const TopoDS_Shape &s) override;
    const TopTools_ListOfShape &Generated(const TopoDS_Shape &s) override;
    Standard_Boolean IsDeleted(const TopoDS_Shape &s) override;

private:
    TopoDS_Shape scaled(const TopoDS_Shape &s) const;
    const TopTools_ListOfShape &back(const TopTools_ListOfShape &images);
    BRepBuilderAPI_MakeShape &op_;
    std::vector<const ScaledCopy *> inputs_;
    const ScaledCopy &result_;
    TopTools_ListOfShape list_;
};

// The radius of the first face of `shape` whose offset by `distance`
// (metres, positive out of the material) would reach or pass the axis of
// its cylinder, the centre of its sphere or the circle inside a torus's
// tube, where the library builds a body through itself without a word:
// only the faces of `only` when it is not empty, never those of `except`.
// 0 when no face would.
double radius_an_offset_passes(const TopoDS_Shape &shape, double distance, const std::vector<TopoDS_Shape> &only,
                               const std::vector<TopoDS_Shape> &except);

}  // namespace kernel

#endif
