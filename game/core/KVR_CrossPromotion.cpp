/*
 * Loads a developer's XML game list into static members shared by the panels of a run, and rotates
 * a banner or frame through its games. Start loads the list if no load has been tried yet, picks
 * the panel and schedules ShowNextGame, which fills the widgets and sets promoLink for
 * OpenPromoGame. ReadList reports the first fault as text, and a single bad entry rejects the
 * whole list, so panels get all of its games or none.
 */
#include "game/core/KVR_CrossPromotion.h"

#include "game/core/LinkPanel.h"
#include <pugixml.hpp>

#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/core/StoreLinks.h"

namespace game {

namespace {

constexpr const char* kListFolder = "CrossPromotion/Developers/";
constexpr const char* kIconFolder = "CrossPromotion/Icons/";

bool PictureExists(const std::string& name) {
  std::string path = eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "pictures"), name + ".png");
  return eng::File::Exists(path);
}

/// The game list's fault, or empty when `games` holds every game of the list.
std::string ReadList(const std::string& account, std::vector<Games>& games, std::string& listText) {
  auto text = eng::Resources::LoadText(kListFolder + account);
  if (!text) return "the list is missing";
  listText = *text;
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_string(text->c_str());
  if (!parsed) return std::string("the list is not well formed (") + parsed.description() + " at byte " +
                      std::to_string(parsed.offset) + ")";
  // Walks back from the last top-level node to the nearest element, stepping over comments or
  // other nodes that follow the root.
  pugi::xml_node root = doc.last_child();
  while (root && root.type() != pugi::node_element) root = root.previous_sibling();
  if (!root) return "the list has no root element";
  int position = 0;
  for (pugi::xml_node game : root.children()) {
    if (game.type() != pugi::node_element) continue;
    // Counts elements only, starting at 1, so a comment between two games does not shift the
    // number given in a fault message.
    ++position;
    std::string fields[3];
    const char* names[3] = {"name", "bundleid", "appid"};
    for (int i = 0; i < 3; ++i) {
      pugi::xml_node child = game.child(names[i]);
      if (!child) return "game " + std::to_string(position) + " has no <" + names[i] + ">";
      fields[i] = child.text().get();
      if (fields[i].empty()) return "game " + std::to_string(position) + " has an empty <" + names[i] + ">";
    }
    // The icon is found by bundle id: account "PebbleRoadStudio" and id "com.a.b" give
    // "CrossPromotion/Icons/PebbleRoadStudio/com.a.b", which PictureExists looks up under the
    // pictures folder with ".png" added.
    std::string icon = kIconFolder + account + "/" + fields[1];
    // An id containing ".." could lead out of the account's icon folder, so it is refused before
    // the file lookup, with the same message as a missing icon.
    if (fields[1].find("..") != std::string::npos || !PictureExists(icon))
      return "game " + std::to_string(position) + " (" + fields[1] + ") has no icon " + icon;
    games.emplace_back(fields[0], icon, fields[1], fields[2]);
  }
  if (games.empty()) return "the list names no games";
  return {};
}

}  // namespace

bool KVR_CrossPromotion::LoadGames(Developers developer) { return LoadGames(eng::EnumName(developer)); }

bool KVR_CrossPromotion::LoadGames(const std::string& account) {
  std::vector<Games> games;
  std::string text;
  std::string fault = ReadList(account, games, text);
  // Set on failure as well, so later panels do not read the list again and repeat the warning.
  Initialized = true;
  if (!fault.empty()) {
    PromoGames.clear();
    ListText.clear();
    eng::Debug::LogWarning("Cross promotion: " + std::string(kListFolder) + account + ": " + fault +
                           "; the panel stays hidden");
    return false;
  }
  PromoGames = std::move(games);
  ListText = std::move(text);
  return true;
}

void KVR_CrossPromotion::ResetForNewRun() {
  Initialized = false;
  PromoGames.clear();
  ListText.clear();
}

