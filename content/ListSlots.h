#pragma once
// The slots of a fixed-capacity list, made as the list first reaches them
// rather than all up front: most lists hold a handful of entries of a
// capacity of a hundred. A slot once made stays at its address until the
// list goes, as a slot of a fixed array would, so views into it (group lines
// point into the team list's paths and codes) never dangle.
#include <cstddef>
#include <memory>
#include <vector>

template <class Slot, std::size_t Capacity>
class ListSlots {
 public:
  static constexpr std::size_t kCapacity = Capacity;

  // Slot i, made (empty) with every slot before it when the list has not
  // reached it yet. i must be below the capacity.
  Slot& operator[](std::size_t i) {
    while (made_.size() <= i) made_.push_back(std::make_unique<Slot>());
    return *made_[i];
  }
  // A slot the list has reached: every slot below its count.
  const Slot& operator[](std::size_t i) const { return *made_[i]; }

  // Every slot empty again; the slots stay made.
  void Clear() {
    for (const std::unique_ptr<Slot>& slot : made_) *slot = Slot{};
  }

  std::size_t Made() const { return made_.size(); }

 private:
  std::vector<std::unique_ptr<Slot>> made_;
};
