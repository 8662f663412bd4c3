/*
 * Relays QLineEdit's textChanged as Change, dropping repeats of the text kept in last_.
 */
#include "Edit.h"

namespace vorsilan {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &TEdit::NoteText);
}

void TEdit::SetText(const QString& text) {
    if (text == this->text()) return;
    setText(text);
}

void TEdit::NoteText(const QString& text) {
    if (text == last_) return;
    // Updated before emitting, so a handler may set the text again.
    last_ = text;
    emit Change(this);
}

}  // namespace vorsilan
