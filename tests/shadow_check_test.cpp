// The content is refused when a room holds a shadow that no piece in that room fits, since its
// board could never be completed.
#include "support.h"

namespace tb::test {
namespace {

// Builds small contents whose rooms mix pieces and shadows, loads each one and checks whether it
// is accepted. A refusal has to be a ContentError that names the room, the shadow and the file.
// The second test then loads the game's own content under the same kind of room checks.
TEST(ShadowCheck, AShadowNeedsAPieceInItsRoomThatFitsIt) {
    struct Case {
        std::string name;
        std::vector<FixtureRoom> rooms;
        std::string refused_shadow;  // empty: accepted
        std::string room;            // where it was refused
    };
    // The rule runs one way: a shadow needs a piece, but a piece may stand without a shadow. One
    // piece can serve two shadows, as obj_spell_alpha_l_2 does for both copies of l. A similar
    // name is not enough: number 1 does not fit the shadow of 10.
    const std::vector<Case> cases{
        {"piece and shadow",
         {{"rm_a", {{"obj_ant_color", 100, 100}, {"obj_ant_shadow", 300, 100}}}},
         "",
         ""},
        {"pieces without shadows",
         {{"rm_a", {{"obj_ant_color", 100, 100}, {"obj_shadow_number_color_3", 300, 100}}}},
         "",
         ""},
        {"a shadow alone", {{"rm_a", {{"obj_ant_shadow", 300, 100}}}}, "obj_ant_shadow", "rm_a"},
        {"a piece of the same group but another shadow",
         {{"rm_a", {{"obj_bee_color", 100, 100}, {"obj_ant_shadow", 300, 100}}}},
         "obj_ant_shadow",
         "rm_a"},
        {"the piece stands in another room",
         {{"rm_a", {{"obj_num_seq_star_color_03", 100, 100}}},
          {"rm_b", {{"obj_num_seq_star_shadow_03", 300, 100}}}},
         "obj_num_seq_star_shadow_03",
         "rm_b"},
        {"number 1 does not fit the shadow of 10",
         {{"rm_a", {{"obj_shadow_number_color_1", 100, 100}, {"obj_shadow_number_10", 300, 100}}}},
         "obj_shadow_number_10",
         "rm_a"},
        {"a doubled letter's piece fits both copies",
         {{"rm_a",
           {{"obj_spell_alpha_l_2", 100, 100},
            {"obj_spell_shadow_l", 300, 100},
            {"obj_spell_shadow_l_2", 500, 100}}}},
         "",
         ""},
        {"the second copy needs the doubled letter's piece",
         {{"rm_a", {{"obj_spell_alpha_a", 100, 100}, {"obj_spell_shadow_g_2", 300, 100}}}},
         "obj_spell_shadow_g_2",
         "rm_a"},
        {"the sets do not fit one another",
         {{"rm_a", {{"obj_spell_alpha_e_2", 100, 100}, {"spr_spell_alphabet_shadow_e", 300, 100}}}},
         "spr_spell_alphabet_shadow_e",
         "rm_a"},
    };
    for (const Case& c : cases) {
        // Adds the name of the case to a failure reported in this turn of the loop.
        SCOPED_TRACE(c.name);
        // Starts from a fixture without rooms and appends the rooms of the case by hand, keeping
        // the rest of the document as fixture() makes it.
        json doc = json::parse(fixture({}));
        for (const FixtureRoom& r : c.rooms) {
            json room = {{"name", r.name}, {"width", 800}, {"height", 600}, {"speed", 60}};
            room["instances"] = json::array();
            for (const Put& p : r.instances)
                room["instances"].push_back(
                    {{"object", p.object}, {"x", p.x}, {"y", p.y}, {"sprite", p.sprite}});
            doc["rooms"].push_back(room);
        }
        try {
            load_fixture(doc.dump());
            // Reached only when the load did not throw, which is right just for cases that name no
            // shadow.
            EXPECT_TRUE(c.refused_shadow.empty()) << "accepted";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            // Has to come before the searches below: an empty shadow name is found in every text,
            // so a wrong refusal would pass that search. A failure here ends the whole test, and
            // later cases do not run.
            ASSERT_FALSE(c.refused_shadow.empty()) << "refused: " << what;
            // The room matters when there are several: with the piece in rm_a and the shadow in
            // rm_b, the message must name rm_b.
            EXPECT_NE(what.find("room " + c.room), std::string::npos) << what;
            EXPECT_NE(what.find(c.refused_shadow), std::string::npos) << what;
            EXPECT_NE(what.find("fixture.json"), std::string::npos) << what;
        }
    }
}

TEST(ShadowCheck, TheGameContentKeepsTheRule) {
    // With an empty list of checks the load below could succeed without testing the rule at all.
    EXPECT_FALSE(game_room_checks().empty());
    EXPECT_NO_THROW(load_content_file(builtin_content_path(), game_registry(), game_room_checks()));
}

}  // namespace
}  // namespace tb::test
