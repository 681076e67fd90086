/*
 * Shows a long list through a small set of cells: Refresh works out which rows overlap the
 * viewport, recycles the cells outside them and asks the callback for the missing ones. The
 * callback normally gets its cell from NewListViewItem, which reuses a pooled cell or copies a
 * template, and Place then positions it. Scrolling, count changes and drags alter the state and
 * end in Refresh, while LateUpdate catches changes of viewport size. Resolve sets up the content
 * object and templates once, and the methods that need them call it first, so the grid can be used
 * before Awake.
 */
#include "engine/ui/GridView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ChildPath.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridView::Describe(FieldList<GridView>& f) {
    f("columnCount", &GridView::columnCount)("cellSize", &GridView::cellSize);
    f("spacing", &GridView::spacing)("padding", &GridView::padding);
    f("templates", &GridView::templates)("content", &GridView::contentPath);
    f("scrollSensitivity", &GridView::scrollSensitivity);
}

void GridView::Resolve() {
    if (resolved_ || !gameObject())
        return;
    // Set before the work starts, so a call that comes back here during set-up returns at once.
    resolved_ = true;
    if (!gameObject()->GetComponent<RectMask>())
        gameObject()->AddComponent<RectMask>();
    for (const std::string& p : templates) {
        if (GameObject* go = ResolveChildPath(*this, p, "templates")) {
            // A template is only a source for copies and must not show up as a cell itself.
            go->SetActive(false);
            templateObjects_.push_back(go);
        }
    }
    GameObject* content =
        contentPath.empty() ? nullptr : ResolveChildPath(*this, contentPath, "content");
    if (!content) {
        content = GameObject::Create("Content");
        content->transform()->SetParent(transform(), false);
    }
    content_ = content->GetComponent<RectTransform>();
    if (!content_)
        content_ = content->AddComponent<RectTransform>();
    // With anchor and pivot both at the top left, an anchored y equal to the scroll position moves
    // the content up by just that much.
    content_->anchorMin = content_->anchorMax = Vector2(0, 1);
    content_->pivot = Vector2(0, 1);
    shown_.reserve(32);
    pool_.reserve(32);
}

void GridView::Awake() {
    Resolve();
}

RectTransform* GridView::content() {
    Resolve();
    return content_;
}

void GridView::InitGridView(int count, ItemCallback onGetItemByRowColumn) {
    Resolve();
    callback_ = std::move(onGetItemByRowColumn);
    itemCount_ = std::max(0, count);
    // A new list starts at the top, and the old cells go to the pool, where the new callback can
    // take them up again.
    scroll_ = 0;
    for (GridItem* item : std::vector<GridItem*>(shown_))
        Recycle(item);
    shown_.clear();
    Refresh();
}

GridItem* GridView::NewListViewItem(std::string_view templateName) {
    Resolve();
    for (std::size_t i = 0; i < pool_.size(); ++i) {
        // Only a cell made from the same template will do, since cells of different templates may
        // be built differently.
        if (pool_[i]->templateName == templateName) {
            GridItem* item = pool_[i];
            pool_.erase(pool_.begin() + static_cast<std::ptrdiff_t>(i));
            item->gameObject()->SetActive(true);
            return item;
        }
    }
    GameObject* tmpl = nullptr;
    for (GameObject* t : templateObjects_)
        if (t->name == templateName)
            tmpl = t;
    // The callback can pass this nullptr straight on, and Refresh then leaves the place empty.
    if (!tmpl) {
        Log::Warning(ObjectPath(gameObject()) + ": GridView has no template '" +
                     std::string(templateName) + "'");
        return nullptr;
    }
    GameObject* copy = Instantiate(tmpl, content_->transform(), false);
    copy->name = tmpl->name;
    GridItem* item = copy->GetComponent<GridItem>();
    if (!item)
        item = copy->AddComponent<GridItem>();
    item->templateName = std::string(templateName);
    item->gridView = this;
    // Counts new copies only; a cell taken from the pool was counted when it was made.
    ++created_;
    copy->SetActive(true);
    return item;
}

