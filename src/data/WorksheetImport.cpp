/*
 * Starts the import routine, at the start or on request.
 */
#include "data/WorksheetImport.h"

namespace game {

void WorksheetImport::Start() {
    if (autoUpdate) {
        // Cleared first, since the routine already begins inside StartRoutine.
        updated = false;
        currentStatus = kOffline;
        StartRoutine(GetDataGoogle());
    } else {
        updated = true;
    }
}

void WorksheetImport::ConnectGoogle() {
    updated = false;
    StartRoutine(GetDataGoogle());
}

}  // namespace game
