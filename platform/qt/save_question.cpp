/*
 * Turns the unsaved-edits question into go-on or stop for the calling command. It asks through the
 * given dialogs and hands Yes to the caller's save.
 */
#include "platform/qt/save_question.h"

#include "platform/qt/user_dialogs.h"

namespace lumivo {

bool MaybeSave(UserDialogs& dialogs, QWidget* parent, const std::string& question, bool withCancel,
               const std::function<bool()>& save) {
    const Answer answer =
        dialogs.showMessage(parent, question, ApplicationTitle(), MessageIcon::Question,
                            withCancel ? MessageButtons::YesNoCancel : MessageButtons::YesNo);
    switch (answer) {
        case Answer::Yes:
            return save();
        case Answer::Cancel:
            return false;
        // No, and any other answer, means the edits may be dropped.
        default:
            return true;
    }
}

}  // namespace lumivo
