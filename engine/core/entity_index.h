#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/entity_view.h"

namespace engine {

// The world's entities: owned in creation order, and listed by type, parent
// types included, so that finding by type reads only the entities of that type.
// Every entity is in the list of the base type, which is ordered by id as ids
// grow with creation, so that list also finds by id.
//
// A removed entity stays listed, marked, until prune() frees it between steps;
// until then every answer here skips it.
class EntityIndex {
public:
    EntityIndex();
    ~EntityIndex();
    EntityIndex(const EntityIndex&) = delete;
    EntityIndex& operator=(const EntityIndex&) = delete;

    // Lists the entity last, under its type and every parent type.
    Entity& add(std::unique_ptr<Entity> e);
    // The entity was just marked removed: it no longer counts.
    void forget(const Entity& e);
    // Frees the removed entities.
    void prune();

    Entity* first(const TypeInfo& t) const;
    Entity* first_named(const std::string& type_name) const;  // the type or a parent type
    Entity* by_id(std::uint64_t id) const;
    std::size_t count(const TypeInfo& t) const;
    std::size_t size() const { return count(Entity::static_type()); }

    template <class T>
    EntityView<T> of(const TypeInfo& t) const {
        const List* l = list(t);
        return EntityView<T>(l ? &l->members : nullptr);
    }

private:
    struct List {
        std::vector<Entity*> members;  // creation order, removed ones until pruned
        std::size_t live = 0;
        bool has_removed = false;
    };

    const List* list(const TypeInfo& t) const;
    List& list_for(const TypeInfo& t);

    std::vector<std::unique_ptr<Entity>> owned_;  // creation order
    // By TypeInfo::slot; a list is made for the first entity of its type and
    // never moves, so that views may hold it while others are made.
    std::vector<std::unique_ptr<List>> lists_;
    std::unordered_map<std::string, std::vector<const TypeInfo*>> by_name_;  // types met, by name
    std::vector<List*> to_prune_;
};

}  // namespace engine
