// PreemptANRs: the bridge to the ANRSupervisor watchdog.
#include "game/analytics/PreemptANRs.h"

#include "engine/core/GameObject.h"
#include "sdk/android/ANRSupervisor.h"

namespace game {

using sdk::android::ANRSupervisor;

void PreemptANRs::Start() {
    DontDestroyOnLoad(&GetGameObject());
    ANRSupervisor::Create();
    ANRSupervisor::Start();
    // The flag keeps one copy from being counted twice if Start runs again.
    if (!started_) {
        started_ = true;
        ++startedCopies_;
    }
}

void PreemptANRs::Update() {
    ANRSupervisor::Tick();
}

void PreemptANRs::OnDestroy() {
    // started_ is tested first, so a copy destroyed before its Start leaves the count alone. With
    // two started copies the first destruction leaves 1 and the watchdog runs on.
    if (started_ && --startedCopies_ == 0) ANRSupervisor::Stop();
}

void PreemptANRs::OnTestButtonClicked() {
    ANRSupervisor::Start();
    ANRSupervisor::GenerateANROnMainThreadTEST();
}

}  // namespace game
