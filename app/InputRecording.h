#pragma once
// Recordings of a run's input (--record, --replay): every key and pointer feed, as the display
// pumped it or a built-in player pressed it, under the number of the frame that latched it,
// with the seed and the starting scene. Fed back at the same frames with the same seed, it
// gives the same run frame for frame.
//
// The file is text, one entry a line:
//   runner input 1
//   seed 1234
//   scene Menu Game
//   frame 12 pointer down 640 360 1000
//   frame 13 pointer up 640 360 1000
//   frame 40 key press Space
//   frames 5000                 (how many frames the run had; written at its end)
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Input.h"

struct RecordedFeed {
    long long frame = 0;
    eng::InputFeed feed;
};

struct InputRecording {
    unsigned long long seed = 0;
    std::string scene;                ///< empty: the menu
    std::vector<RecordedFeed> feeds;  ///< in the order they were fed
    long long frames = 0;

    /// The whole file as text.
    std::string ToText() const;
    /// Reads ToText's form; nullopt with error (naming the line) when it is not one.
    static std::optional<InputRecording> FromText(const std::string& text, std::string& error);
};

/// Writes the feeds of a run to a file as they come, so a run that dies leaves what it had.
class InputRecorder {
public:
    ~InputRecorder();
    /// Opens the file and starts listening to Input. False with error when it cannot be written.
    bool Start(const std::string& path, unsigned long long seed, const std::string& scene,
               std::string& error);
    /// The frame that the feeds from now on belong to.
    void SetFrame(long long frame) { frame_ = frame; }
    /// Stops listening and writes the frame count. False with error when writing failed.
    bool Finish(long long frames, std::string& error);

private:
    void Write(const std::string& line);

    std::FILE* file_ = nullptr;
    long long frame_ = 0;
    bool failed_ = false;
};

/// Feeds a recording back, frame by frame.
class InputReplay {
public:
    explicit InputReplay(InputRecording recording) : recording_(std::move(recording)) {}
    /// Feeds the entries of that frame to Input, as they were fed then.
    void Feed(long long frame);
    const InputRecording& Recording() const { return recording_; }

private:
    InputRecording recording_;
    size_t next_ = 0;
};
