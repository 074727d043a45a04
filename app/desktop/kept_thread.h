// Where the desktop keeps the parents' files: on a thread of its own, so that a slow disk (a
// flush can take a second) never holds up a frame. The writes run in the order they were asked
// for; what each came to is handed back on the game's thread by poll(). finish() (and the
// destructor) waits for every write asked for, so the game ends with all of them on the disk.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "parents/kept.h"

namespace tb::desktop {

class KeptThread final : public parents::KeptRunner {
  public:
    KeptThread();
    ~KeptThread() override;
    KeptThread(const KeptThread&) = delete;
    KeptThread& operator=(const KeptThread&) = delete;

    void run(std::function<void()> work, std::function<void()> done) override;
    // On the game's thread: hands back what the writes done since came to.
    void poll();
    // Waits for every write asked for; later ones run at once, on the caller's thread.
    void finish();

  private:
    void serve();

    std::mutex m_lock;
    std::condition_variable m_wake, m_idle;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> m_waiting;
    std::deque<std::function<void()>> m_done;
    bool m_working = false, m_stopping = false, m_finished = false;
    std::thread m_thread;
};

}  // namespace tb::desktop
