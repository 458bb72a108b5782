#include "app/TourRunner.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/TextUtil.h"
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

// Adds the parent before its children, and leaves out the whole subtree of an inactive object,
// since nothing below it can be active in the hierarchy.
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

struct Segment {
    std::string name;
    std::optional<std::size_t> index;
};

// "A/B[2]/C": the parts of a path; empty for a path of the wrong form.
std::vector<Segment> ParsePath(std::string_view path) {
    std::vector<Segment> out;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        std::string_view part = path.substr(start, slash - start);
        Segment seg;
        if (part.ends_with(']')) {
            const std::size_t open = part.rfind('[');
            if (open == std::string_view::npos) return {};
            const std::string_view digits = part.substr(open + 1, part.size() - open - 2);
            const auto n = engine::text::ParseInt(digits);
            if (digits.empty() || !n || *n < 0 ||
                digits.find_first_not_of("0123456789") != std::string_view::npos)
                return {};
            seg.index = static_cast<std::size_t>(*n);
            part = part.substr(0, open);
        }
        if (part.empty()) return {};
        seg.name = std::string(part);
        out.push_back(std::move(seg));
        start = slash + 1;
    }
    return out;
}

std::optional<engine::Key> KeyNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, engine::Key> kKeys[] = {
        {"Escape", engine::Key::Escape},
        {"Return", engine::Key::Return},
        {"Backspace", engine::Key::Backspace},
        {"Space", engine::Key::Space},
        {"Tab", engine::Key::Tab},
        {"Left", engine::Key::Left},
        {"Right", engine::Key::Right},
        {"Up", engine::Key::Up},
        {"Down", engine::Key::Down},
    };
    for (const auto& [n, k] : kKeys)
        if (n == name) return k;
    return std::nullopt;
}

// A drag's end: a path, or [x, y] canvas pixels.
bool ReadPoint(const nlohmann::json& j, TourRunner::Step::Point& p) {
    if (j.is_string()) {
        p.path = j.get<std::string>();
        return !ParsePath(p.path).empty();
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        p.at = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }
    return false;
}

// The centre of the object when a finger there would touch it (or something of it) and nothing
// laid over it.
std::optional<engine::Vec2> Touchable(const engine::Object& o) {
    const engine::RectTransform* rect = o.GetComponent<engine::RectTransform>();
    if (rect == nullptr) return std::nullopt;
    const engine::Quad q = rect->ScreenQuad();
    const engine::Vec2 centre = (q.p[0] + q.p[1] + q.p[2] + q.p[3]) * 0.25f;
    const engine::Graphic* hit = engine::EventSystem::Raycast(centre);
    for (const engine::Transform* t = hit == nullptr ? nullptr : &hit->object().transform(); t != nullptr;
         t = t->parent()) {
        if (&t->object() == &o) return centre;
    }
    return std::nullopt;
}

constexpr float kCanvasWidth = 1080.0f;
constexpr int kDragFrames = 8;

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
            } else if (st.contains("tap") && st["tap"].is_string()) {
                step.kind = Kind::Tap;
                step.name = st["tap"].get<std::string>();
            } else if (st.contains("drag") && st["drag"].is_object()) {
                const nlohmann::json& d = st["drag"];
                step.kind = Kind::Drag;
                step.frames = d.value("frames", kDragFrames);
                if (!d.contains("from") || !d.contains("to") || !ReadPoint(d["from"], step.from) ||
                    !ReadPoint(d["to"], step.to) ||
                    !d.value("frames", nlohmann::json(1)).is_number_integer() || step.frames < 1) {
                    error =
                        "screen \"" + screen.name +
                        "\" has a drag that needs \"from\" and \"to\" (a path or [x, y]) and frames of at "
                        "least 1: " +
                        Excerpt(st);
                    return std::nullopt;
                }
            } else if (st.contains("type") && st["type"].is_string()) {
                step.kind = Kind::Type;
                step.name = st["type"].get<std::string>();
            } else if (st.contains("key") && st["key"].is_string()) {
                step.kind = Kind::Key;
                const std::optional<engine::Key> key = KeyNamed(st["key"].get<std::string>());
                if (!key) {
                    error = "screen \"" + screen.name + "\" presses a key there is none of: " + Excerpt(st);
                    return std::nullopt;
                }
                step.key = *key;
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
                error =
                    "screen \"" + screen.name +
                    "\" has a step that is none of until, wait, press, tap, drag, type, key, back, shot: " +
                    Excerpt(st);
                return std::nullopt;
            }
            step.optional =
                st.value("optional", nlohmann::json(false)).is_boolean() && st.value("optional", false);
            const bool pathStep =
                step.kind == Kind::Until || step.kind == Kind::Press || step.kind == Kind::Tap;
            if (pathStep && ParsePath(step.name).empty()) {
                error = "screen \"" + screen.name +
                        "\" names an object by a path of the wrong form: " + Excerpt(st);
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

// Names the tour does not have are ignored, and an empty list leaves no screens. The cursor is not
// adjusted, so this belongs before the first AfterFrame.
void TourRunner::KeepScreens(const std::vector<std::string>& names) {
    std::erase_if(screens_, [&names](const Screen& s) {
        return std::find(names.begin(), names.end(), s.name) == names.end();
    });
}

// Only the first mark is replaced: "shots/{screen}.png" with "guild" gives "shots/guild.png". A
// pattern without the mark is used as a prefix, so "shots/" gives "shots/guild" with no ending
// added.
std::string TourRunner::ShotPath(std::string_view screen) const {
    std::string path = shotPattern_;
    const std::string mark = "{screen}";
    const std::size_t at = path.find(mark);
    if (at == std::string::npos) return path + std::string(screen);
    return path.replace(at, mark.size(), screen);
}

std::vector<const engine::Object*> TourRunner::FindPath(const engine::Runtime& runtime,
                                                        std::string_view path) {
    const std::vector<Segment> parts = ParsePath(path);
    if (parts.empty()) return {};
    std::vector<const engine::Object*> found =
        FindActive(runtime, parts[0].name, [](const engine::Object&) { return true; });
    auto pick = [](std::vector<const engine::Object*> all, const std::optional<std::size_t>& index) {
        if (!index) return all;
        if (*index >= all.size()) return std::vector<const engine::Object*>{};
        return std::vector<const engine::Object*>{all[*index]};
    };
    found = pick(std::move(found), parts[0].index);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::vector<const engine::Object*> next;
        for (const engine::Object* parent : found) {
            std::vector<const engine::Object*> children;
            for (std::size_t c = 0; c < parent->childCount(); ++c) {
                const engine::Object* child = parent->GetChild(c);
                if (child->activeInHierarchy() && child->name() == parts[i].name) children.push_back(child);
            }
            for (const engine::Object* o : pick(std::move(children), parts[i].index))
                next.push_back(o);
        }
        found = std::move(next);
    }
    return found;
}

