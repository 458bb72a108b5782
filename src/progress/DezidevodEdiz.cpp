/*
 * Connects the scrambler to on-screen text fields. Decrypt reads the field that Encrypt fills, so
 * the key text must be the same for both if the source is to come back.
 */
#include "progress/DezidevodEdiz.h"

#include "engine/Log.h"
#include "progress/g1.h"

namespace game::Vavevuroz {

void DezidevodEdiz::Encrypt() {
    if (!Source || !Key || !FinalEncrypted) {
        engine::Log::Warning("DezidevodEdiz: a text field is not set");
        return;
    }
    FinalEncrypted->SetText(g1::Encrypt(Source->text(), Key->text()));
}

void DezidevodEdiz::Decrypt() {
    if (!FinalEncrypted || !Key || !FinalDecrypted) {
        engine::Log::Warning("DezidevodEdiz: a text field is not set");
        return;
    }
    FinalDecrypted->SetText(g1::Decrypt(FinalEncrypted->text(), Key->text()));
}

}  // namespace game::Vavevuroz
