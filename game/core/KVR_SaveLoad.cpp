#include "game/core/KVR_SaveLoad.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/BackgroundWriter.h"
#include "engine/core/File.h"
#include "engine/core/Log.h"

namespace game {
namespace {

constexpr const char* kFileName = "SavedGame.json";

/// A real save is about 2 KB; anything far larger is not one.
constexpr size_t kMaxSaveBytes = 1u << 20;
/// Copies of unreadable or replaced files kept beside the save, per kind.
constexpr int kKeptCopies = 5;

/// Set when this run must not write over the file at the save path (it could not be read,
/// or could not be moved aside): the reason, logged once when a save is refused.
struct Guard {
  std::string reason;
  bool logged = false;
} gGuard;

void ProtectFile(const std::string& reason) { gGuard = {reason, false}; }

/// Moves the file at `path` to the first free "<path>.<kind>", "<path>.<kind>.2", ...;
/// with all taken, the oldest (the first) gives way and the others move up one place, so
/// the copies stay in the order they were kept. `kept` names the copy.
bool KeepAside(const std::string& path, const std::string& kind, std::string& kept, std::string& error) {
  std::vector<std::string> slots;
  for (int i = 1; i <= kKeptCopies; ++i)
    slots.push_back(path + "." + kind + (i == 1 ? "" : "." + std::to_string(i)));
  struct stat st{};
  for (const std::string& slot : slots)
    if (::lstat(slot.c_str(), &st) != 0 && errno == ENOENT) {
      kept = slot;
      return eng::File::Rename(path, kept, &error);
    }
  kept = slots.back();
  for (size_t i = 1; i < slots.size(); ++i)
    if (!eng::File::Rename(slots[i], slots[i - 1], &error)) return false;
  return eng::File::Rename(path, kept, &error);
}

/// Reads a file's text into `into`; false and a reason when it is not a record.
bool ParseRecord(const std::string& text, SaveData& into, std::string& reason) {
  eng::Json j;
  try {
    j = eng::Json::parse(text);
  } catch (const eng::Json::exception& e) {
    reason = e.what();
    return false;
  }
  if (!j.is_object()) {
    reason = "the file holds no JSON object";
    return false;
  }
  eng::ReadContext ctx;
  if (!eng::TypeOf<SaveData>().Read(&into, j, ctx)) {
    reason = ctx.error.empty() ? "a value has the wrong kind" : ctx.error;
    return false;
  }
  return true;
}

}  // namespace

std::string KVR_SaveLoad::GetSavePath() { return eng::File::Join(eng::Application::persistentDataPath(), kFileName); }

std::string KVR_SaveLoad::GetCorruptPath() { return GetSavePath() + ".corrupt"; }

std::string KVR_SaveLoad::GetModifiedPath() { return GetSavePath() + ".modified"; }

const std::string& KVR_SaveLoad::SavingBlockedReason() { return gGuard.reason; }

std::string KVR_SaveLoad::Serialize(const SaveData& record) {
  // Written straight from the fields (a save is made often); invalid UTF-8 in a text set by
  // code is replaced rather than thrown on.
  return eng::TypeOf<SaveData>().WriteText(&record, 2);
}

std::shared_ptr<SaveData> KVR_SaveLoad::HashCopyOf(const SaveData& r) {
  // ModesNum goes in as the parking-jam level and ParkingJamLevels as the mode: the two
  // are exchanged in the hashed text.
  return std::make_shared<SaveData>(r.RemoveAds, r.VehicleLevel, r.AnimalLevel, r.PlaneLevel, r.ParkingLevel,
                                    r.FormulaLevel, r.ArmyLevel, r.ModesNum, r.ParkingJamLevels, r.Coins,
                                    r.dailyRewardsData, r.players);
}

std::shared_ptr<SaveData> KVR_SaveLoad::SaveObjectCreator() {
  if (!SaveData::Instance) return nullptr;
  return HashCopyOf(*SaveData::Instance);
}

std::string KVR_SaveLoad::SaveObjectJSON() {
  auto copy = SaveObjectCreator();
  return copy ? Serialize(*copy) : std::string();
}

std::string KVR_SaveLoad::HashGenerator(const std::string& saveContent) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // Looked up once: the library otherwise finds the algorithm again on every digest.
  static const EVP_MD* const sha256 = [] {
    const EVP_MD* md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return md ? md : EVP_sha256();
  }();
  if (EVP_Digest(saveContent.data(), saveContent.size(), digest, &length, sha256, nullptr) != 1) {
    eng::Debug::LogError("SHA-256 digest failed");
    return std::string();
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0xf]);
  }
  return out;
}

std::string KVR_SaveLoad::FileText(SaveData& record) {
  record.hashOfSaveData = HashGenerator(Serialize(*HashCopyOf(record)));
  return Serialize(record);
}

