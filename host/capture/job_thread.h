// A thread of its own that runs jobs in the order they come, with a bounded queue: a caller
// that finds the queue full waits for room, so no job is ever dropped. The recorders use it to
// encode frames beside the emulation instead of in its way.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace host {

class JobThread {
 public:
  explicit JobThread(std::size_t capacity);
  // Runs the jobs still queued, then ends the thread.
  ~JobThread();
  JobThread(const JobThread&) = delete;
  JobThread& operator=(const JobThread&) = delete;

  // Queues the job, first waiting while `capacity` jobs are queued.
  void push(std::function<void()> job);
  // Waits until every job pushed so far has run.
  void wait_idle();
  // Jobs pushed that have not finished yet.
  std::size_t unfinished() const;

 private:
  void run();

  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> queue_;
  std::size_t running_ = 0;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace host
