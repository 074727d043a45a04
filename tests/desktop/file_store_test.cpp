// The desktop's kept files: a write stopped between the new file and its rename, or killed in
// the middle of a large write, leaves the old file whole; two writers at once keep what both
// counted; writers killed at random moments leave a whole file; a link planted where a new file
// goes is not followed; the folder and files are the user's alone; a damaged settings file gives
// the defaults and is kept aside; a folder that cannot be written to lets play go on with the
// reason told; where the files live; the thread the writes run on.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "file_store.h"
#include "kept_thread.h"
#include "parents/progress.h"
#include "parents/settings.h"

namespace tb::desktop {
namespace {

namespace fs = std::filesystem;

struct FileStoreTest : ::testing::Test {
    fs::path folder;
    std::ostringstream lines;
    Log log{lines};

    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("tb-kept-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string contents(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // The new files writers left in the folder.
    int new_files() {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            n += entry.path().filename().string().find(".new-") != std::string::npos;
        return n;
    }
    parents::Settings load(FileStore& store) {
        return parents::load_kept<parents::Settings>(store, "settings.json",
                                                     parents::settings_from_text);
    }
};

TEST_F(FileStoreTest, AWriteKilledBeforeItsRenameLeavesTheOldFileWhole) {
    FileStore store(folder, log);
    parents::Settings old;
    old.voice_volume = 40;
    ASSERT_EQ(store.write("settings.json", parents::settings_text(old)), "");
    const std::string before = contents(folder / "settings.json");

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer dies between writing the new file and renaming it.
        FileStore writer(folder, log);
        writer.before_rename = [] { ::kill(::getpid(), SIGKILL); };
        parents::Settings fresh;
        fresh.voice_volume = 90;
        writer.write("settings.json", parents::settings_text(fresh));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was killed";
    EXPECT_EQ(contents(folder / "settings.json"), before);
    EXPECT_EQ(new_files(), 1) << "it was killed after writing";
    EXPECT_EQ(load(store).voice_volume, 40);
    // The next write goes through over what the killed one left.
    old.voice_volume = 70;
    ASSERT_EQ(store.write("settings.json", parents::settings_text(old)), "");
    EXPECT_EQ(load(store).voice_volume, 70);
    EXPECT_EQ(lines.str(), "");
}

TEST_F(FileStoreTest, AWriterKilledInTheMiddleOfLargeWritesLeavesAWholeFile) {
    FileStore store(folder, log);
    // Texts of a few megabytes, each one letter over and over: a whole file is one of them.
    auto text = [](char c) { return std::string(3'000'000, c); };
    ASSERT_EQ(store.write("progress.json", text('a')), "");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileStore writer(folder, log);
        for (int i = 0;; ++i) writer.write("progress.json", text(static_cast<char>('b' + i % 20)));
    }
    // Killed while a new file is being written.
    for (int i = 0; i < 2000 && new_files() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string kept;
    ASSERT_EQ(store.read("progress.json", kept), parents::KeptStore::Found::Read);
    ASSERT_EQ(kept.size(), 3'000'000u);
    EXPECT_EQ(kept.find_first_not_of(kept[0]), std::string::npos) << "one whole text";
}

TEST_F(FileStoreTest, ADamagedSettingsFileGivesTheDefaultsAndIsKeptAside) {
    FileStore store(folder, log);
    for (int time = 1; time <= 2; ++time) {
        {
            std::ofstream f(folder / "settings.json");
            f << "{\"voice_volume\": 5";  // cut short
        }
        EXPECT_EQ(load(store), parents::Settings{}) << "time " << time;
        EXPECT_FALSE(fs::exists(folder / "settings.json"));
        const fs::path aside = folder / ("settings.json.damaged-" + std::to_string(time));
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(contents(aside), "{\"voice_volume\": 5");
    }
    EXPECT_EQ(lines.str(),
              "tindlebox: settings.json is damaged: kept aside as settings.json.damaged-1; the "
              "defaults are used\n"
              "tindlebox: settings.json is damaged: kept aside as settings.json.damaged-2; the "
              "defaults are used\n");
    // A folder where the settings should be cannot be read either.
    fs::create_directories(folder / "settings.json");
    EXPECT_EQ(load(store), parents::Settings{});
    EXPECT_TRUE(fs::is_directory(folder / "settings.json.damaged-3"));
    // Nor a FIFO, which is refused at once rather than waited on for ever.
    ASSERT_EQ(::mkfifo((folder / "settings.json").c_str(), 0600), 0);
    EXPECT_EQ(load(store), parents::Settings{});
    EXPECT_EQ(fs::status(folder / "settings.json.damaged-4").type(), fs::file_type::fifo);
}

TEST_F(FileStoreTest, AFolderThatCannotBeWrittenLetsPlayGoOnAndIsToldOnce) {
    // A file where the folder should be (as a read-only disk refuses, also to root).
    { std::ofstream f(folder / "blocked"); }
    FileStore store(folder / "blocked" / "tindlebox", log);
    parents::KeptWriter writer(store);
    EXPECT_FALSE(writer.write("settings.json", "{}"));
    EXPECT_FALSE(writer.write("settings.json", "{}"));
    EXPECT_EQ(lines.str(),
              "tindlebox: settings.json cannot be kept on this device (a file stands where a "
              "folder should be); this session's choices still apply\n");
    EXPECT_EQ(load(store), parents::Settings{});
}

TEST(FileStoreFolder, IsUnderXdgDataHomeOrHome) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string saved_xdg = xdg ? xdg : "";
    const char* home = std::getenv("HOME");
    const std::string saved_home = home ? home : "";
    ::setenv("XDG_DATA_HOME", "/data/here", 1);
    EXPECT_EQ(FileStore::default_folder(), fs::path("/data/here/tindlebox"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(FileStore::default_folder(), fs::path("/home/someone/.local/share/tindlebox"));
    if (xdg)
        ::setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    if (home) ::setenv("HOME", saved_home.c_str(), 1);
}

// One room finished in a writer's own room `room`, merged into what is kept, as the game does.
std::string finish_room(FileStore& store, const std::string& room) {
    parents::Progress one;
    one.rooms[room] = {1, 0};
    one.activities["rm_find_room_01"] = {1, 1, "2026-12-24"};
    return parents::keep_kept(store, "progress.json", [&](const std::string* current) {
        return parents::progress_text_over(one, current, nullptr);
    });
}

parents::Progress kept_progress(FileStore& store) {
    std::string text;
    if (store.read("progress.json", text) != parents::KeptStore::Found::Read) return {};
    auto p = parents::progress_from_text(text);
    return p ? *p : parents::Progress{};
}

TEST_F(FileStoreTest, TwoWritersAtOnceKeepEveryRoomBothFinished) {
    constexpr int kWriters = 2, kRooms = 150;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log quiet{lines};
            FileStore writer(folder, quiet);
            for (int i = 0; i < kRooms; ++i)
                if (!finish_room(writer, "rm_" + std::to_string(w) + "_" + std::to_string(i))
                         .empty())
                    ::_exit(2);
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    FileStore store(folder, log);
    const parents::Progress kept = kept_progress(store);
    EXPECT_EQ(kept.rooms.size(), std::size_t{kWriters * kRooms});
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kRooms; ++i)
            EXPECT_EQ(kept.rooms.count("rm_" + std::to_string(w) + "_" + std::to_string(i)), 1u);
    EXPECT_EQ(kept.activities.at("rm_find_room_01").finished, kWriters * kRooms);
    EXPECT_EQ(new_files(), 0);
}

TEST_F(FileStoreTest, WritersKilledAtRandomMomentsLeaveAWholeFileAndLoseNothingKept) {
    FileStore store(folder, log);
    std::srand(static_cast<unsigned>(::getpid()));
    int finished_before = 0;
    for (int round = 0; round < 40; ++round) {
        std::vector<pid_t> children;
        for (int w = 0; w < 2; ++w) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                Log quiet{lines};
                FileStore writer(folder, quiet);
                for (int i = 0;; ++i) finish_room(writer, "rm_" + std::to_string(i % 50));
            }
            children.push_back(child);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::rand() % 20000));
        for (pid_t child : children) ::kill(child, SIGKILL);
        for (pid_t child : children) ::waitpid(child, nullptr, 0);
        std::string text;
        const auto found = store.read("progress.json", text);
        if (found == parents::KeptStore::Found::Missing) continue;  // killed before a first write
        ASSERT_EQ(found, parents::KeptStore::Found::Read) << "round " << round;
        const auto kept = parents::progress_from_text(text);
        ASSERT_TRUE(kept) << "round " << round << ": " << text.size() << " bytes: " << text;
        const int finished = kept->activities.at("rm_find_room_01").finished;
        EXPECT_GE(finished, finished_before) << "round " << round;
        finished_before = finished;
    }
    // What the killed writers left is cleared by the next one.
    EXPECT_EQ(finish_room(store, "rm_last"), "");
    EXPECT_EQ(new_files(), 0);
}

