// The work files of the CATIA V4 model file writer and their word-addressed
// input and output. A model is laid out in five work files (the header
// records, the two pointer records, the DATA and the INDEX section) plus a
// scratch file, and words inside them are patched at known addresses while
// elements are written. Each work file keeps the bytes written last in
// memory (its tail) and puts them on disk in large pieces, so that the many
// small appends and the patches of the words just written cost no system
// call; a read or patch further back goes to the disk. A work file may lie
// inside another file from a given offset on (base): the DATA section is
// written straight into the model file behind the records that go before it.
#ifndef QX_CATIA4_WRITE_FILE_WORK_FILE_IO_H
#define QX_CATIA4_WRITE_FILE_WORK_FILE_IO_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Bytes kept in memory before the front of the tail goes to disk, and the
// part of the tail kept after that (the records most likely to be patched).
enum { CAT_TAIL_FLUSH_SIZE = 1 << 20, CAT_TAIL_KEEP_SIZE = 1 << 16 };

struct cat_work_file {
    FILE *file;           // open work file; none when closed
    int fd;               // descriptor of its exclusive creation until opened, else -1
    char *path;           // heap path, kept until the writer is released
    int reading;          // 1 when opened for the assembly's reads
    unsigned char *tail;  // bytes from tail_start on, not yet on disk
    size_t tail_len;
    size_t tail_cap;
    int64_t tail_start;  // offset of tail[0] in the work file
    int64_t base;        // where the work file's byte 0 lies in its file (0 unless it lies inside another)
};

// The file's size as written so far (disk and tail).
int64_t cat_work_size(const cat_work_file *w);
// Appends bytes at the end: 0, or -1 when they cannot be kept or written.
int cat_work_append(cat_work_file *w, const void *bytes, size_t length);
// Puts the tail on disk: 0, or -1 when the write fails.
int cat_work_flush(cat_work_file *w);
// Reads length bytes at offset: 0; -1 when offset lies at or beyond the end;
// -5 when the file ends inside the bytes (those present are copied); -3 on
// a read error.
int cat_work_read(cat_work_file *w, int64_t offset, void *bytes, size_t length);
// Overwrites length bytes at offset inside what was written: 0, or -4.
int cat_work_write_at(cat_work_file *w, int64_t offset, const void *bytes, size_t length);
// Drops the tail and closes the file: 0, or -1 when the close fails.
int cat_work_close(cat_work_file *w);

// Word-addressed access: word a (1-based) lies at byte (a - 1) x 4. Words go
// as stored; the caller makes them big-endian. The file's append position
// is never disturbed. The name argument is not used.
int cat_read_word(cat_work_file *w, const char *name, int64_t address, void *word);
// As cat_read_word, but a read cut short by the end of the file counts as done.
int cat_fetch_word(cat_work_file *w, const char *name, int64_t address, void *word);
int cat_read_words(cat_work_file *w, const char *name, int64_t address, int count, void *words);
int cat_write_word(cat_work_file *w, const char *name, int64_t address, const void *word);
int cat_write_words(cat_work_file *w, const char *name, int64_t address, int count, const void *words);

// Sequential read of a work file opened for reading: 0 when length bytes
// were read; -1 at the end of the file; -99 on a read error; 0 also for a
// short read that is neither.
int read_cat_work_bytes(void *buffer, int length, cat_work_file *w);

#endif
