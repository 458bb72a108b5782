#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace services {

enum class BackendErrorCode {
    Network,             // the service could not be reached
    Server,              // the service failed to handle the request
    InvalidRequest,      // a request the service cannot take (no title identifier, bad key, ...)
    InvalidEmail,        // the e-mail address is not of a valid form
    InvalidPassword,     // the password is too short or too long
    InvalidDisplayName,  // the display name is empty, too long or holds control characters
    EmailTaken,          // registration: the address belongs to an account already
    InvalidCredentials,  // e-mail sign-in: unknown address or wrong password (the same answer for both)
    AccountNotFound,     // device sign-in without account creation: no account for the device
    NotSignedIn,         // the call needs a signed-in player
};

struct BackendError {
    BackendErrorCode code = BackendErrorCode::Server;
    std::string message;  // a text the game may show or log; never holds a password
};

// Every answer carries an error, or none on success.
struct SignInResult {
    std::optional<BackendError> error;
    std::string playerId;       // the account identifier
    bool newlyCreated = false;  // this call created the account
    bool Ok() const { return !error; }
};

struct RegisterResult {
    std::optional<BackendError> error;
    std::string playerId;
    bool Ok() const { return !error; }
};

struct DisplayNameResult {
    std::optional<BackendError> error;
    std::string displayName;  // as stored
    bool Ok() const { return !error; }
};

struct UserDataResult {
    std::optional<BackendError> error;
    std::map<std::string, std::string> data;  // every key of the player, with its value text
    bool Ok() const { return !error; }
};

struct BackendStatus {
    std::optional<BackendError> error;
    bool Ok() const { return !error; }
};

// The hosted game back-end: accounts and per-player key-value user data. Every call answers once,
// through its callback, on the main thread during a later frame (never inside the call). A null
// callback is allowed when the answer is not wanted.
class BackendService {
public:
    using SignInCallback = std::function<void(const SignInResult&)>;
    using RegisterCallback = std::function<void(const RegisterResult&)>;
    using DisplayNameCallback = std::function<void(const DisplayNameResult&)>;
    using UserDataCallback = std::function<void(const UserDataResult&)>;
    using StatusCallback = std::function<void(const BackendStatus&)>;

    virtual ~BackendService() = default;

    // The game's title on the service; accounts belong to one title. Calls fail until it is set.
    // Changing it signs the current player out.
    virtual void SetTitleId(std::string titleId) = 0;

    // Signs in with the device's identifier; with createAccount, an unknown device gets a new account.
    virtual void SignInWithDevice(std::string deviceId, bool createAccount, SignInCallback done) = 0;
    // Creates an e-mail account and signs it in. The display name is optional.
    virtual void RegisterWithEmail(std::string email, std::string password,
                                   std::optional<std::string> displayName, RegisterCallback done) = 0;
    virtual void SignInWithEmail(std::string email, std::string password, SignInCallback done) = 0;
    virtual void SendRecoveryMail(std::string email, StatusCallback done) = 0;

    // These need a signed-in player.
    virtual void UpdateDisplayName(std::string displayName, DisplayNameCallback done) = 0;
    // All user data of the signed-in player.
    virtual void ReadUserData(UserDataCallback done) = 0;
    // Sets every key of the batch; keys not in it stay as they are. All or nothing.
    virtual void WriteUserData(std::map<std::string, std::string> batch, StatusCallback done) = 0;

    // The account of the last successful sign-in or registration, if any.
    virtual std::optional<std::string> SignedInPlayer() const = 0;
};

}  // namespace services
