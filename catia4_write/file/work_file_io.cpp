// Work file input and output: appends through an in-memory tail, reads and
// patches by byte offset across disk and tail, word-addressed reads and
// writes, and the sequential block read of the assembly.
#include "catia4_write/file/work_file_io.h"

#include <cstdlib>
#include <cstring>

namespace {
// Writes the first n bytes of the tail to disk and drops them from memory.
int flush_front(cat_work_file *w, size_t n)
{
    if (n == 0)
        return 0;
    // The position is set before every write, because reads and patches move it in the same
    // stream. If the write fails, the tail and its start stay as they were.
    if (!w->file || fseeko(w->file, w->base + w->tail_start, SEEK_SET) != 0)
        return -1;
    if (fwrite(w->tail, 1, n, w->file) != n)
        return -1;
    memmove(w->tail, w->tail + n, w->tail_len - n);
    w->tail_len -= n;
    w->tail_start += int64_t(n);
    return 0;
}

int disk_read(cat_work_file *w, int64_t offset, unsigned char *out, size_t length, size_t *got)
{
    *got = 0;
    if (!w->file || fseeko(w->file, w->base + offset, SEEK_SET) != 0)
        return -3;
    *got = fread(out, 1, length, w->file);
    // Reaching the end of the file is not an error here; the caller learns of it from *got. The
    // stream's flags are cleared either way, so they do not affect later calls.
    if (*got < length && ferror(w->file)) {
        clearerr(w->file);
        return -3;
    }
    clearerr(w->file);
    return 0;
}
}  // namespace

int64_t cat_work_size(const cat_work_file *w)
{
    return w->tail_start + int64_t(w->tail_len);
}

int cat_work_append(cat_work_file *w, const void *bytes, size_t length)
{
    if (!w->file || w->reading)
        return -1;
    if (w->tail_len + length > w->tail_cap) {
        // The front is flushed only when the buffer is full. With 1048576 bytes held and 100 more
        // to come, 983040 go to disk and 65536 stay, so the new bytes fit without growing the
        // buffer.
        if (w->tail_len + length > CAT_TAIL_FLUSH_SIZE && w->tail_len > CAT_TAIL_KEEP_SIZE &&
            flush_front(w, w->tail_len - CAT_TAIL_KEEP_SIZE) != 0)
            return -1;
        // Capacity doubles from 4096, so a first append of 5000 bytes allocates 8192. If realloc
        // fails, the old tail remains valid.
        size_t want = w->tail_cap ? w->tail_cap : 4096;
        while (want < w->tail_len + length)
            want *= 2;
        if (want != w->tail_cap) {
            unsigned char *grown = static_cast<unsigned char *>(realloc(w->tail, want));
            if (!grown)
                return -1;
            w->tail = grown;
            w->tail_cap = want;
        }
    }
    memcpy(w->tail + w->tail_len, bytes, length);
    w->tail_len += length;
    return 0;
}

int cat_work_flush(cat_work_file *w)
{
    // The whole tail leaves memory, so patches made after this go to disk until more is appended.
    if (flush_front(w, w->tail_len) != 0)
        return -1;
    return w->file && fflush(w->file) == 0 ? 0 : -1;
}

int cat_work_read(cat_work_file *w, int64_t offset, void *bytes, size_t length)
{
    unsigned char *out = static_cast<unsigned char *>(bytes);
    int64_t end = cat_work_size(w);
    if (offset < 0 || offset >= end)
        return -1;
    size_t present = size_t(end - offset) < length ? size_t(end - offset) : length;
    size_t done = 0;
    // A range may lie across the border between disk and tail. With tail_start 1000, reading 20
    // bytes at 990 takes 10 from disk and 10 from the start of the tail.
    if (offset < w->tail_start) {
        size_t from_disk = size_t(w->tail_start - offset) < present ? size_t(w->tail_start - offset) : present;
        size_t got = 0;
        if (disk_read(w, offset, out, from_disk, &got) != 0)
            return -3;
        if (got < from_disk)
            return -5;
        done = from_disk;
    }
    if (done < present)
        memcpy(out + done, w->tail + (offset + int64_t(done) - w->tail_start), present - done);
    return present < length ? -5 : 0;
}

int cat_work_write_at(cat_work_file *w, int64_t offset, const void *bytes, size_t length)
{
    const unsigned char *in = static_cast<const unsigned char *>(bytes);
    // A patch must lie wholly inside what was appended; it cannot extend the file.
    if (!w->file || w->reading || offset < 0 || offset + int64_t(length) > cat_work_size(w))
        return -4;
    size_t done = 0;
    if (offset < w->tail_start) {
        size_t to_disk = size_t(w->tail_start - offset) < length ? size_t(w->tail_start - offset) : length;
        // The disk part goes first, so if it fails the bytes in the tail are still unpatched.
        if (fseeko(w->file, w->base + offset, SEEK_SET) != 0 || fwrite(in, 1, to_disk, w->file) != to_disk)
            return -4;
        done = to_disk;
    }
    if (done < length)
        memcpy(w->tail + (offset + int64_t(done) - w->tail_start), in + done, length - done);
    return 0;
}

int cat_work_close(cat_work_file *w)
{
    // Tail bytes not yet on disk are lost here, so cat_work_flush has to come first if they
    // matter. A second call finds no file and returns 0.
    free(w->tail);
    w->tail = nullptr;
    w->tail_len = w->tail_cap = 0;
    w->tail_start = 0;
    w->base = 0;
    w->reading = 0;
    if (!w->file)
        return 0;
    int r = fclose(w->file);
    w->file = nullptr;
    return r == 0 ? 0 : -1;
}

int cat_read_word(cat_work_file *w, const char *, int64_t address, void *word)
{
    return cat_work_read(w, (address - 1) * 4, word, 4);
}

int cat_fetch_word(cat_work_file *w, const char *name, int64_t address, void *word)
{
    int r = cat_read_word(w, name, address, word);
    // The word may be only partly filled in this case, so the caller should set it beforehand. An
    // address wholly beyond the end still gives -1.
    return r == -5 ? 0 : r;
}

int cat_read_words(cat_work_file *w, const char *, int64_t address, int count, void *words)
{
    if (count <= 0)
        return 0;
    int r = cat_work_read(w, (address - 1) * 4, words, size_t(count) * 4);
    // For a block of words, a read cut short counts the same as one beyond the end.
    return r == -5 ? -1 : r;
}

int cat_write_word(cat_work_file *w, const char *, int64_t address, const void *word)
{
    return cat_work_write_at(w, (address - 1) * 4, word, 4);
}

int cat_write_words(cat_work_file *w, const char *, int64_t address, int count, const void *words)
{
    if (count <= 0)
        return 0;
    return cat_work_write_at(w, (address - 1) * 4, words, size_t(count) * 4);
}

int read_cat_work_bytes(void *buffer, int length, cat_work_file *w)
{
    if (!w->file || length < 0)
        return -99;
    // Reads from the stream's current position and looks at neither tail nor base, so the caller
    // must have flushed and positioned the file.
    size_t got = fread(buffer, 1, size_t(length), w->file);
    if (got == size_t(length))
        return 0;
    if (ferror(w->file))
        return -99;
    // The end is reported only when nothing was read. A last piece shorter than length returns 0,
    // and the next call returns -1.
    if (got == 0 && feof(w->file))
        return -1;
    return 0;
}
