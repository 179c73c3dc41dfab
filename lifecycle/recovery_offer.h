#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "lifecycle/recovery_store.h"

namespace lumivo {

// An answer to the offer of a recovery; Unanswered when the question was closed by the
// program's end.
enum class OfferAnswer { Yes, No, Unanswered };

// The question for a recovery of the item kept at savedAt (code page 932):
// "前回の終了時（2004/10/18 21:05）の保存されていないデータがあります。\n復元しますか？", with
// "イベント表" for the anniversary text.
std::string RecoveryOfferText(RecoveryItem item, std::time_t savedAt);

// How the offer asks, and where a recovery goes on yes.
struct RecoveryOffer {
    std::function<OfferAnswer(const std::string& question)> ask;
    std::function<void(const std::string& bytes)> takeTable;
    std::function<void(const std::string& bytes)> takeAnniversaryText;
};

// Offers what the runs of this copy kept, newest first: the tables, then the anniversary texts.
// There is one working table: a yes takes one and the tables of other runs wait for a later
// start. An answered offer removes its file; an unanswered one (the program is ending) keeps it
// and asks nothing more.
void OfferRecoveries(const RecoveryStore& store, const RecoveryOffer& offer);

}  // namespace lumivo
