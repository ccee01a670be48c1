// Test hooks of the kernel stand-in: a fresh session, the journal of calls,
// and answers queued per routine, so that every "the kernel call fails"
// branch of the callers can be exercised.
#ifndef QX_PLATFORM_KERNEL_KI_KERNEL_TESTING_H
#define QX_PLATFORM_KERNEL_KI_KERNEL_TESTING_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

// Deletes every entity and starts a new session: tags count from 1 again,
// parameters and behaviour are back at their start, the journal is empty and
// off, no answer is queued.
void kernel_test_reset(void);

// The journal: while on, every call of a routine of the stand-in adds one
// entry (routine, its key arguments as text, the code it answered, whether
// the answer was queued).
void kernel_journal_on(int on);
int kernel_journal_count(void);
// Entry i (from 0): 0, or -1 when there is no such entry. The texts stay
// valid until the journal is cleared.
int kernel_journal_entry(int i, const char **routine, const char **arguments, int *code, int *queued);
// One line per entry: "ATTGEO 12 40 1 -> 0", "... -> 105 (queued)".
void kernel_journal_print(FILE *out);
void kernel_journal_clear(void);

// An answer queued for the next call of a routine. A non-zero code is
// answered as it is, without doing anything (outputs zero). With code 0
// the call answers what the fields for it say:
//   CRTOBY: `crtoby_state` with `crtoby_failing_id`, nothing made;
//   CHCKEN: the `n_faults` faults (tokens, and entities, 0 naming the
//           checked body) instead of the real check;
//   PK_BODY_sew_bodies: with `sew_nothing` 1, every body comes back unsewn
//           with one problem group of `sew_problem_type` holding no edges;
//   CRTSFA: a `crtsfa_state` other than 0 and KI_face_valid is answered
//           with nothing made (body and face 0) and the code
//           KI_unsuitable_loop, as a face that failed would be.
typedef struct KernelTestAnswer {
    int code;
    int crtoby_state;
    int crtoby_failing_id;
    int n_faults;
    int fault_tokens[8];
    int fault_entities[8];
    int sew_nothing;
    int sew_problem_type;
    int crtsfa_state;
} KernelTestAnswer;

// Queues an answer for `routine` (its exact name, "CRTOBY"); answers of one
// routine are used in the order queued, one per call. Besides the routine
// names, "kernel_transmit_write" makes the next transmit file fail half way.
void kernel_test_queue(const char *routine, const KernelTestAnswer *answer);
// Queues the failure code for the next call of `routine`.
void kernel_test_fail_next(const char *routine, int code);

// With 0, the session lacks the system attribute definitions
// "SDL/TYSA_COLOUR" and "SDL/TYSA_TRANSLUCENCY" (as a kernel without them
// would), unless something asked for them already. kernel_test_reset
// brings them back.
void kernel_test_system_attributes(int on);

// SETLEN refuses (KI_bad_tolerance) a tolerance above `above` or below
// `below`, as a kernel that cannot take it; 0 sets no limit. For the retry
// series of the tolerance setters. kernel_test_reset lifts the limits.
void kernel_test_setlen_refuse(double above, double below);

// With 0, ROLSMK and ROLBLM answer KI_roll_marks_off as in a kernel
// embedded in NX, where only the PK marks (PK_MARK_create, PK_MARK_goto)
// work. kernel_test_reset switches them on again.
void kernel_test_roll_marks(int on);

// How far a body's geometry lies off itself, in metres as every kernel
// length: the largest distance of a vertex's point from the curve of an
// edge ending there, of a vertex's point from the surface of a face around
// it, and of an edge curve (33 points evenly over the edge's range between
// its vertices' feet) from the surfaces of its faces; with the tag of the
// vertex or edge where each is largest (0 when the body has none). The
// body's records are measured, so a body the checker cannot lay out is
// measured all the same. 0; KI_dead_tag or KI_bad_parameter for no body;
// a missing curve, surface or point KI_missing_geom; a projection that
// finds no foot KI_projection_failed, with the failure text naming the
// entity: a failed projection is never taken as a distance of 0.
enum { KI_projection_failed = 90031 };  // the enquiry found no foot of a projection
typedef struct KernelDeviations {
    double vertex_curve;
    double vertex_face;
    double edge_face;
    int vertex_curve_at;
    int vertex_face_at;
    int edge_face_at;
} KernelDeviations;
int kernel_test_deviations(int body, KernelDeviations *out);
// Raises `signal` (SIGFPE, SIGSEGV, ...) at the start of the next call of
// `routine`, before it does anything, as a kernel that faults inside that
// call would; the call is journaled first with the code -signal (queued).
// Several are used in the order asked. kernel_test_reset forgets them.
void kernel_test_raise_signal(const char *routine, int signal);
// How many surfaces and curves keep point searches built by earlier
// projections; they go with their geometry, their body and at a reset.
int kernel_test_kept_searches(void);
// How many bodies received from transmit files have their shapes let go
// (to be read back from their texts when asked for).
int kernel_test_shapes_let_go(void);

#ifdef __cplusplus
}
#endif

#endif
