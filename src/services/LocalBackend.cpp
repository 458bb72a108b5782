#include "services/LocalBackend.h"

#include <sodium.h>
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "services/PrivateFiles.h"
#include "services/SqliteDatabase.h"

namespace services {
namespace {

using engine::Log;

constexpr std::string_view kNetworkMessage = "Cannot reach the server";
// Doubles as the text of the simulated server fault when the configuration gives no fault message.
constexpr std::string_view kServerMessage = "The server could not handle the request";
// The answer to requests while the database is not open.
constexpr std::string_view kStorageMessage = "The account service is unavailable";
constexpr std::string_view kNoTitleMessage = "No title identifier set";
constexpr std::string_view kNotSignedInMessage = "Not signed in";
constexpr std::string_view kInvalidEmailMessage = "Invalid e-mail address";
constexpr std::string_view kEmailTakenMessage = "This e-mail address is already registered";
constexpr std::string_view kCredentialsMessage = "Wrong e-mail address or password";
constexpr std::string_view kNoDeviceAccountMessage = "No account for this device";
constexpr std::string_view kDeviceIdMessage = "Invalid device identifier";
// Counted in bytes; an identifier of exactly 256 bytes is still accepted.
constexpr std::size_t kMaxDeviceIdLength = 256;

BackendError Error(BackendErrorCode code, std::string_view message) {
    return BackendError{code, std::string(message)};
}

// A prepared statement; every outside value goes in through Bind.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        // A failed prepare leaves stmt_ null. The Bind methods and Reset then do nothing and Step
        // returns SQLITE_MISUSE, so a caller can bind without checks and look only at the result
        // of Step.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            Log::Error(std::string("back-end: cannot prepare a statement: ") + sqlite3_errmsg(db));
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
    }
    // Finalizing a null statement is a harmless no-op. Copying is deleted because two owners would
    // finalize the same statement twice.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return stmt_ != nullptr; }
    void Bind(int index, std::string_view text) {
        // Parameter indexes start at 1. SQLITE_TRANSIENT makes SQLite copy the text during the
        // call, so the view need not outlive it.
        if (stmt_) sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    void Bind(int index, std::int64_t value) {
        if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    }
    // NULL for an absent text.
    void BindOptional(int index, const std::optional<std::string>& text) {
        if (!stmt_) return;
        if (text) {
            Bind(index, std::string_view(*text));
        } else {
            sqlite3_bind_null(stmt_, index);
        }
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE; }
    // A statement that has been stepped must be reset before it takes new values. The reset alone
    // keeps the old bindings, so they are cleared too, and a parameter left unbound in the next
    // round is NULL instead of a leftover.
    void Reset() {
        if (stmt_) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    // Columns count from 0, unlike the parameters of Bind. Valid only after Step has returned
    // SQLITE_ROW; a NULL cell gives an empty optional, which callers can tell from an empty text.
    std::optional<std::string> Text(int column) const {
        // The text is fetched before its length because sqlite3_column_bytes then reports the size
        // of that same UTF-8 form. SQLite owns the buffer and may reuse it on the next step, so
        // the text is returned as a copy.
        const unsigned char* p = sqlite3_column_text(stmt_, column);
        if (p == nullptr) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(p),
                           static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Only for fixed SQL without outside values.
bool Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        Log::Error(std::string("back-end: ") + (message ? message : "statement failed"));
        // SQLite allocates the message, so it has to be released with sqlite3_free, which accepts
        // null.
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Run at every opening, so each statement must tolerate objects that already exist. The two
// partial indexes make a device or an address unique within one title: the same address may
// register under two titles, and accounts without one do not clash. WriteUserData relies on the
// primary key of user_data for its upsert.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
    player_id TEXT PRIMARY KEY,
    title TEXT NOT NULL,
    device_key TEXT,
    email TEXT,
    password_hash TEXT,
    display_name TEXT,
    created_at INTEGER NOT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS accounts_by_device ON accounts(title, device_key)
    WHERE device_key IS NOT NULL;
CREATE UNIQUE INDEX IF NOT EXISTS accounts_by_email ON accounts(title, email) WHERE email IS NOT NULL;
CREATE TABLE IF NOT EXISTS user_data(
    player_id TEXT NOT NULL REFERENCES accounts(player_id),
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY(player_id, key)
) WITHOUT ROWID;
)sql";

// The result is a view into the caller's text and must not outlive it. A text of blanks only
// becomes empty.
std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 continue a character. "é" is
// the bytes C3 A9: C3 counts and A9 does not, giving 1. The encoding itself is not checked, and a
// letter followed by a combining mark counts as 2.
std::size_t CountCharacters(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

// Spelled out as ranges so the answer does not depend on the locale and bytes above 0x7F, negative
// where char is signed, are simply refused.
bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Accepts 1 to 64 bytes of ASCII letters, digits and the listed marks. Dots may separate parts but
// not start, end or follow one another.
bool IsValidLocalPart(std::string_view local) {
    if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.') return false;
    constexpr std::string_view kSpecials = "!#$%&'*+/=?^_`{|}~.-";
    char previous = 0;
    for (char c : local) {
        if (!IsAsciiAlnum(c) && kSpecials.find(c) == std::string_view::npos) return false;
        // In "a..b" the second dot finds a dot in previous, so the address is refused.
        if (c == '.' && previous == '.') return false;
        previous = c;
    }
    return true;
}

// Takes the domain apart label by label from the left and needs at least two labels: "example.org"
// passes with two, "localhost" fails with one. A trailing dot, as in "example.org.", leaves an
// empty last label and fails.
bool IsValidDomain(std::string_view domain) {
    if (domain.empty() || domain.size() > 253) return false;
    int labels = 0;
    while (true) {
        const std::size_t dot = domain.find('.');
        // When there is no further dot, substr takes all that remains, so the last label goes
        // through the same checks before the loop ends.
        const std::string_view label = domain.substr(0, dot);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label) {
            if (!IsAsciiAlnum(c) && c != '-') return false;
        }
        ++labels;
        if (dot == std::string_view::npos) break;
        domain.remove_prefix(dot + 1);
    }
    return labels >= 2;
}

// The stored form of an address (trimmed, lower case), or empty when it is not of a valid form.
std::optional<std::string> NormalizeEmail(std::string_view raw) {
    const std::string_view email = Trim(raw);
    // Measured after trimming, so surrounding blanks do not use up the limit.
    if (email.size() > 254) return std::nullopt;
    const std::size_t at = email.find('@');
    // Exactly one '@' is accepted, so the split into local part and domain below has only one
    // reading.
    if (at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos)
        return std::nullopt;
    if (!IsValidLocalPart(email.substr(0, at)) || !IsValidDomain(email.substr(at + 1))) return std::nullopt;
    std::string lower(email);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Looks at unsigned bytes, so the UTF-8 bytes from 0x80 up are not mistaken for control
// characters. Display names go into the recovery mail as they are, and this check keeps line
// breaks out of them.
bool HasControlCharacters(std::string_view text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

std::string Hex(const unsigned char* bytes, std::size_t size) {
    // sodium_bin2hex also writes a terminating zero and needs room for it: 4 bytes take 9
    // characters here, and pop_back leaves the 8 digits.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

// Device identifiers sign a player in, so only their hash is kept.
std::string DeviceKey(std::string_view title, std::string_view deviceId) {
    // The stored key is the hash in hexadecimal. The order of title, separator and identifier must
    // stay as it is, or devices would no longer find the accounts they already have.
    std::array<unsigned char, crypto_generichash_BYTES> hash{};
    crypto_generichash_state st;
    crypto_generichash_init(&st, nullptr, 0, hash.size());
    crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(title.data()), title.size());
    // The zero byte marks where the title ends. Without it, title "ab" with device "c" and title
    // "a" with device "bc" would feed the same bytes and get the same key.
    const unsigned char separator = 0;
    crypto_generichash_update(&st, &separator, 1);
    crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(deviceId.data()), deviceId.size());
    crypto_generichash_final(&st, hash.data(), hash.size());
    return Hex(hash.data(), hash.size());
}

// Gives 16 upper-case hexadecimal digits made from 8 random bytes. Nothing here checks that the
// identifier is free; InsertAccount finds that out through the primary key.
std::string NewPlayerId() {
    std::array<unsigned char, 8> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    std::string id = Hex(bytes.data(), bytes.size());
    for (char& c : id) {
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    }
    return id;
}

// Formats in UTC whatever the local time zone. strftime returns 0 when the text does not fit the
// 64-byte buffer, which would give an empty string.
std::string UtcText(std::time_t t, const char* format) {
    std::tm parts{};
    gmtime_r(&t, &parts);
    char buffer[64];
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &parts);
    return std::string(buffer, n);
}

}  // namespace

// The "server": the database and the session, touched only when a request arrives. The database
// is opened by the first request (or the first IsOpen), not by the constructor: a run that never
// talks to the back-end (an offline headless battle) pays for no file, check or schema.
struct LocalBackend::State {
    LocalBackendConfig config;
    sqlite3* db = nullptr;
    bool opened = false;
    bool sodiumReady = false;
    // Part of each account lookup by device or address, and of the device key.
    std::string titleId;
    // The identifier of the signed-in account. It is set by a successful sign-in or registration,
    // and emptied when the title changes or the account turns out to be gone.
    std::optional<std::string> player;

    explicit State(LocalBackendConfig c) : config(std::move(c)) {}
    // SQLite refuses to close while statements are open, so a Statement must not outlive the
    // method that made it. Closing a null handle does nothing.
    ~State() { sqlite3_close(db); }

    std::filesystem::path DatabasePath() const { return config.folder / kDatabaseFile; }
    std::filesystem::path OutboxPath() const { return config.folder / kOutboxFolder; }

    // Opens the database once; later calls find it open (or known to be unusable).
    void EnsureOpen() {
        if (opened) return;
        opened = true;
        Open();
    }

    void Open() {
        sodiumReady = sodium_init() >= 0;
        if (!sodiumReady) Log::Error("back-end: the crypto library failed to start");
        if (config.folder.empty()) {
            Log::Error("back-end: no folder set; the service is unavailable");
            return;
        }
        if (!private_files::CreateFolders(config.folder)) {
            Log::Error("back-end: cannot create the folder " + config.folder.string());
            return;
        }
        std::string reason;
        if (OpenDatabase(reason)) return;
        if (reason.empty()) return;
        // A file that is not a readable database is kept for inspection and a fresh one started,
        // as the save store does; the accounts in it are not readable anyway.
        const std::filesystem::path aside = SqliteDatabase::MoveAside(DatabasePath());
        if (aside.empty()) {
            Log::Error("back-end: " + DatabasePath().string() + " cannot be read (" + reason +
                       ") and cannot be moved aside; the service is unavailable");
            return;
        }
        Log::Error("back-end: " + DatabasePath().string() + " cannot be read (" + reason + "); moved to " +
                   aside.string() + " and a fresh one started");
        if (!OpenDatabase(reason)) Log::Error("back-end: the fresh database cannot be opened either");
    }

    // True when the database is open and holds the schema. `reason` is set when the file itself is
    // unreadable (not a database, damaged), and left empty for a failure of the moment.
    bool OpenDatabase(std::string& reason) {
        reason.clear();
        private_files::CreateFile(DatabasePath());
        if (sqlite3_open_v2(DatabasePath().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            Log::Error("back-end: cannot open " + DatabasePath().string() + ": " +
                       (db ? sqlite3_errmsg(db) : "out of memory"));
            sqlite3_close(db);
            db = nullptr;
            return false;
        }
        sqlite3_busy_timeout(db, 2000);
        const auto unreadable = [this, &reason](std::string why) {
            reason = std::move(why);
            sqlite3_close(db);
            db = nullptr;
            return false;
        };
        {
            sqlite3_stmt* check = nullptr;
            int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &check, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_step(check);
            const std::string verdict = rc == SQLITE_ROW
                                            ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                                            : sqlite3_errmsg(db);
            sqlite3_finalize(check);
            const int code = rc & 0xff;
            if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) return unreadable(verdict);
            if (rc == SQLITE_ROW && verdict != "ok") return unreadable("integrity check: " + verdict);
            if (rc != SQLITE_ROW) {
                Log::Error("back-end: cannot read " + DatabasePath().string() + ": " + verdict);
                sqlite3_close(db);
                db = nullptr;
                return false;
            }
        }
        if (!Exec(db, "PRAGMA foreign_keys = ON;") || !Exec(db, kSchema)) {
            sqlite3_close(db);
            db = nullptr;
            return false;
        }
        return true;
    }

    // An empty result means the password is accepted. Both limits are inclusive and count
    // characters, and blanks at the ends count. Only registration asks, so changing the limits
    // leaves existing accounts able to sign in.
    std::optional<BackendError> CheckPassword(std::string_view password) const {
        const std::size_t n = CountCharacters(password);
        if (n < static_cast<std::size_t>(config.minPasswordLength) ||
            n > static_cast<std::size_t>(config.maxPasswordLength)) {
            return Error(BackendErrorCode::InvalidPassword,
                         "Password must be " + std::to_string(config.minPasswordLength) + " to " +
                             std::to_string(config.maxPasswordLength) + " characters");
        }
        return std::nullopt;
    }

    // The stored form of a display name, or the error to answer.
    std::variant<std::string, BackendError> CheckDisplayName(std::string_view raw) const {
        const std::string_view name = Trim(raw);
        const std::size_t n = CountCharacters(name);
        // Length and content are judged after trimming: a name of blanks only is refused as empty,
        // and a line break at the end is dropped while one in the middle is refused.
        if (n == 0 || n > static_cast<std::size_t>(config.maxDisplayNameLength) ||
            HasControlCharacters(name)) {
            return Error(
                BackendErrorCode::InvalidDisplayName,
                "Display name must be 1 to " + std::to_string(config.maxDisplayNameLength) + " characters");
        }
        return std::string(name);
    }

    // Inserts an account with a fresh identifier; empty on failure.
    std::optional<std::string> InsertAccount(const std::optional<std::string>& deviceKey,
                                             const std::optional<std::string>& email,
                                             const std::optional<std::string>& passwordHash,
                                             const std::optional<std::string>& displayName, bool& conflict) {
        // Set to true only when the device or address already belongs to an account of this title,
        // so the caller can tell that from other failures.
        conflict = false;
        Statement insert(
            db,
            "INSERT INTO accounts(player_id, title, device_key, email, password_hash, display_name,"
            " created_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        if (!insert.Ok()) return std::nullopt;
        // A clash of random identifiers is unlikely; a few tries make it harmless.
        for (int attempt = 0; attempt < 4; ++attempt) {
            const std::string id = NewPlayerId();
            // After a failed attempt the statement must be reset before it can take the next
            // identifier.
            insert.Reset();
            insert.Bind(1, id);
            insert.Bind(2, titleId);
            insert.BindOptional(3, deviceKey);
            insert.BindOptional(4, email);
            insert.BindOptional(5, passwordHash);
            insert.BindOptional(6, displayName);
            insert.Bind(7, static_cast<std::int64_t>(std::time(nullptr)));
            const int rc = insert.Step();
            if (rc == SQLITE_DONE) return id;
            // Only a broken constraint is worth another look; any other failure would not go away
            // with a new identifier.
            if (rc != SQLITE_CONSTRAINT) {
                Log::Error(std::string("back-end: cannot create an account: ") + sqlite3_errmsg(db));
                return std::nullopt;
            }
            // Was it the address or the device (taken meanwhile) rather than the identifier?
            Statement taken(db,
                            "SELECT 1 FROM accounts WHERE title = ?1 AND (device_key = ?2 OR email = ?3)");
            taken.Bind(1, titleId);
            // An absent device or address is bound as NULL. In SQL a comparison with NULL is never
            // true, so only the value that was given can match.
            taken.BindOptional(2, deviceKey);
            taken.BindOptional(3, email);
            // No row here means the identifier itself clashed, and the loop tries a fresh one.
            if (taken.Step() == SQLITE_ROW) {
                conflict = true;
                return std::nullopt;
            }
        }
        Log::Error("back-end: cannot find a free account identifier");
        return std::nullopt;
    }

    // Looks up the account by the hashed identifier and signs it in. Without an account,
    // createAccount decides between making one, which has no address, password or name, and
    // answering AccountNotFound.
    SignInResult SignInWithDevice(const std::string& deviceId, bool createAccount) {
        SignInResult result;
        if (deviceId.empty() || deviceId.size() > kMaxDeviceIdLength) {
            result.error = Error(BackendErrorCode::InvalidRequest, kDeviceIdMessage);
            return result;
        }
        // The title goes into the hash as well as into the query, so one device has a separate
        // account in each title.
        const std::string key = DeviceKey(titleId, deviceId);
        Statement find(db, "SELECT player_id FROM accounts WHERE title = ?1 AND device_key = ?2");
        find.Bind(1, titleId);
        find.Bind(2, key);
        const int rc = find.Step();
        if (rc == SQLITE_ROW) {
            // The three outcomes of the step are kept apart: a row is a known device, SQLITE_DONE
            // an unknown one, and anything else a database error, which must not lead to a new
            // account.
            result.playerId = find.Text(0).value_or("");
        } else if (rc != SQLITE_DONE) {
            result.error = Error(BackendErrorCode::Server, kServerMessage);
            return result;
        } else if (!createAccount) {
            result.error = Error(BackendErrorCode::AccountNotFound, kNoDeviceAccountMessage);
            return result;
        } else {
            bool conflict = false;
            std::optional<std::string> id =
                InsertAccount(key, std::nullopt, std::nullopt, std::nullopt, conflict);
            if (!id) {
                result.error = Error(BackendErrorCode::Server, kServerMessage);
                return result;
            }
            result.playerId = *id;
            result.newlyCreated = true;
            Log::Debug("back-end: created account " + *id + " for a device");
        }
        // Reached only with an account found or created; each failure above returns early and
        // leaves an earlier session as it was.
        player = result.playerId;
        return result;
    }

    // Checks run from cheap to costly: address, password length, name, address already taken, and
    // only then hashing and inserting. The first failure is the answer, and success also signs the
    // new account in.
    RegisterResult Register(const std::string& rawEmail, const std::string& password,
                            const std::optional<std::string>& rawName) {
        RegisterResult result;
        const std::optional<std::string> email = NormalizeEmail(rawEmail);
        if (!email) {
            result.error = Error(BackendErrorCode::InvalidEmail, kInvalidEmailMessage);
            return result;
        }
        if (auto bad = CheckPassword(password)) {
            result.error = std::move(bad);
            return result;
        }
        std::optional<std::string> name;
        // An absent name is allowed and stored as NULL, but a name that is given must pass the
        // check, so an empty text is an error.
        if (rawName) {
            auto checked = CheckDisplayName(*rawName);
            if (auto* bad = std::get_if<BackendError>(&checked)) {
                result.error = std::move(*bad);
                return result;
            }
            name = std::get<std::string>(std::move(checked));
        }
        // Checked before hashing, which is the costly part.
        Statement taken(db, "SELECT 1 FROM accounts WHERE title = ?1 AND email = ?2");
        taken.Bind(1, titleId);
        taken.Bind(2, *email);
        if (taken.Step() == SQLITE_ROW) {
            result.error = Error(BackendErrorCode::EmailTaken, kEmailTakenMessage);
            return result;
        }
        if (!sodiumReady) {
            result.error = Error(BackendErrorCode::Server, kServerMessage);
            return result;
        }
        std::array<char, crypto_pwhash_STRBYTES> hash{};
        // The result is a zero-terminated text that carries its own salt and cost settings, so
        // verifying later needs nothing but this one column. Raising the limits would affect only
        // new hashes.
        if (crypto_pwhash_str(hash.data(), password.data(), password.size(),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
            Log::Error("back-end: password hashing failed (out of memory)");
            result.error = Error(BackendErrorCode::Server, kServerMessage);
            return result;
        }
        bool conflict = false;
        std::optional<std::string> id =
            InsertAccount(std::nullopt, email, std::string(hash.data()), name, conflict);
        sodium_memzero(hash.data(), hash.size());
        if (!id) {
            // The address can still be taken between the check above and the insert, for instance
            // by another process on the same database. The unique index then refuses the row, and
            // the answer is the same as for the earlier check.
            result.error = conflict ? Error(BackendErrorCode::EmailTaken, kEmailTakenMessage)
                                    : Error(BackendErrorCode::Server, kServerMessage);
            return result;
        }
        Log::Debug("back-end: registered account " + *id);
        result.playerId = *id;
        player = *id;
        return result;
    }

    SignInResult SignInWithEmail(const std::string& rawEmail, const std::string& password) {
        SignInResult result;
        const std::optional<std::string> email = NormalizeEmail(rawEmail);
        if (!email) {
            result.error = Error(BackendErrorCode::InvalidEmail, kInvalidEmailMessage);
            return result;
        }
        Statement find(db, "SELECT player_id, password_hash FROM accounts WHERE title = ?1 AND email = ?2");
        find.Bind(1, titleId);
        find.Bind(2, *email);
        const int rc = find.Step();
        // A database error is reported as such and not as wrong credentials.
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            result.error = Error(BackendErrorCode::Server, kServerMessage);
            return result;
        }
        // Columns may be read only when there is a row; otherwise both values stay empty and the
        // test below refuses the sign-in.
        const std::optional<std::string> id = rc == SQLITE_ROW ? find.Text(0) : std::nullopt;
        const std::optional<std::string> hash = rc == SQLITE_ROW ? find.Text(1) : std::nullopt;
        // The order matters: the hash is dereferenced only once it is known to exist. An account
        // without a password hash gets the same refusal as a wrong password.
        if (!id || !hash || !sodiumReady ||
            crypto_pwhash_str_verify(hash->c_str(), password.data(), password.size()) != 0) {
            // The same answer whether the address is unknown or the password wrong.
            result.error = Error(BackendErrorCode::InvalidCredentials, kCredentialsMessage);
            return result;
        }
        result.playerId = *id;
        player = *id;
        return result;
    }

    // Writes a mail file to the outbox instead of sending anything. A malformed address is
    // reported, while a well-formed one without an account is answered as success.
    BackendStatus SendRecoveryMail(const std::string& rawEmail) {
        BackendStatus result;
        const std::optional<std::string> email = NormalizeEmail(rawEmail);
        if (!email) {
            result.error = Error(BackendErrorCode::InvalidEmail, kInvalidEmailMessage);
            return result;
        }
        Statement find(db, "SELECT player_id, display_name FROM accounts WHERE title = ?1 AND email = ?2");
        find.Bind(1, titleId);
        find.Bind(2, *email);
        const int rc = find.Step();
        if (rc == SQLITE_DONE) {
            // Answered as sent, so the answer does not tell which addresses have accounts.
            Log::Debug("back-end: recovery mail asked for an address without an account");
            return result;
        }
        if (rc != SQLITE_ROW) {
            result.error = Error(BackendErrorCode::Server, kServerMessage);
            return result;
        }
        const std::string id = find.Text(0).value_or("");
        // Empty when the account has no display name; the greeting is then written without one.
        const std::optional<std::string> name = find.Text(1);
        if (!WriteMail(*email, id, name)) {
            result.error = Error(BackendErrorCode::Server, kServerMessage);
        }
        return result;
    }

    // The mail names the account only: no password, no hash, no secret of any kind.
    bool WriteMail(const std::string& email, const std::string& playerId,
                   const std::optional<std::string>& name) {
        const std::filesystem::path outbox = OutboxPath();
        if (!private_files::CreateFolders(outbox)) {
            Log::Error("back-end: cannot create the outbox " + outbox.string());
            return false;
        }
        const std::time_t now = std::time(nullptr);
        std::array<unsigned char, 4> tag{};
        randombytes_buf(tag.data(), tag.size());
        // The file name comes from the clock and random bytes, never from the address.
        const std::filesystem::path file = outbox / ("recovery-" + UtcText(now, "%Y%m%dT%H%M%SZ") + "-" +
                                                     Hex(tag.data(), tag.size()) + ".txt");
        std::ostringstream out;
        out << "To: " << email << "\n"
            << "Subject: Account recovery\n"
            << "Date: " << UtcText(now, "%Y-%m-%d %H:%M:%S UTC") << "\n\n"
            << "Hello" << (name ? " " + *name : std::string()) << ",\n\n"
            << "Someone asked to recover the game account registered with this address.\n"
            << "Account: " << playerId << "\n\n"
            << "Sign in with this e-mail address and your password. If you did not ask for this mail,\n"
            << "you can ignore it.\n";
        if (!private_files::WriteFile(file, out.str())) {
            Log::Error("back-end: cannot write the recovery mail " + file.string());
            return false;
        }
        Log::Info("back-end: recovery mail for account " + playerId + " written to " + file.string());
        return true;
    }

    DisplayNameResult UpdateDisplayName(const std::string& raw) {
        DisplayNameResult result;
        if (!player) {
            result.error = Error(BackendErrorCode::NotSignedIn, kNotSignedInMessage);
            return result;
        }
        auto checked = CheckDisplayName(raw);
        if (auto* bad = std::get_if<BackendError>(&checked)) {
            result.error = std::move(*bad);
            return result;
        }
        const std::string name = std::get<std::string>(std::move(checked));
        Statement update(db, "UPDATE accounts SET display_name = ?1 WHERE player_id = ?2");
        update.Bind(1, name);
        update.Bind(2, *player);
        if (update.Step() != SQLITE_DONE) {
            result.error = Error(BackendErrorCode::Server, kServerMessage);
            return result;
        }
        // SQLite counts each row the UPDATE matched, even if the name stays the same, so 0 means
        // the account no longer exists. The session is dropped, and later requests are told to
        // sign in again.
        if (sqlite3_changes(db) == 0) {
            player.reset();
            result.error = Error(BackendErrorCode::NotSignedIn, kNotSignedInMessage);
            return result;
        }
        // The answer carries the trimmed name as stored, which can differ from the text that was
        // passed in.
        result.displayName = name;
        return result;
    }

    // Returns all pairs of the signed-in player. A player without data gets an empty map and no
    // error.
    UserDataResult ReadUserData() {
        UserDataResult result;
        if (!player) {
            result.error = Error(BackendErrorCode::NotSignedIn, kNotSignedInMessage);
            return result;
        }
        Statement read(db, "SELECT key, value FROM user_data WHERE player_id = ?1");
        read.Bind(1, *player);
        int rc = SQLITE_ROW;
        while ((rc = read.Step()) == SQLITE_ROW) {
            result.data.emplace(read.Text(0).value_or(""), read.Text(1).value_or(""));
        }
        // The loop also ends on an error partway through. The pairs read so far are discarded, so
        // a caller does not take part of the data for all of it.
        if (rc != SQLITE_DONE) {
            result.data.clear();
            result.error = Error(BackendErrorCode::Server, kServerMessage);
        }
        return result;
    }

    // Writes the whole batch or nothing. Keys in the batch replace their old values, and stored
    // keys it does not mention stay as they are.
    BackendStatus WriteUserData(const std::map<std::string, std::string>& batch) {
        BackendStatus result;
        if (!player) {
            result.error = Error(BackendErrorCode::NotSignedIn, kNotSignedInMessage);
            return result;
        }
        // All keys are checked before the transaction begins, so a bad key late in the batch
        // leaves nothing to undo. The limit counts bytes, not characters: "é" uses two.
        for (const auto& [key, value] : batch) {
            if (key.empty() || key.size() > static_cast<std::size_t>(config.maxKeyLength)) {
                result.error =
                    Error(BackendErrorCode::InvalidRequest,
                          "User data keys must be 1 to " + std::to_string(config.maxKeyLength) + " bytes");
                return result;
            }
        }
        // An empty batch succeeds without touching the database.
        if (batch.empty()) return result;
        // IMMEDIATE takes the write lock at once, so waiting for another writer, or giving up on
        // it, happens here and not halfway through the batch.
        if (!Exec(db, "BEGIN IMMEDIATE;")) {
            result.error = Error(BackendErrorCode::Server, kServerMessage);
            return result;
        }
        bool ok = true;
        {
            // The inner block finalizes this statement before the transaction is committed or
            // rolled back.
            Statement upsert(db,
                             "INSERT INTO user_data(player_id, key, value) VALUES(?1, ?2, ?3)"
                             " ON CONFLICT(player_id, key) DO UPDATE SET value = excluded.value");
            ok = upsert.Ok();
            for (auto it = batch.begin(); ok && it != batch.end(); ++it) {
                upsert.Reset();
                upsert.Bind(1, *player);
                upsert.Bind(2, it->first);
                upsert.Bind(3, it->second);
                // The first failure ends the loop. One cause is a player whose account row is
                // gone: the foreign key then refuses the insert.
                ok = upsert.Step() == SQLITE_DONE;
            }
            // Logged before the rollback, which would replace the connection's error message.
            if (!ok) Log::Error(std::string("back-end: cannot write user data: ") + sqlite3_errmsg(db));
        }
        if (!ok || !Exec(db, "COMMIT;")) {
            // A COMMIT that fails, for instance as busy, can leave the transaction open, and the
            // next BEGIN would then fail. The result is ignored because the rollback itself
            // reports an error when no transaction is left.
            Exec(db, "ROLLBACK;");
            result.error = Error(BackendErrorCode::Server, kServerMessage);
        }
        return result;
    }
};

LocalBackend::LocalBackend(LocalBackendConfig config) : state_(std::make_shared<State>(std::move(config))) {}

// Releases the state, which closes the database unless a job is running at that moment. Jobs still
// waiting then find no state and drop their answers without calling the callbacks.
LocalBackend::~LocalBackend() = default;

template <class Result, class Work>
void LocalBackend::Dispatch(std::function<void(const Result&)> done, Work work) {
    const FaultMode fault = state_->config.fault;
    const std::string faultMessage =
        state_->config.faultMessage.empty() ? std::string(kServerMessage) : state_->config.faultMessage;
    std::weak_ptr<State> weak = state_;
    engine::MainThread::Post(
        [weak, fault, faultMessage, done = std::move(done), work = std::move(work)]() {
            const std::shared_ptr<State> state = weak.lock();
            if (!state) {
                Log::Debug("back-end: closed before answering; the answer is dropped");
                return;
            }
            Result result;
            if (fault == FaultMode::None) state->EnsureOpen();
            if (fault == FaultMode::Unreachable) {
                result.error = Error(BackendErrorCode::Network, kNetworkMessage);
            } else if (fault == FaultMode::Error) {
                result.error = Error(BackendErrorCode::Server, faultMessage);
            } else if (state->db == nullptr) {
                result.error = Error(BackendErrorCode::Server, kStorageMessage);
            } else if (state->titleId.empty()) {
                result.error = Error(BackendErrorCode::InvalidRequest, kNoTitleMessage);
            } else {
                result = work(*state);
            }
            if (done) done(result);
        },
        state_->config.latencySeconds);
}

void LocalBackend::SetTitleId(std::string titleId) {
    // An account belongs to one title, so a change signs the player out, while setting the same
    // title again keeps the session. This takes effect at once, so requests still waiting run
    // under the new title.
    if (titleId != state_->titleId) state_->player.reset();
    state_->titleId = std::move(titleId);
}

void LocalBackend::SignInWithDevice(std::string deviceId, bool createAccount, SignInCallback done) {
    // The arguments are moved into the job because it runs after this call has returned; the same
    // holds for the requests below.
    Dispatch<SignInResult>(std::move(done), [deviceId = std::move(deviceId), createAccount](State& s) {
        return s.SignInWithDevice(deviceId, createAccount);
    });
}

void LocalBackend::RegisterWithEmail(std::string email, std::string password,
                                     std::optional<std::string> displayName, RegisterCallback done) {
    Dispatch<RegisterResult>(std::move(done), [email = std::move(email), password = std::move(password),
                                               displayName = std::move(displayName)](State& s) {
        return s.Register(email, password, displayName);
    });
}

void LocalBackend::SignInWithEmail(std::string email, std::string password, SignInCallback done) {
    Dispatch<SignInResult>(std::move(done), [email = std::move(email), password = std::move(password)](
                                                State& s) { return s.SignInWithEmail(email, password); });
}

void LocalBackend::SendRecoveryMail(std::string email, StatusCallback done) {
    Dispatch<BackendStatus>(std::move(done),
                            [email = std::move(email)](State& s) { return s.SendRecoveryMail(email); });
}

void LocalBackend::UpdateDisplayName(std::string displayName, DisplayNameCallback done) {
    Dispatch<DisplayNameResult>(std::move(done), [displayName = std::move(displayName)](State& s) {
        return s.UpdateDisplayName(displayName);
    });
}

void LocalBackend::ReadUserData(UserDataCallback done) {
    Dispatch<UserDataResult>(std::move(done), [](State& s) { return s.ReadUserData(); });
}

void LocalBackend::WriteUserData(std::map<std::string, std::string> batch, StatusCallback done) {
    Dispatch<BackendStatus>(std::move(done),
                            [batch = std::move(batch)](State& s) { return s.WriteUserData(batch); });
}

// Answers at once from the current state. A sign-in shows here only after its job has run, not
// right after the request.
std::optional<std::string> LocalBackend::SignedInPlayer() const {
    return state_->player;
}

// Applies to requests made from now on; those already waiting keep the mode they started with.
void LocalBackend::SetFaultMode(FaultMode mode) {
    state_->config.fault = mode;
}

void LocalBackend::SetLatency(double seconds) {
    // A negative latency becomes 0, so -1 posts the answer without extra delay. Requests already
    // posted keep their old delay.
    state_->config.latencySeconds = seconds < 0 ? 0.0 : seconds;
}

bool LocalBackend::IsOpen() const {
    state_->EnsureOpen();
    return state_->db != nullptr;
}

// Built from the configured folder alone, so it gives a path even when the database could not be
// opened.
std::filesystem::path LocalBackend::DatabasePath() const {
    return state_->DatabasePath();
}

// The folder itself is created only when the first mail is written, so it may not exist yet.
std::filesystem::path LocalBackend::OutboxPath() const {
    return state_->OutboxPath();
}

}  // namespace services