void KVR_CrossPromotion::Show(eng::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

void KVR_CrossPromotion::Start() {
  if (!Initialized) LoadGames(Developr);
  // Copied before the check below, so DeveloperFile is filled in even when this panel has
  // promotion switched off.
  DeveloperFile = ListText;
  if (!EnabePromotion || PromoGames.empty()) {
    Show(PromotionPanel.Get(), false);
    return;
  }
  // The first game appears after 1 second, then the next one every RepeatRate seconds. The early
  // return above leaves a hidden panel without this timer.
  InvokeRepeating("ShowNextGame", 1, RepeatRate);
  Show(PromotionPanel.Get(), true);
  if (PromoType == Promo::Banner) {
    Show(BannerPanel.Get(), true);
    Show(FramePanel.Get(), false);
  } else if (PromoType == Promo::Frame) {
    Show(FramePanel.Get(), true);
    Show(BannerPanel.Get(), false);
  }
}

void KVR_CrossPromotion::ShowNextGame() {
  if (PromoGames.empty()) return;
  // index is a reflected field and may start outside the list; such a value restarts the rotation
  // at the first game.
  if (index < 0 || index >= static_cast<int>(PromoGames.size())) index = 0;
  const Games& g = PromoGames[index];
  if (PromoType == Promo::Frame) {
    if (Icon_frame) Icon_frame->sprite = g.Icon;
    promoName = g.Name;
  } else if (PromoType == Promo::Banner) {
    if (Icon_banner) Icon_banner->sprite = g.Icon;
    promoName = g.Name;
    if (Name_banner) Name_banner->text = g.Name;
  }
  promoLink = StorePage(g.BundleID);
  // From here index means the following game, wrapping at the end (three games give 0, 1, 2, 0),
  // which is why OpenPromoGame relies on promoLink instead.
  index = index + 1 >= static_cast<int>(PromoGames.size()) ? 0 : index + 1;
}

void KVR_CrossPromotion::OpenPromoGame() {
  if (!promoLink.empty()) LinkPanel::Open(promoLink);
}

void Games::Reflect(eng::TypeBuilder<Games>& t) {
  t.Field("Name", &Games::Name)
      .Field("Icon", &Games::Icon)
      .Field("BundleID", &Games::BundleID)
      .Field("AppID", &Games::AppID);
}

// The shared statics Initialized, PromoGames and ListText are not listed; DeveloperFile exposes
// the list text for each panel.
void KVR_CrossPromotion::Reflect(eng::TypeBuilder<KVR_CrossPromotion>& t) {
  t.Field("EnabePromotion", &KVR_CrossPromotion::EnabePromotion)
      .Field("Developr", &KVR_CrossPromotion::Developr)
      .Field("PromoType", &KVR_CrossPromotion::PromoType)
      .Field("RepeatRate", &KVR_CrossPromotion::RepeatRate)
      .Field("PromotionPanel", &KVR_CrossPromotion::PromotionPanel)
      .Field("BannerPanel", &KVR_CrossPromotion::BannerPanel)
      .Field("FramePanel", &KVR_CrossPromotion::FramePanel)
      .Field("Icon_banner", &KVR_CrossPromotion::Icon_banner)
      .Field("Icon_frame", &KVR_CrossPromotion::Icon_frame)
      .Field("Name_banner", &KVR_CrossPromotion::Name_banner)
      .Field("DeveloperFile", &KVR_CrossPromotion::DeveloperFile)
      .Field("promoLink", &KVR_CrossPromotion::promoLink)
      .Field("promoName", &KVR_CrossPromotion::promoName)
      .Field("index", &KVR_CrossPromotion::index)
      .Method("ShowNextGame", &KVR_CrossPromotion::ShowNextGame)
      .Method("OpenPromoGame", &KVR_CrossPromotion::OpenPromoGame);
}

}  // namespace game
