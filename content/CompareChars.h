#pragma once
// The character order of every name sort: the low 8 bits of each character
// compared as a signed byte, so bytes 0x80-0xFF sort before NUL, NUL before
// the printable range, and upper case before lower case.
#include <span>
#include <utility>

// 1 when a's byte is the smaller, -1 when the larger, 0 when equal.
int CompareChars(char16_t a, char16_t b);

// CompareChars of the first position where the two names differ, over their
// common length; 0 when they agree everywhere.
int CompareNames(std::span<const char16_t> a, std::span<const char16_t> b);

// The lists' selection sort of their first count slots, ascending by each
// slot's `name` compared with CompareNames: a later slot becomes the
// candidate only when the candidate's name is the greater, so of equal names
// the earlier candidate stays. Not stable: a swap can move a slot behind an
// equal-named one. Slots are swapped by content and stay where they are.
template <class Slots>
void SelectionSortByName(Slots& slots, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t candidate = i;
    for (std::size_t k = i + 1; k < count; ++k) {
      if (CompareNames(slots[candidate].name, slots[k].name) == -1) candidate = k;
    }
    if (candidate != i) std::swap(slots[i], slots[candidate]);
  }
}

template <class Slot>
void SelectionSortByName(std::span<Slot> slots) {
  SelectionSortByName(slots, slots.size());
}
