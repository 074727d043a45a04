// The ad controller, the ad placement objects and the rate and share buttons, played through
// the replay driver: the scripted SDK records every call the game makes as an `ad` line, and
// the script's `ad` lines are the SDK's results.
#include <optional>

#include "support.h"

namespace tb::test {
namespace {

// The SDK calls of a trace as "frame:call[args]".
std::vector<std::string> ad_calls(const Trace& t) {
    // Arguments are dumped as compact JSON, so a banner request in frame 5 reads
    // "5:create_banner[0,true]". The entries keep the order of the trace, which lets a test
    // compare a whole call sequence at once.
    std::vector<std::string> out;
    for (const json& l : t.of("ad"))
        out.push_back(std::to_string(l["frame"].get<long>()) + ":" + l["call"].get<std::string>() +
                      l["args"].dump());
    return out;
}

// The SDK calls made in one frame, without the frame.
std::vector<std::string> ad_calls_in(const Trace& t, long frame) {
    // Without the frame, one expected list can serve several frames, as in the restart test with
    // frames 5 and 10.
    std::vector<std::string> out;
    for (const json& l : t.of("ad"))
        if (l["frame"] == frame) out.push_back(l["call"].get<std::string>() + l["args"].dump());
    return out;
}

int count_calls(const Trace& t, const std::string& call) {
    int n = 0;
    for (const json& l : t.of("ad"))
        if (l["call"] == call) ++n;
    return n;
}

// A room that holds only the controller (it has no picture).
std::string controller_room(int speed = 60) {
    // The fixture is JSON text, so it is parsed, given a room speed and dumped again. The speed
    // sets the pace of the controller's timer: at 60 it runs in frames 60, 120 and 180, at 30 in
    // frames 30, 60 and 90.
    json doc = json::parse(fixture({{"rm_a", {{"obj_admob", 0, 0, ""}}}}));
    doc["rooms"][0]["speed"] = speed;
    return doc.dump();
}

// The controller's calls in frame 0, with the targeting set before the SDK is initialised. Tests
// open their expected list with these two, so a second start later in a run shows up as a
// mismatch.
const std::vector<std::string> kStart{"0:set_coppa[true]", "0:initialise[]"};

TEST(AdController, TurnsOnChildDirectedTargetingThenInitialisesWhenItsRoomStarts) {
    // 59 frames end just before the timer first runs at speed 60, so the calls can only come from
    // the start.
    const Trace t = run(controller_room(), "", frames(59));
    EXPECT_EQ(ad_calls(t), kStart);
    // Nothing is logged without a result.
    EXPECT_TRUE(t.of("log").empty());
}

TEST(AdController, LogsEveryResultThatNamesItsTypeAsOneJsonObject) {
    // `line` is the log text without its frame; nullopt means that the event must leave no log
    // line.
    struct Case {
        const char* event;
        std::optional<std::string> line;
    };
    const Case cases[] = {
        // A known type, with entries of the SDK's own, kept in the order the SDK gave them.
        {R"({"zone":"b","type":"banner_loaded","info":{"w":320,"h":50},"ok":true})",
         R"(AdMob: {"zone":"b","type":"banner_loaded","info":{"w":320,"h":50},"ok":true})"},
        {R"({"type":"interstitial_load_failed","errorCode":3,"errorMessage":"No fill"})",
         R"(AdMob: {"type":"interstitial_load_failed","errorCode":3,"errorMessage":"No fill"})"},
        // A type the controller does not know is logged all the same.
        {R"({"type":"reward_earned","amount":5})", R"(AdMob: {"type":"reward_earned","amount":5})"},
        {R"({"type":7})", R"(AdMob: {"type":7})"},
        // No "type": nothing.
        {R"({"status":"initialised"})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const Case& c : cases) {
        const Trace t = run(controller_room(), std::string("5 ad ") + c.event + "\n", frames(10));
        // frames_of yields "frame:text" entries, so a logged event must give exactly one entry in
        // its own frame 5, and a silent one an empty list.
        const std::vector<std::string> expected =
            c.line ? std::vector<std::string>{"5:" + *c.line} : std::vector<std::string>{};
        EXPECT_EQ(t.frames_of("log", "text"), expected) << c.event;
        if (c.line) {
            // The JSON after the prefix is the event's map.
            const std::string text = t.of("log").at(0)["text"];
            // The prefix is seven characters long with its colon and space. The text comparison
            // above pins the order of the entries; this one shows that the rest parses on its own
            // and holds the same values.
            EXPECT_EQ(json::parse(text.substr(7)), json::parse(c.event)) << c.event;
        }
    }
}

TEST(AdController, DoesWhatEachResultAsks) {
    struct Case {
        const char* type;
        std::vector<std::string> calls;  // in the frame of the result, in this order
    };
    // Types are matched exactly: a capital letter or a trailing space makes a type unknown, and an
    // unknown type asks nothing of the SDK. A failed interstitial load is not retried, unlike a
    // failed banner.
    const Case cases[] = {
        {"initialised", {"load_interstitial[]", "create_banner[0,true]"}},
        {"banner_loaded", {}},
        {"banner_load_failed", {"create_banner[0,true]"}},
        {"interstitial_loaded", {}},
        {"interstitial_load_failed", {}},
        {"interstitial_fully_shown", {}},
        {"interstitial_show_failed", {}},
        {"interstitial_dismissed", {"load_interstitial[]"}},
        {"Initialised", {}},
        {"banner_load_failed ", {}},
        {"something_else", {}},
    };
    for (const Case& c : cases) {
        const std::string script = std::string("5 ad {\"type\":\"") + c.type + "\",\"n\":1}\n";
        const Trace t = run(controller_room(), script, frames(59));
        // This checks order and timing within the frame; the total below catches a call made in
        // another frame. For `initialised` the total is 2 + 2 = 4.
        EXPECT_EQ(ad_calls_in(t, 5), c.calls) << c.type;
        // Nothing else is asked of the SDK after its start.
        EXPECT_EQ(t.of("ad").size(), kStart.size() + c.calls.size()) << c.type;
        EXPECT_EQ(t.of("log").size(), 1u) << c.type;
    }
}

TEST(AdController, AsksForTheBannerAgainAtOnceAfterEveryFailure) {
    const std::string failed = R"(ad {"type":"banner_load_failed"})";
    // Two failures in the same frame must give two requests in that frame, so results are not
    // merged. The failure in frame 4 follows at once and is answered just as fast, so there is no
    // waiting time between tries.
    const std::string script = "3 " + failed + "\n3 " + failed + "\n4 " + failed + "\n9 " + failed +
                               "\n30 " + failed + "\n";
    const Trace t = run(controller_room(), script, frames(59));
    std::vector<std::string> expected = kStart;
    for (const char* f : {"3", "3", "4", "9", "30"})
        expected.push_back(std::string(f) + ":create_banner[0,true]");
    EXPECT_EQ(ad_calls(t), expected);
}

TEST(AdController, LoadsANewInterstitialAfterEachDismissal) {
    // Each load falls in the frame of its dismissal, and the second comes three frames after the
    // first, without waiting for the timer.
    const Trace t = run(controller_room(),
                        "5 ad {\"type\":\"interstitial_dismissed\"}\n"
                        "8 ad {\"type\":\"interstitial_dismissed\"}\n",
                        frames(59));
    std::vector<std::string> expected = kStart;
    expected.push_back("5:load_interstitial[]");
    expected.push_back("8:load_interstitial[]");
    EXPECT_EQ(ad_calls(t), expected);
}

TEST(AdController, ReplacesTheInterstitialsOnceASecondAfterTheOrientationChanged) {
    struct Case {
        const char* what;
        int speed;
        std::string script;
        std::vector<std::string> calls;  // after the start
    };
    // The orientation counts only when the timer runs. With two held and a change in frame 10,
    // frame 60 counts 2, frees 2 and loads twice. With none held the free call is still made, with
    // 0, and no load follows. A change undone in frame 50 is not seen in frame 60. One made in
    // frame 181 just misses the run of frame 180 and waits for frame 240.
    const Case cases[] = {
        {"two held",
         60,
         "10 sdk interstitials 2\n10 orientation 1\n",
         {"60:count_interstitials[]", "60:free_interstitials[2]", "60:load_interstitial[]",
          "60:load_interstitial[]"}},
        {"none held",
         60,
         "10 orientation 1\n",
         {"60:count_interstitials[]", "60:free_interstitials[0]"}},
        {"unchanged", 60, "10 sdk interstitials 2\n", {}},
        {"changed and back before the timer",
         60,
         "10 sdk interstitials 1\n10 orientation 1\n50 orientation 0\n",
         {}},
        {"a change is acted on once",
         60,
         "10 sdk interstitials 1\n10 orientation 90\n",
         {"60:count_interstitials[]", "60:free_interstitials[1]", "60:load_interstitial[]"}},
        {"each change, also back",
         60,
         "10 sdk interstitials 1\n10 orientation 1\n70 orientation 0\n",
         {"60:count_interstitials[]", "60:free_interstitials[1]", "60:load_interstitial[]",
          "120:count_interstitials[]", "120:free_interstitials[1]", "120:load_interstitial[]"}},
        {"the timer keeps running",
         60,
         "10 sdk interstitials 1\n181 orientation 1\n",
         {"240:count_interstitials[]", "240:free_interstitials[1]", "240:load_interstitial[]"}},
        {"room speed 30",
         30,
         "10 sdk interstitials 1\n10 orientation 1\n40 orientation 2\n",
         {"30:count_interstitials[]", "30:free_interstitials[1]", "30:load_interstitial[]",
          "60:count_interstitials[]", "60:free_interstitials[1]", "60:load_interstitial[]"}},
        {"a tiny difference is no change",
         60,
         "10 sdk interstitials 1\n10 orientation 0.0000001\n",
         {}},
    };
    for (const Case& c : cases) {
        // 299 frames hold four timer runs at speed 60 and nine at speed 30. The whole list is
        // compared, so a run that finds no change must make no call.
        const Trace t = run(controller_room(c.speed), c.script, frames(299));
        std::vector<std::string> expected = kStart;
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(ad_calls(t), expected) << c.what;
    }
}

TEST(AdController, LivesOnAcrossRoomsAndIsCreatedOnce) {
    // The right answer's celebration moves the game on to rm_b in frame 110; both rooms hold
    // the controller.
    const std::string content =
        fixture({{"rm_a", {{"obj_admob", 0, 0, ""}, {"obj_alphabet_main_a", 400, 300}}},
                 {"rm_b", {{"obj_admob", 0, 0, ""}}}});
    replay::ReplayOptions o = frames(260);
    o.watch = {"obj_admob"};
    // A timer started afresh by the room change in frame 110 would run in frame 170 and see the
    // new orientation there. Calls in frame 180 instead show that the old count went on.
    const Trace t = run(content,
                        "1 tap 400 300\n"
                        "100 sdk interstitials 1\n"
                        "150 orientation 1\n"
                        "200 ad {\"type\":\"banner_load_failed\"}\n",
                        o);
    ASSERT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_a", "110:rm_b"}));
    // The start calls are expected once only: the controller placed in rm_b must not initialise
    // the SDK again in frame 110.
    std::vector<std::string> expected = kStart;
    // Timer 0 went on counting through the room change (60, 120, 180).
    for (const char* c : {"180:count_interstitials[]", "180:free_interstitials[1]",
                          "180:load_interstitial[]", "200:create_banner[0,true]"})
        expected.push_back(c);
    EXPECT_EQ(ad_calls(t), expected);
    EXPECT_EQ(t.frames_of("log", "text"),
              std::vector<std::string>{R"(200:AdMob: {"type":"banner_load_failed"})"});
    // One controller in every frame, the same one throughout.
    const auto watches = t.of("watch");
    // The watch writes a line for each live controller, so a second one would give more lines than
    // frames, and a gap would give fewer.
    ASSERT_EQ(watches.size(), 260u);
    for (const json& w : watches) EXPECT_EQ(w["id"], watches.front()["id"]) << w.dump();
}

TEST(AdPlacements, AskTheSdkWhenTheirRoomStarts) {
    struct Case {
        const char* object;
        std::vector<std::string> calls;
    };
    // obj_interstitial asks before it acts, and on the answer "not loaded" it loads without
    // showing. The run goes on to frame 100 with no further calls, so each object acts once for a
    // room start.
    const Case cases[] = {
        {"obj_load_banner", {"0:create_banner[0,true]"}},
        {"obj_hide_banner", {"0:hide_banner[]"}},
        {"obj_interstitial", {"0:is_interstitial_loaded[]", "0:load_interstitial[]"}},
    };
    for (const Case& c : cases) {
        const Trace t = run(fixture({{"rm_a", {{c.object, 0, 0, ""}}}}), "", frames(100));
        EXPECT_EQ(ad_calls(t), c.calls) << c.object;
    }
}

TEST(AdPlacements, TheInterstitialShowsInTheNextRoomOnceItHasLoaded) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> in_rm_b;
    };
    // The ad requested in rm_a is the one shown in rm_b. Its arrival in frame 50 causes no call,
    // since the question is put again only when the next room starts. Showing is not followed by a
    // new load here.
    const Case cases[] = {
        {"loaded by then",
         "1 tap 400 300\n50 sdk interstitial_loaded true\n",
         {"110:is_interstitial_loaded[]", "110:show_interstitial[]"}},
        {"still not loaded",
         "1 tap 400 300\n",
         {"110:is_interstitial_loaded[]", "110:load_interstitial[]"}},
    };
    const std::string content =
        fixture({{"rm_a", {{"obj_interstitial", 0, 0, ""}, {"obj_alphabet_main_a", 400, 300}}},
                 {"rm_b", {{"obj_interstitial", 0, 0, ""}}}});
    for (const Case& c : cases) {
        const Trace t = run(content, c.script, frames(200));
        ASSERT_EQ(t.rooms(), (std::vector<std::string>{"0:rm_a", "110:rm_b"})) << c.what;
        std::vector<std::string> expected{"0:is_interstitial_loaded[]", "0:load_interstitial[]"};
        expected.insert(expected.end(), c.in_rm_b.begin(), c.in_rm_b.end());
        EXPECT_EQ(ad_calls(t), expected) << c.what;
    }
}

// Drives the runtime directly with the replay driver's recording platform, for the restart of
// a room, which the tests' scripts cannot ask for on their own.
class DirectGame {
  public:
    // One recorder fills all three parts of the Platform. It is built before the game and so
    // learns of it only afterwards, through attach. start comes last, when both are connected, so
    // that the calls of frame 0 are recorded too.
    explicit DirectGame(const std::string& content_json)
        : m_content(load_fixture(content_json)),
          m_recorder(game_registry(), m_out),
          m_game(game_registry(), m_content, Platform{m_recorder, m_recorder, m_recorder}, 1,
                 &m_recorder) {
        m_recorder.attach(m_game);
        m_game.start();
    }
    Game& game() { return m_game; }
    // The recorder also plays the SDK: setting a field such as interstitial_loaded changes what
    // the game is told from then on.
    replay::TraceRecorder& sdk() { return m_recorder; }
    // The constructor has already played the start as frame 0, so a first run(4) covers frames 1
    // to 4.
    void run(int n) {
        for (int i = 0; i < n; ++i) m_game.run_frame();
    }
    // Reads a copy of everything written so far, one JSON object to a line, so it can be called
    // more than once and between runs.
    Trace trace() const {
        Trace t;
        std::istringstream in(m_out.str());
        for (std::string line; std::getline(in, line);) t.lines.push_back(json::parse(line));
        return t;
    }

