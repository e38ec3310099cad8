#pragma once

// What the recorder layer and the image builder report, as the log shows it.

#include "PlugIns/CDBurner2/Package.h"

namespace Norvik::CDBurner2 {

/// Codes of the failures that the log names by a text of `GetIMAPIErrorString`.
namespace DiscErrorCode {
inline constexpr uint32_t Canceled = 0xC0AA0002;
inline constexpr uint32_t NoRecorder = 0xC0AA0003;
inline constexpr uint32_t VerificationFailed = 0xC0AA0007;
inline constexpr uint32_t NoMedia = 0xC0AA0202;
inline constexpr uint32_t WriteProtected = 0xC0AA0209;
inline constexpr uint32_t WriteFailed = 0xC0AA0301;
inline constexpr uint32_t NotBlank = 0xC0AA0405;
inline constexpr uint32_t NotErasable = 0x80AA0904;
/// A name that the image holds already, for instance from an imported session.
inline constexpr uint32_t NameExists = 0xC0AAB112;
/// A failure that only the library's own message describes.
inline constexpr uint32_t Library = 0xC0AA02FF;
}  // namespace DiscErrorCode

/// A failure of a recorder or of an image, with its code. Its message is the library's, or else the code's text.
class EDiscError : public Exception {
 public:
  explicit EDiscError(uint32_t code);
  EDiscError(uint32_t code, StringView message) : Exception(message), Code(code) {}
  uint32_t Code;
};

/// The text of a media type: an MMC profile, or one of the numbers of the table.
String GetMediaTypeString(int mediaType);
/// The media type of an MMC profile; 0 for one that it does not know.
int MediaTypeOfProfile(int profile);

/// What a recorder does while it writes.
enum class TWriterAction {
  Validating,
  Formatting,
  Initializing,
  Calibrating,
  Writing,
  Finalizing,
  Completed,
  Verifying
};
String FormatDataWriteActionToString(TWriterAction action);

/// "Unknown Error : 0x" and eight hexadecimal digits for a code without a text of its own.
String GetIMAPIErrorString(uint32_t code);

}  // namespace Norvik::CDBurner2
