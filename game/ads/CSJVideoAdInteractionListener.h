#pragma once

#include <string>

#include "game/ads/CSJAdsMgrRef.h"
#include "services/adsdk/IFullScreenVideoAdInteractionListener.h"

struct CSJVideoData;

// Hears one showing of a full-screen video; calls for an earlier video of the slot are ignored.
class CSJVideoAdInteractionListener : public services::IFullScreenVideoAdInteractionListener {
public:
    CSJVideoAdInteractionListener(std::string codeID, CSJAdsMgr& csjAdsMgr);

    void OnAdShow() override;
    void OnAdVideoBarClick() override;
    void OnAdClose() override;
    void OnVideoComplete() override;
    void OnSkippedVideo() override;
    void OnVideoError() override;

    const std::string codeID;
    const CSJAdsMgrRef csjAdsMgr;

private:
    CSJVideoData* Record() const;
    // The showing is over: the video leaves the record before anyone hears of it.
    static void End(CSJVideoData& data);
    // The slot loads its next video.
    void Reload();
};
