// Large tables read at random (the name table, the rules) cost a page fault
// per 4 KiB when first written and an address-translation miss per lookup.
// Backed by 2 MiB pages they cost a fraction of both.
#pragma once

#include <cstddef>
#include <vector>

namespace torv::kb {

/// Asks the system to back the whole 2 MiB pages inside [p, p + bytes) with
/// huge pages. A hint: ignored where unsupported or for small buffers. Best
/// given before the memory is first written.
void adviseHugePages(const void* p, std::size_t bytes);

/// Reserves room for `n` elements and gives the hint for it.
template <class T>
void reserveHuge(std::vector<T>& v, std::size_t n) {
    v.reserve(n);
    adviseHugePages(v.data(), v.capacity() * sizeof(T));
}

}  // namespace torv::kb
