// Bodies for modelling features: placed copies, and the history of the
// operations that made or changed bodies.
#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_build/kernel_feature_ops.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <cstdlib>
#include <set>

using namespace kernel;

namespace {

// A copy of a body moved by the transform `make` sets up.
int copy_call(const char *routine, int body, int *copy, const std::function<int(gp_Trsf *)> &make,
              const std::string &arguments)
{
    // The output is cleared before any check runs, so a caller sees 0 after a failed call. A null
    // copy is tolerated here and reported inside the run_call body, where the call has its result
    // code.
    if (copy != nullptr)
        *copy = 0;
    return run_call(
        routine, std::to_string(body) + (arguments.empty() ? "" : " ") + arguments, [&](const KernelTestAnswer *) {
            if (copy == nullptr)
                return fail(KI_bad_parameter, "%s: no place for the copy", routine);
            Body *b = nullptr;
            int code = find_body(routine, body, &b);
            if (code != 0)
                return code;
            if (b->type != KI_body_solid && b->type != KI_body_sheet)
                return fail(KI_not_implemented_in_standin, "%s: only solids and sheets are copied", routine);
            gp_Trsf t;
            // The transform is set up before the body's shape is fetched, so a bad matrix, plane
            // or factor returns its own code and no shape has been read.
            code = make(&t);
            if (code != 0)
                return code;
            InputShape original;
            code = input_copy(routine, body, &original);
            if (code != 0)
                return code;
            // The input is marked as not used up before commit_one receives it: the operation
            // gives a second body and the first one stays.
            original.consumed = false;
            // Standard_True asks for copied geometry. Without it a plain rotation or shift would
            // be stored as a location on the same underlying shape, and the copy would share its
            // surfaces and curves with the original.
            BRepBuilderAPI_Transform moved(original.shape, t, Standard_True);
            if (!moved.IsDone())
                return fail(KI_standin_failure, "%s: body %d could not be moved", routine, body);
            return commit_one(routine, moved.Shape(), b->type, &moved, {&original}, copy);
        });
}

}  // namespace

extern "C" {

// The matrix is read row by row, three rows of four numbers, the fourth of each row being the
// shift. So 1,0,0,5, 0,1,0,0, 0,0,1,0 moves the copy by 5 along x without turning it.
int KF_copy_transformed(int body, const double matrix[12], int *copy)
{
    return copy_call(
        "KF_copy_transformed", body, copy,
        [&](gp_Trsf *t) {
            if (matrix == nullptr)
                return fail(KI_bad_parameter, "KF_copy_transformed: no matrix given");
            // This must come before the rotation test: a comparison with NaN is false, so a NaN
            // entry would pass the "> 1e-9" check below unnoticed.
            for (int i = 0; i < 12; i++)
                if (!std::isfinite(matrix[i]))
                    return fail(KI_bad_parameter, "KF_copy_transformed: the matrix is not a number");
            // A rotation: rows of unit length, square to each other, turning
            // right-handed.
            gp_Vec r[3];
            // Row i starts at 4 * i, so entries 3, 7 and 11, the shifts, are left out of the
            // rotation test.
            for (int i = 0; i < 3; i++)
                r[i] = gp_Vec(matrix[4 * i], matrix[4 * i + 1], matrix[4 * i + 2]);
            // A row dotted with itself must give 1 and with another row 0. A matrix that scales by
            // 2 gives 4 on the diagonal and is refused here.
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++)
                    if (std::fabs(r[i].Dot(r[j]) - (i == j ? 1.0 : 0.0)) > 1e-9)
                        return fail(KI_non_orth_matrix, "KF_copy_transformed: the matrix is not a rotation");
            // The dot products cannot tell a rotation from a reflection: the rows (1,0,0),
            // (0,1,0), (0,0,-1) pass them, yet this triple product is -1 instead of 1.
            if (r[0].Crossed(r[1]).Dot(r[2]) < 0)
                return fail(KI_non_orth_matrix, "KF_copy_transformed: the matrix mirrors");
            t->SetValues(matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5], matrix[6], matrix[7],
                         matrix[8], matrix[9], matrix[10], matrix[11]);
            return 0;
        },
        "");
}

