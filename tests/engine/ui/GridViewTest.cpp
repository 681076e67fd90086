/*
 * Exercises a scrolling grid that keeps cells only for the items in view. SetUp gives the grid a
 * callback that takes a cell from the "SkinUIItem" template, sets it up once and labels it with
 * its item index. The tests then scroll by position, by item index, by finger and by wheel, and
 * compare the shown indices, the number of cells made and the recorded clicks. The numbers all
 * rest on a row pitch of 220 (200 of cell and 20 of gap) in a view 640 high, which holds exactly
 * three rows.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/GridView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using engine::GameObject;
using engine::GridItem;
using engine::GridView;

// A viewport of three rows of three cells (300 x 200 with 20 between rows), 30 items.
constexpr const char* kGrid = R"({
  "name": "Canvas",
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "SkinView", "components": [
       {"type": "RectTransform", "sizeDelta": [900, 640]},
       {"type": "Image", "color": [0, 0, 0, 0.2]},
       {"type": "GridView", "columnCount": 3, "cellSize": [300, 200], "spacing": [0, 20],
        "templates": ["SkinUIItem"]}],
     "children": [
       {"name": "SkinUIItem", "components": [
          {"type": "RectTransform", "sizeDelta": [300, 200]}, {"type": "Image"}, {"type": "Button"}],
        "children": [{"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "raycastTarget": false}]}]}]}
  ]})";

class GridViewTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        canvas = Build(kGrid);
        grid = canvas->transform()->Find("SkinView")->gameObject()->GetComponent<GridView>();
        grid->InitGridView(30, [this](GridView& g, int index, int row, int column) -> GridItem* {
            ++calls;
            // Returning before NewListViewItem means that no cell is taken for the place left
            // empty.
            if (index == missing)
                return nullptr;
            GridItem* item = g.NewListViewItem("SkinUIItem");
            // The flag stays with the cell when it is recycled, so the click handler is attached
            // once per cell; attaching it on each call would record several clicks for one tap.
            // The handler reads itemIndex when clicked instead of capturing index, because the
            // same cell may stand for item 0 now and item 9 after a scroll.
            if (!item->isInitHandlerCalled) {
                item->isInitHandlerCalled = true;
                ++setUps;
                item->gameObject()->GetComponent<engine::Button>()->onClick +=
                    [this, item] { clicked.push_back(item->itemIndex); };
            }
            EXPECT_EQ(row, index / 3);
            EXPECT_EQ(column, index % 3);
            item->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>()->SetText(
                std::to_string(index));
            // Set-up code may move the cell; the grid still places it.
            item->transform()->SetLocalPosition({0, 0, 0});
            return item;
        });
        StepFrames(1);
    }

    // Asks for every index, so the result is ascending, and an item is absent both when it is out
    // of view and when the callback gave no cell for it.
    std::vector<int> Shown() {
        std::vector<int> out;
        for (int i = 0; i < grid->itemCount(); ++i)
            if (grid->GetShownItemByItemIndex(i))
                out.push_back(i);
        return out;
    }

    GameObject* canvas = nullptr;
    GridView* grid = nullptr;
    int calls = 0;
    int setUps = 0;
    // -1 matches no item, so the callback supplies every cell until a test sets this.
    int missing = -1;
    std::vector<int> clicked;
};

TEST_F(GridViewTest, MakesOnlyTheCellsInViewAndRecyclesThemOnScroll) {
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(grid->createdItemCount(), 9);
    EXPECT_EQ(setUps, 9);

    // Cells sit in their grid places: item 4 is the middle of the second row.
    engine::Rect view, cell;
    engine::Canvas::ScreenRectOf(grid->gameObject(), view);
    engine::Canvas::ScreenRectOf(grid->GetShownItemByItemIndex(4)->gameObject(), cell);
    // Item 4 is row 1, column 1: one cell width of 300 from the left and one row pitch of 220 down
    // from the top. Screen y grows upwards, hence the subtraction.
    EXPECT_NEAR(cell.x, view.x + 300, 0.01f);
    EXPECT_NEAR(cell.yMax(), view.yMax() - 220, 0.01f);

    // One row down: the top row's cells come back as the fourth row.
    grid->SetScrollPosition(220);
    EXPECT_EQ(Shown(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(grid->createdItemCount(), 9) << "recycled, not made";
    EXPECT_EQ(setUps, 9) << "a recycled cell keeps its set-up";

    // Half a row further shows parts of four rows.
    grid->SetScrollPosition(330);
    // The view now covers 330 to 970 of the content. Row 1 (220 to 420) and row 4 (880 to 1080)
    // are both cut by its edges, so rows 1 to 4 need twelve cells, three more than exist.
    EXPECT_EQ(Shown().size(), 12u);
    EXPECT_EQ(grid->createdItemCount(), 12);

    // Scrolling stops at the end of the content.
    grid->SetScrollPosition(1e6f);
    // Ten rows take 10 * 200 + 9 * 20 = 2180, so the last position is 2180 - 640 = 1540. That is 7
    // * 220, which puts row 7, starting with item 21, at the top.
    EXPECT_FLOAT_EQ(grid->scrollPosition(), grid->maxScrollPosition());
    EXPECT_EQ(Shown(), (std::vector<int>{21, 22, 23, 24, 25, 26, 27, 28, 29}));
}

TEST_F(GridViewTest, MoveToItemIndexBringsTheItemIntoViewAndIgnoresBadIndices) {
    grid->MoveToItemIndex(16, 0, 0);
    EXPECT_NE(grid->GetShownItemByItemIndex(16), nullptr);
    EXPECT_FLOAT_EQ(grid->scrollPosition(), 5 * 220) << "row 5 at the top of the view";
    StepFrames(1);
    EXPECT_TRUE(painter().FindText("16"));
    // Items 15 to 23 are in view, and the label "20" contains a 0, so this relies on FindText
    // matching whole texts.
    EXPECT_FALSE(painter().FindText("0")) << "scrolled out of view";

    const float before = grid->scrollPosition();
    // With 30 items the last index is 29, so these lie just past either end.
    grid->MoveToItemIndex(30);
    grid->MoveToItemIndex(-1);
    EXPECT_FLOAT_EQ(grid->scrollPosition(), before);
}

TEST_F(GridViewTest, DraggingScrollsAndDoesNotClickTheCellUnderTheFinger) {
    const engine::Vector2 start = CentreOf(grid->GetShownItemByItemIndex(7)->gameObject());
    Press(start);
    MoveTo(start + engine::Vector2(0, 60));
    MoveTo(start + engine::Vector2(0, 160));
    Release(start + engine::Vector2(0, 160));
    // The content follows the finger one to one: 160 up the screen scrolls by 160, the first 60
    // included.
    EXPECT_FLOAT_EQ(grid->scrollPosition(), 160);
    EXPECT_TRUE(clicked.empty()) << "a drag is not a tap";

    Tap(grid->GetShownItemByItemIndex(7)->gameObject());
    EXPECT_EQ(clicked, (std::vector<int>{7}));

    // The clip keeps cells scrolled above the view from being hit.
    engine::Rect view;
    engine::Canvas::ScreenRectOf(grid->gameObject(), view);
    std::vector<engine::RaycastResult> hits;
    // After the scroll by 160, the top row reaches from 160 above the view's edge to 40 below it.
    // A point 50 above the edge therefore falls within a cell's rectangle, and only the clip can
    // keep it from being hit.
    engine::EventSystem::RaycastAll({view.center().x, view.yMax() + 50}, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(GridViewTest, TheWheelOverTheGridScrollsItAndElsewhereDoesNothing) {
    engine::Rect view;
    engine::Canvas::ScreenRectOf(grid->gameObject(), view);
    engine::Input& input = engine::Input::Instance();
    // Over a cell (a button): the wheel goes on up to the grid.
    input.ScrollWheel(CentreOf(grid->GetShownItemByItemIndex(4)->gameObject()), {0, -1});
    StepFrames(1);
    EXPECT_FLOAT_EQ(grid->scrollPosition(), grid->scrollSensitivity) << "towards the player: down";
    StepFrames(1);
    EXPECT_FLOAT_EQ(grid->scrollPosition(), grid->scrollSensitivity) << "one turn, one scroll";
    input.ScrollWheel({view.center().x, view.yMax() + 50}, {0, -1});
    StepFrames(1);
    EXPECT_FLOAT_EQ(grid->scrollPosition(), grid->scrollSensitivity) << "not over the grid";
    // Three turns back outweigh the single turn made so far, so the position would go negative if
    // it were not held at 0.
    input.ScrollWheel(view.center(), {0, 3});
    StepFrames(1);
    EXPECT_FLOAT_EQ(grid->scrollPosition(), 0) << "away from the player: up to the top, no further";
    EXPECT_TRUE(clicked.empty());
}

TEST_F(GridViewTest, ACallbackWithoutACellLeavesThePlaceEmptyAndCountsCanChange) {
    missing = 3;
    grid->RefreshAllShownItem();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8}));

    grid->SetListItemCount(4);
    // Item 3 is within the new count but the callback still refuses it. Two rows take 420 of the
    // 640, which leaves nothing to scroll.
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(grid->maxScrollPosition(), 0) << "two rows fit the view";
    EXPECT_EQ(grid->NewListViewItem("NoSuchTemplate"), nullptr);
    EXPECT_TRUE(log().Contains("no template 'NoSuchTemplate'"));
}

}  // namespace
