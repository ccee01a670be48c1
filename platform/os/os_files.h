// Operating-system layer: direct file and directory operations. No path
// ever reaches a command processor; every call works on the file system
// itself and starts no child process.
#ifndef QX_PLATFORM_OS_FILES_H
#define QX_PLATFORM_OS_FILES_H

#include <cstddef>
#include <cstdint>

// Calls add(name, context) for every entry of the directory, the entries
// "." and ".." first. 0, or -1 when the directory cannot be listed.
int os_list_directory(const char *path, void (*add)(const char *name, void *context), void *context);

// Copies a file, replacing the destination; a destination that is a
// directory receives the file under its own name. 0 or -1.
int os_copy_file(const char *source, const char *destination);
// Copies a directory with everything in it into the destination directory
// (created when missing), replacing files that exist there. 0 or -1.
int os_copy_tree(const char *source, const char *destination);
// Moves a file, replacing the destination (into it when it is a directory);
// across file systems by copy and removal. 0 or -1.
int os_move_file(const char *source, const char *destination);
// Removes a directory with everything in it; a link is removed, never
// followed. 0 or -1.
int os_remove_tree(const char *path);

int os_is_directory(const char *path);            // 1 for a directory (links followed)
int os_is_directory_no_follow(const char *path);  // 1 for a directory that is not a link
int os_make_directory(const char *path);          // one level; 0, or -1
int os_exists(const char *path);                  // 1 when the name exists (links not followed)
// Size in bytes, -1 when it cannot be read.
int64_t os_file_size(const char *path);
// Last modification in seconds since 1970, -1 when it cannot be read.
int64_t os_file_mtime(const char *path);
int os_remove_file(const char *path);  // 0 or -1; a link itself is removed

// Creates a new file exclusively (never through a link, never over an
// existing file), mode 0600. Returns an open descriptor or -1.
int os_create_exclusive(const char *path);
// Creates or empties a file for writing, never through a link (a link of
// that name is refused), mode 0644 less the umask. Descriptor or -1.
int os_open_write_no_follow(const char *path);
// Opens an existing file for reading and writing at any position, or, when
// there is none, creates one (mode 0644 less the umask) for reading and
// appending, and sets *created (when given); never through a link.
// Descriptor or -1.
int os_open_update_no_follow(const char *path, int *created);
// Creates a new unique file in the directory, named from the prefix, and
// opens it for writing. The name (heap text) goes to *path. Descriptor or -1.
int os_create_unique(const char *directory, const char *prefix, char **path);
// Gives the file the permission bits of another, 0 or -1.
int os_copy_mode(int fd, const char *from_path);
// Renames over an existing file atomically. 0 or -1.
int os_replace_file(const char *source, const char *destination);
// 1 when an output may be renamed onto the name: nothing is there, or a
// regular file (or a link to one, which the rename replaces, never its
// target); 0 for a device, a FIFO, a folder or a link to one of them.
int os_is_replaceable_output(const char *path);
// The real path of a file, links resolved (heap text), or none.
char *os_real_path(const char *path);

#endif
