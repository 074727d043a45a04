// A damaged install, as the game core sees it. Content that names a picture which is not there
// is reported by --validate, naming the file, and still plays; a corrupt content file is refused
// with a message that names the file and what is wrong; and the inputs the fuzzers once found
// to break the loader or the script parser are refused cleanly now. (What the desktop game does
// with missing and garbage pictures and recordings is tests/desktop/damaged_install.cmake.)
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "replay/autoplay.h"
#include "support.h"
#include "validate/sound_order.h"
#include "validate/validate.h"

namespace tb::test {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, gone when the test ends.
struct Folder {
    Folder() : path(fs::temp_directory_path() / ("tb_damaged_" + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    fs::path write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
        return path / name;
    }
    fs::path path;
};

// The built-in game's content with one sprite's picture and one room's background pointing at
// files that are not there, written beside links to the real pictures and sound script.
constexpr const char* kSprite = "spr_animals_cat";
constexpr const char* kMissingPicture = "pictures/animals/no_such_cat.svg";
constexpr const char* kBackgroundRoom = "rm_find_room_01";
constexpr const char* kMissingBackground = "pictures/backgrounds/no_such_quiz.svg";

std::string content_with_missing_pictures() {
    std::ifstream in(builtin_content_path());
    json doc = json::parse(in);
    doc["sprites"][kSprite]["picture"] = kMissingPicture;
    for (json& room : doc["rooms"])
        if (room["name"] == kBackgroundRoom) room["background"] = kMissingBackground;
    return doc.dump();
}

// The first room that shows the cat sprite.
std::string room_with_sprite(const Content& content, const std::string& sprite) {
    const SpriteId id = content.sprite(sprite);
    for (const Room& room : content.rooms)
        for (const Placement& p : room.instances)
            if (p.sprite == id) return room.name;
    return "";
}

TEST(DamagedInstall, ValidateNamesEachMissingPictureAndNothingElse) {
    const Content content = parse_content(content_with_missing_pictures(), "damaged.json",
                                          game_registry(), game_room_checks());
    validate::ValidateInputs inputs;
    inputs.content_dir = fs::path(builtin_content_path()).parent_path().string();
    const auto problems = validate::validate_content(game_registry(), content, inputs);
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  std::string("sprite ") + kSprite + ": picture " + kMissingPicture + " is missing",
                  std::string("room ") + kBackgroundRoom + ": background " + kMissingBackground +
                      " is missing"}));
}

TEST(DamagedInstall, TheRoomWithAMissingPictureStillPlays) {
    const Content content = parse_content(content_with_missing_pictures(), "damaged.json",
                                          game_registry(), game_room_checks());
    for (const std::string& room :
         {room_with_sprite(content, kSprite), std::string(kBackgroundRoom)}) {
        ASSERT_FALSE(room.empty());
        replay::Autoplay input;
        replay::ReplayOptions options;
        options.start_room = room;
        options.frames = 1200;
        std::ostringstream out;
        replay::run_replay(game_registry(), content, options, input, out);
        // The child answered and the game moved on from that room.
        Trace t;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) t.lines.push_back(json::parse(line));
        ASSERT_GE(t.rooms().size(), 2u) << room;
        EXPECT_EQ(t.rooms()[0], "0:" + room);
        EXPECT_FALSE(t.of("create").empty()) << room << ": no celebration";
    }
}

TEST(DamagedInstall, TheHeadlessGameValidatesAndPlaysTheDamagedContent) {
    Folder folder;
    const fs::path real = fs::path(builtin_content_path()).parent_path();
    fs::create_directory_symlink(real / "pictures", folder.path / "pictures");
    fs::create_symlink(real / "sounds.tsv", folder.path / "sounds.tsv");
    const fs::path file = folder.write("game.json", content_with_missing_pictures());

    const Ran validate = run_sim("--validate --content " + file.string());
    EXPECT_EQ(validate.status, 1) << validate.out;
    EXPECT_NE(validate.out.find(file.string() + ": sprite " + kSprite + ": picture " +
                                kMissingPicture + " is missing"),
              std::string::npos)
        << validate.out;

    const Ran play =
        run_sim("--autoplay --frames 1500 --room " + room_with_sprite(builtin_content(), kSprite) +
                " --content " + file.string());
    EXPECT_EQ(play.status, 0) << play.out.substr(0, 2000);
    EXPECT_NE(play.out.find("obj_particle_controller"), std::string::npos);
}

// --- Empty files, folders and FIFOs where pictures and recordings should be.

// Makes `file` one of the things a damaged install leaves in a file's place.
enum class Damage { Empty, Folder, Fifo };
void damage(const fs::path& file, Damage how) {
    switch (how) {
        case Damage::Empty:
            std::ofstream(file, std::ios::binary).flush();
            break;
        case Damage::Folder:
            fs::create_directory(file);
            break;
        case Damage::Fifo:
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0) << file;
            break;
    }
}

struct DamageCase {
    Damage how;
    const char* says;  // what --validate says of the picture
};
constexpr DamageCase kDamages[] = {{Damage::Empty, "is empty"},
                                   {Damage::Folder, "is a folder, not a file"},
                                   {Damage::Fifo, "is not a regular file"}};

