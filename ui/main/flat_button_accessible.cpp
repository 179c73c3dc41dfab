/*
 * Installs, once for the program, an accessibility factory that gives flat FittedButton widgets
 * their own interface, and announces when such a button's text appears or disappears. The
 * interface names a button that has no accessible name by its text with the ampersands removed,
 * reports a button without text as invisible and not focusable, and lists a press action first
 * that clicks the button only while it is enabled.
 */
#include "ui/main/flat_button_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPushButton>
#include <QString>

namespace lumivo {
namespace {

class FlatButtonAccessible final : public QAccessibleWidget {
  public:
    explicit FlatButtonAccessible(QPushButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && button()->accessibleName().isEmpty()) {
            // The ampersands mark mnemonics, so they are removed before a screen reader speaks the
            // name.
            return QString(button()->text()).remove(QLatin1Char('&'));
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (button()->text().isEmpty()) {
            state.invisible = true;
            state.focusable = false;
        }
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    // A press on a disabled button is consumed without clicking; every other action goes to the
    // base class.
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            if (button()->isEnabled()) {
                button()->click();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    QPushButton* button() const { return static_cast<QPushButton*>(widget()); }
};

QAccessibleInterface* FlatButtons(const QString& className, QObject* object) {
    if (className != QLatin1String("lumivo::FittedButton")) {
        return nullptr;
    }
    auto* button = qobject_cast<QPushButton*>(object);
    // Buttons that are not flat get nullptr here and are left to the other factories.
    return button != nullptr && button->isFlat() ? new FlatButtonAccessible(button) : nullptr;
}

}  // namespace

void ReportBlankFlatButtonsAsHidden() {
    // A function-local static is initialised only once, so the factory is installed on the first
    // call only.
    static const bool installed = [] {
        QAccessible::installFactory(&FlatButtons);
        return true;
    }();
    (void)installed;
}

void AnnounceShowingChanged(QPushButton* button) {
    // Only the invisible flag is set in the change mask, so listeners are told that just this flag
    // may have changed.
    QAccessible::State changed;
    changed.invisible = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

}  // namespace lumivo
