// The pool of the store's small blocks: chunks aligned to their size, cut
// from the front, one list of released blocks per size in steps of 8 bytes.
#include "gco/store/store_pool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

const size_t GRAIN = 8;
const size_t LARGEST = 256;            // larger blocks come from malloc
const size_t CHUNK = 256 * 1024;       // chunks are aligned to their size
const size_t SIZES = LARGEST / GRAIN;

struct released_block {
    released_block *next;
};

struct pool_state {
    std::vector<uintptr_t> chunks;     // chunk addresses, sorted
    char *at = nullptr;                // the unused rest of the newest chunk
    size_t left = 0;
    released_block *released[SIZES] = {};
    size_t live = 0;                   // blocks handed out and not released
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

bool in_pool(const pool_state &p, const void *block)
{
    uintptr_t chunk = reinterpret_cast<uintptr_t>(block) & ~(uintptr_t)(CHUNK - 1);
    return std::binary_search(p.chunks.begin(), p.chunks.end(), chunk);
}

bool add_chunk(pool_state &p)
{
    void *chunk = aligned_alloc(CHUNK, CHUNK);
    if (!chunk)
        return false;
    uintptr_t address = reinterpret_cast<uintptr_t>(chunk);
    p.chunks.insert(std::upper_bound(p.chunks.begin(), p.chunks.end(), address), address);
    p.at = static_cast<char *>(chunk);
    p.left = CHUNK;
    return true;
}

// With no block out, every chunk but one goes back to the system and the
// one left starts afresh.
void start_afresh(pool_state &p)
{
    if (p.chunks.empty())
        return;
    uintptr_t kept = p.chunks.front();
    for (size_t i = 1; i < p.chunks.size(); i++)
        free(reinterpret_cast<void *>(p.chunks[i]));
    p.chunks.assign(1, kept);
    p.at = reinterpret_cast<char *>(kept);
    p.left = CHUNK;
    std::fill(p.released, p.released + SIZES, nullptr);
}
}  // namespace

void *gco_pool_alloc(size_t bytes)
{
    if (bytes > LARGEST)
        return calloc(1, bytes);
    pool_state &p = pool();
    size_t k = size_index(bytes);
    size_t size = (k + 1) * GRAIN;
    void *block;
    if (p.released[k]) {
        block = p.released[k];
        p.released[k] = p.released[k]->next;
    } else {
        if (p.left < size && !add_chunk(p))
            return nullptr;
        block = p.at;
        p.at += size;
        p.left -= size;
    }
    memset(block, 0, size);
    p.live++;
    return block;
}

void gco_pool_free(void *block, size_t bytes)
{
    if (!block)
        return;
    pool_state &p = pool();
    if (!in_pool(p, block)) {
        free(block);
        return;
    }
    // A pool block is never larger than LARGEST: a larger size names no
    // list the block could safely serve, so it is only counted back.
    if (bytes <= LARGEST) {
        size_t k = size_index(bytes);
        released_block *r = static_cast<released_block *>(block);
        r->next = p.released[k];
        p.released[k] = r;
    }
    if (--p.live == 0)
        start_afresh(p);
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
    if (!name)
        name = "";
    std::string key(name, strnlen(name, max));
    return names->insert(key).first->c_str();
}
