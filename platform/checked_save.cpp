#include "platform/checked_save.h"

#include <string>

#include "platform/app_error.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"

namespace lumivo {

void SaveFileOrThrow(const std::filesystem::path& target, std::string_view bytes) {
    switch (SaveFileAtomically(target, bytes)) {
        case SaveOutcome::Saved:
            return;
        case SaveOutcome::CannotCreate: {
            static const std::string kBefore = Sjis("ファイル ");
            static const std::string kAfter = Sjis(" を作成できません");
            throw EFileError(kBefore + PathForMessage(target) + kAfter);
        }
        case SaveOutcome::ShortWrite: {
            static const std::string kWriteError = Sjis("ストリームへの書き込みエラー");
            throw EFileError(kWriteError);
        }
    }
}

}  // namespace lumivo
