#include "engine/sdl/PictureStore.h"
#include "engine/ui/PictureSource.h"

// Each test and bench program draws its pictures from the store, as the desktop program does; it
// is linked into each of them on its own, as nothing names it.
namespace {

const bool installed = [] {
    engine::PictureSource::Install(&engine::sdl::PictureStore::Source());
    return true;
}();

}  // namespace
