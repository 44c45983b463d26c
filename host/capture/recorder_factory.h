// Which recorder a file gets (recorder_factory.cpp): kept apart from the interface in
// host/capture/recorder.h, so that the recorders include the interface and only this file knows them all.
#pragma once

#include <memory>
#include <string>

#include "host/capture/recorder.h"

namespace host {

// A recorder for the file's kind: a video for ".mkv", ".webm" and ".mp4" (any case), an animated
// GIF for any other name.
std::unique_ptr<Recorder> make_recorder(const std::string& path);

}  // namespace host
