// The pool of the store's small blocks: chunks aligned to their size, each
// serving one size (in steps of 8 bytes), cut from the front and reusing
// its own released blocks. A chunk whose blocks are all back goes to the
// system, so that a pass releasing what it no longer needs gives the
// memory back while the store is still in use.
#include "gco/store/store_pool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace {

const size_t GRAIN = 8;
const size_t LARGEST = 256;       // larger blocks come from malloc
const size_t CHUNK = 256 * 1024;  // chunks are aligned to their size
const size_t SIZES = LARGEST / GRAIN;

struct released_block {
    released_block *next;
};

// The head of a chunk, at its start; blocks follow it.
struct chunk_head {
    chunk_head *prev, *next;   // in its size's list of chunks with room
    released_block *released;  // blocks of this chunk given back
    char *at;                  // the part never handed out
    size_t left;
    size_t live;               // blocks out
    struct size_class *owner;  // the size (and kind of block) it serves
    bool open;                 // in its size's list
};

const size_t HEAD = (sizeof(chunk_head) + 15) & ~size_t(15);

struct size_class {
    chunk_head *open = nullptr;  // chunks with room, most recent first
    size_t chunks = 0;
};

// Chunks known to be the pool's, by a few bits of their address: a block
// given back is told to be the pool's without a search when its chunk was
// found before (its blocks come back one after another). A chunk that goes
// to the system leaves its place first.
const size_t KNOWN_CHUNKS = 64;

// Records of entities come from chunks of their own: a pass that gives
// back the records of what it has written then empties whole chunks, which
// blocks that live on (headers, attributes) would otherwise hold.
// Headers come from chunks of their own for the same reason: they stay
// while the attribute lists of their size beside them go.
struct pool_state {
    std::vector<uintptr_t> chunks;       // chunk addresses, sorted
    uintptr_t known[KNOWN_CHUNKS] = {};  // 0: a place of no chunk
    size_class sizes[SIZES];
    size_class record_sizes[SIZES];
    size_class header_sizes[SIZES];
};

pool_state &pool()
{
    static pool_state *p = new pool_state;
    return *p;
}

size_t size_index(size_t bytes)
{
    return bytes == 0 ? 0 : (bytes - 1) / GRAIN;
}

chunk_head *chunk_of(const void *block)
{
    return reinterpret_cast<chunk_head *>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t)(CHUNK - 1));
}

size_t known_place(uintptr_t chunk)
{
    return (chunk / CHUNK) % KNOWN_CHUNKS;
}

bool in_pool(pool_state &p, const void *block)
{
    uintptr_t chunk = reinterpret_cast<uintptr_t>(chunk_of(block));
    uintptr_t &known = p.known[known_place(chunk)];
    if (known == chunk && chunk != 0)
        return true;
    if (!std::binary_search(p.chunks.begin(), p.chunks.end(), chunk))
        return false;
    known = chunk;
    return true;
}

void open_chunk(size_class &c, chunk_head *h)
{
    h->prev = nullptr;
    h->next = c.open;
    if (c.open)
        c.open->prev = h;
    c.open = h;
    h->open = true;
}

void close_chunk(size_class &c, chunk_head *h)
{
    if (h->prev)
        h->prev->next = h->next;
    else
        c.open = h->next;
    if (h->next)
        h->next->prev = h->prev;
    h->prev = h->next = nullptr;
    h->open = false;
}

// The front of a size's last chunk that stays in memory when the chunk is
// emptied: code that makes and drops a small table again and again (a
// converter's B-rep table per solid) would otherwise fault the same pages
// in every time.
const size_t KEPT_FRONT = CHUNK / 2;

// The pages of a chunk that hold only blocks given back, past its kept
// front: they read as zeros when next used.
void release_pages(chunk_head *h)
{
    static const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
    uintptr_t from = (reinterpret_cast<uintptr_t>(h) + KEPT_FRONT + page - 1) & ~(page - 1);
    uintptr_t to = reinterpret_cast<uintptr_t>(h->at) & ~(page - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_DONTNEED);
}

// A chunk from the front as new: nothing out, nothing released.
void reset_chunk(chunk_head *h)
{
    h->released = nullptr;
    h->at = reinterpret_cast<char *>(h) + HEAD;
    h->left = CHUNK - HEAD;
    h->live = 0;
}

