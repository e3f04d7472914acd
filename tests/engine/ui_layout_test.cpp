/*
 * Checks the exact local positions that a grid and a table give to their children. Each test
 * builds a parent with a few children, lays them out at once with Reposition, then changes
 * something and calls RequestReposition, which takes effect at the next frame. Cells run right in
 * positive x and down in negative y from the parent's origin.
 */
#include <gtest/gtest.h>

#include "engine/object.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "ui_test_world.h"

namespace {

namespace ui = engine::ui;

class LayoutTest : public uitest::UiWorld {};

TEST_F(LayoutTest, GridFillsLinesAndSkipsInactiveChildren) {
    auto* o = world.CreateObject("Grid");
    auto* grid = o->AddComponent<ui::Grid>();
    grid->SetCellSize(100.0f, 50.0f);
    grid->SetMaxPerLine(2);
    for (int i = 0; i < 5; ++i) world.CreateObject(std::to_string(i), o);
    o->FindChild("1")->SetActive(false);
    grid->Reposition();
    // Inactive child 1 takes no cell, so 2 moves into the second cell and 3 opens the next line at
    // y = -50.
    EXPECT_EQ(o->FindChild("0")->LocalPosition(), glm::vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(o->FindChild("2")->LocalPosition(), glm::vec3(100.0f, 0.0f, 0.0f));
    EXPECT_EQ(o->FindChild("3")->LocalPosition(), glm::vec3(0.0f, -50.0f, 0.0f));
    EXPECT_EQ(o->FindChild("4")->LocalPosition(), glm::vec3(100.0f, -50.0f, 0.0f));

    grid->SetArrangement(ui::Grid::Arrangement::Vertical);
    // Vertical fills a column first: with two per line, 2 lands under 0 and 3 starts the second
    // column at x = 100.
    grid->RequestReposition();
    Frame();
    EXPECT_FALSE(grid->RepositionPending());
    EXPECT_EQ(o->FindChild("2")->LocalPosition(), glm::vec3(0.0f, -50.0f, 0.0f));
    EXPECT_EQ(o->FindChild("3")->LocalPosition(), glm::vec3(100.0f, 0.0f, 0.0f));
}

TEST_F(LayoutTest, TableStacksCellsByTheirBoundsWithPadding) {
    auto* o = world.CreateObject("Table");
    auto* table = o->AddComponent<ui::Table>();
    table->SetColumns(1);
    table->SetPadding(0.0f, 5.0f);
    auto* a = world.CreateObject("A", o)->AddComponent<ui::Label>();
    a->SetOverflow(ui::Label::Overflow::ResizeFreely);
    a->SetFontSize(20);
    a->SetText("one");  // 30 x 20, centred
    auto* b = world.CreateObject("B", o)->AddComponent<ui::Widget>();
    b->SetPivot(ui::Pivot::TopLeft);
    b->SetSize(10.0f, 40.0f);
    table->Reposition();
    // A: top at -5, centre pivot -> y = -5 - 10; left at 0 -> x = 15.
    EXPECT_EQ(a->object().LocalPosition(), glm::vec3(15.0f, -15.0f, 0.0f));
    // B below A's row (20 high, padded 5 above and below): top at -35.
    EXPECT_EQ(b->object().LocalPosition(), glm::vec3(0.0f, -35.0f, 0.0f));

    // Text grew: a relayout request moves B down at the next frame.
    a->SetText("one\ntwo");
    table->RequestReposition();
    Frame();
    // A's row is now 40 high plus 10 of padding, so B's top is at -50 - 5 = -55.
    EXPECT_EQ(b->object().LocalPosition(), glm::vec3(0.0f, -55.0f, 0.0f));
}

}  // namespace
