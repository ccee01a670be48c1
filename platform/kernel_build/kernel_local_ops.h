// Inside the kernel stand-in: what the operations that change a solid in
// place share (blends, chamfers, tapers, hollows, face offsets): a tagged
// copy of the body's shape, the copy's edges and faces for the tags a
// caller names, the history of algorithms that trace their images their
// own way, and the result committed as the body itself.
#ifndef QX_PLATFORM_KERNEL_BUILD_KERNEL_LOCAL_OPS_H
#define QX_PLATFORM_KERNEL_BUILD_KERNEL_LOCAL_OPS_H

#include "platform/kernel_build/kernel_feature_ops.h"

#include <TopTools_ListOfShape.hxx>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kernel {

// A solid opened for a change: its tagged copy and each tag's sub-shape.
struct LocalInput {
    int body = 0;
    InputShape copy;
    std::unordered_map<int, TopoDS_Shape> by_tag;
};

// Opens a solid (KI_bad_parameter for any other body). 0 or a code.
int local_input(const char *routine, int body, LocalInput *in);

// The copy's sub-shapes for `n` tags (at least one) of the body's entities
// of a class (KI_class_edge or KI_class_face): KI_dead_tag, KI_bad_parameter
// (another class), KI_topol_not_from_body, KI_duplicate_item.
int local_entities(const char *routine, const LocalInput &in, int n, const int tags[], int cls,
                   std::vector<TopoDS_Shape> *out);

// Both: the solid opened and the sub-shapes of the tags.
int local_open(const char *routine, int body, int n, const int tags[], int cls, LocalInput *in,
               std::vector<TopoDS_Shape> *out);

// The faces of the copy at an edge of it.
std::vector<TopoDS_Shape> faces_at(const LocalInput &in, const TopoDS_Shape &edge);

// The history of an algorithm that hands out images its own way: per face
// and edge of the copy the images `images` gives, those that are part of
// the result.
Handle(BRepTools_History)
    traced_history(const LocalInput &in, const TopoDS_Shape &result,
                   const std::function<void(const TopoDS_Shape &, TopTools_ListOfShape *)> &images);

// The result as the body itself: one solid the checker passes (a result
// in pieces answers `pieces_code`), committed under the body's tag, its
// history written down.
int commit_local(const char *routine, const LocalInput &in, const TopoDS_Shape &result,
                 BRepBuilderAPI_MakeShape *algorithm, int pieces_code);

// Journal text of a body and tags.
std::string tags_text(int body, int n, const int tags[]);

}  // namespace kernel

#endif
