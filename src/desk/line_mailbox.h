#pragma once
// Where a reading thread hands its lines to the desk's loop: a bounded
// queue (a node's burst waits in the connection, not in memory), taken a
// few dozen lines a turn of the loop so that the clients' writes go on
// between.

#include <boost/asio/io_context.hpp>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace beamheading {

class LineMailbox : public std::enable_shared_from_this<LineMailbox> {
public:
    static constexpr std::size_t MOST_LINES = 1024;
    static constexpr std::size_t LINES_A_TURN = 64;

    /// In the loop, before the thread starts: `take` gets each line and
    /// `fault` a fault the desk ends with, both on the loop.
    void open(boost::asio::io_context& loop, std::function<void(const std::string&)> take,
              std::function<void(const std::string&)> fault);
    /// When the desk ends: the thread's put returns false from then on.
    void close();

    /// From the thread: waits while the queue is full; false once the desk
    /// has gone.
    bool put(std::string line);
    /// From the thread: a fault the desk ends with.
    void fail(std::string why);
    /// From the thread: `work` done on the loop (a change of the source's
    /// state); nothing once the desk has gone. Never waits.
    void post(std::function<void()> work);

private:
    void deliver();  // in the loop: a few dozen lines, then the rest on a later turn

    std::mutex lock_;
    std::condition_variable room_;
    std::deque<std::string> lines_;
    bool scheduled_ = false;
    boost::asio::io_context* loop_ = nullptr;
    std::function<void(const std::string&)> take_;
    std::function<void(const std::string&)> fault_;
};

}  // namespace beamheading
