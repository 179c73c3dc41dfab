/*
 * Builds the question shown for one kept item, then asks it for each recovery that find returns,
 * first the tables and then the anniversary texts, sending each accepted one to the offer's
 * matching take callback.
 */
#include "lifecycle/recovery_offer.h"

#include <string_view>

#include "platform/text/cp932.h"

namespace lumivo {
namespace {

std::string_view WhatIsKept(RecoveryItem item) {
    switch (item) {
        case RecoveryItem::Table:
            break;
        case RecoveryItem::AnniversaryText:
            return "イベント表";
    }
    return "データ";
}

}  // namespace

std::string RecoveryOfferText(RecoveryItem item, std::time_t savedAt) {
    return Sjis("前回の終了時（") + LocalMinuteText(savedAt) + Sjis("）の保存されていない") +
           Sjis(WhatIsKept(item)) + Sjis("があります。\n復元しますか？");
}

void OfferRecoveries(const RecoveryStore& store, const RecoveryOffer& offer) {
    for (const Recovery& table : store.find(RecoveryItem::Table)) {
        const OfferAnswer answer = offer.ask(RecoveryOfferText(RecoveryItem::Table, table.savedAt));
        // Unanswered returns before discard, so this file and every later one, anniversary texts
        // included, stay on disk for the next start.
        if (answer == OfferAnswer::Unanswered) {
            return;
        }
        if (answer == OfferAnswer::Yes) {
            offer.takeTable(table.bytes);
        }
        // A yes and a no both remove the file; after a yes the loop stops, leaving the remaining
        // tables on disk.
        RecoveryStore::discard(table);
        if (answer == OfferAnswer::Yes) {
            break;
        }
    }
    for (const Recovery& text : store.find(RecoveryItem::AnniversaryText)) {
        const OfferAnswer answer =
            offer.ask(RecoveryOfferText(RecoveryItem::AnniversaryText, text.savedAt));
        if (answer == OfferAnswer::Unanswered) {
            return;
        }
        // Here the file is removed before the text is taken, and the loop goes on after a yes.
        RecoveryStore::discard(text);
        if (answer == OfferAnswer::Yes) {
            offer.takeAnniversaryText(text.bytes);
        }
    }
}

}  // namespace lumivo
