/*
 * Runs a disc action around one recorder: `Execute` turns the alias into an open recorder, calls
 * the derived `DoAction` and lets the recorder go however that ends. Derived actions call
 * `CheckMedia` and `BurnStream` in between, and both need `FRecorder` to be set. A terminate
 * request reaches a running burn through `FAborting`, which the progress callback answers with
 * false.
 */
#include "PlugIns/CDBurner2/BurnerBaseAction.h"

#include "Core/Utils/Require.h"
#include "Platform/Os/SharedLibrary.h"
#include "Platform/RegEx/RegEx.h"
#include "Platform/Rtl/Finally.h"
#include "PlugIns/CDBurner2/Options.h"

namespace Norvik::CDBurner2 {

TVerification GetBurnVerificationLevel(TIMAPI2BurnVerificationLevel level) {
  switch (level) {
    case TIMAPI2BurnVerificationLevel::Quick: return TVerification::Quick;
    case TIMAPI2BurnVerificationLevel::Full: return TVerification::Full;
    default: return TVerification::None;
  }
}

void TCZCDBurnerBaseAction::Describe(TClassBuilder<TCZCDBurnerBaseAction>&) {}

bool TCZCDBurnerBaseAction::Validate(ICZActionValidationError& error) {
  return !UseDrive() || Require(error, CDBurner, u"CD/DVD Burner", u"A CD/DVD Burner has not been selected");
}

bool RequireISOFile(ICZActionValidationError& error, StringView isoFile) {
  return Require(error, isoFile, u"ISO File", u"A ISO file has not been selected");
}

bool TCZCDBurnerBaseAction::Execute() {
  // Set up before `InitBurner`, so the recorder is also released after a failed start or an
  // exception.
  const Finally doneWithBurner([&] { FRecorder.reset(); });
  if (!InitBurner()) return false;
  return DoAction();
}

bool TCZCDBurnerBaseAction::InitBurner() {
  if (!UseDrive()) return true;
  // The alias stands for an address, a blank and a product name: `/dev/sr0 DVD Writer` splits into
  // `/dev/sr0` and `DVD Writer`.
  const String burner = AliasToBurner(CDBurner);
  // An address is a drive letter as Windows wrote it, a device, or a file as libburn names it; no blank is in it.
  const TMatch match = RegEx::Match(burner, uR"(^([A-Za-z]:\\|/\S*|stdio:\S*)\s(.*)$)");
  if (!match.Success) return Fail(u"Error : invalid Burner Alias format - please redefine your alias");
  try {
    std::unique_ptr<TRecorder> recorder = Recorders().Open(match.Groups()[1].Value);
    // Another drive may now sit at the address, so the recorder is kept only if its product name
    // still matches; otherwise `FRecorder` stays empty.
    if (SameText(Trim(recorder->ProductId()), Trim(match.Groups()[2].Value))) FRecorder = std::move(recorder);
  } catch (const Os::ELibraryLoadError&) {
    return Fail(u"Error creating IMAPI2 objects - check the help for info on IMAP2 support!");
  } catch (const EDiscError&) {
    // A recorder that cannot be reached is one that this machine does not have.
  }
  // Reached with no recorder both when the open raised `EDiscError` and when the product name
  // differed.
  if (!FRecorder) {
    return Fail(u"Unabled to match Burner Alias : [" + CDBurner +
                u"] to a burner on this machine! Check your configured burner aliases in the options.");
  }
  SendMessage(u"Using burner [" + burner + u"]");
  return true;
}

void TCZCDBurnerBaseAction::TerminateAndAbort() {
  // Held to the end of the function, so the request is still held when `FAborting` is set.
  const auto request = HoldRequest();
  Inherited::TerminateAction();
  if (!FAborting.exchange(true)) SendMessage(u"Waiting to abort...");
}

TTaskControl TCZCDBurnerBaseAction::Control(std::function<bool(TWriterAction, int)> update) {
  return {.Update = std::move(update), .Wait = [this](uint32_t milliseconds) { Wait(milliseconds); }};
}

bool TCZCDBurnerBaseAction::CheckMedia() {
  if (!FRecorder->IsSupported()) return Fail(u"Selected recorder is not supported by IMAPI2!");
  if (!FRecorder->IsMediaSupported()) return Fail(u"No supported media loaded in drive!");
  SendMessage(u"Media in drive is : [" + GetMediaTypeString(FRecorder->MediaType()) + u"]");
  return true;
}

bool TCZCDBurnerBaseAction::BurnStream(TImageStream& image, TVerification verification) {
  // A status is logged only when the action changes: updates at 10, 11 and 12 percent of one
  // action move the progress three times but log one line.
  std::optional<TWriterAction> last = TWriterAction::Verifying;
  const auto update = [&](TWriterAction action, int percent) {
    if (IsAborting()) {
      SendMessage(u"Aborting burn", Warning);
      return false;
    }
    const String text = FormatDataWriteActionToString(action);
    SendProgress(text, percent);
    if (action != last) SendMessage(u"STATUS : " + text);
    last = action;
    return true;
  };
  SendProgress(u"Starting Burn...", 0);
  SendMessage(u"Starting Burn....");
  if (TestWrite) SendMessage(u"Test Write mode active.. not actually burning.");
  try {
    // A test write goes through the recorder's motions without writing: the recorder simulates.
    FRecorder->Write(image, {.Close = CloseDisc, .Simulate = TestWrite, .Verification = verification}, Control(update));
  } catch (const std::exception& error) {
    return Fail(u"Error burning : " + ExceptionMessage(error));
  }
  // Catches an abort even when `Write` returned without an exception, so that a cancelled burn is
  // neither reported as successful nor followed by an eject.
  if (IsAborting()) return Fail(u"Aborted.");
  SendProgress(u"Burn successful.", 100);
  SendMessage(u"Burn successful.", Success);
  if (EjectAfter) {
    constexpr uint32_t PauseBeforeEject = 2000;  // milliseconds
    Wait(PauseBeforeEject);
    SendMessage(u"Ejecting media...");
    // An `EDiscError` from the eject is logged but leaves the result true, because the disc is
    // already burned.
    try {
      FRecorder->Eject();
      SendMessage(u"Media Ejected.", Success);
    } catch (const EDiscError& error) {
      SendMessage(u"Error ejecting media : " + GetIMAPIErrorString(error.Code), Error);
    }
  }
  return true;
}

}  // namespace Norvik::CDBurner2
