#pragma once

#include <functional>
#include <string>

#include "table/person_table.h"

namespace lumivo {

// Shows a plain message (code page 932) to the user.
using PlainMessage = std::function<void(const std::string& text)>;

// Moves rows with a non-blank name to the top (the first becomes the header) and returns the
// person count. With fewer than two such rows, tells the user through notify
// ("データがありません。サンプルで設定します。") and copies samples in instead.
int Compact(PersonTable& table, const PersonTable& samples, const PlainMessage& notify);

}  // namespace lumivo