bool KVR_SaveLoad::SaveProgress() {
  const std::string path = GetSavePath();
  if (!SaveData::Instance) {
    eng::Debug::LogError("Could not save progress to " + path + ": there is no progress record yet");
    return false;
  }
  if (!gGuard.reason.empty()) {
    if (!gGuard.logged)
      eng::Debug::LogWarning("Progress of this run is not saved to " + path + ": " + gGuard.reason);
    gGuard.logged = true;
    return false;
  }
  // The text is made at the end of the frame from the record as it is then, so the saves of
  // one frame are one text and one write.
  eng::BackgroundWriter::Request(
      path,
      [record = SaveData::Instance]() -> std::optional<std::string> {
        if (!gGuard.reason.empty()) return std::nullopt;
        return FileText(*record);
      },
      [path](const std::string& error) { eng::Debug::LogError("Could not save progress to " + path + ": " + error); });
  return true;
}

bool KVR_SaveLoad::FinishSaving() { return eng::BackgroundWriter::Flush(); }

void KVR_SaveLoad::DeleteProgress() {
  const std::string path = GetSavePath();
  if (!gGuard.reason.empty()) return;
  // A save still on its way would bring the file back.
  eng::BackgroundWriter::Forget(path);
  if (!eng::File::Exists(path)) return;
  std::string error;
  if (!eng::File::Delete(path, &error)) eng::Debug::LogError("Could not delete " + path + ": " + error);
}

void KVR_SaveLoad::LoadProgress() {
  const std::string path = GetSavePath();
  // The file is read as it is on disk, with every save of this run in it; what is there
  // from now on is the file's own, however like the last text written.
  eng::BackgroundWriter::Forget(path);
  gGuard = {};
  if (!SaveData::Instance) SaveData::Instance = std::make_shared<SaveData>();

  std::string reason;
  eng::ReadFailure failure = eng::ReadFailure::None;
  std::optional<std::string> text = eng::File::ReadAllText(path, &reason, kMaxSaveBytes, &failure);
  if (failure == eng::ReadFailure::Missing) {
    eng::Debug::Log("New Game Creation Successful --> " + path);
    SaveProgress();
    return;
  }
  if (!text && failure != eng::ReadFailure::TooLarge) {
    // Not the file's content at fault (a folder or a pipe in its place, no permission, an
    // I/O error): the file may hold good progress, so it stays as it is, and this run
    // plays on a new record without ever saving over it.
    SaveData::Instance = std::make_shared<SaveData>();
    ProtectFile("the save file could not be read (" + reason + ")");
    eng::Debug::LogError("Save file " + path + " could not be read (" + reason +
                         "); left it as it is, started a new game and will not save over it in this run");
    eng::Debug::Log("New Game Creation Successful --> " + path);
    return;
  }

  // Read into a copy, so a file that fails half-way leaves nothing half-read behind.
  auto loaded = std::make_shared<SaveData>(*SaveData::Instance);
  if (!text || !ParseRecord(*text, *loaded, reason)) {
    // Read, but not a record: keep it for the player or for support, and start anew.
    SaveData::Instance = std::make_shared<SaveData>();
    std::string kept, renameError;
    if (KeepAside(path, "corrupt", kept, renameError)) {
      eng::Debug::LogWarning("Save file " + path + " could not be read (" + reason + "); kept it as " + kept +
                             " and started a new game");
      SaveProgress();
    } else {
      ProtectFile("the unreadable save file could not be moved aside (" + renameError + ")");
      eng::Debug::LogError("Save file " + path + " could not be read (" + reason + ") and could not be kept as " +
                           kept + " (" + renameError + "); started a new game and will not save over it in this run");
    }
    eng::Debug::Log("New Game Creation Successful --> " + path);
    return;
  }

  *SaveData::Instance = *loaded;
  const std::string expected = HashGenerator(Serialize(*HashCopyOf(*SaveData::Instance)));
  if (expected != SaveData::Instance->hashOfSaveData) {
    SaveData::Instance = std::make_shared<SaveData>();
    // The reset stays, but the replaced file is kept aside rather than deleted for good.
    std::string kept, renameError;
    if (KeepAside(path, "modified", kept, renameError)) {
      eng::Debug::Log("Kept the modified save file as " + kept);
      DeleteProgress();
      SaveProgress();
    } else {
      ProtectFile("the edited save file could not be moved aside (" + renameError + ")");
      eng::Debug::LogError("Modified save file " + path + " could not be kept as " + kept + " (" + renameError +
                           "); will not save over it in this run");
    }
    eng::Debug::LogWarning("Save file modification detected, Resetting your progress !");
  }
  eng::Debug::Log("Game Load Successful --> " + path);
}

}  // namespace game
