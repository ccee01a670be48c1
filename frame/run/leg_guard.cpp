#include "frame/run/leg_guard.h"

#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdlib>
#include <exception>
#include <malloc.h>
#include <new>

namespace {
int leg_failed(const char *what, int failed_result, const char *output_name)
{
    screen_print("  Error in processing - %s\n", what);
    progress_error("Error in processing - %s\n", what);
    if (translator_options.write_status == 0)
        translator_options.write_status = 1;
    if (translator_options.confirm > 0)
        write_confirm_file(output_name);
    return failed_result;
}
}  // namespace

namespace {
// Memory set aside while a leg runs and given back block by block when an
// allocation fails. Destructors may allocate (a parsed JSON value frees its
// children through a work list of its own), and a throw from a destructor
// ends the process: so while an exception travels, a failed allocation is
// given a block and tried again; in the ordinary flow only the first half
// of the blocks is given out before bad_alloc is thrown, the rest being
// kept for the destructors that run as it travels. The blocks lie below
// malloc's mmap threshold, so that freeing one leaves it in the heap's free
// lists for the next small allocations. They are never written: an
// allocation fails on the address space or commit charge, both taken when
// a block is had, while untouched pages cost no resident memory on runs
// that never need them.
const int kReserveBlocks = 64;
const size_t kReserveBlockBytes = size_t(64) << 10;
void *g_reserve[kReserveBlocks] = {};
int g_reserve_left = 0;

void free_reserve()
{
    for (void *&block : g_reserve) {
        free(block);
        block = nullptr;
    }
    g_reserve_left = 0;
}

void give_back_reserve_or_throw()
{
    const int keep = std::uncaught_exceptions() > 0 ? 0 : kReserveBlocks / 2;
    if (g_reserve_left > keep) {
        g_reserve_left--;
        free(g_reserve[g_reserve_left]);
        g_reserve[g_reserve_left] = nullptr;
        return;  // operator new tries again
    }
    throw std::bad_alloc();
}

struct reserve_scope {
    std::new_handler previous;
    reserve_scope()
    {
        g_reserve_left = 0;
        for (void *&block : g_reserve) {
            block = malloc(kReserveBlockBytes);
            if (!block)
                break;
            g_reserve_left++;
        }
        previous = std::set_new_handler(give_back_reserve_or_throw);
    }
    ~reserve_scope()
    {
        std::set_new_handler(previous);
        free_reserve();
    }
};
}  // namespace

namespace {
// Large blocks (the tables of a whole model's elements, arrays grown by
// doubling) come straight from the system and go straight back. Left to
// itself, malloc raises its threshold for that to the size of the first
// large block freed (the bytes of the model file) and serves every later
// block below it from the heap: a grown array is then copied instead of
// remapped, and its old copy stays resident until the run ends. The
// threshold kept is malloc's own first one, above the reserve's blocks.
// Fixing it also fixes the size of free memory at the top of the heap from
// which malloc gives it back (128 KiB): a run that frees a stage's small
// blocks and makes the next stage's would give the top back and fault it
// in again page by page. The heap keeps up to kTrimKeepBytes of free top
// instead, which the next stage reuses.
const size_t kMmapThresholdBytes = size_t(128) << 10;
const size_t kTrimKeepBytes = size_t(16) << 20;
void keep_large_blocks_apart()
{
#ifdef M_MMAP_THRESHOLD
    mallopt(M_MMAP_THRESHOLD, (int)kMmapThresholdBytes);
#endif
#ifdef M_TRIM_THRESHOLD
    mallopt(M_TRIM_THRESHOLD, (int)kTrimKeepBytes);
#endif
}
}  // namespace

int run_leg_guarded(const std::function<int()> &leg, int failed_result, const char *output_name)
{
    keep_large_blocks_apart();
    reserve_scope reserve;
    try {
        return leg();
    } catch (const std::bad_alloc &) {
        return leg_failed("insufficient memory", failed_result, output_name);
    } catch (const std::exception &e) {
        return leg_failed(e.what(), failed_result, output_name);
    }
}
