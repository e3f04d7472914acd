/*
 * Keeps the table of scene builders and the list of loaded scenes, and turns load requests into
 * built scenes. LoadSceneAsync only queues a request; ProcessPending later takes requests from the
 * front, tears down the old scenes for a single load, runs the builder with the world's building
 * scene set to the new id, finishes the operation and then calls the handlers. Scene ids come from
 * a rising counter, so two loads of one name stay distinct.
 */
#include "engine/scene_manager.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

// Scene 0 exists from the start and matches the initial active_; next_id_ begins at 1, so no load
// takes its id.
SceneManager::SceneManager(World& world) : world_(world) { loaded_.push_back(Loaded{0, ""}); }

void SceneManager::Register(std::string name, Builder builder) {
    if (!builder) return;
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

AsyncOperationPtr SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (!IsRegistered(name)) {
        op->Fail("scene not registered: " + std::string(name));
        return op;
    }
    pending_.push_back(Pending{std::string(name), mode, op});
    return op;
}

const std::string& SceneManager::ActiveSceneName() const {
    static const std::string kNone;
    for (auto& s : loaded_)
        if (s.id == active_) return s.name;
    return kNone;
}

// Additive loads can put the same name in loaded_ twice; the one loaded first wins.
bool SceneManager::SetActiveScene(std::string_view name) {
    for (auto& s : loaded_)
        if (s.name == name) {
            active_ = s.id;
            return true;
        }
    return false;
}

std::vector<std::string> SceneManager::LoadedSceneNames() const {
    std::vector<std::string> out;
    for (auto& s : loaded_) out.push_back(s.name);
    return out;
}

bool SceneManager::IsLoaded(std::string_view name) const {
    return std::any_of(loaded_.begin(), loaded_.end(), [&](const Loaded& s) { return s.name == name; });
}

std::string SceneManager::SceneName(int id) const {
    if (id == kKeepAliveScene) return "DontDestroyOnLoad";
    for (auto& s : loaded_)
        if (s.id == id) return s.name;
    return {};
}

int SceneManager::AddSceneLoadedHandler(LoadedHandler handler) {
    int id = next_handler_id_++;
    if (handler) handlers_.emplace_back(id, std::move(handler));
    return id;
}

void SceneManager::RemoveSceneLoadedHandler(int id) {
    handlers_.erase(
        std::remove_if(handlers_.begin(), handlers_.end(), [&](auto& h) { return h.first == id; }),
        handlers_.end());
}

void SceneManager::ProcessPending() {
    while (!pending_.empty()) {
        Pending& head = pending_.front();
        if (head.op->Progress() < 0.9f) head.op->SetProgress(0.9f);  // loaded, waiting to activate
        if (!head.op->AllowSceneActivation()) return;                // held: later loads wait too
        // The request leaves the queue before the builder runs: a builder or handler may queue
        // another load, and growing pending_ would leave `head` dangling. Such a load is reached
        // by this same loop.
        Pending p = std::move(head);
        pending_.erase(pending_.begin());

        if (p.mode == LoadSceneMode::kSingle) {
            std::vector<Object*> doomed;
            for (Object* r : world_.Roots())
                if (r->SceneId() != kKeepAliveScene) doomed.push_back(r);
            for (Object* r : doomed) world_.Destroy(r);
            world_.DestroyPendingNow();
            loaded_.clear();
        }
        const int id = next_id_++;
        loaded_.push_back(Loaded{id, p.name});
        if (p.mode == LoadSceneMode::kSingle) active_ = id;

        auto it = builders_.find(p.name);
        const int saved = world_.BuildingScene();
        world_.SetBuildingScene(id);
        if (it != builders_.end()) {
            Builder builder = it->second;  // a builder may register scenes
            builder(world_);
        }
        world_.SetBuildingScene(saved);

        p.op->Finish();
        // A copy, so a handler may add or remove handlers during the walk; one removed by an
        // earlier handler is still called this time.
        auto handlers = handlers_;
        for (auto& h : handlers) h.second(p.name, p.mode);
    }
}

}  // namespace engine
