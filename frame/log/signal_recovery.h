// Signal recovery: a stage marks a point to come back to before risky work
// (reading one model of many); a segmentation violation, illegal
// instruction, floating-point error or interrupt during that work jumps
// back to the newest point, and the stage reports the work as failed and
// goes on. With no point marked the program ends with a message and exit
// code -999.
//
// Protocol:
//     push_signal_recovery();
//     int sig = SIGNAL_RECOVERY_MARK();
//     if (sig == 0) {
//         ...risky work...
//         pop_signal_recovery();
//     } else {
//         ...report the failure (the point is already gone), reset the
//         state the work may have left half-changed...
//     }
// The mark saves the signal mask with the context, so the signal that
// caused the jump is not left blocked afterwards.
//
// A jump leaves every frame between the mark and the signal without its
// destructors: what they held stays allocated. A signal that was sent (an
// interrupt, or a signal raised or killed, not a fault of the instruction
// under way) can instead be let go back into the work, when the newest
// point has a resume function that takes it: the work then goes on to its
// end and the stage fails it afterwards, leaving nothing held. Only real
// faults jump.
#ifndef QX_FRAME_SIGNAL_RECOVERY_H
#define QX_FRAME_SIGNAL_RECOVERY_H

#include <csetjmp>

struct signal_recovery_point {
    sigjmp_buf context;               // the marking function's saved context
    signal_recovery_point *previous;  // the next older point
    // Asked from the handler, for a sent signal only, with nothing but
    // async-signal-safe work allowed: 1 to return into the interrupted
    // work, 0 to jump back to the mark. Null: always jump.
    int (*resume)(int signal);
};

// The newest point (none at start).
extern signal_recovery_point *recovery_top;
// The signal of the last jump back.
extern volatile int last_signal;

// Registers signal_handler for SIGSEGV, SIGINT, SIGILL and SIGFPE.
void install_signal_handlers(void);
// Adds a new newest point, a copy of the previous one (nothing without memory).
void push_signal_recovery(void);
// Removes the newest point (nothing when there is none).
void pop_signal_recovery(void);
// Gives the newest point (nothing when there is none) its resume function.
void set_signal_resume(int (*resume)(int signal));
void signal_handler(int signal);
// Ends the process by `signal` with its default action; for handlers that
// have done their part (async-signal-safe).
void end_by_signal(int signal);

// Saves the current context into the newest point: 0 now, the signal
// number when a signal jumps back. Must be expanded in the function that
// does the risky work (a jump can only return into a frame still live).
// Without a point (no memory for the push) it gives 0 and the work runs
// unprotected.
#define SIGNAL_RECOVERY_MARK() (recovery_top ? sigsetjmp(recovery_top->context, 1) : 0)

#endif
