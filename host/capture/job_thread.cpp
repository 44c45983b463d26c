/*
 * Callers and one worker thread share a queue under one mutex; a single condition variable
 * announces its changes, so each waiter rechecks its own condition.
 */
#include "host/capture/job_thread.h"

#include <utility>

namespace host {

// A capacity of 0 would make push wait forever. The thread starts last, once the members run()
// uses exist.
JobThread::JobThread(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity), thread_([this] { run(); }) {}

JobThread::~JobThread() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void JobThread::push(std::function<void()> job) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.size() < capacity_; });
  queue_.push_back(std::move(job));
  lock.unlock();
  changed_.notify_all();
}

void JobThread::wait_idle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

std::size_t JobThread::unfinished() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + running_;
}

void JobThread::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return ending_ || !queue_.empty(); });
    if (queue_.empty()) return;  // ending, with nothing left to run
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    // Counted before the lock is released, so wait_idle does not take an emptied queue for idle
    // while the job runs.
    ++running_;
    lock.unlock();
    changed_.notify_all();  // room in the queue
    job();
    lock.lock();
    --running_;
    changed_.notify_all();  // perhaps idle
  }
}

}  // namespace host
