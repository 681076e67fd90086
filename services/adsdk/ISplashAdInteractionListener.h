#pragma once

namespace services {

// Hears what happens to a splash ad on screen; the type tells which part of it was concerned.
class ISplashAdInteractionListener {
public:
    virtual ~ISplashAdInteractionListener() = default;
    virtual void OnAdClicked(int type) = 0;
    virtual void OnAdShow(int type) = 0;
    virtual void OnAdSkip() = 0;
    virtual void OnAdTimeOver() = 0;
};

}  // namespace services
