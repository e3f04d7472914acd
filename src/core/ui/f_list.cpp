/*
 * Builds a pool of template copies that fills the panel's clip region plus extra lines, and reuses
 * those rows as the panel scrolls. UpdateList sizes and creates the pool, PlaceRows positions it,
 * and from then on Recycle moves whole lines from one end to the other on each frame and clip
 * move. mBound, the extents and the row and column counts are written by UpdateList and read by
 * the scrolling, bar and focus code, so UpdateList has to run first. Scroll position flows from
 * panel to bar, except during a bar drag, when it flows from bar to scroll view.
 */
#include "core/ui/f_list.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/qlog.h"
#include "engine/object.h"
#include "engine/ui/add_child.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/spring_panel.h"
#include "engine/ui/widget.h"
#include "engine/world.h"

namespace quor {
namespace {

constexpr float kSpringStrength = 8.0f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Lines of `per_line` cells needed for `count` items (0 for an empty pool).
int LinesFor(int count, int per_line) {
    // Rounds up, so a partly filled last line counts as a whole one: 10 items at 4 per line give
    // (10 + 3) / 4 = 3 lines. The guard also keeps a count of 0, as before the first UpdateList,
    // out of the division.
    if (per_line <= 0 || count <= 0) return 0;
    return (count + per_line - 1) / per_line;
}

// How many cells of `cell` fit in `clip`, at least one (a zero or negative cell counts as one).
int CellsIn(float clip, float cell) {
    // Written as a negated comparison so that a NaN size takes this branch too; the same holds for
    // the test of n below.
    if (!(cell > 0.0f)) return 1;
    const float n = std::floor(clip / cell);
    if (!(n >= 1.0f)) return 1;
    // Capped before the cast, because converting a float too large for int is undefined.
    return n > 1.0e6f ? 1000000 : static_cast<int>(n);
}

}  // namespace

// ------------------------------------------------------------------ copying

struct FList::CopiedPaths {
    // No value means the reference lies outside the original's tree and stays shared, while an
    // empty string means the root object itself, so the two must not be merged.
    std::optional<std::string> target, panel, scrollView, bar;
    std::vector<std::string> rows;  // the original's pooled rows
};

namespace {

// The path of `o` below `root` ("" for root itself); none when `o` is not in root's tree.
std::optional<std::string> PathBelow(const engine::Object* o, const engine::Object& root) {
    if (!o || !o->IsChildOf(&root)) return std::nullopt;
    std::string path;
    // Walks from the object up to the root and puts each name in front, so an object "b" under "a"
    // under the root gives "a/b".
    for (; o != &root; o = o->Parent()) path = o->name() + (path.empty() ? "" : "/" + path);
    return path;
}

const engine::Object* ObjectOf(const engine::Component* c) { return c ? &c->object() : nullptr; }

// The empty path stands for the root itself, so it is answered here and not looked up as a child.
engine::Object* At(engine::Object& root, const std::string& path) {
    return path.empty() ? &root : root.FindChild(path);
}

}  // namespace

// The references copied here still point at the original's objects, and the copy has no tree of
// its own to search yet. Their paths are therefore recorded now and resolved later by
// TakeCopiedPaths. The pool, the callbacks and the hook references are not in the initializer list
// and so start at their defaults.
FList::FList(const FList& other)
    : engine::Cloneable<FList>(other),
      mItemSize(other.mItemSize),
      mPadding(other.mPadding),
      mTargetItem(other.mTargetItem),
      mPanel(other.mPanel),
      mScrollView(other.mScrollView),
      mScrollbar(other.mScrollbar),
      mAddRowOrColumn(other.mAddRowOrColumn) {
    if (!other.HasObject()) return;
    const engine::Object& root = other.object();
    copied_ = std::make_unique<CopiedPaths>();
    copied_->target = PathBelow(other.mTargetItem.Get(), root);
    copied_->panel = PathBelow(ObjectOf(other.mPanel.Get()), root);
    copied_->scrollView = PathBelow(ObjectOf(other.mScrollView.Get()), root);
    copied_->bar = PathBelow(ObjectOf(other.mScrollbar.Get()), root);
    for (const CListViewItem& item : other.mListItem)
        if (auto path = PathBelow(item.mRowObject.Get(), root)) copied_->rows.push_back(*path);
}

// The constructors and destructor are defined in this file because the unique_ptr member needs
// CopiedPaths to be a complete type, and the header only declares it.
FList::FList() = default;
FList::~FList() = default;

// Runs at creation and again at the start of UpdateList, whichever first finds the object present.
// Moving copied_ out makes every later call a no-op, so references set afterwards are not
// overwritten.
void FList::TakeCopiedPaths() {
    if (!copied_ || !HasObject()) return;
    const std::unique_ptr<CopiedPaths> paths = std::move(copied_);
    engine::Object& root = object();
    // Each path is found before any row goes: a row may share its name with the template.
    if (paths->target) mTargetItem = At(root, *paths->target);
    if (paths->panel)
        if (engine::Object* o = At(root, *paths->panel)) mPanel = o->GetComponent<engine::ui::Panel>();
    if (paths->scrollView)
        if (engine::Object* o = At(root, *paths->scrollView))
            mScrollView = o->GetComponent<engine::ui::ScrollView>();
    if (paths->bar)
        if (engine::Object* o = At(root, *paths->bar)) mScrollbar = o->GetComponent<engine::ui::ScrollBar>();
    // The rows are all looked up before the first one is hidden or destroyed. The template and the
    // root are left out, since a row's path can lead to the template when names coincide.
    std::vector<engine::Object*> stale;
    for (const std::string& path : paths->rows)
        if (engine::Object* row = At(root, path); row && row != mTargetItem.Get() && row != &root)
            stale.push_back(row);
    for (engine::Object* row : stale) {
        row->SetActive(false);
        world().Destroy(row);
    }
}

void FList::OnCreate() {
    // Must come before Initialize, which would otherwise hook the original's panel and bar.
    TakeCopiedPaths();
    Initialize();
}

FList::Movement FList::GetMovement() const {
    const engine::ui::ScrollView* sv = mScrollView.Get();
    return sv ? sv->GetMovement() : Movement::Vertical;
}

float FList::ContentsSize() const {
    const glm::vec2 cell = TotalItemSize();
    const int n = TotalItemCount();
    switch (GetMovement()) {
        case Movement::Vertical:
            // The last line has no gap after it, so one padding is taken off: 10 items in 3
            // columns make 4 lines, and with a cell height of 100 including a gap of 10 the
            // content is 390 high.
            return static_cast<float>(LinesFor(n, ColumnCount)) * cell.y - mPadding.y;
        case Movement::Horizontal:
            return static_cast<float>(LinesFor(n, RowCount)) * cell.x;
        default:
            return 0.0f;
    }
}

float FList::ViewSize() const {
    const engine::ui::Panel* panel = mPanel.Get();
    if (!panel) return 0.0f;
    const glm::vec2 view = panel->ViewSize();
    return GetMovement() == Movement::Horizontal ? view.x : view.y;
}

// May be called repeatedly. The panel holds one clip-move handler, which is simply set again, and
// a panel no longer in use has its handler cleared. The handlers capture a Ref and look the list
// up on each call, so they do nothing once it no longer resolves.
void FList::Initialize() {
    engine::Ref<FList> self(this);
    if (engine::ui::Panel* old = hookedPanel_.Get(); old && old != mPanel.Get()) old->SetOnClipMove(nullptr);
    hookedPanel_.Reset();
    if (engine::ui::Panel* panel = mPanel.Get()) {
        hookedPanel_ = panel;
        panel->SetOnClipMove([self](engine::ui::Panel&) {
            if (FList* list = self.Get()) {
                list->UpdateCurrentPosition();
                list->UpdateScrollBar();
            }
        });
    }
    engine::ui::ScrollBar* bar = mScrollbar.Get();
    // Bar handlers are added, not replaced, so hooking the same bar twice would run each of them
    // twice; hookedBar_ prevents that.
    if (bar && hookedBar_.Get() != bar) {
        hookedBar_ = bar;
        bar->AddChangeHandler([self](engine::ui::ScrollBar&) {
            if (FList* list = self.Get()) list->OnScrollBarChange();
        });
        bar->AddDragStartHandler([self](engine::ui::ScrollBar&) {
            if (FList* list = self.Get()) list->OnScrollBarDragStart();
        });
        bar->AddDragOverHandler([self](engine::ui::ScrollBar&) {
            if (FList* list = self.Get()) list->OnScrollBarDragOver();
        });
        bar->AddDragOutHandler([self](engine::ui::ScrollBar&) {
            if (FList* list = self.Get()) list->OnScrollBarDragOut();
        });
        bar->AddDragEndHandler([self](engine::ui::ScrollBar&) {
            if (FList* list = self.Get()) list->OnScrollBarDragEnd();
        });
    }
}

// ------------------------------------------------------------------ building

void FList::UpdateList(bool place) {
    TakeCopiedPaths();
    pendingFocus_ = -1;  // a new layout starts from the top
    // Catches a panel or bar assigned or replaced after creation, which the Initialize call in
    // OnCreate could not have seen.
    if (mPanel != hookedPanel_ || (mScrollbar.Get() && mScrollbar != hookedBar_)) Initialize();
    engine::ui::Panel* panel = mPanel.Get();
    engine::ui::ScrollView* sv = mScrollView.Get();
    // Scrolling is undone before anything is measured, because the start position and mBound below
    // are computed for a clip region centred on 0. Momentum and a running spring are stopped as
    // well, or they would move the panel away again after the rebuild.
    if (panel && sv) {
        panel->object().SetLocalPosition(glm::vec3(0.0f));
        panel->SetClipOffset(glm::vec2(0.0f));
        sv->SetCurrentMomentum(glm::vec3(0.0f));
        sv->ResetPosition();
        sv->SetDisableDragIfFits(true);
        if (auto* spring = sv->GetComponent<engine::ui::SpringPanel>()) spring->Stop();
    }

    // The old rows go at the end of the frame; hide them now so that no bounds count them.
    for (CListViewItem& item : mListItem) {
        if (engine::Object* row = item.mRowObject.Get()) {
            row->SetActive(false);
            world().Destroy(row);
        }
    }
    mListItem.clear();

    engine::Object* templ = mTargetItem.Get();
    // The old pool is already cleared at this point, so a list without a panel or template ends up
    // with no rows.
    if (!panel || !templ) return;

    templ->SetActive(false);
    const glm::vec4 clip = panel->FinalClipRegion();
    const float clipW = clip.z, clipH = clip.w;

    // Measured only while the size is exactly (0, 0) and then kept, so later rebuilds do not
    // measure the template again. If no bounds are found the size stays 0 and CellsIn falls back
    // to one cell.
    if (mItemSize == glm::vec2(0.0f)) {
        if (auto b = engine::ui::Widget::CalculateBounds(*templ, *templ, true)) mItemSize = b->Size();
    }
    const glm::vec2 cell = TotalItemSize();
    ColumnCount = CellsIn(clipW, cell.x);
    RowCount = CellsIn(clipH, cell.y);

    // The extra lines are added only along the scroll direction; across it, the start position
    // centres the visible cells on 0. For a vertical list with 3 columns of width 100 the first
    // column stands at -100, so the columns are at -100, 0 and 100.
    if (GetMovement() == Movement::Horizontal) {
        ColumnCount += mAddRowOrColumn;
        mInitPosition = {0.5f * cell.x - 0.5f * clipW, 0.5f * cell.y * static_cast<float>(RowCount - 1),
                         0.0f};
        mBound = -0.5f * (clipW + mPadding.x);
    } else {
        RowCount += mAddRowOrColumn;
        mInitPosition = {-0.5f * cell.x * static_cast<float>(ColumnCount - 1), 0.5f * clipH - 0.5f * cell.y,
                         0.0f};
        // The upper edge of the first item. With a clip height of 400, an item height of 90 and a
        // gap of 10, the first row's centre is 200 - 50 = 150 and its top edge 150 + 45 = 195,
        // which equals 0.5 * (400 - 10).
        mBound = 0.5f * (clipH - mPadding.y);
    }
    // A negative mAddRowOrColumn could push a count to 0 or below, and PlaceRows divides by these
    // counts.
    RowCount = std::max(RowCount, 1);
    ColumnCount = std::max(ColumnCount, 1);
    mExtentX2 = cell.x * static_cast<float>(ColumnCount);
    mExtentY2 = cell.y * static_cast<float>(RowCount);
    mExtentX = mExtentX2 * 0.5f;
    mExtentY = mExtentY2 * 0.5f;

    // The pool depends on the view size and not on the item count, so RefreshNotMove can show more
    // items after the data grow without a rebuild. Surplus rows are hidden when they are placed.
    const int pool = RowCount * ColumnCount;
    for (int i = 0; i < pool; ++i) {
        engine::Object* row = engine::ui::AddChild(panel->object(), *templ);
        if (!row) break;
        // The template was deactivated above, so its copies are switched on explicitly.
        row->SetActive(true);
        mListItem.push_back(CListViewItem{i, row, row});
    }

    if (place) PlaceRows();
    // Laid out while its object was still switching on (a screen that fills its list when it is
    // activated): the rows did not count for the bounds yet, so the layout runs again in the
    // list's next frame.
    pendingPlace_ = place && !panel->object().ActiveInHierarchy();
}

// Binds a row to an item index. The index is stored even when it is past the end, because Recycle
// derives the next and previous index from it. EventUpdate runs before the row is activated, so a
// handler can receive a row that is still inactive.
void FList::Fill(CListViewItem& item, int index, int count) {
    engine::Object* row = item.mRowObject.Get();
    item.mTransform = item.mRowObject;
    if (!row) return;
    item.mIndex = index;
    row->SetName(std::to_string(index));
    if (index >= 0 && index < count) {
        if (EventUpdate) EventUpdate(index, *row);
        row->SetActive(true);
    } else {
        row->SetActive(false);
    }
}

void FList::PlaceRows() {
    const int n = TotalItemCount();
    const glm::vec2 cell = TotalItemSize();
    const bool horizontal = GetMovement() == Movement::Horizontal;
    int k = 0;
    for (CListViewItem& item : mListItem) {
        Fill(item, k, n);
        int column, line;
        if (horizontal) {
            column = k / RowCount;
            line = k % RowCount;
        } else {
            column = k % ColumnCount;
            line = k / ColumnCount;
        }
        if (engine::Object* row = item.mRowObject.Get())
            row->SetLocalPosition({mInitPosition.x + cell.x * static_cast<float>(column),
                                   mInitPosition.y - cell.y * static_cast<float>(line), 0.0f});
        ++k;
    }
    // Done after all rows have their place and active state, so that the reset works from the new
    // bounds and the bar is computed from the resulting clip region.
    if (engine::ui::ScrollView* sv = mScrollView.Get()) {
        sv->InvalidateBounds();
        sv->ResetPosition();
    }
    UpdateScrollBar();
}

// ------------------------------------------------------------------ recycling

void FList::UpdateCurrentPosition() {
    // Without both callbacks a moved row could not be filled or checked against the item count, so
    // the rows stay where they are.
    if (!EventUpdate || !EventGetItemCount || mListItem.empty() || !mPanel.Get()) return;
    const int n = TotalItemCount();
    switch (GetMovement()) {
        case Movement::Vertical:
            RecycleVertical(n);
            break;
        case Movement::Horizontal:
            RecycleHorizontal(n);
            break;
        default:
            break;
    }
}

// The sign is -1 because local y decreases from the first line to the last.
void FList::RecycleVertical(int n) { Recycle(n, 1, -1.0f, ColumnCount, mExtentY, mExtentY2); }

void FList::RecycleHorizontal(int n) { Recycle(n, 0, 1.0f, RowCount, mExtentX, mExtentX2); }

// Rows advance along `axis` in the direction `sign` (down for a vertical list, right for a
// horizontal one). A line of `perLine` rows that has left the view by more than `extent` behind is
// moved `extent2` ahead and takes the next items; one that has left it ahead goes back.
void FList::Recycle(int n, int axis, float sign, int perLine, float extent, float extent2) {
    // Take 7 lines of one column with cell height 100, so extent is 350 and extent2 is 700. The
    // first row starts at y = 150; once the clip centre drops below -200 it is more than 350
    // behind, moves to y = -550, just after the last row at -450, and changes from item 0 to item
    // 7. It lands less than 350 ahead of the centre, so the second loop does not send it straight
    // back.
    engine::ui::Panel* panel = mPanel.Get();
    if (!panel || mListItem.empty()) return;
    const float centre = axis == 0 ? panel->FinalClipRegion().x : panel->FinalClipRegion().y;
    const int pool = RowCount * ColumnCount;
    // Signed distance from the clip centre, positive towards later items. Row positions can be
    // compared with the clip region directly because the rows are children of the panel's object.
    auto ahead = [&](const CListViewItem& item) {
        const engine::Object* row = item.mRowObject.Get();
        return sign * ((row ? row->LocalPosition()[axis] : 0.0f) - centre);
    };
    auto shift = [&](CListViewItem& item, float by) {
        if (engine::Object* row = item.mRowObject.Get()) {
            glm::vec3 p = row->LocalPosition();
            p[axis] += by;
            row->SetLocalPosition(p);
        }
        if (engine::ui::ScrollView* sv = mScrollView.Get()) sv->InvalidateBounds();
    };

    // The break below leaves only the inner loop, so this flag is what ends the outer one. The
    // outer loop repeats because one large scroll step can pass several lines.
    bool forward = true;
    while (forward && ahead(mListItem.front()) < -extent) {
        for (int c = 0; c < perLine; ++c) {
            CListViewItem& item = mListItem.front();
            const int next = item.mIndex + pool;
            // Only the first cell of a line is tested against the count. Once a line has started
            // to move it moves completely, and Fill hides the cells past the end, so lines stay
            // whole: with 3 columns, a pool of 9 and 10 items, the first line takes 9, 10 and 11,
            // and the last two are hidden.
            if (c == 0 && next >= n) {
                forward = false;
                break;
            }
            shift(item, sign * extent2);
            Fill(item, next, n);
            // Moves the node itself without copying, which keeps mListItem in display order, so
            // front and back remain the two ends of the pool.
            mListItem.splice(mListItem.end(), mListItem, mListItem.begin());
        }
    }

    while (ahead(mListItem.back()) > extent) {
        for (int c = 0; c < perLine; ++c) {
            CListViewItem& item = mListItem.back();
            const int prev = item.mIndex - pool;
            // Cells are taken from the highest index down and each is put at the front, which
            // preserves the order. A negative index means the first items are already in the pool;
            // one at or past the count occurs after the data have shrunk.
            if (prev < 0 || prev >= n) return;
            shift(item, -sign * extent2);
            Fill(item, prev, n);
            mListItem.splice(mListItem.begin(), mListItem, std::prev(mListItem.end()));
        }
    }
}

// ------------------------------------------------------------------ scroll bar

void FList::UpdateScrollBar() {
    engine::ui::ScrollBar* bar = mScrollbar.Get();
    engine::ui::Panel* panel = mPanel.Get();
    // During a drag the bar is the source of the position, so writing the value back would work
    // against the user's movement.
    if (!bar || !panel || isOnDragScrollBar_) return;
    const Movement movement = GetMovement();
    if (movement != Movement::Vertical && movement != Movement::Horizontal) return;

    const bool vertical = movement == Movement::Vertical;
    const glm::vec4 clip = panel->FinalClipRegion();
    const float size = vertical ? clip.w : clip.z;
    // The halving is done on integers, so half is a whole number: a size of 401 gives 200.
    float half = static_cast<float>(std::max<long>(std::lround(size), 0) / 2);
    if (panel->GetClipping() == engine::ui::Panel::Clipping::SoftClip)
        half -= vertical ? panel->ClipSoftness().y : panel->ClipSoftness().x;

    const float contents = ContentsSize();
    float contentMin, contentMax;
    // contentMin is the content hidden below the view and contentMax the content hidden above it.
    // With a view of 400, mBound 200, contents of 1000 and the clip centre at -300, both are 300.
    if (vertical) {
        contentMin = clip.y - half - (mBound - contents);
        contentMax = mBound - (clip.y + half);
    } else {
        contentMin = clip.x - half - mBound;
        contentMax = contents + mBound - (clip.x + half);
    }
    const bool inverted = vertical;
    const float viewSize = 2.0f * half;

    // Nothing to scroll over: the bar stands at its start and fills the track.
    if (!(contents > 0.0f)) {
        // Also taken when the size is negative, which happens for an empty vertical list with a
        // gap, and it keeps the divisions below away from 0.
        bar->SetValue(0.0f);
        bar->SetBarSize(1.0f);
        return;
    }

    float a, b;
    const bool larger = contents > viewSize;
    // Continuing with 300 hidden on each side of 1000, a and b are both 0.3, which gives a value
    // of 0.5 and a bar size of 0.4. At the top they are 0.6 and 0, which gives a value of 0 and
    // the same size.
    if (larger) {
        a = Clamp01(contentMin / contents);
        b = Clamp01(contentMax / contents);
    } else {
        a = Clamp01(-contentMin / contents);
        b = Clamp01(-contentMax / contents);
    }
    const float padding = a + b;
    float value;
    if (inverted)
        value = padding > 0.001f ? 1.0f - a / padding : 0.0f;
    else
        value = padding > 0.001f ? a / padding : 1.0f;
    if (!larger) {
        a = Clamp01(a / contents);
        b = Clamp01(b / contents);
    }
    bar->SetValue(value);
    bar->SetBarSize(1.0f - (a + b));
}

void FList::OnScrollBarChange() {
    engine::ui::ScrollView* sv = mScrollView.Get();
    engine::ui::ScrollBar* bar = mScrollbar.Get();
    if (!sv || !bar) return;
    QLOG(Level2, "isOnDragScrollBar:{} value:{}", isOnDragScrollBar_ ? "True" : "False", bar->Value());
    // Outside a drag the value is written by UpdateScrollBar from the panel's own position, so
    // following it would feed the list's position back into itself.
    if (!isOnDragScrollBar_) return;
    sv->InvalidateBounds();
    sv->SetDragAmount(0.0f, bar->Value(), false);
    sv->Press(true);
    sv->Drag(glm::vec2(0.0f));
    RecycleVertical(TotalItemCount());
}

// ------------------------------------------------------------------ refresh and focus

void FList::RefreshNotMove() {
    // Rows keep their index while hidden: if the count drops from 10 to 8, the rows for items 8
    // and 9 disappear, and they return in the same place when the count grows again.
    const int n = TotalItemCount();
    for (CListViewItem& item : mListItem) {
        engine::Object* row = item.mRowObject.Get();
        if (!row) continue;
        if (item.mIndex >= 0 && item.mIndex < n) {
            if (EventUpdate) EventUpdate(item.mIndex, *row);
            row->SetActive(true);
        } else {
            row->SetActive(false);
        }
    }
    if (engine::ui::ScrollView* sv = mScrollView.Get()) sv->InvalidateBounds();
    UpdateScrollBar();
}

// Takes the distance the view should travel, c along x and b along y. The panel object moves the
// opposite way, hence the subtraction.
void FList::SpringBy(float c, float b) {
    engine::ui::Panel* panel = mPanel.Get();
    if (!panel) return;
    engine::Object& obj = panel->object();
    engine::ui::SpringPanel::Begin(obj, obj.LocalPosition() - glm::vec3(c, b, 0.0f), kSpringStrength);
}

void FList::Refresh() {
    RefreshNotMove();
    engine::ui::Panel* panel = mPanel.Get();
    if (!panel) return;
    const glm::vec4 clip = panel->FinalClipRegion();
    const float contents = ContentsSize();
    switch (GetMovement()) {
        case Movement::Vertical: {
            const float e = 0.5f * clip.w;
            // The clip centre at which the view's lower edge meets the end of the content: with a
            // view of 400, mBound 200 and contents of 1000 it is 200 + (200 - 1000) = -600. For
            // content shorter than the view the std::min below picks mBound - e instead, which is
            // the top position.
            const float limit = e + (mBound - contents);
            if (clip.y - e < limit) SpringBy(0.0f, std::min(limit, mBound - e) - clip.y);
            break;
        }
        case Movement::Horizontal: {
            const float e = 0.5f * clip.z;
            const float limit = mBound + contents - e;
            if (clip.x + e > limit) SpringBy(std::max(limit, e + mBound) - clip.x, 0.0f);
            break;
        }
        default:
            break;
    }
}

void FList::OnFrame() {
    if (pendingPlace_) {
        // Read before UpdateList, which resets pendingFocus_ to -1. The focus is applied only if
        // the layout is no longer pending, since SetFocus would otherwise just store it again.
        const int focus = pendingFocus_;
        UpdateList(true);
        if (focus >= 0 && !pendingPlace_) SetFocus(focus, pendingFocusImmediate_);
    }
    UpdateCurrentPosition();
}

void FList::SetFocus(int index, bool immediate) {
    engine::ui::Panel* panel = mPanel.Get();
    if (!panel || index < 0 || index >= TotalItemCount()) return;
    if (pendingPlace_) {
        // The layout runs again in the next frame and would undo the scroll: keep it until then.
        pendingFocus_ = index;
        pendingFocusImmediate_ = immediate;
        return;
    }
    const glm::vec4 clip = panel->FinalClipRegion();
    const glm::vec2 cell = TotalItemSize();
    const float contents = ContentsSize();
    float b = 0.0f, c = 0.0f;
    switch (GetMovement()) {
        case Movement::Vertical: {
            const int line = index / std::max(ColumnCount, 1);
            float t = mBound - cell.y * static_cast<float>(line);
            float low = 0.5f * clip.w + (mBound - contents);
            float high = mBound - 0.5f * clip.w;
            if (line != 0) {
                t -= mBound;
                low -= mBound;
                high -= mBound;
            }
            b = std::max(std::min(t, high), low) - clip.y;
            break;
        }
        case Movement::Horizontal: {
            const int line = index / std::max(RowCount, 1);
            float t = mBound + cell.x * static_cast<float>(line);
            float high = mBound + contents - 0.5f * clip.z;
            float low = 0.5f * clip.z + mBound;
            if (line != 0) {
                t -= mBound;
                low -= mBound;
                high -= mBound;
            }
            c = std::min(std::max(t, low), high) - clip.x;
            break;
        }
        default:
            return;
    }
    // The object and the clip offset move by opposite amounts, so at unit scale the clipped area
    // stays in place on the screen while the rows shift beneath it. Changing only one of them
    // would move the view itself.
    if (immediate) {
        engine::Object& obj = panel->object();
        obj.SetLocalPosition(obj.LocalPosition() - glm::vec3(c, b, 0.0f));
        panel->SetClipOffset(panel->ClipOffset() + glm::vec2(c, b));
    } else {
        SpringBy(c, b);
    }
}

FList* FList::AddVertical(engine::World& world, engine::Object* parent, const std::string& name, float width,
                          float height) {
    engine::Object* o = world.CreateObject(name, parent);
    auto* panel = o->AddComponent<engine::ui::Panel>();
    panel->SetClipping(engine::ui::Panel::Clipping::SoftClip);
    panel->SetClipSoftness({0.0f, 0.0f});
    panel->SetBaseClipRegion({0.0f, 0.0f, width, height});
    auto* sv = o->AddComponent<engine::ui::ScrollView>();
    sv->SetMovement(engine::ui::ScrollView::Movement::Vertical);
    auto* list = o->AddComponent<FList>();
    // Set after the component has been added, so creation may have run without a panel; UpdateList
    // notices the difference from hookedPanel_ and hooks it then. Until the caller sets
    // mTargetItem, UpdateList creates no rows.
    list->mPanel = panel;
    list->mScrollView = sv;
    return list;
}

}  // namespace quor
