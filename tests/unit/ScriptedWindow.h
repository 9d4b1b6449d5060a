#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "animation/AnimationState.h"
#include "animation/WindowService.h"

namespace quillmont {

// The test side's picture: just which frame it is.
struct Picture {
  int frame = 0;
};

// Thrown by End and Fail, so a test sees the program end where the real window would exit.
struct ProgramEnded {
  bool failed = false;
  std::string message;
};

// Thrown once the script runs out of pumps, to leave the endless loop.
struct ScriptFinished {};

// A window that records what the core asks of it and runs chosen input inside chosen pump calls
// (numbered from 1), as the real event pump would deliver it.
class ScriptedWindow final : public WindowService {
 public:
  explicit ScriptedWindow(int pumpLimit = 1000) : pumpLimit_(pumpLimit) {
    for (int i = 0; i < kFrameCount; ++i) pictures_[static_cast<std::size_t>(i)].frame = i;
  }

  // Runs `input` inside pump call number `pump`.
  void At(int pump, std::function<void()> input) { script_[pump].push_back(std::move(input)); }

  PictureRef ImagePicture(int holder) override {
    log_.push_back("take " + std::to_string(holder));
    return &pictures_.at(static_cast<std::size_t>(FrameOfHolder(holder)));
  }
  void ShowPicture(PictureRef picture, Motion motion) override {
    shown_.push_back(picture->frame);
    motions_.push_back(motion);
    log_.push_back("show " + std::to_string(picture->frame));
  }
  void PumpEvents() override {
    ++pumps_;
    log_.push_back("pump");
    if (pumps_ > pumpLimit_) throw ScriptFinished{};
    const auto due = script_.find(pumps_);
    if (due == script_.end()) return;
    auto inputs = std::move(due->second);
    script_.erase(due);
    for (auto& input : inputs) input();
  }
  void StartValuesSet() override { log_.push_back("start values"); }
  void Clear() override { log_.push_back("clear"); }
  [[noreturn]] void End() override {
    log_.push_back("end");
    throw ProgramEnded{};
  }
  [[noreturn]] void Fail(std::string_view message) override {
    log_.push_back("fail");
    throw ProgramEnded{true, std::string(message)};
  }

  int pumps() const { return pumps_; }
  // Frame indices shown, in order.
  const std::vector<int>& shown() const { return shown_; }
  // How the animation went on from each of them.
  const std::vector<Motion>& motions() const { return motions_; }
  const std::vector<std::string>& log() const { return log_; }
  PictureRef picture(int frame) const { return &pictures_.at(static_cast<std::size_t>(frame)); }

 private:
  std::array<Picture, kFrameCount> pictures_{};
  std::map<int, std::vector<std::function<void()>>> script_;
  std::vector<int> shown_;
  std::vector<Motion> motions_;
  std::vector<std::string> log_;
  int pumps_ = 0;
  int pumpLimit_;
};

}  // namespace quillmont
