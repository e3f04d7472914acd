#include "core/ui/f_list.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/spring_panel.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "support/test_world.h"

namespace {

using Movement = engine::ui::ScrollView::Movement;

struct ListSetup {
    Movement movement = Movement::Vertical;
    float clipW = 200, clipH = 300;
    glm::vec2 item{100, 100};  // the template widget's size
    glm::vec2 itemSize{0, 0};  // FList::mItemSize
    glm::vec2 padding{0, 0};
    bool templateWidget = true;
    bool withBar = true;
};

// A list object with a soft-clipped panel (no softness), a scroll view, a row template below it
// and a scroll bar beside it. The item count and the fills are the test's.
class FListTest : public testing::Test {
protected:
    void Make(const ListSetup& s) {
        listObj = world.CreateObject("List");
        listObj->SetActive(false);
        panel = listObj->AddComponent<engine::ui::Panel>();
        panel->SetClipping(engine::ui::Panel::Clipping::SoftClip);
        panel->SetClipSoftness({0, 0});
        panel->SetBaseClipRegion({0, 0, s.clipW, s.clipH});
        sv = listObj->AddComponent<engine::ui::ScrollView>();
        sv->SetMovement(s.movement);
        templ = world.CreateObject("Row", listObj);
        if (s.templateWidget) templ->AddComponent<engine::ui::Widget>()->SetSize(s.item.x, s.item.y);
        if (s.withBar) {
            engine::Object* barObj = world.CreateObject("Bar");
            bar = barObj->AddComponent<engine::ui::ScrollBar>();
        }
        list = listObj->AddComponent<quor::FList>();
        list->mItemSize = s.itemSize;
        list->mPadding = s.padding;
        list->mTargetItem = templ;
        list->mPanel = panel;
        list->mScrollView = sv;
        if (bar) list->mScrollbar = bar;
        list->EventGetItemCount = [this] { return count; };
        list->EventUpdate = [this](int index, engine::Object& row) {
            fills.push_back(index);
            shown[&row] = index;
        };
        listObj->SetActive(true);
    }

    // Removes the list of a previous case.
    void Reset() {
        if (listObj) world.Destroy(listObj);
        if (bar) world.Destroy(&bar->object());
        tw.Step();
        listObj = nullptr;
        bar = nullptr;
    }

    std::vector<engine::Object*> Rows() const {
        std::vector<engine::Object*> out;
        for (auto& item : list->mListItem) out.push_back(item.mRowObject.Get());
        return out;
    }
    int ActiveRows() const {
        int n = 0;
        for (engine::Object* r : Rows()) n += r->ActiveSelf() ? 1 : 0;
        return n;
    }
    float Cy() const { return panel->FinalClipRegion().y; }
    float Cx() const { return panel->FinalClipRegion().x; }
    // Scrolls the window down by `dy` (content moves up), as a drag would.
    void ScrollDown(float dy) { sv->MoveRelative({0, dy, 0}); }

    // Every row: named after its index, placed in its cell, shown exactly when the index is an
    // item; the pool's indices run consecutively in display order.
    void ExpectConsistent() {
        int prev = -1;
        const glm::vec2 cell = list->TotalItemSize();
        for (auto& item : list->mListItem) {
            engine::Object* row = item.mRowObject.Get();
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->name(), std::to_string(item.mIndex));
            EXPECT_EQ(row->ActiveSelf(), item.mIndex < count) << item.mIndex;
            if (prev >= 0) {
                EXPECT_EQ(item.mIndex, prev + 1);
            }
            prev = item.mIndex;
            int column, line;
            if (list->GetMovement() == Movement::Horizontal) {
                column = item.mIndex / list->RowCount;
                line = item.mIndex % list->RowCount;
            } else {
                column = item.mIndex % list->ColumnCount;
                line = item.mIndex / list->ColumnCount;
            }
            EXPECT_FLOAT_EQ(row->LocalPosition().x, list->mInitPosition.x + cell.x * column) << item.mIndex;
            EXPECT_FLOAT_EQ(row->LocalPosition().y, list->mInitPosition.y - cell.y * line) << item.mIndex;
        }
    }

