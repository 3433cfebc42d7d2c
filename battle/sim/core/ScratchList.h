#pragma once
// A list borrowed for one search and given back with its buffer, so that searches made again and
// again (every frame, by every skill) stop allocating once the buffers have grown. Borrowing
// nests: a search made while another's list is out borrows a second one. The buffers are per
// thread; only their capacity outlives a borrow, never their contents.
//
//   ScratchList<Unit*> found;
//   TargetSearch::FindTargetInto(*found, ...);
#include <algorithm>
#include <utility>
#include <vector>

// `to` made a copy of `from`, growing its buffer at least twofold (and to 16 at first) when it is
// too small: a copy assignment grows it to the exact size, again at every larger list.
template <class T>
void CopyKeepingRoom(std::vector<T>& to, const std::vector<T>& from) {
    if (to.capacity() < from.size()) to.reserve(std::max({from.size(), 2 * to.capacity(), size_t{16}}));
    to.assign(from.begin(), from.end());
}

template <class T>
class ScratchList {
public:
    ScratchList() {
        std::vector<std::vector<T>>& spare = Spare();
        if (!spare.empty()) {
            m_list = std::move(spare.back());
            spare.pop_back();
        }
    }
    ~ScratchList() {
        m_list.clear();
        Spare().push_back(std::move(m_list));
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    std::vector<T>& operator*() { return m_list; }
    std::vector<T>* operator->() { return &m_list; }

private:
    static std::vector<std::vector<T>>& Spare() {
        thread_local std::vector<std::vector<T>> spare;
        return spare;
    }
    std::vector<T> m_list;
};
