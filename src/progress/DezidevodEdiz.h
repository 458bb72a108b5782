#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/InputField.h"

namespace game::Vavevuroz {

// The developer panel of the scrambler: scrambles the source under the key and restores the
// result, on screen. The six fields are set with the content; SourceEncrypted and KeyEncrypted are
// not written.
class DezidevodEdiz : public engine::Component {
public:
    engine::Ref<engine::InputField> Source;
    engine::Ref<engine::InputField> SourceEncrypted;
    engine::Ref<engine::InputField> Key;
    engine::Ref<engine::InputField> KeyEncrypted;
    engine::Ref<engine::InputField> FinalEncrypted;
    engine::Ref<engine::InputField> FinalDecrypted;

    // FinalEncrypted = the source scrambled under the key.
    void Encrypt();
    // FinalDecrypted = FinalEncrypted restored under the key.
    void Decrypt();
};

}  // namespace game::Vavevuroz
