#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Shared.h"
#include "services/adsdk/AdFormat.h"
#include "services/adsdk/AdSlot.h"

namespace services {

class AdNetwork;

// What every loaded ad has: the slot it was loaded for and the network that serves it. The game
// holds loaded ads through shared pointers; the SDK only keeps weak ones, so an ad the game has
// dropped or disposed gets no more listener calls.
class AdHandle : public engine::EnableShared<AdHandle> {
public:
    AdHandle(AdFormat format, AdSlot slot, engine::Weak<AdNetwork> network);
    AdHandle(const AdHandle&) = delete;
    AdHandle& operator=(const AdHandle&) = delete;
    virtual ~AdHandle() = default;

    std::uint64_t id() const { return id_; }
    AdFormat format() const { return format_; }
    const AdSlot& slot() const { return slot_; }
    const std::string& codeId() const { return slot_.codeId(); }

    // Releases the ad: it leaves the screen, cannot be shown, and no listener hears of it again.
    void Dispose() { disposed_ = true; }
    bool disposed() const { return disposed_; }

    // An ad is shown at most once; the network marks it when it starts showing it.
    bool shown() const { return shown_; }
    void MarkShown() { shown_ = true; }

    // Seconds a video ad plays, set by the network that loaded it.
    double videoSeconds = 0;
    // The test creative's caption.
    std::string title;

protected:
    engine::Shared<AdNetwork> network() const { return network_.lock(); }

private:
    std::uint64_t id_;
    AdFormat format_;
    AdSlot slot_;
    engine::Weak<AdNetwork> network_;
    bool disposed_ = false;
    bool shown_ = false;
};

}  // namespace services
