// Starts the platform's main-thread watchdog when its scene starts and keeps it fed: Update
// ticks the watchdog's heartbeat once a frame, since off Android nothing else tells it the
// main loop is alive. The object survives scene loads once started. Every copy that starts
// calls create and start again (harmless: the watchdog runs once). When the last started copy
// is destroyed (engine teardown) the watchdog is stopped and joined, because nothing ticks it
// any more.
#pragma once

#include "engine/core/Component.h"
#include "game/Common.h"

namespace game {

class PreemptANRs : public Component {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Diagnostic for a test control: (re)starts the watchdog, then stalls the main thread long
    // enough for it to report.
    void OnTestButtonClicked();

private:
    static inline int startedCopies_ = 0;
    bool started_ = false;
};

}  // namespace game
