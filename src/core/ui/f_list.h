#pragma once

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/scroll_view.h"

namespace engine {
class Object;
class World;
}  // namespace engine
namespace engine::ui {
class Panel;
class ScrollBar;
}  // namespace engine::ui

namespace quor {

// One pooled row of an FList: the item index it shows and its object.
struct CListViewItem {
    int mIndex = 0;
    engine::Ref<engine::Object> mRowObject;
    engine::Ref<engine::Object> mTransform;  // the row's transform (the same object here)
};

// The recycled list and grid view over a clipped scroll panel. It keeps only as many row objects
// (copies of the row template) as fill the panel's clip region plus mAddRowOrColumn extra lines;
// as the panel scrolls, rows leaving the view on one side move to the other side, take a new item
// index and are refilled through EventUpdate.
//
// Set mTargetItem, mPanel, mScrollView (and optionally mScrollbar) with the list's object (as a
// scene or template builder does); Initialize() hooks the panel and the bar when the list is
// created, and UpdateList() hooks a panel or bar set later. Rows are deep copies of the template,
// so the row components a screen fills must be cloneable (engine::Cloneable). The owning screen sets
// EventUpdate and EventGetItemCount once, calls UpdateList(true) when it opens and RefreshNotMove() or
// Refresh() when its data change.
//
// A list is itself copied with its object (a list inside another list's row template): the copy
// takes the settings, and its template, panel, scroll view and bar are the copy's own objects
// where the original's lie in the original's tree (others are shared); it starts with no pool
// (the copies of the original's pooled rows are dropped when it is created) and no callbacks, which
// its owner binds when it is created.
//
// Lists run along the scroll view's movement: Vertical (the default, also without a scroll view)
// fills rows of ColumnCount cells top to bottom, Horizontal columns of RowCount cells left to
// right. Other movements get neither recycling, content size nor scroll-bar updates.
class FList : public engine::Cloneable<FList> {
public:
    FList();
    FList(const FList& other);
    ~FList() override;

    using Movement = engine::ui::ScrollView::Movement;
    using UpdateHandler = std::function<void(int index, engine::Object& row)>;
    using CountHandler = std::function<int()>;

    // A vertical list on a new object below parent: a soft-clipped panel over (0, 0, width,
    // height) with its scroll view. The caller adds the row template and sets mTargetItem.
    static FList* AddVertical(engine::World& world, engine::Object* parent, const std::string& name,
                              float width, float height);

    // --- settings (set with the list's object) ---
    glm::vec2 mItemSize{0.0f, 0.0f};          // (0, 0): taken from the template's widget bounds
    glm::vec2 mPadding{0.0f, 0.0f};           // the gap between rows and between columns
    engine::Ref<engine::Object> mTargetItem;  // the row template; kept deactivated
    engine::Ref<engine::ui::Panel> mPanel;
    engine::Ref<engine::ui::ScrollView> mScrollView;
    engine::Ref<engine::ui::ScrollBar> mScrollbar;  // optional
    int mAddRowOrColumn = 3;

    // --- the callbacks of the owning screen ---
    UpdateHandler EventUpdate;       // fills a row for an item
    CountHandler EventGetItemCount;  // the number of items (0 when not set)

    // --- state of the pool (written by UpdateList) ---
    std::list<CListViewItem> mListItem;  // in display order, first to last
    glm::vec3 mInitPosition{1.0f, 1.0f, 1.0f};
    float mBound = 0.0f;
    float mExtentX = 0.0f, mExtentY = 0.0f, mExtentX2 = 0.0f, mExtentY2 = 0.0f;
    int RowCount = 0;
    int ColumnCount = 0;

    // --- read-only properties ---
    glm::vec2 TotalItemSize() const { return mItemSize + mPadding; }
    int TotalItemCount() const { return EventGetItemCount ? EventGetItemCount() : 0; }
    int MaxItemCount() const { return RowCount * ColumnCount; }
    Movement GetMovement() const;
    // Vertical: lines x cell height - padding.y; horizontal: lines x cell width (0 for other
    // movements or an empty pool).
    float ContentsSize() const;
    // The panel's view height (vertical) or width (horizontal); 0 without a panel.
    float ViewSize() const;
    bool IsScroll() const { return ViewSize() < ContentsSize(); }
    bool IsOnDragScrollBar() const { return isOnDragScrollBar_; }

    // --- operations ---
    // Rebuilds the pool for the current panel size; with place true also places and fills every
    // row, recomputes the scroll view's bounds, resets its position and updates the bar.
    void UpdateList(bool place);
    // Refills every pooled row whose index is below the item count, in place; rows at or past
    // the end are hidden. Updates the bar.
    void RefreshNotMove();
    // RefreshNotMove, then springs the panel back when the end of the content came into view.
    void Refresh();
    // Scrolls so that the item's line is in view: at once (immediate) or through a spring.
    // Nothing for an index outside the items or without a panel.
    void SetFocus(int index, bool immediate);

    // Hooks the panel's clip-move handler and the bar's change and drag handlers.
    virtual void Initialize();
    // Runs each time the list's object becomes active; empty.
    virtual void UpdateDisplay() {}

    // The bar's drag events.
    void OnScrollBarDragStart() { isOnDragScrollBar_ = true; }
    void OnScrollBarDragOver() { isOnDragScrollBar_ = true; }
    void OnScrollBarDragOut() { isOnDragScrollBar_ = false; }
    void OnScrollBarDragEnd() { isOnDragScrollBar_ = false; }
    // The bar's change handler: while the bar is dragged, the scroll view follows its value.
    void OnScrollBarChange();

    // Moves rows that left the view to the other end (run each frame and on clip moves).
    void UpdateCurrentPosition();
    // Writes the bar's value and size from the panel's clip region and the content size.
    void UpdateScrollBar();

    void OnCreate() override;
    void OnActivated() override { UpdateDisplay(); }
    void OnFrame() override;

private:
    void PlaceRows();
    void Fill(CListViewItem& item, int index, int count);
    void RecycleVertical(int count);
    void RecycleHorizontal(int count);
    void Recycle(int count, int axis, float sign, int perLine, float extent, float extent2);
    void SpringBy(float c, float b);

    bool isOnDragScrollBar_ = false;
    bool pendingPlace_ = false;
    // A focus asked for before a deferred layout: applied once the layout has run.
    int pendingFocus_ = -1;
    bool pendingFocusImmediate_ = false;
    engine::Ref<engine::ui::Panel> hookedPanel_;
    engine::Ref<engine::ui::ScrollBar> hookedBar_;

    // A copy's references into its own tree, by path below its object ("" the object itself),
    // taken up once the copy has its object.
    struct CopiedPaths;
    void TakeCopiedPaths();
    std::unique_ptr<CopiedPaths> copied_;
};

}  // namespace quor
