/*
 * Fetches a table's sheet from the web service and hands the answer to the table. GetDataGoogle
 * sends the request, polls it once a frame and passes a delivered answer to TakeAnswer, which
 * parses it, lets the table check it through PrepareImport and only then calls ImportSucceeded.
 * Each stage leaves its text in currentStatus, and ImportEnded closes the import whatever the
 * outcome.
 */
#include "data/SheetImport.h"

#include <exception>
#include <memory>

#include "engine/Log.h"
#include "engine/TextUtil.h"
#include "engine/Time.h"
#include "services/Services.h"
#include "services/WebAddress.h"
#include "services/WebRequest.h"

namespace game {
namespace {

using engine::Log;

std::string PassValue() {
    return services::Services::settings().GetText("import.pass");
}

// An error text may carry the address or the pass value; neither may reach a status or the log.
std::string SafeError(const std::string& error, const std::string& url) {
    std::string safe = services::WebAddress::RedactQuery(error, url);
    const std::string pass = PassValue();
    if (!pass.empty()) {
        // The pass value is masked both as set and as encoded for the address, since an error text
        // could quote either form.
        safe = engine::text::ReplaceAll(std::move(safe), pass, "***");
        safe = engine::text::ReplaceAll(std::move(safe), services::WebAddress::EncodeQueryValue(pass), "***");
    }
    return safe;
}

}  // namespace

// An address set on the component wins over the shared setting.
std::string SheetImport::ServiceAddress() const {
    return webServiceUrl.empty() ? services::Services::settings().GetText("import.address") : webServiceUrl;
}

std::string SheetImport::SpreadsheetFile() const {
    return spreadsheetId.empty() ? services::Services::settings().GetText(SpreadsheetSetting())
                                 : spreadsheetId;
}

std::string SheetImport::RequestAddress(bool hidePass) const {
    using services::WebAddress;
    std::string pass;
    if (hidePass) {
        // An unset pass stays blank, so the logged address still shows whether one was set.
        pass = PassValue().empty() ? "" : "***";
    } else {
        pass = WebAddress::EncodeQueryValue(PassValue());
    }
    // The query is appended with its own question mark, so the service address must not already
    // carry one.
    return ServiceAddress() + "?ssid=" + WebAddress::EncodeQueryValue(SpreadsheetFile()) +
           "&sheet=" + WebAddress::EncodeQueryValue(SheetName()) + "&pass=" + pass + "&action=GetData";
}

std::string SheetImport::RequestAddressForLog() const {
    return RequestAddress(true);
}

void SheetImport::LogRowRemoval(int rowCount) {
    // Counts down: 3 rows log 3, 2, 1, and 0 rows log nothing.
    for (int n = rowCount; n > 0; --n)
        Log::Debug("Child count  = " + std::to_string(n));
}

void SheetImport::RefuseAnswer(const std::string& why) {
    currentStatus = kDataError;
    Log::Warning(currentStatus);
    Log::Warning("Sheet \"" + SheetName() + "\" not imported, the delivered rows stay: " + why);
}

bool SheetImport::TakeAnswer(const std::string& answer) {
    // A fault in a table's own steps must still end the import, or the table waits for good.
    try {
        services::JsonRows::Result parsed = services::JsonRows::Parse(answer);
        std::string why;
        // PrepareImport runs only on rows that parsed; otherwise the parser's own error becomes
        // the reason.
        const bool accepted = parsed.ok && PrepareImport(parsed.rows, why);
        if (!parsed.ok) why = parsed.error;
        if (!accepted) {
            RefuseAnswer(why);
            return false;
        }
        // The rows are moved only after PrepareImport has read them. The status is set before
        // ImportSucceeded, so if that step throws, RefuseAnswer replaces it with the data error.
        ssObjects = std::move(parsed.rows);
        currentStatus = kRetrieved;
        ImportSucceeded();
        return true;
    } catch (const std::exception& e) {
        RefuseAnswer(std::string("the rows could not be read: ") + e.what());
    } catch (...) {
        RefuseAnswer("the rows could not be read");
    }
    return false;
}

engine::Routine SheetImport::GetDataGoogle() {
    const std::string url = RequestAddress(false);
    if (LogsRequestAddress()) Log::Info("Connecting to webservice on " + RequestAddress(true));
    // Without a service address there is nothing to ask; it ends as a connection error.
    std::shared_ptr<const services::WebRequest> request;
    if (ServiceAddress().empty()) {
        auto unsent = std::make_shared<services::WebRequest>(url);
        unsent->Fail("no service address is set");
        request = std::move(unsent);
    } else {
        request = services::Services::web().Get(url);
    }
    float elapsed = 0.0f;
    currentStatus = kConnecting;

    while (!request->IsDone()) {
        // The wait is a sum of frame times. At 0.5 seconds a frame and a limit of 30, the 60th
        // pass gives up.
        elapsed += engine::Time::deltaTime();
        if (elapsed >= maxWaitTime) {
            currentStatus = kMaxWaitReached;
            Log::Warning(currentStatus);
            ImportEnded();
            break;
        }
        co_await engine::NextFrame();
    }

    bool unusable = false;
    if (request->IsDone() && request->Error().empty()) {
        const std::string& answer = request->Text();
        currentStatus = kParsing;
        // A refused pass value is not an unusable table, so ImportUnusable is not called for it.
        if (answer == kRefusal) {
            currentStatus = kIncorrectPassword;
            Log::Warning(currentStatus);
        } else {
            unusable = !TakeAnswer(answer);
        }
    } else {
        currentStatus = std::string(kConnectionErrorAfter) + engine::text::ShortestFloat(elapsed) +
                        "seconds: " + SafeError(request->Error(), url);
        Log::Warning(currentStatus);
    }
    ImportEnded();
    // Runs last because a table may switch its object off here, and its flags must be settled by
    // then.
    if (unusable) ImportUnusable();
}

}  // namespace game