  private:
    // Members are constructed in this order, whatever the initialiser list says. The recorder is
    // given the stream, and the game is given the content and the recorder, so each must come
    // after what it receives. Destruction runs the other way and ends the game first.
    Content m_content;
    std::ostringstream m_out;
    replay::TraceRecorder m_recorder;
    Game m_game;
};

TEST(AdPlacements, AskAgainEachTimeTheirRoomRestarts) {
    struct Case {
        const char* object;
        bool loaded;  // what the SDK answers from frame 1 on
        std::vector<std::string> at_restart;
    };
    const Case cases[] = {
        {"obj_load_banner", false, {"create_banner[0,true]"}},
        {"obj_hide_banner", false, {"hide_banner[]"}},
        {"obj_interstitial", false, {"is_interstitial_loaded[]", "load_interstitial[]"}},
        {"obj_interstitial", true, {"is_interstitial_loaded[]", "show_interstitial[]"}},
    };
    for (const Case& c : cases) {
        DirectGame g(fixture({{"rm_a", {{c.object, 0, 0, ""}, {"obj_admob", 0, 0, ""}}}}));
        // The constructor has already started the game, so the placement's question in frame 0 got
        // the default answer. That is why the placement's calls are compared only at the two
        // restarts.
        g.sdk().interstitial_loaded = c.loaded;
        g.run(4);
        g.game().restart_room();
        g.run(1);  // the restart takes effect at the end of frame 5
        // Frames 6 to 9, which puts the second restart in frame 10.
        g.run(4);
        g.game().restart_room();
        g.run(1);  // and again in frame 10
        // Frames 11 to 15 show that a request is used up by its restart and does not repeat.
        g.run(5);
        const Trace t = g.trace();
        EXPECT_EQ(t.frames_of("restart", "room"), (std::vector<std::string>{"5:rm_a", "10:rm_a"}))
            << c.object;
        // The frame's list is compared whole, so a call by the controller during a restart would
        // fail here as well.
        for (long frame : {5L, 10L}) EXPECT_EQ(ad_calls_in(t, frame), c.at_restart) << c.object;
        // The controller is not created anew by a restart.
        EXPECT_EQ(count_calls(t, "set_coppa"), 1) << c.object;
        EXPECT_EQ(count_calls(t, "initialise"), 1) << c.object;
    }
}

TEST(AdPlacements, AskAgainWhenTheRestartButtonRestartsTheRoom) {
    // Without this kind in the registry the test reports itself as skipped instead of failing.
    if (!game_registry().find_kind("obj_restart_btn"))
        GTEST_SKIP() << "obj_restart_btn is not defined yet";
    const Trace t =
        run(fixture({{"rm_a", {{"obj_load_banner", 0, 0, ""}, {"obj_restart_btn", 400, 300}}}}),
            "1 tap 400 300\n", frames(40));
    // The restart comes 19 frames after the tap, the same delay as for the first action of the
    // store buttons below.
    EXPECT_EQ(t.frames_of("restart", "room"), std::vector<std::string>{"20:rm_a"});
    EXPECT_EQ(ad_calls(t),
              (std::vector<std::string>{"0:create_banner[0,true]", "20:create_banner[0,true]"}));
}

// The host is a macro of the build, and the expected links follow it. Constants in one source file
// are initialised from top to bottom, so this one must stay above the links, and the links above
// the case table.
const std::string kHost = TB_STORE_HOST;
const std::string kRateLink =
    "https://" + kHost + "/store/apps/details?id=com.velmora.tindlebox&hl=en";
const std::string kShareLink = "https://" + kHost + "/store/apps/details?id=com.velmora.tindlebox";

// `event` and `field` say where in the trace the link appears: in `url` of an open_url line or in
// `text` of a share line. `other_event` is the line that the button must not write.
struct StoreButtonCase {
    const char* object;
    const char* event;  // the trace line of its action
    const char* field;
    std::string link;
    const char* other_event;
};

const StoreButtonCase kStoreButtonCases[] = {
    {"obj_rating_btn", "open_url", "url", kRateLink, "share"},
    {"obj_share_btn", "share", "text", kShareLink, "open_url"},
};

// Both buttons stand in one room, so a tap that set off the wrong one would show as the other's
// trace line.
std::string store_room() {
    return fixture({{"rm_a", {{"obj_rating_btn", 300, 300}, {"obj_share_btn", 700, 300}}}});
}

// The @ form aims at the object by name, which keeps the tests independent of the positions in
// store_room.
std::string tap(int frame, const StoreButtonCase& c) {
    return std::to_string(frame) + " tap @" + c.object + "\n";
}

TEST(StoreButtons, ActAfterTheWiggleThenAtOnceOnEveryFurtherTap) {
    for (const StoreButtonCase& c : kStoreButtonCases) {
        replay::ReplayOptions o = frames(60);
        o.watch = {c.object};
        // The tap in frame 1 starts the wiggle, and the link follows in frame 20. The later taps
        // act in their own frames, and 30 and 31 are neighbours, so there is no pause between
        // actions.
        const Trace t = run(store_room(), tap(1, c) + tap(30, c) + tap(31, c) + tap(45, c), o);
        const std::vector<std::string> acted{"20:" + c.link, "30:" + c.link, "31:" + c.link,
                                             "45:" + c.link};
        EXPECT_EQ(t.frames_of(c.event, c.field), acted) << c.object;
        // The click belongs to the tap and not to the action: the first is heard in frame 1, well
        // before the link of frame 20.
        EXPECT_EQ(t.sounds(true), (std::vector<std::string>{"1:snd_button@0", "30:snd_button@0",
                                                            "31:snd_button@0", "45:snd_button@0"}))
            << c.object;
        EXPECT_TRUE(t.of(c.other_event).empty()) << c.object;
        // The button stays, and from the spent state it acts without any change of scale.
        EXPECT_TRUE(t.of("destroy").empty()) << c.object;
        EXPECT_EQ(t.rooms(), std::vector<std::string>{"0:rm_a"}) << c.object;
        const auto scales = t.of("watch");
        ASSERT_EQ(scales.size(), 60u) << c.object;
        EXPECT_NE(scales[4]["yscale"], 1) << c.object;  // frame 5 is in the wiggle
        // Frames count from 1 and the vector from 0, hence f - 1. The range takes in frame 20
        // itself, so the scale is already back at 1 when the first action runs.
        for (std::size_t f = 20; f <= 60; ++f) {
            EXPECT_EQ(scales[f - 1]["xscale"], 1) << c.object << " frame " << f;
            EXPECT_EQ(scales[f - 1]["yscale"], 1) << c.object << " frame " << f;
        }
    }
}

TEST(StoreButtons, ASecondTapDuringTheWiggleOnlyClicks) {
    for (const StoreButtonCase& c : kStoreButtonCases) {
        // If the tap in frame 7 restarted the wiggle, the action would move to frame 26 (7 + 19).
        // It stays at 20, so the first wiggle runs on.
        const Trace t = run(store_room(), tap(1, c) + tap(7, c) + tap(20, c), frames(40));
        // The tap of frame 20 lands in the Step that runs the action: still one action.
        EXPECT_EQ(t.frames_of(c.event, c.field), std::vector<std::string>{"20:" + c.link})
            << c.object;
        EXPECT_EQ(t.sounds(true),
                  (std::vector<std::string>{"1:snd_button@0", "7:snd_button@0", "20:snd_button@0"}))
            << c.object;
    }
}

TEST(StoreButtons, LinkToTheGamesStorePage) {
    // The language parameter is six characters long. These two checks stand before the skip and so
    // run for every store host.
    EXPECT_EQ(kRateLink.substr(kRateLink.size() - 6), "&hl=en");
    EXPECT_EQ(kShareLink.find("hl="), std::string::npos);
    if (kHost != "play.google.com")
        GTEST_SKIP() << "built with the store host " << kHost << ", not the default";
    // The expected links are written out here and not taken from the constants, so a mistake in
    // kRateLink or kShareLink cannot confirm itself.
    for (const StoreButtonCase& c : kStoreButtonCases) {
        const Trace t = run(store_room(), tap(1, c), frames(25));
        ASSERT_EQ(t.of(c.event).size(), 1u) << c.object;
        EXPECT_EQ(t.of(c.event)[0][c.field],
                  std::string(c.event) == "share"
                      ? "https://play.google.com/store/apps/details?id=com.velmora.tindlebox"
                      : "https://play.google.com/store/apps/details?id=com.velmora.tindlebox&hl=en")
            << c.object;
    }
}

}  // namespace
}  // namespace tb::test
