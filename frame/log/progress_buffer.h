// The progress file's bytes are held in memory and written out in whole
// lines, so that a run does not pay a system call per message and the file
// still keeps its promise when a run dies:
//   - errors, warnings and the start and end of every stage go out at once,
//     but for a warning that repeats byte for byte the last message that
//     went out so, which is held like the lines below;
//   - any other message goes out with the first message that comes 0.2 s
//     or more after the last write (a message of a level that is off
//     notices the interval within a few dozen calls);
//   - everything goes out before a child process starts, when the file is
//     closed, at exit, and from the handler of a fatal signal.
// Only whole lines are written while the run goes on, and a write crosses
// pages of the file only within the line it starts with, so a run killed
// outright leaves a file that ends in a whole line.
#ifndef QX_FRAME_PROGRESS_BUFFER_H
#define QX_FRAME_PROGRESS_BUFFER_H

#include <cstdarg>
#include <cstdio>

// A stream over the open file descriptor `fd` (taken over, closed with the
// stream) whose bytes are held as above. Null when the stream cannot be
// made (the descriptor is then closed). Signals
// that would end the process without a word get a handler that writes out
// what is held first, where no other handler is installed.
FILE *open_held_progress_stream(int fd);

// `urgent` of a warning: at once unless it repeats the last message that
// went out at once.
#define PROGRESS_URGENT_UNLESS_REPEATED 2

// After a message: `urgent` (non-zero) for errors, warnings and stage
// lines, PROGRESS_URGENT_UNLESS_REPEATED for warnings. A stream
// the run log was given by others (not held) is flushed as it is.
void sync_progress_file(int urgent);

// After a call of a level that is off: lines held earlier still go out once
// the interval has passed, noticed within a few dozen such calls, or with
// the next message written.
void sync_quiet_progress_file(void);

// Formats a message into `stream`: straight into the held block when it is
// the held progress stream (no stdio layers, no temporary copy), through
// vfprintf otherwise. What vfprintf gives.
int progress_stream_vprintf(FILE *stream, const char *format, va_list args);

// Puts size bytes into `stream` the same way; what fwrite gives.
size_t progress_stream_write(FILE *stream, const char *data, size_t size);
// A whole message made by its caller, as progress_stream_vprintf puts a
// formatted one: into the block whole, the block written first when it
// lacks the room.
size_t progress_stream_put(FILE *stream, const char *data, size_t size);

// Writes out everything held, a last line without its newline too.
void flush_progress_file(void);

// 1 when the held progress file refused bytes since it was opened.
int progress_file_lost_lines(void);

// The same for a signal handler: async-signal-safe.
void flush_progress_file_at_signal(void);

// Writes size bytes to fd, whose next byte goes to *offset of the file
// (advanced by what was written): 0, or -1 when the file refuses them. The
// file takes a write page by page, and a process killed outright in the
// middle of one keeps the pages done; so every page boundary a write
// crosses lies within its first line or at that line's end, and every
// write ends at a line end when the bytes have one: a write cut at a
// boundary loses the tail of the line across it and the lines after it,
// never a line before it. One write a page: the line across a boundary
// goes out with the lines after it that end before the next one. When the
// file refuses bytes, *offset counts the pieces it took whole, a piece
// being the lines that end before a boundary or the one line across it.
// Async-signal-safe.
int write_progress_lines(int fd, const char *data, size_t size, long long *offset);

#endif
