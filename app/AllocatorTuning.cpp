#include "AllocatorTuning.h"

// Any header of the C library tells whether it is glibc.
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__GLIBC__)
namespace {

constexpr uintptr_t kHugePage = 2 << 20;

// Asks for 2 MiB pages on the whole pages of [from, to).
void OfferHugePages(uintptr_t from, uintptr_t to)
{
    from = (from + kHugePage - 1) & ~(kHugePage - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// The allocator gives each further thread an arena of its own: heaps of
// 64 MiB reserved at once, aligned to their size, whose pages are made
// usable as the arena grows. A thread that ends leaves its arena to the
// next one started. Reading a large test fills one such arena on its
// second thread, and there the first reading of 100,000 questions took
// some 10,000 page faults, a third of its time. So a few arenas are made here, all at once (a
// thread that found a free one would not make its own), and their first
// heaps are offered 2 MiB pages before anything is in them; the threads
// of the toolkit that start later take some, the reader's thread the next.
void PrepareThreadArenas(uintptr_t mainHeapStart)
{
    constexpr int kArenas = 4;
    constexpr uintptr_t kArenaHeap = 64 << 20;
    std::mutex mutex;
    std::condition_variable allIn;
    int in = 0;
    std::vector<std::thread> threads;
    const auto prepare = [&] {
        // Small enough to come from the arena's heap, not a mapping of its own.
        void* volatile block = std::malloc(4096);
        const uintptr_t at = reinterpret_cast<uintptr_t>(block);
        // A fresh arena's first blocks lie just after its bookkeeping, at the
        // start of its heap; an arena that could not be made leaves the
        // thread on the main heap.
        const bool inFreshArena = at != 0 && (at & (kArenaHeap - 1)) < (64 << 10)
                                  && (at < mainHeapStart || at >= reinterpret_cast<uintptr_t>(sbrk(0)));
        if (inFreshArena) {
            const uintptr_t heap = at & ~(kArenaHeap - 1);
            OfferHugePages(heap, heap + kArenaHeap);
        }
        std::unique_lock<std::mutex> lock(mutex);
        ++in;
        allIn.notify_all();
        allIn.wait(lock, [&] { return in == int(threads.size()); });
        lock.unlock();
        std::free(block);
    };
    {
        const std::lock_guard<std::mutex> lock(mutex);
        try {
            threads.reserve(kArenas);
            for (int i = 0; i < kArenas; ++i)
                threads.emplace_back(prepare);
        } catch (const std::system_error&) {
            // Fewer arenas, or none: the threads started wait for each other only.
        }
    }
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace
#endif

void TuneAllocatorForLargeTests()
{
#if defined(__GLIBC__)
    mallopt(M_MXFAST, 0);
    // Setting one threshold stops the allocator from adjusting the others,
    // so both are set: up to 1 GiB of freed memory is kept, and blocks of
    // up to 32 MiB (the most allowed) come from the heap, where they are
    // reused, rather than from mappings of their own, made new each time.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 256 << 20);
    // A block larger than the fresh heap has free makes it grow now, by the
    // pad; the growth is offered 2 MiB pages. A heap that does not grow
    // this way (another allocator in front, say) is left as it is.
    char* const before = static_cast<char*>(sbrk(0));
    // Held through a volatile pointer: a compiler may drop a block that is
    // freed unused, and with it the growth.
    void* volatile block = std::malloc(8 << 20);
    char* const after = static_cast<char*>(sbrk(0));
    std::free(block);
    if (before != reinterpret_cast<char*>(-1) && after > before) {
        OfferHugePages(reinterpret_cast<uintptr_t>(before), reinterpret_cast<uintptr_t>(after));
        PrepareThreadArenas(reinterpret_cast<uintptr_t>(before));
    }
#endif
}
