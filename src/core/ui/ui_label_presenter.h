#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine::ui {
class Label;
class Table;
}  // namespace engine::ui

namespace quor {

// Keeps the table layout of its parent in step with its label: at its first frame, and after
// every frame in which the label's text changed, the table is asked to lay out again.
class UILabelPresenter : public engine::Component {
public:
    engine::Ref<engine::ui::Label> label;
    engine::Ref<engine::ui::Table> table;  // on the parent object; optional
    std::string text;                      // the last text seen

    void OnBegin() override;
    void OnLateFrame() override;

private:
    void Relayout();
};

}  // namespace quor
