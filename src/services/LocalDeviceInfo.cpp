/*
 * Answers questions about the device from the settings, the environment and a small file in the
 * profile folder. Language and reachability are worked out afresh on each call, and the screen
 * size comes from the window once it has reported one. Only the device id is cached, after its
 * first use. Values that make no sense fall back to a default instead of failing the caller.
 */
#include "services/LocalDeviceInfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>

#include "engine/Log.h"

namespace services {
namespace {

constexpr int kReferenceWidth = 1080;
constexpr int kReferenceHeight = 1920;

struct KnownLanguage {
    const char* code;
    const char* name;
};

// Order matters for the names: "Norwegian" stands here twice and the search by name stops at the
// first match, so it yields "nb".
constexpr std::array<KnownLanguage, 30> kLanguages{{
    {"ko", "Korean"},     {"en", "English"},   {"ja", "Japanese"}, {"zh", "Chinese"},    {"fr", "French"},
    {"de", "German"},     {"es", "Spanish"},   {"it", "Italian"},  {"pt", "Portuguese"}, {"ru", "Russian"},
    {"nl", "Dutch"},      {"sv", "Swedish"},   {"da", "Danish"},   {"fi", "Finnish"},    {"nb", "Norwegian"},
    {"no", "Norwegian"},  {"pl", "Polish"},    {"cs", "Czech"},    {"hu", "Hungarian"},  {"tr", "Turkish"},
    {"el", "Greek"},      {"he", "Hebrew"},    {"ar", "Arabic"},   {"th", "Thai"},       {"vi", "Vietnamese"},
    {"id", "Indonesian"}, {"uk", "Ukrainian"}, {"ro", "Romanian"}, {"bg", "Bulgarian"},  {"is", "Icelandic"},
}};

// The cast is needed because std::tolower is undefined for negative values, which UTF-8 bytes can
// be where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Accepts exactly the form NewId produces. isxdigit alone would also let "A" to "F" through, hence
// the second test.
bool IsId(std::string_view s) {
    if (s.size() != 32) return false;
    for (char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// Sixteen random bytes become 32 digits, high half first: 0xa7 gives "a7". A failed open or a
// short read refills the whole array from std::random_device, so a partly filled one is never
// used.
std::string NewId() {
    std::array<unsigned char, 16> bytes{};
    bool filled = false;
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        filled = ::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::close(fd);
    }
    if (!filled) {
        std::random_device rd;
        for (auto& b : bytes)
            b = static_cast<unsigned char>(rd() & 0xff);
    }
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        id.push_back(hex[b >> 4]);
        id.push_back(hex[b & 15]);
    }
    return id;
}

}  // namespace

// Keeps a reference to `settings`, which must outlive this object.
LocalDeviceInfo::LocalDeviceInfo(const Settings& settings, Profile profile)
    : settings_(settings), profile_(std::move(profile)) {}

// A size given by SetScreenSize wins over the setting, and a setting of zero or less gives the
// reference size, so the result is above zero.
int LocalDeviceInfo::ScreenWidth() const {
    if (width_) return *width_;
    const int w = settings_.GetInt("screen.width", kReferenceWidth);
    return w > 0 ? w : kReferenceWidth;
}

int LocalDeviceInfo::ScreenHeight() const {
    if (height_) return *height_;
    const int h = settings_.GetInt("screen.height", kReferenceHeight);
    return h > 0 ? h : kReferenceHeight;
}

// Both sides are taken or neither: 800 x 0 leaves the earlier size in force, so width and height
// come from the same call.
void LocalDeviceInfo::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        engine::Log::Warning("screen size " + std::to_string(width) + " x " + std::to_string(height) +
                             " ignored");
        return;
    }
    width_ = width;
    height_ = height;
}

std::optional<DeviceLanguage> LocalDeviceInfo::LanguageFrom(std::string_view text) {
    const std::string t = Lower(text);
    if (t.empty() || t == "c" || t == "posix" || t.rfind("c.", 0) == 0) return std::nullopt;
    for (const KnownLanguage& l : kLanguages) {
        if (t == Lower(l.name)) return DeviceLanguage{l.name, l.code};
    }
    // "ko_KR.UTF-8@euro", "pt-BR", "ja": the code is what comes before the first separator.
    const std::string code = t.substr(0, t.find_first_of("_-.@"));
    // "pt_BR.UTF-8" has been cut to "pt" by now. The code "no" is reported as "nb", so Norwegian
    // has one code however it was written.
    for (const KnownLanguage& l : kLanguages) {
        if (code == l.code) return DeviceLanguage{l.name, code == "no" ? "nb" : l.code};
    }
    return std::nullopt;
}

DeviceLanguage LocalDeviceInfo::Language() const {
    const std::string setting = settings_.GetText("device.language");
    if (!setting.empty()) {
        if (auto l = LanguageFrom(setting)) return *l;
        engine::Log::Once(
            engine::LogLevel::Warning, "device.language",
            "device.language \"" + setting + "\" is not a known language; using the environment");
    }
    // The first of these that is set decides, as it does for the C library.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v == nullptr || v[0] == '\0') continue;
        if (auto l = LanguageFrom(v)) return *l;
        // A variable that is set but not recognised ends the search: with LC_ALL=C and
        // LANG=ko_KR.UTF-8 the answer is Unknown, not Korean.
        return DeviceLanguage{"Unknown", ""};
    }
    return DeviceLanguage{"Unknown", ""};
}

NetworkReachability LocalDeviceInfo::Reachability() const {
    const std::string v = Lower(settings_.GetText("device.reachability", "lan"));
    if (v == "lan" || v.empty()) return NetworkReachability::ViaLocalAreaNetwork;
    if (v == "carrier") return NetworkReachability::ViaCarrierData;
    if (v == "none") return NetworkReachability::NotReachable;
    engine::Log::Once(engine::LogLevel::Warning, "device.reachability",
                      "device.reachability \"" + v + "\" is not none, carrier or lan; using lan");
    return NetworkReachability::ViaLocalAreaNetwork;
}

std::string LocalDeviceInfo::Version() const {
    return GUILDHALL_VERSION;
}

// The id is taken from memory, else from the file, else newly made. One that cannot be stored
// still stays in id_, so later calls on this object agree.
std::string LocalDeviceInfo::DeviceId() const {
    if (!id_.empty()) return id_;
    const std::filesystem::path file = profile_.File(kIdFileName);
    {
        std::ifstream in(file);
        std::string stored;
        if (in && std::getline(in, stored)) {
            while (!stored.empty() && std::isspace(static_cast<unsigned char>(stored.back())))
                stored.pop_back();
            if (IsId(stored)) {
                id_ = stored;
                return id_;
            }
            engine::Log::Warning("device id file " + file.string() + " is unreadable; a new id is made");
        }
    }
    id_ = NewId();
    // Written beside and renamed into place, so a crash never leaves half an id; readable only by
    // the player.
    const std::filesystem::path temp = file.string() + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = false;
    if (fd >= 0) {
        const std::string line = id_ + "\n";
        // The data is flushed to disk before the rename below. A short write or a failed flush
        // counts as not written, and the rename is skipped.
        written =
            ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
        ::close(fd);
    }
    std::error_code ec;
    if (written) std::filesystem::rename(temp, file, ec);
    if (!written || ec) {
        std::filesystem::remove(temp, ec);
        engine::Log::Error("device id cannot be kept in " + file.string() + "; it will change next run");
    } else {
        engine::Log::Info("device id made for this install");
    }
    return id_;
}

}  // namespace services
