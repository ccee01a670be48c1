// The list of directories in which models named by session and assembly
// files (and parts named by the NX writer) are looked for.
#ifndef QX_FRAME_SEARCH_PATHS_H
#define QX_FRAME_SEARCH_PATHS_H

struct search_path_list {
    int count;     // entries in use
    int capacity;  // entries allocated: 10, growing by 10
    char **items;  // one heap text per directory
};

// Fills list from the first source that is set: the search_path option,
// the environment variable called name (when given), QX_SEARCH_PATH,
// PDN_PATH. A value naming an existing regular file is replaced by the
// file's content, one directory per line; otherwise directories are
// separated by ';'. Empty pieces are skipped. Prints the list at the
// OPTIONS level. Returns the number of entries (0 when no search path is
// defined), -1 without memory, -2 or -3 when the file of paths cannot be
// read (read error, a file refused as no regular file or larger than a
// file of settings, early end of file). The caller owns the list: release
// it with free_search_paths.
int get_search_paths(const char *name, search_path_list *list);

// Frees the texts and the array; the list is empty afterwards.
void free_search_paths(search_path_list *list);

#endif
