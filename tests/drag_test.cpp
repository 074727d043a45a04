// Drag boards played as a child plays them: pieces pressed, dragged and let go over shadows,
// through the replay driver, on small fixture boards.
#include <map>

#include "drag/piece.h"
#include "drag_support.h"

namespace tb::test {
namespace {

TEST(PictureBoard, CompletesAtTheThirdDropWithoutPraise) {
    const Point ant{100, 600}, bee{300, 600}, bug{500, 600};
    const std::string content = board({{"obj_ant_color", ant.x, ant.y},
                                       {"obj_bee_color", bee.x, bee.y},
                                       {"obj_bug_color", bug.x, bug.y},
                                       {"obj_ant_shadow", 100, 200},
                                       {"obj_bee_shadow", 300, 200},
                                       {"obj_bug_shadow", 500, 200}});
    // Each drop lands off the shadow's centre but inside its box.
    const std::string script =
        drag(1, ant, {110, 210}) + drag(10, bee, {290, 180}) + drag(20, bug, {520, 190});
    const Trace t = run(content, script, watching({"obj_bug_color"}));

    // One click per release, priority 1, and no praise voice.
    EXPECT_EQ(t.sounds(true),
              (std::vector<std::string>{"3:snd_button@1", "12:snd_button@1", "22:snd_button@1"}));
    EXPECT_EQ(
        t.frames_of("destroy", "object"),
        (std::vector<std::string>{"3:obj_ant_color", "3:obj_ant_shadow", "12:obj_bee_color",
                                  "12:obj_bee_shadow", "22:obj_bug_color", "22:obj_bug_shadow"}));
    // Each shadow leaves its dummy at its own place, at depth 1.
    std::vector<std::string> dummies;
    for (const json& l : t.of("create"))
        if (l["object"] != "obj_particle_controller")
            dummies.push_back(f(l["frame"].get<int>(), l["object"].get<std::string>() + " " +
                                                           l["x"].dump() + "," + l["y"].dump() +
                                                           "@" + l["depth"].dump()));
    EXPECT_EQ(dummies,
              (std::vector<std::string>{"3:obj_ant_dummy 100,200@1", "12:obj_bee_dummy 300,200@1",
                                        "22:obj_bug_dummy 500,200@1"}));
    // The celebration stands where the last piece was dropped, not on its shadow, and the room
    // changes 90 frames after the drop: frame 91 counting the drop as frame 1.
    EXPECT_EQ(celebrations(t), std::vector<std::string>{"22:520,190@0"});
    EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_board", f(22 + 90, "rm_next")}));
    // The matched piece is not drawn in the frame of its drop.
    EXPECT_EQ(where(t, "obj_bug_color", 21), "520,190");
    EXPECT_EQ(where(t, "obj_bug_color", 22), "gone");
}

TEST(PictureBoard, PieceFollowsThePointerAndJumpsHomeOnAMiss) {
    const Point moon{100, 600};
    const std::string content =
        board({{"obj_moon_color", moon.x, moon.y}, {"obj_moon_shadow", 600, 200}});
    // Pressed off its centre, dragged in two steps, let go on empty ground; then the pointer
    // moves on without the piece.
    const std::string script =
        "1 press 130 620\n2 move 300 500\n3 move 700 400\n4 release 700 400\n5 move 900 100\n";
    const Trace t = run(content, script, watching({"obj_moon_color"}, 10));
    // It jumps so that its reference point lies under the pointer, from the frame of the press.
    EXPECT_EQ(where(t, "obj_moon_color", 1), "130,620");
    EXPECT_EQ(where(t, "obj_moon_color", 2), "300,500");
    EXPECT_EQ(where(t, "obj_moon_color", 3), "700,400");
    // The miss: home in the same frame, not gliding, and it stays there.
    EXPECT_EQ(where(t, "obj_moon_color", 4), "100,600");
    EXPECT_EQ(where(t, "obj_moon_color", 5), "100,600");
    EXPECT_EQ(t.sounds(true), std::vector<std::string>{"4:snd_button@1"});
    EXPECT_TRUE(t.of("destroy").empty());
    EXPECT_TRUE(celebrations(t).empty());
    for (const json& w : t.of("watch")) EXPECT_EQ(w["depth"], -2);
}

// Look-alike pieces and shadows: a drop on the other shadow is a miss, and the same piece on its
// own shadow is a hit, which completes the piece's board unless the other shadow is of the same
// board.
TEST(Boards, LookAlikesDoNotMatch) {
    struct Case {
        std::string piece, own_shadow, other_shadow, other_piece;
        bool same_board = false;  // the other shadow holds the piece's board open
    };
    const std::vector<Case> cases{
        {"obj_umbrella_color", "obj_umbrella_shadow", "obj_umbrella_02_shadow",
         "obj_umbrella_02_color"},
        {"obj_umbrella_02_color", "obj_umbrella_02_shadow", "obj_umbrella_shadow",
         "obj_umbrella_color"},
        {"obj_num_seq_apple_color_01", "obj_num_seq_apple_shadow_01",
         "obj_num_seq_apple_half_shadow_01", "obj_num_seq_apple_half_color_01"},
        {"obj_num_seq_apple_half_color_01", "obj_num_seq_apple_half_shadow_01",
         "obj_num_seq_apple_shadow_01", "obj_num_seq_apple_color_01"},
        {"obj_num_seq_star_color_03", "obj_num_seq_star_shadow_03", "obj_num_seq_star_shadow_07",
         "obj_num_seq_star_color_07", true},
        {"obj_star_color", "obj_star_shadow", "obj_num_seq_star_shadow_01",
         "obj_num_seq_star_color_01"},
        {"obj_carrot_color", "obj_carrot_shadow", "obj_num_seq_shadow_carrot_01",
         "obj_num_seq_color_carrot_01"},
        {"obj_shadow_number_color_1", "obj_shadow_number_01", "obj_shadow_number_10",
         "obj_shadow_number_color_10", true},
        {"obj_shadow_number_color_10", "obj_shadow_number_10", "obj_shadow_number_01",
         "obj_shadow_number_color_1", true},
        {"obj_shadow_alphabet_color_a", "obj_shadow_alphabet_a", "obj_shadow_number_01",
         "obj_shadow_number_color_1"},
        {"obj_spell_alpha_a", "obj_spell_shadow_a", "spr_spell_alphabet_shadow_a",
         "spr_spell_alphabet_color_a"},
        {"spr_spell_alphabet_color_e", "spr_spell_alphabet_shadow_e", "obj_spell_shadow_e",
         "obj_spell_alpha_e_2"},
    };
    const Point piece{100, 600}, own{300, 200}, other{700, 200}, other_piece{900, 600};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece + " on " + c.other_shadow);
        const std::string content = board({{c.piece, piece.x, piece.y},
                                           {c.own_shadow, own.x, own.y},
                                           {c.other_shadow, other.x, other.y},
                                           {c.other_piece, other_piece.x, other_piece.y}});
        const Trace t =
            run(content, drag(1, piece, other) + drag(10, piece, own), watching({c.piece}, 20));
        EXPECT_EQ(where(t, c.piece, drop_frame(1)), "100,600");
        EXPECT_EQ(t.frames_of("destroy", "object"),
                  (std::vector<std::string>{f(12, c.piece), f(12, c.own_shadow)}));
        EXPECT_EQ(sounds_in(t, drop_frame(1)), std::vector<std::string>{"snd_button"});
        EXPECT_EQ(celebrations(t), c.same_board ? std::vector<std::string>{}
                                                : std::vector<std::string>{"12:300,200@0"});
    }
}

