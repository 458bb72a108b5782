#include "services/DesktopLinks.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "services/WebAddress.h"

extern char** environ;

namespace services {
namespace {

// The opener usually hands the address on and ends at once; it is reaped a frame at a time so
// that no frame waits for it and no finished child is left behind.
void Reap(pid_t pid) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == 0) engine::MainThread::Post([pid] { Reap(pid); }, 0.25);
}

}  // namespace

DesktopLinks::DesktopLinks(std::vector<std::string> opener) : opener_(std::move(opener)) {}

bool DesktopLinks::OpenUrl(std::string_view url) {
    const std::string shown = WebAddress::WithoutQuery(url);
    if (!WebAddress::IsWebAddress(url)) {
        // The address may hold control characters; only its safe part goes to the log.
        std::string safe;
        for (char c : shown)
            safe.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
        engine::Log::Warning("link refused, not an http or https address: " + safe);
        return false;
    }
    if (opener_.empty()) {
        engine::Log::Error("link not opened: no opener program");
        return false;
    }
    std::vector<std::string> args = opener_;
    args.emplace_back(url);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        engine::Log::Error("link not opened: " + opener_[0] + " cannot start: " + std::strerror(rc));
        return false;
    }
    engine::Log::Info("link opened: " + shown);
    engine::MainThread::Post([pid] { Reap(pid); }, 0.25);
    return true;
}

void DesktopLinks::Quit() {
    if (!quit_) engine::Log::Info("quit requested");
    quit_ = true;
}

}  // namespace services
