#include "platform/sort_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <utility>

namespace varn {
namespace {

constexpr std::size_t small_page = 4096;
constexpr std::size_t huge_page = std::size_t{2} << 20;
// Smaller arrays come from the heap. Larger ones are mapped and kept for the next sort: a sort
// of the index of 100,000 customers would otherwise take some 800 fresh pages each time for
// its line starts, entries and output pieces, each a fault, and the team's faults contend.
constexpr std::size_t least_mapped = std::size_t{64} << 10;
// From two huge pages on, memory is taken in whole huge pages: a little more, for far fewer
// faults and translations. Smaller arrays are read in order, so their translations cost little,
// and where the system's memory is cut up, finding a huge page costs more than it saves.
constexpr std::size_t least_in_huge_pages = 2 * huge_page;

std::size_t rounded_up(std::size_t bytes, std::size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}

// What is kept between sorts: enough for the arrays of a sort of the index of 200,000
// customers. Fresh pages cost the system finding and clearing them, and giving them back
// interrupts every core the sort's team ran on, a good part of a sort of an index, which the
// program sorts again and again.
constexpr std::size_t most_kept = std::size_t{32} << 20;
constexpr std::size_t most_kept_in_one = std::size_t{16} << 20;
constexpr std::size_t kept_slots = 8;

struct Mapping {
    void* memory = nullptr;
    std::size_t bytes = 0;
};

void unmap(const Mapping& mapping) {
    if (mapping.memory != nullptr) ::munmap(mapping.memory, mapping.bytes);
}

// The mappings kept from one sort for the next; a slot without bytes is empty.
class Kept {
  public:
    // The smallest kept mapping that holds `bytes`. Where none does, a larger sort has begun,
    // and all of them are given back, so that they do not raise its peak.
    Mapping take(std::size_t bytes) {
        std::array<Mapping, kept_slots> given_back{};
        Mapping found;
        {
            const std::lock_guard lock(mutex_);
            Mapping* best = nullptr;
            for (Mapping& slot : slots_) {
                if (slot.bytes >= bytes && (best == nullptr || slot.bytes < best->bytes)) {
                    best = &slot;
                }
            }
            if (best != nullptr) {
                found = emptied(*best);
            } else {
                std::transform(slots_.begin(), slots_.end(), given_back.begin(),
                               [this](Mapping& slot) { return emptied(slot); });
            }
        }
        std::for_each(given_back.begin(), given_back.end(), unmap);
        return found;
    }

    // Keeps the mapping, where need be in the place of smaller ones, which are given back; else
    // gives it back.
    void keep(Mapping mapping) {
        std::array<Mapping, kept_slots> given_back{};
        if (mapping.bytes <= most_kept_in_one) {
            const std::lock_guard lock(mutex_);
            for (std::size_t at = 0; at < kept_slots && !has_room(mapping.bytes); ++at) {
                if (slots_[at].bytes < mapping.bytes) given_back[at] = emptied(slots_[at]);
            }
            if (has_room(mapping.bytes)) {
                total_ += mapping.bytes;
                *empty_slot() = std::exchange(mapping, {});
            }
        }
        unmap(mapping);
        std::for_each(given_back.begin(), given_back.end(), unmap);
    }

  private:
    Mapping emptied(Mapping& slot) {
        total_ -= slot.bytes;
        return std::exchange(slot, {});
    }
    Mapping* empty_slot() {
        return std::find_if(slots_.begin(), slots_.end(),
                            [](const Mapping& slot) { return slot.bytes == 0; });
    }
    bool has_room(std::size_t bytes) {
        return total_ + bytes <= most_kept && empty_slot() != slots_.end();
    }

    std::mutex mutex_;
    std::array<Mapping, kept_slots> slots_{};  // guarded by mutex_
    std::size_t total_ = 0;                    // the bytes of all slots
};

Kept& kept() {
    static Kept mappings;
    return mappings;
}

void* map(std::size_t bytes) {
    void* mapped =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    return mapped;
}

// A mapping of whole huge pages aligned to one, so that every huge page of it can be one.
void* map_huge(std::size_t bytes) {
    void* mapped = map(bytes + huge_page);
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
    if (bytes < least_mapped) return {::operator new(bytes), bytes};
    const bool huge = bytes >= least_in_huge_pages;
    const std::size_t whole = rounded_up(bytes, huge ? huge_page : small_page);
    if (const Mapping found = kept().take(whole); found.memory != nullptr) {
        return {found.memory, found.bytes};
    }
    return {huge ? map_huge(whole) : map(whole), whole};
}

void free_sort_memory(void* memory, std::size_t bytes) {
    if (memory == nullptr) return;
    if (bytes < least_mapped) {
        ::operator delete(memory);
    } else {
        kept().keep({memory, bytes});
    }
}

}  // namespace varn
