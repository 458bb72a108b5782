#include "app/TourRunner.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Painter.h"
#include "engine/ui/RectTransform.h"
#include "services/JsonRows.h"

namespace app {
namespace {

using Kind = TourRunner::Step::Kind;

void FindActive(const engine::Object& o, std::string_view name,
                const std::function<bool(const engine::Object&)>& wanted,
                std::vector<const engine::Object*>& found) {
    if (!o.activeInHierarchy()) return;
    if (o.name() == name && wanted(o)) found.push_back(&o);
    for (const engine::Transform* child : o.transform().children())
        FindActive(child->object(), name, wanted, found);
}

// Every active object of that name that the check wants, in hierarchy order.
std::vector<const engine::Object*> FindActive(const engine::Runtime& runtime, std::string_view name,
                                              const std::function<bool(const engine::Object&)>& wanted) {
    std::vector<const engine::Object*> found;
    for (const engine::Object* root : runtime.roots())
        FindActive(*root, name, wanted, found);
    return found;
}

// A picture name goes into the shot pattern, so it must stay a plain file name part.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

// A bad step quoted in an error: short, on one line.
std::string Excerpt(const nlohmann::json& step) {
    constexpr std::size_t kShown = 80;
    std::string text = step.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    if (text.size() > kShown) text = text.substr(0, kShown) + "...";
    return text;
}

}  // namespace

std::optional<TourRunner> TourRunner::Parse(std::string_view json, std::string& error) {
    // The reader and the writer recurse, so depth is checked before anything is built.
    if (services::JsonRows::NestingDepth(json) > services::JsonRows::kMaxNesting) {
        error = "a tour may not be nested deeper than " + std::to_string(services::JsonRows::kMaxNesting) +
                " levels";
        return std::nullopt;
    }
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("screens") || !doc["screens"].is_array()) {
        error = "a tour is a JSON object with a list \"screens\"";
        return std::nullopt;
    }
    TourRunner tour;
    for (const nlohmann::json& s : doc["screens"]) {
        if (!s.is_object() || !s.value("name", nlohmann::json()).is_string() || !s.contains("steps") ||
            !s["steps"].is_array()) {
            error = "every screen of a tour needs a \"name\" and a list \"steps\"";
            return std::nullopt;
        }
        Screen screen;
        screen.name = s["name"].get<std::string>();
        if (!IsPlainName(screen.name)) {
            error =
                "a screen name may not be empty or hold a path separator or \"..\": " + Excerpt(s["name"]);
            return std::nullopt;
        }
        for (const nlohmann::json& st : s["steps"]) {
            Step step;
            if (st.contains("until") && st["until"].is_string()) {
                step.kind = Kind::Until;
                step.name = st["until"].get<std::string>();
            } else if (st.contains("wait") && st["wait"].is_number_integer() && st["wait"].get<int>() >= 0) {
                step.kind = Kind::Wait;
                step.frames = st["wait"].get<int>();
            } else if (st.contains("press") && st["press"].is_string()) {
                step.kind = Kind::Press;
                step.name = st["press"].get<std::string>();
            } else if (st.contains("back")) {
                step.kind = Kind::Back;
            } else if (st.contains("shot")) {
                step.kind = Kind::Shot;
                step.name = st["shot"].is_string() ? st["shot"].get<std::string>() : screen.name;
                if (!IsPlainName(step.name)) {
                    error =
                        "screen \"" + screen.name +
                        "\" names a shot with a path separator or \"..\", or none: " + Excerpt(st["shot"]);
                    return std::nullopt;
                }
            } else {
                error = "screen \"" + screen.name +
                        "\" has a step that is none of until, wait, press, back, shot: " + Excerpt(st);
                return std::nullopt;
            }
            screen.steps.push_back(std::move(step));
        }
        tour.screens_.push_back(std::move(screen));
    }
    return tour;
}

std::optional<TourRunner> TourRunner::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "the tour file " + file.string() + " cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}

void TourRunner::KeepScreens(const std::vector<std::string>& names) {
    std::erase_if(screens_, [&names](const Screen& s) {
        return std::find(names.begin(), names.end(), s.name) == names.end();
    });
}

