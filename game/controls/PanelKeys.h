#pragma once

#include <array>
#include <span>

class ShopPanel;

namespace engine {
class Component;
class GameObject;
class Selectable;
}  // namespace engine

// How keys answer the game's panels: for the panel on top, the button Enter presses when none is
// focused (its main one), the one Esc presses (its "no" or close button), and the buttons Tab
// moves the focus among, in the order they read on screen (in the shop, the owned skins in view
// among them, for choosing one).
class PanelKeys {
public:
    struct Open {
        const engine::Component* panel = nullptr;  // nullptr: no panel is open
        engine::GameObject* main = nullptr;
        engine::GameObject* back = nullptr;
        std::span<engine::Selectable* const> order;
        engine::Selectable* first = nullptr;   // focused when the panel comes up
        engine::GameObject* scroll = nullptr;  // what ↑ ↓ scroll, as the wheel over it does
    };

    // Finds the panels of the interface; without one (play with no interface) nothing is open.
    void Init();
    // The panel a finger would reach now: the last one drawn of those shown.
    Open Top();

private:
    struct Entry {
        const engine::Component* panel = nullptr;
        engine::GameObject* main = nullptr;
        engine::GameObject* back = nullptr;
        std::array<engine::Selectable*, 5> order{};
        int count = 0;
        engine::Selectable* first = nullptr;
    };
    static Open Answer(const Entry& e);

    // The shop's order with the skin cells in view, which change as the grid scrolls.
    Open Shop(const Entry& e);

    std::array<Entry, 7> panels_{};
    Entry hint_;  // the shop's purchase hint, over the shop
    const ShopPanel* shop_ = nullptr;
    std::array<engine::Selectable*, 32> shopOrder_{};
};
