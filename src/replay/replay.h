// The headless game: runs frames, feeds input from a source and writes the trace.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "replay/script.h"
#include "replay/trace.h"
#include "runtime/game.h"
#include "tap/say_again.h"

namespace tb::replay {

struct ReplayOptions {
    std::string start_room;               // empty: the first room of the order
    std::optional<std::uint64_t> frames;  // default: 600, or 200 past the last scripted frame
    std::uint64_t seed = 1;
    std::vector<std::string> watch;
    int say_again_delay = tap::kDefaultSayAgainDelay;  // frames; 0: off
    Observer* observer = nullptr;  // also told what the game does, besides the trace
};

// Something that gives the game its input, frame by frame.
class InputSource {
  public:
    virtual ~InputSource() = default;
    // Called before frame `frame` runs: queue pointer and Ad events, set what the SDK answers.
    virtual void before_frame(Game& game, TraceRecorder& platform, std::uint64_t frame) = 0;
    // The last frame that has input, if known.
    virtual std::uint64_t last_frame() const { return 0; }
};

// Input from a script. A line whose @OBJECT has no instance at its frame throws ScriptError
// naming the file and line.
class ScriptInput final : public InputSource {
  public:
    // The lines parsed.
    ScriptInput(std::vector<ScriptLine> lines, std::string file);
    // The script's text, read whole once to check it (a bad line throws ScriptError before
    // any frame is run) and then line by line as the frames come: only the text is held, and
    // the line next due.
    static ScriptInput from_text(std::string text, std::string file);

    void before_frame(Game& game, TraceRecorder& platform, std::uint64_t frame) override;
    std::uint64_t last_frame() const override { return m_last_frame; }

  private:
    ScriptInput(std::string text, std::string file, std::uint64_t last_frame);
    // The next line due, or null at the end (past the one taken, if one was).
    const ScriptLine* peek();

    std::vector<ScriptLine> m_lines;
    std::size_t m_next = 0;
    // Or the text, read as it is due (held apart, so that the reader's place in it stays where
    // it is when the input is moved).
    std::unique_ptr<const std::string> m_text;
    std::optional<ScriptReader> m_reader;
    std::optional<ScriptLine> m_due;
    bool m_taken = false;  // the line peek gave last has been carried out
    std::string m_file;
    std::uint64_t m_last_frame = 0;
};

// Where a script point lands: (x, y), or the centre of the bounding box of the first instance
// of the named object (its position if it has no sprite). Nothing if there is no instance.
std::optional<std::pair<double, double>> object_point(const Game& game, KindId kind);

// Runs the game headless from the start room. Throws std::invalid_argument for an unknown
// start room or watched object, ScriptError for a script line that cannot apply.
void run_replay(const Registry& registry, const Content& content, const ReplayOptions& options,
                InputSource& input, std::ostream& trace);

}  // namespace tb::replay
