#include "platform/load/assets.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include "platform/base/bounded_file.h"

namespace rt {

namespace fs = std::filesystem;

namespace {
// A list of a few file names; small enough that even its parse stays small.
constexpr size_t kMaxBuildListBytes = size_t{64} << 10;
// Whether `name`, a relative name with no ".." that resolves (links followed) to a path below
// `folderReal`, leads into that folder.
bool insideFolder(const fs::path& folderReal, const fs::path& name, const fs::path& full) {
  if (folderReal.empty() || name.is_absolute() || name.has_root_name() || name.has_root_directory()) return false;
  for (const fs::path& part : name)
    if (part == "..") return false;
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(full, ec);
  if (ec) return false;
  auto [f, r] = std::mismatch(folderReal.begin(), folderReal.end(), real.begin(), real.end());
  // weakly_canonical may keep a trailing empty part on a folder; a real file lies strictly below.
  return f == folderReal.end() && r != real.end();
}

// The build's list of art sizes, so start-up need not open every image: one line per PNG,
// "<path below art/> <width> <height> <bytes>".
constexpr const char* kArtSizesFile = "art_sizes.txt";
constexpr size_t kMaxArtSizesBytes = size_t{1} << 20;

struct KnownSize {
  int width = 0, height = 0;
  uintmax_t bytes = 0;
};

// The list's entries, keyed by their path below art/; empty when there is no list. A list
// older than an image is not trusted for that image (checked by the caller). Read by hand: it
// has hundreds of lines and is read at every start.
std::unordered_map<std::string, KnownSize> readArtSizes(const fs::path& file) {
  std::unordered_map<std::string, KnownSize> out;
  std::string text, why;
  if (readBoundedFile(file.string(), kMaxArtSizesBytes, text, why) != FileRead::Ok) return out;
  const char* p = text.data();
  const char* const end = p + text.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  auto field = [&](const char*& at, const char* lineEnd) {
    while (at < lineEnd && blank(*at)) ++at;
    const char* from = at;
    while (at < lineEnd && !blank(*at)) ++at;
    return std::string_view(from, static_cast<size_t>(at - from));
  };
  auto number = [](std::string_view f, auto& v) {
    const auto [ptr, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
    return ec == std::errc() && ptr == f.data() + f.size();
  };
  while (p < end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!lineEnd) lineEnd = end;
    const std::string_view rel = field(p, lineEnd);
    KnownSize k;
    if (!rel.empty() && number(field(p, lineEnd), k.width) && number(field(p, lineEnd), k.height) &&
        number(field(p, lineEnd), k.bytes) && k.width > 0 && k.height > 0)
      out[std::string(rel)] = k;
    p = lineEnd + 1;
  }
  return out;
}

// A file's length and last change, from one stat; false when it cannot be read.
struct FileStamp {
  uintmax_t bytes = 0;
  timespec changed{};
};
bool stampOf(const std::string& path, FileStamp& out) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return false;
  out.bytes = static_cast<uintmax_t>(st.st_size);
  out.changed = st.st_mtim;
  return true;
}
bool notAfter(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec <= b.tv_nsec);
}

// Sorts `paths` in path order, part by part, as std::filesystem compares them ("a/b" before
// "a-b"), without splitting every path into parts: with the separator made the lowest
// character, plain string order is path order.
void sortPaths(std::vector<std::string>& paths) {
  for (std::string& p : paths) std::replace(p.begin(), p.end(), '/', '\1');
  std::sort(paths.begin(), paths.end());
  for (std::string& p : paths) std::replace(p.begin(), p.end(), '\1', '/');
}

// Every asset file of a folder whose files may not all be there yet, one path below the folder
// a line; none when the folder has no such list.
constexpr const char* kCatalogueFile = "catalogue.txt";

std::optional<std::vector<std::string>> readCatalogue(const fs::path& file) {
  std::string text, why;
  if (readBoundedFile(file.string(), kMaxArtSizesBytes, text, why) != FileRead::Ok) return std::nullopt;
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // A listed path stays inside the folder.
    const fs::path rel(line);
    if (line.empty() || rel.is_absolute() || std::find(rel.begin(), rel.end(), fs::path("..")) != rel.end()) continue;
    out.push_back(line);
  }
  return out;
}

}  // namespace

