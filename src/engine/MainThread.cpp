/*
 * Holds posted callbacks in one mutex-guarded list. RunDue splits that list under the lock and
 * calls the due ones after releasing it, so a callback can use Post without deadlocking. Callbacks
 * run in the same pass keep the order in which they were posted.
 */
#include "engine/MainThread.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {

struct Posted {
    std::function<void()> fn;
    double delay;
    double due;  // set on the first RunDue after posting
    bool dated;
};

struct Queue {
    std::mutex mutex;
    std::vector<Posted> items;
};

Queue& TheQueue() {
    static Queue q;
    return q;
}

}  // namespace

void MainThread::Post(std::function<void()> fn, double delayRealSeconds) {
    // An empty function is dropped here, since calling it later would throw.
    if (!fn) return;
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.items.push_back(Posted{std::move(fn), delayRealSeconds < 0 ? 0.0 : delayRealSeconds, 0.0, false});
}

void MainThread::RunDue(double realNow) {
    std::vector<Posted> due;
    {
        Queue& q = TheQueue();
        std::lock_guard lock(q.mutex);
        std::vector<Posted> keep;
        for (Posted& p : q.items) {
            // The delay counts from the first frame that sees the callback, so a callback posted
            // between frames never runs early.
            if (!p.dated) {
                // With a delay of 2, a callback first seen at realNow 10 is due at 12; with a
                // delay of 0 it runs in this same pass.
                p.due = realNow + p.delay;
                p.dated = true;
            }
            if (p.due <= realNow) {
                due.push_back(std::move(p));
            } else {
                keep.push_back(std::move(p));
            }
        }
        q.items = std::move(keep);
    }
    for (Posted& p : due) {
        // Each callback has its own try block, so one that throws does not stop the rest.
        try {
            p.fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("main-thread callback failed: ") + e.what());
        } catch (...) {
            Log::Error("main-thread callback failed");
        }
    }
}

std::size_t MainThread::Pending() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.items.size();
}

void MainThread::Clear() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.items.clear();
}

}  // namespace engine
