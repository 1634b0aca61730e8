#pragma once

#include <cstddef>

namespace engine {

// How the program's memory stays flat over a long play. The pictures, their
// turned and scaled copies and the lines of text come and go with the scenes;
// where the C library carves them from its heaps, the holes they leave are
// filled by smaller blocks and the heaps only grow: the peak of resident
// memory crept up by 5 to 10 MB over the first hundred thousand frames, though
// what was alive stayed the same.

// Blocks of at least kApartBytes (an image, a large copy of a sprite, a long
// line of text) get pages of their own, handed back when they are freed.
// glibc starts at this threshold but moves it up to the largest block freed
// (32 MB at most), after which every picture is carved from the heaps: it is
// held where it starts, once, before the first picture is made. glibc only;
// elsewhere nothing.
inline constexpr std::size_t kApartBytes = std::size_t{128} << 10;
void keep_large_blocks_apart();

// Hands the pages of the heaps' free holes back to the system (glibc: the
// main heap's and the decoding threads'). Called when a scene's pictures have
// been let go and before the first of the next scene's is decoded, so that
// they are made in fresh pages.
void give_back_free_pages();

}  // namespace engine
