#pragma once

#include <QPlainTextEdit>

class QMimeData;

namespace lumivo {

// A plain text field that takes only text from the clipboard and from drops. Qt 6.4 hands the
// text control whatever the clipboard holds, even nothing at all (an empty clipboard, a selection
// whose owner went away), and crashes on it at Ctrl+V or a middle click: here a paste or drop
// without text does nothing.
class PasteGuardedTextEdit : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace lumivo
