// title-files CONTENT_FILE OUT_FILE: writes the files the title screen waits for (title_files.h),
// one a line, for make-site to name in index.html as preload hints. Built with emscripten and run
// with node while the site is assembled.
#include <cstdio>
#include <exception>
#include <string>

#include "content/load.h"
#include "scene.h"
#include "title_files.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: title-files CONTENT_FILE OUT_FILE\n");
        return 2;
    }
    try {
        const tb::Registry& registry = tb::game_registry();
        const tb::Content content =
            tb::load_content_file(argv[1], registry, tb::game_room_checks());
        const tb::web::Scene scene(content);
        std::string text;
        for (const std::string& file : tb::web::title_files(registry, content, scene))
            text += file + "\n";
        std::FILE* out = std::fopen(argv[2], "wb");
        const bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
        if (!out || std::fclose(out) != 0 || !written) {
            std::fprintf(stderr, "title-files: %s cannot be written\n", argv[2]);
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "title-files: %s\n", e.what());
        return 1;
    }
}