std::optional<engine::Vec2> TourRunner::ButtonCentre(const engine::Runtime& runtime, std::string_view path) {
    // Several screens may hold a button of the same name; the one a finger would hit counts.
    for (const engine::Object* o : FindPath(runtime, path)) {
        const engine::Button* b = o->GetComponent<engine::Button>();
        if (b == nullptr || !b->isActiveAndEnabled()) continue;
        if (const std::optional<engine::Vec2> centre = Touchable(*o)) return centre;
    }
    return std::nullopt;
}

std::optional<engine::Vec2> TourRunner::ObjectCentre(const engine::Runtime& runtime, std::string_view path) {
    for (const engine::Object* o : FindPath(runtime, path)) {
        if (const std::optional<engine::Vec2> centre = Touchable(*o)) return centre;
    }
    return std::nullopt;
}

std::optional<engine::Vec2> TourRunner::PointOnScreen(const engine::Runtime& runtime,
                                                      const Step::Point& p) const {
    if (p.path.empty()) return p.at * (static_cast<float>(engine::Screen::width()) / kCanvasWidth);
    return ObjectCentre(runtime, p.path);
}

// Gives up the rest of the current screen. The name is read and stored before the cursor moves, as
// it is looked up through screen_.
void TourRunner::Fail(const std::string& why) {
    const std::string& name = screens_[screen_].name;
    engine::Log::Error("Tour: screen \"" + name + "\" skipped: " + why);
    skipped_.push_back(name);
    ++screen_;
    step_ = 0;
    waited_ = 0;
}

// Past the last step the cursor goes to the first step of the next screen. The wait count starts
// again at 0 for every step, since Wait and Until share it.
void TourRunner::NextStep() {
    ++step_;
    waited_ = 0;
    if (step_ >= screens_[screen_].steps.size()) {
        ++screen_;
        step_ = 0;
    }
}

bool TourRunner::AfterFrame(engine::Runtime& runtime, engine::sdl::SdlRenderer* renderer) {
    // Input spread over frames (a press's release, a drag's moves) goes in one entry a frame.
    if (!pending_.empty()) {
        const std::function<void()> next = std::move(pending_.front());
        pending_.pop_front();
        next();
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
                if (!FindPath(runtime, step.name).empty()) {
                    NextStep();
                    break;
                }
                if (++waited_ > kUntilFrames) {
                    Fail("\"" + step.name + "\" did not appear");
                    break;
                }
                return true;
            case Kind::Press:
            case Kind::Tap: {
                const bool button = step.kind == Kind::Press;
                const std::optional<engine::Vec2> at =
                    button ? ButtonCentre(runtime, step.name) : ObjectCentre(runtime, step.name);
                if (!at && step.optional) {
                    NextStep();
                    break;
                }
                if (!at) {
                    Fail(std::string(button ? "no button \"" : "no object \"") + step.name +
                         "\" that a finger could " + (button ? "press" : "tap"));
                    break;
                }
                engine::Input::FeedPointerDown(*at);
                pending_.push_back([at = *at] { engine::Input::FeedPointerUp(at); });
                NextStep();
                return true;
            }
            case Kind::Drag: {
                const std::optional<engine::Vec2> from = PointOnScreen(runtime, step.from);
                const std::optional<engine::Vec2> to = PointOnScreen(runtime, step.to);
                if (!from || !to) {
                    Fail("the drag from " +
                         (step.from.path.empty() ? "a point" : "\"" + step.from.path + "\"") + " to " +
                         (step.to.path.empty() ? "a point" : "\"" + step.to.path + "\"") +
                         " has an end a finger could not touch");
                    break;
                }
                engine::Input::FeedPointerDown(*from);
                for (int i = 1; i <= step.frames; ++i) {
                    const float k = static_cast<float>(i) / static_cast<float>(step.frames);
                    const engine::Vec2 p = *from + (*to - *from) * k;
                    pending_.push_back([p] { engine::Input::FeedPointerMove(p); });
                }
                pending_.push_back([to = *to] { engine::Input::FeedPointerUp(to); });
                NextStep();
                return true;
            }
            case Kind::Type:
                // The path the window's text entry feeds.
                engine::Input::FeedText(step.name);
                NextStep();
                return true;
            case Kind::Key:
            case Kind::Back: {
                const engine::Key key = step.kind == Kind::Back ? engine::Key::Escape : step.key;
                engine::Input::FeedKeyDown(key);
                pending_.push_back([key] { engine::Input::FeedKeyUp(key); });
                NextStep();
                return true;
            }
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