TEST(Boards, OnlyTheShadowsInTheRoomCount) {
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::string>> pieces_and_shadows;  // in drop order
        bool praise;
    };
    const std::vector<Case> cases{
        {"letters a, b, c",
         {{"obj_shadow_alphabet_color_a", "obj_shadow_alphabet_a"},
          {"obj_shadow_alphabet_color_b", "obj_shadow_alphabet_b"},
          {"obj_shadow_alphabet_color_c", "obj_shadow_alphabet_c"}},
         true},
        {"numbers 7 and 23",
         {{"obj_shadow_number_color_7", "obj_shadow_number_07"},
          {"obj_shadow_number_color_23", "obj_shadow_number_23"}},
         true},
        {"stars 3 then 7",
         {{"obj_num_seq_star_color_03", "obj_num_seq_star_shadow_03"},
          {"obj_num_seq_star_color_07", "obj_num_seq_star_shadow_07"}},
         false},
        {"stars 7 then 3",
         {{"obj_num_seq_star_color_07", "obj_num_seq_star_shadow_07"},
          {"obj_num_seq_star_color_03", "obj_num_seq_star_shadow_03"}},
         false},
        {"carrots 1 and 8",
         {{"obj_num_seq_color_carrot_08", "obj_num_seq_shadow_carrot_08"},
          {"obj_num_seq_color_carrot_01", "obj_num_seq_shadow_carrot_01"}},
         false},
        {"two picture shadows",
         {{"obj_leaf_02_color", "obj_leaf_02_shadow"},
          {"obj_umbrella_02_color", "obj_umbrella_02_shadow"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Put> room;
        std::string script;
        std::vector<Point> drops;
        for (std::size_t i = 0; i < c.pieces_and_shadows.size(); ++i) {
            const double x = 150 + 200 * static_cast<double>(i);
            const Point start{x, 600}, drop{x + 20, 220};
            room.push_back({c.pieces_and_shadows[i].first, start.x, start.y});
            room.push_back({c.pieces_and_shadows[i].second, x, 200});
            script += drag(1 + 10 * static_cast<int>(i), start, drop);
            drops.push_back(drop);
        }
        const Trace t = run(board(room), script, watching({}, 200));
        const int last = drop_frame(1 + 10 * static_cast<int>(drops.size() - 1));
        const Point p = drops.back();
        EXPECT_EQ(celebrations(t), std::vector<std::string>{f(last, xy(p) + "@0")});
        const auto sounds = sounds_in(t, last);
        ASSERT_EQ(sounds.size(), c.praise ? 2u : 1u);
        EXPECT_EQ(sounds[0], "snd_button");
        if (c.praise) {
            EXPECT_TRUE(is_praise(sounds[1])) << sounds[1];
        }
        // Before the last drop: only clicks.
        EXPECT_EQ(t.of("sound").size(), drops.size() - 1 + sounds.size());
        EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_board", f(last + 90, "rm_next")}));
    }
}

TEST(Boards, ARoomWithoutShadowsCelebratesEveryRelease) {
    // A picture piece, a number sequence piece and a letter piece, with none of their shadows.
    const std::string content = board({{"obj_moon_color", 100, 600},
                                       {"obj_num_seq_house_color_02", 400, 600},
                                       {"obj_shadow_alphabet_color_q", 700, 600}});
    const std::string script =
        "1 tap 100 600\n30 tap 400 600\n31 tap 700 600\n" + drag(50, {700, 600}, {900, 300});
    const Trace t = run(content, script, watching({}, 300));
    // Every release celebrates at the piece's position, a tap included.
    EXPECT_EQ(celebrations(t), (std::vector<std::string>{"1:100,600@0", "30:400,600@0",
                                                         "31:700,600@0", "52:900,300@0"}));
    // The picture and number sequence pieces click only; the letter piece praises too.
    EXPECT_EQ(sounds_in(t, 1), std::vector<std::string>{"snd_button"});
    EXPECT_EQ(sounds_in(t, 30), std::vector<std::string>{"snd_button"});
    for (int frame : {31, 52}) {
        const auto s = sounds_in(t, frame);
        ASSERT_EQ(s.size(), 2u) << "frame " << frame;
        EXPECT_TRUE(is_praise(s[1])) << s[1];
    }
    // One room change, 90 frames after the first release.
    EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_board", "91:rm_next"}));
}

TEST(Boards, ReleasesAfterCompletionCelebrateAgainButTheRoomChangesOnce) {
    // Two instances of the sun shadow: one drop on either fills both.
    const std::string content = board({{"obj_sun_color", 100, 600},
                                       {"obj_sun_color", 300, 600},
                                       {"obj_sun_shadow", 500, 200},
                                       {"obj_sun_shadow", 900, 200}});
    const std::string script = drag(1, {100, 600}, {900, 200}) + "40 tap 300 600\n";
    const Trace t = run(content, script, watching({}, 300));
    EXPECT_EQ(
        t.frames_of("destroy", "object"),
        (std::vector<std::string>{"3:obj_sun_color", "3:obj_sun_shadow", "3:obj_sun_shadow"}));
    EXPECT_EQ(
        t.frames_of("create", "object"),
        (std::vector<std::string>{"3:obj_sun_dummy", "3:obj_sun_dummy", "3:obj_particle_controller",
                                  "40:obj_particle_controller"}));
    EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_board", "93:rm_next"}));
}

TEST(Boards, ReleaseOffThePieceLeavesItHeld) {
    const Point bee{100, 600};
    const std::string content =
        board({{"obj_bee_color", bee.x, bee.y}, {"obj_bee_shadow", 800, 200}});
    // The finger moves further in its last frame than the piece reaches (its box is 100 wide):
    // the release at (400, 600) does not reach the piece, which still stood at (100, 600).
    // The piece keeps following the pointer as it moves on without a button; the next release
    // that reaches it, over its shadow, runs the release sequence there.
    const std::string script =
        "1 press 100 600\n2 release 400 600\n5 move 790 210\n8 release 790 210\n";
    const Trace t = run(content, script, watching({"obj_bee_color"}, 20));
    EXPECT_EQ(sounds_in(t, 2), std::vector<std::string>{});
    EXPECT_EQ(where(t, "obj_bee_color", 2), "400,600");
    EXPECT_EQ(where(t, "obj_bee_color", 4), "400,600");
    EXPECT_EQ(where(t, "obj_bee_color", 5), "790,210");
    EXPECT_EQ(t.sounds(), std::vector<std::string>{"8:snd_button"});
    EXPECT_EQ(t.frames_of("destroy", "object"),
              (std::vector<std::string>{"8:obj_bee_color", "8:obj_bee_shadow"}));
    EXPECT_EQ(celebrations(t), std::vector<std::string>{"8:790,210@0"});
}

TEST(Boards, OverlappingPiecesArePickedUpTogether) {
    const Point start{300, 600};
    const std::string content = board({{"obj_ant_color", start.x, start.y},
                                       {"obj_bee_color", start.x + 30, start.y},
                                       {"obj_ant_shadow", 300, 200},
                                       {"obj_bee_shadow", 700, 200}});
    // One press over the overlap picks up both; they sit with their reference points on the
    // pointer; one release reaches both: two clicks, the ant is matched, the bee jumps home.
    const std::string script = drag(1, {320, 600}, {300, 200});
    const Trace t = run(content, script, watching({"obj_ant_color", "obj_bee_color"}, 10));
    EXPECT_EQ(where(t, "obj_ant_color", 2), "300,200");
    EXPECT_EQ(where(t, "obj_bee_color", 2), "300,200");
    EXPECT_EQ(sounds_in(t, 3), (std::vector<std::string>{"snd_button", "snd_button"}));
    EXPECT_EQ(t.frames_of("destroy", "object"),
              (std::vector<std::string>{"3:obj_ant_color", "3:obj_ant_shadow"}));
    EXPECT_EQ(where(t, "obj_bee_color", 3), "330,600");
    EXPECT_TRUE(celebrations(t).empty());
}

TEST(Boards, AReleaseOverAPieceThatWasNotPressedRunsItsReleaseThere) {
    // The tiger rests on its own shadow; the child drags the lion and lets go over the tiger.
    // Both are reached: the lion misses and jumps home, the tiger is matched where it rests and,
    // the other shadows of its group not being in the room, completes its board.
    const std::string content = board({{"obj_lion_color", 100, 600},
                                       {"obj_tiger_color", 500, 200},
                                       {"obj_lion_shadow", 900, 600},
                                       {"obj_tiger_shadow", 500, 200}});
    const Trace t = run(content, drag(1, {100, 600}, {500, 200}), watching({"obj_lion_color"}, 10));
    EXPECT_EQ(sounds_in(t, 3), (std::vector<std::string>{"snd_button", "snd_button"}));
    EXPECT_EQ(t.frames_of("destroy", "object"),
              (std::vector<std::string>{"3:obj_tiger_color", "3:obj_tiger_shadow"}));
    EXPECT_EQ(where(t, "obj_lion_color", 3), "100,600");
    EXPECT_EQ(celebrations(t), std::vector<std::string>{"3:500,200@0"});
}

TEST(Boards, APieceCompletesOnlyWhenNoShadowOfItsGroupIsLeft) {
    // The bug's own shadow is not in the room, but the ant's and the bee's, of the same group,
    // are: the bug's release does not complete the board. A letter piece beside them, whose
    // board has no shadow here, completes its own board at once.
    const std::string content = board({{"obj_ant_color", 100, 600},
                                       {"obj_ant_shadow", 100, 200},
                                       {"obj_bee_color", 400, 600},
                                       {"obj_bee_shadow", 400, 200},
                                       {"obj_bug_color", 700, 600},
                                       {"obj_shadow_alphabet_color_b", 1000, 600}});
    const Trace t = run(content, "1 tap 700 600\n5 tap 1000 600\n", watching({}, 120));
    EXPECT_EQ(celebrations(t), std::vector<std::string>{"5:1000,600@0"});
    EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_board", "95:rm_next"}));
}

// Every board of the game, with all of its shadows and a piece for each, played to the end: the
// board completes at its last drop and not before, with the praise voice where its family has it.
TEST(Boards, EveryBoardCanBePlayedToCompletion) {
    const Registry& registry = game_registry();
    // Each match group once, with the pieces that carry it.
    std::map<const KindId*, std::vector<KindId>> boards;
    for (KindId id = 0; id < registry.kind_count(); ++id)
        if (const drag::Piece* piece = drag::piece_of(registry.at(id)))
            boards[piece->match_group.data()].push_back(id);
    EXPECT_EQ(boards.size(), 20u);

    for (const auto& [group, pieces] : boards) {
        const drag::Piece& first = *drag::piece_of(registry.at(pieces.front()));
        const std::string family = registry.at(pieces.front()).name;
        SCOPED_TRACE(family);
        const bool praise = family.starts_with("obj_shadow_alphabet_") ||
                            family.starts_with("obj_shadow_number_") ||
                            family.starts_with("obj_spell_") || family.starts_with("spr_spell_");
        // The shadows in rows at the top, one piece for each shadow in rows below them.
        std::vector<Put> room;
        std::string script;
        int frame = 1;
        std::size_t i = 0;
        for (KindId shadow : first.match_group) {
            const auto fits = std::find_if(pieces.begin(), pieces.end(), [&](KindId p) {
                const auto& list = drag::piece_of(registry.at(p))->shadows;
                return std::find(list.begin(), list.end(), shadow) != list.end();
            });
            ASSERT_NE(fits, pieces.end()) << "no piece fits " << registry.at(shadow).name;
            const double column = static_cast<double>(i % 10), row = static_cast<double>(i / 10);
            const Point at_shadow{100 + 150 * column, 100 + 150 * row};
            const Point at_piece{100 + 150 * column, 700 + 150 * row};
            room.push_back({registry.at(shadow).name, at_shadow.x, at_shadow.y});
            room.push_back({registry.at(*fits).name, at_piece.x, at_piece.y});
            script += drag(frame, at_piece, at_shadow);
            frame += 4;
            ++i;
        }
        FixtureRoom r{"rm_board", {}, 2000, 1400};
        r.instances = room;
        const int last = frame - 4 + 2;
        const Trace t = run(fixture({r, FixtureRoom{"rm_next", {}}}), script,
                            watching({}, static_cast<std::uint64_t>(last + 100)));
        EXPECT_EQ(t.of("destroy").size(), 2 * first.match_group.size());
        EXPECT_EQ(celebrations(t).size(), 1u);
        EXPECT_EQ(t.frames_of("create", "object").back(), f(last, "obj_particle_controller"));
        EXPECT_EQ(t.of("create").size(), first.match_group.size() + 1);
        const auto sounds = sounds_in(t, last);
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(is_praise(sounds.back()), praise);
        EXPECT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_board", f(last + 90, "rm_next")}));
    }
}

}  // namespace
}  // namespace tb::test
