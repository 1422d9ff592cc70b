#pragma once
// The names of one folder, held compactly, as a data folder of hundreds of thousands of files
// needs: their bytes one after another in one buffer, and an open-addressed table of where each
// starts, hashed without regard to case so that all spellings of a name are found together.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varn {

class FolderNames {
  public:
    // A name of the folder; one it already holds is not held twice.
    void insert(std::string_view name);
    // The name as spelt; nothing when it is not held.
    void erase(std::string_view name);
    bool contains(std::string_view name) const;
    // The smallest in byte order of the names equal to name without regard to case; empty when
    // there is none.
    std::string smallest_match(std::string_view name) const;

  private:
    // Where no name is, and where a name was: a lookup goes on past the latter.
    static constexpr std::uint32_t free_slot = UINT32_MAX;
    static constexpr std::uint32_t erased_slot = UINT32_MAX - 1;

    static constexpr std::size_t no_slot = SIZE_MAX;

    std::string_view name_at(std::uint32_t start) const;
    std::size_t slot_of(std::string_view name) const;  // the exact spelling's, or no_slot
    std::size_t first_slot(std::string_view name) const;
    std::size_t next_slot(std::size_t slot) const { return (slot + 1) & (slots_.size() - 1); }
    void place(std::uint32_t start);  // in the first slot of its sequence not holding a name
    void rebuild();                   // the erased names dropped, the table sized to the rest

    std::string bytes_;                 // each name ended by '\0', which no name holds
    std::vector<std::uint32_t> slots_;  // a power of two of them, at most half in use
    std::size_t used_slots_ = 0;        // holding a name or erased
    std::size_t names_ = 0;
    std::size_t erased_bytes_ = 0;
};

}  // namespace varn
