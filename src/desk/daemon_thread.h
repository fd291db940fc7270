#pragma once
// A daemon's own thread. Hamlib's daemons answer one line at a time and a
// reply may take its whole deadline, or never come; the desk's loop must
// not wait for that. Each daemon gets a thread of its own that only talks to
// it: the loop hands it jobs through a short queue, and each job posts what
// it found back to the loop. A daemon that hangs holds up its own thread
// and nothing else.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace beamheading {

class DaemonThread {
public:
    /// The jobs waiting at most; the ending signals are kept from the thread.
    explicit DaemonThread(std::size_t mostWaiting = 8);
    /// Lets the job under way end, drops the waiting ones, joins.
    ~DaemonThread();
    DaemonThread(const DaemonThread&) = delete;
    DaemonThread& operator=(const DaemonThread&) = delete;

    /// From the loop: the job runs after those waiting; false (and not
    /// taken) when the queue is full.
    bool send(std::function<void()> job);
    /// From the loop: the jobs waiting are dropped and this one comes next,
    /// as a Stop must.
    void sendFirst(std::function<void()> job);
    /// From the loop, at the end: runs `job` next (the waiting ones
    /// dropped), then ends the thread and waits for it.
    void finishWith(std::function<void()> job);

private:
    void serve();

    std::size_t mostWaiting_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace beamheading
