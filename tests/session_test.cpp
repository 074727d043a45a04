// The session every front end shares: what it hands the game in one frame step and in which
// order (the local SDK's results, then the script's, then the front end's pointer events), what
// it tells the cover, how moves between two frames come to one, and the trace kept beside the
// front end's own services.
#include "session/session.h"
#include "runtime/null_platform.h"
#include "support.h"

namespace tb::test {
namespace {

// The debug lines a trace holds, as "frame:text".
std::vector<std::string> logs(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const json j = json::parse(line);
        if (j["event"] == "log")
            out.push_back(std::to_string(j["frame"].get<long>()) + ":" +
                          j["text"].get<std::string>());
    }
    return out;
}

TEST(Session, AFrameTakesTheSdksResultsThenTheInputsThenThePointersOfTheFrontEnd) {
    const Content content = load_fixture(fixture({{"rm_a", {{"obj_admob", 0, 0, ""}}}}));
    std::ostringstream trace;
    replay::TraceRecorder recorder(game_registry(), trace);
    ads::LocalAdSdk local(ads::LocalSdkOptions{.reply_frames = 2});
    std::vector<std::string> seen;  // what the input found queued before it, frame by frame
    session::Session s({
        .registry = game_registry(),
        .content = content,
        .services = Platform{recorder, recorder, recorder},
        .watchers = {&recorder},
        .local_ads = &local,
        .input =
            [&](Game& game, std::uint64_t frame) {
                seen.push_back(std::to_string(frame) + ":" + std::to_string(game.frame()));
                if (frame == 2) {
                    AdEvent scripted{AdEventType::BannerLoaded, R"({"type":"banner_loaded"})"};
                    game.queue_ad_event(scripted);
                    game.queue_pointer({PointerAction::Press, 5, 6});
                }
            },
    });
    Game& game = s.new_game(1);
    recorder.attach(game);
    game.start();
    local.initialise();  // answered in frame 2
    s.pointer({PointerAction::Move, 1, 2});
    s.step();
    EXPECT_EQ(game.frame(), 1u);
    EXPECT_EQ(game.pointer_x(), 1);
    s.pointer({PointerAction::Move, 30, 40});
    s.step();
    // The SDK's result, then the script's; the front end's move after the script's press.
    EXPECT_EQ(logs(trace.str()), (std::vector<std::string>{
                                     R"(2:AdMob: {"type":"initialised"})",
                                     R"(2:AdMob: {"type":"banner_loaded"})",
                                 }));
    EXPECT_EQ(game.pointer_x(), 30);
    EXPECT_EQ(game.pointer_y(), 40);
    // The input is told the frame about to run, before it runs.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:0", "2:1"}));
}

TEST(Session, MovesBetweenTwoFramesComeToOne) {
    const Content content = load_fixture(fixture({{"rm_a", {}}}));
    NullPlatform services;
    session::Session s({game_registry(), content, services.platform()});
    Game& game = s.new_game(1);
    game.start();
    EXPECT_TRUE(s.pointer({PointerAction::Move, 1, 1}));
    EXPECT_FALSE(s.pointer({PointerAction::Move, 2, 2}));
    EXPECT_TRUE(s.pointer({PointerAction::Press, 3, 3}));
    EXPECT_TRUE(s.pointer({PointerAction::Move, 4, 4}));
    EXPECT_FALSE(s.pointer({PointerAction::Move, 5, 5}));
    s.step();
    EXPECT_EQ(game.pointer_x(), 5);
    // The next frame starts with none waiting.
    EXPECT_TRUE(s.pointer({PointerAction::Move, 6, 6}));
}

TEST(Session, TheCoverIsToldBeforeEachFrameWhetherTheGateOrTheAdCardIsUp) {
    const Content content = load_fixture(fixture({{"rm_a", {}}}));
    NullPlatform services;
    parents::ParentalGate gate(1);
    ads::LocalAdSdk local(
        ads::LocalSdkOptions{.fill = ads::LocalFill::HouseAds, .reply_frames = 1});
    std::vector<bool> told;
    session::Session s({
        .registry = game_registry(),
        .content = content,
        .services = services.platform(),
        .local_ads = &local,
        .gate = &gate,
        .cover = [&](bool covered) { told.push_back(covered); },
    });
    s.new_game(1).start();
    s.step();
    gate.open({parents::LeaveAction::OpenUrl, "https://example.org"});
    s.step();
    gate.close();
    local.load_interstitial();
    s.step();  // loaded
    local.show_interstitial();
    s.step();
    EXPECT_TRUE(s.covered());
    local.close_interstitial();
    s.step();
    EXPECT_FALSE(s.covered());
    EXPECT_EQ(told, (std::vector<bool>{false, true, false, true, false}));
}

TEST(Session, TheGatesLockCountsTheGamesFrames) {
    const Content content = load_fixture(fixture({{"rm_a", {}}}));
    NullPlatform services;
    parents::ParentalGate gate(5);
    session::Session s({
        .registry = game_registry(),
        .content = content,
        .services = services.platform(),
        .gate = &gate,
    });
    s.new_game(1).start();
    // Three wrong answers lock the gate for a minute of game frames.
    gate.open({parents::LeaveAction::Share, "link"});
    for (int wrong = 0; wrong < parents::ParentalGate::kWrongBeforeLock; ++wrong) {
        gate.type_digit(gate.answer() == 98 ? 8 : 9);
        gate.type_digit(gate.answer() == 98 ? 7 : 8);
    }
    ASSERT_FALSE(gate.is_up());
    for (std::int64_t f = 1; f < parents::ParentalGate::kFirstLockFrames; ++f) s.step();
    ASSERT_TRUE(gate.open({parents::LeaveAction::Share, "link"}));
    EXPECT_EQ(gate.stage(), parents::ParentalGate::Stage::Locked);
    s.step();
    EXPECT_EQ(gate.stage(), parents::ParentalGate::Stage::First);
}

// A trace beside the services: every call goes to both, the services answer, and the
// orientation comes from whichever the session is told.
TEST(Session, ATraceBesideTheServicesSeesEveryCall) {
    struct Services final : NullPlatform {
        std::vector<std::string> calls;
        void log(std::string_view line) override { calls.push_back(std::string(line)); }
        double orientation() override { return 1; }
        bool is_interstitial_loaded() override { return true; }
    };
    const Content content = load_fixture(fixture({{"rm_a", {{"obj_admob", 0, 0, ""}}}}));
    for (const auto from : {session::OrientationFrom::Services, session::OrientationFrom::Trace}) {
        Services services;
        std::ostringstream trace;
        replay::TraceRecorder recorder(game_registry(), trace);
        recorder.display_orientation = 2;
        session::Session s({
            .registry = game_registry(),
            .content = content,
            .services = services.platform(),
            .trace = Platform{recorder, recorder, recorder},
            .orientation = from,
            .watchers = {&recorder},
            .input =
                [](Game& game, std::uint64_t frame) {
                    if (frame == 3)
                        game.queue_ad_event({AdEventType::Other, R"({"type":"banner_clicked"})"});
                },
        });
        Game& game = s.new_game(1);
        recorder.attach(game);
        game.start();
        for (int i = 0; i < 5; ++i) s.step();
        EXPECT_EQ(services.calls, std::vector<std::string>{R"(AdMob: {"type":"banner_clicked"})"});
        EXPECT_EQ(logs(trace.str()),
                  std::vector<std::string>{R"(3:AdMob: {"type":"banner_clicked"})"});
        EXPECT_NE(trace.str().find(R"("call":"initialise")"), std::string::npos);
        EXPECT_EQ(game.system().orientation(), from == session::OrientationFrom::Trace ? 2 : 1);
    }
}

}  // namespace
}  // namespace tb::test
