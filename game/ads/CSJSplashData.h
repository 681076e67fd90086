/*
 * Keeps the splash ad together with its load listener and its interaction listener, all by shared
 * ownership.
 */
#pragma once

#include <memory>

#include "services/adsdk/SplashAd.h"

class CSJSplashAdListener;
class CSJSplashAdInteractionListener;

// The splash slot.
struct CSJSplashData {
    std::shared_ptr<services::SplashAd> splashad;
    std::shared_ptr<CSJSplashAdListener> CsjSplashAdListener;
    std::shared_ptr<CSJSplashAdInteractionListener> CsjSplashAdInteractionListener;
};
