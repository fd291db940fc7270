/*
 * Runs jobs one at a time on a single thread, fed by a queue. The lock guards the queue and the
 * ending flag; each change to them is followed by a wake-up, and serve sleeps until there is a job
 * or the end.
 */
#include "daemon_thread.h"

#include "base/ending_signals.h"

namespace beamheading {

DaemonThread::DaemonThread(std::size_t mostWaiting) : mostWaiting_(mostWaiting), thread_([this] { serve(); }) {}

DaemonThread::~DaemonThread() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        jobs_.clear();
        ending_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool DaemonThread::send(std::function<void()> job) {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        // The job under way has already left the queue and does not count: with a limit of 8,
        // eight may wait behind it.
        if (ending_ || jobs_.size() >= mostWaiting_) return false;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
    return true;
}

void DaemonThread::sendFirst(std::function<void()> job) {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (ending_) return;
        jobs_.clear();
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void DaemonThread::finishWith(std::function<void()> job) {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        jobs_.clear();
        // An empty function is left out, since calling it would throw; the thread then just ends.
        if (job) jobs_.push_back(std::move(job));
        ending_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void DaemonThread::serve() {
    keepEndingSignalsFromThisThread();
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> hold(lock_);
            wake_.wait(hold, [&] { return ending_ || !jobs_.empty(); });
            // The queue is looked at before the ending flag, so finishWith's last job still runs.
            if (jobs_.empty()) return;  // ending, and nothing left to do
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            // Called with the lock released, so a slow job never blocks send or sendFirst.
            job();
        } catch (...) {
            // A job says its own faults to the loop; nothing escapes the thread.
        }
    }
}

}  // namespace beamheading
