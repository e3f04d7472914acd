#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation.h"
#include "engine/object.h"
#include "support/test_world.h"

namespace {

using engine::Object;
using engine::nav::Navigation;
using engine::nav::NavMesh;
using engine::nav::NavMeshAgent;
using engine::nav::NavMeshHit;
using engine::nav::NavMeshPath;
using engine::nav::NavMeshSource;
using engine::nav::NavMeshSurface;
using engine::nav::PathStatus;

// A 20 x 20 floor (x, z in [-10, 10]) with a wall across the middle: x in [-1, 1], z in [-6, 6].
NavMeshSource Arena() {
    NavMeshSource src;
    src.AddQuad(glm::vec3(-10, 0, -10), glm::vec3(10, 0, -10), glm::vec3(10, 0, 10), glm::vec3(-10, 0, 10));
    src.AddBox(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(2.0f, 2.0f, 12.0f));
    return src;
}

bool InsideWall(const glm::vec3& p) { return std::abs(p.x) < 1.0f && std::abs(p.z) < 6.0f; }

struct NavFixture : ::testing::Test {
    testsupport::TestWorld tw;
    Navigation* nav = nullptr;
    void SetUp() override {
        Object* scene = tw->CreateObject("Walkable");
        auto* surface = scene->AddComponent<NavMeshSurface>();
        surface->SetSource(Arena());
        ASSERT_EQ(surface->error(), "");
        nav = tw->GetSystem<Navigation>();
        ASSERT_NE(nav, nullptr);
        ASSERT_NE(nav->mesh(), nullptr);
    }
    NavMeshAgent* Agent(const glm::vec3& at) {
        Object* o = tw->CreateObject("Agent");
        o->SetPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }
};

TEST_F(NavFixture, PathGoesRoundTheWall) {
    NavMeshPath path;
    ASSERT_TRUE(nav->CalculatePath(glm::vec3(-6, 0, 0), glm::vec3(6, 0, 0), &path));
    EXPECT_EQ(path.status, PathStatus::kComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_GT(path.Length(), 12.0f + 1.0f);
    for (std::size_t i = 1; i + 1 < path.corners.size(); ++i) EXPECT_GE(std::abs(path.corners[i].z), 6.0f);
    EXPECT_NEAR(path.corners.front().x, -6.0f, 1e-3f);
    EXPECT_NEAR(path.corners.back().x, 6.0f, 1e-3f);

    // Off the mesh at either end: no path.
    EXPECT_FALSE(nav->CalculatePath(glm::vec3(-6, 0, 0), glm::vec3(40, 0, 0), &path));
    EXPECT_EQ(path.status, PathStatus::kInvalid);
}

TEST_F(NavFixture, NearestPointWithinADistanceOrAMiss) {
    NavMeshHit hit;
    ASSERT_TRUE(nav->SamplePosition(glm::vec3(3.0f, 0.4f, 2.0f), 1.0f, &hit));
    EXPECT_NEAR(hit.position.x, 3.0f, 1e-3f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_NEAR(hit.position.z, 2.0f, 1e-3f);
    // Beyond the edge of the floor (eroded by the agent radius): missed within 2, found within 6.
    EXPECT_FALSE(nav->SamplePosition(glm::vec3(0.0f, 0.0f, 14.0f), 2.0f, &hit));
    ASSERT_TRUE(nav->SamplePosition(glm::vec3(0.0f, 0.0f, 14.0f), 6.0f, &hit));
    EXPECT_LT(hit.position.z, 10.0f);
    EXPECT_GT(hit.position.z, 9.0f);
    // Inside the wall is not walkable.
    ASSERT_TRUE(nav->SamplePosition(glm::vec3(0.0f, 0.0f, 0.0f), 3.0f, &hit));
    EXPECT_FALSE(InsideWall(hit.position));
}

// The same question asked again (as by the monsters chasing one target in one step) has the
// same answer, a miss too; a new mesh answers anew, with the wall gone from the middle.
TEST_F(NavFixture, TheSameSampleAgainAndOnANewMesh) {
    NavMeshHit first, again;
    ASSERT_TRUE(nav->SamplePosition(glm::vec3(0.0f, 0.0f, 0.0f), 3.0f, &first));
    for (int i = 0; i < 20; ++i) {
        NavMeshHit other;
        nav->SamplePosition(glm::vec3(static_cast<float>(i % 9) - 4.0f, 0.0f, 8.0f), 1.0f, &other);
        ASSERT_TRUE(nav->SamplePosition(glm::vec3(0.0f, 0.0f, 0.0f), 3.0f, &again));
        EXPECT_EQ(again.position, first.position);
        EXPECT_EQ(again.polygon, first.polygon);
        NavMeshHit untouched;
        untouched.distance = -7.0f;
        EXPECT_FALSE(nav->SamplePosition(glm::vec3(0.0f, 0.0f, 14.0f), 2.0f, &untouched));
        EXPECT_EQ(untouched.distance, -7.0f);
    }
    NavMeshSource open;
    open.AddQuad(glm::vec3(-10, 0, -10), glm::vec3(10, 0, -10), glm::vec3(10, 0, 10), glm::vec3(-10, 0, 10));
    auto mesh = NavMesh::Build(open, {});
    ASSERT_TRUE(mesh.ok()) << mesh.error();
    nav->SetMesh(*mesh);
    ASSERT_TRUE(nav->SamplePosition(glm::vec3(0.0f, 0.0f, 0.0f), 3.0f, &again));
    EXPECT_NEAR(again.position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(again.position.z, 0.0f, 1e-3f);
}

TEST_F(NavFixture, AgentWalksRoundToItsStoppingDistance) {
    NavMeshAgent* agent = Agent(glm::vec3(-6, 0, 0));
    agent->set_stopping_distance(1.0f);
    agent->set_speed(4.0f);
    tw.Step(0.02);  // placed on the mesh
    ASSERT_TRUE(agent->is_on_nav_mesh());
    ASSERT_TRUE(agent->SetDestination(glm::vec3(6, 0, 0)));
    EXPECT_FALSE(agent->path_pending());
    EXPECT_TRUE(agent->has_path());
    const float start = agent->remaining_distance();
    EXPECT_GT(start, 13.0f);
    float last = start;
    float top_speed = 0.0f;
    for (int i = 0; i < 400 && agent->remaining_distance() > 1.0f + 1e-4f; ++i) {
        tw.Step(0.02);
        const glm::vec3 p = agent->object().Position();
        EXPECT_FALSE(InsideWall(p)) << p.x << "," << p.z;
        EXPECT_LE(agent->remaining_distance(), last + 1e-4f);
        last = agent->remaining_distance();
        top_speed = std::max(top_speed, glm::length(agent->velocity()));
    }
    EXPECT_NEAR(agent->remaining_distance(), 1.0f, 1e-3f);
    EXPECT_NEAR(top_speed, 4.0f, 1e-3f);
    tw.Step(0.02);
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    EXPECT_NEAR(agent->remaining_distance(), 1.0f, 1e-3f);
    // It turned towards its motion: it faced +x at the end (the last leg runs towards +x).
    EXPECT_GT(agent->object().Forward().x, 0.5f);

    // Stopped: it stays; resumed: it goes on; a cleared path leaves it standing.
    ASSERT_TRUE(agent->SetDestination(glm::vec3(6, 0, 8)));
    agent->set_is_stopped(true);
    const glm::vec3 held = agent->object().Position();
    tw.StepFrames(5);
    EXPECT_EQ(agent->object().Position(), held);
    agent->set_is_stopped(false);
    tw.StepFrames(5);
    EXPECT_NE(agent->object().Position(), held);
    agent->ResetPath();
    EXPECT_FALSE(agent->has_path());
    EXPECT_EQ(agent->remaining_distance(), 0.0f);
}

// An agent turns from the facing its object has, also from one set by hand after its own turns.
TEST_F(NavFixture, TurnsFromTheFacingItsObjectHas) {
    NavMeshAgent* agent = Agent(glm::vec3(-6, 0, -8));
    agent->set_angular_speed(90.0f);
    tw.Step(0.02);
    ASSERT_TRUE(agent->SetDestination(glm::vec3(6, 0, -8)));
    for (int i = 0; i < 90; ++i) tw.Step(0.02);  // a leg along +x, long enough to face it
    ASSERT_GT(agent->object().Forward().x, 0.999f);

    // Turned round by hand: at most a step's turn back towards +x.
    agent->object().SetRotation(glm::angleAxis(-1.5f, glm::vec3(0.0f, 1.0f, 0.0f)));
    tw.Step(0.02);
    const glm::vec3 f = agent->object().Forward();
    EXPECT_LT(f.x, -0.9f);
    EXPECT_GT(f.x, std::sin(-1.5f));
    EXPECT_GT(f.z, std::cos(-1.5f));
}

TEST_F(NavFixture, WarpSnapsNearTheMeshAndRefusesFarFromIt) {
    NavMeshAgent* agent = Agent(glm::vec3(-6, 0, 0));
    tw.Step(0.02);
    ASSERT_TRUE(agent->Warp(glm::vec3(5.0f, 0.6f, -8.0f)));
    EXPECT_TRUE(agent->is_on_nav_mesh());
    EXPECT_NEAR(agent->object().Position().y, 0.0f, 0.15f);
    EXPECT_NEAR(agent->object().Position().x, 5.0f, 1e-3f);

    // Parked far away: refused, the object is there, the agent is off the mesh and goes nowhere.
    EXPECT_FALSE(agent->Warp(glm::vec3(-300.0f, -300.0f, -300.0f)));
    EXPECT_FALSE(agent->is_on_nav_mesh());
    EXPECT_EQ(agent->object().Position(), glm::vec3(-300.0f));
    EXPECT_FALSE(agent->SetDestination(glm::vec3(6, 0, 0)));
    tw.StepFrames(3);
    EXPECT_EQ(agent->object().Position(), glm::vec3(-300.0f));
    EXPECT_EQ(agent->remaining_distance(), 0.0f);

    // Moved back by hand near the mesh: it places itself at the next step.
    agent->object().SetPosition(glm::vec3(7.0f, 0.3f, 7.0f));
    tw.Step(0.02);
    EXPECT_TRUE(agent->is_on_nav_mesh());
    EXPECT_TRUE(agent->SetDestination(glm::vec3(-7.0f, 0.0f, -7.0f)));
}

TEST_F(NavFixture, SameAgentsTwiceGiveTheSameTrack) {
    auto run = [](std::vector<glm::vec3>& out) {
        testsupport::TestWorld w;
        w->CreateObject("Walkable")->AddComponent<NavMeshSurface>()->SetSource(Arena());
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 4; ++i) {
            Object* o = w->CreateObject("A");
            o->SetPosition(glm::vec3(-7.0f, 0.0f, -6.0f + 4.0f * static_cast<float>(i)));
            agents.push_back(o->AddComponent<NavMeshAgent>());
        }
        w.Step(0.02);
        for (std::size_t i = 0; i < agents.size(); ++i)
            agents[i]->SetDestination(glm::vec3(7.0f, 0.0f, 6.0f - 4.0f * static_cast<float>(i)));
        for (int f = 0; f < 60; ++f) {
            w.Step(1.0 / 30.0);
            for (auto* a : agents) out.push_back(a->object().Position());
        }
    };
    std::vector<glm::vec3> a, b;
    run(a);
    run(b);
    EXPECT_EQ(a, b);
}

TEST(NavMeshBuild, SceneDataAndTheCache) {
    const auto j = nlohmann::json::parse(R"({
        "vertices": [[-5, 0, -5], [5, 0, -5], [5, 0, 5], [-5, 0, 5]],
        "polygons": [[0, 1, 2, 3]]
    })");
    auto src = NavMeshSource::FromJson(j);
    ASSERT_TRUE(src) << src.error();
    EXPECT_EQ(src->triangles.size(), 6u);
    auto first = NavMesh::BuildCached(*src);
    ASSERT_TRUE(first) << first.error();
    EXPECT_GT((*first)->PolygonCount(), 0);
    auto again = NavMesh::BuildCached(*src);
    ASSERT_TRUE(again);
    EXPECT_EQ(first->get(), again->get());  // the same scene reuses its mesh

    for (const char* bad : {R"([])", R"({"vertices": [[0, 0]], "triangles": [[0, 0, 0]]})",
                            R"({"vertices": [[0, 0, 0]], "triangles": [[0, 0, 5]]})",
                            R"({"vertices": [[0, 0, 0]], "triangles": [[0, 0]]})", R"({"vertices": []})"}) {
        auto r = NavMeshSource::FromJson(nlohmann::json::parse(bad));
        EXPECT_FALSE(r) << bad;
        EXPECT_FALSE(r.error().empty());
    }
    // Nothing walkable (a wall only) is an error, not a crash.
    NavMeshSource wall;
    wall.AddBox(glm::vec3(0.0f), glm::vec3(1.0f));
    EXPECT_FALSE(NavMesh::Build(wall));
    // An area far too wide or tall for its cells is refused, not sized in overflowing ints.
    for (const char* huge :
         {R"({"vertices": [[-1e30, 0, 0], [1e30, 0, 0], [0, 0, 1]], "triangles": [[0, 1, 2]]})",
          R"({"vertices": [[0, -3e38, 0], [1, 3e38, 0], [0, 0, 1]], "triangles": [[0, 1, 2]]})"}) {
        auto area = NavMeshSource::FromJson(nlohmann::json::parse(huge));
        ASSERT_TRUE(area) << huge;
        auto r = NavMesh::Build(*area);
        ASSERT_FALSE(r) << huge;
        EXPECT_NE(r.error().find("too large"), std::string::npos) << r.error();
    }
}

}  // namespace
