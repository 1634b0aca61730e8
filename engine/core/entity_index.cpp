#include "engine/core/entity_index.h"

#include <algorithm>

namespace engine {

// Room for the entities of a busy scene and their lists, made once: a run
// creates and frees entities all the time, and lists that have to grow again
// and again would allocate in the middle of it.
constexpr std::size_t kEntityRoom = 256;
constexpr std::size_t kListRoom = 32;

EntityIndex::EntityIndex() {
    owned_.reserve(kEntityRoom);
    to_prune_.reserve(kListRoom);
}
EntityIndex::~EntityIndex() = default;

const EntityIndex::List* EntityIndex::list(const TypeInfo& t) const {
    return t.slot < lists_.size() ? lists_[t.slot].get() : nullptr;
}

EntityIndex::List& EntityIndex::list_for(const TypeInfo& t) {
    if (t.slot >= lists_.size()) lists_.resize(t.slot + 1);
    auto& l = lists_[t.slot];
    if (!l) {
        l = std::make_unique<List>();
        l->members.reserve(t.parent ? kListRoom : kEntityRoom);
        by_name_[t.name].push_back(&t);
    }
    return *l;
}

Entity& EntityIndex::add(std::unique_ptr<Entity> e) {
    Entity& ref = *e;
    owned_.push_back(std::move(e));
    for (const TypeInfo* t = &ref.entity_type(); t; t = t->parent) {
        List& l = list_for(*t);
        l.members.push_back(&ref);
        ++l.live;
    }
    if (ref.removed()) forget(ref);  // removed before it was handed over
    return ref;
}

void EntityIndex::forget(const Entity& e) {
    for (const TypeInfo* t = &e.entity_type(); t; t = t->parent) {
        List& l = *lists_[t->slot];
        --l.live;
        if (!l.has_removed) {
            l.has_removed = true;
            to_prune_.push_back(&l);
        }
    }
}

void EntityIndex::prune() {
    if (to_prune_.empty()) return;
    // The lists first: they read the marks of entities freed below.
    for (List* l : to_prune_) {
        std::erase_if(l->members, [](const Entity* e) { return e->removed(); });
        l->has_removed = false;
    }
    to_prune_.clear();
    std::erase_if(owned_, [](const std::unique_ptr<Entity>& e) { return e->removed(); });
}

Entity* EntityIndex::first(const TypeInfo& t) const {
    const List* l = list(t);
    if (!l || l->live == 0) return nullptr;
    for (Entity* e : l->members)
        if (!e->removed()) return e;
    return nullptr;
}

Entity* EntityIndex::first_named(const std::string& type_name) const {
    auto it = by_name_.find(type_name);
    if (it == by_name_.end()) return nullptr;
    // Types of separate parts of a program may share a name: the earliest
    // created entity of any of them, as a walk of every entity would meet it.
    Entity* best = nullptr;
    for (const TypeInfo* t : it->second) {
        Entity* e = first(*t);
        if (e && (!best || e->id() < best->id())) best = e;
    }
    return best;
}

Entity* EntityIndex::by_id(std::uint64_t id) const {
    const List* every = list(Entity::static_type());
    if (!every) return nullptr;
    const auto& m = every->members;
    auto it = std::lower_bound(m.begin(), m.end(), id, [](const Entity* e, std::uint64_t want) { return e->id() < want; });
    if (it == m.end() || (*it)->id() != id || (*it)->removed()) return nullptr;
    return *it;
}

std::size_t EntityIndex::count(const TypeInfo& t) const {
    const List* l = list(t);
    return l ? l->live : 0;
}

}  // namespace engine
