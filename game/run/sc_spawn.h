#pragma once

namespace game {

class o_controller;

enum class GroupKind { Pair, Single };

// Rolls the kind of the next group: a single group one time in five, never two
// single groups in a row.
GroupKind sc_group_kind(o_controller& c);

// The next group beyond the right edge, with its coin pattern on every second group.
void sc_spawn(o_controller& c);

// The scene's first two groups, without coins.
void sc_spawn_initial(o_controller& c);

}  // namespace game
