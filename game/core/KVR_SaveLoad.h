// Keeps the progress record in "SavedGame.json" in the data folder: indented JSON in field
// order with a SHA-256 hash of its values, so a hand-edited file resets the progress.
#pragma once

#include <memory>
#include <string>

#include "game/core/SaveData.h"

namespace game {

class KVR_SaveLoad {
 public:
  /// Saves the current record (SaveData::Instance) with a fresh hash: at the end of the
  /// frame its text is made and handed to the background writer, which replaces the file
  /// atomically (temporary file, sync, rename, folder sync); the saves of one frame are one
  /// write. True when the save is on its way; false, with the reason logged, when there is
  /// no record or this run must not save over the file. A write that fails logs an error
  /// with the path and the reason and keeps the record in memory and the old file as it was.
  static bool SaveProgress();
  /// Hands over a save still waiting for the frame's end and blocks until it is on disk
  /// (scene changes and the end of a run do this by themselves). False when a save since
  /// the last wait failed.
  static bool FinishSaving();
  /// Fills the current record from the file; writes a new file when there is none; resets
  /// to a new record when the values do not match their hash, keeping the replaced file as
  /// "SavedGame.json.modified[.N]". A file that was read but is no record (not JSON, wrong
  /// kinds, too large) is kept as "SavedGame.json.corrupt[.N]" (five copies at most) and a
  /// new game starts. A file that cannot be read at all (a folder or pipe in its place, no
  /// permission, an I/O error), or that cannot be moved aside, stays untouched: the run
  /// plays a new game and never saves over it.
  static void LoadProgress();
  /// Deletes the file if it exists.
  static void DeleteProgress();
  /// The copy of the current record whose text is hashed: ModesNum and ParkingJamLevels
  /// exchanged, unlock and trial flags false, no hash.
  static std::shared_ptr<SaveData> SaveObjectCreator();
  /// Text of SaveObjectCreator().
  static std::string SaveObjectJSON();
  /// SHA-256 of the UTF-8 bytes of `saveContent`, as 64 lowercase hex digits.
  static std::string HashGenerator(const std::string& saveContent);
  /// Full path of the save file.
  static std::string GetSavePath();

  /// The file text of a record (indented, keys in field order); the same record always
  /// gives the same text.
  static std::string Serialize(const SaveData& record);
  /// What a save writes for `record`: its text with a fresh hash (set in the record too).
  static std::string FileText(SaveData& record);
  /// Hash copy of any record (SaveObjectCreator works on the current one).
  static std::shared_ptr<SaveData> HashCopyOf(const SaveData& record);
  /// Where an unreadable save file is kept (the first of the numbered copies).
  static std::string GetCorruptPath();
  /// Where a file replaced after a hash mismatch is kept (the first of the numbered copies).
  static std::string GetModifiedPath();
  /// Why this run does not save over the file at the save path; empty when it may.
  static const std::string& SavingBlockedReason();
};

}  // namespace game
