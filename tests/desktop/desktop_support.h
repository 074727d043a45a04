// What the desktop tests share: a temporary folder, a software canvas to draw into, a small test
// picture, and the three together with a log for trying the picture cache.
#pragma once

#include <SDL.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "log.h"

namespace tb::desktop::testing_support {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed at the end of the test.
class TempFolder {
  public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path =
            fs::temp_directory_path() / (std::string("tb_desktop_") + info->test_suite_name() +
                                         "_" + info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }
    fs::path write(const std::string& name, const std::string& text) const {
        fs::path p = m_path / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

  private:
    fs::path m_path;
};

// A small surface to draw into with SDL's software renderer, freed when it goes.
struct SoftwareCanvas {
    explicit SoftwareCanvas(int width = 64, int height = 64)
        : target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer(target ? SDL_CreateSoftwareRenderer(target) : nullptr) {}
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;
    ~SoftwareCanvas() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }
    SDL_Surface* target;
    SDL_Renderer* renderer;
};

// A 100x100 picture: left half red, right half blue, on a transparent ground above y = 20.
constexpr const char* kHalves =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<rect x="0" y="20" width="50" height="80" fill="#ff0000"/>)"
    R"(<rect x="50" y="20" width="50" height="80" fill="#0000ff"/></svg>)";

// What a picture cache is tried with: a folder holding the halves picture as "halves.svg", a
// 64x64 software canvas, and a log whose lines are kept in `said`.
struct PictureBench {
    PictureBench() { folder.write("halves.svg", kHalves); }
    TempFolder folder;
    SoftwareCanvas canvas;
    std::ostringstream said;
    Log log{said};
};

}  // namespace tb::desktop::testing_support