    testsupport::TestWorld tw;
    engine::World& world = tw.world();
    engine::Object* listObj = nullptr;
    engine::Object* templ = nullptr;
    engine::ui::Panel* panel = nullptr;
    engine::ui::ScrollView* sv = nullptr;
    engine::ui::ScrollBar* bar = nullptr;
    quor::FList* list = nullptr;
    int count = 0;
    std::vector<int> fills;
    std::map<engine::Object*, int> shown;
};

// ------------------------------------------------------------------ pool size

struct PoolCase {
    const char* name;
    ListSetup setup;
    int count;
    int rows, columns;
    int active;
};

TEST_F(FListTest, PoolSizeFollowsClipAndCellNotItemCount) {
    const PoolCase cases[] = {
        // 3 visible lines of 2 columns: 6 lines of 2 rows.
        {"3 lines x 2 columns, 25 items", {}, 25, 6, 2, 12},
        {"3 lines x 2 columns, 5 items", {}, 5, 6, 2, 5},
        {"no items: every row made and hidden", {}, 0, 6, 2, 0},
        {"a part cell does not count", {.clipW = 250, .clipH = 350}, 40, 6, 2, 12},
        {"padding widens the cell", {.clipW = 230, .clipH = 300, .padding = {10, 10}}, 40, 5, 2, 10},
        {"fixed item size wins over the template",
         {.clipW = 400, .clipH = 300, .itemSize = {50, 150}},
         100,
         5,
         8,
         40},
        {"grid of 4 columns", {.clipW = 400, .clipH = 200}, 100, 5, 4, 20},
        {"horizontal: extra columns",
         {.movement = Movement::Horizontal, .clipW = 300, .clipH = 200},
         30,
         2,
         6,
         12},
        {"clip smaller than a cell", {.clipW = 50, .clipH = 50}, 10, 4, 1, 4},
        {"template without widgets: zero cell, one column", {.templateWidget = false}, 10, 4, 1, 4},
    };
    for (const PoolCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        fills.clear();
        shown.clear();
        count = c.count;
        Make(c.setup);
        list->UpdateList(true);
        EXPECT_EQ(list->RowCount, c.rows);
        EXPECT_EQ(list->ColumnCount, c.columns);
        EXPECT_EQ(list->MaxItemCount(), c.rows * c.columns);
        EXPECT_EQ(static_cast<int>(list->mListItem.size()), c.rows * c.columns);
        EXPECT_EQ(ActiveRows(), c.active);
        EXPECT_EQ(static_cast<int>(fills.size()), c.active);
        EXPECT_FALSE(templ->ActiveSelf());
        ExpectConsistent();
    }
}

TEST_F(FListTest, EmptyListHasNegativePaddingAsContentAndBarAtStart) {
    count = 0;
    Make({.padding = {0, 8}});
    list->UpdateList(true);
    EXPECT_FLOAT_EQ(list->ContentsSize(), -8.0f);
    EXPECT_FALSE(list->IsScroll());
    EXPECT_FLOAT_EQ(bar->Value(), 0.0f);
    EXPECT_FLOAT_EQ(bar->BarSize(), 1.0f);
}

TEST_F(FListTest, RebuildKeepsItemSizeAndReplacesRows) {
    count = 25;
    Make({.item = {100, 100}});
    list->UpdateList(true);
    EXPECT_EQ(list->mItemSize, glm::vec2(100, 100));
    std::vector<engine::Object*> first = Rows();
    templ->GetComponent<engine::ui::Widget>()->SetSize(60, 60);  // ignored: the size was taken
    list->UpdateList(true);
    EXPECT_EQ(list->mItemSize, glm::vec2(100, 100));
    EXPECT_EQ(list->mListItem.size(), 12u);
    for (engine::Object* old : first) EXPECT_TRUE(old->IsBeingDestroyed());
    tw.Step();
    // The old rows are gone, the new ones and the template are the panel's only children.
    EXPECT_EQ(listObj->ChildCount(), 13u);
}

