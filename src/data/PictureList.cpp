#include "data/PictureList.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "data/ContentFile.h"
#include "engine/Log.h"

namespace game {

std::optional<std::vector<std::string>> PictureList::Parse(std::string_view json, std::string& why) {
    // With exceptions off, malformed JSON gives a discarded value, which fails the array test
    // below.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_array()) {
        why = "not a list of picture names";
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        // One wrong entry rejects the whole list, since skipping it would shift later positions.
        // An empty array is a valid, empty list.
        if (!doc[i].is_string()) {
            why = "entry " + std::to_string(i) + " is not a picture name";
            return std::nullopt;
        }
        names.push_back(doc[i].get<std::string>());
    }
    return names;
}

std::optional<std::vector<std::string>> PictureList::Load(std::string_view relativePath) {
    // While the content is kept, a list is parsed once; later loads copy the names.
    const std::string key = "PictureList:" + std::string(relativePath);
    if (const auto kept =
            std::static_pointer_cast<const std::vector<std::string>>(ContentFile::KeptValue(key)))
        return *kept;
    const std::optional<std::string> text = ContentFile::ReadText(relativePath);
    if (!text) return std::nullopt;
    std::string why;
    std::optional<std::vector<std::string>> names = Parse(*text, why);
    if (!names) {
        engine::Log::Error("Picture list not loaded from " + std::string(relativePath) + ": " + why);
        return names;
    }
    ContentFile::KeepValue(key, std::make_shared<const std::vector<std::string>>(*names));
    return names;
}

}  // namespace game
