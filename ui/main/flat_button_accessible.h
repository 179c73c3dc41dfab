#pragma once

class QPushButton;

namespace lumivo {

// Screen readers see a flat button of the main window that shows no text (the birthday line and
// the date of day N before anything is shown there) as not showing, since nothing of it is on
// the screen; with a text it is a button named by its text that can be pressed. Installed once
// for the program (Qt keeps a list of such factories); later calls do nothing.
void ReportBlankFlatButtonsAsHidden();

// Tells screen readers that the button's text went from empty to shown or back.
void AnnounceShowingChanged(QPushButton* button);

}  // namespace lumivo