void GridView::Recycle(GridItem* item) {
    // The template name and isInitHandlerCalled are kept, so a reused cell can be found by name
    // and does not need its one-time set-up again.
    item->itemIndex = item->row = item->column = -1;
    item->gameObject()->SetActive(false);
    pool_.push_back(item);
}

void GridView::SetListItemCount(int count, bool resetPosition) {
    Resolve();
    itemCount_ = std::max(0, count);
    if (resetPosition)
        scroll_ = 0;
    // The index stays put after an erase because the next cell moves into its place. Cells still
    // within the count keep their contents; RefreshAllShownItem is what fills them anew.
    for (std::size_t i = 0; i < shown_.size();) {
        if (shown_[i]->itemIndex >= itemCount_) {
            Recycle(shown_[i]);
            shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    Refresh();
}

void GridView::RefreshAllShownItem() {
    Resolve();
    // Recycling all the cells before Refresh lets the callback draw on them instead of making
    // copies.
    for (GridItem* item : shown_)
        Recycle(item);
    shown_.clear();
    Refresh();
}

float GridView::ContentHeight() const {
    const int cols = std::max(1, columnCount);
    // Rounds up, so a part-filled row counts: 10 items in 3 columns make 4 rows. With cells 100
    // high and spacing 10 that is 4 * 110 - 10 = 430 plus the padding, as no gap follows the last
    // row.
    const int rows = (itemCount_ + cols - 1) / cols;
    if (rows == 0)
        return padding.y + padding.w;
    return padding.y + padding.w + static_cast<float>(rows) * (cellSize.y + spacing.y) - spacing.y;
}

float GridView::maxScrollPosition() const {
    const float view = RectTransform::RectOf(transform()).height;
    // Content shorter than the viewport gives 0, so it cannot be scrolled.
    return std::max(0.0f, ContentHeight() - view);
}

void GridView::SetScrollPosition(float y) {
    scroll_ = std::clamp(y, 0.0f, maxScrollPosition());
    Refresh();
}

void GridView::MoveToItemIndex(int itemIndex, float offsetX, float offsetY) {
    (void)offsetX;  // the grid scrolls vertically only
    if (itemIndex < 0 || itemIndex >= itemCount_)
        return;
    // Item 7 in 3 columns is in row 2; with a row pitch of 110 the target is 220 plus offsetY,
    // which SetScrollPosition then clamps.
    const int row = itemIndex / std::max(1, columnCount);
    SetScrollPosition(static_cast<float>(row) * (cellSize.y + spacing.y) + offsetY);
}

GridItem* GridView::GetShownItemByItemIndex(int itemIndex) const {
    for (GridItem* item : shown_)
        if (item->itemIndex == itemIndex)
            return item;
    return nullptr;
}

void GridView::Place(GridItem* item, int index) {
    const int cols = std::max(1, columnCount);
    item->itemIndex = index;
    item->row = index / cols;
    item->column = index % cols;
    RectTransform* rt = item->gameObject()->GetComponent<RectTransform>();
    if (!rt)
        rt = item->gameObject()->AddComponent<RectTransform>();
    // The callback may return a cell that sits under another parent, so it is moved beneath the
    // content here.
    if (item->transform()->parent() != content_->transform())
        item->transform()->SetParent(content_->transform(), false);
    rt->anchorMin = rt->anchorMax = Vector2(0, 1);
    rt->sizeDelta = cellSize;
    const float left = padding.x + static_cast<float>(item->column) * (cellSize.x + spacing.x);
    const float top = padding.y + static_cast<float>(item->row) * (cellSize.y + spacing.y);
    // Converts a top-left corner, measured downwards, into a pivot position with y upwards. For
    // 100 by 100 cells with spacing 10, no padding and a centred pivot, row 2, column 1 has left
    // 110 and top 220, giving (160, -270).
    rt->SetAnchoredPosition(
        {left + rt->pivot.x * cellSize.x, -top - (1 - rt->pivot.y) * cellSize.y});
}

void GridView::Refresh() {
    Resolve();
    if (!content_)
        return;
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    // The viewport size is read right after this, so the canvas has to be laid out first.
    if (canvas)
        canvas->Layout();
    const Rect view = RectTransform::RectOf(transform());
    // The count or the viewport may have shrunk since the position was set, so it is clamped
    // again.
    scroll_ = std::clamp(scroll_.get(), 0.0f, std::max(0.0f, ContentHeight() - view.height));
    laidViewport_ = view.size();
    laidScroll_ = scroll_;
    dirty_ = false;

    content_->sizeDelta = Vector2(view.width, ContentHeight());
    // glm takes the coordinates by value, and a copied Transient starts again from zero.
    content_->SetAnchoredPosition({0, scroll_.get()});

    const int cols = std::max(1, columnCount);
    const int rows = (itemCount_ + cols - 1) / cols;
    const float pitch = cellSize.y + spacing.y;
    int first = 0, last = -1;
    if (rows > 0 && pitch > 0 && view.height > 0) {
        // Rows whose box overlaps [scroll, scroll + view height) in content space.
        first = static_cast<int>(std::floor((scroll_ - padding.y) / pitch));
        // Drops a row of which only the gap below is in view. With cells of 100, spacing 10 and
        // scroll 100 the division gives row 0, but its box ends at 100, so row 1 is first.
        if (first >= 0 && padding.y + static_cast<float>(first) * pitch + cellSize.y <= scroll_)
            ++first;
        first = std::max(0, first);
        last = static_cast<int>(std::floor((scroll_ + view.height - padding.y) / pitch));
        // Drops a row that starts right at the lower edge: with a pitch of 110, no scroll and a
        // view of 220 the division gives row 2, which starts at 220, so row 1 is last.
        if (last >= 0 && padding.y + static_cast<float>(last) * pitch >= scroll_ + view.height)
            --last;
        last = std::min(rows - 1, last);
    }
    const int firstIndex = first * cols;
    // The last row may be part filled: 10 items in 3 columns end at 9, not 11. With no row in
    // view, -1 makes the loops below recycle all shown cells and request none.
    const int lastIndex = last < first ? -1 : std::min(itemCount_ - 1, (last + 1) * cols - 1);

    // Cells leaving the view go to the pool before the callback runs, so the rows coming in can
    // reuse them.
    for (std::size_t i = 0; i < shown_.size();) {
        const int idx = shown_[i]->itemIndex;
        if (idx < firstIndex || idx > lastIndex) {
            Recycle(shown_[i]);
            shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (int idx = firstIndex; idx <= lastIndex && callback_; ++idx) {
        // A cell already shown for this item keeps its contents, and the callback is not asked
        // again.
        if (GetShownItemByItemIndex(idx))
            continue;
        GridItem* item = callback_(*this, idx, idx / cols, idx % cols);
        // The empty place is not remembered, so the callback is asked for this item again at the
        // next Refresh.
        if (!item)
            continue;
        Place(item, idx);
        shown_.push_back(item);
    }
    // The cells were placed after the canvas layout above, so the content is laid out once more to
    // give them current rectangles.
    if (canvas)
        RectTransform::LayoutTree(content_->transform(), view);
}

void GridView::LateUpdate() {
    const Vector2 view = RectTransform::RectOf(transform()).size();
    if (dirty_ || view != laidViewport_ || scroll_ != laidScroll_)
        Refresh();
}

void GridView::OnBeginDrag(PointerEventData&) {}

void GridView::OnDrag(PointerEventData& data) {
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    // Drag deltas are in window pixels and the scroll position in canvas units: at a scale of 2,
    // 30 pixels scroll by 15.
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    // Content follows the finger: moving up shows the rows further down.
    SetScrollPosition(scroll_ + data.delta.y / scale);
}

void GridView::OnEndDrag(PointerEventData&) {}

void GridView::OnScroll(PointerEventData& data) {
    // The wheel turned towards the player shows the rows further down, as in any list.
    SetScrollPosition(scroll_ - data.scrollDelta.y * scrollSensitivity);
}

ENGINE_REGISTER_COMPONENT(GridView)

}  // namespace engine
