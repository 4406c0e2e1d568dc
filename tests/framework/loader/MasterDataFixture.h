#pragma once

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "framework/loader/MasterDataLoader.h"
#include "framework/shell/ResourceManager.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace mdtest {

namespace fs = std::filesystem;

// Hosts the routines under test, as any scene behaviour would.
class Host : public engine::Behaviour {};

// Record files live in a temporary resources root; a resource manager loads them as the game's
// common scene would.
class MasterDataTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = cstest::TempDir("masterdata");
        ASSERT_FALSE(root.empty());
        engine::Resources::SetRoot(root.string());
        host = engine::GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override {
        engine::Resources::ResetStatics();
        EngineTest::TearDown();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    TQUL::Manager::ResourceManager* CreateManager() {
        manager = engine::GameObject::Create("Common")->AddComponent<TQUL::Manager::ResourceManager>();
        return manager;
    }

    // Writes path + ".csv" under the resources root.
    void Write(const std::string& path, const std::string& text) {
        fs::path p = root / (path + ".csv");
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    }

    struct Outcome {
        bool done = false;
        std::exception_ptr error;
        // The error's message ("" when there was none).
        std::string What() const {
            if (!error) return "";
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                return e.what();
            } catch (...) {
                return "?";
            }
        }
    };

    // A member, not a free function: clang 14's -fsanitize=function cannot compile free coroutines.
    engine::Routine Track(engine::Routine r, std::shared_ptr<Outcome> out) {
        try {
            co_await std::move(r);
        } catch (...) {
            out->error = std::current_exception();
        }
        out->done = true;
    }
    std::shared_ptr<Outcome> Run(engine::Routine r) {
        auto out = std::make_shared<Outcome>();
        host->StartCoroutine(Track(std::move(r), out));
        return out;
    }
    std::shared_ptr<Outcome> RunToEnd(engine::Routine r) {
        auto out = Run(std::move(r));
        EXPECT_TRUE(StepUntilLoaded([&] { return out->done; }));
        return out;
    }

    // The file written, loaded into the resource manager (created if needed), then read into
    // list by the synchronous loader.
    template <class T>
    void Read(std::vector<T>& list, const std::string& path, const std::string& text) {
        Write(path, text);
        if (!manager) CreateManager();
        auto out = RunToEnd(manager->LoadTextAsync(path));
        ASSERT_FALSE(out->error);
        TQUL::Loader::MasterDataLoader::LoadMasterData<T>(list, path);
    }

    fs::path root;
    Host* host = nullptr;
    TQUL::Manager::ResourceManager* manager = nullptr;
};

} // namespace mdtest
