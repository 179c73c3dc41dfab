/*
 * Both the check that enables pasting and the insertion itself require non-null mime data holding
 * text, so Qt's base handlers see only text.
 */
#include "platform/qt/paste_guarded_text_edit.h"

#include <QMimeData>

namespace lumivo {
namespace {

bool HoldsText(const QMimeData* source) {
    return source != nullptr && source->hasText();
}

}  // namespace

bool PasteGuardedTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return HoldsText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void PasteGuardedTextEdit::insertFromMimeData(const QMimeData* source) {
    if (HoldsText(source)) {
        QPlainTextEdit::insertFromMimeData(source);
    }
}

}  // namespace lumivo
