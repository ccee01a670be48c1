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

// Waits, without time limit, for the child pid to end. *exit_code receives
// its exit status read as a signed 8-bit number (so a child that exits with
// -102 gives -102), or 128 plus the signal number when a signal ended it.
// Returns 0, or the system's error code.
int os_wait(int pid, int *exit_code);

#endif
