#include "guild/TrainingDemo.h"

namespace game {

// Filled by the guild subsystem.
void TrainingDemo::Set(int /*playerImage*/, int /*partnerImage*/, int /*partnerNum*/) {}
void TrainingDemo::Play() {}

}  // namespace game