TEST(DamagedInstall, ValidateSaysWhatStandsInAPicturesPlace) {
    // The damaged picture and background are in a folder of their own, beside links to the rest.
    Folder folder;
    const fs::path real = fs::path(builtin_content_path()).parent_path();
    fs::create_directories(folder.path / "pictures");
    for (const auto& entry : fs::directory_iterator(real / "pictures"))
        fs::create_directory_symlink(entry.path(),
                                     folder.path / "pictures" / entry.path().filename());
    fs::create_directories(folder.path / "pictures" / "damaged");
    const Content content = parse_content(content_with_missing_pictures(), "damaged.json",
                                          game_registry(), game_room_checks());
    for (const DamageCase& c : kDamages) {
        Content damaged = content;
        const std::string picture = "pictures/damaged/cat_" + std::to_string(int(c.how)) + ".svg";
        const std::string background =
            "pictures/damaged/quiz_" + std::to_string(int(c.how)) + ".svg";
        damage(folder.path / picture, c.how);
        damage(folder.path / background, c.how);
        damaged.sprites[damaged.sprite(kSprite)].pictures = {picture};
        damaged.rooms[damaged.room_index(kBackgroundRoom)].background = background;
        validate::ValidateInputs inputs;
        inputs.content_dir = folder.path.string();
        EXPECT_EQ(validate::validate_content(game_registry(), damaged, inputs),
                  (std::vector<std::string>{
                      std::string("sprite ") + kSprite + ": picture " + picture + " " + c.says,
                      std::string("room ") + kBackgroundRoom + ": background " + background + " " +
                          c.says}));
    }
}

TEST(DamagedInstall, ARecordingThatIsNoFileHasNoLengthAndDoesNotWait) {
    Folder folder;
    for (const DamageCase& c : kDamages) {
        const fs::path file = folder.path / ("voice_" + std::to_string(int(c.how)) + ".mp3");
        damage(file, c.how);
        EXPECT_FALSE(validate::recording_seconds(file.string())) << c.says;
    }
}

// --- Corrupt content files.

struct Corrupt {
    const char* what;
    std::string text;
    const char* says;  // part of the message, after the file's name
};

TEST(DamagedInstall, ACorruptContentFileIsRefusedNamingTheFileAndTheFault) {
    std::string truncated;
    {
        std::ifstream in(builtin_content_path());
        std::ostringstream s;
        s << in.rdbuf();
        truncated = s.str().substr(0, s.str().size() / 2);
    }
    const std::vector<Corrupt> cases{
        {"cut off halfway", truncated, ": not valid JSON"},
        {"empty", "", ": not valid JSON"},
        {"garbage bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), ": not valid JSON"},
        {"a number too big for a double (found by the fuzzer)", "[11e308]", ": not valid JSON"},
        {"a number too big inside a room", R"({"rooms": [{"name": "rm_x", "width": 1e999}]})",
         ": not valid JSON"},
        {"not an object", "[]", ": the document: must be a JSON object"},
        {"no rooms", "{}", ": missing field \"rooms\""},
        {"a room without a size", R"({"rooms": [{"name": "rm_x", "speed": 60, "instances": []}]})",
         ": room rm_x: missing field \"width\""},
        {"a room speed of 0",
         R"({"rooms": [{"name": "rm_x", "width": 10, "height": 10, "speed": 0, "instances": []}]})",
         ": room rm_x: \"speed\" must be a whole number"},
        {"an unknown object",
         R"({"rooms": [{"name": "rm_x", "width": 10, "height": 10, "speed": 60,
             "instances": [{"object": "obj_nothing", "x": 0, "y": 0}]}]})",
         ": room rm_x: instance 1: unknown object \"obj_nothing\""},
        {"a sprite of no size",
         R"({"sprites": {"spr_x": {"width": 0, "height": 5, "origin": [0, 0]}}, "rooms": []})",
         ": sprite spr_x: width and height must be positive"},
    };
    Folder folder;
    for (const Corrupt& c : cases) {
        const fs::path file = folder.write("content.json", c.text);
        try {
            load_content_file(file.string(), game_registry(), game_room_checks());
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const ContentError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind(file.string() + c.says, 0), 0u) << c.what << ": " << message;
        }
    }
    // The headless game says the same and stops with status 2.
    const fs::path file = folder.write("content.json", "[11e308]");
    const Ran r = run_sim("--rooms --content " + file.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out.rfind("tindlebox-sim: " + file.string() + ": not valid JSON", 0), 0u) << r.out;
}

// --- What the fuzzers found, and their seeds: refused cleanly, or loaded and played.

std::vector<fs::path> cases_in(const std::string& target) {
    std::vector<fs::path> files;
    for (const char* dir : {"corpus", "regressions"}) {
        const fs::path folder = fs::path(TB_SOURCE_DIR) / "fuzz" / dir / target;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(FuzzRegressions, ContentCasesAreRefusedWithAMessageOrLoad) {
    const auto files = cases_in("content");
    ASSERT_GE(files.size(), 8u);
    for (const fs::path& file : files) {
        try {
            parse_content(read(file), file.filename().string(), game_registry(),
                          game_room_checks());
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(file.filename().string() + ": ", 0), 0u)
                << file << ": " << e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << file << ": not a ContentError: " << e.what();
        }
    }
}

TEST(FuzzRegressions, ScriptCasesAreRefusedWithAMessageOrPlay) {
    const auto files = cases_in("script");
    ASSERT_GE(files.size(), 6u);
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        try {
            const auto lines = replay::parse_script(read(file), name);
            if (lines.empty() || lines.back().frame > 600) continue;
            replay::ScriptInput input(lines, name);
            replay::ReplayOptions options;
            options.frames = lines.back().frame + 30;
            std::ostringstream out;
            replay::run_replay(game_registry(), builtin_content(), options, input, out);
        } catch (const replay::ScriptError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(name + ":", 0), 0u) << file << ": " << e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << file << ": not a ScriptError: " << e.what();
        }
    }
}

}  // namespace
}  // namespace tb::test
