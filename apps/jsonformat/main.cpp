// jsonformat: rewrites JSON files in the layout the engine's writer gives (two-space indents,
// whatever fits in 100 columns on one line, long lists of numbers filled line by line), so
// hand-made and tool-made asset files read alike. With --check it only lists the files that
// are not in that layout and exits 1 when there is one. Folders are walked for *.json.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/File.h"
#include "engine/core/SceneLoader.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  bool check = false;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--check") {
      check = true;
    } else if (a == "--help" || a == "-h") {
      std::printf("usage: jsonformat [--check] FILE|FOLDER...\n");
      return 0;
    } else if (fs::is_directory(a)) {
      for (const auto& e : fs::recursive_directory_iterator(a))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    } else if (fs::is_regular_file(a)) {
      files.push_back(a);
    } else {
      std::fprintf(stderr, "jsonformat: %s: no such file or folder\n", a.c_str());
      return 2;
    }
  }
  int bad = 0, changed = 0;
  for (const fs::path& p : files) {
    auto text = eng::File::ReadAllText(p.string());
    if (!text) {
      std::fprintf(stderr, "jsonformat: %s cannot be read\n", p.c_str());
      return 2;
    }
    eng::Json doc = eng::Json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
      std::fprintf(stderr, "jsonformat: %s is not JSON (left as it is)\n", p.c_str());
      ++bad;
      continue;
    }
    std::string tidy = eng::SceneLoader::Format(doc);
    if (tidy == *text) continue;
    ++changed;
    if (check) {
      std::printf("%s\n", p.c_str());
      continue;
    }
    std::string error;
    if (!eng::File::WriteAllTextAtomic(p.string(), tidy, &error)) {
      std::fprintf(stderr, "jsonformat: %s cannot be written: %s\n", p.c_str(), error.c_str());
      return 2;
    }
  }
  if (check && changed) return 1;
  return bad ? 2 : 0;
}