std::string TourRunner::ShotPath(std::string_view screen) const {
    std::string path = shotPattern_;
    const std::string mark = "{screen}";
    const std::size_t at = path.find(mark);
    if (at == std::string::npos) return path + std::string(screen);
    return path.replace(at, mark.size(), screen);
}

std::optional<engine::Vec2> TourRunner::ButtonCentre(const engine::Runtime& runtime, std::string_view name) {
    // Several screens may hold a button of the same name; the one a finger would hit counts.
    for (const engine::Object* o : FindActive(runtime, name, [](const engine::Object& candidate) {
             const engine::Button* b = candidate.GetComponent<engine::Button>();
             return b != nullptr && b->isActiveAndEnabled() &&
                    candidate.GetComponent<engine::RectTransform>() != nullptr;
         })) {
        const engine::Quad q = o->GetComponent<engine::RectTransform>()->ScreenQuad();
        const engine::Vec2 centre = (q.p[0] + q.p[1] + q.p[2] + q.p[3]) * 0.25f;
        // Only a button a finger would hit: nothing else on top of it there.
        const engine::Graphic* hit = engine::EventSystem::Raycast(centre);
        for (const engine::Transform* t = hit == nullptr ? nullptr : &hit->object().transform(); t != nullptr;
             t = t->parent()) {
            if (&t->object() == o) return centre;
        }
    }
    return std::nullopt;
}

void TourRunner::Fail(const std::string& why) {
    const std::string& name = screens_[screen_].name;
    engine::Log::Error("Tour: screen \"" + name + "\" skipped: " + why);
    skipped_.push_back(name);
    ++screen_;
    step_ = 0;
    waited_ = 0;
}

void TourRunner::NextStep() {
    ++step_;
    waited_ = 0;
    if (step_ >= screens_[screen_].steps.size()) {
        ++screen_;
        step_ = 0;
    }
}

bool TourRunner::AfterFrame(engine::Runtime& runtime, engine::sdl::SdlRenderer* renderer) {
    // A press lasts one frame: its release goes in before the next.
    if (releasePointer_) {
        engine::Input::FeedPointerUp(pressedAt_);
        releasePointer_ = false;
        return true;
    }
    if (releaseBack_) {
        engine::Input::FeedKeyUp(engine::Key::Escape);
        releaseBack_ = false;
        return true;
    }
    // Steps that take no frame run on at once; the others end this frame's turn.
    while (screen_ < screens_.size()) {
        const Screen& screen = screens_[screen_];
        if (screen.steps.empty()) {
            ++screen_;
            continue;
        }
        const Step& step = screen.steps[step_];
        switch (step.kind) {
            case Kind::Wait:
                if (waited_ < step.frames) {
                    ++waited_;
                    return true;
                }
                NextStep();
                break;
            case Kind::Until:
                if (!FindActive(runtime, step.name, [](const engine::Object&) { return true; }).empty()) {
                    NextStep();
                    break;
                }
                if (++waited_ > kUntilFrames) {
                    Fail("\"" + step.name + "\" did not appear");
                    break;
                }
                return true;
            case Kind::Press: {
                const std::optional<engine::Vec2> at = ButtonCentre(runtime, step.name);
                if (!at) {
                    Fail("no button \"" + step.name + "\" that a finger could press");
                    break;
                }
                pressedAt_ = *at;
                engine::Input::FeedPointerDown(pressedAt_);
                releasePointer_ = true;
                NextStep();
                return true;
            }
            case Kind::Back:
                engine::Input::FeedKeyDown(engine::Key::Escape);
                releaseBack_ = true;
                NextStep();
                return true;
            case Kind::Shot: {
                const std::string path = ShotPath(step.name);
                if (renderer == nullptr || !renderer->SaveScreenshot(path)) {
                    Fail("the screenshot " + path + " could not be written");
                    break;
                }
                written_.push_back(path);
                engine::Log::Info("Tour: " + path);
                NextStep();
                break;
            }
        }
    }
    return false;
}

}  // namespace app
