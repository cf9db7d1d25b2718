// A fixture for tests that run the built game's scenes as a first launch would: a fresh data
// folder (save record, preferences) and session, Firebase with a quick dependency check, ad
// stand-ins that fill every load on the next frame with half-second rewarded videos, the AdMob
// adapter registered, the headless application (addresses are only recorded), and the back-ends
// and build list the app installs.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "content/BuildList.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdmobAdsController.h"
#include "game/analytics/FirebaseManager.h"
#include "game/level/GameplayController.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "sdk/android/ANRSupervisor.h"
#include "sdk/firebase/FirebaseApp.h"
#include "support/EngineFixture.h"
#include "support/StandInAds.h"
#include "support/TestFolder.h"

namespace testsupport {

class FirstLaunchTest : public EngineTest {
protected:
    void SetUp() override {
        folder_ = std::make_unique<TestFolder>("first-launch");
        engine::DataFolder::SetOverride(folder_->Path());
        engine::PlayerPrefs::SetPath({});
        game::GameDataManager::ResetForTests();
        game::GameManager::ResetForNewSession();
        game::FirebaseManager::ResetForTests();
        sdk::firebase::FirebaseApp::ResetForTests();
        sdk::firebase::FirebaseApp::SetCheckDelay(std::chrono::milliseconds(1));
        standinads::Prepare(standinads::Quick());
        game::ZentariStudio::AdmobAdsController::Register();
        game::GameplayController::rateUsCount = 0;
        // The front end starts the stall watchdog, which reports a frame over 5 s of wall time;
        // a sanitizer build on a loaded machine can take that long to build a scene, so these
        // tests, which prove the flow and not the watchdog, give it far longer.
        sdk::android::ANRSupervisor::SetStallThreshold(std::chrono::minutes(2));
        wasHeadless_ = engine::Application::Headless();
        engine::Application::SetHeadless(true);
        engine::Input::Reset();
        engine::UiSystem::Install();
        engine::Physics::Install(Frames());
        engine::Animation::Install(Frames());
        content::RegisterBuildList();
    }
    void TearDown() override {
        game::FirebaseManager::ResetForTests();
        sdk::firebase::FirebaseApp::ResetForTests();
        EngineTest::TearDown();
        engine::Input::Reset();
        engine::Overlay2D::SetProvider(nullptr);
        standinads::Restore();
        engine::Application::SetHeadless(wasHeadless_);
        sdk::android::ANRSupervisor::ResetForTests();
        game::GameplayController::rateUsCount = 0;
        game::GameDataManager::ResetForTests();
        game::GameManager::ResetForNewSession();
        engine::DataFolder::SetOverride({});
        engine::PlayerPrefs::SetPath({});
        folder_.reset();
    }

    // The data folder of this launch.
    const std::filesystem::path& Folder() const { return folder_->Path(); }

    std::unique_ptr<TestFolder> folder_;

private:
    bool wasHeadless_ = false;
};

}  // namespace testsupport
