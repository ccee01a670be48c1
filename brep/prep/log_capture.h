// Log capture: the run log's lines of an attempt that may be abandoned are
// held until the outcome is known, then copied into the stream that was
// current before (commit) or thrown away (discard). A capture holds its
// lines in memory (no temporary file is ever made), so a line of any length
// comes back whole. Captures nest, innermost ended first, on the
// translator's one thread; an inner capture commits into its parent.
#ifndef QX_BREP_PREP_LOG_CAPTURE_H
#define QX_BREP_PREP_LOG_CAPTURE_H

#include <cstdio>

// Makes a new capture the progress stream; the stream current before
// comes back through `saved` and the capture's name (freed at its end)
// through `path`. 0, or -1 when the capture cannot be made: the progress
// stream is then unchanged and *saved and *path are null (the matching end
// call does nothing).
int begin_log_capture(FILE **saved, char **path);

// Ends a capture keeping its lines: they are written into the saved stream
// in their order and the path freed; the saved stream is current again.
// Returns 0.
int commit_log_capture(FILE *saved, char *path);

// Ends a capture dropping its lines, the path freed; the
// saved stream is current again. Returns 0.
int discard_log_capture(FILE *saved, char *path);

// Empties an enclosing capture: `stream` (that capture's stream, the saved
// stream of an inner capture) and `path` (that capture's) name it; its
// lines so far are dropped and the stream stays usable (it comes back
// through `stream`). Returns 0 (a null stream or path is left as it is).
int restart_log_capture(FILE **stream, const char *path);

// Ends every capture begun after `level` of them were open, innermost
// first, keeping their lines: for a stage that a signal jumped out of,
// whose frames can no longer end their captures. The stream current when
// `level` captures were open is current again. Returns 0.
int unwind_log_captures(int level);

// How many captures are open now (begun and not yet ended), how many
// capture files were made since the process started (none: captures live
// in memory), and how many bytes commits copied back.
int open_log_capture_count(void);
long long log_capture_files_made(void);
long long log_capture_bytes_kept(void);

#endif
