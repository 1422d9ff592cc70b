#pragma once
// The large arrays of a sort: its text, the line starts and the entries it orders. They are
// left uninitialised, as the sort writes every element before reading it, and a large one is
// asked for in huge pages where the system grants them: the sort reads its text in another
// order than it lies in, and on small pages most of those reads wait for the translation of
// their address.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

namespace varn {

// Memory of at least `bytes`, and how much it is; bytes of 0 give none. Throws std::bad_alloc.
std::pair<void*, std::size_t> allocate_sort_memory(std::size_t bytes);
// Gives back what allocate_sort_memory() gave; blocks of 64 KiB or more, up to 32 MiB in all,
// are kept for the next sort rather than given back to the system.
void free_sort_memory(void* memory, std::size_t bytes);

template <typename T>
class SortArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

  public:
    SortArray() = default;
    explicit SortArray(std::size_t size) { resize(size); }
    ~SortArray() { free_sort_memory(data_, bytes_); }
    SortArray(SortArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          bytes_(std::exchange(other.bytes_, 0)) {}
    SortArray& operator=(SortArray other) noexcept {
        swap(other);
        return *this;
    }
    void swap(SortArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(bytes_, other.bytes_);
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return bytes_ / sizeof(T); }
    T& operator[](std::size_t at) { return data_[at]; }
    const T& operator[](std::size_t at) const { return data_[at]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

    // Room for at least `capacity` elements, keeping those there.
    void reserve(std::size_t capacity) {
        if (capacity <= this->capacity()) return;
        const auto [memory, bytes] = allocate_sort_memory(capacity * sizeof(T));
        if (size_ > 0) std::memcpy(memory, data_, size_ * sizeof(T));
        free_sort_memory(data_, bytes_);
        data_ = static_cast<T*>(memory);
        bytes_ = bytes;
    }
    // New elements are uninitialised; growing beyond the capacity at least doubles it.
    void resize(std::size_t size) {
        if (size > capacity()) reserve(std::max(size, 2 * capacity()));
        size_ = size;
    }
    void push_back(const T& element) {
        if (size_ == capacity()) reserve(std::max<std::size_t>(1, 2 * capacity()));
        data_[size_++] = element;
    }
    void erase_front(std::size_t count) {
        std::memmove(data_, data_ + count, (size_ - count) * sizeof(T));
        size_ -= count;
    }

  private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t bytes_ = 0;  // of the memory held
};

// The bytes of a text held in a SortArray.
inline std::string_view view(const SortArray<char>& text) {
    return {text.data(), text.size()};
}

}  // namespace varn
