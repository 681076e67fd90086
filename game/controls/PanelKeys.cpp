#include "game/controls/PanelKeys.h"

#include <initializer_list>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/shop/ShopHint.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/SkinUIItem.h"
#include "game/shop/SkinViewPanel.h"
#include "game/ui/GetPanel.h"
#include "game/ui/LevelUpPanel.h"
#include "game/ui/PingFenPanel.h"
#include "game/ui/RestGamePanel.h"
#include "game/ui/RevivePanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/UIManager.h"

namespace {

engine::GameObject* ObjectOf(const engine::Component* c) {
    return c ? c->gameObject() : nullptr;
}

}  // namespace

void PanelKeys::Init() {
    const UIManager* ui = UIManager::Instance();
    auto entry = [](const engine::Component* panel, engine::Selectable* main,
                    engine::Selectable* back, std::initializer_list<engine::Selectable*> order,
                    engine::Selectable* first = nullptr) {
        Entry e;
        e.panel = panel;
        e.main = ObjectOf(main);
        e.back = ObjectOf(back);
        for (engine::Selectable* s : order)
            e.order[static_cast<std::size_t>(e.count++)] = s;
        e.first = first ? first : main;
        return e;
    };
    if (const RestGamePanel* p = ui->restGamePanel)
        panels_[0] = entry(p, p->RestBtn, p->BackBtn, {p->RestBtn, p->BackBtn});
    // Revive is the offer; "no" starts again.
    if (const RevivePanel* p = ui->revivePanel)
        panels_[1] = entry(p, p->clearBtm, p->noBtn, {p->clearBtm, p->noBtn});
    // The plain award is the answer that needs no video, and the only way to close.
    if (const GetPanel* p = ui->getPanel)
        panels_[2] = entry(p, p->awardBtn, p->awardBtn, {p->doubleAwardBtn, p->awardBtn});
    if (const SettingPanel* p = ui->settingPanel)
        panels_[3] = entry(p, p->backBtn, p->backBtn,
                           {p->sfxToggle, p->musicToggle, p->vibbationToggle, p->backBtn});
    // The stars first: ← → choose them, Enter confirms.
    if (const PingFenPanel* p = ui->pingFenPanel)
        panels_[4] =
            entry(p, p->trueBtn, p->closeBtn, {p->slider, p->trueBtn, p->closeBtn}, p->slider);
    if (ShopPanel* p = ui->shopPanel) {
        shop_ = p;
        panels_[5] = entry(p, p->CoinBtn, p->closeBtn,
                           {p->CoinBtn, p->adsBtn, p->skinToggle, p->propToggle, p->closeBtn});
        // A tap anywhere on the hint closes it.
        if (const ShopHint* h = p->shopHint) {
            hint_.panel = h;
            hint_.main = hint_.back = h->gameObject();
        }
    }
    // Dismissed by a release anywhere on it, once it may be.
    if (const LevelUpPanel* p = ui->levelUpPanel) {
        panels_[6].panel = p;
        panels_[6].main = panels_[6].back = p->gameObject();
    }
}

PanelKeys::Open PanelKeys::Answer(const Entry& e) {
    Open o;
    o.panel = e.panel;
    o.main = e.main;
    o.back = e.back;
    o.order =
        std::span<engine::Selectable* const>(e.order.data(), static_cast<std::size_t>(e.count));
    o.first = e.first;
    return o;
}

PanelKeys::Open PanelKeys::Shop(const Entry& e) {
    Open o = Answer(e);
    // The buttons above the grid, the cells in view in reading order, then the close button.
    std::size_t n = 0;
    for (int i = 0; i + 1 < e.count; ++i)
        shopOrder_[n++] = e.order[static_cast<std::size_t>(i)];
    // get(): a Transient copied through ?: would come out empty.
    const engine::GridView* grid =
        shop_->skinViewPanel ? shop_->skinViewPanel->grid.get() : nullptr;
    if (grid && grid->gameObject()->activeInHierarchy()) {
        o.scroll = grid->gameObject();
        for (int i = 0; i < grid->itemCount() && n + 1 < shopOrder_.size(); ++i) {
            const engine::GridItem* cell = grid->GetShownItemByItemIndex(i);
            const SkinUIItem* skin =
                cell ? cell->gameObject()->GetComponent<SkinUIItem>() : nullptr;
            if (skin && skin->btn)
                shopOrder_[n++] = skin->btn;
        }
    }
    shopOrder_[n++] = e.order[static_cast<std::size_t>(e.count - 1)];
    o.order = std::span<engine::Selectable* const>(shopOrder_.data(), n);
    return o;
}

PanelKeys::Open PanelKeys::Top() {
    // Later siblings of the canvas draw over earlier ones (an award can come up over the revive
    // panel).
    const Entry* top = nullptr;
    for (const Entry& e : panels_) {
        if (!e.panel || !e.panel->gameObject()->activeInHierarchy())
            continue;
        if (!top ||
            e.panel->transform()->GetSiblingIndex() > top->panel->transform()->GetSiblingIndex())
            top = &e;
    }
    if (!top)
        return {};
    if (top->panel == shop_) {
        if (hint_.panel && hint_.panel->gameObject()->activeInHierarchy())
            return Answer(hint_);
        return Shop(*top);
    }
    return Answer(*top);
}
