#pragma once

#include <QString>
#include <string>
#include <vector>

#include "calendar/anniversary_list.h"

namespace lumivo {

// The anniversary window's text: the list as the window shows it, and what saving the text as
// code page 932 would lose.

// Longer names are shortened in the window's text. No real name comes near it, and it keeps the
// plain-text view fast: a name of megabytes would make its lines take minutes to lay out.
constexpr std::size_t kShownNameBytes = 256;

// The lines of the list, each ended by a line break. A name over kShownNameBytes keeps its first
// characters up to that length followed by "…"; every other line is the list's line as it is.
QString AnniversaryListText(const std::vector<Anniversary>& list,
                            const std::vector<AnniversaryPerson>& persons);

// A character of the text that has no code page 932 form, and the line (from 1) where it first
// appears.
struct LostCharacter {
    char32_t codePoint = 0;
    int line = 0;
};

// Each such character once, in the order of first appearance.
std::vector<LostCharacter> CharactersWithoutCp932Form(const QString& text);

// The question that names them before a save writes them as "?" (code page 932).
std::string LostCharactersQuestion(const std::vector<LostCharacter>& lost);

}  // namespace lumivo
