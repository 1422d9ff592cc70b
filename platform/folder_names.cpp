/*
 * Lookups walk the table from the slot given by a name's upper-case hash to the first free slot,
 * comparing exact bytes to insert or erase and ignoring case for a match. Erasing only marks the
 * slot and counts the dead bytes, which a later insert may clear by rebuilding buffer and table
 * together. A rebuild moves names, so offsets taken before it no longer hold.
 */
#include "platform/folder_names.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "platform/dos_names.h"

namespace varn {

void FolderNames::insert(std::string_view name) {
    if (contains(name)) return;
    // Erased slots count as used, so half the table stays free and every walk ends. With 8 of 16
    // slots used, 18 > 16 rebuilds; an empty table does so at its first name.
    if ((used_slots_ + 1) * 2 > slots_.size() || erased_bytes_ > bytes_.size() / 2) rebuild();
    const auto start = static_cast<std::uint32_t>(bytes_.size());
    bytes_.append(name);
    bytes_.push_back('\0');
    place(start);
    ++names_;
}

void FolderNames::erase(std::string_view name) {
    const std::size_t slot = slot_of(name);
    if (slot == no_slot) return;
    // A free mark would end walks here and hide names placed further on.
    slots_[slot] = erased_slot;
    erased_bytes_ += name.size() + 1;
    --names_;
}

bool FolderNames::contains(std::string_view name) const {
    return slot_of(name) != no_slot;
}

std::string FolderNames::smallest_match(std::string_view name) const {
    if (slots_.empty()) return {};
    std::string_view smallest;
    bool found = false;
    // The walk goes on past a match, as another spelling may lie further along.
    for (std::size_t slot = first_slot(name); slots_[slot] != free_slot; slot = next_slot(slot)) {
        if (slots_[slot] == erased_slot) continue;
        const std::string_view held = name_at(slots_[slot]);
        if (same_text(held, name) && (!found || held < smallest)) {
            smallest = held;
            found = true;
        }
    }
    return std::string(smallest);
}

std::string_view FolderNames::name_at(std::uint32_t start) const {
    return bytes_.data() + start;
}

std::size_t FolderNames::slot_of(std::string_view name) const {
    if (slots_.empty()) return no_slot;
    for (std::size_t slot = first_slot(name); slots_[slot] != free_slot; slot = next_slot(slot)) {
        if (slots_[slot] != erased_slot && name_at(slots_[slot]) == name) return slot;
    }
    return no_slot;
}

std::size_t FolderNames::first_slot(std::string_view name) const {
    return std::hash<std::string>{}(upper_case(name)) & (slots_.size() - 1);
}

void FolderNames::place(std::uint32_t start) {
    std::size_t slot = first_slot(name_at(start));
    while (slots_[slot] != free_slot && slots_[slot] != erased_slot) slot = next_slot(slot);
    // A reused erased slot is already counted.
    if (slots_[slot] == free_slot) ++used_slots_;
    slots_[slot] = start;
}

void FolderNames::rebuild() {
    std::string bytes;
    bytes.reserve(bytes_.size() - erased_bytes_);
    for (const std::uint32_t start : slots_) {
        if (start == free_slot || start == erased_slot) continue;
        bytes.append(name_at(start));
        bytes.push_back('\0');
    }
    bytes_ = std::move(bytes);
    erased_bytes_ = 0;
    // Leaves room for the name being inserted: 8 names need 18 slots, rounded up to 32.
    slots_.assign(std::bit_ceil(std::max<std::size_t>(16, (names_ + 1) * 2)), free_slot);
    used_slots_ = 0;
    for (std::size_t start = 0; start < bytes_.size(); start += name_at(start).size() + 1)
        place(static_cast<std::uint32_t>(start));
}

}  // namespace varn
