/*
 * Plays an account server out of maps in memory. Each request that takes a callback first goes
 * through TakeFailure, which logs the call and hands back a scripted error if one applies. Without
 * an error the request reads or changes the maps, and Answer then posts the result to the main
 * thread. Sign-in and registration set player_, which the display-name and user-data requests
 * need, so a test has to sign in before making those.
 */
#include "support/FakeBackend.h"

#include <algorithm>
#include <utility>

#include "engine/MainThread.h"

namespace services {
namespace {

// The answer holds no reference to the fake, which may be gone when it arrives.
template <class Result>
void Answer(std::function<void(const Result&)> done, Result result, double delay) {
    // By now the caller has made its changes, so a request without a callback still takes effect
    // and only the answer is dropped.
    if (!done) return;
    engine::MainThread::Post([done = std::move(done), result = std::move(result)]() { done(result); }, delay);
}

}  // namespace

void FakeBackend::SetTitleId(std::string titleId) {
    titleId_ = std::move(titleId);
}

// Logs the call before looking for an error, so failed calls count in CallCount too. A FailAll
// error wins and leaves the queued ones in place for when it is cleared. With two errors queued
// for ReadUserData, the first two reads fail in order and the third goes through.
std::optional<BackendError> FakeBackend::TakeFailure(BackendCall call) {
    calls_.push_back(call);
    if (failAll_) return failAll_;
    auto it = failNext_.find(call);
    // The map entry outlives its last error, so an empty queue also means no failure; calling
    // front() on it would be undefined.
    if (it == failNext_.end() || it->second.empty()) return std::nullopt;
    BackendError error = std::move(it->second.front());
    it->second.pop_front();
    return error;
}

std::string FakeBackend::NewPlayerId() {
    // The counter starts at 1, giving FAKE1, then FAKE2. Seeded accounts are not consulted, so
    // their ids need another form to stay distinct.
    return "FAKE" + std::to_string(nextId_++);
}

// A known device signs in whatever createAccount says; an unknown one gets an account only when it
// is true, and newlyCreated marks just that case. A failed attempt leaves the earlier player
// signed in.
void FakeBackend::SignInWithDevice(std::string deviceId, bool createAccount, SignInCallback done) {
    SignInResult result;
    result.error = TakeFailure(BackendCall::SignInWithDevice);
    if (!result.error) {
        auto it = devices_.find(deviceId);
        if (it != devices_.end()) {
            result.playerId = it->second;
        } else if (createAccount) {
            result.playerId = NewPlayerId();
            result.newlyCreated = true;
            devices_[deviceId] = result.playerId;
        } else {
            result.error = BackendError{BackendErrorCode::AccountNotFound, "No account for this device"};
        }
    }
    if (result.Ok()) player_ = result.playerId;
    Answer(std::move(done), std::move(result), delay_);
}

void FakeBackend::RegisterWithEmail(std::string email, std::string password,
                                    std::optional<std::string> displayName, RegisterCallback done) {
    RegisterResult result;
    result.error = TakeFailure(BackendCall::RegisterWithEmail);
    // A scripted error takes precedence over the duplicate check, and either one stops before an
    // id is used up or an account stored.
    if (!result.error && emails_.count(email)) {
        result.error =
            BackendError{BackendErrorCode::EmailTaken, "This e-mail address is already registered"};
    }
    if (!result.error) {
        result.playerId = NewPlayerId();
        emails_[email] = EmailAccount{std::move(password), result.playerId};
        if (displayName) names_[result.playerId] = *displayName;
        player_ = result.playerId;
    }
    Answer(std::move(done), std::move(result), delay_);
}

void FakeBackend::SignInWithEmail(std::string email, std::string password, SignInCallback done) {
    SignInResult result;
    result.error = TakeFailure(BackendCall::SignInWithEmail);
    if (!result.error) {
        auto it = emails_.find(email);
        // The end() test must come first, as the password is read through the iterator. Both cases
        // give the same error, so the answer does not reveal whether the address exists.
        if (it == emails_.end() || it->second.password != password) {
            result.error =
                BackendError{BackendErrorCode::InvalidCredentials, "Wrong e-mail address or password"};
        } else {
            result.playerId = it->second.playerId;
            player_ = result.playerId;
        }
    }
    Answer(std::move(done), std::move(result), delay_);
}

void FakeBackend::SendRecoveryMail(std::string email, StatusCallback done) {
    BackendStatus result;
    result.error = TakeFailure(BackendCall::SendRecoveryMail);
    // The address need not belong to an account; a failed request records no mail.
    if (!result.error) mails_.push_back(std::move(email));
    Answer(std::move(done), std::move(result), delay_);
}

void FakeBackend::UpdateDisplayName(std::string displayName, DisplayNameCallback done) {
    DisplayNameResult result;
    result.error = TakeFailure(BackendCall::UpdateDisplayName);
    // Past this check a result without an error means player_ holds a value, which the dereference
    // below relies on.
    if (!result.error && !player_)
        result.error = BackendError{BackendErrorCode::NotSignedIn, "Not signed in"};
    if (!result.error) {
        // Copied here because the same string is moved into the answer next.
        names_[*player_] = displayName;
        result.displayName = std::move(displayName);
    }
    Answer(std::move(done), std::move(result), delay_);
}

void FakeBackend::ReadUserData(UserDataCallback done) {
    UserDataResult result;
    result.error = TakeFailure(BackendCall::ReadUserData);
    if (!result.error && !player_)
        result.error = BackendError{BackendErrorCode::NotSignedIn, "Not signed in"};
    // Taken when the call is made, so writes during the delay do not show in the answer. A player
    // without stored data gets an empty map, not an error.
    if (!result.error) result.data = UserData(*player_);
    Answer(std::move(done), std::move(result), delay_);
}

void FakeBackend::WriteUserData(std::map<std::string, std::string> batch, StatusCallback done) {
    BackendStatus result;
    result.error = TakeFailure(BackendCall::WriteUserData);
    if (!result.error && !player_)
        result.error = BackendError{BackendErrorCode::NotSignedIn, "Not signed in"};
    // Recorded whatever the outcome, so WrittenBatches includes failed writes. It has to be a copy
    // made before the loop, which moves the values out.
    batches_.push_back(batch);
    if (!result.error) {
        // Merges key by key: stored a=1, b=2 with a batch of b=3 becomes a=1, b=3.
        for (auto& [key, value] : batch)
            data_[*player_][key] = std::move(value);
    }
    Answer(std::move(done), std::move(result), delay_);
}

void FakeBackend::FailNext(BackendCall call, BackendError error) {
    failNext_[call].push_back(std::move(error));
}

void FakeBackend::AddDeviceAccount(const std::string& deviceId, const std::string& playerId) {
    devices_[deviceId] = playerId;
}

void FakeBackend::AddEmailAccount(const std::string& email, const std::string& password,
                                  const std::string& playerId) {
    emails_[email] = EmailAccount{password, playerId};
}

void FakeBackend::SetUserData(const std::string& playerId, std::map<std::string, std::string> data) {
    // Replaces the player's whole map, where WriteUserData merges.
    data_[playerId] = std::move(data);
}

int FakeBackend::CallCount(BackendCall call) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

std::map<std::string, std::string> FakeBackend::UserData(const std::string& playerId) const {
    auto it = data_.find(playerId);
    return it == data_.end() ? std::map<std::string, std::string>{} : it->second;
}

std::optional<std::string> FakeBackend::DisplayName(const std::string& playerId) const {
    auto it = names_.find(playerId);
    if (it == names_.end()) return std::nullopt;
    return it->second;
}

}  // namespace services