TEST_F(FListTest, WithoutPanelOrTemplateOnlyClearsThePool) {
    count = 10;
    Make({});
    list->UpdateList(true);
    ASSERT_EQ(list->mListItem.size(), 12u);
    list->mTargetItem = nullptr;
    list->UpdateList(true);
    EXPECT_TRUE(list->mListItem.empty());
    list->SetFocus(3, true);  // nothing to focus, nothing breaks
    list->RefreshNotMove();
}

TEST_F(FListTest, APanelAndBarSetAfterCreationAreHookedByTheNextBuild) {
    count = 25;
    Make({});
    engine::Object* other = world.CreateObject("Other");
    auto* panel2 = other->AddComponent<engine::ui::Panel>();
    panel2->SetClipping(engine::ui::Panel::Clipping::SoftClip);
    panel2->SetClipSoftness({0, 0});
    panel2->SetBaseClipRegion({0, 0, 200, 300});
    auto* sv2 = other->AddComponent<engine::ui::ScrollView>();
    auto* bar2 = world.CreateObject("Bar2")->AddComponent<engine::ui::ScrollBar>();
    list->mPanel = panel2;
    list->mScrollView = sv2;
    list->mScrollbar = bar2;
    list->UpdateList(true);
    EXPECT_EQ(other->ChildCount(), 12u);
    sv2->MoveRelative({0, 201, 0});
    EXPECT_EQ(list->mListItem.front().mIndex, 2);
    EXPECT_GT(bar2->Value(), 0.0f);
}

// ------------------------------------------------------------------ recycling

// A screen fills its list while it switches on, before its rows count for the bounds: the list
// lays itself out again in its next frame, from the first line.
TEST_F(FListTest, AListLaidOutWhileSwitchingOnIsPlacedAgainInItsNextFrame) {
    count = 25;
    Make({});
    listObj->SetActive(false);
    list->UpdateList(true);
    listObj->SetActive(true);
    tw.Step();
    EXPECT_FLOAT_EQ(Cy(), 0.0f);
    EXPECT_EQ(list->mListItem.front().mIndex, 0);
    ExpectConsistent();
}

TEST_F(FListTest, RecyclesWhileScrollingDownAndBack) {
    count = 25;
    Make({});
    list->UpdateList(true);
    ASSERT_FLOAT_EQ(Cy(), 0.0f);
    engine::Object* firstRow = Rows().front();
    const std::size_t children = listObj->ChildCount();

    // One line of forward scrolling: the first line (items 0, 1) comes back as items 12, 13.
    fills.clear();
    ScrollDown(201);
    EXPECT_EQ(firstRow->name(), "12");
    EXPECT_EQ(shown[firstRow], 12);
    EXPECT_EQ(fills, (std::vector<int>{12, 13}));
    EXPECT_EQ(list->mListItem.front().mIndex, 2);
    ExpectConsistent();

    // Far down: the pool stops at the last line; its second cell (item 25) stays hidden.
    ScrollDown(2000);
    EXPECT_EQ(list->mListItem.front().mIndex, 14);
    EXPECT_EQ(list->mListItem.back().mIndex, 25);
    EXPECT_FALSE(list->mListItem.back().mRowObject->ActiveSelf());
    EXPECT_EQ(ActiveRows(), 11);
    ExpectConsistent();

    // Back to the top: recycling stops at item 0, no row takes a negative index.
    ScrollDown(-(2000 + 201));
    EXPECT_FLOAT_EQ(Cy(), 0.0f);
    EXPECT_EQ(list->mListItem.front().mIndex, 0);
    EXPECT_EQ(list->mListItem.back().mIndex, 11);
    ExpectConsistent();
    ScrollDown(-500);  // past the top
    EXPECT_EQ(list->mListItem.front().mIndex, 0);
    EXPECT_EQ(listObj->ChildCount(), children);
}

