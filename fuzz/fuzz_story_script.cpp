// The story scripts: a scene's rows into its lines.
#include "FuzzSupport.h"
#include "data/EventScriptData.h"
#include "engine/Object.h"
#include "services/JsonRows.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"

namespace {

struct World {
    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver;
    game::EventScriptData& script = engine::CreateObject("Script")->AddComponent<game::EventScriptData>();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static World* world = new World();
    const services::JsonRows::Result file = services::JsonRows::Parse(fuzz::Text(data, size));
    if (!file.ok) return 0;
    game::EventScriptData& script = world->script;
    const int before = script.LineCount();
    if (!script.LoadRows(file.rows) && script.LineCount() != before)
        fuzz::Fail("a refused script changed its lines");
    script.Title();
    for (int i = 0; i < script.LineCount(); ++i) {
        if (!script.Line(i)) fuzz::Fail("a counted line is missing");
        script.Data_Text(i);
    }
    return 0;
}
