/*
 * Places an object's children by rewriting their local x and y while keeping z, either on a fixed
 * grid or in a table sized from widget bounds. Both layouts take their children from the same
 * filter, in child order. A requested layout waits for the late frame callback, while a direct
 * call places the children at once and also cancels the pending request.
 */
#include "engine/ui/grid.h"

#include <algorithm>
#include <vector>

#include "engine/object.h"
#include "engine/ui/widget.h"

namespace engine::ui {
namespace {

// Only a child's own active flag counts here, not whether its parents are active.
std::vector<Object*> Cells(const Object& obj, bool hide_inactive) {
    std::vector<Object*> out;
    for (Object* c : obj.Children())
        if (!c->IsBeingDestroyed() && (!hide_inactive || c->ActiveSelf())) out.push_back(c);
    return out;
}

}  // namespace

void Grid::Reposition() {
    // Cleared before placing, so a request made during the placement stays pending.
    reposition_ = false;
    // x counts along the line being filled and y counts the lines. With 3 per line and 200 x 200
    // cells, the sixth child has x = 2, y = 1: (400, -200) when Horizontal, (200, -400) when
    // Vertical.
    int x = 0, y = 0;
    for (Object* c : Cells(object(), hide_inactive_)) {
        glm::vec3 pos = c->LocalPosition();
        if (arrangement_ == Arrangement::Horizontal) {
            pos.x = cell_width_ * x;
            pos.y = -cell_height_ * y;
        } else {
            pos.x = cell_width_ * y;
            pos.y = -cell_height_ * x;
        }
        c->SetLocalPosition(pos);
        if (++x >= max_per_line_ && max_per_line_ > 0) {
            x = 0;
            ++y;
        }
    }
}

void Grid::OnLateFrame() {
    if (reposition_) Reposition();
}

void Table::Reposition() {
    reposition_ = false;
    ++reposition_count_;
    const std::vector<Object*> cells = Cells(object(), hide_inactive_);
    // At least one column, so an empty table doesn't divide by zero below.
    const std::size_t cols =
        columns_ > 0 ? static_cast<std::size_t>(columns_) : std::max<std::size_t>(cells.size(), 1);
    std::vector<Rect> bounds;
    for (Object* c : cells) {
        // Bounds in the table's coordinates, taken relative to the cell's origin.
        auto b = Widget::CalculateBounds(object(), *c, !hide_inactive_);
        // A child without bounds gets a zero rectangle and takes up only the padding.
        Rect r = b ? *b : Rect{};
        const glm::vec3 p = c->LocalPosition();
        if (b) r = {r.x_min - p.x, r.y_min - p.y, r.x_max - p.x, r.y_max - p.y};
        bounds.push_back(r);
    }
    std::vector<float> col_width(cols, 0.0f);
    // Rounds up so a part-filled last row counts: 5 cells in 2 columns give (5 + 1) / 2 = 3 rows.
    std::vector<float> row_height((cells.size() + cols - 1) / cols, 0.0f);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        col_width[i % cols] = std::max(col_width[i % cols], bounds[i].Width());
        row_height[i / cols] = std::max(row_height[i / cols], bounds[i].Height());
    }
    float y = 0.0f;
    for (std::size_t row = 0; row < row_height.size(); ++row) {
        float x = 0.0f;
        for (std::size_t col = 0; col < cols; ++col) {
            std::size_t i = row * cols + col;
            if (i >= cells.size()) break;
            // Put the cell's bounds' top left at (x + padding, y - padding).
            glm::vec3 pos = cells[i]->LocalPosition();
            // With x = 0, padding 5 and x_min = -50 the cell's origin goes to 55, which puts its
            // left edge at 5.
            pos.x = x + padding_x_ - bounds[i].x_min;
            pos.y = y - padding_y_ - bounds[i].y_max;
            cells[i]->SetLocalPosition(pos);
            x += col_width[col] + 2.0f * padding_x_;
        }
        y -= row_height[row] + 2.0f * padding_y_;
    }
}

void Table::OnLateFrame() {
    if (reposition_) Reposition();
}

}  // namespace engine::ui
