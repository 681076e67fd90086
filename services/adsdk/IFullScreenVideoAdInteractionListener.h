#pragma once

namespace services {

// Hears what happens while a full-screen video is on screen.
class IFullScreenVideoAdInteractionListener {
public:
    virtual ~IFullScreenVideoAdInteractionListener() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdVideoBarClick() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnVideoComplete() = 0;
    // The player closed the video before its end; OnAdClose follows.
    virtual void OnSkippedVideo() = 0;
    virtual void OnVideoError() = 0;
};

}  // namespace services
