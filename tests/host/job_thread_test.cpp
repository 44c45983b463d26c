// The encoder's thread: jobs run in the order they came, none is dropped, and a full queue
// makes the caller wait until there is room.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "host/capture/job_thread.h"

namespace {

TEST(JobThread, AFullQueueWaitsAndEveryJobRunsInOrder) {
  std::vector<int> ran;  // written by the job thread only, read after wait_idle
  std::promise<void> gate;
  std::shared_future<void> opened = gate.get_future().share();
  host::JobThread thread(2);
  thread.push([&ran, opened] { opened.wait(); ran.push_back(0); });
  // The first job is held at the gate; two more fill the queue.
  while (thread.unfinished() != 1) std::this_thread::yield();
  thread.push([&ran] { ran.push_back(1); });
  thread.push([&ran] { ran.push_back(2); });
  std::atomic<bool> pushed = false;
  std::thread caller([&] {
    thread.push([&ran] { ran.push_back(3); });
    pushed = true;
  });
  // A full queue holds the caller back (for as long as the first job is held).
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(pushed);
  EXPECT_EQ(thread.unfinished(), 3u);
  gate.set_value();
  caller.join();
  EXPECT_TRUE(pushed);
  for (int i = 4; i < 200; ++i) thread.push([&ran, i] { ran.push_back(i); });
  thread.wait_idle();
  EXPECT_EQ(thread.unfinished(), 0u);
  ASSERT_EQ(ran.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(ran[i], i);
}

TEST(JobThread, TheEndRunsWhatIsStillQueued) {
  std::atomic<int> count = 0;
  {
    host::JobThread thread(4);
    for (int i = 0; i < 20; ++i) thread.push([&count] { ++count; });
  }
  EXPECT_EQ(count, 20);
}

}  // namespace
