// Log capture: the run log's lines of an attempt that may be abandoned are
// held in a temporary file until the outcome is known, then copied into the
// stream that was current before (commit) or thrown away (discard).
// Captures nest, innermost ended first, on the translator's one thread.
#ifndef QX_BREP_PREP_LOG_CAPTURE_H
#define QX_BREP_PREP_LOG_CAPTURE_H

#include <cstdio>

// Makes a new per-process temporary file (name "qxtmp<n>", created
// exclusively) the progress stream; the stream current before comes back
// through `saved` and the file's path (the capture's, freed at its end)
// through `path`. 0, or -1 when no file could be made or opened: the
// progress stream is then unchanged and *saved and *path are null (the
// matching end call does nothing).
int begin_log_capture(FILE **saved, char **path);

// Ends a capture keeping its lines: the capture file is closed, its lines
// are written into the saved stream in their order, the file is deleted and
// the path freed; the saved stream is current again. Returns 0.
int commit_log_capture(FILE *saved, char *path);

// Ends a capture dropping its lines: the file is closed and deleted, the
// path freed, and the saved stream is current again. Returns 0.
int discard_log_capture(FILE *saved, char *path);

// Empties the file of an enclosing capture: `stream` (that capture's file,
// the saved stream of an inner capture) is closed and `path` opened anew
// for writing; the new stream comes back through `stream`. Returns 0 (a
// null stream or path is left as it is).
int restart_log_capture(FILE **stream, const char *path);

// How many capture files exist now (begun and not yet ended), how many
// were made since the process started, and how many bytes commits copied
// back.
int open_log_capture_count(void);
long long log_capture_files_made(void);
long long log_capture_bytes_kept(void);

#endif
