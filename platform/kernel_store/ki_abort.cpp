// KABORT: the signal handler's abort of the kernel call it interrupted.
// KABORT itself only notes the abort (it runs inside a signal handler and
// allocates nothing); the next call drops the bodies the interrupted call
// made, whether that call was jumped out of or went on to its end, and
// writes KABORT into the journal. A call during which an abort came
// answers KI_aborted and hands out nothing: the arrays it had given its
// caller are released and their pointers emptied, since a caller takes
// a failure's outputs for none.
#include "platform/kernel_ki/ki_abort.h"
#include "platform/kernel_store/kernel_model.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The calls under way: how deep, the first tag the outermost one could
// give, and where its frame lies on the stack.
int depth = 0;
int first_tag = 0;
std::uintptr_t outer_frame = 0;
// The abort noted: how many so far, the first tag of the call it
// interrupted (0: none was under way), that call's frame, the code given.
volatile std::sig_atomic_t aborts = 0;
volatile std::sig_atomic_t pending = 0;
int aborted_from = 0;
std::uintptr_t aborted_frame = 0;
int abort_code = 0;
// Where the outermost call under way put the arrays it handed out.
std::vector<void **> handed_out;

void drop_partial_bodies()
{
    using namespace kernel;
    pending = 0;
    depth = 0;
    Session &s = session();
    if (aborted_from > 0) {
        std::vector<int> made;
        for (auto it = s.bodies.lower_bound(aborted_from); it != s.bodies.end(); ++it)
            made.push_back(it->first);
        for (int tag : made)
            delete_body(tag);
    }
    if (s.journal_on) {
        JournalEntry j;
        j.routine = "KABORT";
        j.arguments = std::to_string(abort_code);
        s.journal.push_back(j);
    }
}

}  // namespace

namespace kernel {

int call_started(const void *frame)
{
    std::uintptr_t here = reinterpret_cast<std::uintptr_t>(frame);
    // A call nested inside the interrupted one while it goes on lies deeper
    // on the stack (the stack grows down); any other call comes after the
    // interrupted one has ended or been jumped out of.
    if (pending && !(depth > 0 && aborted_frame != 0 && here < aborted_frame))
        drop_partial_bodies();
    if (depth++ == 0) {
        first_tag = static_cast<int>(session().tags.size());
        outer_frame = here;
        handed_out.clear();
    }
    return aborts;
}

bool abort_pending()
{
    return pending != 0;
}

void note_handed_out(void **slot)
{
    // A nested call hands its arrays to the call round it, which frees
    // them itself.
    if (depth == 1 && slot != nullptr && *slot != nullptr)
        handed_out.push_back(slot);
}

void forget_abort()
{
    handed_out.clear();
    pending = 0;
    depth = 0;
    aborted_from = 0;
    aborted_frame = 0;
}

bool call_ended(int token)
{
    if (depth > 0)
        depth--;
    const bool aborted = aborts != token;
    if (depth == 0) {
        if (aborted)
            for (void **slot : handed_out) {
                std::free(*slot);
                *slot = nullptr;
            }
        handed_out.clear();
    }
    return aborted;
}

}  // namespace kernel

extern "C" {

void KABORT(const int *code, int *ifail)
{
    abort_code = code != nullptr ? *code : 0;
    aborted_from = depth > 0 ? first_tag : 0;
    aborted_frame = depth > 0 ? outer_frame : 0;
    aborts = aborts + 1;
    pending = 1;
    if (ifail != nullptr)
        *ifail = 0;
}

}  // extern "C"