int KF_copy_mirrored(int body, const double point[3], const double normal[3], int *copy)
{
    return copy_call(
        "KF_copy_mirrored", body, copy,
        [&](gp_Trsf *t) {
            gp_Dir n;
            int code = check_position("KF_copy_mirrored", "point", point);
            if (code == 0)
                code = check_direction("KF_copy_mirrored", "normal", normal, &n);
            if (code != 0)
                return code;
            // Given a gp_Ax2, SetMirror reflects across the plane through the point and square to
            // n; an axis would give a half turn instead. With the origin and normal (0,0,1), the
            // point (1,2,3) goes to (1,2,-3).
            t->SetMirror(gp_Ax2(gp_Pnt(point[0], point[1], point[2]), n));
            return 0;
        },
        vector_text(point) + " " + vector_text(normal));
}

int KF_copy_scaled(int body, const double centre[3], double factor, int *copy)
{
    return copy_call(
        "KF_copy_scaled", body, copy,
        [&](gp_Trsf *t) {
            int code = check_position("KF_copy_scaled", "centre", centre);
            if (code != 0)
                return code;
            // The accepted range leaves out 1e-9 itself and takes in 1e9. Zero would collapse the
            // body and a negative factor would turn it inside out through the centre, so both fall
            // outside it.
            if (!std::isfinite(factor) || factor <= 1e-9 || factor > 1e9)
                return fail(KI_bad_parameter, "KF_copy_scaled: scale factor %g", factor);
            // The centre stays fixed: with factor 2 about (1,0,0), the point (3,0,0) goes to
            // (5,0,0).
            t->SetScale(gp_Pnt(centre[0], centre[1], centre[2]), factor);
            return 0;
        },
        vector_text(centre) + " " + real_text(&factor));
}

int KF_ask_history(int body, int entity_class, int *n_entries, KF_history_entry_t **entries)
{
    if (n_entries != nullptr)
        *n_entries = 0;
    if (entries != nullptr)
        *entries = nullptr;
    return run_call("KF_ask_history", std::to_string(body) + " " + std::to_string(entity_class),
                    [&](const KernelTestAnswer *) {
                        if (n_entries == nullptr || entries == nullptr)
                            return fail(KI_bad_parameter, "KF_ask_history: an argument is missing");
                        Body *b = nullptr;
                        int code = find_body("KF_ask_history", body, &b);
                        if (code != 0)
                            return code;
                        if (entity_class != KI_class_face && entity_class != KI_class_edge)
                            return fail(KI_bad_parameter, "KF_ask_history: class %d (faces %d, edges %d)", entity_class,
                                        static_cast<int>(KI_class_face), static_cast<int>(KI_class_edge));
                        const Session &s = session();
                        auto op = s.body_history.find(body);
                        // A body with no recorded operation is not an error: the call succeeds
                        // with a count of 0 and a null array. The stale and empty cases below
                        // answer the same way.
                        if (op == s.body_history.end())
                            return 0;
                        const OperationHistory &h = s.histories.at(op->second);
                        // The history holds while the body's faces and edges
                        // are those the operation gave.
                        std::set<int> results;
                        // Both lists are flat runs of three numbers whose third is the resulting
                        // tag; 7,1,20, 8,1,21 adds 20 and 21. Faces and edges are gathered
                        // together, whichever class was asked for.
                        for (const std::vector<int> *list : {&h.faces, &h.edges})
                            for (size_t i = 0; i + 2 < list->size(); i += 3)
                                results.insert((*list)[i + 2]);
                        for (const Face &f : b->faces)
                            if (!results.count(f.tag))
                                return 0;
                        // A single edge unknown to the operation empties the answer even when
                        // faces were asked for, since the history is kept or dropped as a whole.
                        for (const Edge &e : b->edges)
                            if (!results.count(e.tag))
                                return 0;
                        const std::vector<int> &list = entity_class == KI_class_face ? h.faces : h.edges;
                        size_t n = list.size() / 3;
                        // Leaving before the allocation keeps the array null when the count is 0;
                        // malloc of zero bytes may return a non-null pointer.
                        if (n == 0)
                            return 0;
                        auto *out = static_cast<KF_history_entry_t *>(std::malloc(n * sizeof(KF_history_entry_t)));
                        if (out == nullptr)
                            return fail(KI_standin_failure, "KF_ask_history: out of memory");
                        for (size_t i = 0; i < n; i++)
                            out[i] = KF_history_entry_t{list[3 * i], list[3 * i + 1], list[3 * i + 2]};
                        *entries = out;
                        // The address of the caller's own pointer is passed, so *entries has to
                        // hold the new array before this call.
                        note_handed_out(reinterpret_cast<void **>(entries));
                        *n_entries = static_cast<int>(n);
                        return 0;
                    });
}

}  // extern "C"
