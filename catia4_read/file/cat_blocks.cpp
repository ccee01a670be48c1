// The open model file and the three section blocks. A section is mapped
// from the file (cat_section_map.h), or, when it runs past the end of the
// file or cannot be mapped, read with one seek and one read into one
// buffer; element access then works on memory only, and every index into a
// block is checked against its size.
#include "catia4_read/file/cat_state.h"
#include "frame/util/util_files.h"

#include "catia4_read/file/cat_section_map.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {
struct cat_block {
    unsigned char *data;
    int size;             // bytes in use, as the layer sees the block
    int allocated;        // bytes behind data; grows geometrically
    cat_section_map map;  // the file mapping behind data, when it is one
};

FILE *g_file = nullptr;
int64_t g_file_size = 0;
cat_block g_blocks[3] = {};
int g_content_serial = 0;

// The held bytes of every block again, after a block was loaded, released
// or grown.
void show_blocks(void)
{
    for (int kind = 1; kind <= 3; ++kind)
        cat_held_blocks[kind] = {g_blocks[kind - 1].data, g_blocks[kind - 1].size};
}

const char *block_name(int kind)
{
    static const char *const names[] = {"Model", "Data", "Index"};
    return kind >= 1 && kind <= 3 ? names[kind - 1] : "Unknown";
}

cat_block *block_of(int kind)
{
    return kind >= 1 && kind <= 3 ? &g_blocks[kind - 1] : nullptr;
}

bool debug_at(int level)
{
    return translator_options.debug_level == level;
}

void release_block(cat_block *b)
{
    if (b->data)
        bump_cat_access_serial();
    ++g_content_serial;
    if (b->map.base)
        unmap_cat_section(&b->map);
    else
        free(b->data);
    *b = cat_block{};
    show_blocks();
}

// A mapped block about to change: 0 when it may be written.
int make_writable(cat_block *b)
{
    return b->map.base ? write_cat_section(&b->map) : 0;
}

bool unit_ok(int unit)
{
    return unit == 1 || unit == 2 || unit == 4;
}

int32_t unit_value(const unsigned char *p, int unit)
{
    if (unit == 1)
        return p[0];
    if (unit == 2)
        return static_cast<int16_t>(static_cast<uint16_t>((p[0] << 8) | p[1]));
    uint32_t v = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    return static_cast<int32_t>(v);
}

void put_unit(unsigned char *p, int unit, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    if (unit == 1) {
        p[0] = static_cast<unsigned char>(v);
    } else if (unit == 2) {
        p[0] = static_cast<unsigned char>(v >> 8);
        p[1] = static_cast<unsigned char>(v);
    } else {
        p[0] = static_cast<unsigned char>(v >> 24);
        p[1] = static_cast<unsigned char>(v >> 16);
        p[2] = static_cast<unsigned char>(v >> 8);
        p[3] = static_cast<unsigned char>(v);
    }
}

// The block's bytes in a malloc'ed block of `room` bytes (a mapped block is
// copied and unmapped); null without memory, the block unchanged.
unsigned char *grow_block(cat_block *b, size_t room)
{
    if (!b->map.base)
        return static_cast<unsigned char *>(realloc(b->data, room));
    unsigned char *copy = static_cast<unsigned char *>(malloc(room));
    if (!copy)
        return nullptr;
    memcpy(copy, b->data, static_cast<size_t>(b->allocated));
    unmap_cat_section(&b->map);
    return copy;
}

void report_missing(int kind)
{
    if (debug_at(4))
        progress_error("Error: %s block doesn't exist\n", block_name(kind));
}
}  // namespace

cat_held_block cat_held_blocks[4] = {};

int open_cat_stream(const char *path)
{
    if (!path)
        return 2;
    // Opening again keeps the blocks: a model that is already current is
    // not read again.
    if (g_file)
        fclose(g_file);
    // Only a regular file: a FIFO or a device would be read for ever.
    int why = 0;
    g_file = util_open_regular_file(path, "rb", 0, &why);
    if (!g_file) {
        if (debug_at(4))
            progress_error("Error: Opeining catia model file %s\n", path);
        return 1;
    }
    struct stat st;
    g_file_size = fstat(fileno(g_file), &st) == 0 ? int64_t(st.st_size) : INT64_MAX;
    return 0;
}

int close_cat_stream(void)
{
    for (cat_block &b : g_blocks)
        release_block(&b);
    if (!g_file)
        return CAT_BLOCK_NO_FILE;
    fclose(g_file);
    g_file = nullptr;
    return 0;
}

