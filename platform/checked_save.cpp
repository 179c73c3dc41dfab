/*
 * Runs an atomic save and maps its outcome: Saved returns normally, CannotCreate throws EFileError
 * naming the target, and ShortWrite throws EFileError with the stream write message.
 */
#include "platform/checked_save.h"

#include "platform/app_error.h"
#include "platform/atomic_file.h"
#include "platform/file_messages.h"

namespace lumivo {

void SaveFileOrThrow(const std::filesystem::path& target, std::string_view bytes) {
    switch (SaveFileAtomically(target, bytes)) {
        case SaveOutcome::Saved:
            return;
        case SaveOutcome::CannotCreate:
            throw EFileError(CannotCreateFileMessage(target));
        case SaveOutcome::ShortWrite:
            throw EFileError(StreamWriteErrorMessage());
    }
}

}  // namespace lumivo
