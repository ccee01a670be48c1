// Bodies for modelling features: the functions of ki_features.h that the
// stand-in does not serve yet answer KI_not_implemented_in_standin, their
// outputs zeroed, journaled like every routine.
#include "platform/kernel/ki_features.h"
#include "platform/kernel/kernel_model.h"

using namespace kernel;

namespace {

// Answers the modelling-feature routines with KI_not_implemented_in_standin, whatever geometry
// they are given. Most entry points hand their name and output places to not_served, which clears
// the places that are not null and only then enters run_call. A caller therefore finds no old
// count, pointer or tag after the failure.
int not_served(const char *routine, int *n, int **array, int *tag = nullptr)
{
    if (n != nullptr)
        *n = 0;
    if (array != nullptr)
        *array = nullptr;
    if (tag != nullptr)
        *tag = 0;
    return run_call(routine, "", [&](const KernelTestAnswer *) {
        // The name given by the entry point both labels the call and fills the message, so it has
        // to match the exported routine.
        return fail(KI_not_implemented_in_standin, "%s is not served by the kernel stand-in yet", routine);
    });
}

}  // namespace

extern "C" {

int KF_make_block(const double *, const double *, const double *, const double *, const double *, int *body)
{
    // Routines that make a single body pass null for the count and the array. not_served skips
    // null places, so only body is zeroed.
    return not_served("KF_make_block", nullptr, nullptr, body);
}

int KF_make_cone(const double *, const double *, double, double, double, int *body)
{
    return not_served("KF_make_cone", nullptr, nullptr, body);
}

int KF_make_sphere(const double *, double, int *body)
{
    return not_served("KF_make_sphere", nullptr, nullptr, body);
}

int KF_make_torus(const double *, const double *, double, double, int *body)
{
    return not_served("KF_make_torus", nullptr, nullptr, body);
}

int KF_intersect(int, int, int *n_bodies, int **bodies)
{
    // The tag place keeps its default of null here. Count and array are cleared together, so the
    // caller sees 0 bodies and a null array, never a count without an array.
    return not_served("KF_intersect", n_bodies, bodies);
}

int KF_split(int, const KF_cutter_t *, int, int *n_bodies, int **bodies)
{
    return not_served("KF_split", n_bodies, bodies);
}

int KF_patch(int, int, int)
{
    // There is no output to clear; the returned code alone tells the caller that nothing was
    // patched.
    return not_served("KF_patch", nullptr, nullptr);
}

int KF_extrude(const KF_profile_t *, const double *, double, double, double, int *n_bodies, int **bodies)
{
    return not_served("KF_extrude", n_bodies, bodies);
}

int KF_revolve(const KF_profile_t *, const double *, const double *, double, double, int *n_bodies, int **bodies)
{
    return not_served("KF_revolve", n_bodies, bodies);
}

int KF_sweep(const KF_profile_t *, int, const KF_curve_piece_t *, int *n_bodies, int **bodies)
{
    return not_served("KF_sweep", n_bodies, bodies);
}

int KF_make_tube(int, const KF_curve_piece_t *, double, double, int *body)
{
    return not_served("KF_make_tube", nullptr, nullptr, body);
}

int KF_thicken(int, double, double, int *body)
{
    return not_served("KF_thicken", nullptr, nullptr, body);
}

int KF_copy_transformed(int, const double *, int *copy)
{
    return not_served("KF_copy_transformed", nullptr, nullptr, copy);
}

int KF_copy_mirrored(int, const double *, const double *, int *copy)
{
    return not_served("KF_copy_mirrored", nullptr, nullptr, copy);
}

int KF_copy_scaled(int, const double *, double, int *copy)
{
    return not_served("KF_copy_scaled", nullptr, nullptr, copy);
}

int KF_ask_history(int, int, int *n_entries, KF_history_entry_t **entries)
{
    // Cleared here and not by not_served, whose int ** cannot take a pointer to an array of
    // KF_history_entry_t.
    if (n_entries != nullptr)
        *n_entries = 0;
    if (entries != nullptr)
        *entries = nullptr;
    return run_call("KF_ask_history", "", [&](const KernelTestAnswer *) {
        return fail(KI_not_implemented_in_standin, "KF_ask_history is not served by the kernel stand-in yet");
    });
}

}  // extern "C"
