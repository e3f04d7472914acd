#pragma once

#include "engine/component.h"

namespace engine::ui {

// Lays its active children out in cells of cell_width x cell_height, in child order, starting
// at the object's origin: Horizontal fills rows left to right (max_per_line per row, 0 = one
// row), Vertical fills columns top to bottom. Reposition() places them now; RequestReposition()
// at the next frame. Inactive children are skipped unless hide_inactive is off.
class Grid : public Cloneable<Grid> {
public:
    enum class Arrangement { Horizontal, Vertical };

    Arrangement GetArrangement() const { return arrangement_; }
    void SetArrangement(Arrangement a) { arrangement_ = a; }
    float CellWidth() const { return cell_width_; }
    float CellHeight() const { return cell_height_; }
    void SetCellSize(float w, float h) {
        cell_width_ = w;
        cell_height_ = h;
    }
    int MaxPerLine() const { return max_per_line_; }
    void SetMaxPerLine(int n) { max_per_line_ = n < 0 ? 0 : n; }
    bool HideInactive() const { return hide_inactive_; }
    void SetHideInactive(bool on) { hide_inactive_ = on; }

    void Reposition();
    void RequestReposition() { reposition_ = true; }
    bool RepositionPending() const { return reposition_; }
    void OnLateFrame() override;

private:
    Arrangement arrangement_ = Arrangement::Horizontal;
    float cell_width_ = 200.0f;
    float cell_height_ = 200.0f;
    int max_per_line_ = 0;
    bool hide_inactive_ = true;
    bool reposition_ = false;
};

// Lays its active children out in rows of `columns` (0 = one row), each child taking the room of
// its widget bounds plus padding, rows below each other from the object's origin down, columns
// as wide as their widest cell. Reposition() now, RequestReposition() at the next frame.
class Table : public Cloneable<Table> {
public:
    int Columns() const { return columns_; }
    void SetColumns(int n) { columns_ = n < 0 ? 0 : n; }
    float PaddingX() const { return padding_x_; }
    float PaddingY() const { return padding_y_; }
    void SetPadding(float x, float y) {
        padding_x_ = x;
        padding_y_ = y;
    }
    bool HideInactive() const { return hide_inactive_; }
    void SetHideInactive(bool on) { hide_inactive_ = on; }

    void Reposition();
    void RequestReposition() { reposition_ = true; }
    bool RepositionPending() const { return reposition_; }
    int RepositionCount() const { return reposition_count_; }
    void OnLateFrame() override;

private:
    int columns_ = 0;
    float padding_x_ = 0.0f;
    float padding_y_ = 0.0f;
    bool hide_inactive_ = true;
    bool reposition_ = false;
    int reposition_count_ = 0;
};

}  // namespace engine::ui
