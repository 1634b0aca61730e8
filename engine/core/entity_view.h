#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include "engine/core/entity.h"

namespace engine {

// The entities of one type (or every entity) in creation order, read in place
// from the world's index, as a handler walks them. The view ends where the
// index ended when it was taken: entities created while it is walked, of its
// type too, are not in it, and its place in the index is looked up at every
// step, so the index may grow under it. Entities removed before they are
// reached are skipped. A view is for walking within one step; one to keep
// across steps is copied with to_vector().
template <class T>
class EntityView {
public:
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;  // it hands out values, not references
        using iterator_concept = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using reference = T*;

        iterator() = default;
        T* operator*() const { return static_cast<T*>((*list_)[i_]); }
        iterator& operator++() {
            ++i_;
            settle();
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

    private:
        friend class EntityView;
        iterator(const std::vector<Entity*>* list, std::size_t i, std::size_t end) : list_(list), i_(i), end_(end) {
            settle();
        }
        void settle() {
            while (i_ < end_ && (*list_)[i_]->removed()) ++i_;
        }

        const std::vector<Entity*>* list_ = nullptr;
        std::size_t i_ = 0, end_ = 0;
    };

    // No entities.
    EntityView() = default;
    // The entities of list as it is now; null for a type no entity ever had.
    explicit EntityView(const std::vector<Entity*>* list) : list_(list), end_(list ? list->size() : 0) {}

    iterator begin() const { return iterator(list_, 0, bound()); }
    iterator end() const { return iterator(list_, bound(), bound()); }
    bool empty() const { return begin() == end(); }
    std::size_t size() const { return static_cast<std::size_t>(std::distance(begin(), end())); }
    std::vector<T*> to_vector() const { return std::vector<T*>(begin(), end()); }

private:
    // The world frees removed entities only between steps; a view kept past
    // that never reads beyond what is left.
    std::size_t bound() const { return list_ ? std::min(end_, list_->size()) : 0; }

    const std::vector<Entity*>* list_ = nullptr;
    std::size_t end_ = 0;
};

}  // namespace engine