int read_cat_file_bytes(int64_t offset, int length, void *buffer)
{
    if (!g_file)
        return CAT_BLOCK_NO_FILE;
    if (offset < 0 || length < 0)
        return CAT_BLOCK_READ_ERROR;
    if (fseeko(g_file, static_cast<off_t>(offset), SEEK_SET) != 0) {
        if (debug_at(4))
            progress_error("Error: catia model file access error occured\n");
        return CAT_BLOCK_READ_ERROR;
    }
    size_t got = length > 0 ? fread(buffer, 1, static_cast<size_t>(length), g_file) : 0;
    if (got == static_cast<size_t>(length))
        return 0;
    if (ferror(g_file)) {
        clearerr(g_file);
        if (debug_at(4))
            progress_error("Error: catia model file access error occured\n");
        return CAT_BLOCK_READ_ERROR;
    }
    clearerr(g_file);
    if (debug_at(4))
        progress_error("Error: catia model end of file found\n");
    return CAT_BLOCK_EOF;
}

namespace {
int load_block(int kind, int first, int count)
{
    cat_block *b = block_of(kind);
    if (!b)
        return CAT_BLOCK_MISSING;
    ++g_content_serial;
    if (b->data) {
        if (debug_at(20))
            progress_debug("Debug: %s block already exists\n", block_name(kind));
        release_block(b);
    }
    if (!g_file) {
        if (debug_at(4))
            progress_error("Error: catia model file not opened\n");
        return CAT_BLOCK_NO_FILE;
    }
    int64_t bytes = int64_t(count) * CAT_RECORD_SIZE;
    if (count < 0 || first < 0 || bytes > INT32_MAX) {
        if (debug_at(4))
            progress_error("Error: failed to malloc memory for %s block\n", block_name(kind));
        return CAT_BLOCK_NO_MEMORY;
    }
    // A section that runs past the end of the file is loaded as far as the
    // file goes: a damaged length must not claim gigabytes for nothing.
    int64_t left = g_file_size - int64_t(first) * CAT_RECORD_SIZE;
    bool cut = bytes > left;
    if (cut) {
        int64_t records = left > 0 ? (left + CAT_RECORD_SIZE - 1) / CAT_RECORD_SIZE : 0;
        bytes = records * CAT_RECORD_SIZE;
    }
    // A section that lies whole in the file is mapped rather than read.
    if (!cut && bytes > 0) {
        unsigned char *mapped =
            map_cat_section(fileno(g_file), int64_t(first) * CAT_RECORD_SIZE, static_cast<size_t>(bytes), &b->map);
        if (mapped) {
            if (debug_at(20))
                progress_debug("Debug: %s block mapped %dK\n", block_name(kind), static_cast<int>(bytes / 1024));
            b->data = mapped;
            b->size = static_cast<int>(bytes);
            b->allocated = static_cast<int>(bytes);
            return 0;
        }
    }
    // calloc: a file cut inside the section leaves zeros, never stale bytes.
    unsigned char *data = static_cast<unsigned char *>(calloc(bytes > 0 ? static_cast<size_t>(bytes) : 1, 1));
    if (!data) {
        if (debug_at(4))
            progress_error("Error: failed to malloc memory for %s block\n", block_name(kind));
        return CAT_BLOCK_NO_MEMORY;
    }
    if (debug_at(20)) {
        progress_debug("Debug: %s block malloc'ed %dK ", block_name(kind), static_cast<int>(bytes / 1024));
        progress_debug(" read start %d, length %d\n", first * CAT_RECORD_SIZE, static_cast<int>(bytes));
    }
    int result = read_cat_file_bytes(int64_t(first) * CAT_RECORD_SIZE, static_cast<int>(bytes), data);
    if (cut && result == 0)
        result = CAT_BLOCK_EOF;
    b->data = data;
    b->size = static_cast<int>(bytes);
    b->allocated = static_cast<int>(bytes);
    return result;
}
}  // namespace

void release_cat_block_pages(void)
{
    for (cat_block &b : g_blocks)
        if (b.map.base)
            release_cat_section_pages(&b.map);
}