TEST_F(FListTest, RecyclesEachFrameWithoutClipEvents) {
    count = 25;
    Make({});
    list->UpdateList(true);
    panel->SetOnClipMove(nullptr);  // only the per-frame pass is left
    ScrollDown(250);
    EXPECT_EQ(list->mListItem.front().mIndex, 0);
    tw.Step();
    EXPECT_EQ(list->mListItem.front().mIndex, 2);
    ExpectConsistent();
}

TEST_F(FListTest, NoRecyclingWithoutBothCallbacks) {
    count = 25;
    Make({});
    list->UpdateList(true);
    list->EventUpdate = nullptr;
    ScrollDown(450);
    tw.Step();
    EXPECT_EQ(list->mListItem.front().mIndex, 0);
}

TEST_F(FListTest, GridPlacesItemsInColumnsAndRecyclesWholeLines) {
    count = 29;
    Make({.clipW = 350, .clipH = 300});
    list->UpdateList(true);
    ASSERT_EQ(list->ColumnCount, 3);
    EXPECT_EQ(list->mInitPosition, glm::vec3(-100, 100, 0));
    // Item 4: column 1, line 1.
    engine::Object* row4 = Rows()[4];
    EXPECT_EQ(row4->LocalPosition(), glm::vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(list->ContentsSize(), 1000.0f);  // 10 lines, the last one part filled
    ScrollDown(300);                                 // line 0 comes back below as items 18..20
    EXPECT_EQ(list->mListItem.front().mIndex, 3);
    EXPECT_EQ(list->mListItem.back().mIndex, 20);
    ScrollDown(2000);  // the last line: item 29 stays hidden
    EXPECT_EQ(list->mListItem.back().mIndex, 29);
    EXPECT_FALSE(list->mListItem.back().mRowObject->ActiveSelf());
    ExpectConsistent();
}

TEST_F(FListTest, HorizontalListFillsColumnsLeftToRight) {
    count = 15;
    Make({.movement = Movement::Horizontal, .clipW = 300, .clipH = 200});
    list->UpdateList(true);
    EXPECT_EQ(list->mInitPosition, glm::vec3(-100, 50, 0));
    EXPECT_FLOAT_EQ(list->mBound, -150.0f);
    EXPECT_FLOAT_EQ(list->ContentsSize(), 800.0f);  // 8 columns of 2
    ExpectConsistent();
    // Window to the right by 201: the first column (items 0, 1) becomes items 12, 13.
    sv->MoveRelative({-201, 0, 0});
    EXPECT_GT(Cx(), 200.0f);
    EXPECT_EQ(list->mListItem.front().mIndex, 2);
    EXPECT_EQ(list->mListItem.back().mIndex, 13);
    ExpectConsistent();
    sv->MoveRelative({5000, 0, 0});
    EXPECT_EQ(list->mListItem.front().mIndex, 0);
    ExpectConsistent();
}

// ------------------------------------------------------------------ refresh

TEST_F(FListTest, RefreshNotMoveRefillsInPlaceAndHidesRowsPastANewEnd) {
    count = 25;
    Make({});
    list->UpdateList(true);
    const glm::vec3 before = Rows()[3]->LocalPosition();
    fills.clear();
    count = 3;
    list->RefreshNotMove();
    EXPECT_EQ(fills, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ActiveRows(), 3);
    EXPECT_EQ(Rows()[3]->LocalPosition(), before);
    EXPECT_EQ(Rows()[3]->name(), "3");
    // Growing again shows the rows whose items came back.
    count = 7;
    list->RefreshNotMove();
    EXPECT_EQ(ActiveRows(), 7);
}

TEST_F(FListTest, RefreshSpringsBackWhenTheEndCameIntoView) {
    count = 25;
    Make({});
    list->UpdateList(true);
    ScrollDown(1000);  // the window at the bottom: view bottom on the content's end
    ASSERT_FLOAT_EQ(Cy(), -1000.0f);
    count = 23;  // the last line goes
    list->Refresh();
    auto* spring = listObj->GetComponent<engine::ui::SpringPanel>();
    ASSERT_NE(spring, nullptr);
    EXPECT_TRUE(spring->IsRunning());
    EXPECT_FLOAT_EQ(spring->Strength(), 8.0f);
    tw.StepSeconds(3.0);
    EXPECT_NEAR(Cy(), -900.0f, 0.01f);
    EXPECT_FALSE(Rows().back()->ActiveSelf());
    ExpectConsistent();

    // At the top with content to spare nothing springs.
    ScrollDown(-900);
    spring->Stop();
    list->Refresh();
    EXPECT_FALSE(spring->IsRunning());
}

TEST_F(FListTest, HorizontalRefreshSpringsBackFromPastTheEnd) {
    count = 15;
    Make({.movement = Movement::Horizontal, .clipW = 300, .clipH = 200});
    list->UpdateList(true);
    sv->MoveRelative({-500, 0, 0});  // the window's right edge on the content's end
    ASSERT_FLOAT_EQ(Cx(), 500.0f);
    count = 11;  // 6 columns left
    list->Refresh();
    tw.StepSeconds(3.0);
    EXPECT_NEAR(Cx(), 300.0f, 0.01f);
    ExpectConsistent();
}

// ------------------------------------------------------------------ focus

struct FocusCase {
    int index;
    float cy;
};

TEST_F(FListTest, FocusBringsTheItemsLineIntoView) {
    count = 25;
    Make({});
    list->UpdateList(true);
    // Content 1300 high, window 300; the item's line ends at the top of the window.
    const FocusCase cases[] = {{0, 0.0f},    {10, -500.0f},  {11, -500.0f},
                               {4, -200.0f}, {24, -1150.0f}, {0, 0.0f}};
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.index);
        list->SetFocus(c.index, true);
        EXPECT_FLOAT_EQ(Cy(), c.cy);
        // The content did not move on screen: panel position and clip offset cancel out.
        EXPECT_FLOAT_EQ(listObj->LocalPosition().y + panel->ClipOffset().y, 0.0f);
        bool found = false;
        for (engine::Object* r : Rows())
            if (r->name() == std::to_string(c.index)) found = r->ActiveSelf();
        EXPECT_TRUE(found);
        ExpectConsistent();
    }
}

