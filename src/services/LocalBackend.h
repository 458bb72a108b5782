#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "services/BackendService.h"
#include "services/FaultMode.h"

namespace services {

struct LocalBackendConfig {
    std::filesystem::path folder;  // the "cloud" folder: holds the database and the outbox
    double latencySeconds = 0.1;   // from the call to its answer
    FaultMode fault = FaultMode::None;
    std::string faultMessage;   // the error fault's message; empty for the usual server error text
    int minPasswordLength = 6;  // in characters
    int maxPasswordLength = 100;
    int maxDisplayNameLength = 25;
    int maxKeyLength = 128;  // bytes of a user-data key
};

// The back-end service run inside the game: accounts and user data in an SQLite file of its own.
// Each request reaches the "server" after the configured latency and is answered at once there, so
// the work (password hashing included) runs on the main thread during a later frame. Passwords are
// kept only as libsodium password hashes; device identifiers only as hashes; neither is logged.
// Recovery mails are written as text files to the folder's "outbox".
class LocalBackend final : public BackendService {
public:
    static constexpr const char* kDatabaseFile = "backend.sqlite";
    static constexpr const char* kOutboxFolder = "outbox";

    explicit LocalBackend(LocalBackendConfig config);
    ~LocalBackend() override;
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    void SetTitleId(std::string titleId) override;
    void SignInWithDevice(std::string deviceId, bool createAccount, SignInCallback done) override;
    void RegisterWithEmail(std::string email, std::string password, std::optional<std::string> displayName,
                           RegisterCallback done) override;
    void SignInWithEmail(std::string email, std::string password, SignInCallback done) override;
    void SendRecoveryMail(std::string email, StatusCallback done) override;
    void UpdateDisplayName(std::string displayName, DisplayNameCallback done) override;
    void ReadUserData(UserDataCallback done) override;
    void WriteUserData(std::map<std::string, std::string> batch, StatusCallback done) override;
    std::optional<std::string> SignedInPlayer() const override;

    // Applies to calls made from now on; answers already on their way keep their fault.
    void SetFaultMode(FaultMode mode);
    void SetLatency(double seconds);
    // False when the database could not be opened; every call then answers with a server error.
    // The database is opened by the first request that reaches it, or here when none has yet.
    bool IsOpen() const;
    std::filesystem::path DatabasePath() const;
    std::filesystem::path OutboxPath() const;

private:
    struct State;

    // Answers `done` after the latency with the fault's error or with what `work` returns.
    template <class Result, class Work>
    void Dispatch(std::function<void(const Result&)> done, Work work);

    std::shared_ptr<State> state_;
};

}  // namespace services
