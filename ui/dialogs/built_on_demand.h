#pragma once

#include <QDialog>

namespace lumivo {

// A window whose controls are built when they are first needed: on the first showing or on the
// first use of any of them. The program creates every dialog at start-up; building the controls
// of a dialog the user may never open would only slow the start.
class BuiltOnDemand {
  public:
    BuiltOnDemand() = default;
    BuiltOnDemand(const BuiltOnDemand&) = delete;
    BuiltOnDemand& operator=(const BuiltOnDemand&) = delete;

    void ensureBuilt() {
        if (!built_) {
            built_ = true;  // set first: the building code uses the controls it creates
            buildControls();
        }
    }

  protected:
    ~BuiltOnDemand() = default;
    virtual void buildControls() = 0;

  private:
    bool built_ = false;
};

// A dialog that builds its controls when it is first shown, if nothing used them before.
class DialogBuiltOnDemand : public QDialog, public BuiltOnDemand {
  public:
    using QDialog::QDialog;

    void setVisible(bool visible) override {
        if (visible) {
            ensureBuilt();
        }
        QDialog::setVisible(visible);
    }
};

// A control of a BuiltOnDemand window. Used as a pointer to the control; any use builds the
// window's controls first.
template <typename Control>
class OnDemand {
  public:
    explicit OnDemand(BuiltOnDemand* window) : window_(window) {}
    // A copy (as in a list of controls) holds the built control.
    OnDemand(const OnDemand& other) : window_(other.window_), control_(other.get()) {}
    OnDemand& operator=(const OnDemand&) = delete;

    // Set by the building code.
    OnDemand& operator=(Control* control) {
        control_ = control;
        return *this;
    }

    Control* get() const {
        window_->ensureBuilt();
        return control_;
    }
    Control* operator->() const { return get(); }
    operator Control*() const { return get(); }  // NOLINT: used as the pointer it stands for

  private:
    BuiltOnDemand* window_;
    Control* control_ = nullptr;
};

}  // namespace lumivo
