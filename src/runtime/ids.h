// Compact ids for the names the game and its content use. Every name is resolved to one of
// these once, when the objects are defined or the content is loaded; nothing compares names
// while a frame runs.
#pragma once

#include <cstdint>

namespace tb {

using KindId = std::uint16_t;   // an object (`obj_...`, `spr_spell_alphabet_...`)
using SoundId = std::uint16_t;  // a recording (`snd_...`)
using RoomRef = std::uint16_t;  // a room name that the game's objects name (`rm_...`)
using SpriteId = std::int32_t;  // a sprite of the loaded content
using InstanceId = std::uint32_t;

inline constexpr SpriteId kNoSprite = -1;

}  // namespace tb
