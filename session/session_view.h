#pragma once

#include <array>
#include <optional>
#include <string>

#include "table/person_table.h"

namespace lumivo {

// One person button as laid out: its caption (the name cell) and its hint.
struct PersonButtonView {
    std::string caption;
    std::string hint;
};

// Everything the main window shows, as the session last left it; the window draws it as it
// stands. Texts are code page 932.
struct SessionView {
    std::string referenceLine;  // the reference-date line (SpeedButton2)
    bool warped = false;        // the reference date is not today

    // Buttons 1..personButtonsShown are visible; [1]..[5] as last laid out.
    int personButtonsShown = 0;
    std::array<PersonButtonView, PersonTable::kRows> personButtons;

    // A person is shown: the birthday line, the step choice, the day field and its arrows can
    // be used, and the field has the window colour.
    bool personShown = false;
    std::string birthdayLine;   // SpeedButton3
    std::string animalAndSign;  // Label1
    std::string dayCount;       // Label2
    int stepIndex = -1;         // the step chosen: 0 = 100, 1 = 10, 2 = 1; -1 none yet

    // The day-number sentence: the field, the age on that day (Label3) and its date
    // (SpeedButton1, which shows the end caption while the pointer rests on it empty).
    std::string dayField{"1"};  // the design text, until a person's buttons are laid out
    std::string dayAge;
    std::string dayDate;

    // The file name (as the system's bytes) the caption shows before the title, or none.
    std::optional<std::string> captionFileName;
};

// A plain message for the user, with what the window shows while it is up: the steps of the
// command before the message, none of those after it.
struct SessionMessage {
    std::string text;  // code page 932
    SessionView shownWhileUp;
};

}  // namespace lumivo
