// A display that takes an X client's connections on TCP and never answers them, as the X server
// of a machine that hangs: the client's opening waits on it. With `close_after`, each connection
// is closed that long after it came, and the client's opening fails then.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace loupe_test {

class AnswerlessDisplay {
 public:
  explicit AnswerlessDisplay(std::chrono::milliseconds close_after = std::chrono::milliseconds(0))
      : close_after_(close_after) {
    // Display N listens on port 6000 + N; the first free one of a range far from real servers.
    for (int number = 150; number < 250 && listener_ < 0; ++number) {
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<uint16_t>(6000 + number));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 8) == 0) {
        listener_ = fd;
        name_ = "127.0.0.1:" + std::to_string(number);
      } else {
        ::close(fd);
      }
    }
    if (listener_ >= 0) thread_ = std::thread([this] { serve(); });
  }
  ~AnswerlessDisplay() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
  }
  AnswerlessDisplay(const AnswerlessDisplay&) = delete;
  AnswerlessDisplay& operator=(const AnswerlessDisplay&) = delete;

  // The value for DISPLAY (empty when no port was free).
  const std::string& name() const { return name_; }
  // Waits up to `limit` for the first connection.
  bool wait_for_client(std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!connected_ && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return connected_;
  }

 private:
  void serve() {
    using Clock = std::chrono::steady_clock;
    std::vector<std::pair<int, Clock::time_point>> clients;
    while (!stopping_) {
      pollfd wait{listener_, POLLIN, 0};
      if (::poll(&wait, 1, 5) > 0) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
          clients.emplace_back(client, Clock::now());
          connected_ = true;
        }
      }
      for (auto& [fd, since] : clients) {
        if (fd >= 0 && close_after_.count() > 0 && Clock::now() - since >= close_after_) {
          ::close(fd);
          fd = -1;
        }
      }
    }
    for (const auto& [fd, since] : clients) {
      if (fd >= 0) ::close(fd);
    }
  }

  std::chrono::milliseconds close_after_;
  int listener_ = -1;
  std::string name_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> connected_{false};
};

}  // namespace loupe_test
