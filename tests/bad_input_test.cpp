// What the headless game does with inputs that are not what they should be: a folder, a device
// or an endless stream as a file, frame counts that would wrap or never end, nesting deep enough
// to exhaust the stack, a trace that cannot be written. Each stops the run at once with a message
// and a status, never a hang, a crash or a silent success.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "support.h"

namespace tb::test {
namespace {

namespace fs = std::filesystem;

struct Folder {
    Folder() : path(fs::temp_directory_path() / ("tb_bad_input_" + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path / "a_folder");
    }
    ~Folder() { fs::remove_all(path); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
        return (path / name).string();
    }
    fs::path path;
};

struct Case {
    const char* what;
    std::string args;
    int status;
    std::string says;  // part of what the game prints
};

TEST(BadInput, TheHeadlessGameStopsWithAMessageAndAStatus) {
    Folder f;
    const std::string folder = (f.path / "a_folder").string();
    const std::string deep =
        "1 ad {\"type\": " + std::string(100000, '[') + std::string(100000, ']') + "}\n";
    const std::vector<Case> cases{
        {"a folder as the script", "--script " + folder, 2,
         "tindlebox-sim: " + folder + ": is a folder, not a file"},
        {"an endless device as the script", "--script /dev/zero", 2,
         "tindlebox-sim: /dev/zero: is not a regular file"},
        {"an endless device as the content", "--rooms --content /dev/zero", 2,
         "tindlebox-sim: /dev/zero: is not a regular file"},
        {"a folder as the content", "--rooms --content " + folder, 2,
         "tindlebox-sim: " + folder + ": is a folder, not a file"},
        {"more frames than can ever be played", "--frames 1000000000000", 2,
         "--frames needs a whole number from 1 to 1000000000"},
        {"a frame near the end of the numbers",
         "--script " + f.write("wrap.script", "18446744073709551515 tap 1 2\n"), 2,
         "wrap.script:1: frame 18446744073709551515: frames go up to 1000000000"},
        {"an ad event nested 100000 deep", "--script " + f.write("deep.script", deep), 2,
         "deep.script:1: the ad event is not valid JSON: nested more than 64 deep"},
        {"the same from standard input", "--script - < " + f.write("deep2.script", deep), 2,
         "<stdin>:1: the ad event is not valid JSON: nested more than 64 deep"},
        {"a trace to a full disk", "--frames 5 > /dev/full", 1,
         "tindlebox-sim: the trace cannot be written"},
        {"a monkey's trace to a full disk", "--monkey 5 --trace > /dev/full", 1,
         "tindlebox-sim: the trace cannot be written"},
        {"a script that starts with a byte-order mark",
         "--frames 3 --script " + f.write("bom.script",
                                          "\xEF\xBB\xBF"
                                          "1 tap 1 2\n"),
         0, "\"event\":\"room\""},
    };
    for (const Case& c : cases) {
        const Ran r = run_sim(c.args);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.out.substr(0, 600);
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.what << ": " << r.out.substr(0, 600);
    }
}

}  // namespace
}  // namespace tb::test
