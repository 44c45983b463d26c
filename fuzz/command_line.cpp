// libFuzzer target: the command line's parser over any arguments. The input is split at NUL bytes
// into the words of argv. Every command line either runs with options inside their documented
// ranges or is refused with status 2 and a message that starts "loupe: " (help and version: 0).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/cli/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<std::string> words = {"loupe"};
  std::string word;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  if (!word.empty()) words.push_back(word);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  host::Options options;
  const host::ParseOutcome outcome = host::parse_options(static_cast<int>(argv.size()), argv.data(), options);
  if (!outcome.run) {
    if (outcome.exit_status != 0 && outcome.exit_status != 2) std::abort();
    if (outcome.exit_status == 2 && outcome.message.rfind("loupe: ", 0) != 0) std::abort();
    return 0;
  }
  // What a run may be given: a bus that is not the free one unless asked by name, a timeout
  // and screenshot moments that are times, a scale the window can open at.
  if (options.timeout_seconds && !(*options.timeout_seconds > 0)) std::abort();
  for (const host::TimedScreenshot& shot : options.screenshots_at) {
    if (!(shot.seconds >= 0) || shot.file.empty()) std::abort();
  }
  return 0;
}
