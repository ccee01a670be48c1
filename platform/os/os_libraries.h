// Operating-system layer: shared libraries loaded by their file path (a
// plug-in, an option dialog library) and their entries looked up by name.
#ifndef QX_PLATFORM_OS_LIBRARIES_H
#define QX_PLATFORM_OS_LIBRARIES_H

#include <cstddef>

// Loads the library at `path` (a name without '/' is a file of the current
// directory, never one the loader searches for) with every symbol it needs
// resolved at once. The library's handle, or null with the loader's reason
// in error (size bytes with the terminator). A library stays loaded.
void *os_open_library(const char *path, char *error, size_t size);

// The address of the library's entry `name`, or null when it has none.
void *os_library_entry(void *library, const char *name);

#endif
