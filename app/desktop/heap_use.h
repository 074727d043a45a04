// How the C library's heap gives memory back. The game's large blocks (a picture's raster, a
// decoded voice) come and go as rooms change; left to itself glibc raises its threshold for
// taking such blocks straight from the system after the first is freed, and later ones then
// stay in a heap that fragments and is never given back. With a fixed threshold every large
// block is returned to the system when it is freed. Elsewhere this does nothing.
#pragma once

namespace tb::desktop {

// Before the first large block is made.
void keep_large_blocks_apart();

}  // namespace tb::desktop
