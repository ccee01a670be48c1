// The run's temporary files: every file a run writes under a temporary name
// (beside its output or in the temporary folder) is listed here while it
// exists, so that a signal that ends the run removes it, and its name
// carries the process id ("qx<pid>_" after at most two dots), so that a
// later run can tell the files of a dead process and remove them.
#ifndef QX_PLATFORM_OS_TEMP_FILES_H
#define QX_PLATFORM_OS_TEMP_FILES_H

#include <string>

// The name stem of this process's temporary files: "qx<pid>_".
std::string os_temp_stem(void);

// Creates a new file from a template ending in "XXXXXX" (replaced in
// place), exclusively and never through a link, mode 0600, and lists it;
// signals that end the run wait meanwhile, so no file escapes the list.
// An open descriptor, or -1.
int os_create_listed_temp(char *path_template);
// Lists a name the caller creates itself (before it creates it); a name
// already listed keeps its one place. The list has no fixed size: it holds
// every name of the run. 0, or -1 when no memory is left or the name is
// longer than a path (the file is then not made).
int os_list_temp(const char *path);
// Takes a name off the list once the file has been renamed or removed.
void os_unlist_temp(const char *path);

// Removes every listed file. Async-signal-safe: for the handlers of the
// signals that end a run.
void os_remove_listed_temps_at_signal(void);

// Removes the temporary files of dead processes from a directory: regular
// files of this user named "qx<pid>_..." after at most two dots whose
// process no longer exists and which have not changed for a minute. Each
// directory is looked at once per process. The number removed.
int os_remove_stale_temps(const char *directory);

#endif
