#pragma once
// The one sort of the deterministic battle.
//
// A depth-limited quicksort (median of three, Hoare partition, recursion into the part that is not
// larger, heap sort once 32 rounds are used up) whose order for equal elements follows from these
// exact steps; every peer and the server's battle check must put equal elements in the same
// order, so none of the steps, constants or comparison directions may change. Never replace it by
// std::sort or a stable sort.
//
// A comparer is any callable taking two elements and returning a signed 32-bit integer (negative:
// first before second, 0: equal, positive: after); it must be a consistent total order. The
// partition scans also stop at the ends of the range (tested after each comparison, so the sequence
// of comparisons is unchanged), so a broken comparer gives some order instead of reading outside
// the array; with a consistent comparer those bounds are never reached.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class XArray {
public:
    template <class T>
    class FunctorComparer {
    public:
        std::function<int32_t(const T&, const T&)> comparison;

        FunctorComparer() = default;
        explicit FunctorComparer(std::function<int32_t(const T&, const T&)> c) : comparison(std::move(c)) {}

        int32_t Compare(const T& x, const T& y) const { return comparison(x, y); }
        int32_t operator()(const T& x, const T& y) const { return comparison(x, y); }
        explicit operator bool() const { return static_cast<bool>(comparison); }
    };

    template <class T, class Comparer>
    class ArraySortHelper {
    public:
        // Sorts keys[left..right], both ends included.
        static void DepthLimitedQuickSort(T* keys, int32_t left, int32_t right, const Comparer& comparer,
                                          int32_t depthLimit) {
            do {
                if (depthLimit == 0) {
                    Heapsort(keys, left, right, comparer);
                    return;
                }
                int32_t i = left;
                int32_t j = right;
                const int32_t middle = i + ((j - i) >> 1);
                SwapIfGreater(keys, comparer, left, middle);
                SwapIfGreater(keys, comparer, left, right);
                SwapIfGreater(keys, comparer, middle, right);
                const T x = keys[middle];
                do {
                    while (comparer(keys[i], x) < 0 && i < right) ++i;
                    while (comparer(x, keys[j]) < 0 && j > left) --j;
                    if (i > j) break;
                    if (i < j) std::swap(keys[i], keys[j]);
                    ++i;
                    --j;
                } while (i <= j);
                --depthLimit;
                if (j - left <= right - i) {
                    if (left < j) DepthLimitedQuickSort(keys, left, j, comparer, depthLimit);
                    left = i;
                } else {
                    if (i < right) DepthLimitedQuickSort(keys, i, right, comparer, depthLimit);
                    right = j;
                }
            } while (left < right);
        }

        // Sorts keys[lo..hi] with a 1-based max-heap stored from keys[lo].
        static void Heapsort(T* keys, int32_t lo, int32_t hi, const Comparer& comparer) {
            const int32_t n = hi - lo + 1;
            for (int32_t i = n / 2; i >= 1; --i) DownHeap(keys, i, n, lo, comparer);
            for (int32_t i = n; i > 1; --i) {
                Swap(keys, lo, lo + i - 1);
                DownHeap(keys, 1, i - 1, lo, comparer);
            }
        }

        static void DownHeap(T* keys, int32_t i, int32_t n, int32_t lo, const Comparer& comparer) {
            T d = keys[lo + i - 1];
            while (i <= n / 2) {
                int32_t child = 2 * i;
                // The right child only when strictly greater.
                if (child < n && comparer(keys[lo + child - 1], keys[lo + child]) < 0) ++child;
                if (!(comparer(d, keys[lo + child - 1]) < 0)) break;
                keys[lo + i - 1] = keys[lo + child - 1];
                i = child;
            }
            keys[lo + i - 1] = std::move(d);
        }

        static void SwapIfGreater(T* keys, const Comparer& comparer, int32_t a, int32_t b) {
            if (a != b && comparer(keys[a], keys[b]) > 0) std::swap(keys[a], keys[b]);
        }

        static void Swap(T* keys, int32_t i, int32_t j) {
            if (i != j) std::swap(keys[i], keys[j]);
        }
    };

    // Sorts array[index .. index + length - 1] in place. The battle always sorts a whole array from
    // index 0, where this is the range [0, length - 1].
    template <class T, class Comparer>
    static void XSort(T* array, int32_t index, int32_t length, const Comparer& comparer) {
        if (length < 2) return;
        ArraySortHelper<T, Comparer>::DepthLimitedQuickSort(array, index, index + length - 1, comparer, 32);
    }

    // As above on a vector; a range that does not lie inside the vector is left unsorted.
    template <class T, class Comparer>
    static void XSort(std::vector<T>& array, int32_t index, int32_t length, const Comparer& comparer) {
        if (index < 0 || length < 2 || static_cast<int64_t>(index) + length > static_cast<int64_t>(array.size())) {
            return;
        }
        XSort(array.data(), index, length, comparer);
    }

    // The whole vector, with a comparison (any callable, a function pointer or a std::function)
    // wrapped in a FunctorComparer. An empty comparison leaves the vector as it is.
    template <class T, class Comparison>
    static void XSort(std::vector<T>& array, Comparison&& comparison) {
        const FunctorComparer<T> comparer(
            std::function<int32_t(const T&, const T&)>(std::forward<Comparison>(comparison)));
        if (!comparer || array.size() < 2) return;
        XSort(array, 0, static_cast<int32_t>(array.size()), comparer);
    }
};