TEST_F(FListTest, FocusWithoutImmediateSpringsThereAndIgnoresIndicesPastTheEnd) {
    count = 25;
    Make({});
    list->UpdateList(true);
    list->SetFocus(25, true);
    list->SetFocus(-1, false);
    EXPECT_FLOAT_EQ(Cy(), 0.0f);
    EXPECT_EQ(listObj->GetComponent<engine::ui::SpringPanel>(), nullptr);
    list->SetFocus(10, false);
    EXPECT_FLOAT_EQ(Cy(), 0.0f);
    tw.StepSeconds(3.0);
    EXPECT_NEAR(Cy(), -500.0f, 0.01f);
    EXPECT_EQ(list->mListItem.front().mIndex, 6);
    ExpectConsistent();
}

TEST_F(FListTest, HorizontalFocus) {
    count = 15;
    Make({.movement = Movement::Horizontal, .clipW = 300, .clipH = 200});
    list->UpdateList(true);
    list->SetFocus(6, true);  // column 3
    EXPECT_FLOAT_EQ(Cx(), 300.0f);
    list->SetFocus(1, true);  // column 0: window at the start
    EXPECT_FLOAT_EQ(Cx(), 0.0f);
}

// ------------------------------------------------------------------ scroll bar

TEST_F(FListTest, ScrollBarFollowsTheContent) {
    count = 25;
    Make({});
    list->UpdateList(true);
    struct BarCase {
        float cy, value;
    };
    const BarCase cases[] = {{0.0f, 0.0f}, {-500.0f, 0.5f}, {-250.0f, 0.25f}, {-1000.0f, 1.0f}, {0.0f, 0.0f}};
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.cy);
        ScrollDown(Cy() - c.cy);
        EXPECT_FLOAT_EQ(Cy(), c.cy);
        EXPECT_NEAR(bar->Value(), c.value, 1e-5f);
        EXPECT_NEAR(bar->BarSize(), 300.0f / 1300.0f, 1e-5f);
    }
}