int copy_cat_block(int kind, int unit, int index, int count, void *destination)
{
    cat_block *b = block_of(kind);
    if (!b || !b->data || !unit_ok(unit)) {
        report_missing(kind);
        return CAT_BLOCK_MISSING;
    }
    int capacity = b->size / unit;
    if (index < 0 || count < 0 || int64_t(index) + count - 1 >= capacity) {
        if (debug_at(4) && (index < 0 || index >= capacity))
            progress_error("%s: Invalid index for %s block %d size %d\n", index == capacity ? "Warning" : "Error",
                           block_name(kind), index, count);
        return CAT_BLOCK_OUTSIDE;
    }
    if (count > 0)
        memcpy(destination, b->data + int64_t(index) * unit, size_t(count) * unit);
    return 0;
}

int get_cat_block_byte(int kind, int unit, int index)
{
    cat_block *b = block_of(kind);
    if (!b || !b->data || !unit_ok(unit)) {
        report_missing(kind);
        return -1;
    }
    if (index < 0 || index >= b->size / unit) {
        if (debug_at(4))
            progress_error("Error: Invalid index for %s block %d\n", block_name(kind), index);
        return -1;
    }
    return unit_value(b->data + int64_t(index) * unit, unit);
}

namespace {
int store_block(int kind, int unit, int index, int count, const int32_t *values)
{
    cat_block *b = block_of(kind);
    if (!b || !b->data || !unit_ok(unit)) {
        report_missing(kind);
        return CAT_BLOCK_MISSING;
    }
    int capacity = b->size / unit;
    if (index >= capacity && int64_t(index) + count <= int64_t(capacity) + 800 / unit) {
        if (debug_at(20))
            progress_debug("Debug: %s block index %d or %d + %d are beyond bounds %d\n", block_name(kind), index, index,
                           count, capacity);
        int64_t new_size = int64_t(capacity) * unit + 800;
        if (new_size > INT32_MAX) {
            progress_error("Error: Failed to reallocate %s block to %d\n", block_name(kind), INT32_MAX);
            return CAT_BLOCK_MISSING;
        }
        if (new_size > b->allocated) {
            // The block grows by 800 bytes as seen from outside; the memory
            // behind it doubles, so a run of member elements stays linear.
            int64_t room = int64_t(b->allocated) * 2;
            if (room < new_size)
                room = new_size;
            if (room > INT32_MAX)
                room = INT32_MAX;
            unsigned char *grown = grow_block(b, static_cast<size_t>(room));
            if (!grown) {
                progress_error("Error: Failed to reallocate %s block to %d\n", block_name(kind),
                               static_cast<int>(new_size));
                return CAT_BLOCK_MISSING;
            }
            memset(grown + b->allocated, 0, static_cast<size_t>(room - b->allocated));
            b->data = grown;
            b->allocated = static_cast<int>(room);
        }
        b->size = static_cast<int>(new_size);
        ++g_content_serial;
        capacity = b->size / unit;
        if (debug_at(20))
            progress_debug("Debug: %s block realloc'ed max index %d in %dK\n", block_name(kind), capacity,
                           b->size / 1024);
    }
    if (index < 0 || count < 0 || int64_t(index) + count > capacity) {
        if (debug_at(4))
            progress_error("Error: Invalid index for %s block %d %d %d\n", block_name(kind), index, count, capacity);
        return CAT_BLOCK_OUTSIDE;
    }
    if (debug_at(20))
        progress_debug("Updated %s block %d %d %d\n", block_name(kind), index, count, capacity);
    if (make_writable(b) != 0) {
        progress_error("Error: Failed to update %s block\n", block_name(kind));
        return CAT_BLOCK_MISSING;
    }
    // A write of the values already there (a plane number a read stores
    // again each time it resolves an address) changes nothing kept.
    bool same = true;
    for (int i = 0; i < count && same; ++i) {
        unsigned char bytes[4];
        put_unit(bytes, unit, values[i]);
        same = memcmp(bytes, b->data + (int64_t(index) + i) * unit, size_t(unit)) == 0;
    }
    if (!same)
        ++g_content_serial;
    for (int i = 0; i < count; ++i)
        put_unit(b->data + (int64_t(index) + i) * unit, unit, values[i]);
    return 0;
}
}  // namespace

int load_cat_block(int kind, int first, int count)
{
    const int r = load_block(kind, first, count);
    show_blocks();
    return r;
}

int store_cat_block(int kind, int unit, int index, int count, const int32_t *values)
{
    const int r = store_block(kind, unit, index, count, values);
    show_blocks();
    return r;
}

int cat_block_content_serial(void)
{
    return g_content_serial;
}
