// The desktop's kept files: a write stopped between the new file and its rename, or killed in
// the middle of a large write, leaves the old file whole; a damaged settings file gives the
// defaults and is kept aside; a folder that cannot be written to lets play go on; where the
// files live.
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
    parents::Settings load(FileStore& store) {
        return parents::load_kept<parents::Settings>(store, "settings.json",
                                                     parents::settings_from_text);
    }
};

TEST_F(FileStoreTest, AWriteKilledBeforeItsRenameLeavesTheOldFileWhole) {
    FileStore store(folder, log);
    parents::Settings old;
    old.voice_volume = 40;
    ASSERT_TRUE(store.write("settings.json", parents::settings_text(old)));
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
    EXPECT_TRUE(fs::exists(folder / "settings.json.new")) << "it was killed after writing";
    EXPECT_EQ(load(store).voice_volume, 40);
    // The next write goes through over what the killed one left.
    old.voice_volume = 70;
    ASSERT_TRUE(store.write("settings.json", parents::settings_text(old)));
    EXPECT_EQ(load(store).voice_volume, 70);
    EXPECT_EQ(lines.str(), "");
}

TEST_F(FileStoreTest, AWriterKilledInTheMiddleOfLargeWritesLeavesAWholeFile) {
    FileStore store(folder, log);
    // Texts of a few megabytes, each one letter over and over: a whole file is one of them.
    auto text = [](char c) { return std::string(3'000'000, c); };
    ASSERT_TRUE(store.write("progress.json", text('a')));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileStore writer(folder, log);
        for (int i = 0;; ++i) writer.write("progress.json", text(static_cast<char>('b' + i % 20)));
    }
    // Killed while a new file is being written.
    for (int i = 0; i < 2000 && !fs::exists(folder / "progress.json.new"); ++i)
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
              "tindlebox: settings.json cannot be kept on this device; this session's choices "
              "still apply\n");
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

}  // namespace
}  // namespace tb::desktop
