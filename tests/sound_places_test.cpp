// The list of where each recording is played, content/sound-places.jsonl, is what the game
// itself says: the voice script reads it to fit each recording into the gap its prompt leaves.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "validate/sound_places.h"

namespace tb::test {
namespace {

TEST(SoundPlaces, TheSavedListIsTheGames) {
    std::ostringstream game;
    validate::write_sound_places(game_registry(), game);
    std::ifstream in(std::string(TB_SOURCE_DIR) + "/content/sound-places.jsonl");
    ASSERT_TRUE(in) << "content/sound-places.jsonl is missing";
    std::ostringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str(), game.str())
        << "content/sound-places.jsonl is out of date: write it again with "
           "scripts/sim --sound-places > content/sound-places.jsonl";
}

// Every prompt's delays are the gaps between its sounds, one fewer than its sounds.
TEST(SoundPlaces, EveryPromptHasOneDelayBetweenTwoSounds) {
    std::ostringstream game;
    validate::write_sound_places(game_registry(), game);
    std::istringstream lines(game.str());
    int prompts = 0, praise = 0, words = 0;
    for (std::string line; std::getline(lines, line);) {
        const auto place = nlohmann::json::parse(line);
        if (place["place"] == "prompt") {
            ++prompts;
            EXPECT_EQ(place["delays"].size() + 1, place["sounds"].size()) << line;
        } else if (place["place"] == "praise") {
            ++praise;
            EXPECT_EQ(place["sounds"].size(), 8u) << line;
        } else {
            EXPECT_EQ(place["place"], "word picture") << line;
            ++words;
        }
    }
    EXPECT_EQ(prompts, 259 + 73);  // and the 73 tracing rooms' prompts
    EXPECT_EQ(praise, 1);
    EXPECT_EQ(words, 40);
}

}  // namespace
}  // namespace tb::test
