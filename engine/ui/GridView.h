#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Function.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class GridView;
class RectTransform;

// Put on every cell a grid view makes: which template it came from, what it shows now, and
// whether the game's one-time set-up has run on it (the game sets the flag).
class GridItem : public ComponentOf<GridItem> {
public:
    std::string templateName;
    int itemIndex = -1;
    int row = -1;
    int column = -1;
    bool isInitHandlerCalled = false;
    GridView* gridView = nullptr;

    static void Describe(FieldList<GridItem>&) {}
};

// A vertically scrolling grid that makes cells only for the rows in view and recycles the ones
// that leave it. For every item that comes into view it calls the game's callback with the item
// index, row and column; the callback takes a cell from the pool by template name
// (NewListViewItem), fills it and returns it, or returns nullptr to leave the place empty.
// Templates are child paths (inactive children, usually); a cell's template name is the
// template object's name. The grid's rectangle is the viewport and clips the cells; a drag
// or the mouse wheel scrolls.
class GridView : public ComponentOf<GridView>,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IScrollHandler {
public:
    using ItemCallback = Function<GridItem*(GridView& grid, int itemIndex, int row, int column)>;

    int columnCount = 1;
    float scrollSensitivity = 120;  // canvas units per wheel notch
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Vector4 padding{0, 0, 0, 0};  // left, top, right, bottom
    std::vector<std::string> templates;
    std::string contentPath;  // "content": where the cells live; made when not given

    static void Describe(FieldList<GridView>& f);

    void InitGridView(int itemCount, ItemCallback onGetItemByRowColumn);
    // A cell of the template: a recycled one, else a new copy of the template.
    GridItem* NewListViewItem(std::string_view templateName);
    void SetListItemCount(int itemCount, bool resetPosition = false);
    // Asks the callback again for every cell in view.
    void RefreshAllShownItem();
    // Scrolls so that the item's row is at the top of the view (as far as the content allows),
    // moved by the offsets; an index out of range does nothing.
    void MoveToItemIndex(int itemIndex, float offsetX = 0, float offsetY = 0);

    int itemCount() const { return itemCount_; }
    float scrollPosition() const { return scroll_; }
    void SetScrollPosition(float y);
    float maxScrollPosition() const;
    GridItem* GetShownItemByItemIndex(int itemIndex) const;
    int shownItemCount() const { return static_cast<int>(shown_.size()); }
    // Every cell made so far, shown or pooled.
    int createdItemCount() const { return created_; }
    RectTransform* content();

    void Awake() override;
    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    // Lays the cells in view out now.
    void Refresh();

private:
    void Resolve();
    void Recycle(GridItem* item);
    float ContentHeight() const;
    void Place(GridItem* item, int index);

    Transient<bool> resolved_ = false;
    Transient<RectTransform*> content_ = nullptr;
    Transient<std::vector<GameObject*>> templateObjects_;
    Transient<ItemCallback> callback_;
    Transient<int> itemCount_ = 0;
    Transient<float> scroll_ = 0;
    Transient<Vector2> laidViewport_{-1, -1};
    Transient<float> laidScroll_ = -1;
    Transient<bool> dirty_ = false;
    Transient<int> created_ = 0;
    Transient<std::vector<GridItem*>> shown_;
    Transient<std::vector<GridItem*>> pool_;
};

}  // namespace engine
