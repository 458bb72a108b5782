#include "engine/ui/Picture.h"

#include <atomic>
#include <utility>

namespace engine {
namespace {

std::uint64_t NextId() {
    // Atomic, so pictures made on different threads still get different ids.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

Picture::Picture(std::string name, int width, int height, std::shared_ptr<SDL_Surface> pixels)
    : name_(std::move(name)),
      width_(width < 1 ? 1 : width),
      height_(height < 1 ? 1 : height),
      id_(NextId()),
      pixels_(std::move(pixels)) {}

Picture::Picture(Decoder decoder, std::string name, int width, int height)
    : name_(std::move(name)),
      width_(width < 1 ? 1 : width),
      height_(height < 1 ? 1 : height),
      id_(NextId()),
      decoder_(std::move(decoder)) {}

SDL_Surface* Picture::pixels() const {
    std::call_once(decodeOnce_, [this] {
        if (!decoder_) return;
        pixels_ = decoder_();
        decoder_ = nullptr;
    });
    return pixels_.get();
}

bool Picture::decoded() const {
    return !decoder_;
}

std::shared_ptr<const Picture> Picture::Missing(std::string name) {
    return std::make_shared<const Picture>(std::move(name), kMissingSize, kMissingSize, nullptr);
}

}  // namespace engine
