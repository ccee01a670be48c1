// The translation legs of both programs run under one guard: memory that
// runs out inside a reader or writer (a container that cannot grow) ends the
// run with its message, a failed status and the confirm file, never with the
// process killed by an uncaught exception.
#ifndef QX_FRAME_RUN_LEG_GUARD_H
#define QX_FRAME_RUN_LEG_GUARD_H

#include <functional>

// leg's result; failed_result after the message when it threw, with the
// write status set and the confirm file written for output_name.
int run_leg_guarded(const std::function<int()> &leg, int failed_result, const char *output_name);

#endif
