#include "title_files.h"

#include "parents/sound_kinds.h"

namespace tb::web {

std::vector<SoundId> early_sounds(const Registry& registry, const Content& content) {
    std::vector<SoundId> out;
    for (std::string_view name : parents::kEffectSounds) {
        const auto id = registry.find_sound(name);
        if (id && content.sound_files.count(std::string(name))) out.push_back(*id);
    }
    return out;
}

std::vector<std::string> title_files(const Registry& registry, const Content& content,
                                     const Scene& scene) {
    std::vector<std::string> out;
    for (int i = 0; i < scene.first_pictures(); ++i)
        out.push_back("content/" + scene.pictures()[i]);
    for (SoundId id : early_sounds(registry, content))
        out.push_back("sounds/" + content.sound_files.at(std::string(registry.sounds().name(id))));
    return out;
}

}  // namespace tb::web
