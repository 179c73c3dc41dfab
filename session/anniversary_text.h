#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/anniversary_list.h"

namespace lumivo {

// The anniversary list as text the user reads and edits (UTF-8, lines ended by "\n"), and what
// saving such a text as code page 932 would lose.

// Longer names are shortened in the list's text. No real name comes near it, and it keeps the
// window's plain-text view fast: a name of megabytes would make its lines take minutes to lay out.
constexpr std::size_t kShownNameBytes = 256;

// The lines of the list, each ended by "\n". A name over kShownNameBytes keeps its first
// characters up to that length followed by "…"; every other line is the list's line as it is.
std::string AnniversaryListText(const std::vector<Anniversary>& list,
                                const std::vector<AnniversaryPerson>& persons);

// A character of the text that has no code page 932 form, and the line (from 1) where it first
// appears.
struct LostCharacter {
    char32_t codePoint = 0;
    int line = 0;
};

// Each such character of a UTF-8 text once, in the order of first appearance.
std::vector<LostCharacter> CharactersWithoutCp932Form(std::string_view utf8);

// The question that names them before a save writes them as "?" (code page 932).
std::string LostCharactersQuestion(const std::vector<LostCharacter>& lost);

}  // namespace lumivo