bool AssetCatalog::scan(const std::string& assetDir, std::string& error) {
  root_ = assetDir;
  ++version_;
  images_.clear();
  imageOrder_.clear();
  clips_.clear();
  build_.clear();

  std::error_code ec;
  if (!fs::is_directory(assetDir, ec)) {
    error = "asset folder '" + assetDir + "' does not exist";
    return false;
  }

  // A folder whose files arrive after the scan (the browser's packages) lists them all; the
  // listed sizes of its art are then taken as they are.
  const std::optional<std::vector<std::string>> listed = readCatalogue(fs::path(assetDir) / kCatalogueFile);

  // Art: every PNG below art/, named by its file name alone, so a name may be used once.
  const fs::path art = fs::path(assetDir) / "art";
  std::vector<std::string> pngs;
  if (listed) {
    for (const std::string& rel : *listed)
      if (rel.starts_with("art/") && rel.ends_with(".png")) pngs.push_back((fs::path(assetDir) / rel).string());
  } else if (fs::is_directory(art, ec)) {
    for (auto it = fs::recursive_directory_iterator(art, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".png") pngs.push_back(it->path().string());
  }
  sortPaths(pngs);  // a stable dense index across runs
  const fs::path sizesFile = fs::path(assetDir) / kArtSizesFile;
  const auto known = readArtSizes(sizesFile);
  FileStamp sizesStamp;
  const bool haveSizes = !known.empty() && stampOf(sizesFile.string(), sizesStamp);
  const std::string artPrefix = art.string() + "/";
  for (const std::string& file : pngs) {
    // The file name without ".png" (what was gathered has a name before that).
    const size_t slash = file.rfind('/');
    const std::string name = file.substr(slash + 1, file.size() - slash - 1 - 4);
    if (auto it = images_.find(name); it != images_.end()) {
      error = "two images are named '" + name + "': " + it->second.path + " and " + file +
              "; rename one of them";
      return false;
    }
    ImageInfo info;
    info.path = file;
    // The listed size serves while the image is the one that was listed: same length, not
    // written since. Any other image is read for its size.
    const auto k = haveSizes && file.compare(0, artPrefix.size(), artPrefix) == 0
                       ? known.find(file.substr(artPrefix.size()))
                       : known.end();
    FileStamp stamp;
    if (k != known.end() && (listed || (stampOf(file, stamp) && stamp.bytes == k->second.bytes &&
                                        notAfter(stamp.changed, sizesStamp.changed)))) {
      info.width = k->second.width;
      info.height = k->second.height;
    } else if (int comp = 0; !stbi_info(info.path.c_str(), &info.width, &info.height, &comp)) {
      error = "image " + info.path + " cannot be read as PNG";
      return false;
    }
    images_[name] = info;
  }
  int index = 0;
  for (auto& [name, info] : images_) {
    info.index = index++;
    imageOrder_.push_back(&info);
  }

  const fs::path sounds = fs::path(assetDir) / "sounds";
  // Sounds: the build ships Ogg; WAV is read as well (tests, hand-made asset folders).
  std::vector<fs::path> clipFiles;
  if (listed) {
    for (const std::string& rel : *listed)
      if (rel.starts_with("sounds/") && (rel.ends_with(".ogg") || rel.ends_with(".wav")))
        clipFiles.push_back(fs::path(assetDir) / rel);
  } else if (fs::is_directory(sounds, ec)) {
    for (const auto& e : fs::directory_iterator(sounds, ec))
      if (e.is_regular_file() && (e.path().extension() == ".ogg" || e.path().extension() == ".wav"))
        clipFiles.push_back(e.path());
  }
  std::sort(clipFiles.begin(), clipFiles.end());
  for (const fs::path& p : clipFiles) {
    const std::string name = p.stem().string();
    if (auto it = clips_.find(name); it != clips_.end()) {
      error = "two sounds are named '" + name + "': " + it->second + " and " + p.string() + "; keep one of them";
      return false;
    }
    clips_[name] = p.string();
  }

  const fs::path buildFile = fs::path(assetDir) / "scenes" / "build.json";
  std::string text, why;
  switch (readBoundedFile(buildFile.string(), kMaxBuildListBytes, text, why)) {
    case FileRead::Ok: break;
    case FileRead::Missing:
      error = "scene build list " + buildFile.string() + " is missing";
      return false;
    case FileRead::Failed:
      error = "scene build list " + buildFile.string() + " " + why;
      return false;
  }
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = buildFile.string() + ": not a JSON object of build index to scene file";
    return false;
  }
  // Every entry must lead into this folder, also through links: checked against its real path.
  const fs::path scenesReal = fs::weakly_canonical(fs::path(assetDir) / "scenes", ec);
  for (auto& [key, value] : doc.items()) {
    // Digits only: no sign, no spaces, no leading "+" that stoi would let through.
    const bool digits = !key.empty() && key.size() <= 6 && key.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || !value.is_string()) {
      error = buildFile.string() + ": entry '" + key + "' must map a build index (0 to 999999) to a scene file name";
      return false;
    }
    const std::string name = value.get<std::string>();
    const fs::path scene = fs::path(assetDir) / "scenes" / name;
    // A name that leads to the folder itself, or to a folder, can never load as a scene.
    if (name.empty() || name == "." || name == ".." || name.back() == '/' || fs::is_directory(scene, ec)) {
      error = buildFile.string() + ": entry '" + key + "' names '" + name + "', which is not a scene file";
      return false;
    }
    if (!insideFolder(scenesReal, fs::path(name), scene)) {
      error = buildFile.string() + ": entry '" + key + "' names '" + name +
              "', which is not a file in the scenes folder; name a scene file there";
      return false;
    }
    build_[std::stoi(key)] = scene.string();
  }
  return true;
}

const ImageInfo* AssetCatalog::image(const std::string& name) const {
  auto it = images_.find(name);
  return it == images_.end() ? nullptr : &it->second;
}

const ImageInfo* AssetCatalog::imageByIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(imageOrder_.size())) return nullptr;
  return imageOrder_[index];
}

bool AssetCatalog::hasClip(const std::string& name) const { return clips_.count(name) != 0; }

std::string AssetCatalog::clipPath(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? std::string() : it->second;
}

std::vector<std::string> AssetCatalog::clipNames() const {
  std::vector<std::string> out;
  for (const auto& [name, path] : clips_) out.push_back(name);
  return out;
}

std::optional<std::string> AssetCatalog::scenePath(int buildIndex) const {
  auto it = build_.find(buildIndex);
  if (it == build_.end()) return std::nullopt;
  return it->second;
}

}  // namespace rt
