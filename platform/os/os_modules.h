// Operating-system layer: shared modules of our own that a program loads
// when it first calls into them. The program calls small stubs that the
// build makes from the module's function list; the first call loads the
// module found beside the program's own file and fills the stubs' table
// with its functions, so a run that never needs the module never maps it
// (nor the libraries it links).
#ifndef QX_PLATFORM_OS_MODULES_H
#define QX_PLATFORM_OS_MODULES_H

#include <stddef.h>

// A module and the table of its functions the stubs jump through.
struct os_lazy_module {
    const char *file_name;     // file name of the module, looked for beside the program
    const char *what;          // what it holds, for the message when it cannot be loaded
    const char *const *names;  // the functions the stubs stand for
    void **table;              // their addresses, filled by os_load_lazy_module
    int count;                 // entries of names and table
};

// The exit code of a run that needed a module it could not load: its
// installation is incomplete, like a run whose set-up failed.
enum { OS_MODULE_LOAD_FAILED = 3 };

// Sets the exit code of a run that cannot load a module (a program whose
// code 3 already means something else takes another).
void os_set_module_exit_code(int code);

// Told when a module cannot be loaded, before the process ends; the text is
// one line with its newline.
typedef void (*os_module_failure_report)(const char *text);

// Sets the function that reports a module that cannot be loaded (the
// progress file's, once it is open); none gives standard error only.
void os_set_module_failure_report(os_module_failure_report report);

// Loads the module (a second load finds it loaded) and fills its
// table. A module that cannot be found, loaded or lacks a function ends the
// process with OS_MODULE_LOAD_FAILED after a message on standard error and
// to the failure report: the caller has no way to go on without it.
void os_load_lazy_module(const os_lazy_module *module);

// Ends the run as a module that cannot be loaded does, for a module a child
// program of the run could not load: the text (one line with its newline)
// goes to standard error and to the failure report, the listed temporary
// files go, and the process ends with the module exit code.
[[noreturn]] void os_stop_for_missing_module(const char *text);

// The directory of the running program's own file (links resolved), with
// its final '/', into dir; 0, or -1 with dir empty when the system cannot say
// or it does not fit in size bytes.
int os_program_directory(char *dir, size_t size);

#endif
