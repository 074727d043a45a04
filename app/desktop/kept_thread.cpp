#include "kept_thread.h"

namespace tb::desktop {

KeptThread::KeptThread() : m_thread([this] { serve(); }) {}

KeptThread::~KeptThread() {
    finish();
}

void KeptThread::run(std::function<void()> work, std::function<void()> done) {
    {
        const std::lock_guard hold(m_lock);
        if (!m_finished) {
            m_waiting.emplace_back(std::move(work), std::move(done));
            m_wake.notify_one();
            return;
        }
    }
    work();
    done();
}

void KeptThread::poll() {
    std::deque<std::function<void()>> done;
    {
        const std::lock_guard hold(m_lock);
        done.swap(m_done);
    }
    for (auto& d : done) d();
}

void KeptThread::finish() {
    {
        std::unique_lock hold(m_lock);
        if (m_finished) return;
        m_idle.wait(hold, [this] { return m_waiting.empty() && !m_working; });
        m_stopping = true;
        m_finished = true;
        m_wake.notify_one();
    }
    m_thread.join();
}

void KeptThread::serve() {
    std::unique_lock hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_stopping || !m_waiting.empty(); });
        if (m_waiting.empty()) return;
        auto [work, done] = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_working = true;
        hold.unlock();
        work();
        hold.lock();
        m_working = false;
        m_done.push_back(std::move(done));
        if (m_waiting.empty()) m_idle.notify_all();
    }
}

}  // namespace tb::desktop
