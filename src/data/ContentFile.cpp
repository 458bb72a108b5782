#include "data/ContentFile.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/Log.h"

namespace game {
namespace {

// Pads to at least width digits and never cuts: with width 3, 7 gives "007" and 1234 stays "1234".
// A negative number counts as 0.
std::string Numbered(std::string_view prefix, int n, int width) {
    std::string digits = std::to_string(n < 0 ? 0 : n);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return std::string(prefix) + digits + ".json";
}

struct Kept {
    bool on = false;
    std::map<std::string, std::optional<std::string>, std::less<>> texts;
    std::map<std::string, services::JsonRows::Result, std::less<>> rows;
    std::map<std::string, std::shared_ptr<const void>, std::less<>> values;
};

Kept& KeptFiles() {
    static Kept kept;
    return kept;
}

std::optional<std::string> ReadFile(std::string_view relative);

}  // namespace

void ContentFile::KeepInMemory(bool keep) {
    Kept& kept = KeptFiles();
    kept.on = keep;
    kept.texts.clear();
    kept.rows.clear();
    kept.values.clear();
}

std::shared_ptr<const void> ContentFile::KeptValue(std::string_view key) {
    const Kept& kept = KeptFiles();
    if (!kept.on) return nullptr;
    const auto found = kept.values.find(key);
    return found == kept.values.end() ? nullptr : found->second;
}

void ContentFile::KeepValue(std::string_view key, std::shared_ptr<const void> value) {
    Kept& kept = KeptFiles();
    if (kept.on) kept.values.insert_or_assign(std::string(key), std::move(value));
}

std::filesystem::path ContentFile::Folder() {
    return std::filesystem::path(GUILDHALL_SOURCE_DIR) / "content";
}

std::filesystem::path ContentFile::Path(std::string_view relative) {
    const std::filesystem::path rel(relative);
    // A root name is tested separately because a Windows path such as "C:x" has one without being
    // absolute.
    if (rel.empty() || rel.is_absolute() || rel.has_root_name()) return {};
    for (const auto& part : rel) {
        // Any ".." part is refused, even in "a/../b", which would stay inside the folder.
        if (part == "..") return {};
    }
    return Folder() / rel;
}

std::optional<std::string> ContentFile::ReadText(std::string_view relative) {
    Kept& kept = KeptFiles();
    if (!kept.on) return ReadFile(relative);
    if (const auto found = kept.texts.find(relative); found != kept.texts.end()) return found->second;
    return kept.texts.emplace(std::string(relative), ReadFile(relative)).first->second;
}

namespace {

std::optional<std::string> ReadFile(std::string_view relative) {
    const std::filesystem::path path = ContentFile::Path(relative);
    if (path.empty()) {
        engine::Log::Error("Content path refused: " + std::string(relative));
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("Content file missing: " + path.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        engine::Log::Error("Content file unreadable: " + path.string());
        return std::nullopt;
    }
    return text.str();
}

}  // namespace

services::JsonRows::Result ContentFile::ReadRows(std::string_view relative) {
    Kept& kept = KeptFiles();
    if (kept.on) {
        if (const auto found = kept.rows.find(relative); found != kept.rows.end()) return found->second;
    }
    const std::optional<std::string> text = ReadText(relative);
    services::JsonRows::Result rows;
    if (text) {
        rows = services::JsonRows::Parse(*text);
    } else {
        rows.error = "no file " + std::string(relative);
    }
    if (kept.on) kept.rows.emplace(std::string(relative), rows);
    return rows;
}

std::string ContentFile::AreaStages(int area) {
    return Numbered("tables/Stage_Area", area, 1);
}
std::string ContentFile::EventAreaStages(int specialType) {
    return Numbered("tables/Stage_Event", specialType, 1);
}
std::string ContentFile::DungeonStages(int dungeon) {
    return Numbered("tables/Stage_Dungeon", dungeon, 1);
}
std::string ContentFile::SceneScript(int storyEvent) {
    return Numbered("tables/Scene", storyEvent, 3);
}

}  // namespace game
