// Operating-system layer: process identity and child processes. A child is
// always started from an argument vector, never through a shell, so no word
// of it is ever interpreted.
#ifndef QX_PLATFORM_OS_PROCESS_H
#define QX_PLATFORM_OS_PROCESS_H

// The id of the running process.
int os_process_id(void);

// Starts the program argv[0] (looked for on PATH when it holds no '/') with
// the words of argv (ended by a null entry), the caller's open files,
// environment and working directory. new_group non-zero puts the child in
// a process group of its own, so that an interrupt sent to the caller's
// group does not reach it. Returns 0 with the child's id in *pid, or the
// system's error code (errno value) when it cannot be started.
int os_spawn(char *const *argv, int new_group, int *pid);

// Starts the program as os_spawn does (same process group), with dir as
// the child's working directory; the caller's stays as it is.
int os_spawn_in(char *const *argv, const char *dir, int *pid);

// Waits, without time limit, for the child pid to end. *exit_code receives
// its exit status read as a signed 8-bit number (so a child that exits with
// -102 gives -102), or 128 plus the signal number when a signal ended it.
// Returns 0, or the system's error code.
int os_wait(int pid, int *exit_code);

// Starts the program as os_spawn does, in a process group of its own that
// ends with the caller: the child is sent SIGTERM when the caller dies, and
// a caller ended by a signal ends the child first (os_end_running_child).
// Returns 0 with the child's id in *pid, or the system's error code.
int os_spawn_tied(char *const *argv, int *pid);

// How a waited-for child ended.
enum { OS_CHILD_EXITED = 0, OS_CHILD_SIGNALLED = 1, OS_CHILD_TIMED_OUT = 2 };

// Waits for the child pid at most `seconds` (none when 0 or less). When the
// time is up the child's process group is sent SIGTERM, and SIGKILL when it
// has not ended a few seconds later. *exit_code is as os_wait gives it,
// *ended_by one of the OS_CHILD_ values. Returns 0, or the system's error
// code.
int os_wait_limited(int pid, double seconds, int *exit_code, int *ended_by);
// As os_wait_limited, but the time counts from the last change of the size
// of the file `watch` (a null `watch` is os_wait_limited): a child that
// reports its work as it goes is stopped only when it falls silent for
// `seconds`.
int os_wait_watched(int pid, double seconds, const char *watch, int *exit_code, int *ended_by);

// Ends the tied child that is running, if any, and waits for it: SIGTERM
// to its group, SIGKILL when it has not ended within two seconds. Safe in a
// signal handler.
void os_end_running_child(void);

#endif
