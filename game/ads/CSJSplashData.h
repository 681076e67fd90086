/*
 * Keeps the splash ad together with the listener for its load and the listener for its showing.
 */
#pragma once

#include "engine/core/Shared.h"
#include "services/adsdk/SplashAd.h"

class CSJSplashAdListener;
class CSJSplashAdInteractionListener;

// The splash slot.
struct CSJSplashData {
    engine::Shared<services::SplashAd> splashad;
    engine::Shared<CSJSplashAdListener> CsjSplashAdListener;
    engine::Shared<CSJSplashAdInteractionListener> CsjSplashAdInteractionListener;
};
