/*
 * Finds changes by comparing the label's text with a stored copy in every late frame, so code that
 * sets the text need not notify this component.
 */
#include "core/ui/ui_label_presenter.h"

#include "engine/object.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"

namespace quor {

void UILabelPresenter::Relayout() {
    if (engine::ui::Table* t = table.Get()) t->RequestReposition();
}

void UILabelPresenter::OnBegin() {
    label = GetComponent<engine::ui::Label>();
    const engine::Object* parent = object().Parent();
    table = parent ? parent->GetComponent<engine::ui::Table>() : nullptr;
    // Storing the current text here keeps the first late frame from requesting a second layout for
    // it.
    if (engine::ui::Label* l = label.Get()) text = l->Text();
    Relayout();
}

void UILabelPresenter::OnLateFrame() {
    engine::ui::Label* l = label.Get();
    if (!l || l->Text() == text) return;
    text = l->Text();
    Relayout();
}

}  // namespace quor
