/*
 * Passes lines through a deque guarded by a mutex. The reading thread's put adds a line and posts
 * deliver if none is pending; deliver takes a batch on the loop, posts itself again while lines
 * remain, and wakes a waiting put. The loop pointer doubles as the open flag: while it is null,
 * put, fail and post hand nothing on. Posted handlers hold the mailbox by shared_ptr, so it must
 * be owned by one.
 */
#include "line_mailbox.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <iterator>

namespace beamheading {

void LineMailbox::open(boost::asio::io_context& loop, std::function<void(const std::string&)> take,
                       std::function<void(const std::string&)> fault) {
    const std::lock_guard<std::mutex> hold(lock_);
    loop_ = &loop;
    take_ = std::move(take);
    fault_ = std::move(fault);
}

void LineMailbox::close() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        loop_ = nullptr;
    }
    // Wakes a put waiting on a full queue, which then finds the null loop and returns false.
    room_.notify_all();
}

bool LineMailbox::put(std::string line) {
    std::unique_lock<std::mutex> hold(lock_);
    room_.wait(hold, [&] { return lines_.size() < MOST_LINES || loop_ == nullptr; });
    if (loop_ == nullptr) return false;
    lines_.push_back(std::move(line));
    // One pending delivery serves a whole burst, and keeps the lines in order.
    if (!scheduled_) {
        scheduled_ = true;
        boost::asio::post(*loop_, [self = shared_from_this()] { self->deliver(); });
    }
    return true;
}

void LineMailbox::fail(std::string why) {
    const std::lock_guard<std::mutex> hold(lock_);
    if (loop_ != nullptr) {
        boost::asio::post(*loop_, [self = shared_from_this(), why = std::move(why)] { self->fault_(why); });
    }
}

void LineMailbox::post(std::function<void()> work) {
    const std::lock_guard<std::mutex> hold(lock_);
    if (loop_ != nullptr) boost::asio::post(*loop_, [self = shared_from_this(), work = std::move(work)] { work(); });
}

void LineMailbox::deliver() {
    std::deque<std::string> taken;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        // With 150 lines queued, three turns take 64, 64 and 22.
        const std::size_t n = std::min(LINES_A_TURN, lines_.size());
        taken.assign(std::make_move_iterator(lines_.begin()), std::make_move_iterator(lines_.begin() + n));
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(n));
        scheduled_ = !lines_.empty();
        if (scheduled_ && loop_ != nullptr) {
            boost::asio::post(*loop_, [self = shared_from_this()] { self->deliver(); });
        }
    }
    room_.notify_all();
    // Runs with the lock released, so the thread can go on putting meanwhile.
    for (const std::string& line : taken) take_(line);
}

}  // namespace beamheading