TEST_F(FileStoreTest, ALinkPlantedWhereANewFileGoesIsNotFollowed) {
    const fs::path target = folder / "elsewhere.txt";
    { std::ofstream(target) << "not the game's"; }
    fs::create_directories(folder / "data");
    FileStore store(folder / "data", log);
    // Where this writer's next new file goes, and where a writer of old wrote it.
    const std::string mine = "settings.json.new-" + std::to_string(::getpid()) + "-1";
    fs::create_symlink(target, folder / "data" / mine);
    fs::create_symlink(target, folder / "data" / "settings.json.new");
    EXPECT_NE(store.write("settings.json", "{}"), "") << "created afresh or not at all";
    EXPECT_EQ(contents(target), "not the game's");
    // Under the lock it is what a killed writer left: taken away, and the write goes on.
    fs::create_symlink(
        target, folder / "data" / ("settings.json.new-" + std::to_string(::getpid()) + "-2"));
    EXPECT_EQ(parents::keep_kept(store, "settings.json",
                                 [](const std::string*) { return std::string("{}\n"); }),
              "");
    EXPECT_EQ(contents(target), "not the game's");
    EXPECT_EQ(contents(folder / "data" / "settings.json"), "{}\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "data" / "settings.json")));
}

TEST_F(FileStoreTest, TheFolderAndItsFilesAreTheUsersAlone) {
    FileStore store(folder / "share" / "tindlebox", log);
    ASSERT_EQ(parents::keep_kept(store, "settings.json",
                                 [](const std::string*) { return std::string("{}\n"); }),
              "");
    auto mode = [](const fs::path& p) {
        struct stat s {};
        EXPECT_EQ(::stat(p.c_str(), &s), 0) << p;
        return s.st_mode & 0777;
    };
    EXPECT_EQ(mode(folder / "share"), 0700u);
    EXPECT_EQ(mode(folder / "share" / "tindlebox"), 0700u);
    EXPECT_EQ(mode(folder / "share" / "tindlebox" / "settings.json"), 0600u);
}

TEST_F(FileStoreTest, AFileTooLargeToBeOursIsToldSo) {
    FileStore store(folder, log);
    {
        std::ofstream f(folder / "settings.json");
        f << std::string(parents::kLargestKept + 1, ' ');
    }
    EXPECT_EQ(load(store), parents::Settings{});
    EXPECT_EQ(lines.str(),
              "tindlebox: settings.json is too large to be the game's: kept aside as "
              "settings.json.damaged-1; the defaults are used\n");
}

TEST(FileStoreFolder, ARelativeHomeIsNoFolder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string saved_xdg = xdg ? xdg : "";
    const char* home = std::getenv("HOME");
    const std::string saved_home = home ? home : "";
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "somewhere/relative", 1);
    EXPECT_EQ(FileStore::default_folder(), fs::path());
    std::ostringstream lines;
    Log log{lines};
    FileStore store(FileStore::default_folder(), log);
    EXPECT_EQ(store.write("settings.json", "{}"),
              "there is no folder for it (HOME is not set, or not a full path)");
    if (xdg) ::setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
    if (home)
        ::setenv("HOME", saved_home.c_str(), 1);
    else
        ::unsetenv("HOME");
}

// The writes run off the game's thread: asking for one returns while it is still being done
// (here, until the test lets it go), they run in order, and finish() waits for all of them.
TEST(KeptThread, WritesRunInOrderOffTheGamesThreadAndAreFinishedBeforeTheEnd) {
    KeptThread thread;
    std::mutex held;
    std::unique_lock hold(held);
    std::vector<int> order, told;
    const std::thread::id game = std::this_thread::get_id();
    std::thread::id worker;
    thread.run(
        [&] {
            worker = std::this_thread::get_id();
            const std::lock_guard wait(held);  // a slow disk
            order.push_back(1);
        },
        [&] { told.push_back(1); });
    for (int i = 2; i <= 5; ++i)
        thread.run([&order, i] { order.push_back(i); }, [&told, i] { told.push_back(i); });
    // Back on the game's thread while the first write waits.
    thread.poll();
    EXPECT_TRUE(told.empty());
    hold.unlock();
    thread.finish();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_NE(worker, game);
    thread.poll();
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace tb::desktop