TEST_F(FListTest, ScrollBarOfContentThatFitsFillsTheTrack) {
    count = 2;
    Make({.padding = {0, 0}});
    list->UpdateList(true);
    EXPECT_FALSE(list->IsScroll());
    EXPECT_FLOAT_EQ(bar->Value(), 0.0f);
    EXPECT_NEAR(bar->BarSize(), 0.99f, 1e-4f);
}

TEST_F(FListTest, DraggingTheBarMovesTheListAndTheListLeavesTheBarAlone) {
    count = 25;
    Make({});
    list->UpdateList(true);
    bar->BeginDrag();
    EXPECT_TRUE(list->IsOnDragScrollBar());
    bar->DragTo(1.0f);
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);  // not rewritten while dragged
    EXPECT_LT(Cy(), 0.0f);                // the window went down the rows
    EXPECT_TRUE(sv->IsPressed());
    ExpectConsistent();
    bar->DragOut();
    EXPECT_FALSE(list->IsOnDragScrollBar());
    bar->DragOver();
    EXPECT_TRUE(list->IsOnDragScrollBar());
    bar->EndDrag();
    EXPECT_FALSE(list->IsOnDragScrollBar());
    // Not dragged: a change of the value from elsewhere does not move the list.
    const float cy = Cy();
    bar->SetValue(0.2f);
    EXPECT_FLOAT_EQ(Cy(), cy);
}

// ------------------------------------------------------------------ copies

// A list copied with its object (a list inside another list's row template) lists on the copy's
// own template, panel and scroll view, without the original's pool or callbacks.
TEST_F(FListTest, ACopyOfTheListsObjectListsOnItsOwnObjects) {
    Make({});
    count = 5;
    list->mAddRowOrColumn = 1;
    list->UpdateList(true);
    tw.Step();
    const std::vector<engine::Object*> originalRows = Rows();
    ASSERT_FALSE(originalRows.empty());

    engine::Object* copyObj = world.Instantiate(*listObj);
    auto* copy = copyObj->GetComponent<quor::FList>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mAddRowOrColumn, 1);
    EXPECT_EQ(copy->mTargetItem.Get(), copyObj->FindChild("Row"));
    EXPECT_EQ(copy->mPanel.Get(), copyObj->GetComponent<engine::ui::Panel>());
    EXPECT_EQ(copy->mScrollView.Get(), copyObj->GetComponent<engine::ui::ScrollView>());
    EXPECT_EQ(copy->mScrollbar.Get(), bar);  // outside the list's object: shared
    EXPECT_TRUE(copy->mListItem.empty());
    EXPECT_FALSE(copy->EventUpdate);
    EXPECT_FALSE(copy->EventGetItemCount);
    tw.Step();
    ASSERT_EQ(copyObj->Children().size(), 1u) << "the copies of the original's rows stay";

    std::vector<int> copyFills;
    copy->EventGetItemCount = [] { return 3; };
    copy->EventUpdate = [&](int index, engine::Object& row) {
        copyFills.push_back(index);
        EXPECT_EQ(row.Parent(), copyObj);
    };
    copy->UpdateList(true);
    EXPECT_EQ(copyFills, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Rows(), originalRows);
    for (engine::Object* row : originalRows) EXPECT_EQ(row->Parent(), listObj);
}

}  // namespace
