// The newest audio requests, oldest first, in a ring of fixed capacity: once the ring is full, a
// steady stream of sounds (every shot of a fire fight) replaces the oldest in place and
// allocates nothing. Reads like a sequence: size, index, range-for.
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

#include "platform/audio/mapped_pages.h"

namespace platform {

template <typename T>
class RequestRing {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    const_iterator(const RequestRing* ring, std::size_t i) : ring_(ring), i_(i) {}
    const T& operator*() const { return (*ring_)[i_]; }
    const T* operator->() const { return &(*ring_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++i_;
      return before;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    const RequestRing* ring_;
    std::size_t i_;
  };

  // Keeps the newest `capacity` entries; 0 keeps none.
  explicit RequestRing(std::size_t capacity) : capacity_(capacity) {}

  // Adds the newest entry, replacing the oldest when full. The storage for the whole capacity
  // is made on first use.
  void push(const T& value) {
    if (capacity_ == 0) return;
    if (ring_.size() < capacity_) {  // still filling: nothing dropped yet, start_ is 0
      if (ring_.capacity() < capacity_) ring_.reserve(capacity_);
      ring_.push_back(value);
      return;
    }
    ring_[start_] = value;
    start_ = (start_ + 1) % capacity_;
  }
  // Keeps the storage, so refilling allocates nothing.
  void clear() {
    ring_.clear();
    start_ = 0;
  }

  std::size_t size() const { return ring_.size(); }
  bool empty() const { return ring_.empty(); }
  // Oldest first.
  const T& operator[](std::size_t i) const { return ring_[(start_ + i) % ring_.size()]; }
  const T& back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

 private:
  std::vector<T, MappedPages<T>> ring_;  // its size is the count kept
  std::size_t capacity_;
  std::size_t start_ = 0;  // the oldest entry once the ring is full
};

}  // namespace platform
