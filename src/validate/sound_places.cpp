#include "validate/sound_places.h"

#include <nlohmann/json.hpp>

#include "flow/celebration.h"
#include "tap/prompts.h"
#include "tap/word_pictures.h"

namespace tb::validate {

void write_sound_places(const Registry& registry, std::ostream& out) {
    const auto name = [&](SoundId id) { return registry.sounds().name(id); };
    for (std::size_t i = 0; i < registry.kind_count(); ++i) {
        const ObjectKind& kind = registry.at(static_cast<KindId>(i));
        nlohmann::ordered_json line;
        if (kind.behaviour == &tap::kPromptBehaviour) {
            const auto& p = *static_cast<const tap::Prompt*>(kind.row);
            line["place"] = "prompt";
            line["object"] = kind.name;
            line["group"] = p.group;
            line["wait"] = tap::kPromptWait;
            line["sounds"] = nlohmann::json::array();
            line["delays"] = nlohmann::json::array();
            for (int s = 0; s < p.count; ++s) {
                line["sounds"].push_back(name(p.sounds[static_cast<std::size_t>(s)]));
                if (s + 1 < p.count)
                    line["delays"].push_back(p.delays[static_cast<std::size_t>(s)]);
            }
        } else if (kind.behaviour == &tap::kWordPictureBehaviour) {
            const auto& w = *static_cast<const tap::WordPicture*>(kind.row);
            line["place"] = "word picture";
            line["object"] = kind.name;
            line["sounds"] = {name(w.word)};
        } else {
            continue;
        }
        out << line.dump() << "\n";
    }
    nlohmann::ordered_json praise;
    praise["place"] = "praise";
    praise["sounds"] = nlohmann::json::array();
    for (const auto sound : flow::kPraiseVoices) praise["sounds"].push_back(sound);
    out << praise.dump() << "\n";
}

}  // namespace tb::validate
