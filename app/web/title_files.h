// What the page waits for behind the loading bar before the title shows: the pictures the start
// room shows when it opens, and the sounds decoded before the first tap (the click and the "no",
// so that the first tap is heard). The page asks for these by number (tb_assets); the site's
// index.html names the same files as preload hints, so that the browser fetches them alongside
// the module instead of a round trip after it (title-files, make-site).
#pragma once

#include <string>
#include <vector>

#include "runtime/content.h"
#include "runtime/registry.h"
#include "scene.h"

namespace tb::web {

// The sounds fetched and decoded before the title shows, by number.
std::vector<SoundId> early_sounds(const Registry& registry, const Content& content);

// The site's paths of the files above: "content/<picture>" and "sounds/<recording>", pictures
// first, each once.
std::vector<std::string> title_files(const Registry& registry, const Content& content,
                                     const Scene& scene);

}  // namespace tb::web
