// Kernel faults while store solids are written: a segmentation violation,
// illegal instruction, floating-point error or interrupt inside a kernel
// call ends the solid being written, not the run. The run's own signal
// recovery catches the signal (no second set of handlers). A signal that
// was sent (an interrupt, a raise) is let go back into the work: the
// handler tells the kernel to abort its call under way, which then answers
// KI_aborted, and the writer goes on to its end with every frame's
// destructors run; `take_resumed_ps_signal` then reports it and fails the
// solid. A real fault of an instruction jumps back to the point pushed for
// the solid, and `on_ps_signal` is the way on after that jump, in ordinary
// code: it reports, tells the kernel to abort its operation and marks the
// solid failed (what the frames jumped over held stays allocated).
//
//     install_ps_signal_handlers();
//     int sig = SIGNAL_RECOVERY_MARK();     // in the function that writes
//     if (sig == 0) {
//         ...the solid's kernel calls...
//         sig = take_resumed_ps_signal();
//         if (sig == 0)
//             remove_ps_signal_handlers();
//     } else {
//         on_ps_signal(sig, 0);
//     }
//     if (sig != 0) ...the solid failed...
//
// `put_ps_solid_guarded` is that pattern around the solid writers.
#ifndef QX_PARASOLID_WRITE_PS_SIGNAL_HANDLER_H
#define QX_PARASOLID_WRITE_PS_SIGNAL_HANDLER_H

#include "frame/log/signal_recovery.h"

struct gco_data;

// Before one solid's kernel calls: the handlers of signals 11, 2, 4 and 8
// in place now are noted, the run's handlers installed, the log captures
// open and the options the writers switch (nocheck, ps_use2d) noted, and a
// recovery point pushed. Calls nest.
void install_ps_signal_handlers(void);

// After the solid's kernel calls went through: the point taken off and the
// handlers noted by the matching install put back.
void remove_ps_signal_handlers(void);

// After a jump back from a signal (`code`: the sub-code, 0 when not
// known): "SIGNAL %d CODE %d caught by Parasolid signal handler" to the
// screen and the progress file, KABORT, the resume lines, the solid error
// flag set; the captures the solid left open are ended keeping their
// lines, the noted options and handlers are put back.
void on_ps_signal(int signal, int code);

// After the solid's work ended: 0 when no signal was let go back into it;
// else the signal, reported as on_ps_signal reports it (with what KABORT
// answered in the handler), the solid's point taken off and the noted
// options and handlers put back, the solid error flag set.
int take_resumed_ps_signal(void);

// One solid written under the handlers: the B-rep solid writer when
// ps_fix_osol is on and ps_use2d off, else the open solid writer (same
// arguments). After a signal the bodies the solid had made are deleted,
// *ntags is 0 and the answer -1 with the solid error flag set.
int put_ps_solid_guarded(gco_data *entries, int gco_id, int *tags, int capacity, int *ntags, int *nface_bodies,
                         int *nfailed);

#endif
