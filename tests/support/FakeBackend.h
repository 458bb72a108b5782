#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/BackendService.h"

namespace services {

enum class BackendCall {
    SignInWithDevice,
    RegisterWithEmail,
    SignInWithEmail,
    SendRecoveryMail,
    UpdateDisplayName,
    ReadUserData,
    WriteUserData,
};

// An in-memory back-end for tests. Each call is decided when it is made (accounts, data and the
// session change at once) and its answer is posted to the main thread, so it arrives on a later
// MainThread::RunDue, after the scripted delay. Failures are scripted per call.
class FakeBackend final : public BackendService {
public:
    void SetTitleId(std::string titleId) override;
    void SignInWithDevice(std::string deviceId, bool createAccount, SignInCallback done) override;
    void RegisterWithEmail(std::string email, std::string password, std::optional<std::string> displayName,
                           RegisterCallback done) override;
    void SignInWithEmail(std::string email, std::string password, SignInCallback done) override;
    void SendRecoveryMail(std::string email, StatusCallback done) override;
    void UpdateDisplayName(std::string displayName, DisplayNameCallback done) override;
    void ReadUserData(UserDataCallback done) override;
    void WriteUserData(std::map<std::string, std::string> batch, StatusCallback done) override;
    std::optional<std::string> SignedInPlayer() const override { return player_; }

    // Scripting.
    void SetDelay(double seconds) { delay_ = seconds; }
    // The next call of that kind answers with the error (one entry per call, in order).
    void FailNext(BackendCall call, BackendError error);
    // Every call answers with the error until cleared with an empty value.
    void FailAll(std::optional<BackendError> error) { failAll_ = std::move(error); }
    void AddDeviceAccount(const std::string& deviceId, const std::string& playerId);
    void AddEmailAccount(const std::string& email, const std::string& password, const std::string& playerId);
    void SetUserData(const std::string& playerId, std::map<std::string, std::string> data);

    // What was asked.
    const std::vector<BackendCall>& Calls() const { return calls_; }
    int CallCount(BackendCall call) const;
    const std::string& TitleId() const { return titleId_; }
    const std::vector<std::map<std::string, std::string>>& WrittenBatches() const { return batches_; }
    const std::vector<std::string>& RecoveryMails() const { return mails_; }
    std::map<std::string, std::string> UserData(const std::string& playerId) const;
    std::optional<std::string> DisplayName(const std::string& playerId) const;

private:
    struct EmailAccount {
        std::string password;
        std::string playerId;
    };

    std::optional<BackendError> TakeFailure(BackendCall call);
    std::string NewPlayerId();

    double delay_ = 0.0;
    std::map<BackendCall, std::deque<BackendError>> failNext_;
    std::optional<BackendError> failAll_;
    std::string titleId_;
    std::optional<std::string> player_;
    std::map<std::string, std::string> devices_;
    std::map<std::string, EmailAccount> emails_;
    std::map<std::string, std::map<std::string, std::string>> data_;
    std::map<std::string, std::string> names_;
    std::vector<BackendCall> calls_;
    std::vector<std::map<std::string, std::string>> batches_;
    std::vector<std::string> mails_;
    int nextId_ = 1;
};

}  // namespace services
