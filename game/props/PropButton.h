#pragma once

#include "engine/core/Function.h"
#include "game/play/PropManager.h"

namespace engine {
class Button;
class Component;
class Image;
class Text;
}  // namespace engine

// What the two buttons of the prop bar do alike: show the stock as x<count>, or the video icon
// when it is empty; stay usable with stock or a ready rewarded video; and on a press during
// play spend one and start the prop, or with none left play a rewarded video that pays for it.
class PropButton {
public:
    // The button on the owner's object and its "VideoImg" and "NumText" children.
    static void Find(const engine::Component& owner, engine::Button*& button,
                     engine::Image*& videoImg, engine::Text*& numText);
    // A stock of count for the prop.
    static void ShowStock(engine::Button* button, engine::Image* videoImg, engine::Text* numText,
                          int count);
    // A rewarded video became ready or stopped being ready.
    static void ShowVideoReady(engine::Button* button, int propId, bool ready);
    // start uses one from the stock; reward runs when a video for an empty stock has paid.
    static void Press(int propId, PropManager::PropType type, const engine::Function<void()>& start,
                      engine::Function<void()> reward);
};
