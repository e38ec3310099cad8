/*
 * Turns the numeric media types, profiles, writer steps and error codes of the disc layer into
 * texts for the log. Everything rests on constant tables: two are indexed directly by number and
 * two are searched from the front. A drive's profile becomes a text in two steps, through
 * MediaTypeOfProfile and then GetMediaTypeString. Unknown media types and error codes get a
 * fallback text instead of an exception.
 */
#include "PlugIns/CDBurner2/DiscTexts.h"

#include <array>

#include "Platform/Rtl/Convert.h"

namespace Norvik::CDBurner2 {
namespace {

// The position in this table is the media type, and Profiles refers to it by number, so entries
// must not be reordered or removed. Entry 0 also serves as the fallback text.
constexpr std::array<StringView, 20> MediaTypeTexts = {u"Unknown Media Type",
                                                       u"CD-ROM",
                                                       u"CD-R",
                                                       u"CD-RW",
                                                       u"DVD ROM",
                                                       u"DVD-RAM",
                                                       u"DVD+R",
                                                       u"DVD+RW",
                                                       u"DVD+R Dual Layer",
                                                       u"DVD-R",
                                                       u"DVD-RW",
                                                       u"DVD-R Dual Layer",
                                                       u"Disk",
                                                       u"DVD+RW DL",
                                                       u"HD DVD-ROM",
                                                       u"HD DVD-R",
                                                       u"HD DVD-RAM",
                                                       u"Blu-ray DVD (BD-ROM)",
                                                       u"Blu-ray media",
                                                       u"Blu-ray Rewritable media"};

// Pairs a profile with an index into MediaTypeTexts. Profile 0x1B maps to 6, "DVD+R"; two profiles
// may share a type, as 0x13 and 0x14 share 10.
struct TProfile {
  int Profile;
  int MediaType;
};
/// MMC profiles, by the media types above. 0xffff is a file or a device that is not an optical drive.
constexpr TProfile Profiles[] = {
    {0x08, 1},  {0x09, 2},  {0x0A, 3},  {0x10, 4},  {0x12, 5},  {0x1B, 6},    {0x1A, 7},  {0x2B, 8},
    {0x11, 9},  {0x13, 10}, {0x14, 10}, {0x15, 11}, {0x16, 11}, {0x2A, 13},   {0x50, 14}, {0x51, 15},
    {0x52, 16}, {0x40, 17}, {0x41, 18}, {0x42, 18}, {0x43, 19}, {0xffff, 12},
};

// Indexed by the value of TWriterAction, so the texts must keep the order of its enumerators.
constexpr std::array<StringView, 8> WriterActionTexts = {
    u"Validating Media",  u"Formatting Media", u"Initializing Hardware",
    u"Calibrating Power", u"Writing Data",     u"Finalization",
    u"Completed",         u"Verifying"};

struct TErrorText {
  uint32_t Code;
  StringView Text;
};
// DiscErrorCode::Library has no row here, so an EDiscError with that code needs a message of its
// own.
constexpr TErrorText ErrorTexts[] = {
    {DiscErrorCode::Canceled, u"The request was canceled."},
    {DiscErrorCode::NoRecorder, u"The request requires a current disc recorder to be selected."},
    {DiscErrorCode::VerificationFailed,
     u"The disc did not pass burn verification and may contain corrupt data or be unusable."},
    {DiscErrorCode::NoMedia, u"There is no media in the device."},
    {DiscErrorCode::WriteProtected, u"The drive reported that the media is write protected."},
    {DiscErrorCode::WriteFailed,
     u"The write failed because the drive returned error information that could not be recovered from."},
    {DiscErrorCode::NotBlank,
     u"Overwriting non-blank media is not allowed without the ForceOverwrite property set to VARIANT_TRUE."},
    {DiscErrorCode::NotErasable, u"The drive reported that the media is not erasable."},
    {DiscErrorCode::NameExists, u"The name already exists in the file system image."},
};

}  // namespace

EDiscError::EDiscError(uint32_t code) : Exception(GetIMAPIErrorString(code)), Code(code) {}

String GetMediaTypeString(int mediaType) {
  // The number is taken as an index; a negative one or one above 19 gets the text of entry 0.
  if (mediaType < 0 || mediaType >= static_cast<int>(MediaTypeTexts.size())) return String(MediaTypeTexts[0]);
  return String(MediaTypeTexts[mediaType]);
}

int MediaTypeOfProfile(int profile) {
  for (const auto& [known, mediaType] : Profiles) {
    if (known == profile) return mediaType;
  }
  return 0;
}

String FormatDataWriteActionToString(TWriterAction action) {
  // There is no range check, so the value must be one of the enumerators.
  return String(WriterActionTexts[static_cast<size_t>(action)]);
}

String GetIMAPIErrorString(uint32_t code) {
  for (const auto& [known, text] : ErrorTexts) {
    if (known == code) return String(text);
  }
  // The padding keeps codes at equal length: code 5 ends in 0x00000005.
  return u"Unknown Error : 0x" + IntToHex(code, 8);
}

}  // namespace Norvik::CDBurner2
