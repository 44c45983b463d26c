// The handlers of the stop signals. The first signal is only noted (all that a handler may do
// with the machine safely); the second unlinks the registered temporaries and takes the
// signal's default action, using only calls that are safe in a handler.
#include "host/cli/stop_signals.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

namespace host {

namespace {

volatile std::sig_atomic_t received = 0;

// A temporary's path, readable from the handler: the path is written before `used` is set.
struct Temporary {
  std::atomic<bool> used{false};
  char path[4096] = {};
};
std::array<Temporary, 8> temporaries;

constexpr std::array named_signals{
    std::pair{SIGHUP, "SIGHUP"},   std::pair{SIGINT, "SIGINT"},       std::pair{SIGTERM, "SIGTERM"},
    std::pair{SIGUSR1, "SIGUSR1"}, std::pair{SIGUSR2, "SIGUSR2"},     std::pair{SIGALRM, "SIGALRM"},
    std::pair{SIGVTALRM, "SIGVTALRM"}, std::pair{SIGPROF, "SIGPROF"}, std::pair{SIGXCPU, "SIGXCPU"},
    std::pair{SIGIO, "SIGIO"},
};

void on_stop_signal(int signal) {
  if (received == 0) {
    received = signal;
    return;
  }
  for (Temporary& temporary : temporaries) {
    if (temporary.used.load()) ::unlink(temporary.path);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void catch_stop_signals() {
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const auto& [signal, name] : named_signals) sigaction(signal, &action, nullptr);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaction(signal, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

int stop_signal() { return received; }

std::string stop_signal_name(int signal) {
  for (const auto& [number, name] : named_signals) {
    if (number == signal) return name;
  }
  if (signal >= SIGRTMIN && signal <= SIGRTMAX) return "SIGRTMIN+" + std::to_string(signal - SIGRTMIN);
  return "signal " + std::to_string(signal);
}

int register_temporary(const std::string& path) {
  if (path.size() >= sizeof Temporary::path) return -1;
  for (std::size_t i = 0; i < temporaries.size(); ++i) {
    Temporary& temporary = temporaries[i];
    if (temporary.used.load()) continue;
    std::memcpy(temporary.path, path.c_str(), path.size() + 1);
    temporary.used.store(true);
    return static_cast<int>(i);
  }
  return -1;
}

void unregister_temporary(int place) {
  if (place >= 0 && place < static_cast<int>(temporaries.size())) temporaries[static_cast<std::size_t>(place)].used.store(false);
}

}  // namespace host