chunk_head *add_chunk(pool_state &p, size_class &c)
{
    void *chunk = aligned_alloc(CHUNK, CHUNK);
    if (!chunk)
        return nullptr;
    uintptr_t address = reinterpret_cast<uintptr_t>(chunk);
    p.chunks.insert(std::upper_bound(p.chunks.begin(), p.chunks.end(), address), address);
    chunk_head *h = static_cast<chunk_head *>(chunk);
    reset_chunk(h);
    h->owner = &c;
    open_chunk(c, h);
    c.chunks++;
    return h;
}

void remove_chunk(pool_state &p, size_class &c, chunk_head *h)
{
    if (h->open)
        close_chunk(c, h);
    uintptr_t address = reinterpret_cast<uintptr_t>(h);
    if (p.known[known_place(address)] == address)
        p.known[known_place(address)] = 0;
    auto at = std::lower_bound(p.chunks.begin(), p.chunks.end(), address);
    if (at != p.chunks.end() && *at == address)
        p.chunks.erase(at);
    c.chunks--;
    free(h);
}
}  // namespace

namespace {
void *alloc_from(pool_state &p, size_class *sizes, size_t bytes)
{
    if (bytes > LARGEST)
        return calloc(1, bytes);
    size_t k = size_index(bytes);
    size_t size = (k + 1) * GRAIN;
    size_class &c = sizes[k];
    chunk_head *h = c.open ? c.open : add_chunk(p, c);
    if (!h)
        return nullptr;
    void *block;
    if (h->released) {
        block = h->released;
        h->released = h->released->next;
    } else {
        block = h->at;
        h->at += size;
        h->left -= size;
    }
    h->live++;
    if (!h->released && h->left < size)
        close_chunk(c, h);
    memset(block, 0, size);
    return block;
}
}  // namespace

void *gco_pool_alloc(size_t bytes)
{
    pool_state &p = pool();
    return alloc_from(p, p.sizes, bytes);
}

void *gco_pool_alloc_record(size_t bytes)
{
    pool_state &p = pool();
    return alloc_from(p, p.record_sizes, bytes);
}

void *gco_pool_alloc_header(size_t bytes)
{
    pool_state &p = pool();
    return alloc_from(p, p.header_sizes, bytes);
}

void gco_pool_free(void *block, size_t)
{
    // The chunk knows the size of its blocks: a block released under a
    // smaller size than it has still serves only blocks of its own size.
    if (!block)
        return;
    pool_state &p = pool();
    if (!in_pool(p, block)) {
        free(block);
        return;
    }
    chunk_head *h = chunk_of(block);
    size_class &c = *h->owner;
    released_block *r = static_cast<released_block *>(block);
    r->next = h->released;
    h->released = r;
    h->live--;
    if (h->live > 0) {
        if (!h->open)
            open_chunk(c, h);
        return;
    }
    // All of the chunk is back: it goes to the system, but the last chunk
    // of a size stays, started afresh, for the next blocks of that size;
    // only its pages past the kept front are given back.
    if (c.chunks > 1) {
        remove_chunk(p, c, h);
        return;
    }
    release_pages(h);
    reset_chunk(h);
    if (!h->open)
        open_chunk(c, h);
}

size_t gco_pool_chunks(void)
{
    return pool().chunks.size();
}

char *gco_pool_text(const char *text)
{
    if (!text)
        text = "";
    size_t n = strlen(text) + 1;
    char *copy = static_cast<char *>(gco_pool_alloc(n));
    if (copy)
        memcpy(copy, text, n);
    return copy;
}

void gco_pool_free_text(char *text)
{
    if (text)
        gco_pool_free(text, strlen(text) + 1);
}

const char *gco_shared_name(const char *name, size_t max)
{
    static std::unordered_set<std::string> *names = new std::unordered_set<std::string>;
    // The names asked last: a reader adds the same few names to object after
    // object, and comparing them costs less than hashing a new key (and
    // allocating one beyond the short-string length).
    struct recent_name {
        const char *shared;
        size_t length;
    };
    static recent_name recent[8] = {};
    static unsigned next = 0;
    if (!name)
        name = "";
    const size_t n = strnlen(name, max);
    for (const recent_name &r : recent)
        if (r.shared && r.length == n && memcmp(r.shared, name, n) == 0)
            return r.shared;
    std::string key(name, n);
    const char *shared = names->insert(key).first->c_str();
    recent[next % 8] = {shared, n};
    next++;
    return shared;
}
