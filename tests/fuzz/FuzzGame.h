// What every fuzz target shares: the game's layers and services on one headless harness
// with a data folder of its own, an assets folder whose files the target may replace, and
// a way to stop with the reason when an input breaks a rule of the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"

namespace fuzz {

/// Names (relative to the assets folder) of the files a target writes its inputs to. Called
/// before the first Game(): the assets folder becomes a copy made of links to the shipped
/// files, with these as plain files of their own.
void ReplaceableAssets(const std::vector<std::string>& files);
/// Full path of a replaceable asset.
std::string AssetPath(const std::string& file);

/// The game's layers registered, the house ads and (switched-off) analytics installed, the
/// build list read, and one harness for the whole run.
eng::Harness& Game();
/// A new launch on an empty data folder: nothing in memory, no files, no log.
void FreshLaunch();
/// A new launch keeping the data folder's files.
void Relaunch();
/// The start-up step of a run and a scene of the build list, then `frames` frames.
bool StartScene(const std::string& name, int frames = 2);

std::string DataFile(const std::string& name);
void WriteFile(const std::string& path, const uint8_t* data, size_t size);
std::string ReadFile(const std::string& path);
/// Files of the data folder whose name holds `part`.
int CountDataFiles(const std::string& part);

/// An input broke a rule: says which and aborts, so the fuzzer keeps the input.
[[noreturn]] void Fail(const std::string& what);

/// Reads numbers out of the input bytes, edge values more often than others.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int Int();
  std::string Rest() { return std::string(reinterpret_cast<const char*>(data_ + std::min(at_, size_)), size_ - std::min(at_, size_)); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace fuzz
