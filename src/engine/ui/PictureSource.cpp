#include "engine/ui/PictureSource.h"

#include <string>
#include <unordered_map>

namespace engine {
namespace {

// Reads nothing: for a run that draws nothing, no picture is missing, so none is logged.
class Placeholders final : public PictureSource {
public:
    PictureRef Find(std::string_view name, int /*team*/) override {
        std::string key(name);
        auto it = pictures_.find(key);
        if (it != pictures_.end()) return it->second;
        PictureRef p = Picture::Missing(key);
        pictures_.emplace(std::move(key), p);
        return p;
    }

private:
    std::unordered_map<std::string, PictureRef> pictures_;
};

Placeholders& Quiet() {
    static Placeholders quiet;
    return quiet;
}

// Constant-initialised, so a source installed while statics are made stays installed.
constinit PictureSource* installed = nullptr;

}  // namespace

PictureSource& PictureSource::Get() {
    return installed != nullptr ? *installed : Quiet();
}

void PictureSource::Install(PictureSource* source) {
    installed = source;
}

PictureRef GetPicture(std::string_view name, int team) {
    return PictureSource::Get().Find(name, team);
}

}  // namespace engine
