#include "platform/sort_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <utility>

namespace varn {
namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;
// From two huge pages on, memory is taken in whole huge pages: a little more, for far fewer
// faults and translations. Smaller arrays are read in order, so their translations cost little,
// and where the system's memory is cut up, finding a huge page costs more than it saves.
constexpr std::size_t least_in_huge_pages = 2 * huge_page;

std::size_t rounded_up(std::size_t bytes, std::size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}

// The mapping of one sort is kept for the next, up to this size (enough for the index of
// 200,000 customers): fresh huge pages cost the system finding and clearing them, and giving
// them back interrupts every core the sort's team ran on, a good part of a sort of an index,
// which the program sorts again and again.
constexpr std::size_t most_kept = std::size_t{16} << 20;

struct Mapping {
    void* memory = nullptr;
    std::size_t bytes = 0;
};

std::mutex kept_mutex;
Mapping kept;  // guarded by kept_mutex

// The kept mapping when it holds `bytes`, else none: one too small is given back first, so
// that it does not raise the peak of a larger sort.
Mapping take_kept(std::size_t bytes) {
    Mapping found;
    {
        const std::lock_guard lock(kept_mutex);
        found = std::exchange(kept, {});
    }
    if (found.bytes >= bytes) return found;
    if (found.memory != nullptr) ::munmap(found.memory, found.bytes);
    return {};
}

// Keeps the larger of the mapping and the one kept, where it is not too large; unmaps the other.
void keep_or_unmap(Mapping mapping) {
    {
        const std::lock_guard lock(kept_mutex);
        if (mapping.bytes <= most_kept && mapping.bytes > kept.bytes) std::swap(mapping, kept);
    }
    if (mapping.memory != nullptr) ::munmap(mapping.memory, mapping.bytes);
}

// A mapping of whole huge pages aligned to one, so that every huge page of it can be one.
void* map_huge(std::size_t bytes) {
    void* mapped = ::mmap(nullptr, bytes + huge_page, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = rounded_up(start, huge_page);
    if (aligned > start) ::munmap(mapped, aligned - start);
    ::munmap(reinterpret_cast<void*>(aligned + bytes), huge_page - (aligned - start));
    // Only a request: where huge pages are not granted the memory stays in small ones.
    ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

}  // namespace

std::pair<void*, std::size_t> allocate_sort_memory(std::size_t bytes) {
    if (bytes == 0) return {nullptr, 0};
    if (bytes < least_in_huge_pages) return {::operator new(bytes), bytes};
    const std::size_t whole = rounded_up(bytes, huge_page);
    if (const Mapping found = take_kept(whole); found.memory != nullptr) {
        return {found.memory, found.bytes};
    }
    return {map_huge(whole), whole};
}

void free_sort_memory(void* memory, std::size_t bytes) {
    if (memory == nullptr) return;
    if (bytes < least_in_huge_pages) {
        ::operator delete(memory);
    } else {
        keep_or_unmap({memory, bytes});
    }
}

}  // namespace varn
